#include "game/app/CAppSoundManager.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"

CAppSoundManager::~CAppSoundManager() { Shutdown(); }

void CAppSoundManager::Initialize(CVeskIniFile*, HWND) { m_bInitialized = true; }

void CAppSoundManager::Disable() {
    if (m_bInitialized) Shutdown();
    m_bEnabled = false;
}

void CAppSoundManager::Shutdown() { m_bInitialized = false; }

void CAppSoundManager::Update(float) {
    if (!m_bInitialized || !m_bEnabled) return;
    ++m_iUpdateCount;
}

void CAppSoundManager::SetGroupVolume(int iGroup, float fVolume) {
    if (iGroup >= 0 && iGroup < GROUP_COUNT) m_afGroupVolumes[iGroup] = fVolume;
}

float CAppSoundManager::GetGroupVolume(int iGroup) const {
    return iGroup >= 0 && iGroup < GROUP_COUNT ? m_afGroupVolumes[iGroup] : 1.0f;
}

void CAppSoundManager::LoadSoundList(CVeskIniFile* pkList, const char*) {
    if (pkList) m_kLoadedLists.Add(pkList->GetPath());
}

CSndSource* CAppSoundManager::CreateSource(const char*, int) { return nullptr; }
