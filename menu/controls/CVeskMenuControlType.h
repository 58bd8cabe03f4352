#pragma once
// The object type of controls. Controls come only from CreateMenuNodeFromSceneNode, one per scene
// node, never from the level's generic creation by description.
#include "menu/CVeskMenuNodeType.h"

class CVeskGameLevel;
class CVeskIniFile;
class CVeskMenuControl;
class SgAVObject;

class CVeskMenuControlType : public CVeskMenuNodeType {
public:
    static const SgRuntimeType ms_RTTI;

    explicit CVeskMenuControlType(const VeskString& kName) : CVeskMenuNodeType(kName) {}
    ~CVeskMenuControlType() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // A control of the type's kind; the base makes none.
    virtual CVeskMenuControl* CreateControl(const VeskString& kName);

    // Creates, links, binds and reads the control of one scene node and starts its resting
    // animation; null when the type makes no control.
    CVeskMenuControl* CreateMenuNodeFromSceneNode(SgAVObject* pkSceneNode, CVeskIniFile* pkIni, CVeskGameObject* pkParent,
                                                  const VeskString& kName, CVeskGameLevel* pkLevel);
};
