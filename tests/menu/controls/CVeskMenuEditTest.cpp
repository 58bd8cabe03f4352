// The edit control: stepping through "Items" with MenuLeft and MenuRight, typing into the linked
// label with the backspace character, the typing events and their veto, the scroll of the
// "Carousel" node one frame per character, and the name-entry window of the menu data kit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "menu/controls/CVeskMenuControlEdit.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "tests/input/InputTestFixture.h"
#include "tests/menu/MenuWindowFixture.h"
#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace CVeskMenuEditTestFile {

using namespace MenuTest;

namespace {

// A scene node that logs the frames it is posed at.
class FrameNode : public SgNode {
public:
    // Keeps a pointer to the test's frame log, which stays owned by the kit.
    explicit FrameNode(std::vector<float>* pkFrames) : m_pkFrames(pkFrames) {}
    void UpdateDownwardPass(float fTime, bool bUpdateControllers) override {
        // Converts the pose time into frames and rounds to two decimals, so half a frame time is
        // logged as 0.5. The base update still runs afterwards.
        m_pkFrames->push_back(std::round(fTime / CVeskMenuAnimation::kFrameTime * 100.0f) / 100.0f);
        SgNode::UpdateDownwardPass(fTime, bUpdateControllers);
    }

private:
    std::vector<float>* m_pkFrames;
};

// Takes the node from the caller, so a FrameNode can be named and attached the same way as a plain
// SgNode.
SgNode* AddNode(SgNode* pkParent, SgNode* pkNode, const std::string& kName, const std::string& kText = "") {
    pkNode->SetName(kName.c_str());
    if (!kText.empty()) pkNode->AddExtraData(new SgStringExtraData(kText.c_str()));
    if (pkParent) pkParent->AttachChild(pkNode);
    return pkNode;
}

// Increments the counter behind p and returns the new count. The int argument is ignored.
int CountCall(void* p, int) { return ++*static_cast<int*>(p); }

class EditKit : public MenuWindowKit {
public:
    // The labels are released before End. The frame log and typing count are reset, so the next
    // case starts from zero when a test calls TearDown and SetUp in turn.
    void EndEdit() {
        labels.clear();
        End();
        frames.clear();
        typed = 0;
    }

    // A window holding the edit "Edt" with its "Carousel" node "EdtCarousel", which logs its poses,
    // the label "Lbl" and the button "Btn".
    CVeskMenuControlEdit* MakeEdit(const std::string& kProperties) {
        Fields({"Edt", "Lbl", "Btn"});
        MakeWindow("Visible=1\n");
        // The edit's ini links the carousel node and the label "Lbl", and sends down and tab to
        // "Btn".
        SgNode* pkEditNode = AddNode(spRoot, new SgNode, "Edt",
                                     "[Properties]\nVisible=1\nCarousel=EdtCarousel\nLabel=Lbl\nNextDown=Btn\nTabNext=Btn\n" +
                                         kProperties);
        // The SgPointer keeps the carousel node alive after it is detached below.
        SgPointer<SgNode> spCarousel = AddNode(pkEditNode, new FrameNode(&frames), "EdtCarousel");
        auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType("ControlEdit"));
        edit = static_cast<CVeskMenuControlEdit*>(
            pkType->CreateMenuNodeFromSceneNode(pkEditNode, nullptr, pkWindow, "Edt", spLevel.Get()));
        // Out of the tree once the edit has found it, so that only the character manager poses it.
        pkEditNode->DetachChild(spCarousel);
        // The carousel node is detached before this check, so it is out of the tree even when
        // creation fails.
        if (!edit) return nullptr;
        edit->SetActive(true);
        // The label exists only after the edit, on a node of its own under the root.
        AddLabel("Lbl", AddNode(spRoot, new SgNode, "Lbl"));
        Add("ControlButton", "Btn", "Visible=1\n");
        spLevel->SetImmediateMode(true);
        edit->SetFocus(true);
        spLevel->SetImmediateMode(false);
        // Each typing event increments typed. This event is added before any that a test adds.
        edit->AddTypingEvent(new CVeskMenuEvent(&typed, [](void* p, CVeskMenuNode*) { CountCall(p, 0); }));
        return edit;
    }
    // Made through the level's label type, which binds it to the window's field of its name.
    CVeskMenuControlLabel* AddLabel(const char* pcName, SgAVObject* pkNode) {
        // The level's label type binds the label to the window field of the same name.
        auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType("ControlLabel"));
        auto* pkLabel = static_cast<CVeskMenuControlLabel*>(
            pkType->CreateMenuNodeFromSceneNode(pkNode, nullptr, pkWindow, pcName, spLevel.Get()));
        // The reference is kept in labels until EndEdit clears it.
        labels.emplace_back(pkLabel);
        return pkLabel;
    }
    CVeskMenuControlLabel* Label() const {
        // Reads the label through the window's field "Lbl", whatever control the edit is linked
        // to.
        return static_cast<CVeskMenuControlLabel*>(pkWindow->FindField("Lbl")->GetControl());
    }
    // The frames posed at, each once however many times in a row it was posed.
    std::vector<float> Frames() const {
        // Keeps each frame once per run of repeats: 0,0,1,1,2 becomes 0,1,2.
        std::vector<float> kDistinct;
        for (float f : frames)
            if (kDistinct.empty() || kDistinct.back() != f) kDistinct.push_back(f);
        return kDistinct;
    }
    // The text currently held by the label found through the window's "Lbl" field.
    std::string LabelText() const { return Label()->GetText().GetText(); }
    char Current() const { return edit->GetCurrentItemProperty()->Get(2); }

    // The edit made by MakeEdit, or null when creation failed.
    CVeskMenuControlEdit* edit = nullptr;
    std::vector<CVeskObjectRef> labels;
    // Filled by the FrameNode each time the carousel is posed.
    std::vector<float> frames;
    int typed = 0;
};

