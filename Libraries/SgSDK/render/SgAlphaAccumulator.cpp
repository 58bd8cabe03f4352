/*
 * Defers objects whose current render state has alpha blending on. With sorting on, it still
 * refuses those whose property carries the no-sort hint. Accepted objects go to the cluster lists
 * through AddObject.
 */
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgAlphaAccumulator, SgClusterAccumulator);

SgAlphaAccumulator::SgAlphaAccumulator(bool bPointSort) : SgClusterAccumulator(bPointSort) {}

SgAlphaAccumulator::~SgAlphaAccumulator() = default;

SgObject* SgAlphaAccumulator::CreateObject() { return new SgAlphaAccumulator; }

SgObject* SgAlphaAccumulator::CreateClone() {
    // The clone always has point sorting off whatever the source has; only the sorting switch is
    // copied.
    SgAlphaAccumulator* pkClone = new SgAlphaAccumulator(false);
    if (!pkClone) return nullptr;
    RegisterClone(this, pkClone);
    pkClone->m_bSorting = m_bSorting;
    return pkClone;
}

bool SgAlphaAccumulator::RegisterObject(SgGeometry* pkObject) {
    // With no camera held, no pass is under way, so the object must draw at once.
    if (!m_pkCamera) return false;
    const SgRenderer* pkRenderer = m_pkCamera->GetRenderer();
    const SgPropertyState* pkState = pkRenderer ? pkRenderer->GetCurrentPropertyState() : nullptr;
    const SgAlphaProperty* pkAlpha = pkState ? pkState->GetAlpha() : nullptr;
    // A missing renderer, state or alpha property counts like blending off, and the object draws
    // at once.
    if (!pkAlpha || !pkAlpha->GetAlphaBlending()) return false;
    if (m_bSorting && pkAlpha->GetNoSorter()) return false;
    return AddObject(pkObject, pkAlpha);
}
