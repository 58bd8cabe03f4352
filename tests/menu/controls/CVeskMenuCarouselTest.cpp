/*
 * Tests the plain carousel, the simple carousel, which poses a separate scene node through its own
 * scroll manager, and the text carousel, which lays out one text for each item. Helper code turns
 * an animation manager's queue into a string of kinds, records which animations a control runs
 * while the level plays, and logs the frames a node is posed at. This lets each table case compare
 * plain strings. Table-driven tests call End and Begin after each case so that the next case
 * starts from a fresh fixture. The last tests build the main menu window from the menu data and
 * check the property order and defaults of controls constructed on their own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"
#include "menu/controls/CVeskMenuControlCarousel.h"
#include "menu/controls/CVeskMenuControlCarouselSimple.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "tests/menu/MenuSceneKit.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace CVeskMenuCarouselTestFile {

using namespace MenuTest;

namespace {

// The text a generator lays out: the language text when it has an id, else the literal.
std::string ShownText(const CVeskMenuTextGenerator& kGenerator) {
    const CVeskMenuTextGenerator::Settings& s = kGenerator.GetSettings();
    // A text id of -1 means there is no language entry, so the literal text is what gets shown.
    if (s.m_iTextID == -1) return s.m_kText.GetText();
    const CVeskLanguage* pkLanguage = CVeskLanguage::GetInstance();
    // If there is no language instance, the shown text is empty rather than a null pointer.
    return pkLanguage ? pkLanguage->GetText(s.m_iTextID).GetText() : std::string();
}

}  // namespace

namespace {

std::string Joined(const std::vector<std::string>& kParts) {
    std::string kText;
    // Parts are joined with single spaces and no leading space, so an empty vector gives "", which
    // is what the empty expectations compare against.
    for (const std::string& kPart : kParts) kText += (kText.empty() ? "" : " ") + kPart;
    return kText;
}

// The queue of a manager: "value:<item>" for item changes, "state" for state references,
// "scroll:<from>-<to>" for carousel references, names for name references.
std::string Queue(CVeskMenuAnimationManager* pkManager) {
    std::vector<std::string> kKinds;
    // A null manager yields an empty string rather than a crash.
    for (int i = 0; pkManager && i < pkManager->GetQueueLength(); ++i) {
        CVeskMenuAnimationRef* pkRef = pkManager->GetQueuedRef(i);
        // The first matching cast decides the label. A reference of any other kind shows as "?",
        // so an unexpected entry makes the comparison fail.
        if (auto* pkScroll = dynamic_cast<CVeskMenuAnimationCarouselRef*>(pkRef))
            kKinds.push_back("scroll:" + std::to_string(pkScroll->GetFrom()) + "-" + std::to_string(pkScroll->GetTo()));
        else if (auto* pkValue = dynamic_cast<CVeskMenuAnimationPropertyRef<int32_t>*>(pkRef))
            kKinds.push_back("value:" + std::to_string(pkValue->GetValue()));
        else if (auto* pkName = dynamic_cast<CVeskMenuAnimationNameRef*>(pkRef))
            kKinds.push_back(pkName->GetName().GetText());
        else if (dynamic_cast<CVeskMenuAnimationControlRef*>(pkRef))
            kKinds.push_back("state");
        else
            kKinds.push_back("?");
    }
    return Joined(kKinds);
}

// The animations a control's manager runs while the level plays, each run once.
class PlayedNames {
public:
    explicit PlayedNames(CVeskMenuControl* pkControl) : m_pkControl(pkControl) {}
    // A name is added only when it differs from the last one noted, and frames with nothing
    // running are skipped. An animation that spans several frames is therefore listed once, and A,
    // then nothing, then A also gives a single A.
    void Note() {
        CVeskMenuAnimation* pkRunning = m_pkControl->GetAnimationManager()->GetRunningAnimation();
        const std::string kName = pkRunning ? pkRunning->GetName().GetText() : "";
        if (!kName.empty() && (m_kNames.empty() || m_kNames.back() != kName)) m_kNames.push_back(kName);
    }
    std::string Get() const { return Joined(m_kNames); }

private:
    CVeskMenuControl* m_pkControl;
    std::vector<std::string> m_kNames;
};

// A scene node that logs the frames it is posed at, each run of one frame once.
class RecordingNode : public SgNode {
public:
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override {
        char acFrame[32];
        // The time is scaled to 30 frames per second and printed with one decimal, so 1/3 s logs
        // as "10.0".
        std::snprintf(acFrame, sizeof acFrame, "%.1f", static_cast<double>(fTime * 30.0f));
        // Repeated poses at the same frame collapse into one entry, and the call is then passed on
        // so the base node still updates.
        if (kFrames.empty() || kFrames.back() != acFrame) kFrames.push_back(acFrame);
        SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    }
    std::vector<std::string> kFrames;
};

class MenuCarouselTest : public MenuWindowTest {
protected:
    // The control, focused in immediate mode, with its queue played empty.
    template <class C>
    C* Make(const char* pcType, const std::string& kProperties) {
        Fields({"Crs"});
        MakeWindow("Visible=1\n");
        // The cast assumes that pcType builds a C, and every control gets "Visible=1" ahead of the
        // case's own properties.
        auto* pkControl = static_cast<C*>(Add(pcType, "Crs", "Visible=1\n" + kProperties));
        spLevel->SetImmediateMode(true);
        pkControl->SetFocus(true);
        spLevel->SetImmediateMode(false);
        Play(0.5f);
        return pkControl;
    }
    // Plays the level, noting the control's animations frame by frame.
    void PlayNoting(PlayedNames& kNames, float fSeconds) {
        // Steps of 0.05 s with a note after each, so only animations that are running at the end
        // of some step are caught.
        for (float fTime = 0.0f; fTime < fSeconds; fTime += 0.05f) {
            Play(0.05f, 0.05f);
            kNames.Note();
        }
    }
};

}  // namespace

TEST_F(MenuCarouselTest, TheItemIsPartOfTheStateNameOnlyWhileVisible) {
    auto* pkCarousel = Make<CVeskMenuControlCarousel>("ControlCarousel", "ItemCount=5\nCurrentItem=3\n");
    ASSERT_NE(pkCarousel, nullptr);
    // The state name carries the current item as a suffix while the carousel is visible and
    // focused.
    EXPECT_STREQ(pkCarousel->GetCurrentStateName().GetText(), "Focussed_ITEM3");
    // Immediate mode makes each change show in the state name without playing.
    spLevel->SetImmediateMode(true);
    pkCarousel->GetVisibleProperty()->Set(false);
    EXPECT_STREQ(pkCarousel->GetCurrentStateName().GetText(), "Focussed");
    pkCarousel->SetFocus(false);
    EXPECT_STREQ(pkCarousel->GetCurrentStateName().GetText(), "Invisible");
    pkCarousel->GetVisibleProperty()->Set(true);
    pkCarousel->SetControlEnabled(false);
    // A disabled but visible carousel keeps its item suffix after "Visible".
    EXPECT_STREQ(pkCarousel->GetCurrentStateName().GetText(), "Visible_ITEM3");
    spLevel->SetImmediateMode(false);
}

TEST_F(MenuCarouselTest, APressAtTheEndWrapsInOneStepOrStaysWithoutLooping) {
    struct Case {
        const char* pcName;
        const char* pcProperties;
        int iAction;
        int32_t iItem;
        const char* pcPlayed;
    };
    const Case kCases[] = {
        {"looping, right from the last", "Looping=1\nCurrentItem=4\n", MENU_ACTION_RIGHT, 0,
         "Focussed_ITEM4_TO_Focussed_ITEM0 Focussed_ITEM0"},
        {"looping, left from the first", "Looping=1\nCurrentItem=0\n", MENU_ACTION_LEFT, 4,
         "Focussed_ITEM0_TO_Focussed_ITEM4 Focussed_ITEM4"},
        {"not looping, right from the last", "Looping=0\nCurrentItem=4\n", MENU_ACTION_RIGHT, 4, ""},
        {"not looping, left from the first", "Looping=0\nCurrentItem=0\n", MENU_ACTION_LEFT, 0, ""},
        {"a neighbour", "Looping=0\nCurrentItem=2\n", MENU_ACTION_LEFT, 1, "Focussed_ITEM2_TO_Focussed_ITEM1 Focussed_ITEM1"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pkCarousel = Make<CVeskMenuControlCarousel>("ControlCarousel", std::string("ItemCount=5\n") + kCase.pcProperties);
        ASSERT_NE(pkCarousel, nullptr);
        CVeskMenuAnimationManager* pkManager = pkCarousel->GetAnimationManager();
        // Registers an animation for every item state and for every pair of items, so any
        // transition the carousel asks for can be found by name.
        for (int i = 0; i < 5; ++i) {
            pkManager->AddAnimation(VeskString::Format("Focussed_ITEM%d", i), 10 * i, 10 * i, 0.0f);
            for (int j = 0; j < 5; ++j)
                pkManager->AddAnimation(VeskString::Format("Focussed_ITEM%d_TO_Focussed_ITEM%d", i, j), 10 * i, 10 * j, 0.1f);
        }
        PlayedNames kPlayed(pkCarousel);
        EXPECT_TRUE(pkCarousel->OnActionPressed(kCase.iAction, false));
        EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(2), kCase.iItem);
        // Only for cases that expect nothing played is the queue also required to be empty right
        // after the press.
        if (*kCase.pcPlayed == 0) {
            EXPECT_EQ(Queue(pkManager), "");
        }
        PlayNoting(kPlayed, 0.5f);
        // A looping wrap from item 4 to item 0 plays one direct transition, not four steps back
        // through 3, 2 and 1.
        EXPECT_EQ(kPlayed.Get(), kCase.pcPlayed);
        EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(1), kCase.iItem);
        // End and Begin rebuild the fixture so the next case's Make starts from an empty window.
        End();
        Begin();
    }
}

TEST_F(MenuCarouselTest, ScrollToItemStepsItemByItemAndWrapsOnlyWhenStrictlyShorter) {
    struct Case {
        const char* pcName;
        int32_t iCount;
        bool bLooping;
        int32_t iFrom;
        int32_t iTarget;
        const char* pcQueue;
    };
    // With looping, the wrap is taken only when it is strictly shorter. For 1 to 4 of 5, going
    // direct takes 3 steps and wrapping (1, 0, 4) takes 2, so it wraps. For 0 to 2 of 4, both ways
    // take 2 steps, so it goes direct. Each step queues a value change followed by a state
    // reference.
    const Case kCases[] = {
        {"1 to 4 of 5 wraps down", 5, true, 1, 4, "value:0 state value:4 state"},
        {"4 to 1 of 5 wraps up", 5, true, 4, 1, "value:0 state value:1 state"},
        {"1 to 3 of 5 goes direct", 5, true, 1, 3, "value:2 state value:3 state"},
        {"equal distances go direct", 4, true, 0, 2, "value:1 state value:2 state"},
        {"without looping never wraps", 5, false, 1, 4, "value:2 state value:3 state value:4 state"},
        {"to the current item: nothing", 5, true, 2, 2, ""},
        {"one item never changes", 1, true, 0, 0, ""},
        {"no items: nothing", 0, true, 0, 3, ""},
        {"negative count: nothing", -3, true, 0, 1, ""},
        {"a target outside the items: nothing", 5, true, 1, 9, ""},
        {"from outside the items: one step", 5, true, 2000000000, 3, "value:3 state"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pkCarousel = Make<CVeskMenuControlCarousel>(
            "ControlCarousel", "ItemCount=" + std::to_string(kCase.iCount) + "\nLooping=" + (kCase.bLooping ? "1" : "0") +
                                   "\nCurrentItem=" + std::to_string(kCase.iFrom) + "\n");
        ASSERT_NE(pkCarousel, nullptr);
        pkCarousel->ScrollToItem(kCase.iTarget);
        EXPECT_EQ(Queue(pkCarousel->GetAnimationManager()), kCase.pcQueue);
        // Left and right still report handled for every case, including zero and negative counts.
        for (int iAction : {MENU_ACTION_LEFT, MENU_ACTION_RIGHT}) EXPECT_TRUE(pkCarousel->OnActionPressed(iAction, false));
        End();
        Begin();
    }
}

TEST_F(MenuCarouselTest, UpAndDownMoveTheFocusAndSelectGoesToTheWindow) {
    Fields({"Crs", "Below"});
    MakeWindow("Visible=1\n");
    auto* pkCarousel = static_cast<CVeskMenuControlCarousel*>(
        Add("ControlCarousel", "Crs", "Visible=1\nItemCount=3\nNextDown=Below\nNextUp=Below\n"));
    Add("ControlButton", "Below", "Visible=1\n");
    spLevel->SetImmediateMode(true);
    pkCarousel->SetFocus(true);
    // Down and up move the focus to the NextDown and NextUp targets, even though both point at
    // "Below".
    EXPECT_TRUE(pkCarousel->OnActionPressed(MENU_ACTION_DOWN, false));
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Below"));
    pkCarousel->SetFocus(true);
    EXPECT_TRUE(pkCarousel->OnActionPressed(MENU_ACTION_UP, false));
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Below"));
    spLevel->SetImmediateMode(false);
    // Select is not taken by the carousel and is passed to the window, and the item read with
    // Get(2) stays at 0.
    EXPECT_FALSE(pkCarousel->OnActionPressed(MENU_ACTION_SELECT, false)) << "the plain window takes no action";
    EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(2), 0);
}

namespace {

class MenuSimpleCarouselTest : public MenuCarouselTest {
protected:
    // Four items of 10 frames, scrolling in 0.2 s unless told, on a recording "Carousel" node.
    CVeskMenuControlCarouselSimple* MakeSimple(const std::string& kProperties) {
        // Ten frames per item place item n at frame 10n on the recording node.
        auto* pkCarousel = Make<CVeskMenuControlCarouselSimple>(
            "ControlCarouselSimple", "ItemCount=4\nFramesPerItem=10\nScrollTime=20\n" + kProperties);
        if (!pkCarousel) return nullptr;
        // Outside the control's scene, so that only the carousel manager poses it.
        spNode = new RecordingNode;
        // Setting the carousel node hands it to the scroll manager, which the next line checks.
        pkCarousel->GetCarouselProperty()->Set(SgPointer<SgNode>(spNode.Get()));
        EXPECT_EQ(pkCarousel->GetScrollManager()->GetSceneNode(), spNode.Get());
        // The set queued a state reference of its own.
        Play(0.1f);
        spNode->kFrames.clear();
        return pkCarousel;
    }
    std::string Frames() const { return Joined(spNode->kFrames); }

    SgPointer<RecordingNode> spNode;
};

}  // namespace

TEST_F(MenuSimpleCarouselTest, APressScrollsTheCarouselNodeAndHoldsTheNewItem) {
    struct Case {
        const char* pcName;
        const char* pcProperties;
        int iAction;
        int32_t iItem;
        const char* pcScroll;  // queued on the carousel manager
        const char* pcFrames;  // posed afterwards
    };
    // Item 3 sits at frame 30, and a looping step right runs on to frame 40, one item past the
    // last, before the hold poses item 0 at 0.0. A looping step left from item 0 starts at 40 and
    // runs back to 30. Without looping, the node is only posed at item 0's frame.
    const Case kCases[] = {
        {"looping, right from the last item", "Looping=1\nCurrentItem=3\n", MENU_ACTION_RIGHT, 0,
         "scroll:3-0 scroll:0-0", "30.0 32.5 35.0 37.5 40.0 0.0"},
        {"looping, left from the first item", "Looping=1\n", MENU_ACTION_LEFT, 3, "scroll:0-3 scroll:3-3",
         "40.0 37.5 35.0 32.5 30.0"},
        {"a neighbour", "Looping=1\nCurrentItem=1\n", MENU_ACTION_RIGHT, 2, "scroll:1-2 scroll:2-2",
         "10.0 12.5 15.0 17.5 20.0"},
        {"not looping, left from the first item", "Looping=0\n", MENU_ACTION_LEFT, 0, "", "0.0"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pkCarousel = MakeSimple(kCase.pcProperties);
        ASSERT_NE(pkCarousel, nullptr);
        EXPECT_TRUE(pkCarousel->OnActionPressed(kCase.iAction, false));
        EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(2), kCase.iItem);
        EXPECT_EQ(Queue(pkCarousel->GetScrollManager()), kCase.pcScroll);
        // The click and the state play on the control's own manager, change or not.
        const bool bLeft = kCase.iAction == MENU_ACTION_LEFT;
        // The control's own manager gets a click and a state reference whether the item changed or
        // not.
        EXPECT_EQ(Queue(pkCarousel->GetAnimationManager()), bLeft ? "ClickLeft state" : "ClickRight state");
        Play(0.5f);
        EXPECT_EQ(Frames(), kCase.pcFrames);
        EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(1), kCase.iItem);
        End();
        Begin();
    }
}

TEST_F(MenuSimpleCarouselTest, ZeroScrollTimePlaysTheScenesThirtyFramesASecond) {
    // With a scroll time of 0, the scene's own rate applies: 10 frames at 30 per second take 1/3
    // s.
    auto* pkCarousel = MakeSimple("ScrollTime=0\nCurrentItem=3\n");
    ASSERT_NE(pkCarousel, nullptr);
    pkCarousel->OnActionPressed(MENU_ACTION_RIGHT, false);
    Play(0.3f);
    // After 0.3 s the pose is 30 + 0.3 × 30 = 39.0, just short of frame 40.
    EXPECT_EQ(spNode->kFrames.back(), "39.0") << "10 frames take 1/3 s";
    Play(0.05f);
    EXPECT_EQ(Frames(), "30.0 31.5 33.0 34.5 36.0 37.5 39.0 40.0 0.0");
}

TEST_F(MenuSimpleCarouselTest, ItemEventsFireAtTheScrollsStartAndEndButNotInImmediateMode) {
    auto* pkCarousel = MakeSimple("");
    ASSERT_NE(pkCarousel, nullptr);
    std::vector<std::string> kLog;
    // The changing and changed events each log into kLog, so their order and timing can be read as
    // a single string.
    pkCarousel->GetCurrentItemProperty()->GetChangingEvents().Add(
        new CVeskMenuEvent(&kLog, [](void* pLog, CVeskMenuNode*) { static_cast<std::vector<std::string>*>(pLog)->push_back("changing"); }));
    pkCarousel->GetCurrentItemProperty()->GetChangedEvents().Add(
        new CVeskMenuEvent(&kLog, [](void* pLog, CVeskMenuNode*) { static_cast<std::vector<std::string>*>(pLog)->push_back("changed"); }));
    pkCarousel->OnActionPressed(MENU_ACTION_RIGHT, false);
    EXPECT_EQ(Joined(kLog), "");
    Play(0.05f);
    // The first step of the scroll fires "changing", and Get(1) already reads the new item at that
    // point.
    EXPECT_EQ(Joined(kLog), "changing");
    EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(1), 1);
    Play(0.1f);
    EXPECT_EQ(Joined(kLog), "changing") << "still scrolling";
    Play(0.2f);
    // "changed" fires only after the 0.2 s scroll has ended.
    EXPECT_EQ(Joined(kLog), "changing changed");

    kLog.clear();
    spLevel->SetImmediateMode(true);
    // A set in immediate mode fires neither event and queues only the hold on item 3, which poses
    // frame 3 × 10 = 30.0.
    pkCarousel->GetCurrentItemProperty()->Set(3);
    spLevel->SetImmediateMode(false);
    EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(1), 3);
    EXPECT_EQ(Queue(pkCarousel->GetScrollManager()), "scroll:3-3") << "only the hold";
    Play(0.3f);
    EXPECT_EQ(Joined(kLog), "");
    EXPECT_EQ(spNode->kFrames.back(), "30.0");
}

TEST_F(MenuSimpleCarouselTest, ThePointerTextChoosesAnItemThatExists) {
    struct Case {
        const char* pcPointer;
        int32_t iItem;
    };
    // The item comes from the pointer text's "Item" key in its "[Mouse]" section. Item 4 of 4
    // items, -1, an empty text or a missing key all fall back to item 0.
    const Case kCases[] = {{"[Mouse]\nItem=2\n", 2}, {"[Mouse]\nItem=4\n", 0}, {"[Mouse]\nItem=-1\n", 0}, {"", 0},
                           {"[Mouse]\nOther=3\n", 0}};
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcPointer);
        Fields({"Crs", "Other"});
        MakeWindow("Visible=1\n");
        auto* pkCarousel = static_cast<CVeskMenuControlCarouselSimple*>(
            Add("ControlCarouselSimple", "Crs", "Visible=1\nItemCount=4\n"));
        Add("ControlButton", "Other", "Visible=1\n");
        // The focus starts on "Other" so that the pointer press can be seen taking it.
        spLevel->SetImmediateMode(true);
        Interactive("Other")->SetFocus(true);
        spLevel->SetImmediateMode(false);
        spLevel->SetPointerText(kCase.pcPointer);
        // The pointer press returns false even though it sets the item and moves the focus onto
        // the carousel.
        EXPECT_FALSE(pkCarousel->OnPointerPressed());
        EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(2), kCase.iItem);
        EXPECT_EQ(pkWindow->GetFocus(), pkCarousel);
        End();
        Begin();
    }
}

namespace {

class MenuTextCarouselTest : public MenuCarouselTest {
protected:
    void TearDown() override {
        // The language is a shared instance, so it is cleared before the base teardown to keep
        // loaded texts from reaching later tests.
        CVeskLanguage::GetInstance()->Clear();
        MenuCarouselTest::TearDown();
    }
    CVeskMenuControlCarouselText* MakeText(const std::string& kProperties) {
        return Make<CVeskMenuControlCarouselText>(
            "ControlCarouselText", "ItemCount=3\nText0=ZERO\nText1=ONE\nText2=TWO\n" + kProperties);
    }
    // The text the generator lays out: the language text when it has an id, else the literal.
    static std::string Shown(const CVeskMenuControlCarouselText* pkCarousel) {
        return ShownText(pkCarousel->GetGenerator());
    }
};

}  // namespace

TEST_F(MenuTextCarouselTest, PropertiesComeInTheLabelsOrderWithItsDefaults) {
    auto* pkCarousel = MakeText("");
    ASSERT_NE(pkCarousel, nullptr);
    std::vector<std::string> kNames;
    CVeskArray<CVeskMenuPropertyBase*>& kProperties = pkCarousel->GetProperties();
    // The names start at index 11 and have to appear in this exact order.
    for (int i = 11; i < kProperties.GetCount(); ++i) kNames.push_back(kProperties[i]->GetName().GetText());
    EXPECT_EQ(Joined(kNames),
              "CurrentItem ItemCount Looping Alignment Bilerp CharSpacing Clip Color CRLF Displacement FixedBlending "
              "FixedColor Font Lines Scale TextNode WordWrap");
    EXPECT_FALSE(pkCarousel->GetBilerpProperty()->Get(1));
    EXPECT_TRUE(pkCarousel->GetFixedBlendingProperty()->Get(1));
    EXPECT_EQ(pkCarousel->GetCRLFProperty()->Get(1), '~');
    EXPECT_EQ(pkCarousel->GetLinesProperty()->Get(1), 1);
    EXPECT_FLOAT_EQ(pkCarousel->GetScaleProperty()->Get(1), 1.0f);
    // CurrentItem is animated, while ItemCount is not.
    EXPECT_TRUE(pkCarousel->GetCurrentItemProperty()->IsAnimated());
    EXPECT_FALSE(pkCarousel->GetItemCountProperty()->IsAnimated());
}

TEST_F(MenuTextCarouselTest, MenuRightShowsTheNextTextAtOnceAndPlaysTheChangeThenTheClick) {
    struct Case {
        const char* pcName;
        const char* pcProperties;
        int iAction;
        int32_t iItem;
        const char* pcShown;
        const char* pcQueue;
        const char* pcPlayed;
    };
    // The shown text changes as soon as the press is made. A change queues the value and a state
    // reference before the click and its own state. Without looping at an end, only the click and
    // its state are queued. The played transition is named Focussed_TO_Focussed, so this
    // carousel's state name carries no item.
    const Case kCases[] = {
        {"looping, right from the last", "CurrentItem=2\n", MENU_ACTION_RIGHT, 0, "ZERO",
         "value:0 state ClickRight state", "Focussed_TO_Focussed ClickRight Focussed"},
        {"not looping, right from the last", "CurrentItem=2\nLooping=0\n", MENU_ACTION_RIGHT, 2, "TWO",
         "ClickRight state", "ClickRight Focussed"},
        {"looping, left from the first", "", MENU_ACTION_LEFT, 2, "TWO", "value:2 state ClickLeft state",
         "Focussed_TO_Focussed ClickLeft Focussed"},
        {"not looping, left from the first", "Looping=0\n", MENU_ACTION_LEFT, 0, "ZERO", "ClickLeft state",
         "ClickLeft Focussed"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pkCarousel = MakeText(kCase.pcProperties);
        ASSERT_NE(pkCarousel, nullptr);
        CVeskMenuAnimationManager* pkManager = pkCarousel->GetAnimationManager();
        // Only these three names are registered, so any other animation the control asks for would
        // not show up in the played names.
        for (const char* pcName : {"Focussed_TO_Focussed", "ClickLeft", "ClickRight"}) pkManager->AddAnimation(pcName, 0, 6, 0.1f);
        PlayedNames kPlayed(pkCarousel);
        EXPECT_TRUE(pkCarousel->OnActionPressed(kCase.iAction, false));
        EXPECT_EQ(Shown(pkCarousel), kCase.pcShown) << "the text follows the target at once";
        EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(2), kCase.iItem);
        EXPECT_EQ(Queue(pkManager), kCase.pcQueue);
        PlayNoting(kPlayed, 0.6f);
        EXPECT_EQ(kPlayed.Get(), kCase.pcPlayed);
        End();
        Begin();
    }
}

TEST_F(MenuTextCarouselTest, ItemTextsAndIdsGiveTheLiteralOrTheLanguageText) {
    // A language file with the single id 77 is enough to tell a looked-up text apart from a
    // literal one.
    const CVeskRCPtr<CVeskIniFile> spLanguage = new CVeskIniFakeFile("Langstrings.INI", "[TEXT]\r\n77=SEVENTY-SEVEN\r\n");
    CVeskLanguage::GetInstance()->Load(spLanguage.Get());
    struct Case {
        const char* pcName;
        const char* pcProperties;
        int32_t iSelect;
        const char* pcShown;
    };
    // When an item has an id, the language text wins over its literal. SelectItem ignores indexes
    // outside 0 to ItemCount-1, and keys for items beyond ItemCount are never read.
    const Case kCases[] = {
        {"no id: the literal text", "ItemCount=2\nText0=A\nText1=B\n", 1, "B"},
        {"an id: the language text", "ItemCount=2\nText0=A\nText1=B\nTextID1=77\n", 1, "SEVENTY-SEVEN"},
        {"an id without a text", "ItemCount=2\nTextID1=77\n", 1, "SEVENTY-SEVEN"},
        {"an item without keys is empty", "ItemCount=3\nText0=A\n", 2, ""},
        {"SelectItem outside the items changes nothing", "ItemCount=2\nText0=A\nText1=B\n", 7, "A"},
        {"nor below them", "ItemCount=2\nText0=A\nText1=B\n", -1, "A"},
        {"keys beyond the count are not read", "ItemCount=1\nText0=A\nText1=B\n", 1, "A"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pkCarousel = Make<CVeskMenuControlCarouselText>("ControlCarouselText", kCase.pcProperties);
        ASSERT_NE(pkCarousel, nullptr);
        pkCarousel->SelectItem(kCase.iSelect);
        EXPECT_EQ(Shown(pkCarousel), kCase.pcShown);
        End();
        Begin();
    }
}

TEST_F(MenuTextCarouselTest, ItemListsReadOnlyWhatTheTextGivesAndNeverAddKeys) {
    struct Case {
        const char* pcName;
        const char* pcProperties;
        int iLists;
        const char* pcShown;
    };
    // The number of item lists follows the item keys the text gives, not ItemCount. TextID4 leads
    // to 5 lists even though the count is 2000000000, and keys such as "Text3x" whose suffix is
    // not only digits are not items.
    const Case kCases[] = {
        {"no items: nothing read, nothing set", "ItemCount=0\nText0=A\n", 0, ""},
        {"a current item beyond the items shows nothing", "ItemCount=3\nText0=A\nCurrentItem=5\n", 1, ""},
        {"a huge count holds only the given items", "ItemCount=2000000000\nText0=A\nTextID4=-1\n", 5, "A"},
        {"keys with more than digits are no items", "ItemCount=9\nText0=A\nText3x=B\nTextIDy=5\n", 1, "A"},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        auto* pkCarousel = Make<CVeskMenuControlCarouselText>("ControlCarouselText", kCase.pcProperties);
        ASSERT_NE(pkCarousel, nullptr);
        EXPECT_EQ(pkCarousel->GetItemListCount(), kCase.iLists);
        EXPECT_EQ(Shown(pkCarousel), kCase.pcShown);
        const int32_t iItem = pkCarousel->GetCurrentItemProperty()->Get(2);
        for (int iAction : {MENU_ACTION_LEFT, MENU_ACTION_RIGHT}) EXPECT_TRUE(pkCarousel->OnActionPressed(iAction, false));
        // With zero items, left and right leave the item read with Get(2) unchanged.
        if (pkCarousel->GetItemCountProperty()->Get(2) == 0) {
            EXPECT_EQ(pkCarousel->GetCurrentItemProperty()->Get(2), iItem);
        }
        // Read again from a section of our own: the missing keys stay missing.
        const CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("Crs", (std::string("[Properties]\n") + kCase.pcProperties).c_str());
        CVeskIniSection* pkSection = spIni->FindSection("Properties");
        ASSERT_NE(pkSection, nullptr);
        const int iEntries = pkSection->GetEntryCount();
        pkCarousel->SetupFromProperties(pkSection);
        // Reading adds no entries and gives the same number of lists.
        EXPECT_EQ(pkSection->GetEntryCount(), iEntries);
        EXPECT_EQ(pkCarousel->GetItemListCount(), kCase.iLists);
        End();
        Begin();
    }
}

namespace {
class MenuMainWindowCarouselTest : public MenuSceneWindowTest {
protected:
    void TearDown() override {
        CVeskLanguage::GetInstance()->Clear();
        MenuSceneWindowTest::TearDown();
    }
};
}  // namespace

TEST_F(MenuMainWindowCarouselTest, MenuRightOnTheFirstEntryShowsTheNextItemsLanguageText) {
    std::string kLanguage = "[TEXT]\r\n";
    // The language file is built from every menu item text in the menu data, with one "id=text"
    // line for each.
    for (const PelvorMenuData::MenuText& kText : PelvorMenuData::MenuItemTexts())
        kLanguage += std::to_string(kText.m_iId) + "=" + kText.m_kText + "\r\n";
    const CVeskRCPtr<CVeskIniFile> spLanguage = new CVeskIniFakeFile("Langstrings.INI", kLanguage.c_str());
    CVeskLanguage::GetInstance()->Load(spLanguage.Get());
    const PelvorMenuData::MenuSceneDesc* pkMain = nullptr;
    const std::vector<PelvorMenuData::MenuSceneDesc> kDescs = PelvorMenuData::WindowSceneDescs();
    for (const PelvorMenuData::MenuSceneDesc& kDesc : kDescs) {
        // pkMain points into kDescs, which stays alive until the end of the test.
        if (kDesc.m_kFile == "ScrMainMenu.vrf") pkMain = &kDesc;
    }
    ASSERT_NE(pkMain, nullptr);
    ASSERT_TRUE(BuildWindow(*pkMain));
    auto* pkEntry = dynamic_cast<CVeskMenuControlCarouselText*>(Control("CrsSinglePlayer"));
    ASSERT_NE(pkEntry, nullptr);
    ASSERT_GE(pkEntry->GetItemCountProperty()->Get(2), 2);
    const std::string kFirst = CVeskLanguage::GetInstance()->GetText(pkEntry->GetItemTextID(0)).GetText();
    const std::string kSecond = CVeskLanguage::GetInstance()->GetText(pkEntry->GetItemTextID(1)).GetText();
    ASSERT_FALSE(kFirst.empty());
    // The first two texts must be non-empty and different, otherwise the change after the press
    // could not be seen.
    ASSERT_NE(kFirst, kSecond);
    EXPECT_EQ(ShownText(pkEntry->GetGenerator()), kFirst);
    ASSERT_NE(pkEntry->GetGenerator().GetNode(), nullptr);
    // The generator's node must hang under the scene object "CrsSinglePlayerText".
    EXPECT_EQ(pkEntry->GetGenerator().GetNode()->GetParent(), scene->GetObjectByName("CrsSinglePlayerText"))
        << "the text node's quad";
    spLevel->SetImmediateMode(true);
    pkEntry->SetFocus(true);
    spLevel->SetImmediateMode(false);
    EXPECT_TRUE(pkEntry->OnActionPressed(MENU_ACTION_RIGHT, false));
    // The second item's language text is shown right after the press, before any Play.
    EXPECT_EQ(ShownText(pkEntry->GetGenerator()), kSecond);
    Play(0.5f);
    EXPECT_EQ(pkEntry->GetCurrentItemProperty()->Get(1), 1);
}

namespace {
// The names of the properties a kind adds after the interactive control's eleven.
std::string AddedProperties(CVeskMenuControl& kControl) {
    std::vector<std::string> kNames;
    CVeskArray<CVeskMenuPropertyBase*>& kProperties = kControl.GetProperties();
    for (int i = 11; i < kProperties.GetCount(); ++i)
        kNames.push_back(std::string(kProperties[i]->GetName().GetText()) + (kProperties[i]->IsAnimated() ? "*" : ""));
    return Joined(kNames);
}
}  // namespace

TEST(MenuCarouselKinds, PropertiesComeInRegistrationOrderWithTheirDefaults) {
    // The controls are built on their own with a null second argument, outside any window or
    // level.
    CVeskMenuControlCarousel kCarousel("Plain", nullptr);
    EXPECT_EQ(AddedProperties(kCarousel), "CurrentItem* ItemCount Looping");
    EXPECT_EQ(kCarousel.GetItemCountProperty()->Get(1), 1);
    EXPECT_TRUE(kCarousel.GetLoopingProperty()->Get(1));

    CVeskMenuControlCarouselSimple kSimple("Simple", nullptr);
    EXPECT_EQ(AddedProperties(kSimple), "Carousel CurrentItem* FramesPerItem ItemCount Looping ScrollTime");
    EXPECT_EQ(kSimple.GetFramesPerItemProperty()->Get(1), 1);
    EXPECT_EQ(kSimple.GetItemCountProperty()->Get(1), 1);
    EXPECT_TRUE(kSimple.GetLoopingProperty()->Get(1));
    EXPECT_FLOAT_EQ(kSimple.GetScrollTimeProperty()->Get(1), 0.1f);
    // Construction alone queues a hold on item 0 on the scroll manager and leaves the control's
    // own manager empty.
    EXPECT_EQ(Queue(kSimple.GetScrollManager()), "scroll:0-0") << "construction holds item 0";
    EXPECT_EQ(Queue(kSimple.GetAnimationManager()), "");
}

}  // namespace CVeskMenuCarouselTestFile