class MenuEditTest : public ::testing::Test, public EditKit {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { EndEdit(); }
};

}  // namespace

TEST_F(MenuEditTest, LeftAndRightStepThroughTheItemsWrappingWhenLooping) {
    struct Case {
        const char* pcProperties;
        int iAction;
        char cExpected;
    };
    // The default items "A".."Z1".."90"; "@" is no item and counts as position -1.
    const Case kCases[] = {
        {"CurrentItem=A\n", MENU_ACTION_LEFT, '0'},
        {"CurrentItem=A\nLooping=0\n", MENU_ACTION_LEFT, 'A'},
        {"CurrentItem=0\n", MENU_ACTION_RIGHT, 'A'},
        {"CurrentItem=0\nLooping=0\n", MENU_ACTION_RIGHT, '0'},
        {"CurrentItem=b\n", MENU_ACTION_RIGHT, 'C'},
        {"CurrentItem=@\n", MENU_ACTION_LEFT, '9'},
        {"CurrentItem=@\nLooping=0\n", MENU_ACTION_LEFT, 'A'},
        {"CurrentItem=@\n", MENU_ACTION_RIGHT, 'A'},
        {"CurrentItem=@\nItems=Q\n", MENU_ACTION_LEFT, '@'},
        {"CurrentItem=A\nItems=\n", MENU_ACTION_LEFT, 'A'},
        {"CurrentItem=A\nItems=\n", MENU_ACTION_RIGHT, 'A'},
    };
    // Each case rebuilds the window. The first TearDown only undoes this fixture's own SetUp.
    for (const Case& kCase : kCases) {
        MenuEditTest::TearDown();
        MenuEditTest::SetUp();
        // For example, "CurrentItem=@" counts as position -1, so a looping left step goes to -2,
        // which wraps to index 34 of the 36 items, '9'. "CurrentItem=b" counts as 'B', so a right
        // step goes to 'C'.
        ASSERT_NE(MakeEdit(kCase.pcProperties), nullptr);
        EXPECT_TRUE(edit->OnActionPressed(kCase.iAction, false));
        EXPECT_EQ(Current(), kCase.cExpected) << kCase.pcProperties << kCase.iAction;
        EXPECT_EQ(pkWindow->GetFocus(), edit);
    }
    // This uses the last case's edit. Down follows its NextDown link to the button.
    EXPECT_TRUE(edit->OnActionPressed(MENU_ACTION_DOWN, false));
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Btn")) << "up and down move the focus";
    EXPECT_FALSE(edit->OnActionPressed(9999, false)) << "other actions go to the window";
}

