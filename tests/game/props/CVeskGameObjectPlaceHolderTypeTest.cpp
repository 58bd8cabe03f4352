/*
 * Tests the placeholder type, which swaps a placeholder node carrying a [Replace] section for a
 * named node loaded from a .vrf file. The loaded node becomes a game object of the type its own
 * INI names, or the type the placeholder's Type key names. SetUp writes props.vrf with a "Tree"
 * typed as Prop and an untyped "Rock", and registers the placeholder type next to logging "Prop"
 * and "Sign" types. Replace builds each placeholder under the level root, runs
 * CreateFromDescription and adds any result to the level. Child and FirstData then check which
 * root child took the placeholder's place and whether triangle data is shared.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/props/CVeskGameObjectPlaceHolderType.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

class PlaceHolderTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // Only Tree carries a Type, so only a replacement with it can yield an object by default.
        SgPointer<SgNode> spTree = MakeNode("Tree", "[General]\nType=Prop\n");
        spTree->AttachChild(MakeTriangles("TreeShape", 2));
        SgPointer<SgNode> spRock = MakeNode("Rock");
        spRock->AttachChild(MakeTriangles("RockShape", 1));
        WriteVrf("props.vrf", {MakeNode("Props", nullptr, {spTree, spRock})});
        // Kept so tests can reach the type's geometry cache after handing it to the level.
        m_pkType = new CVeskGameObjectPlaceHolderType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestGameObjectType("Prop", &m_kLog)));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestGameObjectType("Sign", &m_kLog)));
    }

    // A placeholder node under the level's root with the [Replace] keys, replaced.
    CVeskGameObject* Replace(const char* pcName, const char* pcKeys) {
        // The section header is prepended, so callers pass only key lines.
        SgPointer<SgNode> spHolder = MakeNode(pcName, (std::string("[Replace]\n") + pcKeys).c_str());
        spHolder->SetTranslate(SgPoint3(5.0f, 6.0f, 7.0f));
        // A negative scale, so the first test can check that the replacement takes its absolute
        // value, 2.
        spHolder->SetScale(-2.0f);
        m_spRoot->AttachChild(spHolder);
        // Kept so the missing-file test can check and detach a placeholder that stayed.
        m_spLastHolder = spHolder;
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spHolder);
        CVeskGameObject* pkObject = m_pkType->CreateFromDescription(Description(spHolder, spIni.Get()));
        if (pkObject) m_spLevel->AddObject(pkObject);
        return pkObject;
    }
    // The root's child of that name, or null.
    SgNode* Child(const char* pcName, int iSkip = 0) {
        for (unsigned int i = 0; i < m_spRoot->GetArrayCount(); ++i) {
            auto* pkNode = SgDynamicCast<SgNode>(m_spRoot->GetAt(i));
            // iSkip falls on each match of the name, so iSkip 1 skips the first "Tree" and returns
            // the second.
            if (pkNode && pkNode->GetName() && std::string(pkNode->GetName()) == pcName && iSkip-- == 0) return pkNode;
        }
        return nullptr;
    }
    static SgGeometryData* FirstData(SgNode* pkNode) {
        // Assumes the node's first child is its triangle shape, as for TreeShape and RockShape.
        auto* pkShape = SgDynamicCast<SgTriShape>(pkNode->GetAt(0));
        return pkShape ? pkShape->GetModelData() : nullptr;
    }

    CVeskGameObjectPlaceHolderType* m_pkType = nullptr;
    SgPointer<SgNode> m_spLastHolder;
};

}  // namespace

TEST_F(PlaceHolderTest, SharedPlaceHoldersShareTheLoadedGeometryAndTakeThePlaceholdersPlace) {
    // "tree" still finds "Tree", and no ShareGeometry key here still puts the load in the shared
    // cache.
    CVeskGameObject* pkFirst = Replace("holder1", "FileName=props.vrf\nObjectName=tree\n");
    CVeskGameObject* pkSecond = Replace("holder2", "FileName=props.vrf\nObjectName=Tree\nShareGeometry=yes\n");
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    // Both objects come from Tree's own Type=Prop, once per placeholder.
    EXPECT_EQ(m_kLog, (TestLog{"create Tree", "create Tree"}));
    EXPECT_EQ(pkFirst->GetType(), m_spLevel->FindObjectType("Prop"));
    EXPECT_EQ(Child("holder1"), nullptr);
    EXPECT_EQ(Child("holder2"), nullptr);
    SgNode* pkA = Child("Tree", 0);
    SgNode* pkB = Child("Tree", 1);
    ASSERT_NE(pkA, nullptr);
    ASSERT_NE(pkB, nullptr);
    EXPECT_NE(pkA, pkB);
    EXPECT_EQ(pkFirst->GetNode(), pkA);
    // The same data object, taken from the cache rather than loaded twice.
    EXPECT_EQ(FirstData(pkA), FirstData(pkB));
    // One file and object pair makes one entry, whichever placeholder asked first.
    EXPECT_EQ(m_pkType->GetGeometryCache()->GetEntryCount(), 1);
    // The placeholder's placement, with the scale's absolute value.
    EXPECT_EQ(pkA->GetTranslate(), SgPoint3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(pkA->GetScale(), 2.0f);
    EXPECT_EQ(pkA->GetWorldTranslate(), SgPoint3(5.0f, 6.0f, 7.0f));
}

TEST_F(PlaceHolderTest, UnsharedPlaceHoldersLoadTheirOwnCopies) {
    // ShareGeometry=0 bypasses the cache, so it stays empty and each node has its own data.
    ASSERT_NE(Replace("holder1", "FileName=props.vrf\nObjectName=Tree\nShareGeometry=0\n"), nullptr);
    ASSERT_NE(Replace("holder2", "FileName=props.vrf\nObjectName=Tree\nShareGeometry=0\nCopyTransform=0\n"), nullptr);
    EXPECT_NE(FirstData(Child("Tree", 0)), FirstData(Child("Tree", 1)));
    EXPECT_EQ(m_pkType->GetGeometryCache()->GetEntryCount(), 0);
    // CopyTransform=0 keeps the loaded node's own place instead of the placeholder's (5, 6, 7).
    EXPECT_EQ(Child("Tree", 1)->GetTranslate(), SgPoint3(0.0f, 0.0f, 0.0f));
}

TEST_F(PlaceHolderTest, ThePlaceholdersTypeWinsOverTheLoadedNodes) {
    // Type in [Replace] overrides the Prop the loaded Tree names.
    CVeskGameObject* pkObject = Replace("holder", "FileName=props.vrf\nObjectName=Tree\nType=Sign\n");
    ASSERT_NE(pkObject, nullptr);
    EXPECT_EQ(pkObject->GetType(), m_spLevel->FindObjectType("Sign"));
}

TEST_F(PlaceHolderTest, WithoutAKnownTypeTheLoadedNodeStaysAsPlainGeometry) {
    // Rock has no type, so no object is made, yet the Rock node still replaces the placeholder.
    EXPECT_EQ(Replace("holder1", "FileName=props.vrf\nObjectName=Rock\n"), nullptr);
    EXPECT_EQ(Child("holder1"), nullptr);
    EXPECT_NE(Child("Rock"), nullptr);
    // An unregistered type name also yields no object while the node swap still happens.
    EXPECT_EQ(Replace("holder2", "FileName=props.vrf\nObjectName=Tree\nType=Unknown\n"), nullptr);
    EXPECT_EQ(Child("holder2"), nullptr);
    EXPECT_NE(Child("Tree"), nullptr);
    // No type's create ran in either case.
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(PlaceHolderTest, AMissingFileOrObjectLeavesThePlaceholder) {
    // A missing file, a missing object, no FileName and no ObjectName each leave the placeholder
    // where it is.
    for (const char* pcKeys : {"FileName=nothere.vrf\nObjectName=Tree\n", "FileName=props.vrf\nObjectName=Bush\n",
                               "ObjectName=Tree\n", "FileName=props.vrf\n"}) {
        EXPECT_EQ(Replace("holder", pcKeys), nullptr) << pcKeys;
        EXPECT_EQ(m_spLastHolder->GetParent(), m_spRoot.Get()) << pcKeys;
        // Detached so the next case starts from an empty root, as checked below.
        DetachFromParent(m_spLastHolder);
    }
    EXPECT_EQ(m_spRoot->GetChildCount(), 0u);
}
