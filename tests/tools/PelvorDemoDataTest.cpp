#include <gtest/gtest.h>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgScene.h"
#include "tests/shell/FontTestSupport.h"
#include "tools/demodata/PelvorDemoData.h"

namespace {

// The set written into the game data folder, read back through the program's own loaders.
class PelvorDemoDataTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteAll(roots->Game()));
    }
};

TEST_F(PelvorDemoDataTest, TheApplicationIniListsTheFontAndNamesTheTrackView) {
    CVeskIniFile* ini = app->GetApplicationIni();
    ASSERT_NE(ini, nullptr);
    VeskString font;
    ini->GetString(font, "Fonts", "0", "");
    EXPECT_STREQ(font.GetText(), PelvorDemoData::kFontFile);
    ini->GetString(font, "Fonts", "1", "");
    EXPECT_STREQ(font.GetText(), "");
    VeskString view;
    ini->GetString(view, "Demo", "View", "");
    EXPECT_STREQ(view.GetText(), "Track");
}

TEST_F(PelvorDemoDataTest, TheFontLoadsWithItsImageAndCoversSmallLetters) {
    CVeskRCPtr<CVeskSgFont> font(LoadFont(PelvorDemoData::kFontFile, app));
    ASSERT_NE(font.Get(), nullptr);
    EXPECT_STREQ(font->GetName().GetText(), PelvorDemoData::kFontName);
    for (const char c : std::string("AZaz09 .:-/")) {
        SCOPED_TRACE(c);
        EXPECT_EQ(font->GetGlyph(static_cast<unsigned char>(c)).m_ucDefined, 1);
    }
    EXPECT_FLOAT_EQ(font->GetGlyph('a').m_fLeft, font->GetGlyph('A').m_fLeft);
    auto* texture = SgDynamicCast<SgSourceTexture>(font->GetTexturingProperty()->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    SgPointer<SgPixelData> image = SgImageConverter::GetImageConverter()->ReadImageFile(texture->GetFileName(), nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), static_cast<unsigned>(font->GetTexXSize()));
    EXPECT_EQ(image->GetHeight(), static_cast<unsigned>(font->GetTexYSize()));
    // The glyph of '1' has its top-middle pixel set: opaque white; its cell's first row is clear.
    const CVeskSgFont::Glyph& one = font->GetGlyph('1');
    const unsigned x = static_cast<unsigned>(one.m_fLeft * font->GetTexXSize());
    const unsigned y = static_cast<unsigned>(one.m_fTop * font->GetTexYSize());
    ASSERT_EQ(image->GetPixelFormat(), SgPixelFormat::RGBA32);
    EXPECT_EQ(image->GetPixel(x + 3, y + 1)[3], 255);
    EXPECT_EQ(image->GetPixel(x + 3, y + 1)[0], 255);
    EXPECT_EQ(image->GetPixel(x + 3, y)[3], 0);
}

TEST_F(PelvorDemoDataTest, TheSceneLoadsWithATexturedLitCubeALightAndACamera) {
    CVeskRCPtr<CVeskSgScene> scene(new CVeskSgScene);
    VeskString error;
    ASSERT_TRUE(scene->Load("data/vrf/demo.vrf", error, false)) << error.GetText();
    SgNode* cube = FindNodeByName(scene->GetRoot(), PelvorDemoData::kCubeNodeName);
    ASSERT_NE(cube, nullptr);
    auto* shape = SgDynamicCast<SgTriShape>(cube->GetAt(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetModelData()->GetVertexCount(), 24);
    EXPECT_NE(shape->GetNormals(), nullptr);
    auto* texturing = static_cast<SgTexturingProperty*>(shape->GetProperty(SgProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    auto* texture = SgDynamicCast<SgSourceTexture>(texturing->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    SgPointer<SgPixelData> checker = SgImageConverter::GetImageConverter()->ReadImageFile(texture->GetPath(), nullptr);
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetWidth(), 64u);
    EXPECT_NE(FindObjectByName(scene->GetRoot(), "Sun", true), nullptr);
    EXPECT_NE(SgDynamicCast<SgDirectionalLight>(FindObjectByName(scene->GetRoot(), "Sun", true)), nullptr);
    ASSERT_EQ(scene->GetCameras().GetCount(), 1);
    EXPECT_STREQ(scene->GetCameras().GetAt(0)->GetCamera()->GetName(), PelvorDemoData::kCameraName);
}

}  // namespace
