/*
 * Holds the input combinations bound to one action; each combination is a list of IO properties
 * that must all pass a threshold together. AddCombination returns the index of a new combination,
 * which AddToCombination then extends. The action owns the combination objects and deletes them
 * when cleared or destroyed. Presses and releases come from comparing current with previous
 * values; GetValue reports the best combination's weakest input.
 */
#include "input/CVeskBindedAction.h"

CVeskBindedAction::~CVeskBindedAction() { RemoveAllCombinations(); }

int CVeskBindedAction::AddCombination(CVeskIOProperty* value) {
    Combination* combination = new Combination();
    if (!combination) return -1;
    if (!m_akCombinations.Add(combination)) {
        delete combination;
        return -1;
    }
    combination->Add(CVeskRCPtr<CVeskIOProperty>(value));
    // The new combination is always the last, so its index is count − 1.
    return m_akCombinations.GetCount() - 1;
}

void CVeskBindedAction::AddToCombination(int index, CVeskIOProperty* value) {
    // An out-of-range index is ignored.
    if (index < 0 || index >= m_akCombinations.GetCount()) return;
    m_akCombinations[index]->Add(CVeskRCPtr<CVeskIOProperty>(value));
}

void CVeskBindedAction::RemoveAllCombinations() {
    for (int i = 0; i < m_akCombinations.GetCount(); ++i) delete m_akCombinations[i];
    m_akCombinations.Clear(true);
}

bool CVeskBindedAction::AnyCombinationActive(bool now, float threshold) const {
    for (int i = 0; i < m_akCombinations.GetCount(); ++i) {
        const Combination& combination = *m_akCombinations[i];
        bool active = true;
        // Inputs are ANDed within a combination and combinations are ORed. A null property counts
        // as 0, and an empty combination stays active for every threshold.
        for (int j = 0; j < combination.GetCount() && active; ++j) {
            const CVeskIOProperty* value = combination[j].Get();
            const float v = value ? (now ? value->GetCurrentValue() : value->GetPreviousValue()) : 0.0f;
            active = v > threshold;
        }
        if (active) return true;
    }
    return false;
}

bool CVeskBindedAction::IsActive(float threshold) const { return AnyCombinationActive(true, threshold); }

bool CVeskBindedAction::WasActive(float threshold) const { return AnyCombinationActive(false, threshold); }

// E.g. current 1, previous 0, threshold 0.5 gives a press.
bool CVeskBindedAction::WasPressed(float threshold) const { return IsActive(threshold) && !WasActive(threshold); }

bool CVeskBindedAction::WasReleased(float threshold) const { return WasActive(threshold) && !IsActive(threshold); }

float CVeskBindedAction::GetValue() const {
    float result = 0.0f;
    for (int i = 0; i < m_akCombinations.GetCount(); ++i) {
        const Combination& combination = *m_akCombinations[i];
        // Starting at 1 caps a combination at 1 and gives an empty combination 1. E.g.
        // combinations {0.3, 0.8} and {0.6} give 0.3 and 0.6, so the result is 0.6; with no
        // combinations it is 0.
        float smallest = 1.0f;
        for (int j = 0; j < combination.GetCount(); ++j) {
            const float v = combination[j].IsValid() ? combination[j]->GetCurrentValue() : 0.0f;
            if (v < smallest) smallest = v;
        }
        if (i == 0 || smallest > result) result = smallest;
    }
    return result;
}
