/*
 * Sets the target's local rotation so that one of its axes points along the line to a second scene
 * object. Update builds the target's world position from its parent's world transform, makes an
 * orthonormal frame from the direction and an up vector, and turns that frame back into the
 * parent's space. The look-at object is a plain link: linking notes it on the stream, cloning
 * moves it to the object's clone where there is one, and PlainLinksAreHeld checks that a stream
 * holds it. The compute-time flag is cleared because Update ignores the time.
 */
#include "Libraries/SgSDK/animation/SgLookAtController.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgLookAtController, SgTimeController);

namespace {

// Closer than about 0.0316 the direction to the object means nothing.
constexpr float kMinSqrDistance = 0.001f;

// Within this of straight up or down the world Z axis cannot serve as up.
bool IsNearlyVertical(float fZ) { return (0.999f < fZ && fZ < 1.001f) || (-1.001f < fZ && fZ < -0.999f); }

}  // namespace

SgLookAtController::SgLookAtController() {
    // Flip and axis both start cleared: no flip, and the axis whose value is 0.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~(FLIP_MASK | AXIS_MASK));
    m_bComputeScaledTime = false;
}

SgLookAtController::~SgLookAtController() = default;

SgObject* SgLookAtController::CreateObject() { return new SgLookAtController; }

SgObject* SgLookAtController::CreateClone() {
    SgLookAtController* pkClone = new SgLookAtController;
    CopyMembers(pkClone);
    // The clone points at the same look-at object; ProcessClone moves it to that object's clone
    // when there is one.
    pkClone->m_pkLookAt = m_pkLookAt;
    return pkClone;
}

void SgLookAtController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    // The id is read here only to keep the stream in step; LinkObject resolves it.
    kStream.ReadLinkID();
}

void SgLookAtController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    m_pkLookAt = kStream.GetObjectFromLinkID<SgAVObject>();
    if (m_pkLookAt) kStream.NotePlainLinks();
}

bool SgLookAtController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    if (m_pkLookAt && !kStream.IsFindingHeldObjects()) m_pkLookAt->RegisterStreamables(kStream);
    return true;
}

void SgLookAtController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.SaveLinkID(m_pkLookAt);
}

bool SgLookAtController::IsEqual(const SgObject* pkObject) const {
    // If comparing the look-at object leads back to this controller, the nested call returns true
    // instead of recursing without end.
    if (m_bComparing) return true;
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgLookAtController* pkOther = SgDynamicCast<SgLookAtController>(pkObject);
    if (!pkOther) return false;
    if ((m_usFlags & (FLIP_MASK | AXIS_MASK)) != (pkOther->m_usFlags & (FLIP_MASK | AXIS_MASK))) return false;
    // When either side has no look-at object, the two are equal only if neither has one.
    if (!m_pkLookAt || !pkOther->m_pkLookAt) return !m_pkLookAt && !pkOther->m_pkLookAt;
    m_bComparing = true;
    const bool bEqual = m_pkLookAt->IsEqual(pkOther->m_pkLookAt);
    m_bComparing = false;
    return bEqual;
}

void SgLookAtController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTimeController::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_pkLookAt", static_cast<const void*>(m_pkLookAt)));
    kStrings.Add(SgViewerString("flip", GetFlip()));
    kStrings.Add(SgViewerString("axis", static_cast<unsigned int>(GetAxis())));
}

void SgLookAtController::ProcessClone() {
    SgTimeController::ProcessClone();
    SgLookAtController* pkClone = SgDynamicCast<SgLookAtController>(LookupClone(this));
    if (!pkClone || !m_pkLookAt) return;
    SgAVObject* pkLookAtClone = SgDynamicCast<SgAVObject>(LookupClone(m_pkLookAt));
    // When the look-at object was not cloned, the clone keeps pointing at the original.
    pkClone->m_pkLookAt = pkLookAtClone ? pkLookAtClone : m_pkLookAt;
}

void SgLookAtController::Update(float) {
    SgAVObject* pkTarget = SgDynamicCast<SgAVObject>(m_pTarget);
    if (!m_pkLookAt || !GetActive() || !pkTarget) return;

    SgMatrix3 kParentRotate = SgMatrix3::IDENTITY;
    // The target's world position is rebuilt from the parent's world rotation, scale and
    // translation. For example, local (1,0,0) under an unrotated parent with scale 2 at (0,0,5)
    // gives (2,0,5).
    SgPoint3 kPosition = pkTarget->GetTranslate();
    if (const SgNode* pkParent = pkTarget->GetParent()) {
        kParentRotate = pkParent->GetWorldRotate();
        kPosition = kParentRotate * (kPosition * pkParent->GetWorldScale()) + pkParent->GetWorldTranslate();
    }
    SgPoint3 kDir = m_pkLookAt->GetWorldTranslate() - kPosition;
    // At squared distances below 0.001 the direction is unusable, so the local rotation is reset
    // to identity.
    if (kDir.SqrLength() < kMinSqrDistance) {
        pkTarget->SetRotate(SgMatrix3::IDENTITY);
        return;
    }
    kDir.Unitize();
    // Looking straight down gives dir z = -1, which lies inside the band, so Y serves as up
    // instead of Z.
    const SgPoint3 kWorldUp = IsNearlyVertical(kDir.z) ? SgPoint3::UNIT_Y : SgPoint3::UNIT_Z;
    // Removing the part of up that lies along the direction makes up perpendicular to it. For
    // example, dir (1,0,0) leaves up (0,0,1) as it is.
    SgPoint3 kUp = kWorldUp - kWorldUp.Dot(kDir) * kDir;
    kUp.Unitize();
    // Without flip the chosen axis points away from the look-at object; with flip it points toward
    // it.
    if (!GetFlip()) kDir = -kDir;
    const SgPoint3 kRight = kUp.Cross(kDir);

    SgMatrix3 kRotate;
    switch (GetAxis()) {
        case AXIS_Y:
            kRotate.SetCols(kRight, kDir, -kUp);
            break;
        case AXIS_Z:
            kRotate.SetCols(kRight, kUp, kDir);
            break;
        default:
            // Axis 3, which no tool writes, is taken as X.
            kRotate.SetCols(kDir, kUp, -kRight);
            break;
    }
    // Multiplying by the transpose of the parent's world rotation turns the world frame into a
    // rotation in the parent's space.
    pkTarget->SetRotate(kParentRotate.TransposeTimes(kRotate));
}

bool SgLookAtController::IsTargetTypeValid() const { return SgDynamicCast<SgAVObject>(m_pTarget) != nullptr; }

// Returns true when the object is not a look-at controller or has no look-at object; otherwise it
// returns true only when the look-at object has a link id in the given stream.
bool SgLookAtController::PlainLinksAreHeld(const SgObject* pkObject, const SgStream& kHeld) {
    const SgLookAtController* pkLookAt = SgDynamicCast<SgLookAtController>(pkObject);
    if (!pkLookAt || !pkLookAt->m_pkLookAt) return true;
    return kHeld.GetLinkIDFromObject(pkLookAt->m_pkLookAt) != SgStream::NULL_LINK_ID;
}
