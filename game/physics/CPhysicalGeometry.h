#pragma once
// A named collision geometry of a physics world. For now it carries its name and kind only; the
// surfaces it describes come with the physics kit.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPhysicalGeometry : public CVeskObjectVirtualNoCopy {
public:
    // Kinds of primitive geometries.
    enum Kind { KIND_BOX = 0, KIND_NO_SURFACE = 4, KIND_MESH = -1 };

    CPhysicalGeometry(const VeskString& kName, int iKind) : m_kName(kName), m_iKind(iKind) {}
    ~CPhysicalGeometry() override;

    const VeskString& GetName() const { return m_kName; }
    int GetKind() const { return m_iKind; }

private:
    VeskString m_kName;
    int m_iKind;
};
