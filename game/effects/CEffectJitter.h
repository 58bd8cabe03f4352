#pragma once
// Effect particles take their colour from a list of colour pairs and their texture coordinates from
// a list of tiles of one texture sheet. Which entry a particle (or its trail) shows may stay fixed
// or change over time: at random, in a cycle or back and forth, each particle at a period of its
// own. The jitters are the shared lists read from a particle description; a jitter state is one
// particle's choice among them.
#include <cstdint>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCCopyAble.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameFrameInfo.h"

class CVeskIniSection;

// What both jitters share: how the entry changes and how often.
class CEffectJitter : public CVeskRC {
public:
    enum Mode { MODE_FIXED = 0, MODE_RANDOM = 1, MODE_CYCLE = 2, MODE_BACK_AND_FORTH = 3 };

    virtual int GetEntryCount() const = 0;
    // Values outside the known modes read as fixed.
    void SetMode(int iMode) { m_iMode = iMode >= MODE_FIXED && iMode <= MODE_BACK_AND_FORTH ? iMode : MODE_FIXED; }

    int m_iMode = MODE_FIXED;
    float m_fMinPeriod = 0.1f;
    float m_fMaxPeriod = 0.2f;
};

class CEffectColorJitter : public CEffectJitter {
public:
    // "ColorJitter", the periods, "EndColorAlpha" and the colour pairs ("StartColor", then
    // "StartColor0".."StartColor99" with the eleventh missing key ending the list; each with the
    // "EndColor" of the same suffix, else the start colour at EndColorAlpha). Colours above 1.001
    // are read as 0..255. Without any start colour one pair, white to transparent white.
    void Read(const CVeskIniSection* pkSection);
    // Mode fixed, periods 0, one pair white to transparent white: the colours of a description
    // without a colour section.
    void MakeDefault();

    int GetEntryCount() const override { return m_kStartColors.GetCount(); }

    CVeskArray<SgColorA> m_kStartColors;
    CVeskArray<SgColorA> m_kEndColors;
};

// One tile of a texture sheet: the texture coordinates of its corners in the order (u0, v0),
// (u1, v0), (u0, v1), (u1, v1).
struct CEffectTextureRect {
    SgPoint2 m_akUV[4];
};

class CEffectTextureJitter : public CEffectJitter {
public:
    // "TextureJitter", the periods and the tiles of the sheet ("UVMargin", "UVTiles", "UVMin",
    // "UVMax" in x and y): columns outer, rows inner. Fewer than one tile gives the whole texture.
    void Read(const CVeskIniSection* pkSection);
    // Mode fixed, periods 0, the whole texture as the one tile.
    void MakeDefault();

    int GetEntryCount() const override { return m_kRects.GetCount(); }
    // The whole texture, v running up the quad.
    static CEffectTextureRect WholeTexture();

    CVeskArray<CEffectTextureRect> m_kRects;
};

// One particle's choice among a jitter's entries. A state copies whole (index, timer, period,
// direction, in-use count and settings): a particle may inherit another's colour that way.
class CEffectJitterState : public CVeskRCCopyAble {
public:
    explicit CEffectJitterState(CEffectJitter* pkSettings) : m_spSettings(pkSettings) {}

    // A period between the settings' two, the timer full, a random start entry and direction.
    void Init();
    // Once per frame time, while in use: the timer runs down and, when it passes zero, the entry
    // moves on by the mode and the timer starts the same period again. A fixed entry only notes
    // the time, here in line: most particles have one.
    void Update(const CVeskGameFrameInfo& kInfo) {
        if (m_iInUse == 0 || !m_spSettings.Get()) return;
        if (m_spSettings->m_iMode == CEffectJitter::MODE_FIXED) {
            m_fLastUpdateTime = kInfo.m_fTime;
            return;
        }
        UpdateChanging(kInfo);
    }

    int GetIndex() const { return m_sIndex; }
    void SetIndex(int iIndex) { m_sIndex = static_cast<int16_t>(iIndex); }
    CEffectJitter* GetSettings() const { return m_spSettings.Get(); }

    float m_fLastUpdateTime = -1.0f;
    float m_fTimer = 0.0f;
    float m_fPeriod = 0.0f;
    int16_t m_sIndex = 0;
    bool m_bForward = true;
    // Raised by every owner that takes the state; a state nobody uses stands still.
    int m_iInUse = 0;

protected:
    CVeskRCPtr<CEffectJitter> m_spSettings;

private:
    void UpdateChanging(const CVeskGameFrameInfo& kInfo);
};

class CEffectColorJitterState : public CEffectJitterState {
public:
    explicit CEffectColorJitterState(CEffectColorJitter* pkSettings) : CEffectJitterState(pkSettings) {}
    CEffectColorJitter* GetColorJitter() const { return static_cast<CEffectColorJitter*>(m_spSettings.Get()); }
    // The colour at age ratio s of the current pair: (1 - s) start + s end. In line for the
    // quads of every particle; an index outside the pairs takes the first, none gives white.
    SgColorA GetColor(float fAgeRatio) const {
        const CEffectColorJitter* pkJitter = GetColorJitter();
        if (!pkJitter || m_sIndex < 0 || m_sIndex >= pkJitter->m_kStartColors.GetCount()) return GetColorOutside(fAgeRatio);
        return Blend(pkJitter->m_kStartColors[m_sIndex], pkJitter->m_kEndColors[m_sIndex], fAgeRatio);
    }

private:
    static SgColorA Blend(const SgColorA& kStart, const SgColorA& kEnd, float s) {
        return SgColorA((1 - s) * kStart.r + s * kEnd.r, (1 - s) * kStart.g + s * kEnd.g, (1 - s) * kStart.b + s * kEnd.b,
                        (1 - s) * kStart.a + s * kEnd.a);
    }
    SgColorA GetColorOutside(float fAgeRatio) const;
};

class CEffectTextureJitterState : public CEffectJitterState {
public:
    explicit CEffectTextureJitterState(CEffectTextureJitter* pkSettings) : CEffectJitterState(pkSettings) {}
    CEffectTextureJitter* GetTextureJitter() const { return static_cast<CEffectTextureJitter*>(m_spSettings.Get()); }
    // The current tile (the first for an index outside them); the whole texture when the settings
    // hold none.
    const CEffectTextureRect& GetRect() const {
        const CEffectTextureJitter* pkJitter = GetTextureJitter();
        if (!pkJitter || m_sIndex < 0 || m_sIndex >= pkJitter->m_kRects.GetCount()) return GetRectOutside();
        return pkJitter->m_kRects[m_sIndex];
    }

private:
    const CEffectTextureRect& GetRectOutside() const;
};
