/*
 * Blends morph targets into the vertices of an SgGeometry's model data. SetTarget and CreateClone
 * recompute the model bound by merging each target's bound. ApplyDeferredUpdate does its work only
 * while m_bUpdatePending is set. It zeroes the vertex array from GetTargetVertices, adds each
 * weighted target, marks the vertices changed, and clears the flag.
 */
#include "Libraries/SgSDK/animation/SgGeomMorpherController.h"

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

SG_IMPLEMENT_RTTI(SgGeomMorpherController, SgMorpherController);

SgGeomMorpherController::~SgGeomMorpherController() = default;

SgObject* SgGeomMorpherController::CreateObject() { return new SgGeomMorpherController; }

SgObject* SgGeomMorpherController::CreateClone() {
    SgGeomMorpherController* pkClone = new SgGeomMorpherController;
    CopyMembers(pkClone);
    // The bound is computed for whatever target the clone ends up with. Without a geometry target
    // or data, it is left as it was.
    pkClone->UpdateModelBound();
    return pkClone;
}

void SgGeomMorpherController::SetTarget(SgObjectNET* pkTarget) {
    if (!SgDynamicCast<SgGeometry>(pkTarget)) {
        // A target of another kind is dropped, so the later casts to SgGeometry see only null or a
        // geometry.
        SgTimeController::SetTarget(nullptr);
        return;
    }
    SgTimeController::SetTarget(pkTarget);
    UpdateModelBound();
}

void SgGeomMorpherController::ApplyDeferredUpdate() {
    if (!m_bUpdatePending) return;
    const SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(m_pTarget);
    SgGeometryData* pkModelData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    unsigned int uiCount = 0;
    SgPoint3* pkDest = GetTargetVertices(uiCount);
    // m_bUpdatePending stays set here, so the blend is tried again on the next call.
    if (!pkModelData || !pkDest) return;

    // The array is cleared first because the blend adds into it. With no data, every vertex stays
    // at the origin.
    for (unsigned int v = 0; v < uiCount; ++v) pkDest[v] = SgPoint3(0.0f, 0.0f, 0.0f);
    if (m_spData) {
        // The data may hold fewer vertices per target than the geometry has: the rest keep what
        // the other targets gave them, and nothing is read past a target.
        const unsigned int uiBlend =
            m_spData->GetNumVertsPerTarget() < uiCount ? m_spData->GetNumVertsPerTarget() : uiCount;
        for (unsigned int i = 0; i < m_spData->GetNumTargets(); ++i) {
            SgMorphData::Target* pkTarget = m_spData->GetTarget(i);
            if (!pkTarget->m_pkVertices) continue;
            float fWeight = 1.0f;
            // For relative data, target 0 is added at full weight; every other target is weighted
            // by its keys.
            if (i != 0 || !m_spData->GetRelative()) {
                const SgKeyChannel& kKeys = pkTarget->m_kKeys;
                // A target without keys adds nothing.
                if (kKeys.m_uiNumKeys == 0 || !kKeys.m_pkKeys) continue;
                fWeight = SgLookupFloatKeys(m_fScaledTime, kKeys.m_pkKeys, kKeys.m_uiKeyType, kKeys.m_uiNumKeys,
                                            pkTarget->m_uiLastIdx);
                if (fWeight == 0.0f) continue;
            }
            // Example: weights 0.5 and 0.25 on the values 4 and 8 at one vertex give 0.5*4 +
            // 0.25*8 = 4.
            for (unsigned int v = 0; v < uiBlend; ++v) pkDest[v] += fWeight * pkTarget->m_pkVertices[v];
        }
    }
    pkModelData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES);
    // Normals are rebuilt only when the flag asks for it and the data has normals.
    if ((m_usFlags & NORMALS_MASK) && pkModelData->GetNormals()) pkModelData->CalculateNormals();
    // The flag is cleared only after a finished blend.
    m_bUpdatePending = false;
}

bool SgGeomMorpherController::IsTargetTypeValid() const { return SgDynamicCast<SgGeometry>(m_pTarget) != nullptr; }

SgPoint3* SgGeomMorpherController::GetTargetVertices(unsigned int& ruiCount) const {
    const SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(m_pTarget);
    const SgGeometryData* pkModelData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    ruiCount = pkModelData ? pkModelData->GetVertexCount() : 0;
    return pkModelData ? pkModelData->GetVertices() : nullptr;
}

void SgGeomMorpherController::UpdateModelBound() {
    const SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(m_pTarget);
    SgGeometryData* pkModelData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (!pkModelData || !m_spData) return;
    SgBound kBound;
    for (unsigned int i = 0; i < m_spData->GetNumTargets(); ++i) {
        const SgMorphData::Target* pkTarget = m_spData->GetTarget(i);
        if (!pkTarget->m_pkVertices) continue;
        SgBound kTargetBound;
        // Each target's bound covers its first GetNumVertsPerTarget vertices.
        kTargetBound.ComputeFromData(static_cast<int>(m_spData->GetNumVertsPerTarget()), pkTarget->m_pkVertices);
        kBound.Merge(kTargetBound);
    }
    // If no target has vertices, the default bound is set.
    pkModelData->SetBound(kBound);
}
