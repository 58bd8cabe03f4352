/*
 * Chooses the texture reduction divisor and keeps the state behind it in SgTextureGlobals. That
 * state is the installed function pointer, the INI name, the two cached override flags and a
 * growable stack of quality levels. GetTextureReductionFactor calls the installed function or
 * falls back to the engine's rule, and both rules end in ComputeReductionFactor. The application's
 * rule reads the overrides lazily, once after each SetApplicationIni, and takes its level from the
 * top of the stack that loaders push and pop.
 */
#include "Libraries/SgSDK/render/SgTextureQuality.h"

#include <algorithm>

#include "Libraries/SgSDK/render/SgTexture.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskMem.h"

unsigned int SgTextureQuality::GetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight) {
    const ReductionFactorFunction pfnFunction = SgTextureGlobals::Get().m_pfnReductionFactor;
    // The pointer is read on every call, so an Install takes effect for the next texture.
    return pfnFunction ? pfnFunction(uiWidth, uiHeight) : DefaultGetTextureReductionFactor(uiWidth, uiHeight);
}

void SgTextureQuality::Install(ReductionFactorFunction pfnFunction) {
    SgTextureGlobals::Get().m_pfnReductionFactor = pfnFunction;
}

unsigned int SgTextureQuality::DefaultGetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight) {
    // With the overrides off the factor stays 1 and only the side cap acts. Example: 1024 x 512
    // gives 1024 / 1 > 256, so the factor becomes 1024 >> 8 = 4.
    return ComputeReductionFactor(uiWidth, uiHeight, 0, false, false);
}

unsigned int SgTextureQuality::ComputeReductionFactor(unsigned int uiWidth, unsigned int uiHeight, int iLevel,
                                                      bool bOverrideNormal, bool bOverrideLow) {
    const unsigned int uiSmall = std::min(uiWidth, uiHeight);
    const unsigned int uiLarge = std::max(uiWidth, uiHeight);

    unsigned int uiFactor = 1;
    if (bOverrideNormal || bOverrideLow) {
        // The low override lowers the level by one but never below 0, so level 3 becomes 2. Levels
        // 3 and 4 share a table, while level 0, negative levels and levels above 4 keep the factor
        // 1.
        if (bOverrideLow && iLevel > 0) --iLevel;
        switch (iLevel) {
            case 1:
                uiFactor = uiSmall > 64 ? 2 : 1;
                break;
            case 2:
                uiFactor = uiSmall <= 32 ? 1 : uiSmall <= 64 ? 2 : 4;
                break;
            case 3:
            case 4:
                // Examples at level 2: a smaller side of 48 gives 2 and 128 gives 4. At level 3, a
                // smaller side of 128 gives 4 and 256 gives 8.
                uiFactor = uiSmall <= 8 ? 1 : uiSmall <= 32 ? 2 : uiSmall <= 128 ? 4 : 8;
                break;
            default:
                break;
        }
    }
    // The cap replaces the table's factor rather than multiplying it. Level 1 with 512 x 2048
    // gives 2, but 2048 / 2 = 1024 is above 256, so the result is 2048 >> 8 = 8. Level 2 with 128
    // x 1024 gives 4, and 1024 / 4 = 256 keeps it.
    if (uiLarge / uiFactor > MAX_REDUCED_SIDE) uiFactor = uiLarge >> 8;
    return uiFactor;
}

void SgTextureQuality::SetApplicationIni(const char* pcIniName) {
    SgTextureGlobals& kGlobals = SgTextureGlobals::Get();
    kGlobals.m_pcApplicationIni = pcIniName;
    // Clearing the flag makes the next override query read the new INI.
    kGlobals.m_bOverridesRead = false;
}

