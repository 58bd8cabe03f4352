#pragma once
// A named surface material: friction and elasticity, looked up by name by the physics objects.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPhysicalMaterial : public CVeskObjectVirtualNoCopy {
public:
    CPhysicalMaterial(const VeskString& kName, float fFriction, float fElasticity)
        : m_kName(kName), m_fFriction(fFriction), m_fElasticity(fElasticity) {}
    ~CPhysicalMaterial() override;

    const VeskString& GetName() const { return m_kName; }
    float GetFriction() const { return m_fFriction; }
    float GetElasticity() const { return m_fElasticity; }

private:
    VeskString m_kName;
    float m_fFriction;
    float m_fElasticity;
};
