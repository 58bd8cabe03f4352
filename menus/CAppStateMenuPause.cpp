/*
 * Runs the in-race pause menu. Enter switches the menu data to the pause context, makes the
 * windows if they do not exist yet, saves the effects volume and mutes it, then shows the pause
 * window as the child state. Update waits for that window to finish and ends the menu with its
 * result. Leave drops the child and puts the saved volume back, and it keeps the windows.
 */
#include "menus/CAppStateMenuPause.h"

#include "game/app/CApplication.h"
#include "game/gamedata/CAppDataManager.h"
#include "menus/windows/options/CWinPause.h"

namespace {

// Null while no application exists, so the volume steps are skipped rather than failing.
CAppSoundManager* SoundManager() {
    CApplication* pkApplication = GetApplication();
    return pkApplication ? &pkApplication->GetSoundManager() : nullptr;
}

}  // namespace

CAppStateMenuPause::CAppStateMenuPause(int iNumber) : CAppStateMenu("AppStateMenuPause", iNumber) {}

CAppStateMenuPause::~CAppStateMenuPause() {
    Stop();
    m_spPauseWindow.Release();
    CAppStateMenu::Leave();
}

void CAppStateMenuPause::CreateWindows() {
    if (m_bWindowsCreated) return;
    // The shared menu windows are made here, guarded by the flag, rather than in Enter, so
    // repeated pauses do not build them again.
    CAppStateMenu::Enter();
    CreatePopups();
    m_spPauseWindow = new CWinPause(this);
    m_spPauseWindow->Load();
    m_bWindowsCreated = true;
}

void CAppStateMenuPause::Enter() {
    CAppDataManager::Get().GetMenuData().SetMenuContext(CAppMenuData::MENU_CONTEXT_PAUSE);
    CreateWindows();
    if (CAppSoundManager* pkSound = SoundManager()) {
        // The volume is saved before it is muted, so Leave restores the level the race had and not
        // zero.
        m_fSavedEffectsVolume = pkSound->GetGroupVolume(CAppSoundManager::GROUP_GAMEFX);
        pkSound->SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, 0.0f);
    }
    SetChildState(m_spPauseWindow.Get());
}

void CAppStateMenuPause::Update() {
    CAppStateMenu::Update();
    if (!m_spPauseWindow.IsValid() || !m_spPauseWindow->IsFinished()) return;
    const int32_t iResult = m_spPauseWindow->GetWindowResult();
    // A result outside resume to exit leaves the menu unfinished.
    if (iResult < CWinPause::kResultResume || iResult > CWinPause::kResultExit) return;
    SetResult(iResult);
    SetFinished(true);
}

void CAppStateMenuPause::Leave() {
    SetChildState(nullptr);
    if (!m_bWindowsCreated) {
        m_spPauseWindow.Release();
        CAppStateMenu::Leave();
    }
    if (CAppSoundManager* pkSound = SoundManager()) pkSound->SetGroupVolume(CAppSoundManager::GROUP_GAMEFX, m_fSavedEffectsVolume);
}
