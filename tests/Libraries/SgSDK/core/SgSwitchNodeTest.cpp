// The nodes that show one child at a time: which child the switch, the level-of-detail node and
// the flip-book node choose, what their update passes reach, the lazy update of a newly shown
// child, and their pick and collision overrides.
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/core/SgCollisionRecord.h"
#include "Libraries/SgSDK/core/SgFltAnimationNode.h"
#include "Libraries/SgSDK/core/SgLODNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgSwitchNode.h"
#include "Libraries/SgSDK/geometry/SgPick.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"

namespace {

// Answers picks and collision queries as told and remembers what it was asked.
class QueryProbe : public SgAVObject {
    SG_DECLARE_RTTI
public:
    struct Call {
        SgAVObject* pkReceiver;
        SgCollisionRecord* pkRecord0;
        SgCollisionRecord kRecord1;
    };

    explicit QueryProbe(const char* pcName, std::vector<Call>* pkCalls = nullptr) : m_pkCalls(pkCalls) {
        SetName(pcName);
    }
    bool FindIntersections(const SgPoint3&, const SgPoint3&, SgPick& kPick) override {
        ++m_iPicks;
        kPick.AddRecord(this);
        return true;
    }
    bool TestCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override {
        m_fTimeStep = fTimeStep;
        if (m_pkCalls) m_pkCalls->push_back({this, pkRecord0, *pkRecord1});
        return m_bAnswer;
    }
    int FindCollisions(float fTimeStep, SgCollisionRecord* pkRecord0, SgCollisionRecord* pkRecord1) override {
        return TestCollisions(fTimeStep, pkRecord0, pkRecord1) ? 1 : 0;
    }

    std::vector<Call>* m_pkCalls;
    bool m_bAnswer = false;
    int m_iPicks = 0;
    float m_fTimeStep = 0.0f;
};

SG_IMPLEMENT_RTTI(QueryProbe, SgAVObject);

TestMover* AddMover(SgObjectNET* pkTarget) {
    TestMover* pkMover = new TestMover;
    pkMover->SetLoKeyTime(0.0f);
    pkMover->SetHiKeyTime(100.0f);
    pkMover->SetTarget(pkTarget);
    return pkMover;
}

TestMover* MoverOf(const SgAVObject* pkObject) { return SgDynamicCast<TestMover>(pkObject->GetControllers()); }

// A node kind of the switch family with shapes "a", "b", "c" in slots 0-2, each with a mover.
template <class Node>
SgPointer<Node> WithThreeShapes() {
    SgPointer<Node> spNode = new Node;
    for (const char* pcName : {"a", "b", "c"}) {
        TestShape* pkShape = new TestShape(pcName, SgBound(SgPoint3(0.0f, 1.0f, 0.0f), 0.5f));
        AddMover(pkShape);
        spNode->AttachChild(pkShape);
    }
    return spNode;
}

std::vector<int> MoverUpdates(const SgNode* pkNode) {
    std::vector<int> kCounts;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        const SgAVObject* pkChild = pkNode->GetAt(i);
        kCounts.push_back(pkChild ? MoverOf(pkChild)->m_iUpdates : -1);
    }
    return kCounts;
}

class SgSwitchNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgSceneState::ResetForTests();
        SgCameraState::ResetForTests();
        SgTimeController::ResetForTests();
    }
    void TearDown() override {
        m_spCamera = nullptr;
        SgCameraState::ResetForTests();
        SgSceneState::ResetForTests();
    }

    void PlaceCamera(const SgPoint3& kAt) {
        m_spCamera->SetTranslate(kAt);
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    }

    SgPointer<SgCamera> m_spCamera = new SgCamera;
};

}  // namespace

