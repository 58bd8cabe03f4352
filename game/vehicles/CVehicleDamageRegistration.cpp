/*
 * Scores one vehicle's physics contacts as damage fractions and keeps a ring of the latest
 * contacts. Register finds the other object and derives two masses from it: a damage mass and an
 * attack mass. Fixed objects can take the global options' unmovable mass instead. Register moves
 * the contact into the body's frame and weights the contact speed by the hit direction and by the
 * zone along the body's x axis. It then maps the capped impulse onto the span between the
 * settings' minimum and maximum impulse. AddRecord and GetRecentCollision share m_iCount as the
 * ring's write cursor.
 */
#include "game/vehicles/CVehicleDamageRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "game/objects/CVeskGameObject.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "platform/physkit/PkBody.h"

namespace {

// Matches by name: the owner's name must equal the vehicle's name. A null owner or a null vehicle
// gives false.
bool BelongsTo(const CPhysicalObject* pkObject, const CVehicle* pkVehicle) {
    const auto* pkOwner = static_cast<const CVeskGameObject*>(pkObject->GetOwner());
    return pkOwner && pkVehicle && std::strcmp(pkOwner->GetName().GetText(), pkVehicle->GetName().GetText()) == 0;
}

// Returns the unit vector, or the zero vector when the length is at most 1e-6, so later dot
// products with it give 0.
SgPoint3 NormalisedDamage(const SgPoint3& kVector) {
    const float fLength = kVector.Length();
    return fLength > 1e-6f ? kVector / fLength : SgPoint3(0, 0, 0);
}

}  // namespace

