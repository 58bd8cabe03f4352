// The race's chase camera: its settings and their clamps, the alternate positions, activation,
// the time step cap, the dampings by tilt, wheels and driver, the choice of the first alternate
// position (counted rays), the swing round a wall, the pull-in onto an obstacle, the camera
// ceiling and the settled place behind a car driving straight. The car is scripted: its node is
// placed by the test over a floor and walls of the physics layer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "shell/CVeskSgCamera.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tests/game/track/TrackSceneFixtures.h"

namespace CAppCameraPropertyFollowVehicleTestFile {

namespace {

constexpr float kTolerance = 1e-3f;
constexpr float kBeside = 0.1f;
// The physics kit's collision margin: rays stop this far (game units) in front of a face.
constexpr float kMargin = 0.15f;

void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, const std::string& kWhat, float fTolerance = kTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kWhat;
}

SgPoint3 Unit(const SgPoint3& kVector) { return kVector / kVector.Length(); }

// Counts and records every ray; a script, when set, answers instead of the physics world.
class CountedFollow : public CAppCameraPropertyFollowVehicle {
public:
    using CAppCameraPropertyFollowVehicle::CAppCameraPropertyFollowVehicle;

    bool RayTest(CVeskGameLevel* pkLevel, const SgPoint3& kFrom, const SgPoint3& kTo, float* pfDistance) override {
        m_kRays.emplace_back(kFrom, kTo);
        if (!m_fnBlocked) return CAppCameraPropertyFollowVehicle::RayTest(pkLevel, kFrom, kTo, pfDistance);
        const bool bBlocked = m_fnBlocked(kTo);
        // Scripted hits lie at the end of the ray: the pull-in then leaves the camera in place.
        if (bBlocked && pfDistance) *pfDistance = (kTo - kFrom).Length();
        return bBlocked;
    }
    int GetWheelsOnGround(CVeskGameObject*) const override { return m_iWheels; }
    DriverState GetDriverState(CVeskGameObject*) const override { return m_eDriver; }

    std::vector<std::pair<SgPoint3, SgPoint3>> m_kRays;
    std::function<bool(const SgPoint3&)> m_fnBlocked;
    int m_iWheels = 4;
    DriverState m_eDriver = DRIVER_OTHER;
};

// Answers one camera ceiling everywhere.
class CeilingVizMgr : public TestVizMgr {
public:
    CeilingVizMgr(float fCeiling, TestLog& kLog) : TestVizMgr("viz", kLog), m_fCeiling(fCeiling) {}
    float GetCameraCeiling(const SgAVObject*) override { return m_fCeiling; }
    float m_fCeiling;
};

// A box of the half sizes around the centre.
SgTriShapeData* MakeBoxData(const SgPoint3& kCentre, const SgPoint3& kHalf) {
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i)
        kCorners.push_back(kCentre + SgPoint3((i & 1) ? kHalf.x : -kHalf.x, (i & 2) ? kHalf.y : -kHalf.y,
                                              (i & 4) ? kHalf.z : -kHalf.z));
    return MakeMeshData(kCorners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
}

class ChaseCameraTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        AddFloor();
    }
    void TearDown() override {
        m_spFollow.Release();
        m_spCamera.Release();
        m_spLevel->SetVizMgr(nullptr, nullptr);
        PhysicsLevelTest::TearDown();
    }

    // The scripted car at the pose, and the camera that follows it.
    void AddCar(const SgPoint3& kPlace = SgPoint3(0, 0, 0), const SgMatrix3& kRotate = SgMatrix3::IDENTITY) {
        m_pkCar = new CVehicle(VeskString("Car_1"), nullptr);
        m_pkCar->SetNode(MakeNode("Car_1"));
        m_spLevel->AddObject(m_pkCar);
        Place(kPlace, kRotate);
        m_spFollow = new CountedFollow(m_pkCar);
    }
    void Place(const SgPoint3& kPlace, const SgMatrix3& kRotate = SgMatrix3::IDENTITY) {
        SgAVObject* pkNode = m_pkCar->GetNode();
        pkNode->SetTranslate(kPlace);
        pkNode->SetRotate(kRotate);
        pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    void Wall(const SgPoint3& kCentre, const SgPoint3& kHalf) {
        AddProp(MakeShapeNode("wall", "[Physics]\r\nfeed=triangles\r\ntype=floor\r\n", MakeBoxData(kCentre, kHalf)));
    }
    // Settings from a section holding the entries.
    void Read(std::initializer_list<std::pair<const char*, const char*>> kEntries) {
        CVeskRCPtr<CVeskIniFile> spFile = new CVeskIniFile(VeskString("CinematicDirector.ini"));
        CVeskIniSection* pkSection = spFile->GetOrAddSection("camTest");
        for (const auto& kEntry : kEntries) pkSection->AddEntry(kEntry.first, VeskString(kEntry.second));
        m_spFollow->ReadSettings(pkSection);
    }
    CVeskGameFrameInfo Info(float fStep) const { return FrameInfo(m_spLevel.Get(), m_fTime, fStep); }
    void Activate() { m_spFollow->OnActivate(Info(0.0f), m_spCamera.Get()); }
    void Step(float fStep = 0.1f) {
        m_fTime += fStep;
        m_spFollow->OnUpdate(Info(fStep), m_spCamera.Get());
    }
    // Where the alternate entry lies for the car standing at the origin facing +y.
    SgPoint3 Entry(int i, float fScale = 1.0f) const { return m_spFollow->GetAlternatePositions()[i] * fScale; }
    SgCamera* Camera() const { return m_spCamera->GetCamera(); }

    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
    CVeskRCPtr<CountedFollow> m_spFollow;
    CVehicle* m_pkCar = nullptr;
    TestLog m_kVizLog;
};

}  // namespace

