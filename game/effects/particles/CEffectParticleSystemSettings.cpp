/*
 * Turns a particle system's description file into settings and keeps its launch pads running each
 * frame. Read walks the file's sections in a fixed order: flags, skin, launch speed and size, life
 * times, the rate with MaxParticles, the circular animation, launch pads, colour and texture
 * jitter, render properties, events and the trail. Pads must come after the rate, because each pad
 * takes the rate and its own clone of the rate animation, and the trail must come after
 * MaxParticles, which sets its point budget. Later, AddPad takes pads that events hand over,
 * bounded by MaxParticles, and Update advances the rate, caps what pads owe and drops finished
 * removable pads.
 */
#include "game/effects/particles/CEffectParticleSystemSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/CEffectNodePath.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/effects/particles/CEffectParticleSystemEvent.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgSceneUtil.h"

namespace {

// Each table is indexed by its enum's values, so the order of the words must match the enums;
// index 0 is what any unknown word falls back to.
constexpr const char* kParticleSkinModeNames[] = {"CAMERA", "CUSTOM_WS", "CUSTOM_OS", "DIRECTION"};
constexpr const char* kParticleInheritNames[] = {"NONE", "INDEX", "COLORS"};
constexpr const char* kParticleAnimationNames[] = {"NONE", "CIRCULAR"};

// Walks the table in order and returns the first equal entry; a null or unmatched name gives 0, so
// "circular" spelled some other way reads as "NONE".
template <size_t N>
int ParticleWordIndex(const char* const (&apcNames)[N], const char* pcName) {
    for (size_t i = 0; i < N; ++i)
        if (pcName && StrCmpFlag(pcName, apcNames[i], 0) == 0) return static_cast<int>(i);
    return 0;
}

// Sections "<base>0".."<base>99"; a missing one is a miss and the eleventh miss ends the list.
template <class F>
void ForEachParticleSection(CVeskIniFile* pkIni, const char* pcBase, F&& fFound) {
    // Misses add up over the whole walk and never reset. A file holding only "Event20" misses 0 to
    // 10, which is eleven misses, so the walk ends before it reaches 20.
    int iMisses = 0;
    char acName[64];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(acName, sizeof(acName), "%s%d", pcBase, i);
        CVeskIniSection* pkSection = pkIni->FindSection(acName);
        if (!pkSection) {
            if (++iMisses >= 11) return;
            continue;
        }
        fFound(pkSection);
    }
}

// Every rate a section gives is a finite number of 0 or more: the pads owe delta x rate particles.
bool AreRatesUsable(const CVeskGameObjectFloatAnimationProperty* pkRate) {
    // A missing property or one without float data passes. isfinite also rejects NaN, which would
    // slip past a plain below-0 test.
    const CVeskGameObjectAnimationPropertyFloatData* pkData = pkRate ? pkRate->GetFloatData() : nullptr;
    if (!pkData) return true;
    for (int i = 0; i < pkData->m_kKeys.GetCount(); ++i)
        if (!std::isfinite(pkData->m_kKeys[i]) || pkData->m_kKeys[i] < 0.0f) return false;
    return true;
}