bool CVehicleDamageRegistration::Register(CPhysicalCollisionInfo* pkInfo, float fTime) {
    // Reset first so every rejected contact reports a fraction of 0.
    m_fLastDamageFraction = 0.0f;
    CPhysicalObject* pkFirst = pkInfo ? pkInfo->GetFirstObject() : nullptr;
    CPhysicalObject* pkSecond = pkInfo ? pkInfo->GetSecondObject() : nullptr;
    if (!pkFirst || !pkSecond) return false;
    const CVehicleDamageSettings& s = m_kSettings;
    // The cooldown applies only once a damaging contact exists, because m_fLastDamageTime moves
    // only on damaging contacts. Example: with a minimum of 0.5 and the last damage at 10.0, a
    // contact at 10.4 is dropped and one at 10.6 goes on.
    if (m_iDamagingCount > 0 && fTime - m_fLastDamageTime <= s.m_fMinTimeBetweenCollisions) return false;

    CVehicle* pkVehicle = s.m_pkVehicle;
    // The other object is the second one when the first belongs to the vehicle, otherwise the
    // first.
    const CPhysicalObject* pkOther = BelongsTo(pkFirst, pkVehicle) ? pkSecond : pkFirst;
    // Without a kit object the mass is 0, so the damage is 0 unless the object is fixed and the
    // options supply a mass.
    float fMassDamage = pkOther->GetKitObject() ? pkOther->GetKitObject()->GetMass() : 0.0f;
    float fMassAttack = fMassDamage;
    float fAttackFactor = 1.0f;
    // For a fixed object the attack mass always becomes the option's unmovable mass. The damage
    // mass does so only when that switch is on. Non-player vehicles are scaled by the AI
    // multiplier.
    if (pkOther->IsFixed()) {
        const CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
        fMassAttack = kOptions.m_fUnmovableMassForDamageCalculations;
        if (kOptions.m_bUseUnmovableMassForDamageCalculations) fMassDamage = fMassAttack;
        fAttackFactor = pkVehicle && pkVehicle->m_bPlayer ? 1.0f : kOptions.m_fAIUnmovableDamageMultiplier;
    }

    const SgAVObject* pkNode = pkVehicle ? pkVehicle->GetNode() : nullptr;
    const SgMatrix3 kRotation = pkNode ? pkNode->GetRotate() : SgMatrix3::IDENTITY;
    const SgPoint3 kPosition = pkNode ? pkNode->GetTranslate() : SgPoint3(0, 0, 0);
    const SgPoint3 kWorldPoint = pkInfo->GetContactPoint();
    // The transpose of the body's rotation maps a world offset into the body frame. With no node,
    // the identity and the origin leave the point as it is.
    const SgPoint3 kLocalPoint = kRotation.TransposeTimes(kWorldPoint - kPosition);
    const SgPoint3 kLocalSpeed = kRotation.TransposeTimes(pkInfo->GetContactSpeed());
    // A zero normal stays zero. That makes fHitFactor 1 and fSideFactor 0.
    const SgPoint3 kNormal = NormalisedDamage(pkInfo->GetSurfaceNormal());
    SgPoint3 kUp;
    SgPoint3 kSide;
    // Column 2 is taken as the body's up axis and column 0 as its side axis.
    kRotation.GetCol(2, kUp);
    kRotation.GetCol(0, kSide);
    kUp = NormalisedDamage(kUp);
    kSide = NormalisedDamage(kSide);
    // The value is 1 for a normal square to the side axis and 0 for one along the front-back or up
    // axis.
    const float fSideFactor = std::fabs(kSide.Dot(kNormal));
    // A hit along the body's up axis (a landing) does nothing.
    const float fHitFactor = 1.0f - std::fabs(kUp.Dot(kNormal));

    float fZone = 1.0f;
    if (s.m_bUseDamageSection) {
        const SgPoint3 kWorldOrigin = pkNode ? pkNode->GetWorldTranslate() : SgPoint3(0, 0, 0);
        const float fAlong = kRotation.TransposeTimes(kWorldPoint - kWorldOrigin).x;
        // Example: with a front line of 1.5 and a back line of -1.5, a contact at x 2 takes the
        // front factor, one at -2 the back factor and one at 0 the middle factor.
        if (fAlong > s.m_fFrontLine) {
            fZone = s.m_fFrontDamageFactor;
        } else if (fAlong < s.m_fBackLine) {
            fZone = s.m_fBackDamageFactor;
        } else {
            fZone = s.m_fMiddleDamageFactor;
        }
    }

    // Example: zone 1, local speed 10 and hit factor 0.5 give a strength of 5.
    const float fStrength = fZone * kLocalSpeed.Length() * fHitFactor;
    fMassDamage = std::min(fMassDamage, s.m_fMassCap);
    fMassAttack = std::min(fMassAttack, s.m_fMassCap);
    // Example: a strength of 5, a mass of 1000 and both factors at 1 give 5000. With a maximum of
    // 4000 this is capped to 4000 and m_iCappedCount rises. With a minimum of 1000 the fraction is
    // (4000-1000)/3000 = 1.
    float fDamage = fStrength * fMassDamage * fAttackFactor * s.m_fDamageMultiplier;
    if (fDamage > s.m_fMaxImpulse) {
        fDamage = s.m_fMaxImpulse;
        ++m_iCappedCount;
    }
    // The attack is capped the same way, but it never counts as capped.
    const float fAttack = std::min(fStrength * fMassAttack * fAttackFactor * s.m_fDamageMultiplier, s.m_fMaxImpulse);
    const float fRange = s.m_fMaxImpulse - s.m_fMinImpulse;

    // The check is strictly above the minimum, so a damaging fraction lies in (0, 1].
    if (fDamage > s.m_fMinImpulse) {
        const float fFraction = (fDamage - s.m_fMinImpulse) / fRange;
        // The attack can sit below the minimum when the damage mass exceeds the attack mass, so
        // its fraction is held at 0.
        const float fAttackFraction = std::max(0.0f, (fAttack - s.m_fMinImpulse) / fRange);
        m_kLastLocalPoint = kLocalPoint;
        m_kLastWorldPoint = kWorldPoint;
        m_fLastDamageTime = fTime;
        m_fLastDamageFraction = fFraction;
        AddRecord(kLocalPoint, kWorldPoint, fFraction, fAttackFraction, fTime, true, fSideFactor);
        ++m_iDamagingCount;
        m_fStrongestFraction = std::max(m_fStrongestFraction, fFraction);
        return true;
    }
    // Every contact that reaches this point is counted as harmless, whether or not it is recorded.
    ++m_iHarmlessCount;
    // A harmless contact that still attacks is logged with damage 0. It is logged only when the
    // newest record is older than the cooldown, or when no record exists.
    if (fAttack > s.m_fMinImpulse) {
        const CVehicleCollisionRecord* pkNewest = GetRecentCollision(0);
        if (!pkNewest || fTime - pkNewest->m_fTime > s.m_fMinTimeBetweenCollisions)
            AddRecord(kLocalPoint, kWorldPoint, 0.0f, (fAttack - s.m_fMinImpulse) / fRange, fTime, false, fSideFactor);
    }
    return false;
}

void CVehicleDamageRegistration::AddRecord(const SgPoint3& kLocal, const SgPoint3& kWorld, float fDamage, float fAttack,
                                           float fTime, bool bDamaging, float fSide) {
    // The count rises first, so the n-th record lands in slot (n-1) mod 10. The 11th record
    // overwrites slot 0, the oldest.
    ++m_iCount;
    CVehicleCollisionRecord& kRecord = m_akRing[(m_iCount - 1) % kRingSize];
    kRecord.m_kLocalPoint = kLocal;
    kRecord.m_kWorldPoint = kWorld;
    kRecord.m_fDamageFraction = fDamage;
    kRecord.m_fAttackFraction = fAttack;
    kRecord.m_fTime = fTime;
    kRecord.m_bDamaging = bDamaging;
    kRecord.m_fSideFactor = fSide;
}

const CVehicleCollisionRecord* CVehicleDamageRegistration::GetRecentCollision(int i) const {
    // Slot (count - i - 1) mod 10 turns negative once i reaches the count and names an overwritten
    // contact past the ring's size; the crash camera asks beyond both.
    if (i < 0 || i >= std::min(m_iCount, kRingSize)) return nullptr;
    // Example: with 13 records, i 0 reads slot 2, the newest, and i 9 reads slot 3, the oldest
    // still kept.
    return &m_akRing[(m_iCount - i - 1) % kRingSize];
}
