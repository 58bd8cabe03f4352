// DriveAlongWaypoints on a fake car in a race level: which waypoint it starts from, the target
// point and direction, the curve speeds and boldness, the straight-run boost, slower racers
// ahead, light flashes and horn, and the handbrake window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CTimeOfDaySettings.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace AIDriveAlongWaypointsTestFile {

namespace {

// The heading in radians that Place turns into facing +y, the direction every road in these tests
// runs.
constexpr float kNorth = 1.5707964f;
// In the curve table below this radius falls in the band from 16 on, so a straight link's curve
// speed is 30 m/s.
constexpr float kStraight = CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS;
// All four path options are on; a test takes one away to show its effect, as the handbrake test
// does with PATH_HANDBRAKE.
constexpr int kAllFlags = CAIVehicleDriver::PATH_CUTOFFS | CAIVehicleDriver::PATH_HANDBRAKE |
                          CAIVehicleDriver::PATH_ALTERNATE_ROUTES | CAIVehicleDriver::PATH_REQUIRE_RACERS;

// A fake car with a top speed that can stand at a waypoint.
class PathCar : public FakeCar {
public:
    // Returns the settable top speed so that tests can cap the wanted speed; the default of 360
    // km/h is 100 m/s.
    float GetMaxSpeedKmh() const override { return m_fTopKmh; }
    // Sets the link's owner before its waypoint; At(nullptr) would clear the link.
    void At(CVeskGameObjectWaypoint* pkWaypoint) {
        m_kWaypointLink.SetOwner(this);
        m_kWaypointLink.SetWaypoint(pkWaypoint);
    }
    float m_fTopKmh = 360.0f;
};

// Keeps what DriveAlongWaypoints hands to Drive.
class PathDriver : public TestAIDriver {
public:
    // Counts calls and stores the last target, direction, wanted speed, boost flag and throttle
    // limit, then forwards every argument to the base, so the recording strategy still sees the
    // controls.
    void Drive(const CVeskGameFrameInfo& kInfo, const SgPoint3& kTarget, const SgPoint3& kDirection,
               float fReferenceSpeed, float fWantedSpeed, bool bBoostAllowed, bool bTightSteering, float fThrottleLimit,
               float fThrottleScale) override {
        ++m_iDrives;
        m_kTarget = kTarget;
        m_kDirection = kDirection;
        m_fWanted = fWantedSpeed;
        m_bBoost = bBoostAllowed;
        m_fLimit = fThrottleLimit;
        TestAIDriver::Drive(kInfo, kTarget, kDirection, fReferenceSpeed, fWantedSpeed, bBoostAllowed, bTightSteering,
                            fThrottleLimit, fThrottleScale);
    }
    int m_iDrives = 0;
    SgPoint3 m_kTarget;
    SgPoint3 m_kDirection;
    // -1 stays until Drive runs, so a test can tell a missing call from a speed of zero; m_fLimit
    // works the same way.
    float m_fWanted = -1.0f;
    bool m_bBoost = false;
    float m_fLimit = -1.0f;
};

// Scans the recorded calls from the newest back and returns the latest value for the named
// control; NaN if the control was never set, which no EXPECT_EQ can match.
float Last(const RecordingStrategy& kStrategy, const char* pcName) {
    for (auto it = kStrategy.m_kCalls.rbegin(); it != kStrategy.m_kCalls.rend(); ++it)
        if (it->first == pcName) return it->second;
    return NAN;
}

// Compares each axis on its own, within 1e-3 by default.
void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance = 1e-3f) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

class AIDriveAlongWaypointsTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        // Curve speeds 10, 20 and 30 m/s for radii below 4, below 16 and from 16 on; 8 entries'
        // worth of look-ahead at a standstill.
        Put(game + "/data/ini/CurveData.INI",
            "[TestCar]\r\nCurveSpeedCount=3\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\nCurveSpeed1=72\r\n"
            "CurveSpeed2=108\r\nWPLookAheadCount=24\r\nMaxDeceleration=-1\r\n");
        // The restart makes the new CurveData.INI visible before ReadDrivingModel reads it.
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        // A fresh race level for each test; tests that need an empty waypoint system for each row
        // assign a new one, which drops the old level through the ref-counted pointer.
        m_spLevel = new CRaceGameLevel(nullptr);
    }
    void TearDown() override {
        // The racers go before the level pointer is cleared, because ClearRacers also empties the
        // level's racer list.
        ClearRacers();
        m_spLevel = nullptr;
        GameIniDiskTest::TearDown();
    }

    // Waypoints at the points, each linked to the next with the radius (straight when missing);
    // returns the index of the first.
    int AddRoad(const std::vector<SgPoint3>& kPoints, const std::vector<float>& kRadii = {}, int32_t iFlags = 1,
                int iSide = 1) {
        // Indices continue from the system's count, so a second road's waypoints follow the first
        // road's. Radius i−1 belongs to the link from point i−1 to point i: AddRoad({A, B, C},
        // {5}) gives A→B radius 5 and B→C straight.
        CVeskWaypointSystem* pkSystem = m_spLevel->GetWaypointSystem();
        const int iFirst = pkSystem->GetWaypointCount();
        for (size_t i = 0; i < kPoints.size(); ++i) {
            auto* pkWaypoint = new CVeskGameObjectWaypoint;
            pkWaypoint->m_iIndex = pkSystem->GetWaypointCount();
            pkWaypoint->m_iRouteMask = iFlags;
            pkWaypoint->m_iRoadSide = iSide;
            pkWaypoint->m_kPosition = kPoints[i];
            if (i > 0) {
                CVeskGameObjectWaypoint* pkBefore = pkSystem->GetWaypoint(pkSystem->GetWaypointCount() - 1);
                pkBefore->m_pkNext = pkWaypoint;
                pkBefore->m_fTurnRadiusNext = i - 1 < kRadii.size() ? kRadii[i - 1] : kStraight;
                pkWaypoint->m_pkPrevious = pkBefore;
            }
            pkSystem->AddWaypoint(pkWaypoint);
        }
        return iFirst;
    }
    // Waypoints every spacing units north of the origin.
    int AddNorthRoad(int iCount, float fSpacing) {
        // AddNorthRoad(20, 100) lays waypoints at y = 0, 100, …, 1900.
        std::vector<SgPoint3> kPoints;
        for (int i = 0; i < iCount; ++i) kPoints.emplace_back(0.0f, fSpacing * static_cast<float>(i), 0.0f);
        return AddRoad(kPoints);
    }
    CVeskGameObjectWaypoint* Waypoint(int i) const { return m_spLevel->GetWaypointSystem()->GetWaypoint(i); }

    // The driver on the car with the test car's driving model.
    RecordingStrategy* SetUpDriver(PathDriver& kDriver, PathCar& kCar) {
        // Attach returns the strategy that records every control the driver sets.
        RecordingStrategy* pkStrategy = kDriver.Attach(&kCar);
        kDriver.ReadDrivingModel("TestCar");
        return pkStrategy;
    }
    // Defaults are route key 1, all path flags, boost allowed, boldness and speed factor 1, and no
    // speed limit; the last argument to DriveAlongWaypoints is true in every test here.
    void Run(PathDriver& kDriver, float fTime = 1.0f, int iRouteKey = 1, int iFlags = kAllFlags, bool bBoost = true,
             float fBoldness = 1.0f, float fSpeedFactor = 1.0f, float fMaxSpeed = CAIVehicleDriver::NO_SPEED_LIMIT) {
        kDriver.DriveAlongWaypoints(FrameInfo(m_spLevel.Get(), fTime), iRouteKey, iFlags, bBoost, fBoldness,
                                    fSpeedFactor, fMaxSpeed, true);
    }
    // A driver in the level's racers list on a car at the place with the speed, heading north.
    void AddRacer(const SgPoint3& kPosition, float fSpeed) {
        // The fixture owns both the car and the driver; the level's list only refers to the
        // driver.
        m_kRacerCars.push_back(std::make_unique<PathCar>());
        m_kRacerCars.back()->Place(kPosition, kNorth, fSpeed);
        m_kRacers.push_back(std::make_unique<TestAIDriver>());
        m_kRacers.back()->Attach(m_kRacerCars.back().get());
        m_spLevel->GetRacingDrivers().Add(CVeskObjectRef(m_kRacers.back().get()));
    }

    // The drivers go first: a list of handles that is the last to name an object destroys it.
    void ClearRacers() {
        m_kRacers.clear();
        m_kRacerCars.clear();
        // Touches the list only while the level still exists.
        if (m_spLevel.IsValid()) m_spLevel->GetRacingDrivers().Clear(true);
    }

    CVeskRCPtr<CRaceGameLevel> m_spLevel;
    std::vector<std::unique_ptr<PathCar>> m_kRacerCars;
    std::vector<std::unique_ptr<TestAIDriver>> m_kRacers;
};

