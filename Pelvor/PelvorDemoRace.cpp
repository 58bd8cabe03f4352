/*
 * Loads a track scene into a race level and drives a camera at a fixed speed around the loop of
 * the track's waypoints, for a demo that needs no player. Load builds the level and its object
 * types, reads the track settings, creates the objects, attaches a race-mode chunk visibility
 * manager, and records the waypoint ring with running distances. It then sets up the camera and,
 * if the track has one, a sky box. Each Update adds one fixed step to the time, updates the level
 * and places the camera through RingPointAt. Render, Update and DescribeFrame first check IsLoaded
 * and then use what Load set up.
 */
#include "Pelvor/PelvorDemoRace.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Pelvor/PelvorTrackSettings.h"
#include "game/props/CAppGOESpawnPointType.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "game/props/CAppTriggerInformant.h"
#include "game/props/CEnvironmentalSoundTrigger.h"
#include "game/props/CGOLanternType.h"
#include "game/props/CGOTimeControllerAnimationType.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/props/CVeskGameObjectPlaceHolderType.h"
#include "game/props/CVeskGameObjectSPOSimWait.h"
#include "game/props/CVeskGameObjectSPOStartEnd.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/world/CVeskGameObjectSkyBoxType.h"
#include "game/world/CVeskGameObjectSunType.h"
#include "game/props/CVeskGameObjectTriggerType.h"
#include "game/props/CVeskGameObjectTwoWayArrowType.h"
#include "game/props/CVeskGameObjectWaterType.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"
#include "game/props/CVeskGameObjectWithVehiclePhysicsWheelType.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/props/CVeskRaceGameObjectAnimationType.h"
#include "game/props/CVGOTriggerVehicleRespawn.h"
#include "game/props/CVGOTriggerVehicleSurface.h"
#include "game/track/CVeskWaypointSystem.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

PelvorDemoRace::~PelvorDemoRace() {
    // The level's objects and manager go before the camera that drew them.
    if (m_spLevel.Get()) m_spLevel->SetVizMgr(nullptr, nullptr);
    m_kSkyBox = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_spVizMgr = nullptr;
    m_spLevel = nullptr;
    m_spCamera = nullptr;
}

// Load passes a step of 0; Update and Render pass kFrameStep. The time is the sum of every step
// Update has added so far.
CVeskGameFrameInfo PelvorDemoRace::FrameInfo(float fStep) const {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fTime = m_fTime;
    kInfo.m_fFrameStep = fStep;
    kInfo.m_pkApplication = m_pkApplication;
    kInfo.m_pkLevel = m_spLevel.Get();
    return kInfo;
}

