#pragma once
// A lamp of a car model that glows when its light is on. For now it keeps its kind (from the
// node's name), its geometry and whether it glows; the glow map and the emissive switch come with
// the sirens' and glowing objects' own work.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CGlowableObject : public CVeskRC {
public:
    // The kind from the node's name, the geometry its first geometry child (null without one).
    explicit CGlowableObject(SgNode* pkNode);
    ~CGlowableObject() override;

    // Prepares the glow map; nothing to prepare yet.
    void PrepareGlowMap() {}
    void SetGlowing(bool bGlowing) { m_bGlowing = bGlowing; }
    bool IsGlowing() const { return m_bGlowing; }
    int GetKind() const { return m_iKind; }
    SgGeometry* GetGeometry() const { return m_spGeometry; }

private:
    int m_iKind;
    SgPointer<SgGeometry> m_spGeometry;
    bool m_bGlowing = false;
};
