/*
 * Checks how a game object keeps its place in the level's update, child, render, visibility and
 * pending-removal lists. It also checks how update and render parents drive their children, how
 * extra nodes get culling callbacks, how a node binding moves, and how events pass down listener
 * chains. Objects come from the GameLevelTest fixture: Make builds one outside any level and Add
 * builds one already in m_spLevel. Frame runs one level frame, and each object writes what it did
 * into m_kLog. Objects made with Make are deleted by the test that made them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameLevel.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// Adds nothing to GameLevelTest; it only gives these tests their own suite name while they share
// its level, log and helpers.
class CVeskGameObjectTest : public GameLevelTest {};

// Walks pkParent's child update list from its head through each next link. The level's own update
// list is checked separately by InUpdateList.
bool InChildList(const CVeskGameObject* pkParent, const CVeskGameObject* pkObject) {
    for (const CVeskGameObject* pk = pkParent->GetChildUpdateListHead(); pk; pk = pk->GetNextInUpdateList())
        if (pk == pkObject) return true;
    return false;
}

}  // namespace

TEST_F(CVeskGameObjectTest, ANewObjectStartsActiveEnabledNeverUpdatedAndPending) {
    TestGameObject* pkObject = Make("new");
    // The flag word is compared as one value, so any change to a new object's default flags breaks
    // this check.
    EXPECT_EQ(pkObject->GetFlags(), 0x75u);
    EXPECT_EQ(pkObject->GetVizMode(), CVeskGameObject::VIZ_STATIC);
    EXPECT_EQ(m_pkType->GetCreatedCount(), 1);
    delete pkObject;
    // Deleting the object is what bumps the destroyed count, so the type's counters track creation
    // and destruction one to one.
    EXPECT_EQ(m_pkType->GetDestroyedCount(), 1);
}

TEST_F(CVeskGameObjectTest, ListMembershipFollowsEveryOperation) {
    TestGameObject* pkParent = Add("parent");
    TestGameObject* pkObject = Make("object");
    // Outside a level only the flags change.
    pkObject->SetRenderable(true);
    pkObject->SetVisibilityTracking(true);
    pkObject->SetActive(false);
    pkObject->SetActive(true);
    // The parent is in the level but was never made renderable or tracked, so both lists stay
    // empty when the loose object's flag changes reach no list.
    EXPECT_EQ(m_spLevel->GetRenderListHead(), nullptr);
    EXPECT_EQ(m_spLevel->GetVisibilityListHead(), nullptr);

    // One row per call, giving the memberships expected right after that call runs.
    struct Step {
        const char* pcOperation;
        std::function<void()> kRun;
        bool bUpdate, bChild, bRender, bVisibility, bPending;
    };
    // Rows build on each other. For example, AddObject puts the object in the render and
    // visibility lists at once, because the flags set while it was loose take effect on entry.
    // Also, SetUpdateParent while inactive links it nowhere; only the later SetActive(true) puts
    // it in the parent's child list instead of the level's update list. In every row the object is
    // in at most one of the update list and the child list.
    const std::vector<Step> kSteps = {
        {"AddObject", [&] { m_spLevel->AddObject(pkObject); }, true, false, true, true, false},
        {"SetRenderable(false)", [&] { pkObject->SetRenderable(false); }, true, false, false, true, false},
        {"SetVisibilityTracking(false)", [&] { pkObject->SetVisibilityTracking(false); }, true, false, false, false, false},
        {"SetActive(false)", [&] { pkObject->SetActive(false); }, false, false, false, false, false},
        {"SetUpdateParent while inactive", [&] { pkObject->SetUpdateParent(pkParent); }, false, false, false, false, false},
        {"SetActive(true) under a parent", [&] { pkObject->SetActive(true); }, false, true, false, false, false},
        {"SetUpdateParent(null) while active", [&] { pkObject->SetUpdateParent(nullptr); }, true, false, false, false, false},
        {"SetUpdateParent while active", [&] { pkObject->SetUpdateParent(pkParent); }, false, true, false, false, false},
        {"SetActive(true) again", [&] { pkObject->SetActive(true); }, false, true, false, false, false},
        {"SetRenderable(true)", [&] { pkObject->SetRenderable(true); }, false, true, true, false, false},
        {"SetVisibilityTracking(true)", [&] { pkObject->SetVisibilityTracking(true); }, false, true, true, true, false},
        {"MarkForRemoval", [&] { pkObject->MarkForRemoval(); }, false, true, true, true, true},
        {"MarkForRemoval again", [&] { pkObject->MarkForRemoval(); }, false, true, true, true, true},
    };
    for (const Step& kStep : kSteps) {
        kStep.kRun();
        EXPECT_EQ(InUpdateList(*m_spLevel, pkObject), kStep.bUpdate) << kStep.pcOperation;
        EXPECT_EQ(InChildList(pkParent, pkObject), kStep.bChild) << kStep.pcOperation;
        EXPECT_EQ(InRenderList(*m_spLevel, pkObject), kStep.bRender) << kStep.pcOperation;
        EXPECT_EQ(InVisibilityList(*m_spLevel, pkObject), kStep.bVisibility) << kStep.pcOperation;
        EXPECT_EQ(InPendingList(*m_spLevel, pkObject), kStep.bPending) << kStep.pcOperation;
        // Whatever happens to its child, the parent must stay in the level's own update list.
        EXPECT_TRUE(InUpdateList(*m_spLevel, pkParent)) << kStep.pcOperation;
    }
    // The second MarkForRemoval adds no second pending entry.
    EXPECT_EQ(PendingListLength(*m_spLevel), 1);
}

TEST_F(CVeskGameObjectTest, UpdateChildrenAreUpdatedByTheirParentAndMoveToTheLevelWhenItGoes) {
    TestGameObject* pkParent = Add("parent");
    TestGameObject* pkChild = Add("child");
    pkChild->SetUpdateParent(pkParent);
    // The child is updated through its parent, so it logs right after it, and that update clears
    // its FLAG_NEVER_UPDATED.
    Frame();
    EXPECT_EQ(m_kLog, (TestLog{"parent:update", "child:update"}));
    EXPECT_FALSE(pkChild->HasFlag(CVeskGameObject::FLAG_NEVER_UPDATED));

    // A marked parent is not updated, and neither are its children in that frame.
    pkParent->MarkForRemoval();
    m_kLog.clear();
    Frame();
    EXPECT_TRUE(m_kLog.empty());
    // During that frame the marked parent goes, and its child is handed back to the level's own
    // update list with no parent.
    EXPECT_EQ(pkChild->GetUpdateParent(), nullptr);
    EXPECT_TRUE(InUpdateList(*m_spLevel, pkChild));
    m_kLog.clear();
    // Only on the next frame does the child, now a plain level object, update by itself.
    Frame();
    EXPECT_EQ(m_kLog, (TestLog{"child:update"}));
}

TEST_F(CVeskGameObjectTest, RenderChildrenAreDrawnByTheirParentOncePerPass) {
    TestGameObject* pkParent = Add("parent");
    TestGameObject* pkChild = Add("child");
    pkParent->SetRenderable(true);
    pkChild->SetRenderable(true);
    pkChild->SetRenderParent(pkParent);
    // Rendering runs in two passes, 0 and 1. In each pass the parent draws and then draws its
    // render child, which is not drawn again by itself.
    Frame();
    EXPECT_EQ(m_kLog, (TestLog{"child:update", "parent:update", "parent:render0", "child:render0", "parent:render1",
                               "child:render1"}));
    // The child records the frame counter as its stamp for pass 1, so a stamp equal to the counter
    // shows it was drawn this frame.
    EXPECT_EQ(pkChild->GetRenderStamp(1), m_spLevel->GetFrameCounter());
}

TEST_F(CVeskGameObjectTest, CullingAsksAnObjectAboutItsExtraNodesOnly) {
    SgPointer<SgNode> spRoot = MakeNode("root", nullptr, {MakeNode("extra"), MakeNode("bound")});
    SgNode* pkExtra = static_cast<SgNode*>(spRoot->GetObjectByName("extra"));
    SgNode* pkBound = static_cast<SgNode*>(spRoot->GetObjectByName("bound"));
    TestGameObject* pkEffect = Add("effect");
    TestGameObject* pkOwner = Add("owner");
    pkOwner->SetNode(pkBound);
    pkEffect->SetExtraNode(pkExtra, true);
    // Setting the same extra node twice keeps one entry and puts one culling callback on that
    // node.
    pkEffect->SetExtraNode(pkExtra, true);
    EXPECT_EQ(pkEffect->GetExtraNodeCount(), 1);
    EXPECT_EQ(pkExtra->GetCullingCallbacks().GetSize(), 1u);
    // The owner's main node gets no culling callback; only extra nodes do.
    EXPECT_EQ(pkBound->GetCullingCallbacks().GetSize(), 0u);

    // No plane test: only the culling callbacks decide. The nodes are empty, so each is culled
    // itself (a parent only visits children that have a bound).
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetRenderer(SgPointer<RecordingRenderer>(new RecordingRenderer));
    spCamera->SetActivePlaneCount(0);
    const auto CullBoth = [&] {
        pkExtra->Cull(spCamera);
        pkBound->Cull(spCamera);
    };
    CullBoth();
    // Only the effect is asked, through its extra node; the owner bound to pkBound logs nothing.
    EXPECT_EQ(m_kLog, (TestLog{"effect:asked extra"}));

    m_kLog.clear();
    // Passing false removes both the entry and the node's callback.
    pkEffect->SetExtraNode(pkExtra, false);
    CullBoth();
    EXPECT_TRUE(m_kLog.empty());
    EXPECT_EQ(pkEffect->GetExtraNodeCount(), 0);

    // An object that goes leaves no callback behind.
    pkEffect->SetExtraNode(pkExtra, true);
    pkEffect->MarkForRemoval();
    // The frame carries out the pending removal, which also takes the callback off pkExtra.
    Frame();
    m_kLog.clear();
    CullBoth();
    EXPECT_TRUE(m_kLog.empty());
    EXPECT_EQ(pkExtra->GetCullingCallbacks().GetSize(), 0u);
    // Resets SgSceneState's shared state so that it does not carry into later tests.
    SgSceneState::ResetForTests();
}

TEST_F(CVeskGameObjectTest, ANewNodeTakesTheBindingFromTheOldOne) {
    SgPointer<SgNode> spOld = MakeNode("old");
    SgPointer<SgNode> spNew = MakeNode("new");
    TestGameObject* pkObject = Add("object");
    pkObject->SetNode(spOld);
    EXPECT_EQ(CVeskGameObject::FromNode(spOld), pkObject);
    EXPECT_TRUE(pkObject->HasFlag(CVeskGameObject::FLAG_NODE_IS_SGNODE));
    // Binding a new node unbinds the old one, and the second argument sets the visibility mode.
    pkObject->SetNode(spNew, CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_EQ(CVeskGameObject::FromNode(spOld), nullptr);
    EXPECT_EQ(CVeskGameObject::FromNode(spNew), pkObject);
    EXPECT_EQ(pkObject->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_EQ(CVeskGameObject::FromNode(nullptr), nullptr);
}

TEST_F(CVeskGameObjectTest, EventsReachTheListenersBelowWithTheirPointerValue) {
    TestGameObject* pkOwner = Add("owner");
    TestGameObject* pkA = Add("a");
    TestGameObject* pkB = Add("b");
    TestGameObject* pkC = Add("c");
    pkOwner->AddListener(pkA);
    pkOwner->AddListener(pkB);
    pkB->AddListener(pkC);
    // A null listener is ignored, so the count stays at two.
    pkOwner->AddListener(nullptr);
    EXPECT_EQ(pkOwner->GetListenerCount(), 2);

    int iEntered = 0;
    // An address cast to intptr_t serves as the value, to show that it arrives unchanged at every
    // depth.
    const intptr_t iValue = reinterpret_cast<intptr_t>(&iEntered);
    pkOwner->PostEvent(iValue, "on");
    // The owner logs first, then its listeners in order, and c is reached through b.
    EXPECT_EQ(m_kLog, (TestLog{"owner:event on", "a:event on", "b:event on", "c:event on"}));
    EXPECT_EQ(pkC->m_iLastEventValue, iValue);

    // A listener that changes owner leaves an empty entry behind.
    pkA->AddListener(pkC);
    // c moves from b to a; b keeps its slot, now null, so its count stays one.
    EXPECT_EQ(pkB->GetListenerCount(), 1);
    EXPECT_EQ(pkB->GetListener(0), nullptr);
    EXPECT_EQ(pkC->GetOwnerLink(), pkA);

    // Outside a level nothing is passed on.
    TestGameObject* pkLoose = Make("loose");
    m_kLog.clear();
    pkLoose->PostEvent(1, "on");
    EXPECT_TRUE(m_kLog.empty());
    delete pkLoose;
}

TEST_F(CVeskGameObjectTest, EventWordsThatChangeASwitch) {
    struct Case {
        bool bIsOn;
        const char* pcWord;
        bool bChanges;
    };
    // Each row gives the switch state, the event word and the expected result. Collide and off
    // change only a switch that is on, on changes only one that is off, both cases of toggle
    // change either state, and MOVETOSTART changes nothing.
    for (const Case& kCase : {Case{false, "Collide", false}, Case{true, "Collide", true}, Case{true, "off", true},
                              Case{false, "off", false}, Case{false, "on", true}, Case{true, "ON", false},
                              Case{false, "TOGGLE", true}, Case{true, "toggle", true}, Case{true, "MOVETOSTART", false}}) {
        EXPECT_EQ(CVeskGameObject::EventWordChangesSwitch(kCase.bIsOn, kCase.pcWord), kCase.bChanges)
            << kCase.bIsOn << " " << kCase.pcWord;
    }
}

TEST_F(CVeskGameObjectTest, AnObjectDestroyedOutsideALevelLeavesNoRelationBehind) {
    TestGameObject* pkOwner = Make("owner");
    TestGameObject* pkOwned = Make("owned");
    TestGameObject* pkChild = Make("child");
    pkOwned->SetOwner(pkOwner);
    pkChild->SetUpdateParent(pkOwner);
    EXPECT_TRUE(InChildList(pkOwner, pkChild));
    // Deleting the owner, which is in no level, clears the owned object's owner link and unlinks
    // the child from its child list.
    delete pkOwner;
    EXPECT_EQ(pkOwned->GetOwner(), nullptr);
    EXPECT_EQ(pkChild->GetUpdateParent(), nullptr);
    delete pkOwned;
    delete pkChild;
}
