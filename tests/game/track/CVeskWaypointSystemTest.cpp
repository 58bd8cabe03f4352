/*
 * Tests the waypoint system's nearest-waypoint searches, a waypoint's choice of its next link and
 * its turn radii, the waypoint type's defaults, and building the system from a scene under track
 * and application INI settings. Helpers build straight lines of waypoints and probe the search
 * window by moving one waypoint at a time onto the search point. The build fixture resets the
 * shared game-objects state before and after each test, because the global waypoint debug flag
 * read from the application INI stays cached there between calls to ReadSettings.
 */
#include <gtest/gtest.h>

#include <set>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskGameObjectWaypointType.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// n waypoints far apart on a line, indices set, sides alternating.
CVeskRCPtr<CVeskWaypointSystem> LineOf(int iCount) {
    CVeskRCPtr<CVeskWaypointSystem> spSystem = new CVeskWaypointSystem;
    for (int i = 0; i < iCount; ++i) {
        auto* pkWaypoint = new CVeskGameObjectWaypoint;
        pkWaypoint->m_iIndex = i;
        pkWaypoint->m_iRoadSide = i % 2;
        // The waypoints are ten units apart and at least 1000 from the origin, so a waypoint moved
        // to the origin is the nearest one to it.
        pkWaypoint->m_kPosition = SgPoint3(1000.0f + 10.0f * i, 0.0f, 0.0f);
        spSystem->AddWaypoint(pkWaypoint);
    }
    return spSystem;
}

// The positions the windowed search looks at: a waypoint moved onto the point is found exactly
// when it lies in the window.
std::set<int> WindowOf(int iCount, int iHint) {
    std::set<int> kSeen;
    for (int k = 0; k < iCount; ++k) {
        // A fresh line is built for each k, since a moved position would otherwise stay for the
        // next probe.
        CVeskRCPtr<CVeskWaypointSystem> spSystem = LineOf(iCount);
        spSystem->GetWaypoint(k)->m_kPosition = SgPoint3(0.0f, 0.0f, 0.0f);
        // Side -1 accepts every waypoint, so only the window decides whether k can be returned.
        if (spSystem->FindNearestWaypointNear(SgPoint3(0.0f, 0.0f, 0.0f), spSystem->GetWaypoint(iHint), -1) ==
            spSystem->GetWaypoint(k))
            kSeen.insert(k);
    }
    return kSeen;
}

std::set<int> Range(int iFirst, int iLast) {
    std::set<int> k;
    for (int i = iFirst; i <= iLast; ++i) k.insert(i);
    return k;
}

}  // namespace

TEST(CVeskWaypointSystemSearch, BelowThirtyWaypointsTheWholeArrayIsSearchedIgnoringTheSide) {
    CVeskRCPtr<CVeskWaypointSystem> spSystem = LineOf(29);
    const SgPoint3 kPoint(1000.0f + 10.0f * 28, 0.0f, 0.0f);
    // With 29 waypoints the Near search finds 28 from hint 0, although 28 lies far from the hint
    // and has side 0, not 1. FindNearestWaypoint filters by side and gives 27 for side 1.
    EXPECT_EQ(spSystem->FindNearestWaypointNear(kPoint, spSystem->GetWaypoint(0), 1), spSystem->GetWaypoint(28));
    EXPECT_EQ(spSystem->FindNearestWaypoint(kPoint, 1), spSystem->GetWaypoint(27));
    // A waypoint with index -1 is skipped even with side -1, which leaves 27 as the nearest.
    spSystem->GetWaypoint(28)->m_iIndex = -1;
    EXPECT_EQ(spSystem->FindNearestWaypoint(kPoint, -1), spSystem->GetWaypoint(27));
    EXPECT_EQ(CVeskRCPtr<CVeskWaypointSystem>(new CVeskWaypointSystem)->FindNearestWaypoint(kPoint, -1), nullptr);
}

