#pragma once
// The sound memory over the sound library's files.
#include "sound/CSndMemoryMgr.h"

class CSndEngine;

class CSndMemoryMgrPC : public CSndMemoryMgr {
public:
    static constexpr int DEFAULT_BUDGET = 0x40000000;

    explicit CSndMemoryMgrPC(CSndEngine* pkEngine) : m_pkEngine(pkEngine) {}
    ~CSndMemoryMgrPC() override;

    int GetDefaultBudget() const override { return DEFAULT_BUDGET; }
    CSndEngine* GetEngine() const { return m_pkEngine; }

private:
    CSndEngine* m_pkEngine;
};
