#pragma once
// The input of a race: one vehicle handler per human player, run in the order of the race level's
// human drivers.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"
#include "game/app/CAppPlayerVehicleActionHandler.h"

class CGameControllerBase;

class CAppRaceActionHandler : public CAppActionHandler {
public:
    explicit CAppRaceActionHandler(CGameControllerBase* pkController);
    ~CAppRaceActionHandler() override;

    // A vehicle handler for the car of every human driver of the controller's level, activated.
    void Activate() override;
    // Every vehicle handler deactivated and let go.
    void Deactivate() override;
    void ProcessInput() override;
    void PostUpdate() override;

    const CVeskArray<CVeskRCPtr<CAppPlayerVehicleActionHandler>>& GetVehicleHandlers() const { return m_kHandlers; }

private:
    CVeskRCPtr<CGameControllerBase> m_spController;
    CVeskArray<CVeskRCPtr<CAppPlayerVehicleActionHandler>> m_kHandlers;
};