TEST(CVeskWaypointSystemSearch, WindowCoversFifteenAheadAndFourteenBehindWrappingOnce) {
    // The window spans hint-14 to hint+14 modulo the count, 29 waypoints in all. From 95 it runs
    // 81..99, then wraps to 0..9 (95+14 = 109, which wraps to 9).
    std::set<int> kFrom95 = Range(81, 99);
    for (int i = 0; i <= 9; ++i) kFrom95.insert(i);
    EXPECT_EQ(WindowOf(100, 95), kFrom95);
    // From 3 it reaches back past 0: 3-14 = -11 wraps to 89, giving 89..99 plus 0..17.
    std::set<int> kFrom3 = Range(0, 17);
    for (int i = 89; i <= 99; ++i) kFrom3.insert(i);
    EXPECT_EQ(WindowOf(100, 3), kFrom3);

    // The side filters inside the window; a window without that side gives null.
    CVeskRCPtr<CVeskWaypointSystem> spSystem = LineOf(30);
    // With 30 waypoints the window applies. At waypoint 0's position, side 1 skips waypoint 0
    // (side 0) and gives waypoint 1.
    EXPECT_EQ(spSystem->FindNearestWaypointNear(SgPoint3(1000.0f, 0.0f, 0.0f), spSystem->GetWaypoint(0), 1),
              spSystem->GetWaypoint(1));
    // No waypoint has side 5, so the window holds no match.
    EXPECT_EQ(spSystem->FindNearestWaypointNear(SgPoint3(), spSystem->GetWaypoint(0), 5), nullptr);
}

TEST(CVeskGameObjectWaypoint, SelectNextSkipsOccupiedBranchesAndOtherRoutes) {
    TestLog kLog;
    CVeskGameObjectType kType("T");
    TestGameObject* pkSelf = new TestGameObject("self", &kType, &kLog);
    TestGameObject* pkOther = new TestGameObject("other", &kType, &kLog);
    CVeskObjectRef kSelfRef(pkSelf), kOtherRef(pkOther);
    CVeskGameObjectWaypoint kFork, kNext, kBranch1, kBranch2;
    kFork.m_pkNext = &kNext;
    kFork.m_pkBranch1 = &kBranch1;
    kFork.m_pkBranch2 = &kBranch2;
    kNext.m_iRouteMask = 1 << 2;
    kBranch1.m_iRouteMask = 1 << 2;
    // Choices are tried in this order. The first call shows that 1 reaches Branch1, and the second
    // shows that 0 reaches Next once Branch1 is occupied.
    const int aiChoices[3] = {1, 0, 2};

    EXPECT_EQ(kFork.SelectNext(aiChoices, pkSelf, -1), &kBranch1);
    kBranch1.AddLink(pkOther);
    // Branch1 now links another object, so it is skipped. Next carries route bit 2 and is taken
    // for route 2.
    EXPECT_EQ(kFork.SelectNext(aiChoices, pkSelf, 2), &kNext);
    kNext.AddLink(pkSelf);
    EXPECT_TRUE(kNext.HasSingleLink(pkSelf));
    // A waypoint linked only by the asking object itself does not count as occupied.
    EXPECT_EQ(kFork.SelectNext(aiChoices, pkSelf, 2), &kNext);
    // Route 4 is not in Next's mask and Branch1 is still occupied, so nothing is chosen.
    EXPECT_EQ(kFork.SelectNext(aiChoices, pkSelf, 4), nullptr);
    const int aiNothing[3] = {3, -1, 7};
    EXPECT_EQ(kFork.SelectNext(aiNothing, pkSelf, -1), nullptr);

    // Removing an object that was never linked leaves the count unchanged.
    kBranch1.RemoveLink(pkSelf);
    EXPECT_EQ(kBranch1.GetLinkCount(), 1);
    kBranch1.RemoveLink(pkOther);
    EXPECT_EQ(kBranch1.GetLinkCount(), 0);
    kNext.RemoveLink(pkSelf);
}

