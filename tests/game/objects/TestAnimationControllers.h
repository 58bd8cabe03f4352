#pragma once
// Keyframe and path controllers for tests: the base timing only, so that the last time they were
// updated tells where the object posed its node.
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgPathController.h"

template <class Base>
class TestTimedController : public Base {
public:
    void Update(float fTime) override {
        if (!this->GetTarget() || !this->GetActive() || fTime == this->GetLastTime()) return;
        this->SetScaledTime(this->ComputeScaledTime(fTime));
    }
    bool IsTargetTypeValid() const override { return this->GetTarget() != nullptr; }
};

using TestKeyframeController = TestTimedController<SgKeyframeController>;
using TestPathController = TestTimedController<SgPathController>;
