// The update passes: full, upward, selective and rigid, over small trees of nodes and test shapes.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"

namespace SgNodeUpdateTestFile {

namespace {

// Fixture for every test here: each starts from reset scene and time-controller state, with the
// loaders of the three test classes registered.
class SgNodeUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgSceneState::ResetForTests();
        SgTimeController::ResetForTests();
        TestShape::RegisterLoader();
        TestMover::RegisterLoader();
        TestController::RegisterLoader();
    }
    // Resetting again after the test keeps scene state changed by one test from carrying into the
    // next.
    void TearDown() override { SgSceneState::ResetForTests(); }
};

// Quarter turn in radians, passed to MakeZRotation for the root of the small tree and in the
// velocity test.
constexpr float HALF_PI = 1.5707964f;

// Compares component by component with a 1e-4 tolerance, because rotated and scaled transforms
// carry float rounding; a bound compares its center the same way and then its radius.
void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-4f);
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-4f);
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-4f);
}

void ExpectBound(const SgBound& kActual, const SgBound& kExpected) {
    ExpectPoint(kActual.m_kCenter, kExpected.m_kCenter);
    EXPECT_NEAR(kActual.m_fRadius, kExpected.m_fRadius, 1e-4f);
}

// A mover that maps the application time to itself over keys 0 to 100.
TestMover* NewMover(SgObjectNET* pkTarget) {
    TestMover* pkMover = new TestMover;
    pkMover->SetLoKeyTime(0.0f);
    pkMover->SetHiKeyTime(100.0f);
    pkMover->SetTarget(pkTarget);
    return pkMover;
}

// root (at (10,0,0), turned a quarter about z, scale 2)
//   arm (at (1,0,0))
//     hand: shape at (0,1,0), model bound r 1 at the origin
//   foot: shape at (0,0,1), model bound r 0.5 at (1,0,0)
struct SmallTree {
    // The tree is built in local terms only; no world data exists until a test calls Update.
    SmallTree() {
        spRoot = new SgNode;
        spRoot->SetName("root");
        SgMatrix3 kRotate;
        kRotate.MakeZRotation(HALF_PI);
        spRoot->SetRotate(kRotate);
        spRoot->SetTranslate(SgPoint3(10.0f, 0.0f, 0.0f));
        spRoot->SetScale(2.0f);
        pkArm = new SgNode;
        pkArm->SetName("arm");
        pkArm->SetTranslate(SgPoint3(1.0f, 0.0f, 0.0f));
        spRoot->AttachChild(pkArm);
        pkHand = new TestShape("hand", SgBound(SgPoint3(), 1.0f));
        pkHand->SetTranslate(SgPoint3(0.0f, 1.0f, 0.0f));
        pkArm->AttachChild(pkHand);
        pkFoot = new TestShape("foot", SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 0.5f));
        pkFoot->SetTranslate(SgPoint3(0.0f, 0.0f, 1.0f));
        spRoot->AttachChild(pkFoot);
    }
    // Only the root is held by a smart pointer; the other members are raw pointers into the tree.
    SgPointer<SgNode> spRoot;
    SgNode* pkArm;
    TestShape* pkHand;
    TestShape* pkFoot;
};

}  // namespace

