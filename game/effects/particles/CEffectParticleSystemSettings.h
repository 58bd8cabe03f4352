#pragma once
// Everything an effect particle system does comes from one description read from INI text: the
// scene node's own text, or the file an event of another system names. The description holds the
// emission (rate, pads, limit), the particles' life, size, speed, gravity and circling, their
// colours and texture tiles, the render properties, the events that chain further systems, and
// optionally the settings of the particles' trails.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCCopyAble.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CEffectJitter.h"
#include "game/effects/particles/CEffectParticleLaunchPad.h"
#include "game/effects/particles/CEffectParticleSgCache.h"

class CEffectParticleSystemEvent;
class CVeskGameLevel;
class CVeskGameObjectFloatAnimationProperty;
class CVeskIniFile;
class CVeskIniSection;
class SgAVObject;
struct CVeskGameFrameInfo;

// Which way a particle quad or trail ribbon faces.
class CEffectParticleSkinSettings : public CVeskRCCopyAble {
public:
    enum Mode { MODE_CAMERA = 0, MODE_CUSTOM_WS = 1, MODE_CUSTOM_OS = 2, MODE_DIRECTION = 3 };

    // "SkinUpDirection", "SkinLookDirection" (unknown words give CAMERA) and their vectors.
    void Read(CVeskIniSection* pkSection);
    static const char* ModeName(int iMode);
    // Case-insensitive; unknown text gives CAMERA.
    static int ModeFromName(const char* pcName);

    int m_iLookMode = MODE_CAMERA;
    int m_iUpMode = MODE_CAMERA;
    SgPoint3 m_kLookVector{0.0f, 0.0f, -1.0f};
    SgPoint3 m_kUpVector{1.0f, 0.0f, 0.0f};
};

class CEffectParticleTrailSettings : public CVeskRC {
public:
    // "ParticleTrail", then "ParticleTrailOptimization", "ParticleTrailSgProperties",
    // "ParticleTrailSkin" and "ParticleTrailTextureJitter" (each made empty when missing).
    void Read(CVeskIniFile* pkIni, CEffectParticleSgCache* pkCache);

    float m_fOptimizeMinDist = 0.01f;
    float m_fOptimizeMinDistSquared = 0.0001f;
    // Radians.
    float m_fOptimizeMaxAngle = 2.0f * CEffectParticleLaunchPadSettings::DEGREES_TO_RADIANS;
    float m_fOptimizeMaxAngleCosSquared = 0.99878203f;
    float m_fInterval = 0.05f;
    float m_fFadeSpeed = 4.0f;
    float m_fWidthHead = 1.0f;
    float m_fWidthTail = 0.25f;
    float m_fAlphaMultiplyHead = 1.0f;
    float m_fAlphaMultiplyTail = 0.0f;
    float m_fDistanceToParticle = 1.0f;
    bool m_bOptimize = true;
    CVeskArray<SgPointer<SgProperty>> m_kProperties;
    CVeskRCPtr<CEffectParticleSkinSettings> m_spSkin;
    CVeskRCPtr<CEffectTextureJitter> m_spTextureJitter;
};

class CEffectParticleSystemSettings : public CVeskRCCopyAble {
public:
    enum Inherit { INHERIT_NONE = 0, INHERIT_INDEX = 1, INHERIT_COLORS = 2 };
    enum Animation { ANIMATION_NONE = 0, ANIMATION_CIRCULAR = 1 };

    explicit CEffectParticleSystemSettings(CEffectParticleSgCache* pkCache);
    // Every value copied; the shared parts (cache, rate animation, jitters, trail and skin settings)
    // shared; the property list copied; events and pads held by the copy as well.
    CEffectParticleSystemSettings(const CEffectParticleSystemSettings& kOther);
    CEffectParticleSystemSettings& operator=(const CEffectParticleSystemSettings&) = delete;
    ~CEffectParticleSystemSettings() override;

    // The whole description from the INI text of the system's node; events start their systems in
    // the level. Missing sections keep the values as they are.
    void Read(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    // The pads of "LaunchPad0".."LaunchPad99" (eleventh missing section ends the list), one node
    // pad at the system's node when none; each at the current rate with its own copy of the rate
    // animation.
    void ReadLaunchPads(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // The events of "Event0".."Event99" and their particle systems.
    void ReadEvents(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    // The rate follows its animation, the pads update, finished removable pads go.
    virtual void Update(const CVeskGameFrameInfo& kInfo);

    // A new pad at the current rate with its own copy of the rate animation.
    void AddPad(CEffectParticleLaunchPad* pkPad);
    void SetRateAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation);
    CVeskGameObjectFloatAnimationProperty* GetRateAnimation() const { return m_spRateAnimation.Get(); }
    CEffectParticleSgCache* GetCache() const { return m_spCache.Get(); }

    // Case-insensitive words of the description; unknown text gives 0.
    static int InheritFromName(const char* pcName);
    static int AnimationFromName(const char* pcName);

    CVeskRCPtr<CEffectParticleSgCache> m_spCache;
    int m_iMaxParticles = 50;
    float m_fParticlesPerSecond = 50.0f;
    float m_fPadSpeedMultiplier = 0.0f;
    CVeskArray<SgPointer<SgProperty>> m_kProperties;
    CVeskRCPtr<CEffectColorJitter> m_spColorJitter;
    CVeskRCPtr<CEffectTextureJitter> m_spTextureJitter;
    CVeskRCPtr<CEffectParticleTrailSettings> m_spTrail;
    CVeskRCPtr<CEffectParticleSkinSettings> m_spSkin;
    int m_iInheritColors = INHERIT_NONE;
    float m_fStartSize = 1.0f;
    float m_fEndSize = 2.0f;
    float m_fSizeVariationMin = 0.8f;
    float m_fSizeVariationMax = 1.2f;
    float m_fMinLifeTime = 0.5f;
    float m_fMaxLifeTime = 1.0f;
    float m_fMinSpeed = 10.0f;
    float m_fMaxSpeed = 20.0f;
    // Units per second squared, subtracted from the vertical speed: the default lifts particles.
    float m_fGravity = -9.18f;
    CVeskArray<CVeskRCPtr<CEffectParticleSystemEvent>> m_kEvents;
    bool m_bAutoDelete = false;
    bool m_bRenderParticles = true;
    bool m_bRenderTrail = true;
    int m_iAnimation = ANIMATION_NONE;
    float m_fAnimationDelayMin = 0.0f;
    float m_fAnimationDelayMax = 0.0f;
    float m_fAnimationStartSpeed = 10.0f;
    float m_fAnimationEndSpeed = 5.0f;
    float m_fAnimationSpeedVariationMin = 1.0f;
    float m_fAnimationSpeedVariationMax = 1.0f;
    float m_fAnimationStartRadius = 5.0f;
    float m_fAnimationEndRadius = 10.0f;
    float m_fAnimationRadiusVariationMin = 1.0f;
    float m_fAnimationRadiusVariationMax = 1.0f;
    CVeskArray<CVeskRCPtr<CEffectParticleLaunchPad>> m_kPads;

private:
    // "MaxParticles" of the rate section, read as a float and truncated; text that is no count of
    // 0 or more is refused and one above what the quads draw is capped, each with an
    // "Error.log" line naming the node.
    void ReadMaxParticles(SgAVObject* pkNode, const CVeskIniSection* pkSection);

    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spRateAnimation;
};
