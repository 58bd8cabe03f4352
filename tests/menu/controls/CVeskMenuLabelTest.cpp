// Labels copy their text properties into their generator and rebuild only what a change needs.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/controls/CVeskMenuControlPlaceholder.h"
#include "tests/menu/text/MenuTextFixture.h"

namespace CVeskMenuLabelTestFile {

using namespace MenuTextTest;

namespace {

// Fixture giving each test a fresh level with its control types registered, released in TearDown;
// the scene nodes that controls are built on are kept in nodes so they live as long as the test.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
    }
    void TearDown() override { spLevel.Release(); }

    // Builds a 4 by 1 text node carrying a "[Properties]" block of the given lines as string extra
    // data, looks the type up by name and has it create the control named "Lbl"; an unregistered
    // type name gives null.
    CVeskMenuControl* Make(const char* pcType, const std::string& kProperties, CVeskMenuControl* pkParent = nullptr) {
        SgPointer<SgNode> spNode = TextNode(4.0f, 1.0f);
        spNode->AddExtraData(new SgStringExtraData(("[Properties]\n" + kProperties).c_str()));
        nodes.push_back(spNode);
        // The static_cast assumes that whatever is registered under this name is a control type.
        auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType(VeskString(pcType)));
        return pkType ? pkType->CreateMenuNodeFromSceneNode(spNode, nullptr, pkParent, "Lbl", spLevel.Get()) : nullptr;
    }
    CVeskMenuControlLabel* MakeLabel(const std::string& kProperties) {
        // dynamic_cast gives null when the created control is not a label, which the callers
        // assert against.
        return dynamic_cast<CVeskMenuControlLabel*>(Make("ControlLabel", kProperties));
    }
    // Box is the generator's geometry; Depth is its z-buffer property, whose pointer identity
    // shows whether the properties were rebuilt.
    static SgTriShape* Box(CVeskMenuControlLabel* pkLabel) { return pkLabel->GetGenerator().GetGeometry(); }
    static SgProperty* Depth(CVeskMenuControlLabel* pkLabel) { return Box(pkLabel)->GetProperty(SgProperty::ZBUFFER); }

    CVeskRCPtr<CVeskMenuLevel> spLevel;
    std::vector<SgPointer<SgNode>> nodes;
};

}  // namespace