TEST_F(SgNodeUpdateTest, WorldTransformsAndBoundsOfASmallTree) {
    SmallTree kTree;
    // Time 0 runs the full downward pass; no controllers are attached in this test.
    kTree.spRoot->Update(0.0f);

    // The builders rotate the other way round: a quarter turn takes x to -y and y to x.
    ExpectPoint(kTree.pkArm->GetWorldTranslate(), SgPoint3(10.0f, -2.0f, 0.0f));
    // Scales multiply down the tree: the arm's own scale is 1, so it inherits the root's 2.
    EXPECT_EQ(kTree.pkArm->GetWorldScale(), 2.0f);
    // Worked: the hand's (0,1,0) in the arm's space turns to (1,0,0), doubles to (2,0,0) and is
    // added to the arm's (10,-2,0), giving (12,-2,0). The foot's (0,0,1) is unchanged by a turn
    // about z, so (10,0,0)+2·(0,0,1)=(10,0,2).
    ExpectPoint(kTree.pkHand->GetWorldTranslate(), SgPoint3(12.0f, -2.0f, 0.0f));
    ExpectPoint(kTree.pkFoot->GetWorldTranslate(), SgPoint3(10.0f, 0.0f, 2.0f));
    EXPECT_EQ(kTree.pkHand->GetWorldRotate(), kTree.spRoot->GetWorldRotate());

    // The world bound is the model bound put through the world transform: the hand's center lands
    // on its world translate and the radius doubles to 2; the foot's model center (1,0,0) turns to
    // (0,-1,0), doubles to (0,-2,0), lands at (10,-2,2), and its radius 0.5 becomes 1.
    ExpectBound(kTree.pkHand->GetWorldBound(), SgBound(SgPoint3(12.0f, -2.0f, 0.0f), 2.0f));
    ExpectBound(kTree.pkFoot->GetWorldBound(), SgBound(SgPoint3(10.0f, -2.0f, 2.0f), 1.0f));
    // The arm has one child; the root merges the arm's and the foot's spheres.
    ExpectBound(kTree.pkArm->GetWorldBound(), kTree.pkHand->GetWorldBound());
    SgBound kMerged = kTree.pkHand->GetWorldBound();
    kMerged.Merge(kTree.pkFoot->GetWorldBound());
    ExpectBound(kTree.spRoot->GetWorldBound(), kMerged);
    EXPECT_TRUE(kTree.spRoot->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));

    // Moving a leaf and updating only it brings its ancestors' bounds along.
    kTree.pkHand->SetTranslate(SgPoint3(0.0f, 3.0f, 0.0f));
    // Update on a leaf recomputes that leaf and then walks up through its parents' bounds: (0,3,0)
    // turns to (3,0,0), doubles to (6,0,0) and lands at (16,-2,0), so the arm's sphere follows.
    kTree.pkHand->Update(0.0f);
    ExpectBound(kTree.pkArm->GetWorldBound(), SgBound(SgPoint3(16.0f, -2.0f, 0.0f), 2.0f));
    kMerged = kTree.pkHand->GetWorldBound();
    kMerged.Merge(kTree.pkFoot->GetWorldBound());
    ExpectBound(kTree.spRoot->GetWorldBound(), kMerged);
}

