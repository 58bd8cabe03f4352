#pragma once
// The input of one human player's car in a race: the actions of the player's controller preset
// bound to the keys of the player's device, handed to the car's driver by number; the handler
// itself answers the next-camera and pause actions, and holds the race paused while the player's
// device is missing or not acquired.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppActionHandler.h"

class CAppPlayerVehicle;
class CGameControllerBase;
class CPreset;
class CVeskGameObject;
class CVeskInputDevice;
struct CAppHumanDriverBindings;

class CAppPlayerVehicleActionHandler : public CAppActionHandler {
public:
    // Player 2's actions are numbered this much above player 1's (the preset's 100 to 109).
    static constexpr int32_t kPlayer2Offset = 10;

    CAppPlayerVehicleActionHandler(CVeskGameObject* pkCar, CGameControllerBase* pkController);
    ~CAppPlayerVehicleActionHandler() override;

    // Binds the preset's actions for a car of player 1 or 2; any other car gets nothing.
    void Activate() override;
    // Takes the actions out of the input manager, the driver's input and feedback off, and the
    // preset's bindings cleared.
    void Deactivate() override;
    void ProcessInput() override;

    CVeskGameObject* GetCar() const;
    int32_t GetPresetId() const { return m_iPresetId; }
    // The device in use; null when there is none (or it has gone).
    CVeskInputDevice* GetDevice() const;
    // One entry per preset action in order; null where the action was left out.
    const CVeskArray<CVeskRCPtr<CVeskBindedAction>>& GetActions() const { return m_kActions; }

    // The driver's record for the player's actions, with the preset's flags (null: none).
    static void BuildDriverBindings(CAppHumanDriverBindings& kOut, int32_t iPlayerId, const CPreset* pkPreset);

private:
    CAppPlayerVehicle* GetPlayerVehicle() const;
    static CPreset* FindPreset(int32_t iId);

    CVeskObjectRef m_kCar;
    CVeskRCPtr<CGameControllerBase> m_spController;
    int32_t m_iPresetId = 1;
    // The device is found again by kind and index whenever it is used, so a device the input
    // manager destroyed reads as missing.
    int32_t m_iDeviceKind = 0;
    int32_t m_iDeviceIndex = -1;
    CVeskArray<CVeskRCPtr<CVeskBindedAction>> m_kActions;
};
