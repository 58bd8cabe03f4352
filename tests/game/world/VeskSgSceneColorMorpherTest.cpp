/*
 * Tests scene colour morphing. Without over-lighting, MorphColor scales a colour by the strength;
 * with it, MorphColor tints by the morph colour and brightens in steps of 1.1.
 * ApplySceneColorMorph records geometry colours once, always morphs from those records and skips
 * subtrees marked ExcludeFromColorMorph. It morphs chunk colour bytes in place on every call.
 * Clearing m_bUsed frees the records and restores the geometry only. ReadMorphSettingsFromFile
 * reads the settings and adds missing keys to the file; each morpher is set up by
 * InitSceneColorMorpher and freed by DestroySceneColorMorph.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/world/VeskSgSceneColorMorpher.h"
#include "tests/shell/SceneTestSupport.h"

namespace {

// Builds enabled settings with alpha 1; the colour, the over-lighting switch and the strength vary
// per case.
VeskSgSceneColorMorphSettings Settings(float r, float g, float b, bool bOverLighting, float fValue) {
    VeskSgSceneColorMorphSettings kSettings;
    kSettings.m_kColor = SgColorA(r, g, b, 1.0f);
    kSettings.m_bUsed = true;
    kSettings.m_bOverLightingAllowed = bOverLighting;
    kSettings.m_fCurrentValue = fValue;
    return kSettings;
}

// One MorphColor case: its name becomes the test name, then settings, input colour and expected
// output.
struct MorphCase {
    const char* pcName;
    VeskSgSceneColorMorphSettings kSettings;
    SgColorA kInput;
    SgColorA kOutput;
};

class MorphColorCases : public ::testing::TestWithParam<MorphCase> {};

// RGB is compared within 1e-5, alpha exactly, since it passes through unchanged.
TEST_P(MorphColorCases, GivesTheColour) {
    const MorphCase& kCase = GetParam();
    const SgColorA kOut = MorphColor(kCase.kSettings, kCase.kInput);
    EXPECT_NEAR(kOut.r, kCase.kOutput.r, 1e-5f);
    EXPECT_NEAR(kOut.g, kCase.kOutput.g, 1e-5f);
    EXPECT_NEAR(kOut.b, kCase.kOutput.b, 1e-5f);
    EXPECT_EQ(kOut.a, kCase.kOutput.a);
}

// Yellow case: the tinted sum 1.0 grows to 1.1, 1.21, 1.331 and 1.4641; a fifth step would give
// 1.61, above the input's 1.5, so 0.5 × 1.4641 = 0.73205 remains. Strong case: 1.5 × 1.1^7 ≈ 2.92,
// while an eighth step would give about 3.21, and green is 0.3 × 1.1^7 ≈ 0.5846.
INSTANTIATE_TEST_SUITE_P(
    Morphs, MorphColorCases,
    ::testing::Values(
        // Without over-lighting only the brightness is scaled, whatever the colour.
        MorphCase{"HalvedWithoutOverLighting", Settings(1.0f, 0.0f, 0.0f, false, 0.5f), SgColorA(0.2f, 0.4f, 0.8f, 0.3f),
                  SgColorA(0.1f, 0.2f, 0.4f, 0.3f)},
        // The first brightening would raise the sum above the input's.
        MorphCase{"WhiteKeepsTheColour", Settings(1.0f, 1.0f, 1.0f, true, 1.0f), SgColorA(0.2f, 0.4f, 0.6f, 1.0f),
                  SgColorA(0.2f, 0.4f, 0.6f, 1.0f)},
        // Tinted to (0.5, 0.5, 0) and brightened four times by 1.1.
        MorphCase{"YellowTintBrightenedFourTimes", Settings(1.0f, 1.0f, 0.0f, true, 1.0f),
                  SgColorA(0.5f, 0.5f, 0.5f, 0.25f), SgColorA(0.73205f, 0.73205f, 0.0f, 0.25f)},
        // A component reaching the limit ends the brightening.
        MorphCase{"StopsBelowTheLimit", Settings(1.0f, 0.1f, 0.1f, true, 1.0f), SgColorA(0.95f, 0.9f, 0.9f, 1.0f),
                  SgColorA(0.95f, 0.09f, 0.09f, 1.0f)},
        // Black stays black: brightening changes nothing and the loop ends.
        MorphCase{"BlackEndsTheLoop", Settings(1.0f, 1.0f, 0.0f, true, 1.0f), SgColorA(0.0f, 0.0f, 0.0f, 1.0f),
                  SgColorA(0.0f, 0.0f, 0.0f, 1.0f)},
        // Strengths above 1 raise the limit to the strength: (1.5, 0.3, 0.3) brightens seven times
        // until red would pass 3, and red is then capped at 1.
        MorphCase{"StrongMorphIsCappedAtOne", Settings(1.0f, 1.0f, 1.0f, true, 3.0f), SgColorA(0.5f, 0.1f, 0.1f, 1.0f),
                  SgColorA(1.0f, 0.58461513f, 0.58461513f, 1.0f)}),
    [](const auto& kInfo) { return std::string(kInfo.param.pcName); });

class SceneColorMorphTest : public ::testing::Test {
protected:
    // Builds root > inner > (shared, sharing), an excluded node with its own shape, and a chunk
    // list. m_spSharing is a second shape on the very geometry data of m_spShared. The chunk list
    // has one definition with grey samples 255, 128 and 0, and a second, default definition whose
    // colour list is left unset.
    void SetUp() override {
        InitSceneColorMorpher(m_kMorpher);
        m_spShared = MakeTriangles("shared", 1);
        m_spSharing = new SgTriShape(static_cast<SgTriShapeData*>(m_spShared->GetModelData()));
        m_spExcludedShape = MakeTriangles("kept", 1);
        m_spExcluded = MakeNode("excluded", "[General]\nExcludeFromColorMorph=1\n", {m_spExcludedShape});
        m_spChunks = new SgVeskChunkListStreamable;
        CVeskChunkDef kDef;
        kDef.m_spColors = new CChunkColorList;
        for (uint8_t uc : {uint8_t(255), uint8_t(128), uint8_t(0)}) {
            CChunkColorSample kSample;
            kSample.r = kSample.g = kSample.b = uc;
            kDef.m_spColors->m_kSamples.Add(kSample);
        }
        m_spChunks->GetDefinitions().Add(kDef);
        m_spChunks->GetDefinitions().Add(CVeskChunkDef());
        m_spRoot =
            MakeNode("root", nullptr, {MakeNode("inner", nullptr, {m_spShared, m_spSharing}), m_spExcluded, m_spChunks});
    }
    // Frees what m_kMorpher recorded; the tests leave this to TearDown.
    void TearDown() override { DestroySceneColorMorph(m_kMorpher); }

    // First vertex colour of the shared data, whose red starts at 0.6 as the tests read it.
    const SgColorA& SharedColor() const { return m_spShared->GetModelData()->GetColors()[0]; }
    const CChunkColorSample& Sample(int i) { return m_spChunks->GetDefinitions()[0].m_spColors->m_kSamples[i]; }

    VeskSgSceneColorMorpher m_kMorpher;
    SgPointer<SgTriShape> m_spShared;
    SgPointer<SgTriShape> m_spSharing;
    SgPointer<SgTriShape> m_spExcludedShape;
    SgPointer<SgNode> m_spExcluded;
    SgPointer<SgVeskChunkListStreamable> m_spChunks;
    SgPointer<SgNode> m_spRoot;
};

}  // namespace

TEST_F(SceneColorMorphTest, UnusedMorphChangesNothing) {
    m_kMorpher.m_kSettings = Settings(1.0f, 0.0f, 0.0f, false, 0.5f);
    m_kMorpher.m_kSettings.m_bUsed = false;
    // Disabled settings: nothing is recorded, and geometry and chunk bytes keep their values.
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    EXPECT_EQ(m_kMorpher.m_pkData, nullptr);
    EXPECT_EQ(SharedColor().r, 0.6f);
    EXPECT_EQ(Sample(1).r, 128);
}

TEST_F(SceneColorMorphTest, SharedDataIsMorphedOnceAndExcludedSubtreesKeepTheirColours) {
    m_kMorpher.m_kSettings = Settings(1.0f, 1.0f, 1.0f, false, 0.5f);
    // The flags are cleared first so that the check below shows the apply set CHANGED_COLORS.
    m_spShared->GetModelData()->ClearChangedFlags();
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    ASSERT_NE(m_kMorpher.m_pkData, nullptr);
    // One recorded element, though two shapes reference the data and the excluded shape is not
    // recorded; the single chunk list counts once.
    EXPECT_EQ(m_kMorpher.m_pkData->m_kElements.size(), 1u);
    EXPECT_EQ(m_kMorpher.m_pkData->m_kChunkLists.GetCount(), 1);
    for (int i = 0; i < 3; ++i) {
        // 0.6 × 0.5 = 0.3 on all three vertices, alpha untouched.
        EXPECT_FLOAT_EQ(m_spShared->GetModelData()->GetColors()[i].r, 0.3f);
        EXPECT_EQ(m_spShared->GetModelData()->GetColors()[i].a, 1.0f);
    }
    EXPECT_NE(m_spShared->GetModelData()->GetChangedFlags() & SgGeometryData::CHANGED_COLORS, 0);
    EXPECT_EQ(m_spExcludedShape->GetModelData()->GetColors()[0].r, 0.6f);

    // Geometry always starts again from the colours recorded at the first apply.
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    EXPECT_FLOAT_EQ(SharedColor().r, 0.3f);
}

TEST_F(SceneColorMorphTest, ChunkBytesRoundAtTheEndsAndAreMorphedAgainOnEveryApply) {
    // 255 -> 1.5 is kept at 255; 128 -> 0.753 truncates to 192; 0 stays 0.
    m_kMorpher.m_kSettings = Settings(1.0f, 1.0f, 1.0f, false, 1.5f);
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    EXPECT_EQ(Sample(0).r, 255);
    EXPECT_EQ(Sample(1).g, 192);
    EXPECT_EQ(Sample(2).b, 0);
    // Chunk bytes are not restored first: 192 / 255 × 1.5 ≈ 1.13 is kept at 255.
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    EXPECT_EQ(Sample(1).g, 255);

    // A byte that morphs to 0.0005 or less becomes 0.
    VeskSgSceneColorMorpher kDim;
    InitSceneColorMorpher(kDim);
    kDim.m_kSettings = Settings(1.0f, 1.0f, 1.0f, false, 0.1f);
    CChunkColorSample& kSample = m_spChunks->GetDefinitions()[0].m_spColors->m_kSamples[2];
    kSample.r = 1;
    kSample.g = 3;
    ApplySceneColorMorph(kDim, m_spRoot);
    EXPECT_EQ(Sample(2).r, 0);
    EXPECT_EQ(Sample(2).g, 0);
    // This morpher needs its own destroy, since TearDown only handles m_kMorpher.
    DestroySceneColorMorph(kDim);
}

TEST_F(SceneColorMorphTest, ClearingUseRestoresGeometryButNotChunkColours) {
    m_kMorpher.m_kSettings = Settings(1.0f, 1.0f, 1.0f, false, 0.5f);
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    // 128 / 255 × 0.5 × 255 = 64.
    EXPECT_EQ(Sample(1).r, 64);
    m_kMorpher.m_kSettings.m_bUsed = false;
    // Turning use off frees the data and writes the recorded geometry colours back; chunk bytes
    // stay morphed.
    ApplySceneColorMorph(m_kMorpher, m_spRoot);
    EXPECT_EQ(m_kMorpher.m_pkData, nullptr);
    EXPECT_EQ(SharedColor().r, 0.6f);
    EXPECT_EQ(Sample(1).r, 64);
}

TEST(MorphSettings, KeysAreReadAndAddedWithTheCurrentValues) {
    // The file sets only colour and use; the other settings take defaults, which are written into
    // the section.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("track", "[MorphColor]\nMorphColorRGB=255, 51, 0\nUse=1\n");
    VeskSgSceneColorMorpher kMorpher;
    InitSceneColorMorpher(kMorpher);
    ReadMorphSettingsFromFile(kMorpher.m_kSettings, spIni.Get(), false);
    // Byte components are divided by 255, so 51 becomes 0.2.
    EXPECT_FLOAT_EQ(kMorpher.m_kSettings.m_kColor.r, 1.0f);
    EXPECT_FLOAT_EQ(kMorpher.m_kSettings.m_kColor.g, 0.2f);
    EXPECT_EQ(kMorpher.m_kSettings.m_kColor.b, 0.0f);
    EXPECT_EQ(kMorpher.m_kSettings.m_kColor.a, 1.0f);
    EXPECT_TRUE(kMorpher.m_kSettings.m_bUsed);
    EXPECT_TRUE(kMorpher.m_kSettings.m_bOverLightingAllowed);
    EXPECT_EQ(kMorpher.m_kSettings.m_fCurrentValue, 1.0f);
    CVeskIniSection* pkSection = spIni->FindSection("MorphColor");
    EXPECT_NE(pkSection->FindEntry("MorphOverLightingAllowed"), nullptr);
    EXPECT_NE(pkSection->FindEntry("CurrentValue"), nullptr);
    // Use is read from the Use key, and no MorphUsed key is written back.
    EXPECT_EQ(pkSection->FindEntry("MorphUsed"), nullptr);

    // A file without the section gains it with every key.
    CVeskRCPtr<CVeskIniFile> spEmpty = new CVeskIniFakeFile("particles", "");
    VeskSgSceneColorMorphSettings kSettings;
    ReadMorphSettingsFromFile(kSettings, spEmpty.Get(), false);
    ASSERT_NE(spEmpty->FindSection("MorphColor"), nullptr);
    // Four keys are added, and use defaults to off.
    EXPECT_EQ(spEmpty->FindSection("MorphColor")->GetEntryCount(), 4);
    EXPECT_FALSE(kSettings.m_bUsed);
}