TEST_F(ChaseCameraTest, AFreshSectionGainsEveryKeyInTheTablesOrderWithTheValueHeld) {
    AddCar();
    EXPECT_STREQ(m_spFollow->GetName().GetText(), "FollowVehicle");
    EXPECT_STREQ(m_spFollow->GetTypeName().GetText(), "Follow");
    ExpectPoint(m_spFollow->GetRelativePosition(), SgPoint3(0, -100, 30), "construction position");
    ExpectPoint(m_spFollow->GetRelativeTarget(), SgPoint3(0, 10, 10), "construction target");
    // A value held before reading is what the file gains.
    m_spFollow->SetRelativeTarget(SgPoint3(0, 12, 10));
    CVeskRCPtr<CVeskIniFile> spFile = new CVeskIniFile(VeskString("CinematicDirector.ini"));
    CVeskIniSection* pkSection = spFile->GetOrAddSection("camDefault");
    m_spFollow->ReadSettings(pkSection);
    const std::vector<std::pair<std::string, float>> kExpected = {
        {"RelativePositionX", 0.0f}, {"RelativePositionY", -100.0f}, {"RelativePositionZ", 30.0f},
        {"RelativeTargetX", 0.0f},   {"RelativeTargetY", 12.0f},     {"RelativeTargetZ", 10.0f},
        {"TakeEvasiveAction", 1.0f}, {"EvasiveActionRadius", 10.0f}, {"EvasiveActionSpeed", 2.0f},
        {"RotationSpeed", 10.0f},    {"VerticalDeviationSpeedFactor", 0.0f}, {"DisplacementSpeed", 50.0f},
        {"NumberOfAlternatePositions", 0.0f}, {"CollisionConeRatio", 0.33f}, {"TiltMargin", 0.96f},
        {"MinTiltSpeed", 0.2f},      {"MinDamping", 0.1f},           {"DampingSpeed", 1.0f},
        {"MinRotDamping", 0.01f},    {"RotDampingSpeed", 3.0f},      {"MaxTimeDiff", 0.3f}};
    ASSERT_EQ(pkSection->GetEntryCount(), static_cast<int>(kExpected.size()));
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        const std::string kEntry = pkSection->GetEntry(i)->GetText();
        const std::string kKey = kEntry.substr(0, kEntry.find('='));
        EXPECT_EQ(kKey, kExpected[i].first);
        EXPECT_NEAR(pkSection->GetFloat(kKey.c_str(), -999.0f), kExpected[i].second, 1e-4f) << kKey;
    }
    // Initialize reads the default section.
    CVeskRCPtr<CVeskIniFile> spDefaults = new CVeskIniFile(VeskString("CinematicDirector.ini"));
    m_spFollow->Initialize(spDefaults.Get());
    ASSERT_NE(spDefaults->FindSection("FollowVehicleCameraDefault"), nullptr);
    EXPECT_EQ(spDefaults->FindSection("FollowVehicleCameraDefault")->GetEntryCount(), static_cast<int>(kExpected.size()));
}

