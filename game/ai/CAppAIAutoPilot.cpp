/*
 * Builds the autopilot as a normal-difficulty racer opponent that reads its settings from a file
 * of its own.
 */
#include "game/ai/CAppAIAutoPilot.h"

CAppAIAutoPilot::CAppAIAutoPilot(const VeskString& kName, CVeskGameObjectType* pkType)
    : CAIVehicleDriverOpponent(kName, pkType, 0, DIFFICULTY_NORMAL, KIND_RACER) {}

CAppAIAutoPilot::~CAppAIAutoPilot() = default;

VeskString CAppAIAutoPilot::GetSettingsIniName() const { return VeskString("AIAutoPilot.ini"); }
