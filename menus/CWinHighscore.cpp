/*
 * Names each highscore field from kFieldNames when built and registers every one in BindFields.
 */
#include "menus/CWinHighscore.h"

CWinHighscore::CWinHighscore(CAppStateMenu* pkOwner) : CAppStateWindow(pkOwner, kTypeName, kSceneFile) {
    NameFields(m_akFields, kFieldNames);
}

CWinHighscore::~CWinHighscore() = default;

void CWinHighscore::BindFields() { AddFields(m_akFields); }