TEST_F(ChaseCameraTest, SettingsOutOfRangeAreTakenAbsoluteOrClamped) {
    using Getter = float (CAppCameraPropertyFollowVehicle::*)() const;
    struct Row {
        const char* pcKey;
        const char* pcValue;
        Getter pfnGet;
        float fExpected;
    };
    const Row akRows[] = {
        {"RotationSpeed", "-5", &CAppCameraPropertyFollowVehicle::GetRotationSpeed, 5.0f},
        {"EvasiveActionRadius", "-20", &CAppCameraPropertyFollowVehicle::GetEvasiveActionRadius, 20.0f},
        {"EvasiveActionSpeed", "-3", &CAppCameraPropertyFollowVehicle::GetEvasiveActionSpeed, 3.0f},
        {"VerticalDeviationSpeedFactor", "-0.5", &CAppCameraPropertyFollowVehicle::GetVerticalDeviationSpeedFactor, 0.5f},
        {"DisplacementSpeed", "-7", &CAppCameraPropertyFollowVehicle::GetDisplacementSpeed, 7.0f},
        {"CollisionConeRatio", "-1", &CAppCameraPropertyFollowVehicle::GetCollisionConeRatio, 0.001f},
        {"CollisionConeRatio", "2", &CAppCameraPropertyFollowVehicle::GetCollisionConeRatio, 1.0f},
        {"CollisionConeRatio", "0.5", &CAppCameraPropertyFollowVehicle::GetCollisionConeRatio, 0.5f},
        {"MinDamping", "0", &CAppCameraPropertyFollowVehicle::GetMinDamping, 0.001f},
        {"MinDamping", "4", &CAppCameraPropertyFollowVehicle::GetMinDamping, 1.0f},
        {"MinRotDamping", "-2", &CAppCameraPropertyFollowVehicle::GetMinRotDamping, 0.001f},
        {"TiltMargin", "-0.5", &CAppCameraPropertyFollowVehicle::GetTiltMargin, -0.5f},
        // The longest step is also the step until the first frame.
        {"MaxTimeDiff", "0.5", &CAppCameraPropertyFollowVehicle::GetFrameTimeStep, 0.5f},
    };
    AddCar();
    for (const Row& kRow : akRows) {
        m_spFollow = new CountedFollow(m_pkCar);
        Read({{kRow.pcKey, kRow.pcValue}});
        EXPECT_NEAR(((*m_spFollow).*kRow.pfnGet)(), kRow.fExpected, 1e-6f) << kRow.pcKey << "=" << kRow.pcValue;
    }
}

TEST_F(ChaseCameraTest, AlternatePositionsSwingFromBehindTheCarToEachSide) {
    AddCar();
    Read({{"NumberOfAlternatePositions", "2"}});
    ASSERT_EQ(m_spFollow->GetAlternatePositions().GetCount(), 4);
    // Behind (0, -100, 30): halfway round to the left, beside it on the left, then the same to
    // the right; every entry keeps the distance and the height.
    const float fHalf = 100.0f * std::sqrt(0.5f);
    const SgPoint3 akExpected[4] = {SgPoint3(-fHalf, -fHalf, 30), SgPoint3(-100, 0, 30), SgPoint3(fHalf, -fHalf, 30),
                                    SgPoint3(100, 0, 30)};
    for (int i = 0; i < 4; ++i) {
        // The engine's quick slerp normalises approximately: the halfway entries bend by a little,
        // the last ones lie beside the car to within a thousandth of their distance.
        ExpectPoint(Entry(i), akExpected[i], "entry " + std::to_string(i), i % 2 == 0 ? 0.5f : kBeside);
        EXPECT_NEAR(Entry(i).Length(), std::sqrt(10900.0f), 1e-2f) << i;
    }
    // Read again with another count: rebuilt at once; none below one.
    Read({{"NumberOfAlternatePositions", "3"}});
    EXPECT_EQ(m_spFollow->GetAlternatePositions().GetCount(), 6);
    ExpectPoint(Entry(2), SgPoint3(-100, 0, 30), "last of the left half", kBeside);
    ExpectPoint(Entry(5), SgPoint3(100, 0, 30), "last of the right half", kBeside);
    for (const char* pcCount : {"0", "-3"}) {
        Read({{"NumberOfAlternatePositions", pcCount}});
        EXPECT_EQ(m_spFollow->GetAlternatePositions().GetCount(), 0) << pcCount;
    }
}

