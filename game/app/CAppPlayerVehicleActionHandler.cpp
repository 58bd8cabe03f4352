/*
 * Connects a human player's car to its input preset. Activate loads the preset's bindings, picks
 * the device, registers an input-manager action for each preset binding in the driver's action
 * range and hands the driver its action numbers and analog settings; Deactivate undoes this and
 * frees the actions. ProcessInput requests a pause each frame the device is missing or
 * unavailable, and otherwise reacts to pressed camera and pause actions. Player 2's numbers are
 * shifted, so both players' actions can live in one input manager.
 */
#include "game/app/CAppPlayerVehicleActionHandler.h"

#include "game/app/CApplicationState.h"
#include "game/database/CPreset.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/race/CGameControllerBase.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "input/CVeskDirectInputDevice.h"
#include "input/CVeskInputManager.h"

namespace {

constexpr int32_t kFirstAction = AppDataType::INPUT_STEERLEFT;
constexpr int32_t kLastAction = AppDataType::INPUT_HANDBRAKE;

// The driver's input actions in the order of its record.
constexpr int32_t kDriverInputs[8] = {
    AppDataType::INPUT_STEERLEFT, AppDataType::INPUT_STEERRIGHT, AppDataType::INPUT_THROTTLE,
    AppDataType::INPUT_BRAKE,     AppDataType::INPUT_RESPAWN,    AppDataType::INPUT_HANDBRAKE,
    AppDataType::INPUT_TURBO,     AppDataType::INPUT_HORN};
// Its output actions, and player 2's: the feedback of each player has its own numbers.
constexpr int32_t kDriverOutputs[4] = {AppDataType::OUTPUT_COLLIDE, AppDataType::OUTPUT_SKID, AppDataType::OUTPUT_BOOST,
                                       AppDataType::OUTPUT_INAIR};
constexpr int32_t kPlayer2OutputOffset = 5;

// Activate does nothing for any player id other than 1 and 2.
bool IsHumanPlayer(int32_t iPlayerId) { return iPlayerId == 1 || iPlayerId == 2; }

}  // namespace

CAppPlayerVehicleActionHandler::CAppPlayerVehicleActionHandler(CVeskGameObject* pkCar, CGameControllerBase* pkController)
    : m_kCar(pkCar), m_spController(pkController) {}

// The controller reference is let go explicitly; the car is held only through m_kCar's own
// reference type.
CAppPlayerVehicleActionHandler::~CAppPlayerVehicleActionHandler() { m_spController.Release(); }

CVeskGameObject* CAppPlayerVehicleActionHandler::GetCar() const { return static_cast<CVeskGameObject*>(m_kCar.Get()); }

CAppPlayerVehicle* CAppPlayerVehicleActionHandler::GetPlayerVehicle() const {
    return dynamic_cast<CAppPlayerVehicle*>(GetCar());
}

CVeskInputDevice* CAppPlayerVehicleActionHandler::GetDevice() const {
    CVeskInputManager* pkManager = GetInputManager();
    // An index of -1, set when no device was found and after Deactivate, gives null without asking
    // the manager.
    return pkManager && m_iDeviceIndex >= 0 ? pkManager->GetDevice(m_iDeviceKind, m_iDeviceIndex) : nullptr;
}

CPreset* CAppPlayerVehicleActionHandler::FindPreset(int32_t iId) {
    CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetPresetTable();
    if (!pkTable) return nullptr;
    CVeskRCPtr<CFixedRecord> spRecord;
    // An id the table lacks, or a record that is not a CPreset, gives null.
    pkTable->GetRecordById(spRecord, iId);
    // The table keeps its records.
    return dynamic_cast<CPreset*>(spRecord.Get());
}

