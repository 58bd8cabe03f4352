// The demo track loaded on its own from the generated data: the track's day, sky, sun, lamp and
// placeholder all come up, and frames run and draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "game/cameras/CAppLineUpCameraController.h"
#include "game/props/CVeskGameObjectIntroCameraAnimation.h"
#include "tests/tools/DemoTrackRace.h"
#include "game/effects/CEffectRealTimeEnvMap.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/props/CAppGameObjectDedicated.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/props/CGOLantern.h"
#include "game/world/CRaceGameLevel.h"
#include "game/props/CVeskGameObjectSPOStartEnd.h"
#include "game/props/CVeskGameObjectTrigger.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "game/props/CVeskGameObjectTwoWayArrowType.h"
#include "game/props/CVeskGameObjectWater.h"
#include "game/shadows/CVeskSgCorona.h"
#include "shell/CVeskSgScene.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

// Each test gets its own DemoTrackRace and RecordingRenderer from the member initialisers, and
// SetUp writes every file the race reads before any test body calls Load.
class PelvorDemoRaceSceneryTest : public GameSceneFileTest {
protected:
    // The directories are created first because std::ofstream does not create folders: without
    // them the two INI writes below fail silently and Load cannot find the track's INI or
    // materials.
    void SetUp() override {
        GameSceneFileTest::SetUp();
        std::filesystem::create_directories(m_kRoots.Game() + "/data/tracks/demo");
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
        WriteSceneFile(m_kRoots, PelvorDemoData::kTrackScenePath, {PelvorDemoData::BuildDemoTrackScene()});
        WriteVrf(PelvorDemoData::kSkySceneName, {PelvorDemoData::BuildDemoSkyScene()});
        WriteVrf(PelvorDemoData::kPropsSceneName, {PelvorDemoData::BuildDemoPropScene()});
        std::ofstream(m_kRoots.Game() + "/" + PelvorDemoData::kTrackIniPath) << PelvorDemoData::DemoTrackIniText();
        std::ofstream(m_kRoots.Game() + "/" + PelvorDemoData::kMaterialIniPath) << PelvorDemoData::DemoMaterialIniText();
    }
    // The race is released before the base fixture tears down, so the level it holds goes away
    // while the fixture's application and data roots are still in place.
    void TearDown() override {
        m_pkRace.reset();
        GameSceneFileTest::TearDown();
    }

    // Reports the loader's error text through a non-fatal expectation and returns the result, so
    // callers write ASSERT_TRUE(Load()) to stop the test on failure.
    bool Load() {
        VeskString kError;
        const bool bLoaded = m_pkRace->Load(m_pkApplication, PelvorDemoData::kTrackScenePath,
                                            PelvorDemoData::kTrackIniPath, m_spRenderer, kError);
        EXPECT_TRUE(bLoaded) << kError.GetText();
        return bLoaded;
    }
    // The level's first object of the class whose node has the name, or null.
    template <class T>
    T* Find(const char* pcNodeName) const {
        CVeskGameLevel* pkLevel = m_pkRace->GetLevel();
        for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
            auto* pkObject = dynamic_cast<T*>(pkLevel->GetObject(i));
            // The node and its name are checked before building a std::string, because
            // constructing one from a null pointer is undefined; objects without a node or name
            // are skipped.
            if (pkObject && pkObject->GetNode() && pkObject->GetNode()->GetName() &&
                std::string(pkObject->GetNode()->GetName()) == pcNodeName)
                return pkObject;
        }
        return nullptr;
    }

    std::unique_ptr<DemoTrackRace> m_pkRace = std::make_unique<DemoTrackRace>();
    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
};

}  // namespace

