/*
 * Checks the texturing property end to end: its array of map slots, with fixed base, dark and bump
 * slots and decals beyond them, the ownership of maps and texture references, cloning,
 * slot-by-slot equality, viewer text and the versioned binary record. The helpers in the anonymous
 * namespace build expected record and file bytes by hand. Tests can then compare writer output
 * byte for byte, or feed the loader files the writer never produces. MakeFullProperty gives the
 * clone, equality, round-trip and truncation tests one shared property with every value off its
 * default.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "tests/Libraries/SgSDK/render/SgPropertyFixtures.h"
#include "tests/Libraries/SgSDK/render/TestTexture.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"

namespace SgTexturingPropertyTestFile {

namespace {

using Map = SgTexturingProperty::Map;
using BumpMap = SgTexturingProperty::BumpMap;

class SgTexturingPropertyTest : public ::testing::Test {
protected:
    // Both loaders are registered before each test because the round-trip files and the hand-built
    // files contain records of these two classes.
    void SetUp() override {
        TestController::RegisterLoader();
        TestTexture::RegisterLoader();
    }
};

// The map record of the current version after the presence flag.
std::string MapBytes(uint32_t uiTexture, uint32_t uiClamp, uint32_t uiFilter, uint32_t uiTexCoord, int16_t sL,
                     int16_t sK) {
    // Twenty bytes in all: the texture link, clamp, filter and coordinate set as 32-bit values,
    // then L and K as 16-bit patterns, so a K of -75 is written as 0xFFB5; a test below checks the
    // 20.
    return SgBytesU32(uiTexture) + SgBytesU32(uiClamp) + SgBytesU32(uiFilter) + SgBytesU32(uiTexCoord) +
           SgBytesU16(static_cast<uint16_t>(sL)) + SgBytesU16(static_cast<uint16_t>(sK));
}

// The record head as the property writes it: an unnamed object record, 16-bit flags, the apply
// mode (2, the value a new property reports), then the slot count; the map entries follow it.
std::string PropertyHead(uint32_t uiSlots, uint16_t usFlags = 0, uint32_t uiApply = 2) {
    return SgUnnamedRecordBytes("SgTexturingProperty") + SgBytesU16(usFlags) + SgBytesU32(uiApply) +
           SgBytesU32(uiSlots);
}

std::string File(unsigned int uiVersion, unsigned int uiCount, const std::string& kRecords,
                 const std::string& kTopLevel) {
    // Scene file layout: the header line, the version, the object count, the object records in
    // index order, then the top-level list, passed in as its own count followed by object indices.
    return std::string("Vantrel File Format\n") + SgBytesU32(uiVersion) + SgBytesU32(uiCount) + kRecords + kTopLevel;
}

std::string TextureRecord(const std::string& kName) {
    // A TestTexture record with the given name; its two trailing fields carry the all-ones value
    // that a map without a texture also writes as its link.
    return SgBytesString("TestTexture") + SgBytesString(kName) + SgBytesU32(0xFFFFFFFF) + SgBytesU32(0xFFFFFFFF);
}

Map* NewMap(SgTexture* pkTexture, unsigned int uiClamp, unsigned int uiFilter, unsigned int uiTexCoord, short sL = 0,
            short sK = -75) {
    // The second constructor argument is the texture coordinate set. The default L of 0 and K of
    // -75 equal those of a plain Map, so only clamp, filter and coordinate set differ unless L and
    // K are given.
    Map* pkMap = new Map(pkTexture, uiTexCoord);
    pkMap->SetClampMode(uiClamp);
    pkMap->SetFilterMode(uiFilter);
    pkMap->SetL(sL);
    pkMap->SetK(sK);
    return pkMap;
}

// Base, dark, bump and two decal maps (slots 6 and 8, slot 7 empty), two textures shared among
// them, every value away from its default.
SgTexturingProperty* MakeFullProperty() {
    // Wood ends up in the base map and slot 6, and dirt in the dark and bump maps. The local smart
    // pointers drop their references on return, leaving the maps' references to keep both textures
    // alive. Slot 8 has no texture and slot 7 stays empty, giving nine slots.
    SgTexturingProperty* pkProperty = new SgTexturingProperty;
    SgPointer<TestTexture> spWood = new TestTexture("wood");
    SgPointer<TestTexture> spDirt = new TestTexture("dirt");
    pkProperty->SetApplyMode(4);
    pkProperty->SetFlags(0x0101);
    pkProperty->SetMap(SgTexturingProperty::BASE_INDEX, NewMap(spWood, 0, 5, 1, 3, -4));
    pkProperty->SetMap(SgTexturingProperty::DARK_INDEX, NewMap(spDirt, 1, 2, 0));
    BumpMap* pkBump = new BumpMap;
    pkBump->SetTexture(spDirt);
    pkBump->SetClampMode(2);
    pkBump->SetLumaScale(2.5f);
    pkBump->SetLumaOffset(-1.0f);
    pkBump->SetBumpMat(0.25f, 0.125f, -0.125f, 0.75f);
    pkProperty->SetMap(SgTexturingProperty::BUMP_INDEX, pkBump);
    pkProperty->SetMap(6, NewMap(spWood, 3, 1, 2));
    pkProperty->SetMap(8, NewMap(nullptr, 3, 4, 1, -1, 7));
    return pkProperty;
}

const char* TextureName(const Map* pkMap) {
    // Yields null both for a missing map and for a map without a texture, so callers can compare
    // names without checking the slot first.
    return pkMap && pkMap->GetTexture() ? pkMap->GetTexture()->GetName() : nullptr;
}

}  // namespace

TEST_F(SgTexturingPropertyTest, ADefaultPropertyHasSevenEmptySlotsAndSavesThem) {
    SgTexturingProperty kProperty;
    EXPECT_EQ(kProperty.Type(), SgProperty::TEXTURING);
    EXPECT_EQ(kProperty.GetApplyMode(), 2u);
    EXPECT_EQ(kProperty.GetMapCount(), 7u);
    EXPECT_EQ(kProperty.GetMaps().GetEffectiveSize(), 0u);
    EXPECT_FALSE(kProperty.IsMultiTexture());
    EXPECT_EQ(kProperty.GetDecalCount(), 0u);
    EXPECT_EQ(kProperty.GetBaseTexture(), nullptr);
    // Each empty slot writes only its one-byte zero presence flag, so seven empty slots add seven
    // zero bytes after the head.
    EXPECT_EQ(SgRecordBytes(kProperty), PropertyHead(7) + std::string(7, '\0'));
    EXPECT_NE(SgStream::FindLoader("SgTexturingProperty"), nullptr);
}

TEST_F(SgTexturingPropertyTest, MapsFollowTheirDefaultsAndTheMultiTextureFlagFollowsTheSlots) {
    SgPointer<TestTexture> spTexture = new TestTexture("base");
    SgPointer<SgTexturingProperty> spProperty = new SgTexturingProperty;
    spProperty->SetBaseTexture(spTexture);
    const Map* pkBase = spProperty->GetBaseMap();
    ASSERT_NE(pkBase, nullptr);
    EXPECT_EQ(pkBase->GetTexture(), spTexture.Get());
    EXPECT_EQ(pkBase->GetClampMode(), SgTexturingProperty::WRAP_S_WRAP_T);
    EXPECT_EQ(pkBase->GetFilterMode(), SgTexturingProperty::FILTER_NEAREST);
    EXPECT_EQ(pkBase->GetTextureIndex(), 0u);
    EXPECT_EQ(pkBase->GetL(), 0);
    EXPECT_EQ(pkBase->GetK(), -75);
    // A count of 2 is the test's own pointer plus the reference held by the base map that
    // SetBaseTexture created.
    EXPECT_EQ(spTexture->GetRefCount(), 2u);
    // Setting the base filter changes the existing map in place; the base map pointer does not
    // change.
    spProperty->SetBaseFilterMode(SgTexturingProperty::FILTER_TRILERP);
    EXPECT_EQ(spProperty->GetBaseMap(), pkBase);
    EXPECT_EQ(pkBase->GetFilterMode(), SgTexturingProperty::FILTER_TRILERP);
    EXPECT_FALSE(spProperty->IsMultiTexture());

    Map* pkDark = new Map(spTexture, 1);
    // In every case here, a map in any slot other than the base turns IsMultiTexture on, and
    // emptying that slot turns it off again.
    EXPECT_TRUE(spProperty->SetMap(SgTexturingProperty::DARK_INDEX, pkDark));
    EXPECT_TRUE(spProperty->IsMultiTexture());
    // Clearing a slot gives the old map back to the caller, so the test deletes pkDark itself.
    EXPECT_TRUE(spProperty->SetMap(SgTexturingProperty::DARK_INDEX, nullptr));
    EXPECT_FALSE(spProperty->IsMultiTexture());
    delete pkDark;

    // A decal beyond the seven slots grows the array; slot 5 holds bump maps only.
    Map* pkDecal = new Map(nullptr, 0);
    // Slot 9 lies past the seven slots, so the array grows to ten entries and slots 7 and 8 are
    // left empty.
    EXPECT_TRUE(spProperty->SetMap(9, pkDecal));
    EXPECT_EQ(spProperty->GetMapCount(), 10u);
    EXPECT_EQ(spProperty->GetMaps().GetAllocatedSize(), 10u);
    EXPECT_TRUE(spProperty->IsMultiTexture());
    Map* pkPlain = new Map;
    // A plain Map is refused for the bump slot with false and stays the caller's to delete; a
    // BumpMap is accepted.
    EXPECT_FALSE(spProperty->SetMap(SgTexturingProperty::BUMP_INDEX, pkPlain));
    delete pkPlain;
    EXPECT_TRUE(spProperty->SetMap(SgTexturingProperty::BUMP_INDEX, new BumpMap));
    // Emptying slot 9 still leaves the bump map, so the property stays multi-texture.
    EXPECT_TRUE(spProperty->SetMap(9, nullptr));
    delete pkDecal;
    EXPECT_TRUE(spProperty->IsMultiTexture());

    const BumpMap* pkBump = spProperty->GetBumpMap();
    EXPECT_EQ(pkBump->GetLumaScale(), 1.0f);
    EXPECT_EQ(pkBump->GetLumaOffset(), 0.0f);
    EXPECT_EQ(pkBump->GetBumpMat00(), 0.5f);
    EXPECT_EQ(pkBump->GetBumpMat01(), 0.0f);
    EXPECT_EQ(pkBump->GetBumpMat10(), 0.0f);
    EXPECT_EQ(pkBump->GetBumpMat11(), 0.5f);

    // The maps release their textures with the property.
    spProperty = nullptr;
    EXPECT_EQ(spTexture->GetRefCount(), 1u);
}

TEST_F(SgTexturingPropertyTest, ClonesOwnNewMapsThatShareTheTextures) {
    SgPointer<SgTexturingProperty> spProperty = MakeFullProperty();
    SgTexture* pkWood = spProperty->GetBaseTexture();
    const unsigned int uiWoodRefs = pkWood->GetRefCount();
    // The clone gets new map objects that point at the same texture objects, as the loop below
    // checks slot by slot.
    SgPointer<SgTexturingProperty> spClone = static_cast<SgTexturingProperty*>(spProperty->Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_TRUE(spClone->IsEqual(spProperty));
    EXPECT_TRUE(spProperty->IsEqual(spClone));
    EXPECT_EQ(spClone->GetMapCount(), spProperty->GetMapCount());
    EXPECT_EQ(spClone->GetApplyMode(), 4u);
    EXPECT_EQ(spClone->GetFlags(), 0x0101);
    EXPECT_TRUE(spClone->IsMultiTexture());
    for (unsigned int i = 0; i < spProperty->GetMapCount(); ++i) {
        if (!spProperty->GetMap(i)) {
            EXPECT_EQ(spClone->GetMap(i), nullptr) << i;
            continue;
        }
        ASSERT_NE(spClone->GetMap(i), nullptr) << i;
        EXPECT_NE(spClone->GetMap(i), spProperty->GetMap(i)) << i;
        EXPECT_EQ(spClone->GetMap(i)->GetTexture(), spProperty->GetMap(i)->GetTexture()) << i;
    }
    EXPECT_EQ(spClone->GetBumpMap()->GetLumaScale(), 2.5f);
    EXPECT_EQ(spClone->GetBumpMap()->GetBumpMat10(), -0.125f);
    // Wood sits in the base map and in slot 6, so the clone's two copies of those maps add two
    // references.
    EXPECT_EQ(pkWood->GetRefCount(), uiWoodRefs + 2);

    spClone = nullptr;
    // Releasing the clone restores the count and leaves the original's maps as they were.
    EXPECT_EQ(pkWood->GetRefCount(), uiWoodRefs);
    EXPECT_EQ(spProperty->GetBaseMap()->GetFilterMode(), 5u);
    EXPECT_EQ(TextureName(spProperty->GetMap(6)), std::string("wood"));
}

TEST_F(SgTexturingPropertyTest, EqualityComparesTheMapsSlotBySlot) {
    SgPointer<SgTexturingProperty> spProperty = MakeFullProperty();
    struct Change {
        const char* pcWhat;
        bool bEqual;
        void (*pfnChange)(SgTexturingProperty&);
    };
    // Each row clones the full property, makes one change and checks IsEqual both ways. Flags do
    // not take part in the comparison. Textures compare by name, so a new "dirt" texture still
    // counts as equal. SetMap(9, nullptr) on the nine-slot property grows it to ten slots, and
    // that alone makes the two differ.
    const Change akChanges[] = {
        {"nothing", true, [](SgTexturingProperty&) {}},
        {"flags", true, [](SgTexturingProperty& k) { k.SetFlags(7); }},
        {"apply mode", false, [](SgTexturingProperty& k) { k.SetApplyMode(1); }},
        {"base filter", false, [](SgTexturingProperty& k) { k.GetBaseMap()->SetFilterMode(0); }},
        {"base clamp", false, [](SgTexturingProperty& k) { k.GetBaseMap()->SetClampMode(3); }},
        {"coordinate set", false, [](SgTexturingProperty& k) { k.GetMap(6)->SetTextureIndex(0); }},
        {"L", false, [](SgTexturingProperty& k) { k.GetMap(8)->SetL(0); }},
        {"K", false, [](SgTexturingProperty& k) { k.GetMap(8)->SetK(0); }},
        {"texture", false, [](SgTexturingProperty& k) { k.GetMap(8)->SetTexture(new TestTexture("x")); }},
        {"equal texture", true, [](SgTexturingProperty& k) { k.GetMap(1)->SetTexture(new TestTexture("dirt")); }},
        {"bump matrix", false, [](SgTexturingProperty& k) { k.GetBumpMap()->SetBumpMat(0.25f, 0.125f, 0, 0.75f); }},
        {"luma offset", false, [](SgTexturingProperty& k) { k.GetBumpMap()->SetLumaOffset(0.0f); }},
        {"empty slot", false,
         [](SgTexturingProperty& k) {
             // The map is deleted before its slot is cleared, because clearing hands the map back
             // rather than freeing it.
             delete k.GetMap(6);
             k.SetMap(6, nullptr);
         }},
        {"slot count", false, [](SgTexturingProperty& k) { k.SetMap(9, nullptr); }},
        {"name", false, [](SgTexturingProperty& k) { k.SetName("other"); }},
    };
    for (const Change& kChange : akChanges) {
        SCOPED_TRACE(kChange.pcWhat);
        // A fresh clone for each row keeps one row's change out of the next.
        SgPointer<SgTexturingProperty> spOther = static_cast<SgTexturingProperty*>(spProperty->Clone());
        kChange.pfnChange(*spOther);
        EXPECT_EQ(spOther->IsEqual(spProperty), kChange.bEqual);
        EXPECT_EQ(spProperty->IsEqual(spOther), kChange.bEqual);
    }
}

TEST_F(SgTexturingPropertyTest, ViewerLinesListEveryPresentMap) {
    SgPointer<SgTexturingProperty> spProperty = new SgTexturingProperty;
    SgPointer<TestTexture> spTexture = new TestTexture;
    spProperty->SetMap(0, NewMap(spTexture, 1, 2, 3, 4, -5));
    spProperty->SetMap(5, new BumpMap);
    // A clamp and filter of 9 have no name, so the viewer prints NULL for both.
    spProperty->SetMap(7, NewMap(nullptr, 9, 9, 0));
    SgTArray<char*> kLines(16, 16);
    spProperty->GetViewerStrings(kLines);
    std::vector<std::string> kText;
    for (unsigned int i = 0; i < kLines.GetSize(); ++i) kText.emplace_back(kLines.GetAt(i));
    // The text is copied out first, because SgDeleteViewerStrings frees the strings.
    SgDeleteViewerStrings(kLines);

    auto Pointer = [](const void* pv) {
        char ac[64];
        // The texture line prints the pointer with %p, so the expected line is formatted the same
        // way.
        snprintf(ac, sizeof ac, "m_spTexture  = %p", pv);
        return std::string(ac);
    };
    // Slots 0, 5 and 7 appear in slot order and the empty slots are skipped. The bump entry lists
    // its luma and matrix values before the fields every map shares.
    const std::vector<std::string> kExpected = {
        "--- SgTexturingProperty ---",
        "MultiTexture Decal Map = 0",
        Pointer(spTexture.Get()),
        "m_eClamp  = CLAMP_S_WRAP_T",
        "m_eFilter  = FILTER_TRILERP",
        "m_uiTexCoord  = 3",
        "m_sL = 4",
        "m_sK = -5",
        "MultiTexture Bump Map = 5",
        "m_fLumaScale = 1",
        "m_fLumaOffset = 0",
        "m_fBumpMat00 = 0.5",
        "m_fBumpMat01 = 0",
        "m_fBumpMat10 = 0",
        "m_fBumpMat11 = 0.5",
        Pointer(nullptr),
        "m_eClamp  = WRAP_S_WRAP_T",
        "m_eFilter  = FILTER_NEAREST",
        "m_uiTexCoord  = 0",
        "m_sL = 0",
        "m_sK = -75",
        "MultiTexture Decal Map = 7",
        Pointer(nullptr),
        "m_eClamp  = NULL",
        "m_eFilter  = NULL",
        "m_uiTexCoord  = 0",
        "m_sL = 0",
        "m_sK = -75",
    };
    ASSERT_GE(kText.size(), kExpected.size());
    // The base class writes its lines first, so only the tail is compared, and the line just
    // before that tail must be the base class header.
    EXPECT_EQ(std::vector<std::string>(kText.end() - kExpected.size(), kText.end()), kExpected);
    EXPECT_EQ(kText[kText.size() - kExpected.size() - 1], "--- SgProperty ---");
}

TEST_F(SgTexturingPropertyTest, MapRecordsLoseTheirExtraValueFrom4_1_0_16) {
    SgTexturingProperty kProperty;
    kProperty.SetMap(0, NewMap(nullptr, 1, 2, 3, 4, 5));
    // A one-byte presence flag of 1, then the 20-byte map with the no-texture link; the six empty
    // slots add six zero bytes.
    const std::string kEntry = std::string(1, '\1') + MapBytes(0xFFFFFFFF, 1, 2, 3, 4, 5);
    const std::string kEmpty(6, '\0');
    EXPECT_EQ(SgRecordBytes(kProperty, SgMakeVersion(4, 1, 0, 16)), PropertyHead(7) + kEntry + kEmpty);
    EXPECT_EQ(SgRecordBytes(kProperty, SgMakeVersion(4, 1, 0, 15)), PropertyHead(7) + kEntry + SgBytesU16(0) + kEmpty);
    EXPECT_EQ(kEntry.size() - 1, 20u);
    // Four-byte presence flags before 4.1.0.0; no bump slot up to 3.3.0.12.
    const std::string kOldEntry = SgBytesU32(1) + MapBytes(0xFFFFFFFF, 1, 2, 3, 4, 5) + SgBytesU16(0);
    EXPECT_EQ(SgRecordBytes(kProperty, SgMakeVersion(4, 0, 0, 2)), PropertyHead(7) + kOldEntry + std::string(24, '\0'));
    EXPECT_EQ(SgRecordBytes(kProperty, SgMakeVersion(3, 3, 0, 12)),
              PropertyHead(6) + kOldEntry + std::string(20, '\0'));
}

TEST_F(SgTexturingPropertyTest, PropertiesSurviveARoundTripInEveryVersion) {
    // The list covers the oldest and newest versions and both sides of each layout change tested
    // above.
    const unsigned int auiVersions[] = {
        SgStream::OLDEST_VERSION,  SgMakeVersion(3, 3, 0, 12), SgMakeVersion(3, 3, 0, 13), SgMakeVersion(4, 0, 0, 2),
        SgMakeVersion(4, 1, 0, 0), SgMakeVersion(4, 1, 0, 15), SgMakeVersion(4, 1, 0, 16), SgStream::NEWEST_VERSION};
    for (const unsigned int uiVersion : auiVersions) {
        SCOPED_TRACE(uiVersion);
        SgPointer<SgTexturingProperty> spProperty = MakeFullProperty();
        spProperty->SetName("skin");
        spProperty->AddExtraData(new SgStringExtraData("[Texture]"));
        SgPointer<TestController> spController = new TestController;
        spController->SetTarget(spProperty);
        // A default property is written alongside to check that seven empty slots survive as well.
        SgPointer<SgTexturingProperty> spDefault = new SgTexturingProperty;

        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spProperty);
        kWriter.AddTopLevelObject(spDefault);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
        auto* pkLoaded = SgDynamicCast<SgTexturingProperty>(kStream.GetTopLevelObjectAt(0));
        auto* pkLoadedDefault = SgDynamicCast<SgTexturingProperty>(kStream.GetTopLevelObjectAt(1));
        ASSERT_TRUE(pkLoaded && pkLoadedDefault);
        EXPECT_TRUE(pkLoadedDefault->IsEqual(spDefault));
        EXPECT_EQ(pkLoadedDefault->GetMapCount(), 7u);
        EXPECT_STREQ(pkLoaded->GetName(), "skin");
        ASSERT_NE(pkLoaded->GetControllers(), nullptr);
        EXPECT_EQ(pkLoaded->GetControllers()->GetTarget(), pkLoaded);
        EXPECT_EQ(pkLoaded->GetFlags(), 0x0101);
        EXPECT_TRUE(pkLoaded->IsMultiTexture());
        // Slots 6 and 8 hold decals; slot 8's has no texture.
        EXPECT_EQ(pkLoaded->GetDecalCount(), 2u);
        // Shared textures stay shared.
        ASSERT_NE(pkLoaded->GetBaseTexture(), nullptr);
        // Both maps link to the same texture record, so the loader gives them one object.
        EXPECT_EQ(pkLoaded->GetMap(6)->GetTexture(), pkLoaded->GetBaseTexture());
        EXPECT_EQ(pkLoaded->GetMap(8)->GetTexture(), nullptr);

        if (uiVersion >= SgTexturingProperty::BUMP_SLOT_VERSION) {
            EXPECT_TRUE(pkLoaded->IsEqual(spProperty));
            EXPECT_EQ(pkLoaded->GetBumpMap()->GetTexture(), pkLoaded->GetMap(1)->GetTexture());
        } else {
            // Files without a bump slot cannot keep the bump map; everything else survives.
            EXPECT_EQ(pkLoaded->GetMap(SgTexturingProperty::BUMP_INDEX), nullptr);
            // The expected property loses its bump map the same way before the comparison, and the
            // test deletes the map it took out.
            Map* pkBump = spProperty->GetMap(SgTexturingProperty::BUMP_INDEX);
            spProperty->SetMap(SgTexturingProperty::BUMP_INDEX, nullptr);
            delete pkBump;
            EXPECT_TRUE(pkLoaded->IsEqual(spProperty));
        }
    }
}

TEST_F(SgTexturingPropertyTest, EntriesOfFilesWithoutABumpSlotMoveUpFromSlotFive) {
    // Six textures and a property of 3.3.0.12 with six map entries.
    std::string kRecords;
    for (const char* pcName : {"t0", "t1", "t2", "t3", "t4", "t5"}) kRecords += TextureRecord(pcName);
    kRecords += PropertyHead(6);
    // Each entry links to texture record i and uses i as its filter, so the slot it lands in can
    // be told apart. The trailing 16-bit value is the extra value of old map records.
    for (uint32_t i = 0; i < 6; ++i) kRecords += SgBytesU32(1) + MapBytes(i, 3, i, 0, 0, -75) + SgBytesU16(0xBEEF);
    SgStream kStream;
    // The file holds seven objects, six textures and then the property; the top-level list names
    // one object, index 6, which is the property.
    ASSERT_TRUE(SgLoadSceneBytes(kStream, File(SgMakeVersion(3, 3, 0, 12), 7, kRecords, SgBytesU32(1) + SgBytesU32(6))))
        << SgStream::LastErrorText();
    auto* pkProperty = SgDynamicCast<SgTexturingProperty>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkProperty, nullptr);
    // Without a bump slot in the file, entry 5 moves up to slot 6 past the bump slot, so the count
    // becomes 7 and slot 5 stays empty.
    EXPECT_EQ(pkProperty->GetMapCount(), 7u);
    EXPECT_EQ(pkProperty->GetMap(SgTexturingProperty::BUMP_INDEX), nullptr);
    const char* apcExpected[] = {"t0", "t1", "t2", "t3", "t4", nullptr, "t5"};
    for (unsigned int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        if (apcExpected[i]) {
            EXPECT_STREQ(TextureName(pkProperty->GetMap(i)), apcExpected[i]);
            // Slot 6 holds entry 5 and therefore filter 5.
            EXPECT_EQ(pkProperty->GetMap(i)->GetFilterMode(), i < 5 ? i : 5u);
        }
    }
    EXPECT_EQ(pkProperty->GetDecalCount(), 1u);

    // The same entries in 3.3.0.13 fill slots 0 to 5, slot 5 as a bump map.
    std::string kBumpRecords;
    for (const char* pcName : {"t0", "t1", "t2", "t3", "t4", "t5"}) kBumpRecords += TextureRecord(pcName);
    kBumpRecords += PropertyHead(6);
    for (uint32_t i = 0; i < 6; ++i) {
        kBumpRecords += SgBytesU32(1) + MapBytes(i, 3, 0, 0, 0, -75) + SgBytesU16(0);
        // After the sixth entry come the bump slot's six floats; the first, 3, is the luma scale
        // checked below.
        if (i == 5)
            kBumpRecords +=
                SgBytesF32(3.0f) + SgBytesF32(0) + SgBytesF32(1) + SgBytesF32(0) + SgBytesF32(0) + SgBytesF32(1);
    }
    SgStream kBumpStream;
    ASSERT_TRUE(
        SgLoadSceneBytes(kBumpStream, File(SgMakeVersion(3, 3, 0, 13), 7, kBumpRecords, SgBytesU32(1) + SgBytesU32(6))))
        << SgStream::LastErrorText();
    auto* pkBumped = SgDynamicCast<SgTexturingProperty>(kBumpStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkBumped, nullptr);
    // With a bump slot in the file no entry moves, and the count stays at six.
    EXPECT_EQ(pkBumped->GetMapCount(), 6u);
    ASSERT_NE(pkBumped->GetBumpMap(), nullptr);
    EXPECT_STREQ(TextureName(pkBumped->GetBumpMap()), "t5");
    EXPECT_EQ(pkBumped->GetBumpMap()->GetLumaScale(), 3.0f);
    EXPECT_EQ(pkBumped->GetDecalCount(), 0u);

    // A clone of a property with fewer than seven slots keeps that count.
    SgPointer<SgTexturingProperty> spClone = static_cast<SgTexturingProperty*>(pkBumped->Clone());
    EXPECT_EQ(spClone->GetMapCount(), 6u);
    EXPECT_TRUE(spClone->IsEqual(pkBumped));
}

TEST_F(SgTexturingPropertyTest, DamagedRecordsAreRefused) {
    const unsigned int uiNew = SgStream::NEWEST_VERSION;
    const unsigned int uiOld = SgMakeVersion(4, 0, 0, 2);
    const std::string kTop = SgBytesU32(1) + SgBytesU32(0);
    const std::string kEntry = std::string(1, '\1') + MapBytes(0xFFFFFFFF, 3, 0, 0, 0, -75);
    struct Damage {
        const char* pcWhat;
        unsigned int uiVersion;
        unsigned int uiCount;
        std::string kRecords;
        int iError;
    };
    const Damage akDamages[] = {
        {"slot count beyond the file", uiNew, 1, PropertyHead(0xFFFFFFFF) + kEntry, SgStream::ERROR_TRUNCATED},
        {"slot count one too many", uiNew, 1, PropertyHead(2) + kEntry, SgStream::ERROR_TRUNCATED},
        {"four-byte flags counted", uiOld, 1, PropertyHead(3) + SgBytesU32(0) + SgBytesU32(0) + std::string(3, '\0'),
         SgStream::ERROR_TRUNCATED},
        {"map cut short", uiNew, 1, PropertyHead(1) + kEntry.substr(0, 15), SgStream::ERROR_TRUNCATED},
        {"bump values cut short", uiNew, 1,
         PropertyHead(6) + std::string(5, '\0') + kEntry + SgBytesF32(1.0f) + SgBytesF32(1.0f),
         SgStream::ERROR_TRUNCATED},
        {"texture link to a property", uiNew, 1, PropertyHead(1) + std::string(1, '\1') + MapBytes(0, 3, 0, 0, 0, -75),
         SgStream::ERROR_DAMAGED},
        {"texture link to extra data", uiNew, 2,
         SgBytesString("SgStringExtraData") + SgBytesU32(0xFFFFFFFF) + SgBytesU32(0) + SgBytesString("x") +
             PropertyHead(1) + std::string(1, '\1') + MapBytes(0, 3, 0, 0, 0, -75),
         SgStream::ERROR_DAMAGED},
    };
    for (const Damage& kDamage : akDamages) {
        SCOPED_TRACE(kDamage.pcWhat);
        SgStream kStream;
        // The top-level list names object uiCount - 1, which is the property in every row.
        const std::string kTopLevel = SgBytesU32(1) + SgBytesU32(kDamage.uiCount - 1);
        EXPECT_FALSE(SgLoadSceneBytes(kStream, File(kDamage.uiVersion, kDamage.uiCount, kDamage.kRecords, kTopLevel)));
        EXPECT_EQ(SgStream::LastErrorCode(), kDamage.iError);
        // A refused file leaves no top-level object behind.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    }

    // A link to an object that is not in the file names no texture; the file is sound otherwise.
    SgStream kStream;
    // Link 7 names no object in a one-object file: the load succeeds, and the base map is kept
    // with a null texture.
    ASSERT_TRUE(SgLoadSceneBytes(
        kStream, File(uiNew, 1, PropertyHead(1) + std::string(1, '\1') + MapBytes(7, 3, 0, 0, 0, -75), kTop)))
        << SgStream::LastErrorText();
    auto* pkProperty = SgDynamicCast<SgTexturingProperty>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkProperty, nullptr);
    ASSERT_NE(pkProperty->GetBaseMap(), nullptr);
    EXPECT_EQ(pkProperty->GetBaseTexture(), nullptr);
    EXPECT_EQ(pkProperty->GetMapCount(), 1u);
}

TEST_F(SgTexturingPropertyTest, EveryCutOfAFileIsRefused) {
    SgPointer<SgTexturingProperty> spProperty = MakeFullProperty();
    for (const unsigned int uiVersion : {SgMakeVersion(3, 3, 0, 12), SgStream::NEWEST_VERSION}) {
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spProperty);
        const std::string kBytes = kWriter.Write();
        // Every prefix of the file, from empty up to one byte short, must fail, both for a file
        // without the bump slot and for one with it.
        for (size_t uiCut = 0; uiCut < kBytes.size(); ++uiCut) {
            SgStream kStream;
            EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiCut))) << uiCut;
        }
    }
}

}  // namespace SgTexturingPropertyTestFile
