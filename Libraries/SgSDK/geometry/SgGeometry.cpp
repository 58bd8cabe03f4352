/*
 * Holds a reference to shared model data and draws it through the update and draw passes. The
 * properties and effects passes store the states the object draws with, and PrepareDraw makes them
 * the renderer's current ones. The world-vertex and world-normal caches are allocated on request,
 * marked dirty by UpdateWorldData and filled only by the Update calls. A skinned object takes its
 * model bound from the skin and is always updated selectively. Cloning shares the model data and
 * gives a skinned clone a cloned skin instance. The scene-file record stores two link ids that are
 * resolved after loading.
 */
#include "Libraries/SgSDK/geometry/SgGeometry.h"

#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgGeometry, SgAVObject);

namespace {

// Raw, unconstructed storage for a world cache; the callers treat a null result as an empty cache
// with count 0.
SgPoint3* NewPointArray(unsigned short usCount) {
    return static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * usCount));
}

// The matrix that carries normals with the points: the transposed inverse; the matrix itself when
// it cannot be inverted, so that a degenerate transform leaves the normals defined.
SgMatrix3 NormalMatrix(const SgMatrix3& kMatrix) {
    SgMatrix3 kInverse;
    if (!kMatrix.Inverse(kInverse)) return kMatrix;
    return kInverse.Transpose();
}

}  // namespace

SgGeometry::SgGeometry() = default;

SgGeometry::SgGeometry(SgGeometryData* pkData) : m_spModelData(pkData) {}

