#pragma once
// Hands the sound library's sample handles to playing sources as voices. For now it only starts;
// the voices come with the sources' own work.
#include "Libraries/vesksupport2/CVeskObject.h"

class CSndEngine;

class CSndVoiceMgrPC : public CVeskObjectVirtualNoCopy {
public:
    explicit CSndVoiceMgrPC(CSndEngine* pkEngine) : m_pkEngine(pkEngine) {}
    ~CSndVoiceMgrPC() override;

    virtual bool Initialize() { return true; }
    CSndEngine* GetEngine() const { return m_pkEngine; }

private:
    CSndEngine* m_pkEngine;
};
