/*
 * Tests for SgNode: how its slot array holds children, how it links to dynamic effects, and how it
 * behaves in name lookup, transforms, cloning, equality, viewer strings and scene files. Slots may
 * be empty, so the array size reported by GetArrayCount can exceed the child count reported by
 * GetChildCount. Many checks compare whole slot lists, with empty slots shown as null. Effect
 * links are kept in lists on both the node and the effect, and most effect tests check both lists.
 * The file tests write a node with SgSceneFileWriter, sometimes edit the bytes, and load them back
 * through SgStream.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

class SgNodeTest : public ::testing::Test {
protected:
    // The loader is registered before every test, so the load tests can rebuild TestShape records
    // from bytes.
    void SetUp() override { TestShape::RegisterLoader(); }
};

// The slots of a node, empty ones as null.
std::vector<SgAVObject*> Slots(const SgNode& kNode) {
    // GetArrayCount also counts empty slots, so the result keeps the hole positions that the tests
    // compare against.
    std::vector<SgAVObject*> kSlots;
    for (unsigned int i = 0; i < kNode.GetArrayCount(); ++i) kSlots.push_back(kNode.GetAt(i));
    return kSlots;
}

std::vector<SgDynamicEffect*> Effects(const SgNode& kNode) {
    // The effect list is walked from head to end, so the vector keeps list order; the tests below
    // show that the newest effect comes first.
    std::vector<SgDynamicEffect*> kEffects;
    SgTList<SgDynamicEffect*>::Position pos = kNode.GetEffectList().GetHeadPos();
    while (pos) kEffects.push_back(kNode.GetEffectList().GetNext(pos));
    return kEffects;
}

std::vector<SgNode*> AffectedNodes(const SgDynamicEffect& kEffect) {
    std::vector<SgNode*> kNodes;
    SgTList<SgNode*>::Position pos = kEffect.GetAffectedNodeList().GetHeadPos();
    while (pos) kNodes.push_back(kEffect.GetAffectedNodeList().GetNext(pos));
    return kNodes;
}

}  // namespace

TEST_F(SgNodeTest, NewNodeMarksItselfAsNodeWithChildBound) {
    SgPointer<SgNode> spNode = new SgNode;
    // A new node has fixed flag words. Clearing CHILD_BOUND_BIT alone is enough to make
    // ContributesBound false.
    EXPECT_EQ(spNode->GetFlags(), 0x0184);
    EXPECT_EQ(spNode->GetExtraFlags(), 0x00C0);
    EXPECT_EQ(spNode->GetArrayCount(), 0u);
    EXPECT_TRUE(spNode->ContributesBound());
    spNode->SetFlagBit(false, SgAVObject::CHILD_BOUND_BIT);
    EXPECT_FALSE(spNode->ContributesBound());
}

TEST_F(SgNodeTest, AttachingAChildOfAnotherNodeMovesIt) {
    SgPointer<SgNode> spOld = new SgNode;
    SgPointer<SgNode> spNew = new SgNode;
    SgPointer<TestShape> spA = new TestShape;
    SgPointer<TestShape> spB = new TestShape;
    SgPointer<TestShape> spC = new TestShape;
    spOld->AttachChild(spA);
    spOld->AttachChild(spB);
    spOld->AttachChild(spC);
    // Each of the three shapes is now held twice: once by its test pointer and once by its slot.
    EXPECT_EQ(spB->GetRefCount(), 2u);

    // From an inner slot: the slot empties, the size stays.
    spNew->AttachChild(spB);
    // B came from slot 1, so that slot becomes a hole and the size stays 3. The child count drops
    // to 2, and the reference count of 2 shows the move released the old slot's reference.
    EXPECT_EQ(Slots(*spOld), (std::vector<SgAVObject*>{spA, nullptr, spC}));
    EXPECT_EQ(spOld->GetChildCount(), 2u);
    EXPECT_EQ(spB->GetParent(), spNew);
    EXPECT_EQ(spB->GetRefCount(), 2u);

    // From the last slot: the size drops by one.
    spNew->AttachChild(spC);
    // C sat in slot 2, the last one, so the size drops from 3 to 2. The hole at slot 1 stays,
    // because only the last slot is removed.
    EXPECT_EQ(Slots(*spOld), (std::vector<SgAVObject*>{spA, nullptr}));
    EXPECT_EQ(Slots(*spNew), (std::vector<SgAVObject*>{spB, spC}));

    // Attaching a child again to its own node moves it to the end.
    spNew->AttachChild(spB);
    // B leaves slot 0 and is appended at slot 2, giving {null, C, B}. Attaching null afterwards
    // leaves the size at 3.
    EXPECT_EQ(Slots(*spNew), (std::vector<SgAVObject*>{nullptr, spC, spB}));
    spNew->AttachChild(nullptr);
    EXPECT_EQ(spNew->GetArrayCount(), 3u);
}

TEST_F(SgNodeTest, FirstAvailableFillsTheLowestHole) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<TestShape> spA = new TestShape, spB = new TestShape, spC = new TestShape, spD = new TestShape;
    spNode->AttachChild(spA);
    spNode->AttachChild(spB);
    spNode->AttachChild(spC);
    EXPECT_EQ(spNode->DetachChild(spB), spB.Get());
    EXPECT_EQ(spB->GetParent(), nullptr);

    // Passing true puts D into the lowest empty slot, slot 1; passing false appends it at slot 3
    // even though slot 1 is free.
    spNode->AttachChild(spD, true);
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spA, spD, spC}));
    spNode->DetachChild(spD);
    spNode->AttachChild(spD, false);
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spA, nullptr, spC, spD}));
    // No hole left: first-available appends too.
    spNode->AttachChild(spB, true);
    // B fills hole 1, so the new shape can only append, at slot 4. That makes 5 slots.
    spNode->AttachChild(new TestShape, true);
    EXPECT_EQ(spNode->GetArrayCount(), 5u);
    EXPECT_EQ(spNode->GetAt(1), spB.Get());
}

TEST_F(SgNodeTest, DetachingTheLastChildLowersTheSizeByOneOnly) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<TestShape> spK = new TestShape, spM = new TestShape;
    // SetAt past the end grows the array, so slot 1 becomes a hole between the two children.
    spNode->SetAt(0, spK);
    spNode->SetAt(2, spM);
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spK, nullptr, spM}));

    // Removing M from slot 2 shrinks the size from 3 to 2 and no further, so the hole at slot 1 is
    // kept.
    EXPECT_EQ(spNode->DetachChild(spM), spM.Get());
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spK, nullptr}));
    EXPECT_EQ(spNode->GetChildCount(), 1u);

    // Empty slots and slots beyond the size give null and change nothing.
    EXPECT_EQ(spNode->DetachChildAt(1), nullptr);
    EXPECT_EQ(spNode->DetachChildAt(7), nullptr);
    EXPECT_EQ(spNode->DetachChild(spM), nullptr);
    EXPECT_EQ(spNode->DetachChild(nullptr), nullptr);
    EXPECT_EQ(spNode->GetArrayCount(), 2u);
    EXPECT_EQ(spNode->DetachChildAt(0), spK.Get());
    EXPECT_EQ(spK->GetParent(), nullptr);
}

TEST_F(SgNodeTest, SetAtReplacesAndHandsTheFormerChildOver) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgNode> spOther = new SgNode;
    SgPointer<TestShape> spA = new TestShape, spB = new TestShape;

    // SetAt on an empty node grows it to 4 slots. It returns the former occupant, which is null
    // here.
    EXPECT_EQ(spNode->SetAt(3, spA), nullptr);
    EXPECT_EQ(spNode->GetArrayCount(), 4u);
    EXPECT_EQ(spA->GetParent(), spNode);

    spOther->AttachChild(spB);
    // B is taken from spOther, where it filled the only slot, so spOther shrinks to 0 slots. The
    // replaced A loses its parent and is returned.
    SgPointer<SgAVObject> spFormer = spNode->SetAt(3, spB);
    EXPECT_EQ(spFormer, spA.Get());
    EXPECT_EQ(spA->GetParent(), nullptr);
    EXPECT_EQ(spB->GetParent(), spNode);
    EXPECT_EQ(spOther->GetArrayCount(), 0u);

    // The child already in the slot stays there.
    EXPECT_EQ(spNode->SetAt(3, spB), spB.Get());
    EXPECT_EQ(spB->GetParent(), spNode);
    EXPECT_EQ(spNode->GetChildCount(), 1u);

    // Null empties the slot.
    EXPECT_EQ(spNode->SetAt(3, nullptr), spB.Get());
    EXPECT_EQ(spB->GetParent(), nullptr);
    EXPECT_EQ(spNode->GetChildCount(), 0u);
    EXPECT_EQ(spNode->GetArrayCount(), 4u);
}

TEST_F(SgNodeTest, ANodeCannotBecomeItsOwnDescendant) {
    SgPointer<SgNode> spRoot = new SgNode;
    SgPointer<SgNode> spMiddle = new SgNode;
    SgPointer<SgNode> spLeaf = new SgNode;
    spRoot->AttachChild(spMiddle);
    spMiddle->AttachChild(spLeaf);

    // Attaching an ancestor, or the node to itself, is refused with no change. SetAt returns null
    // and leaves the leaf with no slots, and the existing parent links stay as they were.
    spLeaf->AttachChild(spRoot);
    spLeaf->AttachChild(spLeaf);
    EXPECT_EQ(spLeaf->SetAt(0, spMiddle), nullptr);
    EXPECT_EQ(spLeaf->GetArrayCount(), 0u);
    EXPECT_EQ(spRoot->GetParent(), nullptr);
    EXPECT_EQ(spMiddle->GetParent(), spRoot);
}

TEST_F(SgNodeTest, DestroyingANodeReleasesItsChildren) {
    SgPointer<TestShape> spKept = new TestShape;
    SgPointer<SgNode> spNode = new SgNode;
    spNode->AttachChild(spKept);
    spNode->AttachChild(new TestShape);
    // The count is taken while both shapes and the node are live. Dropping spNode frees the node
    // and the shape only it held, 2 objects in all.
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    spNode = nullptr;
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive - 2);
    EXPECT_EQ(spKept->GetParent(), nullptr);
    // spKept survives with just the test's reference and no parent.
    EXPECT_EQ(spKept->GetRefCount(), 1u);
}

TEST_F(SgNodeTest, EffectsAreLinkedBothWays) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgNode> spOther = new SgNode;
    SgPointer<SgPointLight> spFirst = new SgPointLight;
    SgPointer<SgPointLight> spSecond = new SgPointLight;

    // AttachEffect returns true only for a new link. A duplicate or null returns false.
    EXPECT_TRUE(spNode->AttachEffect(spFirst));
    EXPECT_FALSE(spNode->AttachEffect(spFirst));
    EXPECT_FALSE(spNode->AttachEffect(nullptr));
    EXPECT_TRUE(spNode->AttachEffect(spSecond));
    // Each new effect goes to the head of the node's list, so the second effect comes first.
    EXPECT_EQ(Effects(*spNode), (std::vector<SgDynamicEffect*>{spSecond, spFirst}));
    EXPECT_EQ(AffectedNodes(*spFirst), (std::vector<SgNode*>{spNode}));
    // No references are held.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);

    // The effect side attaches the same way.
    spFirst->AttachAffectedNode(spOther);
    // The second call adds nothing. spOther goes to the head of the light's list, ahead of spNode.
    spFirst->AttachAffectedNode(spOther);
    EXPECT_EQ(AffectedNodes(*spFirst), (std::vector<SgNode*>{spOther, spNode}));
    EXPECT_EQ(Effects(*spOther), (std::vector<SgDynamicEffect*>{spFirst}));

    // Detaching removes the link from both lists. A second detach finds nothing and returns false.
    EXPECT_TRUE(spNode->DetachEffect(spFirst));
    EXPECT_FALSE(spNode->DetachEffect(spFirst));
    EXPECT_EQ(Effects(*spNode), (std::vector<SgDynamicEffect*>{spSecond}));
    EXPECT_EQ(AffectedNodes(*spFirst), (std::vector<SgNode*>{spOther}));

    spFirst->DetachAffectedNode(spOther);
    // Detaching from the effect side twice is harmless and empties both lists.
    spFirst->DetachAffectedNode(spOther);
    EXPECT_TRUE(spOther->GetEffectList().IsEmpty());
    EXPECT_TRUE(spFirst->GetAffectedNodeList().IsEmpty());

    spNode->AttachEffect(spFirst);
    // The first call unlinks every effect and returns true; with none left, the second returns
    // false.
    EXPECT_TRUE(spNode->DetachAllEffects());
    EXPECT_FALSE(spNode->DetachAllEffects());
    EXPECT_TRUE(spFirst->GetAffectedNodeList().IsEmpty());
    EXPECT_TRUE(spSecond->GetAffectedNodeList().IsEmpty());
}

TEST_F(SgNodeTest, WhicheverSideDiesFirstUnlinksTheOther) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgPointLight> spLight = new SgPointLight;
    {
        SgPointer<SgNode> spShortLived = new SgNode;
        spShortLived->AttachEffect(spLight);
        spNode->AttachEffect(spLight);
    }
    EXPECT_EQ(AffectedNodes(*spLight), (std::vector<SgNode*>{spNode}));
    // Destroying the light removes it from spNode's effect list.
    spLight = nullptr;
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());
}

TEST_F(SgNodeTest, ObjectsAreFoundByNameDepthFirst) {
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("root");
    SgNode* pkBranch = new SgNode;
    pkBranch->SetName("branch");
    TestShape* pkDeep = new TestShape("twin");
    TestShape* pkShallow = new TestShape("twin");
    // The branch goes into slot 1 and leaves hole 0. The shallow twin is then appended at slot 2,
    // after the branch.
    spRoot->SetAt(1, pkBranch);
    pkBranch->AttachChild(pkDeep);
    spRoot->AttachChild(pkShallow);

    // The search checks the node itself first. It then goes depth first through the slots in
    // order, so the twin under the branch at slot 1 is found before the one at slot 2.
    EXPECT_EQ(spRoot->GetObjectByName("root"), spRoot.Get());
    EXPECT_EQ(spRoot->GetObjectByName("twin"), pkDeep);
    EXPECT_EQ(spRoot->GetObjectByName("branch"), pkBranch);
    EXPECT_EQ(spRoot->GetObjectByName("none"), nullptr);
    // A null name finds nothing.
    EXPECT_EQ(spRoot->GetObjectByName(nullptr), nullptr);
}

TEST_F(SgNodeTest, ApplyTransformReachesTheChildrenInModelSpace) {
    SgPointer<SgNode> spNode = new SgNode;
    TestShape* pkShape = new TestShape;
    spNode->AttachChild(pkShape);
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(1.5707964f);
    spNode->SetRotate(kRotate);
    spNode->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    spNode->SetScale(2.0f);

    const SgPoint3 kMove(4.0f, 0.0f, 0.0f);
    // With false, the transform reaches the child unchanged and marked as being in parent space.
    spNode->ApplyTransform(SgMatrix3::IDENTITY, kMove, false);
    EXPECT_TRUE(pkShape->m_bAppliedInParentSpace);
    EXPECT_EQ(pkShape->m_kAppliedTranslate, kMove);

    // A pure translation by t in the parent's space is R^T t / s in the node's model space.
    spNode->ApplyTransform(SgMatrix3::IDENTITY, kMove, true);
    // With rotation R, scale 2 and a move of (4,0,0), the child gets R transposed times the move,
    // halved. Its length is therefore 2, and its rotation stays the identity.
    const SgPoint3 kExpected = kRotate.TransposeTimes(kMove) / 2.0f;
    EXPECT_NEAR(pkShape->m_kAppliedTranslate.x, kExpected.x, 1e-6f);
    EXPECT_NEAR(pkShape->m_kAppliedTranslate.y, kExpected.y, 1e-6f);
    EXPECT_NEAR(pkShape->m_kAppliedTranslate.z, kExpected.z, 1e-6f);
    EXPECT_EQ(pkShape->m_kAppliedRotate, SgMatrix3::IDENTITY);
}

TEST_F(SgNodeTest, CloneCopiesSlotsAndReattachesEffects) {
    // Exact name copying makes the clone's names match for the checks below. The mode is set back
    // before the first ASSERT, so an early return cannot leave it changed for other tests.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgNode> spScene = new SgNode;
    SgNode* pkRoot = new SgNode;
    pkRoot->SetName("root");
    spScene->AttachChild(pkRoot);
    TestShape* pkShape = new TestShape("shape", SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 2.0f));
    // The shape goes into slot 2 and the inner light into slot 0, leaving hole 1. The clone must
    // keep this layout.
    pkRoot->SetAt(2, pkShape);
    SgPointLight* pkInside = new SgPointLight;
    pkRoot->SetAt(0, pkInside);
    SgPointLight* pkOutside = new SgPointLight;
    spScene->AttachChild(pkOutside);
    // pkOutside is outside pkRoot's subtree, but pkInside is the light in slot 0.
    pkRoot->AttachEffect(pkOutside);
    pkRoot->AttachEffect(pkInside);

    SgPointer<SgNode> spClone = SgDynamicCast<SgNode>(pkRoot->Clone());
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_NONE);
    ASSERT_TRUE(spClone);
    EXPECT_TRUE(spClone->IsEqual(pkRoot));
    EXPECT_EQ(spClone->GetArrayCount(), 3u);
    EXPECT_EQ(spClone->GetAt(1), nullptr);
    EXPECT_NE(spClone->GetAt(2), pkShape);
    EXPECT_EQ(spClone->GetAt(2)->GetParent(), spClone);
    EXPECT_STREQ(spClone->GetAt(2)->GetName(), "shape");

    // The effect cloned with the subtree is the clone's; the one outside is shared.
    const std::vector<SgDynamicEffect*> kEffects = Effects(*spClone);
    ASSERT_EQ(kEffects.size(), 2u);
    // The clone links its own copy of the inner light, the one in its slot 0. pkOutside is outside
    // the cloned subtree, so the clone shares it, and the clone is added at the head of
    // pkOutside's affected list.
    EXPECT_EQ(kEffects[0], spClone->GetAt(0));
    EXPECT_EQ(kEffects[1], pkOutside);
    EXPECT_EQ(AffectedNodes(*pkOutside), (std::vector<SgNode*>{spClone, pkRoot}));
}

TEST_F(SgNodeTest, EqualityComparesSlotsBoundsAndEffects) {
    auto MakeNode = []() {
        SgNode* pkNode = new SgNode;
        pkNode->SetAt(0, new TestShape);
        pkNode->SetAt(2, new TestShape);
        return pkNode;
    };
    SgPointer<SgNode> spA = MakeNode();
    SgPointer<SgNode> spB = MakeNode();
    EXPECT_TRUE(spA->IsEqual(spB));

    // This gives {null, shape, shape} against {shape, null, shape}. The child count is the same,
    // but the layout differs, so the nodes are unequal.
    spB->DetachChildAt(0);
    spB->SetAt(1, new TestShape);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB = MakeNode();

    // The flag difference alone makes the nodes unequal.
    spB->SetFlagBit(false, SgAVObject::CHILD_BOUND_BIT);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetFlagBit(true, SgAVObject::CHILD_BOUND_BIT);

    SgPointer<SgPointLight> spLight = new SgPointLight;
    spA->AttachEffect(spLight);
    EXPECT_FALSE(spA->IsEqual(spB));
    SgPointer<SgPointLight> spOtherLight = new SgPointLight;
    spB->AttachEffect(spOtherLight);
    // Effects are compared by content, so two different default lights match until the dimmer is
    // changed.
    EXPECT_TRUE(spA->IsEqual(spB));
    spOtherLight->SetDimmer(0.5f);
    EXPECT_FALSE(spA->IsEqual(spB));
}

TEST_F(SgNodeTest, ViewerStringsListTheEffects) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgPointLight> spLight = new SgPointLight;
    spNode->AttachEffect(spLight);
    SgTArray<char*> kStrings(8, 8);
    spNode->GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    // The strings are copied first and then freed with SgDeleteViewerStrings.
    SgDeleteViewerStrings(kStrings);

    char acEffect[64];
    // The effect line prints the light's address with %p, so the expected text is built at run
    // time.
    snprintf(acEffect, sizeof acEffect, "effect[0] = %p", static_cast<void*>(spLight.Get()));
    ASSERT_GE(kLines.size(), 3u);
    // The node's own lines are the last three of the list.
    EXPECT_EQ(kLines[kLines.size() - 3], "--- SgNode ---");
    EXPECT_EQ(kLines[kLines.size() - 2], "m_bVisual = true");
    EXPECT_EQ(kLines.back(), acEffect);
}

TEST_F(SgNodeTest, CompactingMovesTheChildrenToTheFrontInTheirOrder) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<TestShape> spK = new TestShape, spM = new TestShape;
    spNode->SetAt(1, spK);
    spNode->SetAt(3, spM);
    // Setting null at slot 5 still grows the array to 6 slots, with no child there.
    spNode->SetAt(5, nullptr);
    ASSERT_EQ(spNode->GetArrayCount(), 6u);
    // Compaction moves the children forward in their order and sets the size to the child count,
    // here 2.
    spNode->CompactChildren();
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spK, spM}));
    EXPECT_EQ(spM->GetParent(), spNode);
    // Appending after the compaction lands right behind the last child.
    SgPointer<TestShape> spN = new TestShape;
    spNode->AttachChild(spN);
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spK, spM, spN}));
}

TEST_F(SgNodeTest, SavingCompactsTheChildren) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<TestShape> spK = new TestShape("K");
    SgPointer<TestShape> spM = new TestShape("M");
    spNode->SetAt(0, spK);
    spNode->SetAt(2, spM);

    // Writing compacts the live node as a side effect, so M moves from slot 2 to slot 1 and stays
    // parented.
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spNode);
    const std::string kBytes = kWriter.Write();
    EXPECT_EQ(Slots(*spNode), (std::vector<SgAVObject*>{spK, spM}));
    EXPECT_EQ(spM->GetParent(), spNode);

    // The node is object 0 and its children 1 and 2; its record ends with the child list and an
    // empty effect list.
    const std::string kTail = SgBytesU32(2) + SgBytesU32(1) + SgBytesU32(2) + SgBytesU32(0);
    EXPECT_NE(kBytes.find(kTail), std::string::npos);

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes));
    SgNode* pkLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetArrayCount(), 2u);
    // After the compacted write, M loads in slot 1.
    EXPECT_STREQ(pkLoaded->GetAt(1)->GetName(), "M");
    EXPECT_EQ(pkLoaded->GetAt(1)->GetParent(), pkLoaded);
}

TEST_F(SgNodeTest, EmptySlotsOfAFileStayEmpty) {
    // A hand-made record keeps an empty slot between its children (the writer compacts).
    SgPointer<SgNode> spNode = new SgNode;
    spNode->AttachChild(new TestShape("a"));
    spNode->AttachChild(new TestShape("b"));
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spNode);
    std::string kBytes = kWriter.Write();
    const std::string kList = SgBytesU32(2) + SgBytesU32(1) + SgBytesU32(2);
    const size_t uiAt = kBytes.find(kList);
    ASSERT_NE(uiAt, std::string::npos);
    // The list {2,1,2} becomes three entries with a middle marker. The loader should give 3 slots,
    // 2 children, a hole at slot 1, and b in slot 2.
    kBytes.replace(uiAt, kList.size(), SgBytesU32(3) + SgBytesU32(1) + SgBytesU32(0xFFFFFFFFu) + SgBytesU32(2));

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes));
    SgNode* pkLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetArrayCount(), 3u);
    EXPECT_EQ(pkLoaded->GetChildCount(), 2u);
    EXPECT_EQ(pkLoaded->GetAt(1), nullptr);
    EXPECT_STREQ(pkLoaded->GetAt(2)->GetName(), "b");
}

TEST_F(SgNodeTest, AFileWhoseTreeLoopsIsDamaged) {
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgNode> spChild = new SgNode;
    spNode->AttachChild(spChild);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spNode);
    const std::string kGood = kWriter.Write();
    // Object 0 is the node and 1 its child; the file ends with the child's child count and effect
    // count, then the top-level list. The child's empty child list becomes a link to the node.
    const size_t uiChildCount = kGood.size() - 16;
    ASSERT_EQ(kGood.substr(uiChildCount), SgBytesU32(0) + SgBytesU32(0) + SgBytesU32(1) + SgBytesU32(0));
    // The child's count of 0 becomes a count of 1 followed by id 0. That makes the node its own
    // grandchild.
    const std::string kBad = kGood.substr(0, uiChildCount) + SgBytesU32(1) + SgBytesU32(0) + kGood.substr(uiChildCount + 4);

    SgStream kGoodStream;
    EXPECT_TRUE(SgLoadSceneBytes(kGoodStream, kGood));
    SgStream kStream;
    // The loop makes the load fail, and the stream reports ERROR_DAMAGED. The unedited bytes load.
    EXPECT_FALSE(SgLoadSceneBytes(kStream, kBad));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
}
