/*
 * Keeps each line in a font text manager and the line ids in display order, so an index for
 * GetLine, scrolling or visibility is an order of addition. Lines are never laid out again.
 * AddLine places a new line below the top by its distance from the first visible line, and
 * scrolling then moves every line by whole line heights. m_iFirstVisible links the two, and the
 * shown lines are the visible count starting at it.
 */
#include "shell/CVeskSgTextWindow.h"

#include <algorithm>

// The manager is built with the same text mode that every added line gets.
CVeskSgTextWindow::CVeskSgTextWindow(int iTextMode) : m_kLines(iTextMode), m_iTextMode(iTextMode) {}

CVeskSgTextWindow::~CVeskSgTextWindow() {
    m_kLineIds.clear();
    m_spFont.Release();
    m_kFrame.clear();
}

CVeskSgFontText* CVeskSgTextWindow::GetLine(int iIndex) const {
    if (iIndex < 0 || iIndex >= GetLineCount()) return nullptr;
    return m_kLines.FindText(m_kLineIds[static_cast<size_t>(iIndex)]);
}

bool CVeskSgTextWindow::AddLine(const char* pcText) {
    if (!m_bEnabled) return false;
    const int iBefore = GetLineCount();
    const int iFirst = m_iFirstVisible;

    CVeskSgFontText* pkLine = new CVeskSgFontText(m_iTextMode);
    pkLine->AddRef();
    pkLine->CreateCamera();
    // The line goes as many line heights below the top as it is after the first visible line. With
    // first 0 and 3 lines before, it sits 3 heights down.
    const float fY = m_fTop - m_fTextSize * CVeskSgFont::SIZE_TO_HEIGHT -
                     static_cast<float>(iBefore - iFirst) * m_fLineHeight - 0.05f;
    pkLine->Setup(pcText, m_spFont.Get(), m_fLeft + 0.05f, fY, CVeskSgFontText::ALIGN_LEFT, m_fTextSize,
                  m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3], 0.0f, {}, {},
                  CVeskSgFontText::WRAP_NONE);
    m_kLineIds.push_back(m_kLines.AddText(pkLine));
    // The reference taken at creation is dropped once the line has been handed to the manager.
    pkLine->Release();

    // With history, when the view was scrolled back, it jumps to the end. With 10 visible, first 5
    // and 25 lines before, first becomes 16 and every line moves up 11 heights.
    if (m_bKeepHistory && iFirst + m_iVisibleLines < iBefore && GetLineCount() > 0) {
        const int iOld = m_iFirstVisible;
        m_iFirstVisible = std::max(GetLineCount() - m_iVisibleLines, 0);
        ScrollLines(iOld - m_iFirstVisible);
        UpdateShownLines();
    }
    // Uses the counts from before the add. With 10 visible, first 0 and 10 lines, the new line
    // landed one slot below the view. The oldest line is hidden (with history) or removed (without
    // history), and everything moves up one height.
    if (iBefore - iFirst >= m_iVisibleLines && iBefore >= 1) {
        if (m_bKeepHistory) {
            if (CVeskSgFontText* pkTop = GetLine(m_iFirstVisible)) pkTop->SetShown(false);
            ++m_iFirstVisible;
        } else if (m_iFirstVisible < GetLineCount()) {
            // Without history first stays put, because erasing the id shifts the next line into
            // its index.
            m_kLines.RemoveText(m_kLineIds[static_cast<size_t>(m_iFirstVisible)]);
            m_kLineIds.erase(m_kLineIds.begin() + m_iFirstVisible);
        }
        ScrollLines(-1);
    }
    return true;
}

void CVeskSgTextWindow::ScrollLines(int iLines) {
    if (iLines == 0) return;
    // A positive count moves lines down the screen, since y grows upward.
    const float fDy = static_cast<float>(iLines) * m_fLineHeight;
    for (int i = 0; i < GetLineCount(); ++i) {
        if (CVeskSgFontText* pkLine = GetLine(i)) pkLine->SetPosition(pkLine->GetX(), pkLine->GetY() - fDy);
    }
}

void CVeskSgTextWindow::UpdateShownLines() {
    for (int i = 0; i < GetLineCount(); ++i) {
        if (CVeskSgFontText* pkLine = GetLine(i)) {
            pkLine->SetShown(i >= m_iFirstVisible && i < m_iFirstVisible + m_iVisibleLines);
        }
    }
}

void CVeskSgTextWindow::Scroll(int iLines) {
    if (!m_bKeepHistory || GetLineCount() < 1) return;
    const int iOld = m_iFirstVisible;
    // Clamped so at least the last line stays first visible. With 4 lines, first 2 and a scroll of
    // 5, first becomes 3 and the lines move up one height.
    m_iFirstVisible = std::clamp(m_iFirstVisible + iLines, 0, GetLineCount() - 1);
    if (m_iFirstVisible != iOld) ScrollLines(iOld - m_iFirstVisible);
    UpdateShownLines();
}

void CVeskSgTextWindow::ScrollToStart() {
    if (!m_bKeepHistory || GetLineCount() < 1) return;
    const int iOld = m_iFirstVisible;
    m_iFirstVisible = 0;
    // Going back from first 7 to 0 moves every line down 7 heights.
    if (iOld != 0) ScrollLines(iOld);
    UpdateShownLines();
}

// The offset from the old lower-left corner moves the lines, the frame, and the right and top
// edges, so the window keeps its size.
void CVeskSgTextWindow::SetPosition(float fX, float fY) {
    const float fDx = fX - m_fLeft;
    const float fDy = fY - m_fBottom;
    for (int i = 0; i < GetLineCount(); ++i) {
        if (CVeskSgFontText* pkLine = GetLine(i)) pkLine->SetPosition(pkLine->GetX() + fDx, pkLine->GetY() + fDy);
    }
    for (CVeskRCPtr<CVeskSgScreenPolyBitmap>& kBitmap : m_kFrame) {
        if (kBitmap.Get()) kBitmap->SetPosition(kBitmap->GetX() + fDx, kBitmap->GetY() + fDy);
    }
    m_fLeft = fX;
    m_fBottom = fY;
    m_fRight += fDx;
    m_fTop += fDy;
}

void CVeskSgTextWindow::Draw() {
    if (!m_bShown) return;
    for (CVeskRCPtr<CVeskSgScreenPolyBitmap>& kBitmap : m_kFrame) {
        if (kBitmap.Get()) kBitmap->Draw();
    }
    for (int i = 0; i < GetLineCount(); ++i) {
        CVeskSgFontText* pkLine = GetLine(i);
        // Lines without a camera are skipped, as well as hidden ones.
        if (pkLine && pkLine->GetCamera() && pkLine->IsShown()) pkLine->Draw();
    }
}
