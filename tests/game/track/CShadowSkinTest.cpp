// The track's shadow skin: creation from the scene, the per-chunk split into lists A and B, and
// the two receiver queries with their chunk windows.
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/track/CShadowSkin.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/game/track/TrackSceneFixtures.h"

namespace {

using Indices = std::vector<uint32_t>;

// A missing list reads as empty, so a null list and an empty list compare alike.
Indices IndicesOf(const CShadowSkinTriangles* pkList) {
    Indices kIndices;
    if (!pkList) return kIndices;
    for (int i = 0; i < pkList->GetIndices().GetCount(); ++i) kIndices.push_back(pkList->GetIndices()[i]);
    return kIndices;
}

// A flat triangle (normal up) with its corners at the x positions, around y.
void AddFlatTriangle(CShadowSkin& kSkin, float fX0, float fX1, float fY = 0.0f) {
    // A skin triangle is indexed by its first point, so the n-th triangle added this way has index
    // 3n.
    kSkin.m_kPoints.Add(SgPoint3(fX0, fY - 5.0f, 0.0f));
    kSkin.m_kPoints.Add(SgPoint3(fX1, fY - 5.0f, 0.0f));
    kSkin.m_kPoints.Add(SgPoint3(fX0, fY + 5.0f, 0.0f));
}

// A road node over the square [x0, x0 + 10] x [y0, y0 + 10].
SgNode* RoadNode(float fX0, float fY0) {
    // The nine vertices span the square in rows of three, but the one triangle uses vertices 0, 1
    // and 3: (x0, y0), (x0 + 5, y0) and (x0, y0 + 5).
    std::vector<SgPoint3> kVertices;
    for (float y : {0.0f, 5.0f, 10.0f})
        for (float x : {0.0f, 5.0f, 10.0f}) kVertices.emplace_back(fX0 + x, fY0 + y, 0.0f);
    SgTriShapeData* pkData = new SgTriShapeData(9, OwnedArray(kVertices), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 3}));
    SgNode* pkRoad = new SgNode;
    // Placed under a chunk root, this node ends up in that chunk's m_kRoadNodes after Load, where
    // the road node test reads it back.
    pkRoad->SetName("Road_Node");
    pkRoad->AttachChild(new SgTriShape(pkData));
    return pkRoad;
}

class ShadowSkinTest : public RaceTrackLevelTest {
protected:
    SgNode* ChunkRoot(const RaceTrack& kTrack, int i) const {
        // Chunk roots are looked up in the track scene by the name ChunkRoot[i].
        return static_cast<SgNode*>(kTrack.m_spRoot->GetObjectByName(VeskString::Format("ChunkRoot[%d]", i).GetText()));
    }
    // These return list A and list B of chunk i without taking a new reference.
    CShadowSkinTriangles* ListA(int i) const { return System()->GetChunk(i)->m_spShadowListA.Get(); }
    CShadowSkinTriangles* ListB(int i) const { return System()->GetChunk(i)->m_spShadowListB.Get(); }
};

}  // namespace

TEST(CShadowSkinTriangles, ASteepLargeTriangleIsNeverTakenAndTheSameLyingFlatIs) {
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    // Area 150 with normal (1, 0, 0), then the same lying flat; both near the segment's start.
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 0.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 20.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 0.0f, 15.0f));
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 0.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 20.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(515.0f, 0.0f, 0.0f));
    // A small steep triangle is taken; one beyond the 2500-unit reach is not.
    spSkin->m_kPoints.Add(SgPoint3(600.0f, 0.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(600.0f, 2.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(600.0f, 0.0f, 2.0f));
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 2600.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(510.0f, 2600.0f, 0.0f));
    spSkin->m_kPoints.Add(SgPoint3(500.0f, 2610.0f, 0.0f));
    CShadowSkinTriangles kList;
    // The segment runs along x from the origin to (1000, 0, 0), with the same direction at both
    // ends.
    kList.BuildForSegment(spSkin.Get(), spSkin->m_kPoints, SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f),
                          SgPoint3(1000.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f));
    // Index 6 is steep but has area 2 (legs of 2), so it is taken. Index 0 has the same slope and
    // area 150, so it is refused, while the same triangle lying flat at index 3 is kept.
    EXPECT_EQ(IndicesOf(&kList), (Indices{3, 6}));
    // The list keeps a pointer to the skin whose points its indices refer to.
    EXPECT_EQ(kList.GetSkin(), spSkin.Get());
}

