// The graphical vehicle's damage-morph set-ups: the model loaded again as the morph's source (and
// the damage model beside it), the local transforms of the geometry baked into their vertices,
// the colour set copied for the tint, the damaged look's property changer, and a missing damage
// model that sets nothing up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/graphics/CVehicleMorph.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicleType.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// Three white vertices along x at the given xs, shifted by the shape's own translation.
SgPointer<SgTriShape> Panel(const char* pcIni, float fShift, const std::vector<float>& kXs) {
    auto* pkVertex = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 3));
    auto* pkNormal = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 3));
    auto* pkColor = static_cast<SgColorA*>(VeskMem::AllocObject(sizeof(SgColorA) * 3));
    auto* pusList = static_cast<unsigned short*>(VeskMem::AllocObject(sizeof(unsigned short) * 3));
    for (unsigned short i = 0; i < 3; ++i) {
        pkVertex[i] = SgPoint3(kXs[i], static_cast<float>(i), 0);
        pkNormal[i] = SgPoint3(1, 0, 0);
        pkColor[i] = SgColorA(1, 1, 1, 1);
        pusList[i] = i;
    }
    SgPointer<SgTriShape> spShape = new SgTriShape(3, pkVertex, pkNormal, pkColor, nullptr, 1, pusList);
    spShape->SetName("Mesh");
    spShape->SetTranslate(SgPoint3(fShift, 0, 0));
    // A quarter turn about z: the normal (1, 0, 0) must turn with the vertices.
    SgMatrix3 kTurn;
    kTurn.MakeZRotation(3.14159265f / 2);
    spShape->SetRotate(kTurn);
    if (pcIni) spShape->AddExtraData(new SgStringExtraData(pcIni));
    return spShape;
}

SgPointer<SgNode> Named(const char* pcName, const char* pcIni = nullptr) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcIni) spNode->AddExtraData(new SgStringExtraData(pcIni));
    return spNode;
}

// The car: a door panel tinted by the set's second colour, a region declarer around (0, 0, 0),
// and a light. The damage model's door is dented by 5 along x and has no region declarer.
std::string CarFile(bool bDamaged) {
    SgPointer<SgNode> spCar = Named("TestCar");
    SgPointer<SgNode> spDoor = Named("Door", "[CarLook]\r\nColorIndex=2\r\n");
    std::vector<float> kXs = bDamaged ? std::vector<float>{-5, -4, -3} : std::vector<float>{0, 1, 2};
    spDoor->AttachChild(Panel("[General]\r\nMorphable=1\r\n", 10.0f, kXs));
    spCar->AttachChild(spDoor);
    if (!bDamaged)
        spCar->AttachChild(Named("Regions", "[general]\r\nismorphregiondeclarer=1\r\n[morphregions]\r\nregioncount=1\r\n"
                                            "[morphregion_0]\r\nsqrradius=10000\r\ntranslate=0,0,0\r\n"));
    SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
    spLight->AttachAffectedNode(spCar);
    spCar->AttachChild(spLight);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spCar);
    return kWriter.Write();
}

class MorphSetupTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectGraphicalVehicleType));
        Put(game + "/data/vehicle/testcar.vrf", CarFile(false));
        Put(game + "/data/vehicle/testcar_dmg.vrf", CarFile(true));
        GetVehicleGlobalOptions().m_bRecalcNormalsAfterDamage = false;
        GetVehicleGlobalOptions().m_fGlobalMorphDelay = 0.0f;
    }
    void TearDown() override {
        m_spLevel = nullptr;
        GameIniDiskTest::TearDown();
    }
    // One colour set whose second colour is red, unless other sets are given.
    CVeskGameObjectGraphicalVehicle* Create(const char* pcDamageFile, const char* pcColourSets = nullptr) {
        Put(game + "/data/vehicle/testcar_gfx.ini",
            std::string("[lod_0]\r\nlodfilename=testcar.vrf\r\ndamagefilename=") + pcDamageFile + "\r\n" +
                (pcColourSets ? pcColourSets
                              : "[colorsets]\r\nsetcount=1\r\n[colorset_0]\r\narraycount=2\r\ncolor_1=255,255,255\r\n"
                                "color_2=255,0,0\r\n"));
        Restart();
        EXPECT_EQ(VeskFileAddFolder("file:", ""), 0);
        CVeskGameObjectGraphicalVehicleType::CArgs kArgs;
        kArgs.m_spIni = Cache()->LoadFile(VeskString("data/vehicle/testcar_gfx.ini"), false);
        kArgs.m_kName = "TestCar";
        kArgs.m_iKind = 1;
        kArgs.m_bWithEffects = false;
        kArgs.m_bWithGlowables = false;
        auto* pkVehicle = CreateGraphicalVehicle(kArgs, m_spLevel.Get());
        if (pkVehicle) m_spLevel->AddObject(pkVehicle);
        return pkVehicle;
    }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
};

}  // namespace

TEST_F(MorphSetupTest, ThePlainSetUpMorphsTheShownModelFromAReloadedSourceWithTheTransformsBaked) {
    GetVehicleGlobalOptions().m_bUseDamageModel = false;
    const int iQuality = GetTextureQuality();
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create("testcar_dmg.vrf");
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_EQ(GetTextureQuality(), iQuality);
    CVehicleMorph* pkMorph = pkVehicle->GetLODInfo()->m_spMorph.Get();
    ASSERT_NE(pkMorph, nullptr);
    ASSERT_EQ(pkMorph->GetTargets().size(), 1u);
    ASSERT_EQ(pkMorph->GetRegions().size(), 1u);
    CVehicleMorph::CMorphTarget& kTarget = pkMorph->GetTargets()[0];
    EXPECT_STREQ(kTarget.m_kName.GetText(), "Door");
    // The source is a model of its own, not the one shown.
    EXPECT_NE(kTarget.m_spSource.Get(), kTarget.m_spDisplayed.Get());
    EXPECT_EQ(kTarget.m_spDamage.Get(), nullptr);
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_spModelNode->GetObjectByName("Mesh"), kTarget.m_spDisplayed.Get());
    // The quarter turn and the shift of 10 are in the vertices now: (x, y) -> (10 - y, x) in the
    // turned frame, and the normals turned with them.
    SgMatrix3 kTurn;
    kTurn.MakeZRotation(3.14159265f / 2);
    for (SgGeometry* pkGeometry : {kTarget.m_spSource.Get(), kTarget.m_spDisplayed.Get()}) {
        EXPECT_EQ(pkGeometry->GetTranslate().x, 0.0f);
        const SgPoint3 kExpected = kTurn * SgPoint3(1, 1, 0) + SgPoint3(10, 0, 0);
        EXPECT_NEAR((pkGeometry->GetVertices()[1] - kExpected).Length(), 0.0f, 1e-4f);
    }
    EXPECT_NEAR((kTarget.m_spDisplayed->GetNormals()[0] - kTurn * SgPoint3(1, 0, 0)).Length(), 0.0f, 1e-4f);
    // The second colour of the set tints the door.
    EXPECT_TRUE(kTarget.m_bColourMorph);
    EXPECT_EQ(kTarget.m_iColourIndex, 1);

    // Full damage moves every vertex 10 % toward the model origin and tints it red.
    pkMorph->GetRegions()[0].m_fDamage = 1.0f;
    kTarget.m_bDirty = true;
    ASSERT_TRUE(pkMorph->UpdateNext(-1.0f));
    const SgPoint3 kSource = kTarget.m_spSource->GetVertices()[2];
    EXPECT_NEAR((kTarget.m_spDisplayed->GetVertices()[2] - kSource * 0.9f).Length(), 0.0f, 1e-3f);
    const SgColorA& kColour = kTarget.m_spDisplayed->GetColors()[2];
    EXPECT_GT(kColour.r, 0.0f);
    EXPECT_FLOAT_EQ(kColour.g, 0.0f);
}

