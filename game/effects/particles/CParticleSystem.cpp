/*
 * Runs one particle system game object. It emits pooled particle records from an emitter that may
 * follow a source node, steps them each frame, and when in view builds their quads into pooled
 * geometry. Update decides whether Simulate runs. Simulate works out the births, steps the old
 * particles through StepParticles (reborn in place or given back), then appends the remaining
 * births. IsInViewRange takes a geometry and fills it through BuildQuads. Systems form a chain
 * through m_pkNext. Enabling, restarting, stopping, colour, translation, director and events pass
 * down it, and a stopped, emptied system hands on to its successor.
 */
#include "game/effects/particles/CParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Libraries/SgSDK/core/SgCollisionSwitch.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/effects/particles/SgParticleSystemNode.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgSceneUtil.h"
#include "shell/CVeskSgTextureCache.h"

namespace {

// The enable animation switches emission on above this value.
constexpr float PARTICLE_ENABLE_THRESHOLD = 0.45f;
// Systems and particles without anything around them still get this much bound.
constexpr float PARTICLE_MIN_BOUND_RADIUS = 10.0f;
// Camera-facing particles closer than this to the near plane would fill the view or be cut.
constexpr float PARTICLE_NEAR_DISTANCE = 2.0f;
// The step asks for the record this many places on while it works on one.
constexpr int PARTICLE_PREFETCH_AHEAD = 8;
// The stride of the prefetch over a particle record.
constexpr size_t PARTICLE_CACHE_LINE = 64;
// Cull ranges are written in metres, ten world units each.
constexpr float PARTICLE_UNITS_PER_METRE = 10.0f;

// Every random choice here comes from this one shared source. Most uses reduce it modulo 10000 and
// scale by 0.0001, giving 10000 even steps.
int ParticleDraw() { return CVeskRandom::Shared().Next(); }

}  // namespace

CParticleSystem::CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType), m_kEmitterRotation(SgMatrix3::IDENTITY) {
    m_kSettings.m_kTexturePath = "Smoke.tga";
    m_kSettings.m_kFaceBasis = SgMatrix3::IDENTITY;
}

CParticleSystem::~CParticleSystem() {
    if (m_spSceneNode) m_spSceneNode->ClearSystem();
    ReleaseParticles();
    ReleaseGeometries();
}

// Records go back to the type's pool when the type is a particle system type; otherwise they are
// deleted, which matches TakeParticle making them with new.
void CParticleSystem::ReleaseParticles() {
    auto* pkType = dynamic_cast<CParticleSystemType*>(GetType());
    for (int i = 0; i < m_kParticles.GetCount(); ++i) {
        if (pkType)
            pkType->ReturnParticle(m_kParticles[i]);
        else
            delete m_kParticles[i];
    }
    m_kParticles.Clear(false);
}

CParticle* CParticleSystem::TakeParticle() {
    auto* pkType = dynamic_cast<CParticleSystemType*>(GetType());
    return pkType ? pkType->GetParticle() : new CParticle;
}

// Each geometry is detached from any parent first, so a recycled geometry hangs under nothing.
// Without a particle system type they are only dropped from the array.
void CParticleSystem::ReleaseGeometries() {
    auto* pkType = dynamic_cast<CParticleSystemType*>(GetType());
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) {
        CSgDirectedTriangles* pkGeometry = m_kGeometries[i];
        if (SgNode* pkParent = pkGeometry->GetParent()) pkParent->DetachChild(pkGeometry);
        if (pkType) pkType->RecycleGeometry(pkGeometry);
    }
    m_kGeometries.Clear(false);
}

CParticle* CParticleSystem::AddParticleForTests() {
    CParticle* pkParticle = TakeParticle();
    *pkParticle = CParticle();
    pkParticle->m_kPosition = pkParticle->m_kTailPosition = m_kPosition;
    pkParticle->m_fSize = m_kSettings.m_fStartSize;
    pkParticle->m_fLifetime = m_kSettings.m_fMaxLife;
    pkParticle->m_bAlive = true;
    m_kParticles.Add(pkParticle);
    return pkParticle;
}

float CParticleSystem::DrawDuration() const {
    // Both bounds at -1 mean an endless system, and -1 is then its duration.
    if (m_kSettings.m_fMinSystemLife == -1.0f && m_kSettings.m_fMaxSystemLife == -1.0f) return -1.0f;
    return EffectUniform(m_kSettings.m_fMinSystemLife, m_kSettings.m_fMaxSystemLife);
}

void CParticleSystem::SetSourceNode(SgAVObject* pkNode) {
    m_spSourceNode = pkNode;
    // The parent is captured now; FollowSourceNode keeps using it even if the node is moved later.
    m_spSourceParent = pkNode ? pkNode->GetParent() : nullptr;
}

void CParticleSystem::SetEnableAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation) {
    m_spEnableAnimation = pkAnimation;
    UpdateActivity();
}

void CParticleSystem::SetSceneNode(SgParticleSystemNode* pkNode) {
    if (m_spSceneNode && m_spSceneNode.Get() != pkNode) m_spSceneNode->ClearSystem();
    m_spSceneNode = pkNode;
}

void CParticleSystem::UpdateNodeBound() {
    if (m_spSceneNode) m_spSceneNode->UpdateWorldBound();
}

void CParticleSystem::UpdateActivity() {
    // The object stays active while it emits or while its enable animation still plays.
    const bool bAnimating = m_spEnableAnimation.IsValid() && m_spEnableAnimation->IsActive();
    SetActive(m_bEmitterEnabled || bAnimating);
}

// ---- Per frame

