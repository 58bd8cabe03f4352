/*
 * Finishes at once, with the root's next phase taken from the post-race choice stored in the menu
 * data; for example, choice 4 gives 2.
 */
#include "game/app/CAppStateGameFinalize.h"

#include "game/gamedata/CAppDataManager.h"

CAppStateGameFinalize::CAppStateGameFinalize(int iNumber) : CAppState("AppStateGameFinalize", iNumber) {}

CAppStateGameFinalize::~CAppStateGameFinalize() = default;

int CAppStateGameFinalize::ResultOfChoice(int32_t iPostRaceChoice) {
    switch (iPostRaceChoice) {
        case 1:
        case 3: return 1;
        case 2:
        case 4:
        case 5:
        case 6: return 2;
        default: return 0;
    }
}

void CAppStateGameFinalize::Enter() {
    SetFinished(true);
    SetResult(ResultOfChoice(CAppDataManager::Get().GetMenuData().m_iPostRaceChoice));
}