TEST_F(MorphSetupTest, ADentedPartKeepsTheColourSetChosenAfterTheMorphWasSetUp) {
    GetVehicleGlobalOptions().m_bUseDamageModel = false;
    // The graphics are built in the first set (red door); the race then paints the car's own, the
    // second (blue door), as the vehicle's creation does.
    CVeskGameObjectGraphicalVehicle* pkVehicle =
        Create("testcar_dmg.vrf",
               "[colorsets]\r\nsetcount=2\r\n[colorset_0]\r\narraycount=2\r\ncolor_1=255,255,255\r\ncolor_2=255,0,0\r\n"
               "[colorset_1]\r\narraycount=2\r\ncolor_1=255,255,255\r\ncolor_2=0,0,255\r\n");
    ASSERT_NE(pkVehicle, nullptr);
    CVehicleMorph* pkMorph = pkVehicle->GetLODInfo()->m_spMorph.Get();
    ASSERT_NE(pkMorph, nullptr);
    ASSERT_EQ(pkMorph->GetTargets().size(), 1u);
    ASSERT_TRUE(pkVehicle->SelectColorSet(1));

    pkMorph->GetRegions()[0].m_fDamage = 0.5f;
    CVehicleMorph::CMorphTarget& kTarget = pkMorph->GetTargets()[0];
    kTarget.m_bDirty = true;
    ASSERT_TRUE(pkMorph->UpdateNext(-1.0f));
    const SgColorA& kColour = kTarget.m_spDisplayed->GetColors()[2];
    EXPECT_FLOAT_EQ(kColour.r, 0.0f) << "not the first set's red";
    EXPECT_GT(kColour.b, 0.0f);
}

TEST_F(MorphSetupTest, TheDamageModelSetUpMorphsTowardTheDamagedTwinAndGivesTheCarItsPropertyChanger) {
    GetVehicleGlobalOptions().m_bUseDamageModel = true;
    const int iQuality = GetTextureQuality();
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create("testcar_dmg.vrf");
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_EQ(GetTextureQuality(), iQuality);
    CVeskVehicleLODInfo* pkInfo = pkVehicle->GetLODInfo();
    EXPECT_EQ(pkInfo->m_iDamageModel, 1);
    ASSERT_NE(pkInfo->m_spTextureChanger.Get(), nullptr);
    ASSERT_NE(pkInfo->m_spDamageNode.Get(), nullptr);
    // The damage model's light lights nothing any more.
    int iLights = 0;
    for (unsigned int i = 0; i < pkInfo->m_spDamageNode->GetArrayCount(); ++i) {
        if (auto* pkLight = SgDynamicCast<SgDynamicEffect>(pkInfo->m_spDamageNode->GetAt(i))) {
            ++iLights;
            EXPECT_TRUE(pkLight->GetAffectedNodeList().IsEmpty());
        }
    }
    EXPECT_EQ(iLights, 1);
    CVehicleMorph* pkMorph = pkInfo->m_spMorph.Get();
    ASSERT_NE(pkMorph, nullptr);
    ASSERT_EQ(pkMorph->GetTargets().size(), 1u);
    CVehicleMorph::CMorphTarget& kTarget = pkMorph->GetTargets()[0];
    ASSERT_NE(kTarget.m_spDamage.Get(), nullptr);
    EXPECT_EQ(kTarget.m_spDamage->GetTranslate().x, 0.0f);
    // Full damage puts the shown door where the damaged one is.
    pkMorph->GetRegions()[0].m_fDamage = 1.0f;
    kTarget.m_bDirty = true;
    ASSERT_TRUE(pkMorph->UpdateNext(-1.0f));
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR((kTarget.m_spDisplayed->GetVertices()[j] - kTarget.m_spDamage->GetVertices()[j]).Length(), 0.0f, 1e-4f)
            << j;
    // The stripped source keeps only vertices and colours.
    EXPECT_EQ(kTarget.m_spSource->GetNormals(), nullptr);
}

