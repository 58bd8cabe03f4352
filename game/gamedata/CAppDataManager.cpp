#include "game/gamedata/CAppDataManager.h"

#include "game/gamedata/CAppDataState.h"

CAppDataManager& CAppDataManager::Get() {
    CAppDataState& kState = CAppDataState::Get();
    return kState.m_pkApplicationManager ? *kState.m_pkApplicationManager : kState.m_kDataManager;
}

bool CAppDataManager::Initialize() { return true; }

void CAppDataManager::Shutdown() {}

VeskString CAppDataManager::GetLanguageName() const {
    static constexpr const char* kNames[] = {"dutch", "english", "french", "german"};
    if (m_iLanguage < 0 || m_iLanguage >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) return VeskString("");
    return VeskString(kNames[m_iLanguage]);
}
