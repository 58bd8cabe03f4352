#include "sound/CSndMemoryMgr.h"

CSndMemoryMgr::~CSndMemoryMgr() = default;

bool CSndMemoryMgr::Initialize(int iBudget) {
    m_iBudget = iBudget < 0 ? GetDefaultBudget() : iBudget;
    return true;
}
