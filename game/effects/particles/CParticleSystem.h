#pragma once
// A particle emitter placed in the level, one layer of a chain of emitters that its carrier
// switches as one: the chain operations (SetEnabled, Restart, SetStopped, SetColor,
// SetSourceTranslation, SetDirector) reach this system and every successor. It follows its scene
// node or its carrier, emits pooled particles at a rate bounded by its maximum number and moves,
// colours and sizes them over their life.
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPlane.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/particles/CParticleSystemDirector.h"
#include "game/effects/particles/CSgDirectedTriangles.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"

struct CParticle;

// What a description sets on one emitter; the defaults are those of a new system.
struct CParticleSystemSettings {
    // 0 free particles, 1 dragged along with the emitter, anything else unmoved by physics.
    int m_iCustomType = 0;
    float m_fElasticity = 0.0f;
    int m_iMaximumNumber = 10;
    float m_fGrowthAccelerator = 1.0f;
    float m_fGravity = 9.81f;
    float m_fGenerationRadius = 1.0f;
    bool m_bDistortion = false;
    float m_fStretchTime = 0.0f;
    int m_iBlendMode = 0;
    // Radians; negative: a random angle per particle.
    float m_fStartRotation = 0.0f;
    int m_iGroundPlaneType = 0;
    float m_fGroundPlaneZ = 0.0f;
    float m_fAirFriction = 1.0f;
    float m_fBounceElasticity = 0.8f;
    float m_fDelayTime = 0.0f;
    bool m_bMoving = false;
    float m_fCullRangeMeters = -1.0f;
    // World units; -1: no limit.
    float m_fMaxVisibleRange = -1.0f;
    int m_iInterpolation = 0;
    VeskString m_kCollideResponse;
    // Negative: enabling is not limited.
    int m_iEnableCount = -1;
    float m_fSizeSpread = 0.0f;
    SgPoint2 m_kTopLeftUV{0, 0};
    SgPoint2 m_kBottomRightUV{1, 1};
    SgPoint3 m_kOffset{0, 0, 0};
    bool m_bUseLocalOffset = false;
    SgPoint3 m_kFaceNormal{0, 0, 0};
    SgMatrix3 m_kFaceBasis;
    SgPoint3 m_kConeAxis{0, 0, 1};
    SgPoint3 m_kLateralAxis1{0, 0, 0};
    SgPoint3 m_kLateralAxis2{0, 0, 0};
    VeskString m_kTexturePath;
    float m_fMinSystemLife = -1.0f;
    float m_fMaxSystemLife = -1.0f;
    // Degrees.
    float m_fMinAngle = 0.0f;
    float m_fMaxAngle = 10.0f;
    float m_fMinSpeed = 25.0f;
    float m_fMaxSpeed = 40.0f;
    float m_fStartSize = 5.0f;
    float m_fEndSize = 15.0f;
    float m_fMinLife = 1.0f;
    float m_fMaxLife = 2.0f;
    // Radians per second.
    float m_fMinSpin = 0.0f;
    float m_fMaxSpin = 0.0f;
    float m_fSpinMultiplier = 1.0f;
    float m_fMinAspect = 1.0f;
    float m_fMaxAspect = 1.0f;
    // 0 none, 1 random, 2 cycle, 3 ping-pong.
    int m_iColorJitter = 0;
    float m_fMinJitterTime = 0.1f;
    float m_fMaxJitterTime = 0.2f;
    bool m_bConstantDelay = false;
    // One pair per colour set; a system read from a description has at least one.
    CVeskArray<SgColorA> m_kStartColors;
    CVeskArray<SgColorA> m_kEndColors;
};

class SgParticleSystemNode;

class CParticleSystem : public CVeskGameObject {
public:
    // Births take one of this many cone velocities once the cache is full.
    static constexpr int VELOCITY_CACHE_SIZE = 25;
    // A system keeps its geometry while it was drawn this recently (seconds).
    static constexpr float KEEP_GEOMETRY_TIME = 0.25f;
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    CParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CParticleSystem() override;

