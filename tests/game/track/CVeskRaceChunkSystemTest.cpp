/*
 * Tests CVeskRaceChunkSystem, which turns a scene holding a chunk definition list and ChunkRoot[n]
 * nodes into numbered chunks. It then answers point-to-chunk queries and holds look-ahead and
 * look-back counts, ceilings, bridges, landmarks, waypoints and track colours. The fixture's
 * MakeTrack lays chunk starts counter-clockwise on a ring of radius kRadius. Build updates that
 * scene and hands it, with an optional track INI, to the system, so MakeTrack must run first.
 * Several tests replace m_spSystem and call MakeTrack again to build a second scene. The shared
 * objects state is reset before and after each test, so the flags it records, such as the one the
 * road-node test checks, come from that test alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "shell/CVeskSgNodeIni.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace CVeskRaceChunkSystemTestFile {

namespace {

// Radius of the ring of chunk starts; every start lies in the z = 0 plane.
constexpr float kRadius = 1000.0f;

// Point at fractional chunk position fChunk on a ring of iCount starts. The angle is
// 2π·fChunk/iCount, so iCount 4 with fChunk 1 gives 90 degrees and (0, 1000, 0), and fChunk 4.9 of
// 10 lies just short of start 5.
SgPoint3 RingPoint(int iCount, float fChunk) {
    const float fAngle = 6.2831853f * fChunk / static_cast<float>(iCount);
    return SgPoint3(kRadius * std::cos(fAngle), kRadius * std::sin(fAngle), 0.0f);
}

// Node with a name and, when pcText is given, that text as its string data. The tests put the INI
// sections the system reads there: bridges, delimiters and landmarks. Callers hand the raw pointer
// straight to AttachChild.
SgNode* NamedNode(const char* pcName, const char* pcText = nullptr) {
    SgNode* pkNode = new SgNode;
    pkNode->SetName(pcName);
    if (pcText) SetNodeStringData(pkNode, pcText);
    return pkNode;
}

class CVeskRaceChunkSystemTest : public GameIniDiskTest {
protected:
    // The delimiter type is registered on the level so that nodes whose INI type names it are
    // taken as chunk delimiters, as the delimiter test below needs.
    void SetUp() override {
        GameIniDiskTest::SetUp();
        CVeskGameObjectsState::ResetForTests();
        m_spLevel->RegisterObjectType(new CVeskRaceChunkDelimiterType);
    }
    // References are dropped root first, then system, then level, before the shared state is reset
    // again, so nothing the test built outlives that reset.
    void TearDown() override {
        m_spRoot = nullptr;
        m_spSystem = nullptr;
        m_spLevel = nullptr;
        CVeskGameObjectsState::ResetForTests();
        GameIniDiskTest::TearDown();
    }

    // n chunks whose starts lie on a circle, counter-clockwise, each with its root.
    void MakeTrack(int iCount) {
        // Each call replaces m_spRoot with a fresh scene: a Track root, then a Chunks group
        // holding the definition list followed by one ChunkRoot[i] per chunk, with definition i
        // starting at ring position i.
        m_spRoot = NamedNode("Track");
        SgVeskChunkListStreamable* pkList = new SgVeskChunkListStreamable;
        pkList->SetName("ChunkDefList");
        for (int i = 0; i < iCount; ++i) {
            CVeskChunkDef kDef;
            kDef.m_iIndex = i;
            kDef.m_kStart = RingPoint(iCount, static_cast<float>(i));
            pkList->GetDefinitions().Add(kDef);
        }
        SgNode* pkGroup = NamedNode("Chunks");
        pkGroup->AttachChild(pkList);
        m_spRoot->AttachChild(pkGroup);
        for (int i = 0; i < iCount; ++i) pkGroup->AttachChild(NamedNode(VeskString::Format("ChunkRoot[%d]", i).GetText()));
    }

    // The scene is updated before the build so that world positions, such as those of the
    // translated delimiter nodes, are current when the system reads them; pkTrackIni may be null.
    void Build(CVeskIniFile* pkTrackIni = nullptr) {
        m_spRoot->Update(0.0f, true);
        CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spSystem->Build(m_spRoot, pkTrackIni, &kInfo);
    }

    // Per-chunk look-ahead counts in chunk order, for comparison with a whole expected vector;
    // Back below does the same for look-back.
    std::vector<int> Ahead() const {
        std::vector<int> k;
        for (int i = 0; i < m_spSystem->GetChunkCount(); ++i) k.push_back(m_spSystem->GetChunk(i)->m_iLookAheadCount);
        return k;
    }
    std::vector<int> Back() const {
        std::vector<int> k;
        for (int i = 0; i < m_spSystem->GetChunkCount(); ++i) k.push_back(m_spSystem->GetChunk(i)->m_iLookBackCount);
        return k;
    }

    // Level and system are created for each test instance and released in TearDown; the level's
    // waypoint system is what the waypoint test reads.
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CVeskRCPtr<CVeskRaceChunkSystem> m_spSystem = new CVeskRaceChunkSystem(true);
    SgPointer<SgNode> m_spRoot;
};

}  // namespace

// ParseRootName matches the prefix without regard to case and reads decimal digits up to the
// closing bracket, allowing leading zeros and ignoring text after the bracket. It gives -1 for a
// missing bracket, an empty or non-digit number, a sign, another prefix or null, and clamps a
// number too large for int to INT_MAX.
TEST(CVeskRaceChunk, ChunkRootNames) {
    struct Case {
        const char* pcName;
        int iNumber;
    };
    for (const Case& k : {Case{"ChunkRoot[07]", 7}, Case{"chunkroot[3]", 3}, Case{"ChunkRoot[3]x", 3},
                          Case{"CHUNKROOT[12]", 12}, Case{"ChunkRoot[]", -1}, Case{"ChunkRoot[x]", -1},
                          Case{"ChunkRoot[3", -1}, Case{"ChunkRoot3", -1}, Case{"ChunkRoot[-1]", -1},
                          Case{"ChunkRoof[1]", -1}, Case{"ChunkRoot[99999999999]", INT_MAX}, Case{nullptr, -1}}) {
        // A null char pointer cannot be streamed, so the failure message prints null instead.
        EXPECT_EQ(CVeskRaceChunk::ParseRootName(k.pcName), k.iNumber) << (k.pcName ? k.pcName : "null");
    }
}

// A four-chunk build takes the definition list out of the scene and keeps each root's name. A list
// whose version was never set reports -1.
TEST_F(CVeskRaceChunkSystemTest, ChunksComeFromTheRootsAndTheListWhichLeavesTheScene) {
    MakeTrack(4);
    Build();
    ASSERT_EQ(m_spSystem->GetChunkCount(), 4);
    EXPECT_EQ(m_spRoot->GetObjectByName("ChunkDefList"), nullptr);
    EXPECT_STREQ(m_spSystem->GetChunk(2)->m_spRoot->GetName(), "ChunkRoot[2]");
    EXPECT_EQ(m_spSystem->GetChunkListVersion(), -1);
    // The direction of chunk 1 (start at (0, 1000)) runs from chunk 0's start to chunk 2's.
    const SgPoint3 kDirection = m_spSystem->GetChunk(1)->m_kDirection;
    // Chunk 0 starts at (1000, 0) and chunk 2 at (-1000, 0), so their difference (-2000, 0)
    // normalises to (-1, 0).
    EXPECT_NEAR(kDirection.x, -1.0f, 1e-5f);
    EXPECT_NEAR(kDirection.y, 0.0f, 1e-5f);
    // Heading along -x, the right-hand side is +y: (0, 2000) outside the ring lies right of chunk
    // 1, and the ring's centre lies left.
    EXPECT_TRUE(m_spSystem->GetChunk(1)->IsOnRightSide(SgPoint3(0.0f, 2000.0f, 0.0f)));
    EXPECT_FALSE(m_spSystem->GetChunk(1)->IsOnRightSide(SgPoint3(0.0f, 0.0f, 0.0f)));
}

// One ChunkRoot[5] beyond the four definitions makes roots and list disagree, and the build yields
// no chunks. FindChunk then gives -1 and no index is valid.
TEST_F(CVeskRaceChunkSystemTest, MissingRootsOrAMismatchedListGiveNoChunks) {
    MakeTrack(4);
    m_spRoot->AttachChild(NamedNode("ChunkRoot[5]"));
    Build();
    EXPECT_EQ(m_spSystem->GetChunkCount(), 0);
    EXPECT_EQ(m_spSystem->FindChunk(SgPoint3(), 2), -1);
    EXPECT_FALSE(m_spSystem->IsValidChunk(0));

    // A second system over a new one-chunk scene, where ChunkRoot[70000] lies far past the single
    // definition, is likewise left empty. MakeTrack has replaced m_spRoot, so this build reads
    // only the new scene.
    CVeskRCPtr<CVeskRaceChunkSystem> spHuge = new CVeskRaceChunkSystem(true);
    MakeTrack(1);
    m_spRoot->AttachChild(NamedNode("ChunkRoot[70000]"));
    CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
    spHuge->Build(m_spRoot, nullptr, &kInfo);
    EXPECT_EQ(spHuge->GetChunkCount(), 0);
}

TEST_F(CVeskRaceChunkSystemTest, FindChunkWalksStartPlanes) {
    MakeTrack(10);
    Build();
    // Exactly on a start plane belongs to that chunk.
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 3.0f), 3), 3);
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 3.0f), 6), 3);
    // Hints 6 and -1 give 3 for this point as well.
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 3.0f), -1), 3);
    // From hint n-1: before chunk 0's plane it stays, after it the walk goes on.
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 9.8f), 9), 9);
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 0.2f), 9), 0);
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 1.5f), 9), 1);
    // Hint 1 lies seven chunks from position 8.5 and still reaches 8, so the walk is not held to
    // the hint's neighbours.
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 8.5f), 1), 8);
    // Nearer to chunk 5's start but still before its plane.
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 4.9f), 4), 4);
    // FindNearestChunkStart compares distances, not planes. Position 4.9 is 0.1 of a step from
    // start 5 and 0.9 from start 4, so it gives 5 where FindChunk gave 4.
    EXPECT_EQ(m_spSystem->FindNearestChunkStart(RingPoint(10, 4.9f)), 5);
}

TEST_F(CVeskRaceChunkSystemTest, AHintInsideABridgeRangeSearchesAllStarts) {
    MakeTrack(10);
    SgNode* pkDeck = NamedNode("Deck", "[General]\r\nType=ChunkBridge\r\n[Range0]\r\nFrom=3\r\nTo=4\r\n[Range5]\r\nFrom=8\r\nTo=9\r\n"
                                       "[Range100]\r\nFrom=0\r\nTo=0\r\n");
    SgNode* pkHolder = NamedNode("Holder");
    pkHolder->AttachChild(pkDeck);
    pkDeck->AttachChild(NamedNode("Inner", "[General]\r\nType=ChunkBridge\r\n[Range2]\r\nTo=6\r\n"));
    m_spRoot->AttachChild(pkHolder);
    m_spRoot->AttachChild(NamedNode("NotABridge", "[General]\r\nType=chunkbridge\r\n[Range0]\r\nFrom=1\r\nTo=1\r\n"));
    Build();
    // The two bridges are Deck, found under a plain Holder node, and Inner, found inside Deck.
    // NotABridge's lower-case type chunkbridge is not taken.
    ASSERT_EQ(m_spSystem->GetBridgeCount(), 2);
    const CVeskChunkBridge* pkBridge = m_spSystem->GetBridge(0);
    // Deck's Range0 and Range5 become its two ranges; Range100 is not among them.
    ASSERT_EQ(pkBridge->m_kRanges.GetCount(), 2);
    EXPECT_EQ(pkBridge->m_kRanges[1].m_iFrom, 8);
    EXPECT_EQ(pkBridge->m_kRanges[1].m_iTo, 9);
    // Inner's Range2 has only To=6, so its From is 0.
    EXPECT_EQ(m_spSystem->GetBridge(1)->m_kRanges[0].m_iFrom, 0);
    EXPECT_EQ(m_spSystem->GetBridge(1)->m_kRanges[0].m_iTo, 6);

    // The walk from hint 4 would give 4; inside a bridge range the nearest start wins.
    m_spSystem = new CVeskRaceChunkSystem(true);
    MakeTrack(10);
    m_spRoot->AttachChild(NamedNode("Deck", "[General]\r\nType=ChunkBridge\r\n[Range0]\r\nFrom=4\r\nTo=4\r\n"));
    Build();
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 4.9f), 4), 5);
    // Hint 3 lies outside the range 4..4, so the plane walk applies and the same point gives 4.
    EXPECT_EQ(m_spSystem->FindChunk(RingPoint(10, 4.9f), 3), 4);
}

TEST_F(CVeskRaceChunkSystemTest, OneChunkTrackHasNoDirectionAndHoldsEveryPoint) {
    MakeTrack(1);
    Build();
    ASSERT_EQ(m_spSystem->GetChunkCount(), 1);
    // With a single chunk there is no other start to head toward, and the direction is left as the
    // zero vector.
    EXPECT_EQ(m_spSystem->GetChunk(0)->m_kDirection, SgPoint3(0.0f, 0.0f, 0.0f));
    // Any point, even far off the ring, and any hint, including the out-of-range 5, maps to chunk
    // 0.
    for (int iHint : {-1, 0, 5})
        EXPECT_EQ(m_spSystem->FindChunk(SgPoint3(-5000.0f, 300.0f, 7.0f), iHint), 0) << iHint;
}

namespace {

// One look-count scenario: chunk count, track INI text, and the expected per-chunk ahead and back
// counts; an empty vector skips that check.
struct LookCase {
    const char* pcName;
    int iCount;
    const char* pcTrackIni;
    std::vector<int> kAhead;
    std::vector<int> kBack;
};

class ChunkLookCounts : public CVeskRaceChunkSystemTest, public ::testing::WithParamInterface<LookCase> {};

}  // namespace

// Defaults of 6 ahead and 7 back are set before the build, as the NoDelimiters case shows. The INI
// is a fake file built from the case's text.
TEST_P(ChunkLookCounts, Propagate) {
    const LookCase& k = GetParam();
    MakeTrack(k.iCount);
    m_spSystem->SetDefaultCounts(6, 7, 5);
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("track", k.pcTrackIni);
    Build(spIni.Get());
    if (!k.kAhead.empty()) {
        EXPECT_EQ(Ahead(), k.kAhead);
    }
    if (!k.kBack.empty()) {
        EXPECT_EQ(Back(), k.kBack);
    }
}

// With ten chunks, LookAheadUntil=7 at chunk 3 gives chunks 3..6 their distance to 7 (4, 3, 2, 1).
// LookAheadUntil=1 at chunk 8 wraps, giving chunks 8, 9 and 0 the values 3, 2 and 1.
// LookBackUntil=2 at chunk 6 counts backwards, giving chunks 6..3 the values 4..1. A count set at
// one delimiter runs on around the ring until the next delimiter; -1 there restores the default,
// -2 changes nothing. Four chunks cut the defaults 6 and 7 to 4.
INSTANTIATE_TEST_SUITE_P(
    Delimiters, ChunkLookCounts,
    ::testing::Values(
        LookCase{"NoDelimiters", 10, "", {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}},
        LookCase{"CountsCutToTheChunkCount", 4, "", {4, 4, 4, 4}, {4, 4, 4, 4}},
        LookCase{"AheadUntilSeven", 10, "[ChunkDelimiter3]\r\nLookAheadUntil=7\r\n", {6, 6, 6, 4, 3, 2, 1, 6, 6, 6}, {}},
        LookCase{"AheadUntilOneCarriesOver", 10, "[ChunkDelimiter8]\r\nLookAheadUntil=1\r\n",
                 {1, 6, 6, 6, 6, 6, 6, 6, 3, 2}, {}},
        LookCase{"CountTwelveCarriesOver", 20, "[ChunkDelimiter5]\r\nLookAheadNrChunks=12\r\n",
                 std::vector<int>(20, 12), std::vector<int>(20, 7)},
        LookCase{"NotSetValuesChangeNothing", 10,
                 "[ChunkDelimiter8]\r\nLookAheadUntil=1\r\n[ChunkDelimiter0]\r\nLookBackNrChunks=3\r\nLookAheadNrChunks=-2\r\n",
                 {1, 6, 6, 6, 6, 6, 6, 6, 3, 2}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        LookCase{"MinusOneReturnsToTheDefault", 10,
                 "[ChunkDelimiter2]\r\nLookAheadNrChunks=4\r\n[ChunkDelimiter5]\r\nLookAheadNrChunks=-1\r\n",
                 {6, 6, 4, 4, 4, 6, 6, 6, 6, 6}, {}},
        LookCase{"BackUntilTwo", 10, "[ChunkDelimiter6]\r\nLookBackUntil=2\r\n", {}, {7, 7, 7, 1, 2, 3, 4, 7, 7, 7}}),
    [](const ::testing::TestParamInfo<LookCase>& kInfo) { return std::string(kInfo.param.pcName); });

// CameraCeiling=50.5 at delimiter 3 applies to chunks 3, 4 and 5 and stops at the ring's end.
// Chunk 2 keeps 0, unlike the look counts, which carry over the end.
TEST_F(CVeskRaceChunkSystemTest, CeilingsHoldFromTheirDelimiterOnWithoutWrapping) {
    MakeTrack(6);
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("track", "[ChunkDelimiter3]\r\nCameraCeiling=50.5\r\n");
    Build(spIni.Get());
    EXPECT_EQ(m_spSystem->GetChunk(2)->m_fCameraCeiling, 0.0f);
    EXPECT_EQ(m_spSystem->GetChunk(3)->m_fCameraCeiling, 50.5f);
    EXPECT_EQ(m_spSystem->GetChunk(5)->m_fCameraCeiling, 50.5f);
}

// Two delimiter nodes whose types differ only in case are both recognised and removed from the
// scene; the one at position 4.1 serves chunk 4 and the one at 7.0 chunk 7. The track.ini section
// for chunk 4 replaces that node's values whole, so its LookAheadNrChunks=3 is gone and the ahead
// counts stay at the default 6. LookBackNrChunks=2 from chunks 4 and 7 together covers all ten
// chunks.
TEST_F(CVeskRaceChunkSystemTest, DelimiterNodesLeaveTheSceneAndTrackIniSectionsOverrideThemWhole) {
    MakeTrack(10);
    m_spSystem->SetDefaultCounts(6, 7, 5);
    SgNode* pkDelimiter = NamedNode("Delim", "[General]\r\nType=veskchunkdelimiter\r\n[ChunkDelimiter]\r\nLookAheadNrChunks=3\r\n");
    pkDelimiter->SetTranslate(RingPoint(10, 4.1f));
    m_spRoot->AttachChild(pkDelimiter);
    SgNode* pkOther = NamedNode("Delim2", "[General]\r\nType=VeskChunkDelimiter\r\n[ChunkDelimiter]\r\nLookBackNrChunks=2\r\n");
    pkOther->SetTranslate(RingPoint(10, 7.0f));
    m_spRoot->AttachChild(pkOther);
    // Only look-back named: the node's look-ahead of chunk 4 goes back to not set.
    Put(game + "/track.ini", "[ChunkDelimiter4]\r\nLookBackNrChunks=2\r\n");
    CVeskRCPtr<CVeskIniFile> spIni;
    CVeskIniFileSystem::OpenRef(spIni, "track.ini");
    Build(spIni.Get());
    EXPECT_EQ(m_spRoot->GetObjectByName("Delim"), nullptr);
    EXPECT_EQ(m_spRoot->GetObjectByName("Delim2"), nullptr);
    ASSERT_NE(m_spSystem->GetChunk(4)->m_pkDelimiter, nullptr);
    EXPECT_EQ(m_spSystem->GetChunk(4)->m_pkDelimiter->m_iLookAheadCount, CVeskRaceChunkDelimiter::NOT_SET);
    EXPECT_EQ(Ahead(), std::vector<int>(10, 6));
    const std::vector<int> kBack = Back();
    EXPECT_EQ(kBack, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));

    // Reloading an unchanged INI gives the same counts; the node values come back first.
    spIni = nullptr;
    m_spSystem->ReloadSettings();
    EXPECT_EQ(Ahead(), std::vector<int>(10, 6));
    EXPECT_EQ(Back(), kBack);
    // m_pkSaved keeps the node's own look-ahead of 3 while the active delimiter's value is NOT_SET
    // because of the INI override.
    EXPECT_EQ(m_spSystem->GetChunk(4)->m_pkDelimiter->m_pkSaved->m_iLookAheadCount, 3);
}

TEST_F(CVeskRaceChunkSystemTest, LandmarksKeepTheirNodeAndReadTheirRanges) {
    MakeTrack(4);
    m_spRoot->AttachChild(NamedNode("Tower", "[General]\r\nIsLandmark=1\r\n[LandmarkRange0]\r\nFromChunk=20\r\nToChunk=3\r\n"
                                             "[LandmarkRange9]\r\nFromChunk=1\r\nToChunk=2\r\n[LandmarkRange20]\r\nFromChunk=5\r\nToChunk=6\r\n"));
    m_spRoot->AttachChild(NamedNode("Always", "[General]\r\nIsLandmark=1\r\n[LandmarkRange3]\r\n"));
    Build();
    // Both nodes carry IsLandmark=1, and they become landmarks in the order they were attached.
    ASSERT_EQ(m_spSystem->GetLandmarkCount(), 2);
    const CVeskRaceLandmark& kTower = m_spSystem->GetLandmark(0);
    EXPECT_STREQ(kTower.m_spNode->GetName(), "Tower");
    ASSERT_EQ(kTower.m_kRanges.GetCount(), 3);
    // Range0 runs from 20 down to 3, so it is split into 20..INT_MAX and 0..3. Range9 follows from
    // 1 and Range20 is not read, giving three ranges. From=20 is kept although the track has only
    // four chunks.
    EXPECT_EQ(kTower.m_kRanges[0].m_iFrom, 20);
    EXPECT_EQ(kTower.m_kRanges[0].m_iTo, INT_MAX);
    EXPECT_EQ(kTower.m_kRanges[1].m_iFrom, 0);
    EXPECT_EQ(kTower.m_kRanges[1].m_iTo, 3);
    EXPECT_EQ(kTower.m_kRanges[2].m_iFrom, 1);
    // The empty LandmarkRange3 section gives a range that holds any chunk, here 12345.
    EXPECT_TRUE(m_spSystem->GetLandmark(1).InRange(12345));
    // Unlike the definition list and the delimiter nodes, a landmark node stays in the scene.
    EXPECT_NE(m_spRoot->GetObjectByName("Tower"), nullptr);
}

TEST_F(CVeskRaceChunkSystemTest, WaypointsJoinTheirChunks) {
    MakeTrack(3);
    SgVeskWaypointsStreamable* pkCollection = new SgVeskWaypointsStreamable;
    pkCollection->SetName("WaypointCollection");
    // Waypoints 0 and 1 name chunk 1; waypoint 2 names chunk 7, which a three-chunk track lacks.
    for (int i = 0; i < 3; ++i) {
        pkCollection->WaypointAt(i)->m_iIndex = i;
        pkCollection->WaypointAt(i)->m_iChunk = i == 2 ? 7 : 1;
    }
    // Asking for index 4 grows the collection to five entries, as the count below shows.
    pkCollection->WaypointAt(4);
    m_spRoot->AttachChild(pkCollection);
    Build();
    EXPECT_EQ(m_spLevel->GetWaypointSystem()->GetWaypointCount(), 5);
    // The level's waypoint system holds all five waypoints, while chunk 1's list holds the two
    // that name it.
    EXPECT_EQ(m_spSystem->GetChunk(1)->m_kWaypoints.GetCount(), 2);
    EXPECT_EQ(m_spSystem->GetChunk(0)->m_kWaypoints.GetCount(), 0);
    EXPECT_EQ(m_spRoot->GetObjectByName("WaypointCollection"), nullptr);
}

TEST_F(CVeskRaceChunkSystemTest, ScenerySamplesAndTheDefaultColour) {
    MakeTrack(3);
    Build();
    SgColorA kColor;
    unsigned char ucFlag = 9;
    SgPoint3 kPosition;
    // With no road geometry and no colour samples, the call returns 1 and falls back to grey 0.6,
    // flag 0, and a position 20 below the query point.
    EXPECT_EQ(m_spSystem->SampleTrackColor(RingPoint(3, 1.2f), &kColor, &ucFlag, &kPosition, -1), 1);
    EXPECT_EQ(kColor, SgColorA(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_EQ(ucFlag, 0);
    EXPECT_EQ(kPosition, RingPoint(3, 1.2f) - SgPoint3(0.0f, 0.0f, 20.0f));

    // Relative samples (version -4) of chunk 0; the nearest within reach wins.
    m_spSystem = new CVeskRaceChunkSystem(true);
    MakeTrack(3);
    // The list is fetched before Build, which takes it out of the scene.
    SgVeskChunkListStreamable* pkList = SgDynamicCast<SgVeskChunkListStreamable>(m_spRoot->GetObjectByName("ChunkDefList"));
    pkList->SetVersion(-4);
    CChunkColorList* pkColors = new CChunkColorList;
    // As the results below show, the first sample sits 10 along x from chunk 0's start. Its red
    // byte 255 and blue byte 51 read as 1.0 and 0.2, and its flag is 3. The second sample sits 100
    // along x.
    pkColors->m_kSamples.Add(CChunkColorSample{10, 0, 0, 255, 0, 51, 3});
    pkColors->m_kSamples.Add(CChunkColorSample{100, 0, 0, 0, 255, 0, 4});
    pkList->GetDefinitions()[0].m_spColors = pkColors;
    Build();
    const SgPoint3 kStart = RingPoint(3, 0.0f);
    // The query lies 12 along x, which is 2 from the first sample and 88 from the second, so the
    // first sample is taken.
    m_spSystem->SampleTrackColor(kStart + SgPoint3(12.0f, 0.0f, 0.0f), &kColor, &ucFlag, &kPosition, 0);
    EXPECT_FLOAT_EQ(kColor.r, 1.0f);
    EXPECT_FLOAT_EQ(kColor.b, 0.2f);
    EXPECT_EQ(kColor.a, 1.0f);
    EXPECT_EQ(ucFlag, 3);
    EXPECT_EQ(kPosition, kStart + SgPoint3(10.0f, 0.0f, 0.0f));
}

namespace {

// A road node over the square [x0, x0 + 10] x [y0, y0 + 10] whose nine vertices are coloured by
// their position in the list.
SgNode* RoadNode(float fX0, float fY0) {
    std::vector<SgPoint3> kVertices;
    std::vector<SgColorA> kColors;
    for (float y : {0.0f, 5.0f, 10.0f})
        for (float x : {0.0f, 5.0f, 10.0f}) {
            kVertices.emplace_back(fX0 + x, fY0 + y, 0.0f);
            // Vertex index k = 3·row + column gets red 0.1·k, so the vertex at (10, 5), index 5,
            // is red 0.5.
            kColors.emplace_back(0.1f * static_cast<float>(kColors.size()), 0.0f, 0.0f, 1.0f);
        }
    // Nine coloured vertices but only one triangle, indices 0, 1 and 3, which are the points (0,
    // 0), (5, 0) and (0, 5).
    SgTriShapeData* pkData = new SgTriShapeData(9, OwnedArray(kVertices), nullptr, OwnedArray(kColors), nullptr, 1,
                                                OwnedIndices({0, 1, 3}));
    SgNode* pkRoad = NamedNode("Road_Node");
    pkRoad->AttachChild(new SgTriShape(pkData));
    return pkRoad;
}

}  // namespace

TEST_F(CVeskRaceChunkSystemTest, RoadNodesAreCollectedAndGiveTheirVertexColours) {
    MakeTrack(3);
    SgNode* pkRoot0 = SgDynamicCast<SgNode>(m_spRoot->GetObjectByName("ChunkRoot[0]"));
    const SgPoint3 kStart = RingPoint(3, 0.0f);
    // One road node goes directly under chunk 0's root; the other goes inside a Group, 100 further
    // along y.
    pkRoot0->AttachChild(RoadNode(kStart.x, kStart.y));
    SgNode* pkDeeper = NamedNode("Group");
    pkDeeper->AttachChild(RoadNode(kStart.x, kStart.y + 100.0f));
    pkRoot0->AttachChild(pkDeeper);
    Build();
    const CVeskRaceChunk* pkChunk = m_spSystem->GetChunk(0);
    // Both road nodes are collected, including the one nested in Group.
    ASSERT_EQ(pkChunk->m_kRoadNodes.GetCount(), 2);
    // Direct children leave the chunk's subtree; deeper ones stay.
    EXPECT_EQ(pkChunk->m_spRoot->GetChildCount(), 1u);
    EXPECT_NE(pkDeeper->GetObjectByName("Road_Node"), nullptr);
    EXPECT_EQ(pkChunk->m_kRoadNodes[0]->GetShape().m_kPlanes.GetCount(), 4);

    SgColorA kColor;
    unsigned char ucFlag = 9;
    SgPoint3 kPosition;
    // The point (9, 6, 3) from the square's corner is nearest vertex (10, 5), index 5. The
    // returned red 0.5 and position match that vertex, although the single triangle does not use
    // it. The return of 0 differs from the 1 of the grey fallback.
    EXPECT_EQ(m_spSystem->SampleTrackColor(kStart + SgPoint3(9.0f, 6.0f, 3.0f), &kColor, &ucFlag, &kPosition, -1), 0);
    EXPECT_FLOAT_EQ(kColor.r, 0.5f);
    EXPECT_EQ(ucFlag, 0);
    EXPECT_EQ(kPosition, SgPoint3(kStart.x + 10.0f, kStart.y + 5.0f, 0.0f));

    // Geometry met by the static pass has the application INI read "IgoreUnknownChunks".
    EXPECT_TRUE(CVeskGameObjectsState::Get().m_bIgnoreUnknownChunksRead);
    // The entry is also written into the ChunkSystem section of the application INI.
    EXPECT_NE(CVeskGameObjectsState::GetApplicationIni()->FindSection("ChunkSystem")->FindEntry("IgoreUnknownChunks"), nullptr);
}

// LookAheadNrChunks=101 falls outside its range and falls back to 50, LookBackNrChunks=30 is kept,
// and MinimumNrChunks=0 falls back to 5. DebugLeaveDelimitersInScene is absent, so it reads false
// and is written as 0 to the user's copy of track.ini.
TEST_F(CVeskRaceChunkSystemTest, ChunkSystemSettingsFallBackOutsideTheirRangeAndAreSaved) {
    Put(game + "/track.ini", "[ChunkSystem]\r\nLookAheadNrChunks=101\r\nLookBackNrChunks=30\r\nMinimumNrChunks=0\r\n");
    CVeskIniFile* pkIni = CVeskIniFileSystem::Open("track.ini");
    m_spSystem->ReadChunkSystemSettings(pkIni);
    EXPECT_EQ(m_spSystem->GetDefaultLookAhead(), 50);
    EXPECT_EQ(m_spSystem->GetDefaultLookBack(), 30);
    EXPECT_EQ(m_spSystem->GetMinimumCount(), 5);
    EXPECT_FALSE(m_spSystem->IsDebugLeaveDelimiters());
    EXPECT_NE(ReadWholeFile(user + "/track.ini").find("DebugLeaveDelimitersInScene=0"), std::string::npos);
}

// A chunk built directly names its root ChunkRoot[3] and starts shown, so showing it at time 2
// records the time but leaves m_bChanged false. Hiding it sets m_bChanged and keeps the last shown
// time at 2, and showing it again with time -1 does not overwrite that 2.
TEST(CVeskRaceChunk, HiddenStateChangesAreRememberedAndShownChunksKeepTheTime) {
    CVeskRaceChunk kChunk(3, SgPoint3(), nullptr);
    EXPECT_STREQ(kChunk.m_spRoot->GetName(), "ChunkRoot[3]");
    kChunk.m_bChanged = false;
    kChunk.SetHidden(false, 2.0f);
    EXPECT_FALSE(kChunk.m_bChanged);
    EXPECT_EQ(kChunk.m_fLastShownTime, 2.0f);
    kChunk.SetHidden(true, 3.0f);
    EXPECT_TRUE(kChunk.m_bChanged);
    EXPECT_EQ(kChunk.m_fLastShownTime, 2.0f);
    kChunk.SetHidden(false, -1.0f);
    EXPECT_EQ(kChunk.m_fLastShownTime, 2.0f);
}

}  // namespace CVeskRaceChunkSystemTestFile
