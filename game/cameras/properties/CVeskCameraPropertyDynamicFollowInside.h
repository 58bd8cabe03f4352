#pragma once
// A camera that rides inside its target (a bumper or cockpit view): it looks along the target's
// second axis with the target's third axis up, from an offset in the target's frame.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollow.h"

class CVeskCameraPropertyDynamicFollowInside : public CVeskCameraPropertyDynamicFollow {
public:
    CVeskCameraPropertyDynamicFollowInside() = default;
    ~CVeskCameraPropertyDynamicFollowInside() override;

    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    const SgPoint3& GetOffset() const { return m_kOffset; }
    void SetOffset(const SgPoint3& kOffset) { m_kOffset = kOffset; }

protected:
    // In the target's frame.
    SgPoint3 m_kOffset{0.0f, 0.0f, 0.0f};
};
