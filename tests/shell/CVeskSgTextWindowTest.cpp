#include <gtest/gtest.h>

#include <string>

#include "shell/CVeskSgTextWindow.h"
#include "tests/shell/FontTestSupport.h"

namespace {

class TextWindowTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        WriteSquareFont("sq");
        window = new CVeskSgTextWindow(0);
        window->SetFont(app->GetFontMgr().GetFont("sq.ini", app));
        window->m_bEnabled = true;
        window->m_iVisibleLines = 3;
        window->m_fLineHeight = 0.1f;
    }
    void Add(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(window->AddLine(("LINE " + std::to_string(i)).c_str()));
    }
    std::string Text(int i) const { return window->GetLine(i)->GetText().GetText(); }
    float Y(int i) const { return window->GetLine(i)->GetY(); }

    CVeskRCPtr<CVeskSgTextWindow> window;
};

// The first line's y: top - size x 0.0333 - 0.05.
constexpr float kFirstY = 1.0f - 0.0333f - 0.05f;

TEST_F(TextWindowTest, ANotEnabledWindowAddsNothing) {
    window->m_bEnabled = false;
    // Lines added while the window is disabled are refused and not stored.
    EXPECT_FALSE(window->AddLine("X"));
    EXPECT_EQ(window->GetLineCount(), 0);
}

TEST_F(TextWindowTest, WithoutHistoryTheFourthLineRemovesTheFirstAndTheRestMoveUp) {
    Add(3);
    EXPECT_FLOAT_EQ(window->GetLine(0)->GetX(), 0.05f);
    EXPECT_FLOAT_EQ(Y(0), kFirstY);
    // Each line is one line height, 0.1, below the last, so the third sits 0.2 below the first.
    EXPECT_FLOAT_EQ(Y(2), kFirstY - 0.2f);
    ASSERT_TRUE(window->AddLine("LINE 3"));
    ASSERT_EQ(window->GetLineCount(), 3);
    // The dropped line's text is gone too, so both counts stay at the visible three.
    EXPECT_EQ(window->GetLines().GetTextCount(), 3);
    EXPECT_EQ(Text(0), "LINE 1");
    EXPECT_EQ(Text(2), "LINE 3");
    EXPECT_FLOAT_EQ(Y(0), kFirstY);
    EXPECT_FLOAT_EQ(Y(2), kFirstY - 0.2f);
    EXPECT_EQ(window->GetFirstVisible(), 0);
}

TEST_F(TextWindowTest, WithHistoryOldLinesAreHiddenAndScrollingBringsThemBack) {
    window->m_bKeepHistory = true;
    Add(4);
    ASSERT_EQ(window->GetLineCount(), 4);
    // Four lines with three visible: the newest three show and the first is hidden.
    EXPECT_EQ(window->GetFirstVisible(), 1);
    EXPECT_FALSE(window->GetLine(0)->IsShown());
    EXPECT_FLOAT_EQ(Y(1), kFirstY);
    EXPECT_FLOAT_EQ(Y(3), kFirstY - 0.2f);

    window->Scroll(-1);
    EXPECT_EQ(window->GetFirstVisible(), 0);
    EXPECT_TRUE(window->GetLine(0)->IsShown());
    EXPECT_FALSE(window->GetLine(3)->IsShown());
    EXPECT_FLOAT_EQ(Y(0), kFirstY);

    window->Scroll(10);
    // Scrolling past the end stops at the last line, index 3, which then sits alone at the top.
    EXPECT_EQ(window->GetFirstVisible(), 3);
    EXPECT_TRUE(window->GetLine(3)->IsShown());
    EXPECT_FALSE(window->GetLine(2)->IsShown());
    EXPECT_FLOAT_EQ(Y(3), kFirstY);

    window->ScrollToStart();
    EXPECT_EQ(window->GetFirstVisible(), 0);
    EXPECT_FLOAT_EQ(Y(0), kFirstY);
    EXPECT_TRUE(window->GetLine(2)->IsShown());
}

TEST_F(TextWindowTest, MovingTheWindowMovesItsLinesAndFrame) {
    WriteData("data/bitmaps/frame.tga", SolidTga(8, 8, 32, 0xFFFFFFFFu));
    CVeskSgScreenPolyBitmap* frame = app->GetScreenBitmapList().GetScreenBitmap(
        "data/bitmaps/frame.tga", {0.0f, 0.5f, 0.5f, 0.0f}, 1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_NE(frame, nullptr);
    window->AddFrameBitmap(frame);
    Add(1);
    // Positions move by (0.2, 0.1): the line's x goes from 0.05 to 0.25, the frame's left from 0
    // to 0.2 and its top from 0.5 to 0.6, and the window's right and top edges end at 1.2 and 1.1.
    window->SetPosition(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(window->GetLine(0)->GetX(), 0.25f);
    EXPECT_FLOAT_EQ(Y(0), kFirstY + 0.1f);
    EXPECT_FLOAT_EQ(frame->GetRect().m_fLeft, 0.2f);
    EXPECT_FLOAT_EQ(frame->GetRect().m_fTop, 0.6f);
    EXPECT_FLOAT_EQ(window->m_fRight, 1.2f);
    EXPECT_FLOAT_EQ(window->m_fTop, 1.1f);
}

}  // namespace