TEST_F(SgSwitchNodeTest, UpdatesReachOnlyTheShownChild) {
    const SgPointer<SgSwitchNode> spSwitch = WithThreeShapes<SgSwitchNode>();
    EXPECT_EQ(spSwitch->GetIndex(), -1);
    EXPECT_TRUE(spSwitch->GetUpdateOnlyActive());
    spSwitch->SetTranslate(SgPoint3(5.0f, 0.0f, 0.0f));

    // Nothing shown: not even the switch's own transform is updated, and nothing is drawn.
    spSwitch->Update(1.0f);
    EXPECT_EQ(spSwitch->GetWorldTranslate(), SgPoint3());
    spSwitch->OnVisible(m_spCamera);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 0, 0}));

    spSwitch->SetIndex(1);
    spSwitch->Update(2.0f);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 1, 0}));
    const SgAVObject* pkShown = spSwitch->GetAt(1);
    EXPECT_EQ(pkShown->GetWorldTranslate(), SgPoint3(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(spSwitch->GetWorldBound().m_kCenter, pkShown->GetWorldBound().m_kCenter);
    EXPECT_EQ(spSwitch->GetWorldBound().m_fRadius, 0.5f);
    EXPECT_TRUE(spSwitch->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));

    // Controllers alone also go to the shown child only.
    spSwitch->UpdateControllers(3.0f);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 2, 0}));

    // A shown child that contributes no bound clears the bit and leaves the bound.
    spSwitch->GetAt(1)->SetExtraFlagBit(false, SgAVObject::VISUAL_BIT);
    spSwitch->UpdateWorldBound();
    EXPECT_FALSE(spSwitch->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));
    EXPECT_EQ(spSwitch->GetWorldBound().m_fRadius, 0.5f);

    // Without update-only-active every child is updated, as under a plain node.
    spSwitch->SetUpdateOnlyActive(false);
    spSwitch->Update(4.0f);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{1, 3, 1}));
}

TEST_F(SgSwitchNodeTest, NewlyShownChildIsUpdatedOnceWhenFirstDrawn) {
    const SgPointer<SgSwitchNode> spSwitch = WithThreeShapes<SgSwitchNode>();
    spSwitch->SetIndex(1);
    spSwitch->Update(2.0f);
    spSwitch->OnVisible(m_spCamera);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 1, 0}));

    // Shown after the update: the first draw brings it to the last update's time, the second
    // draw of the same frame leaves it alone.
    spSwitch->SetIndex(2);
    spSwitch->OnVisible(m_spCamera);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(spSwitch->GetAt(2)->GetTranslate(), SgPoint3(2.0f, 0.0f, 0.0f));
    spSwitch->OnVisible(m_spCamera);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 1, 1}));

    // Back to a child that missed an update.
    spSwitch->Update(3.0f);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 1, 2}));
    spSwitch->SetIndex(1);
    spSwitch->OnVisible(m_spCamera);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(spSwitch->GetAt(1)->GetTranslate(), SgPoint3(3.0f, 0.0f, 0.0f));

    // A child attached after the update is due as well, with the last update's flag: an update
    // without controllers leaves its mover alone.
    spSwitch->Update(3.0f, false);
    TestShape* pkLate = new TestShape("late");
    AddMover(pkLate);
    spSwitch->AttachChild(pkLate);
    EXPECT_EQ(spSwitch->GetRevision(), 1u);
    spSwitch->SetIndex(3);
    pkLate->SetTranslate(SgPoint3(0.0f, 0.0f, 9.0f));
    spSwitch->OnVisible(m_spCamera);
    EXPECT_EQ(MoverOf(pkLate)->m_iUpdates, 0);
    EXPECT_EQ(pkLate->GetWorldTranslate(), SgPoint3(0.0f, 0.0f, 9.0f));
}

TEST_F(SgSwitchNodeTest, ChildChangesKeepTheIndexOnAChild) {
    const SgPointer<SgSwitchNode> spSwitch = WithThreeShapes<SgSwitchNode>();
    spSwitch->SetIndex(2);
    spSwitch->Update(1.0f);
    EXPECT_EQ(spSwitch->GetRevision(), 2u);
    EXPECT_EQ(spSwitch->GetChildRevision(2), 2u);

    // Detaching the shown last child lowers the index to the new last one.
    const SgPointer<SgAVObject> spC = spSwitch->DetachChildAt(2);
    ASSERT_TRUE(spC);
    EXPECT_EQ(spSwitch->GetIndex(), 1);
    EXPECT_EQ(spSwitch->GetRevision(), 1u);
    EXPECT_EQ(spSwitch->GetChildRevision(2), 0u);

    // A child leaving for another node counts as a detach.
    const SgPointer<SgNode> spOther = new SgNode;
    spOther->AttachChild(spSwitch->GetAt(1));
    EXPECT_EQ(spSwitch->GetIndex(), 0);

    // Detaching something that is not a child changes nothing.
    EXPECT_EQ(spSwitch->DetachChild(spC).Get(), nullptr);
    EXPECT_EQ(spSwitch->GetIndex(), 0);

    spSwitch->DetachChildAt(0);
    EXPECT_EQ(spSwitch->GetIndex(), -1);
    EXPECT_EQ(spSwitch->GetChildCount(), 0u);

    // Setting a slot resets its entry and the revision.
    spSwitch->Update(1.0f);
    spSwitch->SetAt(4, spC);
    EXPECT_EQ(spSwitch->GetRevision(), 1u);
    EXPECT_EQ(spSwitch->GetChildRevision(4), 0u);
    EXPECT_EQ(spC->GetParent(), spSwitch.Get());
}

