#pragma once
// The menu framework's game object on one node of a menu scene, with its own animation manager.
// The scene node carries the object's settings as INI text: "General" with "Type", "Name" and
// optionally "ini", the name of an external node file ("MenuIni") that then holds the node's other
// sections as "<object name>_Properties" and "<object name>_Animations"; otherwise the node's own
// "Properties" and "Animations". Section and key names compare without regard to case.
#include "Libraries/SgSDK/core/SgRuntimeType.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObject.h"
#include "menu/animation/CVeskMenuAnimationManager.h"

class CVeskIniFile;
class CVeskIniSection;
class CVeskMenuWindow;

class CVeskMenuNode : public CVeskGameObject {
public:
    static const SgRuntimeType ms_RTTI;

    // The game object, then a new animation manager.
    CVeskMenuNode(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuNode() override;

    // The node leaves its level: the animation manager goes first.
    void DetachRelations() override;
    virtual const SgRuntimeType* GetRuntimeType() const { return &ms_RTTI; }
    // Receives the node's "Properties" section; the node itself does nothing with it.
    virtual void SetupFromProperties(CVeskIniSection* pkSection);

    // The node's section of the name: from the given file, or, without one, from the node's own
    // text parsed now; when that file's "General" names an external file under "ini", from that
    // file's section "<object name>_<section>" instead, and the file is entered in the node type's
    // list. A missing section is added empty, so there always is one. rspFile holds the file the
    // section belongs to when that is not the given one (the parsed text or the external file);
    // the section lives as long as it does. pbCreated tells whether the section came from text
    // parsed here.
    CVeskIniSection* GetIniSection(CVeskIniFile* pkIni, const char* pcSection, CVeskRCPtr<CVeskIniFile>& rspFile,
                                   bool* pbCreated = nullptr);
    // The "Properties" section handed to SetupFromProperties.
    void ReadProperties(CVeskIniFile* pkIni);
    // Clears the manager, makes the node's scene object its scene node and adds the lines of the
    // "Animations" section in order.
    void ReadAnimations(CVeskIniFile* pkIni);
    // Plays an animation outside the queue (CVeskMenuAnimationManager::PlayNamedAnimation); 0
    // once the manager is gone.
    float PlayNamedAnimation(const char* pcName, const CVeskGameFrameInfo& kInfo, bool bLoop);

    SgAVObject* GetSceneNode() const { return GetNode(); }
    bool IsKindOf(const SgRuntimeType* pkType) const { return GetRuntimeType()->IsKindOf(pkType); }
    // Null once the node has left its level.
    CVeskMenuAnimationManager* GetAnimationManager() const { return m_spAnimationManager.Get(); }
    int GetAnimationCount() const { return m_spAnimationManager.IsValid() ? m_spAnimationManager->GetAnimationCount() : 0; }

private:
    CVeskRCPtr<CVeskMenuAnimationManager> m_spAnimationManager;
};

// The first game object bound to a scene parent of the object (the object itself is not asked), or
// null at the root.
CVeskGameObject* FindParentGameObject(SgAVObject* pkObject);
// The same walk, for the first bound object that is a menu window.
CVeskMenuWindow* FindParentMenuWindow(SgAVObject* pkObject);
