/*
 * Tests for menu nodes, which find their Properties and Animations sections in their scene node's
 * own INI text or in an external file under data/MenuIni. An external file is entered once per
 * node type and then shared. The tests also cover how a file passed in by the caller is used and
 * filled, how parent searches climb the scene graph to objects and windows, and how the animation
 * manager is released when a node leaves its level. PropertyNode records what SetupFromProperties
 * received, so each test can see which section a read reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "menu/CVeskMenuNodeType.h"
#include "menu/CVeskMenuWindow.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace {

// The entries of a section as "key=value" lines joined by spaces.
std::string Entries(const CVeskIniSection* pkSection) {
    // A null section gives the empty string.
    std::string kText;
    for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) {
        kText += (kText.empty() ? "" : " ") + std::string(pkSection->GetEntry(i)->GetText());
    }
    return kText;
}

// A node that keeps what its "Properties" section held.
class PropertyNode : public CVeskMenuNode {
public:
    using CVeskMenuNode::CVeskMenuNode;
    void SetupFromProperties(CVeskIniSection* pkSection) override { m_kProperties = Entries(pkSection); }
    std::string m_kProperties = "<none>";
};

std::string AnimationNames(const CVeskMenuNode& kNode) {
    std::string kNames;
    for (int i = 0; i < kNode.GetAnimationCount(); ++i) {
        kNames += (kNames.empty() ? "" : " ") + std::string(kNode.GetAnimationManager()->GetAnimation(i)->GetName().GetText());
    }
    return kNames;
}

// External node files are "MenuIni" data: data/MenuIni/ without an application.
class MenuNodeIniTest : public IniDiskTest {
protected:
    // Files go under the game folder's data/MenuIni/, the folder nodes look in for the file named
    // by their INI key.
    void PutNodeFile(const char* pcName, const std::string& kText) { Put(game + "/data/MenuIni/" + pcName, kText); }
};

struct IniCase {
    const char* pcName;
    const char* pcNode;      // the scene node's name
    const char* pcText;      // its INI text; null: no string data
    const char* pcFile;      // an external node file written first; null: none
    const char* pcFileText;
    const char* pcProperties;
    const char* pcAnimations;
    bool bCreated;  // the "Properties" section came from the node's own text parsed here
};

// In the second case the node "Start" names Nodes.ini, reads [start_properties] matched in any
// case, and ignores its own [Properties] and the other node's section. Its animations keep their
// file order, Open then Close.
const IniCase g_akIniCases[] = {
    {"names in any case", "Own", "[GENERAL]\nType=X\n[properties]\nColor=1\n[ANIMATIONS]\nOpen=0,10\n", nullptr, nullptr,
     "Color=1", "Open", true},
    {"an ini node reads <name>_Properties from its file, not its own text", "Start",
     "[general]\nType=X\nINI=Nodes.ini\n[Properties]\nColor=own\n[Animations]\nOwn=0,1\n", "Nodes.ini",
     "[Other_Properties]\nColor=other\n[start_properties]\nColor=file\n[START_Animations]\nOpen=0,10\nClose=10,0\n",
     "Color=file", "Open Close", false},
    {"no string data gives empty sections", "Bare", nullptr, nullptr, nullptr, "", "", true},
    {"a missing external file gives empty sections", "Lost", "[General]\nini=Missing.ini\n[Properties]\nColor=own\n",
     nullptr, nullptr, "", "", false},
    {"an empty external file name gives empty sections", "Blank", "[General]\nini=\n[Properties]\nColor=own\n", nullptr,
     nullptr, "", "", false},
};

}  // namespace

TEST_F(MenuNodeIniTest, NodesFindTheirSectionsInTheirOwnTextOrTheirExternalFile) {
    for (const IniCase& kCase : g_akIniCases) {
        SCOPED_TRACE(kCase.pcName);
        if (kCase.pcFile) PutNodeFile(kCase.pcFile, kCase.pcFileText);
        CVeskMenuNodeType kType("Node");
        PropertyNode kNode("Object", &kType);
        kNode.SetNode(MakeNode(kCase.pcNode, kCase.pcText), CVeskGameObject::VIZ_NONE);

        CVeskRCPtr<CVeskIniFile> spFile;
        // bCreated starts at the opposite of the expected value, so the check proves GetIniSection
        // wrote it.
        bool bCreated = !kCase.bCreated;
        const CVeskIniSection* pkSection = kNode.GetIniSection(nullptr, "Properties", spFile, &bCreated);
        ASSERT_NE(pkSection, nullptr);
        EXPECT_EQ(Entries(pkSection), kCase.pcProperties);
        EXPECT_EQ(bCreated, kCase.bCreated);
        // Every case, even one with empty sections, hands back a file in spFile that holds the
        // section.
        ASSERT_TRUE(spFile.IsValid());

        kNode.ReadProperties(nullptr);
        EXPECT_EQ(kNode.m_kProperties, kCase.pcProperties);
        kNode.ReadAnimations(nullptr);
        EXPECT_EQ(AnimationNames(kNode), kCase.pcAnimations);
        EXPECT_EQ(kNode.GetAnimationManager()->GetSceneNode(), kNode.GetNode());
    }
}

TEST_F(MenuNodeIniTest, AGivenFileIsUsedAndReceivesTheSectionsItLacked) {
    CVeskMenuNodeType kType("Node");
    PropertyNode kNode("Object", &kType);
    kNode.SetNode(MakeNode("Given", "[Properties]\nColor=own\n"), CVeskGameObject::VIZ_NONE);
    const CVeskRCPtr<CVeskIniFile> spGiven = CVeskGameLevel::ParseNodeIni(MakeNode("Other", "[Properties]\nColor=given\n"));
    CVeskRCPtr<CVeskIniFile> spHeld;
    bool bCreated = true;
    // The given file is searched with the name in upper case and wins over the node's own text.
    // spHeld stays empty because nothing new was parsed.
    EXPECT_EQ(Entries(kNode.GetIniSection(spGiven.Get(), "PROPERTIES", spHeld, &bCreated)), "Color=given");
    EXPECT_FALSE(bCreated);
    EXPECT_FALSE(spHeld.IsValid());
    kNode.ReadAnimations(spGiven.Get());
    // Reading animations from a given file that lacks an Animations section adds one to it.
    EXPECT_NE(spGiven->FindSection("animations"), nullptr);
}

TEST_F(MenuNodeIniTest, NodesNamingOneFileEnterItOnceAndItSurvivesThePurge) {
    PutNodeFile("Shared.ini", "[A_Properties]\nColor=a\n[B_Properties]\nColor=b\n");
    PutNodeFile("Single.ini", "[C_Properties]\nColor=c\n");
    CVeskMenuNodeType kType("Node");
    std::vector<std::string> kSeen;
    // A and B share shared.ini; C names Single.ini as "SINGLE.INI", and A comes back for a second
    // read. Only two files end up in the type, kept in ascending address order.
    for (const char* pcName : {"A", "B", "C", "A"}) {
        PropertyNode kNode(pcName, &kType);
        const std::string kText =
            std::string("[General]\nini=") + (pcName[0] == 'C' ? "SINGLE.INI" : "shared.ini") + "\n";
        kNode.SetNode(MakeNode(pcName, kText.c_str()), CVeskGameObject::VIZ_NONE);
        kNode.ReadProperties(nullptr);
        kSeen.push_back(kNode.m_kProperties);
    }
    EXPECT_EQ(kSeen, (std::vector<std::string>{"Color=a", "Color=b", "Color=c", "Color=a"}));
    ASSERT_EQ(kType.GetExternalIniCount(), 2);
    EXPECT_LT(kType.GetExternalIni(0), kType.GetExternalIni(1));

    // The type's references keep both files loaded through the purge, and reopening the shared
    // file returns one of the pointers the type holds.
    Cache()->PurgeUnused();
    EXPECT_EQ(Cache()->GetLoadedCount(), 2);
    CVeskIniFile* pkShared = CVeskIniFileSystem::Open("data/MenuIni/Shared.ini");
    EXPECT_TRUE(pkShared == kType.GetExternalIni(0) || pkShared == kType.GetExternalIni(1));
}

// Each search starts at the node's parent. The leaf finds the control, and the control finds the
// window. The window node finds nothing, because the root above it has no object. The window
// search skips the control and the plain node, and a null node gives null.
TEST(MenuNode, ParentSearchesStartAboveTheNodeAndFindOnlyWindowsByTheirRecord) {
    SgPointer<SgNode> spLeaf = MakeNode("Leaf");
    SgPointer<SgNode> spControlNode = MakeNode("Control", nullptr, {spLeaf});
    SgPointer<SgNode> spPlain = MakeNode("Plain", nullptr, {spControlNode});
    SgPointer<SgNode> spWindowNode = MakeNode("Window", nullptr, {spPlain});
    SgPointer<SgNode> spRoot = MakeNode("Root", nullptr, {spWindowNode});
    CVeskMenuWindow kWindow("Window", nullptr);
    kWindow.SetNode(spWindowNode, CVeskGameObject::VIZ_NONE);
    CVeskMenuControl kControl("Control", nullptr);
    kControl.SetNode(spControlNode, CVeskGameObject::VIZ_NONE);
    CVeskMenuNode kLeaf("Leaf", nullptr);
    kLeaf.SetNode(spLeaf, CVeskGameObject::VIZ_NONE);

    EXPECT_EQ(FindParentGameObject(spLeaf), &kControl);
    EXPECT_EQ(FindParentGameObject(spControlNode), &kWindow);
    EXPECT_EQ(FindParentGameObject(spWindowNode), nullptr);
    EXPECT_EQ(FindParentMenuWindow(spLeaf), &kWindow);
    EXPECT_EQ(FindParentMenuWindow(spWindowNode), nullptr);
    EXPECT_EQ(FindParentMenuWindow(nullptr), nullptr);
}

// After DetachRelations the manager is gone, so reading animations again finds none, and playing
// "Open" returns 0.
TEST(MenuNode, LeavingTheLevelReleasesTheAnimationManager) {
    CVeskMenuNode kNode("Node", nullptr);
    kNode.SetNode(MakeNode("Node", "[Animations]\nOpen=0,10\n"), CVeskGameObject::VIZ_NONE);
    kNode.ReadAnimations(nullptr);
    EXPECT_EQ(kNode.GetAnimationCount(), 1);
    kNode.DetachRelations();
    EXPECT_EQ(kNode.GetAnimationManager(), nullptr);
    kNode.ReadAnimations(nullptr);
    EXPECT_EQ(kNode.GetAnimationCount(), 0);
    EXPECT_EQ(kNode.PlayNamedAnimation("Open", CVeskGameFrameInfo{0.0f, 0.1f}, false), 0.0f);
}
