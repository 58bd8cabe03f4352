/*
 * Loads a track level through CAppGameCtrl1PlayerRace's loading steps, then builds a camera that
 * follows the waypoint ring and a sky box drawn ahead of the world. Update and Render do nothing
 * until Load has succeeded, because both return early while m_spLevel is null. Update advances
 * m_fTime by the fixed kFrameStep, and PlaceCamera turns that time into a distance along the ring.
 * RingPointAt interpolates between the ring points using the distances from the first point that
 * Load collected. The destructor takes things down in reverse: first the level's manager, then the
 * sky, the level and the controller, and the camera last.
 */
#include "tests/tools/DemoTrackRace.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "game/race/CAppLevel.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

DemoTrackRace::~DemoTrackRace() {
    // The level's objects and manager go before the camera that drew them.
    if (m_spLevel.Get()) m_spLevel->SetVizMgr(nullptr, nullptr);
    m_kSkyBox = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_spVizMgr = nullptr;
    m_spLevel = nullptr;
    // Shutdown and ReleaseLevel run only when Load kept the controller. A failed Load has already
    // released it and cleared the pointer.
    if (m_spController.IsValid()) {
        m_spController->Shutdown();
        m_spController->ReleaseLevel();
    }
    m_spController = nullptr;
    m_spCamera = nullptr;
}

// Every frame info carries the fixed step and the running time, so the update and the render of a
// given frame see the same values.
CVeskGameFrameInfo DemoTrackRace::FrameInfo(float fStep) const {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fTime = m_fTime;
    kInfo.m_fFrameStep = fStep;
    kInfo.m_pkApplication = m_pkApplication;
    kInfo.m_pkLevel = m_spLevel.Get();
    return kInfo;
}

bool DemoTrackRace::Load(CVeskSgApplication* pkApplication, const char* pcScenePath, const char* pcIniPath,
                          SgRenderer* pkRenderer, VeskString& kError) {
    m_pkApplication = pkApplication;
    // The run settings are changed before the controller is made, so its loading steps read the
    // kTimeOfDay sections with no traffic. Without run settings, the data manager's values stand.
    if (CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings()) {
        pkSettings->m_iTimeOfDay = kTimeOfDay;
        pkSettings->m_byTraffic = 0;
    }
    m_spController = new CAppGameCtrl1PlayerRace;
    m_spController->SetTrackFiles(pcIniPath, pcScenePath);
    // The load sub-state's order, one step after the other.
    while (m_spController->LoadLevelStep()) {
    }
    m_spController->LoadSound();
    m_spController->LoadTrackSettings();
    CAppLevel* pkLevel = m_spController->GetAppLevel();
    // A level with no scene or no scene root counts as a failed load. The controller is released
    // and cleared, m_spLevel stays null, and IsLoaded stays false.
    if (!pkLevel || !pkLevel->GetScene() || !pkLevel->GetScene()->GetRoot()) {
        kError = VeskString::Format("the track scene \"%s\" did not load", pcScenePath ? pcScenePath : "");
        m_spController->ReleaseLevel();
        m_spController = nullptr;
        return false;
    }
    m_spLevel = pkLevel;
    m_spController->Preload();
    const CVeskGameFrameInfo kInfo = m_spController->ClockFrameInfo();
    // All objects are created at once rather than over several frames, with the "Physics" types
    // first. The level is finished only after every object exists.
    CVeskGameLevelStateCreateObjects kCreate(pkLevel);
    CVeskArray<VeskString> kOrder;
    kOrder.Add(VeskString("Physics"));
    kCreate.SetCreationOrder(kOrder);
    kCreate.CreateAllNow(kInfo);
    pkLevel->FinishObjectCreation(kInfo);
    m_spController->CreatePlayers();
    m_spController->CreateVisibility();
    m_spController->FinishLoading();
    m_spVizMgr = static_cast<CVeskRaceChunkVizMgr*>(pkLevel->GetVizMgr());
    // The race's intro starts the physics.
    pkLevel->SetPhysicsRunning(true);
    auto* pkSkyType = static_cast<CVeskGameObjectSkyBoxType*>(pkLevel->FindObjectType(CVeskGameObjectSkyBoxType::TYPE_NAME));
    m_spCameraInfo = new CVeskRaceGameObjectVizInfo;

    // The ring the camera drives: the waypoints from the first along their next links.
    CVeskWaypointSystem* pkWaypoints = m_spLevel->GetWaypointSystem();
    // An empty waypoint system leaves the ring empty. RingPointAt then returns the origin, and the
    // camera sits kCameraHeight above it.
    const CVeskGameObjectWaypoint* pkFirst = pkWaypoints && pkWaypoints->GetWaypointCount() > 0 ? pkWaypoints->GetWaypoint(0) : nullptr;
    const CVeskGameObjectWaypoint* pkWaypoint = pkFirst;
    for (int i = 0; pkWaypoint && i < pkWaypoints->GetWaypointCount(); ++i) {
        // m_kRingDistance holds each point's distance from the first point. For three points at x
        // = 0, 10 and 30 it holds 0, 10 and 30.
        if (m_kRing.GetCount() > 0) m_fRingLength += (pkWaypoint->m_kPosition - m_kRing[m_kRing.GetCount() - 1]).Length();
        m_kRing.Add(pkWaypoint->m_kPosition);
        m_kRingDistance.Add(m_fRingLength);
        pkWaypoint = pkWaypoint->m_pkNext;
        // The walk stops when it comes back to the first waypoint, or after as many steps as there
        // are waypoints. So a chain that never loops back to the first waypoint still ends.
        if (pkWaypoint == pkFirst) break;
    }
    // The closing leg back to the first point adds to the length but gets no entry of its own. In
    // the example above the length becomes 30 + 30 = 60.
    if (m_kRing.GetCount() > 1) m_fRingLength += (m_kRing[0] - m_kRing[m_kRing.GetCount() - 1]).Length();

    m_spCamera = new SgCamera;
    // Sides of ±0.5 against ±0.375 give a 4:3 width to height, with the near plane at 1 and the
    // far plane at 3000.
    m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
    m_spCamera->SetRenderer(pkRenderer);
    m_spCamera->SetScene(pkLevel->GetScene()->GetRoot());
    // The sky is drawn by the race before the world, not by the level after it.
    if (pkSkyType && pkSkyType->GetSkyScene()) {
        m_kSkyBox = CreateSkyBoxObject(kInfo);
        if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) {
            // The level's own render passes leave the sky out; Render draws it itself.
            pkSkyBox->SetRenderable(false);
            m_spLevel->AddObject(pkSkyBox);
            if (pkSkyBox->GetSkyCamera()) pkSkyBox->GetSkyCamera()->GetCamera()->SetRenderer(pkRenderer);
            const SgFrustum& kFrustum = m_spCamera->GetFrustum();
            // The sky camera gets the main camera's frustum sides, so the sky's view covers the
            // same angles as the world's.
            pkSkyBox->SetSkyCameraFrustum(kFrustum.m_fLeft, kFrustum.m_fRight, kFrustum.m_fTop, kFrustum.m_fBottom);
        }
    }
    PlaceCamera();
    return true;
}