TEST_F(MenuEditTest, SelectTypesTheCurrentItemIntoTheLabelAndTheBackSpaceDeletes) {
    ASSERT_NE(MakeEdit("Items=ABC~\nCurrentItem=A\n"), nullptr);
    // Select types the current item 'A' into the label.
    EXPECT_TRUE(edit->OnActionPressed(MENU_ACTION_SELECT, false));
    edit->OnActionPressed(MENU_ACTION_RIGHT, false);
    edit->OnActionPressed(MENU_ACTION_SELECT, false);
    EXPECT_EQ(LabelText(), "AB");
    EXPECT_EQ(std::string(Label()->GetGenerator().GetText().GetText()), "AB") << "the label's text is laid out again";
    // TypeCharacter types its argument 'c' in lower case, not the item 'C'.
    edit->TypeCharacter('c');
    EXPECT_EQ(LabelText(), "ABc") << "the argument is typed, not the item's own case";

    // Two left steps from 'B' go to 'A', then wrap to the last item, '~'.
    edit->OnActionPressed(MENU_ACTION_LEFT, false);
    edit->OnActionPressed(MENU_ACTION_LEFT, false);
    ASSERT_EQ(Current(), '~') << "the backspace is the last item";
    // Three backspaces empty "ABc", and the last two run on an empty label.
    for (int i = 0; i < 5; ++i) edit->OnActionPressed(MENU_ACTION_SELECT, false);
    EXPECT_EQ(LabelText(), "") << "a backspace into an empty text leaves it empty";
    // 'A', 'B' and 'c' gave 3 events, and the five backspaces gave 5 more.
    EXPECT_EQ(typed, 3 + 5);

    // Without the backspace among the items it can never be typed, and the text has no limit.
    MenuEditTest::TearDown();
    MenuEditTest::SetUp();
    ASSERT_NE(MakeEdit("Items=AB\n"), nullptr);
    for (int i = 0; i < 40; ++i) edit->OnActionPressed(MENU_ACTION_SELECT, false);
    // '~' is not among "AB", so the current item stays 'A'.
    edit->SetCurrentItem('~');
    EXPECT_EQ(Current(), 'A');
    edit->TypeCharacter('~');
    EXPECT_EQ(LabelText(), std::string(40, 'A'));
    // Each of the 40 selects fired once, and the rejected '~' fired nothing.
    EXPECT_EQ(typed, 40) << "a character that is no item fires nothing";
}

TEST_F(MenuEditTest, AHandlerVetoesWithAPendingCharacterThatIsNoItem) {
    ASSERT_NE(MakeEdit("Items=ABC~\n"), nullptr);
    struct Veto {
        CVeskMenuControlEdit* pkEdit;
        char cSeen;
        char cReplace;
    } kVeto{edit, 0, 0};
    edit->AddTypingEvent(new CVeskMenuEvent(&kVeto, [](void* p, CVeskMenuNode* pkSender) {
        auto* pkVeto = static_cast<Veto*>(p);
        // The event passes the edit itself as its sender.
        EXPECT_EQ(pkSender, pkVeto->pkEdit);
        pkVeto->cSeen = pkVeto->pkEdit->GetPendingCharacter();
        pkVeto->pkEdit->SetPendingCharacter(pkVeto->cReplace);
    }));
    Label()->SetText("X");
    edit->TypeCharacter('b');
    // The item's case is pending, not the typed 'b'.
    EXPECT_EQ(kVeto.cSeen, 'B') << "the pending character is the item itself";
    // The kit's counting event was added first, so it ran before this handler's veto.
    EXPECT_EQ(typed, 1) << "the events before the veto ran";
    EXPECT_EQ(LabelText(), "X");
    // The vetoed character does not move the current item off 'A'.
    EXPECT_EQ(Current(), 'A');
    // Any item as the replacement lets the typed character through.
    kVeto.cReplace = 'c';
    edit->TypeCharacter('b');
    EXPECT_EQ(LabelText(), "Xb");
    EXPECT_EQ(edit->GetPendingCharacter(), 'B');
}

TEST_F(MenuEditTest, ALabelLinkToAnotherKindFiresTheEventsButChangesNoText) {
    // The label link names the button's field, which is not a label.
    ASSERT_NE(MakeEdit("Label=Btn\n"), nullptr);
    Label()->SetText("keep");
    edit->OnActionPressed(MENU_ACTION_SELECT, false);
    EXPECT_EQ(typed, 1);
    // Label() still reads the real "Lbl", which the edit left unchanged.
    EXPECT_EQ(LabelText(), "keep");

    MenuEditTest::TearDown();
    MenuEditTest::SetUp();
    // A link to a field that does not exist also leaves the label alone, while the typing event
    // still fires.
    ASSERT_NE(MakeEdit("Label=Nowhere\n"), nullptr);
    edit->OnActionPressed(MENU_ACTION_SELECT, false);
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(LabelText(), "");
}

