/*
 * Runs the Win32 side of the one application: creation through the factory, the window class, the
 * windows, a message loop that never waits, and the teardown. SgAppWindowProc serves every window
 * of the class. It forwards each message to the current application and passes messages the
 * application leaves unhandled to DefWindowProcA. The loop ends on WM_QUIT, or on the shared quit
 * flag set when the top-level window is destroyed.
 */
#include "shell/SgAppRunner.h"

#include "Libraries/vesksupport2/VeskMem.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppState.h"
#include "shell/SgApplication.h"

namespace {

void ShowRunnerBox(const char* pcText) { MessageBoxA(nullptr, pcText, kSgAppClassName, MB_OK | MB_TOPMOST); }

void RegisterWindowClass(const SgApplication& kApp, HINSTANCE hInstance) {
    WNDCLASSA kClass;
    kClass.style = CS_HREDRAW | CS_VREDRAW;
    kClass.lpfnWndProc = SgAppWindowProc;
    kClass.cbClsExtra = 0;
    kClass.cbWndExtra = 0;
    kClass.hInstance = hInstance;
    kClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    kClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    kClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // A menu id of 0 means no menu.
    kClass.lpszMenuName = kApp.GetMenuId() ? MAKEINTRESOURCEA(static_cast<uint16_t>(kApp.GetMenuId())) : nullptr;
    kClass.lpszClassName = kSgAppClassName;
    RegisterClassA(&kClass);
}

// Never waits: between messages it spins on the frame pacing.
void RunMessageLoop(SgApplication& kApp) {
    SgAppState& kState = SgAppState::Get();
    MSG kMsg;
    // The flag is tested on every pass because the WM_DESTROY handler sets it while dispatching.
    while (!kState.m_bQuit) {
        if (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE)) {
            if (kMsg.message == WM_QUIT) {
                kState.m_bQuit = true;
                break;
            }
            TranslateMessage(&kMsg);
            DispatchMessageA(&kMsg);
        } else if (kApp.IsFrameDue()) {
            kApp.OnIdle();
            SgAppRunHook::AfterFrame(kApp);
        }
    }
}

// A handled message returns 0; anything else goes to the default procedure.
LRESULT Handled(bool bHandled, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    return bHandled ? 0 : DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

}  // namespace

int RunApplication(HINSTANCE hInstance, const char* pcCommandLine, int iShow) {
    // A second application is refused while one is current.
    if (SgApplication::GetCurrent()) {
        ShowRunnerBox(kSgAppAlreadyActiveText);
        return 0;
    }
    SgApplication* pkApp = SgAppFactory::Create();
    if (!pkApp) {
        ShowRunnerBox(kSgAppCreateFailedText);
        return 0;
    }
    pkApp->ProcessCommandLine(pcCommandLine);
    // Stored before the windows are created, since CreateWindows reads it from SgAppState.
    SgAppState::Get().m_hInstance = hInstance;
    RegisterWindowClass(*pkApp, hInstance);
    pkApp->GetAppWindow()->CreateWindows(iShow);

    const int iExitCode = 0;
    // Terminate and delete run even when Initialize fails.
    if (pkApp->Initialize()) RunMessageLoop(*pkApp);
    pkApp->Terminate();
    delete pkApp;
    // Reported after the delete so the application's frees are counted.
    VeskMem::ReportUsage(VeskMem::GetReportOptions());
    return iExitCode;
}

void PostQuitToMainWindow() {
    const SgApplication* pkApp = SgApplication::GetCurrent();
    // The window procedure's WM_DESTROY branch then sets the quit flag.
    if (pkApp && pkApp->GetAppWindow()) PostMessageA(pkApp->GetAppWindow()->GetWindow(), WM_DESTROY, 0, 0);
}

LRESULT SgAppWindowProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) {
    SgApplication* pkApp = SgApplication::GetCurrent();
    // Messages that arrive while no application is current get the default handling.
    if (!pkApp) return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    switch (uiMsg) {
    case WM_CREATE:
        // Returning -1 makes CreateWindowEx fail.
        return pkApp->OnCreate(lParam) ? 0 : -1;
    case WM_DESTROY:
        // The render child shares the class, so its destroy arrives here too; only the top-level
        // window ends the loop.
        if (hWnd == pkApp->GetAppWindow()->GetWindow()) {
            pkApp->OnDestroy(hWnd, 0);
            PostQuitMessage(0);
            SgAppState::Get().m_bQuit = true;
        }
        return 0;
    case WM_MOVE:
        // For WM_MOVE lParam holds x and y; for WM_SIZE it holds width and height.
        return Handled(pkApp->OnMove(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)), 0),
                       hWnd, uiMsg, wParam, lParam);
    case WM_SIZE:
        return Handled(pkApp->OnSize(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)),
                                     wParam, 0),
                       hWnd, uiMsg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT kPaint;
        const HDC hDC = BeginPaint(hWnd, &kPaint);
        const bool bHandled = pkApp->OnPaint(hDC);
        EndPaint(hWnd, &kPaint);
        return Handled(bHandled, hWnd, uiMsg, wParam, lParam);
    }
    case WM_CLOSE:
        // The default handling destroys the window, which leads to the WM_DESTROY branch.
        return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
    case WM_ERASEBKGND:
        return Handled(pkApp->OnEraseBackground(hWnd), hWnd, uiMsg, wParam, lParam);
    case WM_COMMAND:
        // The high word is the notification code, the low word the control or menu id.
        return Handled(pkApp->OnCommand(HIWORD(wParam), LOWORD(wParam), lParam), hWnd, uiMsg, wParam, lParam);
    default: {
        // Every other message is handed over whole.
        SgAppWindowMessage kMessage;
        kMessage.m_hWnd = hWnd;
        kMessage.m_uiMsg = uiMsg;
        kMessage.m_wParam = wParam;
        kMessage.m_lParam = lParam;
        return Handled(pkApp->OnWindowMessage(kMessage), hWnd, uiMsg, wParam, lParam);
    }
    }
}