TEST(CVeskGameObjectWaypoint, TurnRadiiOfThreePointsInThePlane) {
    CVeskGameObjectWaypoint kPrevious, kThis, kNext, kBranch;
    kPrevious.m_kPosition = SgPoint3(-10.0f, 0.0f, 5.0f);
    kThis.m_kPosition = SgPoint3(0.0f, 10.0f, -3.0f);
    kNext.m_kPosition = SgPoint3(10.0f, 0.0f, 0.0f);
    kBranch.m_kPosition = SgPoint3(0.0f, 20.0f, 0.0f);
    kThis.m_pkNext = &kNext;
    kThis.m_pkBranch1 = &kBranch;

    // Without a previous waypoint no radius is computed, so both radii stay unset.
    kThis.Initialize(nullptr);
    EXPECT_EQ(kThis.m_fTurnRadiusNext, CVeskGameObjectWaypoint::UNSET_TURN_RADIUS);
    EXPECT_EQ(kThis.m_fTurnRadiusBranch1, CVeskGameObjectWaypoint::UNSET_TURN_RADIUS);

    kThis.m_pkPrevious = &kPrevious;
    kThis.Initialize(nullptr);
    // Only x and y count: (-10,0), (0,10) and (10,0) lie on the circle of radius 10 about the
    // origin, whatever the z values 5, -3 and 0.
    EXPECT_NEAR(kThis.m_fTurnRadiusNext, 10.0f, 1e-4f);
    EXPECT_EQ(kThis.m_fTurnRadiusBranch1, CVeskGameObjectWaypoint::TurnRadius(kPrevious, kThis, kBranch));
    // Branch2 is null, so its radius stays unset.
    EXPECT_EQ(kThis.m_fTurnRadiusBranch2, CVeskGameObjectWaypoint::UNSET_TURN_RADIUS);
    // (0,0), (1,1) and (3,3) lie on one line in x and y, so the straight value comes back despite
    // the differing z values.
    EXPECT_EQ(CVeskGameObjectWaypoint::TurnRadius(SgPoint3(0, 0, 0), SgPoint3(1, 1, 7), SgPoint3(3, 3, -2)),
              CVeskGameObjectWaypoint::STRAIGHT_TURN_RADIUS);
}

TEST(CVeskGameObjectWaypointType, MakesDefaultWaypointsUnderItsName) {
    CVeskGameObjectWaypointType kType;
    EXPECT_STREQ(kType.GetName().GetText(), "Waypoint");
    CVeskGameObjectWaypoint* pkWaypoint = kType.NewWaypoint();
    // A new waypoint starts with index, chunk and side all -1, and the caller deletes it.
    EXPECT_EQ(pkWaypoint->m_iIndex, -1);
    EXPECT_EQ(pkWaypoint->m_iChunk, -1);
    EXPECT_EQ(pkWaypoint->m_iRoadSide, -1);
    delete pkWaypoint;
}

namespace {

class CVeskWaypointSystemBuildTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        // The cached global debug flag lives in this shared state, so it is reset on both sides of
        // each test.
        CVeskGameObjectsState::ResetForTests();
    }
    void TearDown() override {
        CVeskGameObjectsState::ResetForTests();
        GameIniDiskTest::TearDown();
    }

    // A ring 0 -> 1 -> 2 -> 0 with the sides given, in a scene under "WaypointCollection".
    SgPointer<SgNode> RingScene(const int aiSides[], int iCount) {
        SgPointer<SgNode> spRoot = new SgNode;
        SgVeskWaypointsStreamable* pkCollection = new SgVeskWaypointsStreamable;
        pkCollection->SetName("WaypointCollection");
        for (int i = 0; i < iCount; ++i) {
            CVeskGameObjectWaypoint* pkWaypoint = pkCollection->WaypointAt(i);
            pkWaypoint->m_iIndex = i;
            pkWaypoint->m_iRoadSide = aiSides[i];
            // The links wrap with modulo, so the last waypoint's next is 0 and the first one's
            // previous is iCount-1.
            pkWaypoint->m_pkNext = pkCollection->WaypointAt((i + 1) % iCount);
            pkWaypoint->m_pkPrevious = pkCollection->WaypointAt((i + iCount - 1) % iCount);
        }
        spRoot->AttachChild(pkCollection);
        return spRoot;
    }

    CVeskRCPtr<CVeskIniFile> TrackIni(const char* pcText) { return new CVeskIniFakeFile("track", pcText); }

    CVeskRCPtr<CVeskWaypointSystem> m_spSystem = new CVeskWaypointSystem;
};

// -9 marks a null link, apart from the -1 that an unset index carries.
int IndexOf(const CVeskGameObjectWaypoint* pkWaypoint) { return pkWaypoint ? pkWaypoint->m_iIndex : -9; }

}  // namespace

