// The window builder and the menu scene loader on the menu data kit's scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "menu/CVeskMenuStateCreateWindow.h"
#include "menu/LoadMenuSceneFile.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlEdit.h"
#include "menu/controls/CVeskMenuControlEditGrid.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menu/text/CVeskMenuText.h"
#include "shell/CVeskSgScene.h"
#include "tests/menu/MenuSceneFixture.h"
#include "tests/menu/text/MenuTextFixture.h"
#include "tools/menudata/PelvorMenuControls.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuScene.h"
#include "tools/menudata/PelvorMenuWindows.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace CVeskMenuStateCreateWindowTestFile {

using namespace PelvorMenuData;

namespace {

// Adds helpers over the menu scene fixture: finding a created control by name, replacing the scene
// root with a kit-built scene, and listing a window's control tree.
class BuilderTest : public MenuSceneTest {
protected:
    // A linear, case-sensitive scan of the level's objects: the first control with that exact name
    // wins. Null means none was found, including when the object of that name is no control.
    CVeskMenuControl* Control(const char* pcName) const {
        for (int i = 0; i < spLevel->GetObjectCount(); ++i) {
            auto* pkControl = dynamic_cast<CVeskMenuControl*>(spLevel->GetObject(i));
            if (pkControl && strcmp(pkControl->GetName().GetText(), pcName) == 0) return pkControl;
        }
        return nullptr;
    }
    // The kit's way to build a scene in memory, with the window typed "AppWindow".
    void UseScene(MenuSceneDesc kDesc) {
        // Overwrites the description's root type, so the fixture's window type finds the root
        // node.
        kDesc.m_kRootType = "AppWindow";
        spLevel->GetScene()->SetRoot(BuildMenuScene(kDesc));
    }
    // "Name<Parent" for every element, in order.
    static std::vector<std::string> Tree(CVeskMenuWindow* pkWindow) {
        // Depth first, parent before children, children in index order; the window itself has an
        // empty parent, so its entry reads "Win<".
        std::vector<std::string> kTree;
        Walk(pkWindow, "", kTree);
        return kTree;
    }
    // Every child is cast to a control unchecked, so this serves only trees whose children are all
    // controls.
    static void Walk(CVeskMenuControl* pkControl, const std::string& kParent, std::vector<std::string>& kTree) {
        kTree.push_back(std::string(pkControl->GetName().GetText()) + "<" + kParent);
        for (int i = 0; i < pkControl->GetChildCount(); ++i)
            Walk(static_cast<CVeskMenuControl*>(pkControl->GetChild(i)), pkControl->GetName().GetText(), kTree);
    }
};

// Records its progress lines.
class RecordingBuilder : public CVeskMenuStateCreateWindow {
public:
    using CVeskMenuStateCreateWindow::CVeskMenuStateCreateWindow;
    // Filled by Progress in call order; tests clear it between updates.
    std::vector<std::string> lines;

protected:
    // Keeps a copy of each progress line.
    void Progress(const char* pcLine) override { lines.emplace_back(pcLine); }
};

// A control type that makes no control.
class NullType : public CVeskMenuControlType {
public:
    // Named to match the "ControlNull" node type used in the hollow-form case.
    NullType() : CVeskMenuControlType("ControlNull") {}
};

class OtherCaseType : public CVeskMenuControlType {
public:
    // Differs from "AppWindow" only in case and makes real windows, so its null result can come
    // only from finding no node of its name.
    OtherCaseType() : CVeskMenuControlType("appwindow") {}
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuWindow(kName, this); }
};

// A window type whose control is no window.
class NoWindowType : public CVeskMenuControlType {
public:
    // Same name as the root type but makes a plain control, so the first element found is no
    // window.
    NoWindowType() : CVeskMenuControlType("AppWindow") {}
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControl(kName, this); }
};

}  // namespace