TEST_F(ChaseCameraTest, ActivationAndResetPutTheCameraAtItsDesiredPlaceAtOnce) {
    SgMatrix3 kTurn;
    kTurn.MakeZRotation(0.6f);
    AddCar(SgPoint3(10, 20, 0), kTurn);
    SgPoint3 kForward;
    kTurn.GetCol(1, kForward);
    const SgMatrix3 kBasis = CVeskCameraPropertyDynamicFollowOutside::BasisFromForward(kForward);
    const SgPoint3 kPlace = SgPoint3(10, 20, 0) + kBasis * SgPoint3(0, -100, 30);
    const SgPoint3 kTarget = SgPoint3(10, 20, 0) + kBasis * SgPoint3(0, 10, 10);
    Activate();
    ExpectPoint(m_spFollow->GetCameraPosition(), kPlace, "camera position");
    ExpectPoint(Camera()->GetWorldTranslate(), kPlace, "engine camera");
    ExpectPoint(Camera()->GetWorldDirection(), Unit(kTarget - kPlace), "view");
    ExpectPoint(m_spFollow->GetLastForward(), kForward, "last forward");

    // Reset takes no position scale.
    m_spFollow->SetPositionScale(2.0f);
    Place(SgPoint3(-30, 0, 5), kTurn);
    m_spFollow->Reset();
    ExpectPoint(m_spFollow->GetCameraPosition(), SgPoint3(-30, 0, 5) + kBasis * SgPoint3(0, -100, 30), "reset place");
    ExpectPoint(m_spFollow->GetDesiredTarget(), SgPoint3(-30, 0, 5) + kBasis * SgPoint3(0, 10, 10), "reset target");

    // Once the car has gone the camera keeps its last pose.
    const SgPoint3 kLast = Camera()->GetWorldTranslate();
    CVeskObjectRef kHandle(static_cast<CVeskObjectWithRefProp*>(m_pkCar));
    m_spLevel->RemoveObjectNow(kHandle);
    Step();
    m_spFollow->OnActivate(Info(0.0f), m_spCamera.Get());
    ExpectPoint(Camera()->GetWorldTranslate(), kLast, "after the car left");
    EXPECT_TRUE(m_spFollow->m_kRays.empty());
}

TEST_F(ChaseCameraTest, AFrameOfOneSecondCountsAsTheLongestStep) {
    AddCar();
    Activate();
    // On its side: the dampings fall by their speeds times the step.
    SgMatrix3 kRoll;
    kRoll.MakeRotation(1.5707964f, SgPoint3(0, 1, 0));
    Place(SgPoint3(0, 0, 0), kRoll);
    Step(1.0f);
    EXPECT_FLOAT_EQ(m_spFollow->GetFrameTimeStep(), 0.3f);
    EXPECT_NEAR(m_spFollow->GetRotationDamping(), 1.0f - 3.0f * 0.3f, 1e-5f);
    EXPECT_NEAR(m_spFollow->GetDisplacementDamping(), 1.0f - 0.3f, 1e-5f);
    Step(0.05f);
    EXPECT_FLOAT_EQ(m_spFollow->GetFrameTimeStep(), 0.05f);
}