void CParticleSystem::FollowSourceNode() {
    if (!m_spSourceNode) return;
    // A placeholder taken out of its model hangs under nothing: it is placed in its carrier's frame.
    SgAVObject* pkParent = m_spSourceParent.Get();
    if (!pkParent)
        if (CVeskGameObject* pkFollowed = GetFollowedObject()) pkParent = pkFollowed->GetNode();
    const SgAVObject& kNode = *m_spSourceNode;
    if (!pkParent) {
        m_kPosition = kNode.GetTranslate();
        m_kEmitterRotation = kNode.GetRotate();
        return;
    }
    // Child world position: the parent's world translation plus its world rotation applied to the
    // scaled local translation.
    m_kPosition = pkParent->GetWorldTranslate() + pkParent->GetWorldRotate() * (kNode.GetTranslate() * pkParent->GetWorldScale());
    m_kEmitterRotation = pkParent->GetWorldRotate() * kNode.GetRotate();
}

void CParticleSystem::Update(const CVeskGameFrameInfo& kInfo) {
    // 1. Out of range the whole chain waits: the successors are updated through this system.
    if (!m_bInRange) return;
    const float t = kInfo.m_fTime;
    const float dt = kInfo.m_fFrameStep;

    // 2.
    if (m_spEnableAnimation.IsValid() && m_spEnableAnimation->IsActive()) {
        m_spEnableAnimation->Advance(dt);
        if (m_spEnableAnimation->GetValue() <= PARTICLE_ENABLE_THRESHOLD) {
            m_bStopped = true;
        } else if (!m_bEmitterEnabled || m_bStopped) {
            SetEnabled(false);
            Restart();
            SetEnabled(true);
        }
    }

    // 3.
    bool bVisible = false;
    bool bMoved = false;
    // A followed object lends its visibility: when it is hidden the emitter does not move and its
    // scene node is culled. Without one, the viz manager places the system with a bound of at
    // least 10; with no viz manager it counts as visible.
    if (m_kSettings.m_bMoving) {
        m_kRememberedPosition = m_kPosition;
        if (CVeskGameObject* pkFollowed = GetFollowedObject()) {
            bVisible = *pkFollowed->GetVisibleFlag();
            if (bVisible) {
                FollowSourceNode();
                bMoved = true;
            }
            if (m_spSceneNode) m_spSceneNode->SetAppCulled(!bVisible);
        } else {
            FollowSourceNode();
            if (CVeskGameLevelVizMgr* pkVizMgr = GetVizMgr()) {
                m_fBoundingRadius = std::max(m_fBoundingRadius, PARTICLE_MIN_BOUND_RADIUS);
                UpdateNodeBound();
                pkVizMgr->UpdateDynamicObject(this);
                bVisible = *GetVisibleFlag();
            } else {
                bVisible = true;
            }
            bMoved = true;
        }
    } else {
        bVisible = *GetVisibleFlag();
    }

    // 4.
    bool bStepped = false;
    // A system with a finite duration simulates even unseen, so it still runs out and hands on to
    // its successor. Before the first step the delay time has to pass.
    if (m_bEmitterEnabled && (bVisible || m_fDuration != -1.0f)) {
        if (m_fDelayAccumulator >= m_kSettings.m_fDelayTime) {
            Simulate(kInfo);
            bStepped = true;
        } else {
            m_fDelayAccumulator += dt;
        }
        // Geometry drawn within the keep time stays. Otherwise, and for a system that does not
        // run, the geometry is released below.
        if (t - m_fLastDrawTime <= KEEP_GEOMETRY_TIME) {
            UpdateNodeBound();
            CVeskGameObject::Update(kInfo);
            return;
        }
    }
    // 5.
    ReleaseGeometries();
    if (bStepped || bMoved || m_kParticles.GetCount() > 0) UpdateNodeBound();
    CVeskGameObject::Update(kInfo);
}

// An end time of -1 means the clock has not started: the first call sets it to fTime + fDuration.
// Example: duration 2, end 12, time 11.5 gives 0.25. At the end time exactly the fraction is 0 but
// the record still lives; only a later time kills it.
void CParticleSystem::AdvanceLife(float fTime, float fDuration, float& rfEndTime, float& rfLifeFraction, bool& rbAlive) {
    if (rfEndTime == -1.0f) {
        rfLifeFraction = 1.0f;
        rfEndTime = fTime + fDuration;
    } else if (rfEndTime < fTime) {
        rfLifeFraction = 0.0f;
        rbAlive = false;
    } else {
        rfLifeFraction = fDuration > 0.0f ? (rfEndTime - fTime) / fDuration : 0.0f;
    }
}

int CParticleSystem::EmissionCount() {
    const CParticleSystemSettings& s = m_kSettings;
    const float fMaximum = static_cast<float>(s.m_iMaximumNumber);
    // Example: maximum 50, share 1, amount 0.5 gives min(50, 25) = 25. A limit of 0 emits nothing,
    // because the count is never below it.
    const int iLimit = std::min(static_cast<int>(fMaximum * m_fEmissionShare + 0.5f), static_cast<int>(fMaximum * m_fEmissionAmount));
    const int iCount = m_kParticles.GetCount();
    if (m_bStopped || iCount >= iLimit) return 0;
    // The shorter of the particles' and the system's longest life spreads the births.
    const float fParticleMax = s.m_fMaxLife;
    const float fSystemMax = s.m_fMaxSystemLife;
    // Example: particle max 1 and system max 5 gives 1; particle max 3 and system max 2 gives 2; a
    // system max of -1 always gives the particle max.
    const float fLife = (fParticleMax < fSystemMax && fParticleMax != -1.0f) || fSystemMax == -1.0f ? fParticleMax : fSystemMax;
    float fInterval = fLife / static_cast<float>(iLimit);
    const float g = s.m_fGrowthAccelerator;
    // h goes from g at the system's start (life fraction 1) to 1/g at its end. With g = 2, the
    // births come twice as often at first and half as often at last.
    if (g > 0.0f && g < 10.0f) {
        const float h = (1.0f - m_fLifeFraction) / g + g * m_fLifeFraction;
        if (h > 0.0f) fInterval /= h;
    }
    fInterval = std::max(fInterval, m_fMinEmissionInterval);
    int k = 0;
    // Catches up every interval passed since the last birth, up to the limit. Example: interval
    // 0.04 and 0.1 s since the last birth give 2 births; the remaining 0.02 s carries over.
    while (m_fLastEmissionTime + fInterval < m_fTime && iCount + k < iLimit) {
        m_fLastEmissionTime += fInterval;
        ++k;
    }
    return k;
}

