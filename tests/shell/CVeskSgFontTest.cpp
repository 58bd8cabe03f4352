/*
 * Tests that write font description files through the FontTest fixture and check what CVeskSgFont,
 * CVeskSgFontMgr and the application's font lookup make of them. Most tests build the file with
 * FontFileText from a TEXCOORDS body and a GENERAL body, write it with WriteFont, and load it with
 * LoadFont against the fixture's app. The checks cover glyph cells in texture coordinates, the
 * advance of a character at a given size, the kerning table and the shared render properties. They
 * also cover which image becomes the texture, refusal of damaged or missing files, and lookups by
 * file name and by font name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgFontMgr.h"
#include "tests/shell/FontTestSupport.h"

namespace {

// 'A' (65) at texels 0,0 - 8,16 of a 64 x 32 texture.
const char* const kTallA = "A=65,0,0,8,16\r\n";

// Appends a 64 x 32 texture size to the given GENERAL lines. Every glyph cell in these tests is
// therefore divided by 64 across and by 32 down.
std::string General(const std::string& kLines) { return kLines + "TexXSize=64\r\nTexYSize=32\r\n"; }

// One glyph of 8 x 16 texels with an explicit spacing. No texture name is passed to FontFileText,
// so the test expects "fonttex" as the texture name.
TEST_F(FontTest, AFontFileGivesItsNamesGlyphsAdvanceAndSharedRenderState) {
    WriteFont("menu.ini", FontFileText("Menu", std::string(kTallA) + "COUNT=1\r\n", General("XSpacing=0.002\r\n")));
    CVeskRCPtr<CVeskSgFont> font(LoadFont("menu.ini", app));
    ASSERT_NE(font.Get(), nullptr);
    EXPECT_STREQ(font->GetName().GetText(), "Menu");
    EXPECT_STREQ(font->GetFileName().GetText(), "menu.ini");
    EXPECT_STREQ(font->GetTextureName().GetText(), "fonttex");
    EXPECT_FLOAT_EQ(font->GetSpacing(), 0.002f);
    EXPECT_EQ(font->GetKerningTable(), nullptr);

    const CVeskSgFont::Glyph& a = font->GetGlyph('A');
    EXPECT_EQ(a.m_ucDefined, 1);
    EXPECT_EQ(a.m_ucCode, 'A');
    // Cell edges are moved to texel centres. Left 0 becomes (0 + 0.5) / 64 and bottom 16 becomes
    // (16 + 0.5) / 32.
    EXPECT_FLOAT_EQ(a.m_fLeft, 0.5f / 64.0f);
    EXPECT_FLOAT_EQ(a.m_fTop, 0.5f / 32.0f);
    EXPECT_FLOAT_EQ(a.m_fRight, 8.5f / 64.0f);
    EXPECT_FLOAT_EQ(a.m_fBottom, 16.5f / 32.0f);

    // Height s x 0.0333; width keeps the texel aspect (8 x 16 texels) times 0.75.
    float w = 0.0f;
    float h = 0.0f;
    // At size 30 the height is 30 x 0.0333 = 0.999. The cell is 8 / 16 = 0.5 as wide as it is
    // tall, so the width is 0.5 x 0.75 x 0.999.
    font->GetCharAdvance('A', 30.0f, w, h);
    EXPECT_FLOAT_EQ(h, 0.999f);
    EXPECT_FLOAT_EQ(w, 0.5f * 0.75f * 0.999f);
    // 'B' is not defined, so both outputs are set to zero rather than keeping the values from 'A'.
    font->GetCharAdvance('B', 30.0f, w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 0.0f);

    // All glyphs share one set of render properties: nearest filtering, no depth test but depth
    // writes, and emissive vertex colour. Blending is source alpha, and the alpha test passes only
    // values greater than 0, so fully transparent texels are dropped.
    SgTexturingProperty* texturing = font->GetTexturingProperty();
    ASSERT_NE(texturing, nullptr);
    EXPECT_EQ(texturing->GetApplyMode(), 2u);
    ASSERT_NE(texturing->GetBaseMap(), nullptr);
    EXPECT_EQ(texturing->GetBaseMap()->GetFilterMode(), static_cast<unsigned>(SgTexturingProperty::FILTER_NEAREST));
    EXPECT_FALSE(font->GetZBufferProperty()->GetZBufferTest());
    EXPECT_TRUE(font->GetZBufferProperty()->GetZBufferWrite());
    EXPECT_EQ(font->GetVertexColorProperty()->GetSourceMode(), static_cast<unsigned>(SgVertexColorProperty::SOURCE_EMISSIVE));
    EXPECT_EQ(font->GetVertexColorProperty()->GetLightingMode(), static_cast<unsigned>(SgVertexColorProperty::LIGHTING_E));
    SgAlphaProperty* alpha = font->GetAlphaProperty();
    EXPECT_TRUE(alpha->GetAlphaBlending());
    EXPECT_EQ(alpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(alpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_TRUE(alpha->GetAlphaTesting());
    EXPECT_EQ(alpha->GetTestMode(), SgAlphaProperty::TEST_GREATER);
    EXPECT_EQ(alpha->GetTestRef(), 0);
}

// Which glyph cells a TEXCOORDS section defines, and from which line.
struct GlyphTableCase {
    const char* name;
    // The whole TEXCOORDS section body, COUNT line included.
    std::string texCoords;
    // The codes 0 to 255 whose glyph is marked defined after loading, in ascending order.
    std::vector<int> defined;
    // The left texel of 'A' when it is defined.
    int leftOfA;
};

// The key before '=' does not matter, only the code and cell after it. Code 321 is stored as 321 &
// 255 = 65. Lines after COUNT are still read. A line whose top equals its bottom (4 and 4) has no
// height and is skipped.
TEST_F(FontTest, GlyphLinesFillTheTableByTheLowByteOfTheirCode) {
    const std::vector<GlyphTableCase> cases = {
        {"COUNT alone defines nothing", "COUNT=0\r\n", {}, 0},
        {"a later line for a code wins", "a=65,0,0,8,16\r\nb=65,16,0,24,16\r\nCOUNT=2\r\n", {65}, 16},
        {"codes above 255 wrap", "a=321,4,0,8,16\r\nCOUNT=1\r\n", {65}, 4},
        {"COUNT in the middle loses no glyph", "a=65,0,0,8,16\r\nCOUNT=2\r\nb=66,8,0,16,16\r\n", {65, 66}, 0},
        {"a flat line is skipped", "a=65,0,4,8,4\r\nb=66,8,0,16,16\r\nCOUNT=2\r\n", {66}, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const std::string file = "glyphs" + std::to_string(i) + ".ini";
        WriteFont(file, FontFileText("G", cases[i].texCoords, General("")));
        CVeskRCPtr<CVeskSgFont> font(LoadFont(file.c_str(), app));
        ASSERT_NE(font.Get(), nullptr);
        std::vector<int> defined;
        // Scans all 256 cells, so a glyph stored under a wrong or wrapped code shows up as a
        // mismatch in the list.
        for (int code = 0; code < 256; ++code) {
            if (font->GetGlyph(static_cast<unsigned char>(code)).m_ucDefined) defined.push_back(code);
        }
        EXPECT_EQ(defined, cases[i].defined);
        // In the second case the later line wins, so 'A' starts at texel 16, which gives (16 +
        // 0.5) / 64.
        if (font->GetGlyph('A').m_ucDefined) {
            EXPECT_FLOAT_EQ(font->GetGlyph('A').m_fLeft, (static_cast<float>(cases[i].leftOfA) + 0.5f) / 64.0f);
        }
        float w = 1.0f;
        float h = 1.0f;
        // No case defines 'Z'. Its advance must come back zero even though w and h start at 1.
        font->GetCharAdvance('Z', 12.0f, w, h);
        EXPECT_EQ(w, 0.0f);
        EXPECT_EQ(h, 0.0f);
    }
}

// A missing XSpacing gives 0.0015, a value that is not a number reads as 0, and a number is taken
// as written.
TEST_F(FontTest, XSpacingDefaultsWhenMissingAndReadsAsZeroWhenNotANumber) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"", 0.0015f}, {"XSpacing=abc\r\n", 0.0f}, {"XSpacing=0.01\r\n", 0.01f}};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string file = "spacing" + std::to_string(i) + ".ini";
        WriteFont(file, FontFileText("S", "COUNT=0\r\n", General(cases[i].first)));
        CVeskRCPtr<CVeskSgFont> font(LoadFont(file.c_str(), app));
        ASSERT_NE(font.Get(), nullptr);
        EXPECT_FLOAT_EQ(font->GetSpacing(), cases[i].second);
    }
}

using DamagedFontFile = FontTest;

// Each case drops one required section or key, or gives a texture size of zero or less. Every case
// must give a null font, and so must a file that does not exist.
TEST_F(DamagedFontFile, NamedDamageIsRefused) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no GENERAL", "[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"no TEXTURE", "[GENERAL]\r\nNAME=x\r\nTexXSize=8\r\nTexYSize=8\r\n[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"no NAME", "[GENERAL]\r\nTEXTURE=t\r\nTexXSize=8\r\nTexYSize=8\r\n[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"no TexXSize", "[GENERAL]\r\nTEXTURE=t\r\nNAME=x\r\nTexYSize=8\r\n[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"no TexYSize", "[GENERAL]\r\nTEXTURE=t\r\nNAME=x\r\nTexXSize=8\r\n[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"TexXSize 0", "[GENERAL]\r\nTEXTURE=t\r\nNAME=x\r\nTexXSize=0\r\nTexYSize=8\r\n[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"TexYSize negative", "[GENERAL]\r\nTEXTURE=t\r\nNAME=x\r\nTexXSize=8\r\nTexYSize=-3\r\n[TEXCOORDS]\r\nCOUNT=0\r\n"},
        {"no TEXCOORDS", "[GENERAL]\r\nTEXTURE=t\r\nNAME=x\r\nTexXSize=8\r\nTexYSize=8\r\n"},
        {"no COUNT", "[GENERAL]\r\nTEXTURE=t\r\nNAME=x\r\nTexXSize=8\r\nTexYSize=8\r\n[TEXCOORDS]\r\na=65,0,0,8,8\r\n"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string file = "damaged" + std::to_string(i) + ".ini";
        WriteFont(file, cases[i].second);
        EXPECT_EQ(LoadFont(file.c_str(), app), nullptr);
    }
    EXPECT_EQ(LoadFont("missing.ini", app), nullptr);
}

// Each kerning line holds a first code, a second code and an amount. All three are masked to their
// low byte, and the amount is stored at first x 256 + second in a 65536-byte table.
TEST_F(FontTest, KerningLinesFillTheTableByTheLowBytes) {
    WriteFont("kern.ini", FontFileText("K", "COUNT=0\r\n", General("")) +
                              "[KERNING]\r\nk1=65,86,3\r\nk2=321,342,258\r\n");
    CVeskRCPtr<CVeskSgFont> font(LoadFont("kern.ini", app));
    ASSERT_NE(font.Get(), nullptr);
    const unsigned char* table = font->GetKerningTable();
    ASSERT_NE(table, nullptr);
    // 321 & 255 = 65, 342 & 255 = 86: the second line overwrites the first with 258 & 255.
    EXPECT_EQ(table[65 * 256 + 86], 2);
    int nonZero = 0;
    // Exactly one non-zero byte shows that both lines landed in the same slot and nothing else was
    // written.
    for (int i = 0; i < 65536; ++i) nonZero += table[i] != 0;
    EXPECT_EQ(nonZero, 1);
}

// The TEXTURE value "letters" is looked up in data/bitmaps. The texture keeps a file name with an
// upper-case extension.
TEST_F(FontTest, TheTextureIsTheVrfImageElseTheTgaImageOfTheBitmapsFolder) {
    WriteFont("f.ini", FontFileText("F", "COUNT=0\r\n", General(""), "letters"));
    WriteData("data/bitmaps/letters.tga", SolidTga(4, 4, 32, 0xFFFFFFFFu));
    CVeskRCPtr<CVeskSgFont> font(LoadFont("f.ini", app));
    ASSERT_NE(font.Get(), nullptr);
    auto* texture = SgDynamicCast<SgSourceTexture>(font->GetTexturingProperty()->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetFileName(), "data/bitmaps/letters.TGA");

    // Once a .vrf of the same name exists, a new load picks it over the .tga. Its content is not
    // an image; the test only checks which file name is chosen.
    WriteData("data/bitmaps/letters.vrf", "not read yet");
    CVeskRCPtr<CVeskSgFont> second(LoadFont("f.ini", app));
    ASSERT_NE(second.Get(), nullptr);
    texture = SgDynamicCast<SgSourceTexture>(second->GetTexturingProperty()->GetBaseTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->GetFileName(), "data/bitmaps/letters.VRF");
}

// The manager keys fonts by file name without regard to case and loads each file once. FindFont
// searches by font name, also without regard to case.
TEST_F(FontTest, TheManagerKeepsOneFontPerFileNameAndFindsNamesInListOrder) {
    CVeskSgFontMgr fonts;
    // A failure is not remembered: the file written afterwards loads.
    EXPECT_EQ(fonts.GetFont("first.ini", app), nullptr);
    EXPECT_EQ(fonts.GetFontCount(), 0);
    WriteFont("first.ini", FontFileText("Shared", "COUNT=0\r\n", General("")));
    WriteFont("second.ini", FontFileText("shared", "COUNT=0\r\n", General("")));

    CVeskSgFont* first = fonts.GetFont("first.ini", app);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fonts.GetFont("FIRST.INI", app), first);
    // A count of 1 after two GetFont calls shows the repeated lookup added no reference.
    EXPECT_EQ(first->GetRefCount(), 1);
    CVeskSgFont* second = fonts.GetFont("second.ini", app);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(fonts.GetFontCount(), 2);
    // Both fonts match "SHARED" by name, and the one loaded first is returned.
    EXPECT_EQ(fonts.FindFont("SHARED"), first);
    // FindFont matches font names only, so a file name finds nothing.
    EXPECT_EQ(fonts.FindFont("first.ini"), nullptr);
}

TEST_F(FontTest, TheApplicationFindsDeffontInAnyCaseAndFallsBackToIt) {
    WriteFont("deffont.ini", FontFileText("deffont", "COUNT=0\r\n", General("")));
    WriteFont("menu.ini", FontFileText("Menu", "COUNT=0\r\n", General("")));
    // app->GetFont does not load files. "menu" is null until the manager has loaded menu.ini.
    EXPECT_EQ(app->GetFont("menu"), nullptr);
    CVeskSgFont* deffont = app->GetFontMgr().GetFont("deffont.ini", app);
    CVeskSgFont* menu = app->GetFontMgr().GetFont("menu.ini", app);
    ASSERT_NE(deffont, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(app->GetFont("DEFFONT"), deffont);
    EXPECT_EQ(app->GetFont("MENU"), menu);
    // An unknown name falls back to the font named deffont.
    EXPECT_EQ(app->GetFont("missing"), deffont);
}

}  // namespace