// The control names, in order, that the driver records when it only resets its controls and never
// reaches Drive.
const std::vector<std::string> kResetOnly = {"steering", "catchup", "throttle", "brake", "turbo",
                                             "drivefactor", "gear", "siren", "stop", "headlights"};

}  // namespace

// With no waypoint near the car, or with a waypoint that has no successor, the driver records only
// the reset and Drive is never called; the second case also leaves the path empty.
TEST_F(AIDriveAlongWaypointsTest, WithoutAWaypointOrAPathTheControlsStayReset) {
    {
        PathCar kCar;
        PathDriver kDriver;
        RecordingStrategy* pkStrategy = SetUpDriver(kDriver, kCar);
        Run(kDriver);
        EXPECT_EQ(pkStrategy->Names(), kResetOnly);
        EXPECT_EQ(kDriver.m_iDrives, 0);
    }
    // A single waypoint has nothing after it.
    AddRoad({SgPoint3(0, 0, 0)});
    PathCar kCar;
    PathDriver kDriver;
    RecordingStrategy* pkStrategy = SetUpDriver(kDriver, kCar);
    kCar.At(Waypoint(0));
    Run(kDriver);
    EXPECT_EQ(pkStrategy->Names(), kResetOnly);
    EXPECT_EQ(kDriver.m_iDrives, 0);
    EXPECT_EQ(kDriver.GetPath().GetCount(), 0);
}