TEST_F(PelvorDemoRaceSceneryTest, TheDayTrackComesUpWithSkySunPropAndADarkLamp) {
    VeskString kError;
    ASSERT_TRUE(m_pkRace->Load(m_pkApplication, PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath,
                               m_spRenderer, kError))
        << kError.GetText();
    // GetLevel returns the base level type; the cast is needed for the time-of-day settings and
    // shadow renderer checked below.
    auto* pkLevel = dynamic_cast<CRaceGameLevel*>(m_pkRace->GetLevel());
    ASSERT_NE(pkLevel, nullptr);
    EXPECT_FALSE(pkLevel->GetTimeOfDaySettings()->IsNightTime());
    SgNode* pkRoot = pkLevel->GetScene()->GetRoot();
    // The track's fog is off but its property is on the root.
    auto* pkFog = SgDynamicCast<SgFogProperty>(pkRoot->GetProperty(SgProperty::FOG));
    ASSERT_NE(pkFog, nullptr);
    EXPECT_FALSE(pkFog->GetFog());

    ASSERT_NE(m_pkRace->GetSkyBox(), nullptr);
    EXPECT_NE(m_pkRace->GetSkyBox()->GetSkyCamera(), nullptr);
    // The sun is looked up as the shadow renderer's first sun light.
    EXPECT_NE(pkLevel->GetShadowRenderer()->GetSunLight(0), nullptr);
    // The placeholder node is gone and the cone from the props scene stands in the scene instead.
    EXPECT_NE(FindNodeByName(pkRoot, PelvorDemoData::kConeName), nullptr);
    EXPECT_EQ(FindNodeByName(pkRoot, "ConePlaceholder"), nullptr);

    CVeskGameObjectCorona* pkLamp = nullptr;
    // Unlike Find, this loop keeps the last matching corona rather than the first.
    for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
        auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(pkLevel->GetObject(i));
        if (pkCorona && pkCorona->GetNode() && std::string(pkCorona->GetNode()->GetName()) == PelvorDemoData::kStartLampName)
            pkLamp = pkCorona;
    }
    ASSERT_NE(pkLamp, nullptr);
    // On a day track the start lamp's corona is switched off at load.
    EXPECT_FALSE(pkLamp->GetCorona()->m_bEnabled);

    // Three update and render passes; the frame counter and the renderer's log show that both
    // halves of the frame ran.
    for (int i = 0; i < 3; ++i) {
        m_pkRace->Update();
        m_pkRace->Render();
    }
    EXPECT_EQ(m_pkRace->GetFrame(), 3);
    EXPECT_FALSE(m_spRenderer->Log().empty());
}

TEST_F(PelvorDemoRaceSceneryTest, ThePondRipplesWhileSeenAndTheArrowShowsTheNormalRoadSidesModel) {
    ASSERT_TRUE(Load());
    auto* pkArrow = Find<CVeskGameObjectTwoWayArrow>(PelvorDemoData::kArrowAheadName);
    ASSERT_NE(pkArrow, nullptr);
    // The object's name is its type's name, not the node's name.
    EXPECT_EQ(pkArrow->GetName(), "TwoWayArrow");
    SgNode* pkRoot = m_pkRace->GetLevel()->GetScene()->GetRoot();
    // Only the ahead arrow has a node in the scene; the back arrow's name is not found.
    EXPECT_EQ(FindNodeByName(pkRoot, PelvorDemoData::kArrowBackName), nullptr);
    EXPECT_EQ(FindNodeByName(pkRoot, "ArrowPlaceholder"), nullptr);

    auto* pkPond = Find<CVeskGameObjectWater>(PelvorDemoData::kPondName);
    ASSERT_NE(pkPond, nullptr);
    ASSERT_NE(pkPond->GetMesh(), nullptr);
    // The pond is a square grid with one vertex more than cells on each side: with 8 cells, 9 × 9
    // = 81 vertices.
    const int iVertices = (PelvorDemoData::kPondCells + 1) * (PelvorDemoData::kPondCells + 1);
    // A base position is kept for every vertex, so each one's displacement can be measured against
    // where it started.
    ASSERT_EQ(pkPond->GetBaseCount(), iVertices);
    // Culling asks about the pond as the frames run; its surface leaves its resting height.
    for (int i = 0; i < 5; ++i) {
        m_pkRace->Update();
        m_pkRace->Render();
        EXPECT_TRUE(pkPond->IsInViewRange(pkPond->GetNode(), m_pkRace->GetCamera()));
    }
    // The largest vertical distance of any vertex from its base: over 0.01 shows the waves moved
    // the surface, and at most the wave amplitude plus a small float tolerance shows they stayed
    // in bounds.
    const SgPoint3* pkVertex = pkPond->GetMesh()->GetModelData()->GetVertices();
    float fLargest = 0.0f;
    for (int i = 0; i < iVertices; ++i)
        fLargest = std::max(fLargest, std::fabs(pkVertex[i].z - pkPond->GetBasePosition(i).z));
    EXPECT_GT(fLargest, 0.01f);
    EXPECT_LE(fLargest, PelvorDemoData::kPondWaveAmplitude + 1e-4f);
}

