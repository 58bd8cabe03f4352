/*
 * Runs a race car's detail-level work. The constructor registers the car's named part groups with
 * the base state and leaves out the lamp groups at night. When the camera-distance level changes,
 * the base calls OnLevelChanged, which turns the shared settings' level thresholds into on/off
 * flags. On every culling the base calls UpdatePerCamera, which runs each step at most once per
 * game time by comparing that step's timestamp with the current game time. Shadows update per
 * frame when the graphical part draws shadow maps and per camera otherwise; both paths share one
 * timestamp, so they never run twice for the same time.
 */
#include "game/vehicles/CVehicleUpdateState.h"

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/physics/CGOPhysicalVehicle.h"
#include "game/physics/CPhysicalVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehicleUpdateStateSettings.h"
#include "game/vehicles/graphics/CAnimatableVehiclePartManager.h"
#include "game/vehicles/graphics/CGraphicalDriver.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "shell/CVeskSgApplication.h"

namespace {

// True only for a race level whose time-of-day settings exist and report night; any other level,
// or a null one, counts as day.
bool IsNight(const CVeskGameLevel* pkLevel) {
    const auto* pkRace = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    return pkRace && pkRace->GetTimeOfDaySettings() && pkRace->GetTimeOfDaySettings()->IsNightTime();
}

}  // namespace

CVehicleUpdateState::CVehicleUpdateState(CVehicle* pkVehicle, const CVeskGameObjectDescription& kContext)
    : CVehicleUpdateStateBase(pkVehicle, kContext), m_pkVehicle(pkVehicle) {
    // The description's level is preferred and the vehicle's own level is the fallback; with
    // neither, the car is set up as by day.
    const bool bNight = IsNight(kContext.m_pkLevel ? kContext.m_pkLevel : (pkVehicle ? pkVehicle->GetLevel() : nullptr));
    // The base matches these names case-insensitively against the model's node names when it first
    // collects them. A group is hidden while the level is below its minimum. At LEVEL_LOW (2), for
    // example, the LEVEL_MEDIUM (3) groups are hidden and the LEVEL_LOW ones shown. LEVEL_MIN
    // groups stay shown from LEVEL_MIN up.
    AddNodeCulling("Chrome stuff", LEVEL_MEDIUM);
    AddNodeCulling("L indicator left", LEVEL_MEDIUM);
    AddNodeCulling("L indicator right", LEVEL_MEDIUM);
    // At night the lamps stay on at every distance.
    if (!bNight) {
        AddNodeCulling("L rearlights", LEVEL_MEDIUM);
        AddNodeCulling("L headlights", LEVEL_MEDIUM);
    }
    AddNodeCulling("license plates", LEVEL_MEDIUM);
    AddNodeCulling("Windows", LEVEL_MEDIUM);
    AddNodeCulling("techy textured stuff", LEVEL_LOW);
    AddNodeCulling("Wheel left front", LEVEL_MIN);
    AddNodeCulling("Wheel left rear", LEVEL_MIN);
    AddNodeCulling("Wheel right front", LEVEL_MIN);
    AddNodeCulling("Wheel right rear", LEVEL_MIN);
    AddNodeCulling("textured stuff", LEVEL_LOW);
    AddNodeCulling("Color #1", LEVEL_MIN);
    AddNodeCulling("Color #2", LEVEL_MIN);
}

CVehicleUpdateState::~CVehicleUpdateState() { m_spShadowQuad = nullptr; }

// The count rises before OnVisible, so calls that OnVisible ignores before the first frame are
// still counted.
void CVehicleUpdateState::UpdateDetail(SgCamera* pkCamera) {
    ++m_iDetailSteps;
    OnVisible(m_pkVehicle ? m_pkVehicle->GetNode() : nullptr, pkCamera);
}

// One lighting property not marked as non-shadow-map is enough; with no vehicle, no graphical part
// or no properties the answer is false.
bool CVehicleUpdateState::UsesShadowMaps() const {
    const CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle ? m_pkVehicle->GetGraphicalPart() : nullptr;
    for (int i = 0; pkPart && i < pkPart->GetLightingPropertyCount(); ++i) {
        const CVeskGameObjectLightingProperty* pkProperty = pkPart->GetLightingProperty(i);
        if (pkProperty && !pkProperty->IsNotShadowMap()) return true;
    }
    return false;
}

