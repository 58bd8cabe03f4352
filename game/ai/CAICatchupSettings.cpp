/*
 * Holds one computer driver's catch-up tuning and turns race progress into a catch-up result. Read
 * overwrites the defaults key by key from a section, adding any key that is missing. IsUsable
 * guards the values Compute divides by. Compute picks the race phase from this car's share of the
 * race and builds a wanted gap from a slow sine swing plus a phase bonus. It then maps how far the
 * real gap strays from that wanted gap to a value in -1..1, which blends boldness and speed factor
 * between the near-player setting and the ahead or behind end. The vehicle overload only looks up
 * both cars' progress and delegates.
 */
#include "game/ai/CAICatchupSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/ai/AISettingsIni.h"
#include "game/ai/CAIRaceProgress.h"

namespace {

constexpr float kCatchupTwoPi = 6.28318530717959f;
// Over the finish stretch the swing of the wanted gap fades from this share to nothing.
constexpr float kFinishSwing = 0.4f;
// Over the stretch before the finish the swing falls from 1 by up to this share, to 1 - 0.6 = 0.4,
// which is exactly kFinishSwing, so the two stretches join without a jump.
constexpr float kPreFinishSwingLoss = 0.6f;

// Written as a whole number; whatever number the file holds is truncated.
int ReadCatchupInt(CVeskIniSection* pkSection, const char* pcKey, int iValue) {
    // The default is written as a whole number, e.g. 15 as "15", while the file may hold any
    // number: "15.7" reads as 15.
    return AIReadTruncated(pkSection, pcKey, iValue, VeskString::Format("%d", iValue).GetText());
}

}  // namespace

CAICatchupSettings::CAICatchupSettings()
    : m_fPhase(static_cast<float>(CVeskRandom::Shared().Next() % 10000) * 0.0001f) {}

void CAICatchupSettings::Read(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    m_iMaxChunksAhead = ReadCatchupInt(pkSection, "MaxChunksAhead", m_iMaxChunksAhead);
    m_iMaxChunksBehind = ReadCatchupInt(pkSection, "MaxChunksBehind", m_iMaxChunksBehind);
    m_fBoldnessMaxChunksAhead = AIReadFloat(pkSection, "BoldnessMaxChunksAhead", m_fBoldnessMaxChunksAhead);
    m_fSpeedFactorMaxChunksAhead = AIReadFloat(pkSection, "SpeedFactorMaxChunksAhead", m_fSpeedFactorMaxChunksAhead);
    m_fBoldnessNearPlayer = AIReadFloat(pkSection, "BoldnessNearPlayer", m_fBoldnessNearPlayer);
    m_fSpeedFactorNearPlayer = AIReadFloat(pkSection, "SpeedFactorNearPlayer", m_fSpeedFactorNearPlayer);
    m_fBoldnessMaxChunksBehind = AIReadFloat(pkSection, "BoldnessMaxChunksBehind", m_fBoldnessMaxChunksBehind);
    m_fSpeedFactorMaxChunksBehind = AIReadFloat(pkSection, "SpeedFactorMaxChunksBehind", m_fSpeedFactorMaxChunksBehind);
    // The flag is written as "1" or "0" when it is missing, and whatever text is there is read
    // with ToBool.
    m_bDebugFlag =
        VeskIniEntryValue(*pkSection->GetOrAddStringEntry("DebugFlag", m_bDebugFlag ? "1" : "0")).ToBool();
    m_iVariableShiftRange = ReadCatchupInt(pkSection, "CatchupVariableShiftRange", m_iVariableShiftRange);
    m_iStartShiftBonus = ReadCatchupInt(pkSection, "CatchupStartShiftBonus", m_iStartShiftBonus);
    m_iFinishShiftBonus = ReadCatchupInt(pkSection, "CatchupFinishShiftBonus", m_iFinishShiftBonus);
    m_iConsiderableChunkRange = ReadCatchupInt(pkSection, "CatchupConsiderableChunkRange", m_iConsiderableChunkRange);
    m_fVariableShiftTime = AIReadFloat(pkSection, "CatchupVariableShiftTime", m_fVariableShiftTime);
}

bool CAICatchupSettings::IsUsable() const {
    return m_iMaxChunksAhead > 0 && m_iMaxChunksBehind > 0 && m_iConsiderableChunkRange > 0 &&
           m_fVariableShiftTime > 0.0f;
}

