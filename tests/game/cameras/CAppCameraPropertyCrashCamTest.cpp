// The crash camera: its settings, what activation takes and deactivation gives back, and the
// per-frame effects worked out by hand for a few 0.02 s frames: the slow motion of a car sliding
// sideways with the wheel turned, the turbo's states with their sounds and field of view, and the
// roll, pitch and volume after an impact. The car is scripted; the sounds go to the recording
// engine through a sound manager of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/app/sound/CAppSoundManager.h"
#include "game/cameras/CAppCameraPropertyCrashCam.h"
#include "game/objects/CVeskGameClock.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgCamera.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/vehicles/VehicleDamageFixtures.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

// Frame uses this game-time step by default: 0.02 s per frame.
constexpr float kStep = 0.02f;
constexpr float kTolerance = 1e-4f;

using VehicleReading = CAppCameraPropertyCrashCam::VehicleReading;

// The vehicle is replaced by a scripted reading and sounds go to the test's manager; the base
// class gets no vehicle.
class ScriptedCrashCam : public CAppCameraPropertyCrashCam {
public:
    ScriptedCrashCam(CVeskGameClock* pkClock, bool bTimeEffects, CAppSoundManager* pkSound)
        : CAppCameraPropertyCrashCam(nullptr, pkClock, bTimeEffects), m_pkSound(pkSound) {}

    // Each frame reads whatever the test last put in m_kCar and reports success, so the effect
    // always runs.
    bool ReadVehicle(VehicleReading& kReading) const override {
        kReading = m_kCar;
        return true;
    }
    CAppSoundManager* GetSoundManager() const override { return m_pkSound; }

    VehicleReading m_kCar;
    CAppSoundManager* m_pkSound;
};

// A car driving along its forward axis (+y) at the speed, all four wheels down.
VehicleReading Driving(float fSpeed) {
    // A contact of 1 stands for all four wheels touching; every other field keeps the reading's
    // defaults.
    VehicleReading kCar;
    kCar.m_fContact = 1.0f;
    kCar.m_kVelocity = SgPoint3(0.0f, fSpeed, 0.0f);
    return kCar;
}

// Column 0 is the camera's view axis and column 1 its up axis, as PlaceCamera sets them.
SgPoint3 Column(const SgMatrix3& kMatrix, unsigned int uiColumn) {
    SgPoint3 kColumn;
    kMatrix.GetCol(uiColumn, kColumn);
    return kColumn;
}

// The camera as the chase camera leaves it each frame: at the origin, looking along +y, z up.
void PlaceCamera(SgCamera* pkCamera) {
    SgMatrix3 kLook;
    // The columns are view +y, up +z and +x, in that order.
    kLook.SetCols(SgPoint3(0.0f, 1.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f), SgPoint3(1.0f, 0.0f, 0.0f));
    pkCamera->SetRotate(kLook);
    pkCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 0.0f));
    pkCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
}

class CrashCamTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // The default ini file system is reset before the in-memory group file is built.
        CVeskIniFileSystem::DestroyDefault();
        CVeskRCPtr<CVeskIniFile> spGroups = new CVeskIniFile(VeskString("SoundGroups.ini"));
        CVeskIniSection* pkGroups = spGroups->GetOrAddSection("SndGroups");
        // The group file is built from the manager's own names, so the engine's groups 0 to 7
        // carry exactly the names GetGroupName gives.
        for (int i = 0; i < CAppSoundManager::GROUP_COUNT; ++i)
            pkGroups->AddEntry(std::to_string(i).c_str(), CAppSoundManager::GetGroupName(i));
        pkGroups->AddEntry("Count", VeskString("8"));
        m_kEngine.LoadGroups(spGroups.Get());
        // The master volume 0.8 is what activation saves and deactivation gives back; the impact
        // test expects the effects pitch times 0.8 as the volume.
        m_kEngine.SetMasterVolume(0.8f);
        SgCamera* pkCamera = m_spCamera->GetCamera();
        // A frustum half a unit wide on each side at near distance 1 gives a horizontal view of
        // 2·atan(0.5), about 53.13 degrees, kept as m_fBaseFov; 57.29578 converts radians to
        // degrees.
        pkCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f));
        PlaceCamera(pkCamera);
        m_fBaseFov = 2.0f * std::atan(0.5f) * 57.29578f;
    }
    void TearDown() override {
        m_spCrash.Release();
        m_spCamera.Release();
        CVeskIniFileSystem::DestroyDefault();
        GameSceneFileTest::TearDown();
    }

    ScriptedCrashCam& Make(bool bTimeEffects = true) {
        // Each Make replaces the held camera property, so a test can build a second one on the
        // same clock and sound manager.
        m_spCrash = new ScriptedCrashCam(&m_kClock, bTimeEffects, &m_kSound);
        return *m_spCrash;
    }
    CVeskGameFrameInfo At(float fTime, float fStep = kStep) {
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        return kInfo;
    }
    void Activate() {
        m_spCrash->OnActivate(At(m_fTime), m_spCamera.Get());
        // The sound lines of activation are cleared, so the frames are checked on their own.
        m_kEngine.m_kLog.clear();
    }
    // One frame of the step after the chase camera has placed the camera.
    void Frame(float fStep = kStep) {
        // Time moves before the camera is placed again, so each OnUpdate sees the frame's end time
        // and a level camera, and any roll is that frame's alone.
        m_fTime += fStep;
        PlaceCamera(m_spCamera->GetCamera());
        m_spCrash->OnUpdate(At(m_fTime, fStep), m_spCamera.Get());
    }
    float Group(int iGroup) const { return m_kSound.GetGroupVolume(iGroup); }
    float EffectsPitch() const { return m_kEngine.GetGroupPitch(VeskString("GAMEFX")); }
    bool Logged(const std::string& kLine) const {
        return std::find(m_kEngine.m_kLog.begin(), m_kEngine.m_kLog.end(), kLine) != m_kEngine.m_kLog.end();
    }
    int Count(const std::string& kLine) const {
        return static_cast<int>(std::count(m_kEngine.m_kLog.begin(), m_kEngine.m_kLog.end(), kLine));
    }
    bool LoggedStarting(const std::string& kStart) const {
        return std::any_of(m_kEngine.m_kLog.begin(), m_kEngine.m_kLog.end(),
                           [&](const std::string& kLine) { return kLine.rfind(kStart, 0) == 0; });
    }
    // The angle the camera's up axis was turned by about the view axis this frame.
    float RollAngle() const {
        const SgPoint3 kUp = Column(m_spCamera->GetCamera()->GetRotate(), 1);
        // The angle between the up axis and world z, from atan2 of the cross product's length and
        // the dot product; it is never negative, so the roll's sign is read from GetRoll.
        return std::atan2(kUp.Cross(SgPoint3(0.0f, 0.0f, 1.0f)).Length(), kUp.Dot(SgPoint3(0.0f, 0.0f, 1.0f)));
    }

    RecordingSndEngine m_kEngine;
    CAppSoundManager m_kSound;
    CVeskGameClock m_kClock{0.5f};
    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
    CVeskRCPtr<ScriptedCrashCam> m_spCrash;
    // Activation happens at time 10, so the first default frame runs at 10.02.
    float m_fTime = 10.0f;
    float m_fBaseFov = 0.0f;
};

}  // namespace

TEST_F(CrashCamTest, AFreshSettingsSectionGainsTheTwelveKeysInOrderWithTheHeldValuesAndIsSaved) {
    CVeskRCPtr<CVeskIniFile> spSettings;
    CVeskIniFileSystem::OpenRef(spSettings, CVeskSgApplication::DataPath("ini", "CinematicDirector.ini").GetText());
    ASSERT_TRUE(spSettings.IsValid());
    Make().Initialize(spSettings.Get());
    const CVeskIniSection* pkSection = spSettings->FindSection("CrashCamera");
    ASSERT_NE(pkSection, nullptr);
    const std::vector<std::string> kKeys = {"EnableEffect", "SlowdownAtMaxSpeed", "SlowdownByControlAndSlide",
                                            "SlowdownByCollision", "SlowdownByControls", "SlowdownByTurbo",
                                            "FovByControlAndSlide", "FovByCollision", "FovByFlying",
                                            "AlwaysMotionBlur", "UseTiltFactor", "AmountMotionBlur"};
    // Exactly twelve entries, each beginning with its key and '=', in this order.
    ASSERT_EQ(pkSection->GetEntryCount(), static_cast<int>(kKeys.size()));
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const std::string kEntry = pkSection->GetEntry(static_cast<int>(i))->GetText();
        EXPECT_EQ(kEntry.rfind(kKeys[i] + "=", 0), 0u) << kEntry;
    }
    EXPECT_EQ(pkSection->GetInt("EnableEffect", -1), 1);
    EXPECT_FLOAT_EQ(pkSection->GetFloat("SlowdownByTurbo", 0.0f), -0.25f);
    EXPECT_FLOAT_EQ(pkSection->GetFloat("FovByFlying", 0.0f), 1.5f);
    EXPECT_FLOAT_EQ(pkSection->GetFloat("UseTiltFactor", 0.0f), 0.2f);

    std::string kDisk;
    const std::filesystem::path kUser = std::filesystem::path(m_kRoots.Game()).parent_path() / "user";
    // The user copy is read first and the game copy second; each readable file overwrites kDisk,
    // so the game copy wins when both exist.
    for (const std::filesystem::path& kRoot : {kUser, std::filesystem::path(m_kRoots.Game())}) {
        std::ifstream kIn(kRoot / "data/ini/CinematicDirector.ini");
        if (!kIn) continue;
        std::stringstream kText;
        kText << kIn.rdbuf();
        kDisk = kText.str();
    }
    EXPECT_NE(kDisk.find("[CrashCamera]"), std::string::npos) << kDisk;
    EXPECT_NE(kDisk.find("AmountMotionBlur="), std::string::npos) << kDisk;

    // Values in the file win over the held ones.
    CVeskRCPtr<CVeskIniFile> spEdited = new CVeskIniFile(VeskString("edited.ini"));
    CVeskIniSection* pkEdited = spEdited->GetOrAddSection("CrashCamera");
    pkEdited->AddEntry("EnableEffect", VeskString("0"));
    pkEdited->AddEntry("UseTiltFactor", VeskString("0.5"));
    ScriptedCrashCam& kSecond = Make();
    kSecond.Initialize(spEdited.Get());
    // The edited file holds only two keys, and both values read from it override the held
    // defaults.
    EXPECT_FALSE(kSecond.IsEffectEnabled());
    EXPECT_FLOAT_EQ(kSecond.GetUseTiltFactor(), 0.5f);
}

