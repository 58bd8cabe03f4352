// The text generator's layout on a unit box with the kit's kerning font: glyphs 6 x 8 texels on a
// 128 x 32 texture, so at four lines (character height 0.25) a glyph is 0.1875 wide, and a kerned
// pair ("AV", "VA", "AT", "TA": 1 texel; "LT": 2) pulls the second glyph back by 1/8 of the height.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "menu/text/CVeskMenuTextGenerator.h"
#include "tests/menu/text/MenuTextFixture.h"

namespace CVeskMenuTextGeneratorTestFile {

using namespace MenuTextTest;

namespace {

constexpr float kH = 0.25f;        // character height at four lines in the unit box
// A glyph is 6 texels wide and 8 tall, so its width is 0.75 times the character height: 0.75 *
// 0.25.
constexpr float kGlyph = 0.1875f;  // 6/8 of it

// Each test gets a fresh kit font, a fresh text node and a generator bound to that node's box,
// drawing four lines; Lay replaces the text, generates, and reads the laid quads back.
class TextGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = KitFont();
        // The remaining expectations all rest on the font's glyph metrics, so a missing font stops
        // the test here.
        ASSERT_TRUE(font.IsValid());
        node = TextNode();
        // The generator binds to the node's first tri-shape, which must be a four-vertex box. The
        // last test in this file shows a node without one leaves the generator with no geometry.
        generator.BindGeometry(node);
        generator.GetSettings().m_spFont = font;
        generator.GetSettings().m_iLines = 4;
    }
    std::vector<Quad> Lay(const char* pcText) {
        generator.SetText(VeskString(pcText));
        generator.Generate();
        return Quads(generator);
    }
    static std::vector<float> Lefts(const std::vector<Quad>& kQuads) {
        std::vector<float> kLefts;
        for (const Quad& kQuad : kQuads) kLefts.push_back(kQuad.m_fLeft);
        return kLefts;
    }
    static std::vector<float> Tops(const std::vector<Quad>& kQuads) {
        std::vector<float> kTops;
        for (const Quad& kQuad : kQuads) kTops.push_back(kQuad.m_fTop);
        return kTops;
    }

    CVeskRCPtr<CVeskSgFont> font;
    SgPointer<SgNode> node;
    // The name passed to the generator is used only to construct it.
    CVeskMenuTextGenerator generator{VeskString("Gen")};
};

}  // namespace

// Box coordinates grow downward: a lone glyph runs from (0, 0) to (0.1875, 0.25).
TEST_F(TextGeneratorTest, ABoxGivesTheDirectionsAndSizesAndGlyphsStandUprightInIt) {
    EXPECT_FLOAT_EQ(generator.GetBoxWidth(), 1.0f);
    EXPECT_FLOAT_EQ(generator.GetBoxHeight(), 1.0f);
    const std::vector<Quad> kQuads = Lay("A");
    ASSERT_EQ(kQuads.size(), 1u);
    EXPECT_FLOAT_EQ(kQuads[0].m_fLeft, 0.0f);
    EXPECT_FLOAT_EQ(kQuads[0].m_fRight, kGlyph);
    EXPECT_FLOAT_EQ(kQuads[0].m_fTop, 0.0f);
    EXPECT_FLOAT_EQ(kQuads[0].m_fBottom, kH);
    // The upper edge takes the glyph's upper texture row, which has the smaller v.
    const CVeskSgFont::Glyph& kA = font->GetGlyph('A');
    EXPECT_FLOAT_EQ(kQuads[0].m_kUpperLeftUV.x, kA.m_fLeft);
    EXPECT_FLOAT_EQ(kQuads[0].m_kUpperLeftUV.y, kA.m_fTop);
    EXPECT_FLOAT_EQ(kQuads[0].m_kLowerLeftUV.y, kA.m_fBottom);
    // The glyph's texture rows also grow downward, so the upper quad edge takes the smaller v.
    EXPECT_LT(kA.m_fTop, kA.m_fBottom);
}

