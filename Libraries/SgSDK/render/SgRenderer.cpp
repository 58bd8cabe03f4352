/*
 * Gives the base renderer's behaviour. Construction and destruction keep the renderer in the
 * renderer list, and most device queries are refusals or no-ops that a concrete renderer replaces.
 * Batching falls through to immediate drawing, deferred objects are drawn with their own states,
 * and a stack of render targets records which target is in force.
 */
#include "Libraries/SgSDK/render/SgRenderer.h"

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRendererList.h"

SG_IMPLEMENT_RTTI(SgRenderer, SgObject);

// Entering here means every list walk (purges, preparations) reaches the renderer from
// construction on.
SgRenderer::SgRenderer() { SgRendererList::Add(this); }

SgRenderer::~SgRenderer() {
    // Leaves the list first, so no purge or prepare walk reaches this renderer while its members
    // are being let go.
    SgRendererList::Remove(this);
    m_kRenderTargets.Clear(true);
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
    m_spAccumulator = nullptr;
}

void SgRenderer::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

// The base reports every state as one it cannot show, through the single unsupported bit.
unsigned int SgRenderer::CheckRenderStates(SgPropertyState*, SgDynamicEffectState*) {
    return UNSUPPORTED_RENDER_STATES;
}

bool SgRenderer::GetStateOption() const { return false; }

bool SgRenderer::SetStateOption(bool) { return false; }

// Accepts only plain depth buffering: UseWBuffer(false) gives true and UseWBuffer(true) gives
// false.
bool SgRenderer::UseWBuffer(bool bWBuffer) { return !bWBuffer; }

void SgRenderer::SetDepthClear(float) {}

void SgRenderer::SetStencilClear(unsigned int) {}

float SgRenderer::GetMaxFogValue() const { return 1.0f; }

void SgRenderer::SetMaxFogValue(float) {}

bool SgRenderer::GetTextureMemory(unsigned int&, unsigned int&) { return false; }

bool SgRenderer::GetTextureStatistics(unsigned int&, unsigned int&, unsigned int&, unsigned int&, unsigned int&,
                                      unsigned int&) {
    return false;
}

int SgRenderer::GetTextureManagerFlags() const { return 0; }

bool SgRenderer::SetTextureManagerOptions(unsigned int, unsigned int, unsigned int, unsigned int, unsigned int) {
    return false;
}

// The output is always written, as 0, so callers never read an unset value.
void SgRenderer::GetTextureManagerOption(unsigned int& ruiValue) { ruiValue = 0; }

void SgRenderer::SetBatchState(SgPropertyState* pkProperties, SgDynamicEffectState* pkEffects) {
    SetCurrentPropertyState(pkProperties);
    SetCurrentEffectState(pkEffects);
}

void SgRenderer::FlushBatch() {}

void SgRenderer::BatchTriShape(SgTriShapeData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                               const SgBound& kWorldBound) {
    // Drawing at once is why the base FlushBatch has nothing left to do.
    RenderTriShape(pkData, pkSkin, kWorld, kWorldBound);
}

void SgRenderer::BatchTriStrips(SgTriStripsData* pkData, SgSkinInstance* pkSkin, const SgTransform& kWorld,
                                const SgBound& kWorldBound) {
    RenderTriStrips(pkData, pkSkin, kWorld, kWorldBound);
}

bool SgRenderer::BeginFrame() { return true; }

bool SgRenderer::EndFrame() { return true; }

bool SgRenderer::IsCullPlaneMaskUsed() const { return true; }

void SgRenderer::PurgeGeometryData(SgGeometryData*) {}

void SgRenderer::PurgeMaterial(SgMaterialProperty*) {}

void SgRenderer::PurgeEffect(SgDynamicEffect*) {}

void SgRenderer::ReleaseScreenTexture(SgScreenTexture*) {}

void SgRenderer::PurgeSkinPartition(SgSkinPartition*) {}

void SgRenderer::PurgeSkinInstance(SgSkinInstance*) {}

void SgRenderer::PurgeScreenPolygon(SgScreenPolygon*) {}

bool SgRenderer::PrepareSourceCubeMap(SgSourceCubeMap*) { return false; }

bool SgRenderer::PrepareRenderedCubeMap(SgRenderedCubeMap*) { return false; }

bool SgRenderer::PrepareBltSource(SgBltSource*) { return true; }

void SgRenderer::SetAccumulator(SgAccumulator* pkAccumulator) { m_spAccumulator = pkAccumulator; }

void SgRenderer::SetCurrentPropertyState(SgPropertyState* pkState) { m_spPropertyState = pkState; }

void SgRenderer::SetCurrentEffectState(SgDynamicEffectState* pkState) { m_spEffectState = pkState; }

void SgRenderer::RenderDeferredObject(SgCamera* pkCamera, SgAVObject* pkObject) {
    if (!pkObject) return;
    // The local pointer keeps the accumulator alive while the member is null, so an OnVisible that
    // reaches for the accumulator finds none and draws instead of deferring again.
    const SgPointer<SgAccumulator> spAccumulator = m_spAccumulator;
    m_spAccumulator = nullptr;
    const SgPointer<SgDynamicEffectState> spEffectState = m_spEffectState;
    const SgPointer<SgPropertyState> spPropertyState = m_spPropertyState;
    // The object's own states replace the current ones only for the duration of its draw.
    m_spEffectState = pkObject->GetEffectState();
    m_spPropertyState = pkObject->GetPropertyState();

    pkObject->OnVisible(pkCamera);

    // Restored from the saved pointers, whatever OnVisible set in between.
    m_spPropertyState = spPropertyState;
    m_spEffectState = spEffectState;
    m_spAccumulator = spAccumulator;
}

bool SgRenderer::PushRenderTarget(SgRenderedTexture* pkTarget) {
    // Without room on the stack the target is not switched either, so the stack keeps naming the
    // target in force.
    if (!m_kRenderTargets.Add(pkTarget)) return false;
    // The texture stays pushed even when SetRenderTarget refuses it (for example while a frame is
    // open), so each push still needs a matching pop.
    return SetRenderTarget(pkTarget);
}

SgRenderedTexture* SgRenderer::PopRenderTarget() {
    const int iCount = m_kRenderTargets.GetCount();
    if (iCount == 0) return nullptr;
    SgRenderedTexture* pkPopped = m_kRenderTargets[iCount - 1];
    m_kRenderTargets.RemoveAt(iCount - 1);
    // Re-targets the new top, or the back buffer when the stack empties. With A then B pushed,
    // popping B re-targets A and popping A re-targets the back buffer. SetRenderTarget's result is
    // not checked.
    SetRenderTarget(GetCurrentRenderTarget());
    return pkPopped;
}

SgRenderedTexture* SgRenderer::GetCurrentRenderTarget() const {
    const int iCount = m_kRenderTargets.GetCount();
    // The last element is the top of the stack.
    return iCount > 0 ? m_kRenderTargets[iCount - 1] : nullptr;
}