// Fields binds "LblAccept", "LblCancel" and "FrmAccept" in that order, so fields[0] and fields[2]
// below reach the accept label and its form.
TEST_F(BuilderTest, TheNavigationWindowBuildsFromItsRootWithItsLabelsLaidOutInTheirForms) {
    Fields({"LblAccept", "LblCancel", "FrmAccept"});
    ASSERT_TRUE(Load("ScrNavigation.vrf"));
    CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
    ASSERT_NE(pkWindow, nullptr);
    // The window takes the loaded root itself as its node.
    EXPECT_EQ(pkWindow->GetSceneNode(), spLevel->GetScene()->GetRoot());
    // Depth-first order: FrmAccept and its label come before the two cancel forms, and LblCancel
    // has the window as parent.
    EXPECT_EQ(Tree(pkWindow), (std::vector<std::string>{"WinNavigation<", "FrmAccept<WinNavigation", "LblAccept<FrmAccept",
                                                        "FrmCancelUK<WinNavigation", "FrmCancelFR<WinNavigation",
                                                        "LblCancel<WinNavigation"}));
    auto* pkAccept = dynamic_cast<CVeskMenuControlLabel*>(fields[0]->GetControl());
    ASSERT_NE(pkAccept, nullptr);
    EXPECT_NE(dynamic_cast<CVeskMenuControlForm*>(fields[2]->GetControl()), nullptr);
    // TextID 1001 in the kit's deffont, centred: "ACCEPT", one quad per letter.
    EXPECT_STREQ(pkAccept->GetGenerator().GetShownText().GetText(), "ACCEPT");
    // Six quads for the six letters of "ACCEPT".
    EXPECT_EQ(MenuTextTest::Quads(pkAccept->GetGenerator()).size(), 6u);
}

TEST_F(BuilderTest, AWindowNodeBelowAnUntypedRootIsFoundAndASecondFileHangsBelowTheRoot) {
    // An untyped root is in place before loading, so the file's root is attached under it instead
    // of replacing it.
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Plain");
    spLevel->GetScene()->SetRoot(spRoot);
    ASSERT_TRUE(Load("ScrNavigation.vrf"));
    ASSERT_EQ(spLevel->GetScene()->GetRoot(), spRoot.Get());
    ASSERT_EQ(spRoot->GetArrayCount(), 1u);
    // A second file is appended as the second child, after the first file's root.
    ASSERT_TRUE(Load("PupInfo.vrf"));
    ASSERT_EQ(spRoot->GetArrayCount(), 2u);
    EXPECT_STREQ(spRoot->GetAt(1)->GetName(), "WinInfo");
    // The first node of the type, depth first.
    CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
    ASSERT_NE(pkWindow, nullptr);
    EXPECT_STREQ(pkWindow->GetName().GetText(), "WinNavigation");
    EXPECT_EQ(pkWindow->GetSceneNode(), spRoot->GetAt(0));
}

TEST_F(BuilderTest, ATextBetweenAFormAndAButtonIsMadeWhileWalkingAndTheButtonsParentIsTheForm) {
    // FrmOuter holds TxtMiddle, a free text, and the button hangs from the text, so the builder
    // must skip a non-control level when it picks the button's parent.
    MenuSceneDesc kDesc;
    kDesc.m_kRootName = "Win";
    kDesc.m_kNodes = {Form("FrmOuter", MenuRect{0, 0, 40, 20}, kFrameColor),
                      FreeText("TxtMiddle", MenuRect{0, 0, 30, 4}, "MID", -1)};
    kDesc.m_kNodes[1].m_kParent = "FrmOuter";
    // Button returns the button's node first, followed by further nodes such as its caption; only
    // the first is reparented.
    std::vector<MenuNodeDesc> kButton = Button("BtnInner", MenuRect{0, -5, 10, 4}, "OK", -1);
    kButton[0].m_kParent = "TxtMiddle";
    kDesc.m_kNodes.insert(kDesc.m_kNodes.end(), kButton.begin(), kButton.end());
    UseScene(kDesc);

    CVeskRCPtr<CVeskMenuStateCreateWindow> spBuilder = new CVeskMenuStateCreateWindow(spLevel.Get(), &windowType);
    CVeskMenuStateCreateWindow& kBuilder = *spBuilder;
    // CreateTree walks the scene: free texts become level objects at once, while controls only
    // become elements to be created later.
    kBuilder.CreateTree(CVeskGameFrameInfo());
    // Both free texts exist before the first control: the middle one and the button's caption.
    EXPECT_EQ(kBuilder.GetNonControlCount(), 2);
    // Only the two texts exist yet; no control has been made.
    ASSERT_EQ(spLevel->GetObjectCount(), 2);
    auto* pkMiddle = dynamic_cast<CVeskMenuText*>(spLevel->GetObject(0));
    ASSERT_NE(pkMiddle, nullptr);
    EXPECT_STREQ(pkMiddle->GetName().GetText(), "TxtMiddle");
    // Three elements: the window, FrmOuter and BtnInner; BtnInner's element parent is FrmOuter's
    // element, not the text.
    EXPECT_EQ(kBuilder.GetElementCount(), 3);
    EXPECT_EQ(kBuilder.GetElement(2)->m_pkParent, kBuilder.GetElement(1));
    // In index order, so FrmOuter is made before BtnInner, whose parent it is.
    for (int i = 0; i < kBuilder.GetElementCount(); ++i) kBuilder.CreateElement(kBuilder.GetElement(i), CVeskGameFrameInfo());
    auto* pkButton = dynamic_cast<CVeskMenuControl*>(Control("BtnInner"));
    ASSERT_NE(pkButton, nullptr);
    EXPECT_EQ(pkButton->GetParentObject(), Control("FrmOuter"));
}