    // Follows the node or the carrier, simulates while enabled and seen (or of finite life), then
    // updates the next system of the chain. Nothing at all while out of visible range.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // One simulation step: the director, the life, births, motion and colours of every particle.
    void Simulate(const CVeskGameFrameInfo& kInfo);
    // Empties the particles, finds the cone's lateral axes, sizes the geometry and brings the next
    // system of the chain into the level.
    void OnAddedToLevel() override;
    // "Collide" becomes the collide response; a word that switches the system stops it or starts
    // it afresh. The event goes on to the next system and the listeners.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    // The culling callback of the system's node: draws the particles for the camera (or, past the
    // visible range, stops the chain until a camera comes back) and always answers false, so
    // that the engine draws nothing of the node itself.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;

    // ---- Chain
    // The system after this one. The level holds every member, so the link is not counted. A link
    // that would lead back to this system is refused (false): the chain operations would not end.
    bool SetNext(CParticleSystem* pkNext);
    CParticleSystem* GetNext() const { return m_pkNext; }

    // ---- Chain operations
    // Switches the emitter on or off; whether it is on is the flag its carriers ask before they
    // start or stop it. Switching off gives every particle back; with "MaxEnableCount" the
    // enabling that uses up the count marks the system for removal and leaves it off.
    void SetEnabled(bool bEnabled) override;
    // A new life: emission may begin again.
    virtual void Restart();
    // No new particles while set; those alive live on.
    void SetStopped(bool bStopped);
    void SetColor(const SgPoint3& kColor);
    // Places the emitter relative to the node it hangs on; the bound node takes the translation.
    virtual void SetSourceTranslation(const SgPoint3& kTranslation);
    // Every system of the chain holds its own reference to the same director; null lets go.
    void SetDirector(CParticleSystemDirector* pkDirector);
    // Marks the node and everything below it as moving (or not) for collisions, and the emitter
    // follows its node each frame while set.
    void SetMoving(bool bMoving);

    bool IsEmitterEnabled() const { return m_bEmitterEnabled; }
    bool IsStopped() const { return m_bStopped; }
    const SgPoint3& GetColor() const { return m_kColor; }
    const SgPoint3& GetSourceTranslation() const { return m_kSourceTranslation; }
    CParticleSystemDirector* GetDirector() const { return m_spDirector.Get(); }

    // ---- What carriers set on this system alone
    // The object the emitter follows (a car); null drops it. The system stops tracking its own
    // visibility and keeps its node out of the visibility manager: it is seen when its carrier is.
    void AttachTo(CVeskGameObject* pkObject);
    CVeskGameObject* GetFollowedObject() const;
    // The two emission controls directors set: the share of the maximum number of particles
    // (clamped to 0..1) and the spin factor (never negative). Either gives 0 for a NaN.
    void SetClamped01(float fValue);
    void SetNonNegative(float fValue);
    float GetEmissionAmount() const { return m_fEmissionAmount; }
    float GetSpinFactor() const { return m_fSpinFactor; }
    // The factor carriers apply to their own velocity to get the particles' base velocity
    // ("SpeedCompensationFactor"); a negative factor gives 0.
    void SetVelocityFactor(float fFactor);
    float GetVelocityFactor() const { return m_fVelocityFactor; }
    // How strongly the carrier drives the effect (a burning car raises it with its damage): the
    // share of the maximum number of particles the system keeps alive. Beyond 1 it changes
    // nothing, as the emission amount caps the count at the maximum.
    void SetStrength(float fStrength) { m_fEmissionShare = fStrength; }
    float GetStrength() const { return m_fEmissionShare; }
    // Cameras at or above this level-of-detail adjustment draw the system (when above 0).
    void SetMinCameraLODAdjust(float fAdjust) { m_fMinCameraLODAdjust = fAdjust; }
    float GetMinCameraLODAdjust() const { return m_fMinCameraLODAdjust; }