// Neither the arm's mover nor the alpha property's controller may run unless Update gets a real
// time with controllers enabled; UpdateControllers runs them without recomputing world data.
TEST_F(SgNodeUpdateTest, ControllersRunOnlyWithATime) {
    SmallTree kTree;
    TestMover* pkMover = NewMover(kTree.pkArm);
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    kTree.pkHand->AttachProperty(pkAlpha);
    TestController* pkPropertyController = new TestController;
    pkPropertyController->SetLoKeyTime(0.0f);
    pkPropertyController->SetHiKeyTime(100.0f);
    pkPropertyController->SetTarget(pkAlpha);
    // Targeting the controller at the property is enough for the shape to report property
    // controllers, though the shape has no controller of its own.
    EXPECT_TRUE(kTree.pkHand->HasPropertyControllers());

    // Both calls skip controllers, one by the sentinel time and the other by the false second
    // argument; world data still comes out as in the first test.
    kTree.spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    kTree.spRoot->Update(3.0f, false);
    EXPECT_EQ(pkMover->m_iUpdates, 0);
    EXPECT_TRUE(pkPropertyController->m_kApplied.empty());
    ExpectPoint(kTree.pkHand->GetWorldTranslate(), SgPoint3(12.0f, -2.0f, 0.0f));

    // The numbers fit a mover that sets the arm's translate to (t,0,0): at t=3 the arm lands at
    // (10,0,0)+2·(0,-3,0)=(10,-6,0) and the hand at (12,-6,0).
    kTree.spRoot->Update(3.0f);
    EXPECT_EQ(pkMover->m_iUpdates, 1);
    EXPECT_EQ(pkPropertyController->m_kApplied, std::vector<float>{3.0f});
    ExpectPoint(kTree.pkHand->GetWorldTranslate(), SgPoint3(12.0f, -6.0f, 0.0f));

    // UpdateControllers also does nothing for the sentinel time.
    kTree.spRoot->UpdateControllers(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(pkMover->m_iUpdates, 1);
    kTree.spRoot->UpdateControllers(4.0f);
    EXPECT_EQ(pkMover->m_iUpdates, 2);
    EXPECT_EQ(pkPropertyController->m_kApplied, (std::vector<float>{3.0f, 4.0f}));
    // Only the local translate is checked, since UpdateControllers changes it without a world
    // pass.
    EXPECT_EQ(kTree.pkArm->GetTranslate(), SgPoint3(4.0f, 0.0f, 0.0f));
}

// Decides which children feed a node's world bound: invisible shapes, nodes with nothing to give
// and empty slots are skipped, and a node that gets nothing keeps its previous bound.
TEST_F(SgNodeUpdateTest, OnlyContributingChildrenMakeTheBound) {
    SgPointer<SgNode> spTop = new SgNode;
    SgNode* pkNode = new SgNode;
    spTop->AttachChild(pkNode);
    TestShape* pkA = new TestShape("A", SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 1.0f));
    SgNode* pkB = new SgNode;
    TestShape* pkHidden = new TestShape("hidden", SgBound(SgPoint3(50.0f, 0.0f, 0.0f), 5.0f));
    pkHidden->SetExtraFlagBit(false, SgAVObject::VISUAL_BIT);
    pkB->AttachChild(pkHidden);
    // Slot 1 stays empty, so the bound pass has to pass over a null child.
    pkNode->SetAt(0, pkA);
    pkNode->SetAt(2, pkB);
    TestShape* pkOther = new TestShape("other", SgBound(SgPoint3(-1.0f, 0.0f, 0.0f), 1.0f));
    spTop->AttachChild(pkOther);

    spTop->Update(0.0f);
    // B's only child adds nothing, so B does not either.
    EXPECT_FALSE(pkB->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));
    EXPECT_FALSE(pkB->ContributesBound());
    ExpectBound(pkNode->GetWorldBound(), SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 1.0f));
    EXPECT_TRUE(pkNode->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));
    // The top merges A's sphere around (1,0,0), radius 1, with the other shape's around (-1,0,0),
    // radius 1, giving the origin and radius 2.
    ExpectBound(spTop->GetWorldBound(), SgBound(SgPoint3(), 2.0f));

    // With every child invisible the node keeps its old bound and its parent ignores it.
    pkA->SetExtraFlagBit(false, SgAVObject::VISUAL_BIT);
    // Moving A shows it is really skipped: had it counted, the node's bound would have followed it
    // to (100,0,0).
    pkA->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    spTop->Update(0.0f);
    EXPECT_FALSE(pkNode->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));
    ExpectBound(pkNode->GetWorldBound(), SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 1.0f));
    // The top's bound is the other shape's alone, so a node without the child-bound bit is left
    // out of its parent's merge.
    ExpectBound(spTop->GetWorldBound(), pkOther->GetWorldBound());

    // A node without child slots clears the bit too.
    SgPointer<SgNode> spEmpty = new SgNode;
    spEmpty->Update(0.0f);
    EXPECT_FALSE(spEmpty->ContributesBound());
}