TEST_F(BuilderTest, TwentyFiveElementsTakeThreeUpdatesOfTenStepsWithTheirProgressLines) {
    MenuSceneDesc kDesc;
    kDesc.m_kRootName = "Win";
    // 24 forms plus the window node make 25 elements.
    for (int i = 0; i < 24; ++i) kDesc.m_kNodes.push_back(Form("Frm" + std::to_string(i), MenuRect{0, 0, 1, 1}, kFrameColor));
    UseScene(kDesc);

    CVeskRCPtr<RecordingBuilder> spBuilder = new RecordingBuilder(spLevel.Get(), &windowType);
    // The number starts at 1, and the first update advances it to 2 without progress lines; the
    // second update runs CreateTree.
    EXPECT_EQ(spBuilder->GetNumber(), 1);
    spBuilder->Update(CVeskGameFrameInfo());
    EXPECT_EQ(spBuilder->GetNumber(), 2);
    EXPECT_TRUE(spBuilder->lines.empty());
    spBuilder->Update(CVeskGameFrameInfo());
    EXPECT_EQ(spBuilder->GetNumber(), 3);
    EXPECT_EQ(spBuilder->lines, std::vector<std::string>{"CreateTree ()"});
    EXPECT_EQ(spBuilder->GetElementCount(), 25);
    std::vector<int> kShown;
    // Ten steps per update: the created count grows to 10, 20, then 25, with the last update using
    // five steps on elements and five more on finishing and idling.
    const int aiCreated[] = {10, 20, 25};
    for (int iCreated : aiCreated) {
        spBuilder->lines.clear();
        EXPECT_FALSE(spBuilder->IsFinished());
        spBuilder->Update(CVeskGameFrameInfo());
        EXPECT_EQ(spBuilder->GetCreatedCount(), iCreated);
        ASSERT_EQ(spBuilder->lines.size(), 10u);
        // Each line ends with a number after its last space, read with stoi; "Processing element
        // 1" gives 1.
        for (const std::string& kLine : spBuilder->lines) kShown.push_back(std::stoi(kLine.substr(kLine.rfind(' ') + 1)));
    }
    std::vector<int> kExpected;
    // Worked count: the element lines count down 25 to 16, 15 to 6 and 5 to 1 over the three
    // updates, then five more lines show 1, for 30 lines in all.
    for (int i = 25; i >= 1; --i) kExpected.push_back(i);
    kExpected.insert(kExpected.end(), 5, 1);  // the finishing step and the idle ones after it
    EXPECT_EQ(kShown, kExpected);
    EXPECT_STREQ(spBuilder->lines.back().c_str(), "Processing element 1");
    EXPECT_TRUE(spBuilder->IsFinished());
    ASSERT_NE(spBuilder->GetWindow(), nullptr);
    const std::vector<std::string> kIncremental = Tree(spBuilder->GetWindow());
    EXPECT_EQ(kIncremental.size(), 25u);

    // The one-call form on a fresh level builds the same tree.
    spBuilder.Release();
    spLevel = new CVeskMenuLevel;
    // A fresh level needs its control types registered again before building.
    spLevel->RegisterControlTypes();
    UseScene(kDesc);
    CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
    ASSERT_NE(pkWindow, nullptr);
    // The incremental build and CreateWindowAtOnce give the same tree.
    EXPECT_EQ(Tree(pkWindow), kIncremental);
}

