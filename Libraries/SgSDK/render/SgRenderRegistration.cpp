/*
 * Wires the render folder into the engine. Each render class becomes loadable from a stream, the
 * source-texture preload switch is handed to the texture hooks, and the default properties and the
 * image converter are started. Matching shutdown and test-reset entry points release or reset the
 * process-wide render state. Loading a record that names these classes therefore depends on
 * SgRegisterRender having run.
 */
#include "Libraries/SgSDK/render/SgRenderRegistration.h"

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgBltSource.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgClusterAccumulator.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"

namespace {

// Sets the preload flag and returns the previous value, so the caller can put the old setting back
// afterwards.
bool SwapPreloadTextures(bool bPreload) {
    const bool bWas = SgSourceTexture::GetPreloadTextures();
    SgSourceTexture::SetPreloadTextures(bPreload);
    return bWas;
}

void RegisterLoaders() {
    // Each loader is keyed by its class's RTTI name and points at that class's CreateObject
    // factory; the abstract SgProperty base has no entry, only its concrete kinds.
    SgStream::RegisterLoader(SgAmbientLight::ms_RTTI.GetName(), &SgAmbientLight::CreateObject);
    SgStream::RegisterLoader(SgDirectionalLight::ms_RTTI.GetName(), &SgDirectionalLight::CreateObject);
    SgStream::RegisterLoader(SgPointLight::ms_RTTI.GetName(), &SgPointLight::CreateObject);
    SgStream::RegisterLoader(SgSpotLight::ms_RTTI.GetName(), &SgSpotLight::CreateObject);
    SgStream::RegisterLoader(SgPalette::ms_RTTI.GetName(), &SgPalette::CreateObject);
    SgStream::RegisterLoader(SgPixelData::ms_RTTI.GetName(), &SgPixelData::CreateObject);
    SgStream::RegisterLoader(SgAlphaProperty::ms_RTTI.GetName(), &SgAlphaProperty::CreateObject);
    SgStream::RegisterLoader(SgDitherProperty::ms_RTTI.GetName(), &SgDitherProperty::CreateObject);
    SgStream::RegisterLoader(SgFogProperty::ms_RTTI.GetName(), &SgFogProperty::CreateObject);
    SgStream::RegisterLoader(SgMaterialProperty::ms_RTTI.GetName(), &SgMaterialProperty::CreateObject);
    SgStream::RegisterLoader(SgRendererSpecificProperty::ms_RTTI.GetName(), &SgRendererSpecificProperty::CreateObject);
    SgStream::RegisterLoader(SgShadeProperty::ms_RTTI.GetName(), &SgShadeProperty::CreateObject);
    SgStream::RegisterLoader(SgSpecularProperty::ms_RTTI.GetName(), &SgSpecularProperty::CreateObject);
    SgStream::RegisterLoader(SgStencilProperty::ms_RTTI.GetName(), &SgStencilProperty::CreateObject);
    SgStream::RegisterLoader(SgVertexColorProperty::ms_RTTI.GetName(), &SgVertexColorProperty::CreateObject);
    SgStream::RegisterLoader(SgWireframeProperty::ms_RTTI.GetName(), &SgWireframeProperty::CreateObject);
    SgStream::RegisterLoader(SgZBufferProperty::ms_RTTI.GetName(), &SgZBufferProperty::CreateObject);
    SgStream::RegisterLoader(SgTexturingProperty::ms_RTTI.GetName(), &SgTexturingProperty::CreateObject);
    SgStream::RegisterLoader(SgSourceTexture::ms_RTTI.GetName(), &SgSourceTexture::CreateObject);
    SgStream::RegisterLoader(SgFadeProperty::ms_RTTI.GetName(), &SgFadeProperty::CreateObject);
    SgStream::RegisterLoader(SgCamera::ms_RTTI.GetName(), &SgCamera::CreateObject);
    SgStream::RegisterLoader(SgClusterAccumulator::ms_RTTI.GetName(), &SgClusterAccumulator::CreateObject);
    SgStream::RegisterLoader(SgAlphaAccumulator::ms_RTTI.GetName(), &SgAlphaAccumulator::CreateObject);
    SgStream::RegisterLoader(SgScreenTexture::ms_RTTI.GetName(), &SgScreenTexture::CreateObject);
    SgStream::RegisterLoader(SgBltSource::ms_RTTI.GetName(), &SgBltSource::CreateObject);
    SgStream::RegisterLoader(SgTextureEffect::ms_RTTI.GetName(), &SgTextureEffect::CreateObject);
}

}  // namespace

void SgRegisterRender() {
    // Loaders come first, then the hook, then the thirteen default properties, made here at once
    // so no later GetDefaultProperty call has to build them, and the converter comes last.
    RegisterLoaders();
    SgTextureHooks::SetPreloadSwitch(&SwapPreloadTextures);
    SgPropertyState::CreateDefaultProperties();
    SgImageConverter::Startup();
}

void SgRenderShutdown() {
    // Releases roughly in the reverse order of start-up; the loaders and the preload hook stay
    // installed.
    SgFadeProperty::ReleaseFadedState();
    SgImageConverter::Shutdown();
    // States that still hold a default keep it alive after this, and a later GetDefaultProperty
    // call builds a fresh set.
    SgPropertyState::ReleaseDefaultProperties();
    SgTextureQuality::ReleaseLevels();
}

// Resets the camera, render-state, texture and texture-quality globals; the image converter in
// SgRenderGlobals is reset separately, by SgRenderGlobals::ResetForTests.
void SgRenderResetForTests() {
    SgCameraState::ResetForTests();
    SgRenderStateGlobals::ResetForTests();
    SgTextureGlobals::ResetForTests();
    SgTextureQuality::ResetForTests();
}
