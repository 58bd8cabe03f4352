#pragma once
// Test doubles of the police and target-goal tests: a police driver that keeps what its goals ask
// of Drive and which push hooks ran, a car with a top speed that can stand at a waypoint, turn
// over and count its respawns, and a race level whose racers the test places around the own car.
#include <memory>
#include <string>
#include <vector>

#include "game/ai/CAppCopVehicleDriver.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/world/CRaceGameLevel.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/ai/AIDriverFixtures.h"

inline constexpr float kPoliceNorth = 1.5707964f;

class PoliceCar : public FakeCar {
public:
    float GetMaxSpeedKmh() const override { return m_fTopKmh; }
    void Respawn(int, bool, bool) override { ++m_iRespawns; }
    void At(CVeskGameObjectWaypoint* pkWaypoint) {
        m_kWaypointLink.SetOwner(this);
        m_kWaypointLink.SetWaypoint(pkWaypoint);
    }
    // On its roof, or back on its wheels facing north.
    void Overturn(bool bOnRoof) {
        if (bOnRoof)
            m_kRotation.MakeXRotation(3.1415927f);
        else
            Place(m_kPosition, kPoliceNorth, 0.0f);
    }
    float m_fTopKmh = 180.0f;
    int m_iRespawns = 0;
};

class RecordingCop : public CAppCopVehicleDriver {
public:
    explicit RecordingCop(int iIndex = 0, int iPoliceType = POLICE_TRACK)
        : CAppCopVehicleDriver(VeskString::Format("Cop%d", iIndex), nullptr, iIndex, DIFFICULTY_NORMAL, iPoliceType) {}

    void Drive(const CVeskGameFrameInfo& kInfo, const SgPoint3& kTarget, const SgPoint3& kDirection,
               float fReferenceSpeed, float fWantedSpeed, bool bBoostAllowed, bool bTightSteering, float fThrottleLimit,
               float fThrottleScale) override {
        ++m_iDrives;
        m_kTarget = kTarget;
        m_kDirection = kDirection;
        m_fReference = fReferenceSpeed;
        m_fWanted = fWantedSpeed;
        m_bBoost = bBoostAllowed;
        m_bTight = bTightSteering;
        CAppCopVehicleDriver::Drive(kInfo, kTarget, kDirection, fReferenceSpeed, fWantedSpeed, bBoostAllowed,
                                    bTightSteering, fThrottleLimit, fThrottleScale);
    }
    void OnPushApproach(const CVeskGameFrameInfo&) override { m_kHooks.push_back("approach"); }
    void OnPush(const CVeskGameFrameInfo&) override { m_kHooks.push_back("push"); }
    void OnPushEnd(const CVeskGameFrameInfo&) override { m_kHooks.push_back("end"); }

    // A recording strategy on a controller over the car.
    RecordingStrategy* Attach(CVehicle* pkCar) {
        SetVehicle(pkCar);
        auto* pkStrategy = new RecordingStrategy(GetController());
        GetController()->SetStrategy(pkStrategy);
        return pkStrategy;
    }

    int m_iDrives = 0;
    SgPoint3 m_kTarget{0, 0, 0};
    SgPoint3 m_kDirection{0, 0, 0};
    float m_fReference = 0.0f;
    float m_fWanted = 0.0f;
    bool m_bBoost = false;
    bool m_bTight = false;
    std::vector<std::string> m_kHooks;
};

inline float LastInput(const RecordingStrategy& kStrategy, const char* pcName, float fNone = -1.0f) {
    for (auto it = kStrategy.m_kCalls.rbegin(); it != kStrategy.m_kCalls.rend(); ++it)
        if (it->first == pcName) return it->second;
    return fNone;
}

// A race level (10 game units a metre) with racers the test places; police drivers the test
// makes on cars of their own.
class PoliceRaceTest : public IniDiskTest {
protected:
    void SetUp() override {
        IniDiskTest::SetUp();
        m_spLevel = new CRaceGameLevel(nullptr);
    }
    void TearDown() override {
        // The drivers first: the racers list would otherwise be the last to name them.
        m_kCops.clear();
        m_kRacers.clear();
        m_spLevel->GetRacingDrivers().Clear(true);
        m_kCopCars.clear();
        m_kRacerCars.clear();
        m_spLevel = nullptr;
        IniDiskTest::TearDown();
    }
    // Racer i (made on first use, in the racers list in that order) at the point, heading north.
    PoliceCar& Racer(int i, const SgPoint3& kAt, float fSpeed = 0.0f) {
        while (static_cast<int>(m_kRacers.size()) <= i) {
            m_kRacerCars.push_back(std::make_unique<PoliceCar>());
            m_kRacers.push_back(std::make_unique<CVehicleDriver>(VeskString::Format("Racer%d", static_cast<int>(m_kRacers.size())), nullptr));
            m_kRacers.back()->SetVehicle(m_kRacerCars.back().get());
            m_spLevel->GetRacingDrivers().Add(CVeskObjectRef(m_kRacers.back().get()));
        }
        m_kRacerCars[i]->Place(kAt, kPoliceNorth, fSpeed);
        return *m_kRacerCars[i];
    }
    CVehicleDriver* RacerDriver(int i) const { return m_kRacers[i].get(); }
    // A police driver on its own car at the point, heading north, with a recording strategy.
    RecordingCop& Cop(const SgPoint3& kAt = SgPoint3(0, 0, 0), float fSpeed = 0.0f, int iPoliceType = CAppCopVehicleDriver::POLICE_TRACK) {
        m_kCopCars.push_back(std::make_unique<PoliceCar>());
        m_kCopCars.back()->Place(kAt, kPoliceNorth, fSpeed);
        m_kCops.push_back(std::make_unique<RecordingCop>(static_cast<int>(m_kCops.size()), iPoliceType));
        m_kStrategies.push_back(m_kCops.back()->Attach(m_kCopCars.back().get()));
        return *m_kCops.back();
    }
    PoliceCar& CopCar(int i) const { return *m_kCopCars[i]; }
    RecordingStrategy& Strategy(int i) const { return *m_kStrategies[i]; }
    CVeskGameFrameInfo Info(float fTime = 1.0f, float fStep = 0.1f) const {
        CVeskGameFrameInfo kInfo;
        kInfo.m_pkLevel = m_spLevel.Get();
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        return kInfo;
    }

    CVeskRCPtr<CRaceGameLevel> m_spLevel;
    std::vector<std::unique_ptr<PoliceCar>> m_kRacerCars;
    std::vector<std::unique_ptr<CVehicleDriver>> m_kRacers;
    std::vector<std::unique_ptr<PoliceCar>> m_kCopCars;
    std::vector<std::unique_ptr<RecordingCop>> m_kCops;
    std::vector<RecordingStrategy*> m_kStrategies;
};