    // The emitter's current and previous position alike: no streak of births between them.
    void SetPosition(const SgPoint3& kPosition) { m_kPosition = m_kPreviousPosition = kPosition; }
    const SgPoint3& GetPosition() const { return m_kPosition; }
    const SgPoint3& GetPreviousPosition() const { return m_kPreviousPosition; }
    // All three positions, as a new system placed at its node.
    void PlaceAt(const SgPoint3& kPosition) { m_kPosition = m_kPreviousPosition = m_kRememberedPosition = kPosition; }

    // ---- Settings and life
    CParticleSystemSettings& GetSettings() { return m_kSettings; }
    const CParticleSystemSettings& GetSettings() const { return m_kSettings; }
    // The system's life in seconds, -1 for an endless one.
    float GetDuration() const { return m_fDuration; }
    // A duration drawn in the system's life range (-1 when both ends are -1).
    float DrawDuration() const;
    // The node the emitter follows while "Moving" and its parent.
    void SetSourceNode(SgAVObject* pkNode);
    SgAVObject* GetSourceNode() const { return m_spSourceNode; }
    void SetEnableAnimation(CVeskGameObjectFloatAnimationProperty* pkAnimation);
    CVeskGameObjectFloatAnimationProperty* GetEnableAnimation() const { return m_spEnableAnimation.Get(); }
    int GetParticleCount() const { return m_kParticles.GetCount(); }
    const CParticle* GetParticle(int iIndex) const { return m_kParticles[iIndex]; }
    CParticle* GetParticle(int iIndex) { return m_kParticles[iIndex]; }
    // How many particles the step bears at the system's time; moves the last emission time on.
    int EmissionCount();
    // The emitter's own clock (-1 before its first step) and the life state.
    float GetTime() const { return m_fTime; }
    float GetLifeFraction() const { return m_fLifeFraction; }
    bool IsInRange() const { return m_bInRange; }
    void SetInRange(bool bInRange) { m_bInRange = bInRange; }
    int GetVertexCount() const { return m_iVertexCount; }
    float GetBoundingRadius() const { return m_fBoundingRadius; }
    int GetCachedVelocityCount() const { return m_iCachedVelocities; }
    const SgPoint3& GetCachedVelocity(int iIndex) const { return m_akVelocityCache[iIndex]; }
    SgParticleSystemNode* GetSceneNode() const { return m_spSceneNode; }
    void SetSceneNode(SgParticleSystemNode* pkNode);
    // The node's bound: the emitter position and the bounding radius.
    void UpdateNodeBound();
    // Every geometry this system draws with goes back to the type's recycle list, taken from any
    // parent it hangs under.
    void ReleaseGeometries();
    int GetGeometryCount() const { return m_kGeometries.GetCount(); }
    CSgDirectedTriangles* GetGeometry(int iIndex) const { return m_kGeometries[iIndex]; }
    // Writes a quad for each particle into the geometry, facing the three axes (view direction,
    // right, up for a camera), leaving out particles closer than the distance to the plane when
    // one is given; sets the active counts, the bound and the bounding radius. Returns the quads.
    int BuildQuads(CSgDirectedTriangles* pkGeometry, const SgPoint3& A, const SgPoint3& B, const SgPoint3& C,
                   const SgPlane* pkNearPlane, float fNearDistance);
    // A live particle from the type's pool at the emitter, for tests that place particles.
    CParticle* AddParticleForTests();
    // Whether the system may draw at all (cameras inside a car hide its sparks).
    void SetDrawingAllowed(bool bAllowed) { m_bDrawingAllowed = bAllowed; }
    bool IsDrawingAllowed() const { return m_bDrawingAllowed; }
    float GetLastDrawTime() const { return m_fLastDrawTime; }
    // Particles born in the system's life so far (for the program's report).
    int32_t GetBornCount() const { return m_iBorn; }

    SgMatrix3 m_kEmitterRotation;
    // The particles' base velocity, world units per second.
    SgPoint3 m_kInheritedVelocity{0, 0, 0};