// A time or speed of the description from its key's text: text that is no number, not finite or
// below 0 is refused (the value held stays) and one above the most is capped, each with one
// "Error.log" line naming the description, the section and the key.
float ReadBoundedFloat(const VeskString& kSource, const CVeskIniSection* pkSection, const char* pcKey, float fHeld,
                       float fMost, const char* pcUnit) {
    // A null section or a missing key returns fHeld without any log line.
    const VeskString* pkEntry = pkSection ? pkSection->FindEntry(pcKey) : nullptr;
    if (!pkEntry) return fHeld;
    const VeskString kText = VeskIniEntryValue(*pkEntry);
    float fValue = 0.0f;
    // The negated test also catches NaN, because NaN >= 0 is false. An infinite value passes it
    // and is then capped to fMost below.
    if (!VeskTextToFloat(kText.GetText(), fValue) || !(fValue >= 0.0f)) {
        VeskErrorLog(VeskString::Format("Effect particle system %s: [%s] %s=%s is not a number of 0 or more; it stays %g",
                                        kSource.GetText(), pkSection->GetName().GetText(), pcKey, kText.GetText(),
                                        static_cast<double>(fHeld))
                         .GetText());
        return fHeld;
    }
    // For example, with fMost of 10, "25" logs once and gives 10, "-3" logs and keeps fHeld, and
    // "4" gives 4.
    if (fValue > fMost) {
        VeskErrorLog(VeskString::Format("Effect particle system %s: [%s] %s=%s is above the most, %g %s; %g used",
                                        kSource.GetText(), pkSection->GetName().GetText(), pcKey, kText.GetText(),
                                        static_cast<double>(fMost), pcUnit, static_cast<double>(fMost))
                         .GetText());
        return fMost;
    }
    return fValue;
}

// Each pad is handed what Clone returns rather than the settings' own animation, so no pad holds
// m_spRateAnimation itself; a null animation stays null.
CVeskGameObjectFloatAnimationProperty* CloneRateAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation) {
    return pkAnimation ? static_cast<CVeskGameObjectFloatAnimationProperty*>(pkAnimation->Clone()) : nullptr;
}

