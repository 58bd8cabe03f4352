#pragma once
// A DirectDraw clipper: limits blits onto the surface it is set on to a window's visible area.
#include "platform/d3d7/D3D7Types.h"
#include "platform/d3d7/D3D7Unknown.h"

class IDirectDrawClipper : public D3D7Unknown {
public:
    virtual HRESULT SetHWnd(uint32_t dwFlags, HWND hWnd) = 0;
    virtual HRESULT GetHWnd(HWND* phWnd) = 0;
};