SgPoint3 CParticleSystem::ConeVelocity() {
    // Once the cache is full, every particle reuses one of the stored velocities, so changes to
    // speed or angle settings no longer show.
    if (m_iCachedVelocities >= VELOCITY_CACHE_SIZE) return m_akVelocityCache[ParticleDraw() % VELOCITY_CACHE_SIZE];
    const CParticleSystemSettings& s = m_kSettings;
    const float fAngle = EffectUniform(s.m_fMinAngle, s.m_fMaxAngle) * DEGREES_TO_RADIANS;
    const float fSpeed = EffectUniform(s.m_fMinSpeed, s.m_fMaxSpeed);
    const float a = fSpeed * std::cos(fAngle);
    // r equals fSpeed times sin(fAngle), so the vector's length is the drawn speed and its angle
    // from the cone axis is the drawn angle. The azimuth spans 0 to 359.964 degrees.
    const float r = std::tan(fAngle) * a;
    const float fAzimuth = static_cast<float>(ParticleDraw() % 10000) * 0.036f * DEGREES_TO_RADIANS;
    const SgPoint3 kVelocity = s.m_kLateralAxis1 * (r * std::sin(fAzimuth)) + s.m_kLateralAxis2 * (r * std::cos(fAzimuth)) + s.m_kConeAxis * a;
    m_akVelocityCache[m_iCachedVelocities++] = kVelocity;
    return kVelocity;
}

void CParticleSystem::Birth(CParticle& p, float fFraction) {
    const CParticleSystemSettings& s = m_kSettings;
    ++m_iBorn;
    // 1.
    const float R = s.m_fGenerationRadius;
    SgPoint3 kOffset;
    // Each axis lies in [-R, R): -R plus k times 2R/10000 for k from 0 to 9999.
    kOffset.x = -R + static_cast<float>(ParticleDraw() % 10000) * 2.0f * R * 0.0001f;
    kOffset.y = -R + static_cast<float>(ParticleDraw() % 10000) * 2.0f * R * 0.0001f;
    kOffset.z = -R + static_cast<float>(ParticleDraw() % 10000) * 2.0f * R * 0.0001f;
    // With a face normal set, the part along the basis' first column is removed, so births lie in
    // the face's plane.
    if (s.m_kFaceNormal != SgPoint3()) {
        SgPoint3 N;
        s.m_kFaceBasis.GetCol(0, N);
        kOffset = kOffset - N * kOffset.Dot(N);
    }
    // 2.
    SgPoint3 kBase = s.m_kOffset;
    if (s.m_bUseLocalOffset && kBase != SgPoint3()) kBase = m_kEmitterRotation * kBase;
    p.m_kPosition = kBase + m_kPosition + kOffset;
    // Later births of a frame are placed back along the emitter's last move, toward where it stood
    // a frame ago.
    if (s.m_iInterpolation != 0 && fFraction > 0.0f) p.m_kPosition += (m_kPreviousPosition - m_kPosition) * fFraction;
    // 3.
    p.m_kVelocity = m_kEmitterRotation * ConeVelocity();
    // Custom type 1 keeps the raw cone velocity, without the speed factor or the inherited
    // velocity.
    if (s.m_iCustomType != 1) p.m_kVelocity = p.m_kVelocity * m_fSpeedFactor + m_kInheritedVelocity;
    // 4.
    const int iSets = s.m_kStartColors.GetCount();
    int iSet = 0;
    // With a constant delay every particle starts in colour set 0; an empty list also gives set 0.
    if (!s.m_bConstantDelay) iSet = iSets > 0 ? ParticleDraw() % iSets : 0;
    p.m_ucColorSet = static_cast<uint8_t>(iSet);
    if (iSets > 0) {
        const SgColorA& kStart = s.m_kStartColors[iSet];
        p.m_afColor[0] = kStart.r;
        p.m_afColor[1] = kStart.g;
        p.m_afColor[2] = kStart.b;
        p.m_afColor[3] = kStart.a;
    }
    p.m_fSize = s.m_fStartSize;
    p.m_kTailPosition = p.m_kPosition;
    p.m_kTailVelocity = p.m_kVelocity;
    // 5.
    const float fSpread = s.m_fSizeSpread;
    // Example: a spread of 0.2 gives factors from 0.8 to just under 1.2.
    p.m_fSizeFactor = -fSpread + static_cast<float>(ParticleDraw() % 10000) * 2.0f * fSpread * 0.0001f + 1.0f;
    p.m_fAspectRatio = EffectUniform(s.m_fMinAspect, s.m_fMaxAspect);
    p.m_fLifetime = EffectUniform(s.m_fMinLife, s.m_fMaxLife);
    p.m_fDeathTime = -1.0f;
    p.m_fLifeFraction = 1.0f;
    p.m_bAlive = true;
    // 6.
    if (s.m_bConstantDelay) {
        p.m_bJitterUp = true;
        p.m_fJitterTimeLeft = p.m_fJitterPeriod = s.m_fMaxJitterTime;
    } else {
        p.m_fJitterPeriod = EffectUniform(s.m_fMinJitterTime, s.m_fMaxJitterTime);
        p.m_fJitterTimeLeft = static_cast<float>(ParticleDraw() % 10000) * p.m_fJitterPeriod * 0.0001f;
        p.m_bJitterUp = (ParticleDraw() & 1) != 0;
    }
    // 7.
    p.m_fAngle = s.m_fStartRotation < 0.0f ? static_cast<float>(ParticleDraw() % 10000) * 0.0006283185f : s.m_fStartRotation;
    p.m_fSpinSpeed = EffectUniform(s.m_fMinSpin, s.m_fMaxSpin);
}