TEST_F(SgSwitchNodeTest, SelectiveUpdatesReachOnlyTheShownChild) {
    const SgPointer<SgSwitchNode> spSwitch = WithThreeShapes<SgSwitchNode>();
    // A switch without controllers of its own still takes part, whatever its children say.
    const SgPointer<SgSwitchNode> spStill = new SgSwitchNode;
    bool bSelective = false;
    bool bRigid = true;
    spStill->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    EXPECT_TRUE(spStill->GetFlagBit(SgAVObject::SELECTIVE_UPDATE_BIT));

    spSwitch->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    ASSERT_FALSE(spSwitch->GetFlagBit(SgAVObject::SELECTIVE_TRANSFORMS_BIT));
    spSwitch->SetTranslate(SgPoint3(0.0f, 3.0f, 0.0f));
    spSwitch->SetIndex(0);
    spSwitch->UpdateSelectedDownwardPass(6.0f);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{1, 0, 0}));
    // Its own world data follows even without the transforms bit.
    EXPECT_EQ(spSwitch->GetWorldTranslate(), SgPoint3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(spSwitch->GetAt(0)->GetWorldTranslate(), SgPoint3(6.0f, 3.0f, 0.0f));
    EXPECT_EQ(spSwitch->GetWorldBound().m_kCenter, SgPoint3(6.0f, 4.0f, 0.0f));
    EXPECT_EQ(spSwitch->GetChildRevision(0), spSwitch->GetRevision());

    spSwitch->SetIndex(-1);
    spSwitch->UpdateRigidDownwardPass(7.0f);
    EXPECT_EQ(MoverUpdates(spSwitch), (std::vector<int>{1, 0, 0}));
}

TEST_F(SgSwitchNodeTest, PicksAskOnlyTheShownChild) {
    const SgPointer<SgSwitchNode> spSwitch = new SgSwitchNode;
    QueryProbe* pkA = new QueryProbe("a");
    QueryProbe* pkB = new QueryProbe("b");
    pkA->SetWorldBound(SgBound(SgPoint3(), 1.0f));
    pkB->SetWorldBound(SgBound(SgPoint3(), 1.0f));
    spSwitch->AttachChild(pkA);
    spSwitch->AttachChild(pkB);
    spSwitch->SetWorldBound(SgBound(SgPoint3(), 1.0f));
    const SgPoint3 kFrom(-10.0f, 0.0f, 0.0f);
    const SgPoint3 kAlong(1.0f, 0.0f, 0.0f);

    SgPick kPick;
    EXPECT_FALSE(spSwitch->FindIntersections(kFrom, kAlong, kPick));
    spSwitch->SetIndex(1);
    EXPECT_TRUE(spSwitch->FindIntersections(kFrom, kAlong, kPick));
    EXPECT_EQ(pkA->m_iPicks, 0);
    EXPECT_EQ(pkB->m_iPicks, 1);
    // A ray that misses the bound, or points away from it, reaches nobody.
    EXPECT_FALSE(spSwitch->FindIntersections(SgPoint3(-10.0f, 2.0f, 0.0f), kAlong, kPick));
    EXPECT_FALSE(spSwitch->FindIntersections(kFrom, -kAlong, kPick));
    EXPECT_EQ(pkB->m_iPicks, 1);

    // Bounds only, first hit: the switch itself is the answer.
    kPick.ClearResultsArray();
    kPick.m_eIntersectType = SgPick::BOUND_INTERSECT;
    kPick.m_ePickType = SgPick::FIND_FIRST;
    EXPECT_TRUE(spSwitch->FindIntersections(kFrom, kAlong, kPick));
    ASSERT_TRUE(kPick.GetLastRecord());
    EXPECT_EQ(kPick.GetLastRecord()->m_spObject.Get(), spSwitch.Get());
    EXPECT_EQ(pkB->m_iPicks, 1);

    kPick.m_bObserveAppCullFlag = true;
    spSwitch->SetAppCulled(true);
    EXPECT_FALSE(spSwitch->FindIntersections(kFrom, kAlong, kPick));
}