TEST_F(ShadowSkinTest, AStraddlingTriangleStaysInListAAndOneWhollyInsideItsSegmentMovesToListB) {
    RaceTrack kTrack(4, 1000.0f);
    Load(kTrack, "");
    ASSERT_EQ(System()->GetChunkCount(), 4);
    // Straightened: chunk i starts at x = 1000 i, all running along x.
    for (int i = 0; i < 4; ++i) {
        System()->GetChunk(i)->m_kStart = SgPoint3(1000.0f * static_cast<float>(i), 0.0f, 0.0f);
        System()->GetChunk(i)->m_kDirection = SgPoint3(1.0f, 0.0f, 0.0f);
    }
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    AddFlatTriangle(*spSkin, 990.0f, 1010.0f);   // 0: across chunk 1's start plane
    AddFlatTriangle(*spSkin, 1400.0f, 1500.0f);  // 3: inside segment 1
    AddFlatTriangle(*spSkin, 2400.0f, 2500.0f);  // 6: inside segment 2
    m_spManager->SetShadowSkin(spSkin);

    // Triangle 0 spans x = 990 to 1010 and so crosses the plane at 1000. It appears in list A of
    // both chunk 0 and chunk 1, and in no list B.
    EXPECT_EQ(IndicesOf(ListA(1)), (Indices{0}));
    EXPECT_EQ(IndicesOf(ListB(1)), (Indices{3}));
    EXPECT_EQ(IndicesOf(ListA(2)), (Indices{}));
    // Triangle 6 lies wholly inside segment 2, from 2400 to 2500, which leaves chunk 2 with an
    // empty list A.
    EXPECT_EQ(IndicesOf(ListB(2)), (Indices{6}));
    EXPECT_EQ(IndicesOf(ListA(0)), (Indices{0}));
    EXPECT_EQ(ListB(2)->GetSkin(), spSkin.Get());
    // No whole-track list is made here.
    EXPECT_EQ(System()->GetWholeTrackShadowList(), nullptr);
}

TEST_F(ShadowSkinTest, AOneChunkTrackHasNoDirectionSoItsListsStayEmpty) {
    RaceTrack kTrack(1, 1000.0f);
    Load(kTrack, "");
    // A single chunk keeps a zero direction; its lists are still created, but they receive no
    // triangles.
    EXPECT_EQ(System()->GetChunk(0)->m_kDirection, SgPoint3(0.0f, 0.0f, 0.0f));
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    AddFlatTriangle(*spSkin, 1010.0f, 1020.0f);
    m_spManager->SetShadowSkin(spSkin);
    ASSERT_NE(ListA(0), nullptr);
    ASSERT_NE(ListB(0), nullptr);
    EXPECT_EQ(IndicesOf(ListA(0)), (Indices{}));
    EXPECT_EQ(IndicesOf(ListB(0)), (Indices{}));
}

TEST_F(ShadowSkinTest, TheReceiverQueryForChunkZeroOfTenGivesTheListsOfChunksNineZeroAndOne) {
    RaceTrack kTrack(10, 1000.0f);
    Load(kTrack, "");
    CShadowSkinTriangles* apkLists[16] = {};
    // Starting the count at -1 shows that the call writes it even when it finds nothing.
    int iCount = -1;
    // The caster's hint points to chunk 0, where the search starts.
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> spHint = new CVeskRaceGameObjectVizInfo;
    spHint->m_iChunk = 0;
    // The point lies 1000 above the start of chunk 0, and the offset brings it back down.
    const SgPoint3 kPoint = kTrack.Start(0.1f) + SgPoint3(0.0f, 0.0f, 1000.0f);
    const SgPoint3 kOffset(0.0f, 0.0f, -1000.0f);
    // Without a skin there is nothing to give.
    m_spManager->GetShadowReceivers(kPoint, kOffset, 5.0f, 16, apkLists, &iCount, spHint.Get());
    EXPECT_EQ(iCount, 0);

    m_spManager->SetShadowSkin(new CShadowSkin);
    m_spManager->GetShadowReceivers(kPoint, kOffset, 5.0f, 16, apkLists, &iCount, spHint.Get());
    // The skin is empty, so these four lists come from the chunk window alone. The order is chunk
    // 9's list B, then its list A, then the B lists of chunks 0 and 1.
    ASSERT_EQ(iCount, 4);
    EXPECT_EQ(apkLists[0], ListB(9));
    EXPECT_EQ(apkLists[1], ListA(9));
    EXPECT_EQ(apkLists[2], ListB(0));
    EXPECT_EQ(apkLists[3], ListB(1));
}

