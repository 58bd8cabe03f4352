/*
 * Writes the whole demo data set into the game folder before each test, then reads it back through
 * the program's own loaders: INI files, fonts, images, scenes and the fixed preset table. The
 * tests check what the loaders give, not the file text. The exception is the car files, which are
 * compared section by section through ColorSetsOf. The preset tests load the table themselves and
 * check that loading a preset's bindings leaves the number of keys in its section unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/database/CAppFixedDatabase.h"
#include "input/CVeskKeyboardDevice.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgScene.h"
#include "tests/shell/FontTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoMenuCars.h"
#include "tools/demodata/PelvorDemoOverlay.h"

namespace {

// The set written into the game data folder, read back through the program's own loaders.
class PelvorDemoDataTest : public FontTest {
protected:
    void SetUp() override {
        // FontTest's own set-up comes first, so roots exists before the data are written into its
        // game folder.
        FontTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteAll(roots->Game()));
    }
};

// The "[colorsets]" section and its "[colorset_<n>]" sections as the file writes them.
std::string ColorSetsOf(const std::string& kText) {
    const size_t uiStart = kText.find("[colorsets]");
    // A file without the section gives an empty string, so two such files compare equal.
    if (uiStart == std::string::npos) return "";
    // The search starts one past the section's own bracket, so the first header found is the one
    // after "[colorsets]".
    size_t uiEnd = uiStart + 1;
    while ((uiEnd = kText.find('[', uiEnd)) != std::string::npos && kText.compare(uiEnd, 10, "[colorset_") == 0) ++uiEnd;
    return kText.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart);
}

TEST_F(PelvorDemoDataTest, AMenuCarRacesInTheColourSetsItsCarWindowShows) {
    // The car window reads the sets from the car file, the race from the graphics INI it names.
    for (const PelvorDemoData::MenuCar& kCar : PelvorDemoData::MenuCars()) {
        // Menu cars with ids below kFirstMenuCarRecordId are skipped; only those at or above it
        // are checked.
        if (kCar.m_iId < PelvorDemoData::kFirstMenuCarRecordId) continue;
        SCOPED_TRACE(kCar.m_pcName);
        const std::string kCarFile = ReadWholeFile(roots->Game() + "/data/vehicle/" + kCar.m_pcName + "_0.ini");
        const std::string kKey = "graphicsinifilename=";
        const size_t uiKey = kCarFile.find(kKey);
        ASSERT_NE(uiKey, std::string::npos);
        // The value is taken up to the next '\r' after the key. With no '\r', the length wraps to
        // a huge count and substr runs to the end of the file.
        const std::string kGraphicsIni =
            kCarFile.substr(uiKey + kKey.size(), kCarFile.find('\r', uiKey) - uiKey - kKey.size());
        const std::string kGraphics = ReadWholeFile(roots->Game() + "/data/vehicle/" + kGraphicsIni);
        ASSERT_FALSE(kGraphics.empty()) << kGraphicsIni;
        // Both files must hold the same colour set text, and that text must equal what
        // ColorSetsText makes from the car's sets.
        EXPECT_EQ(ColorSetsOf(kGraphics), ColorSetsOf(kCarFile));
        EXPECT_EQ(ColorSetsOf(kCarFile), PelvorDemoData::ColorSetsText(kCar.m_kColorSets));
        // The rest of the graphics INI is the demo car's: the same model and wheels.
        EXPECT_NE(kGraphics.find(PelvorDemoData::kDemoCarGraphicsScene), std::string::npos);
    }
}

TEST_F(PelvorDemoDataTest, TheApplicationIniListsTheFontsAndNamesNoView) {
    // Fonts 0 and 2 must be listed and font 3 must not be. The empty default stands for a missing
    // key.
    CVeskIniFile* ini = app->GetApplicationIni();
    ASSERT_NE(ini, nullptr);
    VeskString font;
    ini->GetString(font, "Fonts", "0", "");
    EXPECT_STREQ(font.GetText(), PelvorDemoData::kFontFile);
    ini->GetString(font, "Fonts", "2", "");
    EXPECT_STREQ(font.GetText(), PelvorDemoData::kTextMenuFontFile);
    ini->GetString(font, "Fonts", "3", "");
    EXPECT_STREQ(font.GetText(), "");
    // The text menus draw in it.
    for (const char* pcSection : {"Fake Menu", "Fake Menu Options"}) {
        ini->GetString(font, pcSection, "Font", "");
        EXPECT_STREQ(font.GetText(), PelvorDemoData::kTextMenuFontName) << pcSection;
    }
    VeskString view;
    // An empty View means the "Demo" section names no view.
    ini->GetString(view, "Demo", "View", "");
    EXPECT_STREQ(view.GetText(), "");
}

TEST_F(PelvorDemoDataTest, EachFontLoadsWithItsImageAndCoversSmallLetters) {
    // deffont's glyph rectangles hug the letters; the text menus' font centres each letter in a
    // rectangle nearly twice its height, so that its characters are narrow.
    const struct {
        const char* pcFile;
        const char* pcName;
        unsigned uiInkTop;  // the first inked row of '1' below its rectangle's top
        // The width over height of 'W': 6/8 for the first font and 6/13 for the second, before the
        // font's ASPECT is applied.
        float fWidthPerHeight;
    } kFonts[] = {{PelvorDemoData::kFontFile, PelvorDemoData::kFontName, 1, 6.0f / 8.0f},
                  {PelvorDemoData::kTextMenuFontFile, PelvorDemoData::kTextMenuFontName, 3, 6.0f / 13.0f}};
    for (const auto& kFont : kFonts) {
        SCOPED_TRACE(kFont.pcFile);
        CVeskRCPtr<CVeskSgFont> font(LoadFont(kFont.pcFile, app));
        ASSERT_NE(font.Get(), nullptr);
        EXPECT_STREQ(font->GetName().GetText(), kFont.pcName);
        // Every character of the sample, the space included, must be defined in the font.
        for (const char c : std::string("AZaz09 .:-/")) {
            SCOPED_TRACE(c);
            EXPECT_EQ(font->GetGlyph(static_cast<unsigned char>(c)).m_ucDefined, 1);
        }
        // Small and capital letters share their left texture coordinate.
        EXPECT_FLOAT_EQ(font->GetGlyph('a').m_fLeft, font->GetGlyph('A').m_fLeft);
        float fWidth = 0.0f;
        float fHeight = 0.0f;
        font->GetCharAdvance('W', 1.0f, fWidth, fHeight);
        // For the first font the expected ratio is 0.75 times ASPECT, within 0.02.
        EXPECT_NEAR(fWidth / fHeight, kFont.fWidthPerHeight * CVeskSgFont::ASPECT, 0.02f);
        auto* texture = SgDynamicCast<SgSourceTexture>(font->GetTexturingProperty()->GetBaseTexture());
        ASSERT_NE(texture, nullptr);
        // The image is read from the texture's own file name, so the check covers the file the
        // font actually uses.
        SgPointer<SgPixelData> image = SgImageConverter::GetImageConverter()->ReadImageFile(texture->GetFileName(), nullptr);
        ASSERT_NE(image, nullptr);
        // The image must be exactly the texture size the font uses to turn glyph coordinates into
        // pixels.
        EXPECT_EQ(image->GetWidth(), static_cast<unsigned>(font->GetTexXSize()));
        EXPECT_EQ(image->GetHeight(), static_cast<unsigned>(font->GetTexYSize()));
        // The glyph of '1' has its top-middle pixel set: opaque white; the row above it is clear.
        const CVeskSgFont::Glyph& one = font->GetGlyph('1');
        // Glyph coordinates are fractions of the texture, so multiplying by its size gives pixels.
        // uiInkTop then moves down from the rectangle's top to the first inked row.
        const unsigned x = static_cast<unsigned>(one.m_fLeft * font->GetTexXSize());
        const unsigned y = static_cast<unsigned>(one.m_fTop * font->GetTexYSize()) + kFont.uiInkTop;
        ASSERT_EQ(image->GetPixelFormat(), SgPixelFormat::RGBA32);
        // In RGBA32, byte 3 is alpha and byte 0 is red. The transparent row at y - 1 shows that y
        // is exactly the first inked row.
        EXPECT_EQ(image->GetPixel(x + 3, y)[3], 255);
        EXPECT_EQ(image->GetPixel(x + 3, y)[0], 255);
        EXPECT_EQ(image->GetPixel(x + 3, y - 1)[3], 0);
    }
}

TEST_F(PelvorDemoDataTest, TheSceneLoadsWithATexturedLitCubeALightAndACamera) {
    CVeskRCPtr<CVeskSgScene> scene(new CVeskSgScene);
    VeskString error;
    ASSERT_TRUE(scene->Load("data/vrf/demo.vrf", error, false)) << error.GetText();
    SgNode* cube = FindNodeByName(scene->GetRoot(), PelvorDemoData::kCubeNodeName);
    ASSERT_NE(cube, nullptr);
    auto* shape = SgDynamicCast<SgTriShape>(cube->GetAt(0));
    ASSERT_NE(shape, nullptr);
    // 24 vertices means four for each of six faces, so each face carries its own normals and
    // texture coordinates.
    EXPECT_EQ(shape->GetModelData()->GetVertexCount(), 24);
    EXPECT_NE(shape->GetNormals(), nullptr);
    auto* texturing = static_cast<SgTexturingProperty*>(shape->GetProperty(SgProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    auto* texture = SgDynamicCast<SgSourceTexture>(texturing->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    SgPointer<SgPixelData> checker = SgImageConverter::GetImageConverter()->ReadImageFile(texture->GetPath(), nullptr);
    ASSERT_NE(checker, nullptr);
    // A width of 64 shows the texture is the checker picture the data set wrote.
    EXPECT_EQ(checker->GetWidth(), 64u);
    EXPECT_NE(FindObjectByName(scene->GetRoot(), "Sun", true), nullptr);
    // "Sun" must exist and must be a directional light.
    EXPECT_NE(SgDynamicCast<SgDirectionalLight>(FindObjectByName(scene->GetRoot(), "Sun", true)), nullptr);
    // Exactly one camera, named as the data set names it.
    ASSERT_EQ(scene->GetCameras().GetCount(), 1);
    EXPECT_STREQ(scene->GetCameras().GetAt(0)->GetCamera()->GetName(), PelvorDemoData::kCameraName);
}

// The head-up display's wrong-way sign is a picture that reads, upright: inside its white edge,
// white letters on red, their columns of ink in one run per letter and the widest gap between the
// two words.
TEST_F(PelvorDemoDataTest, TheWrongWaySignIsAnUprightPictureOfItsTwoWords) {
    CVeskRCPtr<CVeskSgScene> scene(new CVeskSgScene);
    VeskString error;
    ASSERT_TRUE(scene->Load(PelvorDemoData::kOverlayScenePath, error, false)) << error.GetText();
    SgNode* sign = FindNodeByName(scene->GetRoot(), "HudWrongWay");
    ASSERT_NE(sign, nullptr);
    auto* shape = SgDynamicCast<SgTriShape>(sign->GetAt(0));
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->GetTextures(), nullptr);
    // The camera looks down the panel's z axis with y up: the upper corners sample the top row,
    // the right ones the last column.
    for (unsigned short i = 0; i < shape->GetModelData()->GetVertexCount(); ++i) {
        SCOPED_TRACE(i);
        // Right-hand vertices (x > 0) sample u = 1, and upper ones (y > 0) sample v = 0. So the
        // picture is neither mirrored nor upside down.
        EXPECT_FLOAT_EQ(shape->GetTextures()[i].x, shape->GetVertices()[i].x > 0.0f ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(shape->GetTextures()[i].y, shape->GetVertices()[i].y > 0.0f ? 0.0f : 1.0f);
    }
    auto* texturing = static_cast<SgTexturingProperty*>(shape->GetProperty(SgProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    auto* texture = SgDynamicCast<SgSourceTexture>(texturing->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    SgPointer<SgPixelData> image = SgImageConverter::GetImageConverter()->ReadImageFile(texture->GetPath(), nullptr);
    ASSERT_NE(image, nullptr);
    // At least three bytes per pixel, so the p[0] to p[2] read below exist.
    ASSERT_GE(image->GetBytesPerPixel(), 3u);
    const unsigned w = image->GetWidth();
    const unsigned h = image->GetHeight();
    ASSERT_GT(w, 2 * h) << "a wide sign";
    // A pixel counts as white when all three channels are above 200.
    const auto White = [&](unsigned x, unsigned y) {
        const unsigned char* p = image->GetPixel(x, y);
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    // Both opposite corners must be white.
    EXPECT_TRUE(White(0, 0));
    EXPECT_TRUE(White(w - 1, h - 1));
    // Pixel (4, 4) lies inside the edge and off the letters: red above 150, green below 60.
    const unsigned char* background = image->GetPixel(4, 4);
    EXPECT_GT(background[0], 150);
    EXPECT_LT(background[1], 60);
    // The runs of inked columns inside the edge.
    std::vector<std::pair<unsigned, unsigned>> runs;
    // Columns and rows stop 3 short of every side, so the white edge never joins a letter's run.
    for (unsigned x = 3; x + 3 < w; ++x) {
        bool ink = false;
        for (unsigned y = 3; y + 3 < h; ++y) ink = ink || White(x, y);
        if (!ink) continue;
        // A column right after the current run extends it; any gap starts a new run. Eight runs
        // mean eight letters, each with no blank column inside it.
        if (!runs.empty() && runs.back().second + 1 == x)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    ASSERT_EQ(runs.size(), 8u) << "W R O N G  W A Y";
    size_t widestGap = 1;
    // widestGap ends as the index of the run after the largest gap. For the eight letters that is
    // index 5, the W that starts the second word.
    for (size_t i = 1; i < runs.size(); ++i) {
        if (runs[i].first - runs[i - 1].second > runs[widestGap].first - runs[widestGap - 1].second) widestGap = i;
    }
    EXPECT_EQ(widestGap, 5u) << "the gap before the sixth letter";
    // Centred: as much red on either side of the words.
    EXPECT_NEAR(static_cast<int>(runs.front().first), static_cast<int>(w - 1 - runs.back().second), 1);
}

// The text menus' picture: grey in every pixel, from one level at one edge to another at the other.
TEST_F(PelvorDemoDataTest, TheTextMenuPictureIsAGreyGradient) {
    SgPointer<SgPixelData> image = SgImageConverter::GetImageConverter()->ReadImageFile(
        CVeskSgApplication::DataPath("Bitmaps", "Menu.tga").GetText(), nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 64u);
    ASSERT_EQ(image->GetHeight(), 64u);
    ASSERT_GE(image->GetBytesPerPixel(), 3u);
    for (unsigned y = 0; y < 64; ++y) {
        // Columns 0, 9, ..., 63 are sampled. Each must be grey and equal to column 0 of its row,
        // so the level changes only from row to row.
        for (unsigned x = 0; x < 64; x += 9) {
            const unsigned char* p = image->GetPixel(x, y);
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            ASSERT_EQ(p[0], image->GetPixel(0, y)[0]) << "one level per row";
        }
    }
    // The top and bottom rows differ by 96 levels, in either direction.
    EXPECT_EQ(std::abs(image->GetPixel(0, 0)[0] - image->GetPixel(0, 63)[0]), 96);
}

TEST_F(PelvorDemoDataTest, TheCubeTurnsByItsOwnKeysRoundAndRound) {
    CVeskRCPtr<CVeskSgScene> scene(new CVeskSgScene);
    VeskString error;
    ASSERT_TRUE(scene->Load("data/vrf/demo.vrf", error, false)) << error.GetText();
    SgNode* cube = FindNodeByName(scene->GetRoot(), PelvorDemoData::kCubeNodeName);
    ASSERT_NE(cube, nullptr);
    // The cube's turn must come from a keyframe controller that loops.
    auto* keys = SgDynamicCast<SgKeyframeController>(cube->GetControllerByType(&SgKeyframeController::ms_RTTI));
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->GetCycleType(), SgTimeController::LOOP);
    // Two frames apart, and again after a whole turn: the key interpolation is close to the exact
    // turn, not equal to it.
    for (const float time : {0.12f, 0.44f, 2.0f, 6.2831853f + 2.0f}) {
        SCOPED_TRACE(time);
        scene->GetRoot()->Update(time);
        SgMatrix3 expected;
        // The expected turn is about z, at kCubeTurnPerSecond times the time. The last time is
        // 6.2831853 seconds past 2.0, checked against the same formula.
        expected.MakeZRotation(PelvorDemoData::kCubeTurnPerSecond * time);
        for (unsigned int row = 0; row < 3; ++row) {
            for (unsigned int col = 0; col < 3; ++col) {
                // Each of the nine entries must be within 0.02 of the exact rotation.
                EXPECT_NEAR(cube->GetWorldRotate().GetEntry(row, col), expected.GetEntry(row, col), 0.02f);
            }
        }
    }
    const SgMatrix3 before = cube->GetWorldRotate();
    // 0.04 s later the rotation must differ, so the cube does not stand still after its last key.
    scene->GetRoot()->Update(6.2831853f + 2.04f);
    EXPECT_FALSE(cube->GetWorldRotate() == before);
}

TEST_F(PelvorDemoDataTest, EveryPresetRecordLoadsItsBindingsWithNoKeyAdded) {
    CVeskIniFile* pkTableFile = CVeskIniFileSystem::GetDefault()->GetFile("data/Common/Preset.ini");
    ASSERT_NE(pkTableFile, nullptr);
    // The table is loaded straight from the file with the preset record type, not through the
    // database.
    CVeskRCPtr<CFixedTable> spTable = new CFixedTable(VeskString("Preset"));
    spTable->SetRecordType(new CAppFixedDatabase::CPresetType);
    spTable->Load(*pkTableFile);
    const std::vector<PelvorDemoData::DemoPreset> kPresets = PelvorDemoData::DemoPresets();
    // The count must match DemoPresets, and record i is compared with preset i, so the order must
    // match too.
    ASSERT_EQ(spTable->GetRecordCount(), static_cast<int>(kPresets.size()));
    for (int i = 0; i < spTable->GetRecordCount(); ++i) {
        const PelvorDemoData::DemoPreset& kWanted = kPresets[static_cast<size_t>(i)];
        SCOPED_TRACE(kWanted.m_iId);
        CVeskRCPtr<CFixedRecord> spRecord;
        spTable->GetRecordAt(spRecord, i);
        auto* pkPreset = dynamic_cast<CPreset*>(spRecord.Get());
        ASSERT_NE(pkPreset, nullptr);
        EXPECT_EQ(pkPreset->GetId(), kWanted.m_iId);
        EXPECT_STREQ(pkPreset->GetPresetName()->GetValue().GetText(), kWanted.m_pcSection);
        EXPECT_STREQ(pkPreset->GetPresetIniFileName()->GetValue().GetText(), kWanted.m_pcFile);
        CVeskIniFile* pkBindings =
            CVeskIniFileSystem::GetDefault()->GetFile(VeskString("data/Common/") + kWanted.m_pcFile);
        ASSERT_NE(pkBindings, nullptr);
        const CVeskIniSection* pkSection = pkBindings->FindSection(kWanted.m_pcSection);
        ASSERT_NE(pkSection, nullptr);
        // The entry count before loading. If LoadBindings added default keys, this count would
        // grow.
        const int iWritten = pkSection->GetEntryCount();
        pkPreset->LoadBindings();
        // Every key is in the file: reading adds no defaults.
        EXPECT_EQ(pkSection->GetEntryCount(), iWritten);
        // A virtual device id of 1 means a keyboard preset; any other value means a joystick
        // preset.
        EXPECT_EQ(pkPreset->GetDeviceKind(), kWanted.m_iVirtualDeviceId == 1 ? CPreset::DEVICE_KEYBOARD : CPreset::DEVICE_JOYSTICK);
        EXPECT_EQ(pkPreset->GetBindingCount(), 10);
        EXPECT_EQ(pkPreset->GetOutputBindings().GetCount(), 0);
        // Every driving action has a key or button of its own.
        std::vector<int32_t> kFirstKeys;
        // Actions 100 to 109 are the ten bindings counted above.
        for (int32_t iAction = 100; iAction <= 109; ++iAction) {
            const CPresetBinding* pkBinding = pkPreset->FindBinding(iAction);
            ASSERT_NE(pkBinding, nullptr) << iAction;
            ASSERT_GT(pkBinding->m_kKeys.GetCount(), 0) << iAction;
            // The first key of each action must differ from the first key of every earlier action.
            EXPECT_EQ(std::count(kFirstKeys.begin(), kFirstKeys.end(), pkBinding->m_kKeys[0]), 0) << iAction;
            kFirstKeys.push_back(pkBinding->m_kKeys[0]);
        }
        // Bindings are cleared before the next record's preset is looked at.
        pkPreset->ClearBindings();
    }
}

TEST_F(PelvorDemoDataTest, ThePresetTableHoldsAKeyboardPresetThatBindsEveryDrivingAction) {
    CVeskIniFile* pkTableFile = CVeskIniFileSystem::GetDefault()->GetFile("data/Common/Preset.ini");
    ASSERT_NE(pkTableFile, nullptr);
    CVeskRCPtr<CFixedTable> spTable = new CFixedTable(VeskString("Preset"));
    spTable->SetRecordType(new CAppFixedDatabase::CPresetType);
    spTable->Load(*pkTableFile);
    CVeskRCPtr<CFixedRecord> spRecord;
    // Record id 1 is the demo preset, found by id rather than by position.
    spTable->GetRecordById(spRecord, 1);
    auto* pkPreset = dynamic_cast<CPreset*>(spRecord.Get());
    ASSERT_NE(pkPreset, nullptr);
    EXPECT_EQ(pkPreset->GetId(), 1);
    EXPECT_STREQ(pkPreset->GetPresetName()->GetValue().GetText(), PelvorDemoData::kDemoPresetName);
    pkPreset->LoadBindings();
    EXPECT_EQ(pkPreset->GetDeviceKind(), 1);

    // Action, then its keys by the keyboard device's scan codes.
    const struct {
        int32_t m_iAction;
        std::vector<int> m_kScanCodes;
    } kRows[] = {
        {100, {0xCB, 0x1E}}, {101, {0xCD, 0x20}}, {102, {0xC8, 0x11}}, {103, {0xD0, 0x1F}}, {104, {0x2A}},
        {105, {0x2E}},       {106, {0x13}},       {107, {0x01, 0x19}}, {108, {0x23}},       {109, {0x39}},
    };
    // Each action's keys are turned into scan codes through the keyboard device and compared, in
    // order, with the row.
    for (const auto& kRow : kRows) {
        SCOPED_TRACE(kRow.m_iAction);
        const CPresetBinding* pkBinding = pkPreset->FindBinding(kRow.m_iAction);
        ASSERT_NE(pkBinding, nullptr);
        // Every binding in the table has binding type 2.
        EXPECT_EQ(pkBinding->m_iBindingType, 2);
        std::vector<int> kScanCodes;
        for (int i = 0; i < pkBinding->m_kKeys.GetCount(); ++i)
            kScanCodes.push_back(CVeskKeyboardDevice::GetScanCode(pkBinding->m_kKeys[i]));
        EXPECT_EQ(kScanCodes, kRow.m_kScanCodes);
    }
}

}  // namespace
