#pragma once
// The sound memory: keeps the sound files played as samples once each under a byte budget. For now
// it keeps only its budget; loading, sharing and taking memory back come with the sound memory's
// own work.
#include "Libraries/vesksupport2/CVeskObject.h"

class CSndMemoryMgr : public CVeskObjectVirtualNoCopy {
public:
    CSndMemoryMgr() = default;
    ~CSndMemoryMgr() override;

    // The budget in bytes; a negative one takes the default budget.
    virtual bool Initialize(int iBudget);
    // Forgets every file and block (the engine's StopAll).
    virtual void DestroyAll() {}
    virtual int GetDefaultBudget() const { return 0; }

    int GetBudget() const { return m_iBudget; }

private:
    int m_iBudget = 0;
};