TEST_F(ChaseCameraTest, ACarOnItsRoofKeepsTheLastForwardDirection) {
    AddCar();
    Activate();
    Step();
    // Turned over end to end: its own axes now point backwards and down.
    SgMatrix3 kFlip;
    kFlip.MakeXRotation(3.1415927f);
    Place(SgPoint3(0, 0, 0), kFlip);
    Step();
    EXPECT_LT(m_spFollow->GetTilt(), 0.0f);
    ExpectPoint(m_spFollow->GetLastForward(), SgPoint3(0, 1, 0), "last forward");
    ExpectPoint(m_spFollow->GetDesiredPosition(), SgPoint3(0, -100, 30), "still behind", 0.01f);
}

TEST_F(ChaseCameraTest, DampingsFallWhileAirborneAndRecoverOnceThreeWheelsTouch) {
    using D = CAppCameraPropertyFollowVehicle::DriverState;
    struct Frame {
        int iWheels;
        D eDriver;
        float fRotation;
        float fDisplacement;
    };
    struct Row {
        const char* pcName;
        std::vector<Frame> kFrames;
    };
    const D kHuman = CAppCameraPropertyFollowVehicle::DRIVER_HUMAN;
    const D kOther = CAppCameraPropertyFollowVehicle::DRIVER_OTHER;
    const D kRespawning = CAppCameraPropertyFollowVehicle::DRIVER_HUMAN_RESPAWNING;
    const Row akRows[] = {
        {"human airborne, then landing", {{0, kHuman, 0.7f, 0.95f}, {2, kHuman, 0.4f, 0.9f}, {3, kHuman, 0.7f, 1.0f},
                                          {4, kHuman, 1.0f, 1.0f}}},
        {"another driver airborne", {{0, kOther, 1.0f, 1.0f}, {1, kOther, 1.0f, 1.0f}}},
        {"human respawning", {{0, kHuman, 0.7f, 0.95f}, {0, kRespawning, 1.0f, 1.0f}}},
        {"no physics vehicle", {{0, kHuman, 0.7f, 0.95f}, {-1, kHuman, 0.7f, 0.95f}}},
        {"down to the minimums", {{0, kHuman, 0.7f, 0.95f}, {0, kHuman, 0.4f, 0.9f}, {0, kHuman, 0.1f, 0.85f},
                                  {0, kHuman, 0.01f, 0.8f}}},
    };
    AddCar();
    for (const Row& kRow : akRows) {
        m_spFollow = new CountedFollow(m_pkCar);
        Activate();
        for (size_t i = 0; i < kRow.kFrames.size(); ++i) {
            m_spFollow->m_iWheels = kRow.kFrames[i].iWheels;
            m_spFollow->m_eDriver = kRow.kFrames[i].eDriver;
            Step(0.1f);
            EXPECT_NEAR(m_spFollow->GetRotationDamping(), kRow.kFrames[i].fRotation, 1e-5f) << kRow.pcName << " " << i;
            EXPECT_NEAR(m_spFollow->GetDisplacementDamping(), kRow.kFrames[i].fDisplacement, 1e-5f) << kRow.pcName << " " << i;
        }
    }
}

