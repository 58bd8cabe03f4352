#pragma once
// The sound memory over the sound library's files: a sample's file is read whole into one chunk;
// a streamed file is played from disk and takes no memory from the budget.
#include "sound/CSndMemoryMgr.h"

class CSndEngine;

class CSndMemoryMgrPC : public CSndMemoryMgr {
public:
    static constexpr int DEFAULT_BUDGET = 0x40000000;

    explicit CSndMemoryMgrPC(CSndEngine* pkEngine) : m_pkEngine(pkEngine) {}
    // Gives up every file's bytes.
    ~CSndMemoryMgrPC() override;

    // A file that is missing (size 0), cannot be placed, or cannot be read whole fails: no bytes
    // that are not the file's are ever kept as its sound.
    CSndMemoryEntry* Load(CSndType* pkType, bool& rbOk) override;
    void Unload(CSndType* pkType, CSndMemoryEntry* pkEntry) override;
    void MergeFree(CVeskArray<CSndMemoryBlockPC*>& rkFree) override;
    int GetDefaultBudget() const override { return DEFAULT_BUDGET; }
    CSndEngine* GetEngine() const { return m_pkEngine; }

private:
    CSndEngine* m_pkEngine;
};
