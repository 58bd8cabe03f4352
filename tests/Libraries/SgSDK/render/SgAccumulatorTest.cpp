// The sorting accumulators through a camera's frame and the recording renderer: which objects are
// deferred, the order of regions and priorities, the back-to-front order inside a list (by depth,
// by screen position, by pairwise tests, and through cycles), the culling plane state each
// deferred object carries, and the shared sort data.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "tests/Libraries/SgSDK/render/SgCameraTestObjects.h"

namespace {

// Puts the camera's culling plane state at the given first word while its members are visited,
// as culling does below a node whose bound passed those planes.
class PassedPlanesGroup : public ViewTestGroup {
public:
    explicit PassedPlanesGroup(unsigned int uiPassed) : m_uiPassed(uiPassed) {}
    void OnVisible(SgCamera* pkCamera) override {
        const unsigned int* puiState = pkCamera->GetPlaneState();
        const unsigned int auiSaved[4] = {puiState[0], puiState[1], puiState[2], puiState[3]};
        const unsigned int auiPassed[4] = {m_uiPassed, 0, 0, 0};
        pkCamera->SetPlaneState(auiPassed);
        ViewTestGroup::OnVisible(pkCamera);
        pkCamera->SetPlaneState(auiSaved);
    }
    unsigned int m_uiPassed;
};

struct Placed {
    const char* pcName;
    // Depth along the view, up, right.
    SgPoint3 kCenter;
    float fRadius;
    int iPriority;
};

class SgAccumulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
        m_spRenderer = new RecordingRenderer;
        m_spRenderer->SetLogDrawStates(true);
        m_spAccumulator = new SgAlphaAccumulator;
        m_spRenderer->SetAccumulator(m_spAccumulator);
        // Looks along +x with up +y and right +z; the depth split lies at 1 + 99 / 3 = 34.
        m_spCamera = new SgCamera;
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spCamera->SetRenderer(m_spRenderer);
    }
    void TearDown() override {
        m_spCamera = nullptr;
        m_spAccumulator = nullptr;
        m_spRenderer = nullptr;
        SgCameraState::ResetForTests();
    }

    ViewTestGeometry* Make(const Placed& kPlaced) {
        ViewTestGeometry* pkGeometry = new ViewTestGeometry(kPlaced.pcName, SgBound(kPlaced.kCenter, kPlaced.fRadius));
        pkGeometry->SetBlended(kPlaced.iPriority);
        pkGeometry->Label(*m_spRenderer);
        return pkGeometry;
    }

    // One frame over the objects, in this order; the names in the order drawn.
    std::vector<std::string> Frame(const std::vector<Placed>& kObjects) {
        const SgPointer<ViewTestGroup> spScene = new ViewTestGroup;
        for (const Placed& kPlaced : kObjects) spScene->Add(Make(kPlaced));
        m_spCamera->SetScene(spScene);
        EXPECT_TRUE(m_spCamera->Render());
        m_spCamera->SetScene(nullptr);
        return DrawnNames(m_spRenderer->TakeLog());
    }

    // The same frame for every order of the objects.
    void ExpectDrawnInEveryOrder(std::vector<Placed> kObjects, const std::vector<std::string>& kExpected) {
        std::sort(kObjects.begin(), kObjects.end(),
                  [](const Placed& a, const Placed& b) { return std::string(a.pcName) < b.pcName; });
        do {
            std::string kOrder;
            for (const Placed& kPlaced : kObjects) kOrder += std::string(kPlaced.pcName) + " ";
            EXPECT_EQ(Frame(kObjects), kExpected) << "taken as " << kOrder;
        } while (std::next_permutation(kObjects.begin(), kObjects.end(), [](const Placed& a, const Placed& b) {
            return std::string(a.pcName) < b.pcName;
        }));
    }

    SgPointer<RecordingRenderer> m_spRenderer;
    SgPointer<SgAlphaAccumulator> m_spAccumulator;
    SgPointer<SgCamera> m_spCamera;
};

}  // namespace

