/*
 * Answers the renderer's two texture questions through the functions stored in the shared state,
 * using the defaults where a slot is null. Install sets both slots together, so Reset or a null
 * argument brings a default back.
 */
#include "Libraries/SgSDK/dx7/SgDX7TextureHooks.h"

#include "Libraries/SgSDK/dx7/SgDX7State.h"

bool SgDX7TextureHooks::IsTextureOverMaximumSize(unsigned int uiWidth, unsigned int uiHeight) {
    const OverMaximumSizeFunction pfnFunction = SgDX7State::Get().m_pfnOverMaximumSize;
    return pfnFunction ? pfnFunction(uiWidth, uiHeight) : DefaultIsTextureOverMaximumSize(uiWidth, uiHeight);
}

unsigned int SgDX7TextureHooks::GetTextureExtraSkipLevels(unsigned int uiWidth, unsigned int uiHeight) {
    const ExtraSkipLevelsFunction pfnFunction = SgDX7State::Get().m_pfnExtraSkipLevels;
    return pfnFunction ? pfnFunction(uiWidth, uiHeight) : DefaultGetTextureExtraSkipLevels(uiWidth, uiHeight);
}

void SgDX7TextureHooks::Install(OverMaximumSizeFunction pfnOverMaximum, ExtraSkipLevelsFunction pfnExtraSkip) {
    SgDX7State::Get().m_pfnOverMaximumSize = pfnOverMaximum;
    SgDX7State::Get().m_pfnExtraSkipLevels = pfnExtraSkip;
}
