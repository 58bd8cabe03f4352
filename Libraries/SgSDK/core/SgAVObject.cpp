/*
 * Implements the base scene object: local and world transforms, velocities and world bound, a
 * property list with the newest at the head, and a lazily made Seldom block for rarely used data
 * (culling callbacks, collision volumes, collision callback), plus its stream record. The update
 * passes run property controllers, then the object's own controllers, then recompute world data.
 * Culling tests the world bound against the camera's planes and restores the camera's plane state
 * before it returns. Many virtual operations here do nothing and are left for derived classes.
 */
#include "Libraries/SgSDK/core/SgAVObject.h"

#include <cstring>
#include <utility>

#include "Libraries/SgSDK/core/SgBoundingVolume.h"
#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgIntersectRecord.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"

SG_IMPLEMENT_RTTI(SgAVObject, SgObjectNET);

namespace {

// Versions at which the record changed.
constexpr unsigned int VERSION_BYTE_VOLUME_FLAG = SgMakeVersion(4, 1, 0, 0);
constexpr unsigned int VERSION_LAST_TAIL_LINKS = SgMakeVersion(4, 1, 0, 7);
constexpr unsigned int VERSION_WIDE_PROPAGATION = SgMakeVersion(4, 1, 0, 11);
constexpr unsigned int VERSION_SELECTIVE_BITS = SgMakeVersion(4, 1, 0, 12);

// Collision volume types that a loader could be registered for; none is in this engine.
constexpr unsigned int VOLUME_TYPE_COUNT = 6;

// The property types an object can look up.
constexpr int PROPERTY_TYPE_COUNT = 13;

// Older files kept a two-bit propagation field and no selective-update bits.
unsigned short RemapLoadedFlags(unsigned short usFlags, unsigned int uiVersion) {
    unsigned int uiFlags = usFlags;
    // Below the propagation change, bits 0 to 2 stay and every higher bit moves up one; for
    // example, 0x000C becomes 0x0014.
    if (uiVersion < VERSION_WIDE_PROPAGATION) uiFlags = (uiFlags & 0x0007u) | ((uiFlags & ~0x0007u) << 1);
    // Below the selective change, bits 0 to 3 stay, bits 4 to 6 are set, and bits 4 to 11 move up
    // four; continuing the example, 0x0014 becomes 0x0174.
    if (uiVersion < VERSION_SELECTIVE_BITS) uiFlags = (uiFlags & 0x000Fu) | 0x0070u | ((uiFlags & 0x0FF0u) << 4);
    return static_cast<unsigned short>(uiFlags);
}

// The inverse, for records written for older files: the selective-update bits are dropped (the
// loader recomputes them) and the propagation field loses its top bit.
unsigned short RemapSavedFlags(unsigned short usFlags, unsigned int uiVersion) {
    unsigned int uiFlags = usFlags;
    // Undoes the load remap. For example, 0x0174 becomes 0x0014 here and 0x000C below, and the
    // bits 4 to 6 set on load are dropped.
    if (uiVersion < VERSION_SELECTIVE_BITS) uiFlags = (uiFlags & 0x000Fu) | ((uiFlags >> 4) & 0x0FF0u);
    if (uiVersion < VERSION_WIDE_PROPAGATION) uiFlags = (uiFlags & 0x0007u) | ((uiFlags >> 1) & ~0x0007u);
    return static_cast<unsigned short>(uiFlags);
}

char* PropagationLine(SgAVObject::PropagationMode eMode) {
    static const char* const s_apcNames[] = {"NONE", "USE_TRIANGLES", "USE_OBBS", "CONTINUE"};
    // Modes up to CONTINUE print by name; any other value prints as its number.
    if (eMode <= SgAVObject::CONTINUE) return SgViewerFormat("%s = %s", "m_ePropagate", s_apcNames[eMode]);
    return SgViewerFormat("%s = %u", "m_ePropagate", static_cast<unsigned int>(eMode));
}

char* PointLine(const char* pcName, const SgPoint3& kPoint) {
    return SgViewerFormat("%s = (%g,%g,%g)", pcName, kPoint.x, kPoint.y, kPoint.z);
}

char* MatrixLine(const char* pcName, const SgMatrix3& m) {
    const auto& e = m.m_aafEntry;
    return SgViewerFormat("%s = ((%g,%g,%g),(%g,%g,%g),(%g,%g,%g))", pcName, e[0][0], e[0][1], e[0][2], e[1][0],
                          e[1][1], e[1][2], e[2][0], e[2][1], e[2][2]);
}

}  // namespace

SgAVObject::SgAVObject() = default;

// The Seldom block owns the volumes, so deleting it frees them too.
SgAVObject::~SgAVObject() { delete m_pkSeldom; }

SgAVObject::Seldom::~Seldom() {
    delete m_pkModelABV;
    delete m_pkWorldABV;
}

// Made on first need, so objects without callbacks or volumes carry only a null pointer.
SgAVObject::Seldom* SgAVObject::MakeSeldom() {
    if (!m_pkSeldom) m_pkSeldom = new Seldom;
    return m_pkSeldom;
}

void SgAVObject::SetFlagBit(bool bValue, unsigned int uiBit) {
    // For example, bit 3 gives mask 0x0008; the result is cut back to 16 bits.
    const unsigned int uiMask = 1u << uiBit;
    m_usFlags = static_cast<unsigned short>(bValue ? (m_usFlags | uiMask) : (m_usFlags & ~uiMask));
}