// Alignment 0 is left, 1 is right and 2 is centre. Right: "AB" is 0.375 wide and starts at 0.625,
// and "C" starts at 0.8125. Centre: "AB" starts at 0.3125 and "C" at 0.40625. Alignment 5 puts "C"
// at 0.375, where "B" ended, but still on the second line.
TEST_F(TextGeneratorTest, AlignmentPlacesEachLineAndAValueOutsideTheThreeContinuesThePreviousLine) {
    const struct {
        int alignment;
        const char* text;
        std::vector<float> lefts;
    } cases[] = {
        {0, "AB~C", {0.0f, kGlyph, 0.0f}},
        {1, "AB~C", {1.0f - 2 * kGlyph, 1.0f - kGlyph, 1.0f - kGlyph}},
        {2, "AB~C", {(1.0f - 2 * kGlyph) / 2, (1.0f - 2 * kGlyph) / 2 + kGlyph, (1.0f - kGlyph) / 2}},
        {5, "AB~C", {0.0f, kGlyph, 2 * kGlyph}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        generator.GetSettings().m_iAlignment = c.alignment;
        // The changed alignment needs a relayout; the third flag stays false because the clipping
        // test asks for new arrays with it.
        generator.MarkDirty(true, false, false);
        const std::vector<Quad> kQuads = Lay(c.text);
        ASSERT_EQ(kQuads.size(), c.lefts.size());
        for (size_t i = 0; i < kQuads.size(); ++i) EXPECT_FLOAT_EQ(kQuads[i].m_fLeft, c.lefts[i]) << i;
        // The '~' break gives three quads for four characters.
        EXPECT_EQ(Tops(kQuads), (std::vector<float>{0.0f, 0.0f, kH})) << "the break makes a second line, no quad";
    }
}

// Seven quads: A, B, the first space, C and D on line one, then E and F. The space the line breaks
// at gets no quad.
TEST_F(TextGeneratorTest, WordWrapBreaksAtTheLastSpaceThatFitsButNeverInsideAWord) {
    generator.GetSettings().m_bWordWrap = true;
    // "AB CD" is 0.9375 wide, "AB CD EF" 1.5: the line ends at the second space.
    std::vector<Quad> kQuads = Lay("AB CD EF");
    ASSERT_EQ(kQuads.size(), 7u);
    EXPECT_EQ(Tops(kQuads), (std::vector<float>{0, 0, 0, 0, 0, kH, kH}));
    // The wrapped line starts again at the box's left edge.
    EXPECT_FLOAT_EQ(kQuads[5].m_fLeft, 0.0f);
    // One word 1.5 wide has nowhere to break.
    kQuads = Lay("ABCDEFGH");
    // Without a space to break at, all eight glyphs stay on the first line and run past the box's
    // right edge at 1.5.
    EXPECT_EQ(Tops(kQuads), std::vector<float>(8, 0.0f));
    // A break character after an overlong line goes back to the remembered space.
    EXPECT_EQ(generator.FindLineEnd(VeskString("AB CDEFG~H"), 0), 2);
    // A break as the first character makes an empty line, ending at 0.
    EXPECT_EQ(generator.FindLineEnd(VeskString("~AB"), 0), 0);
    generator.GetSettings().m_bWordWrap = false;
    // Without wrap, the line runs to the text's end, index 8, however wide.
    EXPECT_EQ(generator.FindLineEnd(VeskString("AB CD EF"), 0), 8);
}

// Clipping only removes quads and never moves the ones it keeps.
TEST_F(TextGeneratorTest, ClippingSkipsWhatStartsLeftOfTheBoxDropsWhatEndsRightOfItAndStopsAtItsFoot) {
    generator.GetSettings().m_iAlignment = 1;
    // 1.5 wide, right-aligned: starts at -0.5.
    EXPECT_FLOAT_EQ(Lay("ABCDEFGH")[0].m_fLeft, -0.5f);
    generator.GetSettings().m_bClip = true;
    // New arrays: rewritten in place, the three dropped quads would stay as zeroed vertices.
    generator.MarkDirty(true, false, true);
    const std::vector<Quad> kQuads = Lay("ABCDEFGH");
    // A, B and C start left of the box but still advance x: D starts at 0.0625.
    EXPECT_EQ(Lefts(kQuads), (std::vector<float>{0.0625f, 0.25f, 0.4375f, 0.625f, 0.8125f}));
    // The first remaining quad carries D's texture coordinates, so the skipped glyphs took their
    // quads with them.
    EXPECT_FLOAT_EQ(kQuads[0].m_kUpperLeftUV.x, font->GetGlyph('D').m_fLeft);
    // Lines stop where the next would pass the box's height.
    generator.GetSettings().m_iAlignment = 0;
    generator.GetSettings().m_fScale = 1.0f;
    // Six lines are asked for but four fit: a fifth would start at 1.0 and end at 1.25, past the
    // box's foot.
    EXPECT_EQ(Tops(Lay("A~B~C~D~E~F")), (std::vector<float>{0, kH, 2 * kH, 3 * kH}));
}

// The line count is clamped to 1..150. Both 0 and -1 give a full-height character, 200 gives
// 1/150, and 2 lines give 0.5.
TEST_F(TextGeneratorTest, LinesAreClampedToOneToOneHundredFifty) {
    for (const auto& [iLines, fHeight] : {std::pair{0, 1.0f}, std::pair{-1, 1.0f}, std::pair{200, 1.0f / 150.0f},
                                          std::pair{2, 0.5f}}) {
        SCOPED_TRACE(iLines);
        generator.GetSettings().m_iLines = iLines;
        generator.MarkDirty(true, false, false);
        const std::vector<Quad> kQuads = Lay(iLines == 2 ? "B" : "A");
        ASSERT_EQ(kQuads.size(), 1u);
        EXPECT_NEAR(kQuads[0].m_fBottom - kQuads[0].m_fTop, fHeight, 1e-6f);
        EXPECT_FLOAT_EQ(generator.GetCharHeight(), fHeight);
    }
}

TEST_F(TextGeneratorTest, KerningShiftsTheGlyphBackAndShortensThePairsAdvanceAndDisplacementMovesAll) {
    // 5/8 * 0.25 = 0.15625: the glyph's 6 texels less the 1 texel of kerning.
    const float kPair = 5.0f / 8.0f * kH;  // advance of a pair kerned by 1 texel
    // One texel of an 8-texel glyph at height 0.25: 0.03125.
    const float kShift = kH / 8.0f;
    std::vector<Quad> kQuads = Lay("AVA");
    ASSERT_EQ(kQuads.size(), 3u);
    // V starts at 0.1875 - 0.03125 = 0.15625 and keeps its full width, ending at 0.34375.
    EXPECT_FLOAT_EQ(kQuads[1].m_fLeft, kGlyph - kShift);
    EXPECT_FLOAT_EQ(kQuads[1].m_fRight, kGlyph + kPair);
    // After the kerned "AV" the pen stands at 0.34375. The kerned "VA" draws A one texel back, at
    // 0.3125.
    EXPECT_FLOAT_EQ(kQuads[2].m_fLeft, kGlyph + kPair - kShift);
    // A pair without kerning advances by the glyph: "AB".
    EXPECT_FLOAT_EQ(Lay("AB")[1].m_fLeft, kGlyph);
    // The line width counts the pair advances: "AV" right-aligned.
    generator.GetSettings().m_iAlignment = 1;
    // "AV" is 0.34375 wide, so right alignment starts it at 0.65625.
    EXPECT_FLOAT_EQ(Lay("AV")[0].m_fLeft, 1.0f - (kGlyph + kPair));

    // Displacement in character heights: one along the line, half along the advance.
    generator.GetSettings().m_iAlignment = 0;
    generator.GetSettings().m_fDisplacementX = 1.0f;
    generator.GetSettings().m_fDisplacementY = 0.5f;
    generator.MarkDirty(true, false, false);
    kQuads = Lay("AB");
    // An x displacement of one character height moves the first glyph to 0.25.
    EXPECT_FLOAT_EQ(kQuads[0].m_fLeft, kH);
    // A y displacement of half a character height moves the first glyph down to 0.125.
    EXPECT_FLOAT_EQ(kQuads[0].m_fTop, 0.5f * kH);
}

TEST_F(TextGeneratorTest, ALanguageIdItLacksGivesNoQuadsAndAKnownOneItsText) {
    // The texts are loaded into the language instance that GetInstance returns, and the generator
    // looks its text ID up there.
    CVeskRCPtr<CVeskIniFile> spTexts = new CVeskIniFakeFile("Langstrings.INI", "[TEXT]\r\n1001=ACCEPT\r\n");
    CVeskLanguage::GetInstance()->Load(spTexts.Get());
    generator.SetText(VeskString("AB"));
    generator.SetTextID(987654);
    // A text ID, when set, replaces the plain text: an unknown ID leaves model data with no
    // vertices rather than drawing "AB".
    generator.Generate();
    ASSERT_NE(generator.GetGeometry()->GetModelData(), nullptr);
    EXPECT_EQ(generator.GetGeometry()->GetModelData()->GetVertexCount(), 0);
    generator.SetTextID(1001);
    generator.Generate();
    // The known ID 1001 lays its six-letter text, one quad per letter.
    EXPECT_EQ(Quads(generator).size(), 6u);
    EXPECT_STREQ(generator.GetShownText().GetText(), "ACCEPT");
}

TEST_F(TextGeneratorTest, ATextOfTheSameLengthIsRewrittenInPlaceAndKeepsTheFirstTriangleCount) {
    Lay("A~B");
    // "A~B" has two glyphs: eight vertices and four triangles.
    SgTriShapeData* pkFirst = generator.GetGeometry()->GetTriShapeData();
    ASSERT_EQ(pkFirst->GetVertexCount(), 8);
    EXPECT_EQ(pkFirst->GetTriangleCount(), 4);
    // Two characters need 8 vertices, which the arrays have: one quad is laid, the rest zeroed.
    const std::vector<Quad> kQuads = Lay("C~");
    // The same arrays are kept and written over in place.
    EXPECT_EQ(generator.GetGeometry()->GetTriShapeData(), pkFirst);
    EXPECT_EQ(pkFirst->GetTriangleCount(), 4);
    EXPECT_FLOAT_EQ(kQuads[0].m_kUpperLeftUV.x, font->GetGlyph('C').m_fLeft);
    // Only C gets a quad; the vertices after its quad are zeroed, and the triangle count stays at
    // four.
    for (int v = 4; v < 8; ++v) EXPECT_EQ(pkFirst->GetVertices()[v], SgPoint3(0.0f, 0.0f, 0.0f)) << v;
    // Another length, or a reallocation asked for, makes new arrays.
    Lay("ABC");
    // "ABC" needs three quads, so new arrays are built with six triangles.
    EXPECT_NE(generator.GetGeometry()->GetTriShapeData(), pkFirst);
    EXPECT_EQ(generator.GetGeometry()->GetTriShapeData()->GetTriangleCount(), 6);
}

TEST_F(TextGeneratorTest, WithoutFontOrBoxNothingIsBuiltAndTheMarksStay) {
    generator.GetSettings().m_spFont = CVeskRCPtr<CVeskSgFont>();
    generator.SetText(VeskString("AB"));
    // Without a font, Generate fails, and both dirty marks stay so a later Generate can try again.
    EXPECT_FALSE(generator.Generate());
    EXPECT_TRUE(generator.IsTextDirty());
    EXPECT_TRUE(generator.ArePropertiesDirty());
    // The geometry is left as bound: the box's own four vertices.
    EXPECT_EQ(generator.GetGeometry()->GetModelData()->GetVertexCount(), 4) << "the placed quad as it was";
    generator.GetSettings().m_spFont = font;
    // Giving the font back is enough for a rebuild, since the marks were kept.
    EXPECT_TRUE(generator.Generate());
    EXPECT_EQ(Quads(generator).size(), 2u);

    // Only a first tri-shape of four vertices is a box.
    CVeskMenuTextGenerator kOther;
    for (int iVertices : {3, 8}) {
        SgPointer<SgNode> spNode = TextNode(1.0f, 1.0f, iVertices);
        // A proper four-vertex box attached after the first child does not count.
        spNode->AttachChild(TextNode()->GetAt(0));
        kOther.BindGeometry(spNode);
        EXPECT_EQ(kOther.GetGeometry(), nullptr) << iVertices;
    }
    kOther.GetSettings().m_spFont = font;
    // With no geometry bound, even a generator that has a font builds nothing.
    EXPECT_FALSE(kOther.Generate());
    EXPECT_TRUE(kOther.IsTextDirty());
}

TEST_F(TextGeneratorTest, TheRenderPropertiesFollowBilerpFixedColorAndFixedBlending) {
    SgPointer<SgAlphaProperty> spOwnAlpha = new SgAlphaProperty;
    SgPointer<SgMaterialProperty> spOwnMaterial = new SgMaterialProperty;
    SgTriShape* pkBox = SgDynamicCast<SgTriShape>(node->GetAt(0));
    // These are the box's own properties, attached before binding, to see which ones the generator
    // keeps.
    pkBox->AttachProperty(spOwnAlpha);
    pkBox->AttachProperty(spOwnMaterial);
    generator.BindGeometry(node);
    const struct {
        bool bilerp, fixedColor, fixedBlending;
        unsigned int filter, source;
        bool ownAlpha;
    } cases[] = {{true, true, true, SgTexturingProperty::FILTER_BILERP, SgVertexColorProperty::SOURCE_EMISSIVE, false},
                 {false, false, false, SgTexturingProperty::FILTER_NEAREST, SgVertexColorProperty::SOURCE_IGNORE, true},
                 {false, true, false, SgTexturingProperty::FILTER_NEAREST, SgVertexColorProperty::SOURCE_EMISSIVE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bilerp << c.fixedColor << c.fixedBlending);
        CVeskMenuTextGenerator::Settings& s = generator.GetSettings();
        s.m_bBilinear = c.bilerp;
        s.m_bFixedColor = c.fixedColor;
        s.m_bFixedBlending = c.fixedBlending;
        generator.MarkDirty(true, true, true);
        generator.SetText(VeskString("AB"));
        EXPECT_TRUE(generator.Generate());
        // The first Generate clears every mark, so a second one with nothing changed returns
        // false.
        EXPECT_FALSE(generator.Generate()) << "nothing left to rebuild";

        // The box's own material is kept in every case.
        EXPECT_EQ(pkBox->GetProperty(SgProperty::MATERIAL), spOwnMaterial.Get());
        auto* pkDepth = static_cast<SgZBufferProperty*>(pkBox->GetProperty(SgProperty::ZBUFFER));
        ASSERT_NE(pkDepth, nullptr);
        EXPECT_TRUE(pkDepth->GetZBufferTest());
        EXPECT_TRUE(pkDepth->GetZBufferWrite());
        EXPECT_EQ(pkDepth->GetTestFunction(), static_cast<unsigned int>(SgZBufferProperty::TEST_LESSEQUAL));
        auto* pkTexturing = static_cast<SgTexturingProperty*>(pkBox->GetProperty(SgProperty::TEXTURING));
        EXPECT_EQ(pkTexturing, font->GetTexturingProperty()) << "the font's own, shared by its texts";
        EXPECT_EQ(pkTexturing->GetApplyMode(), 2u);
        EXPECT_EQ(pkTexturing->GetBaseMap()->GetFilterMode(), c.filter);
        auto* pkColor = static_cast<SgVertexColorProperty*>(pkBox->GetProperty(SgProperty::VERTEX_COLOR));
        ASSERT_NE(pkColor, nullptr);
        // A fixed colour takes the vertex colours as emissive. Without one, vertex colours are
        // ignored and no colour array is built.
        EXPECT_EQ(pkColor->GetSourceMode(), c.source);
        EXPECT_EQ(pkColor->GetLightingMode(), static_cast<unsigned int>(SgVertexColorProperty::LIGHTING_E));
        EXPECT_EQ(pkBox->GetTriShapeData()->GetColors() != nullptr, c.fixedColor);
        auto* pkAlpha = static_cast<SgAlphaProperty*>(pkBox->GetProperty(SgProperty::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        // Fixed blending swaps in the generator's alpha property: source-alpha over inverse
        // source-alpha, with alpha testing greater than 0. Otherwise the box keeps its own.
        EXPECT_EQ(pkAlpha == spOwnAlpha.Get(), c.ownAlpha);
        if (!c.ownAlpha) {
            EXPECT_TRUE(pkAlpha->GetAlphaBlending());
            EXPECT_EQ(pkAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
            EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
            EXPECT_TRUE(pkAlpha->GetAlphaTesting());
            EXPECT_EQ(pkAlpha->GetTestMode(), SgAlphaProperty::TEST_GREATER);
            EXPECT_EQ(pkAlpha->GetTestRef(), 0);
        }
        int iProperties = 0;
        // Five properties in every case, so regenerating replaces properties rather than piling up
        // new ones.
        for (auto kPos = pkBox->GetPropertyList().GetHeadPos(); kPos; pkBox->GetPropertyList().GetNext(kPos)) ++iProperties;
        EXPECT_EQ(iProperties, 5);
    }
    // The colour of every vertex.
    generator.GetSettings().m_kColor = SgColorA(1.0f, 0.5f, 0.0f, 0.25f);
    generator.MarkDirty(true, false, false);
    generator.Generate();
    // Index 7 is the last vertex of "AB"'s two quads. It takes the settings colour like every
    // other vertex.
    EXPECT_EQ(pkBox->GetTriShapeData()->GetColors()[7], SgColorA(1.0f, 0.5f, 0.0f, 0.25f));
}

TEST(TextGeneratorSettings, ReadSettingsAddsEveryMissingKeyAndKeepsMissingColourItemsAtOne) {
    CVeskRCPtr<CVeskIniFile> spIni =
        new CVeskIniFakeFile("node", "[Properties]\r\nText=HI\r\nColor=255,0\r\nCharSpacing=10\r\nLines=3\r\n");
    CVeskIniSection* pkSection = spIni->FindSection("Properties");
    CVeskMenuTextGenerator kGenerator;
    kGenerator.ClearDirtyForTests();
    kGenerator.ReadSettings(pkSection);
    // ReadSettings writes a default for each missing key, which brings the section to 15 entries.
    EXPECT_EQ(pkSection->GetEntryCount(), 15);
    const CVeskMenuTextGenerator::Settings& s = kGenerator.GetSettings();
    EXPECT_STREQ(s.m_kText.GetText(), "HI");
    // 255 maps to 1 and 0 to 0, while the missing blue and alpha stay at 1.
    EXPECT_EQ(s.m_kColor, SgColorA(1.0f, 0.0f, 1.0f, 1.0f));
    // CharSpacing is read in hundredths: 10 gives 0.1.
    EXPECT_FLOAT_EQ(s.m_fCharSpacing, 0.1f);
    EXPECT_FLOAT_EQ(s.m_fLineSpacing, 0.0f);
    EXPECT_EQ(s.m_iLines, 3);
    EXPECT_TRUE(s.m_bBilinear);
    EXPECT_TRUE(s.m_bFixedBlending);
    EXPECT_EQ(s.m_cLineBreak, '~');
    EXPECT_EQ(s.m_iTextID, -1);
    EXPECT_FLOAT_EQ(s.m_fScale, 1.0f);
    // The default font name is written back into the section as well.
    EXPECT_STREQ(pkSection->GetString("Font", "").GetText(), "ArialSmall");
    EXPECT_TRUE(kGenerator.IsTextDirty());
    EXPECT_TRUE(kGenerator.ArePropertiesDirty());
    // Reading the settings marks the text and the properties for a rebuild, but asks for no new
    // arrays.
    EXPECT_FALSE(kGenerator.IsReallocateSet());
}

}  // namespace CVeskMenuTextGeneratorTestFile