TEST_F(ChaseCameraTest, ABlockedViewChoosesItsFirstAlternateByTheConeRatio) {
    // The car at the origin facing +y: its heading frame is the world's, so ray ends are entries.
    struct Row {
        const char* pcName;
        const char* pcRatio;
        std::vector<int> kBlockedEntries;
        std::vector<int> kRayEntries;  // after the clear-view test, before the pull-in
        int iStart;
    };
    const Row akRows[] = {
        {"both clear, left side clear, right side clear", "0.5", {}, {2, 6, 3, 7, 0}, 0},
        {"left cone blocked", "0.5", {2}, {2, 0}, 0},
        {"right cone blocked", "0.5", {6}, {2, 6, 4}, 4},
        {"only the right side blocked", "0.5", {7}, {2, 6, 3, 7, 4}, 4},
        {"both sides blocked", "0.5", {3, 7}, {2, 6, 3, 7, 0}, 0},
        {"view and every alternate blocked", "0.5", {0, 1, 2, 3, 4, 5, 6, 7}, {2, 0, 1, 2, 3, 4, 5, 6, 7}, 0},
        // The cone index stays inside each half.
        {"ratio one", "1", {}, {3, 7, 3, 7, 0}, 0},
    };
    AddCar();
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        m_spFollow = new CountedFollow(m_pkCar);
        Read({{"NumberOfAlternatePositions", "4"}, {"CollisionConeRatio", kRow.pcRatio}});
        Activate();
        const SgPoint3 kDesired = m_spFollow->GetDesiredPosition();
        const std::vector<int> kBlocked = kRow.kBlockedEntries;
        CountedFollow* pkFollow = m_spFollow.Get();
        pkFollow->m_fnBlocked = [pkFollow, kDesired, kBlocked](const SgPoint3& kTo) {
            if ((kTo - kDesired).Length() < kTolerance) return true;
            for (int iEntry : kBlocked)
                if ((kTo - pkFollow->GetAlternatePositions()[iEntry]).Length() < kTolerance) return true;
            return false;
        };
        Step();
        const auto& kRays = m_spFollow->m_kRays;
        ASSERT_EQ(kRays.size(), kRow.kRayEntries.size() + 2);
        ExpectPoint(kRays.front().second, kDesired, "clear-view ray");
        for (size_t i = 0; i < kRow.kRayEntries.size(); ++i) {
            ExpectPoint(kRays[i].first, m_spFollow->GetDesiredTarget(), "ray start");
            ExpectPoint(kRays[i + 1].second, Entry(kRow.kRayEntries[i]), "ray " + std::to_string(i + 1));
        }
        ExpectPoint(kRays.back().second, m_spFollow->GetCameraPosition(), "pull-in ray");
        EXPECT_EQ(m_spFollow->GetChosenAlternateStart(), kRow.iStart);
    }
}

TEST_F(ChaseCameraTest, AFrameCastsAtMostTwoNPlusSixRaysAndKeepsItsStartWhileBlocked) {
    AddCar();
    Read({{"NumberOfAlternatePositions", "4"}});
    // Scaled, the start's rays reach past the candidates: these four are clear, every candidate
    // and the view blocked.
    m_spFollow->SetPositionScale(2.0f);
    Activate();
    const SgPoint3 kDesired = m_spFollow->GetDesiredPosition();
    m_spFollow->m_fnBlocked = [kDesired](const SgPoint3& kTo) {
        return (kTo - kDesired).Length() < kTolerance || kTo.Length() < 150.0f;
    };
    Step();
    EXPECT_EQ(m_spFollow->m_kRays.size(), 2u * 4u + 6u);
    ExpectPoint(m_spFollow->GetEvasiveTargetOffset(), SgPoint3(0, 0, 0), "no clear alternate");
    EXPECT_EQ(m_spFollow->GetChosenAlternateStart(), 0);
    // Still blocked: the start stays chosen, so its four rays are not cast again.
    m_spFollow->m_kRays.clear();
    Step();
    EXPECT_EQ(m_spFollow->m_kRays.size(), 2u * 4u + 2u);
    // A clear view forgets it.
    m_spFollow->m_fnBlocked = [](const SgPoint3&) { return false; };
    m_spFollow->m_kRays.clear();
    Step();
    EXPECT_EQ(m_spFollow->m_kRays.size(), 2u);
    EXPECT_EQ(m_spFollow->GetChosenAlternateStart(), -1);
}

TEST_F(ChaseCameraTest, WithoutAlternatesABlockedViewKeepsTheCameraBehindAndPullsItIn) {
    Wall(SgPoint3(0, -60, 40), SgPoint3(30, 2, 40));
    AddCar();
    Activate();
    for (int i = 0; i < 10; ++i) {
        m_spFollow->m_kRays.clear();
        Step();
        // The clear-view test and the pull-in.
        EXPECT_EQ(m_spFollow->m_kRays.size(), 2u);
    }
    ExpectPoint(m_spFollow->GetEvasiveOffset(), SgPoint3(0, 0, 0), "no swing");
    // On the line from the look point to the place behind the car, at the wall's near face.
    const SgPoint3 kCamera = m_spFollow->GetCameraPosition();
    EXPECT_NEAR(kCamera.x, 0.0f, 0.01f);
    EXPECT_NEAR(kCamera.y, -58.0f, kMargin);
    EXPECT_NEAR(kCamera.z, 10.0f + 68.0f / 110.0f * 20.0f, kMargin);
    ExpectPoint(Camera()->GetWorldTranslate(), kCamera, "engine camera");
}

