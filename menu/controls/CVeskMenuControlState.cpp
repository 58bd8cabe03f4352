/*
 * Gives the control a "CurrentState" property starting at 0 and a "StateCount" property starting
 * at 1. It names its state by printing "CurrentState" for iWhich in decimal, so 2 gives "2" and -1
 * gives "-1".
 */
#include "menu/controls/CVeskMenuControlState.h"

constinit const SgRuntimeType CVeskMenuControlState::ms_RTTI("CVeskMenuControlState", &CVeskMenuControl::ms_RTTI);

CVeskMenuControlState::CVeskMenuControlState(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType),
      m_spCurrentState(new CVeskMenuPropertyInt("CurrentState", 0, true)),
      m_spStateCount(new CVeskMenuPropertyInt("StateCount", 1, false)) {
    m_spCurrentState->SetOwner(this);
    m_spStateCount->SetOwner(this);
}

CVeskMenuControlState::~CVeskMenuControlState() = default;

VeskString CVeskMenuControlState::GetStateName(int iWhich) const {
    return VeskString::Format("%d", m_spCurrentState->Get(iWhich));
}

CVeskMenuControlStateType::~CVeskMenuControlStateType() = default;