TEST_F(BuilderTest, ABuildWithoutWindowLeavesTheLevelAsItWasAndAControllessTypeHandsOnItsChildren) {
    ASSERT_TRUE(Load("ScrNavigation.vrf"));
    SgNode* pkRoot = spLevel->GetScene()->GetRoot();
    // Child count of the loaded root, checked after every failed build.
    const unsigned int uiChildren = pkRoot->GetArrayCount();
    // Its name is not the root's: "AppWindow" compares case-sensitively.
    OtherCaseType kOtherName;
    NoWindowType kNoWindow;
    NullType kNull;
    // Each case must return null, create no level object and leave the scene's nodes as they were.
    const struct {
        const char* name;
        CVeskMenuControlType* type;
    } cases[] = {{"no node of the type", &kOtherName}, {"a first element that is no window", &kNoWindow},
                 {"a window type that makes nothing", &kNull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CVeskMenuStateCreateWindow::CreateWindowAtOnce(c.type, CVeskGameFrameInfo(), spLevel.Get()), nullptr);
        EXPECT_EQ(spLevel->GetObjectCount(), 0);
        EXPECT_EQ(pkRoot->GetArrayCount(), uiChildren) << "the scene keeps its nodes";
    }
    // The forms go under the window when the type between makes no control.
    MenuSceneDesc kDesc;
    kDesc.m_kRootName = "Win";
    MenuNodeDesc kHollow = Form("Hollow", MenuRect{0, 0, 1, 1}, kFrameColor);
    // Typed with NullType's name, which is registered below after the scene is set.
    kHollow.m_kType = "ControlNull";
    MenuNodeDesc kInner = Form("FrmInner", MenuRect{0, 0, 1, 1}, kFrameColor);
    kInner.m_kParent = "Hollow";
    kDesc.m_kNodes = {kHollow, kInner};
    UseScene(kDesc);
    // Registration succeeds; since NullType makes no control, FrmInner gets the window as its
    // parent.
    ASSERT_TRUE(spLevel->RegisterObjectType(new NullType));
    CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
    ASSERT_NE(pkWindow, nullptr);
    // Hollow is absent from the tree, and FrmInner takes its place under Win.
    EXPECT_EQ(Tree(pkWindow), (std::vector<std::string>{"Win<", "FrmInner<Win"}));
}

TEST_F(BuilderTest, TheLoaderNamesTheFileAndTheReasonAndLeavesTheSceneUnchanged) {
    CVeskRCPtr<CVeskSgScene> spScene = new CVeskSgScene;
    VeskString kMessage;
    EXPECT_FALSE(LoadMenuSceneFile("data/menu/NoSuch.vrf", spScene.Get(), kMessage));
    // rfind from position 0 returns 0 only when the message starts with the prefix; the error code
    // and the rest are not checked.
    EXPECT_EQ(std::string(kMessage.GetText()).rfind("Cannot load file data/menu/NoSuch.vrf (error ", 0), 0u)
        << kMessage.GetText();
    // A failed load leaves a null root null.
    EXPECT_EQ(spScene->GetRoot(), nullptr);

    // A file whose first object is a shape, not a node.
    SgSceneFileWriter kWriter;
    // The first child of a text node is written as the only top-level object, so object[0] of the
    // file is not a node.
    kWriter.AddTopLevelObject(MenuTextTest::TextNode()->GetAt(0));
    WriteData("data/menu/Shape.vrf", kWriter.Write());
    SgPointer<SgNode> spRoot = new SgNode;
    spScene->SetRoot(spRoot);
    EXPECT_FALSE(LoadMenuSceneFile("data/menu/Shape.vrf", spScene.Get(), kMessage));
    EXPECT_STREQ(kMessage.GetText(), "Cannot load file data/menu/Shape.vrf; object[0] is not a SgNode");
    // The existing root survives the failure with no child added.
    EXPECT_EQ(spScene->GetRoot(), spRoot.Get());
    EXPECT_EQ(spRoot->GetArrayCount(), 0u);

    // Loaded: the root is posed at time 0 with its controllers.
    EXPECT_TRUE(LoadMenuSceneFile("data/menu/ScrNavigation.vrf", spScene.Get(), kMessage));
    // A successful load hangs the file's root under the existing root as its one child.
    EXPECT_EQ(spRoot->GetArrayCount(), 1u);
}