void SgTextureQuality::ReadOverrides() {
    SgTextureGlobals& kGlobals = SgTextureGlobals::Get();
    if (kGlobals.m_bOverridesRead) return;
    // The flag is set before the file is opened, so a missing name, file or section is not retried
    // and both overrides stay off.
    kGlobals.m_bOverridesRead = true;
    kGlobals.m_bOverrideNormal = false;
    kGlobals.m_bOverrideLow = false;
    if (!kGlobals.m_pcApplicationIni) return;
    CVeskIniFile* pkIni = CVeskIniFileSystem::Open(kGlobals.m_pcApplicationIni);
    // The section is added to the file when it is absent.
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("General") : nullptr;
    if (!pkSection) return;
    // The defaults are written into the file, so that it shows the keys when saved.
    kGlobals.m_bOverrideNormal = pkSection->GetStringOrAdd("OverrideTextureQualityNormal", "0").ToBool();
    kGlobals.m_bOverrideLow = pkSection->GetStringOrAdd("OverrideTextureQualityLow", "0").ToBool();
}

bool SgTextureQuality::IsTextureQualityOverrideNormal() {
    ReadOverrides();
    return SgTextureGlobals::Get().m_bOverrideNormal;
}

bool SgTextureQuality::IsTextureQualityOverrideLow() {
    ReadOverrides();
    return SgTextureGlobals::Get().m_bOverrideLow;
}

unsigned int SgTextureQuality::ApplicationGetTextureReductionFactor(unsigned int uiWidth, unsigned int uiHeight) {
    return ComputeReductionFactor(uiWidth, uiHeight, GetTextureQuality(), IsTextureQualityOverrideNormal(),
                                  IsTextureQualityOverrideLow());
}

int SgTextureQuality::PushTextureQuality(int iLevel) {
    SgTextureGlobals& kGlobals = SgTextureGlobals::Get();
    const int iPrevious = GetTextureQuality();
    // When the stack is full its capacity doubles from 1 (1, 2, 4 and so on), capped at
    // MAX_LEVELS, so 32768 grows to 65535 rather than 65536. At the cap, or when the allocation
    // fails, nothing is pushed and the current level is returned.
    if (kGlobals.m_uiQualityCount == kGlobals.m_uiQualityCapacity) {
        if (kGlobals.m_uiQualityCapacity >= MAX_LEVELS) return iPrevious;
        const unsigned int uiCapacity =
            std::min(MAX_LEVELS, kGlobals.m_uiQualityCount + std::max(kGlobals.m_uiQualityCount, 1u));
        int* piLevels = static_cast<int*>(VeskMem::Alloc(sizeof(int) * uiCapacity));
        if (!piLevels) return iPrevious;
        std::copy(kGlobals.m_piQualityLevels, kGlobals.m_piQualityLevels + kGlobals.m_uiQualityCount, piLevels);
        // The old block is freed with the size it was allocated with.
        if (kGlobals.m_piQualityLevels)
            VeskMem::Free(kGlobals.m_piQualityLevels, sizeof(int) * kGlobals.m_uiQualityCapacity);
        kGlobals.m_piQualityLevels = piLevels;
        kGlobals.m_uiQualityCapacity = uiCapacity;
    }
    kGlobals.m_piQualityLevels[kGlobals.m_uiQualityCount++] = iLevel;
    return iPrevious;
}

void SgTextureQuality::PopTextureQuality() {
    SgTextureGlobals& kGlobals = SgTextureGlobals::Get();
    // The buffer is kept for later pushes.
    if (kGlobals.m_uiQualityCount) --kGlobals.m_uiQualityCount;
}

int SgTextureQuality::GetTextureQuality() {
    const SgTextureGlobals& kGlobals = SgTextureGlobals::Get();
    // Once the last pushed level is popped, the level falls back to 0.
    return kGlobals.m_uiQualityCount ? kGlobals.m_piQualityLevels[kGlobals.m_uiQualityCount - 1] : 0;
}

void SgTextureQuality::ReleaseLevels() {
    SgTextureGlobals& kGlobals = SgTextureGlobals::Get();
    if (kGlobals.m_piQualityLevels)
        VeskMem::Free(kGlobals.m_piQualityLevels, sizeof(int) * kGlobals.m_uiQualityCapacity);
    // Count and capacity both return to 0, so a later push allocates a new buffer.
    kGlobals.m_piQualityLevels = nullptr;
    kGlobals.m_uiQualityCount = 0;
    kGlobals.m_uiQualityCapacity = 0;
}
