/*
 * Tests the two-way arrow type, whose constructor flag picks a road side. When the flag is true,
 * it replaces an arrow node with the model named in [ReplaceNormal], and when false, the one named
 * in [ReplaceReversed]. SetUp writes arrows.vrf with untyped "Ahead" and "Back" models and a
 * "Sign" typed Sign, then registers the type built with the test parameter. Create builds the
 * arrow at (1, 2, 3) under the root, keeps its parsed INI in m_spIni and adds any created object.
 * Each test runs for both flag values.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/props/CVeskGameObjectTwoWayArrowType.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

// The parameter is the type's normal flag: true on tracks driven on the normal road side.
class TwoWayArrowTest : public GameSceneFileTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        SgPointer<SgNode> spAhead = MakeNode("Ahead");
        spAhead->AttachChild(MakeTriangles("AheadShape", 1));
        SgPointer<SgNode> spBack = MakeNode("Back");
        spBack->AttachChild(MakeTriangles("BackShape", 2));
        SgPointer<SgNode> spSign = MakeNode("Sign", "[General]\nType=Sign\n");
        WriteVrf("arrows.vrf", {MakeNode("Arrows", nullptr, {spAhead, spBack, spSign})});
        // The test parameter picks which section the type reads.
        m_pkType = new CVeskGameObjectTwoWayArrowType(GetParam());
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new TestGameObjectType("Sign", &m_kLog)));
    }

    // An arrow node under the root with the INI text, created; its INI text is kept in m_spIni.
    CVeskGameObject* Create(const char* pcIni) {
        m_spArrow = MakeNode("arrow", pcIni);
        m_spArrow->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
        m_spRoot->AttachChild(m_spArrow);
        // Kept so tests can read the sections the type adds to this INI.
        m_spIni = CVeskGameLevel::ParseNodeIni(m_spArrow);
        CVeskGameObject* pkObject = m_pkType->CreateFromDescription(Description(m_spArrow, m_spIni.Get()));
        if (pkObject) m_spLevel->AddObject(pkObject);
        return pkObject;
    }

    CVeskGameObjectTwoWayArrowType* m_pkType = nullptr;
    SgPointer<SgNode> m_spArrow;
    CVeskRCPtr<CVeskIniFile> m_spIni;
};

constexpr const char* kBothSides =
    "[General]\nType=Arrow\n"
    "[ReplaceNormal]\nFileName=arrows.vrf\nObjectName=Ahead\n"
    "[ReplaceReversed]\nFileName=arrows.vrf\nObjectName=Back\n";

}  // namespace

// The two runs are named Normal for true and Flipped for false.
INSTANTIATE_TEST_SUITE_P(RoadSide, TwoWayArrowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& kInfo) { return kInfo.param ? "Normal" : "Flipped"; });

TEST_P(TwoWayArrowTest, TheRoadSidesModelReplacesTheArrowAndBecomesAnArrowObject) {
    CVeskGameObject* pkObject = Create(kBothSides);
    ASSERT_NE(pkObject, nullptr);
    EXPECT_NE(dynamic_cast<CVeskGameObjectTwoWayArrow*>(pkObject), nullptr);
    // The object's name is fixed and does not come from the "arrow" node's name.
    EXPECT_EQ(pkObject->GetName(), "TwoWayArrow");
    EXPECT_EQ(pkObject->GetVizMode(), CVeskGameObject::VIZ_STATIC);
    auto* pkModel = SgDynamicCast<SgNode>(pkObject->GetNode());
    ASSERT_NE(pkModel, nullptr);
    // True picks the [ReplaceNormal] model, and false the [ReplaceReversed] one.
    EXPECT_STREQ(pkModel->GetName(), GetParam() ? "Ahead" : "Back");
    EXPECT_EQ(pkModel->GetParent(), m_spRoot.Get());
    // The arrow node is detached once its model takes its place.
    EXPECT_EQ(m_spArrow->GetParent(), nullptr);
    // The model takes the arrow's translation.
    EXPECT_EQ(pkModel->GetTranslate(), SgPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_pkType->GetGeometryCache()->GetEntryCount(), 1);
    // The untyped model creates no Sign object.
    EXPECT_TRUE(m_kLog.empty());
}

TEST_P(TwoWayArrowTest, AModelNamingATypeBecomesThatTypesObject) {
    const char* pcSection = GetParam() ? "ReplaceNormal" : "ReplaceReversed";
    const std::string kIni = std::string("[") + pcSection + "]\nFileName=arrows.vrf\nObjectName=Sign\n";
    CVeskGameObject* pkObject = Create(kIni.c_str());
    ASSERT_NE(pkObject, nullptr);
    EXPECT_EQ(pkObject->GetType(), m_spLevel->FindObjectType("Sign"));
    // The loaded Sign's own Type decides the object's type.
    EXPECT_EQ(m_kLog, (TestLog{"create Sign"}));
}

TEST_P(TwoWayArrowTest, WithoutItsSidesModelTheArrowStaysAndItsKeysAreAdded) {
    // Only the other side's model is given.
    const char* pcOther = GetParam() ? "ReplaceReversed" : "ReplaceNormal";
    // Only the other side's section is given, so this side has no model.
    const std::string kIni = std::string("[") + pcOther + "]\nFileName=arrows.vrf\nObjectName=Ahead\n";
    EXPECT_EQ(Create(kIni.c_str()), nullptr);
    // With no model, the arrow stays under the root and no object is made.
    EXPECT_EQ(m_spArrow->GetParent(), m_spRoot.Get());
    CVeskIniSection* pkSection = m_spIni->FindSection(GetParam() ? "ReplaceNormal" : "ReplaceReversed");
    ASSERT_NE(pkSection, nullptr);
    for (const char* pcKey : {"Type", "FileName", "ObjectName"}) {
        ASSERT_NE(pkSection->FindEntry(pcKey), nullptr) << pcKey;
        // The "x" default is not returned, so the key exists with an empty value.
        EXPECT_TRUE(pkSection->GetString(pcKey, "x").IsEmpty()) << pcKey;
    }
}
