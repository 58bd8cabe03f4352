/*
 * Tests CVeskGameLevel as it runs frames over test objects. They cover the update and the two
 * render passes, physics pre-simulation on the first frame, and removal with compaction of the
 * object array. They also cover the case-insensitive type registry, ownership on removal,
 * visibility tracking and managers, scene node linking, suspend and resume, and the debug report
 * when a level goes away. Most tests compare the lines the test objects write into m_kLog against
 * the expected call order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

class CVeskGameLevelTest : public GameLevelTest {};

// Step observer callback: the void pointer is the std::vector<float> handed to SetStepObserver,
// and each step length is appended to it.
void RecordStep(void* pvSteps, float fStep) { static_cast<std::vector<float>*>(pvSteps)->push_back(fStep); }

}  // namespace

// This level has no physics world, so asking physics to run changes nothing. The object is still
// updated and drawn in both passes, its pending flags are cleared, and the shadow renderer expires
// once.
TEST_F(CVeskGameLevelTest, WithoutPhysicsWorldObjectsStillUpdateAndDraw) {
    ASSERT_TRUE(m_bRegistered);
    EXPECT_EQ(m_spLevel->GetPhysicsWorld(), nullptr);
    m_spLevel->SetPhysicsRunning(true);
    TestGameObject* pkObject = Add("a", true);
    Frame();
    EXPECT_EQ(m_kLog, (TestLog{"a:update", "a:render0", "a:render1"}));
    EXPECT_FALSE(m_spLevel->HasPhysicsStepped());
    EXPECT_FALSE(pkObject->HasFlag(CVeskGameObject::FLAG_NEVER_UPDATED | CVeskGameObject::FLAG_PASS0_PENDING |
                                   CVeskGameObject::FLAG_PASS1_PENDING));
    EXPECT_EQ(m_spLevel->GetShadowRenderer()->GetExpireCount(), 1);
}

// Pre-simulation time set in the global options, and the step lengths the observer must see on the
// first frame.
struct PreSimulationCase {
    float fInitializeTime;
    std::vector<float> kFirstFrameSteps;
};

class CVeskGamePreSimulationTest : public ::testing::TestWithParam<PreSimulationCase> {
protected:
    void TearDown() override { CPhysicalGlobalOptions::Destroy(); }
};

// Worked cases: 0.12 is spent as 0.05, 0.05 and 0.02, then the frame's own 0.1. For 0.052 the
// remainder of 0.002 is below 0.005 and is dropped, 0.05 is a single step, and a negative time
// gives none. The second frame steps only its own 0.03.
TEST_P(CVeskGamePreSimulationTest, FirstFrameStepsAtMostAFiftiethWhileAboveFiveMilliseconds) {
    CPhysicalGlobalOptions::Create()->m_fInitializeSimulationTime = GetParam().fInitializeTime;
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(true, nullptr);
    CPhysicalWorldManager* pkWorld = spLevel->GetPhysicsWorld();
    ASSERT_NE(pkWorld, nullptr);
    // A new world has a 1/60 step length and a gravity of -9.81 on z.
    EXPECT_FLOAT_EQ(pkWorld->GetStepLength(), 1.0f / 60.0f);
    EXPECT_EQ(pkWorld->GetGravity()[2], -9.81f);
    std::vector<float> kSteps;
    pkWorld->SetStepObserver(&RecordStep, &kSteps);
    spLevel->SetPhysicsRunning(true);

    spLevel->Update(FrameInfo(spLevel.Get(), 0.1f, 0.1f));
    ASSERT_EQ(kSteps.size(), GetParam().kFirstFrameSteps.size());
    for (size_t i = 0; i < kSteps.size(); ++i) EXPECT_NEAR(kSteps[i], GetParam().kFirstFrameSteps[i], 1e-6f) << i;
    EXPECT_TRUE(spLevel->HasPhysicsStepped());

    kSteps.clear();
    spLevel->Update(FrameInfo(spLevel.Get(), 0.13f, 0.03f));
    EXPECT_EQ(kSteps, (std::vector<float>{0.03f}));
}

INSTANTIATE_TEST_SUITE_P(InitializeSimulationTime, CVeskGamePreSimulationTest,
                         ::testing::Values(PreSimulationCase{0.12f, {0.05f, 0.05f, 0.02f, 0.1f}},
                                           PreSimulationCase{0.052f, {0.05f, 0.1f}},
                                           PreSimulationCase{0.05f, {0.05f, 0.1f}},
                                           PreSimulationCase{-1.0f, {0.1f}}));

// While the running flag is clear, the first frame takes no physics step, even though a
// pre-simulation time is set.
TEST_F(CVeskGameLevelTest, PhysicsRestsWhileTheRunningFlagIsClearEvenOnTheFirstFrame) {
    CPhysicalGlobalOptions::Create()->m_fInitializeSimulationTime = 0.12f;
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(true, nullptr);
    std::vector<float> kSteps;
    spLevel->GetPhysicsWorld()->SetStepObserver(&RecordStep, &kSteps);

    spLevel->Update(FrameInfo(spLevel.Get(), 0.02f, 0.02f));
    EXPECT_TRUE(kSteps.empty());
    EXPECT_FALSE(spLevel->HasPhysicsStepped());

    // Running from the second frame on: the pre-simulation belonged to the first frame only.
    spLevel->SetPhysicsRunning(true);
    // Only the frame's own 0.02 reaches the observer, while the step counter reads 2 after the two
    // updates.
    spLevel->Update(FrameInfo(spLevel.Get(), 0.04f, 0.02f));
    EXPECT_EQ(kSteps, (std::vector<float>{0.02f}));
    EXPECT_EQ(spLevel->GetPhysicsWorld()->GetStepCounter(), 2u);
}

// late joins after the update, so both render passes skip it and leave it pending. In the next
// frame it is updated and drawn, ahead of a, as the log shows.
TEST_F(CVeskGameLevelTest, AnObjectAddedDuringAFrameIsNotDrawnBeforeItsFirstUpdate) {
    Add("a", true);
    const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), 0.02f);
    m_spLevel->Update(kInfo);
    TestGameObject* pkLate = Add("late", true);
    m_spLevel->Render(kInfo, 0);
    m_spLevel->Render(kInfo, 1);
    EXPECT_EQ(m_kLog, (TestLog{"a:update", "a:render0", "a:render1"}));
    EXPECT_TRUE(pkLate->HasFlag(CVeskGameObject::FLAG_PASS0_PENDING));

    m_kLog.clear();
    Frame();
    EXPECT_EQ(m_kLog, (TestLog{"late:update", "a:update", "late:render0", "a:render0", "late:render1", "a:render1"}));
}

// Nine objects, with 0, 2, 4 and, in the second case, 6 removed. Three removals are not above a
// third of nine, so the array keeps nine slots, three of them empty, and counts them as removed.
// Four removals are above that, so the array is compacted to five and the removed count is
// cleared. In both cases the handles to removed objects go null.
TEST_F(CVeskGameLevelTest, RemovalsCompactTheArrayOnlyAboveAThirdOfIt) {
    struct Case {
        int iRemoved;
        int iCountAfter;
        int iRemovedCountAfter;
    };
    for (const Case& kCase : {Case{3, 9, 3}, Case{4, 5, 0}}) {
        CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
        std::vector<CVeskObjectRef> kHandles;
        for (int i = 0; i < 9; ++i) {
            auto* pkObject = new TestGameObject(std::to_string(i).c_str(), nullptr, nullptr);
            spLevel->AddObject(pkObject);
            kHandles.emplace_back(pkObject);
        }
        for (int i = 0; i < kCase.iRemoved; ++i) static_cast<CVeskGameObject*>(kHandles[2 * i].Get())->MarkForRemoval();
        spLevel->Update(FrameInfo(spLevel.Get()));
        EXPECT_EQ(spLevel->GetObjectCount(), kCase.iCountAfter) << kCase.iRemoved;
        EXPECT_EQ(spLevel->GetRemovedCount(), kCase.iRemovedCountAfter) << kCase.iRemoved;
        for (int i = 0; i < 9; ++i) EXPECT_EQ(kHandles[i].IsNull(), i % 2 == 0 && i / 2 < kCase.iRemoved) << i;
        // The survivors keep their order.
        std::string kOrder;
        // Empty slots left by removal return null and are skipped.
        for (int i = 0; i < spLevel->GetObjectCount(); ++i)
            if (CVeskGameObject* pkObject = spLevel->GetObject(i)) kOrder += pkObject->GetName().GetText();
        EXPECT_EQ(kOrder, kCase.iRemoved == 3 ? "135678" : "13578");
    }
}

// Type names match without case, so TEST is refused, though it still learns the level, and lookups
// of tEsT or skybox find the names registered first. The test deletes the refused type itself.
TEST_F(CVeskGameLevelTest, TypeNamesDifferingInCaseKeepTheFirstAndBothKnowTheLevel) {
    auto* pkSecond = new TestGameObjectType("TEST", &m_kLog);
    EXPECT_FALSE(m_spLevel->RegisterObjectType(pkSecond));
    EXPECT_EQ(m_spLevel->GetTypeCount(), 1);
    EXPECT_EQ(m_spLevel->FindObjectType("tEsT"), m_pkType);
    EXPECT_EQ(m_pkType->GetLevel(), m_spLevel.Get());
    EXPECT_EQ(pkSecond->GetLevel(), m_spLevel.Get());
    EXPECT_EQ(m_spLevel->FindObjectType("Other"), nullptr);
    EXPECT_EQ(m_spLevel->FindObjectType(""), nullptr);
    delete pkSecond;

    // The registry stays sorted whatever the registration order.
    for (const char* pcName : {"Physics", "Corona", "SkyBox", "Sun"})
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectType(pcName)));
    std::string kNames;
    for (int i = 0; i < m_spLevel->GetTypeCount(); ++i) kNames += std::string(m_spLevel->GetType(i)->GetName().GetText()) + " ";
    EXPECT_EQ(kNames, "Corona Physics SkyBox Sun Test ");
    EXPECT_EQ(m_spLevel->FindObjectType("skybox")->GetName(), "SkyBox");
}

// An object that marks itself during its own update is destroyed at the end of that frame and is
// never drawn. The log shows other, added later, updating first, and the pending list is empty
// afterwards.
TEST_F(CVeskGameLevelTest, AnObjectMarkingItselfInItsUpdateIsGoneAfterThatFrame) {
    TestGameObject* pkObject = Add("self", true);
    Add("other", true);
    CVeskObjectRef kHandle(pkObject);
    pkObject->m_bRemoveInUpdate = true;
    Frame();
    EXPECT_TRUE(kHandle.IsNull());
    EXPECT_EQ(m_kLog, (TestLog{"other:update", "self:update", "other:render0", "other:render1"}));
    EXPECT_EQ(m_pkType->GetDestroyedCount(), 1);
    EXPECT_EQ(m_spLevel->GetPendingListHead(), nullptr);
}

// Marking an owner also marks what it owns, down to the grandchild. Repeated marks of the owner
// and the child add nothing, so three entries are pending.
TEST_F(CVeskGameLevelTest, MarkingAnOwnerMarksWhatItOwnsOnce) {
    TestGameObject* pkOwner = Add("owner", true);
    TestGameObject* pkChild = Add("child", true);
    TestGameObject* pkGrandChild = Add("grandchild", true);
    TestGameObject* pkBystander = Add("bystander", true);
    pkChild->SetOwner(pkOwner);
    pkGrandChild->SetOwner(pkChild);
    pkOwner->MarkForRemoval();
    pkOwner->MarkForRemoval();
    pkChild->MarkForRemoval();
    EXPECT_EQ(PendingListLength(*m_spLevel), 3);
    EXPECT_TRUE(InPendingList(*m_spLevel, pkGrandChild));
    EXPECT_FALSE(InPendingList(*m_spLevel, pkBystander));

    CVeskObjectRef kBystander(pkBystander);
    Frame();
    EXPECT_EQ(m_pkType->GetDestroyedCount(), 3);
    EXPECT_EQ(kBystander.Get(), pkBystander);
    EXPECT_TRUE(pkBystander->GetRelationArray(CVeskGameObject::RELATION_OWNER).IsEmpty());
}

// With no visibility manager, a tracked object is reported visible in its first frame and not
// again, and its visible flag stays set.
TEST_F(CVeskGameLevelTest, WithoutVisibilityManagerEveryTrackedObjectBecomesVisibleOnce) {
    TestGameObject* pkObject = Add("tracked", true);
    pkObject->SetVisibilityTracking(true);
    EXPECT_TRUE(InVisibilityList(*m_spLevel, pkObject));
    Frame();
    Frame();
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "tracked:visible"), 1);
    EXPECT_TRUE(*pkObject->GetVisibleFlag());
}

// Adding an object whose node has no parent attaches the node to the scene root and links node and
// object; removal undoes both.
TEST_F(CVeskGameLevelTest, AnUnparentedNodeJoinsTheSceneRootAndLeavesItWithItsObject) {
    SgPointer<SgNode> spRoot = ThroughSceneFile(MakeNode("root"));
    ASSERT_TRUE(spRoot);
    SetSceneRoot(*m_spLevel, spRoot);
    SgPointer<SgNode> spNode = MakeNode("node");
    auto* pkObject = new TestGameObject("object", m_pkType, &m_kLog);
    pkObject->SetNode(spNode);
    m_spLevel->AddObject(pkObject);
    EXPECT_EQ(spNode->GetParent(), spRoot.Get());
    EXPECT_EQ(CVeskGameObject::FromNode(spNode), pkObject);

    pkObject->MarkForRemoval();
    Frame();
    EXPECT_EQ(spNode->GetParent(), nullptr);
    EXPECT_EQ(CVeskGameObject::FromNode(spNode), nullptr);
}

// Releasing the last reference to the level destroys its objects, so a handle to one of them goes
// null.
TEST_F(CVeskGameLevelTest, DestroyingTheLevelDestroysItsObjectsAndTypes) {
    Add("a", true);
    Add("b", true)->SetOwner(m_spLevel->GetObject(0));
    CVeskObjectRef kHandle(m_spLevel->GetObject(1));
    m_spLevel = nullptr;
    EXPECT_TRUE(kHandle.IsNull());
}


// Setting a manager initialises it with the scene root and adds only objects that have both a node
// and a mode. The modeless object, which has VIZ_NONE, still records the manager, and so does the
// shadow renderer.
TEST_F(CVeskGameLevelTest, AVisibilityManagerGetsTheObjectsThatHaveANodeAndAMode) {
    SetSceneRoot(*m_spLevel, MakeNode("root"));
    TestGameObject* pkPlaced = Add("placed", true);
    pkPlaced->SetNode(MakeNode("placedNode"));
    TestGameObject* pkHidden = Add("modeless", true);
    pkHidden->SetNode(MakeNode("modelessNode"), CVeskGameObject::VIZ_NONE);
    Add("nodeless", true);

    CVeskRCPtr<CVeskGameLevelVizMgr> spFirst = new TestVizMgr("first", m_kLog);
    m_spLevel->SetVizMgr(spFirst.Get(), nullptr);
    EXPECT_EQ(m_kLog, (TestLog{"first init root", "first add placed"}));
    EXPECT_EQ(pkPlaced->GetVizMgr(), spFirst.Get());
    EXPECT_EQ(pkHidden->GetVizMgr(), spFirst.Get());
    EXPECT_EQ(m_spLevel->GetShadowRenderer()->GetVizMgr(), spFirst.Get());

    // An object added later is bound at once; a mode change moves it out and in again.
    m_kLog.clear();
    auto* pkLate = new TestGameObject("late", m_pkType, &m_kLog);
    pkLate->SetNode(MakeNode("lateNode"), CVeskGameObject::VIZ_DYNAMIC);
    m_spLevel->AddObject(pkLate);
    pkLate->SetVizMode(CVeskGameObject::VIZ_STATIC);
    EXPECT_EQ(m_kLog, (TestLog{"first add late", "first remove late", "first add late"}));

    m_kLog.clear();
    CVeskRCPtr<CVeskGameLevelVizMgr> spSecond = new TestVizMgr("second", m_kLog);
    // The log shows every removal from the old manager before the new one is initialised and
    // filled.
    m_spLevel->SetVizMgr(spSecond.Get(), nullptr);
    // Only objects with a node and a mode are removed; every object forgets the old manager.
    EXPECT_EQ(m_kLog, (TestLog{"first remove placed", "first remove late", "second init root", "second add placed",
                               "second add late"}));
    EXPECT_EQ(pkHidden->GetVizMgr(), spSecond.Get());

    m_kLog.clear();
    pkLate->MarkForRemoval();
    Frame();
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "second remove late"), 1);
    // Clears the manager from the level before the test ends.
    m_spLevel->SetVizMgr(nullptr, nullptr);
}

// Suspending drops the shadow renderer, and a frame still runs without it; resuming with a null
// argument makes a new renderer.
TEST_F(CVeskGameLevelTest, SuspendingDropsTheShadowRendererAndResumingMakesItAgain) {
    m_spLevel->SuspendLevel();
    EXPECT_EQ(m_spLevel->GetShadowRenderer(), nullptr);
    Frame();
    m_spLevel->ResumeLevel(nullptr);
    EXPECT_NE(m_spLevel->GetShadowRenderer(), nullptr);
    EXPECT_NE(m_spLevel->GetWaypointSystem(), nullptr);
}

namespace {

// Report sink callback: appends each line to the std::vector<std::string> passed as the void
// pointer.
void RecordLine(void* pvLines, const char* pcLine) { static_cast<std::vector<std::string>*>(pvLines)->push_back(pcLine); }

}  // namespace

// The level dies at the end of the inner block. Only with debug set does that emit a report, and
// the report still lists the crate geometry, so it was written before the world was emptied.
TEST_F(CVeskGameLevelTest, OnlyADebuggedLevelReportsItsPhysicsWorldBeforeShuttingItDown) {
    for (const bool bDebug : {false, true}) {
        SCOPED_TRACE(bDebug);
        std::vector<std::string> kLines;
        {
            CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(true, nullptr);
            // Debug is off until SetDebug is called.
            EXPECT_FALSE(spLevel->IsDebug());
            spLevel->SetDebug(bDebug);
            CPhysicalWorldManager* pkWorld = spLevel->GetPhysicsWorld();
            ASSERT_NE(pkWorld->AddPrimitiveGeometry("Crate", 0, SgPoint3(1.0f, 1.0f, 1.0f), SgPoint3(0.0f, 0.0f, 0.0f)),
                      nullptr);
            pkWorld->SetReportSink(&RecordLine, &kLines);
        }
        if (!bDebug) {
            EXPECT_TRUE(kLines.empty());
            continue;
        }
        ASSERT_GE(kLines.size(), 3u);
        EXPECT_EQ(kLines[1], "=========Physics WorldManager Report============");
        // The world still held its geometry: the report ran before the shutdown emptied it.
        EXPECT_NE(std::find(kLines.begin(), kLines.end(), "== Geometry [0]\t\t=\tCrate"), kLines.end());
        EXPECT_NE(std::find(kLines.begin(), kLines.end(), "== Geometry List Count\t=\t\t1\t\t=="), kLines.end());
    }
}
