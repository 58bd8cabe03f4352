/*
 * Loads a window's scene from the "MenuVrf" data path and builds its window control in the owner's
 * menu level. While it builds, the window stands in as the window type's binder. Hooks on the
 * window's "Visible" property move the sub state from Opening to Active and Closing to Closed, and
 * reaching Closed finishes the state. A popup runs as the child state under the PopupOpen sub
 * state and takes all input meanwhile. Actions reach the window only while it is Active.
 * Destruction takes the built controls back out of the level.
 */
#include "menus/CAppStateWindowBase.h"

#include <vector>

#include "Libraries/SgSDK/render/SgRenderer.h"
#include "game/app/CApplication.h"
#include "input/CVeskBindedAction.h"
#include "menu/CVeskMenuStateCreateWindow.h"
#include "menu/LoadMenuSceneFile.h"
#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menus/CAppMenuActionHandler.h"
#include "menus/CAppMenuLevel.h"
#include "menus/CAppStateMenu.h"
#include "shell/CVeskSgApplication.h"

namespace {
// Below this an action counts as released.
constexpr float kActionThreshold = 0.001f;

// Collects in pre-order, parents before children; a child that is not a menu control is skipped
// along with its whole subtree.
void CollectControls(CVeskMenuControl* pkControl, std::vector<CVeskMenuControl*>& kControls) {
    kControls.push_back(pkControl);
    for (int i = 0; i < pkControl->GetChildCount(); ++i) {
        if (auto* pkChild = dynamic_cast<CVeskMenuControl*>(pkControl->GetChild(i))) CollectControls(pkChild, kControls);
    }
}
}  // namespace

CAppStateWindowBase::CAppStateWindowBase(CAppStateMenu* pkOwner, const char* pcTypeName, const char* pcSceneFile)
    : CAppState(pcTypeName, 0), m_pkOwner(pkOwner), m_kSceneFile(pcSceneFile ? pcSceneFile : "") {}

CAppStateWindowBase::~CAppStateWindowBase() { TakeOutWindowControl(); }

void CAppStateWindowBase::TakeOutWindowControl() {
    CAppMenuWindow* pkWindow = GetWindowControl();
    // Controls are removed only from the level they were bound in, and only when both the window
    // and that level are held; the references are dropped in any case.
    if (pkWindow && m_spLevel.IsValid()) {
        std::vector<CVeskMenuControl*> kControls;
        CollectControls(pkWindow, kControls);
        // Children before parents, as the builder takes out a failed window.
        for (auto it = kControls.rbegin(); it != kControls.rend(); ++it) {
            CVeskObjectRef kHandle(*it);
            m_spLevel->RemoveObjectNow(kHandle);
        }
        // Compacted once, after every control is removed.
        m_spLevel->CompactObjects();
    }
    m_kWindowControl.Release();
    m_spLevel.Release();
    m_spScene.Release();
}

CAppMenuLevel* CAppStateWindowBase::GetMenuLevel() const { return m_pkOwner ? m_pkOwner->GetMenuLevel() : nullptr; }

CVeskGameFrameInfo CAppStateWindowBase::GetFrameInfo() const {
    // Without an owner the frame info carries only the application.
    if (m_pkOwner) return m_pkOwner->GetFrameInfo();
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkApplication = GetVeskApplication();
    return kInfo;
}

void CAppStateWindowBase::LoadScene(const VeskString& kSceneFile) {
    // An already built window is kept, so entering again neither reloads nor rebuilds it.
    if (GetWindowControl()) return;
    CAppMenuLevel* pkLevel = GetMenuLevel();
    // Without an owner there is no level, and nothing is loaded, so Enter then reports the window
    // as not showable.
    if (!pkLevel) return;
    m_spScene = new CVeskSgScene;
    const VeskString kPath = CVeskSgApplication::DataPath("MenuVrf", kSceneFile.GetText());
    VeskString kMessage;
    if (!LoadMenuSceneFile(kPath.GetText(), m_spScene.Get(), kMessage)) {
        // The loader's message is kept for the log in Enter.
        m_kLoadMessage = kMessage;
        return;
    }
    m_kLoadMessage = VeskString("");
    OnSceneLoaded(m_spScene.Get());
    auto* pkType = dynamic_cast<CAppMenuWindowType*>(pkLevel->FindObjectType(VeskString(CAppMenuWindowType::TYPE_NAME)));
    // With no window type in the level, the state returns with no control and an empty message.
    if (!pkType) return;
    // The outer binder is saved and put back after the build, so this window is the type's binder
    // only while its own window is created.
    CAppMenuWindowBinder* pkOuter = pkType->GetBinder();
    pkType->SetBinder(this);
    CVeskMenuWindow* pkBuilt =
        CVeskMenuStateCreateWindow::CreateWindowAtOnce(pkType, GetFrameInfo(), pkLevel, m_spScene->GetRoot());
    pkType->SetBinder(pkOuter);
    // The builder took out what it made when the first element was no window of the type.
    if (!pkBuilt || pkBuilt != GetWindowControl()) {
        m_kWindowControl.Release();
        m_spLevel.Release();
        m_kLoadMessage = VeskString("the scene's root is no window of type ") + CAppMenuWindowType::TYPE_NAME;
        return;
    }
    // Events are registered and hooked only for a window that was fully built.
    RegisterEvents();
    HookWindowEvents();
}

