#include "Libraries/SgSDK/core/SgBillboardNode.h"

#include <cmath>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgCamera.h"

SG_IMPLEMENT_RTTI(SgBillboardNode, SgNode);

namespace {

// Files up to this version had a two-bit mode field (bits 10-11).
constexpr unsigned int VERSION_LAST_NARROW_MODE = SgMakeVersion(4, 2, 0, 2);

constexpr float PI = 3.14159265358979f;

unsigned short RemapLoadedBillboardFlags(unsigned short usFlags) {
    return static_cast<unsigned short>((usFlags & 0x0FFFu) | ((usFlags & 0xF000u) << 1));
}

// The inverse; the mode's third bit has no place in the old word.
unsigned short RemapSavedBillboardFlags(unsigned short usFlags) {
    return static_cast<unsigned short>((usFlags & 0x0FFFu) | ((usFlags >> 1) & 0xF000u));
}

// Keeps the node's own y axis as upright as the view allows: z faces along F, y is the model y
// axis projected onto the view plane. All vectors in the node's frame.
SgMatrix3 FacingTurn(const SgPoint3& kFacing, const SgPoint3& kUp, const SgPoint3& kRight) {
    SgMatrix3 kTurn;
    const float fK = std::sqrt(kUp.y * kUp.y + kRight.y * kRight.y);
    if (fK > 1e-6f) {
        const float fInvK = 1.0f / fK;
        kTurn.SetCols((kUp.y * kRight - kRight.y * kUp) * fInvK, (kUp.y * kUp + kRight.y * kRight) * fInvK, kFacing);
    } else {
        kTurn.SetCols(-kRight, -kUp, kFacing);
    }
    return kTurn;
}

// Takes over the camera's frame: x to the right, y up, z facing.
SgMatrix3 RigidTurn(const SgPoint3& kFacing, const SgPoint3& kUp, const SgPoint3& kRight) {
    SgMatrix3 kTurn;
    kTurn.SetCols(kRight, kUp, kFacing);
    return kTurn;
}

// The camera's frame turned so that the facing vector points from the node at the camera; false
// when the camera is at the node. World vectors.
bool CenterVectors(const SgCamera& kCamera, const SgPoint3& kNodeAt, SgPoint3& kFacing, SgPoint3& kUp,
                   SgPoint3& kRight) {
    SgPoint3 kToCamera = kCamera.GetWorldTranslate() - kNodeAt;
    if (kToCamera.SqrLength() < 0.001f) return false;
    kToCamera.Unitize();
    const SgPoint3 kBack = -kCamera.GetWorldDirection();
    const float fCos = kToCamera.Dot(kBack);
    if (fCos >= 0.999999f) {
        kFacing = kBack;
        kUp = kCamera.GetWorldUpVector();
        kRight = kCamera.GetWorldRightVector();
        return true;
    }
    const float fAngle = fCos <= -1.0f ? PI : std::acos(fCos);
    SgPoint3 kAxis = kToCamera.UnitCross(kBack);
    // The camera looks straight away from the node: any axis across the view line turns the one
    // vector into the other, and a vanished one would mirror the frame instead.
    if (kAxis == SgPoint3::ZERO) kAxis = kCamera.GetWorldUpVector();
    SgMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, kAxis);
    kFacing = kToCamera;
    kUp = kRotate * kCamera.GetWorldUpVector();
    kRight = kRotate * kCamera.GetWorldRightVector();
    return true;
}

}  // namespace

SgBillboardNode::SgBillboardNode() { SetMode(ROTATE_ABOUT_UP); }

SgBillboardNode::~SgBillboardNode() = default;

SgObject* SgBillboardNode::CreateObject() { return new SgBillboardNode; }

// ---- Update passes

void SgBillboardNode::UpdateDownwardPass(float fTime, bool bUpdateControllers) {
    m_fUpdateTime = fTime;
    m_bUpdateControllers = bUpdateControllers;
    SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    UpdateWorldBound();
}

void SgBillboardNode::UpdateSelectedDownwardPass(float fTime) {
    m_fUpdateTime = fTime;
    SgNode::UpdateSelectedDownwardPass(fTime);
    UpdateWorldBound();
}

void SgBillboardNode::UpdateRigidDownwardPass(float fTime) {
    m_fUpdateTime = fTime;
    SgNode::UpdateRigidDownwardPass(fTime);
    UpdateWorldBound();
}

void SgBillboardNode::UpdateWorldBound() {
    if (GetChildCount() == 0) return;
    const SgBound& kBound = GetWorldBound();
    const SgPoint3& kPivot = GetWorldTranslate();
    SetWorldBound(SgBound(kPivot, (kBound.m_kCenter - kPivot).Length() + kBound.m_fRadius));
}

// ---- Turning

void SgBillboardNode::TurnWorldRotation(const SgMatrix3& kTurn) {
    // The scene object keeps its world data to itself; composing the turn into the local rotation
    // for one world-data update gives the parent's rotation times the local one times the turn.
    const SgMatrix3 kLocal = GetRotate();
    SetRotate(kLocal * kTurn);
    UpdateWorldData();
    SetRotate(kLocal);
}

