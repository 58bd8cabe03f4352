/*
 * Tests CVeskSgFontText, which lays out a string as one textured quad per character on its camera,
 * and CVeskSgFontTextMgr, which holds texts under ids. The FontTextTest fixture loads a square
 * font and builds white texts through Make. Each check can then compare quad corners against the
 * known glyph height kH, width kW and spacing kSpacing. The tests cover placement and colour,
 * reuse of quads on relayout, alignment, clipping, word wrap, fixed advance, the triangle-strip
 * mode, and the manager's ids and draw queue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgFontText.h"
#include "shell/CVeskSgFontTextMgr.h"
#include "tests/shell/FontTestSupport.h"

namespace {

// Square glyphs at size 3: 0.0999 tall, 0.074925 wide; the font spacing is 0.0015.
constexpr float kSize = 3.0f;
// Follows the advance rule from the font test: size x 0.0333 for the height, and 0.75 of that as
// the width of a glyph whose cell is square.
constexpr float kH = 3.0f * 0.0333f;
constexpr float kW = 0.75f * kH;
constexpr float kSpacing = 0.0015f;

class FontTextTest : public FontTest {
protected:
    // Each test gets a freshly loaded square font. A failed ASSERT here stops the test before any
    // text is built on a null font.
    void SetUp() override {
        FontTest::SetUp();
        WriteSquareFont("sq");
        font = LoadFont("sq.ini", app);
        ASSERT_NE(font.Get(), nullptr);
    }

    // A text set up in the square font, white.
    CVeskRCPtr<CVeskSgFontText> Make(const char* text, float x, float y, int alignment = 0, int wrap = 0,
                                     CVeskSgFontText::ClipRect clip = {}, float fixedAdvance = 0.0f,
                                     CVeskSgFontText::Gaps gaps = {}, int mode = 0) {
        // Setup takes text, font, position, alignment, size, colour, fixed advance, gaps, clip
        // rectangle and wrap mode, in that order. Make fixes the size at kSize and the colour at
        // white, and expects Setup to succeed.
        CVeskRCPtr<CVeskSgFontText> t(new CVeskSgFontText(mode));
        EXPECT_TRUE(t->Setup(text, font.Get(), x, y, alignment, kSize, 1.0f, 1.0f, 1.0f, 1.0f, fixedAdvance, gaps, clip,
                             wrap));
        return t;
    }
    // Vertex 0 of a glyph's quad, which these tests treat as its starting corner at the given x
    // and y.
    static SgPoint3 Corner(const CVeskSgFontText& t, int i) {
        return t.GetGlyph(i).m_spPolygon->GetVertices()[0];
    }
    // Polygons on the camera (empty slots not counted).
    static int Attached(const CVeskSgFontText& t) {
        int n = 0;
        const auto& polygons = t.GetCamera()->GetScreenPolygons();
        // Counts only non-null slots, because the camera's list can keep empty slots after quads
        // are dropped.
        for (unsigned i = 0; i < polygons.GetSize(); ++i) n += polygons.GetAt(i) != nullptr;
        return n;
    }

    CVeskRCPtr<CVeskSgFont> font;
};

TEST_F(FontTextTest, QuadsRunRightFromThePositionWithTheGlyphCellsAndColour) {
    CVeskRCPtr<CVeskSgFontText> t(new CVeskSgFontText);
    EXPECT_FALSE(t->Layout("AB"));  // no camera yet
    ASSERT_TRUE(t->Setup("AB", font.Get(), 0.1f, 0.2f, 0, kSize, 0.5f, 0.25f, 1.0f, 0.75f, 0.0f, {}, {}, 0));
    ASSERT_EQ(t->GetGlyphCount(), 2);
    EXPECT_EQ(Attached(*t), 2);
    const SgScreenPolygon* b = t->GetGlyph(1).m_spPolygon;
    // The second quad starts one glyph width plus the font spacing to the right: 0.1 + 0.074925 +
    // 0.0015.
    const float x = 0.1f + kW + kSpacing;
    EXPECT_FLOAT_EQ(b->GetVertices()[0].x, x);
    EXPECT_FLOAT_EQ(b->GetVertices()[0].y, 0.2f);
    EXPECT_FLOAT_EQ(b->GetVertices()[2].x, x + kW);
    EXPECT_FLOAT_EQ(b->GetVertices()[2].y, 0.2f + kH);
    // 'B' is the second 8-texel cell of the top row: texture (left, bottom) first.
    const CVeskSgFont::Glyph& cell = font->GetGlyph('B');
    // Screen y and texture v run in opposite directions. The corner at y 0.2 takes the cell's
    // bottom, and the corner at 0.2 + kH takes its top.
    EXPECT_FLOAT_EQ(b->GetTextures()[0].x, cell.m_fLeft);
    EXPECT_FLOAT_EQ(b->GetTextures()[0].y, cell.m_fBottom);
    EXPECT_FLOAT_EQ(b->GetTextures()[2].x, cell.m_fRight);
    EXPECT_FLOAT_EQ(b->GetTextures()[2].y, cell.m_fTop);
    // Every corner carries the colour given to Setup. Corner 3 is sampled for green 0.25 and alpha
    // 0.75.
    EXPECT_FLOAT_EQ(b->GetColors()[3].g, 0.25f);
    EXPECT_FLOAT_EQ(b->GetColors()[3].a, 0.75f);
    // The quads point at the font's own property objects, the same pointers, not copies.
    EXPECT_EQ(b->GetPropertyState()->GetTexturing(), font->GetTexturingProperty());
    EXPECT_EQ(b->GetPropertyState()->GetAlpha(), font->GetAlphaProperty());
    EXPECT_FLOAT_EQ(t->GetLineHeight(), kH);
}

// Relayout with the same string, colour and position must leave the quads alone. The flags cleared
// on 'A' stay clear, and the camera's slot count does not change.
TEST_F(FontTextTest, AnUnchangedLayoutAndTheSameColourChangeNothing) {
    CVeskRCPtr<CVeskSgFontText> t = Make("AB", 0.1f, 0.1f);
    SgScreenPolygon* a = t->GetGlyph(0).m_spPolygon;
    a->SetFlags(0);
    const unsigned slots = t->GetCamera()->GetScreenPolygons().GetSize();
    EXPECT_TRUE(t->Layout("AB"));
    t->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    t->SetPosition(0.1f, 0.1f);
    EXPECT_EQ(a->GetFlags(), 0);
    EXPECT_FALSE(t->IsDirty());
    EXPECT_EQ(t->GetCamera()->GetScreenPolygons().GetSize(), slots);

    // A new colour is written into the existing polygon and sets its flags, yet the text itself is
    // not left dirty.
    t->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(t->GetGlyph(0).m_spPolygon, a);  // rewritten in place
    EXPECT_FLOAT_EQ(a->GetColors()[0].g, 0.0f);
    EXPECT_NE(a->GetFlags(), 0);
    EXPECT_FALSE(t->IsDirty());
}

// A shorter string keeps the first quad object and detaches the surplus. An empty string detaches
// all of them.
TEST_F(FontTextTest, ShorterAndEmptyStringsDropTheSurplusQuads) {
    CVeskRCPtr<CVeskSgFontText> t = Make("ABC", 0.0f, 0.0f);
    SgScreenPolygon* a = t->GetGlyph(0).m_spPolygon;
    ASSERT_TRUE(t->Layout("X"));
    EXPECT_EQ(t->GetGlyphCount(), 1);
    EXPECT_EQ(t->GetGlyph(0).m_spPolygon, a);
    EXPECT_EQ(Attached(*t), 1);
    ASSERT_TRUE(t->Layout(""));
    EXPECT_EQ(t->GetGlyphCount(), 0);
    EXPECT_EQ(Attached(*t), 0);
}

TEST_F(FontTextTest, RelayingOutEveryFrameKeepsTheCamerasPolygonListAtTheTextsLength) {
    CVeskRCPtr<CVeskSgFontText> t = Make("FRAME 0", 0.0f, 0.0f);
    for (int frame = 1; frame < 50; ++frame) ASSERT_TRUE(t->Layout(("FRAME " + std::to_string(frame)).c_str()));
    // The list ends at 8 slots, the length of the longest string laid out ("FRAME 10" to "FRAME
    // 49"). This shows slots are reused rather than appended each frame.
    EXPECT_EQ(t->GetCamera()->GetScreenPolygons().GetSize(), 8u);
    EXPECT_EQ(Attached(*t), 8);
}

// Right alignment ends the text at x. Centre alignment puts its middle at x and also moves it half
// a line in y. The measured width counts spacing after each glyph, so "AB" measures 2 x (kW +
// kSpacing).
TEST_F(FontTextTest, AlignmentMovesTheStartByTheMeasuredWidth) {
    const float width = 2.0f * (kW + kSpacing);
    CVeskRCPtr<CVeskSgFontText> right = Make("AB", 0.5f, 0.5f, CVeskSgFontText::ALIGN_RIGHT);
    EXPECT_FLOAT_EQ(Corner(*right, 0).x, 0.5f - width);
    EXPECT_FLOAT_EQ(Corner(*right, 0).y, 0.5f);
    CVeskRCPtr<CVeskSgFontText> centre = Make("AB", 0.5f, 0.5f, CVeskSgFontText::ALIGN_CENTER);
    EXPECT_FLOAT_EQ(Corner(*centre, 0).x, 0.5f - width * 0.5f);
    EXPECT_FLOAT_EQ(Corner(*centre, 0).y, 0.5f + kH * 0.5f);
    // A character gap adds (n - 1) gaps to the measure.
    CVeskRCPtr<CVeskSgFontText> gapped = Make("AB", 0.5f, 0.5f, CVeskSgFontText::ALIGN_RIGHT, 0, {}, 0.0f, {0.01f, 0.0f});
    // The first member of Gaps is the character gap. Two characters have one gap between them,
    // which adds 0.01.
    EXPECT_FLOAT_EQ(Corner(*gapped, 0).x, 0.5f - width - 0.01f);
}

TEST_F(FontTextTest, ClippingHidesOnlyQuadsThatCrossTheClipRectangle) {
    // Clip rectangle 0..0.2 wide: "ABC" puts C across the right edge.
    const CVeskSgFontText::ClipRect clip{0.0f, 0.2f, 1.0f, 0.0f};
    // C runs from 2 x (kW + kSpacing) ≈ 0.153 to ≈ 0.228, past the right edge at 0.2. Only C is
    // hidden, and it is not attached to the camera.
    CVeskRCPtr<CVeskSgFontText> clipped = Make("ABC", 0.0f, 0.1f, 0, CVeskSgFontText::WRAP_CLIP, clip);
    EXPECT_EQ(clipped->GetGlyph(0).m_ucVisible, 1);
    EXPECT_EQ(clipped->GetGlyph(1).m_ucVisible, 1);
    EXPECT_EQ(clipped->GetGlyph(2).m_ucVisible, 0);
    EXPECT_EQ(Attached(*clipped), 2);
    // With WRAP_NONE the same rectangle hides nothing.
    CVeskRCPtr<CVeskSgFontText> unclipped = Make("ABC", 0.0f, 0.1f, 0, CVeskSgFontText::WRAP_NONE, clip);
    EXPECT_EQ(Attached(*unclipped), 3);
}

TEST_F(FontTextTest, WordWrapBreaksAfterTheSpaceAndKeepsALongWordWhole) {
    // Room for three characters by the wrap test's measure, not for five.
    const CVeskSgFontText::ClipRect clip{0.05f, 0.05f + 3.5f * (kW + 2.0f * kSpacing), 0.9f, 0.1f};
    CVeskRCPtr<CVeskSgFontText> t = Make("AB CD", 0.0f, 0.5f, 0, CVeskSgFontText::WRAP_WORDS, clip);
    // From index 0, with the rectangle's left and right edges, the line ends at index 2, the
    // space. "AB " therefore stays on the first line.
    EXPECT_EQ(t->FindLineEnd("AB CD", 0, 0.05f, clip.m_fRight), 2);
    // Here the first line sits at 0.5 + 0.1. The next line is one kH lower and starts back at the
    // rectangle's left edge, 0.05.
    const float y = 0.5f + 0.1f;
    EXPECT_FLOAT_EQ(Corner(*t, 0).y, y);
    EXPECT_FLOAT_EQ(Corner(*t, 2).y, y);
    EXPECT_FLOAT_EQ(Corner(*t, 3).x, 0.05f);
    EXPECT_FLOAT_EQ(Corner(*t, 3).y, y - kH);
    EXPECT_FLOAT_EQ(Corner(*t, 4).y, y - kH);

    // A word wider than the rectangle stays on one line; what crosses the edge is hidden.
    CVeskRCPtr<CVeskSgFontText> word = Make("ABCDEF", 0.0f, 0.5f, 0, CVeskSgFontText::WRAP_WORDS, clip);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(Corner(*word, i).y, y);
    EXPECT_EQ(word->GetGlyph(0).m_ucVisible, 1);
    // 'F' crosses the right edge, so it is hidden even though it stays on the line.
    EXPECT_EQ(word->GetGlyph(5).m_ucVisible, 0);
}

// With a fixed advance every character, the space included, moves exactly 0.2. The 0.05 character
// gap does not change the step.
TEST_F(FontTextTest, AFixedAdvanceMovesEveryCharacterBySpacesIncluded) {
    CVeskRCPtr<CVeskSgFontText> t = Make("A B?", 0.1f, 0.1f, 0, 0, {}, 0.2f, {0.05f, 0.0f});
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Corner(*t, i).x, 0.1f + 0.2f * static_cast<float>(i));
    // '?' has no glyph: a zero-sized quad.
    const SgScreenPolygon* unknown = t->GetGlyph(3).m_spPolygon;
    EXPECT_FLOAT_EQ(unknown->GetVertices()[2].x, unknown->GetVertices()[0].x);
}

// MODE_STRIPS builds each glyph as an SgTriStrips child of the text's node, and the camera's scene
// is that node.
TEST_F(FontTextTest, TriStripModeBuildsStripsInTheNodeSeenByTheCamera) {
    CVeskRCPtr<CVeskSgFontText> t = Make("AB", 0.1f, 0.2f, 0, 0, {}, 0.0f, {}, CVeskSgFontText::MODE_STRIPS);
    ASSERT_NE(t->GetNode(), nullptr);
    EXPECT_EQ(t->GetCamera()->GetScene(), t->GetNode());
    SgTriStrips* strips = t->GetGlyph(0).m_spStrips;
    ASSERT_NE(strips, nullptr);
    EXPECT_EQ(strips->GetParent(), t->GetNode());
    // Strip order: corners 0, 1, 3, 2.
    EXPECT_FLOAT_EQ(strips->GetVertices()[2].x, 0.1f);
    EXPECT_FLOAT_EQ(strips->GetVertices()[2].y, 0.2f + kH);
    EXPECT_FLOAT_EQ(strips->GetVertices()[3].x, 0.1f + kW);
    // Relayout to a shorter string keeps the first glyph's strips object.
    ASSERT_TRUE(t->Layout("A"));
    EXPECT_EQ(t->GetGlyph(0).m_spStrips, strips);
    EXPECT_EQ(t->GetGlyphCount(), 1);
}

// Ids are handed out in increasing order and are not reused: after a removal and a drawn queue the
// next id is 2. AddText takes a reference and RemoveText releases it. Removing the same id twice
// fails.
TEST_F(FontTextTest, TheManagerGivesIdsInOrderAndDrawsItsQueueOnce) {
    CVeskSgFontTextMgr texts;
    CVeskRCPtr<CVeskSgFontText> a = Make("A", 0.0f, 0.0f);
    CVeskRCPtr<CVeskSgFontText> b = Make("B", 0.0f, 0.0f);
    EXPECT_EQ(texts.AddText(a.Get()), 0);
    EXPECT_EQ(texts.AddText(b.Get()), 1);
    EXPECT_EQ(texts.FindText(1), b.Get());
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_TRUE(texts.RemoveText(0));
    EXPECT_FALSE(texts.RemoveText(0));
    EXPECT_EQ(a->GetRefCount(), 1);
    // Drawing the queue empties the manager and releases its reference to b.
    texts.DrawQueue();
    EXPECT_EQ(texts.GetTextCount(), 0);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(texts.AddText(a.Get()), 2);
}

}  // namespace
