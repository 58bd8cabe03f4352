#pragma once
// The engine's application, driven by the application runner: it owns the scene root, the main
// camera, the renderer, the window record, the frame-rate readout and the input manager. Window
// messages, input events and the frame reach derived classes through its virtual operations; a
// hook that returns true tells the window procedure that the message was handled.
//
// There is one application per process: the constructor makes it the current application and
// the destructor clears that again.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "input/CVeskInputManager.h"
#include "platform/win32/Win32Types.h"
#include "shell/SgAppWindow.h"

class SgFrameRateReadout;

// What OnWindowMessage receives for a message no other hook takes.
struct SgAppWindowMessage {
    HWND m_hWnd = nullptr;
    UINT m_uiMsg = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
};

class SgApplication : public CVeskObjectVirtualNoCopy {
public:
    // The frustum of the default camera at distance 1 and its far distance.
    static constexpr float kDefaultFrustumHalfWidth = 0.25f;
    static constexpr float kDefaultFrustumHalfHeight = 0.1875f;
    static constexpr float kDefaultFarPlane = 1000.0f;
    // Frames are due at least this far apart in accumulated time; each pacing step counts at
    // least kMinFrameStep.
    static constexpr float kMinFrameInterval = 0.01f;
    static constexpr float kMinFrameStep = 0.002f;
    // Calls between two updates of the status bar's frame-rate text.
    static constexpr int kFrameRateTextPeriod = 30;

    // Makes the window record (title, width, height, status-bar parts, the application style),
    // clears the quit flag, installs the full image converter and makes this the current
    // application. A non-zero bit depth means full screen.
    SgApplication(int iWord, const char* pcTitle, int iWidth, int iHeight, int iMenuId, int iStatusBarParts,
                  int iBitDepth);
    // Installs a plain image converter, takes the status bar down while its window still exists,
    // frees the window record (the windows stay), stops being current, then lets go of the input
    // manager, the renderer, the camera and the scene root.
    ~SgApplication() override;

    // The current application, or null.
    static SgApplication* GetCurrent();

    virtual void ShowFrameRate(bool bShown);
    // Camera, renderer and scene in that order (the first failure gives false), then the camera
    // gets the renderer and the scene, both are updated at time 0, the frame-rate readout is made
    // and the input manager is started.
    virtual bool Initialize();
    // Frees the frame-rate readout and lets go of the scene and the camera; the renderer stays
    // until destruction.
    virtual void Terminate();
    virtual void ProcessCommandLine(const char* pcCommandLine);
    virtual bool OnCommand(int iNotifyCode, int iId, LPARAM lParam);
    virtual bool OnPaint(HDC hDC);
    virtual bool OnEraseBackground(HWND hWnd);
    virtual bool OnCreate(LPARAM lParam);
    // Keeps the reported size, lays out the status bar's parts and fits the render child into the
    // client area above the bar.
    virtual bool OnSize(int iWidth, int iHeight, WPARAM wParam, int iReserved);
    virtual bool OnDestroy(HWND hWnd, int iReserved);
    virtual bool OnMove(int iX, int iY, int iReserved);
    virtual void OnInputReady(CVeskInputManager* pkInputManager);
    virtual bool OnActionPressed(CVeskBindedAction* pkAction);
    virtual bool OnActionReleased(CVeskBindedAction* pkAction);
    virtual bool OnKeyDown(CVeskInputDevice* pkKeyboard, CVeskIOProperty* pkKey);
    virtual bool OnKeyUp(CVeskInputDevice* pkKeyboard, CVeskIOProperty* pkKey);
    virtual bool OnMouseButtonDown(CVeskInputDevice* pkMouse, CVeskIOProperty* pkButton);
    virtual bool OnMouseButtonUp(CVeskInputDevice* pkMouse, CVeskIOProperty* pkButton);
    virtual bool OnMouseMove(CVeskInputDevice* pkMouse, CVeskIOProperty* pkMotion);
    virtual bool OnJoystickButtonDown(CVeskInputDevice* pkJoystick, int iIndex, CVeskIOProperty* pkButton);
    virtual bool OnJoystickButtonUp(CVeskInputDevice* pkJoystick, int iIndex, CVeskIOProperty* pkButton);
    virtual bool OnWindowMessage(const SgAppWindowMessage& kMessage);
    // The idle step: frame-rate readout, input update, input events and bound actions.
    virtual void OnIdle();
    virtual bool CreateScene();
    virtual bool CreateCamera();
    // The device dialog when its option is on (the default), else the default devices; false
    // without a renderer.
    virtual bool CreateRenderer();
    // Frame pacing on the engine clock; see the constants above. Lateness is not carried over.
    virtual bool IsFrameDue();
    virtual void UpdateFrameRateReadout();

