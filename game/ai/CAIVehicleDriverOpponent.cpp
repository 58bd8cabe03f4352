#include "game/ai/CAIVehicleDriverOpponent.h"

CAIVehicleDriverOpponent::CAIVehicleDriverOpponent(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                                   int iDifficulty, int iKind)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iKind(iKind) {}

CAIVehicleDriverOpponent::~CAIVehicleDriverOpponent() = default;

void CAIVehicleDriverOpponent::UpdateBeforeStart(const CVeskGameFrameInfo&) {}
void CAIVehicleDriverOpponent::UpdateFinished(const CVeskGameFrameInfo&) {}
void CAIVehicleDriverOpponent::UpdateRaceOver(const CVeskGameFrameInfo&) {}
void CAIVehicleDriverOpponent::UpdateWrecked(const CVeskGameFrameInfo&) {}