// The label's defaults are alignment 0, opaque white, one line, scale 1 and bilinear off; with no
// font no glyphs are made, so the geometry keeps the 4 vertices of the placed quad and the text
// stays dirty.
TEST_F(LabelTest, ALabelGivingOnlyItsTextHasTheLabelDefaultsAndWithoutFontBuildsNothing) {
    CVeskMenuControlLabel* pkLabel = MakeLabel("Text=HELLO\n");
    ASSERT_NE(pkLabel, nullptr);
    const CVeskMenuTextGenerator::Settings& s = pkLabel->GetGenerator().GetSettings();
    EXPECT_STREQ(s.m_kText.GetText(), "HELLO");
    EXPECT_EQ(s.m_iAlignment, 0);
    EXPECT_EQ(s.m_kColor, SgColorA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(s.m_iLines, 1);
    EXPECT_FLOAT_EQ(s.m_fScale, 1.0f);
    EXPECT_FALSE(s.m_bBilinear) << "unlike the generator's own default";
    EXPECT_FALSE(s.m_spFont.IsValid());
    ASSERT_NE(Box(pkLabel), nullptr);
    EXPECT_EQ(Box(pkLabel)->GetModelData()->GetVertexCount(), 4) << "the placed quad as it was";
    EXPECT_TRUE(pkLabel->GetGenerator().IsTextDirty());
}

// Each step compares the first vertex, the model data pointer and the z-buffer property pointer
// across UpdateText to show whether the text, the properties or the arrays were rebuilt.
TEST_F(LabelTest, EachChangedPropertyRebuildsWhatItMarksAndAnUnchangedLabelNothing) {
    CVeskMenuControlLabel* pkLabel = MakeLabel("Text=AB\n");
    CVeskRCPtr<CVeskSgFont> spFont = KitFont();
    pkLabel->GetFontProperty()->Set(spFont);
    pkLabel->UpdateText();
    // With a font, "AB" gives one quad per character.
    ASSERT_EQ(Quads(pkLabel->GetGenerator()).size(), 2u);
    SgGeometryData* pkData = Box(pkLabel)->GetModelData();
    SgProperty* pkDepth = Depth(pkLabel);

    // Nothing changed: a vertex moved by hand stays where it was put.
    pkData->GetVertices()[0] = SgPoint3(9.0f, 9.0f, 9.0f);
    pkLabel->UpdateText();
    EXPECT_EQ(pkData->GetVertices()[0], SgPoint3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(Depth(pkLabel), pkDepth);
    EXPECT_EQ(Box(pkLabel)->GetModelData(), pkData);

    // "Color": the text (new vertex colours) and the properties, in the same arrays.
    pkLabel->GetColorProperty()->Set(SgColorA(1.0f, 0.0f, 0.0f, 1.0f));
    pkLabel->UpdateText();
    EXPECT_EQ(Box(pkLabel)->GetModelData(), pkData);
    // The hand-moved vertex being overwritten shows that the text was rebuilt into the same
    // arrays.
    EXPECT_NE(pkData->GetVertices()[0], SgPoint3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(pkData->GetColors()[0], SgColorA(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(Depth(pkLabel), pkDepth);
    pkDepth = Depth(pkLabel);

    // "Alignment": the text only.
    pkLabel->GetAlignmentProperty()->Set(1);
    pkLabel->UpdateText();
    EXPECT_EQ(Depth(pkLabel), pkDepth);
    // With alignment 1 the first quad's left edge is expected at 4.0 - 1.5 = 2.5 on the 4-wide
    // node.
    EXPECT_FLOAT_EQ(Quads(pkLabel->GetGenerator())[0].m_fLeft, 4.0f - 1.5f);

    // "FixedBlending": text, properties and new arrays.
    pkLabel->GetFixedBlendingProperty()->Set(false);
    pkLabel->UpdateText();
    // Only this change replaces the model data, so the pkData kept since the start no longer
    // matches.
    EXPECT_NE(Box(pkLabel)->GetModelData(), pkData);
    EXPECT_NE(Depth(pkLabel), pkDepth);
}

// The language table maps id 1001 to "ACCEPT", so Refresh builds 6 quads, one per letter; setting
// the id to -1 brings back the literal "AB" and its 2 quads.
TEST_F(LabelTest, ATextIdShowsTheLanguageTextAndMinusOneTheLiteralAgain) {
    CVeskRCPtr<CVeskIniFile> spTexts = new CVeskIniFakeFile("Langstrings.INI", "[TEXT]\r\n1001=ACCEPT\r\n");
    CVeskLanguage::GetInstance()->Load(spTexts.Get());
    CVeskMenuControlLabel* pkLabel = MakeLabel("Text=AB\n");
    pkLabel->GetFontProperty()->Set(KitFont());
    pkLabel->UpdateText();
    EXPECT_EQ(Quads(pkLabel->GetGenerator()).size(), 2u);
    pkLabel->GetTextIDProperty()->Set(1001);
    pkLabel->Refresh();
    EXPECT_STREQ(pkLabel->GetGenerator().GetShownText().GetText(), "ACCEPT");
    EXPECT_EQ(Quads(pkLabel->GetGenerator()).size(), 6u);
    pkLabel->GetTextIDProperty()->Set(-1);
    pkLabel->Refresh();
    EXPECT_STREQ(pkLabel->GetGenerator().GetShownText().GetText(), "AB");
    EXPECT_EQ(Quads(pkLabel->GetGenerator()).size(), 2u);
}

TEST_F(LabelTest, PointerInputGoesToTheParentControlAndFormsAndPlaceholdersReadTheirProperties) {
    // Catcher counts presses and reports them handled, since ++presses is at least 1; it answers
    // false to pointer-left, so the label's result can be seen to come from its parent.
    struct Catcher : CVeskMenuControl {
        using CVeskMenuControl::CVeskMenuControl;
        bool OnPointerPressed() override { return ++presses > 0; }
        bool OnPointerLeft() override { return false; }
        int presses = 0;
    };
    CVeskMenuControlLabel* pkOrphan = MakeLabel("Text=A\n");
    EXPECT_FALSE(pkOrphan->OnPointerPressed()) << "no parent";
    auto* pkCatcher = new Catcher("Catcher", nullptr);
    spLevel->AddObject(pkCatcher);
    auto* pkLabel = dynamic_cast<CVeskMenuControlLabel*>(Make("ControlLabel", "Text=A\n", pkCatcher));
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_TRUE(pkLabel->OnPointerPressed());
    EXPECT_EQ(pkCatcher->presses, 1);
    EXPECT_FALSE(pkLabel->OnPointerLeft());

    EXPECT_NE(dynamic_cast<CVeskMenuControlForm*>(Make("ControlForm", "Visible=1\n")), nullptr);
    // "Scale=150" reads back as 1.5, so the value is taken as a percentage.
    auto* pkPlace = dynamic_cast<CVeskMenuControlPlaceholder*>(Make("ControlPlaceholder", "Filename=car.vrf\nScale=150\n"));
    ASSERT_NE(pkPlace, nullptr);
    EXPECT_STREQ(pkPlace->GetFilenameProperty()->Get().GetText(), "car.vrf");
    EXPECT_FLOAT_EQ(pkPlace->GetScaleProperty()->Get(), 1.5f);
}

}  // namespace CVeskMenuLabelTestFile