// Returns false only when the scene fails to load, with the reason left in kError. A track INI
// that does not open leaves spTrackIni null, and RegisterRaceTypes, PelvorLoadTrackSettings and
// the sky settings are all handed that null.
bool PelvorDemoRace::Load(CVeskSgApplication* pkApplication, const char* pcScenePath, const char* pcIniPath,
                          SgRenderer* pkRenderer, VeskString& kError) {
    m_pkApplication = pkApplication;
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    if (!spScene->Load(pcScenePath, kError, true)) return false;

    // m_spLevel owns the level; the raw pointer is kept because PelvorLoadTrackSettings takes the
    // race level type.
    CRaceGameLevel* pkLevel = new CRaceGameLevel(nullptr);
    m_spLevel = pkLevel;
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    CVeskIniFileSystem::OpenRef(spTrackIni, pcIniPath);
    // The framework's types that exist so far, and the chunk delimiter.
    m_spLevel->RegisterObjectType(new CVeskGameObjectWithPhysicsType);
    m_spLevel->RegisterObjectType(new CVeskGameObjectWithVehiclePhysicsWheelType);
    m_spLevel->RegisterObjectType(new CVeskRaceChunkDelimiterType);
    m_spLevel->RegisterObjectType(new CVeskGameObjectPlaceHolderType);
    m_spLevel->RegisterObjectType(new CVeskGameObjectCoronaType);
    m_spLevel->RegisterObjectType(new CVeskGameObjectSunType);
    // The raw pointer outlives registration so the sky settings can be read into it and its sky
    // scene checked once the objects exist.
    auto* pkSkyType = new CVeskGameObjectSkyBoxType(VeskString());
    m_spLevel->RegisterObjectType(pkSkyType);
    RegisterRaceTypes(*m_spLevel, pkApplication, spTrackIni.Get());
    m_spLevel->SetScene(spScene.Get());
    const CVeskGameFrameInfo kInfo = FrameInfo(0.0f);
    // The day's settings, before the types start and the objects read their node texts.
    CVeskRCPtr<CShadowSkin> spSkin = PelvorLoadTrackSettings(*pkLevel, spTrackIni.Get(), kTimeOfDay, kInfo);
    if (spTrackIni.Get())
        pkSkyType->ReadSkyBoxSettings(
            spTrackIni->GetOrAddSection(PelvorChooseTrackSections(kTimeOfDay).pcTimeOfDay), true);
    m_spLevel->InitializeTypes(kInfo);

    CVeskGameLevelStateCreateObjects kCreate(m_spLevel.Get());
    CVeskArray<VeskString> kOrder;
    kOrder.Add(VeskString("Physics"));
    kCreate.SetCreationOrder(kOrder);
    kCreate.CreateAllNow(kInfo);
    m_spLevel->FinishObjectCreation(kInfo);

    // The manager is attached to the level before Finish is called. The shadow skin from the track
    // settings is set only if one was loaded, and the local reference is then dropped.
    CVeskRaceChunkVizMgrParams kParams;
    kParams.m_bRaceMode = true;
    m_spVizMgr = new CVeskRaceChunkVizMgr(kParams);
    m_spVizMgr->SetIniName(pcIniPath);
    m_spLevel->SetVizMgr(m_spVizMgr.Get(), &kInfo);
    m_spVizMgr->Finish();
    if (spSkin.Get()) m_spVizMgr->SetShadowSkin(spSkin);
    spSkin = nullptr;
    m_spLevel->SetPhysicsRunning(true);
    m_spCameraInfo = new CVeskRaceGameObjectVizInfo;

    // The ring the camera drives: the waypoints from the first along their next links.
    CVeskWaypointSystem* pkWaypoints = m_spLevel->GetWaypointSystem();
    // A level with no waypoint system or no waypoints leaves the ring empty and the camera at the
    // origin.
    const CVeskGameObjectWaypoint* pkFirst = pkWaypoints && pkWaypoints->GetWaypointCount() > 0 ? pkWaypoints->GetWaypoint(0) : nullptr;
    const CVeskGameObjectWaypoint* pkWaypoint = pkFirst;
    // Following m_pkNext stops at a null link, after as many steps as there are waypoints, or on
    // coming back to the first one. Each point is stored with its distance along the path from
    // point 0. For example, points (0,0), (3,0) and (3,4) get distances 0, 3 and 7.
    for (int i = 0; pkWaypoint && i < pkWaypoints->GetWaypointCount(); ++i) {
        if (m_kRing.GetCount() > 0) m_fRingLength += (pkWaypoint->m_kPosition - m_kRing[m_kRing.GetCount() - 1]).Length();
        m_kRing.Add(pkWaypoint->m_kPosition);
        m_kRingDistance.Add(m_fRingLength);
        pkWaypoint = pkWaypoint->m_pkNext;
        if (pkWaypoint == pkFirst) break;
    }
    // Closing segment back to point 0. For the example the length becomes 7 + 5 = 12, and a single
    // point leaves it at 0.
    if (m_kRing.GetCount() > 1) m_fRingLength += (m_kRing[0] - m_kRing[m_kRing.GetCount() - 1]).Length();

    m_spCamera = new SgCamera;
    // The near plane is 1 wide and 0.75 high, a 4:3 view, with the far plane at 3000.
    m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
    m_spCamera->SetRenderer(pkRenderer);
    m_spCamera->SetScene(spScene->GetRoot());
    // The sky is drawn by the race before the world, not by the level after it.
    if (pkSkyType->GetSkyScene()) {
        m_kSkyBox = CreateSkyBoxObject(kInfo);
        if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) {
            // The sky box is still added to the level so it gets level updates. Its sky camera
            // takes the renderer and the main camera's side planes, so both project the same field
            // of view.
            pkSkyBox->SetRenderable(false);
            m_spLevel->AddObject(pkSkyBox);
            if (pkSkyBox->GetSkyCamera()) pkSkyBox->GetSkyCamera()->GetCamera()->SetRenderer(pkRenderer);
            const SgFrustum& kFrustum = m_spCamera->GetFrustum();
            pkSkyBox->SetSkyCameraFrustum(kFrustum.m_fLeft, kFrustum.m_fRight, kFrustum.m_fTop, kFrustum.m_fBottom);
        }
    }
    // Places the camera at time 0 so a Render before the first Update has a pose.
    PlaceCamera();
    return true;
}