TEST_F(SgAccumulatorTest, APassHoldsOneCameraAtATime) {
    const SgPointer<SgCamera> spOther = new SgCamera;
    const SgPointer<SgAccumulator> spCluster = new SgClusterAccumulator;
    for (const SgPointer<SgAccumulator>& spAccumulator : {SgPointer<SgAccumulator>(m_spAccumulator), spCluster}) {
        EXPECT_TRUE(spAccumulator->StartAccumulating(m_spCamera));
        EXPECT_FALSE(spAccumulator->StartAccumulating(spOther));
        EXPECT_FALSE(spAccumulator->StartAccumulating(m_spCamera));
        EXPECT_EQ(spAccumulator->GetCamera(), m_spCamera.Get());
        spAccumulator->FinishAccumulating();
        EXPECT_EQ(spAccumulator->GetCamera(), nullptr);
        EXPECT_TRUE(spAccumulator->StartAccumulating(spOther));
        spAccumulator->FinishAccumulating();
    }
    // Sorters let the cameras go with the pass.
    EXPECT_EQ(m_spCamera->GetRefCount(), 1u);
    EXPECT_EQ(spOther->GetRefCount(), 1u);
}

TEST_F(SgAccumulatorTest, OnlyBlendedObjectsThatMayBeSortedAreDeferred) {
    const SgPointer<ViewTestGeometry> spObject = Make({"object", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 1});
    const SgPointer<SgClusterAccumulator> spCluster = new SgClusterAccumulator;
    // Outside a pass nothing is taken.
    EXPECT_FALSE(m_spAccumulator->RegisterObject(spObject));
    EXPECT_FALSE(spCluster->RegisterObject(spObject));

    ASSERT_TRUE(m_spAccumulator->StartAccumulating(m_spCamera));
    ASSERT_TRUE(spCluster->StartAccumulating(m_spCamera));
    const SgPointer<SgPropertyState> spState = new SgPropertyState;
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    spState->SetProperty(pkAlpha);
    m_spRenderer->SetCurrentPropertyState(spState);
    const struct {
        bool bBlending;
        bool bNoSort;
        bool bSorting;
        bool bTaken;
    } akCases[] = {
        {false, false, true, false}, {true, false, true, true},   {true, true, true, false},
        {true, true, false, true},   {false, true, false, false},
    };
    for (const auto& kCase : akCases) {
        pkAlpha->SetAlphaBlending(kCase.bBlending);
        pkAlpha->SetNoSorter(kCase.bNoSort);
        m_spAccumulator->SetSorting(kCase.bSorting);
        EXPECT_EQ(m_spAccumulator->RegisterObject(spObject), kCase.bTaken)
            << kCase.bBlending << kCase.bNoSort << kCase.bSorting;
        // The plain cluster accumulator takes everything, into priority 1 of region 0.
        EXPECT_TRUE(spCluster->RegisterObject(spObject));
    }
    EXPECT_EQ(spCluster->GetList(1).GetCount(), 5u);
    m_spRenderer->SetCurrentPropertyState(nullptr);
    EXPECT_FALSE(m_spAccumulator->RegisterObject(spObject));
    m_spAccumulator->SetSorting(true);
    m_spAccumulator->FinishAccumulating();
    spCluster->FinishAccumulating();

    // In a frame, objects that are not deferred draw at once, among the opaque ones.
    m_spRenderer->ClearLog();
    EXPECT_EQ(Frame({{"glass", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 1},
                     {"wall", SgPoint3(20.0f, 0.0f, 0.0f), 1.0f, -1},
                     {"far glass", SgPoint3(30.0f, 0.0f, 0.0f), 1.0f, 1}}),
              (std::vector<std::string>{"wall", "far glass", "glass"}));
}

TEST_F(SgAccumulatorTest, ObjectsApartInDepthAreDrawnFarthestFirst) {
    SgClusterAccumulator::SetRegionLevel(0);
    ExpectDrawnInEveryOrder({{"near", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 1},
                             {"middle", SgPoint3(20.0f, 0.5f, 0.5f), 1.0f, 1},
                             {"far", SgPoint3(30.0f, 0.0f, 0.0f), 1.0f, 1}},
                            {"far", "middle", "near"});
}

TEST_F(SgAccumulatorTest, ObjectsApartOnScreenAreOrderedByScreenPositionAlone) {
    SgClusterAccumulator::SetRegionLevel(0);
    // Their depth ranges overlap, but they are never compared: the right one, though nearer, is
    // drawn first because its box starts further right.
    ExpectDrawnInEveryOrder(
        {{"right", SgPoint3(20.0f, 0.0f, 4.0f), 2.0f, 1}, {"left", SgPoint3(21.0f, 0.0f, -4.0f), 2.0f, 1}},
        {"right", "left"});
    ExpectDrawnInEveryOrder(
        {{"top", SgPoint3(20.0f, 4.0f, 0.0f), 2.0f, 1}, {"bottom", SgPoint3(21.0f, -4.0f, 0.0f), 2.0f, 1}},
        {"top", "bottom"});
}