// Builds the frame info that the per-camera steps pass on, from the times SetFrameTimes stored,
// the vehicle's level and the running application.
CVeskGameFrameInfo CVehicleUpdateState::MakeContext() const {
    CVeskGameFrameInfo kContext;
    kContext.m_fTime = m_fGameTime;
    kContext.m_fFrameStep = m_fFrameTime;
    kContext.m_pkLevel = m_pkVehicle ? m_pkVehicle->GetLevel() : nullptr;
    kContext.m_pkApplication = CVeskSgApplication::GetVeskApplication();
    return kContext;
}

// The flag is set before the search, so the lookup runs only once and a quad missing then stays
// null. The car's node is searched first, then the graphical part's root.
void CVehicleUpdateState::FindShadowQuad() {
    if (m_bShadowQuadSought) return;
    m_bShadowQuadSought = true;
    SgAVObject* pkNode = m_pkVehicle ? m_pkVehicle->GetNode() : nullptr;
    SgAVObject* pkQuad = pkNode ? pkNode->GetObjectByName("shadowquad") : nullptr;
    if (!pkQuad && m_pkVehicle && m_pkVehicle->GetGraphicalPart() && m_pkVehicle->GetGraphicalPart()->GetRoot())
        pkQuad = m_pkVehicle->GetGraphicalPart()->GetRoot()->GetObjectByName("shadowquad");
    m_spShadowQuad = SgDynamicCast<SgNode>(pkQuad);
}

// Each feature is on when the new level reaches its threshold in the shared settings; with an
// effects threshold of 4, level 4 or 5 turns the environment maps on and level 3 turns them off.
// Effects and shadows act only when their flag changes, and the -1 start makes the first call
// always act. The other three flags are only stored, for UpdatePerCamera to read.
void CVehicleUpdateState::OnLevelChanged(int iLevel) {
    const CVehicleUpdateStateSettings& kSettings = CVehicleUpdateStateSettings::Get();
    CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle ? m_pkVehicle->GetGraphicalPart() : nullptr;
    const int iEffects = iLevel >= kSettings.m_iEffects ? 1 : 0;
    if (iEffects != m_iEffects) {
        m_iEffects = iEffects;
        if (pkPart) pkPart->SetEnvMapsEnabled(iEffects == 1);
    }
    const int iShadows = iLevel >= kSettings.m_iShadow ? 1 : 0;
    if (iShadows != m_iShadows) {
        m_iShadows = iShadows;
        // The quad is looked up here as well, because the shadow flag can change before any shadow
        // update has searched for it.
        FindShadowQuad();
        if (m_spShadowQuad) m_spShadowQuad->SetAppCulled(iShadows == 0);
    }
    m_iLighting = iLevel >= kSettings.m_iLighting ? 1 : 0;
    m_iNewSkidMarks = iLevel >= kSettings.m_iSkidMarkNew ? 1 : 0;
    m_iLightUpdates = iLevel >= kSettings.m_iUpdateLights ? 1 : 0;
}

void CVehicleUpdateState::UpdatePerFrame(const CVeskGameFrameInfo& kInfo) {
    // Only shadow-mapped cars get their shadows here; the others get them per camera. The shared
    // m_fShadowTime keeps the two paths from updating twice for one game time.
    if (!UsesShadowMaps() || m_iShadows != 1 || m_fGameTime == m_fShadowTime) return;
    m_fShadowTime = m_fGameTime;
    FindShadowQuad();
    UpdateShadows(kInfo);
}

