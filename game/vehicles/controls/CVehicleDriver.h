#pragma once
// The game object that drives one vehicle through its controller. Each frame it keeps two stuck
// timers, picks the race phase and runs the phase's operation, which the human and AI drivers
// fill; then the controller strategy turns the inputs into the car's controls. It also keeps the
// places around its car that pursuing drivers take.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObject.h"

class CPhysicalCollisionInfo;
class CVehicle;
class CVehicleController;

class CVehicleDriver : public CVeskGameObject {
public:
    // Race phases.
    enum Phase { PHASE_BEFORE_START = 0, PHASE_RACING = 1, PHASE_FINISHED = 2, PHASE_RACE_OVER = 3, PHASE_WRECKED = 4 };
    // Race states of the level.
    enum RaceState { RACE_STATE_BEFORE = 0, RACE_STATE_RACING = 1, RACE_STATE_OVER = 2 };

    static constexpr float DEFAULT_MAX_UPSIDE_DOWN_TIME = 5.0f;
    static constexpr float DEFAULT_PERHAPS_STUCK_RANGE = 33.0f;
    static constexpr float DEFAULT_PERHAPS_STUCK_TIME = 3.0f;
    // Above this speed a stopping car gets the stop request, below it the brake.
    static constexpr float STOP_REQUEST_SPEED = 0.1f;
    static constexpr int FIXED_PURSUER_PLACES = 4;

    // A place around the vehicle a pursuer takes: a unit direction in the vehicle's frame and a
    // distance, or, for an appended entry, zero.
    struct CPursuer {
        SgPoint3 m_kDirection{0.0f, 0.0f, 0.0f};
        float m_fDistance = 0.0f;
        CVehicleDriver* m_pkPursuer = nullptr;
        uint8_t m_ucFlag = 0;
    };

    CVehicleDriver(int iNumber, const VeskString& kName, CVeskGameObjectType* pkType);
    CVehicleDriver(const VeskString& kName, CVeskGameObjectType* pkType) : CVehicleDriver(0, kName, pkType) {}
    ~CVehicleDriver() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The phase operations; a plain driver does nothing in any phase.
    virtual void UpdateBeforeStart(const CVeskGameFrameInfo& kInfo);
    virtual void UpdateRacing(const CVeskGameFrameInfo& kInfo);
    virtual void UpdateFinished(const CVeskGameFrameInfo& kInfo);
    virtual void UpdateRaceOver(const CVeskGameFrameInfo& kInfo);
    virtual void UpdateWrecked(const CVeskGameFrameInfo& kInfo);
    // Each damaging contact of the driven vehicle.
    virtual void OnVehicleCollision(CPhysicalCollisionInfo* pkInfo);

    // Also makes this the vehicle's driver; the previous controller's vehicle loses it.
    void SetController(CVehicleController* pkController);
    CVehicleController* GetController() const { return m_spController.Get(); }
    // A new controller for the vehicle (none for null).
    void SetVehicle(CVehicle* pkVehicle);
    // Null without a controller and once the vehicle has gone.
    CVehicle* GetVehicle() const;

    bool HasVehicleFinished() const;
    bool IsVehicleWrecked() const;
    // Neutral controls with the steering; a rolling car gets the stop request, a standing one
    // the brake unless a human steers it.
    void StopVehicle(float fSteering);

    // The count before the append; the count as it is when the driver already has an entry.
    int AddPursuer(CVehicleDriver* pkDriver);
    // 0 when a fixed place lets the driver go; the new count when an appended entry went; the
    // count unchanged when no entry holds the driver.
    int RemovePursuer(const CVehicleDriver* pkDriver);
    int CountPursuers() const;
    int GetPursuerEntryCount() const { return m_kPursuers.GetCount(); }
    const CPursuer& GetPursuerEntry(int i) const { return *m_kPursuers[i]; }
    // The AI seats pursuers in the fixed places itself.
    CPursuer& GetPursuerEntry(int i) { return *m_kPursuers[i]; }

    int GetPhase() const { return m_iPhase; }
    int GetNumber() const { return m_iNumber; }
    float GetNotMovingTime() const { return m_fNotMovingTime; }
    float GetUpsideDownTime() const { return m_fUpsideDownTime; }
    // After a respawn the car starts afresh: neither stuck nor overturned.
    void ResetStuckTimers() { m_fNotMovingTime = 0.0f; m_fUpsideDownTime = 0.0f; }
    const SgPoint3& GetReferencePosition() const { return m_kReferencePosition; }
    bool IsDisabled() const { return m_bDisabled; }
    void SetDisabled(bool bDisabled) { m_bDisabled = bDisabled; }
    void SetLinkedObject(CVeskGameObject* pkObject) { m_kLinkedObject = pkObject; }

    // The limits the drivers compare the stuck timers with before they ask for a respawn.
    float m_fMaxUpsideDownTime = DEFAULT_MAX_UPSIDE_DOWN_TIME;
    float m_fPerhapsStuckRange = DEFAULT_PERHAPS_STUCK_RANGE;
    float m_fPerhapsStuckTime = DEFAULT_PERHAPS_STUCK_TIME;

protected:
    void UpdateStuckTimers(float fFrameTime);
    // The level's race state: 0 before the race, 1 racing, 2 over.
    static int GetRaceState(const CVeskGameLevel* pkLevel);

    int32_t m_iReserved = 0;
    int m_iNumber;

private:
    CVeskObjectRef m_kLinkedObject;
    CVeskRCPtr<CVehicleController> m_spController;
    // The controlled vehicle, read null once it has gone.
    CVeskObjectRef m_kVehicle;
    int m_iPhase = PHASE_BEFORE_START;
    SgPoint3 m_kReferencePosition{0.0f, 0.0f, 0.0f};
    float m_fNotMovingTime = 0.0f;
    float m_fUpsideDownTime = 0.0f;
    CVeskArray<CPursuer*> m_kPursuers;
    bool m_bDisabled = false;
};

// 1 unless the level's waypoints run in British mode.
int IsRightHandTraffic(const CVeskGameFrameInfo& kInfo);
