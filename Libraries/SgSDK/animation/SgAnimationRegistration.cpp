#include "Libraries/SgSDK/animation/SgAnimationRegistration.h"

#include "Libraries/SgSDK/animation/SgColorData.h"
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgKeyframeManager.h"
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/animation/SgSequence.h"
#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"
#include "Libraries/SgSDK/animation/SgSequenceStreamHelper.h"
#include "Libraries/SgSDK/animation/SgTextKeyExtraData.h"
#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"
#include "Libraries/SgSDK/core/SgStream.h"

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

    SgStream::RegisterLoader(SgFloatData::ms_RTTI.GetName(), &SgFloatData::CreateObject);
    SgStream::RegisterLoader(SgPosData::ms_RTTI.GetName(), &SgPosData::CreateObject);
    SgStream::RegisterLoader(SgColorData::ms_RTTI.GetName(), &SgColorData::CreateObject);
    SgStream::RegisterLoader(SgKeyframeData::ms_RTTI.GetName(), &SgKeyframeData::CreateObject);
    SgStream::RegisterLoader(SgKeyframeController::ms_RTTI.GetName(), &SgKeyframeController::CreateObject);
    SgStream::RegisterLoader(SgTextKeyExtraData::ms_RTTI.GetName(), &SgTextKeyExtraData::CreateObject);
    SgStream::RegisterLoader(SgSequence::ms_RTTI.GetName(), &SgSequence::CreateObject);
    SgStream::RegisterLoader(SgSequenceStreamHelper::ms_RTTI.GetName(), &SgSequenceStreamHelper::CreateObject);
    SgStream::RegisterLoader(SgKeyframeManager::ms_RTTI.GetName(), &SgKeyframeManager::CreateObject);
}

void SgAnimationResetForTests() {
    ResetKeyTypeRegistrationsForTests();
    SgSequenceLoadState::ResetForTests();
}
