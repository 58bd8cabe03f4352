/*
 * Exercises a menu control's visibility and state animations, its routing of input to an owning
 * window, and the building of a window's control tree from scene nodes. The gallery fixture wraps
 * a scene-built button whose horizontal offset encodes the animation frame, so each Update step
 * can be checked against a frame number. Time advances only through Update calls with a fixed
 * frame step. The creation tests build a small scene by hand and let control types turn its nodes
 * into controls under one game level. They then check how window fields, property links and
 * cameras bind and unbind, and every test detaches its controls or releases its level before
 * returning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "menu/CVeskMenuNodeType.h"
#include "menu/CVeskMenuProperty.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/animation/CVeskMenuAnimation.h"
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/controls/CVeskMenuControlState.h"
#include "menu/controls/CVeskMenuControlType.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuScene.h"

namespace CVeskMenuControlTestFile {

namespace {

// Only the step is set, so each Update call advances the running animation by exactly fStep
// seconds.
CVeskGameFrameInfo Step(float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// The gallery's button, whose key track tells the frame it was posed at, under a control.
class MenuControlGalleryTest : public ::testing::Test {
protected:
    // The node must be set before ReadAnimations reads its tracks. The handler counts every change
    // event of the Visible property into `changed`, which the tests use to tell when a transition
    // has finished rather than when it was requested.
    void SetUp() override {
        spRoot = BuildMenuScene(PelvorMenuData::GallerySceneDesc());
        ASSERT_TRUE(spRoot);
        pkButton = spRoot->GetObjectByName("BtnGallery");
        ASSERT_NE(pkButton, nullptr);
        fX0 = pkButton->GetTranslate().x;
        control.SetNode(pkButton, CVeskGameObject::VIZ_NONE);
        control.ReadAnimations(nullptr);
        control.GetVisibleProperty()->GetChangedEvents().Add(new CVeskMenuEvent(&changed, [](void* pTarget, CVeskMenuNode*) {
            ++*static_cast<int*>(pTarget);
        }));
    }
    // TearDown runs before any member is destroyed, so the control is unlinked while its type,
    // button and scene are still alive.
    void TearDown() override { control.DetachRelations(); }

    // The gallery track slides the button by kGalleryTrackSlide per frame, so an offset of 20
    // slides from fX0 reads as frame 20.
    float Frame() const { return (pkButton->GetTranslate().x - fX0) / PelvorMenuData::kGalleryTrackSlide; }
    // Yields an empty string when nothing runs, so comparisons against a state name fail plainly
    // instead of touching null.
    std::string Running() {
        CVeskMenuAnimation* pkAnimation = control.GetAnimationManager()->GetRunningAnimation();
        return pkAnimation ? pkAnimation->GetName().GetText() : "";
    }
    // A null key leaves the section empty, which tests setup with no Visible entry at all.
    void Read(const char* pcKey, const char* pcValue) {
        CVeskIniSection kSection("Properties");
        if (pcKey) kSection.AddEntry(pcKey, pcValue);
        control.SetupFromProperties(&kSection);
    }

    SgPointer<SgNode> spRoot;
    SgAVObject* pkButton = nullptr;
    float fX0 = 0.0f;
    int changed = 0;
    // Declared before control, so it is constructed first; the control is built with its address.
    CVeskMenuNodeType type{"ControlButton"};
    CVeskMenuControl control{"BtnGallery", &type};
};

}  // namespace

// Visible=0 culls at once; queuing the control's own ref and updating once makes "Invisible" the
// running state.
TEST_F(MenuControlGalleryTest, ShowingPlaysTheTransitionFromItsStartAndHidingCullsAtItsEnd) {
    Read("Visible", "0");
    ASSERT_TRUE(pkButton->GetAppCulled());
    control.GetAnimationManager()->QueueRef(new CVeskMenuAnimationControlRef(&control, true, true, false));
    control.Update(Step(0.1f));
    EXPECT_EQ(Running(), "Invisible");

    // SetVisible only requests the change, so the node stays culled until the next Update starts
    // the transition.
    control.SetVisible(true);
    EXPECT_TRUE(pkButton->GetAppCulled()) << "nothing shows before the transition starts";
    // Invisible_TO_Enabled runs frames 0 to 20 in 0.3 s.
    control.Update(Step(0.1f));
    EXPECT_FALSE(pkButton->GetAppCulled());
    EXPECT_FALSE(control.IsHidden());
    EXPECT_EQ(Running(), "Invisible_TO_Enabled");
    // The transition covers 20 frames in 0.3 s, so 0.1 s gives 20/3, about 6.67 frames, and 0.2 s
    // gives about 13.33.
    EXPECT_NEAR(Frame(), 20.0f / 3.0f, 1e-2f);
    EXPECT_EQ(changed, 0);
    control.Update(Step(0.1f));
    EXPECT_NEAR(Frame(), 40.0f / 3.0f, 1e-2f);
    // This step brings the time to 0.4 s, past the 0.3 s end, so the transition stops on frame 20
    // and Enabled starts. The change event fires only now, exactly once.
    control.Update(Step(0.2f));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Running(), "Enabled");
    EXPECT_NEAR(Frame(), 20.0f, 1e-2f);
    EXPECT_STREQ(control.GetCurrentStateName().GetText(), "Enabled");
    control.Update(Step(0.1f));
    EXPECT_EQ(Running(), "Enabled") << "the state loops";
    EXPECT_EQ(changed, 1);

    // Hiding mirrors showing: the node stays drawn through Enabled_TO_Invisible and is culled and
    // hidden only once it ends. The second completed change brings `changed` to 2.
    control.SetVisible(false);
    control.Update(Step(0.1f));
    EXPECT_EQ(Running(), "Enabled_TO_Invisible");
    EXPECT_FALSE(pkButton->GetAppCulled()) << "still drawn while the transition plays";
    control.Update(Step(0.1f));
    EXPECT_FALSE(pkButton->GetAppCulled());
    control.Update(Step(0.2f));
    EXPECT_TRUE(pkButton->GetAppCulled());
    EXPECT_TRUE(control.IsHidden());
    EXPECT_EQ(Running(), "Invisible");
    EXPECT_EQ(changed, 2);
}

// Each case forces the cull flag, reads one section and checks that the result took effect at
// once, with no animation queued and no change event. The upper-case "VISIBLE" key shows that keys
// match without regard to case.
TEST_F(MenuControlGalleryTest, VisibleInThePropertiesActsAtOnceAndAMissingKeyLeavesTheNodeAlone) {
    struct Case {
        const char* pcValue;  // null: no "Visible" key
        bool bCulledBefore;
        bool bCulled;
        bool bHidden;
    };
    for (const Case& kCase : {Case{"0", false, true, true}, Case{"1", true, false, false}, Case{nullptr, false, false, true}}) {
        SCOPED_TRACE(kCase.pcValue ? kCase.pcValue : "no key");
        pkButton->SetAppCulled(kCase.bCulledBefore);
        Read(kCase.pcValue ? "VISIBLE" : nullptr, kCase.pcValue ? kCase.pcValue : "");
        EXPECT_EQ(pkButton->GetAppCulled(), kCase.bCulled);
        EXPECT_EQ(control.IsHidden(), kCase.bHidden);
        EXPECT_EQ(control.GetAnimationManager()->GetQueueLength(), 0);
        EXPECT_EQ(changed, 0);
        EXPECT_FALSE(control.IsReadingProperties());
        // Resets to hidden after each case. The no-key case relies on this: IsHidden stays true
        // from the reset while the forced cull flag stays false.
        Read("Visible", "0");
    }
}

// In immediate mode SetVisible uncovers the node during the call and queues only the target state,
// one entry. The next Update therefore runs "Enabled" directly, and no change event fires.
TEST_F(MenuControlGalleryTest, InImmediateModeSetVisibleShowsAtOnceAndQueuesOnlyTheState) {
    Read("Visible", "0");
    control.SetImmediateMode(true);
    control.SetVisible(true);
    EXPECT_FALSE(pkButton->GetAppCulled());
    EXPECT_EQ(control.GetAnimationManager()->GetQueueLength(), 1);
    control.Update(Step(0.1f));
    EXPECT_EQ(Running(), "Enabled");
    EXPECT_EQ(changed, 0);
}

// With no properties the transition name reads Invisible_TO_Invisible. After Visible=1 and
// Enabled=0 the state name is "Visible", and enabling in immediate mode turns it to "Enabled". The
// unknown key is ignored, the comma stays inside the help text, and the lower-case "contexthelpid"
// key parses to 12.
TEST(MenuControl, StateNamesFollowVisibleThenEnabled) {
    CVeskMenuControl kControl("Control", nullptr);
    CVeskIniSection kSection("Properties");
    EXPECT_STREQ(kControl.GetTransitionName().GetText(), "Invisible_TO_Invisible");
    kSection.AddEntry("Visible", "1");
    kSection.AddEntry("Enabled", "0");
    kSection.AddEntry("ContextHelp", "Help, text");
    kSection.AddEntry("contexthelpid", "12");
    kSection.AddEntry("Unknown", "5");
    kControl.SetupFromProperties(&kSection);
    EXPECT_STREQ(kControl.GetCurrentStateName().GetText(), "Visible");
    EXPECT_STREQ(kControl.GetContextHelpProperty()->Get().GetText(), "Help, text");
    EXPECT_EQ(kControl.GetContextHelpIDProperty()->Get(), 12);
    kControl.SetImmediateMode(true);
    kControl.SetControlEnabled(true);
    EXPECT_STREQ(kControl.GetCurrentStateName().GetText(), "Enabled");
    kControl.DetachRelations();
}

namespace {
// A window that takes every action.
class ActionWindow : public CVeskMenuWindow {
public:
    using CVeskMenuWindow::CVeskMenuWindow;
    // Answers true so the tests can tell an action that reached this window from one that was
    // refused.
    bool OnActionPressed(int, bool) override { return true; }
    bool OnActionReleased(int, bool) override { return true; }
};
}  // namespace

TEST(MenuControl, InputGoesToTheWindowAndIsRefusedWithoutOne) {
    // The links own their controls together with these handles, as a level's would.
    auto* pkWindow = new ActionWindow("Window", nullptr);
    auto* pkFrame = new CVeskMenuControl("Frame", nullptr);
    auto* pkButton = new CVeskMenuControl("Button", nullptr);
    auto* pkLoose = new CVeskMenuControl("Loose", nullptr);
    auto* pkPlain = new CVeskMenuWindow("Plain", nullptr);
    // The handles hold references, so every object outlives DetachRelations and is freed only when
    // the handles are released.
    std::vector<CVeskObjectRef> kHandles{pkWindow, pkFrame, pkButton, pkLoose, pkPlain};
    pkFrame->LinkToParent(pkWindow);
    pkButton->LinkToParent(pkFrame);

    EXPECT_EQ(pkButton->GetWindow(), pkWindow);
    // The button finds the window through the frame, and both its press and release reach
    // ActionWindow.
    EXPECT_TRUE(pkButton->OnActionPressed(1, false));
    EXPECT_TRUE(pkButton->OnActionReleased(1, false));
    // Pointer presses are refused even though a window is present.
    EXPECT_FALSE(pkButton->OnPointerPressed());
    EXPECT_EQ(pkLoose->GetWindow(), nullptr);
    // The loose control has no window, so its actions and key events are refused.
    EXPECT_FALSE(pkLoose->OnActionPressed(1, false));
    EXPECT_FALSE(pkLoose->OnKeyEvent(0, 14, false));
    // The plain window answers itself and does not ask itself again.
    EXPECT_EQ(pkPlain->GetWindow(), pkPlain);
    // The base window handler refuses the action instead of passing it back to itself.
    EXPECT_FALSE(pkPlain->OnActionPressed(1, false));

    ASSERT_EQ(pkWindow->GetChildCount(), 1);
    EXPECT_EQ(pkWindow->GetChild(0), pkFrame);
    EXPECT_EQ(pkFrame->GetParentObject(), pkWindow);
    // Every object is detached through its handle. Afterwards the frame has no child, parent or
    // animation manager, and the button no longer finds a window.
    for (int i = 0; i < 5; ++i) static_cast<CVeskMenuControl*>(kHandles[static_cast<size_t>(i)].Get())->DetachRelations();
    EXPECT_EQ(pkFrame->GetChildCount(), 0);
    EXPECT_EQ(pkFrame->GetParentObject(), nullptr);
    EXPECT_EQ(pkFrame->GetAnimationManager(), nullptr);
    EXPECT_EQ(pkButton->GetWindow(), nullptr);
    // Releasing the handles last frees the objects only after all links are cut.
    for (CVeskObjectRef& kHandle : kHandles) kHandle.Release();
}

namespace {

// Creates a plain window and hands it every field in the list pkFields points to; that pointer
// must be set before any control is created.
class WindowType : public CVeskMenuControlType {
public:
    WindowType() : CVeskMenuControlType("AppWindow") {}
    CVeskMenuControl* CreateControl(const VeskString& kName) override {
        auto* pkWindow = new CVeskMenuWindow(kName, this);
        for (CVeskMenuControlField* pkField : *pkFields) pkWindow->AddField(pkField);
        return pkWindow;
    }
    std::vector<CVeskMenuControlField*>* pkFields = nullptr;
};

// Creates bare controls, used here for frames, buttons and extras alike.
class PlainType : public CVeskMenuControlType {
public:
    PlainType() : CVeskMenuControlType("ControlFrame") {}
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControl(kName, this); }
};

// Each node starts culled, and its optional string extra data carries the INI-style text that the
// control types read. It is attached only when a parent is given.
SgNode* Child(SgNode* pkParent, const char* pcName, const char* pcText) {
    auto* pkNode = new SgNode;
    pkNode->SetName(pcName);
    pkNode->SetAppCulled(true);
    if (pcText) pkNode->AddExtraData(new SgStringExtraData(pcText));
    if (pkParent) pkParent->AttachChild(pkNode);
    return pkNode;
}

// Returns the field so it can be named inline while the list is built.
CVeskMenuControlField* Named(CVeskMenuControlField& kField, const char* pcName) {
    kField.SetName(pcName);
    return &kField;
}

}  // namespace

// A window "Win" with a frame holding "BtnOK" and "Extra" (no field), and the state control
// "Status" below a plain scene node.
TEST(MenuControlCreation, AWindowTreeBindsItsFieldsAndLinksItsControlsNodeByNode) {
    // kOK and kDuplicate differ only in case, and kNever matches no node, so binding by name is
    // tested on all three outcomes.
    CVeskMenuControlField kOK, kDuplicate, kStatus, kNever;
    std::vector<CVeskMenuControlField*> kFields{Named(kOK, "btnok"), Named(kDuplicate, "BTNOK"), Named(kStatus, "Status"),
                                                Named(kNever, "Missing")};
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    WindowType kWindowType;
    kWindowType.pkFields = &kFields;
    PlainType kPlainType;
    CVeskMenuControlStateType kStateType;
    EXPECT_STREQ(kStateType.GetName().GetText(), "ControlState");

    // Only the window's text sets Visible; no node below it does.
    SgPointer<SgNode> spRoot = Child(nullptr, "Win", "[Properties]\nVisible=1\n");
    SgNode* pkFrame = Child(spRoot, "Frame", nullptr);
    SgNode* pkButton = Child(pkFrame, "BtnOK", "[Animations]\nInvisible=0\n");
    Child(pkFrame, "Extra", nullptr);
    SgNode* pkHolder = Child(spRoot, "Holder", nullptr);
    // Status rests in state 3 and has one animation per state, a 0_TO_2 transition, and 2_TO_2.
    SgNode* pkStatus =
        Child(pkHolder, "Status", "[Properties]\nCurrentState=3\n[Animations]\n0=0\n2=20\n3=30\n0_TO_2=0,20\n2_TO_2=20\n");

    // Parents are created first, and each call passes its parent control and the level that will
    // own the result.
    CVeskMenuControl* pkWindow = kWindowType.CreateMenuNodeFromSceneNode(spRoot, nullptr, nullptr, "Win", spLevel.Get());
    ASSERT_NE(pkWindow, nullptr);
    CVeskMenuControl* pkFrameControl =
        kPlainType.CreateMenuNodeFromSceneNode(pkFrame, nullptr, pkWindow, "Frame", spLevel.Get());
    CVeskMenuControl* pkOK = kPlainType.CreateMenuNodeFromSceneNode(pkButton, nullptr, pkFrameControl, "BtnOK", spLevel.Get());
    CVeskMenuControl* pkExtra = kPlainType.CreateMenuNodeFromSceneNode(pkFrame->GetObjectByName("Extra"), nullptr,
                                                                       pkFrameControl, "Extra", spLevel.Get());
    ASSERT_TRUE(pkFrameControl && pkOK && pkExtra);
    // A link read before its control exists resolves once the control is created.
    CVeskMenuPropertyControlInteractive kLink("Next", nullptr, false);
    kLink.SetOwner(pkExtra);
    // The name matches "Status" without regard to case, so Get finds the field even though no
    // control exists yet.
    kLink.ParseValue("Next=STATUS");
    EXPECT_EQ(kLink.Get(), &kStatus);
    EXPECT_EQ(kLink.GetLinkedControl(), nullptr);
    CVeskMenuControl* pkState =
        kStateType.CreateMenuNodeFromSceneNode(pkStatus, nullptr, pkWindow, "Status", spLevel.Get());
    ASSERT_NE(pkState, nullptr);
    EXPECT_EQ(kLink.GetLinkedControl(), pkState);
    // An unknown name resolves to no field.
    kLink.ParseValue("Next=Nowhere");
    EXPECT_EQ(kLink.Get(0), nullptr);
    // Clears the owner before the level, and with it pkExtra, goes away.
    kLink.SetOwner(nullptr);

    // Fields bind without regard to case, only the first of a name, never one without a control.
    EXPECT_EQ(kOK.GetControl(), pkOK);
    EXPECT_EQ(kOK.GetControlType(), &kPlainType);
    EXPECT_EQ(pkOK->GetField(), &kOK);
    EXPECT_EQ(kDuplicate.GetControl(), nullptr);
    EXPECT_EQ(kStatus.GetControl(), pkState);
    EXPECT_EQ(kNever.GetControl(), nullptr);
    EXPECT_EQ(pkExtra->GetField(), nullptr);
    EXPECT_EQ(pkExtra->GetWindow(), pkWindow);

    // The window draws its whole scene; the others follow their scene parents and belong to it.
    EXPECT_TRUE(pkWindow->IsRenderable());
    EXPECT_FALSE(pkWindow->IsHidden());
    for (CVeskMenuControl* pkControl : {pkFrameControl, pkOK, pkExtra, pkState}) {
        SCOPED_TRACE(pkControl->GetName().GetText());
        EXPECT_FALSE(pkControl->IsRenderable());
        EXPECT_EQ(pkControl->GetOwner(), pkWindow);
        // No "Visible" in their texts: uncovered, though hidden.
        EXPECT_FALSE(pkControl->GetSceneNode()->GetAppCulled());
        EXPECT_TRUE(pkControl->IsHidden());
    }
    EXPECT_EQ(pkOK->GetUpdateParent(), pkFrameControl);
    // Without an object on the holder node, the update parent skips up to the window.
    EXPECT_EQ(pkState->GetUpdateParent(), pkWindow) << "the holder node has no object";

    // The state control rests in "3" without a transition; 0 then 2 plays 0_TO_2, then "2".
    auto* pkStateControl = static_cast<CVeskMenuControlState*>(pkState);
    CVeskMenuAnimationManager* pkManager = pkState->GetAnimationManager();
    pkState->Update(Step(0.1f));
    ASSERT_NE(pkManager->GetRunningAnimation(), nullptr);
    EXPECT_STREQ(pkManager->GetRunningAnimation()->GetName().GetText(), "3");
    // In immediate mode, setting state 0 jumps straight to it with no transition. Back in normal
    // mode, setting 2 plays 0_TO_2, and the 1.0 s step carries past its 20 frames to rest in "2".
    pkState->SetImmediateMode(true);
    pkStateControl->GetCurrentStateProperty()->Set(0);
    pkState->SetImmediateMode(false);
    pkState->Update(Step(0.1f));
    EXPECT_STREQ(pkManager->GetRunningAnimation()->GetName().GetText(), "0");
    pkStateControl->GetCurrentStateProperty()->Set(2);
    pkState->Update(Step(0.1f));
    EXPECT_STREQ(pkManager->GetRunningAnimation()->GetName().GetText(), "0_TO_2");
    pkState->Update(Step(1.0f));
    EXPECT_STREQ(pkManager->GetRunningAnimation()->GetName().GetText(), "2");
    EXPECT_STREQ(pkState->GetTransitionName().GetText(), "2_TO_2");

    // The plain window takes no action, so neither do its controls.
    EXPECT_FALSE(pkOK->OnActionPressed(1, false));
    // Releasing the level frees the controls it owns while the fields and types on the stack still
    // exist.
    spLevel.Release();
}

// The window draws through the cameras of its scene; label links see labels only; a field and its
// control forget each other whichever goes first.
TEST(MenuControlCreation, AWindowCollectsItsCamerasAndItsFieldsForgetWhatIsGone) {
    CVeskMenuControlField kTitle, kFrame;
    std::vector<CVeskMenuControlField*> kFields{Named(kTitle, "LblTitle"), Named(kFrame, "Frame")};
    CVeskRCPtr<CVeskGameLevel> spLevel = new CVeskGameLevel(false, nullptr);
    WindowType kWindowType;
    kWindowType.pkFields = &kFields;
    PlainType kPlainType;

    SgPointer<SgNode> spRoot = Child(nullptr, "Win", "[Properties]\nVisible=1\n");
    SgNode* pkFrameNode = Child(spRoot, "Frame", nullptr);
    SgNode* pkTitleNode = Child(pkFrameNode, "LblTitle", nullptr);
    SgNode* pkExtraNode = Child(pkFrameNode, "Extra", nullptr);
    // The camera sits directly under the window root, so window creation collects it.
    auto* pkCamera = new SgCamera;
    pkCamera->SetName("MenuCam");
    spRoot->AttachChild(pkCamera);

    auto* pkWindow = static_cast<CVeskMenuWindow*>(
        kWindowType.CreateMenuNodeFromSceneNode(spRoot, nullptr, nullptr, "Win", spLevel.Get()));
    ASSERT_NE(pkWindow, nullptr);
    ASSERT_EQ(pkWindow->GetCameras().GetCount(), 1);
    EXPECT_EQ(pkWindow->GetCameras().GetAt(0)->GetCamera(), pkCamera);
    EXPECT_EQ(pkCamera->GetScene(), spRoot.Get()) << "the camera draws the whole window";
    EXPECT_EQ(pkCamera->GetParent(), spRoot.Get()) << "and stays in the scene";

    CVeskMenuControl* pkFrame = kPlainType.CreateMenuNodeFromSceneNode(pkFrameNode, nullptr, pkWindow, "Frame", spLevel.Get());
    ASSERT_NE(pkFrame, nullptr);
    CVeskMenuControlLabelType kLabelType;
    CVeskMenuControl* pkTitle =
        kLabelType.CreateMenuNodeFromSceneNode(pkTitleNode, nullptr, pkFrame, "LblTitle", spLevel.Get());
    ASSERT_NE(pkTitle, nullptr);
    EXPECT_EQ(kTitle.GetControl(), pkTitle) << "bound to the window's field of its name";
    // Keeps the label alive as a handle, which is then used to remove it from the level.
    CVeskObjectRef kTitleRef(pkTitle);

    CVeskMenuPropertyControlLabel kLink("Caption", nullptr, false);
    kLink.SetOwner(pkFrame);
    // Lower-case text still finds the label, since names match without regard to case.
    kLink.ParseValue("Caption=lbltitle");
    EXPECT_EQ(kLink.GetLinkedLabel(), pkTitle);
    kLink.ParseValue("Caption=Frame");
    EXPECT_EQ(kLink.GetLinkedControl(), pkFrame);
    EXPECT_EQ(kLink.GetLinkedLabel(), nullptr) << "a frame is no label";
    kLink.ParseValue("Caption=LblTitle");

    // The label goes first: its field and the link read null.
    spLevel->RemoveObjectNow(kTitleRef);
    EXPECT_EQ(kTitle.GetControl(), nullptr);
    EXPECT_EQ(kLink.GetLinkedLabel(), nullptr);
    kLink.SetOwner(nullptr);

    // A field that goes first leaves its control without one.
    CVeskMenuControl* pkExtra = kPlainType.CreateMenuNodeFromSceneNode(pkExtraNode, nullptr, pkFrame, "Extra", spLevel.Get());
    ASSERT_NE(pkExtra, nullptr);
    {
        // The field dies at the end of this block, and the control's pointer to it then reads
        // null.
        CVeskMenuControlField kShortLived;
        kShortLived.Bind(pkExtra, &kPlainType);
        pkExtra->SetField(&kShortLived);
    }
    EXPECT_EQ(pkExtra->GetField(), nullptr);
    spLevel.Release();
}

}  // namespace CVeskMenuControlTestFile
