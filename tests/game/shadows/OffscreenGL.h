#pragma once
// An OpenGL renderer offscreen on Mesa, for the game tests that check what really reaches the
// back buffer: while it runs, the OpenGL driver, a window of the test's size and a clock that
// steps a millisecond a call are installed; Stop puts the recording driver and the system clock
// back. Whatever holds the renderer (scenes, cameras, levels) must go before Stop.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "platform/d3d7/D3D7Recorder.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/win32/Win32Time.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"

class OffscreenGL {
public:
    static constexpr int kScreen = 64;

    explicit OffscreenGL(int iWidth = kScreen, int iHeight = kScreen) : m_kWindow(iWidth, iHeight) {}

    // The renderer on the OpenGL device; null (with SgDX7Renderer::GetLastErrorText) on failure.
    SgDX7Renderer* Start() { return Start(&m_kDriver); }
    // The renderer on the recording device, whose log Recorder() gives.
    SgDX7Renderer* StartRecording() { return Start(&m_kRecorder); }
    D3D7Recorder& Recorder() { return m_kRecorder; }

    SgDX7Renderer* Start(D3D7Driver* pkDriver) {
        SgDX7State::ResetForTests();
        D3D7State::ResetForTests();
        SgSystemState::ResetForTests();
        Win32SetClockSource(&m_kClock);
        D3D7InstallDriver(pkDriver);
        D3D7SetWindowSource(&m_kWindow);
        m_spRenderer = SgDX7Renderer::Create(0, m_kWindow.m_iWidth, m_kWindow.m_iHeight, SgDX7Renderer::CREATE_ZBUFFER_16,
                                             reinterpret_cast<HWND>(0x1000), nullptr, nullptr);
        return m_spRenderer;
    }
    void Stop() {
        m_spCamera = nullptr;
        if (m_spRenderer) {
            m_spRenderer->SetCurrentPropertyState(nullptr);
            m_spRenderer->SetCurrentEffectState(nullptr);
        }
        m_spRenderer = nullptr;
        SgDX7State::ResetForTests();
        D3D7InstallDriver(&m_kRecorder);
        D3D7State::ResetForTests();
        D3D7SetWindowSource(nullptr);
        Win32SetClockSource(nullptr);
        SgSystemState::ResetForTests();
    }

    // The scene, updated (with its effects when asked), drawn on blue by a camera at the height
    // above the origin looking down (+y up on the screen), its view as wide as half the distance.
    bool RenderFromAbove(SgNode* pkScene, float fHeight, float fFar, bool bUpdateEffects = false) {
        pkScene->UpdateProperties();
        if (bUpdateEffects) pkScene->UpdateEffects();
        pkScene->Update(0.0f, true);
        m_spCamera = new SgCamera;
        m_spCamera->SetRenderer(m_spRenderer);
        m_spCamera->SetScene(pkScene);
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, fFar));
        m_spCamera->SgAVObject::SetTranslate(SgPoint3(0.0f, 0.0f, fHeight));
        m_spCamera->Update(0.0f, true);
        if (!m_spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f))) return false;
        m_spRenderer->SetBackgroundColor(SgColor(0.0f, 0.0f, 1.0f));
        return m_spRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER) &&
               m_spCamera->Render();
    }
    uint32_t Pixel(int iX, int iY) const { return ReadBackBufferPixel(m_spRenderer, iX, iY); }
    SgDX7Renderer* Renderer() const { return m_spRenderer; }
    // The camera of the last RenderFromAbove.
    SgCamera* Camera() const { return m_spCamera; }

private:
    class Window : public D3D7WindowSource {
    public:
        Window(int iWidth, int iHeight) : m_iWidth(iWidth), m_iHeight(iHeight) {}
        bool IsWindow(HWND hWnd) override { return hWnd != nullptr; }
        bool GetClientRect(HWND hWnd, RECT* pRect) override {
            if (!hWnd) return false;
            *pRect = RECT{0, 0, m_iWidth, m_iHeight};
            return true;
        }
        bool GetWindowRect(HWND hWnd, RECT* pRect) override { return GetClientRect(hWnd, pRect); }
        bool ClientToScreen(HWND hWnd, POINT*) override { return hWnd != nullptr; }
        int m_iWidth;
        int m_iHeight;
    };
    class SteppingClock : public Win32ClockSource {
    public:
        uint64_t NowNanoseconds() override { return m_uiNow += 1000000; }
        uint64_t m_uiNow = 0;
    };

    SteppingClock m_kClock;
    GLDriver m_kDriver;
    D3D7Recorder m_kRecorder;
    Window m_kWindow;
    SgPointer<SgDX7Renderer> m_spRenderer;
    SgPointer<SgCamera> m_spCamera;
};
