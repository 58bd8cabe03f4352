#pragma once
// A bonus pick-up over its spawn node: a small model that fades in, hovers and turns, and is
// collected by a car that comes close enough. A collected bonus repairs the car, adds money or
// fills its nitro, plays its sound for human players, sets off a particle effect that follows the
// car, fades out and, except for money, comes back after the respawn time.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskCountdown.h"
#include "game/world/CRaceGameObjectEntity.h"
#include "sound/CSndSource.h"

class CParticleSystem;
class CVehicle;

class CAppGOESpawnPoint : public CRaceGameObjectEntity {
public:
    // Bonus kinds, one bit each.
    enum Kind {
        KIND_NONE = -1,
        KIND_REPAIR_SMALL = 1,
        KIND_REPAIR_BIG = 2,
        KIND_MONEY_SMALL = 4,
        KIND_MONEY_NORMAL = 8,
        KIND_MONEY_BIG = 16,
        KIND_NITRO_SMALL = 32,
        KIND_NITRO_BIG = 64,
    };
    enum State {
        STATE_CONSTRUCTED = 0,
        STATE_CREATED = 1,
        STATE_WAITING = 2,
        STATE_FADING_IN = 3,
        STATE_FADING_OUT = 4,
        STATE_RESPAWNING = 5,
    };
    static constexpr int kSoundSlots = 7;

    // The kind of a "SpawnThis" text (without regard to case), or KIND_NONE.
    static int KindOfName(const char* pcName);
    // The slot of the kind's sound: its bit's index, 6 for no kind.
    static int SoundSlotOf(int iKind);
    static bool IsMoney(int iKind) { return iKind >= KIND_MONEY_SMALL && iKind <= KIND_MONEY_BIG; }
    static bool IsNitro(int iKind) { return iKind == KIND_NITRO_SMALL || iKind == KIND_NITRO_BIG; }

    CAppGOESpawnPoint(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppGOESpawnPoint() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    // False beyond ten times the maximum distance from the camera; once per update it also moves
    // the model along its hover path.
    bool IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) override;

    void BeginAppear();
    // Offers the bonus to the drivers: every one whose car is within reach collects it. With
    // bAllHuman every collector counts as a human player; otherwise the first collector's driver
    // class decides for the whole step.
    void CheckPickup(const CVeskGameFrameInfo& kInfo, const CVeskArray<CVeskObjectRef>& kDrivers, bool bAllHuman);
    // The level's human drivers (bHumanOnly) or racing drivers; null outside a race level.
    static const CVeskArray<CVeskObjectRef>* DriversOf(CVeskGameLevel* pkLevel, bool bHumanOnly);

    int GetKind() const { return m_iKind; }
    int GetState() const { return m_iState; }
    SgNode* GetBonusNode() const { return m_spBonusNode; }
    CParticleSystem* GetParticleSystem() const;
    CVehicle* GetCollectingVehicle() const;

    float m_fRespawnTime = 4.0f;
    VeskString m_kSpawnThis;
    // Squared distances, from whole units.
    float m_fCarThreshold = 0.0f;
    float m_fAIThreshold = 0.0f;
    float m_fEffectsTime = 1.0f;
    float m_fBonusScale = 0.5f;
    float m_fHoverSpeedX = 0.0f;
    float m_fHoverSpeedY = 0.0f;
    float m_fHoverRadius = 0.0f;
    float m_fFadeInTime = 2.0f;
    float m_fFadeOutTime = 0.5f;
    float m_fMaxDistance = 300.0f;
    float m_fAmount = 0.0f;

private:
    friend class CAppGOESpawnPointType;

    void StepState(const CVeskGameFrameInfo& kInfo);
    void Collect(const CVeskGameFrameInfo& kInfo, CVehicle* pkVehicle, bool bHuman);

    float m_fFrameTime = 0.0f;
    bool m_bHoverDue = true;
    int m_iKind = KIND_NONE;
    int m_iState = STATE_CONSTRUCTED;
    CVeskRCPtr<CSndSource> m_spPickupSound;
    SgPointer<SgNode> m_spBonusNode;
    CVeskCountdown m_kFadeInTimer;
    CVeskCountdown m_kFadeOutTimer;
    CVeskCountdown m_kRespawnTimer{0.0f};
    CVeskObjectRef m_kParticleSystem;
    // A handle, so that a car removed from the race is let go.
    CVeskObjectRef m_kCollectingVehicle;
};
