#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/hud/CVGOOverlayElementAnimableText.h"
#include "game/hud/CVGOOverlayElementAnimableTextType.h"
#include "game/hud/CVGOOverlayElementAnimableType.h"
#include "game/hud/CVeskGameObjectLocatorType.h"
#include "tests/Libraries/SgSDK/support/TestController.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/MadeByType.h"
#include "tests/menu/text/MenuTextFixture.h"

namespace {

// An overlay level: the three registered element kinds over nodes of a root.
class OverlayElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(level->RegisterObjectType(new CVGOOverlayElementAnimableType));
        ASSERT_TRUE(level->RegisterObjectType(new CVGOOverlayElementAnimableTextType));
        ASSERT_TRUE(level->RegisterObjectType(new CVeskGameObjectLocatorType));
        SetSceneRoot(*level, root);
    }

    // The object the type makes for a node with the INI text; the node gets a time controller
    // that tells at which time it was last posed.
    template <class T>
    T* Make(const char* type, const char* ini) {
        SgPointer<SgNode> node = MakeNode("Hud", ini);
        root->AttachChild(node);
        controller = new TestController;
        controller->SetTarget(node);
        controller->Start(0.0f);
        CVeskGameObject* object = MadeByType(*level, type, node, &lastIni);
        return static_cast<T*>(object);
    }

    CVeskGameFrameInfo At(float time) { return FrameInfo(level.Get(), time, 0.02f); }

    CVeskRCPtr<CVeskGameLevel> level = new CVeskGameLevel(false, nullptr);
    SgPointer<SgNode> root = MakeNode("Root");
    SgPointer<TestController> controller;
    CVeskRCPtr<CVeskIniFile> lastIni;
};

}  // namespace

TEST_F(OverlayElementTest, AnAnimableElementTakesItsEntityAndTheRangeOfItsFirstAnimation) {
    auto* element = Make<CVGOOverlayElementAnimable>(
        "OverlayElementAnimable", "[Properties]\nOverlayEntity=Speedo\n[Animations]\nNeedle=30,90\nOther=0,3\n");
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->GetName().GetText(), "Hud_0");
    EXPECT_STREQ(element->m_kOverlayEntity.GetText(), "Speedo");
    EXPECT_EQ(element->GetVizMode(), CVeskGameObject::VIZ_NONE);
    EXPECT_EQ(element->GetNode(), root->GetAt(0));
    EXPECT_EQ(element->GetAnimationCount(), 2);
    EXPECT_FLOAT_EQ(element->m_fAnimationStart, 1.0f);
    EXPECT_FLOAT_EQ(element->m_fAnimationLength, 2.0f);

    // Positions beyond the ends pose the ends; a failed comparison poses the start.
    const struct {
        float fraction;
        float time;
    } cases[] = {{0.5f, 2.0f}, {1.5f, 3.0f}, {-0.2f, 1.0f}, {0.25f, 1.5f},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        element->SetAnimationPosition(c.fraction);
        EXPECT_FLOAT_EQ(controller->GetLastTime(), c.time);
    }
}

TEST_F(OverlayElementTest, WithoutAnimationsEveryPositionPosesTimeZeroAndTheEntityIsNone) {
    auto* element = Make<CVGOOverlayElementAnimable>("OverlayElementAnimable", "[Properties]\n");
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->m_kOverlayEntity.GetText(), "None");
    // The key the properties lacked was added with its default.
    EXPECT_STREQ(lastIni->FindSection("Properties")->GetString("OverlayEntity", "").GetText(), "None");
    EXPECT_FLOAT_EQ(element->m_fAnimationStart, 0.0f);
    EXPECT_FLOAT_EQ(element->m_fAnimationLength, 0.0f);
    element->SetAnimationPosition(0.7f);
    EXPECT_FLOAT_EQ(controller->GetLastTime(), 0.0f);
}

