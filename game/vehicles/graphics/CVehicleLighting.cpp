/*
 * Gives each car its own directional light, hung under the scene root and affecting only the car
 * node, that copies the level's first shadow sun. Settings come from the car's INI (a day or night
 * section on race levels, else Lighting) applied over night-time defaults. Each Update creates the
 * light on first use and samples the track colour under the car once it has moved far enough. It
 * turns that colour into a dimmer and, in track ambient mode, an ambient colour, and may fade
 * between the old and new values. CreateSun is a separate helper that builds a scene sun from an
 * INI section.
 */
#include "game/vehicles/graphics/CVehicleLighting.h"

#include <algorithm>
#include <cstdlib>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CVeskGameObjectSunType.h"
#include "shell/CVeskSgScene.h"

namespace {

// Uses the usual luma weights; example: (1,1,1) gives 1 and (0.5,0.5,0.5) gives 0.5.
float Luminance(const SgColor& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Exact float comparison, so any change in a sampled component counts as a new colour.
bool SameColour(const SgColor& a, const SgColor& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Three comma-separated numbers; false unless all three are there.
bool ParseColour(const char* pcText, SgColor& kOut) {
    // Example: "1, 0.5 ,0" parses, because strtof skips leading spaces and spaces before a comma
    // are skipped here; "1 1 1" fails for want of commas; text after the third number is ignored.
    float af[3];
    const char* pc = pcText;
    for (int i = 0; i < 3; ++i) {
        char* pcEnd = nullptr;
        af[i] = std::strtof(pc, &pcEnd);
        if (pcEnd == pc) return false;
        pc = pcEnd;
        while (*pc == ' ') ++pc;
        if (i < 2) {
            if (*pc != ',') return false;
            ++pc;
        }
    }
    kOut = SgColor(af[0], af[1], af[2]);
    return true;
}

SgPoint3 ReadPointOrAdd(CVeskIniSection* pkSection, const char* pcKey, const char* pcDefault) {
    SgColor k;
    // A stored value that does not parse falls back to the default text.
    if (!ParseColour(pkSection->GetStringOrAdd(pcKey, pcDefault).GetText(), k)) ParseColour(pcDefault, k);
    return SgPoint3(k.r, k.g, k.b);
}

SgNode* SceneRootOf(CVeskGameLevel* pkLevel) {
    CVeskSgScene* pkScene = pkLevel ? pkLevel->GetScene() : nullptr;
    return pkScene ? pkScene->GetRoot() : nullptr;
}

}  // namespace

CVehicleLighting::CVehicleLighting(SgNode* pkCarNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel)
    : m_spCarNode(pkCarNode), m_pkLevel(pkLevel) {
    ReadSettings(pkIni, pkLevel);
}

CVehicleLighting::~CVehicleLighting() {
    // The light is cut from the car and from its parent before the last handle goes.
    if (m_spLight) {
        m_spLight->DetachAllAffectedNodes();
        DetachFromParent(m_spLight);
    }
}

void CVehicleLighting::ReadSettings(CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    auto* pkRace = dynamic_cast<CRaceGameLevel*>(pkLevel);
    const CTimeOfDaySettings* pkTime = pkRace ? pkRace->GetTimeOfDaySettings() : nullptr;
    // Night defaults are set first so the INI overrides only the keys it names; by day the member
    // initialisers stand.
    const bool bNight = pkTime && pkTime->IsNightTimeForVehicleLighting();
    if (bNight) {
        m_fVertexColorMultiply = 1.5f;
        m_fDimmerMultiply = 1.5f;
        m_kFixedAmbient = SgColor(0, 0, 0);
        m_iAmbientMode = AMBIENT_SUN;
        m_bAmbientRangeInUse = true;
        m_fAmbientRangeFromMin = 0.1f;
        m_fAmbientRangeToMax = 0.3f;
        m_fDimmerFixed = 0.2f;
        m_fMaxDimmer = 0.8f;
        m_bQuadratic = true;
    }
    if (!pkIni) return;
    CVeskIniSection* pkSection = nullptr;
    // Only race levels look for the day or night section; any level falls back to Lighting, and
    // with neither section the defaults stay.
    if (pkRace) pkSection = pkIni->FindSection(bNight ? "LightingNightTime" : "LightingDayTime");
    if (!pkSection) pkSection = pkIni->FindSection("Lighting");
    if (!pkSection) return;
    m_fDimmerFixed = pkSection->GetFloat("dimmerfixed", m_fDimmerFixed);
    m_fMaxDimmer = pkSection->GetFloat("maxdimmer", m_fMaxDimmer);
    m_bQuadratic = pkSection->GetBool("isquadratic", m_bQuadratic);
    m_fFadeTime = pkSection->GetFloat("fadetime", m_fFadeTime);
    m_bAmbientRangeInUse = pkSection->GetBool("AmbientRangeInUse", m_bAmbientRangeInUse);
    m_fAmbientRangeFromMin = pkSection->GetFloat("AmbientRangeFromMin", m_fAmbientRangeFromMin);
    m_fAmbientRangeToMax = pkSection->GetFloat("AmbientRangeToMax", m_fAmbientRangeToMax);
    m_iAmbientMode = pkSection->GetInt("AmbientEnabled", m_iAmbientMode);
    // An ambient mode outside the AMBIENT_SUN to AMBIENT_FIXED range falls back to AMBIENT_SUN.
    if (m_iAmbientMode < AMBIENT_SUN || m_iAmbientMode > AMBIENT_FIXED) m_iAmbientMode = AMBIENT_SUN;
    m_fDimmerMultiply = pkSection->GetFloat("DimmerMultiply", m_fDimmerMultiply);
    m_fVertexColorMultiply = pkSection->GetFloat("VertexColorMultiply", m_fVertexColorMultiply);
    SgColor kColour;
    // A colour replaces the default only when the key exists and holds three numbers.
    if (pkSection->FindEntry("FixedAmbient") &&
        ParseColour(pkSection->GetString("FixedAmbient", "").GetText(), kColour))
        m_kFixedAmbient = kColour;
    if (pkSection->FindEntry("DarkestVertexColorRGB") &&
        ParseColour(pkSection->GetString("DarkestVertexColorRGB", "").GetText(), kColour)) {
        m_kDarkestColour = kColour;
        // Example: DarkestVertexColorRGB 0.1,0.1,0.1 makes the threshold 0.3, so any sample whose
        // components sum below 0.3 is replaced by that colour.
        m_fDarkestThreshold = kColour.r + kColour.g + kColour.b;
    }
}

float CVehicleLighting::DimmerOf(const SgColor& kColour) const {
    // Example with the night defaults (fixed 0.2, max 0.8, quadratic, multiply 1.5): luminance 0.5
    // gives a share of 0.25, so 0.2 + 0.25 * 0.6 = 0.35, which times 1.5 is 0.525, kept within 0
    // to 1.
    const float L = Luminance(kColour);
    const float fShare = m_bQuadratic ? L * L : L;
    return std::clamp(m_fDimmerMultiply * (m_fDimmerFixed + fShare * (m_fMaxDimmer - m_fDimmerFixed)), 0.0f, 1.0f);
}

bool CVehicleLighting::CreateLight() {
    // Without a scene root or car node no light is made, and Update tries again next frame.
    SgNode* pkRoot = SceneRootOf(m_pkLevel);
    if (!pkRoot || !m_spCarNode) return false;
    CVeskSgShadowRenderer* pkShadows = m_pkLevel->GetShadowRenderer();
    const SgLight* pkSun = pkShadows ? pkShadows->GetSunLight(0) : nullptr;
    m_spLight = new SgDirectionalLight;
    m_spLight->SetName("CarLight");
    // Without a shadow sun the light keeps its default rotation, dimmer and diffuse colour.
    if (pkSun) {
        m_spLight->SetRotate(pkSun->GetRotate());
        m_spLight->SetDimmer(pkSun->GetDimmer());
        m_spLight->SetDiffuseColor(pkSun->GetDiffuseColor());
    }
    switch (m_iAmbientMode) {
        case AMBIENT_SUN: m_spLight->SetAmbientColor(pkSun ? pkSun->GetAmbientColor() : SgColor(0, 0, 0)); break;
        case AMBIENT_FIXED: m_spLight->SetAmbientColor(m_kFixedAmbient); break;
        default: m_spLight->SetAmbientColor(SgColor(0, 0, 0)); break;
    }
    m_spLight->SetSpecularColor(SgColor(0, 0, 0));
    m_spLight->SetSwitch(true);
    // Clearing first and then attaching the car node leaves the car as the only node the light
    // affects.
    m_spLight->DetachAllAffectedNodes();
    m_spLight->AttachAffectedNode(m_spCarNode);
    pkRoot->AttachChild(m_spLight);
    m_spLight->Update(0.0f, false);
    m_spCarNode->UpdateEffects();
    // The ambient colour just set becomes the first fade origin, and the two flags make the next
    // sample apply its colour at once even if the car has not moved.
    m_kAppliedColour = m_spLight->GetAmbientColor();
    m_bFirstColourPending = true;
    m_bForceSample = true;
    return true;
}

void CVehicleLighting::Update(const CVeskGameObjectVizInfo* pkHint, const SgPoint3& kPosition,
                              const CVeskGameFrameInfo& kInfo) {
    if (!m_spLight && !CreateLight()) return;
    // Fading is advanced every frame it is on, independently of whether a sample was taken.
    if (m_bSampleColours || m_bForceSample) SampleColour(pkHint, kPosition, kInfo);
    if (m_bFadingOn) UpdateFade(kInfo);
}

void CVehicleLighting::SampleColour(const CVeskGameObjectVizInfo* pkHint, const SgPoint3& kPosition,
                                    const CVeskGameFrameInfo& kInfo) {
    // Unforced samples are skipped until the car is more than the square root of
    // RESAMPLE_DISTANCE_SQUARED away from the last sampled point.
    if (!m_bForceSample && (kPosition - m_kLastSamplePosition).SqrLength() <= RESAMPLE_DISTANCE_SQUARED) return;
    CVeskGameLevelVizMgr* pkTrack = m_pkLevel ? m_pkLevel->GetVizMgr() : nullptr;
    // Without a viz manager the forced flag stays set, so the sample is retried next frame.
    if (!pkTrack) return;
    SgColorA kSample(1, 1, 1, 1);
    unsigned char ucFlag = 0;
    SgPoint3 kSampled = kPosition;
    pkTrack->SampleTrackColor(kPosition, &kSample, &ucFlag, &kSampled, pkHint);
    SgColor kColour(kSample.r, kSample.g, kSample.b);
    // Example: a sample of (1, 0.4, 0.2) times 1.5 is (1.5, 0.6, 0.3); red is above 1, so all
    // three are divided by 1.5, giving (1, 0.4, 0.2). Each later component is checked after the
    // earlier divisions.
    if (m_fVertexColorMultiply != 1.0f) {
        kColour.r *= m_fVertexColorMultiply;
        kColour.g *= m_fVertexColorMultiply;
        kColour.b *= m_fVertexColorMultiply;
        // Scaled back into range by the first component found above 1, in the order r, g, b.
        for (float* pf : {&kColour.r, &kColour.g, &kColour.b}) {
            if (*pf > 1.0f) {
                const float fBy = *pf;
                kColour.r /= fBy;
                kColour.g /= fBy;
                kColour.b /= fBy;
            }
        }
    }
    if (kColour.r + kColour.g + kColour.b < m_fDarkestThreshold) kColour = m_kDarkestColour;
    if (m_bFirstColourPending || !SameColour(kColour, m_kCurrentColour)) SetTargetColour(kColour, kInfo.m_fFrameStep);
    // Later distances are measured from the point the sampler reports, not from the car's
    // position.
    m_kLastSamplePosition = kSampled;
    m_bForceSample = false;
}

void CVehicleLighting::ResetFade() {
    m_fFadeDuration = -1.0f;
    m_fFadeEndTime = -1.0f;
    m_fFadeFraction = 1.0f;
    m_bFadeRunning = true;
}

void CVehicleLighting::SetTargetColour(const SgColor& kColour, float fTimeStep) {
    // Example: a fade time of 0.5 s and a 0.02 s frame give a 0.48 s fade; a fade under 0.01 s,
    // fading switched off or the first colour means the colour is applied at once.
    const float fDuration = m_fFadeTime - fTimeStep;
    if (m_bFadingOn && !m_bFirstColourPending && fDuration >= 0.01f && !SameColour(kColour, m_kCurrentColour)) {
        m_fFadeDuration = fDuration;
        m_fFadeEndTime = -1.0f;
        m_fFadeFraction = 1.0f;
        m_bFadeRunning = true;
        // The fade starts from the colour last applied, which may be partway through an earlier
        // fade, and from the light's current dimmer.
        m_kFadeFromColour = m_kAppliedColour;
        m_fFadeFromDimmer = m_spLight ? m_spLight->GetDimmer() : 1.0f;
        m_kCurrentColour = kColour;
        m_fTargetDimmer = DimmerOf(kColour);
        return;
    }
    m_fTargetDimmer = DimmerOf(kColour);
    ApplyColour(kColour, m_fTargetDimmer);
    m_kCurrentColour = kColour;
    ResetFade();
    m_bFirstColourPending = false;
}

void CVehicleLighting::UpdateFade(const CVeskGameFrameInfo& kInfo) {
    // A duration of -1 means no fade is running.
    if (m_fFadeDuration == -1.0f) return;
    const float fNow = kInfo.m_fTime;
    // The end time is fixed on the first update after SetTargetColour, from this frame's time.
    if (m_fFadeEndTime == -1.0f) {
        m_fFadeEndTime = fNow + m_fFadeDuration;
        m_fFadeFraction = 1.0f;
    } else if (fNow > m_fFadeEndTime) {
        ResetFade();
        ApplyColour(m_kCurrentColour, m_fTargetDimmer);
        return;
    }
    // The fraction runs from 1 at the start to 0 at the end; example: 0.12 s into a 0.48 s fade
    // gives 0.36 / 0.48 = 0.75, so the result is three quarters the old colour.
    const float fFraction = m_fFadeDuration > 0.0f ? (m_fFadeEndTime - fNow) / m_fFadeDuration : 0.0f;
    m_fFadeFraction = std::clamp(fFraction, 0.0f, 1.0f);
    const float t = m_fFadeFraction;
    const SgColor kColour((1.0f - t) * m_kCurrentColour.r + t * m_kFadeFromColour.r,
                          (1.0f - t) * m_kCurrentColour.g + t * m_kFadeFromColour.g,
                          (1.0f - t) * m_kCurrentColour.b + t * m_kFadeFromColour.b);
    ApplyColour(kColour, (1.0f - t) * m_fTargetDimmer + t * m_fFadeFromDimmer);
}

void CVehicleLighting::ApplyColour(const SgColor& kColour, float fDimmer) {
    m_kAppliedColour = kColour;
    SgColor kAmbient = kColour;
    const float L = Luminance(kColour);
    // Above AmbientRangeFromMin luminance, the ambient colour is scaled by a factor that moves
    // from the range's start factor to AmbientRangeToMax across the span up to the top luminance,
    // and stays at AmbientRangeToMax beyond it.
    if (m_bAmbientRangeInUse && L > m_fAmbientRangeFromMin) {
        const float d = L - m_fAmbientRangeFromMin;
        const float fSpan = m_fRangeTopLuminance - m_fAmbientRangeFromMin;
        const float fFactor = d >= fSpan ? m_fAmbientRangeToMax
                                         : m_fRangeStartFactor + d / fSpan * (m_fAmbientRangeToMax - m_fRangeStartFactor);
        kAmbient = SgColor(kAmbient.r * fFactor, kAmbient.g * fFactor, kAmbient.b * fFactor);
    }
    if (!m_spLight) return;
    // Only track mode hands the scaled ambient colour to the light; the dimmer is always applied.
    if (m_iAmbientMode == AMBIENT_TRACK) m_spLight->SetAmbientColor(kAmbient);
    m_spLight->SetDimmer(fDimmer);
    // The renderer keeps the light's state until its revision moves.
    m_spLight->IncRevision();
}

SgDirectionalLight* CVehicleLighting::CreateSun(const CVeskGameFrameInfo& kInfo, CVeskIniSection* pkSection) {
    SgNode* pkRoot = SceneRootOf(kInfo.m_pkLevel);
    if (!pkRoot || !pkSection) return nullptr;
    const SgPoint3 kAmbient = ReadPointOrAdd(pkSection, "ambient", "0,0,0");
    const SgPoint3 kDiffuse = ReadPointOrAdd(pkSection, "diffuse", "1,1,1");
    const float fDimmer = pkSection->GetFloatOrAdd("dimmer", 1.0f);
    SgPoint3 kDirection = ReadPointOrAdd(pkSection, "direction", "0,0,0");
    const SgPoint3 kPosition = ReadPointOrAdd(pkSection, "position", "0,0,0");
    // A direction shorter than 1e-6 becomes zero instead of being divided by its length.
    const float fLength = kDirection.Length();
    kDirection = fLength > 1e-6f ? kDirection * (1.0f / fLength) : SgPoint3(0, 0, 0);

    SgPointer<SgDirectionalLight> spSun = new SgDirectionalLight;
    spSun->SetName("CVehicleLighting::CreateSun");
    spSun->SetAmbientColor(SgColor(kAmbient.x, kAmbient.y, kAmbient.z));
    spSun->SetDiffuseColor(SgColor(kDiffuse.x, kDiffuse.y, kDiffuse.z));
    spSun->SetSpecularColor(SgColor(0, 0, 0));
    spSun->SetDimmer(fDimmer);
    spSun->SetTranslate(kPosition);
    SgMatrix3 kRotation = SgMatrix3::IDENTITY;
    // The normalised direction becomes the rotation's first column, and the other columns stay at
    // identity.
    kRotation.SetCol(0, kDirection);
    spSun->SetRotate(kRotation);
    pkRoot->AttachChild(spSun);
    spSun->Update(0.0f, false);
    // A sun game object is added to the level only when CreateSunForLight returns one.
    if (CVeskGameObjectSun* pkSunObject = CreateSunForLight(spSun, 0, kInfo)) kInfo.m_pkLevel->AddObject(pkSunObject);
    return spSun;
}