TEST_F(CrashCamTest, WithTheEffectSwitchedOffNoFrameSlowsTheClockWidensTheViewOrRolls) {
    ScriptedCrashCam& kCrash = Make();
    CVeskRCPtr<CVeskIniFile> spSettings = new CVeskIniFile(VeskString("off.ini"));
    spSettings->GetOrAddSection("CrashCamera")->AddEntry("EnableEffect", VeskString("0"));
    kCrash.Initialize(spSettings.Get());
    Activate();
    // The rotation before the frames; with the effect off, each frame must leave the camera
    // exactly where PlaceCamera put it.
    const SgMatrix3 kBefore = m_spCamera->GetCamera()->GetRotate();
    kCrash.m_kCar = Driving(40.0f);
    // Every trigger at once: sideways velocity, full steering, a speed above the top speed of 30,
    // a strong boost and a fresh collision at the current time.
    kCrash.m_kCar.m_kVelocity = SgPoint3(40.0f, 0.0f, 0.0f);
    kCrash.m_kCar.m_fSteering = 1.0f;
    kCrash.m_kCar.m_fMaxSpeed = 30.0f;
    kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
    kCrash.m_kCar.m_iCollisionCount = 1;
    kCrash.m_kCar.m_akCollisions[0] = {SgPoint3(), SgPoint3(), 0.9f, 0.9f, m_fTime, true, 0.0f};
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(m_kClock.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(m_spCamera->GetHorizontalFieldOfView(), m_fBaseFov);
    EXPECT_EQ(m_spCamera->GetCamera()->GetRotate(), kBefore);
    EXPECT_EQ(kCrash.GetControlLevel(), 0.0f);
    EXPECT_EQ(kCrash.GetRoll(), 0.0f);
    // No sound calls either: the log stays empty.
    EXPECT_TRUE(m_kEngine.m_kLog.empty());
}

TEST_F(CrashCamTest, ACarSlidingSidewaysWithTheWheelTurnedSlowsTheClockFrameByFrame) {
    ScriptedCrashCam& kCrash = Make();
    Activate();
    // 40 units per second along the car's right axis, wheel fully turned, below its top speed.
    kCrash.m_kCar = Driving(0.0f);
    // The speed of 40 is below the top speed of 50, so slide and steering act and the turbo does
    // not.
    kCrash.m_kCar.m_kVelocity = SgPoint3(40.0f, 0.0f, 0.0f);
    kCrash.m_kCar.m_fSteering = -1.0f;
    kCrash.m_kCar.m_fMaxSpeed = 50.0f;
    kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
    struct Expected {
        float fControl;
        float fTargetScale;
        float fScale;
    };
    // The control level rises by about 0.038 per frame, the target scale falls by about 0.0019 per
    // frame as control grows, and the clock scale moves from 1 toward the target: 0.9697, 0.9429,
    // 0.9192.
    const Expected akFrames[] = {
        {0.038304f, 0.7980848f, 0.96971272f},
        {0.07622434f, 0.79618878f, 0.94287117f},
        {0.11361548f, 0.79431923f, 0.91923826f},
    };
    for (const Expected& kExpected : akFrames) {
        Frame();
        // Speed and slide are steady from the first frame; only the blended levels move.
        EXPECT_NEAR(kCrash.GetSmoothedSpeed(), 0.72f, kTolerance);
        EXPECT_NEAR(kCrash.GetSlide(), 1.0f, kTolerance);
        EXPECT_NEAR(kCrash.GetControlLevel(), kExpected.fControl, kTolerance);
        EXPECT_NEAR(kCrash.GetTargetScale(), kExpected.fTargetScale, kTolerance);
        EXPECT_NEAR(m_kClock.GetScale(), kExpected.fScale, kTolerance);
    }
    // Sliding alone never rolls the camera.
    EXPECT_EQ(kCrash.GetRoll(), 0.0f);
    EXPECT_EQ(kCrash.GetAirborneLevel(), 0.0f);
}

TEST_F(CrashCamTest, TheTurboRampsThroughItsStatesWithOneKickInAndAKickOutWhenFallingFromTheTop) {
    ScriptedCrashCam& kCrash = Make();
    Activate();
    // Before any frame the wind group is silent.
    EXPECT_EQ(Group(CAppSoundManager::GROUP_WIND), 0.0f);
    // Top speed 50, boost 1.5: the turbo factor is (speed / 50 - 1) / 0.5.
    struct Row {
        float fSpeed;
        int iState;
        float fFovFactor;
        float fWind;
        float fGameSound;
        const char* pcSound;
    };
    // By the formula above, 51.5 gives 0.06, 54 gives 0.16, 56 gives 0.24, 58 gives 0.32 and 50.5
    // gives 0.02; each row is one 0.02 s frame, checked afterwards for state, blended view factor,
    // wind and game-sound volumes.
    const Row akRows[] = {
        {51.5f, 1, -0.1125f, 1.0f, 0.475f, nullptr},
        {54.0f, 2, -0.084797f, 1.0f, 0.3f, "TurboKickIn play once"},
        {56.0f, 3, -0.037944f, 1.0f, 0.3f, nullptr},
        {58.0f, 3, 0.015748f, 1.0f, 0.3f, nullptr},
        {58.0f, 0, 0.031554f, 1.0f, 0.3f, "TurboKickOut play once"},
        {50.5f, 0, 0.031283f, 0.98f, 0.32f, nullptr},
        {51.5f, 1, 0.013396f, 1.0f, 0.475f, nullptr},
        // Back in state 2 well within two seconds: the wind again, no second kick.
        {54.0f, 2, 0.026272f, 1.0f, 0.3f, "Wind_1 play once"},
    };
    int iRow = 0;
    for (const Row& kRow : akRows) {
        m_kEngine.m_kLog.clear();
        kCrash.m_kCar = Driving(kRow.fSpeed);
        kCrash.m_kCar.m_fMaxSpeed = 50.0f;
        kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
        Frame();
        const std::string kWhat = "frame " + std::to_string(++iRow);
        EXPECT_EQ(kCrash.GetTurboState(), kRow.iState) << kWhat;
        EXPECT_NEAR(kCrash.GetFovFactor(), kRow.fFovFactor, kTolerance) << kWhat;
        EXPECT_NEAR(m_spCamera->GetHorizontalFieldOfView(), (1.0f + kRow.fFovFactor) * m_fBaseFov, 1e-3f) << kWhat;
        EXPECT_NEAR(Group(CAppSoundManager::GROUP_WIND), kRow.fWind, kTolerance) << kWhat;
        EXPECT_NEAR(Group(CAppSoundManager::GROUP_GAMESOUND), kRow.fGameSound, kTolerance) << kWhat;
        if (kRow.pcSound) {
            EXPECT_TRUE(Logged(kRow.pcSound)) << kWhat;
        }
        // The kick-in is logged only on frame 2 and the kick-out only on frame 5, even though
        // frame 5 repeats frame 4's speed of 58: the drop from state 3 to 0 comes on the repeated
        // frame.
        EXPECT_EQ(Logged("TurboKickIn play once"), iRow == 2) << kWhat;
        EXPECT_EQ(Logged("TurboKickOut play once"), iRow == 5) << kWhat;
    }

    // More than two seconds after the first kick the next entry from state 1 kicks again.
    static_cast<RecordingSndSource*>(kCrash.GetKickInSource())->End();
    // The kick-in source is ended so it no longer plays, and 2.5 s pass, more than the two-second
    // gap, before the car climbs through 50.5, 51.5 and 54 again.
    m_fTime += 2.5f;
    m_kEngine.m_kLog.clear();
    for (float fSpeed : {50.5f, 51.5f, 54.0f}) {
        kCrash.m_kCar = Driving(fSpeed);
        kCrash.m_kCar.m_fMaxSpeed = 50.0f;
        kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
        Frame();
    }
    EXPECT_EQ(Count("TurboKickIn play once"), 1);
    // The kick-in time recorded is the frame time of that new kick.
    EXPECT_FLOAT_EQ(kCrash.GetLastKickInTime(), m_fTime);
}

TEST_F(CrashCamTest, AFinishedCarOrAWeakBoostHasNoTurbo) {
    ScriptedCrashCam& kCrash = Make();
    Activate();
    kCrash.m_kCar = Driving(56.0f);
    kCrash.m_kCar.m_fMaxSpeed = 50.0f;
    // A boost of 1.04 counts as weak: at speed 56 the turbo factor stays 0.
    kCrash.m_kCar.m_fTurboBoostFactor = 1.04f;
    Frame();
    EXPECT_EQ(kCrash.GetLastTurboFactor(), 0.0f);
    kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
    kCrash.m_kCar.m_bFinished = true;
    Frame();
    // With a boost of 1.5 the factor is (56/50 - 1) / 0.5 = 0.24, yet a finished car still stays
    // in state 0.
    EXPECT_NEAR(kCrash.GetLastTurboFactor(), 0.24f, kTolerance);
    EXPECT_EQ(kCrash.GetTurboState(), 0);
}

TEST_F(CrashCamTest, AFreshImpactRaisesTheShortSumRollsTheCameraAndLowersThePitchAndVolume) {
    ScriptedCrashCam& kCrash = Make();
    Activate();
    // Starting one step before 20 puts the first frame at 20.0, which is 0.01 s after the hit at
    // 19.99.
    m_fTime = 20.0f - kStep;
    kCrash.m_kCar = Driving(30.0f);
    // Damaging, its damage above its attack, hit a quarter from the side, 0.01 s before the frame.
    kCrash.m_kCar.m_iCollisionCount = 1;
    kCrash.m_kCar.m_akCollisions[0] = {SgPoint3(), SgPoint3(), 0.5f, 0.3f, 19.99f, true, 0.25f};
    struct Expected {
        float fShort;
        float fLong;
        float fRoll;
        float fPitch;
    };
    // Each frame the short sum falls by 0.013824 and the long one by 0.003072, while the roll
    // keeps growing and the effects pitch climbs back by 0.001536.
    const Expected akFrames[] = {
        {0.338688f, 0.344064f, 0.0284498f, 0.827968f},
        {0.324864f, 0.340992f, 0.0520709f, 0.829504f},
        {0.31104f, 0.33792f, 0.0712807f, 0.83104f},
    };
    for (const Expected& kExpected : akFrames) {
        Frame();
        EXPECT_NEAR(kCrash.GetShortImpact(), kExpected.fShort, kTolerance);
        EXPECT_NEAR(kCrash.GetLongImpact(), kExpected.fLong, kTolerance);
        EXPECT_NEAR(kCrash.GetRoll(), kExpected.fRoll, kTolerance);
        // RollAngle has no sign, which matches here because the roll is positive.
        EXPECT_NEAR(RollAngle(), kExpected.fRoll * 0.2f * 0.785f, 1e-5f);
        EXPECT_NEAR(EffectsPitch(), kExpected.fPitch, kTolerance);
        // The master volume follows the effects pitch times the 0.8 from SetUp: on the first frame
        // 0.827968 × 0.8 is about 0.6624.
        EXPECT_NEAR(m_kEngine.GetMasterVolume(), kExpected.fPitch * 0.8f, kTolerance);
    }
    // The view keeps its direction; only the up axis turns.
    const SgPoint3 kView = Column(m_spCamera->GetCamera()->GetRotate(), 0);
    EXPECT_NEAR(kView.y, 1.0f, 1e-6f);

    // A car whose right axis dips below the horizon rolls the other way.
    const VehicleReading kHit = kCrash.m_kCar;
    // The first camera slowed the clock, so the scale goes back to 1 and the second camera starts
    // from the same state.
    m_kClock.SetScale(1.0f);
    ScriptedCrashCam& kTilted = Make();
    Activate();
    kTilted.m_kCar = kHit;
    // Only the -0.1 entry differs from identity, which tilts the car as the comment above
    // describes.
    kTilted.m_kCar.m_kRotation = SgMatrix3(1, 0, 0, 0, 1, 0, -0.1f, 0, 1);
    m_fTime = 20.0f - kStep;
    Frame();
    EXPECT_EQ(kTilted.GetRollSign(), -1.0f);
    // The same size as the level car's first frame, with the sign flipped.
    EXPECT_NEAR(kTilted.GetRoll(), -0.0284498f, kTolerance);
}

TEST_F(CrashCamTest, WithoutTimeEffectsClockPitchAndVolumeStayWhileViewRollAndGroupsStillAct) {
    ScriptedCrashCam& kCrash = Make(false);
    Activate();
    m_fTime = 20.0f - kStep;
    // Two frames, state 1 then state 2, each with full steering and the same fresh hit, so every
    // effect has a cause.
    for (float fSpeed : {51.5f, 54.0f}) {
        kCrash.m_kCar = Driving(fSpeed);
        kCrash.m_kCar.m_fMaxSpeed = 50.0f;
        kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
        kCrash.m_kCar.m_fSteering = 1.0f;
        kCrash.m_kCar.m_iCollisionCount = 1;
        kCrash.m_kCar.m_akCollisions[0] = {SgPoint3(), SgPoint3(), 0.5f, 0.3f, 19.99f, true, 0.25f};
        Frame();
    }
    EXPECT_EQ(m_kClock.GetScale(), 1.0f);
    EXPECT_EQ(EffectsPitch(), 1.0f);
    EXPECT_EQ(m_kEngine.GetMasterVolume(), 0.8f);
    EXPECT_FALSE(LoggedStarting("SetGroupPitch"));
    EXPECT_FALSE(LoggedStarting("SetMasterVolume"));
    // The target scale is still worked out below 1; it is just not applied to the clock.
    EXPECT_LT(kCrash.GetTargetScale(), 1.0f);
    EXPECT_NE(m_spCamera->GetHorizontalFieldOfView(), m_fBaseFov);
    EXPECT_GT(RollAngle(), 1e-4f);
    EXPECT_NEAR(Group(CAppSoundManager::GROUP_GAMESOUND), 0.3f, kTolerance);
    EXPECT_TRUE(Logged("TurboKickIn play once"));
}

TEST_F(CrashCamTest, APausedClockBlendsWithWholeSteps) {
    ScriptedCrashCam& kCrash = Make();
    // A scale of 0.005 stands for the paused clock, and activation saves it.
    m_kClock.SetScale(0.005f);
    Activate();
    kCrash.m_kCar = Driving(0.0f);
    kCrash.m_kCar.m_kVelocity = SgPoint3(40.0f, 0.0f, 0.0f);
    kCrash.m_kCar.m_fSteering = 1.0f;
    // No game time passes while paused; the blends still reach their targets at once.
    Frame(0.0f);
    // A zero step still blends: in one call control goes straight to 0.9576 and the clock scale to
    // 0.75212.
    EXPECT_NEAR(kCrash.GetControlLevel(), 0.9576f, kTolerance);
    EXPECT_NEAR(m_kClock.GetScale(), 0.75212f, kTolerance);
}

TEST_F(CrashCamTest, ThePausedClocksWholeStepNeverSwingsTheViewPastItsTarget) {
    ScriptedCrashCam& kCrash = Make(false);
    m_kClock.SetScale(0.005f);
    Activate();
    // Stuck in turbo state 0 with the view wide open, then the factor drops: the blend must land
    // on the new target, not overshoot it six times over and grow frame by frame.
    kCrash.m_kCar = Driving(60.0f);
    // Speed 60 gives a factor of (60/50 - 1) / 0.5 = 0.4, which opens the view wide.
    kCrash.m_kCar.m_fMaxSpeed = 50.0f;
    kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
    Frame(0.0f);
    for (float fSpeed : {55.0f, 52.0f, 51.0f, 50.5f}) {
        kCrash.m_kCar.m_kVelocity = SgPoint3(0.0f, fSpeed, 0.0f);
        Frame(0.0f);
        // With a whole step the factor lands exactly on 1.25 times the turbo factor: speed 55
        // gives 0.2, so the view factor is 0.25.
        EXPECT_NEAR(kCrash.GetFovFactor(), 1.25f * kCrash.GetLastTurboFactor(), kTolerance) << fSpeed;
    }
}

TEST_F(CrashCamTest, TheSpeedHistoryTakesASampleOnlyAfterFourHundredthsAndWeighsRecentOnesMore) {
    ScriptedCrashCam& kCrash = Make();
    Activate();
    kCrash.m_kCar = Driving(50.0f);
    // After this first 0.03 s frame one sample exists, and speed 50 smooths to 0.9.
    Frame(0.03f);
    EXPECT_EQ(kCrash.GetSampleCount(), 1u);
    EXPECT_NEAR(kCrash.GetSmoothedSpeed(), 0.9f, kTolerance);
    kCrash.m_kCar = Driving(0.0f);
    // Only 0.03 s since the last sample, so no new one is taken, yet the smoothed speed already
    // falls toward the new 0.
    Frame(0.03f);
    EXPECT_EQ(kCrash.GetSampleCount(), 1u);
    EXPECT_NEAR(kCrash.GetSmoothedSpeed(), 0.41351351f, kTolerance);
    // 0.06 s since the last sample is past 0.04, so a second sample is taken.
    Frame(0.03f);
    EXPECT_EQ(kCrash.GetSampleCount(), 2u);
    EXPECT_NEAR(kCrash.GetSmoothedSpeed(), 0.37058824f, kTolerance);
    // The ring keeps the last ten.
    for (int i = 0; i < 12; ++i) Frame(0.05f);
    // Twelve 0.05 s frames add one sample each, 14 in all; with ten slots the newest sits at (14 -
    // 1) mod 10 = 3.
    EXPECT_EQ(kCrash.GetSampleCount(), 14u);
    EXPECT_NEAR(kCrash.GetSample(3).m_fTime, m_fTime, 1e-4f);
}

TEST_F(CrashCamTest, LeavingThePhaseInSlowMotionGivesBackClockVolumesPitchAndView) {
    ScriptedCrashCam& kCrash = Make();
    // The clock at 0.9 and the game sound at 0.6 before activation are the values deactivation
    // must give back.
    m_kClock.SetScale(0.9f);
    m_kSound.SetGroupVolume(CAppSoundManager::GROUP_GAMESOUND, 0.6f);
    Activate();
    EXPECT_FLOAT_EQ(kCrash.GetSavedClockScale(), 0.9f);
    EXPECT_FLOAT_EQ(kCrash.GetSavedMasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(kCrash.GetSavedGroup3Volume(), 0.6f);
    m_fTime = 20.0f - kStep;
    for (float fSpeed : {51.5f, 54.0f, 56.0f}) {
        kCrash.m_kCar = Driving(fSpeed);
        kCrash.m_kCar.m_fMaxSpeed = 50.0f;
        kCrash.m_kCar.m_fTurboBoostFactor = 1.5f;
        kCrash.m_kCar.m_iCollisionCount = 1;
        kCrash.m_kCar.m_akCollisions[0] = {SgPoint3(), SgPoint3(), 0.5f, 0.3f, 19.99f, true, 0.25f};
        Frame();
    }
    // These checks make sure the frames really slowed the clock, lowered the pitch, widened the
    // view and started the wind.
    ASSERT_LT(m_kClock.GetScale(), 0.85f);
    ASSERT_LT(EffectsPitch(), 1.0f);
    ASSERT_NE(m_spCamera->GetHorizontalFieldOfView(), m_fBaseFov);
    RecordingSndSource* pkWind = m_kEngine.FindSource("Wind_1");
    ASSERT_NE(pkWind, nullptr);
    ASSERT_TRUE(pkWind->IsPlaying());

    m_kEngine.m_kLog.clear();
    // Deactivation restores the clock, game sound, master volume, pitch and view, silences the
    // wind group, and stops the wind and both kick sources, dropping the wind source.
    kCrash.OnDeactivate(At(m_fTime), m_spCamera.Get());
    EXPECT_FLOAT_EQ(m_kClock.GetScale(), 0.9f);
    EXPECT_FLOAT_EQ(Group(CAppSoundManager::GROUP_GAMESOUND), 0.6f);
    EXPECT_EQ(Group(CAppSoundManager::GROUP_WIND), 0.0f);
    EXPECT_FLOAT_EQ(m_kEngine.GetMasterVolume(), 0.8f);
    EXPECT_EQ(EffectsPitch(), 1.0f);
    EXPECT_FLOAT_EQ(m_spCamera->GetHorizontalFieldOfView(), m_fBaseFov);
    EXPECT_TRUE(Logged("Wind_1 stop"));
    EXPECT_TRUE(Logged("TurboKickIn stop"));
    EXPECT_TRUE(Logged("TurboKickOut stop"));
    EXPECT_EQ(kCrash.GetWindSource(), nullptr);

    // The next activation makes a new wind source and keeps the base angles of the first.
    m_spCamera->SetFieldOfView(90.0f, 90.0f);
    // A different view before the second activation must not replace the base angles kept from the
    // first.
    Activate();
    EXPECT_NE(kCrash.GetWindSource(), nullptr);
    EXPECT_FLOAT_EQ(kCrash.GetBaseHorizontalFov(), m_fBaseFov);
}

TEST_F(CrashCamTest, ADeactivationWithoutActivationLeavesClockAndVolumeAlone) {
    ScriptedCrashCam& kCrash = Make();
    // Nothing was saved, so deactivation has nothing to give back.
    kCrash.OnDeactivate(At(m_fTime), m_spCamera.Get());
    EXPECT_EQ(m_kClock.GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(m_kEngine.GetMasterVolume(), 0.8f);
}

namespace {

// A race car with no physics whose axes the test sets.
class TurnedCar : public CAppPlayerVehicle {
public:
    // The identity rotation makes the car's forward axis +y, as the check on column 1 below shows.
    TurnedCar() : CAppPlayerVehicle(VeskString("Car_1"), nullptr) { m_kRotation = SgMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1); }
};

// Exposes the real ReadVehicle so a live car can be read.
class ReadingCrashCam : public CAppCameraPropertyCrashCam {
public:
    using CAppCameraPropertyCrashCam::CAppCameraPropertyCrashCam;
    using CAppCameraPropertyCrashCam::ReadVehicle;
};

}  // namespace

TEST_F(CrashCamTest, TheCarsVelocityAxesAndRawInputsFeedTheEffect) {
    auto* pkCar = new TurnedCar;
    m_spLevel->AddObject(pkCar);
    pkCar->m_kVelocity = SgPoint3(40.0f, 0.0f, 0.0f);
    pkCar->m_kRawInputs.m_fSteering = 0.5f;
    pkCar->m_kRawInputs.m_fBrake = 0.25f;
    // A stop request of 1 comes back as a hand brake of 1.0.
    pkCar->m_kRawInputs.m_ucStopRequest = 1;
    pkCar->m_kRawInputs.m_fTurbo = 1.0f;
    CVeskRCPtr<ReadingCrashCam> spCrash = new ReadingCrashCam(pkCar, &m_kClock, true);
    VehicleReading kReading;
    ASSERT_TRUE(spCrash->ReadVehicle(kReading));
    EXPECT_EQ(kReading.m_kVelocity, SgPoint3(40.0f, 0.0f, 0.0f));
    EXPECT_EQ(Column(kReading.m_kRotation, 1), SgPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(kReading.m_fSteering, 0.5f);
    EXPECT_EQ(kReading.m_fBrake, 0.25f);
    EXPECT_EQ(kReading.m_fHandBrake, 1.0f);
    EXPECT_EQ(kReading.m_fTurbo, 1.0f);
    // No physics vehicle: no wheels down, no top speed, so no turbo factor.
    EXPECT_EQ(kReading.m_fContact, 0.0f);
    EXPECT_EQ(kReading.m_fMaxSpeed, 0.0f);
    EXPECT_EQ(kReading.m_iCollisionCount, 0);
    EXPECT_FALSE(kReading.m_bFinished);
    pkCar->GetInfo().m_bFinished = true;
    ASSERT_TRUE(spCrash->ReadVehicle(kReading));
    EXPECT_TRUE(kReading.m_bFinished);

    // A car that has gone leaves the camera alone.
    CVeskObjectRef kHandle(pkCar);
    // Once the car is removed from the level, the next read fails.
    m_spLevel->RemoveObjectNow(kHandle);
    EXPECT_FALSE(spCrash->ReadVehicle(kReading));
}

namespace {

class CrashCamOnDemoCarTest : public VehicleDamageLevelTest {};

}  // namespace

TEST_F(CrashCamOnDemoCarTest, ThePhysicsCarGivesWheelContactTopSpeedBoostAndTheTenNewestContacts) {
    AddFloor();
    CAppPlayerVehicle* pkCar = AddCar(SgPoint3(0, 0, 10));
    ASSERT_NE(pkCar, nullptr);
    CPhysicalVehicle* pkPhysical = pkCar->GetPhysicsPart()->GetPhysicalVehicle();
    ASSERT_NE(pkPhysical, nullptr);
    // Reading the car needs no clock.
    CVeskRCPtr<ReadingCrashCam> spCrash = new ReadingCrashCam(pkCar, nullptr, true);
    VehicleReading kReading;
    ASSERT_TRUE(spCrash->ReadVehicle(kReading));
    // The car was just added at height 10 with physics not yet on, so no wheel touches.
    EXPECT_EQ(kReading.m_fContact, 0.0f);
    // Top speed back in physics units per second, as the car's speed is.
    EXPECT_NEAR(kReading.m_fMaxSpeed, pkPhysical->GetMaxForwardSpeed(), 1e-3f);
    EXPECT_GT(kReading.m_fMaxSpeed, 0.0f);
    EXPECT_EQ(kReading.m_fTurboBoostFactor, pkPhysical->m_fMaxTurboBoostFactor);

    // With physics on, 90 frames let the car come down and settle, after which the contact is 1.
    pkPhysical->SetEnabled(true);
    Frames(90);
    ASSERT_TRUE(spCrash->ReadVehicle(kReading));
    EXPECT_EQ(kReading.m_fContact, 1.0f);

    // Twelve contacts: the ten newest, newest first.
    CVehicleDamageRegistration& kRegistration = pkCar->GetCollisionHandler()->GetRegistration();
    CVehicleDamageSettings kSettings = kRegistration.GetSettings();
    // A zero minimum impulse and a zero gap between collisions let all twelve registrations count.
    kSettings.m_fMinImpulse = 0.0f;
    kSettings.m_fMaxImpulse = 1000.0f;
    kSettings.m_fMinTimeBetweenCollisions = 0.0f;
    kRegistration.SetSettings(kSettings);
    CPhysicalObject* pkCrate = AddCrate("crate", 10.0f, SgPoint3(0, 40, 10));
    for (int i = 0; i < 12; ++i) {
        const PkCollisionEvent kEvent =
            MakeCollision(BodyOf(pkCar), pkCrate, SgPoint3(0, 20, 10), SgPoint3(0, -1, 0), SgPoint3(0, 50, 0));
        CPhysicalCollisionInfo kInfo(&kEvent);
        // The times 100 to 111 tag each contact; the reading keeps 111 first and 102 tenth,
        // dropping 100 and 101.
        kRegistration.Register(&kInfo, 100.0f + static_cast<float>(i));
    }
    ASSERT_TRUE(spCrash->ReadVehicle(kReading));
    ASSERT_EQ(kReading.m_iCollisionCount, 10);
    EXPECT_EQ(kReading.m_akCollisions[0].m_fTime, 111.0f);
    EXPECT_EQ(kReading.m_akCollisions[9].m_fTime, 102.0f);
}
