/*
 * Tracks whether sound is enabled and initialised, and starts, stops and updates the PC sound
 * engine. Group volumes and loaded sound lists are only recorded. Initialize hands the engine the
 * negation of the enabled flag, so a Disable before Initialize changes how the engine starts.
 * After Shutdown or Disable, Update reaches the engine no more.
 */
#include "game/app/CAppSoundManager.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/miles/Miles.h"
#include "sound/CSndEnginePC.h"

namespace {

// The engine's start: best quality, 8 MB of sound memory.
constexpr int kSoundQuality = 2;
constexpr int kSoundBudget = 0x800000;

}  // namespace

CAppSoundManager::~CAppSoundManager() { Shutdown(); }

void CAppSoundManager::Initialize(CVeskIniFile*, HWND hWindow) {
    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->Initialize(kSoundQuality, kSoundBudget, !m_bEnabled);
    // The Miles digital driver is given the main window for DirectSound.
    AIL_set_DirectSound_HWND(pkEngine->GetDigitalDriver(), hWindow);
    if (m_bEnabled) {
        const char* pcOutput = MilesGetOutputName();
        // Logged only when enabled; an empty output name is shown as "none".
        VeskDebugLog(VeskString::Format("Sound: output %s", *pcOutput ? pcOutput : "none").GetText());
    }
    m_bInitialized = true;
}

void CAppSoundManager::Disable() {
    // m_bEnabled is never set true again, so a later Initialize starts the engine with the
    // disabled flag.
    if (m_bInitialized) Shutdown();
    m_bEnabled = false;
}

void CAppSoundManager::Shutdown() {
    // StopAll runs once per initialisation; a second Shutdown only clears the flag again.
    if (m_bInitialized) GetSndEngine()->StopAll();
    m_bInitialized = false;
}

void CAppSoundManager::Update(float) {
    if (!m_bInitialized || !m_bEnabled) return;
    // Counted only when the engine is actually updated.
    ++m_iUpdateCount;
    GetSndEngine()->Update();
}

void CAppSoundManager::SetGroupVolume(int iGroup, float fVolume) {
    // Numbers between the named groups, such as 2 or 5, are in range and are stored like the rest.
    if (iGroup >= 0 && iGroup < GROUP_COUNT) m_afGroupVolumes[iGroup] = fVolume;
}

float CAppSoundManager::GetGroupVolume(int iGroup) const {
    return iGroup >= 0 && iGroup < GROUP_COUNT ? m_afGroupVolumes[iGroup] : 1.0f;
}

void CAppSoundManager::LoadSoundList(CVeskIniFile* pkList, const char*) {
    // Only the list's path is kept, in load order; the kind is not recorded.
    if (pkList) m_kLoadedLists.Add(pkList->GetPath());
}

CSndSource* CAppSoundManager::CreateSource(const char*, int) { return nullptr; }