TEST_F(ShadowSkinTest, WithoutRaceModeTheQueryGivesTheOneListOfEveryTriangle) {
    RaceTrack kTrack(3, 1000.0f);
    // Outside race mode a single list holds every triangle of the skin: index 0 near the start and
    // index 3 at x = 5000 alike.
    Load(kTrack, "", false);
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    AddFlatTriangle(*spSkin, 10.0f, 20.0f);
    AddFlatTriangle(*spSkin, 5000.0f, 5010.0f);
    m_spManager->SetShadowSkin(spSkin);
    CShadowSkinTriangles* apkLists[4] = {};
    // The return value is the number of lists written, here 1; a hint of -1 names no chunk.
    ASSERT_EQ(CShadowSkin::GetReceivers(*System(), SgPoint3(), SgPoint3(), apkLists, -1), 1);
    EXPECT_EQ(IndicesOf(apkLists[0]), (Indices{0, 3}));
    EXPECT_EQ(apkLists[0]->GetSkin(), spSkin.Get());
}

TEST_F(ShadowSkinTest, RoadNodesAreGatheredFromFiveChunksBeforeToFiveAfterAndStopAtTheCapacity) {
    RaceTrack kTrack(12, 1000.0f);
    // The point lies just past chunk 0's start; every road node covers it. Chunk 6 lies beyond
    // the reach of five.
    const SgPoint3 kPoint = kTrack.Start(0.05f);
    for (int iChunk : {6, 7, 0, 3}) ChunkRoot(kTrack, iChunk)->AttachChild(RoadNode(kPoint.x - 5.0f, kPoint.y - 5.0f));
    Load(kTrack, "");
    std::vector<SgNode*> kExpected;
    // Nodes come in window order: chunk 7 (five before chunk 0), then chunk 0, then chunk 3. Chunk
    // 6 is six steps from chunk 0 either way around 12 chunks.
    for (int iChunk : {7, 0, 3}) kExpected.push_back(System()->GetChunk(iChunk)->m_kRoadNodes[0]->GetNode());

    SgNode* apkNodes[16] = {};
    int iCount = -1;
    // The point itself is tested, not the point moved by the offset.
    const SgPoint3 kOffset(0.0f, 0.0f, -1000.0f);
    m_spManager->GetRoadNodesNear(kPoint, kOffset, 0.0f, 16, apkNodes, &iCount, nullptr);
    ASSERT_EQ(iCount, 3);
    EXPECT_EQ(std::vector<SgNode*>(apkNodes, apkNodes + 3), kExpected);
    // With a capacity of 1 the search stops after the first node in window order, which is chunk
    // 7's.
    m_spManager->GetRoadNodesNear(kPoint, kOffset, 0.0f, 1, apkNodes, &iCount, nullptr);
    ASSERT_EQ(iCount, 1);
    EXPECT_EQ(apkNodes[0], kExpected[0]);
    // A capacity of 0 writes no node and sets the count to 0.
    m_spManager->GetRoadNodesNear(kPoint, kOffset, 0.0f, 0, apkNodes, &iCount, nullptr);
    EXPECT_EQ(iCount, 0);
}

