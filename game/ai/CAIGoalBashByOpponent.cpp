/*
 * Opponent version of the ramming goal. It reads the two hit-count thresholds and a box size from
 * its own section. It rates a candidate only inside a box around the own car, and only once the
 * driver's collision handler counts enough hits from it. The first rating caps the handler's
 * counts at the upper threshold.
 */
#include "game/ai/CAIGoalBashByOpponent.h"

#include <algorithm>
#include <cstdint>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "game/ai/CAppAIVehicleDriver.h"
#include "game/vehicles/CVehicle.h"

CAIGoalBashByOpponent::CAIGoalBashByOpponent(CAppAIVehicleDriver* pkDriver, float fWeight)
    : CAIGoalBash(pkDriver, fWeight) {
    CVeskIniFile* pkIni = m_pkDriver ? m_pkDriver->GetSettingsIni() : nullptr;
    if (pkIni) {
        CVeskIniSection* pkSection = pkIni->GetOrAddSection(NAME);
        m_iMinIrritationThreshold = VeskSectionIntOrAdd(pkSection, "MinIrritationThreshold", m_iMinIrritationThreshold, kAISettingsName);
        m_iMaxIrritationThreshold = VeskSectionIntOrAdd(pkSection, "MaxIrritationThreshold", m_iMaxIrritationThreshold, kAISettingsName);
        m_fBashRange = AIReadFloat(pkSection, "BashRange", m_fBashRange);
        m_fSideRange = AIReadFloat(pkSection, "SideRange", m_fSideRange);
        pkIni->Save();
    }
    // Computed after the file is read, in 64 bits, so even the widest pair of int thresholds
    // cannot overflow.
    m_lIrritationRange = int64_t(m_iMaxIrritationThreshold) - m_iMinIrritationThreshold;
}

CAIGoalBashByOpponent::~CAIGoalBashByOpponent() = default;

float CAIGoalBashByOpponent::RateTarget(const CVeskGameFrameInfo&, float fDistance, CVehicleDriver* pkCandidate) {
    CAppAIVehicleCollisionHandler* pkHandler = m_pkDriver ? m_pkDriver->GetCollisionHandler() : nullptr;
    if (!pkHandler) return 0.0f;
    // Done lazily on the first rating, once, rather than in the constructor.
    if (!m_bMaxCountSet) {
        pkHandler->SetMaxCount(m_iMaxIrritationThreshold);
        m_bMaxCountSet = true;
    }
    const CVehicle* pkOwn = m_pkDriver->GetVehicle();
    const CVehicle* pkCar = pkCandidate ? pkCandidate->GetVehicle() : nullptr;
    if (!pkOwn || !pkCar) return 0.0f;
    SgPoint3 kForward;
    SgPoint3 kSide;
    pkOwn->GetRotation().GetCol(1, kForward);
    pkOwn->GetRotation().GetCol(0, kSide);
    const SgPoint3 kOffset = pkCar->m_kPosition - pkOwn->m_kPosition;
    const float fAlong = kOffset.Dot(kForward);
    const float fAcross = kOffset.Dot(kSide);
    // The box is measured along the own car's forward (column 1) and side (column 0) axes, with
    // strict bounds.
    if (!(fAlong > -m_fBashRange && fAlong < m_fBashRange && fAcross > -m_fSideRange && fAcross < m_fSideRange))
        return 0.0f;
    const float fNear = m_fBashRange > 0.0f ? std::clamp(1.0f - fDistance / m_fBashRange, 0.0f, 1.0f) : 0.0f;
    const int iCount = pkHandler->GetCount(pkCar);
    if (iCount < m_iMinIrritationThreshold) return 0.0f;
    // Thresholds without a range between them would divide by zero: reaching the lower one is
    // then enough.
    if (m_lIrritationRange <= 0) return fNear;
    // Integer division: with thresholds 2 and 3 a count of 2 gives 0 and a count of 3 gives 1;
    // with 2 and 4 a count of 3 still gives 0. After the clamp the result is therefore either 0 or
    // the full nearness.
    const int64_t lShare = (int64_t(iCount) - m_iMinIrritationThreshold) / m_lIrritationRange;
    return static_cast<float>(std::clamp<int64_t>(lShare, 0, 1)) * fNear;
}
