/*
 * Checks how a level with physics reads data/ini/material.ini into its physics world. Numbered
 * [materialN] sections are read in order until a number is missing, and each section adds a
 * material only if its name is not known yet. A level without physics has no material handler at
 * all.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

class CVeskGameLevelMaterialTest : public GameIniDiskTest {
protected:
    CPhysicalWorldManager* World() { return m_spLevel->GetPhysicsWorld(); }

    // Built with physics, so the level has a physics world to hold the materials.
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(true, nullptr);
};

}  // namespace

TEST_F(CVeskGameLevelMaterialTest, NumberedSectionsUpToTheFirstGapAddNewNamesOnly) {
    // material3x is not material3, so reading stops after material2 and material4 is never read.
    Put(game + "/data/ini/material.ini",
        "[material1]\r\nname=Asphalt\r\nfriction=0.9\r\nelasticity=0.2\r\n"
        "[material2]\r\nname=Ice\r\nfriction=0.05\r\n"
        "[material3x]\r\nname=NotNumbered\r\n"
        "[material4]\r\nname=AfterTheGap\r\nfriction=1\r\n");
    const int iBuiltIn = World()->GetMaterialCount();
    m_spLevel->InitializeTypes(FrameInfo(m_spLevel.Get()));
    EXPECT_TRUE(m_spLevel->IsStarted());
    // Three materials more than the world had before set-up, and AfterTheGap is not among them.
    EXPECT_EQ(World()->GetMaterialCount(), iBuiltIn + 3);

    CPhysicalMaterial* pkDefault = World()->FindMaterial("defaultmaterial");
    ASSERT_NE(pkDefault, nullptr);
    EXPECT_FLOAT_EQ(pkDefault->GetFriction(), 1.0f);
    EXPECT_FLOAT_EQ(pkDefault->GetElasticity(), 0.4f);
    CPhysicalMaterial* pkIce = World()->FindMaterial("Ice");
    ASSERT_NE(pkIce, nullptr);
    EXPECT_FLOAT_EQ(pkIce->GetFriction(), 0.05f);
    // A key left out of a section reads as 0, as the elasticity does here.
    EXPECT_FLOAT_EQ(pkIce->GetElasticity(), 0.0f);
    EXPECT_NE(World()->FindMaterial("Asphalt"), nullptr);
    EXPECT_EQ(World()->FindMaterial("AfterTheGap"), nullptr);

    // A second set-up reads the file again and changes nothing.
    m_spLevel->SetUpMaterials(FrameInfo(m_spLevel.Get()));
    EXPECT_EQ(World()->GetMaterialCount(), iBuiltIn + 3);
}

TEST_F(CVeskGameLevelMaterialTest, KnownNamesKeepTheirFirstDefinition) {
    m_spLevel->SetUpMaterials(FrameInfo(m_spLevel.Get()));
    const int iCount = World()->GetMaterialCount();
    EXPECT_NE(World()->FindMaterial("DefaultMaterial"), nullptr);

    // rubber and DEFAULTMATERIAL match names the set-up already made, compared without case, so
    // the count stays the same and neither friction changes.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile(
        "material.ini", "[material1]\r\nname=rubber\r\nfriction=0.1\r\n[material2]\r\nname=DEFAULTMATERIAL\r\nfriction=0\r\n");
    m_spLevel->GetMaterialHandler()->ReadMaterials(spIni.Get());
    EXPECT_EQ(World()->GetMaterialCount(), iCount);
    EXPECT_FLOAT_EQ(World()->FindMaterial("Rubber")->GetFriction(), 0.95f);
    EXPECT_FLOAT_EQ(World()->FindMaterial("DefaultMaterial")->GetFriction(), 1.0f);
}

TEST_F(CVeskGameLevelMaterialTest, ALevelWithoutPhysicsHasNoMaterials) {
    Put(game + "/data/ini/material.ini", "[material1]\r\nname=Asphalt\r\n");
    // Without physics the level makes no handler, so the file is ignored and start-up still
    // completes.
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    spLevel->InitializeTypes(FrameInfo(spLevel.Get()));
    EXPECT_EQ(spLevel->GetMaterialHandler(), nullptr);
    EXPECT_TRUE(spLevel->IsStarted());
}
