// The track's shadow skin: creation from the scene, the per-chunk split into lists A and B, and
// the two receiver queries with their chunk windows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CShadowSkin.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskRaceChunkSystem.h"
#include "game/objects/SgVeskChunkListStreamable.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

using Indices = std::vector<uint32_t>;

// Copies a list's indices into a plain vector so that they compare with EXPECT_EQ, and turns a
// null list into an empty vector, the same as a list that holds no index.
Indices IndicesOf(const CShadowSkinTriangles* pkList) {
    Indices kIndices;
    if (!pkList) return kIndices;
    for (int i = 0; i < pkList->GetIndices().GetCount(); ++i) kIndices.push_back(pkList->GetIndices()[i]);
    return kIndices;
}

// Returns a raw node that is meant to be attached to a parent or assigned to m_spRoot.
SgNode* NamedNode(const char* pcName) {
    SgNode* pkNode = new SgNode;
    pkNode->SetName(pcName);
    return pkNode;
}

// A flat triangle (normal up) with its corners at the x positions, around y.
void AddFlatTriangle(CShadowSkin& kSkin, float fX0, float fX1, float fY = 0.0f) {
    // Each call adds three points, so the triangle is named by its first index: the first call
    // gives 0, the second 3 and the third 6. The normal points up only while fX1 > fX0, which
    // holds in every call here.
    kSkin.m_kPoints.Add(SgPoint3(fX0, fY - 5.0f, 0.0f));
    kSkin.m_kPoints.Add(SgPoint3(fX1, fY - 5.0f, 0.0f));
    kSkin.m_kPoints.Add(SgPoint3(fX0, fY + 5.0f, 0.0f));
}

// A road node over the square [x0, x0 + 10] x [y0, y0 + 10].
SgNode* RoadNode(float fX0, float fY0) {
    // The nine vertices lie on a grid with 5-unit steps, but the one triangle uses only vertices
    // 0, 1 and 3. Its corners are therefore (x0, y0), (x0 + 5, y0) and (x0, y0 + 5).
    std::vector<SgPoint3> kVertices;
    for (float y : {0.0f, 5.0f, 10.0f})
        for (float x : {0.0f, 5.0f, 10.0f}) kVertices.emplace_back(fX0 + x, fY0 + y, 0.0f);
    SgTriShapeData* pkData = new SgTriShapeData(9, OwnedArray(kVertices), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 3}));
    SgNode* pkRoad = NamedNode("Road_Node");
    pkRoad->AttachChild(new SgTriShape(pkData));
    return pkRoad;
}