void CAppPlayerVehicleActionHandler::BuildDriverBindings(CAppHumanDriverBindings& kOut, int32_t iPlayerId,
                                                         const CPreset* pkPreset) {
    // Player 2's inputs shift by kPlayer2Offset and its outputs by 5; any other player id uses the
    // numbers unshifted.
    const int32_t iInputOffset = iPlayerId == 2 ? kPlayer2Offset : 0;
    const int32_t iOutputOffset = iPlayerId == 2 ? kPlayer2OutputOffset : 0;
    kOut = CAppHumanDriverBindings();
    for (int i = 0; i < 8; ++i) kOut.m_aiInputActions[i] = kDriverInputs[i] + iInputOffset;
    for (int i = 0; i < 4; ++i) kOut.m_aiOutputActions[i] = kDriverOutputs[i] + iOutputOffset;
    // Without a preset the driver gets only the action numbers, with the analog settings left at
    // their defaults.
    if (!pkPreset) return;
    kOut.m_bAnalogSteering = pkPreset->GetAnalogSteering() != 0;
    kOut.m_bAnalogThrottle = pkPreset->GetAnalogThrottle() != 0;
    kOut.m_bAnalogBrake = pkPreset->GetIsAnalogBrake() != 0;
    kOut.m_bDirectSteering = pkPreset->GetDeviceKind() == CPreset::DEVICE_JOYSTICK;
    kOut.m_fSteeringSensitivity = pkPreset->GetAnalogSensitivity();
    kOut.m_fThrottleFullScale = pkPreset->GetPressureSensitiveFactor();
}

void CAppPlayerVehicleActionHandler::Activate() {
    CAppPlayerVehicle* pkCar = GetPlayerVehicle();
    if (!pkCar || !IsHumanPlayer(pkCar->GetInfo().m_iPlayerId)) return;
    const int32_t iPlayerId = pkCar->GetInfo().m_iPlayerId;
    const int32_t iOffset = iPlayerId == 2 ? kPlayer2Offset : 0;

    // The car's controller index serves as the preset id; Deactivate uses the same id to clear the
    // preset's bindings.
    m_iPresetId = pkCar->GetInfo().m_iControllerIndex;
    CPreset* pkPreset = FindPreset(m_iPresetId);
    if (pkPreset) pkPreset->LoadBindings();

    // Player 2 takes the second device of a kind that has several, when it is there to be used.
    CVeskInputManager* pkManager = GetInputManager();
    const int32_t iKind = pkPreset ? pkPreset->GetDeviceKind() : static_cast<int32_t>(CPreset::DEVICE_KEYBOARD);
    int32_t iIndex = 0;
    // The keyboard always uses index 0; player 2 falls back to index 0 when the second device is
    // missing or unavailable, and HasDevice is checked before GetDevice is asked for index 1.
    if (pkManager && iKind != CPreset::DEVICE_KEYBOARD && iPlayerId == 2 && pkManager->HasDevice(iKind, 1) &&
        pkManager->GetDevice(iKind, 1)->IsAvailable())
        iIndex = 1;
    m_iDeviceKind = iKind;
    // When even the chosen index does not exist, the index becomes -1, so no keys are bound and
    // ProcessInput keeps requesting a pause.
    m_iDeviceIndex = pkManager && pkManager->HasDevice(iKind, iIndex) ? iIndex : -1;
    auto* pkDevice = dynamic_cast<CVeskDirectInputDevice*>(GetDevice());

    // Every action number in the range adds one slot, null when there is no entry or device, so
    // slot i always belongs to action kFirstAction + i.
    for (int32_t iAction = kFirstAction; iAction <= kLastAction; ++iAction) {
        const CPresetBinding* pkEntry =
            pkPreset && pkPreset->GetBindingCount() > 0 ? pkPreset->FindBinding(iAction) : nullptr;
        CVeskRCPtr<CVeskBindedAction> spAction;
        if (pkEntry && pkDevice) {
            // A non-null device implies a manager exists here; an action already registered under
            // the number is reused rather than added again.
            spAction = pkManager->FindAction(iAction + iOffset);
            if (spAction.IsNull()) spAction = pkManager->AddAction(pkEntry->m_kActionName.GetText(), iAction + iOffset);
            // Each key alone triggers the action.
            for (int k = 0; spAction.IsValid() && k < pkEntry->m_kKeys.GetCount(); ++k) {
                const CVeskRCPtr<CVeskIOProperty> spKey = pkDevice->FindProperty(pkEntry->m_kKeys[k]);
                if (spKey.IsValid()) spAction->AddCombination(spKey.Get());
            }
        }
        m_kActions.Add(spAction);
    }

    // Input, feedback and bindings are set only when the car's driver is a CAppHumanVehicleDriver.
    if (auto* pkDriver = dynamic_cast<CAppHumanVehicleDriver*>(pkCar->GetDriver())) {
        pkDriver->SetInputEnabled(true);
        pkDriver->SetFeedbackEnabled(true);
        CAppHumanDriverBindings kBindings;
        BuildDriverBindings(kBindings, iPlayerId, pkPreset);
        pkDriver->SetBindings(kBindings);
    }
}