CVeskGameObjectSkyBox* DemoTrackRace::GetSkyBox() const {
    return static_cast<CVeskGameObjectSkyBox*>(m_kSkyBox.Get());
}

SgPoint3 DemoTrackRace::RingPointAt(float fDistance) const {
    const int iCount = m_kRing.GetCount();
    if (iCount == 0) return SgPoint3(0.0f, 0.0f, 0.0f);
    // A length that is zero or not a number fails the test, so the first point is returned and
    // fmod is never called with it.
    if (iCount == 1 || !(m_fRingLength > 0.0f)) return m_kRing[0];
    // Distances wrap to within one lap, and negative ones count back from the end. With a length
    // of 60, 70 becomes 10 and -10 becomes 50.
    float fAlong = std::fmod(fDistance, m_fRingLength);
    if (fAlong < 0.0f) fAlong += m_fRingLength;
    for (int i = 0; i < iCount; ++i) {
        const float fStart = m_kRingDistance[i];
        const float fEnd = i + 1 < iCount ? m_kRingDistance[i + 1] : m_fRingLength;
        // The last segment is the closing leg back to the first point, which is why kTo wraps with
        // the modulo. In the example, 50 falls in segment i = 2, running from 30 to 60. The part
        // is 20/30, which gives x = 30 + (0 - 30) * 2/3 = 10.
        if (fAlong <= fEnd || i + 1 == iCount) {
            // Two waypoints at the same distance make a zero-length segment; a part of 0 avoids
            // dividing by zero.
            const float fPart = fEnd > fStart ? (fAlong - fStart) / (fEnd - fStart) : 0.0f;
            const SgPoint3& kFrom = m_kRing[i];
            const SgPoint3& kTo = m_kRing[(i + 1) % iCount];
            return kFrom + (kTo - kFrom) * fPart;
        }
    }
    return m_kRing[0];
}

void DemoTrackRace::PlaceCamera() {
    // At 80 units per second and 0.04 s per frame, the camera moves 3.2 units along the ring each
    // frame.
    const float fTravelled = m_fTime * kCameraSpeed;
    const SgPoint3 kPosition = RingPointAt(fTravelled) + SgPoint3(0.0f, 0.0f, kCameraHeight);
    // The direction runs from the raised camera to the ring point kLookAhead further on, at road
    // height, so the view tilts slightly downward.
    SgPoint3 kDirection = RingPointAt(fTravelled + kLookAhead) - kPosition;
    // A vanishing direction, as on an empty or one-point ring, falls back to +x so that Unitize
    // and the cross products have something to work on.
    if (!(kDirection.Length() > 1e-6f)) kDirection = SgPoint3(1.0f, 0.0f, 0.0f);
    kDirection.Unitize();
    SgPoint3 kRight = kDirection.UnitCross(SgPoint3(0.0f, 0.0f, 1.0f));
    const SgPoint3 kUp = kRight.UnitCross(kDirection);
    SgMatrix3 kRotate;
    // The columns are forward, up and right, in that order. The sky camera is given the same
    // matrix below, so the sky turns with the view.
    kRotate.SetCols(kDirection, kUp, kRight);
    m_spCamera->SetRotate(kRotate);
    m_spCamera->SetTranslate(kPosition);
    m_spCamera->Update(m_fTime);
    if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) pkSkyBox->SetSkyCameraRotation(kRotate);
}

void DemoTrackRace::Update() {
    if (!IsLoaded()) return;
    // The frame counter and the time advance before the level's update, so frame 1 is updated at
    // time 0.04.
    ++m_iFrame;
    m_fTime += kFrameStep;
    m_spLevel->Update(FrameInfo(kFrameStep));
    PlaceCamera();
}

void DemoTrackRace::Render() {
    if (!IsLoaded()) return;
    // Render does not advance the time, so rendering twice between updates draws the same frame.
    const CVeskGameFrameInfo kInfo = FrameInfo(kFrameStep);
    if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) pkSkyBox->Render(kInfo, 0);
    m_spVizMgr->CullForCamera(m_spCamera, m_spCameraInfo.Get(), &kInfo);
    m_spVizMgr->PrepareCamera(m_spCamera, &kInfo);
    m_spVizMgr->RenderForCamera(m_spCamera, &kInfo);
    m_spLevel->Render(kInfo, 0);
    m_spLevel->Render(kInfo, 1);
}
