#pragma once
// The race's chase camera: it keeps the camera behind and above the player's car, turns it
// smoothly with the car, slows its reactions while the car flies or rolls, swings to an alternate
// place when the view from the usual one is blocked, keeps below the track's camera ceiling and
// pulls in in front of obstacles. Collision tests are rays through the level's physics world.
//
// Game units in the car's convention: first axis right, second forward, third up.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowOutside.h"

class CVeskGameLevel;
class CVeskIniFile;
class CVeskIniSection;

class CAppCameraPropertyFollowVehicle : public CVeskCameraPropertyDynamicFollowOutside {
public:
    static constexpr const char* PROPERTY_NAME = "FollowVehicle";
    static constexpr const char* DEFAULT_SECTION = "FollowVehicleCameraDefault";
    // "NumberOfAlternatePositions" above this is taken as this, with an "Error.log" line.
    static constexpr int MOST_ALTERNATE_POSITIONS = 100;

    // How the car's driver bears on the dampings while fewer than three wheels touch.
    enum DriverState { DRIVER_OTHER, DRIVER_HUMAN, DRIVER_HUMAN_RESPAWNING };

    explicit CAppCameraPropertyFollowVehicle(CVeskGameObject* pkVehicle,
                                             const VeskString& kName = VeskString(PROPERTY_NAME));
    ~CAppCameraPropertyFollowVehicle() override;

    void Reset() override;
    void OnActivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;
    // Reads the default section; the race reads the car's own section through ReadSettings.
    void Initialize(CVeskIniFile* pkSettings) override;

