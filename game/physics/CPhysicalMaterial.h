#pragma once
// A named surface material: the kit's friction and elasticity, looked up by name by the physics
// objects.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "platform/physkit/PkMaterial.h"

class CPhysicalMaterial : public CVeskObjectVirtualNoCopy, public PkMaterial {
public:
    CPhysicalMaterial(const VeskString& kName, float fFriction, float fElasticity)
        : PkMaterial(fFriction, fElasticity), m_kName(kName) {}
    ~CPhysicalMaterial() override;

    const VeskString& GetName() const { return m_kName; }

private:
    VeskString m_kName;
};
