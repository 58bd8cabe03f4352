#include "game/gamedata/CAppMenuData.h"

void CAppMenuData::Reset(const CAppFixedDatabase&) { m_iPostRaceChoice = 0; }

void CAppMenuData::Unload() {}
