/*
 * Gives the field array its names from kFieldNames when the window is constructed, and hands the
 * whole array to AddFields when the base window asks it to bind its fields.
 */
#include "menus/CWinMediaView.h"

CWinMediaView::CWinMediaView(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinMediaView::~CWinMediaView() = default;

void CWinMediaView::BindFields() { AddFields(m_akFields); }