void SgAVObject::SetExtraFlagBit(bool bValue, unsigned int uiBit) {
    const unsigned int uiMask = 1u << uiBit;
    m_usExtraFlags = static_cast<unsigned short>(bValue ? (m_usExtraFlags | uiMask) : (m_usExtraFlags & ~uiMask));
}

// Velocity propagation is one setting of the scene state, shared by all objects.
bool SgAVObject::GetVelocityPropagation() { return SgSceneState::Get().m_bVelocityPropagation; }

void SgAVObject::SetVelocityPropagation(bool bOn) { SgSceneState::Get().m_bVelocityPropagation = bOn; }

void SgAVObject::SetPlaneState(const unsigned int auiState[4]) {
    for (unsigned int i = 0; i < 4; ++i) m_auiPlaneState[i] = auiState[i];
}

// ---- Properties

void SgAVObject::AttachProperty(SgProperty* pkProperty) { m_kPropertyList.AddHead(pkProperty); }

SgProperty* SgAVObject::GetProperty(int iType) const {
    // Types outside 0 to 12 give null at once; otherwise the first of the type from the head wins,
    // which for attached properties is the latest attached.
    if (iType < 0 || iType >= PROPERTY_TYPE_COUNT) return nullptr;
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) {
        SgProperty* pkProperty = m_kPropertyList.GetNext(pos);
        if (pkProperty && static_cast<int>(pkProperty->Type()) == iType) return pkProperty;
    }
    return nullptr;
}

SgPointer<SgProperty> SgAVObject::RemoveProperty(int iType) {
    // The returned pointer holds the property, so it survives its removal from the list.
    SgPointer<SgProperty> spProperty = GetProperty(iType);
    if (spProperty) m_kPropertyList.Remove(spProperty);
    return spProperty;
}

bool SgAVObject::HasPropertyControllers() const {
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) {
        const SgPointer<SgProperty> spProperty = m_kPropertyList.GetNext(pos);
        if (spProperty && spProperty->GetControllers()) return true;
    }
    return false;
}

void SgAVObject::RunPropertyControllers(float fTime) {
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) {
        // Held: a controller may detach the property it animates.
        const SgPointer<SgProperty> spProperty = m_kPropertyList.GetNext(pos);
        if (spProperty && spProperty->GetControllers()) spProperty->Update(fTime);
    }
}

void SgAVObject::RunOwnControllers(float fTime) {
    // Own controllers run in chain order from GetControllers.
    for (SgTimeController* pkController = GetControllers(); pkController; pkController = pkController->GetNext()) {
        pkController->Update(fTime);
    }
}

// ---- Render state

SgPointer<SgPropertyState> SgAVObject::PushLocalProperties(SgPropertyState* pkParentState, bool bCopy) {
    // With no local properties the parent state is passed through as it is, null included.
    if (m_kPropertyList.IsEmpty()) return pkParentState;
    SgPointer<SgPropertyState> spState;
    if (!pkParentState) {
        // Nothing above to build on: the defaults stand in for it.
        spState = new SgPropertyState;
    } else if (bCopy) {
        spState = new SgPropertyState(*pkParentState);
    } else {
        // Without copying, the parent's state itself is changed, so the caller's state gains these
        // properties.
        spState = pkParentState;
    }
    if (!spState) return pkParentState;
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) {
        SgProperty* pkProperty = m_kPropertyList.GetNext(pos);
        // A null entry ends the walk; the entries after it are not applied.
        if (!pkProperty) break;
        spState->SetProperty(pkProperty);
    }
    return spState;
}

SgPointer<SgPropertyState> SgAVObject::GatherPropertyState() {
    // Recurses to the root, which starts from a fresh default state; each level then adds its
    // properties into that one state, so the result holds every ancestor's properties, root first,
    // then this object's.
    SgPointer<SgPropertyState> spState = m_pkParent ? m_pkParent->GatherPropertyState() : SgPointer<SgPropertyState>(new SgPropertyState);
    return PushLocalProperties(spState, false);
}

void SgAVObject::UpdateProperties() {
    SgPointer<SgPropertyState> spState;
    if (m_pkParent) {
        SgNode* pkGrandparent = m_pkParent->GetParent();
        SgPointer<SgPropertyState> spAbove = pkGrandparent ? pkGrandparent->GatherPropertyState() : SgPointer<SgPropertyState>(new SgPropertyState);
        // The state is built from the grandparent's gathered state plus the parent's own
        // properties, then handed down from this object.
        spState = m_pkParent->PushLocalProperties(spAbove, false);
    } else {
        spState = new SgPropertyState;
    }
    UpdatePropertiesDownward(spState);
}

void SgAVObject::UpdateEffects() {
    // The geometry class's shared effect state is cleared on entry and again on exit.
    SgGeometry::ClearSharedEffectState();
    SgPointer<SgDynamicEffectState> spState;
    if (m_pkParent) {
        SgNode* pkGrandparent = m_pkParent->GetParent();
        // With no grandparent the parent's effects build on a null state; with no parent the
        // downward update gets null.
        SgPointer<SgDynamicEffectState> spAbove = pkGrandparent ? pkGrandparent->GatherEffectState() : nullptr;
        spState = m_pkParent->PushLocalEffects(spAbove, false);
    }
    UpdateEffectsDownward(spState);
    SgGeometry::ClearSharedEffectState();
}

