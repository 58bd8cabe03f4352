/*
 * Implements a menu window's creation, named events, camera drawing, visibility and focus. Create
 * lets a subclass bind handlers through BindEvents and then shows the window, which sends the
 * "Show" event, so a "Show" handler bound there runs at once. Focus is kept in an object
 * reference: SetFocus and the first-control case of MoveFocus go through ChangeFocus, which
 * unfocuses the old control, focuses the new one and then fires the focus-changed events. Showing
 * or hiding switches the lights below the scene node and adds the window to or removes it from its
 * menu level's list of shown windows.
 */
#include "menu/CVeskMenuWindow.h"

#include <strings.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgLight.h"
#include "menu/CVeskMenuLevel.h"
#include "shell/CVeskSgApplication.h"

CVeskMenuWindowType::~CVeskMenuWindowType() = default;

// The record names the control record as its parent.
constinit const SgRuntimeType CVeskMenuWindow::ms_RTTI("CVeskMenuWindow", &CVeskMenuControl::ms_RTTI);

CVeskMenuWindow::CVeskMenuWindow(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType), m_spFirstControl(new CVeskMenuPropertyControlInteractive("FirstControl", nullptr, false)) {
    // Ties the property to this window; MoveFocus later reads the chosen control field from it
    // through Get(2).
    m_spFirstControl->SetOwner(this);
}

CVeskMenuWindow::~CVeskMenuWindow() {
    // The focus-changed events are cleared before the focus reference is released.
    m_kFocusChanged.Clear(true);
    m_kFocus.Release();
    m_kCameras.Clear();
    // BindEvent allocated each record and the array holds raw pointers, so each is deleted before
    // the array is emptied.
    for (int i = 0; i < m_kEvents.GetCount(); ++i) delete m_kEvents[i];
    m_kEvents.Clear(true);
}

void CVeskMenuWindow::Create(CVeskMenuLevel*) {
    // The builder bound every field of a control it made below the window.
    BindEvents();
    // Null shows the window itself: the shown flag is set and "Show" is sent, so its handler,
    // bound just above, runs.
    ShowControl(nullptr);
}

void CVeskMenuWindow::UpdateWindow(const CVeskGameFrameInfo&) {}

// A control only gets Show(true); the shown flag and the "Show" event belong to the window alone.
void CVeskMenuWindow::ShowControl(CVeskMenuControl* pkControl) {
    if (pkControl) {
        pkControl->Show(true);
        return;
    }
    m_bShown = true;
    SendEvent("Show");
}

// A linear search by exact, case-sensitive name where the first match wins, so a name bound twice
// runs only its first handler. A match with a null handler still returns true, and a null event
// name matches nothing.
bool CVeskMenuWindow::SendEvent(const char* pcEvent) {
    for (int i = 0; i < m_kEvents.GetCount(); ++i) {
        if (pcEvent && strcmp(m_kEvents[i]->m_kName.GetText(), pcEvent) == 0) {
            if (m_kEvents[i]->m_pfnHandler) m_kEvents[i]->m_pfnHandler(this);
            return true;
        }
    }
    return false;
}

// Appends without checking for a name already bound; the record is deleted in the destructor.
void CVeskMenuWindow::BindEvent(const char* pcEvent, EventHandler pfnHandler) {
    auto* pkEvent = new Event;
    pkEvent->m_kName = VeskString(pcEvent);
    pkEvent->m_pfnHandler = pfnHandler;
    m_kEvents.Add(pkEvent);
}

void CVeskMenuWindow::CollectCameras(SgAVObject* pkSceneRoot) {
    // The list is cleared first, so a root that is not a node leaves the window without cameras.
    m_kCameras.Clear();
    SgNode* pkRoot = SgDynamicCast<SgNode>(pkSceneRoot);
    if (!pkRoot) return;
    CVeskSgApplication* pkApplication = GetVeskApplication();
    // Without an application the cameras are attached with a null renderer.
    m_kCameras.Attach(pkRoot, pkApplication ? pkApplication->GetRenderer() : nullptr, false);
}

