/*
 * Loads the vehicle physics data set from a metaphysics index and per-upgrade INI files written by
 * the PhysicsDataTest fixture, then checks the templates and values it builds. The index's
 * [VEHICLES] section lists vehicle names by count and position, each vehicle's section lists its
 * upgrade files, and each upgrade file becomes a CPhysicsDataUpgrade of key values plus a
 * CPhysicalVehicleTemplate built from them. Missing files or keys give defaults, and counts out of
 * range read nothing and are logged. GetOrLoad loads the set on first use and Release frees it.
 * The last test covers CopyVehicleTemplate on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/physics/CPhysicalVehicleTemplate.h"
#include "shell/CVeskSgApplication.h"
#include "tests/game/physics/PhysicsDataFixtures.h"

namespace {

using Check = std::function<void(const CPhysicalVehicleTemplate&, const CPhysicsDataUpgrade&)>;

// One table row: a name for SCOPED_TRACE, the upgrade file's text, and the checks run on template
// 0 and upgrade 0 after reloading.
struct UpgradeCase {
    const char* m_pcName;
    const char* m_pcText;
    Check m_fnCheck;
};

// Checks point i of a spline held as (x, y) pairs against fX and fY, tagging failures with the
// index.
void ExpectPoint(const float (*pafPoints)[2], int i, float fX, float fY) {
    EXPECT_FLOAT_EQ(pafPoints[i][0], fX) << "point " << i;
    EXPECT_FLOAT_EQ(pafPoints[i][1], fY) << "point " << i;
}

TEST_F(PhysicsDataTest, UpgradeFilesBuildTheirTemplates) {
    const UpgradeCase kCases[] = {
        {"GearCount 3 reads three gears",
         "[GEARBOXDATA]\r\nGearCount=3\r\nGear0=-3.0\r\nGear1=3.1\r\nGear2=2.5\r\nGear3=9\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade& U) {
             // GearCount 3 reads Gear0 to Gear2 only: Gear3 neither reaches slot 3 nor appears
             // among the upgrade's values.
             EXPECT_EQ(T.m_iGearCount, 3);
             EXPECT_FLOAT_EQ(T.m_afGears[0], -3.0f);
             EXPECT_FLOAT_EQ(T.m_afGears[2], 2.5f);
             EXPECT_FLOAT_EQ(T.m_afGears[3], 0.0f);
             EXPECT_NE(U.FindValue("GEARBOXDATA", "Gear2"), nullptr);
             EXPECT_EQ(U.FindValue("GEARBOXDATA", "Gear3"), nullptr);
         }},
        {"GearCount 12 fills the eight slots",
         "[GEARBOXDATA]\r\nGearCount=12\r\nGear7=0.7\r\nGear8=0.6\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade& U) {
             // A count above eight is cut to eight, so Gear7 is the last gear read and Gear8 is
             // ignored.
             EXPECT_EQ(T.m_iGearCount, 8);
             EXPECT_FLOAT_EQ(T.m_afGears[7], 0.7f);
             EXPECT_NE(U.FindValue("GEARBOXDATA", "Gear7"), nullptr);
             EXPECT_EQ(U.FindValue("GEARBOXDATA", "Gear8"), nullptr);
         }},
        {"a negative GearCount reads no gear",
         "[GEARBOXDATA]\r\nGearCount=-2\r\nGear0=1\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade& U) {
             // A negative count reads as zero, and no gear key is taken.
             EXPECT_EQ(T.m_iGearCount, 0);
             EXPECT_EQ(U.FindValue("GEARBOXDATA", "Gear0"), nullptr);
         }},
        {"only spline entries of two items set their point",
         "[SPLINE_FRONTWHEELFRICTION]\r\nnumpoints=10\r\n0=0.3\r\n1=0.3,0.9\r\n2=0.1,0.2,0.3\r\n"
         "[SPLINE_ENGINEPOWER]\r\n9=1.0,0.25\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade&) {
             // Entry 0 has one item and entry 2 has three, so both leave their points at 0, 0;
             // only entry 1's pair is taken.
             ExpectPoint(T.m_afFrontWheelFriction, 0, 0.0f, 0.0f);
             ExpectPoint(T.m_afFrontWheelFriction, 1, 0.3f, 0.9f);
             ExpectPoint(T.m_afFrontWheelFriction, 2, 0.0f, 0.0f);
             // Entries of the front spline leave the rear spline untouched.
             ExpectPoint(T.m_afRearWheelFriction, 1, 0.0f, 0.0f);
             // Point 9, the last of the ten, is set in a section that gives no numpoints.
             ExpectPoint(T.m_afEnginePower, 9, 1.0f, 0.25f);
         }},
        {"MaxTurboBoostFactor 9 becomes 5", "[GENERAL]\r\nMaxTurboBoostFactor=9\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade&) {
             // The boost factor is clamped into 1 to 5: 9 becomes 5 and 0.5 becomes 1.
             EXPECT_FLOAT_EQ(T.m_fMaxTurboBoostFactor, 5.0f);
         }},
        {"MaxTurboBoostFactor 0.5 becomes 1", "[GENERAL]\r\nMaxTurboBoostFactor=0.5\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade&) {
             EXPECT_FLOAT_EQ(T.m_fMaxTurboBoostFactor, 1.0f);
         }},
        {"a missing MaxTurboBoostFactor is 1", "[GENERAL]\r\nMass=900\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade& U) {
             EXPECT_FLOAT_EQ(T.m_fMaxTurboBoostFactor, 1.0f);
             // A missing factor is stored in the upgrade as 1, so GetValueOr never falls back to
             // its -1.
             EXPECT_FLOAT_EQ(U.GetValueOr("GENERAL", "MaxTurboBoostFactor", -1.0f), 1.0f);
             EXPECT_FLOAT_EQ(T.mass, 900.0f);
         }},
        {"InertiaZ 0 takes the shape's inertia", "[GENERAL]\r\nInertiaX=2\r\nInertiaY=3\r\nInertiaZ=0\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade&) {
             // A zero InertiaZ sets the flag to 1, and the template holds 1, 1.8 and 1.7 instead
             // of the given 2 and 3.
             EXPECT_EQ(T.m_iInertiaFlag, 1);
             EXPECT_FLOAT_EQ(T.m_afInertia[0], 1.0f);
             EXPECT_FLOAT_EQ(T.m_afInertia[1], 1.8f);
             EXPECT_FLOAT_EQ(T.m_afInertia[2], 1.7f);
         }},
        {"three inertia values are the inertia", "[GENERAL]\r\nInertiaX=2\r\nInertiaY=3\r\nInertiaZ=4\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade&) {
             // With all three values non-zero the flag is 0 and the values are kept.
             EXPECT_EQ(T.m_iInertiaFlag, 0);
             EXPECT_FLOAT_EQ(T.m_afInertia[2], 4.0f);
         }},
        {"axle values reach both wheels of the axle",
         "[SUSPENSION]\r\nFwheelSpringConst=70000\r\nRwheelDampening=5000\r\nRwheelStabilizer=12\r\n"
         "[GENERAL]\r\nCenterMassY=1.5\r\n[CLIPPING]\r\nTransClipSpeedZ=30\r\nTorqueYawFactor=0.5\r\n",
         [](const CPhysicalVehicleTemplate& T, const CPhysicsDataUpgrade&) {
             // FwheelSpringConst lands in slot 1 and RwheelDampening in slot 3; the rear springs
             // are never given and stay 0.
             EXPECT_FLOAT_EQ(T.m_afSpringConst[1], 70000.0f);
             EXPECT_FLOAT_EQ(T.m_afSpringConst[2], 0.0f);
             EXPECT_FLOAT_EQ(T.m_afDamping[3], 5000.0f);
             // Compression damping and maximum suspension force come out as 4000 and 80000
             // although the file names neither.
             EXPECT_FLOAT_EQ(T.m_afCompressionDamping[3], 4000.0f);
             EXPECT_FLOAT_EQ(T.m_afMaxSuspensionForce[0], 80000.0f);
             EXPECT_FLOAT_EQ(T.m_afStabilizer[1], 12.0f);
             EXPECT_FLOAT_EQ(T.m_kMassCentreShift.y, 1.5f);
             EXPECT_FLOAT_EQ(T.m_afTransClipSpeed[2], 30.0f);
             EXPECT_FLOAT_EQ(T.m_fTorqueYawFactor, 0.5f);
             // linearDamping 0.05 and a body that is not fixed result although the file sets
             // neither.
             EXPECT_FLOAT_EQ(T.linearDamping, 0.05f);
             EXPECT_FALSE(T.fixed);
         }},
    };
    for (const UpgradeCase& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcName);
        // Each case rewrites the index and the upgrade file and reloads, so every case starts from
        // a fresh load.
        PutOneVehicle("Car", "car_up0.ini");
        PutVehicleFile("car_up0.ini", kCase.m_pcText);
        CPhysicsDataSet* pkSet = Reload();
        ASSERT_EQ(pkSet->GetVehicleCount(), 1);
        CPhysicsDataVehicle* pkCar = pkSet->FindVehicle(VeskString("Car"));
        ASSERT_NE(pkCar, nullptr);
        ASSERT_NE(pkCar->GetTemplate(0), nullptr);
        kCase.m_fnCheck(*pkCar->GetTemplate(0), *pkCar->GetUpgrade(0));
    }
}

TEST_F(PhysicsDataTest, AGearCountAboveEightIsLogged) {
    TempDir kWork(true);
    // The log is reset so the text read afterwards holds only this load's messages.
    VeskLogResetForTests();
    PutOneVehicle("Car", "car_up0.ini");
    PutVehicleFile("car_up0.ini", "[GEARBOXDATA]\r\nGearCount=12\r\n");
    Reload();
    const std::string kLog = DebugLogText();
    VeskLogResetForTests();
    // The cut to eight seen above is also reported, with the given count in the message.
    EXPECT_NE(kLog.find("GearCount 12"), std::string::npos) << kLog;
}

TEST_F(PhysicsDataTest, ACountOfZeroGivesAnEmptySet) {
    // count=0 reads no vehicle, even though entry 0 and the Car section exist.
    PutMetaPhysics("[VEHICLES]\r\ncount=0\r\n0=Car\r\n[Car]\r\nnumupgrades=1\r\nupgrade0=car_up0.ini\r\n");
    CPhysicsDataSet* pkSet = Reload();
    EXPECT_TRUE(pkSet->IsLoaded());
    // The set still counts as loaded, just with no vehicle.
    EXPECT_EQ(pkSet->GetVehicleCount(), 0);
    EXPECT_EQ(pkSet->FindVehicle(VeskString("Car")), nullptr);
}

TEST_F(PhysicsDataTest, AVehicleListedTwiceIsReadOnce) {
    PutMetaPhysics(
        "[VEHICLES]\r\ncount=3\r\n0=Car\r\n1=Van\r\n2=Car\r\n"
        "[Car]\r\nnumupgrades=2\r\nupgrade0=car_up0.ini\r\nupgrade1=car_up1.ini\r\n"
        "[Van]\r\nnumupgrades=1\r\nupgrade0=van_up0.ini\r\n");
    PutVehicleFile("car_up1.ini", "[GENERAL]\r\nMass=1200\r\n");
    CPhysicsDataSet* pkSet = Reload();
    // The second "Car" is skipped, and the order follows first appearance.
    ASSERT_EQ(pkSet->GetVehicleCount(), 2);
    EXPECT_STREQ(pkSet->GetVehicle(0)->GetName().GetText(), "Car");
    EXPECT_STREQ(pkSet->GetVehicle(1)->GetName().GetText(), "Van");
    EXPECT_EQ(pkSet->GetVehicle(0)->GetUpgradeCount(), 2);
    EXPECT_EQ(pkSet->GetVehicle(0)->GetReadUpgradeCount(), 2);
    // Template 1 comes from car_up1.ini, written with mass 1200.
    EXPECT_FLOAT_EQ(pkSet->GetVehicle(0)->GetTemplate(1)->mass, 1200.0f);
    // Names are compared with case.
    EXPECT_EQ(pkSet->FindVehicle(VeskString("car")), nullptr);
}

TEST_F(PhysicsDataTest, CountsBeyondTheirBoundsNegativeOrNotNumbersReadNothingAndAreLogged) {
    // The fuzzing shapes: an index of a few dozen bytes whose one count would make an entry per
    // vehicle or per upgrade without end.
    struct Row {
        // Count text for [VEHICLES], count text for the Car section's numupgrades, and the start
        // of the expected log message.
        const char* m_pcVehicles;
        const char* m_pcUpgrades;
        const char* m_pcLogged;
    };
    // Vehicle counts run from 0 to 2048 and upgrade counts from 0 to 256; values past them,
    // negative, beyond int range, not numbers, with trailing text or empty are each rejected.
    const Row kRows[] = {
        {"2049", "1", "[VEHICLES] count=2049 is not a count from 0 to 2048; no vehicle is read"},
        {"2147483647", "1", "[VEHICLES] count=2147483647 is not"},
        {"99999999999", "1", "[VEHICLES] count=99999999999 is not"},
        {"-1", "1", "[VEHICLES] count=-1 is not"},
        {"many", "1", "[VEHICLES] count=many is not"},
        {"1", "257", "[Car] numupgrades=257 is not a count from 0 to 256; the vehicle has no upgrades"},
        {"1", "2000000000", "[Car] numupgrades=2000000000 is not"},
        {"1", "-3", "[Car] numupgrades=-3 is not"},
        {"1", "3x", "[Car] numupgrades=3x is not"},
        {"1", "", "[Car] numupgrades= is not"},
    };
    // Written once; only the index is rewritten for each row.
    PutVehicleFile("car_up0.ini", "[GENERAL]\r\nMass=900\r\n");
    for (const Row& kRow : kRows) {
        SCOPED_TRACE(kRow.m_pcLogged);
        TempDir kWork(true);
        VeskLogResetForTests();
        PutMetaPhysics(std::string("[VEHICLES]\r\ncount=") + kRow.m_pcVehicles + "\r\n0=Car\r\n[Car]\r\nnumupgrades=" +
                       kRow.m_pcUpgrades + "\r\nupgrade0=car_up0.ini\r\n");
        CPhysicsDataSet* pkSet = Reload();
        EXPECT_TRUE(pkSet->IsLoaded());
        const CPhysicsDataVehicle* pkCar = pkSet->FindVehicle(VeskString("Car"));
        // A bad upgrade count keeps the vehicle but gives it no upgrades; a bad vehicle count
        // reads no vehicle at all.
        if (pkCar) {
            EXPECT_EQ(pkCar->GetUpgradeCount(), 0);
            EXPECT_EQ(pkCar->GetReadUpgradeCount(), 0);
            EXPECT_EQ(pkCar->GetTemplate(0), nullptr);
        } else {
            EXPECT_EQ(pkSet->GetVehicleCount(), 0);
        }
        // The log is shut down before Error.log is read, then reset for the next row.
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        EXPECT_NE(kLog.find(std::string("metaphysics.ini: ") + kRow.m_pcLogged), std::string::npos) << kLog;
        // Exactly one line: the rejection is the only message of the load.
        EXPECT_EQ(std::count(kLog.begin(), kLog.end(), '\n'), 1) << kLog;
    }

    // At the bounds everything is read: here one upgrade file serves every upgrade.
    std::string kMeta = "[VEHICLES]\r\ncount=2048\r\n0=Car\r\n[Car]\r\nnumupgrades=256\r\n";
    // 256 upgrade keys, all naming car_up0.ini; kMaxUpgradeCount must equal the 256 in the index
    // for the checks below to hold.
    for (int u = 0; u < CPhysicsDataSet::kMaxUpgradeCount; ++u) kMeta += "upgrade" + std::to_string(u) + "=car_up0.ini\r\n";
    PutMetaPhysics(kMeta);
    CPhysicsDataSet* pkSet = Reload();
    // The names missing from the list are "0", one vehicle more.
    EXPECT_EQ(pkSet->GetVehicleCount(), 2);
    const CPhysicsDataVehicle* pkCar = pkSet->FindVehicle(VeskString("Car"));
    ASSERT_NE(pkCar, nullptr);
    EXPECT_EQ(pkCar->GetUpgradeCount(), CPhysicsDataSet::kMaxUpgradeCount);
    ASSERT_NE(pkCar->GetTemplate(CPhysicsDataSet::kMaxUpgradeCount - 1), nullptr);
    // The last upgrade is read like the first, with mass 900.
    EXPECT_FLOAT_EQ(pkCar->GetTemplate(CPhysicsDataSet::kMaxUpgradeCount - 1)->mass, 900.0f);
}

TEST_F(PhysicsDataTest, AMissingUpgradeFileGivesEveryDefault) {
    // The listed upgrade file does not exist; the upgrade and template are still built, from
    // defaults.
    PutOneVehicle("Car", "nowhere.ini");
    CPhysicsDataSet* pkSet = Reload();
    CPhysicsDataVehicle* pkCar = pkSet->FindVehicle(VeskString("Car"));
    ASSERT_NE(pkCar, nullptr);
    const CPhysicsDataUpgrade* pkUpgrade = pkCar->GetUpgrade(0);
    ASSERT_NE(pkUpgrade, nullptr);
    // 86 keys of the sections, GearCount, and numpoints with ten points for each spline.
    EXPECT_EQ(pkUpgrade->GetCount(), 29 + 11 + 15 + 6 + 15 + 1 + 3 * 11);
    for (int i = 0; i < pkUpgrade->GetCount(); ++i) {
        const CPhysicsDataElement* pkElement = pkUpgrade->GetElement(i);
        const bool bTurbo = pkElement->m_kKey == VeskString("MaxTurboBoostFactor");
        // Every value is 0 except MaxTurboBoostFactor, which is 1 as in the missing-key case
        // above.
        EXPECT_FLOAT_EQ(pkElement->m_fValue, bTurbo ? 1.0f : 0.0f) << pkElement->m_kKey.GetText();
    }
    const CPhysicalVehicleTemplate* pkTemplate = pkCar->GetTemplate(0);
    ASSERT_NE(pkTemplate, nullptr);
    EXPECT_FLOAT_EQ(pkTemplate->mass, 0.0f);
    EXPECT_EQ(pkTemplate->m_iGearCount, 0);
    // With every inertia value 0 the flag is 1, as for a zero InertiaZ.
    EXPECT_EQ(pkTemplate->m_iInertiaFlag, 1);
    EXPECT_FLOAT_EQ(pkTemplate->m_fMaxTurboBoostFactor, 1.0f);
}

TEST_F(PhysicsDataTest, LoadingAddsMissingKeysInMemoryAndLeavesTheFilesAsTheyWere) {
    // count=2 with only entry 0 named.
    const std::string kMeta = "[VEHICLES]\r\ncount=2\r\n0=Car\r\n[Car]\r\nnumupgrades=1\r\nupgrade0=car_up0.ini\r\n";
    const std::string kUpgrade = "[GENERAL]\r\nMass=1000\r\n[GEARBOXDATA]\r\nGearCount=2\r\n";
    PutMetaPhysics(kMeta);
    PutVehicleFile("car_up0.ini", kUpgrade);
    CPhysicsDataSet* pkSet = Reload();
    EXPECT_EQ(pkSet->GetVehicleCount(), 2);
    // The second vehicle's missing name is "0", a vehicle without section nor upgrades.
    ASSERT_NE(pkSet->FindVehicle(VeskString("0")), nullptr);
    EXPECT_EQ(pkSet->FindVehicle(VeskString("0"))->GetUpgradeCount(), 0);

    CVeskIniFile* pkFile =
        CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Vehicle", "car_up0.ini"));
    VeskString kText;
    // Missing keys are added to the in-memory file: plain values as "0.000000", spline points as
    // "0.0".
    pkFile->GetString(kText, "ENGINEDATA", "MaxRPM", "missing");
    EXPECT_STREQ(kText.GetText(), "0.000000");
    pkFile->GetString(kText, "GEARBOXDATA", "Gear1", "missing");
    EXPECT_STREQ(kText.GetText(), "0.000000");
    pkFile->GetString(kText, "SPLINE_ENGINEPOWER", "9", "missing");
    EXPECT_STREQ(kText.GetText(), "0.0");
    // The files on disk stay byte for byte as written, and no copy appears in the user folder.
    EXPECT_EQ(ReadWholeFile(MetaPhysicsPath()), kMeta);
    EXPECT_EQ(ReadWholeFile(VehiclePath("car_up0.ini")), kUpgrade);
    EXPECT_FALSE(std::filesystem::exists(user + "/data/vehicle/car_up0.ini"));
    EXPECT_FALSE(std::filesystem::exists(user + "/data/vehicle/metaphysics.ini"));
}

TEST_F(PhysicsDataTest, GetValueGivesTheDefaultOutsideTheUpgradesOrForAMissingValue) {
    PutOneVehicle("Car", "car_up0.ini");
    PutVehicleFile("car_up0.ini", "[WHEELDATA]\r\nWheelRadius=4.5\r\n");
    CPhysicsDataVehicle* pkCar = Reload()->FindVehicle(VeskString("Car"));
    ASSERT_NE(pkCar, nullptr);
    // Only upgrade index 0 exists: -1 and 1 fall back to the default, and so do key or section
    // names in other case and a null vehicle.
    EXPECT_FLOAT_EQ(CPhysicsDataSet::GetValue(pkCar, 0, "WHEELDATA", "WheelRadius", 7.0f), 4.5f);
    EXPECT_FLOAT_EQ(CPhysicsDataSet::GetValue(pkCar, -1, "WHEELDATA", "WheelRadius", 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(CPhysicsDataSet::GetValue(pkCar, 1, "WHEELDATA", "WheelRadius", 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(CPhysicsDataSet::GetValue(pkCar, 0, "WHEELDATA", "wheelradius", 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(CPhysicsDataSet::GetValue(pkCar, 0, "wheeldata", "WheelRadius", 7.0f), 7.0f);
    EXPECT_FLOAT_EQ(CPhysicsDataSet::GetValue(nullptr, 0, "WHEELDATA", "WheelRadius", 7.0f), 7.0f);

    CPhysicalVehicleTemplate kTemplate;
    // BuildTemplate refuses the same out-of-range indexes.
    EXPECT_FALSE(pkCar->BuildTemplate(-1, &kTemplate, nullptr));
    EXPECT_FALSE(pkCar->BuildTemplate(1, &kTemplate, nullptr));
}

TEST_F(PhysicsDataTest, ReleaseFreesTheSetAndTheNextUseLoadsItAgain) {
    PutOneVehicle("Car", "car_up0.ini");
    CPhysicsDataSet* pkFirst = CPhysicsDataSet::GetOrLoad();
    // Get returns the loaded instance without loading, and GetOrLoad returns the same one again.
    EXPECT_EQ(CPhysicsDataSet::Get(), pkFirst);
    EXPECT_EQ(CPhysicsDataSet::GetOrLoad(), pkFirst);
    CPhysicsDataSet::Release();
    EXPECT_EQ(CPhysicsDataSet::Get(), nullptr);
    // A second Release with nothing loaded is accepted.
    CPhysicsDataSet::Release();
    // After Release, GetOrLoad reads the files again and finds the one vehicle.
    CPhysicsDataSet* pkSecond = CPhysicsDataSet::GetOrLoad();
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkSecond->GetVehicleCount(), 1);
}

TEST(CopyVehicleTemplate, CopiesTheTuningAndKeepsTheWheelsAndTheBodyMovable) {
    CPhysicalVehicleTemplate kSource;
    kSource.mass = 1234.0f;
    kSource.linearDamping = 0.07f;
    kSource.m_iGearCount = 3;
    kSource.m_afGears[2] = 1.5f;
    kSource.m_afSpringConst[3] = 5.0f;
    kSource.m_afEnginePower[4][1] = 0.75f;
    kSource.m_fTorquePitchFactor = 0.25f;
    kSource.m_iWheelCount = 2;
    kSource.m_bRayCast = false;
    kSource.m_akWheelPositions[0] = SgPoint3(1.0f, 2.0f, 3.0f);
    kSource.m_akWheelTemplates[0].m_fBallRadius = 9.0f;

    CPhysicalVehicleTemplate kDestination;
    // Destination fields that the copy must override or keep: fixed is cleared, while the ray-cast
    // flag, wheel positions and wheel templates stay.
    kDestination.fixed = true;
    kDestination.m_bRayCast = true;
    kDestination.m_akWheelPositions[0] = SgPoint3(-10.0f, 20.0f, 0.0f);
    kDestination.m_akWheelTemplates[0].m_fBallRadius = 5.5f;
    ASSERT_TRUE(CopyVehicleTemplate(&kDestination, &kSource));
    EXPECT_FLOAT_EQ(kDestination.mass, 1234.0f);
    EXPECT_FLOAT_EQ(kDestination.linearDamping, 0.07f);
    // Angular damping is set to VehicleRotationDamping() instead of copied, and the body comes out
    // movable with collision on.
    EXPECT_FLOAT_EQ(kDestination.angularDamping, VehicleRotationDamping());
    EXPECT_FALSE(kDestination.fixed);
    EXPECT_TRUE(kDestination.collisionEnabled);
    EXPECT_EQ(kDestination.m_iGearCount, 3);
    EXPECT_FLOAT_EQ(kDestination.m_afGears[2], 1.5f);
    EXPECT_FLOAT_EQ(kDestination.m_afSpringConst[3], 5.0f);
    EXPECT_FLOAT_EQ(kDestination.m_afEnginePower[4][1], 0.75f);
    EXPECT_FLOAT_EQ(kDestination.m_fTorquePitchFactor, 0.25f);
    // The wheel count comes out as 4, not the source's 2.
    EXPECT_EQ(kDestination.m_iWheelCount, 4);
    EXPECT_TRUE(kDestination.m_bRayCast);
    EXPECT_FLOAT_EQ(kDestination.m_akWheelPositions[0].x, -10.0f);
    EXPECT_FLOAT_EQ(kDestination.m_akWheelTemplates[0].m_fBallRadius, 5.5f);

    // A null pointer on either side makes the copy fail.
    EXPECT_FALSE(CopyVehicleTemplate(nullptr, &kSource));
    EXPECT_FALSE(CopyVehicleTemplate(&kDestination, nullptr));
}

}  // namespace