TEST_F(CVeskWaypointSystemBuildTest, BritishModeReversesTheRingAndTheCollectionLeavesTheScene) {
    const int aiSides[3] = {0, 0, 0};
    SgPointer<SgNode> spRoot = RingScene(aiSides, 3);
    CVeskRCPtr<CVeskIniFile> spIni = TrackIni("[WaypointSystem]\r\nBritishMode=1\r\n");
    m_spSystem->BuildFromScene(nullptr, spIni, spRoot, true);
    // Building detaches the collection from the scene and leaves the root without children.
    EXPECT_EQ(spRoot->GetChildCount(), 0u);
    ASSERT_EQ(m_spSystem->GetWaypointCount(), 3);
    EXPECT_TRUE(m_spSystem->IsBritishMode());
    CVeskGameObjectWaypoint* pk0 = m_spSystem->GetWaypoint(0);
    // British mode reverses the links: next runs 0 -> 2 -> 1 -> 0 and previous runs 0 -> 1 -> 2.
    EXPECT_EQ(IndexOf(pk0->m_pkNext), 2);
    EXPECT_EQ(IndexOf(pk0->m_pkNext->m_pkNext), 1);
    EXPECT_EQ(IndexOf(pk0->m_pkNext->m_pkNext->m_pkNext), 0);
    EXPECT_EQ(IndexOf(pk0->m_pkPrevious), 1);
    EXPECT_EQ(IndexOf(pk0->m_pkPrevious->m_pkPrevious), 2);
    // The missing keys are added to the track INI in memory.
    CVeskIniSection* pkSection = spIni->FindSection("WaypointSystem");
    EXPECT_NE(pkSection->FindEntry("FlipRoadSide"), nullptr);
    EXPECT_NE(pkSection->FindEntry("HideWaypoints"), nullptr);
    EXPECT_FALSE(m_spSystem->IsShowWaypoints());
}

TEST_F(CVeskWaypointSystemBuildTest, FlipRoadSideSwapsZeroAndOneAndDropsTheRest) {
    const int aiSides[4] = {0, 1, -1, 2};
    m_spSystem->BuildFromScene(nullptr, TrackIni("[WaypointSystem]\r\nFlipRoadSide=1\r\n"), RingScene(aiSides, 4), true);
    ASSERT_EQ(m_spSystem->GetWaypointCount(), 4);
    // Sides 0 and 1 swap, and -1 and 2 both become -1.
    const int aiFlipped[4] = {1, 0, -1, -1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m_spSystem->GetWaypoint(i)->m_iRoadSide, aiFlipped[i]) << i;
    EXPECT_FALSE(m_spSystem->IsBritishMode());
}

TEST_F(CVeskWaypointSystemBuildTest, GlobalDebugFlagIsReadOnceAndShowsTheWaypoints) {
    Put(user + "/Pelvor.ini", "[General]\r\nGlobalWaypointDebugFlag=2\r\n");
    m_spSystem->ReadSettings(TrackIni("[WaypointSystem]\r\nHideWaypoints=2\r\n"));
    // A global flag of 2 overrides the track's HideWaypoints=2, giving 0 and showing the
    // waypoints.
    EXPECT_EQ(m_spSystem->GetHideWaypoints(), 0);
    EXPECT_TRUE(m_spSystem->IsShowWaypoints());

    // Later changes of the application INI are not seen in this run.
    CVeskIniFileSystem::Open("Pelvor.ini")->FindSection("General")->FindEntry("GlobalWaypointDebugFlag")[0] = VeskString("GlobalWaypointDebugFlag=0");
    m_spSystem->ReadSettings(TrackIni("[WaypointSystem]\r\nHideWaypoints=7\r\n"));
    // The flag read earlier is still used, so HideWaypoints=7 has no effect and the result stays
    // 0.
    EXPECT_EQ(m_spSystem->GetHideWaypoints(), 0);

    // The reset clears the cached flag, so the next read sees 0 and the track's value applies. A
    // value of 7 reads back as 1.
    CVeskGameObjectsState::ResetForTests();
    m_spSystem->ReadSettings(TrackIni("[WaypointSystem]\r\nHideWaypoints=7\r\n"));
    EXPECT_EQ(m_spSystem->GetHideWaypoints(), 1);
    EXPECT_FALSE(m_spSystem->IsShowWaypoints());
}

TEST_F(CVeskWaypointSystemBuildTest, AMissingDebugFlagIsAddedAndTheApplicationIniSaved) {
    // An empty track INI leaves HideWaypoints at 1, and the absent global flag is written as 0
    // into the user's application INI on disk.
    m_spSystem->ReadSettings(TrackIni(""));
    EXPECT_EQ(m_spSystem->GetHideWaypoints(), 1);
    EXPECT_NE(ReadWholeFile(user + "/Pelvor.ini").find("GlobalWaypointDebugFlag=0"), std::string::npos);
}
