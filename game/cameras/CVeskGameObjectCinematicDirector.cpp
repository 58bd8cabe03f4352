/*
 * Keeps a director's camera controllers in a case-insensitive name order and switches between them
 * only inside Update. AddController, SelectPhase and SelectNextController just set the requested
 * index. Update makes that index current, deactivates the old controller and activates the new one
 * on the shared camera, then updates the current controller. Render forwards to the current
 * controller. Each update also places the sound listener at the camera in metres, with a velocity
 * taken from the previous placement.
 */
#include "game/cameras/CVeskGameObjectCinematicDirector.h"

#include <strings.h>

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "shell/CVeskSgScene.h"
#include "sound/CSndEnginePC.h"

namespace {

// Sort and search comparator: strcasecmp of a controller's name against the key, so "Race" and
// "race" name one entry.
int CompareControllerName(const CVeskRCPtr<CVeskCameraController>& spController, const VeskString& kName) {
    return strcasecmp(spController->GetName().GetText(), kName.GetText());
}

}  // namespace

CVeskGameObjectCinematicDirector::CVeskGameObjectCinematicDirector(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType), m_kControllers(CompareControllerName, 0, true) {}

CVeskGameObjectCinematicDirector::~CVeskGameObjectCinematicDirector() {
    m_spCamera.Release();
    m_kControllers.Clear(true);
}

CVeskCameraController* CVeskGameObjectCinematicDirector::ControllerAt(int iIndex) const {
    // Any index out of range, including the -1 meaning no controller, gives null instead of
    // indexing the array.
    return iIndex >= 0 && iIndex < m_kControllers.GetCount() ? m_kControllers[iIndex].Get() : nullptr;
}

void CVeskGameObjectCinematicDirector::AddController(CVeskCameraController* pkController) {
    if (!pkController) return;
    // Held for the call: a refused newcomer that nobody else holds goes with this reference.
    const CVeskRCPtr<CVeskCameraController> spController = pkController;
    bool bFound = false;
    // Search reports whether the name is present and, either way, the index that keeps the order,
    // which is then used for insertion.
    const int iIndex = m_kControllers.Search(pkController->GetName(), &bFound);
    if (!bFound) m_kControllers.InsertAt(iIndex, 1, spController);
    // Only the first addition makes a request, for index 0, so the controller that sorts first
    // becomes current at the next Update.
    if (m_iRequested < 0) m_iRequested = 0;
}

void CVeskGameObjectCinematicDirector::SelectPhase(const char* pcPhase) {
    bool bFound = false;
    // A null phase name is searched as an empty name.
    const int iIndex = m_kControllers.Search(VeskString(pcPhase ? pcPhase : ""), &bFound);
    // Requesting m_iCurrent leaves Update with no switch to make and cancels any pending one.
    m_iRequested = bFound ? iIndex : m_iCurrent;
}

void CVeskGameObjectCinematicDirector::SelectNextController() {
    const int iCount = m_kControllers.GetCount();
    // With no valid current index the search starts at 0; if nothing is selectable the request is
    // left unchanged.
    if (m_iCurrent < 0 || m_iCurrent >= iCount) {
        for (int i = 0; i < iCount; ++i) {
            if (m_kControllers[i]->IsSelectable()) {
                m_iRequested = i;
                return;
            }
        }
        return;
    }
    // Steps 1 to count-1 visit every other controller once, wrapping round: with 4 controllers and
    // current 2 the order is 3, 0, 1.
    for (int iStep = 1; iStep < iCount; ++iStep) {
        const int i = (m_iCurrent + iStep) % iCount;
        if (m_kControllers[i]->IsSelectable()) {
            m_iRequested = i;
            return;
        }
    }
    // No other controller is selectable, so the current one is requested again.
    m_iRequested = m_iCurrent;
}

CVeskCameraController* CVeskGameObjectCinematicDirector::GetCurrentController() const { return ControllerAt(m_iCurrent); }

int32_t CVeskGameObjectCinematicDirector::GetPhaseState() const {
    const CVeskCameraController* pkCurrent = GetCurrentController();
    // This also covers the time before the first Update has made any request current.
    if (!pkCurrent) return PHASE_NO_CONTROLLER;
    return pkCurrent->IsFinished() ? PHASE_FINISHED : PHASE_RUNNING;
}

