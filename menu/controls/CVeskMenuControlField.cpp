/*
 * Destroying a field clears its control's link only while that link still names this field,
 * leaving any newer field alone.
 */
#include "menu/controls/CVeskMenuControlField.h"

#include "menu/controls/CVeskMenuControl.h"

constinit const SgRuntimeType CVeskMenuControlField::ms_RTTI("CVeskMenuControlField", &CVeskMenuObject::ms_RTTI);

CVeskMenuControlField::~CVeskMenuControlField() {
    if (m_pkControl && m_pkControl->GetField() == this) m_pkControl->SetField(nullptr);
}
