/*
 * Reads the colour and texture-tile lists that effect particles choose from, and moves a
 * particle's choice among them over time. Each jitter settings class fills its list from an INI
 * section and falls back to one default entry. A jitter state holds shared settings and picks its
 * start entry in Init. The inline Update hands non-fixed modes to UpdateChanging, which steps the
 * index by the mode once per period. An index outside the lists falls back to the first entry, or
 * to white and the whole texture when there is none.
 */
#include "game/effects/CEffectJitter.h"

#include <cstdio>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/effects/EffectRandom.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgSceneUtil.h"

namespace {

// Keys "<base>", then "<base>0" up to "<base>99"; a missing key is a miss and the eleventh miss
// ends the list. The callback gets the suffix ("" or the number) of every key found.
constexpr int kJitterKeyNumbers = 100;
// Misses count in total, not in a row. Example: with only StartColor0 to StartColor4 present, the
// base key plus 5 to 14 make eleven misses, so the scan stops at 14 and a StartColor20 is never
// read.
constexpr int kJitterKeyMisses = 11;

template <class F>
void ForEachJitterKey(const CVeskIniSection* pkSection, const char* pcBase, F&& fFound) {
    if (!pkSection) return;
    int iMisses = 0;
    char acKey[64];
    // i = -1 stands for the bare base key with an empty suffix.
    for (int i = -1; i < kJitterKeyNumbers; ++i) {
        char acSuffix[16] = "";
        if (i >= 0) std::snprintf(acSuffix, sizeof(acSuffix), "%d", i);
        std::snprintf(acKey, sizeof(acKey), "%s%s", pcBase, acSuffix);
        if (!pkSection->FindEntry(acKey)) {
            if (++iMisses >= kJitterKeyMisses) return;
            continue;
        }
        fFound(acSuffix);
    }
}

}  // namespace

void CEffectColorJitter::Read(const CVeskIniSection* pkSection) {
    SetMode(VeskIniSectionGetInt(pkSection, "ColorJitter", m_iMode));
    m_fMinPeriod = VeskIniSectionGetFloat(pkSection, "MinColorJitterTime", m_fMinPeriod);
    m_fMaxPeriod = VeskIniSectionGetFloat(pkSection, "MaxColorJitterTime", m_fMaxPeriod);
    const float fEndAlpha = VeskIniSectionGetFloat(pkSection, "EndColorAlpha", 0.0f);
    m_kStartColors.Clear(false);
    m_kEndColors.Clear(false);
    // Start and end colours are always added together, so both lists keep the same length and
    // GetColor can index them alike.
    ForEachJitterKey(pkSection, "StartColor", [&](const char* pcSuffix) {
        char acKey[64];
        std::snprintf(acKey, sizeof(acKey), "StartColor%s", pcSuffix);
        const SgColorA kStart = ParseColorA(VeskIniSectionGetString(pkSection, acKey, "").GetText(), 0);
        std::snprintf(acKey, sizeof(acKey), "EndColor%s", pcSuffix);
        // Example: StartColor3 found, no EndColor3, EndColorAlpha 0.5: the end is the start's
        // colour at alpha 0.5.
        SgColorA kEnd(kStart.r, kStart.g, kStart.b, fEndAlpha);
        if (pkSection->FindEntry(acKey)) kEnd = ParseColorA(VeskIniSectionGetString(pkSection, acKey, "").GetText(), 0);
        m_kStartColors.Add(kStart);
        m_kEndColors.Add(kEnd);
    });
    // A section without any start colour still leaves one pair, so the entry count is never 0
    // after Read.
    if (m_kStartColors.IsEmpty()) {
        m_kStartColors.Add(SgColorA(1, 1, 1, 1));
        m_kEndColors.Add(SgColorA(1, 1, 1, 0));
    }
}

void CEffectColorJitter::MakeDefault() {
    m_iMode = MODE_FIXED;
    m_fMinPeriod = m_fMaxPeriod = 0.0f;
    m_kStartColors.Clear(false);
    m_kEndColors.Clear(false);
    m_kStartColors.Add(SgColorA(1, 1, 1, 1));
    m_kEndColors.Add(SgColorA(1, 1, 1, 0));
}

