#pragma once
// A named volume and pitch factor shared by every sound type that names the group.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CSndGroup : public CVeskRC {
public:
    explicit CSndGroup(const VeskString& kName) : m_kName(kName) {}
    ~CSndGroup() override;

    VeskString m_kName;
    float m_fPitch = 1.0f;
    float m_fVolume = 1.0f;
};