void CAppStateWindowBase::BindWindowControl(CAppMenuWindow* pkWindow) {
    m_kWindowControl = CVeskObjectRef(pkWindow);
    // The level is remembered here so that destruction removes the controls from the same level,
    // even if the owner changes.
    m_spLevel = GetMenuLevel();
    // Fields are bound only after the window control is set, since AddField needs it.
    BindFields();
}

// Each of the four "Visible" transitions and focus changes goes to its own handler; this is only
// reached with a built window.
void CAppStateWindowBase::HookWindowEvents() {
    CAppMenuWindow* pkWindow = GetWindowControl();
    CVeskMenuPropertyBool* pkVisible = pkWindow->GetVisibleProperty();
    pkVisible->GetChangingFromFalseEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindowBase, &CAppStateWindowBase::OnWindowOpening>(this));
    pkVisible->GetChangedToTrueEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindowBase, &CAppStateWindowBase::OnWindowOpened>(this));
    pkVisible->GetChangingFromTrueEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindowBase, &CAppStateWindowBase::OnWindowClosing>(this));
    pkVisible->GetChangedToFalseEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindowBase, &CAppStateWindowBase::OnWindowClosed>(this));
    pkWindow->GetFocusChangedEvents().Add(
        CVeskMenuEvent::Bind<CAppStateWindowBase, &CAppStateWindowBase::OnWindowFocusChanged>(this));
}

void CAppStateWindowBase::Enter() {
    LoadScene(m_kSceneFile);
    // Each entry installs a new action handler, and Leave removes it.
    SetActionHandler(new CAppMenuActionHandler(this));
    m_iSubState = Closed;
    SetChildState(nullptr);
    // A window left while it was shown (its state replaced before it closed) would otherwise never
    // see "Visible" change again: it is hidden at once, without its events, so that it opens anew.
    if (CAppMenuWindow* pkWindow = GetWindowControl(); pkWindow && pkWindow->GetVisibleProperty()->Get(2)) {
        pkWindow->SetImmediateMode(true);
        pkWindow->SetVisible(false);
        pkWindow->SetImmediateMode(false);
    }
    // Showing sets "Visible", which through the hooks runs Opening and then Opened.
    Show();
}

// Only the handler goes; the window control, level and scene stay for the next entry.
void CAppStateWindowBase::Leave() { SetActionHandler(nullptr); }

void CAppStateWindowBase::Update() {
    switch (m_iSubState) {
        case Closed:
        case Opening:
        case Active:
        case Closing: CAppState::Update(); break;
        case PopupOpen: {
            CAppState* pkPopup = GetChildState();
            // A missing popup counts as result 0, which is the case when the owner made none.
            if (!pkPopup) {
                PopupFinished(0);
                break;
            }
            pkPopup->UpdateUnlessFinished();
            if (pkPopup->IsFinished()) {
                PopupFinished(pkPopup->GetResult());
                // The child is cleared after the result is handled.
                SetChildState(nullptr);
            }
            break;
        }
        default: break;
    }
}

void CAppStateWindowBase::PopupFinished(int iResult) {
    OnPopupResult(iResult);
    // Navigation is set up again and the state goes back to Active, so actions are routed again.
    SetupNavigation();
    m_iSubState = Active;
}

void CAppStateWindowBase::Render(int iPass) {
    // Only sub states from Opening to PopupOpen in enum order draw.
    if (m_iSubState < Opening || m_iSubState > PopupOpen) return;
    const CVeskGameFrameInfo kInfo = GetFrameInfo();
    CVeskSgApplication* pkApplication = GetVeskApplication();
    SgRenderer* pkRenderer = pkApplication ? pkApplication->GetRenderer() : nullptr;
    // The window and popup draw into the owner's menu accumulator, and the saved accumulator is
    // set back afterwards.
    if (pkRenderer && m_pkOwner) pkRenderer->SetAccumulator(m_pkOwner->GetMenuAccumulator());
    if (CAppMenuWindow* pkWindow = GetWindowControl()) pkWindow->RenderIfDue(kInfo, iPass);
    if (CAppState* pkPopup = GetChildState()) pkPopup->RenderUnlessFinished(iPass);
    if (pkRenderer && m_pkOwner) pkRenderer->SetAccumulator(m_pkOwner->GetSavedAccumulator());
}