CEffectTextureRect CEffectTextureJitter::WholeTexture() {
    CEffectTextureRect kRect;
    kRect.m_akUV[0] = SgPoint2(0, 1);
    kRect.m_akUV[1] = SgPoint2(1, 1);
    kRect.m_akUV[2] = SgPoint2(0, 0);
    kRect.m_akUV[3] = SgPoint2(1, 0);
    return kRect;
}

void CEffectTextureJitter::Read(const CVeskIniSection* pkSection) {
    SetMode(VeskIniSectionGetInt(pkSection, "TextureJitter", m_iMode));
    m_fMinPeriod = VeskIniSectionGetFloat(pkSection, "MinTextureJitterTime", m_fMinPeriod);
    m_fMaxPeriod = VeskIniSectionGetFloat(pkSection, "MaxTextureJitterTime", m_fMaxPeriod);
    const float fMarginX = VeskIniSectionGetFloat(pkSection, "UVMarginX", 0.05f);
    const float fMarginY = VeskIniSectionGetFloat(pkSection, "UVMarginY", 0.05f);
    // The tile counts are read as floats; only their whole part counts.
    const float fTilesXRead = VeskIniSectionGetFloat(pkSection, "UVTilesX", 1.0f);
    const float fTilesYRead = VeskIniSectionGetFloat(pkSection, "UVTilesY", 1.0f);
    const float fMinX = VeskIniSectionGetFloat(pkSection, "UVMinX", 0.0f);
    const float fMaxX = VeskIniSectionGetFloat(pkSection, "UVMaxX", 1.0f);
    const float fMinY = VeskIniSectionGetFloat(pkSection, "UVMinY", 0.0f);
    const float fMaxY = VeskIniSectionGetFloat(pkSection, "UVMaxY", 1.0f);
    // A sheet of more tiles than a list can hold is cut to what fits; a larger count would come
    // from a broken file anyway.
    constexpr float kMostTiles = 256.0f;
    // Example: UVTilesX 2.7 gives 2 columns; 0.5 gives 0 and so the whole-texture fallback; 1000
    // gives 256.
    const int iTilesX = fTilesXRead >= 1.0f ? static_cast<int>(fTilesXRead < kMostTiles ? fTilesXRead : kMostTiles) : 0;
    const int iTilesY = fTilesYRead >= 1.0f ? static_cast<int>(fTilesYRead < kMostTiles ? fTilesYRead : kMostTiles) : 0;
    m_kRects.Clear(false);
    if (iTilesX > 0 && iTilesY > 0) {
        // Each tile is the span minus one margin more than the tile count, divided by that count.
        // Example: range 0 to 1, margin 0.05, 2 tiles: (1 - 3 * 0.05) / 2 = 0.425, with tiles
        // starting at 0.05 and 0.525 and the last ending at 0.95.
        const float fWidth = (fMaxX - fMinX - static_cast<float>(iTilesX + 1) * fMarginX) / static_cast<float>(iTilesX);
        const float fHeight = (fMaxY - fMinY - static_cast<float>(iTilesY + 1) * fMarginY) / static_cast<float>(iTilesY);
        // Columns are outer and rows inner, so the tile in column i, row j lands at index i *
        // iTilesY + j.
        for (int i = 0; i < iTilesX; ++i) {
            for (int j = 0; j < iTilesY; ++j) {
                const float fU0 = fMinX + fMarginX + static_cast<float>(i) * (fMarginX + fWidth);
                const float fV0 = fMinY + fMarginY + static_cast<float>(j) * (fMarginY + fHeight);
                CEffectTextureRect kRect;
                kRect.m_akUV[0] = SgPoint2(fU0, fV0);
                kRect.m_akUV[1] = SgPoint2(fU0 + fWidth, fV0);
                kRect.m_akUV[2] = SgPoint2(fU0, fV0 + fHeight);
                kRect.m_akUV[3] = SgPoint2(fU0 + fWidth, fV0 + fHeight);
                m_kRects.Add(kRect);
            }
        }
    }
    if (m_kRects.IsEmpty()) m_kRects.Add(WholeTexture());
}

