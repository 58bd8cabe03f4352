#pragma once
// A moving camera property that follows a game object. It names its target through an object
// handle, so a target that leaves the level reads as gone.
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamic.h"

class CVeskGameObject;

class CVeskCameraPropertyDynamicFollow : public CVeskCameraPropertyDynamic {
public:
    static constexpr const char* TYPE_NAME = "Follow";

    explicit CVeskCameraPropertyDynamicFollow(const VeskString& kName = VeskString())
        : CVeskCameraPropertyDynamic(kName) {}
    ~CVeskCameraPropertyDynamicFollow() override;

    VeskString GetTypeName() const override { return VeskString(TYPE_NAME); }

    // Null empties the target.
    void SetTarget(CVeskGameObject* pkTarget);
    // Null when there is none or it has gone.
    CVeskGameObject* GetTarget() const;

private:
    CVeskObjectRef m_kTarget;
};
