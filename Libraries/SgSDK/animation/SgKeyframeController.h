#pragma once
// Base of the controllers that play keyframes (translation, rotation, scale) on a scene object.
// Controller searches find it by its class record; its high key time is the end of the keys.
// The keys themselves and their playback come with the keyframe animation classes.
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgKeyframeController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    ~SgKeyframeController() override;

protected:
    SgKeyframeController() = default;
};
