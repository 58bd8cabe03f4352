#pragma once
// The driver figure in a car. For now it keeps the names of its two bones and does nothing; the
// figure itself comes with the driver figure's own work.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CGraphicalDriver : public CVeskRC {
public:
    CGraphicalDriver(SgNode* pkRoot, const char* pcBodyBone, const char* pcSteerBone)
        : m_spRoot(pkRoot), m_kBodyBone(pcBodyBone), m_kSteerBone(pcSteerBone) {}
    ~CGraphicalDriver() override = default;

    const VeskString& GetBodyBone() const { return m_kBodyBone; }
    const VeskString& GetSteerBone() const { return m_kSteerBone; }

private:
    SgPointer<SgNode> m_spRoot;
    VeskString m_kBodyBone;
    VeskString m_kSteerBone;
};
