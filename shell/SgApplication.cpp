/*
 * Runs the engine application's lifetime on Win32. The constructor registers the object as the
 * current application in SgAppState and swaps in the device image converter; Initialize builds the
 * camera, renderer and scene and starts input; the destructor undoes both. Each idle step samples
 * the frame-rate readout, updates the input manager with the time IsFrameDue last read, then feeds
 * keyboard, mouse, joystick and bound-action changes into the virtual hooks. IsFrameDue and
 * UpdateFrameRateReadout share the accumulated-time and frame-count fields that pace frames and
 * feed the status-bar text. OnSize keeps the status bar and the render child window fitted to the
 * client area.
 */
#include "shell/SgApplication.h"

#include <cstdio>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "platform/win32/Win32CommonControls.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "shell/SgAppState.h"
#include "shell/SgDeviceDialog.h"
#include "shell/SgFrameRateReadout.h"

// The window record is made here and owned until the destructor deletes it. A non-zero bit depth
// marks full screen, though the dialog path in CreateRenderer can overwrite that flag.
SgApplication::SgApplication(int iWord, const char* pcTitle, int iWidth, int iHeight, int iMenuId,
                             int iStatusBarParts, int iBitDepth)
    : m_iWord(iWord),
      m_pkWindow(new SgAppWindow(pcTitle, iWidth, iHeight, iStatusBarParts, kSgAppWindowStyle)),
      m_iMenuId(iMenuId),
      m_bFullScreen(iBitDepth != 0),
      m_iBitDepth(iBitDepth) {
    SgAppState& kState = SgAppState::Get();
    kState.m_bQuit = false;
    // The device converter stays installed for the application's life; the destructor puts a plain
    // SgImageConverter back.
    SgImageConverter::SetImageConverter(new SgDevImageConverter);
    kState.m_pkCurrent = this;
}

SgApplication::~SgApplication() {
    SgImageConverter::SetImageConverter(new SgImageConverter);
    if (m_pkWindow) {
        // DestroyStatusBar is only called while the top-level handle is still a live window. The
        // record itself is deleted either way.
        if (m_pkWindow->IsStatusBarShown() && IsWindow(m_pkWindow->GetWindow())) m_pkWindow->DestroyStatusBar();
        delete m_pkWindow;
        m_pkWindow = nullptr;
    }
    SgAppState& kState = SgAppState::Get();
    // The slot is only cleared while it still names this object, so a newer current application is
    // left in place.
    if (kState.m_pkCurrent == this) kState.m_pkCurrent = nullptr;
    // The input manager and the frame-rate readout go here, before the renderer, the camera and
    // the scene are let go.
    m_kInputManager.Reset();
    delete m_pkFrameRate;
    m_pkFrameRate = nullptr;
    m_spRenderer = nullptr;
    m_spCamera = nullptr;
    m_spScene = nullptr;
}

SgApplication* SgApplication::GetCurrent() { return SgAppState::Get().m_pkCurrent; }

void SgApplication::ShowFrameRate(bool bShown) {
    // Without a readout (before Initialize or after Terminate) only the flag is kept, and
    // Initialize attaches the readout later when the flag is set. An unchanged value returns
    // early, so the readout is never attached or detached twice in a row.
    if (!m_pkFrameRate || bShown == m_bShowFrameRate) {
        m_bShowFrameRate = bShown;
        return;
    }
    m_bShowFrameRate = bShown;
    if (bShown) {
        m_pkFrameRate->AttachToCamera(m_spCamera);
    } else {
        m_pkFrameRate->DetachFromCamera(m_spCamera);
    }
}