CAICatchupResult CAICatchupSettings::Compute(float fMyProgress, float fPlayerProgress, float fTotalChunks,
                                             float fTime) const {
    CAICatchupResult kResult;
    // Written as !(x > 0) so that a NaN length also gives the neutral result.
    if (!IsUsable() || !(fTotalChunks > 0.0f)) return kResult;
    const float fT = fTotalChunks;
    const float fF = fMyProgress / fT;
    const float fR = static_cast<float>(m_iConsiderableChunkRange);
    // The phase length is a share of the race: 60 chunks of 600 give 0.1. That makes the start
    // 0..0.1, the free swing 0.1..0.8, the pre-finish 0.8..0.9 and the finish 0.9..1.
    const float fPhaseLength = fR / fT;
    const float fStartBonus = static_cast<float>(m_iStartShiftBonus);
    const float fFinishBonus = static_cast<float>(m_iFinishShiftBonus);

    // The weight of the swing, the base gap and the floor of the value in the race's phase.
    float fSwing = 1.0f;
    float fBase = 0.0f;
    float fFloor = -1.0f;
    if (fF < fPhaseLength) {
        // Over the start the swing grows from 0 to 1 while the bonus shrinks to 0. For example, at
        // share 0.05 with phase 0.1, the swing is 0.5 and the base is 2 × 0.5 = 1.
        fSwing = fF <= 0.0f ? 0.0f : fF / fPhaseLength;
        fBase = fF <= 0.0f ? fStartBonus : fStartBonus * (1.0f - fF / fPhaseLength);
    } else if (fF < 1.0f - 2.0f * fPhaseLength) {
        fSwing = 1.0f;
        fBase = 0.0f;
    } else if (fF < 1.0f - fPhaseLength) {
        const float fX = fF - (1.0f - 2.0f * fPhaseLength);
        // At fX 0 the defaults already equal what the formula gives. The base moves from 0 down to
        // -fFinishBonus.
        if (fX > 0.0f) {
            fSwing = 1.0f - kPreFinishSwingLoss * fX / fPhaseLength;
            fBase = -fFinishBonus * fX / fPhaseLength;
        }
    } else {
        const float fX = fF - (1.0f - fPhaseLength);
        const float fShare = fX / fPhaseLength;
        if (fX <= 0.0f) {
            fSwing = kFinishSwing;
            fBase = -fFinishBonus;
            fFloor = -1.0f;
        } else if (fX >= fPhaseLength) {
            fSwing = 0.0f;
            fBase = fFinishBonus;
            fFloor = 1.0f;
        } else {
            // Halfway through the finish, the swing is 0.2, the base is 0 and the floor is 0, so
            // holding back is no longer allowed.
            fSwing = kFinishSwing - kFinishSwing * fShare;
            fBase = -fFinishBonus + fShare * 2.0f * fFinishBonus;
            fFloor = fShare * 2.0f - 1.0f;
        }
    }
    // The sine repeats every m_fVariableShiftTime units of fTime. In the middle of a race with a
    // range of 12 and a swing of 1, the wanted gap runs between -12 and 12 around the base.
    const float fWanted = std::sin(kCatchupTwoPi * (fTime / m_fVariableShiftTime + m_fPhase)) *
                              static_cast<float>(m_iVariableShiftRange) * fSwing +
                          fBase;

    // A lead of more than the phase length twice over is a lap ahead.
    float fGap = fMyProgress - fPlayerProgress;
    while (fGap > 2.0f * fR) fGap -= fT;
    const float fDeviation = fGap - fWanted;
    const float fAhead = static_cast<float>(m_iMaxChunksAhead);
    const float fBehind = static_cast<float>(m_iMaxChunksBehind);
    // With the defaults of 15 ahead and 10 behind, a deviation of +7.5 gives -0.5. A deviation of
    // -20 is capped at 10 and gives 1.
    float fValue = fDeviation >= 0.0f ? -std::min(fDeviation, fAhead) / fAhead : std::min(-fDeviation, fBehind) / fBehind;
    // Outside the finish stretch the floor is -1, so this changes nothing.
    fValue = std::max(fValue, fFloor);

    const float fAmount = std::fabs(fValue);
    const float fBoldnessEnd = fValue >= 0.0f ? m_fBoldnessMaxChunksBehind : m_fBoldnessMaxChunksAhead;
    const float fSpeedEnd = fValue >= 0.0f ? m_fSpeedFactorMaxChunksBehind : m_fSpeedFactorMaxChunksAhead;
    kResult.m_fValue = fValue;
    // A value of -0.5 gives boldness 0.95 + 0.5 × (0.6 - 0.95) = 0.775. A value of 1 gives
    // boldness 1.0 and a speed factor of 1.1.
    kResult.m_fBoldness = m_fBoldnessNearPlayer + fAmount * (fBoldnessEnd - m_fBoldnessNearPlayer);
    kResult.m_fSpeedFactor = m_fSpeedFactorNearPlayer + fAmount * (fSpeedEnd - m_fSpeedFactorNearPlayer);
    kResult.m_fWantedGap = fWanted;
    return kResult;
}

CAICatchupResult CAICatchupSettings::Compute(const CVehicle* pkMine, const CVehicle* pkPlayer, float fTime) const {
    if (!pkMine || !pkPlayer) return CAICatchupResult();
    const CAIRaceProgress kMine = GetAIRaceProgress(pkMine);
    // This car's total chunks serve for both cars.
    return Compute(kMine.m_fChunks, GetAIRaceProgress(pkPlayer).m_fChunks, kMine.m_fTotalChunks, fTime);
}
