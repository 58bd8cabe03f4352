/*
 * Tests how lamp posts become lanterns and take over nearby lamp props. The fixture registers the
 * lantern, corona and holder types on the level. Post builds the post and asks the lantern type
 * for a lantern. Holder builds a corona-only prop and records it in m_kHolders, which is the list
 * GatherCoronas takes from and shrinks. The last two tests run the same gathering through the
 * props type during FinishObjectCreation instead of calling it directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/props/CAppGameObjectDedicated.h"
#include "game/props/CAppGameObjectDedicatedType.h"
#include "game/props/CGOLanternType.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

class LanternTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // The type pointers are kept after registration so tests can create objects through them
        // and query the lanterns they hold.
        m_pkType = new CGOLanternType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        m_pkCoronaType = new CVeskGameObjectCoronaType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkCoronaType));
        m_pkHolderType = new TestGameObjectType("Holder", &m_kLog);
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkHolderType));
    }

    // A lamp post under the root: its shape reaches from x = -10 to 11, so its bound has its
    // centre near the origin and a radius of about 10.5.
    CGOLantern* Post(const char* pcIni) {
        // The post node is reassigned on every call, so a test that calls Post several times must
        // detach the previous post itself.
        m_spPost = MakeNode("Post", pcIni);
        m_spPost->AttachChild(MakeTriangles("PostShape", 3, -10.0f));
        m_spRoot->AttachChild(m_spPost);
        // Updating the root gives the post a bound that covers its shape before the lantern is
        // created, and that bound is what holders are tested against.
        m_spRoot->Update(0.0f);
        // The parsed INI is kept in a member because the lantern writes missing offsets back into
        // it, and later checks read it again.
        m_spPostIni = CVeskGameLevel::ParseNodeIni(m_spPost);
        return m_pkType->CreateLantern(Description(m_spPost, m_spPostIni.Get()));
    }
    // A corona-only prop at the place: a holder object owning the corona object of its node.
    CVeskGameObject* Holder(const char* pcName, const SgPoint3& kAt) {
        // The CORONA section is what the corona type reads when it builds the corona for this
        // node.
        SgPointer<SgNode> spNode = MakeNode(pcName, "[CORONA]\nTexture=none.tga\n");
        spNode->SetTranslate(kAt);
        m_spRoot->AttachChild(spNode);
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        CVeskGameObject* pkHolder = m_pkHolderType->CreateFromDescription(Description(spNode, spIni.Get()));
        m_spLevel->AddObject(pkHolder);
        CVeskGameObjectCorona* pkCorona =
            m_pkCoronaType->CreateCorona(spNode, spIni.Get(), m_spLevel.Get(), m_pkApplication, false);
        m_spLevel->AddObject(pkCorona);
        // The owner link ties the corona to its holder, which is how CGOLantern::HolderCorona
        // finds it.
        pkCorona->SetOwner(pkHolder);
        m_spRoot->Update(0.0f);
        // Recorded in creation order, so the gathering test can rely on the order of the list.
        m_kHolders.Add(CVeskObjectRef(pkHolder));
        return pkHolder;
    }

    CGOLanternType* m_pkType = nullptr;
    CVeskGameObjectCoronaType* m_pkCoronaType = nullptr;
    TestGameObjectType* m_pkHolderType = nullptr;
    SgPointer<SgNode> m_spPost;
    CVeskRCPtr<CVeskIniFile> m_spPostIni;
    CVeskArray<CVeskObjectRef> m_kHolders;
};

// Two lamps 7 units above the post, 1.5 apart, with a viewing distance that the gathered coronas
// must take over (250 instead of the default 100).
constexpr const char* kTwoLamps =
    "[lantern]\nhasCoronas=1\ncoronacount=2\nviewingdistance=250\ntranslate_0=0,0,7\ntranslate_1=1.5,0,7\n";

}  // namespace

TEST_F(LanternTest, APostWithoutLampsMakesNoLantern) {
    // Missing lantern section, missing or zero hasCoronas, missing count and a negative count each
    // leave the post without a lantern.
    for (const char* pcIni : {"[general]\nLantern=1\n", "[lantern]\ncoronacount=2\n",
                              "[lantern]\nhasCoronas=0\ncoronacount=2\n", "[lantern]\nhasCoronas=1\n",
                              "[lantern]\nhasCoronas=1\ncoronacount=-1\n"}) {
        EXPECT_EQ(Post(pcIni), nullptr) << pcIni;
        // Detached so the next case's post does not pile up under the root.
        DetachFromParent(m_spPost);
    }
    EXPECT_EQ(m_pkType->GetLanternCount(), 0);
    // A node typed "Lantern" on its own makes nothing either.
    EXPECT_EQ(m_pkType->CreateFromDescription(Description(m_spPost, m_spPostIni.Get())), nullptr);
}

// Offsets 0 and 2 are given, including one with spaces around a number, and the missing offset 1
// becomes the origin and is written back into the INI as "0,0,0". Without a viewingdistance the
// lantern keeps 100.
TEST_F(LanternTest, TheLanternReadsItsLampOffsetsAndAddsTheMissingOnes) {
    CGOLantern* pkLantern = Post("[Lantern]\nhasCoronas=1\ncoronacount=3\ntranslate_0=1,2,3\ntranslate_2=4, 5.5 ,-6\n");
    ASSERT_NE(pkLantern, nullptr);
    ASSERT_EQ(m_pkType->GetLanternCount(), 1);
    EXPECT_EQ(m_pkType->GetLantern(0), pkLantern);
    EXPECT_EQ(pkLantern->GetNode(), m_spPost.Get());
    EXPECT_EQ(pkLantern->GetViewingDistance(), 100.0f);
    ASSERT_EQ(pkLantern->GetOffsetCount(), 3);
    EXPECT_EQ(pkLantern->GetOffset(0), SgPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pkLantern->GetOffset(1), SgPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pkLantern->GetOffset(2), SgPoint3(4.0f, 5.5f, -6.0f));
    EXPECT_EQ(m_spPostIni->FindSection("lantern")->GetString("translate_1", "x"), "0,0,0");
}

// With the post's bound of radius about 10.5, Far at x = 50 lies outside it. First (distance 3)
// and Second (about 4.5) fill the two lamps in list order. Third (distance 5) is also inside the
// bound but arrives after both lamps are taken.
TEST_F(LanternTest, TheFirstHoldersWithinThePostsBoundsBecomeItsLampsInListOrder) {
    CGOLantern* pkLantern = Post(kTwoLamps);
    ASSERT_NE(pkLantern, nullptr);
    CVeskGameObject* pkFar = Holder("Far", SgPoint3(50.0f, 0.0f, 0.0f));
    CVeskGameObject* pkFirst = Holder("First", SgPoint3(3.0f, 0.0f, 0.0f));
    CVeskGameObject* pkSecond = Holder("Second", SgPoint3(-4.0f, 2.0f, 0.0f));
    CVeskGameObject* pkThird = Holder("Third", SgPoint3(0.0f, 0.0f, 5.0f));
    CVeskGameObjectCorona* pkFirstCorona = CGOLantern::HolderCorona(pkFirst);
    CVeskGameObjectCorona* pkThirdCorona = CGOLantern::HolderCorona(pkThird);
    ASSERT_NE(pkFirstCorona, nullptr);
    SgNode* pkFirstNode = SgDynamicCast<SgNode>(pkFirst->GetNode());

    // Taken coronas move under the post at the lamp offsets, their holders are marked for removal,
    // and those holders leave m_kHolders.
    pkLantern->GatherCoronas(m_kHolders);
    ASSERT_EQ(pkLantern->GetCollectedCount(), 2);
    EXPECT_EQ(pkLantern->GetCorona(0), pkFirstCorona);
    for (int i = 0; i < 2; ++i) {
        CVeskSgCorona* pkCorona = pkLantern->GetCorona(i)->GetCorona();
        EXPECT_EQ(pkCorona->GetParent(), m_spPost.Get()) << i;
        EXPECT_EQ(pkCorona->GetTranslate(), pkLantern->GetOffset(i)) << i;
        EXPECT_EQ(pkCorona->m_fMaxViewDistance, 250.0f) << i;
    }
    EXPECT_EQ(pkFirstNode->GetChildCount(), 0u);
    EXPECT_TRUE(pkFirst->IsMarkedForRemoval());
    EXPECT_TRUE(pkSecond->IsMarkedForRemoval());
    // The far holder and the one past the lamp count stay props with their coronas.
    ASSERT_EQ(m_kHolders.GetCount(), 2);
    EXPECT_EQ(m_kHolders[0].Get(), pkFar);
    EXPECT_EQ(m_kHolders[1].Get(), pkThird);
    EXPECT_FALSE(pkThird->IsMarkedForRemoval());
    EXPECT_EQ(pkThirdCorona->GetCorona()->GetParent(), pkThird->GetNode());

    // The lamps outlive their holders.
    m_spLevel->RemovePendingObjects();
    ASSERT_NE(pkLantern->GetCorona(0), nullptr);
    ASSERT_NE(pkLantern->GetCorona(1), nullptr);
    EXPECT_EQ(pkLantern->GetCorona(0), pkFirstCorona);
}

// Only one holder lies within reach, so the lantern collects a single lamp; Other at x = 60 stays
// out of reach.
TEST_F(LanternTest, AHitPostPutsItsLampsOutForGood) {
    CGOLantern* pkLantern = Post(kTwoLamps);
    ASSERT_NE(pkLantern, nullptr);
    Holder("Lamp", SgPoint3(1.0f, 0.0f, 0.0f));
    CVeskGameObject* pkOther = Holder("Other", SgPoint3(60.0f, 0.0f, 0.0f));
    pkLantern->GatherCoronas(m_kHolders);
    m_spLevel->RemovePendingObjects();
    ASSERT_EQ(pkLantern->GetCollectedCount(), 1);
    CVeskSgCorona* pkLamp = pkLantern->GetCorona(0)->GetCorona();
    ASSERT_TRUE(pkLamp->m_bEnabled);
    // The collision switches off only the collected lamp, while the far prop's corona keeps
    // glowing.
    pkLantern->OnCollision();
    EXPECT_FALSE(pkLamp->m_bEnabled);
    EXPECT_TRUE(CGOLantern::HolderCorona(pkOther)->GetCorona()->m_bEnabled);
    // A second gathering finds the post's lamps already taken care of and nothing else near.
    pkLantern->GatherCoronas(m_kHolders);
    EXPECT_EQ(pkLantern->GetCollectedCount(), 1);
    EXPECT_FALSE(pkLamp->m_bEnabled);
}

TEST_F(LanternTest, ALampPostPropTakesTheGlowPropsAroundItOnceTheLevelsObjectsExist) {
    // The post and the glow are made through this props type, which is what lets
    // FinishObjectCreation run the gathering.
    auto* pkProps = new CAppGameObjectDedicatedType(nullptr, nullptr);
    ASSERT_TRUE(m_spLevel->RegisterObjectType(pkProps));
    // Made through the props' type and added to the level, as the creation state does.
    auto fnProp = [&](const char* pcName, const std::string& kIni, const SgPoint3& kAt) {
        SgPointer<SgNode> spNode = MakeNode(pcName, ("[General]\nType=DedicatedObject\n" + kIni).c_str());
        spNode->AttachChild(MakeTriangles("Shape", 3, -10.0f));
        spNode->SetTranslate(kAt);
        m_spRoot->AttachChild(spNode);
        m_spRoot->Update(0.0f);
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        auto* pkProp = dynamic_cast<CAppGameObjectDedicated*>(pkProps->CreateFromDescription(Description(spNode, spIni.Get())));
        if (pkProp) m_spLevel->AddObject(pkProp);
        return pkProp;
    };
    // Lantern=1 together with the lantern section makes the prop build a lantern, which the
    // lantern type also lists.
    CAppGameObjectDedicated* pkPost = fnProp("Post", std::string("Lantern=1\n") + kTwoLamps, SgPoint3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(pkPost, nullptr);
    ASSERT_NE(pkPost->m_spLantern.Get(), nullptr);
    EXPECT_EQ(m_pkType->GetLantern(0), pkPost->m_spLantern.Get());
    // The glow at (2, 0, 3) lies within the post's bound and is registered as a corona holder with
    // the props type.
    CAppGameObjectDedicated* pkGlow = fnProp("Glow", "Coronas=1\n[CORONA]\nTexture=none.tga\n", SgPoint3(2.0f, 0.0f, 3.0f));
    ASSERT_NE(pkGlow, nullptr);
    ASSERT_TRUE(pkGlow->IsCoronaHolder());
    CVeskObjectRef kGlow(pkGlow);

    // Finishing object creation gathers the coronas. The glow prop is removed, so the weak
    // reference becomes null, and the props type's holder list ends up empty.
    m_spLevel->FinishObjectCreation(Info());
    CGOLantern* pkLantern = pkPost->m_spLantern.Get();
    ASSERT_EQ(pkLantern->GetCollectedCount(), 1);
    EXPECT_TRUE(kGlow.IsNull());
    EXPECT_EQ(pkProps->GetCoronaHolders().GetCount(), 0);
    CVeskSgCorona* pkLamp = pkLantern->GetCorona(0)->GetCorona();
    EXPECT_EQ(pkLamp->GetParent(), pkPost->GetNode());
    EXPECT_TRUE(pkLamp->m_bEnabled);
    // A collision on the prop reaches its lantern and puts the lamp out.
    pkPost->OnCollision(nullptr);
    EXPECT_FALSE(pkLamp->m_bEnabled);
}

// The holder here is not known to any props type, so finishing creation leaves the lantern with no
// lamps.
TEST_F(LanternTest, WithoutThePropsTypeNoLanternGathers) {
    CGOLantern* pkLantern = Post(kTwoLamps);
    ASSERT_NE(pkLantern, nullptr);
    Holder("Lamp", SgPoint3(1.0f, 0.0f, 0.0f));
    m_spLevel->FinishObjectCreation(Info());
    EXPECT_EQ(pkLantern->GetCollectedCount(), 0);
}
