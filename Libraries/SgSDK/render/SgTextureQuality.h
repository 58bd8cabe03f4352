#pragma once
// How far in-memory textures are scaled down. The engine asks the application for a divisor of
// both sides; the engine's own rule, used until the application installs its function, only
// brings sides above 256 down to 256.
//
// The application's rule is also built here, ready to be installed: a divisor by the current
// level of a texture-quality stack, applied when either of the overrides "OverrideTextureQualityNormal"
// or "OverrideTextureQualityLow" of section "General" of the application INI is on.
class SgTextureQuality {
public:
    using ReductionFactorFunction = unsigned int (*)(unsigned int uiWidth, unsigned int uiHeight);

    SgTextureQuality() = delete;

    // The divisor for an image of this level-0 size, through the installed function.
    static unsigned int GetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight);
    // Null goes back to the engine's rule.
    static void Install(ReductionFactorFunction pfnFunction);
    static void ResetForTests() { Install(nullptr); }
    // The engine's rule: both overrides off.
    static unsigned int DefaultGetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight);

    // The table: with both overrides off the divisor is 1; otherwise it is chosen by the level
    // (lowered by one when the low override is on) and the smaller side. Last, a larger side that
    // the divisor leaves above 256 gives that side / 256 instead.
    static unsigned int ComputeReductionFactor(unsigned int uiWidth, unsigned int uiHeight, int iLevel,
                                               bool bOverrideNormal, bool bOverrideLow);

    // ---- The application's rule.

    // The INI (by name, through the INI cache) that holds the overrides; the name is kept, not
    // copied. The overrides are read once, on the first call of the application's rule after it.
    static void SetApplicationIni(const char* pcIniName);
    // The application's function to install: the table over the current level and the overrides.
    static unsigned int ApplicationGetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight);
    static bool IsTextureQualityOverrideNormal();
    static bool IsTextureQualityOverrideLow();

    // The texture-quality stack: loaders push a level (0 to 4) for the models they load next.
    // Push returns the level that was current; a full stack (65,535 levels) keeps its top.
    static int PushTextureQuality(int iLevel);
    // Nothing on an empty stack.
    static void PopTextureQuality();
    // The top level, 0 when the stack is empty.
    static int GetTextureQuality();
    // Frees the stack, at shutdown.
    static void ReleaseLevels();

    // The largest side the image may have.
    static constexpr unsigned int MAX_REDUCED_SIDE = 256;
    static constexpr unsigned int MAX_LEVELS = 65535;

private:
    static void ReadOverrides();
};
