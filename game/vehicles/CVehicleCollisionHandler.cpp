/*
 * Turns the physics contacts of one CVehicle into damage. ReadSettings comes first: it fills the
 * damage settings and the scale from [DamageRegistration] and passes them to the registration,
 * which judges each contact. OnCollision then adds each registered hit's scaled damage fraction to
 * the vehicle's damage, clamps it at 1 with the total-loss flag, and hands the hit point to the
 * graphics feedback and the graphical part. Contacts that cause no damage can still show their
 * attack as sparks.
 */
#include "game/vehicles/CVehicleCollisionHandler.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"

namespace {

// Used when MaxDamage is missing (read as -1) or not positive.
constexpr float kDefaultMaxDamage = 10.0f;

}  // namespace

CVehicleCollisionHandler::CVehicleCollisionHandler(CVehicle* pkVehicle) : m_pkVehicle(pkVehicle) {}

CVehicleCollisionHandler::~CVehicleCollisionHandler() = default;

void CVehicleCollisionHandler::ReadSettings(CVeskIniFile* pkIni, int iVehicleKind) {
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("DamageRegistration") : nullptr;
    if (!pkSection) return;
    float fMaxDamage = pkSection->GetFloatOrAdd("MaxDamage", -1.0f);
    if (fMaxDamage <= 0.0f) fMaxDamage = kDefaultMaxDamage;
    // MaxAIDamage defaults to the chosen MaxDamage and falls back to it when it is not positive.
    float fMaxAIDamage = pkSection->GetFloatOrAdd("MaxAIDamage", fMaxDamage);
    if (fMaxAIDamage <= 0.0f) fMaxAIDamage = fMaxDamage;
    // The scale is the inverse of the maximum. For example, MaxDamage 10 gives 0.1, so fractions
    // adding up to 10 bring the damage level to 1.
    m_fDamageScale = 1.0f / (iVehicleKind == kAIVehicleKind ? fMaxAIDamage : fMaxDamage);
    m_fAttackDamage = pkSection->GetFloatOrAdd("AttackDamage", 0.0f);
    m_kSettings.m_fMinImpulse = pkSection->GetFloatOrAdd("MinImpulse", 0.0f);
    m_kSettings.m_fMaxImpulse = pkSection->GetFloatOrAdd("MaxImpulse", 0.0f);
    m_kSettings.m_fMinTimeBetweenCollisions = pkSection->GetFloatOrAdd("MinTimeBetweenCollisions", 0.0f);
    m_kSettings.m_fDamageMultiplier = pkSection->GetFloatOrAdd("DamageMultiplier", 0.1f);
    m_kSettings.m_bUseDamageSection = pkSection->GetBoolOrAdd("UseDamageSection", false);
    // The zone keys are read, and added, only when UseDamageSection is on; otherwise those
    // settings keep their values.
    if (m_kSettings.m_bUseDamageSection) {
        m_kSettings.m_fFrontLine = pkSection->GetFloatOrAdd("FrontLine", 0.0f);
        m_kSettings.m_fBackLine = pkSection->GetFloatOrAdd("BackLine", 0.0f);
        m_kSettings.m_fFrontDamageFactor = pkSection->GetFloatOrAdd("FrontDamageFactor", 1.0f);
        m_kSettings.m_fMiddleDamageFactor = pkSection->GetFloatOrAdd("MiddleDamageFactor", 1.0f);
        m_kSettings.m_fBackDamageFactor = pkSection->GetFloatOrAdd("BackDamageFactor", 1.0f);
    }
    m_kSettings.m_pkVehicle = m_pkVehicle;
    m_kRegistration.SetSettings(m_kSettings);
}

void CVehicleCollisionHandler::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    CVeskGameLevel* pkLevel = m_pkVehicle ? m_pkVehicle->GetLevel() : nullptr;
    const CVeskGameFrameInfo* pkFrame = pkLevel ? pkLevel->GetFrameInfo() : nullptr;
    // Without a vehicle, level or frame, the time is 0.
    const float fTime = pkFrame ? pkFrame->m_fTime : 0.0f;
    // Taken before Register so that the code below can tell whether this contact added a record.
    const int iCountBefore = m_kRegistration.GetCount();
    const bool bGraphics = m_pkVehicle && m_pkVehicle->GetGraphicalPart();
    if (m_kRegistration.Register(pkInfo, fTime)) {
        bool bHandled = false;
        if (m_pkVehicle && m_pkVehicle->IsDamageEnabled()) {
            const float fFraction = m_kRegistration.GetLastDamageFraction();
            // Starts from the vehicle's level, which repairs may have lowered.
            m_fDamageLevel = m_pkVehicle->GetDamage() + fFraction * m_fDamageScale;
            // For example, damage 0.95 plus fraction 1 times scale 0.1 gives 1.05, which is
            // clamped to 1 and flagged as a total loss; nothing here clears the flag again.
            if (m_fDamageLevel >= 1.0f) {
                m_bTotalLoss = true;
                m_fDamageLevel = 1.0f;
            }
            m_pkVehicle->SetDamage(m_fDamageLevel);
            if (bGraphics) {
                const SgPoint3& kPoint = m_kRegistration.GetLastLocalPoint();
                if (fFraction > m_kGraphics.m_fCollisionStrength) m_kGraphics.SetCollision(fFraction, kPoint);
                if (m_kGraphics.m_bHasDamageModel) m_kGraphics.AddDamageAt(fFraction, kPoint);
                // The part keeps the strongest hit for its sparks and spreads the damage itself.
                m_pkVehicle->GetGraphicalPart()->AddCollision(fFraction, kPoint);
                m_pkVehicle->GetGraphicalPart()->AddDamageAt(fFraction, kPoint);
            }
            bHandled = true;
        }
        // The driver hears every registered contact, whether it damaged the car or not. Only
        // contacts that caused damage return here; the rest go on to the sparks below.
        NotifyDriver(pkInfo);
        if (bHandled) return;
    }
    // Sparks without damage: the newest contact's attack shows on the body.
    if (bGraphics && m_kRegistration.GetCount() > iCountBefore) {
        const CVehicleCollisionRecord* pkNewest = m_kRegistration.GetRecentCollision(0);
        if (pkNewest && pkNewest->m_fAttackFraction > m_kGraphics.m_fCollisionStrength)
            m_kGraphics.SetCollision(pkNewest->m_fAttackFraction, pkNewest->m_kLocalPoint);
        // The feedback takes the attack only when it is stronger, but the part gets every new
        // record's attack.
        if (pkNewest) m_pkVehicle->GetGraphicalPart()->AddCollision(pkNewest->m_fAttackFraction, pkNewest->m_kLocalPoint);
    }
}

void CVehicleCollisionHandler::NotifyDriver(CPhysicalCollisionInfo*) {
    auto* pkPlayer = dynamic_cast<CAppPlayerVehicle*>(m_pkVehicle);
    // Only a player vehicle with a driver counts the contact; the contact info itself is not read.
    if (pkPlayer && pkPlayer->GetDriver()) ++m_iDriverNotifications;
}
