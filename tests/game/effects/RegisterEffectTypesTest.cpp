/*
 * Checks the effect types that NewEffectTypes and RegisterEffectTypes give: their names and order,
 * the class each makes, which type plays node animation itself or is updated every frame, and how
 * they register into a level with or without a defaults record. The fixture makes objects through
 * the level's own lookup of a type by name and adds them to the level, so the tests see instance
 * names, activity, node binding and effect names as the level sets them. Further tests follow the
 * shared random table across creations and the keys each type writes into an "Effect" section.
 * Types taken from NewEffectTypes are deleted by the tests themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/CEffectAnimatedCorona.h"
#include "game/effects/CEffectAnimatedLight.h"
#include "game/effects/CEffectAnimatedSound.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/effects/CEffectBolt.h"
#include "game/effects/CEffectDeformerBend.h"
#include "game/effects/CEffectDummy.h"
#include "game/effects/CEffectGlowableTexture.h"
#include "game/effects/CEffectPhysics.h"
#include "game/effects/CEffectPlanetoid.h"
#include "game/effects/CEffectRealTimeEnvMap.h"
#include "game/effects/CEffectTrail.h"
#include "game/effects/CEffectTypeDefaults.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace RegisterEffectTypesTestFile {

namespace {

// Used as the class check in the expected list: true when the object's dynamic type is T or
// derives from it, and false for a null object, since dynamic_cast of null gives null.
template <class T>
bool Is(CVeskGameObject* pkObject) {
    return dynamic_cast<T*>(pkObject) != nullptr;
}

class EffectTypesTest : public GameLevelTest {
protected:
    // The object the level's type of that name makes from a node with the text, added to the level.
    CVeskGameObject* Create(const char* pcType, const char* pcIni, SgNode** ppkNode = nullptr) {
        SgPointer<SgNode> spNode = MakeNode("node", pcIni);
        // The caller gets a raw pointer; it stays valid because m_kNodes holds a reference to the
        // node until the fixture ends.
        if (ppkNode) *ppkNode = spNode;
        m_kNodes.push_back(spNode);
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = spNode;
        kDescription.m_pkIni = spIni.Get();
        kDescription.m_pkLevel = m_spLevel.Get();
        CVeskGameObjectType* pkType = m_spLevel->FindObjectType(pcType);
        // A type name the level never registered gives null, and nothing is created or added.
        if (!pkType) return nullptr;
        CVeskGameObject* pkObject = pkType->CreateFromDescription(kDescription);
        if (pkObject) m_spLevel->AddObject(pkObject);
        return pkObject;
    }

    // Every node made by Create, kept so that the nodes and the raw pointers handed out through
    // ppkNode outlive each call.
    std::vector<SgPointer<SgNode>> m_kNodes;
};

}  // namespace

TEST(RegisterEffectTypes, TheThirteenTypesComeInTheirOrderAndMakeTheirOwnClasses) {
    // Index i of this list must match both index i of the vector from NewEffectTypes and
    // kEffectTypeNames[i], so a reordering of the registration fails here.
    const std::vector<std::pair<const char*, std::function<bool(CVeskGameObject*)>>> kExpected = {
        {"EffectBolt", Is<CEffectBolt>},
        {"EffectGlowableTexture", Is<CEffectGlowableTexture>},
        {"EffectAnimatedCorona", Is<CEffectAnimatedCorona>},
        {"EffectPlanetoid", Is<CEffectPlanetoid>},
        {"EffectTrail", Is<CEffectTrail>},
        {"EffectAnimatedLight", Is<CEffectAnimatedLight>},
        {"EffectAnimationController", Is<CEffectAnimationController>},
        {"EffectPhysics", Is<CEffectPhysics>},
        {"EffectAnimatedSound", Is<CEffectAnimatedSound>},
        {"EffectDummy", Is<CEffectDummy>},
        {"EffectRealTimeEnvMap", Is<CEffectRealTimeEnvMap>},
        {"EffectParticleSystem", Is<CEffectParticleSystem>},
        {"EffectDeformerBend", Is<CEffectDeformerBend>},
    };
    // No defaults record is passed; the returned types belong to the test and are deleted one by
    // one in the loop below.
    std::vector<CVeskGameObjectType*> kTypes = NewEffectTypes(nullptr);
    ASSERT_EQ(kTypes.size(), kExpected.size());
    ASSERT_EQ(kEffectTypeCount, static_cast<int>(kExpected.size()));
    SgPointer<SgNode> spNode = MakeNode("node");
    for (size_t i = 0; i < kTypes.size(); ++i) {
        SCOPED_TRACE(kExpected[i].first);
        EXPECT_EQ(kTypes[i]->GetName(), VeskString(kExpected[i].first));
        EXPECT_STREQ(kEffectTypeNames[i], kExpected[i].first);
        // Made by name alone, without a description; the object is deleted before the type that
        // made it.
        CVeskGameObject* pkObject = kTypes[i]->NewInstance("x");
        EXPECT_TRUE(kExpected[i].second(pkObject));
        // Only the animation controller plays its subtree's animation itself.
        EXPECT_EQ(kTypes[i]->OwnsNodeAnimation(spNode), kTypes[i]->GetName() == "EffectAnimationController");
        // Only the particle systems' type is updated every frame.
        EXPECT_EQ(kTypes[i]->NeedsUpdate(), kTypes[i]->GetName() == "EffectParticleSystem");
        delete pkObject;
        delete kTypes[i];
    }
}

TEST_F(EffectTypesTest, RegisteringTwiceAddsNothingAndThePhysicsTypeKeepsItsDefaults) {
    const int iBefore = m_spLevel->GetTypeCount();
    RegisterEffectTypes(m_spLevel.Get(), nullptr);
    // The first call adds kEffectTypeCount types and the second call leaves the count unchanged,
    // so registering again never duplicates a type.
    EXPECT_EQ(m_spLevel->GetTypeCount(), iBefore + kEffectTypeCount);
    RegisterEffectTypes(m_spLevel.Get(), nullptr);
    EXPECT_EQ(m_spLevel->GetTypeCount(), iBefore + kEffectTypeCount);
    for (const char* pcName : kEffectTypeNames) {
        CVeskGameObjectType* pkType = m_spLevel->FindObjectType(pcName);
        ASSERT_NE(pkType, nullptr) << pcName;
        EXPECT_EQ(pkType->GetLevel(), m_spLevel.Get());
    }
    auto* pkPhysics = dynamic_cast<CEffectPhysicsType*>(m_spLevel->FindObjectType("EffectPhysics"));
    ASSERT_NE(pkPhysics, nullptr);
    // With a null record the physics type holds the same values as a record made by its
    // constructor: false, -1 and two zero masks.
    EXPECT_FALSE(pkPhysics->GetDefaults().m_bAllowAggressiveRemoval);
    EXPECT_EQ(pkPhysics->GetDefaults().m_iMaxCollisionsWithVehicles, -1);
    EXPECT_EQ(pkPhysics->GetDefaults().m_uiMovableGroupMask, 0u);
    EXPECT_EQ(pkPhysics->GetDefaults().m_uiFixedGroupMask, 0u);

    // The race's record.
    CVeskRCPtr<CVeskGameLevel> spRace = new CVeskGameLevel(false, nullptr);
    // Only three fields are set; the fixed group mask keeps its constructor value of 0, as the
    // check on pkRacePhysics shows.
    CEffectTypeDefaults kRace;
    kRace.m_bAllowAggressiveRemoval = true;
    kRace.m_iMaxCollisionsWithVehicles = 1;
    kRace.m_uiMovableGroupMask = 0x40;
    RegisterEffectTypes(spRace.Get(), &kRace);
    auto* pkRacePhysics = dynamic_cast<CEffectPhysicsType*>(spRace->FindObjectType("EffectPhysics"));
    ASSERT_NE(pkRacePhysics, nullptr);
    EXPECT_TRUE(pkRacePhysics->GetDefaults().m_bAllowAggressiveRemoval);
    EXPECT_EQ(pkRacePhysics->GetDefaults().m_iMaxCollisionsWithVehicles, 1);
    EXPECT_EQ(pkRacePhysics->GetDefaults().m_uiMovableGroupMask, 0x40u);
    EXPECT_EQ(pkRacePhysics->GetDefaults().m_uiFixedGroupMask, 0u);
    // A record made by its constructor holds what no record gives.
    const CEffectTypeDefaults kFresh;
    EXPECT_FALSE(kFresh.m_bAllowAggressiveRemoval);
    EXPECT_EQ(kFresh.m_iMaxCollisionsWithVehicles, -1);
}

TEST_F(EffectTypesTest, ObjectNamesCountTheTypesInstancesAndTheKindsBindTheirNodes) {
    RegisterEffectTypes(m_spLevel.Get(), nullptr);
    // Names count each type's instances from 0: "EffectBolt0", then "EffectBolt1"; VizType=Dynamic
    // makes the first active, while the second, with no text, is not.
    CVeskGameObject* pkFirst = Create("EffectBolt", "[Effect]\r\nVizType=Dynamic\r\n");
    CVeskGameObject* pkSecond = Create("EffectBolt", nullptr);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkFirst->GetName(), VeskString("EffectBolt0"));
    EXPECT_EQ(pkSecond->GetName(), VeskString("EffectBolt1"));
    EXPECT_TRUE(pkFirst->IsActive());
    EXPECT_FALSE(pkSecond->IsActive());
    CVeskGameObject* pkController = Create("EffectAnimationController", nullptr);
    ASSERT_NE(pkController, nullptr);
    // The controller's name has an underscore before its count and the bend's name drops the
    // "Effect" prefix, so names do not all follow one pattern.
    EXPECT_EQ(pkController->GetName(), VeskString("EffectAnimationController_0"));
    CVeskGameObject* pkBend = Create("EffectDeformerBend", nullptr);
    ASSERT_NE(pkBend, nullptr);
    EXPECT_EQ(pkBend->GetName(), VeskString("DeformerBend0"));

    // The environment map binds its node, so that it is found by it; the dummy binds none.
    SgNode* pkMapNode = nullptr;
    // InitiallyEnabled=1 enables the effect without making the object active; with no VizType the
    // mode is static.
    auto* pkMap = dynamic_cast<CEffectRealTimeEnvMap*>(
        Create("EffectRealTimeEnvMap", "[Effect]\r\nEffectName=Relay\r\nInitiallyEnabled=1\r\n", &pkMapNode));
    ASSERT_NE(pkMap, nullptr);
    EXPECT_EQ(pkMap->GetName(), VeskString("EffectRealTimeEnvMap0"));
    EXPECT_EQ(CVeskGameObject::FromNode(pkMapNode), pkMap);
    EXPECT_EQ(pkMap->GetVizMode(), CVeskGameObject::VIZ_STATIC);
    EXPECT_FALSE(pkMap->IsActive());
    EXPECT_TRUE(pkMap->IsEffectEnabled());
    EXPECT_EQ(pkMap->GetEffectName(), VeskString("Relay"));
    // Even with VizType=Dynamic and a name, the dummy binds no node, so GetNode stays null.
    auto* pkDummy = dynamic_cast<CEffectDummy*>(Create("EffectDummy", "[Effect]\r\nVizType=Dynamic\r\nEffectName=d\r\n"));
    ASSERT_NE(pkDummy, nullptr);
    EXPECT_EQ(pkDummy->GetName(), VeskString("EffectDummy0"));
    EXPECT_EQ(pkDummy->GetNode(), nullptr);
    EXPECT_EQ(pkDummy->GetEffectName(), VeskString("d"));
}

TEST_F(EffectTypesTest, NewRandomSeedAdvancesTheTableValueOncePerCreation) {
    RegisterEffectTypes(m_spLevel.Get(), nullptr);
    // iStart is the table value after one advance; only the creation with NewRandomSeed=1 moves it
    // again, while NewRandomSeed=0 and no text at all leave it where it was.
    const int iStart = NextTableRandom();
    ASSERT_NE(Create("EffectTrail", "[Effect]\r\nNewRandomSeed=1\r\n"), nullptr);
    const int iAfterSeed = GetTableRandomValue();
    EXPECT_NE(iAfterSeed, iStart);
    ASSERT_NE(Create("EffectDummy", "[Effect]\r\nNewRandomSeed=0\r\n"), nullptr);
    ASSERT_NE(Create("EffectDummy", nullptr), nullptr);
    EXPECT_EQ(GetTableRandomValue(), iAfterSeed);
    // The table holds 23 values: 22 more steps after the one creation come back to the start.
    for (int i = 0; i < 22; ++i) NextTableRandom();
    EXPECT_EQ(GetTableRandomValue(), iStart);
}

TEST(EffectTypeSettings, EachTypeDescribesItsEffectKeysEmpty) {
    struct Case {
        const char* pcType;
        std::vector<std::string> kKeys;
    };
    const std::vector<Case> kCases = {
        {"EffectBolt", {"EffectName", "TargetName", "SourceName"}},
        {"EffectAnimatedCorona", {"EffectName", "TargetName"}},
        {"EffectParticleSystem", {"EffectName", "TargetName"}},
        {"EffectDeformerBend", {"EffectName", "TargetName"}},
        {"EffectPhysics", {"EffectName"}},
        {"EffectDummy", {}},
        {"EffectRealTimeEnvMap", {}},
        {"EffectAnimationController", {}},
    };
    std::vector<CVeskGameObjectType*> kTypes = NewEffectTypes(nullptr);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcType);
        // EffectName is added as "Kept" before any type describes its settings, so each check can
        // see that a type leaves an existing value alone and adds its other keys empty.
        CVeskIniFile kIni("keys.ini");
        kIni.GetOrAddSection("Effect")->AddEntry("EffectName", "Kept");
        for (CVeskGameObjectType* pkType : kTypes)
            if (pkType->GetName() == kCase.pcType) pkType->DescribeSettings(&kIni);
        const CVeskIniSection* pkSection = kIni.FindSection("Effect");
        ASSERT_NE(pkSection, nullptr);
        // The entry count is the number of keys but never below 1, because the EffectName added
        // first always counts: EffectBolt gives 3 entries, and EffectDummy, which describes none,
        // gives 1.
        EXPECT_EQ(pkSection->GetEntryCount(), static_cast<int>(std::max<size_t>(kCase.kKeys.size(), 1)));
        for (const std::string& kKey : kCase.kKeys)
            EXPECT_EQ(pkSection->GetString(kKey.c_str(), "missing"), kKey == "EffectName" ? "Kept" : "") << kKey;
    }
    // Each type made by NewEffectTypes is deleted here; none was registered in a level.
    for (CVeskGameObjectType* pkType : kTypes) delete pkType;
}

}  // namespace RegisterEffectTypesTestFile
