/*
 * Checks how computer drivers are built and set up. The racer, auto-pilot and cop constructors
 * must keep the race set-up's arguments, and every new driver must start from the same default
 * driving values, which one shared helper checks. ReadSettings tests run on disk INI files through
 * the IniDiskTest fixture: they write files with Put, then Restart and re-add the "file:" folder
 * before reading. The remaining tests cover the car-settings name lookup, dropping the vehicle
 * link when the car is destroyed, and the two random phases drawn from the shared generator.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIAutoPilot.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/vehicles/CVehicle.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"

namespace {

// One set of constructor arguments, fed to each driver class through a loop.
struct DriverArgs {
    int iIndex;
    int iDifficulty;
    int iKind;  // the opponent's kind, or the police type
};

// The state every app AI driver has before ReadSettings; each failure message carries the driver's
// name so the looping tests show which case failed.
void ExpectFreshAIDriver(CAppAIVehicleDriver& kDriver) {
    EXPECT_FALSE(kDriver.HasReadSettings()) << kDriver.GetName().GetText();
    EXPECT_EQ(kDriver.GetCarSettingsName(), VeskString("")) << kDriver.GetName().GetText();
    // The race set-up hands this to the car's controller strategy.
    EXPECT_EQ(kDriver.GetDriveSystemType(), CAIVehicleDriver::DRIVE_SYSTEM_DEFAULT) << kDriver.GetName().GetText();
    // The values a driver drives on until its settings are read.
    EXPECT_EQ(kDriver.GetCurveSpeedCount(), 0);
    EXPECT_EQ(kDriver.GetDampingMinSpeedBackward(), 2.5f);
    EXPECT_EQ(kDriver.GetDampingMinSpeedForward(), 20.0f);
    EXPECT_EQ(kDriver.GetMaxDeceleration(), -1.0f);
    EXPECT_EQ(kDriver.GetHandbrakeSettings().m_ucUse, 1);
    EXPECT_EQ(kDriver.GetHandbrakeSettings().m_fDurationSecs, 0.25f);
    // 33.333336 is 120 km/h converted with the 0.2777778 km/h-to-m/s factor used further down.
    EXPECT_EQ(kDriver.GetHandbrakeSettings().m_fMinSpeed, 33.333336f);
    EXPECT_EQ(kDriver.GetHandbrakeWindow().m_fDuration, 0.0f);
    EXPECT_EQ(kDriver.GetHandbrakeWindow().m_fEndTime, -1.0f);
    EXPECT_TRUE(kDriver.GetHandbrakeWindow().m_bActive);
    EXPECT_EQ(kDriver.GetLastHornTime(), -1.0f);
    // The branch choice starts as the identity order 0, 1, 2.
    EXPECT_EQ(kDriver.GetBranchChoice()[0], 0);
    EXPECT_EQ(kDriver.GetBranchChoice()[1], 1);
    EXPECT_EQ(kDriver.GetBranchChoice()[2], 2);
    EXPECT_EQ(kDriver.GetGoalManager().GetCurrentGoal(), nullptr);
}

}  // namespace

TEST(CAIVehicleDriverOpponent, KeepsTheRaceSetUpsArguments) {
    CVeskGameObjectType kDriverType("VehicleDriverType");
    // A racer and a fugitive, so both the kind and a non-zero difficulty pass through.
    for (const DriverArgs& kArgs : {DriverArgs{3, 0, CAIVehicleDriverOpponent::KIND_RACER},
                                    DriverArgs{7, 2, CAIVehicleDriverOpponent::KIND_FUGITIVE}}) {
        CAIVehicleDriverOpponent kDriver(VeskString::Format("Driver%d", kArgs.iIndex), &kDriverType, kArgs.iIndex,
                                         kArgs.iDifficulty, kArgs.iKind);
        EXPECT_EQ(kDriver.GetName(), VeskString::Format("Driver%d", kArgs.iIndex));
        EXPECT_EQ(kDriver.GetType(), &kDriverType);
        EXPECT_EQ(kDriver.GetIndex(), kArgs.iIndex);
        EXPECT_EQ(kDriver.GetDifficulty(), kArgs.iDifficulty);
        EXPECT_EQ(kDriver.GetKind(), kArgs.iKind);
        // Before any settings are read, the character name is "Unknown".
        EXPECT_EQ(kDriver.GetCharacterName(), VeskString("Unknown"));
        ExpectFreshAIDriver(kDriver);
    }
}

TEST(CAppAIAutoPilot, IsANormalRacerNumberedZero) {
    CVeskGameObjectType kDriverType("VehicleDriverType");
    // The auto-pilot takes only a name and a type; index, difficulty and kind come from its own
    // constructor.
    CAppAIAutoPilot kPilot("AutoPilot1", &kDriverType);
    EXPECT_EQ(kPilot.GetName(), VeskString("AutoPilot1"));
    EXPECT_EQ(kPilot.GetType(), &kDriverType);
    EXPECT_EQ(kPilot.GetIndex(), 0);
    EXPECT_EQ(kPilot.GetDifficulty(), CAppAIVehicleDriver::DIFFICULTY_NORMAL);
    EXPECT_EQ(kPilot.GetKind(), CAIVehicleDriverOpponent::KIND_RACER);
    ExpectFreshAIDriver(kPilot);
}

TEST(CAppCopVehicleDriver, KeepsTheRaceSetUpsArguments) {
    CVeskGameObjectType kDriverType("VehicleDriverType");
    for (const DriverArgs& kArgs : {DriverArgs{0, 1, CAppCopVehicleDriver::POLICE_TRACK},
                                    DriverArgs{2, 2, CAppCopVehicleDriver::POLICE_FEDERAL}}) {
        CAppCopVehicleDriver kCop(VeskString::Format("Cop%d", kArgs.iIndex), &kDriverType, kArgs.iIndex,
                                  kArgs.iDifficulty, kArgs.iKind);
        EXPECT_EQ(kCop.GetName(), VeskString::Format("Cop%d", kArgs.iIndex));
        EXPECT_EQ(kCop.GetIndex(), kArgs.iIndex);
        EXPECT_EQ(kCop.GetDifficulty(), kArgs.iDifficulty);
        EXPECT_EQ(kCop.GetPoliceType(), kArgs.iKind);
        ExpectFreshAIDriver(kCop);
    }
}

namespace {

class AppAIDriverSettingsTest : public IniDiskTest {};

}  // namespace

TEST_F(AppAIDriverSettingsTest, ReadSettingsKeepsTheTemplateNameAndMarksTheDriverSetUp) {
    CAIVehicleDriverOpponent kRacer("Driver2", nullptr, 2, 1, CAIVehicleDriverOpponent::KIND_RACER);
    // Runs without any prepared data files, yet ReadSettings still records the template name and
    // marks the driver as set up.
    kRacer.ReadSettings("Muscle_High");
    EXPECT_TRUE(kRacer.HasReadSettings());
    EXPECT_EQ(kRacer.GetCarSettingsName(), VeskString("Muscle_High"));

    CAppCopVehicleDriver kCop("Cop0", nullptr, 0, 1, CAppCopVehicleDriver::POLICE_TRACK);
    kCop.ReadSettings("cop01_Low");
    EXPECT_TRUE(kCop.HasReadSettings());
    EXPECT_EQ(kCop.GetCarSettingsName(), VeskString("cop01_Low"));
}

TEST_F(AppAIDriverSettingsTest, ReadSettingsReadsGoalsDrivingModelAndHandbrakeAndSavesTheSettingsFile) {
    Put(game + "/data/ini/CurveData.INI",
        "[Muscle_High]\r\nCurveSpeedCount=1\r\nCurveSpeedFactor=1\r\nCurveSpeed0=90\r\nDriveSystemType=1\r\n");
    // Restart and re-adding the "file:" folder come after Put so the following reads see the new
    // CurveData file.
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    CAIVehicleDriverOpponent kRacer("Driver2", nullptr, 2, 1, CAIVehicleDriverOpponent::KIND_RACER);
    kRacer.ReadSettings("Muscle_High");
    ASSERT_NE(kRacer.GetGoalManager().GetRoot(), nullptr);
    // The root goal holds one goal, matching the "Count=1" Goals section saved below.
    EXPECT_EQ(kRacer.GetGoalManager().GetRoot()->GetCount(), 1);
    ASSERT_EQ(kRacer.GetCurveSpeedCount(), 1);
    // CurveSpeed0=90 km/h with a factor of 1 gives 90 × 0.2777778 = 25.0 m/s.
    EXPECT_NEAR(kRacer.GetCurveSpeed(0), 25.0f, 1e-4f);
    // What the race set-up hands to the car's controller strategy.
    EXPECT_EQ(kRacer.GetDriveSystemType(), CAIVehicleDriver::DRIVE_SYSTEM_TRACTION_CONTROL);
    EXPECT_NEAR(kRacer.GetHandbrakeSettings().m_fMinSpeed, 50.0f * 0.2777778f, 1e-4f);
    // A racer's settings are its character's file.
    std::ifstream kIn(user + "/data/ini/AICharacter2.ini");
    std::stringstream kText;
    kText << kIn.rdbuf();
    EXPECT_EQ(kText.str(), std::string("[Goals]\r\nCount=1\r\n0=Drive, 1.0\r\n\r\n") + kGoalDriveDefaults +
                               "[General]\r\nName=Character2\r\n\r\n"
                               "[Handbrake]\r\nUse=1\r\nDurationSecs=0.3\r\nMinSpeedKmph=30.0\r\n\r\n");
}

TEST_F(AppAIDriverSettingsTest, TheCarSettingsNameIsThePhysicsTemplateOrElseTheCarsName) {
    Put(game + "/data/vehicle/Muscle_1.ini", "[physics]\r\nphysicstemplatename=Muscle_High\r\n");
    Put(game + "/data/vehicle/Van_1.ini", "[graphics]\r\nx=1\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // Muscle_1.ini names a physics template, so that name is used; Van_1.ini has no physics
    // section and "Nothing" has no file, so both fall back to the car's own name.
    EXPECT_EQ(CAppAIVehicleDriver::GetCarSettingsName("Muscle", 1), VeskString("Muscle_High"));
    EXPECT_EQ(CAppAIVehicleDriver::GetCarSettingsName("Van", 1), VeskString("Van"));
    EXPECT_EQ(CAppAIVehicleDriver::GetCarSettingsName("Nothing", 0), VeskString("Nothing"));
}

TEST(CAIVehicleDriver, DrivesItsVehicleLikeEveryDriver) {
    CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
    {
        // The car lives only in this block; once it is destroyed, the driver's vehicle pointer
        // must read null.
        CVehicle kCar("car", nullptr);
        kPilot.SetVehicle(&kCar);
        EXPECT_EQ(kPilot.GetVehicle(), &kCar);
    }
    EXPECT_EQ(kPilot.GetVehicle(), nullptr);
}

TEST(CAIVehicleDriver, TheLightFlashAndCatchupPhasesAreTheSharedGeneratorsNextDrawsAsFractions) {
    for (int i = 0; i < 3; ++i) {
        // A copy of the shared generator predicts the constructor's draws. Next() % 10000 × 0.0001
        // gives a fraction in [0, 0.9999]; a draw of 123456 gives 3456, which becomes 0.3456.
        CVeskRandom kCopy(CVeskRandom::Shared().GetState());
        const float fFlash = static_cast<float>(kCopy.Next() % 10000) * 0.0001f;
        const float fCatchup = static_cast<float>(kCopy.Next() % 10000) * 0.0001f;
        CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
        EXPECT_EQ(kPilot.GetLightFlashPhase(), fFlash);
        EXPECT_EQ(kPilot.GetCatchupSettings().m_fPhase, fCatchup);
        // The shared state must equal the copy's after exactly two draws, so the constructor takes
        // no more and no fewer. Each pass starts from the state the previous pilot left.
        EXPECT_EQ(CVeskRandom::Shared().GetState(), kCopy.GetState());
    }
}