void CEffectTextureJitter::MakeDefault() {
    m_iMode = MODE_FIXED;
    m_fMinPeriod = m_fMaxPeriod = 0.0f;
    m_kRects.Clear(false);
    m_kRects.Add(WholeTexture());
}

void CEffectJitterState::Init() {
    const CEffectJitter* pkSettings = m_spSettings.Get();
    // Each particle draws its own period, so particles with the same settings change out of step.
    m_fPeriod = pkSettings ? EffectUniform(pkSettings->m_fMinPeriod, pkSettings->m_fMaxPeriod) : 0.0f;
    // The timer starts full, so the first change comes one period after Init.
    m_fTimer = m_fPeriod;
    const int iCount = pkSettings ? pkSettings->GetEntryCount() : 0;
    // Fewer than two entries always start at 0, which also keeps the modulo away from a count of
    // 0.
    m_sIndex = static_cast<int16_t>(iCount < 2 ? 0 : CVeskRandom::Shared().Next() % iCount);
    m_bForward = (CVeskRandom::Shared().Next() & 1) != 0;
}

void CEffectJitterState::UpdateChanging(const CVeskGameFrameInfo& kInfo) {
    // The settings are dereferenced without a check here; the inline Update only calls this when
    // they exist.
    const CEffectJitter* pkSettings = m_spSettings.Get();
    // Several owners of one state may call Update in the same frame; this time check moves the
    // state only once per frame time.
    if (kInfo.m_fTime == m_fLastUpdateTime) return;
    m_fLastUpdateTime = kInfo.m_fTime;
    m_fTimer -= kInfo.m_fFrameStep;
    if (m_fTimer >= 0.0f) return;
    // The timer restarts at the full period, and the overshoot below zero is dropped.
    m_fTimer = m_fPeriod;
    const int iCount = pkSettings->GetEntryCount();
    int iIndex = m_sIndex;
    if (pkSettings->m_iMode == CEffectJitter::MODE_RANDOM) {
        iIndex = iCount < 2 ? 0 : CVeskRandom::Shared().Next() % iCount;
    } else if (pkSettings->m_iMode == CEffectJitter::MODE_BACK_AND_FORTH) {
        // Back and forth over one entry has nowhere to go: it stays on it.
        if (iCount < 2) {
            iIndex = 0;
        } else if (m_bForward) {
            if (++iIndex >= iCount) {
                iIndex = iCount - 2;
                m_bForward = false;
            }
        } else if (iIndex <= 0) {
            iIndex = 1;
            m_bForward = true;
        } else {
            --iIndex;
        }
    } else if (m_bForward) {
        iIndex = iIndex + 1 >= iCount ? 0 : iIndex + 1;
    } else {
        iIndex = iIndex <= 0 ? (iCount > 0 ? iCount - 1 : 0) : iIndex - 1;
    }
    m_sIndex = static_cast<int16_t>(iIndex);
}

SgColorA CEffectColorJitterState::GetColorOutside(float fAgeRatio) const {
    const CEffectColorJitter* pkJitter = GetColorJitter();
    // Reached for a missing jitter or an index outside the pairs; when pairs exist, the first one
    // is used.
    if (!pkJitter || pkJitter->GetEntryCount() == 0) return SgColorA(1, 1, 1, 1);
    return Blend(pkJitter->m_kStartColors[0], pkJitter->m_kEndColors[0], fAgeRatio);
}

const CEffectTextureRect& CEffectTextureJitterState::GetRectOutside() const {
    // A function-local static, because the result is returned by reference and must outlive the
    // call.
    static const CEffectTextureRect s_kWhole = CEffectTextureJitter::WholeTexture();
    const CEffectTextureJitter* pkJitter = GetTextureJitter();
    if (!pkJitter || pkJitter->GetEntryCount() == 0) return s_kWhole;
    return pkJitter->m_kRects[0];
}
