// The traffic car's parts that need no files: the cheap physics step, the look-ahead speed, the
// waypoint reservations on a synthetic lane, the indicator timeline and the colour choice.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAICheapTrafficVehicleType.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CVehicleUpdateStateBase.h"

namespace TrafficCarTestFile {

namespace {

constexpr int kTrafficMask = 1 << CAICheapTrafficVehicle::TRAFFIC_ROUTE_BIT;

// Facing +x: side (0, -1, 0), forward (1, 0, 0), up (0, 0, 1) as columns.
const SgMatrix3 kFacingX(0, 1, 0, -1, 0, 0, 0, 0, 1);

SgMatrix3 TiltedAboutY(float fCos) {
    const float fSin = std::sqrt(1.0f - fCos * fCos);
    return SgMatrix3(fCos, 0, fSin, 0, 1, 0, -fSin, 0, fCos);
}

void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f) << pcWhat;
}

struct PhysicsCase {
    const char* pcName;
    float fMass;
    SgMatrix3 kRotation;
    SgPoint3 kVelocity;
    float fYawSpeed;
    float fThrottle;
    float fSteering;
    bool bUpright;
    float fDriveFactor;
    SgPoint3 kFront;
    SgPoint3 kRear;
};

}  // namespace

TEST(CheapPhysicsStep, ForcesFollowTheRuleForEachCase) {
    const float c = 0.5f;
    const float s = std::sqrt(0.75f);
    const std::vector<PhysicsCase> kCases = {
        // Drive: k = 2 - 0.5 (t + 1) between 2 (full reverse) and 1 (full throttle); 1.5 k m t on y,
        // the hold-down 2.5 m on z.
        {"reverse", 100, SgMatrix3::IDENTITY, {0, 0, 0}, 0, -1.0f, 0, true, 2.0f, {0, -300, -250}, {0, -300, -250}},
        {"idle", 100, SgMatrix3::IDENTITY, {0, 0, 0}, 0, 0.0f, 0, true, 1.5f, {0, 0, -250}, {0, 0, -250}},
        {"half", 100, SgMatrix3::IDENTITY, {0, 0, 0}, 0, 0.5f, 0, true, 1.25f, {0, 93.75f, -250}, {0, 93.75f, -250}},
        {"full", 100, SgMatrix3::IDENTITY, {0, 0, 0}, 0, 1.0f, 0, true, 1.0f, {0, 150, -250}, {0, 150, -250}},
        // Sliding to the car's own side (world -y when facing +x) is held against: grip on -x.
        {"grip", 1, kFacingX, {0, -0.5f, 0}, 0, 0, 0, true, 1.5f, {-0.375f, 0, -2.5f}, {-0.375f, 0, -2.5f}},
        // C = (2.5 s - r_z) m 3 turns the front one way and the rear the other.
        {"yaw", 1, SgMatrix3::IDENTITY, {0, 0, 0}, 0.1f, 0, 0.2f, true, 1.5f, {-1.2f, 0, -2.5f}, {1.2f, 0, -2.5f}},
        // Grip (-6, 0, -2.5) is 6.5 m long: limited to 5 m along the same direction.
        {"clipped", 1, SgMatrix3::IDENTITY, {2, 0, 0}, 0, 0, 0, true, 1.5f,
         {-6 * 5 / 6.5f, 0, -2.5f * 5 / 6.5f}, {-6 * 5 / 6.5f, 0, -2.5f * 5 / 6.5f}},
        // Tipped (M_zz 0.5): the horizontal drag only, turned into local axes; no drive, no steering.
        {"tipped", 1, TiltedAboutY(c), {1, 2, 0}, 0.3f, 1.0f, 1.0f, false, 0.0f,
         {-0.75f * c, -3, -0.75f * s}, {-0.75f * c, -3, -0.75f * s}},
    };
    for (const PhysicsCase& kCase : kCases) {
        CCheapPhysicsInput kIn;
        kIn.m_fMass = kCase.fMass;
        kIn.m_kRotation = kCase.kRotation;
        kIn.m_kVelocity = kCase.kVelocity;
        kIn.m_fYawSpeed = kCase.fYawSpeed;
        kIn.m_fThrottle = kCase.fThrottle;
        kIn.m_fSteering = kCase.fSteering;
        const CCheapPhysicsForces kOut = CCheapPhysicalVehicle::ComputeForces(kIn);
        EXPECT_EQ(kOut.m_bUpright, kCase.bUpright) << kCase.pcName;
        EXPECT_FLOAT_EQ(kOut.m_fDriveFactor, kCase.fDriveFactor) << kCase.pcName;
        ExpectPoint(kOut.m_kFront, kCase.kFront, kCase.pcName);
        ExpectPoint(kOut.m_kRear, kCase.kRear, kCase.pcName);
        EXPECT_LE(kOut.m_kFront.Length(), 5.0f * kCase.fMass + 1e-3f) << kCase.pcName;
        EXPECT_FLOAT_EQ(kOut.m_fForwardSpeed, kCase.kRotation.TransposeTimes(kCase.kVelocity).y) << kCase.pcName;
    }
}