TEST_F(SgSwitchNodeTest, CollisionQueriesGoToTheOtherSideWithTheChildRecord) {
    std::vector<QueryProbe::Call> kCalls;
    QueryProbe kOther("other", &kCalls);
    SgCollisionRecord kRecord1(&kOther, &kOther, -1, 1);

    const SgPointer<SgLODNode> spLOD = new SgLODNode;
    const SgPointer<SgSwitchNode> spSwitch = new SgSwitchNode;
    for (SgSwitchNode* pkNode : {static_cast<SgSwitchNode*>(spSwitch.Get()), static_cast<SgSwitchNode*>(spLOD.Get())}) {
        SCOPED_TRACE(pkNode->GetRuntimeType()->GetName());
        kCalls.clear();
        pkNode->SetAt(0, new TestShape("a"));
        pkNode->SetAt(2, new TestShape("c"));
        SgCollisionRecord kRecord0(pkNode, pkNode, 5, 7);
        kRecord0.m_iFirstLevel = SgCollisionRecord::FIRST_LEVEL_TRUE;
        kRecord0.m_bInDescent = true;

        pkNode->SetIndex(-1);
        EXPECT_FALSE(pkNode->TestCollisions(0.5f, &kRecord0, &kRecord1));
        EXPECT_EQ(pkNode->FindCollisions(0.5f, &kRecord0, &kRecord1), 0);
        EXPECT_TRUE(kCalls.empty());

        pkNode->SetIndex(2);
        kOther.m_bAnswer = true;
        EXPECT_TRUE(pkNode->TestCollisions(0.5f, &kRecord0, &kRecord1));
        EXPECT_EQ(pkNode->FindCollisions(0.5f, &kRecord0, &kRecord1), 1);
        ASSERT_EQ(kCalls.size(), 2u);
        // The other side receives the query, with its own record first.
        EXPECT_EQ(kCalls[0].pkRecord0, &kRecord1);
        EXPECT_EQ(kOther.m_fTimeStep, 0.5f);
        const SgCollisionRecord& kChild = kCalls[0].kRecord1;
        EXPECT_EQ(kChild.m_pkRoot, pkNode);
        EXPECT_EQ(kChild.m_pkCurrent, pkNode->GetAt(2));
        EXPECT_EQ(kChild.maxDepth, 5);
        EXPECT_EQ(kChild.splitThreshold, 7);
        EXPECT_EQ(kChild.m_iFirstLevel, SgCollisionRecord::FIRST_LEVEL_UNKNOWN);
        EXPECT_FALSE(kChild.m_bInDescent);

        // Nobody on the other side to receive it.
        SgCollisionRecord kEmpty;
        EXPECT_FALSE(pkNode->TestCollisions(0.5f, &kRecord0, &kEmpty));
    }

    // Without update-only-active the detail node offers every child in slot order and stops at
    // the first contact.
    spLOD->SetUpdateOnlyActive(false);
    SgCollisionRecord kRecord0(spLOD, spLOD, -1, 1);
    for (const bool bAnswer : {false, true}) {
        kCalls.clear();
        kOther.m_bAnswer = bAnswer;
        EXPECT_EQ(spLOD->TestCollisions(0.5f, &kRecord0, &kRecord1), bAnswer);
        std::vector<SgAVObject*> kOffered;
        for (const QueryProbe::Call& kCall : kCalls) kOffered.push_back(kCall.kRecord1.m_pkCurrent);
        if (bAnswer) {
            EXPECT_EQ(kOffered, (std::vector<SgAVObject*>{spLOD->GetAt(0)}));
        } else {
            EXPECT_EQ(kOffered, (std::vector<SgAVObject*>{spLOD->GetAt(0), spLOD->GetAt(2)}));
        }
        kCalls.clear();
        EXPECT_EQ(spLOD->FindCollisions(0.5f, &kRecord0, &kRecord1), bAnswer ? 1 : 0);
        EXPECT_EQ(kCalls.size(), bAnswer ? 1u : 2u);
    }
}

