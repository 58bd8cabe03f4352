/*
 * Keeps the table of random values that effects step through and loads animation key data from INI
 * sections. NextTableRandom fills the table once from the shared generator and then cycles through
 * it; every data object takes the current value as the seed of its randomized start. Load reads
 * the timing keys with range fixes, and LoadValues of the float kind reads letter and number keys.
 */
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/objects/CVeskGameObjectsState.h"

int NextTableRandom() {
    CVeskGameObjectsState& kState = CVeskGameObjectsState::Get();
    if (!kState.m_bTableRandomFilled) {
        for (int& iEntry : kState.m_aiTableRandom) iEntry = CVeskRandom::Shared().Next();
        kState.m_bTableRandomFilled = true;
    }
    // After RestartTableRandom the index is -1, so the next call returns entry 0; once it reaches
    // the last entry it wraps back to entry 0.
    kState.m_iTableRandomIndex = (kState.m_iTableRandomIndex + 1) % CVeskGameObjectsState::TABLE_RANDOM_SIZE;
    kState.m_iTableRandomValue = kState.m_aiTableRandom[kState.m_iTableRandomIndex];
    return kState.m_iTableRandomValue;
}

int GetTableRandomValue() { return CVeskGameObjectsState::Get().m_iTableRandomValue; }

void RestartTableRandom() {
    CVeskGameObjectsState& kState = CVeskGameObjectsState::Get();
    kState.m_bTableRandomFilled = false;
    kState.m_iTableRandomIndex = -1;
    kState.m_iTableRandomValue = 0;
}

CVeskGameObjectAnimationPropertyDataBase::CVeskGameObjectAnimationPropertyDataBase()
    : m_iRandomSeed(GetTableRandomValue()) {}

CVeskGameObjectAnimationPropertyDataBase::~CVeskGameObjectAnimationPropertyDataBase() = default;

void CVeskGameObjectAnimationPropertyDataBase::Load(CVeskIniSection* pkSection, const SgObject* pkNode) {
    m_iRandomSeed = GetTableRandomValue();
    if (pkSection) {
        m_iCycleType = pkSection->GetInt("CycleType", m_iCycleType);
        m_fDuration = pkSection->GetFloat("Duration", m_fDuration);
        // A missing, zero or negative duration, or one such as 0.005, becomes 5.
        if (!(m_fDuration > MIN_DURATION)) m_fDuration = DEFAULT_DURATION;
        m_fStartTime = pkSection->GetFloat("StartTime", m_fStartTime);
        // Checked after the duration fix: a start time of 6 with a duration of 5 becomes 0.
        if (m_fStartTime < 0.0f || m_fStartTime > m_fDuration) m_fStartTime = 0.0f;
        m_bRandomizeStartTime = pkSection->GetBool("RandomizeStartTime", m_bRandomizeStartTime);
        m_bInterpolate = pkSection->GetBool("Interpolate", m_bInterpolate);
        m_bActive = pkSection->GetBool("Active", m_bActive);
        m_bForward = pkSection->GetBool("Forward", m_bForward);
    }
    // Runs without a section as well, so the keys are emptied and reloaded from nothing.
    LoadValues(pkSection, pkNode);
}

CVeskGameObjectAnimationPropertyFloatData::~CVeskGameObjectAnimationPropertyFloatData() = default;

void CVeskGameObjectAnimationPropertyFloatData::LoadValues(CVeskIniSection* pkSection, const SgObject*) {
    m_kKeys.Clear(true);
    if (!pkSection) return;
    const VeskString kLetters = pkSection->GetString("ValuesAZ", "");
    for (int i = 0; i < kLetters.GetLength(); ++i) {
        const char c = kLetters.GetAt(i);
        // Each letter adds one key: "aZ" gives 0.0 and then 1.0; digits, spaces and other
        // characters add none.
        if (c >= 'a' && c <= 'z') m_kKeys.Add(static_cast<float>(c - 'a') * LETTER_STEP);
        if (c >= 'A' && c <= 'Z') m_kKeys.Add(static_cast<float>(c - 'A') * LETTER_STEP);
    }
    const VeskString kValues = pkSection->GetString("Values", "");
    const int iCount = kValues.IsBlank() ? 0 : VeskListItemCount(kValues.GetText(), ',');
    for (int i = 0; i < iCount; ++i) {
        VeskString kItem;
        VeskListItemString(kItem, kValues.GetText(), ',', i);
        // Items that are not numbers are skipped: "0.5,x,2" adds 0.5 and 2 after any letter keys.
        if (kItem.IsFloat()) m_kKeys.Add(kItem.ToFloat());
    }
}
