/*
 * Exercises the damage path of race cars. CVehicleCollisionHandler reads the DamageRegistration
 * ini section, writes defaults back for missing keys and derives a damage scale from the maximum
 * chosen for the car's kind. CVehicleDamageRegistration turns each contact into a fraction of the
 * impulse range. A test builds a contact with MakeCollision, wraps it in a CPhysicalCollisionInfo
 * and passes it either to Register with a time, or to the handler's OnCollision, which also raises
 * the car's damage level, fills graphics feedback and tells the driver. Edited settings take
 * effect through SetSettings or ReadSettings before a contact is registered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/vehicles/CAppVehicleCollisionHandler.h"
#include "game/vehicles/CVehicleCollisionHandler.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "platform/physkit/PkBody.h"
#include "tests/game/vehicles/VehicleDamageFixtures.h"

namespace {

// Reads one key of the DamageRegistration section as text and gives "<missing>" when the key is
// absent, so a test can tell a written default from a key that was never written.
std::string Value(CVeskIniFile* pkIni, const char* pcKey) {
    VeskString kValue;
    pkIni->GetString(kValue, "DamageRegistration", pcKey, "<missing>");
    return kValue.GetText();
}

// A car at the origin of the world, a crate of mass 10 and a fixed wall, with damage settings that
// make a contact's damage value its speed times the other's mass.
class DamageRegistrationTest : public VehicleDamageLevelTest {
protected:
    // With the range 100 to 1100 and multiplier 1, a value maps to the fraction (value - 100) /
    // 1000: speed 60 against the crate's mass 10 gives 600 and fraction 0.5. The floor serves as
    // the fixed wall, and its body is looked up through BodyOf.
    void SetUp() override {
        VehicleDamageLevelTest::SetUp();
        m_pkCar = AddCar(SgPoint3(0, 0, 10));
        ASSERT_NE(m_pkCar, nullptr);
        m_pkCrate = AddCrate("crate", 10.0f, SgPoint3(0, 40, 10));
        m_pkWall = BodyOf(AddFloor());
        ASSERT_NE(m_pkCrate, nullptr);
        ASSERT_NE(m_pkWall, nullptr);
        m_kSettings.m_pkVehicle = m_pkCar;
        m_kSettings.m_fMinImpulse = 100.0f;
        m_kSettings.m_fMaxImpulse = 1100.0f;
        m_kSettings.m_fDamageMultiplier = 1.0f;
        m_kRegistration.SetSettings(m_kSettings);
    }
    // The car's front hits the crate at the speed.
    PkCollisionEvent FrontHit(float fSpeed, CPhysicalObject* pkOther = nullptr) const {
        // The contact lies 20 units ahead of the car along y, with the normal pointing back at the
        // car and the contact speed running along +y; the other object defaults to the crate.
        return MakeCollision(BodyOf(m_pkCar), pkOther ? pkOther : m_pkCrate, SgPoint3(0, 20, 10), SgPoint3(0, -1, 0),
                             SgPoint3(0, fSpeed, 0));
    }
    // The damage value the registration computes for the event against the crate.
    float DamageValue(const PkCollisionEvent& kEvent) const {
        // The contact speed's length times the crate's mass, whatever the event's other object is:
        // speed 11 gives 110.
        CPhysicalCollisionInfo kInfo(&kEvent);
        return kInfo.GetContactSpeed().Length() * m_pkCrate->GetKitObject()->GetMass();
    }
    // The collision info wraps the event only for this call; the time given is what the
    // minimum-time check compares against.
    bool Register(const PkCollisionEvent& kEvent, float fTime) {
        CPhysicalCollisionInfo kInfo(&kEvent);
        return m_kRegistration.Register(&kInfo, fTime);
    }

    CAppPlayerVehicle* m_pkCar = nullptr;
    CPhysicalObject* m_pkCrate = nullptr;
    CPhysicalObject* m_pkWall = nullptr;
    CVehicleDamageSettings m_kSettings;
    CVehicleDamageRegistration m_kRegistration;
};

}  // namespace

// With an empty section every key is written back. The maximum is written as -1.00 yet the scale
// is 0.1, so one full hit is a tenth of the damage, and the section ends with eight entries.
TEST(CVehicleCollisionHandler, AMissingMaximumIsWrittenAsMinusOneAndCountsAsTenHits) {
    CVeskRCPtr<CVeskIniFile> spIni = DamageIni("");
    CVehicleCollisionHandler kHandler(nullptr);
    kHandler.ReadSettings(spIni.Get(), 0);
    EXPECT_EQ(Value(spIni.Get(), "MaxDamage"), "-1.00");
    EXPECT_FLOAT_EQ(kHandler.GetDamageScale(), 0.1f);
    // The AI maximum defaults to the effective maximum.
    EXPECT_EQ(Value(spIni.Get(), "MaxAIDamage"), "10.00");
    EXPECT_EQ(Value(spIni.Get(), "DamageMultiplier"), "0.10");
    EXPECT_EQ(Value(spIni.Get(), "UseDamageSection"), "0");
    // The zone keys only come with the damage section.
    EXPECT_EQ(Value(spIni.Get(), "FrontLine"), "<missing>");
    EXPECT_EQ(spIni->FindSection("DamageRegistration")->GetEntryCount(), 8);
}

// The scale is the reciprocal of the chosen maximum. Kind 0 uses MaxDamage 4 and gets 0.25, kind 3
// uses MaxAIDamage 2 and gets 0.5, an AI maximum of 0 falls back to 4, and MaxDamage 0 behaves
// like a missing key with 0.1.
TEST(CVehicleCollisionHandler, SettingsComeInTheFilesOrderAndTheKindChoosesTheMaximum) {
    struct Case {
        const char* m_pcKeys;
        int m_iKind;
        float m_fScale;
    };
    const Case kCases[] = {
        {"MaxDamage=4\r\nMaxAIDamage=2\r\n", 0, 0.25f},
        {"MaxDamage=4\r\nMaxAIDamage=2\r\n", 3, 0.5f},
        {"MaxDamage=4\r\nMaxAIDamage=0\r\n", 3, 0.25f},  // no AI maximum: the car's
        {"MaxDamage=0\r\n", 3, 0.1f},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(std::string(kCase.m_pcKeys) + " kind " + std::to_string(kCase.m_iKind));
        CVeskRCPtr<CVeskIniFile> spIni = DamageIni(kCase.m_pcKeys);
        CVehicleCollisionHandler kHandler(nullptr);
        kHandler.ReadSettings(spIni.Get(), kCase.m_iKind);
        EXPECT_FLOAT_EQ(kHandler.GetDamageScale(), kCase.m_fScale);
    }

    // With UseDamageSection true the zone and attack keys are read, and keys the file lacks, such
    // as FrontDamageFactor, are written back with their defaults; the handler's registration
    // receives the same impulse range.
    CVeskRCPtr<CVeskIniFile> spIni =
        DamageIni("UseDamageSection=true\r\nAttackDamage=0.5\r\nMinImpulse=3\r\nMaxImpulse=9\r\nBackLine=-2\r\n");
    CVehicleCollisionHandler kHandler(nullptr);
    kHandler.ReadSettings(spIni.Get(), 0);
    EXPECT_FLOAT_EQ(kHandler.GetAttackDamage(), 0.5f);
    EXPECT_FLOAT_EQ(kHandler.GetSettings().m_fMinImpulse, 3.0f);
    EXPECT_FLOAT_EQ(kHandler.GetSettings().m_fMaxImpulse, 9.0f);
    EXPECT_FLOAT_EQ(kHandler.GetSettings().m_fBackLine, -2.0f);
    EXPECT_EQ(Value(spIni.Get(), "FrontDamageFactor"), "1.00");
    EXPECT_FLOAT_EQ(kHandler.GetRegistration().GetSettings().m_fMaxImpulse, 9.0f);
}

// Speed 1 gives value 10, which becomes the minimum, and the maximum becomes 110. A hit exactly at
// the minimum gives fraction 0, returns false and counts as harmless.
TEST_F(DamageRegistrationTest, TheImpulseRangeMapsToFractionsFromZeroToOne) {
    const PkCollisionEvent kAtMin = FrontHit(1.0f);
    m_kSettings.m_fMinImpulse = DamageValue(kAtMin);
    m_kSettings.m_fMaxImpulse = m_kSettings.m_fMinImpulse * 11.0f;
    m_kRegistration.SetSettings(m_kSettings);
    EXPECT_FALSE(Register(kAtMin, 1.0f));
    EXPECT_EQ(m_kRegistration.GetHarmlessCount(), 1);
    EXPECT_EQ(m_kRegistration.GetLastDamageFraction(), 0.0f);

    // Speed 11 gives value 110, equal to the maximum: fraction 1, yet the capped count stays 0,
    // while the faster hit below raises it.
    const PkCollisionEvent kAtMax = FrontHit(11.0f);
    m_kSettings.m_fMaxImpulse = DamageValue(kAtMax);
    m_kRegistration.SetSettings(m_kSettings);
    EXPECT_TRUE(Register(kAtMax, 2.0f));
    EXPECT_FLOAT_EQ(m_kRegistration.GetLastDamageFraction(), 1.0f);
    EXPECT_EQ(m_kRegistration.GetCappedCount(), 0);

    // Faster still is capped at the maximum.
    EXPECT_TRUE(Register(FrontHit(50.0f), 3.0f));
    // Speed 50 gives 500, far past 110: the fraction stays 1, the capped count rises to 1 and the
    // damaging count to 2.
    EXPECT_FLOAT_EQ(m_kRegistration.GetLastDamageFraction(), 1.0f);
    EXPECT_EQ(m_kRegistration.GetCappedCount(), 1);
    EXPECT_EQ(m_kRegistration.GetDamagingCount(), 2);
    EXPECT_FLOAT_EQ(m_kRegistration.GetStrongestFraction(), 1.0f);
}

// With a minimum time of 0.2, the hit at 1.1 comes 0.1 after the damaging one at 1.0. It returns
// false and touches no counter, not even the harmless one, while the hit at 1.25 is 0.25 later and
// counts.
TEST_F(DamageRegistrationTest, AHitWithinTheMinimumTimeOfTheLastDamageIsIgnoredEntirely) {
    m_kSettings.m_fMinTimeBetweenCollisions = 0.2f;
    m_kRegistration.SetSettings(m_kSettings);
    ASSERT_TRUE(Register(FrontHit(60.0f), 1.0f));
    EXPECT_FALSE(Register(FrontHit(90.0f), 1.1f));
    EXPECT_EQ(m_kRegistration.GetCount(), 1);
    EXPECT_EQ(m_kRegistration.GetDamagingCount(), 1);
    EXPECT_EQ(m_kRegistration.GetHarmlessCount(), 0);
    EXPECT_TRUE(Register(FrontHit(90.0f), 1.25f));
    EXPECT_EQ(m_kRegistration.GetCount(), 2);
}

// Factors 2, 1 and 0.5 apply in front of x = 5, between the lines, and behind x = -5 in the car's
// frame. Each case uses a fresh registration, so one case's minimum time and counters cannot
// affect the next.
TEST_F(DamageRegistrationTest, DirectionAndZoneScaleTheHit) {
    m_kSettings.m_bUseDamageSection = true;
    m_kSettings.m_fFrontLine = 5.0f;
    m_kSettings.m_fBackLine = -5.0f;
    m_kSettings.m_fFrontDamageFactor = 2.0f;
    m_kSettings.m_fMiddleDamageFactor = 1.0f;
    m_kSettings.m_fBackDamageFactor = 0.5f;
    struct Case {
        const char* m_pcName;
        SgPoint3 m_kPoint;  // relative to the car
        SgPoint3 m_kNormal;
        float m_fValue;     // speed 60 against mass 10 gives 600 at factor 1
    };
    const Case kCases[] = {
        {"beyond the front line", SgPoint3(8, 0, 0), SgPoint3(-1, 0, 0), 1200.0f},
        {"between the lines", SgPoint3(0, 0, 0), SgPoint3(-1, 0, 0), 600.0f},
        {"behind the back line", SgPoint3(-8, 0, 0), SgPoint3(1, 0, 0), 300.0f},
        {"slanted by 60 degrees from up", SgPoint3(0, 0, 0), SgPoint3(0, std::sqrt(0.75f), 0.5f), 300.0f},
        {"landing on the roof", SgPoint3(0, 0, 3), SgPoint3(0, 0, 1), 0.0f},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        CVehicleDamageRegistration kRegistration;
        kRegistration.SetSettings(m_kSettings);
        const PkCollisionEvent kEvent = MakeCollision(BodyOf(m_pkCar), m_pkCrate, SgPoint3(0, 0, 10) + kCase.m_kPoint,
                                                      kCase.m_kNormal, SgPoint3(60, 0, 0));
        CPhysicalCollisionInfo kInfo(&kEvent);
        const bool bDamage = kRegistration.Register(&kInfo, 1.0f);
        // The expected fraction from the fixture's range: 1200 caps at 1100 and gives 1, 600 gives
        // 0.5, 300 gives 0.2, and the roof's 0 gives -0.1, which is clamped to 0 with no damage
        // reported.
        const float fExpected = (std::min(kCase.m_fValue, 1100.0f) - 100.0f) / 1000.0f;
        EXPECT_EQ(bDamage, fExpected > 0.0f);
        EXPECT_NEAR(kRegistration.GetLastDamageFraction(), std::max(fExpected, 0.0f), 1e-4f);
    }
}

TEST_F(DamageRegistrationTest, AgainstAWallOnlyTheComputerCarTakesTheAIMultiplier) {
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    kOptions.m_bUseUnmovableMassForDamageCalculations = true;
    kOptions.m_fUnmovableMassForDamageCalculations = 20.0f;
    kOptions.m_fAIUnmovableDamageMultiplier = 0.25f;
    m_kSettings.m_fMinImpulse = 0.0f;
    m_kSettings.m_fMaxImpulse = 1000.0f;
    struct Case {
        bool m_bPlayer;
        float m_fFraction;
    };
    // Speed 20 against the wall's 20 units of mass: value 400.
    for (const Case& kCase : {Case{true, 0.4f}, Case{false, 0.1f}}) {
        SCOPED_TRACE(kCase.m_bPlayer ? "player" : "computer");
        // The player flag is switched on the same car, so one car is tested both ways.
        m_pkCar->m_bPlayer = kCase.m_bPlayer;
        CVehicleDamageRegistration kRegistration;
        kRegistration.SetSettings(m_kSettings);
        // The wall may come first: the other object is whichever is not the car.
        const PkCollisionEvent kEvent =
            MakeCollision(m_pkWall, BodyOf(m_pkCar), SgPoint3(0, 20, 10), SgPoint3(0, 1, 0), SgPoint3(0, -20, 0));
        CPhysicalCollisionInfo kInfo(&kEvent);
        EXPECT_TRUE(kRegistration.Register(&kInfo, 1.0f));
        EXPECT_NEAR(kRegistration.GetLastDamageFraction(), kCase.m_fFraction, 1e-4f);
    }
}

TEST_F(DamageRegistrationTest, TheRingKeepsTheLastTenContactsNewestFirst) {
    EXPECT_EQ(m_kRegistration.GetRecentCollision(0), nullptr);
    // Three hits at times 0, 1 and 2 with speeds 20, 30 and 40 give values 200 to 400, all above
    // the minimum 100, so each one is damaging.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Register(FrontHit(20.0f + 10.0f * static_cast<float>(i)), static_cast<float>(i)));
    ASSERT_NE(m_kRegistration.GetRecentCollision(0), nullptr);
    EXPECT_EQ(m_kRegistration.GetRecentCollision(0)->m_fTime, 2.0f);
    EXPECT_EQ(m_kRegistration.GetRecentCollision(2)->m_fTime, 0.0f);
    EXPECT_TRUE(m_kRegistration.GetRecentCollision(2)->m_bDamaging);
    // At and beyond the count there is no record.
    EXPECT_EQ(m_kRegistration.GetRecentCollision(3), nullptr);
    EXPECT_EQ(m_kRegistration.GetRecentCollision(-1), nullptr);

    // Nine more hits make twelve, so the ring holds times 2 to 11, with index 9 the oldest at time
    // 2.
    for (int i = 3; i < 12; ++i) ASSERT_TRUE(Register(FrontHit(20.0f), static_cast<float>(i)));
    EXPECT_EQ(m_kRegistration.GetCount(), 12);
    EXPECT_EQ(m_kRegistration.GetRecentCollision(0)->m_fTime, 11.0f);
    EXPECT_EQ(m_kRegistration.GetRecentCollision(9)->m_fTime, 2.0f);
    // Older contacts were overwritten.
    EXPECT_EQ(m_kRegistration.GetRecentCollision(10), nullptr);
    // The contact point is kept in the car's frame and in the world.
    EXPECT_FLOAT_EQ(m_kRegistration.GetRecentCollision(0)->m_kLocalPoint.y, 20.0f);
    // The contact at world (0, 20, 10) lies at local y 20 because the car sits at (0, 0, 10).
    EXPECT_FLOAT_EQ(m_kRegistration.GetRecentCollision(0)->m_kWorldPoint.z, 10.0f);
}

// The car's damage value is speed times the wall's mass 0, so the contact is harmless, while its
// attack of 20 times 20 gives 400, a fraction of 0.4.
TEST_F(DamageRegistrationTest, AHarmlessContactWithAttackIsRecordedOnceWithinTheMinimumTime) {
    // The wall's mass attacks; the car's damage uses the wall's own mass, which is none.
    CVehicleGlobalOptions& kOptions = GetVehicleGlobalOptions();
    kOptions.m_fUnmovableMassForDamageCalculations = 20.0f;
    m_pkCar->m_bPlayer = true;
    m_kSettings.m_fMinImpulse = 0.0f;
    m_kSettings.m_fMaxImpulse = 1000.0f;
    m_kSettings.m_fMinTimeBetweenCollisions = 0.5f;
    m_kRegistration.SetSettings(m_kSettings);
    const float fWallMass = m_pkWall->GetKitObject()->GetMass();
    ASSERT_EQ(fWallMass, 0.0f);
    const PkCollisionEvent kEvent =
        MakeCollision(BodyOf(m_pkCar), m_pkWall, SgPoint3(0, 20, 10), SgPoint3(0, -1, 0), SgPoint3(0, 20, 0));
    EXPECT_FALSE(Register(kEvent, 1.0f));
    ASSERT_NE(m_kRegistration.GetRecentCollision(0), nullptr);
    EXPECT_FALSE(m_kRegistration.GetRecentCollision(0)->m_bDamaging);
    EXPECT_EQ(m_kRegistration.GetRecentCollision(0)->m_fDamageFraction, 0.0f);
    EXPECT_NEAR(m_kRegistration.GetRecentCollision(0)->m_fAttackFraction, 0.4f, 1e-4f);
    // At 1.3, only 0.3 after the recorded contact, the hit counts as harmless again but adds no
    // record. At 1.6 it is 0.6 after the contact at 1.0, so the time runs from the last recorded
    // contact, and a second record is added.
    EXPECT_FALSE(Register(kEvent, 1.3f));
    EXPECT_EQ(m_kRegistration.GetCount(), 1);
    EXPECT_EQ(m_kRegistration.GetHarmlessCount(), 2);
    EXPECT_FALSE(Register(kEvent, 1.6f));
    EXPECT_EQ(m_kRegistration.GetCount(), 2);
}

// MaxDamage 2 gives a scale of 0.5, so fraction 0.5 raises the level by 0.25 and fraction 1 raises
// it by 0.5. With damage on, the last three hits bring the level from 0 to 0.25, then 0.75, then
// 1.25 clamped to 1.
TEST_F(DamageRegistrationTest, ADamagingContactRaisesTheLevelShowsOnTheBodyAndReachesTheDriver) {
    CVehicleCollisionHandler* pkHandler = m_pkCar->GetCollisionHandler();
    ASSERT_NE(pkHandler, nullptr);
    ASSERT_NE(m_pkCar->GetGraphicalPart(), nullptr);
    // The car's graphical part came with an effect hull of its own.
    ASSERT_NE(m_pkCar->GetEffectHull(), nullptr);
    pkHandler->ReadSettings(DamageIni("MaxDamage=2\r\nMinImpulse=100\r\nMaxImpulse=1100\r\nDamageMultiplier=1\r\n").Get(), 0);
    CAppHumanVehicleDriver kDriver("driver", nullptr);
    m_pkCar->SetDriver(&kDriver);
    pkHandler->GetGraphicsFeedback().m_bHasDamageModel = true;

    struct Step {
        bool m_bDamageOn;
        float m_fSpeed;
        float m_fLevel;      // afterwards
        float m_fStrength;   // afterwards
        int m_iDriverHeard;  // so far
    };
    // Speed 60 gives fraction 0.5, 110 gives 1; the scale is 0.5.
    const Step kSteps[] = {
        {false, 60.0f, 0.0f, 0.5f, 1},   // off: no damage, yet sparks and the driver
        {true, 60.0f, 0.25f, 0.5f, 2},   // weaker than the sparks shown: they stay
        {true, 110.0f, 0.75f, 1.0f, 3},
        {true, 110.0f, 1.0f, 1.0f, 4},   // a total loss stops at 1
    };
    int iStep = 0;
    for (const Step& kStep : kSteps) {
        // iStep rises inside the trace, so the hits fall at times 1 to 4, one second apart, and
        // the registration count after each hit equals iStep.
        SCOPED_TRACE(iStep++);
        m_pkCar->SetDamageEnabled(kStep.m_bDamageOn);
        AtTime(static_cast<float>(iStep));
        PkCollisionEvent kEvent = FrontHit(kStep.m_fSpeed);
        CPhysicalCollisionInfo kInfo(&kEvent);
        m_pkCar->GetCollisionHandler()->OnCollision(&kInfo);
        EXPECT_NEAR(m_pkCar->GetDamage(), kStep.m_fLevel, 1e-4f);
        EXPECT_NEAR(pkHandler->GetGraphicsFeedback().m_fCollisionStrength, kStep.m_fStrength, 1e-4f);
        EXPECT_NEAR(m_pkCar->GetGraphicalPart()->GetCollisionStrength(), kStep.m_fStrength, 1e-4f);
        EXPECT_EQ(pkHandler->GetDriverNotificationCount(), kStep.m_iDriverHeard);
        EXPECT_EQ(pkHandler->GetRegistration().GetCount(), iStep);
    }
    EXPECT_TRUE(pkHandler->IsTotalLoss());
    EXPECT_FLOAT_EQ(pkHandler->GetDamageLevel(), 1.0f);
    // The damage spread only while damage is on.
    EXPECT_EQ(pkHandler->GetGraphicsFeedback().m_iDamageCount, 3);
    // The feedback keeps the last contact point, which is 20 along y for the front hit.
    EXPECT_FLOAT_EQ(pkHandler->GetGraphicsFeedback().m_kCollisionPoint.y, 20.0f);
    // Clears the driver set above, whose object lives only on this test's stack.
    m_pkCar->SetDriver(nullptr);
}

// With the range 0 to 1000 and the wall's unmovable mass 20, speed 20 gives an attack of 400 and a
// strength of 0.4, while the car's own damage stays 0.
TEST_F(DamageRegistrationTest, AHarmlessContactStillSparksFromItsAttack) {
    CVehicleCollisionHandler* pkHandler = m_pkCar->GetCollisionHandler();
    pkHandler->ReadSettings(DamageIni("MinImpulse=0\r\nMaxImpulse=1000\r\nDamageMultiplier=1\r\n").Get(), 0);
    m_pkCar->m_bPlayer = true;
    GetVehicleGlobalOptions().m_fUnmovableMassForDamageCalculations = 20.0f;
    m_pkCar->SetDamageEnabled(true);
    PkCollisionEvent kEvent =
        MakeCollision(BodyOf(m_pkCar), m_pkWall, SgPoint3(0, 20, 10), SgPoint3(0, -1, 0), SgPoint3(0, 20, 0));
    CPhysicalCollisionInfo kInfo(&kEvent);
    pkHandler->OnCollision(&kInfo);
    EXPECT_EQ(m_pkCar->GetDamage(), 0.0f);
    EXPECT_NEAR(pkHandler->GetGraphicsFeedback().m_fCollisionStrength, 0.4f, 1e-4f);
    EXPECT_TRUE(pkHandler->GetGraphicsFeedback().m_bSurfaceStateChanged);
    // No damage: the driver is not told.
    EXPECT_EQ(pkHandler->GetDriverNotificationCount(), 0);
}

// Police and fugitive: the fugitive's own damage scale is 0.8 and the police car attacks with 0.5.
class PoliceRamTest : public VehicleDamageLevelTest {
protected:
    // The fugitive is measured through a handler made here and owned by the fixture, while the
    // police car's AttackDamage is read into the police car's own handler; roles 4 and 3 are set
    // on the two cars' info before any hit.
    void SetUp() override {
        VehicleDamageLevelTest::SetUp();
        m_pkFugitive = AddCar(SgPoint3(0, 0, 10));
        m_pkPolice = AddCar(SgPoint3(0, 60, 10));
        ASSERT_NE(m_pkFugitive, nullptr);
        ASSERT_NE(m_pkPolice, nullptr);
        m_pkFugitive->GetInfo().m_iRole = 4;
        m_pkPolice->GetInfo().m_iRole = 3;
        m_pkPolice->GetCollisionHandler()->ReadSettings(DamageIni("AttackDamage=0.5\r\n").Get(), 0);
        m_pkFugitive->SetDamageEnabled(true);
        m_pkHandler = std::make_unique<CAppVehicleCollisionHandler>(m_pkFugitive);
        m_pkHandler->ReadSettings(DamageIni(kFugitiveKeys).Get(), 0);
    }
    // A hit of fraction 0.5; the fugitive's damage grows by half the scale used.
    float Hit(CVehicle* pkFirst, CVehicle* pkSecond) {
        m_pkFugitive->SetDamage(0.0f);
        m_fTime += 1.0f;
        AtTime(m_fTime);
        PkCollisionEvent kEvent =
            MakeCollision(BodyOf(pkFirst), BodyOf(pkSecond), SgPoint3(0, 20, 10), SgPoint3(0, -1, 0), SgPoint3(0, 5, 0));
        CPhysicalCollisionInfo kInfo(&kEvent);
        m_pkHandler->OnCollision(&kInfo);
        return m_pkFugitive->GetDamage() * 2.0f;
    }

    // Speed 5 against the car's 1400 mass: value 7000, fraction 0.5.
    static constexpr const char* kFugitiveKeys = "MaxDamage=1.25\r\nMinImpulse=0\r\nMaxImpulse=14000\r\nDamageMultiplier=1\r\n";
    CAppPlayerVehicle* m_pkFugitive = nullptr;
    CAppPlayerVehicle* m_pkPolice = nullptr;
    std::unique_ptr<CAppVehicleCollisionHandler> m_pkHandler;
};

// Only the fugitive listed first with the police car second, with roles 4 and 3, raises the hit
// from 0.8 to 1.0, and the scale reads 0.8 again afterwards. Swapping the order or changing either
// role gives 0.8.
TEST_F(PoliceRamTest, APoliceCarRammingTheFugitiveAddsItsAttackForThatCollisionOnly) {
    ASSERT_FLOAT_EQ(m_pkHandler->GetDamageScale(), 0.8f);
    EXPECT_NEAR(Hit(m_pkFugitive, m_pkPolice), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_pkHandler->GetDamageScale(), 0.8f);
    // Reported with the police car first: no extra damage.
    EXPECT_NEAR(Hit(m_pkPolice, m_pkFugitive), 0.8f, 1e-4f);
    // A racer rammed by the police: none either.
    m_pkFugitive->GetInfo().m_iRole = 0;
    EXPECT_NEAR(Hit(m_pkFugitive, m_pkPolice), 0.8f, 1e-4f);
    // Two fugitives: none.
    m_pkFugitive->GetInfo().m_iRole = 4;
    m_pkPolice->GetInfo().m_iRole = 4;
    EXPECT_NEAR(Hit(m_pkFugitive, m_pkPolice), 0.8f, 1e-4f);
}

// A handler built on a plain CVehicle registers nothing for the same contact that the fugitive's
// handler counts.
TEST_F(PoliceRamTest, TheHandlerOfACarThatDoesNotRaceDoesNothing) {
    CVehicle kPlain("plain", nullptr);
    CAppVehicleCollisionHandler kHandler(&kPlain);
    PkCollisionEvent kEvent =
        MakeCollision(BodyOf(m_pkFugitive), BodyOf(m_pkPolice), SgPoint3(0, 20, 10), SgPoint3(0, -1, 0), SgPoint3(0, 5, 0));
    CPhysicalCollisionInfo kInfo(&kEvent);
    kHandler.OnCollision(&kInfo);
    EXPECT_EQ(kHandler.GetRegistration().GetCount(), 0);
}