// FIXED_BOUND_BIT keeps a node's world bound through the downward pass while its children still
// update, but Update called from a child below moves that bound with the node's world transform.
TEST_F(SgNodeUpdateTest, AFixedBoundMovesOnlyWithTheUpwardPass) {
    SgPointer<SgNode> spRoot = new SgNode;
    SgNode* pkFixed = new SgNode;
    spRoot->AttachChild(pkFixed);
    TestShape* pkShape = new TestShape("s", SgBound(SgPoint3(), 1.0f));
    pkFixed->AttachChild(pkShape);
    spRoot->Update(0.0f);
    const SgBound kSet(SgPoint3(0.0f, 5.0f, 0.0f), 20.0f);
    // The bound is set after a first Update so the world transforms exist; it is far larger than
    // the child's own sphere.
    pkFixed->SetWorldBound(kSet);
    pkFixed->SetExtraFlagBit(true, SgAVObject::FIXED_BOUND_BIT);

    // Downward: the children update, the bound stays, the bit says a child would add one.
    pkShape->SetTranslate(SgPoint3(3.0f, 0.0f, 0.0f));
    pkFixed->SetTranslate(SgPoint3(1.0f, 0.0f, 0.0f));
    spRoot->Update(0.0f);
    ExpectBound(pkFixed->GetWorldBound(), kSet);
    // The child's world translate is (1,0,0)+(3,0,0), so the downward pass reached it through the
    // fixed node.
    ExpectPoint(pkShape->GetWorldTranslate(), SgPoint3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pkFixed->GetFlagBit(SgAVObject::CHILD_BOUND_BIT));
    // The root merges the fixed node's set bound, not the child's sphere.
    ExpectBound(spRoot->GetWorldBound(), kSet);

    // Upward from a child: the node's world data is brought up to date and the bound follows it.
    pkFixed->SetTranslate(SgPoint3(1.0f, 7.0f, 0.0f));
    pkShape->Update(0.0f);
    // Worked: the node's world translate went from (1,0,0) to (1,7,0), and the set center (0,5,0)
    // moved by the same (0,7,0) to (0,12,0); the radius 20 is kept because the scale stays 1.
    ExpectBound(pkFixed->GetWorldBound(), SgBound(SgPoint3(0.0f, 12.0f, 0.0f), 20.0f));
    ExpectPoint(pkFixed->GetWorldTranslate(), SgPoint3(1.0f, 7.0f, 0.0f));
}

TEST_F(SgNodeUpdateTest, TheNoDescentBitLeavesTheChildrenAlone) {
    SmallTree kTree;
    kTree.spRoot->Update(0.0f);
    // With this bit set, Update recomputes the node's own world data but does not walk its
    // children.
    kTree.spRoot->SetExtraFlagBit(true, SgAVObject::NO_DESCENT_BIT);
    kTree.spRoot->SetTranslate(SgPoint3(0.0f, 0.0f, 0.0f));
    kTree.spRoot->Update(0.0f);
    ExpectPoint(kTree.spRoot->GetWorldTranslate(), SgPoint3());
    // The foot keeps the world translate computed under the root's old position.
    ExpectPoint(kTree.pkFoot->GetWorldTranslate(), SgPoint3(10.0f, 0.0f, 2.0f));
}

// Without propagation a child's world velocity is left as it is; after
// SetVelocityPropagation(true) it becomes the parent's world velocity plus the child's velocity
// turned by the parent's rotation.
TEST_F(SgNodeUpdateTest, WorldVelocitiesFollowTheParentsOnlyWhenPropagated) {
    SgPointer<SgNode> spRoot = new SgNode;
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(HALF_PI);
    spRoot->SetRotate(kRotate);
    spRoot->SetVelocity(SgPoint3(1.0f, 0.0f, 0.0f));
    TestShape* pkChild = new TestShape;
    pkChild->SetVelocity(SgPoint3(0.0f, 2.0f, 0.0f));
    spRoot->AttachChild(pkChild);

    spRoot->Update(0.0f);
    // The root has no parent, so its world velocity equals its own velocity even without
    // propagation.
    EXPECT_EQ(spRoot->GetWorldVelocity(), SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkChild->GetWorldVelocity(), SgPoint3());
    pkChild->SetWorldVelocity(SgPoint3(5.0f, 5.0f, 5.0f));
    spRoot->Update(0.0f);
    // A value set by hand survives a later Update while propagation is off.
    EXPECT_EQ(pkChild->GetWorldVelocity(), SgPoint3(5.0f, 5.0f, 5.0f));

    SgAVObject::SetVelocityPropagation(true);
    spRoot->Update(0.0f);
    // Worked: the child's (0,2,0) turned a quarter about z becomes (2,0,0); adding the root's
    // (1,0,0) gives (3,0,0).
    ExpectPoint(pkChild->GetWorldVelocity(), SgPoint3(3.0f, 0.0f, 0.0f));
}