CVeskMenuControlField* CVeskMenuWindow::FindField(const char* pcName) const {
    // A null name ends the loop before any comparison, giving null.
    for (int i = 0; pcName && i < m_kControlFields.GetCount(); ++i)
        if (strcasecmp(m_kControlFields[i]->GetName().GetText(), pcName) == 0) return m_kControlFields[i];
    return nullptr;
}

void CVeskMenuWindow::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    if (!IsHidden() && iPass == 0) {
        CVeskSgCamera* pkCamera = m_kCameras.GetCurrent();
        // A current camera without its scene-graph camera draws nothing.
        if (pkCamera && pkCamera->GetCamera()) pkCamera->GetCamera()->Render();
    }
    // The base render runs in every pass, shown or hidden; only the camera draw is limited.
    CVeskGameObject::Render(kInfo, iPass);
}

void CVeskMenuWindow::DetachRelations() {
    // Drops the field pointers without deleting them, since the fields are not owned.
    m_kControlFields.RemoveAt(0, m_kControlFields.GetCount());
    m_kFocus.Release();
    m_kCameras.Clear();
    CVeskMenuControl::DetachRelations();
}

namespace {
void SwitchLights(SgAVObject* pkObject, bool bOn) {
    // Also covers empty child slots met in the recursion.
    if (!pkObject) return;
    if (SgLight* pkLight = SgDynamicCast<SgLight>(pkObject)) pkLight->SetSwitch(bOn);
    // Walks the subtree depth first and switches every light found in it.
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) SwitchLights(pkNode->GetAt(i), bOn);
    }
}
}  // namespace

void CVeskMenuWindow::OnShownChanged(bool bShown) {
    if (SgAVObject* pkNode = GetSceneNode()) {
        SwitchLights(pkNode, bShown);
        // After the lights change, the node is updated at time 0 and its properties and effects
        // refreshed, so the change reaches the whole subtree.
        pkNode->Update(0.0f);
        pkNode->UpdateProperties();
        pkNode->UpdateEffects();
    }
    // A window outside a menu level skips the shown-window bookkeeping.
    auto* pkLevel = dynamic_cast<CVeskMenuLevel*>(GetLevel());
    if (!pkLevel) return;
    if (bShown) pkLevel->AddShownWindow(this);
    else pkLevel->RemoveShownWindow(this);
}

bool CVeskMenuWindow::OnKeyEvent(intptr_t, int iEvent, bool bFlag) {
    // Any other key is left to the caller by returning false.
    if (iEvent != MENU_KEY_TAB) return false;
    MoveFocus(bFlag ? CVeskMenuControlInteractive::LINK_TAB_PREV : CVeskMenuControlInteractive::LINK_TAB_NEXT);
    return true;
}

bool CVeskMenuWindow::OnActionPressed(int iAction, bool) {
    switch (iAction) {
    case MENU_ACTION_LEFT: MoveFocus(CVeskMenuControlInteractive::LINK_LEFT); return true;
    case MENU_ACTION_RIGHT: MoveFocus(CVeskMenuControlInteractive::LINK_RIGHT); return true;
    case MENU_ACTION_UP: MoveFocus(CVeskMenuControlInteractive::LINK_UP); return true;
    case MENU_ACTION_DOWN: MoveFocus(CVeskMenuControlInteractive::LINK_DOWN); return true;
    default: return false;
    }
}

CVeskMenuControlInteractive* CVeskMenuWindow::GetFocus() const {
    // m_kFocus is only assigned in ChangeFocus from an interactive control, which keeps this cast
    // valid.
    return static_cast<CVeskMenuControlInteractive*>(m_kFocus.Get());
}

void CVeskMenuWindow::ClearFocus() {
    m_kFocus.Release();
    // The events fire even when no control had the focus.
    FireMenuEvents(m_kFocusChanged, this);
}

