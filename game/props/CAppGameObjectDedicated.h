#pragma once
// A level prop: a race entity that may own a physical body and, as sub-objects, a particle system,
// a water surface, a trigger, a time-controller animation and a corona. A physical prop that was
// hit goes when its removal profile says so: it waits, fades out and is removed, or vanishes at
// once while nobody sees it; after enough collisions with vehicles it passes through everything
// while it moves.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskCountdown.h"
#include "game/props/CDedicatedRemovalProfile.h"
#include "game/world/CRaceGameObjectEntity.h"

class CGOLantern;
class CParticleSystem;
class CPhysicalObject;
class CVeskGameObjectTrigger;
class PkBody;

class CAppGameObjectDedicated : public CRaceGameObjectEntity {
public:
    enum RemovalState { REMOVAL_NONE = 0, REMOVAL_WAITING = 1, REMOVAL_FADING = 2 };
    // The fade after a delay always takes this long, whatever the profile's fade time.
    static constexpr float kFadeAfterDelay = 3.0f;

    CAppGameObjectDedicated(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppGameObjectDedicated() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void OnVisibilityChanged() override;
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    void OnCollision(CPhysicalCollisionInfo* pkInfo) override;
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    bool IsMoving() const override;
    // Only a corona: no particles, water, trigger, time animation, sound or physics.
    virtual bool IsCoronaHolder() const;

    void StartRemoval();
    // True when the prop vanished at once.
    bool CheckAggressiveRemoval();
    void StepRemoval(const CVeskGameFrameInfo& kInfo);
    void SetFadeAlpha(float fAlpha);
    void PrepareFade();

    // Installed on the prop's physical object.
    static bool CollisionFilter(CPhysicalObject* pkSelf, CPhysicalObject* pkOther, PkBody* const* ppkPair);
    static void PhysicsEnabled(int iReason, CPhysicalObject* pkObject);

    CParticleSystem* GetParticleSystem() const;
    CVeskGameObject* GetWater() const { return static_cast<CVeskGameObject*>(m_kWater.Get()); }
    CVeskGameObjectTrigger* GetTrigger() const;
    CVeskGameObject* GetTimeAnimation() const { return static_cast<CVeskGameObject*>(m_kTimeAnimation.Get()); }
    CVeskGameObject* GetCorona() const { return static_cast<CVeskGameObject*>(m_kCorona.Get()); }
    int GetRemovalState() const { return m_iRemovalState; }
    float GetCurrentAlpha() const { return m_fCurrentAlpha; }
    const CVeskCountdown& GetRemovalTimer() const { return m_kRemovalTimer; }
    bool IsFadeAllowed() const { return m_bFadeAllowed; }
    bool IsFadePrepared() const { return m_bFadePrepared; }

    CDedicatedRemovalProfile m_kProfile;
    CDedicatedProfileFlags m_uiGiven = 0;
    int32_t m_iVehicleCollisions = 0;
    CVeskObjectRef m_kParticleSystem;
    CVeskObjectRef m_kWater;
    CVeskObjectRef m_kTrigger;
    CVeskObjectRef m_kTimeAnimation;
    CVeskObjectRef m_kCorona;
    // The lamp post's lamps, or null.
    CVeskRCPtr<CGOLantern> m_spLantern;
    bool m_bAIObstacle = false;
    float m_fPhysicsWokenTime = -1.0f;
    float m_fFirstCollisionTime = -1.0f;
    float m_fLastCollisionTime = -1.0f;
    bool m_bHit = false;
    bool m_bCollisionTrigger = false;
    bool m_bFadeAllowed = true;
    bool m_bViewRangeTest = false;

private:
    // Marks the prop and the objects listening to it for removal.
    void RemoveWithListeners();
    float LevelTime() const;

    bool m_bFadePrepared = false;
    float m_fCurrentAlpha = 1.0f;
    CVeskCountdown m_kRemovalTimer;
    int m_iRemovalState = REMOVAL_NONE;
    float m_fLastInViewTime = -1.0f;
};
