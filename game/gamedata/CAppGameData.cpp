#include "game/gamedata/CAppGameData.h"

void CAppGameData::Reset(const CAppFixedDatabase&) { m_kOptions.Reset(); }

void CAppGameData::Unload() {}
