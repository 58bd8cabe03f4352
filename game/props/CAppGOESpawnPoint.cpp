/*
 * Drives a bonus pick-up through its states on each game update. Update records the frame time,
 * keeps the particle effect on the collecting car and calls StepState, which fades the model in,
 * offers it to the level's drivers, and after collection fades it out and counts down to its
 * return. Collect applies the reward and starts the fade-out. IsInViewRange culls by camera
 * distance and, through the m_bHoverDue flag Update sets, moves the hovering model at most once
 * per update.
 */
#include "game/props/CAppGOESpawnPoint.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"

namespace {

constexpr const char* kKindNames[CAppGOESpawnPoint::kSoundSlots] = {
    "RepairSmall", "RepairBig", "MoneySmall", "MoneyNormal", "MoneyBig", "NitroSmall", "NitroBig"};
constexpr float kSpawnTwoPi = 6.2831855f;
// Vehicles keep their velocity in physics units.
constexpr float kGameUnitsPerPhysicsUnit = 10.0f;

}  // namespace

int CAppGOESpawnPoint::KindOfName(const char* pcName) {
    for (int i = 0; i < kSoundSlots; ++i) {
        // A null name gives KIND_NONE.
        if (pcName && strcasecmp(pcName, kKindNames[i]) == 0) return 1 << i;
    }
    return KIND_NONE;
}

int CAppGOESpawnPoint::SoundSlotOf(int iKind) {
    for (int i = 0; i < kSoundSlots; ++i) {
        if (iKind == (1 << i)) return i;
    }
    // Only a single kind bit has its own slot; KIND_NONE and any other value share slot 6 with
    // NITRO_BIG.
    return kSoundSlots - 1;
}

CAppGOESpawnPoint::CAppGOESpawnPoint(const VeskString& kName, CVeskGameObjectType* pkType)
    : CRaceGameObjectEntity(kName, pkType) {}

CAppGOESpawnPoint::~CAppGOESpawnPoint() = default;

CParticleSystem* CAppGOESpawnPoint::GetParticleSystem() const {
    return static_cast<CParticleSystem*>(static_cast<CVeskGameObject*>(m_kParticleSystem.Get()));
}

CVehicle* CAppGOESpawnPoint::GetCollectingVehicle() const {
    return static_cast<CVehicle*>(static_cast<CVeskGameObject*>(m_kCollectingVehicle.Get()));
}

void CAppGOESpawnPoint::Update(const CVeskGameFrameInfo& kInfo) {
    m_fFrameTime = kInfo.m_fTime;
    m_bHoverDue = true;
    CParticleSystem* pkEffect = GetParticleSystem();
    if (CVehicle* pkVehicle = GetCollectingVehicle(); pkVehicle && pkEffect && pkEffect->IsEmitterEnabled()) {
        pkEffect->SetPosition(pkVehicle->m_kPosition);
        // The inherited velocity is converted to game units, so 3 becomes 30.
        pkEffect->m_kInheritedVelocity = pkVehicle->m_kVelocity * kGameUnitsPerPhysicsUnit;
    }
    StepState(kInfo);
    CVeskGameObject::Update(kInfo);
}

void CAppGOESpawnPoint::BeginAppear() {
    if (m_spBonusNode) {
        // Clears any hover offset left from before and shows the model again.
        m_spBonusNode->SetTranslate(SgPoint3(0, 0, 0));
        m_spBonusNode->SetAppCulled(false);
    }
    m_kFadeInTimer.Reset(m_fFadeInTime);
    m_iState = STATE_FADING_IN;
}

void CAppGOESpawnPoint::StepState(const CVeskGameFrameInfo& kInfo) {
    switch (m_iState) {
        case STATE_CREATED:
            BeginAppear();
            // A new bonus starts fading in on its first update.
            [[fallthrough]];
        case STATE_FADING_IN:
            if (m_kFadeInTimer.Update(m_fFrameTime)) {
                if (m_spBonusNode)
                    m_spBonusNode->SetScale(std::fabs((1.0f - m_kFadeInTimer.GetFraction()) * m_fBonusScale + 0.1f));
            } else {
                m_kFadeInTimer.Reset(-1.0f);
                m_iState = STATE_WAITING;
            }
            // Both the fade-in and the step that ends it fall through to the pickup check, so a
            // bonus can be collected while still fading in.
            [[fallthrough]];
        case STATE_WAITING: {
            // Money goes to human players only; the other kinds to every racer.
            const CVeskArray<CVeskObjectRef>* pkDrivers = DriversOf(GetLevel(), IsMoney(m_iKind));
            if (pkDrivers) CheckPickup(kInfo, *pkDrivers, IsMoney(m_iKind));
            break;
        }
        case STATE_FADING_OUT:
            if (m_kFadeOutTimer.Update(m_fFrameTime)) {
                if (m_spBonusNode) m_spBonusNode->SetScale(std::fabs(m_kFadeOutTimer.GetFraction() * m_fBonusScale + 0.01f));
            } else {
                m_kFadeOutTimer.Reset(-1.0f);
                if (m_spBonusNode) m_spBonusNode->SetAppCulled(true);
                // The respawn delay is cut to whole seconds, so 4.7 waits 4.
                m_kRespawnTimer.Reset(std::trunc(m_fRespawnTime));
                m_iState = STATE_RESPAWNING;
            }
            break;
        case STATE_RESPAWNING:
            // Money never comes back in the same race.
            if (!m_kRespawnTimer.Update(m_fFrameTime) && !IsMoney(m_iKind)) BeginAppear();
            break;
        default:
            break;
    }
}

