/*
 * Circles the car. Activation captures the car's heading flattened onto the ground and the start
 * time. Each frame the chase offsets are turned about the vertical axis by the time elapsed since
 * then, and the camera is placed exactly there. The inherited OnUpdate still runs every step, but
 * the evasive, ceiling and smoothing steps do nothing here, so only the pull-in and the write to
 * the camera act on the placed position.
 */
#include "game/cameras/CAppCameraPropertyFollowRotate.h"

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CameraSettingsIni.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObject.h"

namespace {

constexpr float kRotateTwoPi = 6.2831855f;

}  // namespace

CAppCameraPropertyFollowRotate::CAppCameraPropertyFollowRotate(CVeskGameObject* pkVehicle)
    : CAppCameraPropertyFollowVehicle(pkVehicle) {
    SetTarget(pkVehicle);
}

CAppCameraPropertyFollowRotate::~CAppCameraPropertyFollowRotate() = default;

void CAppCameraPropertyFollowRotate::Initialize(CVeskIniFile* pkSettings) {
    ReleaseSettings();
    if (pkSettings) ReadSettings(pkSettings->GetOrAddSection(DEFAULT_SECTION));
}

void CAppCameraPropertyFollowRotate::ReadSettings(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    ReadRelativePlacement(pkSection);
    // A negative setting is taken as its magnitude, so the circle always turns the same way.
    m_fRotationSpeed = std::fabs(CameraSettingFloat(pkSection, "RotationSpeed", m_fRotationSpeed));
}

void CAppCameraPropertyFollowRotate::OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    CVeskGameObject* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    if (!pkNode) return;
    m_kLastForward = SgPoint3(0.0f, 0.0f, 0.0f);
    ComputeDesired(kInfo, pkCamera);
    m_kCameraPosition = m_kDesiredPosition;
    ApplyToCamera(kInfo, pkCamera);
    SgPoint3 kForward;
    pkNode->GetRotate().GetCol(1, kForward);
    kForward.z = 0.0f;
    kForward.Unitize();
    m_kHeadingBasis = BasisFromForward(kForward);
    m_fStartTime = kInfo.m_fTime;
}

void CAppCameraPropertyFollowRotate::ComputeDesired(const CVeskGameFrameInfo& kInfo, CVeskSgCamera*) {
    CVeskGameObject* pkVehicle = GetVehicle();
    SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    if (!pkNode) return;
    SgMatrix3 kTurn;
    // The angle is elapsed seconds times turns per second times 2π. For example, at 0.25 turns per
    // second, 2 s after activation the angle is π and the camera sits on the far side of the
    // starting heading.
    kTurn.MakeZRotation((kInfo.m_fTime - m_fStartTime) * m_fRotationSpeed * kRotateTwoPi);
    const SgMatrix3 kRotation = m_kHeadingBasis * kTurn;
    const SgPoint3& kCar = pkNode->GetTranslate();
    m_kDesiredPosition = kCar + kRotation * m_kRelativePosition;
    m_kDesiredTarget = kCar + kRotation * m_kRelativeTarget;
    // The camera position is set directly, so the camera follows the circle exactly with no
    // easing.
    m_kCameraPosition = m_kDesiredPosition;
}

void CAppCameraPropertyFollowRotate::TakeEvasiveAction(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CAppCameraPropertyFollowRotate::ApplyCeiling(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CAppCameraPropertyFollowRotate::SmoothMotion(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