// Gives a race chunk system built from a scene of chunk roots. The shared game-object state is
// reset on both sides of each test, so that objects made by one test do not reach the next.
class ShadowSkinTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        CVeskGameObjectsState::ResetForTests();
    }
    void TearDown() override {
        // The fixture's own references are dropped first, then the shared state is reset, then the
        // base fixture is torn down.
        m_spRoot = nullptr;
        m_spSystem = nullptr;
        m_spLevel = nullptr;
        CVeskGameObjectsState::ResetForTests();
        GameIniDiskTest::TearDown();
    }

    // n chunks starting at the points, each with its (empty) root; the roots are returned for
    // road nodes.
    std::vector<SgNode*> MakeTrack(const std::vector<SgPoint3>& kStarts, bool bRace = true) {
        // bRace picks the mode: a race system splits the skin per chunk, while a non-race one
        // keeps one whole-track list, as the last query test shows.
        m_spSystem = new CVeskRaceChunkSystem(bRace);
        m_spRoot = NamedNode("Track");
        // The scene is Track / Chunks, holding the definition list followed by one ChunkRoot[i]
        // per start. Definition i carries index i and start point i.
        auto* pkList = new SgVeskChunkListStreamable;
        pkList->SetName("ChunkDefList");
        SgNode* pkGroup = NamedNode("Chunks");
        pkGroup->AttachChild(pkList);
        m_spRoot->AttachChild(pkGroup);
        std::vector<SgNode*> kRoots;
        for (size_t i = 0; i < kStarts.size(); ++i) {
            CVeskChunkDef kDef;
            kDef.m_iIndex = static_cast<int>(i);
            kDef.m_kStart = kStarts[i];
            pkList->GetDefinitions().Add(kDef);
            kRoots.push_back(NamedNode(VeskString::Format("ChunkRoot[%d]", static_cast<int>(i)).GetText()));
            pkGroup->AttachChild(kRoots.back());
        }
        return kRoots;
    }
    void Build() {
        m_spRoot->Update(0.0f, true);
        CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
        m_spSystem->Build(m_spRoot, nullptr, &kInfo);
    }
    // Spreads the starts evenly on a circle of radius 1000 about the origin, with 6.2831853 as the
    // full turn. For Ring(10), chunk 0 is at (1000, 0, 0) and each next chunk lies 36 degrees
    // further round.
    static std::vector<SgPoint3> Ring(int iCount) {
        std::vector<SgPoint3> kStarts;
        for (int i = 0; i < iCount; ++i) {
            const float fAngle = 6.2831853f * static_cast<float>(i) / static_cast<float>(iCount);
            kStarts.emplace_back(1000.0f * std::cos(fAngle), 1000.0f * std::sin(fAngle), 0.0f);
        }
        return kStarts;
    }
    // These return null until the system has been given a skin. After SetShadowSkin even a chunk
    // with nothing to hold has both lists.
    CShadowSkinTriangles* ListA(int i) const { return m_spSystem->GetChunk(i)->m_spShadowListA.Get(); }
    CShadowSkinTriangles* ListB(int i) const { return m_spSystem->GetChunk(i)->m_spShadowListB.Get(); }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CVeskRCPtr<CVeskRaceChunkSystem> m_spSystem;
    SgPointer<SgNode> m_spRoot;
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
    // The segment runs from the origin to x = 1000, facing +x at both ends. Triangle 0 is steep
    // and large, 3 is flat, 6 is steep with area 2, and 9 lies about 2600 from the segment.
    kList.BuildForSegment(spSkin.Get(), spSkin->m_kPoints, SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f),
                          SgPoint3(1000.0f, 0.0f, 0.0f), SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(IndicesOf(&kList), (Indices{3, 6}));
    EXPECT_EQ(kList.GetSkin(), spSkin.Get());
}

TEST_F(ShadowSkinTest, AStraddlingTriangleStaysInListAAndOneWhollyInsideItsSegmentMovesToListB) {
    MakeTrack({{0.0f, 0.0f, 0.0f}, {1000.0f, 0.0f, 0.0f}, {2000.0f, 0.0f, 0.0f}, {3000.0f, 0.0f, 0.0f}});
    Build();
    ASSERT_EQ(m_spSystem->GetChunkCount(), 4);
    // Every chunk is made to face +x, so that segment i runs from x = 1000 i to 1000 (i + 1).
    for (int i = 0; i < 4; ++i) m_spSystem->GetChunk(i)->m_kDirection = SgPoint3(1.0f, 0.0f, 0.0f);
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    AddFlatTriangle(*spSkin, 990.0f, 1010.0f);   // 0: across chunk 1's start plane
    AddFlatTriangle(*spSkin, 1400.0f, 1500.0f);  // 3: inside segment 1
    AddFlatTriangle(*spSkin, 2400.0f, 2500.0f);  // 6: inside segment 2
    m_spSystem->SetShadowSkin(spSkin);

    // Triangle 0 spans x 990 to 1010, across the plane at x = 1000, so chunk 1 keeps it in list A.
    // Triangle 3 lies wholly in [1000, 2000], so it is in list B.
    EXPECT_EQ(IndicesOf(ListA(1)), (Indices{0}));
    EXPECT_EQ(IndicesOf(ListB(1)), (Indices{3}));
    EXPECT_EQ(IndicesOf(ListA(2)), (Indices{}));
    EXPECT_EQ(IndicesOf(ListB(2)), (Indices{6}));
    // Triangle 0 also reaches back into segment 0 (x 990 to 1000), so chunk 0's list A holds it as
    // well.
    EXPECT_EQ(IndicesOf(ListA(0)), (Indices{0}));
    EXPECT_EQ(ListB(2)->GetSkin(), spSkin.Get());
    // A race system keeps no whole-track list.
    EXPECT_EQ(m_spSystem->GetWholeTrackShadowList(), nullptr);
}

