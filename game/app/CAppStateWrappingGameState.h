#pragma once
// Lets a framework game state live in the tree of application states: it updates and renders the
// game state with the application's game time and finishes when the game state does; its action
// handler feeds the game state its input.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"
#include "game/objects/CVeskGameState.h"

class CAppStateWrappingGameState : public CAppState {
public:
    CAppStateWrappingGameState(CVeskGameState* pkGameState, int iNumber);
    ~CAppStateWrappingGameState() override;

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render(int iPass) override;

    CVeskGameState* GetGameState() const { return m_spGameState.Get(); }

private:
    CVeskRCPtr<CVeskGameState> m_spGameState;
};