// References are dropped and the caches are freed; the caches are plain VeskMem blocks, not
// counted references, so they need the explicit release.
SgGeometry::~SgGeometry() {
    m_spModelData = nullptr;
    ReleaseWorldCaches();
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void SgGeometry::ReleaseWorldCaches() {
    DestroyWorldVertices();
    DestroyWorldNormals();
}

void SgGeometry::ClearSharedEffectState() { SgGeometryState::ClearLastEffectState(); }

// ---- Model data

void SgGeometry::SetModelData(SgGeometryData* pkData) {
    if (!pkData) return;
    // The old count is 0 when there was no data, so first data that has vertices counts as a
    // change.
    const unsigned short usOldCount = m_spModelData ? m_spModelData->GetVertexCount() : 0;
    m_spModelData = pkData;
    // Caches are reallocated only when the count changes, so an existing cache always has the new
    // data's full vertex count; for example, going from 8 to 12 vertices frees an 8-point cache
    // and makes a 12-point one.
    if (pkData->GetVertexCount() != usOldCount) {
        if (m_pkWorldVertex) {
            DestroyWorldVertices();
            CreateWorldVertices();
        }
        if (m_pkWorldNormal) {
            DestroyWorldNormals();
            CreateWorldNormals();
        }
    }
    // Any existing cache is marked dirty so the two Update calls below refill it from the new
    // data.
    m_bWorldVerticesDirty = m_pkWorldVertex != nullptr;
    m_bWorldNormalsDirty = m_pkWorldNormal != nullptr;
    UpdateWorldVertices();
    UpdateWorldNormals();
}

void SgGeometry::CalculateNormals() {
    if (m_spModelData) m_spModelData->CalculateNormals();
}

void SgGeometry::ApplyTransform(const SgMatrix3& kRotate, const SgPoint3& kTranslate, bool bInParentSpace) {
    SgGeometryData* pkData = m_spModelData;
    if (!pkData) return;
    SgMatrix3 kMatrix = kRotate;
    SgPoint3 kOffset = kTranslate;
    if (bInParentSpace) {
        const SgMatrix3& R = GetRotate();
        const SgPoint3& T = GetTranslate();
        const float s = GetScale();
        // The parent-space move A, t is carried into model space through the object's rotation R,
        // translation T and scale s: the matrix becomes R^T A R and the offset R^T (A T + t - T) /
        // s; a zero scale leaves the offset unscaled.
        kMatrix = R.TransposeTimes(kRotate * R);
        const SgPoint3 kMoved = R.TransposeTimes(kRotate * T + kTranslate - T);
        kOffset = s != 0.0f ? kMoved * (1.0f / s) : kMoved;
    }
    const SgMatrix3 kNormalMatrix = NormalMatrix(kMatrix);
    // Only the active vertices are moved, and the bound is recomputed from those same points.
    const unsigned short usCount = pkData->GetActiveVertexCount();
    if (SgPoint3* pkVertex = pkData->GetVertices()) {
        for (unsigned int i = 0; i < usCount; ++i) pkVertex[i] = kMatrix * pkVertex[i] + kOffset;
        SgBound kBound;
        kBound.ComputeFromData(usCount, pkVertex);
        pkData->SetBound(kBound);
    }
    if (SgPoint3* pkNormal = pkData->GetNormals()) {
        for (unsigned int i = 0; i < usCount; ++i) pkNormal[i] = kNormalMatrix * pkNormal[i];
    }
}

// ---- World caches

void SgGeometry::CreateWorldVertices() {
    // Does nothing when a cache exists or there are no vertices; a failed allocation leaves the
    // count at 0 and the dirty flag clear, so Update skips it.
    if (m_pkWorldVertex || !m_spModelData || m_spModelData->GetVertexCount() == 0) return;
    m_usWorldVertexCount = m_spModelData->GetVertexCount();
    m_pkWorldVertex = NewPointArray(m_usWorldVertexCount);
    if (!m_pkWorldVertex) m_usWorldVertexCount = 0;
    // A new cache starts dirty so the next UpdateWorldVertices fills it.
    m_bWorldVerticesDirty = m_pkWorldVertex != nullptr;
}

void SgGeometry::UpdateWorldVertices() {
    if (!m_pkWorldVertex || !m_bWorldVerticesDirty || !m_spModelData || !m_spModelData->GetVertices()) return;
    unsigned short usCount = m_spModelData->GetActiveVertexCount();
    // The cache was made for the count it has; never write past it.
    if (usCount > m_usWorldVertexCount) usCount = m_usWorldVertexCount;
    SgTransformPoints(usCount, m_spModelData->GetVertices(), m_pkWorldVertex, GetWorldTransform());
    m_bWorldVerticesDirty = false;
}

void SgGeometry::DestroyWorldVertices() {
    VeskMem::FreeObject(m_pkWorldVertex);
    m_pkWorldVertex = nullptr;
    m_usWorldVertexCount = 0;
    m_bWorldVerticesDirty = false;
}

void SgGeometry::CreateWorldNormals() {
    if (m_pkWorldNormal || !m_spModelData || m_spModelData->GetVertexCount() == 0) return;
    m_usWorldNormalCount = m_spModelData->GetVertexCount();
    m_pkWorldNormal = NewPointArray(m_usWorldNormalCount);
    if (!m_pkWorldNormal) m_usWorldNormalCount = 0;
    m_bWorldNormalsDirty = m_pkWorldNormal != nullptr;
}

void SgGeometry::UpdateWorldNormals() {
    if (!m_pkWorldNormal || !m_bWorldNormalsDirty || !m_spModelData || !m_spModelData->GetNormals()) return;
    unsigned short usCount = m_spModelData->GetActiveVertexCount();
    if (usCount > m_usWorldNormalCount) usCount = m_usWorldNormalCount;
    // Normals take only the world rotation; translation and scale are not applied to them.
    SgTransformVectors(usCount, m_spModelData->GetNormals(), m_pkWorldNormal, GetWorldRotate());
    m_bWorldNormalsDirty = false;
}

void SgGeometry::DestroyWorldNormals() {
    VeskMem::FreeObject(m_pkWorldNormal);
    m_pkWorldNormal = nullptr;
    m_usWorldNormalCount = 0;
    m_bWorldNormalsDirty = false;
}

// ---- Update passes

void SgGeometry::UpdateWorldData() {
    SgAVObject::UpdateWorldData();
    // Only marks the caches; the points are recomputed by the next Update call, not here.
    m_bWorldVerticesDirty = true;
    m_bWorldNormalsDirty = true;
}

void SgGeometry::UpdateWorldBound() {
    if (!m_spModelData) return;
    if (m_spSkinInstance) {
        SgBound kModelBound;
        // The skin's bound is written into the shared model data, so every object sharing that
        // data sees it.
        if (m_spSkinInstance->UpdateModelBound(kModelBound)) m_spModelData->SetBound(kModelBound);
    }
    SgBound kBound;
    kBound.Transform(m_spModelData->GetBound(), GetWorldTransform());
    SetWorldBound(kBound);
}

void SgGeometry::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) {
    // The base decides first; a skinned object then overrides both flag bits and both outputs.
    SgAVObject::SetSelectiveUpdateFlags(bSelective, bTransforms, bRigid);
    if (!m_spSkinInstance) return;
    SetFlagBit(true, SELECTIVE_UPDATE_BIT);
    SetFlagBit(true, SELECTIVE_TRANSFORMS_BIT);
    bSelective = true;
    bRigid = false;
}

void SgGeometry::UpdatePropertiesDownward(SgPropertyState* pkParentState) {
    m_spPropertyState = PushLocalProperties(pkParentState, true);
}

void SgGeometry::UpdateEffectsDownward(SgDynamicEffectState* pkParentState) {
    if (!pkParentState) {
        m_spEffectState = nullptr;
        return;
    }
    SgGeometryState& kState = SgGeometryState::Get();
    // An equal state stored by the previous geometry is reused, so objects with equal effects hold
    // one pointer.
    if (kState.m_pkLastEffectState && kState.m_pkLastEffectState->IsEqual(pkParentState)) {
        m_spEffectState = kState.m_pkLastEffectState;
        return;
    }
    m_spEffectState = pkParentState;
    // The shared slot keeps its own reference beside m_spEffectState; the previous slot is
    // released before this state takes its place.
    pkParentState->AddRef();
    SgGeometryState::ClearLastEffectState();
    kState.m_pkLastEffectState = pkParentState;
}