// ---- Culling

bool SgAVObject::GetSkipCullingCallbacks() { return SgSceneState::Get().m_bSkipCullingCallbacks; }

void SgAVObject::SetSkipCullingCallbacks(bool bSkip) { SgSceneState::Get().m_bSkipCullingCallbacks = bSkip; }

void SgAVObject::Cull(SgCamera* pkCamera) {
    // An app-culled object, and below it a fade value of 0, end culling before any plane test.
    if (GetAppCulled()) return;

    if (SgFadeProperty* pkFade = GetFadeProperty(); pkFade && pkFade->GetFading()) {
        m_ucFadeValue = pkFade->UpdateFade(this, pkCamera);
        if (m_ucFadeValue == 0) return;
    }

    // The planes the ancestors were found wholly inside are skipped below them; what this object
    // learns is undone on the way out.
    bool bSaved = false;
    unsigned int auiSavedState[4];
    unsigned int uiSavedActive = 0;
    // Plane tests are made only while the camera still has active planes and the object does not
    // opt out; otherwise the camera state is left as it is.
    if (pkCamera->GetActivePlaneCount() != 0 && !GetExtraFlagBit(NO_PLANE_TEST_BIT)) {
        bSaved = true;
        const unsigned int* puiState = pkCamera->GetPlaneState();
        for (unsigned int i = 0; i < 4; ++i) auiSavedState[i] = puiState[i];
        uiSavedActive = pkCamera->GetActivePlaneCount();

        unsigned int auiState[4];
        for (unsigned int i = 0; i < 4; ++i) auiState[i] = auiSavedState[i];
        unsigned int uiActive = uiSavedActive;
        const SgTArray<SgPlane*>& kPlanes = pkCamera->GetCullingPlanes();
        unsigned int uiCount = pkCamera->GetPlaneCount();
        if (uiCount > kPlanes.GetSize()) uiCount = kPlanes.GetSize();
        // At most 128 planes are tested, because four 32-bit words hold one bit per plane.
        if (uiCount > 128) uiCount = 128;
        // Planes are tried from the highest index down; for example, plane 37 is word 1, bit 5
        // (mask 0x20).
        for (unsigned int i = uiCount; i > 0; --i) {
            const unsigned int uiPlane = i - 1;
            const unsigned int uiBit = 1u << (uiPlane & 31);
            // A set bit means an ancestor lay wholly on the inner side of that plane, so its
            // descendants need no test.
            if (auiState[uiPlane >> 5] & uiBit) continue;
            const SgPlane* pkPlane = kPlanes.GetAt(uiPlane);
            if (!pkPlane) continue;
            const float fDistance = pkPlane->m_kNormal.Dot(m_kWorldBound.m_kCenter) - pkPlane->m_fConstant;
            // Wholly behind the plane, the object is culled, and the camera gets back the state it
            // came in with.
            if (fDistance <= -m_kWorldBound.m_fRadius) {
                pkCamera->SetPlaneState(auiSavedState);
                pkCamera->SetActivePlaneCount(uiSavedActive);
                return;
            }
            // Wholly in front, the bit is set for the descendants and one fewer plane counts as
            // active; planes the bound crosses stay unset.
            if (fDistance >= m_kWorldBound.m_fRadius) {
                auiState[uiPlane >> 5] |= uiBit;
                if (uiActive > 0) --uiActive;
            }
        }
        // The narrowed state is in force while OnVisible runs; the saved one is restored
        // afterwards, so siblings start from the parent's state.
        pkCamera->SetPlaneState(auiState);
        pkCamera->SetActivePlaneCount(uiActive);
    }

    if (!GetSkipCullingCallbacks()) {
        const SgTList<SgCullingCallback*>& kCallbacks = GetCullingCallbacks();
        SgTList<SgCullingCallback*>::Position pos = kCallbacks.GetHeadPos();
        while (pos) {
            SgCullingCallback* pkCallback = kCallbacks.GetNext(pos);
            // Any callback that reports the object out of view culls it.
            if (pkCallback && !pkCallback->IsInViewRange(this, pkCamera)) {
                if (bSaved) {
                    pkCamera->SetPlaneState(auiSavedState);
                    pkCamera->SetActivePlaneCount(uiSavedActive);
                }
                return;
            }
        }
    }

    if (GetExtraFlagBit(SHOW_BOUND_BIT)) SgBound::Display(m_kWorldBound, pkCamera, nullptr);

    OnVisible(pkCamera);

    if (bSaved) {
        pkCamera->SetPlaneState(auiSavedState);
        pkCamera->SetActivePlaneCount(uiSavedActive);
    }
}


void SgAVObject::AddCullingCallback(SgCullingCallback* pkGameObject) {
    if (!pkGameObject) return;
    Seldom* pkSeldom = MakeSeldom();
    // A callback already present is not added a second time.
    if (pkSeldom && !pkSeldom->m_kCullingCallbacks.Contains(pkGameObject)) pkSeldom->m_kCullingCallbacks.AddHead(pkGameObject);
}