void PelvorDemoRace::RegisterRaceTypes(CVeskGameLevel& kLevel, CVeskSgApplication* pkApplication,
                                       CVeskIniFile* pkTrackIni) {
    // Read from the "WaypointSystem" section with a default of false. The two-way arrow type is
    // given the inverse value.
    const bool bFlipRoadSide =
        pkTrackIni && pkTrackIni->GetOrAddSection("WaypointSystem")->GetBoolOrAdd("FlipRoadSide", false);
    // Props never collide with each other; a prop hit twice passes through until it rests, and
    // may vanish at once while nobody sees it.
    CDedicatedRemovalProfile kDefaults;
    kDefaults.m_iMaxCollisionsWithVehicles = 1;
    kDefaults.m_bAllowAggressiveRemoval = true;
    auto* pkProps = new CAppGameObjectDedicatedType(new CAppTriggerInformant, &kDefaults);
    // Movable props get a group bit from CVeskGameObjectPhysics for their mask. Modifiers are
    // loaded from the application INI only when an application is given, and then from the track
    // INI.
    pkProps->m_uiMovableGroupMask = CVeskGameObjectPhysics::AllocateGroupBit();
    if (pkApplication) pkProps->LoadModifiers(pkApplication->GetApplicationIni());
    pkProps->LoadModifiers(pkTrackIni);
    kLevel.RegisterObjectType(pkProps);
    kLevel.RegisterObjectType(new CAppGOESpawnPointType(kSpawnKinds));
    kLevel.RegisterObjectType(new CVeskGameObjectIntroCameraAnimationType);
    kLevel.RegisterObjectType(new CVeskGameObjectSPOStartEndType);
    kLevel.RegisterObjectType(new CVeskGameObjectSPOSimWaitType);
    kLevel.RegisterObjectType(new CVeskGameObjectTriggerType);
    kLevel.RegisterObjectType(new CVeskGameObjectWaterType);
    kLevel.RegisterObjectType(new CVeskRaceGameObjectAnimationType);
    kLevel.RegisterObjectType(new CGOLanternType);
    kLevel.RegisterObjectType(new CGOTimeControllerAnimationType);
    kLevel.RegisterObjectType(new CVGOTriggerVehicleRespawnType);
    kLevel.RegisterObjectType(new CVGOTriggerVehicleSurfaceType);
    kLevel.RegisterObjectType(new CEnvironmentalSoundTriggerType);
    kLevel.RegisterObjectType(new CVeskGameObjectTwoWayArrowType(!bFlipRoadSide));
}

CVeskGameObjectSkyBox* PelvorDemoRace::GetSkyBox() const {
    return static_cast<CVeskGameObjectSkyBox*>(m_kSkyBox.Get());
}