TEST_F(PelvorDemoRaceSceneryTest, TheTrackHasItsBarrelsLampPostGateAndTrigger) {
    ASSERT_TRUE(Load());
    for (int i = 0; i < PelvorDemoData::kBarrelCount; ++i) {
        // Barrels are named with a running index appended, e.g. the base name followed by 0, 1, 2,
        // and each must carry physics.
        const std::string kName = PelvorDemoData::kBarrelName + std::to_string(i);
        auto* pkBarrel = Find<CAppGameObjectDedicated>(kName.c_str());
        ASSERT_NE(pkBarrel, nullptr) << kName;
        EXPECT_NE(pkBarrel->GetPhysics(), nullptr) << kName;
    }
    auto* pkPost = Find<CAppGameObjectDedicated>(PelvorDemoData::kLampPostName);
    ASSERT_NE(pkPost, nullptr);
    ASSERT_NE(pkPost->m_spLantern.Get(), nullptr);
    // The lamp post's lantern gathered exactly one light, and the glow node did not become a
    // dedicated prop of its own.
    EXPECT_EQ(pkPost->m_spLantern->GetCollectedCount(), 1);
    EXPECT_EQ(Find<CAppGameObjectDedicated>(PelvorDemoData::kLampGlowName), nullptr);

    auto* pkGate = Find<CVeskGameObjectSPOStartEnd>(PelvorDemoData::kGateName);
    ASSERT_NE(pkGate, nullptr);
    auto* pkTriggerProp = Find<CAppGameObjectDedicated>(PelvorDemoData::kGateTriggerName);
    ASSERT_NE(pkTriggerProp, nullptr);
    CVeskGameObjectTrigger* pkTrigger = pkTriggerProp->GetTrigger();
    ASSERT_NE(pkTrigger, nullptr);
    // Target order matters: the gate comes first and the gate relay second.
    ASSERT_EQ(pkTrigger->GetTargets().GetCount(), 2);
    EXPECT_EQ(pkTrigger->GetTargets()[0].Get(), pkGate);
    EXPECT_EQ(pkTrigger->GetTargets()[1].Get(), Find<CEffectRealTimeEnvMap>(PelvorDemoData::kGateRelayName));
    // No expectation follows; the frames only have to run with the trigger wired to its targets.
    for (int i = 0; i < 3; ++i) {
        m_pkRace->Update();
        m_pkRace->Render();
    }
}

TEST_F(PelvorDemoRaceSceneryTest, CarsFindGroundUnderTheRoadAndTheGrassAndRespawnFlagsOnEveryWaypoint) {
    ASSERT_TRUE(Load());
    CVeskGameLevel* pkLevel = m_pkRace->GetLevel();
    // Sample the road's centre and a point 20 units beyond each road edge, on three stretches of
    // the track.
    for (float fOffset : {0.0f, PelvorDemoData::kRoadHalfWidth + 20.0f, -PelvorDemoData::kRoadHalfWidth - 20.0f}) {
        for (float fChunk : {0.0f, 5.5f, 17.25f}) {
            SgPoint3 kAt = PelvorDemoData::TrackPoint(fChunk);
            SgPoint3 kOut = kAt;
            // The track point's direction from the origin is taken as outward: a point at (50, 0,
            // 0) with an offset of 26 becomes (76, 0, 30) after the 30-unit lift below.
            kOut.Unitize();
            kAt = kAt + kOut * fOffset + SgPoint3(0.0f, 0.0f, 30.0f);
            SgPoint3 kGround;
            // The ray starts 30 above the point, so it lands on whatever lies under it: the road's
            // floor at the centre, or the grass beside it.
            CVeskGameObjectPhysics::RayCastToGround(&kGround, kAt, 100.0f, 0.0f, pkLevel);
            // The grass's physics lies a little over the floor under the road.
            EXPECT_NEAR(kGround.z, fOffset == 0.0f ? 0.0f : PelvorDemoData::kGrassFloorHeight, 0.01f) << fChunk << " " << fOffset;
        }
    }
    CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
    // Every chunk contributes the same number of waypoints.
    ASSERT_EQ(pkWaypoints->GetWaypointCount(), PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk);
    for (int i = 0; i < pkWaypoints->GetWaypointCount(); ++i) {
        // The AND keeps only the respawn bits, so this holds when all of them are set, whatever
        // other route bits the waypoint has.
        EXPECT_EQ(pkWaypoints->GetWaypoint(i)->m_iRouteMask & PelvorDemoData::kWaypointRespawnFlags,
                  PelvorDemoData::kWaypointRespawnFlags);
        EXPECT_EQ(pkWaypoints->GetWaypoint(i)->m_iRoadSide, 1);
    }
}