TEST_F(AIDriveAlongWaypointsTest, ThePathStartsAtTheCarsWaypointOnTheRouteSideElseAtTheNearest) {
    // Side 1 along x = 0 and side 0 along x = 100, both northwards.
    AddRoad({SgPoint3(0, 0, 0), SgPoint3(0, 100, 0), SgPoint3(0, 200, 0), SgPoint3(0, 300, 0)});
    AddRoad({SgPoint3(100, 0, 0), SgPoint3(100, 100, 0), SgPoint3(100, 200, 0), SgPoint3(100, 300, 0)}, {}, 1, 0);
    // iRegisteredAt is the waypoint the car is registered at. The check uses the path's second
    // entry, which shows both the road and the waypoint the path started from.
    struct Case {
        const char* pcWhat;
        int iRegisteredAt;  // -1: none
        SgPoint3 kPosition;
        int iRouteKey;
        float fSecondEntryY;
        float fSecondEntryX;
    };
    // From waypoint 1 the path's two entries are waypoints 2 and 3, so the second one lies at y
    // 300. At x 60 the side-0 road is nearer (40 against 60), but route key 1 keeps side 1. At x
    // 40, route key 0 goes to the farther road at x = 100. Key 5 matches no side, so the nearest
    // waypoint of all, on x = 0, is taken.
    const Case akCases[] = {
        {"its own waypoint on the side", 1, SgPoint3(60, 100, 0), 1, 300, 0},
        {"route key -1 takes its own waypoint", 1, SgPoint3(60, 100, 0), -1, 300, 0},
        {"no waypoint of its own: the nearest on the side", -1, SgPoint3(60, 100, 0), 1, 300, 0},
        {"no waypoint of its own: the nearest on the other side", -1, SgPoint3(40, 100, 0), 0, 300, 100},
        {"no waypoint on the side: the nearest of any", -1, SgPoint3(40, 100, 0), 5, 300, 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        PathCar kCar;
        PathDriver kDriver;
        SetUpDriver(kDriver, kCar);
        kCar.Place(kCase.kPosition, kNorth, 0.0f);
        if (kCase.iRegisteredAt >= 0) kCar.At(Waypoint(kCase.iRegisteredAt));
        Run(kDriver, 1.0f, kCase.iRouteKey);
        ASSERT_EQ(kDriver.GetPath().GetCount(), 2);
        ExpectNear(kDriver.GetPath()[1].m_kPosition, SgPoint3(kCase.fSecondEntryX, kCase.fSecondEntryY, 0));
    }
}

// The car stands at waypoint 0, with the first path entry at fFirst and the second at fSecond; a
// fourth waypoint 400 beyond keeps the road going past the second entry.
TEST_F(AIDriveAlongWaypointsTest, TheTargetPointSlidesFromTheFirstEntryToTheSecondByDistanceAndSpeed) {
    struct Case {
        const char* pcWhat;
        float fSpeed;
        float fFirst;
        float fSecond;
        float fTargetY;
    };
    // Both beyond at a standstill: weights 1 and 1, with the second lowered to 0.9, give (0.9 × 50
    // + 25) / 1.9 ≈ 36.84. At 216 km/h the limits are 200 and 500 units, so the first entry at 300
    // weighs (300 − 200) / 300 = 1/3, and the second at 700 would weigh 1 but is lowered to 0.9.
    const Case akCases[] = {
        // At a standstill a weight is 1 beyond 20 units and 0 within: w0 raised to 0.05, w1
        // lowered to 0.9.
        {"standstill, first within 20 units", 0, 15, 30, (0.9f * 30 + 0.05f * 15) / 0.95f},
        {"standstill, both beyond", 0, 25, 50, (0.9f * 50 + 25) / 1.9f},
        {"standstill, both within", 0, 15, 20, 15},
        // 100 km/h: near 11, far 30.5 (tenths of units).
        {"100 km/h", 27.777779f, 150, 250, (14.0f / 19.5f * 250 + 4.0f / 19.5f * 150) / (18.0f / 19.5f)},
        // From 200 km/h: near 20, far 50.
        {"216 km/h", 60, 300, 700, (0.9f * 700 + 300.0f / 3.0f) / (0.9f + 1.0f / 3.0f)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // A new level drops the previous row's waypoints, so each row's road starts again at index
        // 0.
        m_spLevel = new CRaceGameLevel(nullptr);
        AddRoad({SgPoint3(0, 0, 0), SgPoint3(0, kCase.fFirst, 0), SgPoint3(0, kCase.fSecond, 0),
                 SgPoint3(0, kCase.fSecond + 400, 0)});
        PathCar kCar;
        PathDriver kDriver;
        SetUpDriver(kDriver, kCar);
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fSpeed);
        kCar.At(Waypoint(0));
        Run(kDriver);
        ASSERT_EQ(kDriver.m_iDrives, 1);
        // A looser 1e-2 tolerance, because the expected values are float quotients.
        ExpectNear(kDriver.m_kTarget, SgPoint3(0, kCase.fTargetY, 0), 1e-2f);
    }
}

TEST_F(AIDriveAlongWaypointsTest, TheTargetDirectionBlendsTheNextEntriesByTheirCount) {
    struct Case {
        const char* pcWhat;
        std::vector<SgPoint3> kRoad;
    };
    const Case akCases[] = {
        {"one entry", {SgPoint3(0, 0, 0), SgPoint3(30, 40, 0)}},
        {"two entries", {SgPoint3(0, 0, 0), SgPoint3(0, 30, 0), SgPoint3(40, 60, 0)}},
        {"three entries", {SgPoint3(0, 0, 0), SgPoint3(0, 30, 0), SgPoint3(40, 60, 0), SgPoint3(100, 60, 0)}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_spLevel = new CRaceGameLevel(nullptr);
        AddRoad(kCase.kRoad);
        PathCar kCar;
        PathDriver kDriver;
        SetUpDriver(kDriver, kCar);
        kCar.At(Waypoint(0));
        Run(kDriver);
        ASSERT_EQ(kDriver.m_iDrives, 1);
        const SgPoint3 kP = kDriver.m_kTarget;
        const size_t iEntries = kCase.kRoad.size() - 1;
        // The path holds one entry for each waypoint after the car's, which is the road's length
        // less one.
        ASSERT_EQ(kDriver.GetPath().GetCount(), static_cast<int>(iEntries));
        // With one entry the target is that entry itself. With two entries, the expected direction
        // is 0.6 of the target plus 0.4 of the step from the target to the second entry. With
        // three, the weights are 0.5, 0.35 and 0.15, the last applied to the step between the
        // second and third entries.
        SgPoint3 kExpected = kP;
        if (iEntries == 1) ExpectNear(kP, kCase.kRoad[1]);
        if (iEntries == 2) kExpected = (kCase.kRoad[2] - kP) * 0.4f + kP * 0.6f;
        if (iEntries == 3) kExpected = (kCase.kRoad[3] - kCase.kRoad[2]) * 0.15f + (kCase.kRoad[2] - kP) * 0.35f + kP * 0.5f;
        ExpectNear(kDriver.m_kDirection, kExpected);
    }
}

TEST_F(AIDriveAlongWaypointsTest, TheWantedSpeedAveragesTheBoldnessesShareOfTheLowestReachableCurveSpeeds) {
    // Entries 10 units (1 m) apart behind curves of 10, 30, 20 and 10 m/s: reachable from the car
    // (braking 1 m/s^2, the way in metres) sqrt(c^2 + 2 D) = 10.100, 30.067, 20.149, 10.392.
    struct Case {
        const char* pcWhat;
        float fBoldness;
        float fTopKmh;
        float fMaxSpeed;
        float fSpeedFactor;
        float fWanted;
        float fLimit;
    };
    // At NO_SPEED_LIMIT, and with a 360 km/h top speed, neither the maximum nor the top speed caps
    // the curve speeds.
    const float fMaxSpeed = CAIVehicleDriver::NO_SPEED_LIMIT;
    // Boldness b averages the 2b lowest reachable speeds, with b held to 0.5..2; at b = 1 that is
    // (10.100 + 10.392) / 2 ≈ 10.246, and 0 and 3 are clamped to 0.5 and 2. The speed factor is
    // passed on as the throttle limit, held to 0..2, and leaves the wanted speed unchanged.
    const Case akCases[] = {
        {"boldness 0.5: the lowest", 0.5f, 360, fMaxSpeed, 1, 10.099505f, 1},
        {"boldness 1: two", 1.0f, 360, fMaxSpeed, 1, (10.099505f + 10.392305f) / 2, 1},
        {"boldness 1.5: three", 1.5f, 360, fMaxSpeed, 1, (10.099505f + 10.392305f + 20.149442f) / 3, 1},
        {"boldness 2: four", 2.0f, 360, fMaxSpeed, 1, (10.099505f + 10.392305f + 20.149442f + 30.066593f) / 4, 1},
        {"boldness 3 counts as 2", 3.0f, 360, fMaxSpeed, 1, (10.099505f + 10.392305f + 20.149442f + 30.066593f) / 4, 1},
        {"boldness 0 counts as 0.5", 0.0f, 360, fMaxSpeed, 1, 10.099505f, 1},
        {"the top speed caps", 2.0f, 36, fMaxSpeed, 1, 10, 1},
        {"the maximum caps", 2.0f, 360, 5, 1, 5, 1},
        {"the speed factor limits the throttle", 1.0f, 360, fMaxSpeed, 1.5f, (10.099505f + 10.392305f) / 2, 1.5f},
        {"speed factor above 2", 1.0f, 360, fMaxSpeed, 3, (10.099505f + 10.392305f) / 2, 2},
        {"speed factor below 0", 1.0f, 360, fMaxSpeed, -1, (10.099505f + 10.392305f) / 2, 0},
    };
    // Radii 1, straight, 5 and 1 fall in the bands below 4, from 16 on, below 16 and below 4,
    // which gives 10, 30, 20 and 10 m/s.
    AddRoad({SgPoint3(0, 0, 0), SgPoint3(0, 10, 0), SgPoint3(0, 20, 0), SgPoint3(0, 30, 0), SgPoint3(0, 40, 0)},
            {1, kStraight, 5, 1});
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        PathCar kCar;
        kCar.m_fTopKmh = kCase.fTopKmh;
        PathDriver kDriver;
        SetUpDriver(kDriver, kCar);
        kCar.At(Waypoint(0));
        Run(kDriver, 1.0f, 1, kAllFlags, true, kCase.fBoldness, kCase.fSpeedFactor, kCase.fMaxSpeed);
        ASSERT_EQ(kDriver.GetPath().GetCount(), 4);
        EXPECT_NEAR(kDriver.m_fWanted, kCase.fWanted, 1e-3f);
        EXPECT_EQ(kDriver.m_fLimit, kCase.fLimit);
        // These curves never form a straight run, so no case allows the boost.
        EXPECT_FALSE(kDriver.m_bBoost);
    }
}

// Twelve waypoints 100 units apart. From the third on, each is pushed fBendX × (i − 2) sideways,
// or the heading turns fTurnEach degrees at each one, and either way the road bends.
TEST_F(AIDriveAlongWaypointsTest, OnAStraightTheSpeedIsTheStraightLineFactorTimesTheCapAndTheBoostIsAllowed) {
    struct Case {
        const char* pcWhat;
        float fSpeed;
        float fBendX;
        // Degrees the road turns at every waypoint from the third on, as a bend of close
        // waypoints does.
        float fTurnEach;
        bool bBoostAllowed;
        bool bStraight;
    };
    // fBendX 60 over a 100-unit step is atan(0.6) ≈ 31 degrees, and 30 is atan(0.3) ≈ 16.7. The
    // straight speed is the 180 km/h top, 50 m/s, times the turbo factor 1.5, which is 75. The
    // last row's 6.9 m/s is about 24.8 km/h, just under 25.
    const Case akCases[] = {
        {"straight at 72 km/h", 20, 0, 0, true, true},
        {"straight, boost not allowed by the caller", 20, 0, 0, false, true},
        {"a bend of 31 degrees", 20, 60, 0, true, false},
        {"a bend of 16 degrees is straight enough", 20, 30, 0, true, true},
        {"a bend of close waypoints, 7.5 degrees at each", 20, 0, 7.5f, true, false},
        {"below 25 km/h no straight run", 6.9f, 0, 0, true, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_spLevel = new CRaceGameLevel(nullptr);
        std::vector<SgPoint3> kRoad;
        SgPoint3 kAt(0, 0, 0);
        float fHeading = 0.0f;
        for (int i = 0; i < 12; ++i) {
            if (i >= 3) fHeading += kCase.fTurnEach * static_cast<float>(M_PI) / 180.0f;
            if (i > 0) kAt = kAt + SgPoint3(100.0f * std::sin(fHeading), 100.0f * std::cos(fHeading), 0.0f);
            kRoad.emplace_back(kAt.x + (i >= 3 ? kCase.fBendX * static_cast<float>(i - 2) : 0.0f), kAt.y, 0.0f);
        }
        AddRoad(kRoad);
        PathCar kCar;
        kCar.m_fTopKmh = 180.0f;
        kCar.m_fTurboFactor = 1.5f;
        PathDriver kDriver;
        SetUpDriver(kDriver, kCar);
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fSpeed);
        kCar.At(Waypoint(0));
        Run(kDriver, 1.0f, 1, kAllFlags, kCase.bBoostAllowed);
        ASSERT_EQ(kDriver.m_iDrives, 1);
        if (kCase.bStraight) {
            EXPECT_NEAR(kDriver.m_fWanted, 1.5f * 50.0f, 1e-3f);
            EXPECT_EQ(kDriver.m_bBoost, kCase.bBoostAllowed);
        } else {
            // Off a straight, the curve speeds keep the wanted speed at or below the 50 m/s top,
            // and the boost is refused even when the caller allows it.
            EXPECT_LE(kDriver.m_fWanted, 50.0f);
            EXPECT_FALSE(kDriver.m_bBoost);
        }
    }
}

TEST_F(AIDriveAlongWaypointsTest, ASlowerRacerAheadLowersTheSpeedTheFirstInListOrderThatBlocks) {
    // The car at 30 m/s heading north on a straight: 100 m/s wanted until someone blocks.
    struct Other {
        float fAhead;  // the cosine to the north
        float fRange;
        float fSpeed;
    };
    // A racer blocks only when it is slower than 0.8 × 30 = 24 m/s, lies at a cosine above 0.7 to
    // north and is within 250 units; at 22.2 m/s, about 79.9 km/h, no check is made at all.
    struct Case {
        const char* pcWhat;
        std::vector<Other> kOthers;
        float fOwnSpeed;
        float fWanted;
    };
    // The expected speeds are 1.25 × the blocker's speed plus the rest of the car's own speed,
    // scaled by the effective distance × 0.00256, where the distance grows by 1.875 × (1 −
    // cosine). Straight ahead at 100 units: 12.5 + 17.5 × 0.256 ≈ 16.98. At cosine 0.7 and 250
    // units: 250 × 1.5625 × 0.00256 = 1, which gives the car's own 30. At cosine 0.71, listed
    // first, the result is ≈ 19.26, and it wins over the lower 16.98.
    const Case akCases[] = {
        {"nobody", {}, 30, 100},
        {"straight ahead at 100 units, 10 m/s", {{1, 100, 10}}, 30, 12.5f + 17.5f * 0.256f},
        {"at cosine 0.71 the distance counts 1.54375 times", {{0.71f, 100, 10}}, 30, 12.5f + 17.5f * 154.375f * 0.00256f},
        {"at cosine 0.85 1.28125 times", {{0.85f, 100, 10}}, 30, 12.5f + 17.5f * 128.125f * 0.00256f},
        {"outside the cone", {{0.69f, 100, 10}}, 30, 100},
        {"behind", {{-1, 100, 10}}, 30, 100},
        {"at 249 units", {{1, 249, 10}}, 30, 12.5f + 17.5f * 249 * 0.00256f},
        {"beyond 250 units", {{1, 251, 10}}, 30, 100},
        {"at the edge of the cone and range the allowed speed nears the car's own", {{0.7001f, 250, 10}}, 30, 30},
        {"faster than 0.8 of the car", {{1, 100, 24.1f}}, 30, 100},
        {"just slower than 0.8 of the car", {{1, 100, 23.9f}}, 30, 29.875f + 0.125f * 0.256f},
        {"the first in list order that blocks wins", {{0.71f, 100, 10}, {1, 100, 10}}, 30,
         12.5f + 17.5f * 154.375f * 0.00256f},
        {"one that does not block is passed over", {{0.69f, 100, 10}, {1, 100, 10}}, 30, 12.5f + 17.5f * 0.256f},
        {"up to 80 km/h nobody is looked for", {{1, 100, 10}}, 22.2f, 100},
    };
    AddNorthRoad(20, 100.0f);
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // Each row starts from an empty racer list and then adds the driver itself first, which
        // must not count as blocking.
        ClearRacers();
        PathCar kCar;
        PathDriver kDriver;
        SetUpDriver(kDriver, kCar);
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fOwnSpeed);
        kCar.At(Waypoint(0));
        // The driver itself is in the list too.
        m_spLevel->GetRacingDrivers().Add(CVeskObjectRef(&kDriver));
        for (const Other& kOther : kCase.kOthers) {
            const float fSide = std::sqrt(std::max(1.0f - kOther.fAhead * kOther.fAhead, 0.0f));
            // Each racer is placed fRange units out on the east side, at the given cosine to
            // north.
            AddRacer(SgPoint3(fSide * kOther.fRange, kOther.fAhead * kOther.fRange, 0), kOther.fSpeed);
        }
        Run(kDriver);
        EXPECT_NEAR(kDriver.m_fWanted, kCase.fWanted, 0.02f);
        // Every row that expects less than 100 m/s is exactly a row where some racer blocked.
        EXPECT_EQ(kDriver.WasBlocked(), kCase.fWanted < 100.0f);
    }
    ClearRacers();
}