void CAppStateWindowBase::ProcessInput() {
    // An open popup takes all input and the window's handler gets none.
    if (CAppState* pkPopup = GetChildState()) {
        pkPopup->ProcessInputUnlessFinished();
        return;
    }
    if (CAppActionHandler* pkHandler = GetActionHandler()) pkHandler->ProcessInput();
}

void CAppStateWindowBase::Show() {
    if (CAppMenuWindow* pkWindow = GetWindowControl()) pkWindow->SetVisible(true);
}

void CAppStateWindowBase::Close() {
    if (CAppMenuWindow* pkWindow = GetWindowControl()) pkWindow->SetVisible(false);
}

void CAppStateWindowBase::AddField(CVeskMenuControlField* pkField) {
    if (CAppMenuWindow* pkWindow = GetWindowControl(); pkWindow && pkField) pkWindow->AddField(pkField);
}

void CAppStateWindowBase::OpenPopup(CAppState* pkPopup) {
    CAppMenuLevel* pkLevel = GetMenuLevel();
    const bool bImmediate = pkLevel && pkLevel->IsImmediateMode();
    // Immediate mode is off while the popup becomes the child, then set back to what it was.
    if (pkLevel) pkLevel->SetImmediateMode(false);
    SetChildState(pkPopup);
    if (pkLevel) pkLevel->SetImmediateMode(bImmediate);
}

void CAppStateWindowBase::ShowPopupText(int iType, int32_t iTextId) {
    if (CAppState* pkPopup = m_pkOwner ? m_pkOwner->ShowPopupTextID(iType, iTextId) : nullptr) OpenPopup(pkPopup);
    // The sub state is PopupOpen even when no popup was made; the next update then closes it with
    // result 0.
    m_iSubState = PopupOpen;
}

void CAppStateWindowBase::ShowPopupString(int iType, const VeskString& kText) {
    if (CAppState* pkPopup = m_pkOwner ? m_pkOwner->ShowPopupString(iType, kText) : nullptr) OpenPopup(pkPopup);
    m_iSubState = PopupOpen;
}

void CAppStateWindowBase::ClearFocus() {
    CAppMenuWindow* pkWindow = GetWindowControl();
    if (CVeskMenuControlInteractive* pkFocus = pkWindow ? pkWindow->GetFocus() : nullptr) pkFocus->SetFocus(false);
}

void CAppStateWindowBase::RouteAction(CVeskBindedAction* pkAction) {
    // Actions are ignored in every sub state but Active. A press is checked before a release, and
    // an action that the window's own handler does not claim is passed to the window control.
    if (m_iSubState != Active || !pkAction) return;
    CAppMenuWindow* pkWindow = GetWindowControl();
    const int iAction = pkAction->GetIdentifier();
    if (pkAction->WasPressed(kActionThreshold)) {
        if (!OnActionPressed(iAction) && pkWindow) pkWindow->PassActionPressed(iAction);
    } else if (pkAction->WasReleased(kActionThreshold)) {
        if (!OnActionReleased(iAction) && pkWindow) pkWindow->PassActionReleased(iAction);
    }
}

void CAppStateWindowBase::RunImmediate(void (CAppStateWindowBase::*pfnFirst)(), void (CAppStateWindowBase::*pfnSecond)()) {
    CAppMenuLevel* pkLevel = GetMenuLevel();
    // Immediate mode is on for both calls and then switched off, not set back to an earlier value.
    if (pkLevel) pkLevel->SetImmediateMode(true);
    (this->*pfnFirst)();
    (this->*pfnSecond)();
    if (pkLevel) pkLevel->SetImmediateMode(false);
}

void CAppStateWindowBase::OnWindowOpening(CVeskMenuNode*) {
    SetChildState(nullptr);
    m_iSubState = Opening;
    // Navigation is set up before OnOpening runs.
    RunImmediate(&CAppStateWindowBase::SetupNavigation, &CAppStateWindowBase::OnOpening);
}

void CAppStateWindowBase::OnWindowOpened(CVeskMenuNode*) {
    SetChildState(nullptr);
    m_iSubState = Active;
    RunImmediate(&CAppStateWindowBase::OnOpened, &CAppStateWindowBase::OnOpenedLate);
}

void CAppStateWindowBase::OnWindowClosing(CVeskMenuNode*) {
    SetChildState(nullptr);
    m_iSubState = Closing;
}

void CAppStateWindowBase::OnWindowClosed(CVeskMenuNode*) {
    SetChildState(nullptr);
    m_iSubState = Closed;
    // Finishing is what the owning menu waits for before it reads the window result.
    SetFinished(true);
}

void CAppStateWindowBase::OnWindowFocusChanged(CVeskMenuNode*) { OnFocusChanged(); }
