#include "game/app/CAppSoundManager.h"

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
