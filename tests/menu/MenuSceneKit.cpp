/*
 * Builds a window over a menu data kit scene held in memory. The scene is built from its
 * description, every named descendant becomes a field, and the window type then makes the window,
 * attaching those fields as it is created. The builder then walks the scene and creates a control
 * for each typed node, parented to the nearest ancestor that has one. The fields must exist before
 * the window is made, and each control is made visible only after the whole tree is built.
 */
#include "tests/menu/MenuSceneKit.h"

#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"

namespace MenuTest {

namespace {
// Depth first, each name pushed before the names below it; the root's own name is never collected,
// only its descendants'. An object that is not a node yields a null cast and ends that branch.
void CollectNames(SgAVObject* pkObject, std::vector<std::string>& kNames) {
    SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        if (SgAVObject* pkChild = pkNode->GetAt(i)) {
            if (pkChild->GetName()) kNames.push_back(pkChild->GetName());
            CollectNames(pkChild, kNames);
        }
    }
}

void Build(MenuWindowKit& kKit, SgAVObject* pkObject, CVeskMenuControl* pkParent) {
    SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild) continue;
        // Each child's node INI decides its kind: an empty type or "Text" makes no control, and a
        // type the level cannot find falls back to the fixture's plain form type.
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
        VeskString kType;
        spIni->GetString(kType, "General", "Type", "");
        CVeskMenuControl* pkControl = nullptr;
        if (!kType.IsEmpty() && kType != "Text") {
            auto* pkType = dynamic_cast<CVeskMenuControlType*>(kKit.spLevel->FindObjectType(kType));
            if (!pkType) pkType = &kKit.formType;
            pkControl = pkType->CreateMenuNodeFromSceneNode(pkChild, spIni.Get(), pkParent,
                                                            VeskString(pkChild->GetName()), kKit.spLevel.Get());
        }
        if (pkControl) {
            pkControl->SetActive(true);
            kKit.controls.push_back(pkControl);
        }
        // A node without a control passes its parent on, so the children of a "Text" node hang on
        // the text node's nearest controlled ancestor.
        Build(kKit, pkChild, pkControl ? pkControl : pkParent);
    }
}
}  // namespace

bool MenuSceneWindowTest::BuildWindow(const PelvorMenuData::MenuSceneDesc& kDesc) {
    scene = PelvorMenuData::BuildMenuScene(kDesc);
    if (!scene) return false;
    std::vector<std::string> kNames;
    CollectNames(scene, kNames);
    Fields(kNames);
    pkWindow = static_cast<CVeskMenuWindow*>(
        windowType.CreateMenuNodeFromSceneNode(scene, nullptr, nullptr, scene->GetName(), spLevel.Get()));
    if (!pkWindow) return false;
    pkWindow->SetActive(true);
    Build(*this, scene, pkWindow);
    // The window is shown before its controls, all with the level in immediate mode, which is
    // turned off again before returning.
    spLevel->SetImmediateMode(true);
    pkWindow->SetVisible(true);
    for (CVeskMenuControl* pkControl : controls) pkControl->SetVisible(true);
    spLevel->SetImmediateMode(false);
    return true;
}

// Only names collected into fields resolve here; null when no window was built or no field has
// that name.
CVeskMenuControl* MenuSceneWindowTest::Control(const char* pcName) const {
    CVeskMenuControlField* pkField = pkWindow ? pkWindow->FindField(pcName) : nullptr;
    return pkField ? pkField->GetControl() : nullptr;
}

}  // namespace MenuTest
