/*
 * Tests how a menu window moves and keeps focus among interactive controls. It covers following
 * links such as NextDown and TabNext while skipping ineligible controls within a hop limit, and
 * the FirstControl and field-order fallbacks when nothing has focus. It also covers eligibility
 * that depends on the parents' visibility, the queued Focussed and Visible changes, and moving by
 * direction actions and Tab. MenuFocusTest adds a focus-change counter and a reader of the focused
 * name to the window fixture. MenuGalleryFocusTest builds the whole gallery scene as one window
 * and walks its ring of links.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuScene.h"

using namespace MenuTest;

namespace {

// Chain control names: C0, C1 and so on.
std::string Name(int i) { return "C" + std::to_string(i); }

class MenuFocusTest : public MenuWindowTest {
protected:
    int FocusChanges() const { return focusChanges; }
    // The callback's target is focusChanges, and a lambda without captures converts to the plain
    // callback pointer. Only changes after this call are counted, so tests add it once the initial
    // focus is set.
    void CountFocusChanges() {
        pkWindow->GetFocusChangedEvents().Add(
            new CVeskMenuEvent(&focusChanges, [](void* pTarget, CVeskMenuNode*) { ++*static_cast<int*>(pTarget); }));
    }
    std::string Focus() const {
        CVeskMenuControlInteractive* pkFocus = pkWindow->GetFocus();
        // Empty when nothing has focus.
        return pkFocus ? pkFocus->GetName().GetText() : "";
    }
    int focusChanges = 0;
};

}  // namespace

// Chains of buttons C0 -> C1 -> ... along "NextDown"; the focus starts on C0 and MenuDown moves it.
TEST_F(MenuFocusTest, MoveFocusSkipsIneligibleControlsForAtMostAHundredHops) {
    struct Case {
        const char* pcTrace;
        int iCount;      // controls in the chain
        int iEligible;   // the first eligible one after C0 (-1: none)
        bool bRing;      // the last links back to C0
        const char* pcLastLink;  // overrides the last control's link target
        std::string kExpected;
    };
    const std::vector<Case> kCases = {
        {"next is eligible", 3, 1, false, nullptr, "C1"},
        {"ring of disabled controls", 5, -1, true, nullptr, "C0"},
        {"100 hops reach the 101st candidate", 102, 101, false, nullptr, "C101"},
        {"the 102nd candidate is never examined", 103, 102, false, nullptr, "C0"},
        {"a link to a label ends the move", 3, 1, false, "Lbl", "C0"},
        {"a link to nothing ends the move", 3, -1, false, "Nowhere", "C0"},
    };
    // Each case builds its own window between Begin and End, so the one the fixture began is ended
    // first.
    End();
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcTrace);
        Begin();
        std::vector<std::string> kNames;
        for (int i = 0; i < kCase.iCount; ++i) kNames.push_back(Name(i));
        // Lbl gets a field in every case, but only the label case uses it.
        kNames.push_back("Lbl");
        Fields(kNames);
        MakeWindow("Visible=1\n");
        Add("ControlForm", "Lbl", "Visible=1\n");
        for (int i = 0; i < kCase.iCount; ++i) {
            // The last control links to nothing, or back to C0 in a ring.
            std::string kNext = i + 1 < kCase.iCount ? Name(i + 1) : (kCase.bRing ? Name(0) : "");
            if (i + 1 == kCase.iCount && kCase.pcLastLink) kNext = kCase.pcLastLink;
            // C0 starts with the focus and is always enabled. Beyond it, only iEligible is
            // enabled, and with -1 no other control is.
            const bool bEligible = i == 0 || i == kCase.iEligible;
            // With 102 controls and iEligible 101, every button from C1 to C100 is disabled and
            // the move reaches C101. With 103 controls, C102 lies past the limit and the focus
            // stays on C0.
            Add("ControlButton", Name(i), "Visible=1\nEnabled=" + std::string(bEligible ? "1" : "0") + "\nNextDown=" + kNext + "\n");
        }
        if (kCase.pcLastLink && std::string(kCase.pcLastLink) == "Lbl") {
            // The label sits right behind C0, with an eligible button elsewhere in the window.
            Interactive("C0")->GetLinkProperty(CVeskMenuControlInteractive::LINK_DOWN)->ParseValue("NextDown=Lbl");
        }
        pkWindow->SetFocus(Interactive("C0"));
        ASSERT_EQ(Focus(), "C0");
        CountFocusChanges();
        // The action is taken even when the focus does not move.
        EXPECT_TRUE(Interactive("C0")->OnActionPressed(MENU_ACTION_DOWN, false));
        EXPECT_EQ(Focus(), kCase.kExpected);
        // A move that ends back on C0 fires no focus change.
        EXPECT_EQ(FocusChanges(), kCase.kExpected == "C0" ? 0 : 1);
        End();
        // Reset for the next case, whose window gets a new counting event.
        focusChanges = 0;
    }
}

TEST_F(MenuFocusTest, WithoutFocusFirstControlWinsUntestedAndTheFieldFallbackSkipsHiddenControls) {
    Fields({"Hidden", "Label", "Shown"});
    MakeWindow("Visible=1\nFirstControl=Hidden\n");
    Add("ControlButton", "Hidden", "Visible=0\n");
    Add("ControlForm", "Label", "Visible=1\n");
    Add("ControlButton", "Shown", "Visible=1\n");
    // FirstControl links to Hidden even though Hidden is invisible.
    ASSERT_EQ(pkWindow->GetFirstControlProperty()->GetLinkedControl(), Interactive("Hidden"));
    // With no focus, the move goes to the linked first control without testing it.
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_TAB_NEXT);
    EXPECT_EQ(Focus(), "Hidden") << "the designer's first control needs no test";
    EXPECT_TRUE(Interactive("Hidden")->GetFocussedProperty()->Get(2));

    // Without focus and without "FirstControl" the fields are tried in order.
    Interactive("Hidden")->SetFocus(false);
    // Giving up the focus from the control also clears the window's focus.
    ASSERT_EQ(pkWindow->GetFocus(), nullptr);
    // An empty value unlinks FirstControl.
    pkWindow->GetFirstControlProperty()->ParseValue("FirstControl=");
    // The fields are tried in order: Hidden is invisible and Label is a plain form, so Shown is
    // chosen.
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_TAB_NEXT);
    EXPECT_EQ(Focus(), "Shown");

    // Nothing eligible: nothing changes.
    Interactive("Shown")->SetFocus(false);
    // Shown was the last candidate, so disabling it leaves none.
    Interactive("Shown")->SetControlEnabled(false);
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_DOWN);
    EXPECT_EQ(pkWindow->GetFocus(), nullptr);
}

TEST_F(MenuFocusTest, EligibilityFollowsTargetValuesUpTheParentChain) {
    Fields({"Form", "Inner", "Outer"});
    MakeWindow("Visible=1\n");
    // The form starts hidden, so Inner's parent chain is not visible.
    CVeskMenuControl* pkForm = Add("ControlForm", "Form", "Visible=0\n");
    Add("ControlButton", "Inner", "Visible=1\n", pkForm);
    Add("ControlButton", "Outer", "Visible=1\n");
    CountFocusChanges();

    Interactive("Inner")->SetFocus(true);
    EXPECT_EQ(pkWindow->GetFocus(), nullptr) << "a control in a hidden form is refused";
    EXPECT_EQ(FocusChanges(), 0);
    // Shown without immediate mode, so the form is still in its transition when Inner asks for
    // focus.
    pkForm->SetVisible(true);
    Interactive("Inner")->SetFocus(true);
    EXPECT_EQ(Focus(), "Inner") << "the form's target counts while its transition still plays";
    EXPECT_EQ(FocusChanges(), 1);

    Interactive("Inner")->SetFocus(true);
    // The same refocus goes once through the control and once through the window.
    pkWindow->SetFocus(Interactive("Inner"));
    EXPECT_EQ(FocusChanges(), 1) << "refocusing the focused control fires nothing";
    Interactive("Outer")->SetFocus(false);
    EXPECT_EQ(FocusChanges(), 1) << "giving up a focus it does not hold changes nothing";
    EXPECT_EQ(Focus(), "Inner");

    Interactive("Outer")->SetFocus(true);
    EXPECT_EQ(Focus(), "Outer");
    EXPECT_EQ(FocusChanges(), 2);
    // Inner's queue records gaining and then losing the focus.
    EXPECT_EQ(QueuedChanges(Interactive("Inner")), (std::vector<std::string>{"Focussed=1", "Focussed=0"}));
    EXPECT_EQ(QueuedChanges(Interactive("Outer")), (std::vector<std::string>{"Focussed=1"}));
}

TEST_F(MenuFocusTest, HidingTheFocusedControlQueuesFocussedFalseBeforeVisible) {
    Fields({"Btn"});
    MakeWindow("Visible=1\n");
    Add("ControlButton", "Btn", "Visible=1\n");
    CVeskMenuControlInteractive* pkButton = Interactive("Btn");
    // Immediate mode applies the focus now, so the button's state is already Focussed.
    spLevel->SetImmediateMode(true);
    pkButton->SetFocus(true);
    spLevel->SetImmediateMode(false);
    ASSERT_EQ(Focus(), "Btn");
    EXPECT_STREQ(pkButton->GetCurrentStateName().GetText(), "Focussed");
    CountFocusChanges();

    pkButton->SetVisible(false);
    // Focussed=0 is queued before Visible=0; the window loses its focus and fires one change.
    EXPECT_EQ(QueuedChanges(pkButton), (std::vector<std::string>{"Focussed=0", "Visible=0"}));
    EXPECT_EQ(pkWindow->GetFocus(), nullptr);
    EXPECT_EQ(FocusChanges(), 1);

    // A focused invisible control is still named "Focussed".
    spLevel->SetImmediateMode(true);
    pkButton->SetVisible(true);
    pkButton->SetFocus(true);
    // Calling the base SetVisible skips the interactive control's override, so the focus stays
    // while the control is hidden.
    pkButton->CVeskMenuControl::SetVisible(false);
    spLevel->SetImmediateMode(false);
    EXPECT_STREQ(pkButton->GetCurrentStateName().GetText(), "Focussed");
}

TEST_F(MenuFocusTest, TheWindowMovesTheFocusOnTheDirectionActionsAndTab) {
    Fields({"A", "B"});
    MakeWindow("Visible=1\n");
    Add("ControlButton", "A", "Visible=1\nNextLeft=B\nNextRight=B\nNextUp=B\nNextDown=B\nTabNext=B\n");
    // B has TabPrev but no TabNext.
    Add("ControlCheckBox", "B", "Visible=1\nNextLeft=A\nNextRight=A\nNextUp=A\nNextDown=A\nTabPrev=A\n");
    pkWindow->SetFocus(Interactive("A"));
    // Each direction swaps the focus between A and B, so after four moves it is on A again.
    for (int iAction : {MENU_ACTION_LEFT, MENU_ACTION_RIGHT, MENU_ACTION_UP, MENU_ACTION_DOWN}) {
        SCOPED_TRACE(iAction);
        const std::string kBefore = Focus();
        EXPECT_TRUE(pkWindow->OnActionPressed(iAction, false));
        EXPECT_NE(Focus(), kBefore);
    }
    // The window does not take MenuSelect.
    EXPECT_FALSE(pkWindow->OnActionPressed(MENU_ACTION_SELECT, false));
    ASSERT_EQ(Focus(), "A");
    // Tab on the focused control follows A's TabNext.
    EXPECT_TRUE(Interactive("A")->OnKeyEvent(0, MENU_KEY_TAB, false));
    EXPECT_EQ(Focus(), "B");
    EXPECT_TRUE(pkWindow->OnKeyEvent(0, MENU_KEY_TAB, false)) << "B has no TabNext: the tab is taken, nothing moves";
    EXPECT_EQ(Focus(), "B");
    // With the last argument true, the tab goes backwards along B's TabPrev.
    EXPECT_TRUE(pkWindow->OnKeyEvent(0, MENU_KEY_TAB, true));
    EXPECT_EQ(Focus(), "A");
    EXPECT_FALSE(pkWindow->OnKeyEvent(0, 15, false));
    // MenuSelect on a plain interactive control goes to its window, which does not take it.
    EXPECT_FALSE(Interactive("A")->CVeskMenuControlInteractive::OnActionPressed(MENU_ACTION_SELECT, false));

    // Leaving the level drops the fields (their controls stay bound), the focus and the cameras.
    pkWindow->DetachRelations();
    EXPECT_EQ(pkWindow->GetControlFieldCount(), 0);
    EXPECT_EQ(pkWindow->GetFocus(), nullptr);
    EXPECT_EQ(pkWindow->GetCameras().GetCount(), 0);
}

namespace {

// The gallery scene made into a window: a control for every typed node, the kinds not built yet
// standing in as plain controls, fields for all of them, every control shown at once.
class MenuGalleryFocusTest : public MenuFocusTest {
protected:
    // Same setup as the focus-follower fixture, except for Build.
    void SetUp() override {
        MenuFocusTest::SetUp();
        gallery = BuildMenuScene(PelvorMenuData::GallerySceneDesc());
        ASSERT_TRUE(gallery);
        std::vector<std::string> kNames;
        CollectNames(gallery, kNames);
        Fields(kNames);
        pkWindow = static_cast<CVeskMenuWindow*>(
            windowType.CreateMenuNodeFromSceneNode(gallery, nullptr, nullptr, gallery->GetName(), spLevel.Get()));
        ASSERT_NE(pkWindow, nullptr);
        pkWindow->SetActive(true);
        Build(gallery, pkWindow);
        spLevel->SetImmediateMode(true);
        pkWindow->SetVisible(true);
        for (CVeskMenuControl* pkControl : controls) pkControl->SetVisible(true);
        spLevel->SetImmediateMode(false);
    }
    void CollectNames(SgAVObject* pkObject, std::vector<std::string>& kNames) {
        SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
        for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkNode->GetAt(i)) {
                if (pkChild->GetName()) kNames.push_back(pkChild->GetName());
                CollectNames(pkChild, kNames);
            }
        }
    }
    // Unlike the follower fixture's Build, this one reads children of any SgAVObject kind and
    // gives FocusFollower and Rotator nodes no special case. Every typed node except Text becomes
    // a control, of its registered control type or of formType.
    void Build(SgAVObject* pkObject, CVeskMenuControl* pkParent) {
        SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
        for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
            SgAVObject* pkChild = pkNode->GetAt(i);
            if (!pkChild) continue;
            CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
            VeskString kType;
            spIni->GetString(kType, "General", "Type", "");
            CVeskMenuControl* pkControl = nullptr;
            if (!kType.IsEmpty() && kType != "Text") {
                auto* pkType = dynamic_cast<CVeskMenuControlType*>(spLevel->FindObjectType(kType));
                if (!pkType) pkType = &formType;
                pkControl = pkType->CreateMenuNodeFromSceneNode(pkChild, spIni.Get(), pkParent, VeskString(pkChild->GetName()),
                                                                spLevel.Get());
            }
            if (pkControl) {
                pkControl->SetActive(true);
                controls.push_back(pkControl);
            }
            Build(pkChild, pkControl ? pkControl : pkParent);
        }
    }
    SgPointer<SgNode> gallery;
};

}  // namespace

TEST_F(MenuGalleryFocusTest, TheGalleryRingMovesAlongItsLinksAndStopsAtTheGridThatKeepsTheFocus) {
    ASSERT_NE(Interactive("BtnGallery"), nullptr);
    ASSERT_NE(Interactive("OptGallery2"), nullptr);
    ASSERT_NE(Interactive("EdtGallery"), nullptr);
    // With no focus, the move starts from FirstControl.
    pkWindow->MoveFocus(CVeskMenuControlInteractive::LINK_DOWN);
    EXPECT_EQ(Focus(), "BtnGallery") << "FirstControl";

    struct Step {
        int iAction;
        const char* pcFocus;
    };
    // The grid keeps the focus: its up and down move its own cursor.
    for (const Step& kStep : {Step{MENU_ACTION_DOWN, "ChkGallery"}, Step{MENU_ACTION_RIGHT, "OptGallery1"},
                              Step{MENU_ACTION_DOWN, "OptGallery2"}, Step{MENU_ACTION_DOWN, "CrsGalleryPlain"},
                              Step{MENU_ACTION_DOWN, "CrsGallerySimple"}, Step{MENU_ACTION_DOWN, "CrsGalleryText"},
                              Step{MENU_ACTION_DOWN, "EdtGallery"}, Step{MENU_ACTION_DOWN, PelvorMenuData::kGalleryGridName},
                              Step{MENU_ACTION_DOWN, PelvorMenuData::kGalleryGridName}, Step{MENU_ACTION_UP, PelvorMenuData::kGalleryGridName}}) {
        SCOPED_TRACE(kStep.pcFocus);
        // Each step sends the action to the control that holds the focus and checks where the
        // focus went.
        EXPECT_TRUE(pkWindow->GetFocus()->OnActionPressed(kStep.iAction, false));
        EXPECT_EQ(Focus(), kStep.pcFocus);
    }
    // The grid keeps the focus on down and up, so the walk back up starts from the control above
    // it.
    pkWindow->SetFocus(Interactive("EdtGallery"));
    for (const Step& kStep : {Step{MENU_ACTION_UP, "CrsGalleryText"}, Step{MENU_ACTION_UP, "CrsGallerySimple"},
                              Step{MENU_ACTION_UP, "CrsGalleryPlain"}, Step{MENU_ACTION_UP, "OptGallery2"},
                              Step{MENU_ACTION_UP, "OptGallery1"}, Step{MENU_ACTION_LEFT, "ChkGallery"},
                              Step{MENU_ACTION_UP, "BtnGallery"}}) {
        SCOPED_TRACE(kStep.pcFocus);
        EXPECT_TRUE(pkWindow->GetFocus()->OnActionPressed(kStep.iAction, false));
        EXPECT_EQ(Focus(), kStep.pcFocus);
    }
    // A disabled neighbour is skipped.
    Interactive("ChkGallery")->SetControlEnabled(false);
    // Tab from BtnGallery passes over the disabled ChkGallery; the key goes to the control rather
    // than the window, and its result is not checked.
    Interactive("BtnGallery")->OnKeyEvent(0, MENU_KEY_TAB, false);
    EXPECT_EQ(Focus(), "OptGallery1");
}