// One driver serves every frame, so the last horn time carries over between frames; each frame
// clears the racers and, when the frame is blocked, adds one slower racer 100 units ahead.
TEST_F(AIDriveAlongWaypointsTest, ABlockedDriverFlashesItsLightsAndSoundsTheHornSpacedByItsPhase) {
    AddNorthRoad(20, 100.0f);
    PathCar kCar;
    PathDriver kDriver;
    RecordingStrategy* pkStrategy = SetUpDriver(kDriver, kCar);
    kCar.Place(SgPoint3(0, 0, 0), kNorth, 30.0f);
    kCar.At(Waypoint(0));
    const float fPhase = kDriver.GetLightFlashPhase();
    // Frame times that give U = time + 0.15 phase.
    auto TimeOf = [&](float fU) { return fU - 0.15f * fPhase; };
    struct Frame {
        const char* pcWhat;
        bool bBlocked;
        float fU;
        float fHeadlights;
        float fLastHorn;  // -1: unchanged
    };
    const float fFirst = 30.03f;
    // The frames imply a period that is dark at its start and lit at 0.1 into it, and dark again
    // at +0.45, three periods on, which places the period at 0.15; the third frame, 0.07 after the
    // horn, is too soon for another.
    const Frame akFrames[] = {
        {"not blocked by day: lights off, no horn", false, 29.0f, 0, -1},
        {"blocked, 0.03 into the flash period: dark, the first horn", true, fFirst, 0, fFirst},
        {"0.1 into the period: lit, too soon for the horn", true, 30.1f, 1, fFirst},
        // Three periods on: dark again, and past the spacing of at most 0.3 s.
        {"past the horn spacing: the horn again", true, fFirst + 0.45f, 0, fFirst + 0.45f},
    };
    for (const Frame& kFrame : akFrames) {
        SCOPED_TRACE(kFrame.pcWhat);
        ClearRacers();
        if (kFrame.bBlocked) AddRacer(SgPoint3(0, 100, 0), 10.0f);
        // Frames that expect -1 are checked against this value, so they show that the horn did not
        // sound again.
        const float fHornBefore = kDriver.GetLastHornTime();
        Run(kDriver, TimeOf(kFrame.fU));
        EXPECT_EQ(kDriver.WasBlocked(), kFrame.bBlocked);
        EXPECT_EQ(Last(*pkStrategy, "headlights"), kFrame.fHeadlights);
        EXPECT_NEAR(kDriver.GetLastHornTime(), kFrame.fLastHorn < 0 ? fHornBefore : kFrame.fLastHorn, 1e-4f);
    }
    // At night a driver that is not blocked drives with its lights on.
    CVeskIniSection* pkSection = Cache()->GetFile("night.ini")->GetOrAddSection("TimeOfDay");
    // NightTime=1, loaded into the level's time-of-day settings, turns the lights on for a driver
    // that is not blocked.
    pkSection->GetOrAddStringEntry("NightTime", "1");
    m_spLevel->GetTimeOfDaySettings()->Load(pkSection);
    ClearRacers();
    Run(kDriver, 40.0f);
    EXPECT_FALSE(kDriver.WasBlocked());
    EXPECT_EQ(Last(*pkStrategy, "headlights"), 1.0f);
}