// The first child of the node that is tri-based geometry with triangles to launch from.
SgTriBasedGeom* FirstLaunchGeometry(SgAVObject* pkFound) {
    // Only the first tri-based child is looked at. If it has no triangles or vertices the result
    // is null, even when a later child would qualify, and the caller then builds a node pad.
    auto* pkNode = SgDynamicCast<SgNode>(pkFound);
    if (!pkNode) return nullptr;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        if (auto* pkGeometry = SgDynamicCast<SgTriBasedGeom>(pkNode->GetAt(i))) {
            // A surface without triangles has nothing to launch from: the node serves instead.
            return pkGeometry->GetTriangleCount() > 0 && pkGeometry->GetVertices() ? pkGeometry : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// An index outside 0 to MODE_DIRECTION names the first mode, so formatting never reads past the
// table.
const char* CEffectParticleSkinSettings::ModeName(int iMode) {
    return iMode >= 0 && iMode <= MODE_DIRECTION ? kParticleSkinModeNames[iMode] : kParticleSkinModeNames[0];
}

int CEffectParticleSkinSettings::ModeFromName(const char* pcName) { return ParticleWordIndex(kParticleSkinModeNames, pcName); }

// Each key's default is the current value written as text, so a missing key keeps the value; an
// unknown mode word reads as mode 0.
void CEffectParticleSkinSettings::Read(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    m_iUpMode = ModeFromName(pkSection->GetString("SkinUpDirection", ModeName(m_iUpMode)).GetText());
    m_iLookMode = ModeFromName(pkSection->GetString("SkinLookDirection", ModeName(m_iLookMode)).GetText());
    m_kUpVector = ParsePoint3(pkSection->GetString("SkinUpDirectionVector", FormatPoint3(m_kUpVector)).GetText());
    m_kLookVector = ParsePoint3(pkSection->GetString("SkinLookDirectionVector", FormatPoint3(m_kLookVector)).GetText());
}

// Splits MOST_POINTS among the particles' trails: with 101 particles each gets MOST_POINTS/100
// (integer division), never fewer than 2. With 0 or 1 particles the divisor is clamped to 1, so
// the trail gets all of MOST_POINTS.
int CEffectParticleTrailSettings::MostPointsFor(int iMaxParticles) {
    return std::max(2, MOST_POINTS / std::max(iMaxParticles - 1, 1));
}

// Called only once the "ParticleTrail" section is known to exist; the optimisation, properties,
// skin and jitter sections are fetched with GetOrAddSection.
void CEffectParticleTrailSettings::Read(CVeskIniFile* pkIni, CEffectParticleSgCache* pkCache, const VeskString& kSource) {
    m_kSource = kSource;
    const CVeskIniSection* pkTrail = pkIni->FindSection("ParticleTrail");
    m_fInterval = VeskIniSectionGetFloat(pkTrail, "Interval", m_fInterval);
    m_fFadeSpeed = ReadBoundedFloat(kSource, pkTrail, "FadeSpeed", m_fFadeSpeed, MOST_FADE_SPEED, "per second");
    m_fWidthHead = VeskIniSectionGetFloat(pkTrail, "WidthHead", m_fWidthHead);
    m_fWidthTail = VeskIniSectionGetFloat(pkTrail, "WidthTail", m_fWidthTail);
    m_fAlphaMultiplyHead = VeskIniSectionGetFloat(pkTrail, "AlphaMultiplyHead", m_fAlphaMultiplyHead);
    m_fAlphaMultiplyTail = VeskIniSectionGetFloat(pkTrail, "AlphaMultiplyTail", m_fAlphaMultiplyTail);
    m_fDistanceToParticle = VeskIniSectionGetFloat(pkTrail, "DistanceToParticle", m_fDistanceToParticle);

    const CVeskIniSection* pkOptimize = pkIni->GetOrAddSection("ParticleTrailOptimization");
    m_bOptimize = VeskIniSectionGetBool(pkOptimize, "Optimize", m_bOptimize);
    m_fOptimizeMinDist = VeskIniSectionGetFloat(pkOptimize, "OptimizeMinDist", m_fOptimizeMinDist);
    // The angle is held in radians but written in degrees, so the held value is turned back into
    // degrees to act as the default for a missing key.
    const float fDegrees = m_fOptimizeMaxAngle / CEffectParticleLaunchPadSettings::DEGREES_TO_RADIANS;
    m_fOptimizeMaxAngle =
        VeskIniSectionGetFloat(pkOptimize, "OptimizeMaxAngle", fDegrees) * CEffectParticleLaunchPadSettings::DEGREES_TO_RADIANS;
    // The derived squares follow from the two values just read: a distance of 0.5 gives 0.25, and
    // 60 degrees gives cos 0.5 and so 0.25. Whatever changes the distance or the angle must
    // recompute them.
    m_fOptimizeMinDistSquared = m_fOptimizeMinDist * m_fOptimizeMinDist;
    const float fCos = std::cos(m_fOptimizeMaxAngle);
    m_fOptimizeMaxAngleCosSquared = fCos * fCos;

    if (pkCache) pkCache->AddProperties(pkIni->GetOrAddSection("ParticleTrailSgProperties"), m_kProperties);
    // An existing skin is read over, not replaced; the texture jitter is always built fresh.
    if (!m_spSkin.Get()) m_spSkin = new CEffectParticleSkinSettings;
    m_spSkin->Read(pkIni->GetOrAddSection("ParticleTrailSkin"));
    m_spTextureJitter = new CEffectTextureJitter;
    m_spTextureJitter->Read(pkIni->GetOrAddSection("ParticleTrailTextureJitter"));
}

// The skin is created up front because Read calls m_spSkin->Read without a null check.
CEffectParticleSystemSettings::CEffectParticleSystemSettings(CEffectParticleSgCache* pkCache)
    : m_spCache(pkCache), m_spSkin(new CEffectParticleSkinSettings) {}

// The reference-counted members point to the same jitter, trail, skin and rate animation objects
// as the source. The event-pad count and the cursor come along so they match the pad array copied
// below. m_bToldMostPads is not in this list.
CEffectParticleSystemSettings::CEffectParticleSystemSettings(const CEffectParticleSystemSettings& k)
    : CVeskRCCopyAble(k),
      m_spCache(k.m_spCache),
      m_iMaxParticles(k.m_iMaxParticles),
      m_fParticlesPerSecond(k.m_fParticlesPerSecond),
      m_fPadSpeedMultiplier(k.m_fPadSpeedMultiplier),
      m_spColorJitter(k.m_spColorJitter),
      m_spTextureJitter(k.m_spTextureJitter),
      m_spTrail(k.m_spTrail),
      m_spSkin(k.m_spSkin),
      m_iInheritColors(k.m_iInheritColors),
      m_fStartSize(k.m_fStartSize),
      m_fEndSize(k.m_fEndSize),
      m_fSizeVariationMin(k.m_fSizeVariationMin),
      m_fSizeVariationMax(k.m_fSizeVariationMax),
      m_fMinLifeTime(k.m_fMinLifeTime),
      m_fMaxLifeTime(k.m_fMaxLifeTime),
      m_fMinSpeed(k.m_fMinSpeed),
      m_fMaxSpeed(k.m_fMaxSpeed),
      m_fGravity(k.m_fGravity),
      m_bAutoDelete(k.m_bAutoDelete),
      m_bRenderParticles(k.m_bRenderParticles),
      m_bRenderTrail(k.m_bRenderTrail),
      m_iAnimation(k.m_iAnimation),
      m_fAnimationDelayMin(k.m_fAnimationDelayMin),
      m_fAnimationDelayMax(k.m_fAnimationDelayMax),
      m_fAnimationStartSpeed(k.m_fAnimationStartSpeed),
      m_fAnimationEndSpeed(k.m_fAnimationEndSpeed),
      m_fAnimationSpeedVariationMin(k.m_fAnimationSpeedVariationMin),
      m_fAnimationSpeedVariationMax(k.m_fAnimationSpeedVariationMax),
      m_fAnimationStartRadius(k.m_fAnimationStartRadius),
      m_fAnimationEndRadius(k.m_fAnimationEndRadius),
      m_fAnimationRadiusVariationMin(k.m_fAnimationRadiusVariationMin),
      m_fAnimationRadiusVariationMax(k.m_fAnimationRadiusVariationMax),
      m_spRateAnimation(k.m_spRateAnimation),
      m_kSource(k.m_kSource),
      m_iEventPads(k.m_iEventPads),
      m_iPadCursor(k.m_iPadCursor) {
    // The three arrays are filled with CopyFrom, not shared as whole arrays.
    m_kProperties.CopyFrom(k.m_kProperties);
    m_kEvents.CopyFrom(k.m_kEvents);
    m_kPads.CopyFrom(k.m_kPads);
}

CEffectParticleSystemSettings::~CEffectParticleSystemSettings() = default;

int CEffectParticleSystemSettings::InheritFromName(const char* pcName) { return ParticleWordIndex(kParticleInheritNames, pcName); }

int CEffectParticleSystemSettings::AnimationFromName(const char* pcName) { return ParticleWordIndex(kParticleAnimationNames, pcName); }

void CEffectParticleSystemSettings::SetRateAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation) {
    m_spRateAnimation = pkAnimation;
}

// A null file leaves every setting as it was. m_kSource, set first, names the description in every
// log line that follows.
void CEffectParticleSystemSettings::Read(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    if (!pkIni) return;
    m_kSource = CEffect::DescribeSourceForMessage(pkNode, pkIni);
    // 1.
    m_bAutoDelete = pkIni->GetBool("ParticleSystem", "AutoDelete", m_bAutoDelete);
    m_bRenderParticles = pkIni->GetBool("ParticleSystem", "RenderParticles", m_bRenderParticles);
    m_bRenderTrail = pkIni->GetBool("ParticleSystem", "RenderTrail", m_bRenderTrail);
    // 2.
    m_spSkin->Read(pkIni->FindSection("ParticleSkin"));
    // 3. to 5.
    m_fPadSpeedMultiplier = pkIni->GetFloat("ParticleLaunchSpeed", "PadSpeedMultiplier", m_fPadSpeedMultiplier);
    m_fMinSpeed = pkIni->GetFloat("ParticleLaunchSpeed", "MinSpeed", m_fMinSpeed);
    m_fMaxSpeed = pkIni->GetFloat("ParticleLaunchSpeed", "MaxSpeed", m_fMaxSpeed);
    m_fGravity = pkIni->GetFloat("ParticleLaunchSpeed", "Gravity", m_fGravity);
    m_fStartSize = pkIni->GetFloat("ParticleSize", "StartSize", m_fStartSize);
    m_fEndSize = pkIni->GetFloat("ParticleSize", "EndSize", m_fEndSize);
    m_fSizeVariationMin = pkIni->GetFloat("ParticleSize", "SizeVariationFactorMin", m_fSizeVariationMin);
    m_fSizeVariationMax = pkIni->GetFloat("ParticleSize", "SizeVariationFactorMax", m_fSizeVariationMax);
    const CVeskIniSection* pkLife = pkIni->FindSection("ParticleLifeTime");
    // Each life time is bounded on its own; a refused MinLifeTime keeps its held value while
    // MaxLifeTime is still read.
    m_fMinLifeTime = ReadBoundedFloat(m_kSource, pkLife, "MinLifeTime", m_fMinLifeTime, MOST_LIFE_TIME, "seconds");
    m_fMaxLifeTime = ReadBoundedFloat(m_kSource, pkLife, "MaxLifeTime", m_fMaxLifeTime, MOST_LIFE_TIME, "seconds");
    // 6. One value is a constant rate; more make the rate an animation.
    if (CVeskIniSection* pkRate = pkIni->FindSection("ParticlesPerSecond")) {
        // The rate is loaded into a temporary property and adopted only after its values are
        // checked.
        CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> spRate = new CVeskGameObjectFloatAnimationProperty;
        spRate->Load(pkRate, pkNode);
        const int iKeys = spRate->GetData() ? spRate->GetData()->GetKeyCount() : 0;
        // If any key is bad, the constant rate stays and any earlier animation is dropped.
        if (!AreRatesUsable(spRate.Get())) {
            VeskErrorLog(VeskString::Format("Effect particle system %s: [ParticlesPerSecond] Values=%s holds a rate "
                                            "that is no number or below 0; the rate stays %g",
                                            m_kSource.GetText(),
                                            pkRate->GetString("Values", "").GetText(), static_cast<double>(m_fParticlesPerSecond))
                             .GetText());
            m_spRateAnimation.Release();
        } else if (iKeys > 1) {
            m_spRateAnimation = spRate;
        } else {
            // Without any value the rate stays as it was, the way every missing key keeps its default.
            if (iKeys == 1) m_fParticlesPerSecond = spRate->GetValue();
            m_spRateAnimation.Release();
        }
        // MaxParticles is read only when [ParticlesPerSecond] exists; otherwise the limit keeps
        // its value.
        ReadMaxParticles(pkRate);
    }
    // 7. The radius variation's maximum is the minimum's key read again: both ends are equal.
    const char* A = "ParticleAnimation";
    VeskString kAnimation;
    // The default word is the current animation's name, so a missing key keeps it and an unknown
    // word gives ANIMATION_NONE.
    pkIni->GetString(kAnimation, A, "Animation", kParticleAnimationNames[m_iAnimation == ANIMATION_CIRCULAR ? 1 : 0]);
    m_iAnimation = AnimationFromName(kAnimation.GetText());
    m_fAnimationStartSpeed = pkIni->GetFloat(A, "AnimationStartSpeed", m_fAnimationStartSpeed);
    m_fAnimationEndSpeed = pkIni->GetFloat(A, "AnimationEndSpeed", m_fAnimationEndSpeed);
    m_fAnimationSpeedVariationMin = pkIni->GetFloat(A, "AnimationSpeedVariationMin", m_fAnimationSpeedVariationMin);
    m_fAnimationSpeedVariationMax = pkIni->GetFloat(A, "AnimationSpeedVariationMax", m_fAnimationSpeedVariationMax);
    m_fAnimationStartRadius = pkIni->GetFloat(A, "AnimationStartRadius", m_fAnimationStartRadius);
    m_fAnimationEndRadius = pkIni->GetFloat(A, "AnimationEndRadius", m_fAnimationEndRadius);
    m_fAnimationRadiusVariationMin = pkIni->GetFloat(A, "AnimationRadiusVariationMin", m_fAnimationRadiusVariationMin);
    m_fAnimationRadiusVariationMax = pkIni->GetFloat(A, "AnimationRadiusVariationMin", m_fAnimationRadiusVariationMin);
    m_fAnimationDelayMin = pkIni->GetFloat(A, "AnimationTimeDelayIntervalMin", m_fAnimationDelayMin);
    m_fAnimationDelayMax = pkIni->GetFloat(A, "AnimationTimeDelayIntervalMax", m_fAnimationDelayMax);
    // 8.
    ReadLaunchPads(pkNode, pkIni);
    // 9.
    m_spColorJitter = new CEffectColorJitter;
    if (CVeskIniSection* pkColors = pkIni->FindSection("ParticleColors")) {
        m_iInheritColors = InheritFromName(pkColors->GetString("InheritColors", kParticleInheritNames[m_iInheritColors]).GetText());
        m_spColorJitter->Read(pkColors);
    } else {
        m_spColorJitter->MakeDefault();
    }
    // 10.
    m_spTextureJitter = new CEffectTextureJitter;
    if (CVeskIniSection* pkTiles = pkIni->FindSection("ParticleTextureJitter"))
        m_spTextureJitter->Read(pkTiles);
    else
        m_spTextureJitter->MakeDefault();
    // 11. Without a section the particles still get the default alpha, depth and colour states.
    if (m_spCache.Get()) m_spCache->AddProperties(pkIni->FindSection("ParticleSgProperties"), m_kProperties);
    // 12.
    ReadEvents(pkNode, pkIni, pkLevel);
    // 13.
    if (pkIni->FindSection("ParticleTrail")) {
        m_spTrail = new CEffectParticleTrailSettings;
        m_spTrail->Read(pkIni, m_spCache.Get(), m_kSource);
        m_spTrail->m_iMostPoints = CEffectParticleTrailSettings::MostPointsFor(m_iMaxParticles);
    }
}

// pkSection is dereferenced without a check; the only caller passes a section it has already
// found.
void CEffectParticleSystemSettings::ReadMaxParticles(const CVeskIniSection* pkSection) {
    const VeskString* pkEntry = pkSection->FindEntry("MaxParticles");
    if (!pkEntry) return;
    const VeskString kText = VeskIniEntryValue(*pkEntry);
    float fLimit = 0.0f;
    // Read as a float and truncated, as the files write it; only what an int holds converts.
    if (!VeskTextToFloat(kText.GetText(), fLimit) || !(fLimit >= 0.0f) || fLimit >= 2147483648.0f) {
        VeskErrorLog(VeskString::Format("Effect particle system %s: [ParticlesPerSecond] MaxParticles=%s is not a "
                                        "count of 0 or more; the limit stays %d",
                                        m_kSource.GetText(), kText.GetText(), m_iMaxParticles)
                         .GetText());
        return;
    }
    m_iMaxParticles = static_cast<int>(fLimit);
    // More particles than the quads can draw would only cost time and memory.
    if (m_iMaxParticles > CEffectParticleSystem::MOST_QUADS) {
        VeskErrorLog(VeskString::Format("Effect particle system %s: [ParticlesPerSecond] MaxParticles=%s is above "
                                        "the %d particles drawn; %d used",
                                        m_kSource.GetText(), kText.GetText(),
                                        CEffectParticleSystem::MOST_QUADS, CEffectParticleSystem::MOST_QUADS)
                         .GetText());
        m_iMaxParticles = CEffectParticleSystem::MOST_QUADS;
    }
}

void CEffectParticleSystemSettings::ReadLaunchPads(SgAVObject* pkNode, CVeskIniFile* pkIni) {
    // Re-reading drops every pad, event pads included, and resets their count and cursor to match
    // the empty array.
    m_kPads.Clear(false);
    m_iEventPads = 0;
    m_iPadCursor = 0;
    if (pkIni) {
        ForEachParticleSection(pkIni, "LaunchPad", [&](CVeskIniSection* pkSection) {
            CVeskRCPtr<CEffectParticleLaunchPadSettings> spLaunch = new CEffectParticleLaunchPadSettings;
            spLaunch->Read(pkSection);
            // A "LaunchPad" key inside the section is a node path from the effect's node. When it
            // is empty or not found, the pad launches from pkNode; when it is found, the pad
            // launches from the found node's geometry if it has any.
            const VeskString kSource = pkSection->GetString("LaunchPad", "");
            SgAVObject* pkPadNode = pkNode;
            SgTriBasedGeom* pkGeometry = nullptr;
            if (!kSource.IsEmpty()) {
                if (SgAVObject* pkFound = CEffectNodePath(pkNode, kSource).Find()) {
                    pkPadNode = pkFound;
                    pkGeometry = FirstLaunchGeometry(pkFound);
                }
            }
            if (pkGeometry)
                m_kPads.Add(CVeskRCPtr<CEffectParticleLaunchPad>(new CEffectParticleLaunchPadGeometry(spLaunch.Get(), pkGeometry)));
            else
                m_kPads.Add(CVeskRCPtr<CEffectParticleLaunchPad>(new CEffectParticleLaunchPadNode(spLaunch.Get(), pkPadNode)));
        });
    }
    // A file with no pad sections still emits, from one node pad with default settings placed at
    // pkNode.
    if (m_kPads.IsEmpty())
        m_kPads.Add(CVeskRCPtr<CEffectParticleLaunchPad>(
            new CEffectParticleLaunchPadNode(new CEffectParticleLaunchPadSettings, pkNode)));
    // Every pad starts with the current constant rate and its own clone of the rate animation.
    for (int i = 0; i < m_kPads.GetCount(); ++i) {
        m_kPads[i]->m_fRate = m_fParticlesPerSecond;
        m_kPads[i]->SetRateAnimation(CloneRateAnimation(m_spRateAnimation.Get()));
    }
}

void CEffectParticleSystemSettings::ReadEvents(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) {
    // Old events are dropped before the null check, so a null file leaves the system with none.
    m_kEvents.Clear(false);
    if (!pkIni) return;
    m_kSource = CEffect::DescribeSourceForMessage(pkNode, pkIni);
    // The scope lives until the function returns, so systems created in the loop below also count
    // towards the same chain bound.
    const CEffectParticleSystemEvent::ChainScope kChains(m_kSource);
    ForEachParticleSection(pkIni, "Event", [&](CVeskIniSection* pkSection) {
        CVeskRCPtr<CEffectParticleSystemEvent> spEvent = new CEffectParticleSystemEvent;
        spEvent->Read(pkSection, m_kSource, m_spCache.Get(), pkLevel);
        // Events whose file did not open, loops back into the chain or passes the bound are
        // dropped here.
        if (spEvent->IsUsable()) m_kEvents.Add(spEvent);
    });
    // Sharing goes by file object: with events on files A, B, A, the first and second each create
    // a system and the third takes the first's. If an earlier event's system is null, the search
    // goes on to other earlier events with that file, and CreateSystem is called when none of them
    // has one.
    for (int i = 0; i < m_kEvents.GetCount(); ++i) {
        CEffectParticleSystemEvent* pkEvent = m_kEvents[i].Get();
        // Events of one file feed one live system.
        CEffectParticleSystem* pkShared = nullptr;
        for (int j = 0; j < i && !pkShared; ++j)
            if (m_kEvents[j]->GetIni() == pkEvent->GetIni()) pkShared = m_kEvents[j]->GetSystem();
        if (pkShared)
            pkEvent->SetSystem(pkShared);
        else
            pkEvent->CreateSystem(m_kSource, pkLevel);
    }
}

// One particle is kept back from event pads: MaxParticles 50 allows 49, and a limit of 0 or 1
// allows none.
int CEffectParticleSystemSettings::MostEventPads() const { return std::max(m_iMaxParticles - 1, 0); }

// Non-removable pads are always added and are not counted; removable ones count as event pads
// against MostEventPads.
void CEffectParticleSystemSettings::AddPad(CEffectParticleLaunchPad* pkPad) {
    if (!pkPad) return;
    // Held here: a pad past the bound may be let go unused.
    const CVeskRCPtr<CEffectParticleLaunchPad> spPad = pkPad;
    // Like the description's own pads, each added pad gets the current rate and its own clone of
    // the animation.
    pkPad->m_fRate = m_fParticlesPerSecond;
    pkPad->SetRateAnimation(CloneRateAnimation(m_spRateAnimation.Get()));
    if (!pkPad->m_bRemovable) {
        m_kPads.Add(spPad);
        return;
    }
    const int iMost = MostEventPads();
    if (m_iEventPads < iMost) {
        m_kPads.Add(spPad);
        ++m_iEventPads;
        return;
    }
    // The error is logged only once per settings object, however many pads are turned away.
    if (!m_bToldMostPads)
        VeskErrorLog(VeskString::Format("Effect particle system %s: events give it more than %d pads, the particles it may "
                                        "keep alive ([ParticlesPerSecond] MaxParticles=%d); each new pad takes the place "
                                        "of an earlier one",
                                        m_kSource.GetText(), iMost, m_iMaxParticles)
                         .GetText());
    m_bToldMostPads = true;
    // The event pads follow the description's own; the cursor walks them, so that the one
    // replaced is the one in place the longest while none finish.
    const int iFirst = m_kPads.GetCount() - m_iEventPads;
    // With a limit of 0 or 1, MostEventPads is 0 and no event pad is counted, so the new pad is
    // dropped here unused.
    if (m_iEventPads <= 0 || iFirst < 0) return;
    // The modulo keeps the cursor in range after Update has removed pads. With two own pads and
    // three event pads, slots 2, 3 and 4 are replaced in turn, and the fourth replacement wraps to
    // slot 2.
    m_iPadCursor %= m_iEventPads;
    CVeskRCPtr<CEffectParticleLaunchPad>& spOld = m_kPads[iFirst + m_iPadCursor];
    // If the slot holds a non-removable pad, the new pad is dropped and the cursor stays where it
    // is.
    if (!spOld->m_bRemovable) return;
    spOld = spPad;
    ++m_iPadCursor;
}

void CEffectParticleSystemSettings::Update(const CVeskGameFrameInfo& kInfo) {
    // Only an animated rate changes here; a constant rate is left as Read set it.
    if (CVeskGameObjectFloatAnimationProperty* pkRate = m_spRateAnimation.Get()) {
        pkRate->Advance(kInfo.m_fFrameStep);
        m_fParticlesPerSecond = pkRate->GetValue();
    }
    // A pad never owes more than the limit lets live: a frame emits no more than that.
    const float fMostOwed = static_cast<float>(std::max(m_iMaxParticles, 0));
    for (int i = 0; i < m_kPads.GetCount(); ++i) {
        m_kPads[i]->Update(kInfo);
        m_kPads[i]->LimitOwed(fMostOwed);
    }
    // The walk runs from the end so that RemoveAt does not shift pads that are still to be
    // checked.
    for (int i = m_kPads.GetCount() - 1; i >= 0; --i) {
        if (!m_kPads[i]->m_bRemovable || !m_kPads[i]->IsFinished()) continue;
        m_kPads.RemoveAt(i);
        // Only removable pads are removed, and each one removed lowers the event-pad count, which
        // never goes below 0.
        if (m_iEventPads > 0) --m_iEventPads;
    }
}
