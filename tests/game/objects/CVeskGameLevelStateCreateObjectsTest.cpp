/*
 * Drives CVeskGameLevelStateCreateObjects over scene trees built from nodes that carry ini text. A
 * first update collects the typed nodes, later updates create their objects at most ten per frame,
 * and a final update finishes creation for the level. The tests check which nodes get objects, who
 * owns them, the order a creation list imposes, the once-only finish, and the all-at-once path
 * that leaves the finish to the caller. They also cover the node info and RemoveGraphics helpers,
 * and each object type writes into a shared TestLog whose lines the tests compare.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskGameLevelStateCreateObjects.h"
#include "game/objects/CVeskGameObjectDummyType.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// Ini texts for nodes: a Test or Physics type, and the Open forms that also ask for the node's
// children to be processed.
constexpr const char* kTyped = "[General]\r\nType=Test\r\n";
constexpr const char* kTypedOpen = "[General]\r\nType=Test\r\nProcessChildren=1\r\n";
constexpr const char* kPhysics = "[General]\r\nType=Physics\r\n";
constexpr const char* kPhysicsOpen = "[General]\r\nType=Physics\r\nProcessChildren=1\r\n";

class CVeskGameLevelStateCreateObjectsTest : public ::testing::Test {
protected:
    // Some tests create the global physics options; destroying them here means each test starts
    // without them.
    void TearDown() override { CPhysicalGlobalOptions::Destroy(); }

    void Load(SgNode* pkTree) {
        // Only the tree as read back from a scene file is used; an empty result fails the test
        // before anything is set as the scene root.
        SgPointer<SgNode> spRoot = ThroughSceneFile(pkTree);
        ASSERT_TRUE(spRoot);
        SetSceneRoot(*m_spLevel, spRoot);
    }
    // Steps the creation state until it finishes; returns the frames it spent creating.
    int RunCreation(CVeskGameLevelStateCreateObjects& kState) {
        int iCreateFrames = 0;
        // The 100-frame cap ends the loop if the state never finishes, so the test cannot hang.
        for (int iFrame = 0; iFrame < 100 && !kState.IsFinished(); ++iFrame) {
            // The phase is read before the update, so a frame counts as a creation frame when it
            // starts in PHASE_CREATE.
            if (kState.GetNumber() == CVeskGameLevelStateCreateObjects::PHASE_CREATE) ++iCreateFrames;
            kState.Update(FrameInfo(nullptr));
        }
        return iCreateFrames;
    }
    TestGameObject* Object(const char* pcName) {
        SgAVObject* pkNode = m_spLevel->GetScene()->GetRoot()->GetObjectByName(pcName);
        return static_cast<TestGameObject*>(CVeskGameObject::FromNode(pkNode));
    }
    // Collects the node names from log lines that start with "create "; rfind at position 0 is a
    // prefix test and substr(7) drops that prefix.
    std::vector<std::string> Created() const {
        std::vector<std::string> kCreated;
        for (const std::string& kLine : m_kLog)
            if (kLine.rfind("create ", 0) == 0) kCreated.push_back(kLine.substr(7));
        return kCreated;
    }

    TestLog m_kLog;
    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    TestGameObjectType* m_pkType = new TestGameObjectType("Test", &m_kLog);
    TestGameObjectType* m_pkPhysicsType = new TestGameObjectType("Physics", &m_kLog);
    // Members start in declaration order, so the log, the level and both types exist before this
    // line registers the types; a test can assert the result.
    bool m_bRegistered = m_spLevel->RegisterObjectType(m_pkType) && m_spLevel->RegisterObjectType(m_pkPhysicsType);
};

}  // namespace

// closed has no ProcessChildren, so hidden gets no object, while open lets its descendants through
// past the untyped between. stray names an unknown type, gets only a message, and does not stop
// below from being created.
TEST_F(CVeskGameLevelStateCreateObjectsTest, ATypedNodeHidesItsDescendantsUnlessItProcessesChildren) {
    ASSERT_TRUE(m_bRegistered);
    Load(MakeNode("root", nullptr,
                  {MakeNode("closed", kTyped, {MakeNode("hidden", kTyped)}),
                   MakeNode("open", kTypedOpen, {MakeNode("between", "[General]\r\nName=x\r\n", {MakeNode("inner", kTyped)})}),
                   MakeNode("stray", "[General]\r\nType=Nothing\r\n", {MakeNode("below", kTyped)})}));
    CVeskRCPtr<CVeskGameLevelStateCreateObjects> spState = new CVeskGameLevelStateCreateObjects(m_spLevel.Get());
    RunCreation(*spState);

    // Objects are created in tree order, parent before child.
    EXPECT_EQ(Created(), (std::vector<std::string>{"closed", "open", "inner", "below"}));
    ASSERT_EQ(spState->GetMessageCount(), 1);
    EXPECT_STREQ(spState->GetMessage(0).GetText(), "Node 'stray' references unknown gameobjecttype 'Nothing'");

    // The untyped node between passes the outer item on: the inner object is owned by the outer.
    TestGameObject* pkOpen = Object("open");
    TestGameObject* pkInner = Object("inner");
    ASSERT_TRUE(pkOpen && pkInner);
    EXPECT_EQ(pkInner->GetOwner(), pkOpen);
    EXPECT_EQ(pkInner->GetOwnerLink(), pkOpen);
    // below has no owner because stray, with no known type, made no object that could own it.
    EXPECT_EQ(Object("closed")->GetOwner(), nullptr);
    EXPECT_EQ(Object("below")->GetOwner(), nullptr);

    m_kLog.clear();
    // An event posted to an owner reaches the owner first and then the object it owns.
    pkOpen->PostEvent(0, "toggle");
    EXPECT_EQ(m_kLog, (TestLog{"open:event toggle", "inner:event toggle"}));

    // Removing the outer object removes what was created below it.
    pkOpen->MarkForRemoval();
    m_spLevel->Update(FrameInfo(m_spLevel.Get()));
    // Two objects are destroyed: the owner and the one it owns.
    EXPECT_EQ(m_pkType->GetDestroyedCount(), 2);
    EXPECT_EQ(Object("inner"), nullptr);
}

// As the cases show, creation frames come to n / 10 + 1 in integer division. 25 nodes take batches
// of 10, 10 and 5, and the frame that makes fewer than ten ends the phase. 10 nodes need a second
// frame that finds nothing left, and 0 nodes still spend one frame.
TEST_F(CVeskGameLevelStateCreateObjectsTest, TenObjectsAreCreatedPerFrame) {
    struct Case {
        int iNodes;
        int iCreateFrames;
    };
    for (const Case& kCase : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{20, 3}, Case{25, 3}}) {
        TestLog kLog;
        CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
        spLevel->RegisterObjectType(new TestGameObjectType("Test", &kLog));
        SgPointer<SgNode> spTree = MakeNode("root");
        for (int i = 0; i < kCase.iNodes; ++i) {
            char acName[16];
            snprintf(acName, sizeof acName, "n%d", i);
            spTree->AttachChild(MakeNode(acName, kTyped));
        }
        SetSceneRoot(*spLevel, ThroughSceneFile(spTree));

        CVeskRCPtr<CVeskGameLevelStateCreateObjects> spState = new CVeskGameLevelStateCreateObjects(spLevel.Get());
        // A new state starts by collecting, and its first update counts the typed nodes.
        EXPECT_EQ(spState->GetNumber(), CVeskGameLevelStateCreateObjects::PHASE_COLLECT);
        spState->Update(FrameInfo(nullptr));
        EXPECT_EQ(spState->GetTotalCount(), kCase.iNodes);
        int iCreateFrames = 0;
        while (spState->GetNumber() == CVeskGameLevelStateCreateObjects::PHASE_CREATE) {
            const int iBefore = spLevel->GetObjectCount();
            spState->Update(FrameInfo(nullptr));
            EXPECT_LE(spLevel->GetObjectCount() - iBefore, 10);
            ++iCreateFrames;
        }
        EXPECT_EQ(iCreateFrames, kCase.iCreateFrames) << kCase.iNodes;
        // Having every object is not enough: the level reports its objects created only after the
        // next update finishes the state.
        EXPECT_FALSE(spLevel->AreObjectsCreated());
        spState->Update(FrameInfo(nullptr));
        EXPECT_TRUE(spState->IsFinished());
        EXPECT_TRUE(spLevel->AreObjectsCreated());
        EXPECT_EQ(spLevel->GetObjectCount(), kCase.iNodes);
    }
}

TEST_F(CVeskGameLevelStateCreateObjectsTest, TheCreationOrderMovesTopLevelItemsWithTheirDescendants) {
    Load(MakeNode("root", nullptr,
                  {MakeNode("first", kTypedOpen, {MakeNode("nestedPhysics", kPhysics)}), MakeNode("second", kTyped),
                   MakeNode("physics", kPhysicsOpen, {MakeNode("physicsChild", kTyped)}), MakeNode("last", kTyped)}));
    CVeskRCPtr<CVeskGameLevelStateCreateObjects> spState = new CVeskGameLevelStateCreateObjects(m_spLevel.Get());
    // Only top-level items whose type is listed, matched without case, move to the front, each
    // with its descendants. nestedPhysics stays under first, and the rest keep tree order.
    CVeskArray<VeskString> kOrder;
    kOrder.Add("PHYSICS");
    spState->SetCreationOrder(kOrder);
    RunCreation(*spState);
    EXPECT_EQ(Created(),
              (std::vector<std::string>{"physics", "physicsChild", "first", "nestedPhysics", "second", "last"}));
    EXPECT_EQ(Object("physicsChild")->GetOwner(), Object("physics"));
    EXPECT_EQ(Object("nestedPhysics")->GetOwner(), Object("first"));
}

// The finish calls each object's created hook once and hands the type an info with the level and,
// in its reserved slot, the state itself.
TEST_F(CVeskGameLevelStateCreateObjectsTest, TheFinishTellsTypesAndObjectsOnce) {
    Load(MakeNode("root", nullptr, {MakeNode("a", kTyped), MakeNode("b", kTyped)}));
    CVeskRCPtr<CVeskGameLevelStateCreateObjects> spState = new CVeskGameLevelStateCreateObjects(m_spLevel.Get());
    RunCreation(*spState);
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "a:created"), 1);
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "b:created"), 1);
    EXPECT_EQ(m_pkType->m_kCreatedInfo.m_pkLevel, m_spLevel.Get());
    EXPECT_EQ(m_pkType->m_kCreatedInfo.m_pvReserved, spState.Get());
}

// CreateAllNow makes outer and inner in one call and empties the item list. The Marker node, whose
// dummy type makes no object, and the PhysicsRoot node both leave the scene. The level is not
// marked created until the caller runs FinishObjectCreation.
TEST_F(CVeskGameLevelStateCreateObjectsTest, CreatingAllAtOnceLeavesTheFinishToTheOwner) {
    Load(MakeNode("root", nullptr,
                  {MakeNode("outer", kTypedOpen, {MakeNode("inner", kTyped)}),
                   MakeNode("marker", "[General]\r\nType=Marker\r\n"), MakeNode("PhysicsRoot")}));
    // The Marker type is registered after the tree is loaded but before creation reads the tree.
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectDummyType("Marker")));
    CVeskRCPtr<CVeskGameLevelStateCreateObjects> spState = new CVeskGameLevelStateCreateObjects(m_spLevel.Get());
    spState->CreateAllNow(FrameInfo(m_spLevel.Get()));
    EXPECT_EQ(spState->GetItemCount(), 0);
    EXPECT_EQ(m_spLevel->GetObjectCount(), 2);
    EXPECT_EQ(Object("inner")->GetOwner(), Object("outer"));
    SgNode* pkRoot = m_spLevel->GetScene()->GetRoot();
    EXPECT_EQ(pkRoot->GetObjectByName("marker"), nullptr);
    EXPECT_EQ(pkRoot->GetObjectByName("PhysicsRoot"), nullptr);
    EXPECT_FALSE(m_spLevel->AreObjectsCreated());

    m_spLevel->FinishObjectCreation(FrameInfo(m_spLevel.Get()));
    EXPECT_TRUE(m_spLevel->AreObjectsCreated());
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "inner:created"), 1);
}

// Each case pairs an ini text with the shadow-receiver and visibility flags CVeskGameLevelNodeInfo
// must derive, and Occluder=1 and Invisible=1 each set the visibility flag. None of these texts
// has a Type key, so no type is found, yet each one yields an ini.
TEST_F(CVeskGameLevelStateCreateObjectsTest, NodeInfoReadsTheVisibilityAndShadowKeys) {
    constexpr const char* kFloor =
        "[PHYSICS]\r\nActive=1\r\nRemoveGraphics=1\r\nfeed=triangles\r\ntype=floor\r\n";
    struct Case {
        const char* pcText;
        bool bShadowReceiver;
        bool bVisibilityFlag;
    };
    const Case kCases[] = {
        {"[Viz]\r\nIsShadowReceiver=1\r\n", false, false},
        {"[Viz]\r\nIsShadowReceiver=1\r\n[PHYSICS]\r\nActive=0\r\n", true, false},
        {kFloor, true, false},
        {"[Viz]\r\nIsShadowReceiver=0\r\nOccluder=1\r\n[PHYSICS]\r\nActive=1\r\nRemoveGraphics=1\r\nfeed=triangles\r\ntype=floor\r\n",
         false, true},
        {"[Viz]\r\nIsShadowReceiver=7\r\n[PHYSICS]\r\nActive=1\r\nRemoveGraphics=1\r\nfeed=triangles\r\ntype=floor\r\nIsDrivable=0\r\n",
         false, false},
        {"[Viz]\r\nInvisible=1\r\n", false, true},
    };
    for (const Case& kCase : kCases) {
        SgPointer<SgNode> spNode = ThroughSceneFile(MakeNode("node", kCase.pcText));
        CVeskGameLevelNodeInfo kInfo(spNode, m_spLevel.Get());
        EXPECT_EQ(kInfo.IsShadowReceiver(), kCase.bShadowReceiver) << kCase.pcText;
        EXPECT_EQ(kInfo.HasVisibilityFlag(), kCase.bVisibilityFlag) << kCase.pcText;
        EXPECT_NE(kInfo.GetIni(), nullptr);
        EXPECT_EQ(kInfo.GetType(), nullptr);
    }

    // A Type key resolves to the registered type of that name. A node built without ini text has
    // no ini and does not count as pure geometry.
    SgPointer<SgNode> spTyped = ThroughSceneFile(MakeNode("typed", kTyped));
    CVeskGameLevelNodeInfo kTypedInfo(spTyped, m_spLevel.Get());
    EXPECT_EQ(kTypedInfo.GetType(), m_pkType);
    CVeskGameLevelNodeInfo kBare(MakeNode("bare"), m_spLevel.Get());
    EXPECT_EQ(kBare.GetIni(), nullptr);
    EXPECT_FALSE(kBare.IsPureGeometry());
}

// RemoveGraphics takes nodes that say RemoveGraphics=1 out of the tree, together with their
// children, and returns whether the node passed in was itself removed. The second argument decides
// what happens to nodes without the key.
TEST_F(CVeskGameLevelStateCreateObjectsTest, RemoveGraphicsTakesMarkedNodesOutOfTheScene) {
    SgPointer<SgNode> spTree = ThroughSceneFile(MakeNode(
        "root", nullptr,
        {MakeNode("collision", "[Physics]\r\nRemoveGraphics=1\r\n", {MakeNode("under")}),
         MakeNode("visible", "[Physics]\r\nRemoveGraphics=0\r\n", {MakeNode("plain")})}));
    ASSERT_TRUE(spTree);
    EXPECT_FALSE(RemoveGraphics(spTree, false));
    EXPECT_EQ(spTree->GetObjectByName("collision"), nullptr);
    EXPECT_NE(spTree->GetObjectByName("plain"), nullptr);

    // By default every node without the key goes; a node that says 0 stays and is looked into.
    EXPECT_FALSE(RemoveGraphics(spTree->GetObjectByName("visible"), true));
    EXPECT_EQ(spTree->GetObjectByName("plain"), nullptr);
    EXPECT_NE(spTree->GetObjectByName("visible"), nullptr);

    SgPointer<SgNode> spParent = MakeNode("parent");
    SgPointer<SgNode> spRoot = MakeNode("root", "[Physics]\r\nRemoveGraphics=1\r\n", {MakeNode("child")});
    spParent->AttachChild(spRoot);
    // Here the node passed in has the key, so it is detached from its parent and the call returns
    // true.
    EXPECT_TRUE(RemoveGraphics(spRoot, false));
    EXPECT_EQ(spRoot->GetParent(), nullptr);
    EXPECT_EQ(spParent->GetChildCount(), 0u);
}
