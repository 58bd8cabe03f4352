/*
 * Reads the two modes from [Boot] into the data manager, where the root's phase factories read
 * them. It then steps through child states 0, 2 and 3 and finishes with result 0. Update picks the
 * next step from the number of the child that just finished.
 */
#include "game/app/CAppStateGameBoot.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/app/CAppStateMenuBootDemo.h"
#include "game/app/CAppStateNull.h"
#include "game/app/CApplication.h"

CAppStateGameBoot::CAppStateGameBoot(int iNumber) : CAppState("AppStateGameBoot", iNumber) {}

CAppStateGameBoot::~CAppStateGameBoot() = default;

void CAppStateGameBoot::Enter() {
    CApplication* pkApp = GetApplication();
    CVeskIniFile* pkIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
    if (CVeskIniSection* pkBoot = pkIni ? pkIni->GetOrAddSection("Boot") : nullptr) {
        // Each key falls back to the member's current value, 1, when absent. Without an ini file
        // those defaults go to the data manager unchanged.
        m_iMenuMode = pkBoot->GetIntOrAdd("Menu Mode", m_iMenuMode);
        m_iGameMode = pkBoot->GetIntOrAdd("Game Mode", m_iGameMode);
    }
    CAppDataManager& kData = CAppDataManager::Get();
    kData.m_iMenuMode = m_iMenuMode;
    kData.m_iGameMode = m_iGameMode;
    GoToStep(0);
}

void CAppStateGameBoot::GoToStep(int iStep) {
    switch (iStep) {
        case 0: SetChildState(new CAppStateNull(0)); break;
        case 2: SetChildState(new CAppStateMenuBootDemo); break;
        case 3: SetChildState(new CAppStateNull(3)); break;
        default: break;
    }
}

void CAppStateGameBoot::Update() {
    CAppState::Update();
    const CAppState* pkChild = GetChildState();
    if (!pkChild || !pkChild->IsFinished()) return;
    switch (pkChild->GetNumber()) {
        // The empty states are finished from the start, so steps 0 and 3 each last a single
        // update.
        case 0: GoToStep(2); break;
        case 2: GoToStep(3); break;
        case 3:
            SetResult(0);
            SetFinished(true);
            break;
        default: break;
    }
}
