/*
 * Runs an empty step, then the main menu flow as child 1, and turns that child's result into its
 * own.
 */
#include "game/app/CAppStateGameInitialize.h"

#include "game/app/CAppStateNull.h"
#include "menus/CAppStateMenuInitialize.h"

CAppStateGameInitialize::CAppStateGameInitialize(int iNumber) : CAppState("AppStateGameInitialize", iNumber) {}

CAppStateGameInitialize::~CAppStateGameInitialize() = default;

void CAppStateGameInitialize::Enter() { SetChildState(new CAppStateNull(0)); }

void CAppStateGameInitialize::Update() {
    CAppState::Update();
    const CAppState* pkChild = GetChildState();
    if (!pkChild || !pkChild->IsFinished()) return;
    // The empty step is already finished, so the menu flow starts on the first update.
    if (pkChild->GetNumber() == 0) {
        SetChildState(new CAppStateMenuInitialize(1));
    } else if (pkChild->GetNumber() == 1) {
        if (pkChild->GetResult() == 1) SetResult(1);
        else if (pkChild->GetResult() == 2) SetResult(0);
        SetFinished(true);
    }
}