namespace {

// Waypoints owned by a level's system, linked one after another.
class TrafficLaneTest : public ::testing::Test {
protected:
    CVeskGameObjectWaypoint* Add(float fX, float fY, int iMask = kTrafficMask) {
        auto* pkWaypoint = new CVeskGameObjectWaypoint;
        CVeskWaypointSystem* pkSystem = m_spLevel->GetWaypointSystem();
        pkWaypoint->m_iIndex = pkSystem->GetWaypointCount();
        pkWaypoint->m_iRoadSide = 0;
        pkWaypoint->m_iRouteMask = iMask;
        pkWaypoint->m_kPosition = SgPoint3(fX, fY, 0);
        pkWaypoint->m_fTurnRadiusNext = CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS;
        if (pkSystem->GetWaypointCount() > 0) {
            CVeskGameObjectWaypoint* pkLast = pkSystem->GetWaypoint(pkSystem->GetWaypointCount() - 1);
            pkLast->m_pkNext = pkWaypoint;
            pkWaypoint->m_pkPrevious = pkLast;
        }
        pkSystem->AddWaypoint(pkWaypoint);
        return pkWaypoint;
    }
    void StraightLane(int iCount, float fSpacing) {
        for (int i = 0; i < iCount; ++i) Add(fSpacing * static_cast<float>(i), 0);
    }
    CVeskGameObjectWaypoint* Waypoint(int i) const { return m_spLevel->GetWaypointSystem()->GetWaypoint(i); }
    CAICheapTrafficVehicle* Car(const char* pcName, const SgPoint3& kAt, const SgPoint3& kFacing) {
        auto* pkCar = new CAICheapTrafficVehicle(VeskString(pcName), m_pkType);
        m_spLevel->AddObject(pkCar);
        pkCar->Place(kAt, kFacing);
        pkCar->m_fCruisingSpeed = 15.0f;
        return pkCar;
    }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CAICheapTrafficVehicleType* m_pkType = nullptr;
    const int m_aiChoices[3] = {0, 1, 2};

