/*
 * Registers the cheap traffic vehicle type with a bare level and checks two things. The type
 * builds nothing from a scene node whose ini names it. It keeps the group bits and the geometry
 * cache it is given, holding its own reference to that cache until it is set to null.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/objects/CVeskGameLevel.h"
#include "tests/game/objects/GameObjectTestKinds.h"

TEST(CAICheapTrafficVehicleType, MakesNothingFromANodeAndKeepsWhatTheRaceGaveIt) {
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    auto* pkType = new CAICheapTrafficVehicleType;
    // The level finds the type again under the name CheapTrafficVehicle, which is the name the
    // node's ini gives as its Type.
    ASSERT_TRUE(spLevel->RegisterObjectType(pkType));
    EXPECT_EQ(spLevel->FindObjectType("CheapTrafficVehicle"), pkType);

    CVeskRCPtr<CVeskSgGeometryCache> spCache = new CVeskSgGeometryCache(false, false);
    pkType->SetGroupBits(0x800, 0x1000);
    pkType->SetGeometryCache(spCache.Get());

    SgPointer<SgNode> spNode = MakeNode("Traffic01", "[General]\nType=CheapTrafficVehicle\n");
    CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
    CVeskGameObjectDescription kDescription;
    kDescription.m_spNode = spNode;
    kDescription.m_pkIni = spIni.Get();
    kDescription.m_pkLevel = spLevel.Get();
    // Even with a description naming this type, creation from a node returns null and the type's
    // created count stays at zero.
    EXPECT_EQ(pkType->CreateFromDescription(kDescription), nullptr);
    EXPECT_EQ(pkType->GetCreatedCount(), 0);

    EXPECT_EQ(pkType->GetLevelGroupBit(), 0x800u);
    EXPECT_EQ(pkType->GetOwnGroupBit(), 0x1000u);
    EXPECT_EQ(pkType->GetGeometryCache(), spCache.Get());
    // The type holds its own reference to the cache.
    spCache = nullptr;
    ASSERT_NE(pkType->GetGeometryCache(), nullptr);
    // The cache kept alive by the type still has no entries after the refused creation.
    EXPECT_EQ(pkType->GetGeometryCache()->GetEntryCount(), 0);
    pkType->SetGeometryCache(nullptr);
    EXPECT_EQ(pkType->GetGeometryCache(), nullptr);
}
