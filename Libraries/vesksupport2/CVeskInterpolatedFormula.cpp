#include "Libraries/vesksupport2/CVeskInterpolatedFormula.h"

#include <cfloat>
#include <cmath>

CVeskInterpolatedFormula::CVeskInterpolatedFormula()
    : m_fMinInput(-FLT_MAX),
      m_fMaxInput(FLT_MAX),
      m_iInputMode(RANGE_CLAMP),
      m_fMinOutput(-FLT_MAX),
      m_fMaxOutput(FLT_MAX),
      m_iOutputMode(RANGE_CLAMP),
      m_kKeys(CompareKeys, 0, true),
      m_bPrepared(false) {}

CVeskInterpolatedFormula::~CVeskInterpolatedFormula() = default;

int CVeskInterpolatedFormula::CompareKeys(const Key& element, const Key& key) {
    if (element.x == key.x) return 0;
    return element.x > key.x ? 1 : -1;
}

void CVeskInterpolatedFormula::SetRanges(float minInput, float maxInput, float minOutput, float maxOutput,
                                         int inputMode, int outputMode) {
    m_fMinInput = minInput;
    m_fMaxInput = maxInput;
    m_fMinOutput = minOutput;
    m_fMaxOutput = maxOutput;
    m_iInputMode = inputMode;
    m_iOutputMode = outputMode;
}

void CVeskInterpolatedFormula::ClearKeys() { m_kKeys.Clear(false); }

bool CVeskInterpolatedFormula::AddKey(float x, float y) {
    // A key without an x of its own would break the order the bisection relies on.
    if (std::isnan(x)) return false;
    if (x < m_fMinInput || x > m_fMaxInput) return false;
    m_kKeys.InsertUnique(Key{x, y, 0.0f, 0.0f, 0.0f, 0.0f});
    m_bPrepared = false;
    return true;
}

void CVeskInterpolatedFormula::Prepare() {
    const int count = m_kKeys.GetCount();
    // Beyond the first and last keys the curve is taken to stay at the end value, which gives the
    // end segments the neighbour that a Catmull-Rom segment takes its slopes from.
    for (int i = 0; i + 1 < count; ++i) {
        const float p0 = m_kKeys[i > 0 ? i - 1 : 0].y;
        const float p1 = m_kKeys[i].y;
        const float p2 = m_kKeys[i + 1].y;
        const float p3 = m_kKeys[i + 2 < count ? i + 2 : count - 1].y;
        Key& key = m_kKeys[i];
        key.a = (3.0f * p1 - p0 - 3.0f * p2 + p3) / 2.0f;
        key.b = (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) / 2.0f;
        key.c = (p2 - p0) / 2.0f;
        key.d = p1;
    }
    m_bPrepared = true;
}

float CVeskInterpolatedFormula::Evaluate(float x) const {
    const int count = m_kKeys.GetCount();
    if (count == 0) return 0.0f;
    if (count == 1) return m_kKeys[0].y;
    bool found = false;
    int i = m_kKeys.Search(Key{x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, &found);
    // Rounding in the coefficients must not move the curve off its own key points.
    if (found) return m_kKeys[i].y;
    if (i == 0) i = 1;
    if (i == count) i = count - 1;
    const Key& from = m_kKeys[i - 1];
    const Key& to = m_kKeys[i];
    const float t = (x - from.x) / (to.x - from.x);
    return ((from.a * t + from.b) * t + from.c) * t + from.d;
}

float CVeskInterpolatedFormula::ApplyRange(float value, float lowest, float highest, int mode) {
    if (value < lowest || std::isnan(value)) return mode == RANGE_CLAMP ? lowest : 0.0f;
    if (value > highest) return mode == RANGE_CLAMP ? highest : 0.0f;
    return value;
}

float CVeskInterpolatedFormula::EvaluateClamped(float x) const {
    const float y = Evaluate(ApplyRange(x, m_fMinInput, m_fMaxInput, m_iInputMode));
    return ApplyRange(y, m_fMinOutput, m_fMaxOutput, m_iOutputMode);
}