namespace {

// A window type of any name, binding the fixture's fields.
class KitWindowType : public CVeskMenuWindowType {
public:
    // Takes any name, so each kit scene's own root type can be matched.
    KitWindowType(const char* pcName, std::vector<std::unique_ptr<CVeskMenuControlField>>* pkFields)
        : CVeskMenuWindowType(VeskString(pcName)), m_pkFields(pkFields) {}
    // Returns no window; the builder's window comes from CreateControl, as the kit test's
    // non-null, root-named window shows.
    CVeskMenuWindow* CreateWindow() override { return nullptr; }
    CVeskMenuControl* CreateControl(const VeskString& kName) override {
        auto* pkWindow = new CVeskMenuWindow(kName, this);
        // Binds the vector's contents as they stand when the control is made, so Fields must run
        // before building.
        for (auto& spField : *m_pkFields) pkWindow->AddField(spField.get());
        return pkWindow;
    }

private:
    // Borrowed: the fixture's vector must outlive this type.
    std::vector<std::unique_ptr<CVeskMenuControlField>>* m_pkFields;
};

// Every typed node below the window node, as "Name:Type", and every node's name.
void KitTypedNodes(SgNode* pkNode, std::vector<std::string>& kTyped, std::vector<std::string>& kNames) {
    // A null node yields nothing; non-node children such as shapes are skipped along with anything
    // below them.
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        SgNode* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        // Unnamed nodes add no name but are still walked.
        if (pkChild->GetName()) kNames.emplace_back(pkChild->GetName());
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
        VeskString kType;
        // A node counts as typed when its [General] Type is non-empty; the default "" keeps
        // untyped nodes out.
        spIni->GetString(kType, "General", "Type", "");
        if (!kType.IsEmpty())
            kTyped.push_back(std::string(pkChild->GetName() ? pkChild->GetName() : "") + ":" + kType.GetText());
        KitTypedNodes(pkChild, kTyped, kNames);
    }
}

}  // namespace

TEST_F(BuilderTest, EveryWindowSceneOfTheKitBuildsWithEveryTypedNodeKnownAndMadeIntoAnObject) {
    // Every window scene of the kit, plus the load screen and the gallery.
    std::vector<MenuSceneDesc> kScenes = WindowSceneDescs();
    kScenes.push_back(LoadScreenSceneDesc());
    kScenes.push_back(GallerySceneDesc());
    for (const MenuSceneDesc& kDesc : kScenes) {
        SCOPED_TRACE(kDesc.m_kFile);
        fields.clear();
        // Each scene gets a fresh level with its types registered and empty fields.
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
        ASSERT_TRUE(Load(kDesc.m_kFile.c_str()));
        SgNode* pkRoot = spLevel->GetScene()->GetRoot();
        std::vector<std::string> kTyped, kNames;
        KitTypedNodes(pkRoot, kTyped, kNames);
        // A field for every node name, so every binding a control asks for exists.
        Fields(kNames);
        for (const std::string& kNode : kTyped) {
            const std::string kType = kNode.substr(kNode.find(':') + 1);
            // The root's own type is skipped: it is the window type made below, not a registered
            // one.
            if (kType == kDesc.m_kRootType) continue;
            EXPECT_NE(spLevel->FindObjectType(VeskString(kType.c_str())), nullptr) << kNode << " has an unknown type";
        }
        // Named after the scene's root type, so the builder finds that scene's window node.
        KitWindowType kWindowType(kDesc.m_kRootType.c_str(), &fields);
        CVeskRCPtr<CVeskMenuStateCreateWindow> spBuilder = new CVeskMenuStateCreateWindow(spLevel.Get(), &kWindowType);
        // At most 100 updates; a build that needs more fails the next assertion.
        for (int i = 0; i < 100 && !spBuilder->IsFinished(); ++i) spBuilder->Update(CVeskGameFrameInfo());
        ASSERT_TRUE(spBuilder->IsFinished());
        ASSERT_NE(spBuilder->GetWindow(), nullptr);
        EXPECT_STREQ(spBuilder->GetWindow()->GetName().GetText(), kDesc.m_kRootName.c_str());
        // The window's own node is the first element; every other typed node made a control or an object.
        EXPECT_EQ(spBuilder->GetElementCount() - 1 + spBuilder->GetNonControlCount(), static_cast<int>(kTyped.size()));
        for (int i = 0; i < spBuilder->GetElementCount(); ++i) {
            SCOPED_TRACE(spBuilder->GetElement(i)->m_kName.GetText());
            // Every element got its created object.
            EXPECT_NE(spBuilder->GetElement(i)->m_pkCreated, nullptr);
        }
        // The builder goes before the level it was made on.
        spBuilder.Release();
        spLevel.Release();
    }
}