bool SgApplication::Initialize() {
    // The camera must exist before the readout is attached to it. On a failure, whatever was
    // already made is left for Terminate or the destructor to release.
    if (!CreateCamera() || !CreateRenderer() || !CreateScene()) return false;
    m_spCamera->SetRenderer(m_spRenderer);
    m_spCamera->SetScene(m_spScene);
    // Scene state is brought up to date once at time 0 before the first frame, with the scene
    // updated before the camera.
    m_spScene->Update(0.0f, true);
    m_spScene->UpdateProperties();
    m_spScene->UpdateEffects();
    m_spCamera->Update(0.0f, true);
    // Deletes any readout left by an earlier Initialize, so a second call does not leave two.
    delete m_pkFrameRate;
    m_pkFrameRate = new SgFrameRateReadout;
    // The readout shows opaque red digits. It is built even while hidden, so ShowFrameRate can
    // attach it at any time.
    m_pkFrameRate->SetColor(1.0f, 0.0f, 0.0f, 1.0f);
    m_pkFrameRate->Build(true);
    if (m_bShowFrameRate) m_pkFrameRate->AttachToCamera(m_spCamera);
    // Input needs the module instance from SgAppState and the top-level window. OnInputReady then
    // hands the started manager to derived classes.
    m_kInputManager.Initialize(SgAppState::Get().m_hInstance, m_pkWindow->GetWindow());
    OnInputReady(&m_kInputManager);
    return true;
}

void SgApplication::Terminate() {
    delete m_pkFrameRate;
    m_pkFrameRate = nullptr;
    // The camera drops its scene and renderer links before the scene and camera pointers are
    // released.
    if (m_spCamera) {
        m_spCamera->SetScene(nullptr);
        m_spCamera->SetRenderer(nullptr);
    }
    m_spScene = nullptr;
    m_spCamera = nullptr;
}

void SgApplication::ProcessCommandLine(const char*) {}

bool SgApplication::OnCommand(int, int, LPARAM) { return false; }

bool SgApplication::OnPaint(HDC) { return false; }

bool SgApplication::OnEraseBackground(HWND) { return false; }

bool SgApplication::OnCreate(LPARAM) { return true; }

bool SgApplication::OnSize(int iWidth, int iHeight, WPARAM wParam, int) {
    SgAppWindow& kWindow = *m_pkWindow;
    kWindow.SetReportedSize(iWidth, iHeight);
    const HWND hTop = kWindow.GetWindow();
    const HWND hBar = kWindow.GetStatusBar();
    // The bar only counts when the window was made with parts, the bar is shown and its handle
    // exists. This also guarantees at least one part below, so aiEdges[iParts - 1] is in range.
    const bool bBar = kWindow.GetStatusBarParts() > 0 && kWindow.IsStatusBarShown() && hBar;
    if (bBar) {
        // Forwards the size packed like a WM_SIZE lParam, with height in the high word and width
        // in the low word; for example, 640 by 480 gives 0x01E00280.
        SendMessageA(hBar, WM_SIZE, wParam, static_cast<LPARAM>((static_cast<uint32_t>(iHeight) << 16) |
                                                                 (static_cast<uint32_t>(iWidth) & 0xFFFF)));
        RECT kClient;
        GetClientRect(hTop, &kClient);
        // Parts are capped at kStatusBarMaxParts so aiEdges cannot be overrun.
        const int iParts = kWindow.GetStatusBarParts() < kStatusBarMaxParts ? kWindow.GetStatusBarParts()
                                                                           : kStatusBarMaxParts;
        int aiEdges[kStatusBarMaxParts];
        // Splits the width evenly by right edges: a 640-wide client with 3 parts gives 213, 426
        // and 640. The last edge is then pinned to the full width.
        for (int i = 0; i < iParts; ++i) aiEdges[i] = (i + 1) * kClient.right / iParts;
        aiEdges[iParts - 1] = kClient.right;
        SendMessageA(hBar, SB_SETPARTS, static_cast<WPARAM>(iParts), reinterpret_cast<LPARAM>(aiEdges));
        SendMessageA(hBar, WM_PAINT, 0, 0);
    }
    const HWND hChild = kWindow.GetRenderWindow();
    if (hChild) {
        RECT kClient;
        GetClientRect(hTop, &kClient);
        int iHeightLeft = kClient.bottom - kClient.top;
        RECT kBar;
        if (bBar && GetWindowRect(hBar, &kBar)) iHeightLeft -= kBar.bottom - kBar.top;
        // The child fills the client area above the bar; for example, a 480-high client with a
        // 20-high bar leaves 460. The child is moved without repainting, so the bar is repainted
        // afterwards.
        MoveWindow(hChild, 0, 0, kClient.right - kClient.left, iHeightLeft, false);
        if (bBar) SendMessageA(hBar, WM_PAINT, 0, 0);
        RECT kChild;
        // The render size is read back from the child's actual window rectangle rather than taken
        // from the requested size.
        if (GetWindowRect(hChild, &kChild)) kWindow.SetRenderSize(kChild.right - kChild.left, kChild.bottom - kChild.top);
    }
    return true;
}

