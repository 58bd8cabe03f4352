// The program's stand-in race on the generated demo track: it loads the track through the race
// controller's steps, drives its camera round the waypoint ring frame by frame, and each frame's
// passes show only the chunks around the camera and batch fewer triangles than the track holds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "Pelvor/PelvorDemoRace.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

class PelvorDemoRaceTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(PelvorDemoData::BuildDemoTrackScene());
        Put(game + "/" + PelvorDemoData::kTrackScenePath, kWriter.Write());
        Put(game + "/" + PelvorDemoData::kTrackIniPath, PelvorDemoData::DemoTrackIniText());
        Put(game + "/" + PelvorDemoData::kMaterialIniPath, PelvorDemoData::DemoMaterialIniText());
    }
    void TearDown() override {
        m_pkRace.reset();
        m_spRenderer = nullptr;
        GameIniDiskTest::TearDown();
    }
    bool Load() {
        m_pkRace = std::make_unique<PelvorDemoRace>();
        VeskString kError;
        const bool bLoaded = m_pkRace->Load(nullptr, PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath,
                                           m_spRenderer, kError);
        EXPECT_TRUE(bLoaded) << kError.GetText();
        return bLoaded;
    }
    std::set<int> Shown() const {
        std::set<int> k;
        const CVeskRaceChunkSystem* pkSystem = m_pkRace->GetVizMgr()->GetChunkSystem();
        for (int i = 0; i < pkSystem->GetChunkCount(); ++i)
            if (!pkSystem->GetChunk(i)->m_bHidden) k.insert(i);
        return k;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    std::unique_ptr<PelvorDemoRace> m_pkRace;
};

}  // namespace

TEST_F(PelvorDemoRaceTest, TheCameraDrivesRoundTheRingShowingTheChunksAroundIt) {
    ASSERT_TRUE(Load());
    ASSERT_NE(m_pkRace->GetLevel()->GetPhysicsWorld(), nullptr);
    EXPECT_TRUE(m_pkRace->GetVizMgr()->IsFinalized());
    EXPECT_EQ(m_pkRace->GetVizMgr()->GetChunkSystem()->GetChunkCount(), PelvorDemoData::kTrackChunks);

    std::set<int> kCameraChunks;
    for (int iFrame = 0; iFrame < 60; ++iFrame) {
        m_pkRace->Update();
        m_pkRace->Render();
        const CVeskRaceChunkSystem* pkSystem = m_pkRace->GetVizMgr()->GetChunkSystem();
        const int iCamera = pkSystem->GetCameraChunk();
        kCameraChunks.insert(iCamera);
        // The camera's chunk and the next one show; the opposite side of the ring does not.
        const std::set<int> kShown = Shown();
        EXPECT_EQ(kShown.count(iCamera), 1u) << iFrame;
        EXPECT_EQ(kShown.count((iCamera + 1) % PelvorDemoData::kTrackChunks), 1u) << iFrame;
        EXPECT_EQ(kShown.count((iCamera + PelvorDemoData::kTrackChunks / 2) % PelvorDemoData::kTrackChunks), 0u) << iFrame;
        EXPECT_GT(pkSystem->GetBatchStatistics().m_iTriangles, 0) << iFrame;
        EXPECT_LT(pkSystem->GetBatchStatistics().m_iTriangles, PelvorDemoData::kTrackTriangles) << iFrame;
    }
    // 60 frames at 80 units a second cover 192 units: three chunks or more of the ring.
    EXPECT_GE(kCameraChunks.size(), 3u);
    EXPECT_NE(m_pkRace->DescribeFrame().Find("chunks shown"), -1);
}

TEST_F(PelvorDemoRaceTest, TheRingWrapsAndAMissingTrackIsRefused) {
    m_pkRace = std::make_unique<PelvorDemoRace>();
    VeskString kError;
    EXPECT_FALSE(m_pkRace->Load(nullptr, "data/tracks/none/none.vrf", PelvorDemoData::kTrackIniPath, m_spRenderer, kError));
    EXPECT_FALSE(m_pkRace->IsLoaded());
    m_pkRace->Update();
    m_pkRace->Render();

    ASSERT_TRUE(Load());
    const SgPoint3 kStart = m_pkRace->RingPointAt(0.0f);
    const SgPoint3 kAlong = m_pkRace->RingPointAt(10.0f);
    // Once round the ring of waypoints (a polygon of n chords) comes back to the same point.
    const int iWaypoints = PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk;
    const float fLength = static_cast<float>(iWaypoints) * 2.0f * PelvorDemoData::kTrackRadius *
                          std::sin(3.14159265f / static_cast<float>(iWaypoints));
    for (float fTurns : {1.0f, -1.0f, 3.0f}) {
        const SgPoint3 kAgain = m_pkRace->RingPointAt(10.0f + fTurns * fLength);
        EXPECT_LT((kAgain - kAlong).Length(), 0.05f) << fTurns;
    }
    EXPECT_NEAR((kStart - PelvorDemoData::TrackPoint(0.25f)).Length(), 0.0f, 0.01f);
}
