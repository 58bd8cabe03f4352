/*
 * Runs numbered phases as its only child. Each phase is built through the virtual CreatePhase
 * factories, which here return a CAppStateNull. Enter starts phase 0. Update lets the child run
 * and then picks the next phase from the child's number, finished flag and result. Leave drops
 * both the child and the handler.
 */
#include "game/app/CAppStateApplication.h"

#include "game/app/CAppStateNull.h"

CAppStateApplication::~CAppStateApplication() = default;

CVeskRCPtr<CAppState> CAppStateApplication::CreatePhase0(int iPhase) { return new CAppStateNull(iPhase); }
CVeskRCPtr<CAppState> CAppStateApplication::CreatePhase1(int iPhase) { return new CAppStateNull(iPhase); }
CVeskRCPtr<CAppState> CAppStateApplication::CreatePhase2(int iPhase) { return new CAppStateNull(iPhase); }
CVeskRCPtr<CAppState> CAppStateApplication::CreatePhase3(int iPhase) { return new CAppStateNull(iPhase); }
CVeskRCPtr<CAppState> CAppStateApplication::CreatePhase4(int iPhase) { return new CAppStateNull(iPhase); }

void CAppStateApplication::Enter() { GoToPhase(0); }

void CAppStateApplication::Leave() {
    SetChildState(nullptr);
    SetActionHandler(nullptr);
}

void CAppStateApplication::Update() {
    // The child updates first, so a phase that finishes during its update is replaced in the same
    // frame.
    CAppState::Update();
    const CAppState* pkChild = GetChildState();
    if (!pkChild) return;
    const bool bFinished = pkChild->IsFinished();
    const int iResult = pkChild->GetResult();
    // Keyed on the child's number, not its type, so each factory must number its state with the
    // phase it is given. Example: a state numbered 1 that finishes with result 1 is replaced by
    // CreatePhase2(2).
    switch (pkChild->GetNumber()) {
        case 0:
            if (!bFinished) break;
            if (iResult == 0) {
                GoToPhase(1);
            } else {
                // Phase 0 stays the child; the parent of this state acts on its finished flag.
                SetFinished(true);
            }
            break;
        case 1:
            // A finished phase 1 with a result other than 0 or 1 stays the child and is checked
            // again every frame.
            if (!bFinished) break;
            if (iResult == 0) GoToPhase(4);
            else if (iResult == 1) GoToPhase(2);
            break;
        case 2:
            if (bFinished) GoToPhase(3);
            break;
        case 3:
            // Checked whether or not phase 3 has finished. A phase 3 that never sets a result
            // keeps the default 0, so it moves on to phase 4 at its first check.
            if (iResult == 0) GoToPhase(4);
            else if (iResult == 1) GoToPhase(2);
            else if (iResult == 2) GoToPhase(1);
            break;
        case 4:
            if (bFinished) SetFinished(true);
            break;
        default:
            break;
    }
}

void CAppStateApplication::GoToPhase(int iPhase) {
    CVeskRCPtr<CAppState> spPhase;
    switch (iPhase) {
        case 0: spPhase = CreatePhase0(iPhase); break;
        case 1: spPhase = CreatePhase1(iPhase); break;
        case 2: spPhase = CreatePhase2(iPhase); break;
        case 3: spPhase = CreatePhase3(iPhase); break;
        case 4: spPhase = CreatePhase4(iPhase); break;
        // An out-of-range number returns before SetChildState, so the current child is kept.
        default: return;
    }
    // A null factory result clears the child, and Update then returns at once every frame.
    SetChildState(spPhase.Get());
}