bool SgApplication::OnDestroy(HWND, int) { return true; }

bool SgApplication::OnMove(int, int, int) { return false; }

void SgApplication::OnInputReady(CVeskInputManager*) {}

bool SgApplication::OnActionPressed(CVeskBindedAction*) { return false; }

bool SgApplication::OnActionReleased(CVeskBindedAction*) { return false; }

bool SgApplication::OnKeyDown(CVeskInputDevice*, CVeskIOProperty*) { return false; }

bool SgApplication::OnKeyUp(CVeskInputDevice*, CVeskIOProperty*) { return false; }

bool SgApplication::OnMouseButtonDown(CVeskInputDevice*, CVeskIOProperty*) { return false; }

bool SgApplication::OnMouseButtonUp(CVeskInputDevice*, CVeskIOProperty*) { return false; }

bool SgApplication::OnMouseMove(CVeskInputDevice*, CVeskIOProperty*) { return false; }

bool SgApplication::OnJoystickButtonDown(CVeskInputDevice*, int, CVeskIOProperty*) { return false; }

bool SgApplication::OnJoystickButtonUp(CVeskInputDevice*, int, CVeskIOProperty*) { return false; }

bool SgApplication::OnWindowMessage(const SgAppWindowMessage&) { return false; }

void SgApplication::OnIdle() {
    // The frame-rate digits are only sampled while they are shown.
    if (m_bShowFrameRate && m_pkFrameRate) {
        m_pkFrameRate->Sample();
        m_pkFrameRate->UpdateDigits();
    }
    // The input manager is updated on every idle step, even when input events are disabled; in
    // that case only the hooks are skipped. It uses the time read by the last IsFrameDue.
    m_kInputManager.Update(m_fCurrentTime);
    if (m_bInputEventsEnabled) {
        PollKeyboardEvents();
        PollMouseEvents();
        PollJoystickEvents();
        DispatchChangedActions();
    }
}

template <class Down, class Up>
void SgApplication::PollDeviceEvents(int iKind, int iIndex, Down kDown, Up kUp) {
    // i is checked against the current count on each pass, so a list that shrinks during a hook
    // ends the loop instead of being read past its end. Null entries are skipped.
    for (int i = 0;; ++i) {
        CVeskInputDevice* pkDevice = m_kInputManager.GetDevice(iKind, iIndex);
        if (!pkDevice || i >= pkDevice->GetChangedValues().GetCount()) return;
        const CVeskRCPtr<CVeskIOProperty> spValue = pkDevice->GetChangedValues()[i];
        if (spValue.IsNull()) continue;
        // A press takes precedence: release is only checked when the value was not just pressed. A
        // value that is neither raises nothing.
        if (spValue->JustPressed(VeskInputThreshold)) {
            kDown(pkDevice, spValue.Get());
        } else if (spValue->JustReleased(VeskInputThreshold)) {
            kUp(pkDevice, spValue.Get());
        }
    }
}

void SgApplication::PollKeyboardEvents() {
    PollDeviceEvents(
        VeskInputKeyboard, 0, [this](CVeskInputDevice* pkDevice, CVeskIOProperty* pkKey) { OnKeyDown(pkDevice, pkKey); },
        [this](CVeskInputDevice* pkDevice, CVeskIOProperty* pkKey) { OnKeyUp(pkDevice, pkKey); });
}

