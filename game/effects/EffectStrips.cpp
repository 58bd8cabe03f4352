/*
 * Builds the raw strips for run-time effects and gives them their render state. NewEffectStrips
 * allocates each array through VeskMem and hands them to SgTriStrips. AttachEffectStripsLook then
 * either copies a material node's children's properties or adds vertex colours and optional alpha
 * blending. It always adds a depth property that never writes.
 */
#include "game/effects/EffectStrips.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "shell/CVeskSgScene.h"

namespace {

template <class T>
T* AllocZeroed(unsigned int uiCount) {
    // At least one element is allocated, so a zero count still yields a block. For example, 0
    // strips allocates one unsigned short and fills none.
    T* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * (uiCount > 0 ? uiCount : 1)));
    for (unsigned int i = 0; i < uiCount; ++i) pkArray[i] = T();
    return pkArray;
}

}  // namespace

SgTriStrips* NewEffectStrips(unsigned short usVertices, unsigned short usTriangles, unsigned short usStrips,
                             unsigned int uiListCapacity) {
    auto* pkLengths = AllocZeroed<unsigned short>(usStrips);
    auto* pkList = AllocZeroed<unsigned short>(uiListCapacity);
    // Positions, colours and texture coordinates each get usVertices entries; normals are passed
    // as null.
    return new SgTriStrips(usVertices, AllocZeroed<SgPoint3>(usVertices), nullptr, AllocZeroed<SgColorA>(usVertices),
                           AllocZeroed<SgPoint2>(usVertices), usTriangles, usStrips, pkLengths, pkList);
}

void AttachEffectStripsLook(SgAVObject* pkStrips, const EffectStripsLook& kLook) {
    if (!pkStrips) return;
    // A material that is an SgNode contributes only its direct children's properties. A non-null
    // material that is not a node takes neither branch and gets only the depth property.
    if (const auto* pkMaterial = SgDynamicCast<SgNode>(kLook.m_pkMaterial)) {
        for (unsigned int i = 0; i < pkMaterial->GetArrayCount(); ++i)
            if (SgAVObject* pkChild = pkMaterial->GetAt(i)) CopyProperties(pkChild, pkStrips);
    } else if (!kLook.m_pkMaterial) {
        SgPointer<SgVertexColorProperty> spColours = new SgVertexColorProperty;
        spColours->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
        spColours->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
        pkStrips->AttachProperty(spColours);
        if (kLook.m_bBlend) {
            SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
            // Source alpha over inverse source alpha gives src*a + dst*(1-a). For example, alpha
            // 0.25 keeps 75% of what lies behind.
            spAlpha->SetAlphaBlending(true);
            spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
            spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
            pkStrips->AttachProperty(spAlpha);
        }
    }
    // Copied properties may bring a depth state of their own; the effect's own one holds.
    pkStrips->RemoveProperty(SgProperty::ZBUFFER);
    SgPointer<SgZBufferProperty> spZBuffer = new SgZBufferProperty;
    spZBuffer->SetZBufferTest(kLook.m_bZTest);
    // The test follows the look, but the depth buffer is never written, so geometry drawn later is
    // not hidden by the effect.
    spZBuffer->SetZBufferWrite(false);
    spZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    pkStrips->AttachProperty(spZBuffer);
}
