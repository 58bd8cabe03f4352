#pragma once
// An action the game sends out to devices (feedback): setting its value sets each of its output
// values.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "input/CVeskIOAction.h"
#include "input/CVeskIOProperty.h"

class CVeskOutputAction : public CVeskIOAction {
public:
    using CVeskIOAction::CVeskIOAction;
    ~CVeskOutputAction() override;

    void AddOutputValue(CVeskIOProperty* value) { m_akValues.Add(CVeskRCPtr<CVeskIOProperty>(value)); }
    void SetValue(float value);
    float GetValue() const { return m_fValue; }

private:
    float m_fValue = 0.0f;
    CVeskArray<CVeskRCPtr<CVeskIOProperty>> m_akValues;
};
