/*
 * Tests SgDynamicEffect itself: creation-order numbering from the global scene counter, default
 * flags, and exclusion from the parent's bound. It also checks cleanup when an effect dies: the
 * destructor detaches it from every affected node and removes it from the effect states cached on
 * shapes below them. RemoveFromEffectStates is exercised directly, including its rule of skipping
 * the state passed in as the parent's. A last test writes a scene in an old version that carries
 * the light's affected-node list and checks how loading rebuilds the links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgDynamicEffectTestFile {

namespace {

// The same test effect as in the state tests, kept inside this file's own namespace so the two
// definitions cannot collide at link time.
class TestTextureEffect : public SgDynamicEffect {
    SG_DECLARE_RTTI
public:
    explicit TestTextureEffect(int iMode) : SgDynamicEffect(TEXTURE_EFFECT), m_iMode(iMode) {}
    int GetTextureMode() const override { return m_iMode; }
    int m_iMode;
};
SG_IMPLEMENT_RTTI(TestTextureEffect, SgDynamicEffect);

class SgDynamicEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgSceneState::ResetForTests();
        // Shapes are loaded from scene bytes in the stream test, so their loader is registered
        // before each test.
        TestShape::RegisterLoader();
    }
    void TearDown() override { SgSceneState::ResetForTests(); }
};

// Walks the linked list from its head and collects each effect's index; a null head gives an empty
// vector.
std::vector<int> Indices(const SgDynamicEffectState::ListItem* pkList) {
    std::vector<int> kIndices;
    for (; pkList; pkList = pkList->m_pkNext) kIndices.push_back(pkList->m_pkEffect->GetIndex());
    return kIndices;
}

}  // namespace

// After the reset in SetUp, numbering starts at 1 and rises by one per effect, whatever the
// effect's type.
TEST_F(SgDynamicEffectTest, EffectsAreNumberedInCreationOrder) {
    SgPointer<SgPointLight> spFirst = new SgPointLight;
    SgPointer<SgAmbientLight> spLight = new SgAmbientLight;
    SgPointer<TestTextureEffect> spTexture = new TestTextureEffect(SgDynamicEffectState::PROJECTED_LIGHT);
    EXPECT_EQ(spFirst->GetIndex(), 1);
    EXPECT_EQ(spLight->GetIndex(), 2);
    EXPECT_EQ(spTexture->GetIndex(), 3);
    EXPECT_EQ(spTexture->GetEffectType(), SgDynamicEffect::TEXTURE_EFFECT);
    EXPECT_FALSE(spTexture->IsLight());
    EXPECT_TRUE(spLight->IsLight());

    // New effects are on, at revision 1, and neither drawn nor part of their parent's bound.
    EXPECT_TRUE(spFirst->GetSwitch());
    EXPECT_EQ(spFirst->GetRevision(), 1u);
    EXPECT_FALSE(spFirst->GetExtraFlagBit(SgAVObject::VISUAL_BIT));
    EXPECT_FALSE(spFirst->ContributesBound());
    EXPECT_EQ(spFirst->GetFlags(), 0x0084);

    // A mid-test reset restarts numbering, so the next effect, a spot light, gets index 1 again.
    SgSceneState::ResetForTests();
    SgPointer<SgSpotLight> spAfterReset = new SgSpotLight;
    EXPECT_EQ(spAfterReset->GetIndex(), 1);
}

// The light sits 100 units away and the shape has radius 1; a world bound radius of exactly 1
// shows the light added nothing to it.
TEST_F(SgDynamicEffectTest, AnEffectAddsNoBoundToItsParent) {
    SgPointer<SgNode> spNode = new SgNode;
    TestShape* pkShape = new TestShape("s", SgBound(SgPoint3(), 1.0f));
    SgPointLight* pkLight = new SgPointLight;
    pkLight->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    spNode->AttachChild(pkLight);
    spNode->AttachChild(pkShape);
    spNode->Update(0.0f);
    EXPECT_EQ(spNode->GetWorldBound().m_fRadius, 1.0f);
    // Although it adds no bound, the light still receives its world transform during the node's
    // update.
    EXPECT_EQ(pkLight->GetWorldTranslate(), SgPoint3(100.0f, 0.0f, 0.0f));
}

TEST_F(SgDynamicEffectTest, DeletingAnEffectCleansNodesAndCachedStates) {
    // Two affected nodes; below the first, a shape shares the node's state and another has a
    // state of its own; the second node's shape holds the same state as the first node's.
    SgPointer<SgNode> spRoot = new SgNode;
    SgNode* pkFirst = new SgNode;
    SgNode* pkSecond = new SgNode;
    spRoot->AttachChild(pkFirst);
    spRoot->AttachChild(pkSecond);
    TestShape* pkShared = new TestShape;
    TestShape* pkOwn = new TestShape;
    TestShape* pkOther = new TestShape;
    pkFirst->AttachChild(pkShared);
    pkFirst->AttachChild(pkOwn);
    pkSecond->AttachChild(pkOther);

    SgPointer<SgPointLight> spLight = new SgPointLight;
    SgPointer<SgPointLight> spKept = new SgPointLight;
    SgPointer<SgDynamicEffectState> spState = new SgDynamicEffectState;
    spState->AddEffect(spLight);
    spState->AddEffect(spKept);
    SgPointer<SgDynamicEffectState> spOwnState = new SgDynamicEffectState(*spState);
    pkShared->m_spEffectState = spState;
    pkOther->m_spEffectState = spState;
    pkOwn->m_spEffectState = spOwnState;
    // The light now reaches pkFirst through AttachEffect and pkSecond only through
    // AttachAffectedNode, so both kinds of link are checked when it is destroyed.
    pkFirst->AttachEffect(spLight);
    pkFirst->AttachEffect(spKept);
    spLight->AttachAffectedNode(pkSecond);

    // This drops the only reference, so the light is destroyed here and its destructor does all
    // the cleanup checked below.
    spLight = nullptr;
    // pkFirst keeps only spKept, and pkSecond's list becomes empty.
    EXPECT_EQ(pkFirst->GetEffectList().GetSize(), 1u);
    EXPECT_TRUE(pkSecond->GetEffectList().IsEmpty());
    // spState is held by two shapes under different nodes, yet exactly one item goes and spKept
    // (index 2) stays.
    EXPECT_EQ(Indices(spState->GetLightList()), std::vector<int>{2});
    // The copied state held by pkOwn is cleaned as well.
    EXPECT_EQ(Indices(spOwnState->GetLightList()), std::vector<int>{2});
}

TEST_F(SgDynamicEffectTest, RemovalFromStatesChangesASharedStateOnce) {
    // The walk reaches the states below a node; a state handed down as the parent's is left to
    // the caller, who changed it already.
    SgPointer<SgNode> spNode = new SgNode;
    TestShape* pkShape = new TestShape;
    spNode->AttachChild(pkShape);
    SgPointer<SgPointLight> spLight = new SgPointLight;
    SgPointer<SgDynamicEffectState> spState = new SgDynamicEffectState;
    spState->AddEffect(spLight);
    pkShape->m_spEffectState = spState;
    // With null as the parent's state, the shape's state counts as its own and the light is
    // removed from it.
    SgDynamicEffect::RemoveFromEffectStates(spNode, spLight, nullptr);
    EXPECT_EQ(spState->GetLightList(), nullptr);

    spState->AddEffect(spLight);
    // The shape's state is the same object as the one passed in as the parent's, so it is skipped
    // and the light, index 1, stays listed.
    SgDynamicEffect::RemoveFromEffectStates(spNode, spLight, spState);
    EXPECT_EQ(Indices(spState->GetLightList()), std::vector<int>{1});
    // A null node is accepted and does nothing.
    SgDynamicEffect::RemoveFromEffectStates(nullptr, spLight, nullptr);
}

TEST_F(SgDynamicEffectTest, OldRecordsDropTheirAffectedNodeList) {
    // A version this old stores each light's affected-node list in its own record, so the old file
    // is larger than the newest one.
    const unsigned int uiOld = SgMakeVersion(4, 0, 0, 2);
    SgPointer<SgNode> spRoot = new SgNode;
    SgNode* pkLit = new SgNode;
    spRoot->AttachChild(pkLit);
    SgPointLight* pkLight = new SgPointLight;
    spRoot->AttachChild(pkLight);
    // The light reaches two nodes, pkLit and spRoot, so its record in the old format carries two
    // node ids.
    pkLit->AttachEffect(pkLight);
    spRoot->AttachEffect(pkLight);

    SgSceneFileWriter kOld(uiOld);
    kOld.AddTopLevelObject(spRoot);
    SgSceneFileWriter kNew;
    kNew.AddTopLevelObject(spRoot);
    // The light's count and two node ids, and a four-byte volume field in place of one byte in
    // each of the three scene objects.
    EXPECT_EQ(kOld.Write().size(), kNew.Write().size() + 12 + 3 * 3);

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kOld.Write()));
    SgNode* pkLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    // Equality holds after loading from the old format, so the extra fields are read and then
    // dropped.
    EXPECT_TRUE(pkLoaded->IsEqual(spRoot));
    SgPointLight* pkLoadedLight = SgDynamicCast<SgPointLight>(pkLoaded->GetAt(1));
    ASSERT_TRUE(pkLoadedLight);
    // The links come from the nodes' records, each once.
    EXPECT_EQ(pkLoadedLight->GetAffectedNodeList().GetSize(), 2u);
}

}  // namespace SgDynamicEffectTestFile