namespace {

// The generator of the free text object on the node of that name in the level's scene.
CVeskMenuTextGenerator* KitSceneText(CVeskMenuLevel* pkLevel, const std::string& kName) {
    // The level's scene must have a root; a node that carries no free text object gives null.
    SgAVObject* pkNode = pkLevel->GetScene()->GetRoot()->GetObjectByName(kName.c_str());
    auto* pkText = dynamic_cast<CVeskMenuText*>(CVeskGameObject::FromNode(pkNode));
    return pkText ? &pkText->GetGenerator() : nullptr;
}

}  // namespace

// With no finder set, the grid writes into the "Text" objects the builder made on its cells' nodes.
TEST_F(BuilderTest, TheGalleryGridsCharactersReachTheTextObjectsOnItsCells) {
    ASSERT_TRUE(Load(kGalleryFile));
    std::vector<std::string> kTyped, kNames;
    KitTypedNodes(spLevel->GetScene()->GetRoot(), kTyped, kNames);
    // Binds a field for every node name before the window is built.
    Fields(kNames);
    CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
    ASSERT_NE(pkWindow, nullptr);
    auto* pkGrid = dynamic_cast<CVeskMenuControlEditGrid*>(Control(kGalleryGridName));
    ASSERT_NE(pkGrid, nullptr);
    // Window and grid are made active before their texts are read.
    pkWindow->SetActive(true);
    pkGrid->SetActive(true);
    const std::string kGrid = kGalleryGridName;
    std::string kRows;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            char acName[64];
            // Cell names put the column first, then the row, both in two digits; the loops go row
            // by row, so r = 1, c = 2 reads "Cell_02_01Text" and kRows holds the 3 × 4 cells in
            // reading order.
            std::snprintf(acName, sizeof acName, "%sCell_%02u_%02uText", kGrid.c_str(), static_cast<unsigned>(c),
                          static_cast<unsigned>(r));
            CVeskMenuTextGenerator* pkText = KitSceneText(spLevel.Get(), acName);
            ASSERT_NE(pkText, nullptr) << acName;
            kRows += pkText->GetShownText().GetText();
        }
    }
    // Twelve characters, one per cell.
    EXPECT_EQ(kRows, "ABCDEFGHIJK~");
    CVeskMenuTextGenerator* pkCellA = KitSceneText(spLevel.Get(), kGrid + "Cell_00_00Text");
    EXPECT_EQ(MenuTextTest::Quads(*pkCellA).size(), 1u) << "a letter of the font lays out one glyph";

    // Typing fills the character slots from the left; the two unused slots of the four show a
    // space.
    pkGrid->TypeCharacter('K');
    pkGrid->TypeCharacter('A');
    EXPECT_STREQ(pkGrid->GetText().GetText(), "KA");
    const char* const apcShown[] = {"K", "A", " ", " "};
    for (int i = 0; i < 4; ++i) {
        const std::string kName = kGrid + "Char_0" + std::to_string(i) + "Text";
        SCOPED_TRACE(kName);
        CVeskMenuTextGenerator* pkText = KitSceneText(spLevel.Get(), kName);
        ASSERT_NE(pkText, nullptr);
        EXPECT_STREQ(pkText->GetShownText().GetText(), apcShown[i]);
        // A space still lays out one quad.
        EXPECT_EQ(MenuTextTest::Quads(*pkText).size(), 1u);
    }
}

namespace {

// Counts one glyph per character of the text.
size_t KitGlyphCount(const std::string& kText) { return kText.size(); }

}  // namespace

