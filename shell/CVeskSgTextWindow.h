#pragma once
// A scrolling list of text lines on the screen: each line a font text one line height below the
// previous one inside the window's rectangle, with an optional frame of screen bitmaps. Without
// history the oldest line goes when the window is full; with history it is hidden and the view
// can be scrolled back. Its owner sets the plain settings directly and draws it.
#include <vector>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgFontTextMgr.h"
#include "shell/CVeskSgScreenPolyBitmap.h"

class CVeskSgTextWindow : public CVeskRC {
public:
    explicit CVeskSgTextWindow(int iTextMode = CVeskSgFontText::MODE_POLYGONS);
    ~CVeskSgTextWindow() override;

    // False, and nothing added, while the window is not enabled.
    bool AddLine(const char* pcText);
    // Moves every line k line heights down (up for negative k).
    void ScrollLines(int iLines);
    // Shows the visible count of lines from the first visible one, hides the others.
    void UpdateShownLines();
    // With history only: the first visible line moves by k, within the lines there are.
    void Scroll(int iLines);
    void ScrollToStart();
    // Moves the lines and the frame with the window's lower-left corner.
    void SetPosition(float fX, float fY);
    // While shown: the frame bitmaps, then every shown line that has a camera.
    void Draw();

    // A frame bitmap, held with a reference and moved with the window.
    void AddFrameBitmap(CVeskSgScreenPolyBitmap* pkBitmap) { m_kFrame.emplace_back(pkBitmap); }
    void SetFont(CVeskSgFont* pkFont) { m_spFont = pkFont; }
    CVeskSgFont* GetFont() const { return m_spFont.Get(); }
    // The line at the index of the display order, or null.
    CVeskSgFontText* GetLine(int iIndex) const;
    int GetLineCount() const { return static_cast<int>(m_kLineIds.size()); }
    int GetFirstVisible() const { return m_iFirstVisible; }
    CVeskSgFontTextMgr& GetLines() { return m_kLines; }

    bool m_bShown = true;
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int m_iVisibleLines = 10;
    float m_fLineHeight = 0.0f;
    bool m_bEnabled = false;
    float m_fTextSize = 1.0f;
    bool m_bKeepHistory = false;
    float m_fLeft = 0.0f;
    float m_fRight = 1.0f;
    float m_fTop = 1.0f;
    float m_fBottom = 0.0f;

private:
    CVeskSgFontTextMgr m_kLines;
    std::vector<CVeskRCPtr<CVeskSgScreenPolyBitmap>> m_kFrame;
    CVeskRCPtr<CVeskSgFont> m_spFont;
    std::vector<int> m_kLineIds;
    int m_iFirstVisible = 0;
    int m_iTextMode;
};
