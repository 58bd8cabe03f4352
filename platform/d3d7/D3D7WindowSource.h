#pragma once
// Where the layer and the renderer learn a window's geometry. The default asks the platform's
// windows; tests install a source of their own to move and resize windows that do not exist.
#include "platform/win32/Win32Types.h"

class D3D7WindowSource {
public:
    virtual ~D3D7WindowSource() = default;
    virtual bool IsWindow(HWND hWnd);
    virtual bool GetClientRect(HWND hWnd, RECT* pRect);
    virtual bool GetWindowRect(HWND hWnd, RECT* pRect);
    virtual bool ClientToScreen(HWND hWnd, POINT* pPoint);
};

// Installs a source (null restores the platform's); the caller keeps ownership.
void D3D7SetWindowSource(D3D7WindowSource* pkSource);
D3D7WindowSource& D3D7GetWindowSource();