void SgAVObject::RemoveCullingCallback(SgCullingCallback* pkGameObject) {
    if (m_pkSeldom) m_pkSeldom->m_kCullingCallbacks.Remove(pkGameObject);
}

const SgTList<SgCullingCallback*>& SgAVObject::GetCullingCallbacks() const {
    static const SgTList<SgCullingCallback*> s_kNone;
    // Without a Seldom block a shared empty list is returned, so callers need no null check.
    return m_pkSeldom ? m_pkSeldom->m_kCullingCallbacks : s_kNone;
}

// ---- Virtual operations of scene objects

void SgAVObject::UpdateControllers(float fTime) {
    // NO_CONTROLLER_TIME skips all controllers; property controllers run before the object's own.
    if (fTime == NO_CONTROLLER_TIME) return;
    RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
}

void SgAVObject::UpdateModelBound() {}
void SgAVObject::ApplyTransform(const SgMatrix3&, const SgPoint3&, bool) {}
void SgAVObject::CreateWorldVertices() {}
void SgAVObject::UpdateWorldVertices() {}
void SgAVObject::DestroyWorldVertices() {}
void SgAVObject::CreateWorldNormals() {}
void SgAVObject::UpdateWorldNormals() {}
void SgAVObject::DestroyWorldNormals() {}

SgAVObject* SgAVObject::GetObjectByName(const char* pcName) {
    // The base compares only this object's own name; a null name on either side finds nothing.
    if (!pcName || !GetName()) return nullptr;
    return strcmp(pcName, GetName()) == 0 ? this : nullptr;
}

void SgAVObject::SetSelectiveUpdateFlags(bool& bSelective, bool bTransforms, bool& bRigid) {
    // bRigid ends false once any controller changes the transform; bTransforms is taken by value,
    // so the caller's flag is not changed.
    bRigid = true;
    for (SgTimeController* pkController = GetControllers(); pkController; pkController = pkController->GetNext()) {
        if (pkController->ChangesTransform()) {
            bTransforms = true;
            bRigid = false;
        }
    }
    const bool bPropertyControllers = HasPropertyControllers();
    // An object is selective if it has any controller or property controller, or was told its
    // transforms change.
    bSelective = bPropertyControllers || bTransforms || GetControllers() != nullptr;
    SetFlagBit(bSelective, SELECTIVE_UPDATE_BIT);
    SetFlagBit(bTransforms, SELECTIVE_TRANSFORMS_BIT);
    SetFlagBit(bPropertyControllers, SELECTIVE_PROP_CONTROLLERS_BIT);
    SetFlagBit(true, SELECTIVE_RIGID_BIT);
}

void SgAVObject::CreateOBBTree(int) {}
void SgAVObject::DestroyOBBTree() {}

void SgAVObject::UpdateDownwardPass(float fTime, bool bUpdateControllers) {
    // Controllers run only when asked for and the time is not NO_CONTROLLER_TIME; world data and
    // bound are always recomputed.
    if (bUpdateControllers && fTime != NO_CONTROLLER_TIME) {
        RunPropertyControllers(fTime);
        RunOwnControllers(fTime);
    }
    UpdateWorldData();
    UpdateWorldBound();
}