void SgBillboardNode::RotateToCamera(SgCamera* pkCamera) {
    const SgPoint3& kLocation = pkCamera->GetWorldTranslate();
    const SgPoint3& kDirection = pkCamera->GetWorldDirection();

    const SgPoint3 kToNode = GetWorldBound().m_kCenter - kLocation;
    const float fDistanceSqr = kToNode.SqrLength();
    float fViewValue = NO_VIEW_VALUE;
    if (fDistanceSqr >= CACHE_DISTANCE_SQR) {
        fViewValue = kDirection.Dot(kToNode / std::sqrt(fDistanceSqr));
        if (m_fCachedViewValue != NO_VIEW_VALUE && m_pkCachedCamera == pkCamera &&
            std::fabs(fViewValue - m_fCachedViewValue) <= CACHE_TOLERANCE) {
            return;
        }
    }
    m_fCachedViewValue = fViewValue;
    m_pkCachedCamera = pkCamera;

    UpdateWorldData();
    const SgMatrix3& R = GetWorldRotate();
    const SgPoint3& kNodeAt = GetWorldTranslate();
    SgMatrix3 kTurn = SgMatrix3::IDENTITY;
    SgPoint3 kFacing;
    SgPoint3 kUp;
    SgPoint3 kRight;
    switch (GetMode()) {
    case ALWAYS_FACE_CAMERA:
        kTurn = FacingTurn(R.TransposeTimes(-kDirection), R.TransposeTimes(pkCamera->GetWorldUpVector()),
                           R.TransposeTimes(pkCamera->GetWorldRightVector()));
        break;
    case ROTATE_ABOUT_UP: {
        // The camera's position in the node's model space; only its bearing about y counts.
        const SgPoint3 kAt = R.TransposeTimes(kLocation - kNodeAt) / GetWorldScale();
        const float fH = std::sqrt(kAt.x * kAt.x + kAt.z * kAt.z);
        if (fH >= 1e-12f) {
            const float fX = kAt.x / fH;
            const float fZ = kAt.z / fH;
            kTurn.SetCols(SgPoint3(fZ, 0.0f, -fX), SgPoint3(0.0f, 1.0f, 0.0f), SgPoint3(fX, 0.0f, fZ));
        }
        break;
    }
    case RIGID_FACE_CAMERA:
        kTurn = RigidTurn(R.TransposeTimes(-kDirection), R.TransposeTimes(pkCamera->GetWorldUpVector()),
                          R.TransposeTimes(pkCamera->GetWorldRightVector()));
        break;
    case ALWAYS_FACE_CENTER:
        if (CenterVectors(*pkCamera, kNodeAt, kFacing, kUp, kRight)) {
            kTurn = FacingTurn(R.TransposeTimes(kFacing), R.TransposeTimes(kUp), R.TransposeTimes(kRight));
        }
        break;
    case RIGID_FACE_CENTER:
        if (CenterVectors(*pkCamera, kNodeAt, kFacing, kUp, kRight)) {
            kTurn = RigidTurn(R.TransposeTimes(kFacing), R.TransposeTimes(kUp), R.TransposeTimes(kRight));
        }
        break;
    default:
        // Modes 5-7 have no meaning: the node keeps its composed rotation.
        break;
    }
    TurnWorldRotation(kTurn);

    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        const SgPointer<SgAVObject> spChild = GetAt(i);
        if (spChild) spChild->UpdateDownwardPass(m_fUpdateTime, m_bUpdateControllers);
    }
}

void SgBillboardNode::OnVisible(SgCamera* pkCamera) {
    RotateToCamera(pkCamera);
    SgNode::OnVisible(pkCamera);
}

// ---- Cloning and comparison

SgObject* SgBillboardNode::CreateClone() {
    SgBillboardNode* pkClone = new SgBillboardNode;
    CopyMembers(pkClone);
    return pkClone;
}

bool SgBillboardNode::IsEqual(const SgObject* pkObject) const {
    if (!SgNode::IsEqual(pkObject)) return false;
    const SgBillboardNode* pkOther = SgDynamicCast<SgBillboardNode>(pkObject);
    return pkOther && GetMode() == pkOther->GetMode();
}

void SgBillboardNode::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgNode::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    static const char* const s_apcModes[] = {"ALWAYS_FACE_CAMERA", "ROTATE_ABOUT_UP", "RIGID_FACE_CAMERA",
                                             "ALWAYS_FACE_CENTER", "RIGID_FACE_CENTER"};
    const unsigned int uiMode = GetMode();
    if (uiMode <= RIGID_FACE_CENTER) {
        kStrings.Add(SgViewerFormat("%s = %s", "m_eMode", s_apcModes[uiMode]));
    } else {
        kStrings.Add(SgViewerFormat("%s = %u", "m_eMode", uiMode));
    }
}

// ---- Scene-file record

void SgBillboardNode::LoadBinary(SgStream& kStream) {
    SgNode::LoadBinary(kStream);
    if (kStream.GetFileVersion() <= VERSION_LAST_NARROW_MODE) SetFlags(RemapLoadedBillboardFlags(GetFlags()));
}

void SgBillboardNode::SaveBinary(SgStream& kStream) {
    if (kStream.GetFileVersion() > VERSION_LAST_NARROW_MODE) {
        SgNode::SaveBinary(kStream);
        return;
    }
    // The scene-object part writes the flag word it holds.
    const unsigned short usFlags = GetFlags();
    SetFlags(RemapSavedBillboardFlags(usFlags));
    SgNode::SaveBinary(kStream);
    SetFlags(usFlags);
}
