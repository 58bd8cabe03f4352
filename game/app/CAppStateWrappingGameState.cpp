/*
 * Forwards update and render to the wrapped game state with the application's game time. While the
 * state is entered, it installs an action handler holding the same game state. Without a game
 * state, update and render do nothing.
 */
#include "game/app/CAppStateWrappingGameState.h"

#include "game/app/CAppWrappingStateActionHandler.h"
#include "game/objects/CVeskGameFrameInfo.h"

CAppStateWrappingGameState::CAppStateWrappingGameState(CVeskGameState* pkGameState, int iNumber)
    : CAppState("AppStateWrappingVeskGameState", iNumber), m_spGameState(pkGameState) {}

CAppStateWrappingGameState::~CAppStateWrappingGameState() { m_spGameState.Release(); }

// The handler lives from Enter to Leave, so input reaches the game state only while this state is
// entered.
void CAppStateWrappingGameState::Enter() { SetActionHandler(new CAppWrappingStateActionHandler(m_spGameState.Get())); }

void CAppStateWrappingGameState::Leave() { SetActionHandler(nullptr); }

void CAppStateWrappingGameState::Update() {
    if (!m_spGameState.IsValid()) return;
    m_spGameState->Update(CAppWrappingStateActionHandler::GetGameTimeInfo());
    // The state's finish follows the game state's and is never cleared here.
    if (m_spGameState->IsFinished()) SetFinished(true);
}

void CAppStateWrappingGameState::Render(int iPass) {
    if (m_spGameState.IsValid()) m_spGameState->Render(CAppWrappingStateActionHandler::GetGameTimeInfo(), iPass);
}
