/*
 * Police version of the ramming goal: it adds a speed cap and a range from section "GoalBash" and
 * rates each candidate by how near and how slow it is.
 */
#include "game/ai/CAIGoalBashByCop.h"

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/vehicles/CVehicle.h"

CAIGoalBashByCop::CAIGoalBashByCop(CAppAIVehicleDriver* pkDriver, float fWeight) : CAIGoalBash(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection(CAIGoalBash::SECTION);
    // The number is read and truncated to an int; the default written to the file is formatted as
    // a float.
    m_iMaxPlayerSpeed = AIReadTruncated(pkSection, "MaxPlayerSpeed", m_iMaxPlayerSpeed,
                                        VeskString::Format("%f", static_cast<double>(m_iMaxPlayerSpeed)).GetText());
    m_fBashRange = AIReadFloat(pkSection, "BashRange", m_fBashRange);
    pkIni->Save();
}

CAIGoalBashByCop::~CAIGoalBashByCop() = default;

float CAIGoalBashByCop::RateTarget(const CVeskGameFrameInfo&, float fDistance, CVehicleDriver* pkCandidate) {
    const CVehicle* pkCar = pkCandidate ? pkCandidate->GetVehicle() : nullptr;
    if (!pkCar || fDistance >= m_fBashRange) return 0.0f;
    const float fNear = std::clamp(1.0f - fDistance / m_fBashRange, 0.0f, 1.0f);
    // Speeds already are metres per second.
    const float fSpeed = pkCar->m_kVelocity.Length();
    const float fMax = static_cast<float>(m_iMaxPlayerSpeed);
    // This also covers a cap of 0 or less, since any speed is at least that, so the division below
    // never divides by zero.
    if (fSpeed >= fMax) return 0.0f;
    // With range 800, distance 200, speed 6 and cap 15: nearness 0.75, slowness 0.6, rating 0.45.
    return std::clamp(1.0f - fSpeed / fMax, 0.0f, 1.0f) * fNear;
}
