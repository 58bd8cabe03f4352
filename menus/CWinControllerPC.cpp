/*
 * Names each field from kFieldNames when built and hands all of them to AddFields in BindFields.
 */
#include "menus/CWinControllerPC.h"

CWinControllerPC::CWinControllerPC(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinControllerPC::~CWinControllerPC() = default;

void CWinControllerPC::BindFields() { AddFields(m_akFields); }