TEST_F(ShadowSkinTest, AOneChunkTrackHasNoDirectionSoItsListsStayEmpty) {
    MakeTrack({{0.0f, 0.0f, 0.0f}});
    Build();
    // With no second start, Build leaves the direction at zero, and the split takes no triangle.
    EXPECT_EQ(m_spSystem->GetChunk(0)->m_kDirection, SgPoint3(0.0f, 0.0f, 0.0f));
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    AddFlatTriangle(*spSkin, 10.0f, 20.0f);
    m_spSystem->SetShadowSkin(spSkin);
    ASSERT_NE(ListA(0), nullptr);
    ASSERT_NE(ListB(0), nullptr);
    EXPECT_EQ(IndicesOf(ListA(0)), (Indices{}));
    EXPECT_EQ(IndicesOf(ListB(0)), (Indices{}));
}

TEST_F(ShadowSkinTest, TheReceiverQueryForChunkZeroOfTenGivesTheListsOfChunksNineZeroAndOne) {
    MakeTrack(Ring(10));
    Build();
    CShadowSkinTriangles* apkLists[16] = {};
    // The point is 20 units sideways from chunk 0's start and 1000 units up; the offset reaches
    // 1000 units down.
    const SgPoint3 kPoint = m_spSystem->GetChunk(0)->m_kStart + SgPoint3(0.0f, 20.0f, 1000.0f);
    // Without a skin there is nothing to give.
    EXPECT_EQ(CShadowSkin::GetReceivers(*m_spSystem, kPoint, SgPoint3(0.0f, 0.0f, -1000.0f), apkLists, -1), 0);

    // An empty skin is enough to get lists: the count depends on the chunk window, not on any
    // triangle.
    m_spSystem->SetShadowSkin(new CShadowSkin);
    ASSERT_EQ(CShadowSkin::GetReceivers(*m_spSystem, kPoint, SgPoint3(0.0f, 0.0f, -1000.0f), apkLists, -1), 4);
    // The window is chunks 9, 0 and 1. Chunk 9 gives list B then list A, while chunks 0 and 1 give
    // only list B, four lists in all.
    EXPECT_EQ(apkLists[0], ListB(9));
    EXPECT_EQ(apkLists[1], ListA(9));
    EXPECT_EQ(apkLists[2], ListB(0));
    EXPECT_EQ(apkLists[3], ListB(1));
}

TEST_F(ShadowSkinTest, WithoutRaceModeTheQueryGivesTheOneListOfEveryTriangle) {
    MakeTrack(Ring(3), false);
    Build();
    CVeskRCPtr<CShadowSkin> spSkin = new CShadowSkin;
    AddFlatTriangle(*spSkin, 10.0f, 20.0f);
    // The second triangle lies far from every start, yet the whole-track list still takes it.
    AddFlatTriangle(*spSkin, 5000.0f, 5010.0f);
    m_spSystem->SetShadowSkin(spSkin);
    CShadowSkinTriangles* apkLists[4] = {};
    // In this mode neither the point nor the offset matters: the query returns the single list.
    ASSERT_EQ(CShadowSkin::GetReceivers(*m_spSystem, SgPoint3(), SgPoint3(), apkLists, -1), 1);
    EXPECT_EQ(IndicesOf(apkLists[0]), (Indices{0, 3}));
    EXPECT_EQ(apkLists[0]->GetSkin(), spSkin.Get());
}