// Wraps the distance into [0, ring length) and finds the first segment whose end distance reaches
// it. It then interpolates along that segment, and the last segment runs from the last point back
// to point 0. With the example ring of length 12, a distance of 25 wraps to 1, which gives (1,0).
// A distance of -2 becomes 10, the last segment from 7 to 12, at 3/5 of the way from (3,4) to
// (0,0), which gives (1.2,1.6).
SgPoint3 PelvorDemoRace::RingPointAt(float fDistance) const {
    const int iCount = m_kRing.GetCount();
    if (iCount == 0) return SgPoint3(0.0f, 0.0f, 0.0f);
    // The negated comparison also sends a NaN length to the first point.
    if (iCount == 1 || !(m_fRingLength > 0.0f)) return m_kRing[0];
    float fAlong = std::fmod(fDistance, m_fRingLength);
    if (fAlong < 0.0f) fAlong += m_fRingLength;
    for (int i = 0; i < iCount; ++i) {
        const float fStart = m_kRingDistance[i];
        const float fEnd = i + 1 < iCount ? m_kRingDistance[i + 1] : m_fRingLength;
        if (fAlong <= fEnd || i + 1 == iCount) {
            // Duplicate waypoints make a zero-length segment; the fraction is then 0 instead of a
            // division by zero.
            const float fPart = fEnd > fStart ? (fAlong - fStart) / (fEnd - fStart) : 0.0f;
            const SgPoint3& kFrom = m_kRing[i];
            const SgPoint3& kTo = m_kRing[(i + 1) % iCount];
            return kFrom + (kTo - kFrom) * fPart;
        }
    }
    return m_kRing[0];
}

// The camera rides kCameraHeight above the ring point at time times kCameraSpeed and looks at the
// point kLookAhead further on. A direction shorter than 1e-6, as on a ring of one point, falls
// back to +X. Right is the direction crossed with Z-up, and up is right crossed with the
// direction. The columns are then forward, up and right. The sky camera takes only the rotation.
void PelvorDemoRace::PlaceCamera() {
    const float fTravelled = m_fTime * kCameraSpeed;
    const SgPoint3 kPosition = RingPointAt(fTravelled) + SgPoint3(0.0f, 0.0f, kCameraHeight);
    SgPoint3 kDirection = RingPointAt(fTravelled + kLookAhead) - kPosition;
    if (!(kDirection.Length() > 1e-6f)) kDirection = SgPoint3(1.0f, 0.0f, 0.0f);
    kDirection.Unitize();
    SgPoint3 kRight = kDirection.UnitCross(SgPoint3(0.0f, 0.0f, 1.0f));
    const SgPoint3 kUp = kRight.UnitCross(kDirection);
    SgMatrix3 kRotate;
    kRotate.SetCols(kDirection, kUp, kRight);
    m_spCamera->SetRotate(kRotate);
    m_spCamera->SetTranslate(kPosition);
    m_spCamera->Update(m_fTime);
    if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) pkSkyBox->SetSkyCameraRotation(kRotate);
}

// Time moves by the fixed step on each call, not by the clock, so each frame's camera pose depends
// only on the frame count. The level is updated before the camera is placed.
void PelvorDemoRace::Update() {
    if (!IsLoaded()) return;
    ++m_iFrame;
    m_fTime += kFrameStep;
    m_spLevel->Update(FrameInfo(kFrameStep));
    PlaceCamera();
}

void PelvorDemoRace::Render() {
    if (!IsLoaded()) return;
    const CVeskGameFrameInfo kInfo = FrameInfo(kFrameStep);
    if (CVeskGameObjectSkyBox* pkSkyBox = GetSkyBox()) pkSkyBox->Render(kInfo, 0);
    // Chunks are culled for the camera, prepared and drawn, and then the level's passes 0 and 1
    // are drawn over them.
    m_spVizMgr->CullForCamera(m_spCamera, m_spCameraInfo.Get(), &kInfo);
    m_spVizMgr->PrepareCamera(m_spCamera, &kInfo);
    m_spVizMgr->RenderForCamera(m_spCamera, &kInfo);
    m_spLevel->Render(kInfo, 0);
    m_spLevel->Render(kInfo, 1);
}

VeskString PelvorDemoRace::DescribeFrame() const {
    if (!IsLoaded()) return VeskString("track not loaded");
    // Counts the chunks whose hidden flag is clear and reports them with the total chunk count,
    // the frame count and the batch triangle count.
    const CVeskRaceChunkSystem* pkSystem = m_spVizMgr->GetChunkSystem();
    int iShown = 0;
    for (int i = 0; i < pkSystem->GetChunkCount(); ++i)
        if (!pkSystem->GetChunk(i)->m_bHidden) ++iShown;
    return VeskString::Format("track frame %d: chunks shown %d of %d, batch triangles %d", m_iFrame, iShown,
                              pkSystem->GetChunkCount(), pkSystem->GetBatchStatistics().m_iTriangles);
}