void SgAVObject::UpdateSelectedDownwardPass(float fTime) {
    if (fTime != NO_CONTROLLER_TIME) {
        // Property controllers run only when the selective bit says some exist; world data and
        // bound are recomputed only when transforms are marked as changing.
        if (GetFlagBit(SELECTIVE_PROP_CONTROLLERS_BIT)) RunPropertyControllers(fTime);
        RunOwnControllers(fTime);
    }
    if (GetFlagBit(SELECTIVE_TRANSFORMS_BIT)) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void SgAVObject::UpdateRigidDownwardPass(float fTime) {
    // Unlike the selected pass, the time is not compared with NO_CONTROLLER_TIME here.
    if (GetFlagBit(SELECTIVE_PROP_CONTROLLERS_BIT)) RunPropertyControllers(fTime);
    RunOwnControllers(fTime);
    if (GetFlagBit(SELECTIVE_TRANSFORMS_BIT)) {
        UpdateWorldData();
        UpdateWorldBound();
    }
}

void SgAVObject::UpdatePropertiesDownward(SgPropertyState*) {}
void SgAVObject::UpdateEffectsDownward(SgDynamicEffectState*) {}
SgPropertyState* SgAVObject::GetPropertyState() const { return nullptr; }
SgDynamicEffectState* SgAVObject::GetEffectState() const { return nullptr; }
void SgAVObject::OnVisible(SgCamera*) {}
void SgAVObject::UpdateWorldABV() {
    // The world volume is recomputed from the model volume and the current world transform, and
    // only when both volumes exist.
    if (m_pkSeldom && m_pkSeldom->m_pkModelABV && m_pkSeldom->m_pkWorldABV) {
        m_pkSeldom->m_pkWorldABV->UpdateWorldData(*m_pkSeldom->m_pkModelABV, m_kWorld);
    }
}

bool SgAVObject::TestCollisions(float, SgCollisionRecord*, SgCollisionRecord*) { return false; }
int SgAVObject::FindCollisions(float, SgCollisionRecord*, SgCollisionRecord*) { return 0; }
bool SgAVObject::FindIntersections(const SgPoint3&, const SgPoint3&, SgPick&) { return false; }

namespace {

void ExchangeSides(SgIntersectRecord& kRecord) {
    std::swap(kRecord.m_pkRoot0, kRecord.m_pkRoot1);
    std::swap(kRecord.m_pkObject0, kRecord.m_pkObject1);
    std::swap(kRecord.m_kNormal0, kRecord.m_kNormal1);
}

}  // namespace

bool SgAVObject::CallCollisionCallbacks(SgIntersectRecord& kRecord) {
    bool bEnd = false;
    if (kRecord.m_pkRoot0 && kRecord.m_pkRoot0->GetCollisionCallback()) {
        bEnd = kRecord.m_pkRoot0->GetCollisionCallback()(kRecord) != 0;
    }
    if (kRecord.m_pkRoot1 && kRecord.m_pkRoot1->GetCollisionCallback()) {
        // Each side's callback sees its own root as side 0: the record is swapped for the second
        // call and swapped back after it. Both callbacks run even when the first asks to end, and
        // a nonzero result from either ends.
        ExchangeSides(kRecord);
        const int iResult = kRecord.m_pkRoot0->GetCollisionCallback()(kRecord);
        ExchangeSides(kRecord);
        bEnd = bEnd || iResult != 0;
    }
    return bEnd;
}

// ---- Collision volumes and the first-level test

void SgAVObject::SetModelABV(SgBoundingVolume* pkVolume) {
    // Handing back the volume already owned must not free it.
    if (pkVolume && pkVolume == GetModelABV()) return;
    // Clearing a volume when no Seldom block exists allocates none.
    if (!pkVolume && !m_pkSeldom) return;
    Seldom* pkSeldom = MakeSeldom();
    if (!pkSeldom) {
        // The object cannot take the volume, which it owns all the same.
        delete pkVolume;
        return;
    }
    // The old pair of volumes is freed; the new world volume is made by the model volume's Create
    // and filled by UpdateWorldABV.
    delete pkSeldom->m_pkModelABV;
    delete pkSeldom->m_pkWorldABV;
    pkSeldom->m_pkModelABV = pkVolume;
    pkSeldom->m_pkWorldABV = pkVolume ? pkVolume->Create() : nullptr;
    UpdateWorldABV();
}

void SgAVObject::SetCollisionCallback(SgCollisionCallback pfnCallback, void* pvData) {
    // Clearing the callback when no Seldom block exists allocates none.
    if (!pfnCallback && !pvData && !m_pkSeldom) return;
    if (Seldom* pkSeldom = MakeSeldom()) {
        pkSeldom->m_pfnCollisionCallback = pfnCallback;
        pkSeldom->m_pvCollisionCallbackData = pvData;
    }
}

namespace {

// Both sides as world volumes: the side without one gets a volume made from its world bound,
// owned here. Empty when a side has no volume and none can be made.
class VolumePair {
public:
    VolumePair(SgAVObject* pkObject0, SgAVObject* pkObject1)
        : m_pkVolume0(Side(pkObject0)), m_pkVolume1(Side(pkObject1)) {
        // Only volumes made here from world bounds are freed; an object's own world volume is
        // never deleted by the pair.
        if (!pkObject0->GetWorldABV()) m_pkMade0 = m_pkVolume0;
        if (!pkObject1->GetWorldABV()) m_pkMade1 = m_pkVolume1;
    }
    ~VolumePair() {
        delete m_pkMade0;
        delete m_pkMade1;
    }
    VolumePair(const VolumePair&) = delete;
    VolumePair& operator=(const VolumePair&) = delete;

    bool IsValid() const { return m_pkVolume0 && m_pkVolume1; }
    const SgBoundingVolume& First() const { return *m_pkVolume0; }
    const SgBoundingVolume& Second() const { return *m_pkVolume1; }

private:
    static SgBoundingVolume* Side(SgAVObject* pkObject) {
        if (SgBoundingVolume* pkVolume = pkObject->GetWorldABV()) return pkVolume;
        // The collision tables' hook makes the volume from the world bound; with no hook the side
        // has no volume.
        auto pfnMake = SgCollisionTables::Get().m_pfnVolumeFromBound;
        const SgBound& kBound = pkObject->GetWorldBound();
        return pfnMake ? pfnMake(kBound.m_fRadius, kBound) : nullptr;
    }

    SgBoundingVolume* m_pkVolume0;
    SgBoundingVolume* m_pkVolume1;
    SgBoundingVolume* m_pkMade0 = nullptr;
    SgBoundingVolume* m_pkMade1 = nullptr;
};

}  // namespace

bool SgAVObject::TestCollision(float fTimeStep, SgAVObject* pkOther) {
    if (!pkOther) return false;
    // When neither object has a model volume, the world bounds are tested as moving spheres;
    // otherwise both sides go through volumes, and a side without one uses a volume made from its
    // bound.
    if (!GetModelABV() && !pkOther->GetModelABV()) {
        return SgBound::TestMovingIntersect(fTimeStep, m_kWorldBound, m_kWorldVelocity, pkOther->m_kWorldBound,
                                            pkOther->m_kWorldVelocity);
    }
    // A volume that cannot be met by anything (no hook, no pair entry) is no contact.
    const VolumePair kPair(this, pkOther);
    return kPair.IsValid() && SgBoundingVolume::TestIntersect(fTimeStep, kPair.First(), m_kWorldVelocity,
                                                              kPair.Second(), pkOther->m_kWorldVelocity);
}

bool SgAVObject::FindCollisionPoint(float fTimeStep, SgAVObject* pkOther, float& fTime, SgPoint3& kPoint,
                                    bool bWantNormals, SgPoint3& kNormal0, SgPoint3& kNormal1) {
    if (!pkOther) return false;
    // Makes the same choice as TestCollision; fTime, kPoint and the normals are filled by the test
    // chosen.
    if (!GetModelABV() && !pkOther->GetModelABV()) {
        return SgBound::FindMovingIntersect(fTimeStep, m_kWorldBound, m_kWorldVelocity, pkOther->m_kWorldBound,
                                            pkOther->m_kWorldVelocity, fTime, kPoint, bWantNormals, kNormal0, kNormal1);
    }
    const VolumePair kPair(this, pkOther);
    return kPair.IsValid() &&
           SgBoundingVolume::FindIntersect(fTimeStep, kPair.First(), m_kWorldVelocity, kPair.Second(),
                                           pkOther->m_kWorldVelocity, fTime, kPoint, bWantNormals, kNormal0, kNormal1);
}

void SgAVObject::UpdateWorldBound() {}

void SgAVObject::UpdateWorldData() {
    // A root's world transform and velocity are its local ones.
    if (!m_pkParent) {
        m_kWorld = m_kLocal;
        m_kWorldVelocity = m_kLocalVelocity;
        return;
    }
    const SgTransform& kParent = m_pkParent->GetWorldTransform();
    // The world transform is the parent's world transform applied to the local one.
    m_kWorld = kParent * m_kLocal;
    // Without velocity propagation the world velocity keeps whatever it held; with it, the local
    // velocity is rotated by the parent's rotation and added to the parent's world velocity.
    if (GetVelocityPropagation()) {
        m_kWorldVelocity = m_pkParent->GetWorldVelocity() + kParent.m_Rotate * m_kLocalVelocity;
    }
}

SgFadeProperty* SgAVObject::GetFadeProperty() const { return nullptr; }

void SgAVObject::Update(float fTime, bool bUpdateControllers) {
    UpdateDownwardPass(fTime, bUpdateControllers);
    // After this object's downward pass, the parent's upward pass runs.
    if (m_pkParent) m_pkParent->UpdateUpwardPass();
}

void SgAVObject::UpdateOldFileObject(SgObject* pkObject) {
    SgAVObject* pkAVObject = SgDynamicCast<SgAVObject>(pkObject);
    // Only objects without a parent are handled, and they start with no transform change marked.
    if (!pkAVObject || pkAVObject->GetParent()) return;
    bool bSelective = false;
    bool bRigid = true;
    pkAVObject->SetSelectiveUpdateFlags(bSelective, false, bRigid);
}

// ---- Cloning

void SgAVObject::CopyMembers(SgAVObject* pkClone) {
    SgObjectNET::CopyMembers(pkClone);
    // Flags, local transform, velocity, properties and model volume are copied; world data, world
    // bound and culling callbacks are not.
    pkClone->m_usFlags = m_usFlags;
    pkClone->m_kLocal = m_kLocal;
    pkClone->m_kLocalVelocity = m_kLocalVelocity;
    CloneProperties(pkClone);
    // The clone gets its own copy of the model volume, and SetModelABV makes its world volume.
    if (SgBoundingVolume* pkVolume = GetModelABV()) pkClone->SetModelABV(pkVolume->Clone());
}

void SgAVObject::CloneProperties(SgAVObject* pkClone) {
    const unsigned int uiCount = m_kPropertyList.GetSize();
    if (uiCount == 0) return;
    SgTArray<SgProperty*> kProperties(uiCount, 1);
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) kProperties.Add(m_kPropertyList.GetNext(pos));

    // Walking back to front while adding at the head keeps the original's order; for example, P,
    // Q, R are added as R, Q, P and end as P, Q, R.
    for (unsigned int i = kProperties.GetSize(); i > 0; --i) {
        SgProperty* pkProperty = kProperties.GetAt(i - 1);
        // When LookupClone yields a property, the clone shares that one; otherwise a fresh clone
        // is made.
        SgProperty* pkPropertyClone = SgDynamicCast<SgProperty>(LookupClone(pkProperty));
        if (!pkPropertyClone) pkPropertyClone = SgDynamicCast<SgProperty>(pkProperty->CreateClone());
        pkClone->m_kPropertyList.AddHead(pkPropertyClone);
    }
}

