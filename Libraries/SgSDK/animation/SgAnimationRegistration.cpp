/*
 * Registers the animation part at start-up. It fills the key function tables for each key kind,
 * enters each animation class's CreateObject under its RTTI name with the scene-file loader, and
 * installs the loader's one held-link check. The test reset clears the key type registrations and
 * the sequence load state.
 */
#include "Libraries/SgSDK/animation/SgAnimationRegistration.h"

#include "Libraries/SgSDK/animation/SgAlphaController.h"
#include "Libraries/SgSDK/animation/SgColorData.h"
#include "Libraries/SgSDK/animation/SgFlipController.h"
#include "Libraries/SgSDK/animation/SgFloatData.h"
#include "Libraries/SgSDK/animation/SgGeomMorpherController.h"
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgKeyframeManager.h"
#include "Libraries/SgSDK/animation/SgLookAtController.h"
#include "Libraries/SgSDK/animation/SgMaterialColorController.h"
#include "Libraries/SgSDK/animation/SgMorphData.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/animation/SgPosData.h"
#include "Libraries/SgSDK/animation/SgSequence.h"
#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"
#include "Libraries/SgSDK/animation/SgSequenceStreamHelper.h"
#include "Libraries/SgSDK/animation/SgTextKeyExtraData.h"
#include "Libraries/SgSDK/animation/SgUVController.h"
#include "Libraries/SgSDK/animation/SgUVData.h"
#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"

void SgRegisterAnimation() {
    // The kinds go by content, then by type: float none, linear, Bezier and TCB, then the same for
    // position, rotation with Euler added, and colour with only none and linear. The colour pair
    // matches the two colour records in SgColorKey.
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

    // Each class is entered under its RTTI name, with its static CreateObject as the factory. A
    // class left out here has no factory the loader can find by its name.
    SgStream::RegisterLoader(SgFloatData::ms_RTTI.GetName(), &SgFloatData::CreateObject);
    SgStream::RegisterLoader(SgPosData::ms_RTTI.GetName(), &SgPosData::CreateObject);
    SgStream::RegisterLoader(SgColorData::ms_RTTI.GetName(), &SgColorData::CreateObject);
    SgStream::RegisterLoader(SgKeyframeData::ms_RTTI.GetName(), &SgKeyframeData::CreateObject);
    SgStream::RegisterLoader(SgKeyframeController::ms_RTTI.GetName(), &SgKeyframeController::CreateObject);
    SgStream::RegisterLoader(SgAlphaController::ms_RTTI.GetName(), &SgAlphaController::CreateObject);
    SgStream::RegisterLoader(SgMaterialColorController::ms_RTTI.GetName(), &SgMaterialColorController::CreateObject);
    SgStream::RegisterLoader(SgFlipController::ms_RTTI.GetName(), &SgFlipController::CreateObject);
    SgStream::RegisterLoader(SgUVData::ms_RTTI.GetName(), &SgUVData::CreateObject);
    SgStream::RegisterLoader(SgUVController::ms_RTTI.GetName(), &SgUVController::CreateObject);
    SgStream::RegisterLoader(SgMorphData::ms_RTTI.GetName(), &SgMorphData::CreateObject);
    SgStream::RegisterLoader(SgGeomMorpherController::ms_RTTI.GetName(), &SgGeomMorpherController::CreateObject);
    SgStream::RegisterLoader(SgTextKeyExtraData::ms_RTTI.GetName(), &SgTextKeyExtraData::CreateObject);
    SgStream::RegisterLoader(SgSequence::ms_RTTI.GetName(), &SgSequence::CreateObject);
    SgStream::RegisterLoader(SgSequenceStreamHelper::ms_RTTI.GetName(), &SgSequenceStreamHelper::CreateObject);
    SgStream::RegisterLoader(SgKeyframeManager::ms_RTTI.GetName(), &SgKeyframeManager::CreateObject);
    SgStream::RegisterLoader(SgPathController::ms_RTTI.GetName(), &SgPathController::CreateObject);
    SgStream::RegisterLoader(SgLookAtController::ms_RTTI.GetName(), &SgLookAtController::CreateObject);
    // The loader keeps one check of plain pointers: the skins' (registered with the geometry
    // before) and the look-at controllers' together.
    SgStream::SetHeldLinkCheck([](const SgObject* pkObject, const SgStream& kHeld) {
        // The single lambda chains both classes' checks. An object passes only when both report
        // its plain links held, and && skips the look-at check once the skin check fails.
        return SgSkinInstance::PlainLinksAreHeld(pkObject, kHeld) && SgLookAtController::PlainLinksAreHeld(pkObject, kHeld);
    });
}

// Only the key type registrations and the sequence load state are reset here. The loaders and the
// held-link check installed by SgRegisterAnimation are left as they are.
void SgAnimationResetForTests() {
    ResetKeyTypeRegistrationsForTests();
    SgSequenceLoadState::ResetForTests();
}
