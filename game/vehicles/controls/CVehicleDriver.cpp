/*
 * Holds one driver's controller and a reference to the vehicle that controller drives, and keeps
 * the vehicle's back pointer to its driver in step whenever the controller changes. Update stops a
 * disabled car with straight wheels. Otherwise it runs the stuck timers, picks the race phase in a
 * fixed order of priority and calls that phase's hook. It always then runs the controller
 * strategy, followed by any linked object. The driver also owns a list of pursuer places, four
 * fixed ones made in the constructor plus entries appended later, all deleted in the destructor.
 */
#include "game/vehicles/controls/CVehicleDriver.h"

#include <cmath>

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleController.h"
#include "game/vehicles/controls/CVehicleControllerStrategy.h"
#include "game/world/CRaceGameLevel.h"

namespace {

// Directions this short count as none.
constexpr float kMinDirectionLength = 1e-6f;

// Divides by the length to give a unit vector, so (3,4,0) becomes (0.6,0.8,0). A near-zero vector
// becomes zero instead of being divided by almost nothing.
SgPoint3 NormalisedDrive(const SgPoint3& kDirection) {
    const float fLength = kDirection.Length();
    return fLength > kMinDirectionLength ? kDirection / fLength : SgPoint3(0.0f, 0.0f, 0.0f);
}

}  // namespace

CVehicleDriver::CVehicleDriver(int iNumber, const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType), m_iNumber(iNumber) {
    struct Place {
        SgPoint3 kDirection;
        float fDistance;
    };
    // Two places lie 50 along ±y and two lie 30 along ±x. Each direction is already of unit
    // length, so normalising leaves it as it is.
    static const Place s_akPlaces[FIXED_PURSUER_PLACES] = {
        {SgPoint3(0.0f, 1.0f, 0.0f), 50.0f},
        {SgPoint3(1.0f, 0.0f, 0.0f), 30.0f},
        {SgPoint3(0.0f, -1.0f, 0.0f), 50.0f},
        {SgPoint3(-1.0f, 0.0f, 0.0f), 30.0f},
    };
    for (const Place& kPlace : s_akPlaces) {
        CPursuer* pkEntry = new CPursuer;
        pkEntry->m_kDirection = NormalisedDrive(kPlace.kDirection);
        pkEntry->m_fDistance = kPlace.fDistance;
        m_kPursuers.Add(pkEntry);
    }
}

CVehicleDriver::~CVehicleDriver() {
    for (int i = 0; i < m_kPursuers.GetCount(); ++i) delete m_kPursuers[i];
    m_kPursuers.Clear(true);
    // The vehicle's driver is cleared only while it still points at this driver, so a driver that
    // has since taken the vehicle keeps it.
    if (CVehicle* pkVehicle = GetVehicle(); pkVehicle && pkVehicle->GetDriver() == this) pkVehicle->SetDriver(nullptr);
    m_spController = nullptr;
    // A handle may not destroy the objects the level owns.
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kLinkedObject = static_cast<CVeskObjectWithRefProp*>(nullptr);
}

CVehicle* CVehicleDriver::GetVehicle() const { return static_cast<CVehicle*>(m_kVehicle.Get()); }

void CVehicleDriver::SetController(CVehicleController* pkController) {
    // The old vehicle loses its driver only if it still names this driver.
    if (CVehicle* pkOld = GetVehicle(); pkOld && pkOld->GetDriver() == this) pkOld->SetDriver(nullptr);
    m_spController = pkController;
    // When the controller's target is not a CVehicle, the controller is still kept, but no vehicle
    // is recorded and no driver is set.
    auto* pkVehicle = pkController ? dynamic_cast<CVehicle*>(pkController->GetVehicle()) : nullptr;
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
    if (pkVehicle) pkVehicle->SetDriver(this);
}

// Each call makes a fresh controller with no strategy set, so its inputs go nowhere until a
// strategy is attached.
void CVehicleDriver::SetVehicle(CVehicle* pkVehicle) { SetController(pkVehicle ? new CVehicleController(pkVehicle) : nullptr); }

