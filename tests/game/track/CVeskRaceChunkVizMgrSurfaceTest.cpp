// The race track's surface query: the ground straight below a point, its kind from the physics
// material's name, the level's water where it lies over that ground, the asking car's own body
// passed over.
#include <gtest/gtest.h>

#include <string>

#include "game/physics/CPhysicalWorldManager.h"
#include "game/props/CVeskGameObjectWaterType.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/MadeByType.h"
#include "tests/game/objects/PhysicsFixtures.h"

namespace {

using Viz = CVeskGameLevelVizMgr;

// A fixed box of the half size around the centre, of the material, its own shape of a hull.
SgPointer<SgNode> Slab(const char* pcName, const char* pcMaterial, const SgPoint3& kHalf, const SgPoint3& kCentre) {
    std::vector<SgPoint3> kCorners;
    for (int i = 0; i < 8; ++i)
        kCorners.push_back(kCentre + SgPoint3((i & 1) ? kHalf.x : -kHalf.x, (i & 2) ? kHalf.y : -kHalf.y, (i & 4) ? kHalf.z : -kHalf.z));
    const std::string kIni = std::string("[Physics]\r\nfeed=hull\r\ntype=floor\r\nmaterial=") + pcMaterial + "\r\n";
    return MakeShapeNode(pcName, kIni.c_str(),
                         MakeMeshData(kCorners, {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}));
}

// On the level's floor (top z = 0, 100 either way of the origin, the default material):
//   x 25..35   a grass slab, top z = 1; x -35..-25 dust, top 1; y 25..35 "water" by material, top 1;
//   the pond, a flat water surface at z = 2 over x -10..10, y -40..-20, its half y > -30 under a
//   deck of the default material, top z = 4;
//   the car, a box at (0, 50), z 1..5.
class RaceSurfaceQueryTest : public PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        for (const char* pcName : {"Grass", "Dust", "Water"}) World()->CreateMaterial(VeskString(pcName), 0.6f, 0.2f);
        Put(game + "/track.ini", "[ChunkSystem]\r\n");
        m_spManager = new CVeskRaceChunkVizMgr(CVeskRaceChunkVizMgrParams());
        m_spManager->SetIniName("track.ini");
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spLevel->SetVizMgr(m_spManager.Get(), &kInfo);
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectWaterType));
        SetSceneRoot(*m_spLevel, m_spRoot);

        m_pkFloor = AddFloor();
        AddProp(Slab("grass", "Grass", SgPoint3(5, 5, 1), SgPoint3(30, 0, 0)));
        AddProp(Slab("dust", "Dust", SgPoint3(5, 5, 1), SgPoint3(-30, 0, 0)));
        AddProp(Slab("ford", "water", SgPoint3(5, 5, 1), SgPoint3(0, 30, 0)));
        AddProp(Slab("deck", "", SgPoint3(10, 5, 0.5f), SgPoint3(0, -25, 3.5f)));
        m_pkCar = AddProp(Slab("car", "", SgPoint3(3, 3, 2), SgPoint3(0, 50, 3)));
        // A surface that keeps its resting height: no waves.
        m_pkPond = CreateThroughType(
            m_spLevel.Get(), m_spRoot, "Water",
            MakeShapeNode("Pond", "[General]\r\nType=Water\r\n[Water]\r\nwaveamp=0\r\n",
                          MakeMeshData({{-10, -40, 2}, {10, -40, 2}, {-10, -20, 2}, {10, -20, 2}}, {0, 1, 2, 1, 3, 2})));
        ASSERT_NE(m_pkPond, nullptr);
        m_spRoot->Update(0.0f);
    }
    void TearDown() override {
        m_spLevel->SetVizMgr(nullptr, nullptr);
        m_spManager = nullptr;
        PhysicsLevelTest::TearDown();
    }

    SgPointer<SgNode> m_spRoot = MakeNode("Root");
    CVeskRCPtr<CVeskRaceChunkVizMgr> m_spManager;
    CVeskGameObject* m_pkFloor = nullptr;
    CVeskGameObject* m_pkCar = nullptr;
    CVeskGameObject* m_pkPond = nullptr;
};

