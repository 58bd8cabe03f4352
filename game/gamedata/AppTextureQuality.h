#pragma once
// The game's names for the engine's texture-quality stack and rule (SgTextureQuality) and for the
// renderer's texture questions (SgDX7TextureHooks): one implementation, which the application
// installs at start-up.

// Returns the level that was current (0 on an empty stack).
int PushTextureQuality(int iLevel);
void PopTextureQuality();
int GetTextureQuality();
// The divisor of both sides of a texture of this size.
unsigned int GetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight);
bool IsTextureQualityOverrideLow();
bool IsTextureQualityOverrideNormal();
// Sides above 4096.
bool IsTextureTooLarge(unsigned int uiWidth, unsigned int uiHeight);
// Extra mipmap levels to drop: none.
unsigned int GetTextureLevelSkip(unsigned int uiWidth, unsigned int uiHeight);
