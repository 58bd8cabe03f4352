#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/props/CVeskGameObjectWater.h"
#include "game/props/CVeskGameObjectWaterType.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/MadeByType.h"
#include "tests/game/objects/PhysicsFixtures.h"

namespace {

// A pond: node "Pond" at (10, 0, 1) holding a plain node and then a two-triangle mesh at local
// (0, 0, 2) over the vertices (0, 0, 0), (4, 0, 0), (0, 6, 0), (4, 6, 0).
class WaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level->RegisterObjectType(new CVeskGameObjectWaterType));
        SetSceneRoot(*level, root);
    }

    CVeskGameObjectWater* MakePond(const char* ini, bool withMesh = true, bool normals = false) {
        pond = MakeNode("Pond", ini, {MakeNode("Marker")});
        pond->SetTranslate(SgPoint3(10, 0, 1));
        if (withMesh) {
            data = MakeMeshData({{0, 0, 0}, {4, 0, 0}, {0, 6, 0}, {4, 6, 0}}, {0, 1, 2, 1, 3, 2});
            if (normals) data->EnsureNormals(true);
            mesh = new SgTriShape(data);
            mesh->SetTranslate(SgPoint3(0, 0, 2));
            pond->AttachChild(mesh);
        }
        root->AttachChild(pond);
        root->Update(0.0f);
        auto* water = static_cast<CVeskGameObjectWater*>(MadeByType(*level, "Water", pond, &parsed));
        if (!water) return nullptr;
        // The mesh now sits at its parent's place.
        root->Update(0.0f);
        return water;
    }

    // The waves at the time, as the culling would step them.
    void Step(CVeskGameObjectWater* water, float time) {
        water->Update(FrameInfo(level.Get(), time));
        EXPECT_TRUE(water->IsInViewRange(pond, nullptr));
    }

    static float Entry(float degrees) {
        return CVeskGameObjectWater::SineEntry(static_cast<int>(std::fmod(std::floor(degrees), 360.0f)));
    }

    CVeskRCPtr<CVeskGameLevel> level = new CVeskGameLevel(false, nullptr);
    SgPointer<SgNode> root = MakeNode("Root");
    SgPointer<SgNode> pond;
    SgPointer<SgTriShape> mesh;
    SgTriShapeData* data = nullptr;
    CVeskRCPtr<CVeskIniFile> parsed;
};

}  // namespace

TEST(WaterSineTable, IsBuiltWithThreePointOneFour) {
    EXPECT_EQ(CVeskGameObjectWater::SineEntry(0), 0.0f);
    EXPECT_FLOAT_EQ(CVeskGameObjectWater::SineEntry(90), std::sin(90 * 0.0055555557f * 3.14f));
    EXPECT_LT(CVeskGameObjectWater::SineEntry(90), 1.0f);
    EXPECT_GT(CVeskGameObjectWater::SineEntry(90), 0.99999f);
    EXPECT_FLOAT_EQ(CVeskGameObjectWater::SineEntry(359), std::sin(359 * 0.0055555557f * 3.14f));
}

TEST_F(WaterTest, TheSettingsComeFromTheWaterSectionWithTheirDefaultsAdded) {
    CVeskGameObjectWater* water = MakePond("[Water]\nwavetime=4\nwaveamp=2\n");
    ASSERT_NE(water, nullptr);
    EXPECT_STREQ(water->GetName().GetText(), "Pond_0");
    ASSERT_EQ(water->GetExtraNodeCount(), 1);
    EXPECT_EQ(water->GetExtraNode(0), pond.Get());
    EXPECT_FLOAT_EQ(water->GetWaveTimer().GetDuration(), 4.0f);
    const CVeskIniSection* section = parsed->FindSection("Water");
    EXPECT_FLOAT_EQ(section->GetFloat("waveperiodX", 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(section->GetFloat("waveperiodY", 0.0f), 3.0f);

    // The mesh (the first triangle child, after the plain node) keeps its vertices' world places
    // as the wave base and moves to its parent's place.
    EXPECT_EQ(water->GetMesh(), mesh.Get());
    ASSERT_EQ(water->GetBaseCount(), 4);
    EXPECT_EQ(water->GetBasePosition(3), SgPoint3(14, 6, 3));
    EXPECT_EQ(mesh->GetTranslate(), SgPoint3::ZERO);
    EXPECT_EQ(mesh->GetWorldTranslate(), SgPoint3(10, 0, 1));
}

// Each vertex height is table(|y x period y| + phase) x table(phase + |period x x x|) x amplitude
// above its base height, measured from the mesh's place; the phase runs from 360 down to 0 over
// the wave time.
TEST_F(WaterTest, VertexHeightsFollowTheTwoWavesOverTheCycle) {
    CVeskGameObjectWater* water = MakePond("[Water]\nwavetime=5\nwaveamp=2\nwaveperiodX=3\nwaveperiodY=3\n");
    ASSERT_NE(water, nullptr);
    const struct {
        float time;
        float phase;
    } steps[] = {{0.0f, 360.0f}, {1.25f, 270.0f}, {2.5f, 180.0f}, {4.0f, 72.0f}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        Step(water, s.time);
        EXPECT_NEAR(water->GetWaveTimer().GetFraction() * 360.0f, s.phase, 1e-3f);
        for (int i = 0; i < 4; ++i) {
            const SgPoint3& base = water->GetBasePosition(i);
            const float expected = Entry(std::fabs(base.y * 3.0f) + s.phase) * Entry(s.phase + std::fabs(3.0f * base.x)) *
                                       2.0f + base.z - 1.0f;
            EXPECT_FLOAT_EQ(data->GetVertices()[i].z, expected) << "vertex " << i;
        }
        EXPECT_EQ(data->GetChangedFlags() & SgGeometryData::CHANGED_VERTICES, SgGeometryData::CHANGED_VERTICES);
    }
    // x and y stay where the mesh data had them.
    EXPECT_EQ(data->GetVertices()[3].x, 4.0f);
    EXPECT_EQ(data->GetVertices()[3].y, 6.0f);

    // Past the end the timer starts again at once: a new cycle begins.
    Step(water, 5.5f);
    EXPECT_FLOAT_EQ(water->GetWaveTimer().GetFraction(), 1.0f);
    Step(water, 6.75f);
    EXPECT_FLOAT_EQ(water->GetWaveTimer().GetEndTime(), 11.75f);
    Step(water, 8.0f);
    EXPECT_NEAR(water->GetWaveTimer().GetFraction() * 360.0f, 270.0f, 1e-3f);
}

TEST_F(WaterTest, ZeroAmplitudeFlattensToTheBaseHeightsAndNormalsAreRecomputed) {
    CVeskGameObjectWater* water = MakePond("[Water]\nwaveamp=0\n", true, true);
    ASSERT_NE(water, nullptr);
    data->ClearChangedFlags();
    Step(water, 1.0f);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(data->GetVertices()[i].z, 2.0f) << "vertex " << i;
    EXPECT_EQ(data->GetChangedFlags() & (SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_NORMALS),
              SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_NORMALS);
    // A flat surface facing up.
    EXPECT_NEAR(std::fabs(data->GetNormals()[0].z), 1.0f, 1e-5f);
}

TEST_F(WaterTest, WaterWithoutAMeshMovesNothing) {
    CVeskGameObjectWater* water = MakePond("[Water]\n", false);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetMesh(), nullptr);
    Step(water, 1.0f);
    Step(water, 2.0f);
    EXPECT_EQ(water->GetBaseCount(), 0);
}