TEST_F(ShadowSkinTest, RoadNodesAreGatheredFromFiveChunksBeforeToFiveAfterAndStopAtTheCapacity) {
    const std::vector<SgPoint3> kStarts = Ring(12);
    std::vector<SgNode*> kRoots = MakeTrack(kStarts);
    // The point lies just past chunk 0's start; every road node covers it. Chunk 6 lies beyond
    // the reach of five.
    const SgPoint3 kPoint = kStarts[0] + SgPoint3(-2.0f, 30.0f, 0.0f);
    // All four road nodes sit at the same place, so only the chunk window decides which of them
    // are gathered.
    for (int iChunk : {6, 7, 0, 3}) kRoots[iChunk]->AttachChild(RoadNode(kPoint.x - 5.0f, kPoint.y - 5.0f));
    Build();
    std::vector<SgNode*> kExpected;
    // With twelve chunks the window around chunk 0 runs 7, 8, 9, 10, 11, 0, 1 … 5. In that order
    // the nodes come from chunks 7, 0 and 3; chunk 6 is six steps away.
    for (int iChunk : {7, 0, 3}) kExpected.push_back(m_spSystem->GetChunk(iChunk)->m_kRoadNodes[0]->GetNode());

    SgNode* apkNodes[16] = {};
    // The point itself is tested, not the point moved by the offset.
    const SgPoint3 kOffset(0.0f, 0.0f, -1000.0f);
    ASSERT_EQ(CShadowSkin::GetRoadNodesNear(*m_spSystem, kPoint, kOffset, 0.0f, 16, apkNodes, -1), 3);
    EXPECT_EQ(std::vector<SgNode*>(apkNodes, apkNodes + 3), kExpected);
    // A capacity of 1 stops after the first node of the window, chunk 7's; a capacity of 0 gives
    // none.
    ASSERT_EQ(CShadowSkin::GetRoadNodesNear(*m_spSystem, kPoint, kOffset, 0.0f, 1, apkNodes, -1), 1);
    EXPECT_EQ(apkNodes[0], kExpected[0]);
    EXPECT_EQ(CShadowSkin::GetRoadNodesNear(*m_spSystem, kPoint, kOffset, 0.0f, 0, apkNodes, -1), 0);
}

TEST_F(ShadowSkinTest, TheScenesStreamObjectLeavesTheSceneAndGivesEachChunkItsListsWithinThePoints) {
    // MakeTrack must come first, since it creates m_spRoot, under which the stream node is hung.
    MakeTrack(Ring(3));
    auto* pkStream = new SgVeskShadowSkinStreamable;
    // Six points make two whole triangles, starting at indices 0 and 3. Index 6 would need points
    // 6 to 8.
    for (int i = 0; i < 6; ++i) pkStream->GetVertices().Add(SgPoint3(static_cast<float>(i), 0.0f, 0.0f));
    for (int iPart = 0; iPart < 2; ++iPart) {
        CVeskRCPtr<CShadowSkinTriangles> spFirst = new CShadowSkinTriangles;
        spFirst->GetIndices().Add(3u * static_cast<uint32_t>(iPart));
        // An index whose triangle lies past the points, as a damaged file may hold.
        spFirst->GetIndices().Add(6u);
        pkStream->GetFirstLists().Add(spFirst);
        // The second lists of both parts are empty, so only the lists A carry indices.
        pkStream->GetSecondLists().Add(new CShadowSkinTriangles);
    }
    SgNode* pkDeep = NamedNode("Deep");
    pkDeep->AttachChild(pkStream);
    m_spRoot->AttachChild(pkDeep);
    Build();

    // Create finds the stream object below a nested node and takes it out of the scene. It keeps
    // the object in m_spStream until a system consumes it.
    CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(m_spRoot, nullptr);
    ASSERT_EQ(spSkin->m_spStream.Get(), pkStream);
    EXPECT_EQ(pkDeep->GetChildCount(), 0u);
    m_spSystem->SetShadowSkin(spSkin);
    // SetShadowSkin moves the stream's points into the skin and drops the stream. Part i gives
    // chunk i its lists, minus the index 6 that reaches past the points.
    EXPECT_EQ(spSkin->m_spStream.Get(), nullptr);
    EXPECT_EQ(spSkin->m_kPoints.GetCount(), 6);
    EXPECT_EQ(IndicesOf(ListA(0)), (Indices{0}));
    EXPECT_EQ(IndicesOf(ListA(1)), (Indices{3}));
    // The file has no part for chunk 2: its lists are empty.
    EXPECT_EQ(IndicesOf(ListA(2)), (Indices{}));
    // Even the chunk without a part gets lists that point back to the skin.
    EXPECT_EQ(ListB(2)->GetSkin(), spSkin.Get());
}

