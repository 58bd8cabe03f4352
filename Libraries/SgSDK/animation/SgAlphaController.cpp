/*
 * Drives a material property's alpha from float keys. Each update checks that the target is a
 * material, then passes the shared time gate, then writes the looked-up value only when the lookup
 * succeeds. A clone gets the members that CopyMembers copies.
 */
#include "Libraries/SgSDK/animation/SgAlphaController.h"

#include "Libraries/SgSDK/animation/SgControllerTimeGate.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"

SG_IMPLEMENT_RTTI(SgAlphaController, SgFloatController);

SgAlphaController::~SgAlphaController() = default;

SgObject* SgAlphaController::CreateObject() { return new SgAlphaController; }

SgObject* SgAlphaController::CreateClone() {
    SgAlphaController* pkClone = new SgAlphaController;
    CopyMembers(pkClone);
    return pkClone;
}

void SgAlphaController::Update(float fTime) {
    SgMaterialProperty* pkMaterial = SgDynamicCast<SgMaterialProperty>(m_pTarget);
    // The material check comes first, so a controller on any other target never reaches the gate
    // and never moves its scaled time.
    if (!pkMaterial || !SgPassTimeGate(*this, fTime)) return;
    float fAlpha = 0.0f;
    if (LookupValue(fAlpha)) pkMaterial->SetAlpha(fAlpha);
}

bool SgAlphaController::IsTargetTypeValid() const { return SgDynamicCast<SgMaterialProperty>(m_pTarget) != nullptr; }
