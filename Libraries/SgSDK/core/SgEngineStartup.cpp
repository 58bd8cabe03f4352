#include "Libraries/SgSDK/core/SgEngineStartup.h"

#include "Libraries/SgSDK/core/SgBillboardNode.h"
#include "Libraries/SgSDK/core/SgCollisionTables.h"
#include "Libraries/SgSDK/core/SgCoreState.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStreamState.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgFltAnimationNode.h"
#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"
#include "Libraries/SgSDK/core/SgMath.h"
#include "Libraries/SgSDK/core/SgLODNode.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSortAdjustNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgSwitchNode.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/SgSDK/core/SgVertWeightsExtraData.h"
#include "Libraries/SgSDK/geometry/SgLines.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/geometry/SgSkinPartition.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/geometry/SgTriangles.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/geometry/SgSkinPartition.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgBltSource.h"
#include "Libraries/SgSDK/render/SgCamera.h"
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
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"

namespace {

// The classes that scene files may name; abstract classes are not entered.
void RegisterLoaders() {
    SgStream::RegisterLoader(SgExtraData::ms_RTTI.GetName(), &SgExtraData::CreateObject);
    SgStream::RegisterLoader(SgNode::ms_RTTI.GetName(), &SgNode::CreateObject);
    SgStream::RegisterLoader(SgSwitchNode::ms_RTTI.GetName(), &SgSwitchNode::CreateObject);
    SgStream::RegisterLoader(SgLODNode::ms_RTTI.GetName(), &SgLODNode::CreateObject);
    SgStream::RegisterLoader(SgFltAnimationNode::ms_RTTI.GetName(), &SgFltAnimationNode::CreateObject);
    SgStream::RegisterLoader(SgBillboardNode::ms_RTTI.GetName(), &SgBillboardNode::CreateObject);
    SgStream::RegisterLoader(SgSortAdjustNode::ms_RTTI.GetName(), &SgSortAdjustNode::CreateObject);
    SgStream::RegisterLoader(SgAmbientLight::ms_RTTI.GetName(), &SgAmbientLight::CreateObject);
    SgStream::RegisterLoader(SgDirectionalLight::ms_RTTI.GetName(), &SgDirectionalLight::CreateObject);
    SgStream::RegisterLoader(SgPointLight::ms_RTTI.GetName(), &SgPointLight::CreateObject);
    SgStream::RegisterLoader(SgSpotLight::ms_RTTI.GetName(), &SgSpotLight::CreateObject);
    SgStream::RegisterLoader(SgPalette::ms_RTTI.GetName(), &SgPalette::CreateObject);
    SgStream::RegisterLoader(SgPixelData::ms_RTTI.GetName(), &SgPixelData::CreateObject);
    SgStream::SetOldFileUpdate(&SgAVObject::UpdateOldFileObject);
    SgStream::SetHeldLinkCheck(&SgSkinInstance::PlainLinksAreHeld);
    SgStream::RegisterLoader(SgStringExtraData::ms_RTTI.GetName(), &SgStringExtraData::CreateObject);
    SgStream::RegisterLoader(SgVertWeightsExtraData::ms_RTTI.GetName(), &SgVertWeightsExtraData::CreateObject);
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
    SgStream::RegisterLoader(SgScreenPolygon::ms_RTTI.GetName(), &SgScreenPolygon::CreateObject);
    SgStream::RegisterLoader(SgSkinInstance::ms_RTTI.GetName(), &SgSkinInstance::CreateObject);
    SgStream::RegisterLoader(SgSkinData::ms_RTTI.GetName(), &SgSkinData::CreateObject);
    SgStream::RegisterLoader(SgSkinPartition::ms_RTTI.GetName(), &SgSkinPartition::CreateObject);
    SgStream::RegisterLoader(SgScreenTexture::ms_RTTI.GetName(), &SgScreenTexture::CreateObject);
    SgStream::RegisterLoader(SgBltSource::ms_RTTI.GetName(), &SgBltSource::CreateObject);
    SgStream::RegisterLoader(SgTextureEffect::ms_RTTI.GetName(), &SgTextureEffect::CreateObject);
    SgStream::RegisterLoader(SgTriShape::ms_RTTI.GetName(), &SgTriShape::CreateObject);
    SgStream::RegisterLoader(SgTriShapeData::ms_RTTI.GetName(), &SgTriShapeData::CreateObject);
    SgStream::RegisterLoader(SgTriShapeDynamicData::ms_RTTI.GetName(), &SgTriShapeDynamicData::CreateObject);
    SgStream::RegisterLoader(SgTriangles::ms_RTTI.GetName(), &SgTriangles::CreateObject);
    SgStream::RegisterLoader(SgTrianglesData::ms_RTTI.GetName(), &SgTrianglesData::CreateObject);
    SgStream::RegisterLoader(SgTriStrip::ms_RTTI.GetName(), &SgTriStrip::CreateObject);
    SgStream::RegisterLoader(SgTriStripData::ms_RTTI.GetName(), &SgTriStripData::CreateObject);
    SgStream::RegisterLoader(SgTriStrips::ms_RTTI.GetName(), &SgTriStrips::CreateObject);
    SgStream::RegisterLoader(SgTriStripsData::ms_RTTI.GetName(), &SgTriStripsData::CreateObject);
    SgStream::RegisterLoader(SgLines::ms_RTTI.GetName(), &SgLines::CreateObject);
    SgStream::RegisterLoader(SgLinesData::ms_RTTI.GetName(), &SgLinesData::CreateObject);
    SgStream::RegisterLoader(SgSkinInstance::ms_RTTI.GetName(), &SgSkinInstance::CreateObject);
    SgStream::RegisterLoader(SgSkinData::ms_RTTI.GetName(), &SgSkinData::CreateObject);
    SgStream::RegisterLoader(SgSkinPartition::ms_RTTI.GetName(), &SgSkinPartition::CreateObject);
    SgStream::RegisterLoader(SgScreenTexture::ms_RTTI.GetName(), &SgScreenTexture::CreateObject);
    SgStream::RegisterLoader(SgBltSource::ms_RTTI.GetName(), &SgBltSource::CreateObject);
    SgStream::RegisterLoader(SgTextureEffect::ms_RTTI.GetName(), &SgTextureEffect::CreateObject);
}

// The key kinds that the records of the classes above and of the application rely on. The results
// only say whether this call was the first.
void RegisterKeyTypes() {
    RegisterPosKeyType();
    RegisterFloatKeyType();
    RegisterColorKeyType();
    RegisterRotKeyType();
}

}  // namespace