SgFadeProperty* SgGeometry::GetFadeProperty() const {
    const SgPropertyState* pkState = GetPropertyState();
    return pkState ? pkState->GetFade() : nullptr;
}

// ---- Drawing

SgRenderer* SgGeometry::PrepareDraw(SgCamera* pkCamera) {
    SgRenderer* pkRenderer = pkCamera ? pkCamera->GetRenderer() : nullptr;
    if (!pkRenderer) return nullptr;

    SgPropertyState* pkState = GetPropertyState();
    if (SgFadeProperty* pkFade = GetFadeProperty()) {
        // One fade property may serve many objects: each brings its own value.
        pkFade->SetFadeValue(GetFadeValue());
        // The faded state stands in for the stored one only for this draw; m_spPropertyState is
        // unchanged.
        if (pkFade->UsesFadedState()) pkState = pkFade->GetFadedState(pkState);
    }
    pkRenderer->SetCurrentPropertyState(pkState);
    pkRenderer->SetCurrentEffectState(GetEffectState());

    // The states are set first either way; if the accumulator registers the object, the caller
    // gets null and draws nothing now, and the controllers and plane mask below are reached only
    // for an immediate draw.
    if (SgAccumulator* pkAccumulator = pkRenderer->GetAccumulator(); pkAccumulator && pkAccumulator->RegisterObject(this)) {
        return nullptr;
    }

    for (SgTimeController* pkController = GetControllers(); pkController; pkController = pkController->GetNext()) {
        pkController->ApplyDeferredUpdate();
    }
    pkCamera->SetObjectCullPlaneMask(this);
    return pkRenderer;
}

// ---- Cloning

void SgGeometry::CopyMembers(SgGeometry* pkClone) {
    // The model data is set before the base copy; on a fresh clone with no caches this only stores
    // the reference.
    pkClone->SetModelData(m_spModelData);
    SgAVObject::CopyMembers(pkClone);
}

void SgGeometry::ProcessClone() {
    SgAVObject::ProcessClone();
    if (!m_spSkinInstance) return;
    SgGeometry* pkClone = SgDynamicCast<SgGeometry>(LookupClone(this));
    if (!pkClone) pkClone = this;
    SgSkinInstance* pkSkinClone = SgDynamicCast<SgSkinInstance>(LookupClone(m_spSkinInstance));
    // A skin instance not yet cloned in this run is cloned now; if that also yields nothing, the
    // clone keeps the skin it had.
    if (!pkSkinClone) pkSkinClone = SgDynamicCast<SgSkinInstance>(m_spSkinInstance->CreateClone());
    if (pkSkinClone) pkClone->m_spSkinInstance = pkSkinClone;
}

// ---- Scene-file record

void SgGeometry::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    // The model-data and skin link ids are read here and resolved by LinkObject in that order.
    kStream.ReadLinkID();
    kStream.ReadLinkID();
}

void SgGeometry::LinkObject(SgStream& kStream) {
    SgAVObject::LinkObject(kStream);
    SgGeometryData* pkData = kStream.GetObjectFromLinkID<SgGeometryData>();
    // The kinds reach their data through a cast to the class they expect.
    if (pkData && !pkData->IsKindOf(GetModelDataType())) pkData = nullptr;
    m_spModelData = pkData;
    m_spSkinInstance = kStream.GetObjectFromLinkID<SgSkinInstance>();
    // Everything that draws, bounds or transforms geometry relies on its data.
    if (!m_spModelData) kStream.MarkDamaged();
}

bool SgGeometry::RegisterStreamables(SgStream& kStream) {
    // If the base declines, the data and skin are not registered either.
    if (!SgAVObject::RegisterStreamables(kStream)) return false;
    if (m_spModelData) m_spModelData->RegisterStreamables(kStream);
    if (m_spSkinInstance) m_spSkinInstance->RegisterStreamables(kStream);
    return true;
}

void SgGeometry::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    // Written in the order LoadBinary reads them.
    kStream.SaveLinkID(m_spModelData);
    kStream.SaveLinkID(m_spSkinInstance);
}

// ---- Comparison and viewer lines

bool SgGeometry::IsEqual(const SgObject* pkObject) const {
    if (!SgAVObject::IsEqual(pkObject)) return false;
    const SgGeometry* pkOther = SgDynamicCast<SgGeometry>(pkObject);
    if (!pkOther) return false;
    // Unequal when exactly one of the two is skinned.
    if (!m_spSkinInstance != !pkOther->m_spSkinInstance) return false;
    if (m_spSkinInstance && !m_spSkinInstance->IsEqual(pkOther->m_spSkinInstance)) return false;
    // Missing data on either side is equal only when both lack it.
    if (!m_spModelData || !pkOther->m_spModelData) return m_spModelData == pkOther->m_spModelData;
    return m_spModelData->IsEqual(pkOther->m_spModelData);
}

void SgGeometry::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgAVObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}
