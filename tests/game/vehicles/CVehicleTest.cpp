// The race car's own rules: effect kinds from names and the damage change.
#include <gtest/gtest.h>

#include "game/vehicles/CVehicle.h"

TEST(VehicleEffectKind, TheFirstListedWordDecides) {
    const struct {
        const char* pcName;
        int iKind;
    } akCases[] = {
        {"", 17},
        {"Car_RearLight01", 10},
        {"rear light left", 10},
        {"BRAKELIGHT", 11},
        {"nachoLight", 13},
        {"HeadLight_R", 12},
        {"skidsmoke.ini", 0},
        {"WaterSplash", 2},
        {"grass and tarmac", 4},
        {"GrassFx", 3},
        {"EngineFire", 8},
        {"enginesmoke", 9},
        {"damagesparks", 6},
        {"ScratchSparks", 7},
        {"dust", 5},
        {"TurboSparks", 1},
        {"Indicator RIGHT", 15},
        {"indicator", 16},
        {"siren", 17},
        {"wheel", 17},
        // "rearlight" comes before "headlight" and "indicator" in the list.
        {"headlight rearlight indicator", 10},
    };
    for (const auto& k : akCases) EXPECT_EQ(GetVehicleEffectKind(k.pcName), k.iKind) << k.pcName;
}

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