void CVehicleUpdateState::UpdatePerCamera(SgAVObject*, SgCamera* pkCamera) {
    CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle ? m_pkVehicle->GetGraphicalPart() : nullptr;
    if (!m_pkVehicle) return;
    const CVehicleUpdateStateSettings& kSettings = CVehicleUpdateStateSettings::Get();
    const CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    const CVeskGameFrameInfo kContext = MakeContext();
    // Each step below compares its own timestamp with this game time and stores the time when it
    // runs, so a second camera in the same frame skips the step. The -1 start makes each step run
    // on its first chance.
    const float fNow = m_fGameTime;
    const int iLevel = m_iDetailLevel;
    const bool bShadowMaps = UsesShadowMaps();

    // Without shadow maps the car's node is refreshed on every camera, with no timestamp guard.
    if (!bShadowMaps) UpdateNode();
    if (iLevel >= kSettings.m_iUpdateWheels && fNow != m_fWheelsTime) {
        m_fWheelsTime = fNow;
        PlaceWheels(kContext);
    }
    // The -1 test lights the car once even while the lighting flag is off.
    if ((m_iLighting == 1 && fNow != m_fLightingTime) || m_fLightingTime == -1.0f) {
        m_fLightingTime = fNow;
        UpdateLighting(kContext);
    }
    // Skid marks: new ones only near the camera; farther away the marks already laid go on while
    // their level allows, and end otherwise.
    if (fNow != m_fSkidTime) {
        // The returned wheel count drives the next call. Once it reaches 0 with new marks off,
        // UpdateSkidMarks is no longer called and m_fSkidTime keeps its last value.
        if (m_iNewSkidMarks == 1) {
            m_fSkidTime = fNow;
            m_iSkidWheels = UpdateSkidMarks(kContext, 2);
        } else if (m_iSkidWheels > 0) {
            m_fSkidTime = fNow;
            m_iSkidWheels = UpdateSkidMarks(kContext, iLevel >= kSettings.m_iSkidMarkExisting ? 1 : 0);
        }
    }
    if (m_iLightUpdates == 1 && fNow != m_fLightsTime && kOptions.m_bVehicleLights) {
        m_fLightsTime = fNow;
        UpdateLights();
    }
    // The driver figure is drawn on each camera from the driver threshold up. Its full update runs
    // once per game time, from a threshold that may differ, and RenderDriver is passed true when
    // that update did not run in this call.
    if (iLevel >= kSettings.m_iDriver && pkPart && pkPart->GetDriver()) {
        bool bFullDone = false;
        if (iLevel >= kSettings.m_iUpdateDriver && fNow != m_fDriverTime) {
            m_fDriverTime = fNow;
            UpdateDriver(kContext);
            bFullDone = true;
        }
        RenderDriver(kContext, pkCamera, !bFullDone);
    }
    if (fNow != m_fHullTime) {
        m_fHullTime = fNow;
        UpdateEffectHull(kContext);
    }
    // The part manager keeps its own last time, so parts already advanced to this time are not
    // advanced again.
    if (pkPart && pkPart->GetPartManager() && pkPart->GetPartManager()->GetLastTime() != fNow) AdvanceParts();
    if (!bShadowMaps && m_iShadows == 1 && fNow != m_fShadowTime) {
        m_fShadowTime = fNow;
        FindShadowQuad();
        UpdateShadows(kContext);
    }
    // The probe needs the level's visibility manager, which ProbeSurfaces uses without checking
    // it.
    const CVeskGameLevel* pkLevel = m_pkVehicle->GetLevel();
    if (kOptions.m_bSurfaceDetection && pkLevel && pkLevel->GetVizMgr() && fNow != m_fProbeTime) {
        m_fProbeTime = fNow;
        ProbeSurfaces();
    }
}

void CVehicleUpdateState::UpdateNode() {
    if (SgAVObject* pkNode = m_pkVehicle->GetNode()) pkNode->Update(SgAVObject::NO_CONTROLLER_TIME, true);
}

void CVehicleUpdateState::PlaceWheels(const CVeskGameFrameInfo& kContext) {
    CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle->GetGraphicalPart();
    const CGOPhysicalVehicle* pkPhysics = m_pkVehicle->GetPhysicsPart();
    CPhysicalVehicle* pkCar = pkPhysics ? pkPhysics->GetPhysicalVehicle() : nullptr;
    const SgAVObject* pkNode = m_pkVehicle->GetNode();
    if (!pkPart || !pkCar || !pkNode) return;
    // The physics wheels are in world units; the graphical ones hang in the chassis frame.
    const SgMatrix3 kInverse = pkNode->GetWorldRotate().Transpose();
    // Each graphical wheel is matched to the physics wheel at the same position; a wheel with no
    // physics info is left where it is.
    for (CGraphicalWheel& kWheel : pkPart->GetWheels()) {
        if (CWheelInfo* pkWheel = pkCar->GetWheelInfo(kWheel.GetPosition()))
            kWheel.Place(pkNode->GetWorldTranslate(), SgPoint3(0, 0, 0), kInverse, pkWheel, kContext.m_fFrameStep);
    }
}

void CVehicleUpdateState::UpdateLighting(const CVeskGameFrameInfo& kContext) {
    if (CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle->GetGraphicalPart()) pkPart->UpdateLighting(kContext, true);
}

// Returns 0 without an effect or a graphical part, which also ends the fading of existing marks in
// UpdatePerCamera.
int CVehicleUpdateState::UpdateSkidMarks(const CVeskGameFrameInfo& kContext, int iMode) {
    CVehicleEffect* pkEffect = m_pkVehicle->GetVehicleEffect();
    CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle->GetGraphicalPart();
    if (!pkEffect || !pkPart) return 0;
    return pkEffect->UpdateWheels(kContext, m_pkVehicle, iMode, pkPart->GetTireSettings());
}