    void SetUp() override {
        m_pkType = new CAICheapTrafficVehicleType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
};

}  // namespace

TEST_F(TrafficLaneTest, FourStraightWaypointsAllowFortyAndTheAverageIsWeighted) {
    StraightLane(6, 40.0f);
    SgPoint3 kAverage;
    const float fSpeed = CAICheapTrafficVehicle::LookAheadSpeed(SgPoint3(-20, 0, 0), SgPoint3(1, 0, 0), Waypoint(0),
                                                                m_aiChoices, 4, &kAverage);
    EXPECT_FLOAT_EQ(fSpeed, 40.0f);
    // Points 40, 80, 120 and 160 with weights 1, 0.8, 0.64 and 0.512.
    const float fExpected = (40.0f + 0.8f * 80.0f + 0.64f * 120.0f + 0.512f * 160.0f) / (1.0f + 0.8f + 0.64f + 0.512f);
    EXPECT_NEAR(kAverage.x, fExpected, 1e-3f);
    EXPECT_NEAR(kAverage.y, 0.0f, 1e-5f);

    // Facing away from the lane the first step is a bend: no straight bonus.
    EXPECT_FLOAT_EQ(CAICheapTrafficVehicle::LookAheadSpeed(SgPoint3(-20, 0, 0), SgPoint3(0, 1, 0), Waypoint(0),
                                                           m_aiChoices, 4, nullptr),
                    20.0f);
    // Three waypoints left after r are not four straight steps, and the end of the road, 120
    // units after r, has no turn radius to give.
    EXPECT_NEAR(CAICheapTrafficVehicle::LookAheadSpeed(SgPoint3(40, 0, 0), SgPoint3(1, 0, 0), Waypoint(2), m_aiChoices,
                                                       4, nullptr),
                0.7f * std::sqrt(2.0f * 120.0f), 1e-4f);
}

TEST_F(TrafficLaneTest, ABendTakesTheLowestCandidate) {
    Add(0, 0);
    Add(40, 0);
    Add(80, 0);
    Add(100, 30);
    Add(100, 70);
    // Tight radius towards the bend at the second waypoint after r, wide ones elsewhere.
    Waypoint(2)->m_fTurnRadiusNext = 25.0f;
    Waypoint(3)->m_fTurnRadiusNext = 400.0f;
    const float fSpeed = CAICheapTrafficVehicle::LookAheadSpeed(SgPoint3(-20, 0, 0), SgPoint3(1, 0, 0), Waypoint(0),
                                                                m_aiChoices, 4, nullptr);
    // b = 0.2 sqrt(25) = 1 at 80 units from r.
    EXPECT_NEAR(fSpeed, 0.7f * std::sqrt(1.0f + 2.0f * 80.0f), 1e-4f);
    // Near r even a straight candidate lies below the start value of 20.
    Waypoint(2)->m_fTurnRadiusNext = CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS;
    Waypoint(1)->m_fTurnRadiusNext = 1.0f;
    EXPECT_NEAR(CAICheapTrafficVehicle::LookAheadSpeed(SgPoint3(-20, 0, 0), SgPoint3(1, 0, 0), Waypoint(0), m_aiChoices,
                                                       4, nullptr),
                0.7f * std::sqrt(0.04f + 80.0f), 1e-4f);
}

TEST_F(TrafficLaneTest, ACarBehindAnotherLosesItsTargetAndBrakesUntilTheOtherIsRemoved) {
    StraightLane(12, 40.0f);
    CAICheapTrafficVehicle* pkFront = Car("front", SgPoint3(121, 0, 0), SgPoint3(200, 0, 0));
    CAICheapTrafficVehicle* pkBehind = Car("behind", SgPoint3(81, 0, 0), SgPoint3(200, 0, 0));
    pkFront->UpdateWaypoints(m_spLevel.Get());
    pkBehind->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(pkFront->GetCurrentWaypoint(), Waypoint(3));
    EXPECT_EQ(pkFront->GetNextWaypoint(), Waypoint(4));
    EXPECT_EQ(pkFront->m_iRouteKey, 0);
    EXPECT_EQ(pkBehind->GetCurrentWaypoint(), Waypoint(2));
    EXPECT_EQ(pkBehind->GetNextWaypoint(), nullptr);

    pkFront->Drive();
    pkBehind->Drive();
    EXPECT_FLOAT_EQ(pkFront->GetWantedSpeed(), 15.0f);
    EXPECT_GT(pkFront->GetThrottle(), 0.9f);
    EXPECT_FALSE(pkFront->IsBrakeLightOn());
    EXPECT_FLOAT_EQ(pkBehind->GetWantedSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(pkBehind->GetSteering(), 0.0f);
    EXPECT_TRUE(pkBehind->IsBrakeLightOn());

    // Removal drops both of the front car's reservations.
    CVeskObjectRef kHandle(pkFront);
    m_spLevel->RemoveObjectNow(kHandle);
    EXPECT_EQ(Waypoint(3)->GetLinkCount(), 0);
    EXPECT_EQ(Waypoint(4)->GetLinkCount(), 0);
    pkBehind->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(pkBehind->GetNextWaypoint(), Waypoint(3));
    EXPECT_EQ(Waypoint(3)->GetLinkCount(), 1);

    pkBehind->Deactivate();
    EXPECT_EQ(pkBehind->m_iRouteKey, -1);
    EXPECT_EQ(Waypoint(2)->GetLinkCount(), 0);
    EXPECT_EQ(Waypoint(3)->GetLinkCount(), 0);
}

TEST_F(TrafficLaneTest, AReservedNextIsKeptAndOnlyTrafficWaypointsAreChosen) {
    Add(0, 0);
    Add(40, 0);
    Add(80, 0, 0);  // not open to traffic
    CAICheapTrafficVehicle* pkCar = Car("car", SgPoint3(2, 0, 0), SgPoint3(40, 0, 0));
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(pkCar->GetNextWaypoint(), Waypoint(1));
    // Still nearest to waypoint 0: the reservation stays even though waypoint 1 is no longer first
    // in the branch choice.
    pkCar->m_aiBranchChoice[0] = 1;
    pkCar->m_aiBranchChoice[1] = 2;
    pkCar->m_aiBranchChoice[2] = 3;
    pkCar->m_kPosition = SgPoint3(10, 0, 0);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(pkCar->GetNextWaypoint(), Waypoint(1));

    pkCar->m_aiBranchChoice[0] = 0;
    pkCar->m_kPosition = SgPoint3(41, 0, 0);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    EXPECT_EQ(pkCar->GetCurrentWaypoint(), Waypoint(1));
    EXPECT_EQ(pkCar->GetNextWaypoint(), nullptr);
    EXPECT_EQ(Waypoint(0)->GetLinkCount(), 0);
}

TEST_F(TrafficLaneTest, SteeringTurnsTowardsTheAimAndIsFullWhenItLiesBehind) {
    StraightLane(6, 40.0f);
    struct Case {
        SgPoint3 kFacing;
        float fSteering;
    };
    // Car at waypoint 0 aims at the midpoint of waypoints 1 and 2 (60, 0).
    const Case kCases[] = {
        {SgPoint3(100, 0, 0), 0.0f},
        // Facing +y: the aim lies to the right (the side axis is +x): steer negative, fully.
        {SgPoint3(0, 100, 0), -1.0f},
        // Facing away: the sign of the small side component, made full.
        {SgPoint3(-100, 10, 0), -1.0f},
        {SgPoint3(-100, -10, 0), 1.0f},
    };
    for (const Case& kCase : kCases) {
        CAICheapTrafficVehicle* pkCar = Car("car", SgPoint3(0, 0, 0), kCase.kFacing);
        pkCar->UpdateWaypoints(m_spLevel.Get());
        pkCar->Drive();
        EXPECT_NEAR(pkCar->GetSteering(), kCase.fSteering, 1e-4f) << kCase.kFacing.x << "," << kCase.kFacing.y;
        CVeskObjectRef kHandle(pkCar);
        m_spLevel->RemoveObjectNow(kHandle);
    }
}

TEST_F(TrafficLaneTest, IndicatorsBlinkInBendsOnlyAtHighDetail) {
    EXPECT_TRUE(CAICheapTrafficVehicle::IsIndicatorLit(0.39f, 0.0f));
    EXPECT_FALSE(CAICheapTrafficVehicle::IsIndicatorLit(0.41f, 0.0f));
    EXPECT_FALSE(CAICheapTrafficVehicle::IsIndicatorLit(10.79f, 10.0f));
    EXPECT_TRUE(CAICheapTrafficVehicle::IsIndicatorLit(10.81f, 10.0f));

    // A lane bending left (+y) ahead of a car driving along +x.
    Add(0, 0);
    Add(40, 0);
    Add(60, 40);
    Add(60, 80);
    Add(40, 120);
    Add(0, 140);
    CAICheapTrafficVehicle* pkCar = Car("car", SgPoint3(-1, 0, 0), SgPoint3(40, 0, 0));
    pkCar->m_kVelocity = SgPoint3(10, 0, 0);
    pkCar->UpdateWaypoints(m_spLevel.Get());
    pkCar->Drive();
    pkCar->UpdateIndicatorsForDetail(CVehicleUpdateStateBase::LEVEL_LOW, 5.0f);
    EXPECT_EQ(pkCar->GetIndicatorState(), 0);

    pkCar->UpdateIndicatorsForDetail(CVehicleUpdateStateBase::LEVEL_MEDIUM, 5.0f);
    EXPECT_EQ(pkCar->GetIndicatorState(), 2);
    EXPECT_FLOAT_EQ(pkCar->GetIndicatorStart(), 5.0f);
    EXPECT_TRUE(pkCar->GetLight(CAICheapTrafficVehicle::LIGHT_INDICATOR_2));
    EXPECT_FALSE(pkCar->GetLight(CAICheapTrafficVehicle::LIGHT_INDICATOR_1));
    // The start time stays while the state does.
    pkCar->Drive();
    pkCar->UpdateIndicatorsForDetail(CVehicleUpdateStateBase::LEVEL_MEDIUM, 5.41f);
    EXPECT_FLOAT_EQ(pkCar->GetIndicatorStart(), 5.0f);
    EXPECT_FALSE(pkCar->GetLight(CAICheapTrafficVehicle::LIGHT_INDICATOR_2));

    EXPECT_EQ(CAICheapTrafficVehicle::IndicatorStateFor(SgPoint3(1, 0, 0), SgPoint3(1, -1, 0)), 1);
    EXPECT_EQ(CAICheapTrafficVehicle::IndicatorStateFor(SgPoint3(1, 0, 0), SgPoint3(1, 0.1f, 0)), 0);
}

TEST(CAICheapTrafficVehicleArgs, ColourIsDrawnAmongAtMostTenAndARepeatedPairGetsNone) {
    auto* pkType = new CAICheapTrafficVehicleType;
    CVeskRandom kRandom(7);
    CVeskRandom kSame(7);
    EXPECT_EQ(CAICheapTrafficVehicleArgs::ChooseColor(pkType, VeskString("Van"), 0, kRandom), -1);
    // No draw is spent without colours.
    EXPECT_EQ(kRandom.GetState(), kSame.GetState());

    const int iFirst = CAICheapTrafficVehicleArgs::ChooseColor(pkType, VeskString("Van"), 3, kRandom);
    EXPECT_EQ(iFirst, kSame.NextBelow(3));
    // The same draw again for the same car is a repeated pair.
    CVeskRandom kRepeat(7);
    EXPECT_EQ(CAICheapTrafficVehicleArgs::ChooseColor(pkType, VeskString("Van"), 3, kRepeat), -1);
    CVeskRandom kOther(7);
    EXPECT_EQ(CAICheapTrafficVehicleArgs::ChooseColor(pkType, VeskString("Bus"), 3, kOther), iFirst);
    EXPECT_EQ(pkType->GetUsedColorCount(), 2);

    // Fifteen colours count as ten.
    for (int i = 0; i < 50; ++i) {
        const int iColor = CAICheapTrafficVehicleArgs::ChooseColor(nullptr, VeskString("Van"), 15, kRandom);
        EXPECT_GE(iColor, 0);
        EXPECT_LT(iColor, 10);
    }

    CAICheapTrafficVehicleArgs kArgs(pkType, VeskString("Car"));
    EXPECT_EQ(kArgs.m_iColorIndex, CAICheapTrafficVehicleArgs::NOT_CHOSEN);
    EXPECT_STREQ(kArgs.GetColorSetName().GetText(), "");
    kArgs.m_iColorIndex = 4;
    EXPECT_STREQ(kArgs.GetColorSetName().GetText(), "Color4");
    delete pkType;
}

}  // namespace TrafficCarTestFile