// A handbrake-flagged waypoint under the car opens a window only when PATH_HANDBRAKE is set, the
// car is at 50 km/h or more, and no window is already open; an opened window has no end time yet
// (-1), lasts 0.3 s and pulls the stop control at once.
TEST_F(AIDriveAlongWaypointsTest, AHandbrakeWaypointOpensAWindowAboveTheMinimumSpeedWhenNoneIsOpen) {
    struct Case {
        const char* pcWhat;
        int32_t iWaypointFlags;
        int iPathFlags;
        float fSpeed;
        bool bWindowOpen;
        bool bOpened;
    };
    // 1 matches AddRoad's default route mask, with the handbrake bit added.
    const int32_t iHandbrake = 1 | CAIVehicleDriver::WT_ALLOW_RACER_HANDBRAKE;
    // 20 m/s is 72 km/h and 13 m/s is 46.8 km/h, on either side of the 50 km/h minimum.
    const Case akCases[] = {
        {"flagged waypoint at 72 km/h", iHandbrake, kAllFlags, 20, false, true},
        {"unflagged waypoint", 1, kAllFlags, 20, false, false},
        {"handbrake waypoints not honoured", iHandbrake, kAllFlags & ~CAIVehicleDriver::PATH_HANDBRAKE, 20, false, false},
        {"below 50 km/h", iHandbrake, kAllFlags, 13, false, false},
        {"a window still open is not restarted", iHandbrake, kAllFlags, 20, true, false},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        m_spLevel = new CRaceGameLevel(nullptr);
        std::vector<SgPoint3> kRoad;
        for (int i = 0; i < 10; ++i) kRoad.emplace_back(0.0f, 100.0f * static_cast<float>(i), 0.0f);
        AddRoad(kRoad, {}, kCase.iWaypointFlags);
        PathCar kCar;
        PathDriver kDriver;
        RecordingStrategy* pkStrategy = SetUpDriver(kDriver, kCar);
        // The handbrake settings are read from the driver's settings ini before any window is
        // used.
        kDriver.ReadHandbrakeSettings(kDriver.GetSettingsIni());
        // The first window of a driver ends in its second update.
        kDriver.UpdateHandbrakeWindow(1.0f);
        kDriver.UpdateHandbrakeWindow(2.0f);
        // Started after the first window has ended and updated at 5.0, this window is still open
        // when the run comes at 5.1.
        if (kCase.bWindowOpen) {
            kDriver.StartHandbrakeWindow();
            kDriver.UpdateHandbrakeWindow(5.0f);
        }
        // The end time before the run, so a case that opens nothing can be shown to leave it
        // untouched.
        const float fEndBefore = kDriver.GetHandbrakeWindow().m_fEndTime;
        kCar.Place(SgPoint3(0, 0, 0), kNorth, kCase.fSpeed);
        kCar.At(Waypoint(0));
        Run(kDriver, 5.1f, 1, kCase.iPathFlags);
        const CAIVehicleDriver::CHandbrakeWindow& kWindow = kDriver.GetHandbrakeWindow();
        if (kCase.bOpened) {
            EXPECT_TRUE(kWindow.m_bActive);
            EXPECT_EQ(kWindow.m_fEndTime, -1.0f);
            EXPECT_NEAR(kWindow.m_fDuration, 0.3f, 1e-6f);
            // Pulled in the same frame.
            EXPECT_EQ(Last(*pkStrategy, "stop"), 1.0f);
        } else {
            EXPECT_EQ(kWindow.m_fEndTime, fEndBefore);
            EXPECT_EQ(kWindow.m_bActive, kCase.bWindowOpen);
        }
    }
}

}  // namespace AIDriveAlongWaypointsTestFile