namespace {

// The next colour set of a jittering particle.
void NextColorSet(CParticle& p, int iMode, int iSets) {
    int iSet = p.m_ucColorSet;
    // Mode 1 draws any set, mode 2 cycles in the particle's direction, and mode 3 goes back and
    // forth. Example for mode 3 with 3 sets: going up at set 2 turns down to set 1.
    switch (iMode) {
        case 1: iSet = ParticleDraw() % iSets; break;
        case 2: iSet = p.m_bJitterUp ? (iSet + 1) % iSets : (iSet + iSets - 1) % iSets; break;
        case 3:
            if (p.m_bJitterUp) {
                if (iSet + 1 < iSets) {
                    ++iSet;
                } else {
                    p.m_bJitterUp = false;
                    iSet = iSets - 2;
                }
            } else if (iSet > 0) {
                --iSet;
            } else {
                p.m_bJitterUp = true;
                iSet = 1;
            }
            break;
        default: break;
    }
    // The clamp keeps a single set valid: in mode 3 with 1 set the step gives -1, which becomes 0.
    p.m_ucColorSet = static_cast<uint8_t>(std::clamp(iSet, 0, iSets - 1));
}

}  // namespace

struct CParticleSystem::StepState {
    float m_fTime = 0.0f;
    float m_fStep = 0.0f;
    // Gravity's share of the step and the share of velocity friction leaves.
    float m_fFall = 0.0f;
    float m_fKeep = 1.0f;
    // Colour sets are looked up in these for every particle.
    const SgColorA* m_pkStartColors = nullptr;
    const SgColorA* m_pkEndColors = nullptr;
    int m_iSets = 0;
    // Dragged particles (custom type 1) lag the emitter's move by the elasticity.
    SgPoint3 m_kLag{0, 0, 0};
    // The ground plane's height under the emitter.
    float m_fGround = 0.0f;
    CParticleSystemType* m_pkType = nullptr;
    // Births still owed and where along the emitter's last move the next one lies.
    int m_iBirths = 0;
    int m_iInterpolation = 0;
    float m_fFraction = 0.0f;
    float m_fFractionStep = 0.0f;
    float m_fSum = 0.0f;
    // The bound: the farthest particle's squared distance from the emitter.
    float m_fFarthestSquared = 0.0f;

    // The fraction after each birth follows the running sum linearly, squared or cubed. Example: 4
    // births give steps of 0.25; after the first birth mode 2 gives 0.0625. The first birth uses
    // the starting fraction of 0, the emitter's current place.
    void Born() {
        --m_iBirths;
        if (m_iInterpolation == 0) return;
        m_fSum += m_fFractionStep;
        m_fFraction = m_iInterpolation == 1 ? m_fSum : (m_iInterpolation == 2 ? m_fSum * m_fSum : m_fSum * m_fSum * m_fSum);
    }
};