void CVehicleUpdateState::UpdateLights() {
    CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle->GetGraphicalPart();
    if (!pkPart) return;
    // The raw inputs are copied into a driving state only when the part's lamps follow driving;
    // the lamps are updated either way.
    if (pkPart->LightsFollowDrivingState()) {
        const CVehicleRawInputs& kInputs = m_pkVehicle->GetRawInputs();
        CGraphicalVehicleDrivingState kState;
        kState.m_fBrake = kInputs.m_fBrake;
        kState.m_bHeadlight = kInputs.m_ucHeadlights != 0;
        kState.m_bSiren = kInputs.m_ucSiren != 0;
        kState.m_iDriveDirection = kInputs.m_iGear;
        pkPart->SetLightInputs(kState);
    }
    pkPart->UpdateLights();
}

// Relies on UpdatePerCamera having checked the graphical part and its driver; RenderDriver relies
// on the same check.
void CVehicleUpdateState::UpdateDriver(const CVeskGameFrameInfo& kContext) {
    m_pkVehicle->GetGraphicalPart()->GetDriver()->Update(kContext.m_fFrameStep, m_pkVehicle);
}

void CVehicleUpdateState::RenderDriver(const CVeskGameFrameInfo& kContext, SgCamera* pkCamera, bool bFullNotDone) {
    m_pkVehicle->GetGraphicalPart()->GetDriver()->Render(kContext.m_fFrameStep, m_pkVehicle, pkCamera, bFullNotDone);
}

void CVehicleUpdateState::UpdateEffectHull(const CVeskGameFrameInfo& kContext) {
    if (CVehicleEffectHull* pkHull = m_pkVehicle->GetEffectHull()) pkHull->Update(kContext);
}

// Called only after UpdatePerCamera found the part manager; it moves the manager to the current
// game time.
void CVehicleUpdateState::AdvanceParts() { m_pkVehicle->GetGraphicalPart()->GetPartManager()->AdvanceTo(m_fGameTime); }

void CVehicleUpdateState::UpdateShadows(const CVeskGameFrameInfo& kContext) {
    if (CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle->GetGraphicalPart()) pkPart->UpdateShadows(true, kContext);
}

void CVehicleUpdateState::ProbeSurfaces() {
    CVeskGameObjectGraphicalVehicle* pkPart = m_pkVehicle->GetGraphicalPart();
    CVeskGameLevelVizMgr* pkViz = m_pkVehicle->GetLevel()->GetVizMgr();
    if (!pkPart) return;
    // The flags are worked out whole and then set, so that only a real change marks the
    // surface state changed.
    bool abWater[4] = {}, abGrass[4] = {}, abDust[4] = {}, abTarmac[4] = {};
    for (const CGraphicalWheel& kWheel : pkPart->GetWheels()) {
        const int w = kWheel.GetPosition();
        // Only rear wheels that have a node are probed, so all four flags of the other wheels stay
        // false.
        if ((w != LEFT_REAR && w != RIGHT_REAR) || !kWheel.GetNode()) continue;
        const SgPoint3& kAt = kWheel.GetNode()->GetWorldTranslate();
        SgPoint3 kHit = kAt;
        SgPoint3 kNormal(0, 0, 1);
        unsigned char ucKind = 0;
        // A failed query, or a hit more than 200 units away (the square root of
        // SURFACE_HIT_RANGE_SQUARED), counts as kind 0. Kind 0, like any unknown kind, falls to
        // the default case and marks tarmac.
        if (!pkViz->QuerySurface(kAt, &kHit, &ucKind, &kNormal, m_pkVehicle) ||
            (kHit - kAt).SqrLength() > SURFACE_HIT_RANGE_SQUARED)
            ucKind = 0;
        switch (ucKind) {
            case CVeskGameLevelVizMgr::SURFACE_WATER: abWater[w] = true; break;
            case CVeskGameLevelVizMgr::SURFACE_GRASS: abGrass[w] = true; break;
            case CVeskGameLevelVizMgr::SURFACE_DUST: abDust[w] = true; break;
            default: abTarmac[w] = true; break;
        }
    }
    for (int w = 0; w < 4; ++w) {
        pkPart->SetInWater(w, abWater[w]);
        pkPart->SetOnGrass(w, abGrass[w]);
        pkPart->SetOnDust(w, abDust[w]);
        pkPart->SetOnTarmac(w, abTarmac[w]);
    }
}