TEST_F(SgSwitchNodeTest, DetailNodeChoosesByScaledDistance) {
    const SgPointer<SgLODNode> spLOD = WithThreeShapes<SgLODNode>();
    EXPECT_EQ(spLOD->GetIndex(), 0);
    ASSERT_EQ(spLOD->GetRangeCount(), 1u);
    ASSERT_TRUE(spLOD->SetRangeCount(2));
    spLOD->SetRange(0, 0.0f, 10.0f);
    spLOD->SetRange(1, 10.0f, 100.0f);
    // Beyond the count: ignored.
    spLOD->SetRange(2, 0.0f, 1000.0f);
    spLOD->SetScale(2.0f);
    spLOD->Update(1.0f);
    EXPECT_EQ(spLOD->GetRange(1).m_fWorldNearSqr, 400.0f);
    EXPECT_EQ(spLOD->GetRange(1).m_fWorldFarSqr, 40000.0f);

    struct Case {
        float fDistance;
        float fAdjust;
        int iIndex;
    };
    const Case kCases[] = {
        {0.0f, 1.0f, 0},   {15.0f, 1.0f, 0},  {20.0f, 1.0f, 1},  {30.0f, 1.0f, 1},
        {199.0f, 1.0f, 1}, {200.0f, 1.0f, -1}, {15.0f, 2.0f, 1}, {150.0f, 2.0f, -1},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.fDistance << " x " << kCase.fAdjust);
        m_spCamera->SetLODAdjust(kCase.fAdjust);
        PlaceCamera(SgPoint3(0.0f, 0.0f, -kCase.fDistance));
        spLOD->OnVisible(m_spCamera);
        EXPECT_EQ(spLOD->GetIndex(), kCase.iIndex);
    }
    // The chosen child was brought up to date when it was first shown; slot 2 has no range.
    EXPECT_EQ(MoverUpdates(spLOD), (std::vector<int>{1, 1, 0}));

    // Overlapping ranges: the higher slot wins.
    spLOD->SetRange(0, 0.0f, 50.0f);
    spLOD->Update(1.0f);
    m_spCamera->SetLODAdjust(1.0f);
    PlaceCamera(SgPoint3(0.0f, 0.0f, 30.0f));
    spLOD->OnVisible(m_spCamera);
    EXPECT_EQ(spLOD->GetIndex(), 1);
}

TEST_F(SgSwitchNodeTest, DetailCentreFollowsTheWorldTransform) {
    const SgPointer<SgNode> spParent = new SgNode;
    spParent->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    const SgPointer<SgLODNode> spLOD = WithThreeShapes<SgLODNode>();
    spParent->AttachChild(spLOD);
    // A quarter turn that takes model z to world x.
    spLOD->SetRotate(SgMatrix3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f));
    spLOD->SetScale(3.0f);
    spLOD->SetCenter(SgPoint3(0.0f, 0.0f, 2.0f));
    spLOD->SetRange(0, 1.0f, 2.0f);
    spParent->Update(0.0f);
    EXPECT_EQ(spLOD->GetWorldCenter(), SgPoint3(106.0f, 0.0f, 0.0f));

    // World near 3, far 6 from the world centre.
    PlaceCamera(SgPoint3(106.0f, 4.0f, 0.0f));
    spLOD->OnVisible(m_spCamera);
    EXPECT_EQ(spLOD->GetIndex(), 0);
    PlaceCamera(SgPoint3(100.0f, 0.0f, 0.0f));
    spLOD->OnVisible(m_spCamera);
    EXPECT_EQ(spLOD->GetIndex(), -1);
}

