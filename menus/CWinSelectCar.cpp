/*
 * The four fields get their names from kFieldNames on construction, and the array is passed to
 * AddFields when binding.
 */
#include "menus/CWinSelectCar.h"

CWinSelectCar::CWinSelectCar(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinSelectCar::~CWinSelectCar() = default;

void CWinSelectCar::BindFields() { AddFields(m_akFields); }
