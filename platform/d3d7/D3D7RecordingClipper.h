#pragma once
// A clipper of the recording device: remembers its window; blits onto a surface it is set on are
// clipped to that window's client area on the screen.
#include <string>

#include "platform/d3d7/D3D7RecordingContext.h"
#include "platform/d3d7/IDirectDrawClipper.h"

class D3D7RecordingClipper : public D3D7RecordedObject<IDirectDrawClipper> {
public:
    explicit D3D7RecordingClipper(const D3D7RecordingContextPtr& spContext);

    HRESULT SetHWnd(uint32_t dwFlags, HWND hWnd) override;
    HRESULT GetHWnd(HWND* phWnd) override;

    HWND GetWindow() const { return m_hWnd; }

protected:
    ~D3D7RecordingClipper() override = default;

private:
    HWND m_hWnd = nullptr;
};
