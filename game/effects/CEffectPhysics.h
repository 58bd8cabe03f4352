#pragma once
// A loose physical object of the track (debris, cones, boxes) that takes part in the effects' event
// model and goes after use: once it has been hit and has come to rest, or after a maximum time,
// it waits, fades out through its material alpha and is removed from the level together with its
// listeners. It may stop colliding after a number of hits, and may vanish at once while it moves
// unseen. It is not an effect: only a physics object that renames event words by its node's
// "EffectEvents" before passing them on. The type keeps the race's defaults for these objects and
// counts what became of them.
#include "game/effects/CEffectEventTranslationList.h"
#include "game/effects/CEffectFade.h"
#include "game/effects/CEffectTypeDefaults.h"
#include "game/objects/CVeskGameObjectWithPhysics.h"
#include "game/objects/CVeskGameObjectWithPhysicsType.h"

class CPhysicalObject;
class PkBody;

class CEffectPhysics : public CVeskGameObjectWithPhysics {
public:
    CEffectPhysics(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CEffectPhysics() override;

    // The body's own update, then the fade; once the fade is done the object and its listeners
    // are marked for removal.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Stamps the time the node was last drawn.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;
    // Tells the listeners "Collide" and counts the hit when it is one against the limit.
    void OnCollision(CPhysicalCollisionInfo* pkInfo) override;
    // Renames the word, then passes it to the listeners.
    void HandleEvent(intptr_t iValue, const VeskString& kEvent) override;
    // The body moves freely, or the fade has started and is not done.
    bool IsMoving() const;

    // Installed on the body: its activity changes and the refusal of contacts after the limit.
    static void OnActivityChanged(int iReason, CPhysicalObject* pkBody);
    static bool RefuseCollision(CPhysicalObject* pkSelf, CPhysicalObject* pkOther, PkBody* const* ppkPair);

    CVeskRCPtr<CEffectEventTranslationList>& EventTranslations() { return m_spEventTranslations; }
    CEffectFade& GetFade() { return m_kFade; }
    const CEffectFade& GetFade() const { return m_kFade; }
    int GetCountedCollisions() const { return m_iCountedCollisions; }

    int32_t m_iMaxCollisionsWithVehicles = -1;

private:
    float LevelTime() const;

    CVeskRCPtr<CEffectEventTranslationList> m_spEventTranslations;
    CEffectFade m_kFade;
    int32_t m_iCountedCollisions = 0;
};

class CEffectPhysicsType : public CVeskGameObjectWithPhysicsType {
public:
    static constexpr const char* TYPE_NAME = "EffectPhysics";

    // What became of the type's objects: those hit at least once, and those gone after their
    // fade or unseen while moving.
    struct Counts {
        int m_iHit = 0;
        int m_iRemoved = 0;
    };

    // Without defaults the record's constructor values hold.
    explicit CEffectPhysicsType(const CEffectTypeDefaults* pkDefaults);
    ~CEffectPhysicsType() override;

    // Null, with a line in "Error.log", for a node whose description makes no body.
    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    void DescribeSettings(CVeskIniFile* pkIni) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;

    const CEffectTypeDefaults& GetDefaults() const { return m_kDefaults; }
    const Counts& GetCounts() const { return m_kCounts; }
    Counts& GetCounts() { return m_kCounts; }

private:
    CEffectTypeDefaults m_kDefaults;
    Counts m_kCounts;
};