template <bool PLAIN>
void CParticleSystem::StepParticles(StepState& kStep) {
    const CParticleSystemSettings& s = m_kSettings;
    const float t = kStep.m_fTime;
    const float dt = kStep.m_fStep;
    const float fFall = kStep.m_fFall;
    const float fKeep = kStep.m_fKeep;
    const float fStretchTime = s.m_fStretchTime;
    const float fStartSize = s.m_fStartSize;
    const float fEndSize = s.m_fEndSize;
    const SgColorA* const pkStartColors = kStep.m_pkStartColors;
    const SgColorA* const pkEndColors = kStep.m_pkEndColors;
    const SgPoint3 kEmitter = m_kPosition;
    float fFarthest = kStep.m_fFarthestSquared;
    CParticle** const ppkParticles = m_kParticles.GetData();
    // 5. Only the particles there before this step's births; the dead that are not reborn leave
    // and the rest close up behind them in their order.
    const int iOld = m_kParticles.GetCount();
    int iKept = 0;
    for (int i = 0; i < iOld; ++i) {
        // Records given back by one system are lent to another, so a system's records need not lie
        // in a row: every line of a record some places on is asked for before it is needed.
        if (i + PARTICLE_PREFETCH_AHEAD < iOld) {
            const char* pcAhead = reinterpret_cast<const char*>(ppkParticles[i + PARTICLE_PREFETCH_AHEAD]);
            for (size_t uiAt = 0; uiAt < sizeof(CParticle); uiAt += PARTICLE_CACHE_LINE) __builtin_prefetch(pcAhead + uiAt, 1);
            // The last byte is asked for too, since the record may end in a line the stride skips.
            __builtin_prefetch(pcAhead + sizeof(CParticle) - 1, 1);
        }
        CParticle& p = *ppkParticles[i];
        AdvanceLife(t, p.m_fLifetime, p.m_fDeathTime, p.m_fLifeFraction, p.m_bAlive);
        if (!p.m_bAlive) {
            if (kStep.m_iBirths >= 1) {
                // Reborn in place: the array keeps its order.
                Birth(p, kStep.m_fFraction);
                kStep.Born();
                fFarthest = std::max(fFarthest, (p.m_kPosition - kEmitter).SqrLength());
                ppkParticles[iKept++] = &p;
            } else if (kStep.m_pkType) {
                // Without a particle system type the record came from new, so it is deleted.
                kStep.m_pkType->ReturnParticle(&p);
            } else {
                delete &p;
            }
            continue;
        }
        const float lf = p.m_fLifeFraction;
        // c.
        if (!PLAIN && s.m_iColorJitter != 0 && kStep.m_iSets > 0) {
            p.m_fJitterTimeLeft -= dt;
            if (p.m_fJitterTimeLeft < 0.0f) {
                p.m_fJitterTimeLeft += p.m_fJitterPeriod;
                NextColorSet(p, s.m_iColorJitter, kStep.m_iSets);
            }
        }
        // d.
        if (PLAIN || kStep.m_iSets > 0) {
            const SgColorA& kStart = pkStartColors[p.m_ucColorSet];
            const SgColorA& kEnd = pkEndColors[p.m_ucColorSet];
            const float afStart[4] = {kStart.r, kStart.g, kStart.b, kStart.a};
            const float afEnd[4] = {kEnd.r, kEnd.g, kEnd.b, kEnd.a};
            if (!PLAIN && s.m_bConstantDelay) {
                const float fBlend = p.m_fJitterPeriod != 0.0f ? (p.m_fJitterPeriod - p.m_fJitterTimeLeft) / p.m_fJitterPeriod : 0.0f;
                for (int c = 0; c < 4; ++c) p.m_afColor[c] = afStart[c] + fBlend * (afEnd[c] - afStart[c]);
            } else {
                // Example: at life fraction 0.25 the colour is 0.75 of the end colour plus 0.25 of
                // the start colour.
                for (int c = 0; c < 4; ++c) p.m_afColor[c] = (1.0f - lf) * afEnd[c] + lf * afStart[c];
            }
        }
        // e.
        if (PLAIN || s.m_iCustomType == 0 || s.m_iCustomType == 1) {
            // Dragged particles are shifted by the emitter's move since the remembered position,
            // less the lag.
            if (!PLAIN && s.m_iCustomType == 1) p.m_kPosition = p.m_kPosition - m_kRememberedPosition - kStep.m_kLag + kEmitter;
            p.m_fSize = ((1.0f - lf) * fEndSize + lf * fStartSize) * p.m_fSizeFactor;
            // Gravity, then friction, then one Euler step of position.
            p.m_kVelocity.z -= fFall;
            p.m_kVelocity = p.m_kVelocity * fKeep;
            p.m_kPosition += p.m_kVelocity * dt;
        }
        // f.
        if (p.m_fSpinSpeed != 0.0f) p.m_fAngle += p.m_fSpinSpeed * m_fSpinFactor * s.m_fSpinMultiplier * dt;
        // g.
        if (!PLAIN && s.m_iGroundPlaneType == 1 && p.m_kVelocity.z < 0.0f) {
            const float fBottom = p.m_kPosition.z - p.m_fSize;
            if (fBottom < kStep.m_fGround) {
                p.m_kVelocity.z = -p.m_kVelocity.z;
                p.m_kVelocity = p.m_kVelocity * s.m_fBounceElasticity;
                // Velocity z is reflected and scaled by the elasticity, and the particle is lifted
                // by twice its depth below the ground, as a mirror image.
                p.m_kPosition.z += 2.0f * (kStep.m_fGround - fBottom);
            }
        }
        // h.
        if (!PLAIN && s.m_bDistortion) {
            const float w = std::sin((static_cast<float>(ParticleDraw() % 10000) * 0.00015f + 2.0f) * lf * 3.1415927f);
            p.m_kPosition.x += w * p.m_kVelocity.z * dt;
            p.m_kPosition.y += w * p.m_kVelocity.y * dt;
            p.m_kPosition.z += w * (p.m_kVelocity.x * 0.25f) * dt;
        }
        // i.
        if ((1.0f - lf) * p.m_fLifetime > fStretchTime) {
            p.m_kTailVelocity.z -= fFall;
            p.m_kTailPosition += p.m_kTailVelocity * dt;
        }
        fFarthest = std::max(fFarthest, (p.m_kPosition - kEmitter).SqrLength());
        ppkParticles[iKept++] = &p;
    }
    // Only the slots past the kept count are dropped; the records in them were reborn or given
    // back.
    m_kParticles.RemoveAt(iKept, iOld - iKept);
    kStep.m_fFarthestSquared = fFarthest;
}

void CParticleSystem::Simulate(const CVeskGameFrameInfo& kInfo) {
    const CParticleSystemSettings& s = m_kSettings;
    const float dt = kInfo.m_fFrameStep;
    // 1. Held for the call: the director may hand the chain another director or none.
    if (m_spDirector.IsValid()) {
        const CVeskRCPtr<CParticleSystemDirector> spDirector = m_spDirector;
        spDirector->Direct(this, kInfo);
    }
    // 2.
    m_fTime = m_fTime < 0.0f ? kInfo.m_fTime : m_fTime + dt;
    // The previous position is set to the current one, so the first births are not interpolated
    // toward a stale place. The last birth time is put one step back, so the first frame can
    // already emit.
    if (m_bFirstFrame) {
        m_kPreviousPosition = m_kPosition;
        m_fLastEmissionTime = m_fTime - dt;
        m_bFirstFrame = false;
    }
    // 3.
    if (!m_bStopped) {
        if (m_fDuration != -1.0f) AdvanceLife(m_fTime, m_fDuration, m_fEndTime, m_fLifeFraction, m_bAlive);
        if (!m_bAlive) m_bStopped = true;
    }
    // 4.
    StepState kStep;
    kStep.m_iBirths = EmissionCount();
    kStep.m_fFractionStep = kStep.m_iBirths > 0 ? 1.0f / static_cast<float>(kStep.m_iBirths) : 0.0f;
    kStep.m_iInterpolation = s.m_iInterpolation;
    kStep.m_fTime = m_fTime;
    kStep.m_fStep = dt;
    kStep.m_fFall = dt * s.m_fGravity;
    // Example: air friction 0.9 and a step of 0.02 give 1 - 0.1 * 0.02 = 0.998.
    kStep.m_fKeep = 1.0f - (1.0f - s.m_fAirFriction) * dt;
    kStep.m_iSets = s.m_kStartColors.GetCount();
    kStep.m_pkStartColors = s.m_kStartColors.GetData();
    kStep.m_pkEndColors = s.m_kEndColors.GetData();
    if (s.m_iCustomType == 1) {
        SgPoint3 D = m_kPosition - m_kRememberedPosition;
        D.Unitize();
        kStep.m_kLag = D * s.m_fElasticity;
    }
    kStep.m_fGround = s.m_fGroundPlaneZ - m_kPosition.z;
    kStep.m_pkType = dynamic_cast<CParticleSystemType*>(GetType());
    // 5.
    const bool bPlain = kStep.m_iSets > 0 && s.m_iColorJitter == 0 && !s.m_bConstantDelay && s.m_iCustomType == 0 &&
                        s.m_iGroundPlaneType != 1 && !s.m_bDistortion;
    if (bPlain)
        StepParticles<true>(kStep);
    else
        StepParticles<false>(kStep);
    // 6.
    while (kStep.m_iBirths > 0) {
        CParticle* pkParticle = TakeParticle();
        Birth(*pkParticle, kStep.m_fFraction);
        m_kParticles.Add(pkParticle);
        kStep.Born();
        kStep.m_fFarthestSquared = std::max(kStep.m_fFarthestSquared, (pkParticle->m_kPosition - m_kPosition).SqrLength());
    }
    // 7.
    if (m_bStopped && m_kParticles.GetCount() == 0) {
        SetEnabled(false);
        ResetLife();
        if (m_pkNext) m_pkNext->Restart();
    }
    // 8. The largest distance is the root of the largest square: one root for the whole system.
    m_kPreviousPosition = m_kPosition;
    m_fBoundingRadius = PARTICLE_MIN_BOUND_RADIUS + std::sqrt(kStep.m_fFarthestSquared);
}

