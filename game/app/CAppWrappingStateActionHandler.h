#pragma once
// The handler through which a framework game state living in the state tree gets its input. For
// now it only holds the game state; passing the devices' events and the bound actions on to it
// comes with the rest of the action handlers.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"
#include "game/objects/CVeskGameState.h"

class CAppWrappingStateActionHandler : public CAppActionHandler {
public:
    explicit CAppWrappingStateActionHandler(CVeskGameState* pkGameState) : m_spGameState(pkGameState) {}
    ~CAppWrappingStateActionHandler() override;

    CVeskGameState* GetGameState() const { return m_spGameState.Get(); }

private:
    CVeskRCPtr<CVeskGameState> m_spGameState;
};