TEST_F(ShadowSkinTest, TheScenesStreamObjectLeavesTheSceneAndGivesEachChunkItsListsWithinThePoints) {
    RaceTrack kTrack(3, 1000.0f);
    auto* pkStream = new SgVeskShadowSkinStreamable;
    // Six points are enough for exactly two triangles, indices 0 and 3.
    for (int i = 0; i < 6; ++i) pkStream->GetVertices().Add(SgPoint3(static_cast<float>(i), 0.0f, 0.0f));
    for (int iPart = 0; iPart < 2; ++iPart) {
        CVeskRCPtr<CShadowSkinTriangles> spFirst = new CShadowSkinTriangles;
        spFirst->GetIndices().Add(3u * static_cast<uint32_t>(iPart));
        // An index whose triangle lies past the points, as a damaged file may hold.
        spFirst->GetIndices().Add(6u);
        pkStream->GetFirstLists().Add(spFirst);
        // List B of each part stays empty.
        pkStream->GetSecondLists().Add(new CShadowSkinTriangles);
    }
    SgPointer<SgNode> spDeep = MakeNode("Deep");
    spDeep->AttachChild(pkStream);
    kTrack.m_spRoot->AttachChild(spDeep);
    Load(kTrack, "");

    // Create finds the stream object below "Deep" and detaches it from the scene.
    CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(kTrack.m_spRoot, nullptr);
    ASSERT_EQ(spSkin->m_spStream.Get(), pkStream);
    EXPECT_EQ(spDeep->GetChildCount(), 0u);
    m_spManager->SetShadowSkin(spSkin);
    // Giving the skin to the manager takes the points and lists from the stream and then lets the
    // stream go.
    EXPECT_EQ(spSkin->m_spStream.Get(), nullptr);
    EXPECT_EQ(spSkin->m_kPoints.GetCount(), 6);
    // Index 6 is gone from both lists, so each part keeps only its own triangle.
    EXPECT_EQ(IndicesOf(ListA(0)), (Indices{0}));
    EXPECT_EQ(IndicesOf(ListA(1)), (Indices{3}));
    // The file has no part for chunk 2: its lists are empty.
    EXPECT_EQ(IndicesOf(ListA(2)), (Indices{}));
    // Even the empty lists of chunk 2 refer to the skin.
    EXPECT_EQ(ListB(2)->GetSkin(), spSkin.Get());
}

TEST(CShadowSkin, ASceneWithoutStreamObjectOrReceiversGivesAnEmptySkin) {
    // The track has one empty child node and no receiver string data.
    SgPointer<SgNode> spRoot = MakeNode("Track", nullptr, {new SgNode});
    CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(spRoot, nullptr);
    EXPECT_EQ(spSkin->m_kPoints.GetCount(), 0);
    EXPECT_EQ(spSkin->m_spStream.Get(), nullptr);
}

TEST_F(ShadowSkinTest, WithoutAStreamObjectTheReceiverNodesGiveTheirTrianglesMovedByTheirPlacement) {
    // A node is marked as a receiver by IsShadowReceiver=1 under Viz in its string data.
    const char* pcReceiver = "[Viz]\r\nIsShadowReceiver=1\r\n[PHYSICS]\r\nActive=1\r\n";
    auto MakeGeometry = [] {
        return new SgTriShape(new SgTriShapeData(3, OwnedArray<SgPoint3>({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}), nullptr, nullptr,
                                                 nullptr, 1, OwnedIndices({0, 1, 2})));
    };
    SgPointer<SgNode> spRoot = MakeNode("Track");
    SgNode* pkGround = new SgNode;
    SetNodeStringData(pkGround, pcReceiver);
    pkGround->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
    // A quarter turn about z; the scale is not applied.
    pkGround->SetRotate(SgMatrix3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    pkGround->SetScale(3.0f);
    pkGround->AttachChild(MakeGeometry());
    // A receiver below a receiver gives its triangles once, with the outer node's.
    SgNode* pkInner = new SgNode;
    SetNodeStringData(pkInner, pcReceiver);
    pkInner->AttachChild(MakeGeometry());
    pkGround->AttachChild(pkInner);
    spRoot->AttachChild(pkGround);
    // Not a receiver: nothing.
    SgNode* pkWall = new SgNode;
    pkWall->AttachChild(MakeGeometry());
    spRoot->AttachChild(pkWall);
    spRoot->Update(0.0f, true);

    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
    CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(spRoot, &kInfo);
    // The ground's triangle and the inner triangle give six points; the wall adds none.
    ASSERT_EQ(spSkin->m_kPoints.GetCount(), 6);
    // (1, 0, 0) turns to (0, 1, 0) and is raised by 5 to (0, 1, 5); with the scale of 3 applied it
    // would be (0, 3, 5). Likewise (2, 0, 0) becomes (0, 2, 5) and (1, 1, 0) becomes (-1, 1, 5).
    EXPECT_EQ(spSkin->m_kPoints[0], SgPoint3(0.0f, 1.0f, 5.0f));
    EXPECT_EQ(spSkin->m_kPoints[1], SgPoint3(0.0f, 2.0f, 5.0f));
    EXPECT_EQ(spSkin->m_kPoints[2], SgPoint3(-1.0f, 1.0f, 5.0f));
}