TEST(CShadowSkin, ASceneWithoutStreamObjectOrReceiversGivesAnEmptySkin) {
    SgPointer<SgNode> spRoot = NamedNode("Track");
    spRoot->AttachChild(NamedNode("Other"));
    CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(spRoot, nullptr);
    // Here Create finds neither a stream object nor a receiver, so the skin has no points and no
    // stream.
    EXPECT_EQ(spSkin->m_kPoints.GetCount(), 0);
    EXPECT_EQ(spSkin->m_spStream.Get(), nullptr);
}

TEST_F(ShadowSkinTest, WithoutAStreamObjectTheReceiverNodesGiveTheirTrianglesMovedByTheirPlacement) {
    // The node's INI string marks it as a shadow receiver; CVeskGameLevelNodeInfo reads that flag.
    const char* pcReceiver = "[Viz]\r\nIsShadowReceiver=1\r\n[PHYSICS]\r\nActive=1\r\n";
    auto MakeGeometry = [] {
        return new SgTriShape(new SgTriShapeData(3, OwnedArray<SgPoint3>({{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}), nullptr, nullptr,
                                                 nullptr, 1, OwnedIndices({0, 1, 2})));
    };
    // No chunk system is built here: Create reads the scene directly.
    m_spRoot = NamedNode("Track");
    SgNode* pkGround = NamedNode("Ground");
    SetNodeStringData(pkGround, pcReceiver);
    pkGround->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
    // A quarter turn about z; the scale is not applied.
    pkGround->SetRotate(SgMatrix3(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    pkGround->SetScale(3.0f);
    pkGround->AttachChild(MakeGeometry());
    // Below a receiver nothing is looked at again.
    SgNode* pkInner = NamedNode("Inner");
    SetNodeStringData(pkInner, pcReceiver);
    pkGround->AttachChild(pkInner);
    m_spRoot->AttachChild(pkGround);
    // The wall is not marked as a receiver, so its triangle adds no points.
    SgNode* pkWall = NamedNode("Wall");
    pkWall->AttachChild(MakeGeometry());
    m_spRoot->AttachChild(pkWall);
    m_spRoot->Update(0.0f, true);

    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get());
    EXPECT_TRUE(CVeskGameLevelNodeInfo(pkGround, m_spLevel.Get()).IsShadowReceiver());
    CVeskRCPtr<CShadowSkin> spSkin = CShadowSkin::Create(m_spRoot, &kInfo);
    ASSERT_EQ(spSkin->m_kPoints.GetCount(), 3);
    // The rotation maps local (x, y) to (-y, x), and then 5 is added to z. So (1, 0, 0) becomes
    // (0, 1, 5) and (1, 1, 0) becomes (-1, 1, 5). Applying the scale of 3 would have given (0, 3,
    // 5).
    EXPECT_EQ(spSkin->m_kPoints[0], SgPoint3(0.0f, 1.0f, 5.0f));
    EXPECT_EQ(spSkin->m_kPoints[1], SgPoint3(0.0f, 2.0f, 5.0f));
    EXPECT_EQ(spSkin->m_kPoints[2], SgPoint3(-1.0f, 1.0f, 5.0f));
}
