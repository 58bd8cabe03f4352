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
#include "Libraries/vesksupport2/VeskString.h"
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
    // Per second. A point fades within a millisecond: faster fading looks the same.
    static constexpr float MOST_FADE_SPEED = 1000.0f;
    // The ribbons of all trails of a system share one geometry of a 16-bit vertex count, two
    // vertices a point.
    static constexpr int MOST_POINTS = 32766;

    // "ParticleTrail", then "ParticleTrailOptimization", "ParticleTrailSgProperties",
    // "ParticleTrailSkin" and "ParticleTrailTextureJitter" (each made empty when missing). A
    // "FadeSpeed" that is no number, not finite or below 0 is refused and one above the most
    // capped, each with an "Error.log" line naming the description (kSource).
    void Read(CVeskIniFile* pkIni, CEffectParticleSgCache* pkCache, const VeskString& kSource);
    // The points each trail may keep so that the trails of every particle that may live at once
    // (one less than the limit) are drawn whole; at least two.
    static int MostPointsFor(int iMaxParticles);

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
    // A trail past it loses its oldest points.
    int m_iMostPoints = MOST_POINTS;
    // The description, for "Error.log"; told once when trails first lose points to the bound.
    VeskString m_kSource;
    bool m_bToldMostPoints = false;
};

class CEffectParticleSystemSettings : public CVeskRCCopyAble {
public:
    enum Inherit { INHERIT_NONE = 0, INHERIT_INDEX = 1, INHERIT_COLORS = 2 };
    enum Animation { ANIMATION_NONE = 0, ANIMATION_CIRCULAR = 1 };
    // Seconds: longer than any race.
    static constexpr float MOST_LIFE_TIME = 3600.0f;

    explicit CEffectParticleSystemSettings(CEffectParticleSgCache* pkCache);
    // Every value copied; the shared parts (cache, rate animation, jitters, trail and skin settings)
    // shared; the property list copied; events and pads held by the copy as well.
    CEffectParticleSystemSettings(const CEffectParticleSystemSettings& kOther);
    CEffectParticleSystemSettings& operator=(const CEffectParticleSystemSettings&) = delete;
    ~CEffectParticleSystemSettings() override;

    // The whole description from the INI text of the system's node; events start their systems in
    // the level. Missing sections keep the values as they are. A particle life time that is no
    // number, not finite or below 0 is refused and one above the most capped, each with an
    // "Error.log" line naming the description, section and key.
    void Read(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    // The pads of "LaunchPad0".."LaunchPad99" (eleventh missing section ends the list), one node
    // pad at the system's node when none; each at the current rate with its own copy of the rate
    // animation.
    void ReadLaunchPads(SgAVObject* pkNode, CVeskIniFile* pkIni);
    // The events of "Event0".."Event99" and their particle systems.
    void ReadEvents(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel);
    // The rate follows its animation, the pads update, finished removable pads go.
    virtual void Update(const CVeskGameFrameInfo& kInfo);

    // A new pad at the current rate with its own copy of the rate animation. Removable pads (those
    // of events) are kept up to MostEventPads: past it each new one takes the place of an earlier
    // one in turn, and "Error.log" is told once naming the description.
    void AddPad(CEffectParticleLaunchPad* pkPad);
    // As many as the particles that may live at once (one less than the limit): the limit, not
    // the pads, then decides what is made, and without end pads that never finish would pile up.
    int MostEventPads() const;
    int GetEventPadCount() const { return m_iEventPads; }
    // "node '<name>'" or, for a description read from an event's file, "file '<path>'".
    const VeskString& GetSource() const { return m_kSource; }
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
    // "Error.log" line naming the description.
    void ReadMaxParticles(const CVeskIniSection* pkSection);

    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spRateAnimation;
    VeskString m_kSource;
    // The removable pads, which follow the description's own in the pad array, and the next of
    // them a new pad replaces once they are at their bound.
    int m_iEventPads = 0;
    int m_iPadCursor = 0;
    bool m_bToldMostPads = false;
};