TEST_F(ChaseCameraTest, AWallBetweenCarAndCameraSwingsTheCameraToAClearAlternate) {
    Wall(SgPoint3(0, -60, 40), SgPoint3(30, 2, 40));
    AddCar();
    Read({{"NumberOfAlternatePositions", "4"}});
    Activate();
    for (int i = 0; i < 90; ++i) Step(1.0f / 30.0f);
    // Entry 0 (a quarter of the way round) is still behind the wall; entry 1 (halfway to the
    // left side) is the first clear one.
    EXPECT_EQ(m_spFollow->GetChosenAlternateStart(), 0);
    ExpectPoint(m_spFollow->GetEvasiveTargetOffset(), Entry(1) - SgPoint3(0, -100, 30), "target offset");
    const SgPoint3 kCamera = m_spFollow->GetCameraPosition();
    EXPECT_LT(kCamera.x, -60.0f);
    ExpectPoint(kCamera, Entry(1), "swung", 3.0f);
    m_spFollow->m_fnBlocked = nullptr;
    EXPECT_FALSE(m_spFollow->RayTest(m_spLevel.Get(), m_spFollow->GetDesiredTarget(), kCamera, nullptr));
}

TEST_F(ChaseCameraTest, AWallJustBehindTheCameraPullsItOntoTheWallsSurface) {
    struct Row {
        const char* pcName;
        float fWallFace;
        float fExpectedY;
    };
    const Row akRows[] = {
        // Within the radius (10) past the camera: the camera moves back onto the face.
        {"just behind", -106.0f, -106.0f},
        // Beyond the radius: nothing is hit.
        {"beyond the radius", -115.0f, -100.0f},
    };
    float fX = 0.0f;
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        // Each row's car and wall far from the others'.
        fX += 500.0f;
        Wall(SgPoint3(fX, kRow.fWallFace - 5.0f, 40), SgPoint3(50, 5, 40));
        AddCar(SgPoint3(fX, 0, 0));
        Activate();
        Step();
        const SgPoint3 kCamera = m_spFollow->GetCameraPosition();
        const float fT = (10.0f - kRow.fExpectedY) / 110.0f;
        ExpectPoint(kCamera, SgPoint3(fX, kRow.fExpectedY, 10.0f + fT * 20.0f), "camera", kMargin);
    }
}

TEST_F(ChaseCameraTest, ACeilingLowersTheCameraGraduallyAndNoneAtOrBelowZero) {
    struct Row {
        const char* pcName;
        float fCeiling;
        float fFirstZ;
        float fSettledZ;
    };
    const Row akRows[] = {
        {"zero", 0.0f, 30.0f, 30.0f},
        {"below zero", -5.0f, 30.0f, 30.0f},
        {"above the camera", 50.0f, 30.0f, 30.0f},
        // 20 too high; the first step of 0.1 s at speed 2 takes a fifth of it.
        {"low", 10.0f, 26.0f, 10.0f},
    };
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcName);
        m_spLevel->SetVizMgr(new CeilingVizMgr(kRow.fCeiling, m_kVizLog), nullptr);
        AddCar();
        Activate();
        Step();
        EXPECT_NEAR(m_spFollow->GetDesiredPosition().z, kRow.fFirstZ, 1e-3f);
        for (int i = 0; i < 100; ++i) Step();
        EXPECT_NEAR(m_spFollow->GetDesiredPosition().z, kRow.fSettledZ, 1e-2f);
        EXPECT_NEAR(m_spFollow->GetCameraPosition().z, kRow.fSettledZ, 0.05f);
    }
}

TEST_F(ChaseCameraTest, ACarDrivingStraightHasTheCameraSettleAtTheRelativePosition) {
    AddCar();
    Activate();
    // 100 units a second along +y, at 30 frames a second.
    SgPoint3 kCar(0, 0, 0);
    for (int i = 0; i < 90; ++i) {
        kCar.y += 100.0f / 30.0f;
        Place(kCar);
        Step(1.0f / 30.0f);
    }
    // Each frame the look from last frame's place to the moved car is flatter than the desired
    // one and the turn takes back a third of it: the camera trails a little low.
    ExpectPoint(m_spFollow->GetCameraPosition(), kCar + SgPoint3(0, -100, 30), "settled", 1.5f);
    ExpectPoint(Camera()->GetWorldDirection(), Unit(SgPoint3(0, 110, -20)), "looking at the car", 1e-2f);
}