// Frames are positions in "Items"; construction and every change end holding the character's frame.
TEST_F(MenuEditTest, TheCarouselNodeScrollsOneFramePerCharacterInTheScrollTime) {
    ASSERT_NE(MakeEdit("ScrollTime=0\n"), nullptr);
    // The first play only holds the frame that construction set, frame 0 for 'A'.
    Play(0.1f, 0.1f);
    EXPECT_EQ(Frames(), std::vector<float>{0.0f}) << "construction holds A";
    frames.clear();
    // ScrollTime 0: the scene's own 30 frames per second.
    edit->SetCurrentItem('D');
    // 'A' to 'D' is 3 frames. At 30 frames per second, 4.5 steps of 1/30 s pose frames 0, 1, 2 and
    // 3.
    Play(4.5f / 30.0f, 1.0f / 30.0f);
    EXPECT_EQ(Frames(), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(edit->GetCurrentItemProperty()->Get(1), 'D');
    // The change has settled on 'D' and no scroll is still running.
    EXPECT_FALSE(edit->GetCurrentItemProperty()->IsChangeRunning());

    MenuEditTest::TearDown();
    MenuEditTest::SetUp();
    ASSERT_NE(MakeEdit("ScrollTime=20\n"), nullptr);
    Play(0.1f, 0.1f);
    frames.clear();
    edit->OnActionPressed(MENU_ACTION_RIGHT, false);
    // Steps of 0.05 s against 0.2 s per frame advance a quarter frame each, so one right step
    // poses 0, 0.25, 0.5, 0.75 and 1.
    Play(0.25f, 0.05f);
    EXPECT_EQ(Frames(), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1})) << "one frame in 0.2 s";
}

TEST_F(MenuEditTest, TheLoopingWrapScrollsThroughTheFramePastTheLastCharacter) {
    ASSERT_NE(MakeEdit("Items=ABCD\nScrollTime=0\n"), nullptr);
    int iChanged = 0;
    // Counts the changed events of the current item, one per completed change.
    edit->GetCurrentItemProperty()->GetChangedEvents().Add(
        CVeskRCPtr<CVeskMenuEvent>(new CVeskMenuEvent(&iChanged, [](void* p, CVeskMenuNode*) { CountCall(p, 0); })));
    Play(0.1f, 0.1f);
    frames.clear();
    // With four items, frame 4 lies past 'D'. The looping left step from 'A' starts there and
    // scrolls down to 'D' at frame 3.
    edit->OnActionPressed(MENU_ACTION_LEFT, false);
    Play(2.5f / 30.0f, 1.0f / 30.0f);
    EXPECT_EQ(Frames(), (std::vector<float>{4, 3})) << "from A at frame n down to D";
    EXPECT_EQ(iChanged, 1);
    frames.clear();
    // Right from 'D' scrolls up to frame 4, then holds 'A' at frame 0.
    edit->OnActionPressed(MENU_ACTION_RIGHT, false);
    Play(2.5f / 30.0f, 1.0f / 30.0f);
    EXPECT_EQ(Frames(), (std::vector<float>{3, 4, 0})) << "up to frame n, then A held at its own frame";
    EXPECT_EQ(iChanged, 2);

    // Without looping the same scroll crosses every character.
    MenuEditTest::TearDown();
    MenuEditTest::SetUp();
    ASSERT_NE(MakeEdit("Items=ABCD\nScrollTime=0\nLooping=0\nCurrentItem=D\n"), nullptr);
    Play(0.1f, 0.1f);
    frames.clear();
    // Without looping, 'D' to 'A' scrolls back across each frame, 3, 2, 1, 0.
    edit->SetCurrentItem('A');
    Play(4.5f / 30.0f, 1.0f / 30.0f);
    EXPECT_EQ(Frames(), (std::vector<float>{3, 2, 1, 0}));
}

// Key events on the scripted US keyboard: the key's character becomes the item and is typed; key
// 13 gives the backspace; tab moves the focus; other keys go to the window.
class MenuEditKeyTest : public InputTestFixture, public EditKit {
protected:
    void SetUp() override {
        // Input starts first and the kit comes second. Start runs last, after the level exists.
        InputTestFixture::SetUp();
        Begin();
        Start();
    }
    void TearDown() override {
        EndEdit();
        InputTestFixture::TearDown();
    }
    bool Key(CVeskMenuControlEdit* pkEdit, int iScanCode) {
        // Step advances the input so the key is current, then the device handle and key index are
        // passed to the given edit.
        Step();
        return pkEdit->OnKeyEvent(reinterpret_cast<intptr_t>(Keyboard()), CVeskKeyboardDevice::GetKeyIndex(iScanCode),
                                  false);
    }
};

