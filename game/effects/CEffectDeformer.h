#pragma once
// The base of the effects that reshape the geometry directly below their node once the level
// runs: it keeps each geometry's undeformed vertices and their bounding box, and on an update that
// the kind asks for writes the kind's deformation of them into the geometry. The deformer binds
// no node and leaves its active state as made.
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "game/effects/CEffect.h"

class CVeskIniFile;

class CEffectDeformer : public CEffect {
public:
    CEffectDeformer(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectDeformer() override;

    // Deforms every geometry from its undeformed vertices when the kind needs it, marking the
    // geometry's vertices changed when the kind wrote them; then the effect's update.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    // Takes the node as the source and each direct child geometry with a vertex; then the kind's
    // settings from the node's text.
    void Attach(SgAVObject* pkNode, CVeskIniFile* pkIni);

    virtual bool NeedsDeform() const = 0;
    // Writes the deformation of the undeformed vertices into the output; true when it wrote.
    virtual bool Deform(int iVertexCount, SgPoint3* pkOutput, const SgPoint3* pkUndeformed) = 0;
    virtual void ReadSettings(CVeskIniFile* pkIni) = 0;

    const SgPoint3& GetBoundMin() const { return m_kBoundMin; }
    const SgPoint3& GetBoundMax() const { return m_kBoundMax; }
    int GetGeometryCount() const { return m_kGeometries.GetCount(); }
    SgGeometry* GetGeometry(int i) const { return m_kGeometries[i]; }
    const SgPoint3* GetUndeformed(int i) const { return m_kUndeformed[static_cast<size_t>(i)].data(); }

private:
    SgPoint3 m_kBoundMin;
    SgPoint3 m_kBoundMax;
    SgPointer<SgAVObject> m_spSource;
    CVeskArray<SgPointer<SgGeometry>> m_kGeometries;
    // One owned copy per geometry, in the geometries' order.
    std::vector<std::vector<SgPoint3>> m_kUndeformed;
};
