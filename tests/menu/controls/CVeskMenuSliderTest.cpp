/*
 * Tests the slider control. Left and right presses move Position by one within Count, and each
 * move queues on the slider's separate thumb manager a movement reference from the old position to
 * the new one plus a hold on the new one, leaving the slider's own animation manager as it was.
 * The fixture builds a focused slider above a button "Other" and gives it a RecordingNode thumb
 * that lies outside the scene, so only the thumb manager poses it. Recorded frames are cleared
 * once the starting queue has played. Tests check thumb frames at one frame per position, speed
 * from ScrollTime and queued presses, events when holds end or are dropped, the state thumb,
 * pointer input, and sliders from the gallery and loading-window scene data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "menu/controls/CVeskMenuControlSlider.h"
#include "tests/menu/MenuSceneKit.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace CVeskMenuSliderTestFile {

using namespace MenuTest;

namespace {

// Space-separated join; no parts give "".
std::string Joined(const std::vector<std::string>& kParts) {
    std::string kText;
    for (const std::string& kPart : kParts) kText += (kText.empty() ? "" : " ") + kPart;
    return kText;
}

// The thumb manager's queue as "from-to" of each reference.
std::string Queue(CVeskMenuAnimationManager* pkManager) {
    // "?" marks a queued reference that is not a slider reference.
    std::vector<std::string> kRefs;
    for (int i = 0; i < pkManager->GetQueueLength(); ++i) {
        auto* pkRef = dynamic_cast<CVeskMenuAnimationSliderRef*>(pkManager->GetQueuedRef(i));
        kRefs.push_back(pkRef ? std::to_string(pkRef->GetFrom()) + "-" + std::to_string(pkRef->GetTo()) : "?");
    }
    return Joined(kRefs);
}

// A scene node that logs the frames it is posed at, each run of one frame once.
class RecordingNode : public SgNode {
public:
    // Logs the pose as time times 30 with two decimals and skips a repeat of the last entry, so a
    // held pose shows once.
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override {
        char acFrame[32];
        std::snprintf(acFrame, sizeof acFrame, "%.2f", static_cast<double>(fTime * 30.0f));
        if (kFrames.empty() || kFrames.back() != acFrame) kFrames.push_back(acFrame);
        SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    }
    std::vector<std::string> kFrames;
};

class MenuSliderTest : public MenuWindowTest {
protected:
    // A focused slider with its starting queue played out and a recording thumb outside its
    // scene, so that only the thumb manager poses it.
    CVeskMenuControlSlider* MakeSlider(const std::string& kProperties) {
        Fields({"Sld", "Other"});
        MakeWindow("Visible=1\n");
        // NextDown=Other gives the down action a control to move the focus to.
        auto* pkSlider = static_cast<CVeskMenuControlSlider*>(Add("ControlSlider", "Sld", "Visible=1\nNextDown=Other\n" + kProperties));
        Add("ControlButton", "Other", "Visible=1\n");
        // A failed slider creation returns null after the window is built, and each test asserts
        // on it.
        if (!pkSlider) return nullptr;
        spThumb = new RecordingNode;
        // Immediate mode applies the thumb and the focus at once instead of queueing transitions
        // for them.
        spLevel->SetImmediateMode(true);
        pkSlider->GetThumbProperty()->Set(SgPointer<SgNode>(spThumb.Get()));
        pkSlider->SetFocus(true);
        spLevel->SetImmediateMode(false);
        Play(0.5f);
        // The half second plays out the starting queue, and clearing the log leaves only the
        // test's own frames.
        spThumb->kFrames.clear();
        return pkSlider;
    }
    std::string Frames() const { return Joined(spThumb->kFrames); }

    SgPointer<RecordingNode> spThumb;
};

}  // namespace

// At either end, and with Count 1 or 0, a press leaves Position unchanged and queues nothing; a
// real move queues "from-to" and then the hold "to-to". From Position=9 with Count 5, left still
// goes to 8, since the start is not pulled into the count first.
TEST_F(MenuSliderTest, PressesMoveOnePositionWithinTheCountAndAnUnchangedOneQueuesNothing) {
    struct Case {
        const char* pcName;
        const char* pcProperties;
        int iAction;
        int32_t iPosition;
        const char* pcQueue;
    };
    const Case kCases[] = {
        {"right at the last position", "Count=5\nPosition=4\n", MENU_ACTION_RIGHT, 4, ""},
        {"left at the first", "Count=5\n", MENU_ACTION_LEFT, 0, ""},
        {"one position, right", "Count=1\n", MENU_ACTION_RIGHT, 0, ""},
        {"one position, left", "Count=1\n", MENU_ACTION_LEFT, 0, ""},
        {"no positions: nothing to move to", "Count=0\n", MENU_ACTION_RIGHT, 0, ""},
        {"right in the middle", "Count=5\nPosition=2\n", MENU_ACTION_RIGHT, 3, "2-3 3-3"},
        {"left in the middle", "Count=5\nPosition=2\n", MENU_ACTION_LEFT, 1, "2-1 1-1"},
        {"left from beyond the count", "Count=5\nPosition=9\n", MENU_ACTION_LEFT, 8, "9-8 8-8"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        CVeskMenuControlSlider* pkSlider = MakeSlider(kCase.pcProperties);
        ASSERT_NE(pkSlider, nullptr);
        // Snapshot of the slider's own queue, to show that the press adds nothing to it.
        const int iOwnQueue = pkSlider->GetAnimationManager()->GetQueueLength();
        // The press is reported handled even when the position cannot move.
        EXPECT_TRUE(pkSlider->OnActionPressed(kCase.iAction, false));
        EXPECT_EQ(pkSlider->GetPositionProperty()->Get(2), kCase.iPosition);
        EXPECT_EQ(Queue(pkSlider->GetScrollManager()), kCase.pcQueue);
        EXPECT_EQ(pkSlider->GetAnimationManager()->GetQueueLength(), iOwnQueue) << "the thumb takes the change";
        End();
        Begin();
    }
}

// Select is not handled by the slider, while down moves the focus to "Other" through NextDown.
TEST_F(MenuSliderTest, UpAndDownMoveTheFocusAndSelectGoesToTheWindow) {
    CVeskMenuControlSlider* pkSlider = MakeSlider("Count=5\n");
    ASSERT_NE(pkSlider, nullptr);
    EXPECT_FALSE(pkSlider->OnActionPressed(MENU_ACTION_SELECT, false));
    spLevel->SetImmediateMode(true);
    EXPECT_TRUE(pkSlider->OnActionPressed(MENU_ACTION_DOWN, false));
    spLevel->SetImmediateMode(false);
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Other"));
}

// One frame per position: a set from 1 to 3 moves the thumb over frames 1 to 3 in "ScrollTime",
// or at the scene's 30 frames a second when it is 0.
TEST_F(MenuSliderTest, ASetMovesTheThumbFromFrameToFrameInTheScrollTime) {
    // "ScrollTime=20" reads as 0.2 s for the two frames, so each 0.05 s step these frames imply
    // covers half a frame. With 0 the speed is 30 frames a second, so a step covers 1.5 frames,
    // 1.00 goes to 2.50 and the pose stops at 3.00.
    struct Case {
        const char* pcScrollTime;
        const char* pcFrames;
    };
    const Case kCases[] = {
        {"20", "1.00 1.50 2.00 2.50 3.00"},
        {"0", "1.00 2.50 3.00"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcScrollTime);
        CVeskMenuControlSlider* pkSlider = MakeSlider(std::string("Count=5\nScrollTime=") + kCase.pcScrollTime + "\n");
        ASSERT_NE(pkSlider, nullptr);
        spLevel->SetImmediateMode(true);
        // Set at once, then a tenth of a second, so the thumb rests on frame 1 before logging
        // starts.
        pkSlider->GetPositionProperty()->Set(1);
        spLevel->SetImmediateMode(false);
        Play(0.1f);
        spThumb->kFrames.clear();
        pkSlider->GetPositionProperty()->Set(3);
        Play(0.5f);
        EXPECT_EQ(Frames(), kCase.pcFrames);
        EXPECT_EQ(pkSlider->GetPositionProperty()->Get(1), 3);
        End();
        Begin();
    }
}

TEST_F(MenuSliderTest, QuickPressesQueueAMovementAndAHoldEachAndHurryTheRunningMovement) {
    CVeskMenuControlSlider* pkSlider = MakeSlider("Count=9\nScrollTime=20\n");
    ASSERT_NE(pkSlider, nullptr);
    // Each press starts from the last queued position, so the pairs chain: 0-1 1-1, 1-2 2-2, and
    // so on up to 5.
    for (int i = 0; i < 5; ++i) pkSlider->OnActionPressed(MENU_ACTION_RIGHT, false);
    EXPECT_EQ(Queue(pkSlider->GetScrollManager()), "0-1 1-1 1-2 2-2 2-3 3-3 3-4 4-4 4-5 5-5");
    // One frame in 0.2 s; with nine references waiting behind it, a twentieth of a second moves it
    // half a frame, not a quarter.
    Play(0.05f, 0.05f);
    EXPECT_EQ(Frames(), "0.00 0.50");
    Play(2.0f);
    // After two seconds the whole chain has run and the thumb rests on frame 5.
    EXPECT_EQ(spThumb->kFrames.back(), "5.00");
    EXPECT_EQ(pkSlider->GetPositionProperty()->Get(1), 5);
}

TEST_F(MenuSliderTest, TheChangedEventsFireAgainWhenAHoldEndsOrIsDropped) {
    CVeskMenuControlSlider* pkSlider = MakeSlider("Count=5\n");
    ASSERT_NE(pkSlider, nullptr);
    std::vector<std::string> kLog;
    pkSlider->GetPositionProperty()->GetChangingEvents().Add(new CVeskMenuEvent(
        &kLog, [](void* pLog, CVeskMenuNode*) { static_cast<std::vector<std::string>*>(pLog)->push_back("changing"); }));
    pkSlider->GetPositionProperty()->GetChangedEvents().Add(new CVeskMenuEvent(
        &kLog, [](void* pLog, CVeskMenuNode*) { static_cast<std::vector<std::string>*>(pLog)->push_back("changed"); }));
    // The press queues its movement behind the starting hold 0-0. Dropping that hold fires
    // changed, then the movement fires changing when it starts and changed when it ends.
    pkSlider->OnActionPressed(MENU_ACTION_RIGHT, false);
    Play(0.5f);
    EXPECT_EQ(Joined(kLog), "changed changing changed") << "the starting hold was dropped first";
    kLog.clear();
    pkSlider->OnActionPressed(MENU_ACTION_RIGHT, false);
    Play(0.5f);
    EXPECT_EQ(Joined(kLog), "changed changing changed") << "the hold on 1 was dropped first";
    EXPECT_EQ(pkSlider->GetPositionProperty()->Get(1), 2);
}

// The state thumb shows the frame the slider's own state animation posed the slider at.
TEST_F(MenuSliderTest, TheStateThumbFollowsTheSlidersStateAnimationInTheSameFrame) {
    CVeskMenuControlSlider* pkSlider = MakeSlider("Count=5\n");
    ASSERT_NE(pkSlider, nullptr);
    SgPointer<RecordingNode> spStateThumb = new RecordingNode;
    spLevel->SetImmediateMode(true);
    pkSlider->GetStateThumbProperty()->Set(SgPointer<SgNode>(spStateThumb.Get()));
    spLevel->SetImmediateMode(false);
    Play(0.1f);
    // Focussed_TO_Enabled runs frames 30 to 20 in 0.2 s.
    pkSlider->SetFocus(false);
    std::vector<std::string> kOwn;
    // Each 0.05 s step must leave the state thumb on the frame of the slider's own manager time,
    // formatted the same way. That is 2.5 frames a step of the 10-frame run: 27.50, 25.00, 22.50
    // and 20.00, then it stays at 20.
    for (int i = 0; i < 6; ++i) {
        spStateThumb->kFrames.clear();
        Play(0.05f, 0.05f);
        char acFrame[32];
        std::snprintf(acFrame, sizeof acFrame, "%.2f", static_cast<double>(pkSlider->GetAnimationManager()->GetTime() * 30.0f));
        kOwn.push_back(acFrame);
        ASSERT_FALSE(spStateThumb->kFrames.empty());
        EXPECT_EQ(spStateThumb->kFrames.back(), acFrame) << i;
    }
    EXPECT_EQ(Joined(kOwn), "27.50 25.00 22.50 20.00 20.00 20.00");
}

// With the focus on "Other", the pointer text's Position=12 is taken beyond Count 5 without a
// check; the press returns false and the focus moves to the slider.
TEST_F(MenuSliderTest, ThePointerTextSetsThePositionUnchecked) {
    CVeskMenuControlSlider* pkSlider = MakeSlider("Count=5\n");
    ASSERT_NE(pkSlider, nullptr);
    spLevel->SetImmediateMode(true);
    Interactive("Other")->SetFocus(true);
    spLevel->SetImmediateMode(false);
    spLevel->SetPointerText("[Mouse]\nPosition=12\n");
    EXPECT_FALSE(pkSlider->OnPointerPressed());
    EXPECT_EQ(pkSlider->GetPositionProperty()->Get(2), 12);
    EXPECT_EQ(pkWindow->GetFocus(), pkSlider);
}

// The gallery slider takes Count 5 and ScrollTime 0.1 from its scene data, binds its thumb manager
// to SldGalleryThumb and its state thumb to SldGalleryStateThumb, and reports the type name
// "ControlSlider".
TEST_F(MenuSceneWindowTest, TheGallerySliderBuildsOnItsThumbs) {
    ASSERT_TRUE(BuildWindow(PelvorMenuData::GallerySceneDesc()));
    auto* pkSlider = dynamic_cast<CVeskMenuControlSlider*>(Control("SldGallery"));
    ASSERT_NE(pkSlider, nullptr);
    EXPECT_EQ(pkSlider->GetCountProperty()->Get(1), 5);
    EXPECT_FLOAT_EQ(pkSlider->GetScrollTimeProperty()->Get(1), 0.1f);
    EXPECT_EQ(pkSlider->GetScrollManager()->GetSceneNode(), scene->GetObjectByName("SldGalleryThumb"));
    EXPECT_EQ(pkSlider->GetStateThumbProperty()->Get(1).Get(), scene->GetObjectByName("SldGalleryStateThumb"));
    ASSERT_NE(pkSlider->GetType(), nullptr);
    EXPECT_STREQ(pkSlider->GetType()->GetName().GetText(), "ControlSlider");
}

TEST_F(MenuSceneWindowTest, TheLoadingWindowsSliderMovesItsThumbWhenThePositionIsSet) {
    const PelvorMenuData::MenuSceneDesc* pkLoad = nullptr;
    const std::vector<PelvorMenuData::MenuSceneDesc> kDescs = PelvorMenuData::WindowSceneDescs();
    // Scans every description and keeps the last one whose file is ScrLoadMenu.vrf.
    for (const PelvorMenuData::MenuSceneDesc& kDesc : kDescs) {
        if (kDesc.m_kFile == "ScrLoadMenu.vrf") pkLoad = &kDesc;
    }
    ASSERT_NE(pkLoad, nullptr);
    ASSERT_TRUE(BuildWindow(*pkLoad));
    auto* pkSlider = dynamic_cast<CVeskMenuControlSlider*>(Control("SldProgress"));
    ASSERT_NE(pkSlider, nullptr);
    CVeskMenuAnimationManager* pkThumb = pkSlider->GetScrollManager();
    ASSERT_EQ(pkThumb->GetSceneNode(), scene->GetObjectByName("SldProgressThumb"));
    // Position is set to the scene's own Count; the final frame of 23 shows that Count is 23 in
    // this scene.
    pkSlider->GetPositionProperty()->Set(pkSlider->GetCountProperty()->Get(2));
    Play(0.05f, 0.05f);
    EXPECT_GT(pkThumb->GetTime(), 0.0f) << "on its way";
    Play(0.5f);
    EXPECT_FLOAT_EQ(pkThumb->GetTime() * 30.0f, 23.0f) << "a full bar ends on frame Count";
}

// The properties after the first eleven, with "*" for animated ones, are Count, Position,
// ScrollTime, StateThumb and Thumb. The defaults are Count 1 and ScrollTime 0.1, and construction
// alone queues a hold on position 0.
TEST(MenuSliderKind, PropertiesComeInRegistrationOrderWithTheirDefaults) {
    CVeskMenuControlSlider kSlider("Slider", static_cast<CVeskGameObjectType*>(nullptr));
    std::vector<std::string> kNames;
    CVeskArray<CVeskMenuPropertyBase*>& kProperties = kSlider.GetProperties();
    for (int i = 11; i < kProperties.GetCount(); ++i)
        kNames.push_back(std::string(kProperties[i]->GetName().GetText()) + (kProperties[i]->IsAnimated() ? "*" : ""));
    EXPECT_EQ(Joined(kNames), "Count Position* ScrollTime StateThumb Thumb");
    EXPECT_EQ(kSlider.GetCountProperty()->Get(1), 1);
    EXPECT_FLOAT_EQ(kSlider.GetScrollTimeProperty()->Get(1), 0.1f);
    EXPECT_EQ(Queue(kSlider.GetScrollManager()), "0-0") << "construction holds position 0";
}

}  // namespace CVeskMenuSliderTestFile
