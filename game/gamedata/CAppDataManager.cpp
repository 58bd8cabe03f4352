#include "game/gamedata/CAppDataManager.h"

#include "game/gamedata/CAppDataState.h"

CAppDataManager& CAppDataManager::Get() { return CAppDataState::Get().m_kDataManager; }
