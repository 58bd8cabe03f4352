/*
 * Writes one value to every valid output property, skipping invalid entries, and keeps it for
 * GetValue.
 */
#include "input/CVeskOutputAction.h"

CVeskOutputAction::~CVeskOutputAction() = default;

void CVeskOutputAction::SetValue(float value) {
    for (int i = 0; i < m_akValues.GetCount(); ++i)
        if (m_akValues[i].IsValid()) m_akValues[i]->SetRawValue(value);
    m_fValue = value;
}
