#pragma once
// The camera that circles a wrecked car ("TotalLoss"): the chase camera's offsets turned about the
// car at "RotationSpeed" turns per second, from the car's heading on the ground when the phase
// began. No evasive swing, ceiling or smoothing; obstacles still pull it in.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"

class CAppCameraPropertyFollowRotate : public CAppCameraPropertyFollowVehicle {
public:
    static constexpr const char* DEFAULT_SECTION = "FollowRotateDefault";

    explicit CAppCameraPropertyFollowRotate(CVeskGameObject* pkVehicle);
    ~CAppCameraPropertyFollowRotate() override;

    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void Initialize(CVeskIniFile* pkSettings) override;
    // Only the two offsets and "RotationSpeed"; the chase camera's other keys stay out of the section.
    void ReadSettings(CVeskIniSection* pkSection) override;
    void ComputeDesired(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void TakeEvasiveAction(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void ApplyCeiling(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void SmoothMotion(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    float GetStartTime() const { return m_fStartTime; }
    const SgMatrix3& GetHeadingBasis() const { return m_kHeadingBasis; }

private:
    float m_fStartTime = 0.0f;
    SgMatrix3 m_kHeadingBasis = SgMatrix3::IDENTITY;
};