// ---- Scene-file record

void SgAVObject::LoadBinary(SgStream& kStream) {
    SgObjectNET::LoadBinary(kStream);
    const unsigned int uiVersion = kStream.GetFileVersion();
    // Flags are remapped to the current layout before any getter reads them.
    m_usFlags = RemapLoadedFlags(kStream.ReadU16(), uiVersion);
    m_kLocal.m_Translate.LoadBinary(kStream);
    m_kLocal.m_Rotate.LoadBinary(kStream);
    m_kLocal.m_fScale = kStream.ReadF32();
    m_kLocalVelocity.LoadBinary(kStream);
    // The property links are only read here; LinkObject resolves them.
    kStream.ReadMultipleLinkIDs();

    const bool bHasVolume = uiVersion < VERSION_BYTE_VOLUME_FLAG ? kStream.ReadU32() != 0 : kStream.ReadU8() != 0;
    if (bHasVolume) {
        const unsigned int uiType = kStream.ReadU32();
        // A type at or past VOLUME_TYPE_COUNT reads nothing further.
        if (uiType < VOLUME_TYPE_COUNT) {
            // Without the kind's reader the volume's data can be neither read nor skipped: the
            // rest of the file would be read out of step.
            auto pfnCreate = SgCollisionTables::Get().m_apfnCreate[uiType];
            SgBoundingVolume* pkVolume = pfnCreate ? pfnCreate(kStream) : nullptr;
            if (pkVolume) {
                SetModelABV(pkVolume);
            } else {
                kStream.MarkDamaged();
            }
        }
    }
}

