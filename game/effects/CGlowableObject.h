#pragma once
// A geometry whose texture can be made to glow: a lamp of a car, a siren's lens, a glowing-texture
// effect. It takes the geometry's texturing property for itself (a clone when the property is
// shared with other geometry) and puts a glow map beside the base map, sampled the same way; the
// glow map shows the base texture while glowing and nothing otherwise.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CGlowableObject : public CVeskRC {
public:
    CGlowableObject();
    // The kind from the node (SetKind) and the geometry its first geometry child (SetGeometry).
    explicit CGlowableObject(SgNode* pkNode);
    // Releases the texturing property and the geometry.
    ~CGlowableObject() override;

    // The effect kind of the node's name and of [glowobject] "lightname" of its INI text: the
    // light name's, unless that is none and the node name's is not.
    void SetKind(SgNode* pkNode);
    // Stores the geometry and prepares it (null: nothing to glow).
    void SetGeometry(SgGeometry* pkGeometry);
    // Gives the geometry its own texturing property with a fresh, empty glow map. A geometry
    // without texturing or without a base map has nothing to glow with.
    void Prepare();
    // Already prepared by the constructor; preparing again only renews the glow map.
    void PrepareGlowMap() { Prepare(); }
    void SetGlowing(bool bGlowing);

    bool IsGlowing() const { return m_bGlowing; }
    int GetKind() const { return m_iKind; }
    SgGeometry* GetGeometry() const { return m_spGeometry; }
    SgTexturingProperty* GetTexturing() const { return m_spTexturing; }
    SgTexturingProperty::Map* GetGlowMap() const { return m_pkGlowMap; }

private:
    uint8_t m_ucFlags = 0;
    SgPointer<SgGeometry> m_spGeometry;
    bool m_bGlowing = false;
    SgPointer<SgTexturingProperty> m_spTexturing;
    // Owned by the texturing property once in its glow slot.
    SgTexturingProperty::Map* m_pkGlowMap = nullptr;
    int m_iKind;
};