void CAppPlayerVehicleActionHandler::Deactivate() {
    if (CAppPlayerVehicle* pkCar = GetPlayerVehicle()) {
        if (auto* pkDriver = dynamic_cast<CAppHumanVehicleDriver*>(pkCar->GetDriver())) {
            pkDriver->SetInputEnabled(false);
            pkDriver->SetFeedbackEnabled(false);
        }
    }
    CVeskInputManager* pkManager = GetInputManager();
    for (int i = 0; i < m_kActions.GetCount(); ++i) {
        // Valid actions leave the manager through RemoveAction; null slots, or all slots without a
        // manager, are only released.
        if (m_kActions[i].IsValid() && pkManager)
            pkManager->RemoveAction(m_kActions[i]);
        else
            m_kActions[i].Release();
    }
    m_kActions.Clear(true);
    if (CPreset* pkPreset = FindPreset(m_iPresetId)) pkPreset->ClearBindings();
    // With the index at -1, GetDevice returns null until the next Activate picks a device.
    m_iPresetId = 1;
    m_iDeviceIndex = -1;
}

void CAppPlayerVehicleActionHandler::ProcessInput() {
    if (!m_spController.IsValid()) return;
    CVeskInputDevice* pkDevice = GetDevice();
    if (!pkDevice || !pkDevice->IsAvailable()) {
        m_spController->SetPauseRequest(true);
        return;
    }
    CVeskGameObject* pkCar = GetCar();
    for (int i = 0; i < m_kActions.GetCount(); ++i) {
        CVeskBindedAction* pkAction = m_kActions[i].Get();
        // Null slots from Activate are skipped, as are actions not reported pressed at
        // VeskInputThreshold.
        if (!pkAction || !pkAction->WasPressed(VeskInputThreshold)) continue;
        const int32_t iNumber = pkAction->GetIdentifier();
        // Both players' numbers are checked, so the same code serves player 1's and player 2's
        // handler.
        if (iNumber == AppDataType::INPUT_NEXTCAMERA || iNumber == AppDataType::INPUT_NEXTCAMERA + kPlayer2Offset) {
            const auto& rkDirectors = m_spController->GetDirectors();
            for (int d = 0; d < rkDirectors.GetCount(); ++d) {
                auto* pkDirector = static_cast<CVeskGameObjectCinematicDirector*>(rkDirectors[d].Get());
                // Only directors following this car switch controllers; without a car none change.
                if (pkCar && pkDirector && pkDirector->GetFollowedObject() == pkCar) pkDirector->SelectNextController();
            }
        } else if (iNumber == AppDataType::INPUT_PAUSE || iNumber == AppDataType::INPUT_PAUSE + kPlayer2Offset) {
            m_spController->SetPauseRequest(true);
        }
    }
}
