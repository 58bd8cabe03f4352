#include "game/ai/CAIVehicleDriverOpponent.h"

CAIVehicleDriverOpponent::CAIVehicleDriverOpponent(const VeskString& kName, CVeskGameObjectType* pkType, int iIndex,
                                                   int iDifficulty, int iKind)
    : CAppAIVehicleDriver(kName, pkType, iIndex, iDifficulty), m_iKind(iKind) {}

CAIVehicleDriverOpponent::~CAIVehicleDriverOpponent() = default;
