/*
 * Forwards each call unchanged to the engine's texture-quality stack (SgTextureQuality) or to the
 * default size checks of SgDX7TextureHooks, with no state or logic of its own.
 */
#include "game/gamedata/AppTextureQuality.h"

#include "Libraries/SgSDK/dx7/SgDX7TextureHooks.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"

// Pair each push with a PopTextureQuality so that the earlier level is current again.
int PushTextureQuality(int iLevel) { return SgTextureQuality::PushTextureQuality(iLevel); }

void PopTextureQuality() { SgTextureQuality::PopTextureQuality(); }

int GetTextureQuality() { return SgTextureQuality::GetTextureQuality(); }

unsigned int GetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight) {
    return SgTextureQuality::ApplicationGetTextureReductionFactor(uiWidth, uiHeight);
}

bool IsTextureQualityOverrideLow() { return SgTextureQuality::IsTextureQualityOverrideLow(); }

bool IsTextureQualityOverrideNormal() { return SgTextureQuality::IsTextureQualityOverrideNormal(); }

bool IsTextureTooLarge(unsigned int uiWidth, unsigned int uiHeight) {
    return SgDX7TextureHooks::DefaultIsTextureOverMaximumSize(uiWidth, uiHeight);
}

unsigned int GetTextureLevelSkip(unsigned int uiWidth, unsigned int uiHeight) {
    return SgDX7TextureHooks::DefaultGetTextureExtraSkipLevels(uiWidth, uiHeight);
}
