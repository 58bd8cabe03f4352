#pragma once
// The application's window record: the top-level window, the render child window inside it, the
// optional status bar, the title and the sizes. The windows themselves are left to the system at
// process exit; the record only forgets them.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"
#include "platform/win32/Win32Types.h"

// The class of the main window and of its render child, and the caption of the shell's boxes.
inline constexpr const char* kSgAppClassName = "Vantrel Application";
// The application's window style: WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX.
inline constexpr uint32_t kSgAppWindowStyle = 0x00CA0000;

class SgAppWindow : public CVeskObjectVirtualNoCopy {
public:
    // A null or empty title becomes "Vantrel Application".
    SgAppWindow(const char* pcTitle, int iWidth, int iHeight, int iStatusBarParts, uint32_t uiStyle);
    ~SgAppWindow() override;

    // Creates the top-level window sized for the render area, the status bar when there are
    // parts, and the render child; shows the top-level window. Returns its handle.
    virtual HWND CreateWindows(int iShow);

    // A full-screen application never gets a status bar (its part count becomes 0).
    void CreateStatusBar();
    void DestroyStatusBar();

    HWND GetWindow() const { return m_hWnd; }
    HWND GetRenderWindow() const { return m_hRenderWnd; }
    // The status bar, or null when it is not shown.
    HWND GetStatusBar() const { return m_phStatusBars ? m_phStatusBars[0] : nullptr; }
    const char* GetTitle() const { return m_pcTitle; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    void SetRenderSize(int iWidth, int iHeight) {
        m_iWidth = iWidth;
        m_iHeight = iHeight;
    }
    int GetSizeWidth() const { return m_iSizeWidth; }
    int GetSizeHeight() const { return m_iSizeHeight; }
    void SetReportedSize(int iWidth, int iHeight) {
        m_iSizeWidth = iWidth;
        m_iSizeHeight = iHeight;
    }
    int GetStatusBarParts() const { return m_iStatusBarParts; }
    bool IsStatusBarShown() const { return m_bStatusBarShown; }
    uint32_t GetStyle() const { return m_uiStyle; }

private:
    // Grows (positive) or shrinks the top-level window's height, keeping its position.
    void GrowTopWindow(int iHeight);

    HWND m_hWnd = nullptr;
    HWND m_hRenderWnd = nullptr;
    // One slot per status-bar part, made on first use; only the first holds a window.
    HWND* m_phStatusBars = nullptr;
    char* m_pcTitle = nullptr;
    int m_iWidth;
    int m_iHeight;
    int m_iSizeWidth;
    int m_iSizeHeight;
    int m_iStatusBarParts;
    bool m_bStatusBarShown = false;
    uint32_t m_uiStyle;
};
