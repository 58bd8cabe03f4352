/*
 * Registers the field's runtime type and defines a destructor that clears its control, control
 * type and name.
 */
#include "menu/CVeskMenuControlField.h"

constinit const SgRuntimeType CVeskMenuControlField::ms_RTTI("CVeskMenuControlField", &CVeskMenuObject::ms_RTTI);

CVeskMenuControlField::~CVeskMenuControlField() {
    m_pkControl = nullptr;
    m_pkControlType = nullptr;
    m_kName = VeskString();
}
