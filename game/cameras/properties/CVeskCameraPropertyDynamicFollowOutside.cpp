/*
 * Places a chase camera on each update. It takes the forward column from the target node's local
 * rotation and builds a basis around it that is level where possible. The camera goes at the
 * relative position expressed in that basis and aims at the target's position plus the relative
 * target. BasisFromForward builds the target-frame basis, and CameraBasisFromDirection builds the
 * engine camera's look rotation.
 */
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowOutside.h"

#include <cmath>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"

namespace {

// When both horizontal components of forward are below this, forward counts as vertical.
constexpr float kDegenerateOutside = 1e-6f;

SgPoint3 NormalizedOutside(SgPoint3 kVector) {
    kVector.Unitize();
    return kVector;
}

}  // namespace

CVeskCameraPropertyDynamicFollowOutside::~CVeskCameraPropertyDynamicFollowOutside() = default;

SgMatrix3 CVeskCameraPropertyDynamicFollowOutside::BasisFromForward(const SgPoint3& kForward) {
    // World up is parallel to a vertical forward; the reference then lies in the x axis, signed
    // so that the basis keeps its handedness.
    const bool bVertical = std::fabs(kForward.x) < kDegenerateOutside && std::fabs(kForward.y) < kDegenerateOutside;
    const SgPoint3 kUp = bVertical ? SgPoint3(-kForward.z, 0.0f, 0.0f) : SgPoint3(0.0f, 0.0f, 1.0f);
    // Example: forward (0,1,0) with up (0,0,1) gives right (1,0,0) and third column (0,0,1), which
    // is the identity. Forward (0,0,1) takes the reference (-1,0,0), giving right (0,-1,0) and
    // third column (-1,0,0).
    const SgPoint3 kRight = NormalizedOutside(kForward.Cross(kUp));
    SgMatrix3 kBasis;
    // Forward goes in as given, without unitizing, so the caller unitizes it first.
    kBasis.SetCols(kRight, kForward, NormalizedOutside(kRight.Cross(kForward)));
    return kBasis;
}

SgMatrix3 CVeskCameraPropertyDynamicFollowOutside::CameraBasisFromDirection(const SgPoint3& kDirection) {
    const SgPoint3 kLook = NormalizedOutside(kDirection);
    // Example: look (0,1,0) gives right (1,0,0) and up (0,0,1), stored as the columns look, up,
    // right.
    const SgPoint3 kRight = NormalizedOutside(kLook.Cross(SgPoint3(0.0f, 0.0f, 1.0f)));
    const SgPoint3 kUp = NormalizedOutside(kRight.Cross(kLook));
    SgMatrix3 kBasis;
    kBasis.SetCols(kLook, kUp, kRight);
    return kBasis;
}

void CVeskCameraPropertyDynamicFollowOutside::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera* pkCamera) {
    CVeskGameObject* pkTarget = GetTarget();
    SgAVObject* pkNode = pkTarget ? pkTarget->GetNode() : nullptr;
    SgCamera* pkEngineCamera = pkCamera ? pkCamera->GetCamera() : nullptr;
    if (!pkNode || !pkEngineCamera) return;
    SgPoint3 kForward;
    // Column 1 of the node's local rotation supplies the forward axis.
    pkNode->GetRotate().GetCol(1, kForward);
    kForward.Unitize();
    const SgPoint3& kTranslate = pkNode->GetWorldTranslate();
    const SgPoint3 kPosition = kTranslate + BasisFromForward(kForward) * m_kRelativePosition;
    // The look-at offset is in world axes, so it does not turn with the target.
    const SgPoint3 kLookAt = kTranslate + m_kRelativeTarget;
    // Coinciding points give no direction, so the camera looks along the target's forward instead.
    const SgPoint3 kLook = kLookAt == kPosition ? kForward : kLookAt - kPosition;
    pkEngineCamera->SetRotate(CameraBasisFromDirection(kLook));
    pkEngineCamera->SetTranslate(kPosition);
    // Carries the new rotation and translation down through the camera's node.
    pkEngineCamera->UpdateDownwardPass(SgAVObject::NO_CONTROLLER_TIME, true);
}