void CAppGOESpawnPoint::CheckPickup(const CVeskGameFrameInfo& kInfo, const CVeskArray<CVeskObjectRef>& kDrivers,
                                    bool bAllHuman) {
    if (!m_spBonusNode) return;
    const SgPoint3 kBonus = m_spBonusNode->GetWorldTranslate();
    // Unknown until the first collector of the step.
    int iHuman = bAllHuman ? 1 : -1;
    for (int i = 0; i < kDrivers.GetCount(); ++i) {
        auto* pkDriver = dynamic_cast<CVehicleDriver*>(static_cast<CVeskGameObject*>(kDrivers[i].Get()));
        CVehicle* pkVehicle = pkDriver ? pkDriver->GetVehicle() : nullptr;
        if (!pkVehicle) continue;
        const SgPoint3 kOffset = pkVehicle->m_kPosition - kBonus;
        const float fDistance = kOffset.x * kOffset.x + kOffset.y * kOffset.y + kOffset.z * kOffset.z;
        const float fThreshold = pkVehicle->m_bPlayer ? m_fCarThreshold : m_fAIThreshold;
        // The threshold is truncated before the squared distance is compared, so 100.9 becomes 100
        // and a car collects within 10 units.
        if (!(fDistance < static_cast<float>(static_cast<int>(fThreshold)))) continue;
        if (iHuman < 0) iHuman = dynamic_cast<CAppHumanVehicleDriver*>(pkDriver) ? 1 : 0;
        // Every car in reach collects in the same step, each resetting the fade-out and taking its
        // own reward.
        Collect(kInfo, pkVehicle, iHuman == 1);
    }
}

void CAppGOESpawnPoint::Collect(const CVeskGameFrameInfo& kInfo, CVehicle* pkVehicle, bool bHuman) {
    // From the next StepState on the bonus is fading out and no longer offered.
    m_kFadeOutTimer.Reset(m_fFadeOutTime);
    m_iState = STATE_FADING_OUT;
    if (bHuman && m_spPickupSound.IsValid()) m_spPickupSound->Play(false);
    m_kCollectingVehicle = CVeskObjectRef(pkVehicle);
    if (CParticleSystem* pkEffect = GetParticleSystem()) {
        pkEffect->SetEnabled(true);
        pkEffect->UpdateIfDue(kInfo);
    }
    if (m_iKind == KIND_REPAIR_SMALL || m_iKind == KIND_REPAIR_BIG) {
        pkVehicle->RepairDamage(m_fAmount);
    } else if (auto* pkRacer = dynamic_cast<CAppPlayerVehicle*>(pkVehicle)) {
        // Money and turbo go into the race record; a car without one takes none.
        CAppPlayerVehicleInfo& kRecord = pkRacer->GetPlayerInfo();
        if (IsMoney(m_iKind)) {
            // The amount is truncated, so 49.9 adds 49.
            kRecord.m_iMoney += static_cast<int32_t>(m_fAmount);
        } else if (IsNitro(m_iKind)) {
            // The charge stays within 0 to 1, so 0.8 plus 0.5 gives 1.
            kRecord.m_fTurboCharge = std::clamp(kRecord.m_fTurboCharge + m_fAmount, 0.0f, 1.0f);
        }
    }
}

bool CAppGOESpawnPoint::IsInViewRange(SgAVObject*, SgCamera* pkCamera) {
    if (!m_spBonusNode) return false;
    // Without a camera the distance test is skipped; squared distances are compared, and the
    // default m_fMaxDistance of 300 reaches 3000 units.
    if (pkCamera) {
        const SgPoint3 kOffset = pkCamera->GetWorldTranslate() - m_spBonusNode->GetWorldTranslate();
        const float fReach = m_fMaxDistance * 10.0f;
        if (kOffset.x * kOffset.x + kOffset.y * kOffset.y + kOffset.z * kOffset.z > fReach * fReach) return false;
    }
    // Update sets this flag each frame, so however often this runs, the hover and the node's
    // update happen once per update.
    if (m_bHoverDue) {
        m_bHoverDue = false;
        if ((m_iState == STATE_WAITING || m_iState == STATE_FADING_IN) && m_fHoverRadius > 0.01f) {
            const float fTime = GetLevel() ? GetLevel()->GetLastUpdateTime() : m_fFrameTime;
            const SgPoint3& kAt = m_spBonusNode->GetTranslate();
            // Hover speeds are cycles per second: x follows the sine and y the cosine of time x
            // speed x 2 pi, scaled by the radius, while z keeps its value.
            m_spBonusNode->SetTranslate(SgPoint3(std::sin(fTime * m_fHoverSpeedX * kSpawnTwoPi) * m_fHoverRadius,
                                                 std::cos(fTime * m_fHoverSpeedY * kSpawnTwoPi) * m_fHoverRadius, kAt.z));
        }
        m_spBonusNode->Update(m_fFrameTime, true);
    }
    return true;
}

const CVeskArray<CVeskObjectRef>* CAppGOESpawnPoint::DriversOf(CVeskGameLevel* pkLevel, bool bHumanOnly) {
    // The driver lists belong to the race level; other levels have no drivers to offer to.
    CRaceGameLevel* pkRace = dynamic_cast<CRaceGameLevel*>(pkLevel);
    if (!pkRace) return nullptr;
    return bHumanOnly ? &pkRace->GetHumanDrivers() : &pkRace->GetRacingDrivers();
}