// The car's frame update morphs its graphical part toward the damage a hit left: a few dirty
// targets a frame while the "Morphing" option is on, none while it is off.
TEST_F(MorphSetupTest, TheCarsFrameUpdateMorphsTheDamagedPartWhileMorphingIsOn) {
    GetVehicleGlobalOptions().m_bUseDamageModel = true;
    for (const bool bMorphing : {false, true}) {
        SCOPED_TRACE(bMorphing);
        GetVehicleGlobalOptions().m_bMorphing = true;
        CVeskGameObjectGraphicalVehicle* pkPart = Create("testcar_dmg.vrf");
        // Switched off after the part was built with its morph.
        GetVehicleGlobalOptions().m_bMorphing = bMorphing;
        ASSERT_NE(pkPart, nullptr);
        CVehicleMorph* pkMorph = pkPart->GetLODInfo()->m_spMorph.Get();
        ASSERT_NE(pkMorph, nullptr);
        ASSERT_EQ(pkMorph->GetTargets().size(), 1u);
        CVehicleMorph::CMorphTarget& kTarget = pkMorph->GetTargets()[0];
        const SgPoint3 kBefore = kTarget.m_spDisplayed->GetVertices()[0];
        auto* pkCar = new CVehicle(VeskString("car"), nullptr);
        m_spLevel->AddObject(pkCar);
        pkCar->SetGraphicalPart(pkPart, m_spLevel.Get());
        // A hit at the region's centre: its damage goes up and the targets wait for their turn.
        pkPart->AddDamageAt(1.0f, SgPoint3(0, 0, 0));
        ASSERT_TRUE(kTarget.m_bDirty);
        EXPECT_EQ(kTarget.m_spDisplayed->GetVertices()[0], kBefore) << "the hit itself morphs nothing";
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = 1.0f;
        kInfo.m_fFrameStep = 0.05f;
        kInfo.m_pkLevel = m_spLevel.Get();
        pkCar->Update(kInfo);
        const float fMoved = (kTarget.m_spDisplayed->GetVertices()[0] - kBefore).Length();
        if (bMorphing) {
            EXPECT_GT(fMoved, 1.0f);
            EXPECT_FALSE(kTarget.m_bDirty);
        } else {
            EXPECT_EQ(fMoved, 0.0f);
            EXPECT_TRUE(kTarget.m_bDirty);
        }
    }
    GetVehicleGlobalOptions().m_bMorphing = true;
}

TEST_F(MorphSetupTest, ADamageModelThatDoesNotLoadSetsNothingUp) {
    GetVehicleGlobalOptions().m_bUseDamageModel = true;
    const int iQuality = GetTextureQuality();
    CVeskGameObjectGraphicalVehicle* pkVehicle = Create("missing.vrf");
    ASSERT_NE(pkVehicle, nullptr);
    EXPECT_EQ(GetTextureQuality(), iQuality);
    CVehicleMorph* pkMorph = pkVehicle->GetLODInfo()->m_spMorph.Get();
    ASSERT_NE(pkMorph, nullptr);
    EXPECT_TRUE(pkMorph->GetTargets().empty());
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_spTextureChanger.Get(), nullptr);
    // Nothing to morph, and nothing breaks.
    pkVehicle->AddDamageAt(0.5f, SgPoint3(0, 0, 0));
    EXPECT_FALSE(pkMorph->UpdateNext(1.0f));
    // The shown model is untouched: its mesh keeps its own transform.
    EXPECT_EQ(pkVehicle->GetLODInfo()->m_spModelNode->GetObjectByName("Mesh")->GetTranslate().x, 10.0f);
}
