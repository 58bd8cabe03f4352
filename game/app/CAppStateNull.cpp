/*
 * Built already finished, holding the result given at construction.
 */
#include "game/app/CAppStateNull.h"

CAppStateNull::CAppStateNull(int iNumber, int iResult) : CAppState("NULL State", iNumber) {
    m_bFinished = true;
    m_iResult = iResult;
}

CAppStateNull::~CAppStateNull() = default;
