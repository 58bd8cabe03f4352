#pragma once
// A concrete time controller for tests, registered with the loader as "TestController". Its update
// follows the base contract and records the scaled times it applied.
#include <vector>

#include "Libraries/SgSDK/core/SgTimeController.h"

class TestController : public SgTimeController {
    SG_DECLARE_RTTI
public:
    TestController() = default;

    static SgObject* CreateObject() { return new TestController; }
    static void RegisterLoader();
    SgObject* CreateClone() override;
    void Update(float fTime) override;
    // Any named object will do.
    bool IsTargetTypeValid() const override { return GetTarget() != nullptr; }

    // The scaled times the updates applied, in order.
    std::vector<float> m_kApplied;
};