    // Every missing key gains the value held now; the caller saves the file.
    virtual void ReadSettings(CVeskIniSection* pkSection);
    virtual void ComputeDesired(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void TakeEvasiveAction(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void ApplyCeiling(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void PullInFrontOfObstacles(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void SmoothMotion(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);
    virtual void ApplyToCamera(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera);

    // Null when there is none or it has gone.
    CVeskGameObject* GetVehicle() const;

    const SgPoint3& GetDesiredTarget() const { return m_kDesiredTarget; }
    const SgPoint3& GetCameraPosition() const { return m_kCameraPosition; }
    const SgPoint3& GetDesiredPosition() const { return m_kDesiredPosition; }
    float GetRotationSpeed() const { return m_fRotationSpeed; }
    int GetAlternatePositionCount() const { return m_iAlternatePositions; }
    const CVeskArray<SgPoint3>& GetAlternatePositions() const { return m_kAlternatePositions; }
    int GetChosenAlternateStart() const { return m_iChosenAlternateStart; }
    float GetCollisionConeRatio() const { return m_fCollisionConeRatio; }
    float GetMaxTimeDiff() const { return m_fMaxTimeDiff; }
    float GetFrameTimeStep() const { return m_fFrameTimeStep; }
    bool IsCollisionPullInEnabled() const { return m_bCollisionPullIn; }
    void SetCollisionPullInEnabled(bool bEnabled) { m_bCollisionPullIn = bEnabled; }
    float GetDisplacementSpeed() const { return m_fDisplacementSpeed; }
    float GetVerticalDeviationSpeedFactor() const { return m_fVerticalDeviationSpeedFactor; }
    bool GetTakeEvasiveAction() const { return m_bTakeEvasiveAction; }
    float GetEvasiveActionRadius() const { return m_fEvasiveActionRadius; }
    float GetEvasiveActionSpeed() const { return m_fEvasiveActionSpeed; }
    const SgPoint3& GetEvasiveOffset() const { return m_kEvasiveOffset; }
    const SgPoint3& GetEvasiveTargetOffset() const { return m_kEvasiveTargetOffset; }
    float GetCeilingCorrection() const { return m_fCeilingCorrection; }
    float GetCeilingCorrectionTarget() const { return m_fCeilingCorrectionTarget; }
    float GetTilt() const { return m_fTilt; }
    float GetTiltMargin() const { return m_fTiltMargin; }
    float GetMinTiltSpeed() const { return m_fMinTiltSpeed; }
    float GetDisplacementDamping() const { return m_fDisplacementDamping; }
    float GetMinDamping() const { return m_fMinDamping; }
    float GetDampingSpeed() const { return m_fDampingSpeed; }
    float GetRotationDamping() const { return m_fRotationDamping; }
    float GetMinRotDamping() const { return m_fMinRotDamping; }
    float GetRotDampingSpeed() const { return m_fRotDampingSpeed; }
    const SgPoint3& GetLastForward() const { return m_kLastForward; }
    float GetPositionScale() const { return m_fPositionScale; }
    void SetPositionScale(float fScale) { m_fPositionScale = fScale; }

protected:
    // The six relative position and target keys, each with the held value as its default.
    void ReadRelativePlacement(CVeskIniSection* pkSection);
    // Casts the ray between the two game points, lengthened by the evasive radius; true when it
    // hits, with the distance from the first point in game units.
    virtual bool RayTest(CVeskGameLevel* pkLevel, const SgPoint3& kFrom, const SgPoint3& kTo, float* pfDistance);
    // Wheels of the car's physics vehicle touching the ground; -1 when the car has none.
    virtual int GetWheelsOnGround(CVeskGameObject* pkVehicle) const;
    virtual DriverState GetDriverState(CVeskGameObject* pkVehicle) const;

    // The level of the frame, else the car's.
    CVeskGameLevel* LevelOf(const CVeskGameFrameInfo& kInfo) const;

    SgPoint3 m_kDesiredTarget{0.0f, 0.0f, 0.0f};
    SgPoint3 m_kCameraPosition{0.0f, 0.0f, 0.0f};
    SgPoint3 m_kDesiredPosition{0.0f, 0.0f, 0.0f};
    float m_fRotationSpeed = 10.0f;
    CVeskObjectRef m_kVehicle;
    // 2N positions in the car's heading frame: the first N swing from behind the car to its left,
    // the next N to its right.
    CVeskArray<SgPoint3> m_kAlternatePositions;
    int m_iAlternatePositions = 0;
    int m_iChosenAlternateStart = -1;
    float m_fCollisionConeRatio = 0.33f;
    float m_fMaxTimeDiff = 0.3f;
    float m_fFrameTimeStep = 0.3f;
    bool m_bCollisionPullIn = true;
    float m_fDisplacementSpeed = 50.0f;
    float m_fVerticalDeviationSpeedFactor = 0.0f;
    bool m_bTakeEvasiveAction = true;
    float m_fEvasiveActionRadius = 10.0f;
    float m_fEvasiveActionSpeed = 2.0f;
    SgPoint3 m_kEvasiveOffset{0.0f, 0.0f, 0.0f};
    SgPoint3 m_kEvasiveTargetOffset{0.0f, 0.0f, 0.0f};
    float m_fCeilingCorrection = 0.0f;
    float m_fCeilingCorrectionTarget = 0.0f;
    float m_fTilt = 1.0f;
    float m_fTiltMargin = 0.96f;
    // Read and kept; nothing depends on it.
    float m_fMinTiltSpeed = 0.2f;
    float m_fDisplacementDamping = 1.0f;
    float m_fMinDamping = 0.1f;
    float m_fDampingSpeed = 1.0f;
    float m_fRotationDamping = 1.0f;
    float m_fMinRotDamping = 0.01f;
    float m_fRotDampingSpeed = 3.0f;
    SgPoint3 m_kLastForward{0.0f, 0.0f, 0.0f};
    float m_fPositionScale = 1.0f;

private:
    void BuildAlternatePositions();
    // The first alternate position to try once the view is blocked.
    int ChooseAlternateStart(CVeskGameLevel* pkLevel, const SgPoint3& kCar, const SgMatrix3& kHeading);
};