bool CVehicleDriver::HasVehicleFinished() const {
    const CVehicle* pkVehicle = m_spController.Get() ? GetVehicle() : nullptr;
    return pkVehicle && pkVehicle->IsFinished();
}

bool CVehicleDriver::IsVehicleWrecked() const {
    const CVehicle* pkVehicle = m_spController.Get() ? GetVehicle() : nullptr;
    // Damage of 1.0 or more counts as wrecked. Without a controller the answer is false.
    return pkVehicle && pkVehicle->GetDamage() >= 1.0f;
}

void CVehicleDriver::StopVehicle(float fSteering) {
    CVehicleController* pkController = m_spController.Get();
    if (!pkController) return;
    // Reset runs first so that leftover throttle or turbo does not work against the stop.
    pkController->Reset();
    pkController->SetSteering(fSteering);
    const CVehicle* pkVehicle = GetVehicle();
    // The absolute value is taken so that a car reversing at -3 counts as speed 3, which is above
    // 0.1 and gets the stop request. At 0.05 an AI car gets full brake, while a human car keeps
    // the zero brake from the reset. With no vehicle the speed is taken as 0.
    const float fSpeed = pkVehicle ? std::fabs(pkVehicle->GetSpeed()) : 0.0f;
    if (fSpeed > STOP_REQUEST_SPEED)
        pkController->SetStopRequest(true);
    else if (!pkController->IsHumanControlled())
        pkController->SetBrake(1.0f);
}

int CVehicleDriver::GetRaceState(const CVeskGameLevel* pkLevel) {
    const auto* pkRaceLevel = dynamic_cast<const CRaceGameLevel*>(pkLevel);
    // A null level, or a level that is not a race level, counts as before the race, so the driver
    // stays in PHASE_BEFORE_START.
    return pkRaceLevel ? pkRaceLevel->GetRaceState() : RACE_STATE_BEFORE;
}

void CVehicleDriver::Update(const CVeskGameFrameInfo& kInfo) {
    if (m_bDisabled) {
        StopVehicle(0.0f);
    } else {
        // The timers run before the phase is picked again, so they go by last frame's phase.
        UpdateStuckTimers(kInfo.m_fFrameStep);
        const CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
        const int iRaceState = GetRaceState(pkLevel);
        // The order sets the priority. A car that has finished counts as finished even when
        // wrecked, and when the race is over an unfinished car gets PHASE_RACE_OVER before
        // PHASE_WRECKED is considered.
        if (iRaceState == RACE_STATE_BEFORE || !pkLevel || !pkLevel->IsPhysicsRunning())
            m_iPhase = PHASE_BEFORE_START;
        else if (HasVehicleFinished())
            m_iPhase = PHASE_FINISHED;
        else if (iRaceState == RACE_STATE_OVER)
            m_iPhase = PHASE_RACE_OVER;
        else if (IsVehicleWrecked())
            m_iPhase = PHASE_WRECKED;
        else
            m_iPhase = PHASE_RACING;
        switch (m_iPhase) {
            case PHASE_BEFORE_START: UpdateBeforeStart(kInfo); break;
            case PHASE_RACING: UpdateRacing(kInfo); break;
            case PHASE_FINISHED: UpdateFinished(kInfo); break;
            case PHASE_RACE_OVER: UpdateRaceOver(kInfo); break;
            default: UpdateWrecked(kInfo); break;
        }
    }
    // Without a controller there is no strategy to run; the race set-up gives one before the race.
    if (CVehicleControllerStrategy* pkStrategy = m_spController.Get() ? m_spController->GetStrategy() : nullptr)
        pkStrategy->Update(kInfo);
    // The linked object is updated after the strategy has written this frame's controls.
    if (auto* pkLinked = static_cast<CVeskGameObject*>(m_kLinkedObject.Get())) pkLinked->UpdateIfDue(kInfo);
}

