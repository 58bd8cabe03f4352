/*
 * Keeps the fake menu or its options as its child and swaps between them as each finishes. It
 * finishes with result 1 when the options report 1.
 */
#include "game/app/CAppStateFakeGameInitialize.h"

#include "game/app/CAppStateFakeMenu.h"
#include "game/app/CAppStateFakeMenuOptions.h"

CAppStateFakeGameInitialize::CAppStateFakeGameInitialize(int iNumber)
    : CAppState("AppStateFakeGameInitialize", iNumber) {}

CAppStateFakeGameInitialize::~CAppStateFakeGameInitialize() = default;

void CAppStateFakeGameInitialize::Enter() { SetChildState(new CAppStateFakeMenu(0)); }

void CAppStateFakeGameInitialize::Update() {
    CAppState::Update();
    const CAppState* pkChild = GetChildState();
    if (!pkChild || !pkChild->IsFinished()) return;
    // A finished child numbered 0 is the menu, whatever its result; any other number is taken as
    // the options.
    if (pkChild->GetNumber() == 0) {
        SetChildState(new CAppStateFakeMenuOptions(1));
    } else if (pkChild->GetResult() == 0) {
        SetChildState(new CAppStateFakeMenu(0));
    } else if (pkChild->GetResult() == 1) {
        // Result 1 makes the application's phase 1 move on to phase 2.
        SetResult(1);
        SetFinished(true);
    }
}