void CVeskGameObjectCinematicDirector::Update(const CVeskGameFrameInfo& kInfo) {
    int iOld = m_iCurrent;
    bool bSwitch = false;
    // A request made since the last update takes effect here, at the start of the frame.
    if (m_iRequested != m_iCurrent) {
        iOld = m_iCurrent;
        m_iCurrent = m_iRequested;
        bSwitch = true;
    }
    // If the new index names no controller, m_iCurrent still takes it, and nothing is activated,
    // deactivated or updated.
    if (CVeskCameraController* pkCurrent = ControllerAt(m_iCurrent)) {
        if (bSwitch) {
            // The visibility record is refreshed before the old controller is deactivated and the
            // new one is activated, both on the same camera.
            UpdateVizInfo();
            if (CVeskCameraController* pkOld = ControllerAt(iOld)) pkOld->Deactivate(kInfo, m_spCamera.Get());
            pkCurrent->Activate(kInfo, m_spCamera.Get());
        }
        // A newly activated controller is also updated in the same frame.
        pkCurrent->Update(kInfo, m_spCamera.Get());
    }
    // The listener is placed even when no controller is current.
    UpdateListener(kInfo);
}

void CVeskGameObjectCinematicDirector::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    if (CVeskCameraController* pkCurrent = ControllerAt(m_iCurrent)) pkCurrent->Render(kInfo, iPass, m_spCamera.Get());
}

CVeskGameObjectSkyBox* CVeskGameObjectCinematicDirector::CreateSkyBoxObject() {
    CVeskGameLevel* pkLevel = GetLevel();
    if (!pkLevel) return nullptr;
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkLevel = pkLevel;
    // The frame info carries only the level for the free creator; a null result is passed on as
    // null.
    CVeskGameObjectSkyBox* pkSkyBox = ::CreateSkyBoxObject(kInfo);
    if (!pkSkyBox) return nullptr;
    // The director becomes the object's update parent, render parent and owner before it joins the
    // level.
    pkSkyBox->SetUpdateParent(this);
    pkSkyBox->SetRenderParent(this);
    pkSkyBox->SetOwner(this);
    pkLevel->AddObject(pkSkyBox);
    return pkSkyBox;
}

float CVeskGameObjectCinematicDirector::GetMetresPerGameUnit() const {
    const CVeskGameLevel* pkLevel = GetLevel();
    const CVeskSgScene* pkScene = pkLevel ? pkLevel->GetScene() : nullptr;
    // Example: a scene scale of 10 gives 1/10 = 0.1 metres per game unit, which is the same result
    // as having no scene.
    const float fScale = pkScene ? pkScene->GetUnitScale() : 10.0f;
    // A scene without a usable scale keeps the game's own.
    return fScale > 0.0f ? 1.0f / fScale : 0.1f;
}

void CVeskGameObjectCinematicDirector::ListenerRotation(const SgPoint3& kRight, const SgPoint3& kDirection,
                                                        const SgPoint3& kUp, float afRotation[9]) {
    // Each vector becomes one column of a row-major 3x3 array (right in column 0, direction in 1,
    // up in 2), so afRotation[3] is right.y.
    const SgPoint3* apkColumn[3] = {&kRight, &kDirection, &kUp};
    for (int iColumn = 0; iColumn < 3; ++iColumn) {
        afRotation[0 + iColumn] = apkColumn[iColumn]->x;
        afRotation[3 + iColumn] = apkColumn[iColumn]->y;
        afRotation[6 + iColumn] = apkColumn[iColumn]->z;
    }
}

void CVeskGameObjectCinematicDirector::UpdateListener(const CVeskGameFrameInfo& kInfo) {
    // A negative listener index means no listener; a zero frame step would divide by zero below;
    // without a camera there is no position.
    if (m_kListener.GetIndex() < 0 || kInfo.m_fFrameStep == 0.0f || !m_spCamera.IsValid()) return;
    const SgCamera* pkCamera = m_spCamera->GetCamera();
    if (!pkCamera) return;
    // Example: at 0.1 metres per unit, a camera at (100, 0, 0) is placed at (10, 0, 0).
    const SgPoint3 kPosition = pkCamera->GetWorldTranslate() * GetMetresPerGameUnit();
    // Example: moving 0.5 m in a 0.02 s step gives 25 m/s. The first placement is measured from
    // the origin.
    const SgPoint3 kVelocity = (kPosition - m_kLastListenerPosition) * (1.0f / kInfo.m_fFrameStep);
    // Stored only when the listener is placed, so a frame skipped above leaves the last position
    // in place.
    m_kLastListenerPosition = kPosition;
    float afRotation[9];
    ListenerRotation(pkCamera->GetWorldRightVector(), pkCamera->GetWorldDirection(), pkCamera->GetWorldUpVector(),
                     afRotation);
    GetSndEngine()->SetListener(m_kListener, afRotation, kPosition, kVelocity);
}

// Builds a new string from the shared settings file name on each call.
VeskString CVeskGameObjectCinematicDirector::GetIniFileName() const { return VeskString(INI_FILE_NAME); }
