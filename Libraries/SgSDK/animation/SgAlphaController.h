#pragma once
// Fades a material: the keys of its SgFloatData become the target material's alpha.
#include "Libraries/SgSDK/animation/SgFloatController.h"

class SgAlphaController : public SgFloatController {
    SG_DECLARE_RTTI
public:
    SgAlphaController() = default;
    ~SgAlphaController() override;

    static SgObject* CreateObject();

    // Shares the data.
    SgObject* CreateClone() override;
    // After the time gate, the keys' value at the scaled time becomes the material's alpha (which
    // raises its revision); nothing without a material, data or keys.
    void Update(float fTime) override;
    bool IsTargetTypeValid() const override;
};