void CParticleSystem::ResetLife() {
    // Each new life draws a new duration.
    m_fDuration = DrawDuration();
    m_fEndTime = -1.0f;
    m_fLifeFraction = 1.0f;
    m_bAlive = true;
    m_bStopped = false;
    m_bFirstFrame = true;
    m_fDelayAccumulator = 0.0f;
}

void CParticleSystem::OnAddedToLevel() {
    ReleaseParticles();
    CParticleSystemSettings& s = m_kSettings;
    SgPoint3& D = s.m_kConeAxis;
    // The lateral axes are built from a helper axis, +Y or -Y, or +Z or -Z when the cone axis is
    // within 0.1 of that Y on every coordinate. Taking two cross products makes both perpendicular
    // to the cone axis.
    D.Unitize();
    const float c = D.y >= 0.0f ? 1.0f : -1.0f;
    SgPoint3 H(0.0f, c, 0.0f);
    if (std::fabs(D.x) <= 0.1f && std::fabs(D.y - c) <= 0.1f && std::fabs(D.z) <= 0.1f)
        H = SgPoint3(0.0f, 0.0f, D.z >= 0.0f ? 1.0f : -1.0f);
    s.m_kLateralAxis1 = H.Cross(D);
    s.m_kLateralAxis2 = s.m_kLateralAxis1.Cross(D);
    // Six vertices for each particle the system may hold.
    m_iVertexCount = s.m_iMaximumNumber * 6;
    // A successor is put into this system's level when it is not there already.
    if (m_pkNext && m_pkNext->GetLevel() != GetLevel() && GetLevel()) GetLevel()->AddObject(m_pkNext);
}

void CParticleSystem::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    // A "Collide" event is answered with the description's collide response word.
    const VeskString kWord = StrCmpFlag(kEvent.GetText(), "Collide", 0) == 0 ? m_kSettings.m_kCollideResponse : kEvent;
    const bool bOn = m_bEmitterEnabled && !m_bStopped;
    if (EventWordChangesSwitch(bOn, kWord)) {
        // Switching off only stops emission, so the living particles run out. Switching on
        // restarts the system and the chain behind it.
        if (bOn) {
            m_bStopped = true;
        } else {
            SetEnabled(false);
            ResetLife();
            if (m_pkNext) m_pkNext->Restart();
            SetEnabled(true);
        }
        // The enable animation plays while the system is switched on.
        if (m_spEnableAnimation.IsValid()) {
            m_spEnableAnimation->SetActive(!bOn);
            UpdateActivity();
        }
    }
    // The successor gets the event as it came, while the base class gets the mapped word.
    if (m_pkNext) m_pkNext->HandleEvent(iValue, kEvent);
    CVeskGameObject::HandleEvent(iValue, kWord);
}

// ---- Drawing

float CParticleSystem::DrawTime() const {
    const CVeskGameLevel* pkLevel = GetLevel();
    // Without a level, the system's own clock is used.
    return pkLevel ? pkLevel->GetLastUpdateTime() : m_fTime;
}

CSgDirectedTriangles* CParticleSystem::TakeGeometry() {
    auto* pkType = dynamic_cast<CParticleSystemType*>(GetType());
    // Without a particle system type nothing is drawn.
    if (!pkType) return nullptr;
    CSgDirectedTriangles* pkGeometry = pkType->GetGeometry(m_iVertexCount);
    // A geometry that served another system keeps nothing of its render state.
    for (int iType = 0; iType < SgProperty::MAX_TYPES; ++iType)
        while (pkGeometry->RemoveProperty(iType)) {
        }
    // A texture that did not load leaves the quads in their vertex colours.
    SgTexture* pkTexture = nullptr;
    if (CVeskSgTextureCache* pkCache = pkType->GetTextureCache())
        pkTexture = pkCache->FindTexture(CVeskSgApplication::DataPath("Bitmaps", m_kSettings.m_kTexturePath.GetText()).GetText());
    pkGeometry->AttachProperty(pkType->GetTexturingProperty(pkTexture));
    pkGeometry->AttachProperty(pkType->GetVertexColorProperty());
    pkGeometry->AttachProperty(pkType->GetZBufferProperty());
    pkGeometry->AttachProperty(pkType->GetAlphaProperty(m_kSettings.m_iBlendMode));
    pkGeometry->AttachProperty(pkType->GetFadeProperty());
    pkGeometry->UpdateProperties();
    pkGeometry->UpdateEffects();
    pkGeometry->WriteQuadTextures(m_kSettings.m_kTopLeftUV, m_kSettings.m_kBottomRightUV);
    m_kGeometries.Add(SgPointer<CSgDirectedTriangles>(pkGeometry));
    return pkGeometry;
}

