/*
 * Forwards window queries to the platform by default, while a source installed in the layer's
 * shared state takes their place until it is cleared.
 */
#include "platform/d3d7/D3D7WindowSource.h"

#include "platform/d3d7/D3D7State.h"
#include "platform/win32/Win32Window.h"

bool D3D7WindowSource::IsWindow(HWND hWnd) {
    // The leading :: reaches the platform function; without it the call would be this method
    // itself.
    return ::IsWindow(hWnd);
}

bool D3D7WindowSource::GetClientRect(HWND hWnd, RECT* pRect) {
    return ::GetClientRect(hWnd, pRect);
}

bool D3D7WindowSource::GetWindowRect(HWND hWnd, RECT* pRect) {
    return ::GetWindowRect(hWnd, pRect);
}

bool D3D7WindowSource::ClientToScreen(HWND hWnd, POINT* pPoint) {
    return ::ClientToScreen(hWnd, pPoint);
}

void D3D7SetWindowSource(D3D7WindowSource* pkSource) {
    D3D7State::Get().m_pkWindowSource = pkSource;
}

D3D7WindowSource& D3D7GetWindowSource() {
    static D3D7WindowSource s_kPlatform;
    D3D7WindowSource* pkSource = D3D7State::Get().m_pkWindowSource;
    // Unset or cleared, the platform source answers.
    return pkSource ? *pkSource : s_kPlatform;
}
