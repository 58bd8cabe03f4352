/*
 * Builds one CAppPlayerVehicleActionHandler for each human driver of the controller's race level.
 * Activation, deactivation, input and post-update are forwarded to each handler in the order of
 * the level's human drivers. The handlers stay in m_kHandlers until Deactivate, which the
 * destructor also runs before it releases the controller.
 */
#include "game/app/CAppRaceActionHandler.h"

#include "game/race/CGameControllerBase.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"

CAppRaceActionHandler::CAppRaceActionHandler(CGameControllerBase* pkController) : m_spController(pkController) {}

CAppRaceActionHandler::~CAppRaceActionHandler() {
    // The class-qualified call runs this class's own Deactivate, so the vehicle handlers are taken
    // down while the controller reference is still held.
    CAppRaceActionHandler::Deactivate();
    m_spController.Release();
}

void CAppRaceActionHandler::Activate() {
    CRaceGameLevel* pkLevel = m_spController.IsValid() ? m_spController->GetLevel() : nullptr;
    if (!pkLevel) return;
    CVeskArray<CVeskObjectRef>& rkHumans = pkLevel->GetHumanDrivers();
    for (int i = 0; i < rkHumans.GetCount(); ++i) {
        // An entry that is not a CVehicleDriver, or a driver without a vehicle, still gets a
        // handler, built with a null car.
        auto* pkDriver = dynamic_cast<CVehicleDriver*>(rkHumans[i].Get());
        CVehicle* pkCar = pkDriver ? pkDriver->GetVehicle() : nullptr;
        const CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler =
            new CAppPlayerVehicleActionHandler(pkCar, m_spController.Get());
        spHandler->Activate();
        m_kHandlers.Add(spHandler);
    }
}

void CAppRaceActionHandler::Deactivate() {
    for (int i = 0; i < m_kHandlers.GetCount(); ++i)
        if (m_kHandlers[i].IsValid()) m_kHandlers[i]->Deactivate();
    m_kHandlers.Clear(true);
}

void CAppRaceActionHandler::ProcessInput() {
    for (int i = 0; i < m_kHandlers.GetCount(); ++i)
        if (m_kHandlers[i].IsValid()) m_kHandlers[i]->ProcessInput();
}

void CAppRaceActionHandler::PostUpdate() {
    for (int i = 0; i < m_kHandlers.GetCount(); ++i)
        if (m_kHandlers[i].IsValid()) m_kHandlers[i]->PostUpdate();
}
