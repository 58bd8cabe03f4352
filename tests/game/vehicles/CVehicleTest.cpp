// The race car's damage change.
#include <gtest/gtest.h>

#include "game/vehicles/CVehicle.h"

TEST(VehicleDamage, RepairKeepsTheLevelInRangeAndMarksATotalLoss) {
    CVehicle kCar("car", nullptr);
    // Off by default: the race set-up switches damage on.
    kCar.SetDamage(0.4f);
    kCar.RepairDamage(0.3f);
    EXPECT_EQ(kCar.GetDamage(), 0.4f);

    kCar.SetDamageEnabled(true);
    kCar.SetDamage(0.9f);
    kCar.RepairDamage(-0.3f);
    EXPECT_EQ(kCar.GetDamage(), 1.0f);
    EXPECT_TRUE(kCar.IsTotalLoss());
    // A repair lowers the level but the loss stays.
    kCar.RepairDamage(0.25f);
    EXPECT_FLOAT_EQ(kCar.GetDamage(), 0.75f);
    EXPECT_TRUE(kCar.IsTotalLoss());

    CVehicle kOther("other", nullptr);
    kOther.SetDamageEnabled(true);
    kOther.SetDamage(0.1f);
    kOther.RepairDamage(0.25f);
    EXPECT_EQ(kOther.GetDamage(), 0.0f);
    EXPECT_FALSE(kOther.IsTotalLoss());
}
