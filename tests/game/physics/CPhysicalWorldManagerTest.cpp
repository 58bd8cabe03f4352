/*
 * Checks the world manager's material and geometry registries, its step and time counters, and how
 * the global physics options read an INI file. Init fills the material list and Shutdown empties
 * it. Names are matched without regard to case, and adding under a taken name refuses or returns
 * the existing entry instead of adding a second one. The options test writes a game-folder INI for
 * each case and reads it through the INI file system.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "tests/game/objects/GameObjectTestKinds.h"

TEST(CPhysicalWorldManager, InitEntersTheDefaultMaterialsSortedByName) {
    CPhysicalWorldManager kWorld;
    EXPECT_EQ(kWorld.GetMaterialCount(), 0);
    kWorld.Init(1.0f / 60.0f);
    std::string kNames;
    // Names joined in registry order, each followed by a space; the expected string is the six
    // defaults in alphabetical order.
    for (int i = 0; i < kWorld.GetMaterialCount(); ++i) kNames += std::string(kWorld.GetMaterial(i)->GetName().GetText()) + " ";
    EXPECT_EQ(kNames, "Glas Plastic Rubber Steel Stone Wood ");
    // Lookup ignores case, but "Rubbe" below shows that it needs the whole name.
    CPhysicalMaterial* pkRubber = kWorld.FindMaterial("rubber");
    ASSERT_NE(pkRubber, nullptr);
    EXPECT_FLOAT_EQ(pkRubber->GetFriction(), 0.95f);
    EXPECT_FLOAT_EQ(pkRubber->GetElasticity(), 0.9f);
    EXPECT_EQ(kWorld.FindMaterial("Rubbe"), nullptr);

    // A taken name is refused and stays the caller's.
    auto* pkDuplicate = new CPhysicalMaterial("STEEL", 0.0f, 0.0f);
    EXPECT_FALSE(kWorld.AddMaterial(pkDuplicate));
    delete pkDuplicate;
    // CreateMaterial under a taken name hands back the existing material and adds nothing, so the
    // count stays at six.
    EXPECT_EQ(kWorld.CreateMaterial("wood", 0.0f, 0.0f), kWorld.FindMaterial("Wood"));
    EXPECT_EQ(kWorld.GetMaterialCount(), 6);

    kWorld.Shutdown();
    EXPECT_EQ(kWorld.GetMaterialCount(), 0);
}

TEST(CPhysicalWorldManager, StepsCountTimeAndNeverReachZero) {
    CPhysicalWorldManager kWorld;
    kWorld.Init(0.01f);
    EXPECT_EQ(kWorld.GetGravity()[1], 9.81f);
    kWorld.SetGravity(0.0f, 0.0f, -9.81f);
    EXPECT_EQ(kWorld.GetGravity()[2], -9.81f);
    // Init already counts one step.
    EXPECT_EQ(kWorld.GetStepCounter(), 1u);
    kWorld.Simulate(0.25f);
    kWorld.Simulate(0.5f);
    // Each Simulate adds one step whatever its delta, and the time sums the deltas: 0.25 + 0.5 =
    // 0.75.
    EXPECT_EQ(kWorld.GetStepCounter(), 3u);
    EXPECT_FLOAT_EQ(kWorld.GetSimulationTime(), 0.75f);
    EXPECT_FLOAT_EQ(kWorld.GetLastDelta(), 0.5f);
    kWorld.SetStepCounter(std::numeric_limits<uint32_t>::max());
    // Incrementing from the largest uint32_t wraps past 0 and lands on 1, even for a zero delta.
    kWorld.Simulate(0.0f);
    EXPECT_EQ(kWorld.GetStepCounter(), 1u);
}

TEST(CPhysicalWorldManager, GeometriesAreFoundByNameWithoutRegardToCase) {
    CPhysicalWorldManager kWorld;
    CPhysicalGeometry* pkSurface =
        kWorld.AddPrimitiveGeometry("Track01", CPhysicalGeometry::KIND_NO_SURFACE, SgPoint3(1, 1, 1), SgPoint3(1, 1, 1));
    ASSERT_NE(pkSurface, nullptr);
    EXPECT_EQ(kWorld.FindGeometry("TRACK01"), pkSurface);
    // Adding under the same name in other case returns the first geometry, and the count stays at
    // one.
    EXPECT_EQ(kWorld.AddPrimitiveGeometry("track01", CPhysicalGeometry::KIND_BOX, SgPoint3(), SgPoint3()), pkSurface);
    EXPECT_EQ(kWorld.GetGeometryCount(), 1);
}

namespace {

// Gives the test the fixture's game and user folders, used to write the options INI to disk.
class CPhysicalGlobalOptionsTest : public GameIniDiskTest {};

}  // namespace

TEST_F(CPhysicalGlobalOptionsTest, ReadingAddsMissingKeysAndReadsTheGravityVector) {
    struct Case {
        const char* pcGravity;
        float afExpected[3];
    };
    // Only a gravity string of exactly three numbers is taken; two or four numbers leave the
    // default of 0, 0, -9.81.
    for (const Case& kCase : {Case{"1,2,3", {1.0f, 2.0f, 3.0f}}, Case{"1,2", {0.0f, 0.0f, -9.81f}},
                              Case{"1,2,3,4", {0.0f, 0.0f, -9.81f}}}) {
        // The saved copy of the previous case would shadow the game folder's file.
        std::filesystem::remove(user + "/Pelvor.ini");
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        Put(game + "/Pelvor.ini", std::string("[GlobalPhysicsOptionsPC]\r\nPhysicsFrameRate=100\r\nGravity=") + kCase.pcGravity + "\r\n");
        CPhysicalGlobalOptions::Destroy();
        CPhysicalGlobalOptions* pkOptions = CPhysicalGlobalOptions::Create();
        // Before Read the options name no source file.
        EXPECT_STREQ(pkOptions->GetSourceFileName().GetText(), "<not read from INI>");
        CVeskIniFile* pkIni = CVeskIniFileSystem::Open("Pelvor.ini");
        pkOptions->Read(pkIni);
        EXPECT_EQ(pkOptions->m_fPhysicsFrameRate, 100.0f);
        // Keys missing from the file take their defaults: -1 for InitializeSimulationTime, and
        // true for ray-cast cars and the fixed time step.
        EXPECT_EQ(pkOptions->m_fInitializeSimulationTime, -1.0f);
        EXPECT_TRUE(pkOptions->m_bRayCastCars);
        EXPECT_TRUE(pkOptions->m_bSimulateFixedTimeStep);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pkOptions->m_afGravity[i], kCase.afExpected[i]) << kCase.pcGravity;
        EXPECT_STREQ(pkOptions->GetSourceFileName().GetText(), "Pelvor.ini");
        const CVeskIniSection* pkSection = pkIni->FindSection("GlobalPhysicsOptionsPC");
        ASSERT_NE(pkSection, nullptr);
        // Read adds the missing key to the section with two decimals, and the user folder's copy
        // of Pelvor.ini gains RayCastCars=1.
        EXPECT_STREQ(pkSection->GetString("InitializeSimulationTime", "").GetText(), "-1.00");
        EXPECT_NE(ReadWholeFile(user + "/Pelvor.ini").find("RayCastCars=1"), std::string::npos);
    }
}