TEST_F(OverlayElementTest, ATextElementLaysItsTextOutOnItsTextBox) {
    auto* element = Make<CVGOOverlayElementAnimableText>(
        "OverlayElementAnimableText", "[Properties]\nOverlayEntity=Laps\nText=1/3\n[Animations]\nPop=0,15\n");
    ASSERT_NE(element, nullptr);
    EXPECT_STREQ(element->m_kOverlayEntity.GetText(), "Laps");
    EXPECT_STREQ(element->m_kTextGenerator.GetText().GetText(), "1/3");
    EXPECT_EQ(element->m_kTextGenerator.GetGeometry(), nullptr) << "a node without a text box has nothing to fill";

    // On a text box, with a font: one quad per character, the display code's new text in place.
    SgPointer<SgNode> node = MenuTextTest::TextNode(4.0f, 1.0f);
    element->m_kTextGenerator.BindGeometry(node);
    CVeskRCPtr<CVeskSgFont> font = MenuTextTest::KitFont();
    ASSERT_TRUE(font.IsValid());
    element->m_kTextGenerator.GetSettings().m_spFont = font;
    element->RefreshText();
    EXPECT_EQ(MenuTextTest::Quads(element->m_kTextGenerator).size(), 3u);
    element->m_kTextGenerator.SetText(VeskString("12/3"));
    element->RefreshText();
    EXPECT_EQ(MenuTextTest::Quads(element->m_kTextGenerator).size(), 4u);
}

TEST_F(OverlayElementTest, LocatorNodesMakeNoObjectAndLeaveTheScene) {
    EXPECT_EQ(Make<CVeskGameObject>("LocatorType", "[General]\nType=LocatorType\n"), nullptr);
    EXPECT_EQ(root->GetChildCount(), 0u);
}

// Blink period 1, count 3, started at 0: lit in the first half of each period, dark in the
// second, lit for good from 3 s. A count of -1 blinks on; visible false hides whatever blinks.
TEST_F(OverlayElementTest, BlinkingShowsTheFirstHalfOfEachPeriodForTheCount) {
    auto* element = Make<CVGOOverlayElementAnimable>("OverlayElementAnimable", "[Properties]\n");
    ASSERT_NE(element, nullptr);
    SgAVObject* node = element->GetNode();
    element->m_bBlinking = true;
    element->m_fBlinkPeriod = 1.0f;
    element->m_iBlinkCount = 3;
    element->m_fBlinkStartTime = 99.0f;
    element->m_bRestartBlink = true;
    const struct {
        float time;
        bool shown;
    } threeTimes[] = {{0.0f, true},  {0.25f, true}, {0.5f, true},  {0.75f, false}, {1.2f, true},
                      {1.6f, false}, {2.9f, false}, {3.0f, true},  {3.7f, true},   {10.9f, true}};
    for (const auto& c : threeTimes) {
        SCOPED_TRACE(c.time);
        element->Update(At(c.time));
        EXPECT_FALSE(element->m_bRestartBlink);
        EXPECT_EQ(!node->GetAppCulled(), c.shown);
    }
    const auto shownAt = [&](float time) {
        element->Update(At(time));
        return !node->GetAppCulled();
    };
    element->m_iBlinkCount = -1;
    EXPECT_FALSE(shownAt(10.9f));
    EXPECT_TRUE(shownAt(11.4f));
    element->m_bVisible = false;
    EXPECT_FALSE(shownAt(11.4f));
    element->m_bBlinking = false;
    EXPECT_FALSE(shownAt(11.4f));
    element->m_bVisible = true;
    EXPECT_TRUE(shownAt(11.9f));

    // A period of 0 becomes a thousandth of a second.
    element->m_bBlinking = true;
    element->m_fBlinkPeriod = 0.0f;
    element->m_iBlinkCount = -1;
    element->m_fBlinkStartTime = 0.0f;
    EXPECT_FALSE(shownAt(0.0008f));
    EXPECT_FLOAT_EQ(element->m_fBlinkPeriod, 0.001f);
}

// Auto-animation with period 0.5 and repeat count 1 runs the animation once over 0.5 s from the
// restart and then rests at its start.
TEST_F(OverlayElementTest, ATextElementAutoAnimatesForItsRepeatCountThenRests) {
    auto* element = Make<CVGOOverlayElementAnimableText>("OverlayElementAnimableText",
                                                         "[Properties]\n[Animations]\nPop=30,60\n");
    ASSERT_NE(element, nullptr);
    element->m_bAutoAnimate = true;
    element->m_fAutoAnimatePeriod = 0.5f;
    element->m_iRepeatCount = 1;
    element->m_bRestart = true;
    const struct {
        float time;
        float posed;
        bool animating;
    } steps[] = {{4.0f, 1.0f, true}, {4.25f, 1.5f, true}, {4.4f, 1.8f, true}, {4.5f, 1.0f, false},
                 {4.6f, 1.0f, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.time);
        element->Update(At(s.time));
        EXPECT_NEAR(controller->GetLastTime(), s.posed, 1e-4f);
        EXPECT_EQ(element->m_bAutoAnimate, s.animating);
    }
    EXPECT_FLOAT_EQ(element->m_fAutoAnimateStartTime, 4.0f);
}
