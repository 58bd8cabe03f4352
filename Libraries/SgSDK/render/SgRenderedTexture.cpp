/*
 * Makes render-target textures. Create checks the renderer and both sides, builds the texture with
 * the given load options and has the renderer make its device target, giving null on any failure.
 */
#include "Libraries/SgSDK/render/SgRenderedTexture.h"

#include "Libraries/SgSDK/render/SgRenderer.h"

SG_IMPLEMENT_RTTI(SgRenderedTexture, SgTexture);
SG_IMPLEMENT_RTTI(SgRenderedCubeMap, SgRenderedTexture);

namespace {
// Default-built options kept at namespace scope, so the reference that
// GetRenderedDefaultLoadOptions returns stays valid for the whole run.
constexpr SgTexture::LoadOptions s_kRenderedDefaultOptions;

// x & (x-1) clears the lowest set bit, so it is zero only when a single bit is set: 256 & 255 = 0
// passes, while 384 & 383 = 256 fails. The leading test rejects 0.
bool IsPowerOfTwoSize(unsigned int uiValue) { return uiValue && !(uiValue & (uiValue - 1)); }
}  // namespace

SgRenderedTexture::SgRenderedTexture(unsigned int uiWidth, unsigned int uiHeight, const LoadOptions& kOptions)
    : SgTexture(kOptions), m_uiWidth(uiWidth), m_uiHeight(uiHeight) {}

const SgTexture::LoadOptions& SgRenderedTexture::GetRenderedDefaultLoadOptions() { return s_kRenderedDefaultOptions; }

SgRenderedTexture* SgRenderedTexture::Create(unsigned int uiWidth, unsigned int uiHeight, SgRenderer* pkRenderer,
                                             const LoadOptions& kOptions) {
    if (!pkRenderer || !IsPowerOfTwoSize(uiWidth) || !IsPowerOfTwoSize(uiHeight)) return nullptr;
    SgRenderedTexture* pkTexture = new SgRenderedTexture(uiWidth, uiHeight, kOptions);
    if (!pkTexture) return nullptr;
    if (!pkRenderer->PrepareRenderedTexture(pkTexture)) {
        // Destroyed unless the renderer kept a reference of its own.
        const SgPointer<SgRenderedTexture> spDropped = pkTexture;
        return nullptr;
    }
    return pkTexture;
}
