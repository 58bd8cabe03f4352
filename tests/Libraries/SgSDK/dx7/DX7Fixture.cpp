/*
 * Implements the fake window and the per-test reset of the renderer's global state. The stepping
 * clock, recording driver and test window are installed before each test and removed after it.
 */
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "platform/d3d7/D3D7State.h"

bool TestWindow::GetClientRect(HWND hWnd, RECT* pRect) {
    if (!hWnd) return false;
    *pRect = RECT{0, 0, m_iWidth, m_iHeight};
    return true;
}

bool TestWindow::GetWindowRect(HWND hWnd, RECT* pRect) {
    if (!hWnd) return false;
    *pRect = RECT{m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iHeight};
    return true;
}

bool TestWindow::ClientToScreen(HWND hWnd, POINT* pPoint) {
    if (!hWnd) return false;
    // Client coordinates become screen coordinates by adding the window origin: with the defaults,
    // (5, 5) becomes (105, 55).
    pPoint->x += m_iX;
    pPoint->y += m_iY;
    return true;
}

void DX7Test::SetUp() {
    SgDX7State::ResetForTests();
    D3D7State::ResetForTests();
    SgSystemState::ResetForTests();
    Win32SetClockSource(&m_kClock);
    D3D7InstallDriver(&m_kRecorder);
    D3D7SetWindowSource(&m_kWindow);
}

void DX7Test::TearDown() {
    m_spRenderer = nullptr;
    SgDX7State::ResetForTests();
    // The count is checked after the renderer is released and its state reset, so any device
    // object still alive at this point was never released.
    EXPECT_EQ(m_kRecorder.GetLiveObjectCount(), 0);
    D3D7State::ResetForTests();
    Win32SetClockSource(nullptr);
    SgSystemState::ResetForTests();
}

SgDX7Renderer* DX7Test::Create(unsigned int uiFullscreen, unsigned int uiFlags, unsigned int uiWidth,
                               unsigned int uiHeight, const SgDX7DeviceDesc* pkDesc) {
    // The fixture takes the flags before the size, but the renderer takes the size first, hence
    // the reordering.
    return SgDX7Renderer::Create(uiFullscreen, uiWidth, uiHeight, uiFlags, Window(), nullptr, pkDesc);
}

std::vector<std::string> DX7Test::Lines(const std::string& kText, const std::string& kAlso) const {
    std::vector<std::string> kFound;
    for (const std::string& kLine : m_kRecorder.Find(kText)) {
        // An empty second text keeps every line that Find returns.
        if (kAlso.empty() || kLine.find(kAlso) != std::string::npos) kFound.push_back(kLine);
    }
    return kFound;
}
