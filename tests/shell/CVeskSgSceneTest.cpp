/*
 * Checks how CVeskSgScene loads scene files into a root node and gathers their cameras, and checks
 * the free search helpers that walk a scene tree. Files are written by WriteSceneFile under a
 * SceneDataRoots and then loaded. A failed load leaves the current root and camera list in place.
 * A successful one detaches the previous file's objects and moves the scene property onto the new
 * root. The search tests pin down the depth-first visiting order, the case rules of each lookup,
 * and what is returned when the first name match has the wrong type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "shell/CVeskSgScene.h"
#include "tests/shell/SceneTestSupport.h"

namespace {

// A scene file of a root with two children, one of them holding a camera placed at (0, 0, 5)
// under a parent at (100, 0, 0).
std::string WriteTrack(const SceneDataRoots& kDir, const std::string& kName) {
    // The camera's world position is its own (0, 0, 5) plus the holder's (100, 0, 0), giving (100,
    // 0, 5), which the camera test checks.
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName("Cam");
    spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
    SgPointer<SgNode> spHolder = MakeNode("Holder", nullptr, {spCamera});
    spHolder->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    // The root has two children, which the failed-load test counts to show the root was not
    // touched.
    SgPointer<SgNode> spRoot = MakeNode("Track", nullptr, {spHolder, MakeNode("Road")});
    return WriteSceneFile(kDir, kName, {spRoot});
}

}  // namespace

TEST(CVeskSgScene, LoadKeepsTheRootAndCamerasWhenTheFirstObjectIsNoNode) {
    SceneDataRoots kDir;
    const std::string kTrack = WriteTrack(kDir, "track.vrf");
    // A file whose first object is a triangle shape rather than a node, so Load must refuse it.
    const std::string kShape = WriteSceneFile(kDir, "shape.vrf", {MakeTriangles("Lonely", 1)});

    CVeskSgScene kScene;
    VeskString kError;
    ASSERT_TRUE(kScene.Load(kTrack.c_str(), kError, true)) << kError.GetText();
    SgNode* pkRoot = kScene.GetRoot();
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(kScene.GetCameras().GetCount(), 1);

    // The failure keeps the root and camera list of the earlier load, but the file name is already
    // the new one.
    EXPECT_FALSE(kScene.Load(kShape.c_str(), kError, true));
    EXPECT_EQ(std::string(kError.GetText()), "Cannot load file " + kShape + "; object[0] is not a SgNode");
    EXPECT_EQ(kScene.GetRoot(), pkRoot);
    EXPECT_EQ(kScene.GetCameras().GetCount(), 1);
    EXPECT_EQ(pkRoot->GetArrayCount(), 2u);
    EXPECT_STREQ(kScene.GetFileName().GetText(), kShape.c_str());

    const std::string kMissing = "missing.vrf";
    EXPECT_FALSE(kScene.Load(kMissing.c_str(), kError, true));
    const std::string kPrefix = "Cannot load file " + kMissing + " (error ";
    // Only the prefix is compared; the number after "(error " is not fixed by the test.
    EXPECT_EQ(std::string(kError.GetText()).substr(0, kPrefix.size()), kPrefix);
    EXPECT_EQ(kScene.GetRoot(), pkRoot);
}

TEST(CVeskSgScene, SecondLoadDetachesTheFirstFilesObjectsAndMovesTheSceneProperty) {
    SceneDataRoots kDir;
    const std::string kFirst = WriteTrack(kDir, "first.vrf");
    const std::string kSecond = WriteSceneFile(kDir, "second.vrf", {MakeNode("Menu", nullptr, {MakeNode("Item")})});

    CVeskSgScene kScene;
    SgPointer<SgProperty> spWire = new SgWireframeProperty;
    // Set before any root is loaded; each successful Load puts it on the root that load brings in.
    kScene.SetSceneProperty(spWire);
    VeskString kError;
    ASSERT_TRUE(kScene.Load(kFirst.c_str(), kError, false)) << kError.GetText();
    SgPointer<SgNode> spOldRoot = kScene.GetRoot();
    // Held by pointer so the old root and its child outlive the second load and can be inspected.
    SgPointer<SgAVObject> spOldChild = spOldRoot->GetAt(0);
    EXPECT_EQ(spOldRoot->GetProperty(spWire->Type()), spWire.Get());

    ASSERT_TRUE(kScene.Load(kSecond.c_str(), kError, false)) << kError.GetText();
    EXPECT_STREQ(kScene.GetRoot()->GetName(), "Menu");
    // The second load empties the old root, clears the child's parent link and moves the property
    // from the old root to the new one. The menu file has no camera, so the list becomes empty.
    EXPECT_EQ(spOldRoot->GetChildCount(), 0u);
    EXPECT_EQ(spOldChild->GetParent(), nullptr);
    EXPECT_EQ(spOldRoot->GetProperty(spWire->Type()), nullptr);
    EXPECT_EQ(kScene.GetRoot()->GetProperty(spWire->Type()), spWire.Get());
    EXPECT_EQ(kScene.GetCameras().GetCount(), 0);

    kScene.Clear();
    // Clear keeps a root but removes its children.
    EXPECT_EQ(kScene.GetRoot()->GetChildCount(), 0u);
}

TEST(CVeskSgScene, CamerasAreGatheredAndDetachedKeepingTheirPlace) {
    SceneDataRoots kDir;
    const std::string kTrack = WriteTrack(kDir, "track.vrf");
    // The third Load argument detaches cameras from their parents when true; both settings are run
    // on the same file.
    for (const bool bDetach : {false, true}) {
        SCOPED_TRACE(bDetach ? "detached" : "left in place");
        CVeskSgScene kScene;
        VeskString kError;
        ASSERT_TRUE(kScene.Load(kTrack.c_str(), kError, bDetach)) << kError.GetText();
        ASSERT_EQ(kScene.GetCameras().GetCount(), 1);
        EXPECT_TRUE(kScene.GetCameras().IsActive());
        SgCamera* pkCamera = kScene.GetCameras().GetCurrent()->GetCamera();
        EXPECT_EQ(pkCamera->GetScene(), kScene.GetRoot());
        // Either way the world position is (100, 0, 5). When detached, that position becomes the
        // camera's own translation, so the camera stays in place without its parent.
        EXPECT_EQ(pkCamera->GetWorldTranslate(), SgPoint3(100.0f, 0.0f, 5.0f));
        EXPECT_EQ(pkCamera->GetParent() == nullptr, bDetach);
        if (bDetach) {
            EXPECT_EQ(pkCamera->GetTranslate(), SgPoint3(100.0f, 0.0f, 5.0f));
        }
    }
}

TEST(CVeskSgScene, DefaultCameraLooksAtTheRootsCentre) {
    CVeskSgScene kScene;
    SgPointer<SgNode> spRoot = MakeNode("Root", nullptr, {MakeTriangles("Floor", 1, 4.0f)});
    kScene.SetRoot(spRoot);
    // Update computes the world bound that the default camera is placed at.
    kScene.Update(false);
    CVeskRCPtr<CVeskSgCamera> spCamera = kScene.CreateDefaultCamera();
    ASSERT_TRUE(spCamera.Get());
    EXPECT_EQ(kScene.GetCameras().GetCount(), 1);
    const SgCamera* pkCamera = spCamera->GetCamera();
    EXPECT_EQ(pkCamera->GetTranslate(), spRoot->GetWorldBound().m_kCenter);
    EXPECT_FLOAT_EQ(pkCamera->GetFrustum().m_fNear, 1.0f);
    EXPECT_FLOAT_EQ(pkCamera->GetFrustum().m_fFar, 5000.0f);
    // Near 1, far 5000 and a horizontal field of view near 40.10 are the values this scene gets.
    EXPECT_NEAR(spCamera->GetHorizontalFieldOfView(), 40.10f, 0.01f);
    EXPECT_EQ(pkCamera->GetScene(), spRoot.Get());
}

TEST(CVeskSgSceneSearch, NamesAreFoundDepthFirstWithTheirCaseRules) {
    SgPointer<SgTriShape> spGeometry = MakeTriangles("Wheel", 1);
    SgPointer<SgNode> spWheelNode = MakeNode("Wheel");
    SgPointer<SgNode> spDeep = MakeNode("wheel");
    SgPointer<SgNode> spRoot =
        MakeNode("Car", nullptr, {MakeNode("Body", nullptr, {spGeometry, spDeep}), spWheelNode});

    // Depth-first order here is Car, Body, the Wheel shape, the wheel node, then the Wheel node,
    // so the shape is the first match both with and without case.
    EXPECT_EQ(FindObjectByName(spRoot, "Wheel", true), spGeometry.Get());
    EXPECT_EQ(FindObjectByName(spRoot, "WHEEL", false), spGeometry.Get());
    // Case-sensitive, so the shape named Wheel is passed over.
    EXPECT_EQ(FindObjectByName(spRoot, "wheel", true), spDeep.Get());
    EXPECT_EQ(FindObjectByName(spRoot, "Tyre", false), nullptr);
    EXPECT_EQ(FindNamedObject(spRoot, "body", false), spRoot->GetAt(0));

    std::vector<SgPointer<SgObject>> kFound;
    CollectObjectsByName(spRoot, "wheel", kFound, false);
    // Case-insensitive collection finds all three, in visiting order.
    ASSERT_EQ(kFound.size(), 3u);
    EXPECT_EQ(kFound[0].Get(), spGeometry.Get());
    EXPECT_EQ(kFound[1].Get(), spDeep.Get());
    EXPECT_EQ(kFound[2].Get(), spWheelNode.Get());

    // The first "Wheel" is the geometry: the node behind it is not considered.
    EXPECT_EQ(FindNodeByName(spRoot, "Wheel"), nullptr);
    EXPECT_EQ(FindNodeByName(spRoot, "wheel"), spDeep.Get());
}

TEST(CVeskSgSceneSearch, WalkSkipsTheChildrenOfAnObjectWhoseCallbackSaysStop) {
    SgPointer<SgNode> spRoot =
        MakeNode("Root", nullptr,
                 {MakeNode("Skip", nullptr, {MakeNode("Hidden")}), MakeNode("Next", nullptr, {MakeNode("Leaf")})});
    struct Visit {
        std::vector<std::string> names;
        std::vector<size_t> depths;
    } kVisit;
    CVeskSgPathStack kStack;
    WalkSceneTree(
        spRoot,
        [](SgAVObject* pkObject, void* pvData, CVeskSgPathStack* pkStack) {
            Visit* pkVisit = static_cast<Visit*>(pvData);
            pkVisit->names.emplace_back(pkObject->GetName());
            pkVisit->depths.push_back(pkStack->m_kObjects.size());
            // Clearing m_bContinue keeps the walk out of this object's children, so Hidden is
            // never visited while Next and Leaf still are.
            if (std::string(pkObject->GetName()) == "Skip") pkStack->m_bContinue = false;
        },
        &kVisit, &kStack);
    EXPECT_EQ(kVisit.names, (std::vector<std::string>{"Root", "Skip", "Next", "Leaf"}));
    // The depth is the stack's size at each visit, and the root is visited with an empty stack.
    EXPECT_EQ(kVisit.depths, (std::vector<size_t>{0, 1, 1, 2}));
    // Every push is popped by the end of the walk.
    EXPECT_TRUE(kStack.m_kObjects.empty());
}

TEST(CVeskSgSceneSearch, LoadNamedNodeAttachesTheNodeOrLeavesTheOutPointer) {
    SceneDataRoots kDir;
    const std::string kFile =
        WriteSceneFile(kDir, "props.vrf", {MakeNode("Props", nullptr, {MakeNode("Cone"), MakeTriangles("Flat", 1)})});
    SgPointer<SgNode> spParent = MakeNode("Parent");
    SgPointer<SgNode> spNode;
    // Lookup ignores case, and the found node is attached to the given parent.
    ASSERT_TRUE(LoadNamedNode(kFile.c_str(), spParent, "CONE", spNode));
    EXPECT_STREQ(spNode->GetName(), "Cone");
    EXPECT_EQ(spNode->GetParent(), spParent.Get());

    SgPointer<SgNode> spKept = spNode;
    // Flat is a shape, not a node. This call, the missing name and the missing file all fail
    // without touching spNode.
    EXPECT_FALSE(LoadNamedNode(kFile.c_str(), nullptr, "Flat", spNode));
    EXPECT_FALSE(LoadNamedNode(kFile.c_str(), nullptr, "Nothing", spNode));
    EXPECT_FALSE(LoadNamedNode("none.vrf", nullptr, "Cone", spNode));
    EXPECT_EQ(spNode.Get(), spKept.Get());
}

TEST(CVeskSgSceneSearch, ClonesKeepNamesAndPropertiesCanBeCopied) {
    const SgObject::NameCopyMode eOriginal = SgObject::GetNameCopyMode();
    // Switched to the suffix mode to show the clone keeps names anyway; the mode is put back
    // afterwards so later tests see the original.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_SUFFIX);
    SgPointer<SgNode> spNode = MakeNode("Lamp", nullptr, {MakeNode("Bulb")});
    spNode->AttachProperty(new SgWireframeProperty);
    SgPointer<SgObject> spClone = CloneObject(spNode);
    auto* pkClone = SgDynamicCast<SgNode>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_NE(pkClone, spNode.Get());
    EXPECT_STREQ(pkClone->GetName(), "Lamp");
    EXPECT_STREQ(SgDynamicCast<SgNode>(pkClone->GetAt(0))->GetName(), "Bulb");
    EXPECT_EQ(SgObject::GetNameCopyMode(), SgObject::NAME_COPY_SUFFIX);
    SgObject::SetNameCopyMode(eOriginal);

    SgPointer<SgNode> spOther = MakeNode("Other");
    // One property was attached to spNode, so one is copied.
    EXPECT_EQ(CopyProperties(spNode, spOther), 1);
    EXPECT_EQ(spOther->GetPropertyList().GetSize(), 1u);
    EXPECT_TRUE(DetachFromParent(pkClone->GetAt(0)));
    // spOther has no parent, so there is nothing to detach.
    EXPECT_FALSE(DetachFromParent(spOther));
}