void CVeskMenuWindow::SetFocus(CVeskMenuControlInteractive* pkControl) { ChangeFocus(pkControl, true); }

void CVeskMenuWindow::ChangeFocus(CVeskMenuControlInteractive* pkControl, bool bTest) {
    CVeskMenuControlInteractive* pkOld = GetFocus();
    if (pkControl == pkOld) return;
    // Null skips the test, so clearing the focus never needs eligibility.
    if (bTest && pkControl && !CVeskMenuControlInteractive::IsFocusable(pkControl)) return;
    // The old control stays alive through the handle until its side is done.
    CVeskObjectRef kOld = m_kFocus;
    if (pkOld) {
        pkOld->SetFocussedState(false);
        // The property is written only when it still reads true; the new control's property below
        // likewise only when it reads false.
        if (pkOld->GetFocussedProperty()->Get(2)) pkOld->GetFocussedProperty()->Set(false);
    }
    m_kFocus = CVeskObjectRef(pkControl);
    if (pkControl) {
        pkControl->SetFocussedState(true);
        if (!pkControl->GetFocussedProperty()->Get(2)) pkControl->GetFocussedProperty()->Set(true);
    }
    // Reached only on a real change; the same control returned above without events.
    FireMenuEvents(m_kFocusChanged, this);
}

namespace {
// Null for a null field, an empty field or a control that is not interactive, so callers test one
// pointer.
CVeskMenuControlInteractive* InteractiveOf(CVeskMenuControlField* pkField) {
    CVeskMenuControl* pkControl = pkField ? pkField->GetControl() : nullptr;
    return pkControl && pkControl->IsKindOf(&CVeskMenuControlInteractive::ms_RTTI)
               ? static_cast<CVeskMenuControlInteractive*>(pkControl)
               : nullptr;
}
}  // namespace

void CVeskMenuWindow::MoveFocus(CVeskMenuControlInteractive::Link eLink) {
    CVeskMenuControlInteractive* pkFocus = GetFocus();
    if (pkFocus) {
        // A ring of ineligible controls comes back to the focus; a chain that never does ends
        // after the hundredth hop.
        CVeskMenuControlInteractive* pkCandidate = pkFocus->GetLinkedInteractive(eLink);
        for (int iHops = 0; pkCandidate;) {
            if (pkCandidate == pkFocus) return;
            if (CVeskMenuControlInteractive::IsFocusable(pkCandidate)) {
                pkCandidate->SetFocus(true);
                return;
            }
            // Example: the first candidate fails with iHops at 0 and becomes 1. The 101st failing
            // candidate takes it to 101 and the move gives up, leaving the focus unchanged.
            if (++iHops > 100) return;
            pkCandidate = pkCandidate->GetLinkedInteractive(eLink);
        }
        // A link that leads nowhere leaves the focus unchanged.
        return;
    }
    // The designer's first control needs no test: the window may show it on its way in.
    if (CVeskMenuControlInteractive* pkFirst = InteractiveOf(m_spFirstControl->Get(2))) {
        ChangeFocus(pkFirst, false);
        return;
    }
    // Fallback in field order: the first focusable interactive control wins, and if none is found
    // the window keeps no focus.
    for (int i = 0; i < m_kControlFields.GetCount(); ++i) {
        CVeskMenuControlInteractive* pkControl = InteractiveOf(m_kControlFields[i]);
        if (pkControl && CVeskMenuControlInteractive::IsFocusable(pkControl)) {
            pkControl->SetFocus(true);
            return;
        }
    }
}

void CVeskMenuWindow::NotifyWindowCreated() {
    for (int i = 0; i < m_kControlFields.GetCount(); ++i) {
        // Empty fields are skipped.
        if (CVeskMenuControl* pkControl = m_kControlFields[i]->GetControl()) pkControl->OnWindowCreated();
    }
    OnWindowCreated();
}