void SgAVObject::LinkObject(SgStream& kStream) {
    SgObjectNET::LinkObject(kStream);
    const bool bAppend = kStream.GetFileVersion() <= VERSION_LAST_TAIL_LINKS;
    for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i) {
        SgProperty* pkProperty = kStream.GetObjectFromLinkID<SgProperty>();
        // Links that resolve to no property are skipped.
        if (!pkProperty) continue;
        if (bAppend) {
            m_kPropertyList.AddTail(pkProperty);
        } else {
            m_kPropertyList.AddHead(pkProperty);
        }
    }
}

bool SgAVObject::RegisterStreamables(SgStream& kStream) {
    if (!SgObjectNET::RegisterStreamables(kStream)) return false;
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) {
        const SgPointer<SgProperty> spProperty = m_kPropertyList.GetNext(pos);
        if (spProperty) spProperty->RegisterStreamables(kStream);
    }
    return true;
}

void SgAVObject::SaveBinary(SgStream& kStream) {
    SgObjectNET::SaveBinary(kStream);
    const unsigned int uiVersion = kStream.GetFileVersion();
    kStream.WriteU16(RemapSavedFlags(m_usFlags, uiVersion));
    m_kLocal.m_Translate.SaveBinary(kStream);
    m_kLocal.m_Rotate.SaveBinary(kStream);
    kStream.WriteF32(m_kLocal.m_fScale);
    m_kLocalVelocity.SaveBinary(kStream);

    // Newer readers put each property at the head of the list, so the last one goes first;
    // older readers append.
    const unsigned int uiCount = m_kPropertyList.GetSize();
    kStream.WriteU32(uiCount);
    // The array gets room for at least one entry even when the list is empty.
    SgTArray<SgProperty*> kProperties(uiCount ? uiCount : 1, 1);
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) kProperties.Add(m_kPropertyList.GetNext(pos));
    if (uiVersion <= VERSION_LAST_TAIL_LINKS) {
        for (unsigned int i = 0; i < kProperties.GetSize(); ++i) kStream.SaveLinkID(kProperties.GetAt(i));
    } else {
        for (unsigned int i = kProperties.GetSize(); i > 0; --i) kStream.SaveLinkID(kProperties.GetAt(i - 1));
    }

    const SgBoundingVolume* pkVolume = GetModelABV();
    const bool bVolume = pkVolume != nullptr;
    // The flag's width matches what LoadBinary reads for the version, and the volume's type is
    // written before its own record.
    if (uiVersion < VERSION_BYTE_VOLUME_FLAG) {
        kStream.WriteU32(bVolume ? 1u : 0u);
    } else {
        kStream.WriteU8(bVolume ? 1u : 0u);
    }
    if (bVolume) {
        kStream.WriteU32(static_cast<unsigned int>(pkVolume->GetType()));
        pkVolume->SaveBinary(kStream);
    }
}

bool SgAVObject::IsEqual(const SgObject* pkObject) const {
    if (!SgObjectNET::IsEqual(pkObject)) return false;
    const SgAVObject* pkOther = SgDynamicCast<SgAVObject>(pkObject);
    if (!pkOther) return false;
    // The objects are compared by app-culled state, local transform and velocity, properties in
    // order, propagation mode and model volume; other flag bits and world data are not compared.
    if (GetAppCulled() != pkOther->GetAppCulled()) return false;
    if (m_kLocal.m_Rotate != pkOther->m_kLocal.m_Rotate || m_kLocal.m_Translate != pkOther->m_kLocal.m_Translate ||
        m_kLocal.m_fScale != pkOther->m_kLocal.m_fScale || m_kLocalVelocity != pkOther->m_kLocalVelocity) {
        return false;
    }

    if (m_kPropertyList.GetSize() != pkOther->m_kPropertyList.GetSize()) return false;
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    SgPropertyList::Position posOther = pkOther->m_kPropertyList.GetHeadPos();
    while (pos && posOther) {
        const SgPointer<SgProperty> spProperty = m_kPropertyList.GetNext(pos);
        const SgPointer<SgProperty> spOtherProperty = pkOther->m_kPropertyList.GetNext(posOther);
        if (!spProperty || !spOtherProperty) {
            // A null entry matches only a null entry in the same place.
            if (spProperty != spOtherProperty) return false;
            continue;
        }
        if (!spProperty->IsEqual(spOtherProperty)) return false;
    }

    if (GetPropagationMode() != pkOther->GetPropagationMode()) return false;
    const SgBoundingVolume* pkVolume = GetModelABV();
    const SgBoundingVolume* pkOtherVolume = pkOther->GetModelABV();
    // Two missing volumes are equal; one missing alone is not.
    if (!pkVolume || !pkOtherVolume) return pkVolume == pkOtherVolume;
    return pkVolume->IsEqual(*pkOtherVolume);
}

