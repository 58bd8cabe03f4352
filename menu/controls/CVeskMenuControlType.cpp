/*
 * Turns one scene node into a control. The type's CreateControl makes it, then the level and the
 * parent take it, and its node, animations and properties are set in that order. It is then hooked
 * into its window, either as the window itself or as a field of it, before its first control
 * animation is queued.
 */
#include "menu/controls/CVeskMenuControlType.h"

#include "game/objects/CVeskGameLevel.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControl.h"

constinit const SgRuntimeType CVeskMenuControlType::ms_RTTI("CVeskMenuControlType", &CVeskMenuNodeType::ms_RTTI);

CVeskMenuControlType::~CVeskMenuControlType() = default;

// Returns null, which CreateMenuNodeFromSceneNode passes on unchanged, so only derived types yield
// controls.
CVeskMenuControl* CVeskMenuControlType::CreateControl(const VeskString&) { return nullptr; }

CVeskMenuControl* CVeskMenuControlType::CreateMenuNodeFromSceneNode(SgAVObject* pkSceneNode, CVeskIniFile* pkIni,
                                                                     CVeskGameObject* pkParent, const VeskString& kName,
                                                                     CVeskGameLevel* pkLevel) {
    CVeskMenuControl* pkControl = CreateControl(kName);
    if (!pkControl) return nullptr;
    if (pkLevel) pkLevel->AddObject(pkControl);
    if (pkParent) pkControl->LinkToParent(pkParent);
    // Uncovered before the properties are read: a control whose text leaves out "Visible" stays
    // drawn and only its "Invisible" animation governs its look.
    if (pkSceneNode) pkSceneNode->SetAppCulled(false);
    pkControl->SetNode(pkSceneNode, pkControl->GetVizMode());
    pkControl->ReadAnimations(pkIni);
    pkControl->ReadProperties(pkIni);

    CVeskMenuControl* pkWindow = pkControl->GetWindow();
    // A control that is its own window is drawn by itself and collects the cameras under its node.
    if (pkWindow == pkControl) {
        pkControl->SetRenderable(true);
        if (pkWindow->IsKindOf(&CVeskMenuWindow::ms_RTTI)) static_cast<CVeskMenuWindow*>(pkWindow)->CollectCameras(pkSceneNode);
    } else if (pkWindow) {
        // The field is found by the control's name; a window that is not a CVeskMenuWindow yields
        // no field, and the control is then left unbound.
        CVeskMenuControlField* pkField = pkWindow->IsKindOf(&CVeskMenuWindow::ms_RTTI)
                                             ? static_cast<CVeskMenuWindow*>(pkWindow)->FindField(kName.GetText())
                                             : nullptr;
        if (pkField) {
            pkField->Bind(pkControl, this);
            pkControl->SetField(pkField);
        }
        // Drawn as part of the window's scene.
        pkControl->SetRenderable(false);
        pkControl->SetUpdateParent(FindParentGameObject(pkSceneNode));
        pkControl->SetOwner(pkWindow);
    }
    // Only a control that has an animation manager gets its first control animation queued.
    if (pkControl->GetAnimationManager())
        pkControl->GetAnimationManager()->QueueRef(new CVeskMenuAnimationControlRef(pkControl, true, true, false));
    pkControl->OnControlCreated();
    return pkControl;
}
