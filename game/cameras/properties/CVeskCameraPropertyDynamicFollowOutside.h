#pragma once
// A camera that follows its target from outside: it sits at an offset in the target's heading
// frame and looks at a point offset from the target in world axes.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollow.h"

class CVeskCameraPropertyDynamicFollowOutside : public CVeskCameraPropertyDynamicFollow {
public:
    explicit CVeskCameraPropertyDynamicFollowOutside(const VeskString& kName = VeskString())
        : CVeskCameraPropertyDynamicFollow(kName) {}
    ~CVeskCameraPropertyDynamicFollowOutside() override;

    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    // The rotation in the car's convention (first axis right, second forward, third up) whose
    // second column is the forward direction, kept level with the ground where it can be.
    static SgMatrix3 BasisFromForward(const SgPoint3& kForward);
    // The engine camera's rotation looking along the direction: columns direction, up, right.
    static SgMatrix3 CameraBasisFromDirection(const SgPoint3& kDirection);

    const SgPoint3& GetRelativeTarget() const { return m_kRelativeTarget; }
    void SetRelativeTarget(const SgPoint3& kOffset) { m_kRelativeTarget = kOffset; }
    const SgPoint3& GetRelativePosition() const { return m_kRelativePosition; }
    void SetRelativePosition(const SgPoint3& kOffset) { m_kRelativePosition = kOffset; }

protected:
    // Added to the target's position in world axes.
    SgPoint3 m_kRelativeTarget{0.0f, 0.0f, 0.0f};
    // In the target's heading frame.
    SgPoint3 m_kRelativePosition{0.0f, 0.0f, 0.0f};
};
