/*
 * Creates and tracks the application's windows. The constructor copies the title into VeskMem
 * storage. CreateWindows builds the top-level window sized so its client area fits the render
 * size, then the status bar, then the render child. Showing or removing the status bar grows or
 * shrinks the top-level window by the bar's height. CreateWindows reads the current application
 * and the module instance from SgAppState, so both must be stored before it runs.
 */
#include "shell/SgAppWindow.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/win32/Win32CommonControls.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppState.h"
#include "shell/SgApplication.h"

SgAppWindow::SgAppWindow(const char* pcTitle, int iWidth, int iHeight, int iStatusBarParts, uint32_t uiStyle)
    : m_iWidth(iWidth),
      m_iHeight(iHeight),
      m_iSizeWidth(iWidth),
      m_iSizeHeight(iHeight),
      m_iStatusBarParts(iStatusBarParts < 0 ? 0 : iStatusBarParts),
      m_uiStyle(uiStyle) {
    const char* pcText = pcTitle && pcTitle[0] ? pcTitle : kSgAppClassName;
    const size_t uiLength = strlen(pcText);
    m_pcTitle = static_cast<char*>(VeskMem::AllocObject(uiLength + 1));
    // A failed allocation leaves the title null.
    if (m_pcTitle) memcpy(m_pcTitle, pcText, uiLength + 1);
}

SgAppWindow::~SgAppWindow() {
    // Only the memory is freed; the windows are not destroyed.
    VeskMem::FreeObject(m_phStatusBars);
    VeskMem::FreeObject(m_pcTitle);
}

HWND SgAppWindow::CreateWindows(int iShow) {
    const SgApplication* pkApp = SgAppState::Get().m_pkCurrent;
    const HINSTANCE hInstance = SgAppState::Get().m_hInstance;
    const bool bMenu = pkApp && pkApp->GetMenuId() != 0;
    // Only a renderer type that takes the whole screen gets a popup window; the Direct3D 7
    // renderer (type 0) keeps the windowed style in both modes.
    const bool bPopup = pkApp && pkApp->IsFullScreen() && pkApp->GetRendererType() != 0;
    const uint32_t uiStyle = bPopup ? WS_POPUP : m_uiStyle;

    RECT kRect{0, 0, m_iWidth, m_iHeight};
    // Turns the client rectangle into the window rectangle, adding the frame, caption and menu to
    // the render size.
    AdjustWindowRect(&kRect, uiStyle, bMenu);
    m_hWnd = CreateWindowExA(0, kSgAppClassName, m_pcTitle, uiStyle, 0, 0, kRect.right - kRect.left,
                             kRect.bottom - kRect.top, nullptr, nullptr, hInstance, nullptr);
    if (m_iStatusBarParts > 0) CreateStatusBar();
    // The render child shares the class, so its messages reach SgAppWindowProc; in popup mode it
    // starts hidden.
    m_hRenderWnd = CreateWindowExA(0, kSgAppClassName, nullptr, WS_CHILD | (bPopup ? 0 : WS_VISIBLE), 0, 0, m_iWidth,
                                   m_iHeight, m_hWnd, nullptr, hInstance, nullptr);
    ShowWindow(m_hWnd, iShow);
    UpdateWindow(m_hWnd);
    return m_hWnd;
}

void SgAppWindow::CreateStatusBar() {
    const SgApplication* pkApp = SgAppState::Get().m_pkCurrent;
    // Full-screen clears the part count for good, so later calls make no bar either.
    if (pkApp && pkApp->IsFullScreen()) m_iStatusBarParts = 0;
    // A bar that is already shown is not made twice.
    if (m_iStatusBarParts <= 0 || m_bStatusBarShown) return;

    INITCOMMONCONTROLSEX kControls;
    kControls.dwICC = ICC_BAR_CLASSES;
    InitCommonControlsEx(&kControls);
    const HWND hBar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd, nullptr,
                                      SgAppState::Get().m_hInstance, nullptr);
    // The slot array is made once and reused after DestroyStatusBar.
    if (!m_phStatusBars) {
        const size_t uiBytes = sizeof(HWND) * static_cast<size_t>(m_iStatusBarParts);
        m_phStatusBars = static_cast<HWND*>(VeskMem::AllocObject(uiBytes));
        if (!m_phStatusBars) return;
        memset(m_phStatusBars, 0, uiBytes);
    }
    m_phStatusBars[0] = hBar;
    m_bStatusBarShown = true;
    RECT kBar;
    // The top-level window grows by the bar's height.
    if (GetWindowRect(hBar, &kBar)) GrowTopWindow(kBar.bottom - kBar.top);
}

void SgAppWindow::DestroyStatusBar() {
    if (!m_bStatusBarShown || !m_phStatusBars) return;
    const HWND hBar = m_phStatusBars[0];
    RECT kBar;
    // Measured before the bar is destroyed; 0 when the rectangle cannot be read.
    const int iHeight = GetWindowRect(hBar, &kBar) ? kBar.bottom - kBar.top : 0;
    DestroyWindow(hBar);
    m_phStatusBars[0] = nullptr;
    m_bStatusBarShown = false;
    GrowTopWindow(-iHeight);
}

void SgAppWindow::GrowTopWindow(int iHeight) {
    RECT kWindow;
    if (!GetWindowRect(m_hWnd, &kWindow)) return;
    // Keeps the position and width and changes only the height.
    MoveWindow(m_hWnd, kWindow.left, kWindow.top, kWindow.right - kWindow.left, kWindow.bottom - kWindow.top + iHeight,
               true);
}
