#pragma once
// The shared key data of animation properties: timing, cycle type and the key values read from INI
// text. Properties cloned from one another share one data object; each keeps its own time.
//
// Also the framework's table random values: a table of 23 draws of the shared generator, stepped
// through by NextTableRandom. Effects read the current value to vary their start times, and every
// data object keeps the value it was made or loaded with as the seed of its randomized start.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;
class SgObject;

// Steps the table random value to the next table entry (the table is drawn on the first call) and
// returns it.
int NextTableRandom();
// The current table random value (0 before the first NextTableRandom).
int GetTableRandomValue();
// Forgets the table: the next NextTableRandom draws it afresh from the shared generator and
// returns its first entry, and the current value is 0 until then.
void RestartTableRandom();

class CVeskGameObjectAnimationPropertyDataBase : public CVeskRC {
public:
    // Cycle types; any other value loops too.
    enum : int32_t { CYCLE_LOOP = 0, CYCLE_PING_PONG = 1, CYCLE_ONCE = 2 };
    static constexpr float DEFAULT_DURATION = 5.0f;
    // A duration not above this is taken as a mistake and replaced by the default.
    static constexpr float MIN_DURATION = 0.01f;

    CVeskGameObjectAnimationPropertyDataBase();
    ~CVeskGameObjectAnimationPropertyDataBase() override;

    // The timing keys of the section, a fresh seed, then the values (LoadValues). The node is the
    // one whose INI text holds the section, for the kinds that need it.
    void Load(CVeskIniSection* pkSection, const SgObject* pkNode);
    virtual void LoadValues(CVeskIniSection* pkSection, const SgObject* pkNode) = 0;
    virtual int GetKeyCount() const = 0;

    VeskString m_kName;
    float m_fDuration = DEFAULT_DURATION;
    bool m_bInterpolate = true;
    bool m_bRandomizeStartTime = false;
    bool m_bForward = true;
    bool m_bActive = true;
    int32_t m_iRandomSeed;
    float m_fStartTime = 0.0f;
    int32_t m_iCycleType = CYCLE_LOOP;
};

template <class T>
class CVeskGameObjectAnimationPropertyData : public CVeskGameObjectAnimationPropertyDataBase {
public:
    int GetKeyCount() const override { return m_kKeys.GetCount(); }

    CVeskArray<T> m_kKeys;
};

class CVeskGameObjectAnimationPropertyFloatData : public CVeskGameObjectAnimationPropertyData<float> {
public:
    // Letters of this key give (letter index) x 0.04: "a" 0.0 to "z" 1.0, either case.
    static constexpr float LETTER_STEP = 0.04f;

    ~CVeskGameObjectAnimationPropertyFloatData() override;

    // The keys: the letters of "ValuesAZ", then the numbers of "Values"; anything else in either
    // is skipped.
    void LoadValues(CVeskIniSection* pkSection, const SgObject* pkNode) override;
};
