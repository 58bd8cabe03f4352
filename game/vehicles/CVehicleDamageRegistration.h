#pragma once
// Turns a vehicle's physics contacts into damage fractions: the contact speed, the other object's
// mass, the hit direction and the zone of the car decide how hard a contact was, and the last ten
// contacts are kept for the crash camera.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CPhysicalCollisionInfo;
class CVehicle;

// [DamageRegistration] of the vehicle INI as the handler read it.
struct CVehicleDamageSettings {
    CVehicle* m_pkVehicle = nullptr;
    float m_fMinImpulse = 0.0f;
    float m_fMaxImpulse = 1e20f;
    // Never read from a file.
    float m_fMassCap = 1e20f;
    float m_fMinTimeBetweenCollisions = 0.0f;
    float m_fDamageMultiplier = 1.0f;
    bool m_bUseDamageSection = false;
    // Along the body's x axis, game units from the node's origin.
    float m_fFrontLine = 0.0f;
    float m_fBackLine = 0.0f;
    float m_fFrontDamageFactor = 1.0f;
    float m_fMiddleDamageFactor = 1.0f;
    float m_fBackDamageFactor = 1.0f;
};

struct CVehicleCollisionRecord {
    SgPoint3 m_kLocalPoint{0, 0, 0};
    SgPoint3 m_kWorldPoint{0, 0, 0};
    // 0 for a contact that did no damage.
    float m_fDamageFraction = -1.0f;
    float m_fAttackFraction = -1.0f;
    float m_fTime = -1.0f;
    bool m_bDamaging = false;
    float m_fSideFactor = 0.0f;
};

class CVehicleDamageRegistration : public CVeskObjectNoCopy {
public:
    static constexpr int kRingSize = 10;

    // True when the contact did damage; the fraction is then GetLastDamageFraction.
    bool Register(CPhysicalCollisionInfo* pkInfo, float fTime);
    // The i-th most recent contact (0 the newest); null for an i outside the contacts still kept,
    // which are the smaller of the count and the ring's size.
    const CVehicleCollisionRecord* GetRecentCollision(int i) const;

    void SetSettings(const CVehicleDamageSettings& kSettings) { m_kSettings = kSettings; }
    const CVehicleDamageSettings& GetSettings() const { return m_kSettings; }
    int GetCount() const { return m_iCount; }
    float GetLastDamageFraction() const { return m_fLastDamageFraction; }
    const SgPoint3& GetLastLocalPoint() const { return m_kLastLocalPoint; }
    const SgPoint3& GetLastWorldPoint() const { return m_kLastWorldPoint; }
    float GetLastDamageTime() const { return m_fLastDamageTime; }
    float GetStrongestFraction() const { return m_fStrongestFraction; }
    int GetHarmlessCount() const { return m_iHarmlessCount; }
    int GetDamagingCount() const { return m_iDamagingCount; }
    int GetCappedCount() const { return m_iCappedCount; }

private:
    void AddRecord(const SgPoint3& kLocal, const SgPoint3& kWorld, float fDamage, float fAttack, float fTime,
                   bool bDamaging, float fSide);

    int m_iCount = 0;
    CVehicleCollisionRecord m_akRing[kRingSize];
    SgPoint3 m_kLastLocalPoint{0, 0, 0};
    SgPoint3 m_kLastWorldPoint{0, 0, 0};
    float m_fLastDamageFraction = 0.0f;
    CVehicleDamageSettings m_kSettings;
    float m_fLastDamageTime = 0.0f;
    float m_fStrongestFraction = 0.0f;
    int m_iHarmlessCount = 0;
    int m_iDamagingCount = 0;
    int m_iCappedCount = 0;
};