// SetSelectiveUpdateFlags takes two in/out bools and whether a parent moves; it rewrites the
// object's flag bits and reports whether it needs selective updates and whether it is rigid.
TEST_F(SgNodeUpdateTest, SelectiveFlagsOfALeafWithoutControllers) {
    SgPointer<TestShape> spShape = new TestShape;
    // The value set here is overwritten rather than merged: 0x0070 comes back as 0x0080.
    spShape->SetFlags(0x0070);
    bool bSelective = true;
    bool bRigid = false;
    spShape->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    // bSelective went in true and comes out false, so it is a plain output, not an accumulated
    // value.
    EXPECT_FALSE(bSelective);
    EXPECT_TRUE(bRigid);
    EXPECT_EQ(spShape->GetFlags(), 0x0080);

    // A moving parent makes it take part with its transforms.
    spShape->SetSelectiveUpdateFlags(bSelective, true, bRigid);
    // Same shape, with only the parent-moving argument changed: the leaf now needs selective
    // updates.
    EXPECT_TRUE(bSelective);
    EXPECT_TRUE(bRigid);
    EXPECT_EQ(spShape->GetFlags(), 0x00B0);
}

// The same call made at the top sets every node's bits from its subtree and what it inherits, and
// reports for the whole tree.
TEST_F(SgNodeUpdateTest, SelectiveFlagsOfATree) {
    // top
    //   still: node with a still shape          -> not selective
    //   moving: node with a mover
    //     leaf: shape                           -> selective with transforms
    //   glowing: shape with a property controller
    SgPointer<SgNode> spTop = new SgNode;
    SgNode* pkStill = new SgNode;
    pkStill->AttachChild(new TestShape);
    SgNode* pkMoving = new SgNode;
    // The mover's pointer is dropped; its targeting of the node is what shapes the flags.
    NewMover(pkMoving);
    TestShape* pkLeaf = new TestShape;
    pkMoving->AttachChild(pkLeaf);
    TestShape* pkGlowing = new TestShape;
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    pkGlowing->AttachProperty(pkAlpha);
    (new TestController)->SetTarget(pkAlpha);
    spTop->AttachChild(pkStill);
    spTop->AttachChild(pkMoving);
    spTop->AttachChild(pkGlowing);

    bool bSelective = false;
    bool bRigid = true;
    // The top is reported selective because a subtree below it carries a controller.
    spTop->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    EXPECT_TRUE(bSelective);
    // The moving node's own bit says its subtree is rigid; its parent is not.
    EXPECT_FALSE(bRigid);
    // The still branch gets the bits a bare leaf got with no moving parent, and the moving node
    // the bits its leaf gets.
    EXPECT_EQ(pkStill->GetFlags() & 0xF0, 0x80);
    EXPECT_EQ(pkMoving->GetFlags() & 0xF0, 0xB0);
    EXPECT_EQ(pkLeaf->GetFlags() & 0xF0, 0xB0);
    EXPECT_EQ(pkGlowing->GetFlags() & 0xF0, 0xD0);
    EXPECT_EQ(spTop->GetFlags() & 0xF0, 0x10);
}

