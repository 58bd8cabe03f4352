#pragma once
// A curve through key points, interpolated with Catmull-Rom cubic segments, with optional limits
// on its input and output. Add the keys, call Prepare, then evaluate.
#include "Libraries/vesksupport2/CVeskFormula.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"

class CVeskInterpolatedFormula : public CVeskFormula {
public:
    // A key point and the cubic a t^3 + b t^2 + c t + d of the segment that starts at it.
    struct Key {
        float x;
        float y;
        float a;
        float b;
        float c;
        float d;
    };

    // Mode of a range: clamp values outside it to its ends; any other mode replaces them by 0.
    static constexpr int RANGE_CLAMP = 1;

    // Input and output unlimited (the whole float range), clamp mode, no keys.
    CVeskInterpolatedFormula();
    CVeskInterpolatedFormula(const CVeskInterpolatedFormula&) = delete;
    CVeskInterpolatedFormula& operator=(const CVeskInterpolatedFormula&) = delete;
    ~CVeskInterpolatedFormula() override;

    void SetRanges(float minInput, float maxInput, float minOutput, float maxOutput, int inputMode, int outputMode);
    void ClearKeys();
    // False, and nothing added, when x lies outside the accepted input range or is not a number.
    // A key at an x already present is dropped, and that still counts as success.
    bool AddKey(float x, float y);
    // Computes the segment coefficients from the keys as they are now.
    void Prepare();

    // The raw curve: 0 without keys, the key's y with one key; the end segments are extended
    // beyond the first and last keys.
    float Evaluate(float x) const override;
    // The curve with the input and output ranges applied.
    float EvaluateClamped(float x) const;

    int GetKeyCount() const { return m_kKeys.GetCount(); }
    const Key* GetKey(int index) const { return m_kKeys.GetAt(index); }
    bool IsPrepared() const { return m_bPrepared; }

private:
    static int CompareKeys(const Key& element, const Key& key);
    static float ApplyRange(float value, float lowest, float highest, int mode);

    float m_fMinInput;
    float m_fMaxInput;
    int m_iInputMode;
    float m_fMinOutput;
    float m_fMaxOutput;
    int m_iOutputMode;
    CVeskSortedArray<Key> m_kKeys;
    bool m_bPrepared;
};
