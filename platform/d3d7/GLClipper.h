#pragma once
// The clipper only remembers its window: presenting always fills the whole window.
#include "platform/d3d7/IDirectDrawClipper.h"

class GLClipper : public IDirectDrawClipper {
public:
    HRESULT SetHWnd(uint32_t, HWND hWnd) override {
        m_hWnd = hWnd;
        return DD_OK;
    }
    HRESULT GetHWnd(HWND* phWnd) override {
        if (!phWnd) return DDERR_INVALIDPARAMS;
        *phWnd = m_hWnd;
        return DD_OK;
    }

private:
    HWND m_hWnd = nullptr;
};
