/*
 * Checks how a part name maps to an effect kind, over a table that includes empty and null names,
 * names that match no kind, and names in mixed letter case.
 */
#include <gtest/gtest.h>

#include "game/effects/VehicleEffectKind.h"

TEST(VehicleEffectKind, TheFirstWordOfTheListDecidesInAnyLetterCase) {
    struct Case {
        const char* m_pcName;
        int m_iKind;
    };
    const Case kCases[] = {
        {"", kEffectNone},
        {nullptr, kEffectNone},
        {"Chassis", kEffectNone},
        {"L REAR LIGHT 2", kEffectRearLight},
        {"brakelight_rearlight", kEffectRearLight},  // rear light is looked for first
        {"NachoLeft", kEffectReversingLight},
        {"grass_and_tarmac", kEffectTarmac},
        {"SkidSmoke", kEffectSkidSmoke},
        {"fx_dust", kEffectDust},
        {"Indicator Right", kEffectRightIndicator},
        {"INDICATOR_RIGHT_FRONT", kEffectRightIndicator},
        {"indicator left", kEffectLeftIndicator},
        {"right mirror", kEffectNone},
    };
    for (const Case& kCase : kCases) {
        // Labels each failing row with its name, or with the text "null" for the null-pointer row.
        SCOPED_TRACE(kCase.m_pcName ? kCase.m_pcName : "null");
        EXPECT_EQ(GetVehicleEffectKind(kCase.m_pcName), kCase.m_iKind);
    }
}
