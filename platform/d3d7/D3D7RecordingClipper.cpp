/*
 * Stores the window given to SetHWnd and returns it from GetHWnd, logging both calls through the
 * shared context.
 */
#include "platform/d3d7/D3D7RecordingClipper.h"

D3D7RecordingClipper::D3D7RecordingClipper(const D3D7RecordingContextPtr& spContext)
    : D3D7RecordedObject(spContext, "clipper") {}

HRESULT D3D7RecordingClipper::SetHWnd(uint32_t dwFlags, HWND hWnd) {
    HRESULT hr = Record("SetHWnd", D3D7RecordingContext::Format("0x%x, %p", dwFlags, hWnd));
    if (FAILED(hr)) return hr;
    // A failing Record leaves the previously stored window in place.
    m_hWnd = hWnd;
    return DD_OK;
}

HRESULT D3D7RecordingClipper::GetHWnd(HWND* phWnd) {
    HRESULT hr = Record("GetHWnd", "");
    if (FAILED(hr)) return hr;
    if (!phWnd) return DDERR_INVALIDPARAMS;
    *phWnd = m_hWnd;
    return DD_OK;
}