// The race's line-up finds the track's path, which swings the camera from ahead of the player's
// car round its outer side to behind it, at one height and about one distance, and then ends.
TEST_F(PelvorDemoRaceSceneryTest, TheLineUpPathSwingsTheCameraFromAheadOfTheCarToBehindIt) {
    ASSERT_TRUE(Load());
    CVeskRCPtr<CAppLineUpCameraController> spLineUp = new CAppLineUpCameraController;
    spLineUp->FindLineUpAnimation(m_pkRace->GetLevel());
    CVeskGameObjectIntroCameraAnimation* pkPath = spLineUp->GetLineUpAnimation();
    ASSERT_NE(pkPath, nullptr);
    ASSERT_NE(pkPath->GetNode(), nullptr);
    // The path must be started before Update moves its node.
    pkPath->Start();
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = 0.25f;
    kInfo.m_pkLevel = m_pkRace->GetLevel();
    std::vector<SgPoint3> kPlaces;
    // Each step advances 0.25 s, for at most 40 steps; the first pass always runs, and the loop
    // stops once the path's time reaches its end time.
    for (int i = 0; i < 40 && (i == 0 || pkPath->GetTime() < pkPath->GetEndTime()); ++i) {
        pkPath->Update(kInfo);
        kPlaces.push_back(pkPath->GetNode()->GetTranslate());
    }
    EXPECT_FLOAT_EQ(pkPath->GetEndTime(), PelvorDemoData::kLineUpSeconds);
    ASSERT_GT(kPlaces.size(), 10u);
    const float fRadius = PelvorDemoData::kLineUpRadius;
    for (size_t i = 0; i < kPlaces.size(); ++i) {
        const SgPoint3& kAt = kPlaces[i];
        // The keys lie on the circle; straight between them the camera comes a little closer.
        EXPECT_NEAR(std::hypot(kAt.x, kAt.y), fRadius, 0.1f * fRadius) << i;
        EXPECT_FLOAT_EQ(kAt.z, PelvorDemoData::kLineUpHeight) << i;
        // The grid's cars face +y; the ring's outside is +x.
        EXPECT_GE(kAt.x, -1e-3f) << i;
    }
    // The first recorded place is well ahead of the car, more than half the radius along +y.
    EXPECT_GT(kPlaces.front().y, 0.5f * fRadius);
    // The last place is directly behind the car, at (0, -radius).
    EXPECT_NEAR(kPlaces.back().x, 0.0f, 1e-3f);
    EXPECT_NEAR(kPlaces.back().y, -fRadius, 1e-3f);
}

TEST_F(PelvorDemoRaceSceneryTest, TheGateRelayTurnsTheTriggersOpenIntoAToggleOfItselfAndItsCorona) {
    ASSERT_TRUE(Load());
    auto* pkRelay = Find<CEffectRealTimeEnvMap>(PelvorDemoData::kGateRelayName);
    ASSERT_NE(pkRelay, nullptr);
    // The relay's effect name is the node name it was found under.
    EXPECT_EQ(pkRelay->GetEffectName(), VeskString(PelvorDemoData::kGateRelayName));
    // The relay drives exactly one listener, the corona checked below.
    ASSERT_EQ(pkRelay->GetListenerCount(), 1);
    auto* pkCorona = dynamic_cast<CVeskGameObjectCorona*>(pkRelay->GetListener(0));
    ASSERT_NE(pkCorona, nullptr);
    ASSERT_NE(pkCorona->GetCorona(), nullptr);
    EXPECT_FALSE(pkRelay->IsEffectEnabled());
    EXPECT_FALSE(pkCorona->GetCorona()->m_bEnabled);
    // Each "open" flips the relay and its corona together: the first turns both on, the second
    // turns both off.
    for (const bool bOn : {true, false}) {
        pkRelay->PostEvent(0, "open");
        EXPECT_EQ(pkRelay->IsEffectEnabled(), bOn);
        EXPECT_EQ(pkCorona->GetCorona()->m_bEnabled, bOn);
    }
    // Words it does not translate pass as they are.
    pkRelay->PostEvent(0, "on");
    EXPECT_TRUE(pkRelay->IsEffectEnabled());
    EXPECT_TRUE(pkCorona->GetCorona()->m_bEnabled);
}
