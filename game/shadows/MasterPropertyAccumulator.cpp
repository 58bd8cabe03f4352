/*
 * Builds one fixed property state and draws each accepted tri shape or tri strips immediately
 * under it, replacing the object's own properties and effects. The master state is made once in
 * the constructor, and a clone makes its own through the constructor.
 */
#include "game/shadows/MasterPropertyAccumulator.h"

#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"

SG_IMPLEMENT_RTTI(MasterPropertyAccumulator, SgAccumulator);

MasterPropertyAccumulator::MasterPropertyAccumulator() {
    m_spMasterState = new SgPropertyState;
    auto* pkVertexColor = new SgVertexColorProperty;
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_IGNORE);
    // Vertex colours are ignored, so only the material below sets the colour.
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    m_spMasterState->SetProperty(pkVertexColor);
    auto* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetAmbientColor(SgColor(0.5f, 0.5f, 0.5f));
    pkMaterial->SetDiffuseColor(SgColor(0.5f, 0.5f, 0.5f));
    pkMaterial->SetSpecularColor(SgColor(0.0f, 0.0f, 0.0f));
    // The 0.25 grey emittance and 0.25 alpha give the caster its single flat shade.
    pkMaterial->SetEmittance(SgColor(0.25f, 0.25f, 0.25f));
    pkMaterial->SetShineness(4.0f);
    pkMaterial->SetAlpha(0.25f);
    m_spMasterState->SetProperty(pkMaterial);
    auto* pkShade = new SgShadeProperty;
    pkShade->SetSmooth(false);
    m_spMasterState->SetProperty(pkShade);
}

MasterPropertyAccumulator::~MasterPropertyAccumulator() { m_spMasterState = nullptr; }

SgObject* MasterPropertyAccumulator::CreateClone() {
    auto* pkClone = new MasterPropertyAccumulator;
    RegisterClone(this, pkClone);
    return pkClone;
}

bool MasterPropertyAccumulator::RegisterObject(SgGeometry* pkObject) {
    SgRenderer* pkRenderer = m_pkCamera ? m_pkCamera->GetRenderer() : nullptr;
    // Without a camera or renderer the object is not drawn but is still reported as handled.
    if (!pkRenderer || !pkObject) return true;
    // The state is set again before every object, so no property or effect left by an earlier draw
    // applies.
    pkRenderer->SetCurrentPropertyState(m_spMasterState);
    pkRenderer->SetCurrentEffectState(nullptr);
    m_pkCamera->SetObjectCullPlaneMask(pkObject);
    // Pending controller updates are applied first so the object is drawn in its current pose.
    for (SgTimeController* pkController = pkObject->GetControllers(); pkController; pkController = pkController->GetNext()) {
        pkController->ApplyDeferredUpdate();
    }
    if (pkObject->IsKindOf(&SgTriShape::ms_RTTI)) {
        auto* pkShape = static_cast<SgTriShape*>(pkObject);
        pkRenderer->RenderTriShape(pkShape->GetTriShapeData(), pkShape->GetSkinInstance(), pkShape->GetWorldTransform(),
                                   pkShape->GetWorldBound());
    } else if (pkObject->IsKindOf(&SgTriStrips::ms_RTTI)) {
        auto* pkStrips = static_cast<SgTriStrips*>(pkObject);
        pkRenderer->RenderTriStrips(pkStrips->GetTriStripsData(), pkStrips->GetSkinInstance(), pkStrips->GetWorldTransform(),
                                    pkStrips->GetWorldBound());
    }
    // True for every kind, including the ones skipped above.
    return true;
}