TEST_F(RaceSurfaceQueryTest, TheNearestGroundBelowThePointGivesItsKindAndHeight) {
    struct Case {
        const char* pcName;
        SgPoint3 kPoint;
        bool bByCar;  // else asked by the floor's object
        bool bHit;
        unsigned char ucKind;
        float fHeight;
    };
    const Case kCases[] = {
        {"plain floor", {-60, -60, 10}, true, true, Viz::SURFACE_TARMAC, 0.0f},
        {"grass", {30, 0, 10}, true, true, Viz::SURFACE_GRASS, 1.0f},
        {"dust", {-30, 0, 10}, true, true, Viz::SURFACE_DUST, 1.0f},
        {"water by material", {0, 30, 10}, true, true, Viz::SURFACE_WATER, 1.0f},
        {"pond", {0, -35, 10}, true, true, Viz::SURFACE_WATER, 2.0f},
        {"deck over the pond", {0, -25, 10}, true, true, Viz::SURFACE_TARMAC, 4.0f},
        // Only what lies below the point counts.
        {"under the pond's surface", {0, -35, 1.5f}, true, true, Viz::SURFACE_TARMAC, 0.0f},
        {"floor just in range", {-60, -60, 199}, true, true, Viz::SURFACE_TARMAC, 0.0f},
        {"floor out of range", {-60, -60, 201}, true, false, Viz::SURFACE_NONE, 201.0f},
        {"pond in range, its floor out of it", {0, -35, 201}, true, true, Viz::SURFACE_WATER, 2.0f},
        {"the asker's own body passed over", {0, 50, 10}, true, true, Viz::SURFACE_TARMAC, 0.0f},
        {"another's body", {0, 50, 10}, false, true, Viz::SURFACE_TARMAC, 5.0f},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.pcName);
        SgPoint3 kHit;
        SgPoint3 kNormal;
        unsigned char ucKind = 99;
        EXPECT_EQ(m_spManager->QuerySurface(k.kPoint, &kHit, &ucKind, &kNormal, k.bByCar ? m_pkCar : m_pkFloor), k.bHit);
        EXPECT_EQ(ucKind, k.ucKind);
        EXPECT_NEAR(kHit.x, k.kPoint.x, 1e-3f);
        EXPECT_NEAR(kHit.y, k.kPoint.y, 1e-3f);
        // The kit's rays meet a hull a collision margin (0.1 game units) outside its faces.
        EXPECT_NEAR(kHit.z, k.fHeight, 0.15f);
        EXPECT_NEAR(kNormal.z, 1.0f, 1e-3f);
    }
}

// Without an asking object there is no level to find physics in: only the water answers.
TEST_F(RaceSurfaceQueryTest, WithoutAnAskerOnlyTheWaterAnswers) {
    unsigned char ucKind = 99;
    SgPoint3 kHit;
    EXPECT_TRUE(m_spManager->QuerySurface(SgPoint3(0, -35, 10), &kHit, &ucKind, nullptr, nullptr));
    EXPECT_EQ(ucKind, Viz::SURFACE_WATER);
    EXPECT_FALSE(m_spManager->QuerySurface(SgPoint3(30, 0, 10), &kHit, &ucKind, nullptr, nullptr));
    EXPECT_EQ(ucKind, Viz::SURFACE_NONE);
}

// The manager holds the level's water objects while they are in the level, and only those.
TEST_F(RaceSurfaceQueryTest, AWaterObjectCountsUntilItLeavesTheLevel) {
    EXPECT_EQ(m_spManager->GetWaterCount(), 1);
    m_pkPond->MarkForRemoval();
    m_spLevel->RemovePendingObjects();
    EXPECT_EQ(m_spManager->GetWaterCount(), 0);
    unsigned char ucKind = 99;
    SgPoint3 kHit;
    EXPECT_TRUE(m_spManager->QuerySurface(SgPoint3(0, -35, 10), &kHit, &ucKind, nullptr, m_pkCar));
    EXPECT_EQ(ucKind, Viz::SURFACE_TARMAC);
    EXPECT_NEAR(kHit.z, 0.0f, 0.02f);
}

TEST(RaceSurfaceKinds, AMaterialNamesItsKindWithoutRegardToCaseAndAnyOtherIsTarmac) {
    const struct {
        const char* pcName;
        unsigned char ucKind;
    } kCases[] = {{"Grass", Viz::SURFACE_GRASS},  {"GRASS", Viz::SURFACE_GRASS},   {"water", Viz::SURFACE_WATER},
                  {"Dust", Viz::SURFACE_DUST},    {"Asphalt", Viz::SURFACE_TARMAC}, {"DefaultMaterial", Viz::SURFACE_TARMAC},
                  {"", Viz::SURFACE_TARMAC},       {"Grassland", Viz::SURFACE_TARMAC}};
    for (const auto& k : kCases) EXPECT_EQ(CVeskRaceChunkVizMgr::SurfaceKindOfMaterial(VeskString(k.pcName)), k.ucKind) << k.pcName;
}

}  // namespace