bool CParticleSystem::IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) {
    const CParticleSystemSettings& s = m_kSettings;
    // 1.
    if (!pkCamera || !m_bEmitterEnabled || m_kParticles.GetCount() < 2 || !m_bDrawingAllowed) return false;
    // 2.
    if (m_fMinCameraLODAdjust > 0.0f && m_fMinCameraLODAdjust > pkCamera->GetLODAdjust()) return false;
    // 3. Leaving the range freezes the chain; coming back lets it run again from the next frame.
    SgBound kBound;
    kBound.m_kCenter = m_kPosition;
    kBound.m_fRadius = m_fBoundingRadius;
    if (pkNode) kBound = pkNode->GetWorldBound();
    const float fCameraDistance = (pkCamera->GetWorldTranslate() - kBound.m_kCenter).Length();
    if (s.m_fMaxVisibleRange > 0.0f) {
        if (fCameraDistance > kBound.m_fRadius + s.m_fMaxVisibleRange) {
            m_bInRange = false;
            return false;
        }
        // On coming back into range one frame passes without drawing.
        if (!m_bInRange) {
            m_bInRange = true;
            return false;
        }
    }
    // 4.
    if (s.m_fCullRangeMeters > 0.0f && fCameraDistance > kBound.m_fRadius + s.m_fCullRangeMeters * PARTICLE_UNITS_PER_METRE)
        return false;
    // 5.
    m_fLastDrawTime = DrawTime();
    // 6.
    if (m_kGeometries.GetCount() == 0 && !TakeGeometry()) return false;
    // 7.
    for (int i = 0; i < m_kGeometries.GetCount(); ++i) m_kGeometries[i]->SetAppCulled(true);
    CSgDirectedTriangles* pkGeometry = m_kGeometries[0];
    pkGeometry->SetAppCulled(false);
    // 8. The pooled geometry hangs under nothing, so world axes are its own.
    SgPoint3 A;
    SgPoint3 B;
    SgPoint3 C;
    const SgPlane* pkNearPlane = nullptr;
    if (s.m_kFaceNormal != SgPoint3()) {
        s.m_kFaceBasis.GetCol(0, A);
        s.m_kFaceBasis.GetCol(1, B);
        s.m_kFaceBasis.GetCol(2, C);
    } else {
        A = pkCamera->GetWorldDirection();
        B = pkCamera->GetWorldRightVector();
        C = pkCamera->GetWorldUpVector();
        const SgTArray<SgPlane*>& kPlanes = pkCamera->GetCullingPlanes();
        const SgPlane* pkFirst = kPlanes.GetSize() > 0 && kPlanes.GetAt(0) ? kPlanes.GetAt(0) : &pkCamera->GetPlane(SgCamera::NEAR_PLANE);
        // The near plane matters only when the emitter lies within twice its bound of that plane.
        if (pkFirst->Distance(m_kPosition) < 2.0f * m_fBoundingRadius) pkNearPlane = pkFirst;
    }
    // 9.
    const int n = BuildQuads(pkGeometry, A, B, C, pkNearPlane, PARTICLE_NEAR_DISTANCE);
    if (n == 0) return false;
    uint32_t uiMask = 0;
    // The camera planes named in the mask are switched off for this cull and switched back on
    // after it.
    DisableCameraPlanes(pkCamera, uiMask);
    pkGeometry->Cull(pkCamera);
    RestoreCameraPlanes(pkCamera, uiMask);
    if (auto* pkType = dynamic_cast<CParticleSystemType*>(GetType())) pkType->AddDrawnQuads(n);
    return false;
}

int CParticleSystem::BuildQuads(CSgDirectedTriangles* pkGeometry, const SgPoint3& A, const SgPoint3& B, const SgPoint3& C,
                                const SgPlane* pkNearPlane, float fNearDistance) {
    SgTriShapeDynamicData* pkData = pkGeometry ? pkGeometry->GetDynamicData() : nullptr;
    if (!pkData) return 0;
    const CParticleSystemSettings& s = m_kSettings;
    SgPoint3* v = pkData->GetVertices();
    SgColorA* c = pkData->GetColors();
    const int iCapacity = pkGeometry->GetQuadCapacity();
    const bool bStretch = s.m_fStretchTime > 0.0f;
    int n = 0;
    float fFarthestSquared = 0.0f;
    // Particles past the geometry's capacity are not drawn.
    for (int i = 0; i < m_kParticles.GetCount() && n < iCapacity; ++i) {
        const CParticle& p = *m_kParticles[i];
        if (pkNearPlane && pkNearPlane->Distance(p.m_kPosition) < fNearDistance) continue;
        const SgColorA kColor(p.m_afColor[0], p.m_afColor[1], p.m_afColor[2], p.m_afColor[3]);
        SgPoint3 R = C * p.m_fSize;
        // Example: size 1 and aspect 2 give half-extents of 1 and 2, a quad 2 by 4 when the axes
        // are unit vectors.
        SgPoint3 U = B * (p.m_fSize * p.m_fAspectRatio);
        SgPoint3 S = p.m_kPosition;
        SgPoint3 E = p.m_kPosition;
        if (bStretch) {
            // Stretched along the trail from the tail to the particle.
            if (p.m_kPosition.z >= p.m_kTailPosition.z) {
                SgPoint3 D = p.m_kPosition - p.m_kTailPosition;
                D.Unitize();
                R = D * p.m_fSize;
                E = p.m_kTailPosition;
            } else {
                SgPoint3 D = p.m_kTailPosition - p.m_kPosition;
                D.Unitize();
                R = D * p.m_fSize;
                S = p.m_kTailPosition;
            }
        } else if (std::fabs(p.m_fAngle) > 0.001f) {
            SgMatrix3 kTurn;
            // The turn is about the view axis, A; stretched quads are never turned.
            kTurn.MakeRotation(p.m_fAngle, A);
            R = kTurn * R;
            U = kTurn * U;
        }
        SgPoint3* q = v + n * CSgDirectedTriangles::VERTICES_PER_QUAD;
        // Two triangles, (0,1,2) and (2,1,5), with the shared corners copied.
        q[0] = S - U + R;
        q[1] = E - U - R;
        q[2] = S + U + R;
        q[3] = q[2];
        q[4] = q[1];
        q[5] = E + U - R;
        SgColorA* qc = c + n * CSgDirectedTriangles::VERTICES_PER_QUAD;
        for (int k = 0; k < CSgDirectedTriangles::VERTICES_PER_QUAD; ++k) {
            qc[k] = kColor;
            fFarthestSquared = std::max(fFarthestSquared, (q[k] - m_kPosition).SqrLength());
        }
        ++n;
    }
    pkGeometry->SetActiveQuads(n);
    pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS);
    if (n == 0) return 0;
    // Unlike the simulation's bound, this one is measured to the quad corners.
    m_fBoundingRadius = PARTICLE_MIN_BOUND_RADIUS + std::sqrt(fFarthestSquared);
    SgBound kBound;
    kBound.m_kCenter = m_kPosition;
    kBound.m_fRadius = m_fBoundingRadius;
    pkData->SetBound(kBound);
    pkGeometry->SetWorldBound(kBound);
    return n;
}