    // The input manager's keyboard (kind 1, index 0), or null.
    CVeskInputDevice* GetKeyboard();
    // A renderer on the default device descriptions, or null.
    SgRenderer* CreateDefaultRenderer();
    void SetShowDeviceDialog(bool bShow) { m_bShowDeviceDialog = bShow; }
    bool GetShowDeviceDialog() const { return m_bShowDeviceDialog; }
    bool IsHardware() const { return m_bHardware; }
    SgFrameRateReadout* GetFrameRateReadout() const { return m_pkFrameRate; }
    // ShowCursor(FALSE), once.
    void HideCursor();

    SgAppWindow* GetAppWindow() const { return m_pkWindow; }
    SgNode* GetScene() const { return m_spScene; }
    SgCamera* GetCamera() const { return m_spCamera; }
    SgRenderer* GetRenderer() const { return m_spRenderer; }
    CVeskInputManager* GetInputManager() { return &m_kInputManager; }
    int GetMenuId() const { return m_iMenuId; }
    int GetRendererType() const { return m_eRenderer; }
    bool IsFullScreen() const { return m_bFullScreen; }
    int GetBitDepth() const { return m_iBitDepth; }
    bool IsFrameRateShown() const { return m_bShowFrameRate; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    float GetAccumulatedTime() const { return m_fAccumTime; }
    float GetLastFrameDelta() const { return m_fLastDelta; }
    const char* GetFrameRateText() const { return m_acFrameRateText; }

protected:
    // The polls of the devices' changed values; they raise the key, mouse and joystick hooks.
    void PollKeyboardEvents();
    void PollMouseEvents();
    void PollJoystickEvents();
    // Raises OnActionPressed or OnActionReleased for every bound action the last input update
    // changed.
    void DispatchChangedActions();
    // Walks the values the device of that kind and index changed in the last update, holding
    // each during its hook: a press raises down, a release up. The device is looked up again
    // after every hook, because a hook may reset the input manager.
    template <class Down, class Up>
    void PollDeviceEvents(int iKind, int iIndex, Down kDown, Up kUp);

    SgPointer<SgNode> m_spScene;
    SgPointer<SgCamera> m_spCamera;
    SgPointer<SgRenderer> m_spRenderer;
    int m_iWord;
    SgAppWindow* m_pkWindow;
    int m_iMenuId;
    int32_t m_eRenderer = 0;
    bool m_bFullScreen;
    bool m_bHardware = true;
    bool m_bStencil = false;
    bool m_bMultitexture = true;
    bool m_bShowDeviceDialog = true;
    int m_iBitDepth;
    float m_afBackground[3] = {0.5f, 0.5f, 0.5f};
    bool m_bShowFrameRate = false;
    SgFrameRateReadout* m_pkFrameRate = nullptr;

    // Status-bar frame-rate text.
    int m_iFrameRatePeriod = kFrameRateTextPeriod;
    int m_iFrameRateCountdown = 1;
    float m_fFrameRate = 0.0f;
    float m_fFrameRateTime = 0.0f;
    int m_iFrameRateFrames = 0;
    int m_iFrameCount = 0;
    char m_acFrameRateText[32] = {};

    // Frame pacing, in seconds; a last clock reading of -1 means pacing has not started.
    float m_fCurrentTime = 0.0f;
    float m_fLastClock = -1.0f;
    float m_fLastDelta = 0.0f;
    float m_fAccumTime = 0.0f;
    float m_fMinFrameInterval = kMinFrameInterval;
    float m_fLastDueTime = 0.0f;

    CVeskInputManager m_kInputManager;
    bool m_bInputEventsEnabled = true;
};