// Checks that the selective pass lands every world translate and bound where the full Update puts
// them.
TEST_F(SgNodeUpdateTest, SelectiveUpdatesMatchTheFullUpdate) {
    // Two copies of one tree: a mover on the arm; one copy gets full updates, the other the
    // selective pass after its flags and model bounds are computed.
    auto MakeTree = []() {
        SmallTree* pkTree = new SmallTree;
        NewMover(pkTree->pkArm);
        SgNode* pkRigid = new SgNode;
        pkRigid->SetTranslate(SgPoint3(0.0f, 0.0f, 4.0f));
        pkRigid->AttachChild(new TestShape("r1", SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 1.0f)));
        pkRigid->AttachChild(new TestShape("r2", SgBound(SgPoint3(-1.0f, 0.0f, 0.0f), 2.0f)));
        pkTree->pkArm->AttachChild(pkRigid);
        return pkTree;
    };
    SmallTree* pkFull = MakeTree();
    SmallTree* pkSelective = MakeTree();
    // Both copies get one full Update first, so the world transforms exist before the selective
    // copy's flags and model bounds are computed from them.
    pkFull->spRoot->Update(1.0f);
    pkSelective->spRoot->Update(1.0f);
    bool bSelective = false;
    bool bRigid = true;
    pkSelective->spRoot->SetSelectiveUpdateFlags(bSelective, false, bRigid);
    pkSelective->spRoot->UpdateModelBound();
    // Slot 1 because the hand was attached to the arm first; the rigid node has no name, so it is
    // found by slot.
    SgNode* pkRigid = SgDynamicCast<SgNode>(pkSelective->pkArm->GetAt(1));
    ASSERT_TRUE(pkRigid);
    // The rigid node sits under the moving arm and holds two still shapes, so it gets both bits.
    EXPECT_TRUE(pkRigid->GetFlagBit(SgAVObject::SELECTIVE_RIGID_BIT));
    EXPECT_TRUE(pkRigid->GetFlagBit(SgAVObject::SELECTIVE_UPDATE_BIT));
    // The model bound is the world bound in the node's own space.
    SgBound kBack;
    kBack.Transform(pkRigid->GetModelBound(), pkRigid->GetWorldTransform());
    ExpectBound(kBack, pkRigid->GetWorldBound());

    for (float fTime : {2.0f, 5.0f}) {
        pkFull->spRoot->Update(fTime);
        // The selective copy never gets another full Update; only the selected objects are
        // recomputed at each time.
        pkSelective->spRoot->UpdateSelectedDownwardPass(fTime);
        for (const char* pcName : {"root", "arm", "hand", "foot", "r1", "r2"}) {
            SCOPED_TRACE(pcName);
            const SgAVObject* pkA = pkFull->spRoot->GetObjectByName(pcName);
            const SgAVObject* pkB = pkSelective->spRoot->GetObjectByName(pcName);
            ExpectPoint(pkB->GetWorldTranslate(), pkA->GetWorldTranslate());
            ExpectBound(pkB->GetWorldBound(), pkA->GetWorldBound());
        }
        // The unnamed rigid node is compared directly, since the name loop cannot find it.
        ExpectBound(pkRigid->GetWorldBound(), SgDynamicCast<SgNode>(pkFull->pkArm->GetAt(1))->GetWorldBound());
    }
    // Each SmallTree was made with new in the lambda; deleting it drops its root pointer.
    delete pkFull;
    delete pkSelective;
}

// Files older than SELECTIVE_UPDATE_VERSION have their selective bits computed after loading;
// newer files keep the bits as written.
TEST_F(SgNodeUpdateTest, OldFilesGetTheirSelectiveFlagsAfterLoading) {
    for (unsigned int uiVersion : {SgMakeVersion(4, 0, 0, 2), SgMakeVersion(4, 1, 0, 12)}) {
        SCOPED_TRACE(uiVersion);
        SgPointer<SgNode> spRoot = new SgNode;
        SgNode* pkMoving = new SgNode;
        NewMover(pkMoving);
        spRoot->AttachChild(pkMoving);
        pkMoving->AttachChild(new TestShape);
        // The tree is written at the given version and read back from the bytes, so the flags
        // checked come from the loader, not from the objects in memory.
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spRoot);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write()));
        SgNode* pkLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_TRUE(pkLoaded);
        SgAVObject* pkLeaf = SgDynamicCast<SgNode>(pkLoaded->GetAt(0))->GetAt(0);
        // The values expected for older files match the tree test: a top over a moving node, and a
        // leaf under a mover.
        if (uiVersion < SgStream::SELECTIVE_UPDATE_VERSION) {
            EXPECT_EQ(pkLoaded->GetFlags() & 0xF0, 0x10);
            EXPECT_EQ(pkLeaf->GetFlags() & 0xF0, 0xB0);
        } else {
            // Newer files carry the bits as saved: a new object's.
            EXPECT_EQ(pkLoaded->GetFlags() & 0xF0, 0x80);
            EXPECT_EQ(pkLeaf->GetFlags() & 0xF0, 0x80);
        }
    }
}

}  // namespace SgNodeUpdateTestFile
