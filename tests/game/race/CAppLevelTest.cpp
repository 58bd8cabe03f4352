// The race level's start on the generated demo track: the chunk and the waypoint nearest the last
// "Start" or "StartFinish" detection phantom, worked out once the track's chunks exist and kept.
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "tests/game/race/RaceControllerFixture.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

class CAppLevelTest : public RaceControllerTest {
protected:
    void SetUp() override {
        RaceControllerTest::SetUp();
        SgPointer<SgNode> spTrack = PelvorDemoData::BuildDemoTrackScene();
        if (!KeepsTheTracksStart()) {
            SgAVObject* pkStart = spTrack->GetObjectByName(PelvorDemoData::kStartFinishName);
            ASSERT_NE(pkStart, nullptr);
            pkStart->GetParent()->DetachChild(pkStart);
        }
        WriteScene(PelvorDemoData::kTrackScenePath, {spTrack});
        Write(PelvorDemoData::kTrackIniPath, PelvorDemoData::DemoTrackIniText());
        Write(PelvorDemoData::kMaterialIniPath, PelvorDemoData::DemoMaterialIniText());
        Start();
        m_spController->SetTrackFiles(PelvorDemoData::kTrackIniPath, PelvorDemoData::kTrackScenePath);
        LoadTrack(*m_spController);
    }
    virtual bool KeepsTheTracksStart() const { return true; }
    CAppLevel* Level() const { return m_spController->GetAppLevel(); }
    CAppVehicleDetectionPhantomObjectType* Phantoms() const {
        return dynamic_cast<CAppVehicleDetectionPhantomObjectType*>(
            Level()->FindObjectType(CAppVehicleDetectionPhantomObjectType::TYPE_NAME));
    }
    // A phantom as the type makes it from a node at the position, kept by the level.
    void AddPhantom(const char* pcFunction, const SgPoint3& kPosition) {
        auto* pkPhantom = new CAppVehicleDetectionPhantomObject("phantom", Phantoms(), 0, VeskString(pcFunction));
        pkPhantom->SetPhantomPositionRecord(kPosition);
        Level()->AddObject(pkPhantom);
        Phantoms()->AddPhantom(pkPhantom);
    }
};

// The demo track without its own "StartFinish" phantom.
class CAppLevelWithoutStartTest : public CAppLevelTest {
protected:
    bool KeepsTheTracksStart() const override { return false; }
};

}  // namespace

TEST_F(CAppLevelTest, TheLastStartPhantomDecidesOnceTheChunksExistAndTheAnswerIsKept) {
    ASSERT_NE(Phantoms(), nullptr);
    AddPhantom("Start", PelvorDemoData::TrackPoint(2.0f));
    AddPhantom("StartFinish", PelvorDemoData::TrackPoint(5.1f));
    // Names are compared with case; other functions do not count.
    AddPhantom("startfinish", PelvorDemoData::TrackPoint(9.0f));
    AddPhantom("Checkpoint", PelvorDemoData::TrackPoint(12.0f));

    // Before the visibility manager there is no chunk system: none, and nothing kept.
    EXPECT_EQ(Level()->GetStartChunkIndex(), CAppLevel::kNone);
    EXPECT_EQ(Level()->GetStartWaypoint(), CAppLevel::kNone);
    EXPECT_EQ(Level()->GetStartChunkCache(), CAppLevel::kNotComputed);

    FinishTrack(*m_spController);
    EXPECT_EQ(Level()->GetStartChunkIndex(), 5);
    const int iWaypoint = Level()->GetStartWaypoint();
    const CVeskWaypointSystem* pkWaypoints = Level()->GetWaypointSystem();
    ASSERT_NE(pkWaypoints, nullptr);
    ASSERT_GE(iWaypoint, 0);
    ASSERT_LT(iWaypoint, pkWaypoints->GetWaypointCount());
    // The waypoints lie every half chunk from a quarter on: 5.25 is the nearest to 5.1.
    EXPECT_LT((pkWaypoints->GetWaypoint(iWaypoint)->m_kPosition - PelvorDemoData::TrackPoint(5.25f)).Length(), 0.5f);

    AddPhantom("Start", PelvorDemoData::TrackPoint(20.0f));
    EXPECT_EQ(Level()->GetStartChunkIndex(), 5);
    EXPECT_EQ(Level()->GetStartWaypoint(), iWaypoint);
}

TEST_F(CAppLevelWithoutStartTest, WithoutAStartPhantomThereIsNoStartAndThatIsKept) {
    ASSERT_NE(Phantoms(), nullptr);
    AddPhantom("startfinish", PelvorDemoData::TrackPoint(3.0f));
    FinishTrack(*m_spController);
    EXPECT_EQ(Level()->GetStartChunkIndex(), CAppLevel::kNone);
    EXPECT_EQ(Level()->GetStartChunkCache(), CAppLevel::kNone);
    AddPhantom("Start", PelvorDemoData::TrackPoint(3.0f));
    EXPECT_EQ(Level()->GetStartChunkIndex(), CAppLevel::kNone);
    EXPECT_EQ(Level()->GetStartWaypoint(), CAppLevel::kNone);
}

// Fading on: the objects look their sections up by type, props refined by kind, and no section is
// made for the others.
TEST_F(CAppLevelTest, TheObjectsFindTheirFadeSectionsByTypeAndKindAndNoneIsMade) {
    CVeskRCPtr<CVeskIniFile> spFade = new CVeskIniFakeFile(
        "fade", "[ObjectVisibilityPC]\nMinimumRadius=50\n[DedicatedObjectphysics]\n[Corona]\n[DedicatedObject]\n");
    // Three barrels and the lamp post are props with physics; the start lamp, the post's glow,
    // the gate relay's glow and the blinking corona effect's glow are coronas; the gate's trigger
    // and the start line's smoke are props of no kind with a section of the plain name.
    EXPECT_EQ(m_spController->LookUpObjectFadeSections(spFade.Get()), PelvorDemoData::kBarrelCount + 1 + 4 + 2);
    EXPECT_EQ(spFade->GetSectionCount(), 4);
}