void CVehicleDriver::UpdateStuckTimers(float fFrameTime) {
    // Outside racing and finished, both timers are held at zero.
    if (m_iPhase != PHASE_RACING && m_iPhase != PHASE_FINISHED) {
        m_fNotMovingTime = 0.0f;
        m_fUpsideDownTime = 0.0f;
        return;
    }
    const CVehicle* pkVehicle = GetVehicle();
    if (!pkVehicle) return;
    // A negative (2,2) entry of the rotation counts as upside down. The not-moving time is then
    // zeroed, so only one timer runs at a time.
    if (pkVehicle->GetRotation().GetEntry(2, 2) < 0.0f) {
        m_fNotMovingTime = 0.0f;
        m_fUpsideDownTime += fFrameTime;
        return;
    }
    m_fUpsideDownTime = 0.0f;
    // Only a move beyond the range (33 by default) from the reference point restarts the
    // not-moving timer. A car that crawls 10 units keeps counting from the reference it set
    // earlier.
    if ((pkVehicle->m_kPosition - m_kReferencePosition).Length() > m_fPerhapsStuckRange) {
        m_kReferencePosition = pkVehicle->m_kPosition;
        m_fNotMovingTime = 0.0f;
    } else {
        m_fNotMovingTime += fFrameTime;
    }
}

void CVehicleDriver::UpdateBeforeStart(const CVeskGameFrameInfo&) {}
void CVehicleDriver::UpdateRacing(const CVeskGameFrameInfo&) {}
void CVehicleDriver::UpdateFinished(const CVeskGameFrameInfo&) {}
void CVehicleDriver::UpdateRaceOver(const CVeskGameFrameInfo&) {}
void CVehicleDriver::UpdateWrecked(const CVeskGameFrameInfo&) {}
void CVehicleDriver::OnVehicleCollision(CPhysicalCollisionInfo*) {}

// The return value is the index of the new entry: with the four fixed places, the first append
// returns 4. For a driver already listed it returns the current count and adds nothing.
int CVehicleDriver::AddPursuer(CVehicleDriver* pkDriver) {
    const int iCount = m_kPursuers.GetCount();
    for (int i = 0; i < iCount; ++i)
        if (m_kPursuers[i]->m_pkPursuer == pkDriver) return iCount;
    CPursuer* pkEntry = new CPursuer;
    pkEntry->m_pkPursuer = pkDriver;
    m_kPursuers.Add(pkEntry);
    return iCount;
}

int CVehicleDriver::RemovePursuer(const CVehicleDriver* pkDriver) {
    const int iCount = m_kPursuers.GetCount();
    for (int i = 0; i < iCount; ++i) {
        CPursuer* pkEntry = m_kPursuers[i];
        if (pkEntry->m_pkPursuer != pkDriver) continue;
        // A fixed place has a non-zero offset, so it is only emptied. An appended entry has a zero
        // offset, so it is deleted. With five entries, removing the appended one returns 4.
        const SgPoint3 kPlace = pkEntry->m_kDirection * pkEntry->m_fDistance;
        if (kPlace.x != 0.0f || kPlace.y != 0.0f || kPlace.z != 0.0f) {
            pkEntry->m_pkPursuer = nullptr;
            pkEntry->m_ucFlag = 0;
            return 0;
        }
        delete pkEntry;
        m_kPursuers.RemoveAt(i);
        return m_kPursuers.GetCount();
    }
    return iCount;
}

// Only occupied entries are counted, so the empty fixed places are not included.
int CVehicleDriver::CountPursuers() const {
    int iCount = 0;
    for (int i = 0; i < m_kPursuers.GetCount(); ++i)
        if (m_kPursuers[i]->m_pkPursuer) ++iCount;
    return iCount;
}

int IsRightHandTraffic(const CVeskGameFrameInfo& kInfo) {
    // Without a level or a waypoint system, the answer is 1.
    const CVeskWaypointSystem* pkSystem = kInfo.m_pkLevel ? kInfo.m_pkLevel->GetWaypointSystem() : nullptr;
    return pkSystem && pkSystem->IsBritishMode() ? 0 : 1;
}
