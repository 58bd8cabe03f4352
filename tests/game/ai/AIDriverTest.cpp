#include <gtest/gtest.h>

#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIAutoPilot.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/vehicles/CVehicle.h"

namespace {

struct DriverArgs {
    int iIndex;
    int iDifficulty;
    int iKind;  // the opponent's kind, or the police type
};

void ExpectFreshAIDriver(const CAppAIVehicleDriver& kDriver) {
    EXPECT_FALSE(kDriver.HasReadSettings()) << kDriver.GetName().GetText();
    EXPECT_EQ(kDriver.GetCarSettingsName(), VeskString("")) << kDriver.GetName().GetText();
    // The race set-up hands this to the car's controller strategy.
    EXPECT_EQ(kDriver.GetDriveSystemType(), CAIVehicleDriver::DRIVE_SYSTEM_DEFAULT) << kDriver.GetName().GetText();
}

}  // namespace

TEST(CAIVehicleDriverOpponent, KeepsTheRaceSetUpsArguments) {
    CVeskGameObjectType kDriverType("VehicleDriverType");
    for (const DriverArgs& kArgs : {DriverArgs{3, 0, CAIVehicleDriverOpponent::KIND_RACER},
                                    DriverArgs{7, 2, CAIVehicleDriverOpponent::KIND_FUGITIVE}}) {
        CAIVehicleDriverOpponent kDriver(VeskString::Format("Driver%d", kArgs.iIndex), &kDriverType, kArgs.iIndex,
                                         kArgs.iDifficulty, kArgs.iKind);
        EXPECT_EQ(kDriver.GetName(), VeskString::Format("Driver%d", kArgs.iIndex));
        EXPECT_EQ(kDriver.GetType(), &kDriverType);
        EXPECT_EQ(kDriver.GetIndex(), kArgs.iIndex);
        EXPECT_EQ(kDriver.GetDifficulty(), kArgs.iDifficulty);
        EXPECT_EQ(kDriver.GetKind(), kArgs.iKind);
        EXPECT_EQ(kDriver.GetCharacterName(), VeskString("Unknown"));
        ExpectFreshAIDriver(kDriver);
    }
}

TEST(CAppAIAutoPilot, IsANormalRacerNumberedZero) {
    CVeskGameObjectType kDriverType("VehicleDriverType");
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

TEST(CAppAIVehicleDriver, ReadSettingsKeepsTheTemplateNameAndMarksTheDriverSetUp) {
    CAIVehicleDriverOpponent kRacer("Driver2", nullptr, 2, 1, CAIVehicleDriverOpponent::KIND_RACER);
    kRacer.ReadSettings("Muscle_High");
    EXPECT_TRUE(kRacer.HasReadSettings());
    EXPECT_EQ(kRacer.GetCarSettingsName(), VeskString("Muscle_High"));

    CAppCopVehicleDriver kCop("Cop0", nullptr, 0, 1, CAppCopVehicleDriver::POLICE_TRACK);
    kCop.ReadSettings("cop01_Low");
    EXPECT_TRUE(kCop.HasReadSettings());
    EXPECT_EQ(kCop.GetCarSettingsName(), VeskString("cop01_Low"));
}

TEST(CAIVehicleDriver, DrivesItsVehicleLikeEveryDriver) {
    CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
    {
        CVehicle kCar("car", nullptr);
        kPilot.SetVehicle(&kCar);
        EXPECT_EQ(kPilot.GetVehicle(), &kCar);
    }
    EXPECT_EQ(kPilot.GetVehicle(), nullptr);
}