TEST_F(SgAccumulatorTest, OverlappingObjectsAreOrderedByTheirSeparatingPoint) {
    SgClusterAccumulator::SetRegionLevel(0);
    ExpectDrawnInEveryOrder(
        {{"front", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 1}, {"back", SgPoint3(10.5f, 0.0f, 0.0f), 1.0f, 1}},
        {"back", "front"});
    // A small object inside a large one's depth range, off its centre towards the camera.
    ExpectDrawnInEveryOrder({{"big", SgPoint3(20.0f, 0.0f, 0.0f), 6.0f, 1},
                             {"small", SgPoint3(16.0f, 1.0f, 0.0f), 0.5f, 1},
                             {"beyond", SgPoint3(24.0f, -1.0f, 0.5f), 0.5f, 1}},
                            {"beyond", "big", "small"});
}

TEST_F(SgAccumulatorTest, ACycleOfThreeIsBrokenAtTheFewestPredecessors) {
    SgClusterAccumulator::SetRegionLevel(0);
    // a is nearer than b, b nearer than c, and c nearer than a. Every one has one predecessor
    // and one successor, so the first of the group (smallest box minimum x, a) is drawn first;
    // the rest follow the precedence.
    const SgPoint3 kEye;
    SgSortRecord akRecords[3];
    const Placed akPlaced[3] = {{"a", SgPoint3(9.0f, 0.0f, 0.0f), 4.0f, 1},
                                {"b", SgPoint3(9.0f, 1.0f, 1.0f), 3.0f, 1},
                                {"c", SgPoint3(8.0f, -2.0f, -2.0f), 0.5f, 1}};
    for (int i = 0; i < 3; ++i) {
        akRecords[i].m_kBound = SgBound(akPlaced[i].kCenter, akPlaced[i].fRadius);
        m_spCamera->ProjectBound(akRecords[i].m_kBound, akRecords[i].m_kMin, akRecords[i].m_kMax);
    }
    ASSERT_EQ(SgClusterSorter::CompareObjects(akRecords[0], akRecords[1], kEye), -1);
    ASSERT_EQ(SgClusterSorter::CompareObjects(akRecords[1], akRecords[2], kEye), -1);
    ASSERT_EQ(SgClusterSorter::CompareObjects(akRecords[2], akRecords[0], kEye), -1);
    ExpectDrawnInEveryOrder({akPlaced[0], akPlaced[1], akPlaced[2]}, {"a", "c", "b"});
}

TEST_F(SgAccumulatorTest, AmongEqualPredecessorsTheObjectWithMoreSuccessorsComesFirst) {
    SgClusterAccumulator::SetRegionLevel(0);
    // One group in which every object has one predecessor (c before a before d before c, and d
    // before b): d, which must precede two others, is drawn first although a comes first in the
    // group; the rest follow the precedence, ties going to the first in the group.
    ExpectDrawnInEveryOrder({{"a", SgPoint3(15.5f, -2.4f, -2.4f), 2.7f, 1},
                             {"b", SgPoint3(12.1f, 2.3f, 2.4f), 0.5f, 1},
                             {"c", SgPoint3(15.9f, -0.3f, -1.5f), 3.7f, 1},
                             {"d", SgPoint3(15.8f, 2.2f, 1.6f), 4.0f, 1}},
                            {"d", "c", "a", "b"});
}