void SgEngineStartup() {
    SgMathStartup();
    RegisterLoaders();
    RegisterKeyTypes();
    SgPropertyState::CreateDefaultProperties();
    SgImageConverter::Startup();
}

void SgEngineResetForTests() {
    // What holds engine objects goes first, so that the objects die while their tables still
    // exist; then every holder goes back to a fresh run's state and the start-up's tables return.
    SgStreamState::ResetForTests();
    SgGeometryState::ResetForTests();
    SgCameraState::ResetForTests();
    SgRenderStateGlobals::ResetForTests();
    SgTextureGlobals::ResetForTests();
    SgTextureQuality::ResetForTests();
    SgTimeController::ResetForTests();
    SgSceneState::ResetForTests();
    SgCoreState::ResetForTests();
    SgCollisionTables::ResetForTests();
    SgSystemState::ResetForTests();
    ResetKeyTypeRegistrationsForTests();
    SgMathResetForTests();
    SgMathStartup();
    RegisterLoaders();
    RegisterKeyTypes();
    SgPropertyState::CreateDefaultProperties();
}

void SgEngineShutdown() {
    SgFadeProperty::ReleaseFadedState();
    SgImageConverter::Shutdown();
    SgPropertyState::ReleaseDefaultProperties();
    SgTextureQuality::ReleaseLevels();
    SgStream::FreeTables();
    SgSystemShutdown();
}
