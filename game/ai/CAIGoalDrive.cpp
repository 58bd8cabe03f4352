#include "game/ai/CAIGoalDrive.h"

#include "game/ai/CAIVehicleDriver.h"
#include "game/vehicles/CVehicleController.h"
#include "game/vehicles/CVehicleControllerStrategy.h"

CAIGoalDrive::~CAIGoalDrive() = default;

float CAIGoalDrive::Evaluate(const CVeskGameFrameInfo&) { return BASE_VALUE; }

void CAIGoalDrive::ProcessForDriver(const CVeskGameFrameInfo&) {
    if (CVehicleController* pkController = m_pkDriver ? m_pkDriver->GetController() : nullptr) pkController->Reset();
}