void SgApplication::PollMouseEvents() {
    // The motion codes raise only the move, and only when the motion starts.
    auto IsMotion = [](const CVeskIOProperty* pkValue) { return pkValue->GetCode() == 2 || pkValue->GetCode() == 3; };
    PollDeviceEvents(
        VeskInputMouse, 0,
        [this, IsMotion](CVeskInputDevice* pkDevice, CVeskIOProperty* pkValue) {
            if (IsMotion(pkValue)) {
                OnMouseMove(pkDevice, pkValue);
            } else {
                OnMouseButtonDown(pkDevice, pkValue);
            }
        },
        [this, IsMotion](CVeskInputDevice* pkDevice, CVeskIOProperty* pkValue) {
            if (!IsMotion(pkValue)) OnMouseButtonUp(pkDevice, pkValue);
        });
}

void SgApplication::PollJoystickEvents() {
    // Only joystick indices 0 and 1 are polled. Each lambda captures its index so the hook learns
    // which joystick fired.
    for (int iIndex = 0; iIndex < 2; ++iIndex) {
        PollDeviceEvents(
            VeskInputJoystick, iIndex,
            [this, iIndex](CVeskInputDevice* pkDevice, CVeskIOProperty* pkButton) {
                OnJoystickButtonDown(pkDevice, iIndex, pkButton);
            },
            [this, iIndex](CVeskInputDevice* pkDevice, CVeskIOProperty* pkButton) {
                OnJoystickButtonUp(pkDevice, iIndex, pkButton);
            });
    }
}

void SgApplication::DispatchChangedActions() {
    // The changed actions come from the same Update call OnIdle has just made. A pressed action
    // never also raises released in the same pass.
    const CVeskArray<CVeskRCPtr<CVeskBindedAction>>& kChanged = m_kInputManager.GetChangedActions();
    for (int i = 0; i < kChanged.GetCount(); ++i) {
        const CVeskRCPtr<CVeskBindedAction> spAction = kChanged[i];
        if (spAction.IsNull()) continue;
        if (spAction->WasPressed(VeskInputThreshold)) {
            OnActionPressed(spAction.Get());
        } else if (spAction->WasReleased(VeskInputThreshold)) {
            OnActionReleased(spAction.Get());
        }
    }
}

bool SgApplication::CreateScene() {
    m_spScene = new SgNode;
    return m_spScene != nullptr;
}