// The texts the main menu's entry and the name entry's label show are laid out in glyph quads,
// one for every character.
TEST_F(BuilderTest, TheMainMenusEntryAndTheNameEntrysLabelLayOutAGlyphQuadPerCharacter) {
    // Rebuilds from scratch for each file: fields cleared, a new level with its types, the scene
    // loaded, a field for every node name and the window made active. Returns null when loading or
    // building fails.
    const auto Build = [this](const char* pcFile) -> CVeskMenuWindow* {
        fields.clear();
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
        if (!Load(pcFile)) return nullptr;
        std::vector<std::string> kTyped, kNames;
        KitTypedNodes(spLevel->GetScene()->GetRoot(), kTyped, kNames);
        Fields(kNames);
        CVeskMenuWindow* pkWindow = CVeskMenuStateCreateWindow::CreateWindowAtOnce(&windowType, CVeskGameFrameInfo(), spLevel.Get());
        if (pkWindow) pkWindow->SetActive(true);
        return pkWindow;
    };
    const auto Play = [this](float fSeconds) {
        // Updates the level in 0.05 s steps until the accumulated time reaches fSeconds.
        for (float f = 0.0f; f < fSeconds; f += 0.05f) spLevel->Update(MenuTest::Step(0.05f));
    };

    ASSERT_NE(Build("ScrMainMenu.vrf"), nullptr);
    auto* pkEntry = dynamic_cast<CVeskMenuControlCarouselText*>(Control("CrsSinglePlayer"));
    ASSERT_NE(pkEntry, nullptr);
    pkEntry->SetActive(true);
    const std::string kFirst = pkEntry->GetGenerator().GetShownText().GetText();
    ASSERT_FALSE(kFirst.empty());
    EXPECT_EQ(MenuTextTest::Quads(pkEntry->GetGenerator()).size(), KitGlyphCount(kFirst)) << kFirst;
    // Focus is given in immediate mode so it takes effect at once; the mode is turned off again
    // before the action.
    spLevel->SetImmediateMode(true);
    pkEntry->SetFocus(true);
    spLevel->SetImmediateMode(false);
    // RIGHT is handled and moves the carousel to another entry, whose text must also lay out one
    // quad per character.
    EXPECT_TRUE(pkEntry->OnActionPressed(MENU_ACTION_RIGHT, false));
    const std::string kSecond = pkEntry->GetGenerator().GetShownText().GetText();
    EXPECT_NE(kSecond, kFirst);
    EXPECT_EQ(MenuTextTest::Quads(pkEntry->GetGenerator()).size(), KitGlyphCount(kSecond)) << kSecond;

    ASSERT_NE(Build("EdtSelectionName.vrf"), nullptr);
    auto* pkEdit = dynamic_cast<CVeskMenuControlEdit*>(Control("EdtSelectionName"));
    auto* pkLabel = dynamic_cast<CVeskMenuControlLabel*>(Control("LblSelectionName"));
    ASSERT_NE(pkEdit, nullptr);
    ASSERT_NE(pkLabel, nullptr);
    pkEdit->SetActive(true);
    pkLabel->SetActive(true);
    // Copy 2 of the label property links the name entry to its label.
    EXPECT_EQ(pkEdit->GetLabelProperty()->GetLinkedLabel(2), pkLabel);
    // "ab" by the actions: select, one step right, select.
    for (int iAction : {MENU_ACTION_SELECT, MENU_ACTION_RIGHT, MENU_ACTION_SELECT}) {
        pkEdit->OnActionPressed(iAction, false);
        // 0.2 s of updates after each action lets its animations run before the next action.
        Play(0.2f);
    }
    EXPECT_STREQ(pkLabel->GetText().GetText(), "ab");
    EXPECT_STREQ(pkLabel->GetGenerator().GetShownText().GetText(), "ab");
    const std::vector<MenuTextTest::Quad> kQuads = MenuTextTest::Quads(pkLabel->GetGenerator());
    ASSERT_EQ(kQuads.size(), 2u);
    // Glyphs advance left to right: the first quad's right edge lies at or before the second's
    // left edge, within 1e-4.
    EXPECT_LT(kQuads[0].m_fRight, kQuads[1].m_fLeft + 1e-4f) << "the second glyph follows the first";
}

}  // namespace CVeskMenuStateCreateWindowTestFile
