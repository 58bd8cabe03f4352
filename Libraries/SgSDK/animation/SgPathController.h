#pragma once
// Base of the controllers that move a scene object along a path. Controller searches find it by
// its class record; the path and its playback come with the keyframe animation classes.
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgPathController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    ~SgPathController() override;

protected:
    SgPathController() = default;
};
