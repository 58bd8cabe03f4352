#pragma once
// A renderer test bench: the recording device installed as the driver, a window whose position
// and size the test controls, a clock that advances on every read, and a clean device list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "platform/d3d7/D3D7Recorder.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/win32/Win32Time.h"

class TestWindow : public D3D7WindowSource {
public:
    bool IsWindow(HWND hWnd) override { return hWnd != nullptr; }
    bool GetClientRect(HWND hWnd, RECT* pRect) override;
    bool GetWindowRect(HWND hWnd, RECT* pRect) override;
    bool ClientToScreen(HWND hWnd, POINT* pPoint) override;

    int32_t m_iX = 100;
    int32_t m_iY = 50;
    int32_t m_iWidth = 640;
    int32_t m_iHeight = 480;
};

// Advances by a fixed step on every read, so busy waits end without real time passing.
class SteppingClock : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override { return m_uiNow += m_uiStep; }
    uint64_t m_uiNow = 0;
    uint64_t m_uiStep = 1000000;
};

class DX7Test : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Creates a renderer for the test window; null on failure.
    SgDX7Renderer* Create(unsigned int uiFullscreen = 0, unsigned int uiFlags = SgDX7Renderer::CREATE_ZBUFFER_16,
                          unsigned int uiWidth = 640, unsigned int uiHeight = 480,
                          const SgDX7DeviceDesc* pkDesc = nullptr);
    D3D7AdapterEntry& Adapter(size_t uiIndex = 0) { return m_kRecorder.GetTable().m_kAdapters[uiIndex]; }
    // Log lines containing every one of the texts, in order.
    std::vector<std::string> Lines(const std::string& kText, const std::string& kAlso = "") const;

    static HWND Window() { return reinterpret_cast<HWND>(0x1000); }

    D3D7Recorder m_kRecorder;
    TestWindow m_kWindow;
    SteppingClock m_kClock;
    SgPointer<SgDX7Renderer> m_spRenderer;
};