TEST_F(MenuEditKeyTest, KeysSelectAndTypeTheirCharacters) {
    ASSERT_NE(MakeEdit("Items=ABC~\n"), nullptr);
    EXPECT_TRUE(Key(edit, 0x30));  // B
    // The key's lower-case character becomes the current item and is typed.
    EXPECT_EQ(Current(), 'b');
    EXPECT_EQ(LabelText(), "b");
    // The backspace key makes '~' the current item and deletes the 'b'.
    EXPECT_TRUE(Key(edit, 0x0E));  // backspace
    EXPECT_EQ(Current(), '~');
    EXPECT_EQ(LabelText(), "");
    EXPECT_FALSE(Key(edit, 0x20)) << "D is no item, and the window takes no key";
    // Only 'b' and the backspace fired events. The D key fired none.
    EXPECT_EQ(typed, 2);
    // Tab follows the edit's TabNext link to "Btn".
    EXPECT_TRUE(Key(edit, 0x0F)) << "tab";
    EXPECT_EQ(pkWindow->GetFocus(), Interactive("Btn"));
}

// The kit's name-entry window: small letters, digits, ">" and "~" on "EdtSelectionName", typing
// into "LblSelectionName".
TEST_F(MenuEditKeyTest, TheNameEntryWindowTypesWithActionsAndKeys) {
    PelvorMenuData::MenuSceneDesc kDesc;
    // Picks the name-entry window out of the kit's window descriptions by its file name. The
    // assert that follows fails if no description matched.
    for (const PelvorMenuData::MenuSceneDesc& kWindow : PelvorMenuData::WindowSceneDescs())
        if (kWindow.m_kFile == "EdtSelectionName.vrf") kDesc = kWindow;
    ASSERT_EQ(kDesc.m_kFile, "EdtSelectionName.vrf");
    SgPointer<SgNode> spScene = PelvorMenuData::BuildMenuScene(kDesc);
    ASSERT_TRUE(spScene);
    Fields({"EdtSelectionName", "LblSelectionName", "LblTitle", "LblInfo"});
    // The scene joins the kit's roots as well as becoming spRoot.
    roots.push_back(spScene);
    spRoot = spScene;
    pkWindow = static_cast<CVeskMenuWindow*>(
        windowType.CreateMenuNodeFromSceneNode(spScene, nullptr, nullptr, spScene->GetName(), spLevel.Get()));
    ASSERT_NE(pkWindow, nullptr);
    pkWindow->SetActive(true);
    SgAVObject* pkEditNode = spScene->GetObjectByName("EdtSelectionName");
    ASSERT_NE(pkEditNode, nullptr);
    CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkEditNode);
    auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType("ControlEdit"));
    auto* pkEdit = static_cast<CVeskMenuControlEdit*>(
        pkType->CreateMenuNodeFromSceneNode(pkEditNode, spIni.Get(), pkWindow, "EdtSelectionName", spLevel.Get()));
    ASSERT_NE(pkEdit, nullptr);
    pkEdit->SetActive(true);
    CVeskMenuControlLabel* pkLabel = AddLabel("LblSelectionName", spScene->GetObjectByName("LblSelectionName"));
    // The edit found its carousel node in the kit's scene.
    ASSERT_NE(pkEdit->GetCharacterManager()->GetSceneNode(), nullptr) << "the kit's carousel node";
    EXPECT_EQ(pkEdit->GetLabelProperty()->GetLinkedLabel(2), pkLabel);

    // "ab" by the actions, then a backspace, the last item, two steps left of "b".
    for (int iAction : {MENU_ACTION_SELECT, MENU_ACTION_RIGHT, MENU_ACTION_SELECT}) {
        pkEdit->OnActionPressed(iAction, false);
        Play(0.2f);
    }
    EXPECT_STREQ(pkLabel->GetText().GetText(), "ab");
    // Two left steps from 'b' wrap to '~', and select deletes the 'b'.
    for (int iAction : {MENU_ACTION_LEFT, MENU_ACTION_LEFT, MENU_ACTION_SELECT}) {
        pkEdit->OnActionPressed(iAction, false);
        Play(0.2f);
    }
    EXPECT_EQ(pkEdit->GetCurrentItemProperty()->Get(1), '~');
    EXPECT_STREQ(pkLabel->GetText().GetText(), "a");

    // The B key types 'b' again, and the backspace key deletes it.
    EXPECT_TRUE(Key(pkEdit, 0x30));  // B
    EXPECT_STREQ(pkLabel->GetText().GetText(), "ab");
    EXPECT_TRUE(Key(pkEdit, 0x0E));
    EXPECT_STREQ(pkLabel->GetText().GetText(), "a");
}

}  // namespace CVeskMenuEditTestFile
