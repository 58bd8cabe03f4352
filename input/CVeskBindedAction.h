#pragma once
// An input action bound to combinations of device values: it is active while every value of
// some combination is pressed, so one action may answer to a key alone or to several keys held
// together.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskIOAction.h"
#include "input/CVeskIOProperty.h"

class CVeskBindedAction : public CVeskIOAction {
public:
    using Combination = CVeskArray<CVeskRCPtr<CVeskIOProperty>>;

    using CVeskIOAction::CVeskIOAction;
    ~CVeskBindedAction() override;

    // A new combination holding the value; returns its index (-1 when no memory could be had).
    int AddCombination(CVeskIOProperty* value);
    // Adds a value to an existing combination; all its values must then be pressed together.
    void AddToCombination(int index, CVeskIOProperty* value);
    // Forgets every combination (the action is then never active).
    void RemoveAllCombinations();
    int GetCombinationCount() const { return m_akCombinations.GetCount(); }

    bool IsActive(float threshold = VeskInputThreshold) const;
    bool WasActive(float threshold = VeskInputThreshold) const;
    bool WasPressed(float threshold = VeskInputThreshold) const;
    bool WasReleased(float threshold = VeskInputThreshold) const;
    // The largest over the combinations of the smallest current value in each (an empty
    // combination gives 1); 0 without combinations.
    float GetValue() const;

private:
    bool AnyCombinationActive(bool now, float threshold) const;

    CVeskArray<Combination*> m_akCombinations;
};
