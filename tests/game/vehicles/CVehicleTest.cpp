#include <gtest/gtest.h>

#include "game/vehicles/CAppHumanVehicleDriver.h"
#include "game/vehicles/CVehicle.h"

TEST(CVehicle, RepairKeepsTheDamageWithinItsRangeAndNeedsDamageOn) {
    CVehicle kCar("car", nullptr);
    kCar.SetDamage(0.5f);
    kCar.RepairDamage(0.2f);
    EXPECT_FLOAT_EQ(kCar.GetDamage(), 0.3f);
    kCar.RepairDamage(15.0f);
    EXPECT_EQ(kCar.GetDamage(), 0.0f);
    kCar.RepairDamage(-3.0f);
    EXPECT_TRUE(kCar.IsTotalLoss());
    kCar.SetDamageEnabled(false);
    kCar.RepairDamage(1.0f);
    EXPECT_EQ(kCar.GetDamage(), 1.0f);
}

TEST(CVehicle, TheRespawnPointIsKeptOnceSet) {
    CVehicle kCar("car", nullptr);
    EXPECT_FALSE(kCar.IsRespawnPointSet());
    kCar.SetRespawnPoint(-1, false);
    EXPECT_TRUE(kCar.IsRespawnPointSet());
    EXPECT_EQ(kCar.GetRespawnWaypoint(), -1);
    EXPECT_FALSE(kCar.GetRespawnForward());
}

TEST(CVehicleDriver, LetsGoOfAVehicleThatHasGone) {
    CAppHumanVehicleDriver kDriver("driver", nullptr);
    {
        CVehicle kCar("car", nullptr);
        kDriver.SetVehicle(&kCar);
        EXPECT_EQ(kDriver.GetVehicle(), &kCar);
    }
    EXPECT_EQ(kDriver.GetVehicle(), nullptr);
}
