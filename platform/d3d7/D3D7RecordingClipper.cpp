#include "platform/d3d7/D3D7RecordingClipper.h"

D3D7RecordingClipper::D3D7RecordingClipper(const D3D7RecordingContextPtr& spContext)
    : m_spContext(spContext), m_kName(spContext->NameObject("clipper")) {
    ++m_spContext->m_iLiveObjects;
}

D3D7RecordingClipper::~D3D7RecordingClipper() {
    --m_spContext->m_iLiveObjects;
}

uint32_t D3D7RecordingClipper::Release() {
    m_spContext->Record(m_kName, "Release", std::to_string(GetRefCount() - 1));
    return IDirectDrawClipper::Release();
}

HRESULT D3D7RecordingClipper::SetHWnd(uint32_t dwFlags, HWND hWnd) {
    HRESULT hr = m_spContext->Record(m_kName, "SetHWnd", D3D7RecordingContext::Format("0x%x, %p", dwFlags, hWnd));
    if (FAILED(hr)) return hr;
    m_hWnd = hWnd;
    return DD_OK;
}

HRESULT D3D7RecordingClipper::GetHWnd(HWND* phWnd) {
    HRESULT hr = m_spContext->Record(m_kName, "GetHWnd", "");
    if (FAILED(hr)) return hr;
    if (!phWnd) return DDERR_INVALIDPARAMS;
    *phWnd = m_hWnd;
    return DD_OK;
}