void SgAVObject::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObjectNET::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_bAppCulled", GetAppCulled()));
    kStrings.Add(PointLine("m_localTranslate", m_kLocal.m_Translate));
    kStrings.Add(MatrixLine("m_localRotate", m_kLocal.m_Rotate));
    kStrings.Add(SgViewerString("m_fLocalScale", m_kLocal.m_fScale));
    kStrings.Add(PointLine("m_kLocalVelocity", m_kLocalVelocity));
    kStrings.Add(PointLine("m_worldTranslate", m_kWorld.m_Translate));
    kStrings.Add(MatrixLine("m_worldRotate", m_kWorld.m_Rotate));
    kStrings.Add(SgViewerString("m_worldScale", m_kWorld.m_fScale));
    kStrings.Add(PointLine("m_kWorldVelocity", m_kWorldVelocity));
    kStrings.Add(SgViewerFormat("%s = (%g, %g, %g) , %g", "m_kWorldBound", m_kWorldBound.m_kCenter.x,
                                m_kWorldBound.m_kCenter.y, m_kWorldBound.m_kCenter.z, m_kWorldBound.m_fRadius));
    kStrings.Add(PropagationLine(GetPropagationMode()));
    SgPropertyList::Position pos = m_kPropertyList.GetHeadPos();
    while (pos) {
        const SgPointer<SgProperty> spProperty = m_kPropertyList.GetNext(pos);
        // Each property is listed by its type name and address.
        if (spProperty) kStrings.Add(SgViewerString(spProperty->GetRuntimeType()->GetName(), static_cast<const void*>(spProperty.Get())));
    }
}

// ---- Path names

char* SgAVObject::GetPathName(char* pcBuffer, int iLength) const {
    if (!pcBuffer || iLength <= 0) return pcBuffer;
    pcBuffer[0] = '\0';
    // At most 50 levels are walked up from this object, so in a deeper tree the top ancestors are
    // left out.
    constexpr int MAX_DEPTH = 50;
    const SgAVObject* apkPath[MAX_DEPTH];
    int iDepth = 0;
    for (const SgAVObject* pkObject = this; pkObject && iDepth < MAX_DEPTH; pkObject = pkObject->GetParent()) {
        apkPath[iDepth++] = pkObject;
    }
    size_t uiUsed = 0;
    for (int i = iDepth - 1; i >= 0; --i) {
        // Names run from the highest ancestor down, joined by '.', and a null name reads "(null)";
        // for example, A, B and this object C give "A.B.C".
        const char* pcName = apkPath[i]->GetName() ? apkPath[i]->GetName() : "(null)";
        const size_t uiName = strlen(pcName);
        const size_t uiSeparator = i > 0 ? 1 : 0;
        // A name that would not fit with its separator and the terminator ends the path; for
        // example, with length 4, "A." fits and "B" does not, so the result is "A.".
        if (uiUsed + uiName + uiSeparator + 1 > static_cast<size_t>(iLength)) break;
        memcpy(pcBuffer + uiUsed, pcName, uiName);
        uiUsed += uiName;
        if (uiSeparator) pcBuffer[uiUsed++] = '.';
        pcBuffer[uiUsed] = '\0';
    }
    return pcBuffer;
}

void SgAVObject::UpdateWorldTransformMode(int iMode) {
    // Modes outside 0 to 2 change nothing.
    if (iMode < 0 || iMode > 2) return;
    const SgTransform kParent = m_pkParent ? m_pkParent->GetWorldTransform() : SgTransform();
    const SgPoint3 kOldTranslate = m_kWorld.m_Translate;
    const bool bUnscaled = kParent.m_fScale == 1.0f && m_kLocal.m_fScale == 1.0f;
    // Mode 0, and mode 1 when both scales are 1, compose rotation and translation only and set the
    // world scale to 1; otherwise the full transform with scale is used.
    if (iMode == 0 || (iMode == 1 && bUnscaled)) {
        m_kWorld = SgTransform(kParent.m_Rotate * m_kLocal.m_Rotate,
                               kParent.m_Rotate * m_kLocal.m_Translate + kParent.m_Translate, 1.0f);
    } else {
        m_kWorld = kParent * m_kLocal;
    }
    // The world bound moves by the change in world translation, and its radius stays as it was.
    m_kWorldBound.m_kCenter = m_kWorldBound.m_kCenter + (m_kWorld.m_Translate - kOldTranslate);
}

void UpdateWorldTransformsForMode(SgAVObject* pkObject, bool bRecursive, int iMode) {
    if (!pkObject) return;
    pkObject->UpdateWorldTransformMode(iMode);
    if (!bRecursive) return;
    // With recursion, every child of a node is updated depth first in the same mode; objects that
    // are not nodes have no children here.
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkNode->GetAt(i)) UpdateWorldTransformsForMode(pkChild, true, iMode);
        }
    }
}