// Nothing shown leaves a plain switch where it was; a detail node must still follow its parent,
// or it would go on measuring from where it was hidden and never come back.
TEST_F(SgSwitchNodeTest, HiddenDetailNodeFollowsItsParent) {
    const SgPointer<SgNode> spParent = new SgNode;
    const SgPointer<SgLODNode> spLOD = WithThreeShapes<SgLODNode>();
    spParent->AttachChild(spLOD);
    spLOD->SetRange(0, 0.0f, 10.0f);
    spParent->Update(0.0f);
    const float fRadius = spLOD->GetWorldBound().m_fRadius;
    PlaceCamera(SgPoint3(0.0f, 0.0f, 50.0f));
    spLOD->OnVisible(m_spCamera);
    ASSERT_EQ(spLOD->GetIndex(), -1);

    spParent->SetTranslate(SgPoint3(0.0f, 0.0f, 45.0f));
    spParent->Update(1.0f);
    EXPECT_EQ(spLOD->GetWorldCenter(), SgPoint3(0.0f, 0.0f, 45.0f));
    EXPECT_EQ(spLOD->GetWorldBound().m_kCenter, SgPoint3(0.0f, 1.0f, 45.0f));
    EXPECT_EQ(spLOD->GetWorldBound().m_fRadius, fRadius);
    spLOD->OnVisible(m_spCamera);
    EXPECT_EQ(spLOD->GetIndex(), 0);
    // The hidden node's children were not updated meanwhile.
    EXPECT_EQ(MoverUpdates(spLOD), (std::vector<int>{2, 0, 0}));
}

TEST_F(SgSwitchNodeTest, FlipBookChoosesByTime) {
    struct Case {
        bool bBounce;
        float fTime;
        int iIndex;
    };
    const Case kCases[] = {
        {false, 0.0f, 0}, {false, 0.5f, 1}, {false, 1.9f, 3}, {false, 2.1f, 0}, {false, -0.5f, 3},
        {true, 0.5f, 2},  {true, 1.6f, 1},  {true, 1.0f, 3},  {true, 1.9f, 0},  {true, 0.0f, 0},
    };
    const SgPointer<SgFltAnimationNode> spBook = WithThreeShapes<SgFltAnimationNode>();
    spBook->AttachChild(new TestShape("d"));
    spBook->SetPeriod(2.0f);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(testing::Message() << kCase.fTime << (kCase.bBounce ? " bouncing" : ""));
        spBook->SetBounce(kCase.bBounce);
        spBook->SetIndex(-1);
        spBook->SetIndexFromTime(kCase.fTime);
        EXPECT_EQ(spBook->GetIndex(), kCase.iIndex);
    }

    // No positive period: the index stays.
    for (const float fPeriod : {0.0f, -1.0f}) {
        spBook->SetPeriod(fPeriod);
        spBook->SetIndex(2);
        spBook->SetIndexFromTime(0.5f);
        EXPECT_EQ(spBook->GetIndex(), 2);
    }

    // Drawing chooses by the time of the last update.
    spBook->SetPeriod(2.0f);
    spBook->SetBounce(false);
    spBook->Update(1.9f);
    spBook->OnVisible(m_spCamera);
    EXPECT_EQ(spBook->GetIndex(), 3);
}

TEST_F(SgSwitchNodeTest, FlipBookShowsItsFirstChild) {
    const SgPointer<SgFltAnimationNode> spBook = new SgFltAnimationNode;
    EXPECT_EQ(spBook->GetIndex(), -1);
    EXPECT_FALSE(spBook->GetBounce());
    spBook->SetIndexFromTime(0.5f);
    EXPECT_EQ(spBook->GetIndex(), -1);

    spBook->AttachChild(new TestShape("only"));
    EXPECT_EQ(spBook->GetIndex(), 0);
    spBook->SetIndex(5);
    spBook->AttachChild(new TestShape("second"));
    EXPECT_EQ(spBook->GetIndex(), 5);
    // Emptied and filled again through a slot.
    spBook->DetachChildAt(0);
    spBook->DetachChildAt(1);
    EXPECT_EQ(spBook->GetIndex(), -1);
    spBook->SetAt(0, new TestShape("again"));
    EXPECT_EQ(spBook->GetIndex(), 0);
}
