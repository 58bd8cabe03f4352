/*
 * Reads the skid-mark tire width and radius from a car's INI file, falling back to fixed defaults.
 */
#include "game/vehicles/graphics/CVehicleTireSettings.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"

namespace {

constexpr float kDefaultWidth = 3.0f;
constexpr float kMinWidth = 0.3f;
constexpr float kMaxWidth = 30.0f;
constexpr float kDefaultRadius = 4.0f;
constexpr float kMinRadius = 0.4f;
constexpr float kMaxRadius = 40.0f;

// Both bounds are inclusive: with a range of 0.3..30, a width of 0.3 or 30 is kept, while 50 or
// 0.2 becomes 3.
float InRangeOr(float fValue, float fMin, float fMax, float fDefault) {
    return fValue < fMin || fValue > fMax ? fDefault : fValue;
}

}  // namespace

void ReadTireSettings(CVeskIniFile* pkIni, CVehicleTireSettings& kOut) {
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("TireSettings") : nullptr;
    // Without a file or section, the output keeps whatever values it already held.
    if (!pkSection) return;
    kOut.m_fWidth = InRangeOr(pkSection->GetFloatOrAdd("Width", kDefaultWidth), kMinWidth, kMaxWidth, kDefaultWidth);
    kOut.m_fRadius =
        InRangeOr(pkSection->GetFloatOrAdd("Radius", kDefaultRadius), kMinRadius, kMaxRadius, kDefaultRadius);
}
