/*
 * Tests the menu property kinds against a control whose animation manager queues value and state
 * references. The fixture builds a small scene with a child node, a camera leaf and a time line,
 * and hands it to a two-state control. It records the changing and changed events of the
 * properties into one shared log, so their order can be compared. Properties join the control with
 * SetOwner and are detached before they go out of scope, because the owner's list keeps their
 * addresses. Each property holds three copies, read by Get(0), Get(1) and Get(2): previous,
 * current and target, as the expectations below show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "menu/CVeskMenuProperty.h"
#include "menu/controls/CVeskMenuControl.h"

namespace CVeskMenuPropertyTestFile {

namespace {

using Log = std::vector<std::string>;

// Joins the lines with one space between them and none at either end, so {"changing", "changed"}
// becomes "changing changed" and an empty log becomes an empty string.
std::string Joined(const Log& kLog) {
    std::string kText;
    for (const std::string& kLine : kLog) kText += (kText.empty() ? "" : " ") + kLine;
    return kText;
}

// A frame info in which only the frame step is set; the manager updates below advance by this
// step.
CVeskGameFrameInfo Step(float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// An event that writes its label to a log when it is called.
struct Recorder {
    // Not owned: points at the fixture's shared log, so every recorder adds to one list and the
    // order between events of different lists stays visible.
    Log* pkLog;
    const char* pcLabel;
};
// Wraps the recorder in a new event whose callback casts the opaque target back to Recorder and
// appends its label; the node argument is ignored, and the recorder must outlive the event's last
// call.
CVeskMenuEvent* Record(Recorder* pkRecorder) {
    return new CVeskMenuEvent(pkRecorder, [](void* pTarget, CVeskMenuNode*) {
        auto* pkRec = static_cast<Recorder*>(pTarget);
        pkRec->pkLog->push_back(pkRec->pcLabel);
    });
}

// A control resting in "B" after "A".
class TwoStateControl : public CVeskMenuControl {
public:
    using CVeskMenuControl::CVeskMenuControl;
    // Only index 0 is "A"; every other index, negative ones included, names "B".
    VeskString GetStateName(int iWhich) const override { return iWhich == 0 ? "A" : "B"; }
};

// A control over a scene with a child node "Panel" and a camera leaf "Eye", whose time line has a
// one-frame transition "A_TO_B" and a resting "B".
class MenuPropertyTest : public ::testing::Test {
protected:
    // "Scene" carries the time line as string extra data, "Panel" is a plain node child and "Eye"
    // a camera child, which the node-kind parse test tells apart.
    void SetUp() override {
        spScene = new SgNode;
        spScene->SetName("Scene");
        spScene->AddExtraData(new SgStringExtraData("[Animations]\nA_TO_B=0,3\nB=10\n"));
        SgNode* pkPanel = new SgNode;
        pkPanel->SetName("Panel");
        spScene->AttachChild(pkPanel);
        SgCamera* pkEye = new SgCamera;
        pkEye->SetName("Eye");
        spScene->AttachChild(pkEye);
        // The node is set before ReadAnimations, and the immediate-set test repeats ReadAnimations
        // after clearing to get the same time line back.
        control.SetNode(spScene, CVeskGameObject::VIZ_NONE);
        control.ReadAnimations(nullptr);
    }
    // Drops whatever references a test left queued or running, so none outlives the fixture.
    void TearDown() override { control.GetAnimationManager()->ClearAnimations(); }

    CVeskMenuAnimationManager* Manager() { return control.GetAnimationManager(); }
    // The kinds of the queued references, oldest first: "value:<v>" or "state".
    std::string Queue() {
        Log kKinds;
        for (int i = 0; i < Manager()->GetQueueLength(); ++i) {
            // Only int32_t value references are recognised; a value reference of another type, or
            // any other reference, is listed as "?".
            auto* pkValue = dynamic_cast<CVeskMenuAnimationPropertyRef<int32_t>*>(Manager()->GetQueuedRef(i));
            auto* pkState = dynamic_cast<CVeskMenuAnimationControlRef*>(Manager()->GetQueuedRef(i));
            kKinds.push_back(pkValue ? "value:" + std::to_string(pkValue->GetValue()) : pkState ? "state" : "?");
        }
        return Joined(kKinds);
    }
    template <class P>
    void Watch(P& kProperty) {
        // Both recorders go on the same property, so its changing and changed events land in the
        // log in firing order.
        kProperty.GetChangingEvents().Add(Record(&changing));
        kProperty.GetChangedEvents().Add(Record(&changed));
    }

    // Declared before the recorders that point at it, so it is built first and destroyed last.
    Log log;
    Recorder changing{&log, "changing"};
    Recorder changed{&log, "changed"};
    SgPointer<SgNode> spScene;
    // Declared last, so it is destroyed before the scene pointer that SetUp hands it.
    TwoStateControl control{"Control", nullptr};
};

}  // namespace

// ParseValue reads the text after "name=" and writes it into all three copies without going
// through the animation manager, so no event fires and nothing is queued.
TEST_F(MenuPropertyTest, ParseReadsEachKindsSyntaxIntoAllCopiesAndFiresNothing) {
    CVeskMenuPropertyInt kInt("I", 7, true);
    CVeskMenuPropertyFloat kFloat("F", 9.0f, true);
    CVeskMenuPropertyFloat kFraction("F2", 9.0f, true);
    CVeskMenuPropertyChar kChar("C", 'z', true);
    CVeskMenuPropertyChar kEmptyChar("C2", 'z', true);
    CVeskMenuPropertySgColorA kColour("Col", SgColorA(1, 1, 1, 1), true);
    CVeskMenuPropertySgPoint2 kPoint("P", SgPoint2(3, 3), true);
    CVeskMenuPropertyBool kBool("B", false, true);
    CVeskMenuPropertyString kString("S", "x", true);
    CVeskMenuPropertyFont kFont("Font", CVeskRCPtr<CVeskSgFont>(), true);
    CVeskMenuPropertyNode kPanel("N", SgPointer<SgNode>(), true);
    CVeskMenuPropertyNode kLeaf("N2", SgPointer<SgNode>(), true);
    for (CVeskMenuPropertyBase* pkProperty : std::vector<CVeskMenuPropertyBase*>{
             &kInt, &kFloat, &kFraction, &kChar, &kEmptyChar, &kColour, &kPoint, &kBool, &kString, &kFont, &kPanel, &kLeaf}) {
        // All twelve are attached and watched by both recorders; the log must stay empty after
        // every parse.
        pkProperty->SetOwner(&control);
        pkProperty->GetChangingEvents().Add(Record(&changing));
        pkProperty->GetChangedEvents().Add(Record(&changed));
    }

    kInt.ParseValue("I=-1");
    // Worked numbers from the expectations: "150" reads as 1.5 and "1.5" as 0.01, so the value is
    // scaled by 1/100 with its fraction dropped; the point's "150" likewise gives x 1.5 and a
    // missing y of 0.
    kFloat.ParseValue("F=150");
    kFraction.ParseValue("F2=1.5");
    // Only the first character is kept; an empty value gives '\0'.
    kChar.ParseValue("C=xyz");
    kEmptyChar.ParseValue("C2=");
    // 255 maps to 1.0 and 0 to 0.0 per channel; the missing fourth component leaves alpha at 0,
    // not at the initial 1.
    kColour.ParseValue("Col=255,0,255");
    kPoint.ParseValue("P=150");
    kBool.ParseValue("B=true");
    // The comma stays in the text: the string kind takes the whole value, not a list.
    kString.ParseValue("S=Hello, World");
    // A name with no loaded font gives a null font.
    kFont.ParseValue("Font=NotLoaded");
    kPanel.ParseValue("N=Panel");
    // "Eye" names a camera, which the node kind reads as null.
    kLeaf.ParseValue("N2=Eye");

    // Copies 0, 1 and 2 are all checked, so every copy got the parsed value.
    for (int iCopy = 0; iCopy < 3; ++iCopy) {
        SCOPED_TRACE(iCopy);
        EXPECT_EQ(kInt.Get(iCopy), -1);
        EXPECT_FLOAT_EQ(kFloat.Get(iCopy), 1.5f);
        EXPECT_FLOAT_EQ(kFraction.Get(iCopy), 0.01f);
        EXPECT_EQ(kChar.Get(iCopy), 'x');
        EXPECT_EQ(kEmptyChar.Get(iCopy), '\0');
        EXPECT_FLOAT_EQ(kColour.Get(iCopy).r, 1.0f);
        EXPECT_FLOAT_EQ(kColour.Get(iCopy).g, 0.0f);
        EXPECT_FLOAT_EQ(kColour.Get(iCopy).b, 1.0f);
        EXPECT_FLOAT_EQ(kColour.Get(iCopy).a, 0.0f);
        EXPECT_FLOAT_EQ(kPoint.Get(iCopy).x, 1.5f);
        EXPECT_FLOAT_EQ(kPoint.Get(iCopy).y, 0.0f);
        EXPECT_TRUE(kBool.Get(iCopy));
        EXPECT_STREQ(kString.Get(iCopy).GetText(), "Hello, World");
        EXPECT_EQ(kFont.Get(iCopy).Get(), nullptr);
        EXPECT_EQ(kPanel.Get(iCopy).Get(), spScene->GetObjectByName("Panel"));
        EXPECT_EQ(kLeaf.Get(iCopy).Get(), nullptr) << "a camera is no node";
    }
    // Get() without an index reads a copy that also holds the found panel.
    EXPECT_NE(kPanel.Get().Get(), nullptr);
    EXPECT_TRUE(log.empty()) << Joined(log);
    EXPECT_EQ(Manager()->GetQueueLength(), 0);
    // Detaches all twelve before they are destroyed, so the control's property list keeps no
    // address of a dead local.
    for (CVeskMenuPropertyBase* pkProperty : std::vector<CVeskMenuPropertyBase*>{
             &kInt, &kFloat, &kFraction, &kChar, &kEmptyChar, &kColour, &kPoint, &kBool, &kString, &kFont, &kPanel, &kLeaf})
        pkProperty->SetOwner(nullptr);
}

// An animated Set leaves the current copy alone: it queues a value reference carrying the target,
// then a state reference, and only the target copy changes at once.
TEST_F(MenuPropertyTest, AnimatedSetQueuesTheValueThenTheStateAndTakesTheValueWhenItStarts) {
    CVeskMenuPropertyInt kProperty("Value", 0, true);
    kProperty.SetOwner(&control);
    Watch(kProperty);

    kProperty.Set(5);
    EXPECT_EQ(Queue(), "value:5 state");
    EXPECT_EQ(kProperty.Get(1), 0) << "the current value waits for the reference";
    EXPECT_EQ(kProperty.Get(2), 5);

    // The same target again does nothing, though the current value still differs.
    kProperty.Set(5);
    EXPECT_EQ(Queue(), "value:5 state");

    // The value reference starts: changing fires with the old value, then the value is taken.
    Manager()->Update(Step(0.04f));
    EXPECT_EQ(Joined(log), "changing");
    EXPECT_EQ(kProperty.Get(0), 0);
    EXPECT_EQ(kProperty.Get(1), 5);
    // The change counts as running from the value reference's start until the transition ends.
    EXPECT_TRUE(kProperty.IsChangeRunning());
    EXPECT_EQ(Queue(), "state");

    // The transition (0.1 s) ends: changed fires and previous catches up.
    Manager()->Update(Step(0.2f));
    EXPECT_EQ(Joined(log), "changing changed");
    EXPECT_FALSE(kProperty.IsChangeRunning());
    EXPECT_EQ(kProperty.Get(0), 5);
    // After the value reference, the state reference is what the manager is still running.
    EXPECT_NE(dynamic_cast<CVeskMenuAnimationControlRef*>(Manager()->GetRunningRef()), nullptr);
    kProperty.SetOwner(nullptr);
}

// Both cases bypass the value reference: a property built not animated, and an animated one on a
// control in immediate mode.
TEST_F(MenuPropertyTest, ImmediateSetTakesTheValueAtOnceAndQueuesOnlyTheState) {
    struct Case {
        const char* pcName;
        bool bAnimated;
        bool bImmediateMode;
    };
    for (const Case& kCase : {Case{"not animated", false, false}, Case{"animated in immediate mode", true, true}}) {
        SCOPED_TRACE(kCase.pcName);
        CVeskMenuPropertyInt kProperty("Value", 0, kCase.bAnimated);
        kProperty.SetOwner(&control);
        // The mode is set per case and reset at its end, with the time line cleared and read
        // again, so the second case starts from an empty queue.
        control.SetImmediateMode(kCase.bImmediateMode);
        Watch(kProperty);
        // Each case watches a new property; clearing drops what the earlier case logged.
        log.clear();

        kProperty.Set(3);
        EXPECT_EQ(Queue(), "state");
        EXPECT_EQ(kProperty.Get(0), 3);
        EXPECT_EQ(kProperty.Get(1), 3);
        EXPECT_EQ(kProperty.Get(2), 3);
        // Even after the state reference runs, an immediate set fires neither changing nor
        // changed.
        Manager()->Update(Step(0.1f));
        EXPECT_TRUE(log.empty()) << Joined(log);

        Manager()->ClearAnimations();
        control.ReadAnimations(nullptr);
        control.SetImmediateMode(false);
        kProperty.SetOwner(nullptr);
    }
}

// A value reference equal to the current value skips changing and the running flag, yet changed
// still fires after the second update.
TEST_F(MenuPropertyTest, AValueReferenceOfTheCurrentValueChangesNothingButStillFiresChanged) {
    CVeskMenuPropertyInt kProperty("Value", 4, true);
    kProperty.SetOwner(&control);
    Watch(kProperty);
    kProperty.QueueValueAnimation(4);
    Manager()->Update(Step(0.04f));
    EXPECT_TRUE(log.empty()) << Joined(log);
    EXPECT_FALSE(kProperty.IsChangeRunning());
    Manager()->Update(Step(0.2f));
    EXPECT_EQ(Joined(log), "changed");
    EXPECT_EQ(kProperty.Get(1), 4);
    kProperty.SetOwner(nullptr);
}

// The order is the from-kind list, the common changing, the to-kind list, then the common changed;
// each one-second update runs the whole change.
TEST_F(MenuPropertyTest, TheBooleanKindFiresItsFourListsAroundTheCommonOnes) {
    CVeskMenuPropertyBool kProperty("Visible", false, true);
    kProperty.SetOwner(&control);
    Watch(kProperty);
    Recorder kToTrue{&log, "changedToTrue"}, kToFalse{&log, "changedToFalse"};
    Recorder kFromFalse{&log, "changingFromFalse"}, kFromTrue{&log, "changingFromTrue"};
    kProperty.GetChangedToTrueEvents().Add(Record(&kToTrue));
    kProperty.GetChangedToFalseEvents().Add(Record(&kToFalse));
    kProperty.GetChangingFromFalseEvents().Add(Record(&kFromFalse));
    kProperty.GetChangingFromTrueEvents().Add(Record(&kFromTrue));

    kProperty.Set(true);
    Manager()->Update(Step(1.0f));
    EXPECT_EQ(Joined(log), "changingFromFalse changing changedToTrue changed");
    log.clear();
    kProperty.Set(false);
    Manager()->Update(Step(1.0f));
    EXPECT_EQ(Joined(log), "changingFromTrue changing changedToFalse changed");
    kProperty.SetOwner(nullptr);
}

// Moving a property to another owner removes it from the first without reordering the rest, so A
// and C stay at 4 and 5.
TEST_F(MenuPropertyTest, SetOwnerKeepsTheOrderOfTheOtherProperties) {
    CVeskMenuControl kOther{"Other", nullptr};
    CVeskMenuPropertyInt kA("A", 0, false), kB("B", 0, false), kC("C", 0, false);
    for (CVeskMenuPropertyInt* pkProperty : {&kA, &kB, &kC}) pkProperty->SetOwner(&control);
    // A repeated owner adds no second entry: the count below is 4 + 3 − 1 = 6 only if this adds
    // nothing.
    kB.SetOwner(&control);
    // Moving B takes it out of the control's list and appends it to kOther's, which then holds its
    // own four plus B.
    kB.SetOwner(&kOther);
    // The control's own four come first.
    ASSERT_EQ(control.GetProperties().GetCount(), 6);
    EXPECT_EQ(control.GetProperties()[4], &kA);
    EXPECT_EQ(control.GetProperties()[5], &kC);
    ASSERT_EQ(kOther.GetProperties().GetCount(), 5);
    EXPECT_EQ(kB.GetOwner(), &kOther);
    // Detached before the locals and kOther are destroyed.
    for (CVeskMenuPropertyInt* pkProperty : {&kA, &kB, &kC}) pkProperty->SetOwner(nullptr);
}

}  // namespace CVeskMenuPropertyTestFile