// ---- Chain

bool CParticleSystem::SetNext(CParticleSystem* pkNext) {
    // Refuses a successor whose chain leads back to this system. Example: with A followed by B,
    // B.SetNext(A) walks from A to B and fails. A null successor is always taken.
    for (CParticleSystem* pkAt = pkNext; pkAt; pkAt = pkAt->m_pkNext)
        if (pkAt == this) return false;
    m_pkNext = pkNext;
    return true;
}

void CParticleSystem::SetEnabled(bool bEnabled) {
    bool bOn = bEnabled;
    if (bOn != m_bEmitterEnabled) {
        // A negative count means no limit. Example: a count of 3 allows two enablings; the third
        // sets it to 0 and removes the system.
        if (bOn && m_kSettings.m_iEnableCount >= 0) {
            // A count of n allows n - 1 enablings; the one that uses it up removes the system.
            if (--m_kSettings.m_iEnableCount == 0) {
                MarkForRemoval();
                bOn = false;
            }
        }
        // Turning off a system that was on frees its particles and geometry.
        if (!bOn && m_bEmitterEnabled) {
            ReleaseParticles();
            ReleaseGeometries();
        }
    }
    m_bEmitterEnabled = bOn;
    UpdateActivity();
    if (m_spSceneNode) m_spSceneNode->SetAppCulled(!bOn);
    // The successor gets the request as made, even when this system refused it.
    if (m_pkNext) m_pkNext->SetEnabled(bEnabled);
}

void CParticleSystem::Restart() {
    ResetLife();
    if (m_pkNext) m_pkNext->Restart();
}

void CParticleSystem::SetStopped(bool bStopped) {
    // Unlike most chain calls, this walks the chain in a loop rather than by recursion.
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) pkAt->m_bStopped = bStopped;
}

void CParticleSystem::SetColor(const SgPoint3& kColor) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) {
        pkAt->m_kColor = kColor;
        CParticleSystemSettings& kSettings = pkAt->m_kSettings;
        // A system without colour sets only remembers the colour.
        if (kSettings.m_kStartColors.GetCount() == 0) continue;
        // The colour set 0 takes the colour; its alpha stays as the description gave it.
        for (CVeskArray<SgColorA>* pkColors : {&kSettings.m_kStartColors, &kSettings.m_kEndColors}) {
            SgColorA& kSet = (*pkColors)[0];
            kSet.r = kColor.x;
            kSet.g = kColor.y;
            kSet.b = kColor.z;
        }
    }
}

void CParticleSystem::SetSourceTranslation(const SgPoint3& kTranslation) {
    m_kSourceTranslation = kTranslation;
    // The emitter node the system follows; a system without one moves the node it is bound to.
    if (SgAVObject* pkNode = m_spSourceNode ? m_spSourceNode.Get() : GetNode()) pkNode->SetTranslate(kTranslation);
    if (m_pkNext) m_pkNext->SetSourceTranslation(kTranslation);
}

void CParticleSystem::SetDirector(CParticleSystemDirector* pkDirector) {
    for (CParticleSystem* pkAt = this; pkAt; pkAt = pkAt->m_pkNext) pkAt->m_spDirector = pkDirector;
}

void CParticleSystem::SetMoving(bool bMoving) {
    if (bMoving == m_kSettings.m_bMoving) return;
    // Sets flag bit 1 on the node and everything under it.
    if (SgAVObject* pkNode = GetNode()) SgCollisionSwitch::SetFlagBitRecursive(pkNode, 1, bMoving, true);
    m_kSettings.m_bMoving = bMoving;
}

void CParticleSystem::AttachTo(CVeskGameObject* pkObject) {
    // Visibility then comes from the followed object, as Update reads it.
    m_kFollowedObject = pkObject;
    SetVisibilityTracking(false);
    SetVizMode(VIZ_NONE);
}

CVeskGameObject* CParticleSystem::GetFollowedObject() const {
    return static_cast<CVeskGameObject*>(m_kFollowedObject.Get());
}

void CParticleSystem::SetClamped01(float fValue) {
    // Written so that a NaN fails both tests and lands on 0.
    m_fEmissionAmount = fValue >= 1.0f ? 1.0f : (fValue > 0.0f ? fValue : 0.0f);
}

// A NaN also fails the test and gives 0.
void CParticleSystem::SetNonNegative(float fValue) { m_fSpinFactor = fValue > 0.0f ? fValue : 0.0f; }

// A NaN or any value of 0 or below gives 0.
void CParticleSystem::SetVelocityFactor(float fFactor) { m_fVelocityFactor = fFactor > 0.0f ? fFactor : 0.0f; }
