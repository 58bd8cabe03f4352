#pragma once
// The path controller of the animation subsystem, as far as others need it now: its class record
// for controller searches and the timing of the base. Following a path comes with that subsystem;
// until then an update only advances the time.
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgPathController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    SgPathController() = default;

    SgObject* CreateClone() override;
    void Update(float fTime) override;
    bool IsTargetTypeValid() const override { return GetTarget() != nullptr; }
};