    // Factors a director may set besides the emission amount and the spin factor.
    float m_fSpeedFactor = 1.0f;
    float m_fMinEmissionInterval = 0.0f;

private:
    static constexpr float DEFAULT_VELOCITY_FACTOR = 10.0f;

    CParticleSystem* m_pkNext = nullptr;
    // Every particle goes back to the type's pool.
    void ReleaseParticles();
    // A record from the type's pool (a plain new one without a type).
    CParticle* TakeParticle();
    // Fills the record as a particle born now, f along the emitter's last motion.
    void Birth(CParticle& kParticle, float fFraction);
    // What a step holds fixed for all its particles, and the births it still owes.
    struct StepState;
    // Ages, recolours and moves the particles the step found, brings the dead back in place while
    // births are owed and gives the others back; a plain step (free particles, no colour jitter,
    // no constant delay, ground plane or distortion) runs without testing for those.
    template <bool PLAIN>
    void StepParticles(StepState& kStep);
    // A velocity within the emission cone: new ones until the cache is full, then cached ones.
    SgPoint3 ConeVelocity();
    // Life by a duration and an end time, as systems and particles count it.
    static void AdvanceLife(float fTime, float fDuration, float& rfEndTime, float& rfLifeFraction, bool& rbAlive);
    // Back to a fresh life: a new duration, not started, full life fraction.
    void ResetLife();
    // The emitter's pose from the source node under its parent.
    void FollowSourceNode();
    // Active while enabled or while the enable animation plays.
    void UpdateActivity();
    // The first geometry: the pooled one with this system's texture and the type's render state,
    // its texture coordinates written; null without a type.
    CSgDirectedTriangles* TakeGeometry();
    // The game time draws are stamped with: the level's, else the system's own clock.
    float DrawTime() const;

    CParticleSystemSettings m_kSettings;
    bool m_bEmitterEnabled = true;
    bool m_bStopped = false;
    bool m_bFirstFrame = true;
    float m_fTime = -1.0f;
    float m_fLastEmissionTime = -1.0f;
    float m_fDuration = -1.0f;
    float m_fEndTime = -1.0f;
    float m_fLifeFraction = 1.0f;
    bool m_bAlive = true;
    float m_fDelayAccumulator = 0.0f;
    SgPoint3 m_kPosition{0, 0, 0};
    SgPoint3 m_kPreviousPosition{0, 0, 0};
    SgPoint3 m_kRememberedPosition{0, 0, 0};
    SgPointer<SgAVObject> m_spSourceNode;
    SgPointer<SgNode> m_spSourceParent;
    CVeskRCPtr<CVeskGameObjectFloatAnimationProperty> m_spEnableAnimation;
    CVeskArray<CParticle*> m_kParticles;
    SgPoint3 m_kColor{1, 1, 1};
    SgPoint3 m_kSourceTranslation{0, 0, 0};
    CVeskRCPtr<CParticleSystemDirector> m_spDirector;
    CVeskObjectRef m_kFollowedObject;
    float m_fEmissionShare = 1.0f;
    float m_fEmissionAmount = 1.0f;
    float m_fSpinFactor = 1.0f;
    float m_fVelocityFactor = DEFAULT_VELOCITY_FACTOR;
    float m_fMinCameraLODAdjust = -1.0f;
    bool m_bInRange = true;
    SgPoint3 m_akVelocityCache[VELOCITY_CACHE_SIZE];
    int m_iCachedVelocities = 0;
    int m_iVertexCount = 0;
    SgPointer<SgParticleSystemNode> m_spSceneNode;
    // In practice at most one: every camera pass rebuilds the same geometry.
    CVeskArray<SgPointer<CSgDirectedTriangles>> m_kGeometries;
    float m_fBoundingRadius = 0.0f;
    float m_fLastDrawTime = -1.0f;
    bool m_bDrawingAllowed = true;
    int32_t m_iBorn = 0;
};