TEST_F(SgAccumulatorTest, ComparisonsNeedOverlapOnScreen) {
    const SgPoint3 kEye;
    SgSortRecord kA;
    SgSortRecord kB;
    kA.m_kMin = SgPoint3(-0.5f, -0.5f, 0.2f);
    kA.m_kMax = SgPoint3(0.0f, 0.0f, 0.4f);
    kA.m_kBound = SgBound(SgPoint3(10.0f, 0.0f, 0.0f), 1.0f);
    kB = kA;
    kB.m_kBound = SgBound(SgPoint3(12.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(SgClusterSorter::CompareObjects(kA, kB, kEye), -1);
    EXPECT_EQ(SgClusterSorter::CompareObjects(kB, kA, kEye), 1);
    // Touching boxes still overlap; apart in x or y they are independent.
    kB.m_kMin.x = 0.0f;
    kB.m_kMax.x = 0.5f;
    EXPECT_EQ(SgClusterSorter::CompareObjects(kA, kB, kEye), -1);
    kB.m_kMin.x = 0.01f;
    EXPECT_EQ(SgClusterSorter::CompareObjects(kA, kB, kEye), 0);
    kB.m_kMin.x = -0.5f;
    kB.m_kMin.y = 0.01f;
    kB.m_kMax.y = 0.5f;
    EXPECT_EQ(SgClusterSorter::CompareObjects(kA, kB, kEye), 0);
    // Apart in depth the boxes decide, whatever the bounds say.
    kB.m_kMin.y = -0.5f;
    kB.m_kMin.z = 0.5f;
    kB.m_kMax.z = 0.6f;
    kB.m_kBound.m_kCenter = SgPoint3(5.0f, 0.0f, 0.0f);
    EXPECT_EQ(SgClusterSorter::CompareObjects(kA, kB, kEye), -1);
    EXPECT_EQ(SgClusterSorter::CompareObjects(kB, kA, kEye), 1);
    // Two points: the one nearer the eye.
    kB = kA;
    kA.m_kBound.m_fRadius = 0.0f;
    kB.m_kBound = SgBound(SgPoint3(9.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(SgClusterSorter::CompareObjects(kA, kB, kEye), 1);
}

TEST_F(SgAccumulatorTest, RegionsSplitTheViewByDepthSideAndLevel) {
    const struct {
        SgPoint3 kCenter;
        unsigned int auiRegion[4];  // at levels 0, 2, 4 and 8
    } akCases[] = {
        {SgPoint3(60.0f, 2.0f, -5.0f), {0, 0, 0, 0}},
        {SgPoint3(60.0f, -2.0f, -5.0f), {0, 0, 0, 1}},
        {SgPoint3(60.0f, 2.0f, 5.0f), {0, 0, 2, 2}},
        {SgPoint3(60.0f, -2.0f, 5.0f), {0, 0, 2, 3}},
        // Wholly beyond the split, and just reaching over it.
        {SgPoint3(35.0f, 2.0f, -5.0f), {0, 0, 0, 0}},
        {SgPoint3(34.5f, 2.0f, -5.0f), {0, 4, 4, 4}},
        {SgPoint3(10.0f, -2.0f, -5.0f), {0, 4, 4, 5}},
        {SgPoint3(10.0f, 0.0f, -5.0f), {0, 4, 4, 5}},
        {SgPoint3(10.0f, 0.5f, -5.0f), {0, 4, 4, 4}},
        // On the side plane counts as right.
        {SgPoint3(10.0f, 2.0f, 0.0f), {0, 4, 6, 6}},
        {SgPoint3(10.0f, 2.0f, 5.0f), {0, 4, 6, 6}},
        // Near and right, an object is below unless wholly above the level plane.
        {SgPoint3(10.0f, 1.0f, 5.0f), {0, 4, 6, 6}},
        {SgPoint3(10.0f, 0.5f, 5.0f), {0, 4, 6, 7}},
        {SgPoint3(10.0f, -2.0f, 5.0f), {0, 4, 6, 7}},
    };
    const int aiLevels[4] = {0, 2, 4, 8};
    ASSERT_TRUE(m_spAccumulator->StartAccumulating(m_spCamera));
    EXPECT_NEAR(m_spAccumulator->GetDepthPlane().Distance(SgPoint3(34.0f, 3.0f, 7.0f)), 0.0f, 1e-5f);
    for (int iLevel = 0; iLevel < 4; ++iLevel) {
        SgClusterAccumulator::SetRegionLevel(aiLevels[iLevel]);
        for (const auto& kCase : akCases) {
            const SgPointer<ViewTestGeometry> spObject = new ViewTestGeometry("object", SgBound(kCase.kCenter, 1.0f));
            EXPECT_EQ(m_spAccumulator->GetRegion(spObject), kCase.auiRegion[iLevel])
                << RecordingRenderer::Text(kCase.kCenter) << " at level " << aiLevels[iLevel];
        }
    }
    m_spAccumulator->FinishAccumulating();

    // A deeper split divisor moves the depth plane towards the camera.
    SgClusterAccumulator::SetDepthSplitDivisor(6.0f);
    ASSERT_TRUE(m_spAccumulator->StartAccumulating(m_spCamera));
    EXPECT_NEAR(m_spAccumulator->GetDepthPlane().Distance(SgPoint3(17.5f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    m_spAccumulator->FinishAccumulating();
}

TEST_F(SgAccumulatorTest, RegionsAreDrawnInOrderWithUnsortedObjectsFirst) {
    // One object per region, each list's priorities in order, and unsorted objects in the order
    // they were taken, whatever their place.
    EXPECT_EQ(
        Frame({
            {"near right below", SgPoint3(10.0f, -2.0f, 5.0f), 1.0f, 0},
            {"near right above", SgPoint3(10.0f, 2.0f, 5.0f), 1.0f, 1},
            {"near left below", SgPoint3(10.0f, -2.0f, -5.0f), 1.0f, 2},
            {"near left above p3", SgPoint3(11.0f, 2.0f, -5.0f), 1.0f, 3},
            {"near left above p0", SgPoint3(10.0f, 2.0f, -5.0f), 1.0f, 0},
            {"unsorted near", SgPoint3(5.0f, 0.0f, 0.0f), 1.0f, 4},
            {"far right below", SgPoint3(60.0f, -2.0f, 5.0f), 1.0f, 3},
            {"far right above", SgPoint3(60.0f, 2.0f, 5.0f), 1.0f, 2},
            {"far left below", SgPoint3(60.0f, -2.0f, -5.0f), 1.0f, 1},
            {"far left above", SgPoint3(60.0f, 2.0f, -5.0f), 1.0f, 0},
            {"unsorted far", SgPoint3(90.0f, 0.0f, 0.0f), 1.0f, 4},
        }),
        (std::vector<std::string>{"unsorted near", "unsorted far", "far left above", "far left below",
                                  "far right above", "far right below", "near left above p0", "near left above p3",
                                  "near left below", "near right above", "near right below"}));

    // With the region level 0 priorities alone decide.
    SgClusterAccumulator::SetRegionLevel(0);
    EXPECT_EQ(Frame({{"near p0", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 0},
                     {"far p1", SgPoint3(60.0f, 0.0f, 0.0f), 1.0f, 1},
                     {"near p4", SgPoint3(5.0f, 0.0f, 0.0f), 1.0f, 4}}),
              (std::vector<std::string>{"near p4", "near p0", "far p1"}));
    // Priorities outside 0-4 are taken as the nearest of them.
    EXPECT_EQ(Frame({{"p9", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 9}, {"p0", SgPoint3(60.0f, 0.0f, 0.0f), 1.0f, 0}}),
              (std::vector<std::string>{"p9", "p0"}));
}

TEST_F(SgAccumulatorTest, DeferredObjectsDrawWithThePlaneStateTheyWereTakenWith) {
    const SgPointer<ViewTestGroup> spScene = new ViewTestGroup;
    const SgPointer<PassedPlanesGroup> spInside = new PassedPlanesGroup(0x03);
    spInside->Add(Make({"inside", SgPoint3(30.0f, 0.0f, 0.0f), 1.0f, 1}));
    spScene->Add(spInside);
    spScene->Add(Make({"outside", SgPoint3(20.0f, 0.0f, 0.0f), 1.0f, 1}));
    m_spCamera->SetScene(spScene);
    ASSERT_TRUE(m_spCamera->Render());
    EXPECT_EQ(ShortLog(m_spRenderer->TakeLog()),
              (std::vector<std::string>{
                  "SetCameraData((0,0,0), (1,0,0), (0,1,0), (0,0,1), F(-0.5,0.5,0.5,-0.5,1,100), V(0,1,1,0))",
                  "BeginFrame()", "SetCullPlaneMask(0, 0, 0, 0x3C)", "RenderTriShape(inside)",
                  "SetCullPlaneMask(0, 0, 0, 0x3F)", "RenderTriShape(outside)", "EndFrame()"}));
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(m_spCamera->GetPlaneState()[i], 0u);
    EXPECT_EQ(spInside->m_kMembers[0]->GetPlaneState()[0], 0x03u);
}

TEST_F(SgAccumulatorTest, TheSortDataGrowsToTheLongestListAndIsKept) {
    SgClusterAccumulator::SetRegionLevel(0);
    EXPECT_EQ(m_spAccumulator->GetSortData(), nullptr);
    Frame({{"a", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 0},
           {"b", SgPoint3(20.0f, 0.0f, 0.0f), 1.0f, 2},
           {"c", SgPoint3(30.0f, 0.0f, 0.0f), 1.0f, 2},
           {"d", SgPoint3(40.0f, 0.0f, 0.0f), 1.0f, 4},
           {"e", SgPoint3(50.0f, 0.0f, 0.0f), 1.0f, 4},
           {"f", SgPoint3(60.0f, 0.0f, 0.0f), 1.0f, 4}});
    const SgPointer<SgSortData> spData = m_spAccumulator->GetSortData();
    ASSERT_TRUE(spData);
    // Unsorted objects do not count.
    EXPECT_EQ(spData->GetCapacity(), 2u);
    for (unsigned int i = 0; i < SgClusterAccumulator::LISTS; ++i) {
        EXPECT_EQ(m_spAccumulator->GetList(i).GetCount(), 0u) << i;
        EXPECT_EQ(m_spAccumulator->GetSorter(i).GetCamera(), nullptr) << i;
        const bool bSorted = i % SgClusterAccumulator::PRIORITIES != SgClusterAccumulator::UNSORTED_PRIORITY;
        EXPECT_EQ(m_spAccumulator->GetSorter(i).GetSortData(), bSorted ? spData.Get() : nullptr) << i;
    }

    Frame({{"a", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 0}});
    EXPECT_EQ(m_spAccumulator->GetSortData(), spData.Get());
    EXPECT_EQ(spData->GetCapacity(), 2u);
    Frame({{"a", SgPoint3(10.0f, 0.0f, 0.0f), 1.0f, 3},
           {"b", SgPoint3(20.0f, 0.0f, 0.0f), 1.0f, 3},
           {"c", SgPoint3(30.0f, 0.0f, 0.0f), 1.0f, 3}});
    EXPECT_EQ(m_spAccumulator->GetSortData(), spData.Get());
    EXPECT_EQ(spData->GetCapacity(), 3u);
    EXPECT_EQ(m_spCamera->GetRefCount(), 1u);
}

TEST_F(SgAccumulatorTest, PointSortingProjectsCentresOnly) {
    SgClusterAccumulator::SetRegionLevel(0);
    for (bool bPointSort : {false, true}) {
        m_spAccumulator = new SgAlphaAccumulator(bPointSort);
        m_spRenderer->SetAccumulator(m_spAccumulator);
        Frame({{"a", SgPoint3(10.0f, 0.0f, 0.0f), 2.0f, 1}, {"b", SgPoint3(20.0f, 1.0f, 0.0f), 2.0f, 1}});
        const SgSortRecord* pkRecords = m_spAccumulator->GetSortData()->GetRecords();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(pkRecords[i].m_kBound.m_fRadius, bPointSort ? 0.0f : 2.0f);
            EXPECT_EQ(pkRecords[i].m_kMin == pkRecords[i].m_kMax, bPointSort);
        }
    }
}

TEST_F(SgAccumulatorTest, LargeListsAreFullyOrdered) {
    SgClusterAccumulator::SetRegionLevel(0);
    std::mt19937 kRandom(7);
    std::vector<std::string> kNames;
    for (int i = 0; i < 150; ++i) kNames.push_back("o" + std::to_string(i));

    // Side by side at one depth: one group in depth and height, split only across the screen.
    std::vector<Placed> kRow;
    for (int i = 0; i < 150; ++i)
        kRow.push_back({kNames[i].c_str(), SgPoint3(50.0f, 0.0f, -20.0f + 0.25f * i), 0.1f, 1});
    // One after the other along the view.
    std::vector<Placed> kLine;
    for (int i = 0; i < 150; ++i) kLine.push_back({kNames[i].c_str(), SgPoint3(2.0f + 0.6f * i, 0.0f, 0.0f), 0.2f, 1});
    for (int iRound = 0; iRound < 3; ++iRound) {
        std::shuffle(kRow.begin(), kRow.end(), kRandom);
        std::shuffle(kLine.begin(), kLine.end(), kRandom);
        std::vector<std::string> kRightToLeft(kNames.rbegin(), kNames.rend());
        EXPECT_EQ(Frame(kRow), kRightToLeft);
        EXPECT_EQ(Frame(kLine), kRightToLeft);
    }
}
