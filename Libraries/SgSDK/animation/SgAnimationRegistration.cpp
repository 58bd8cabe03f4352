#include "Libraries/SgSDK/animation/SgAnimationRegistration.h"

#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"

void SgRegisterAnimation() {
    RegisterFloatKeyType();
    RegisterLinFloatKeyType();
    RegisterBezFloatKeyType();
    RegisterTCBFloatKeyType();
    RegisterPosKeyType();
    RegisterLinPosKeyType();
    RegisterBezPosKeyType();
    RegisterTCBPosKeyType();
    RegisterRotKeyType();
    RegisterLinRotKeyType();
    RegisterBezRotKeyType();
    RegisterTCBRotKeyType();
    RegisterEulerRotKeyType();
    RegisterColorKeyType();
    RegisterLinColorKeyType();
}

void SgAnimationResetForTests() { ResetKeyTypeRegistrationsForTests(); }