TEST_F(ChaseCameraTest, TheVerticalDeviationFactorTurnsTheCameraWhenOnlyTheHeightDiffers) {
    struct Row {
        const char* pcFactor;
        bool bTurns;
    };
    // Without turning speed of its own the camera turns only by the height difference.
    const Row akRows[] = {{"0", false}, {"5", true}, {"-5", true}};
    float fX = 0.0f;
    for (const Row& kRow : akRows) {
        SCOPED_TRACE(kRow.pcFactor);
        fX += 500.0f;
        AddCar(SgPoint3(fX, 0, 0));
        Read({{"RotationSpeed", "0"}, {"VerticalDeviationSpeedFactor", kRow.pcFactor}});
        Activate();
        const SgPoint3 kOldCamera = m_spFollow->GetCameraPosition();
        // The car rises: seen from where the camera is, the desired look is now a flatter one.
        Place(SgPoint3(fX, 0, 40));
        Step();
        const SgPoint3& kTarget = m_spFollow->GetDesiredTarget();
        const SgPoint3 kCurrent = Unit(kTarget - kOldCamera);
        const SgPoint3 kDesired = Unit(kTarget - m_spFollow->GetDesiredPosition());
        const SgPoint3 kAfter = Unit(kTarget - m_spFollow->GetCameraPosition());
        ASSERT_LT(kCurrent.Dot(kDesired), 0.999f);
        if (kRow.bTurns)
            EXPECT_GT(kAfter.Dot(kDesired), kCurrent.Dot(kDesired) + 1e-4f);
        else
            ExpectPoint(kAfter, kCurrent, "no turn", 1e-3f);
    }
}

namespace {

class ChaseCameraOnTrackTest : public RaceTrackLevelTest {
protected:
    void TearDown() override {
        m_spFollow.Release();
        m_spCamera.Release();
        RaceTrackLevelTest::TearDown();
    }

    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
    CVeskRCPtr<CAppCameraPropertyFollowVehicle> m_spFollow;
};

}  // namespace

TEST_F(ChaseCameraOnTrackTest, TheCeilingIsTheCameraCeilingOfTheTrackChunkNearestTheCamera) {
    RaceTrack kTrack(4, 1000.0f);
    Load(kTrack, "[ChunkDelimiter2]\nCameraCeiling=10\n");
    struct Row {
        float fChunk;
        float fSettledZ;
    };
    // Only chunk 2 has a ceiling; a level without physics casts no rays.
    for (const Row& kRow : {Row{2.0f, 10.0f}, Row{0.0f, 30.0f}}) {
        SCOPED_TRACE(kRow.fChunk);
        auto* pkCar = new CVehicle(VeskString("Car_1"), nullptr);
        SgPointer<SgNode> spNode = MakeNode("Car_1");
        spNode->SetTranslate(kTrack.Start(kRow.fChunk));
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        pkCar->SetNode(spNode);
        m_spLevel->AddObject(pkCar);
        m_spFollow = new CAppCameraPropertyFollowVehicle(pkCar);
        m_spFollow->OnActivate(FrameInfo(m_spLevel.Get()), m_spCamera.Get());
        float fLastZ = m_spFollow->GetCameraPosition().z;
        for (int i = 0; i < 60; ++i) {
            m_spFollow->OnUpdate(FrameInfo(m_spLevel.Get(), 0.1f * static_cast<float>(i), 0.1f), m_spCamera.Get());
            // Lowered step by step, never raised.
            EXPECT_LE(m_spFollow->GetCameraPosition().z, fLastZ + 1e-3f);
            fLastZ = m_spFollow->GetCameraPosition().z;
        }
        EXPECT_NEAR(m_spFollow->GetCameraPosition().z, kRow.fSettledZ, 0.05f);
    }
}

}  // namespace CAppCameraPropertyFollowVehicleTestFile