bool SgApplication::CreateCamera() {
    SgCamera* pkCamera = new SgCamera;
    if (!pkCamera) return false;
    m_spCamera = pkCamera;
    // The near plane is the far plane divided by the camera's far/near ratio, raised to at least 1
    // and at least the camera's minimum. For example, a ratio of 10000 gives 0.1, which becomes 1.
    float fNear = kDefaultFarPlane / SgCamera::GetFarNearRatio();
    if (fNear < 1.0f) fNear = 1.0f;
    if (fNear < SgCamera::GetMinNearPlane()) fNear = SgCamera::GetMinNearPlane();
    // A symmetric frustum 0.5 wide and 0.375 high at distance 1, which is a 4:3 shape. The
    // vertical bounds are passed positive first, then negative.
    pkCamera->SetFrustum(SgFrustum(-kDefaultFrustumHalfWidth, kDefaultFrustumHalfWidth, kDefaultFrustumHalfHeight,
                                   -kDefaultFrustumHalfHeight, fNear, kDefaultFarPlane));
    // The viewport spans 0 to 1 in both directions.
    pkCamera->SetViewport(SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    pkCamera->InvalidateScreenPolygons();
    return true;
}

bool SgApplication::CreateRenderer() {
    // Only renderer type 0 is built here. Any other value clears the renderer and makes Initialize
    // fail.
    if (m_eRenderer != 0) {
        m_spRenderer = nullptr;
        return false;
    }
    const HWND hTop = m_pkWindow->GetWindow();
    const HWND hChild = m_pkWindow->GetRenderWindow();
    if (m_bShowDeviceDialog) {
        // This path always opens the device dialog, because it passes bit depth 0 with the dialog
        // allowed. The 640 and 480 are unused there, and m_bFullScreen is overwritten with the
        // dialog's choice.
        m_spRenderer = CreateRendererFromOptions(hTop, hChild, true, 0, 640, 480, m_bStencil, m_bMultitexture,
                                                 m_bHardware, m_bFullScreen);
    } else {
        m_spRenderer = CreateDefaultRenderer();
    }
    if (!m_spRenderer) return false;
    // Hardware is re-read from the created renderer, so the member reports what was actually made,
    // not what was requested.
    m_bHardware = (m_spRenderer->GetFlags() & SgDX7Renderer::FLAG_HARDWARE) != 0;
    m_spRenderer->SetBackgroundColor(SgColor(m_afBackground[0], m_afBackground[1], m_afBackground[2]));
    return true;
}

SgRenderer* SgApplication::CreateDefaultRenderer() {
    // Uses the window record's size and the constructor's bit depth. With a bit depth of 16 or 32,
    // that size becomes the display mode.
    return CreateRendererFromDefaults(m_pkWindow->GetWindow(), m_pkWindow->GetRenderWindow(), m_iBitDepth,
                                      m_pkWindow->GetWidth(), m_pkWindow->GetHeight(), m_bStencil, m_bMultitexture,
                                      m_bHardware, m_bFullScreen);
}

bool SgApplication::IsFrameDue() {
    // A value of -1 means pacing has not started. The first call seeds the clock and zeroes the
    // accumulators, so its own delta is 0 and gets raised to kMinFrameStep.
    if (m_fLastClock == -1.0f) {
        m_fLastClock = SgGetElapsedSeconds();
        m_fAccumTime = 0.0f;
        m_iFrameCount = 0;
    }
    m_fCurrentTime = SgGetElapsedSeconds();
    float fDelta = m_fCurrentTime - m_fLastClock;
    // The clamp keeps each step positive even when the clock has not advanced, so accumulated time
    // always grows.
    if (fDelta < kMinFrameStep) fDelta = kMinFrameStep;
    m_fLastDelta = fDelta;
    m_fLastClock = m_fCurrentTime;
    m_fAccumTime += fDelta;
    // A frame is due once accumulated time reaches the last due time plus the interval. With steps
    // of 0.004, the totals 0.004 and 0.008 are not due, 0.012 is due, and the next frame is due at
    // 0.022 or later.
    if (m_fAccumTime < m_fLastDueTime + m_fMinFrameInterval) return false;
    m_fLastDueTime = m_fAccumTime;
    return true;
}

void SgApplication::UpdateFrameRateReadout() {
    // The post-decrement with a starting value of 1 makes the first call update. After each reset
    // to the period, the next update comes on the 30th call.
    if (m_iFrameRateCountdown-- != 1) return;
    // The rate is frames since the last update divided by accumulated time since then: 30 frames
    // over 0.5 s gives 60, shown as "fps: 60.0". When no new time has accumulated, the previous
    // rate is kept.
    if (m_fAccumTime <= 0.0f) {
        m_fFrameRate = 0.0f;
    } else if (m_fAccumTime > m_fFrameRateTime) {
        m_fFrameRate = static_cast<float>(m_iFrameCount - m_iFrameRateFrames) / (m_fAccumTime - m_fFrameRateTime);
    }
    snprintf(m_acFrameRateText, sizeof(m_acFrameRateText), "fps: %.1f", static_cast<double>(m_fFrameRate));
    const HWND hBar = m_pkWindow->GetStatusBar();
    // The text is only pushed to the status bar while the bar is shown; it is kept in
    // m_acFrameRateText either way.
    if (m_pkWindow->GetStatusBarParts() > 0 && m_pkWindow->IsStatusBarShown() && hBar) {
        SendMessageA(hBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(m_acFrameRateText));
        SendMessageA(hBar, WM_PAINT, 0, 0);
    }
    m_iFrameRateCountdown = m_iFrameRatePeriod;
    m_fFrameRateTime = m_fAccumTime;
    m_iFrameRateFrames = m_iFrameCount;
}

CVeskInputDevice* SgApplication::GetKeyboard() { return m_kInputManager.GetDevice(VeskInputKeyboard, 0); }

// Win32 keeps a display count: each call lowers it by one, and the cursor is hidden while the
// count is below zero.
void SgApplication::HideCursor() { ShowCursor(FALSE); }
