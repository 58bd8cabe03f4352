#pragma once
// The window builder: finds the node of the window type in the menu level's scene, collects the
// typed nodes below it into a flat list (parents before children), creates the non-control
// objects (free texts, rotators, focus followers) while it walks, then creates the controls one
// element after the other, each below the control of the nearest control node above it, so that
// they are bound to the window's fields and linked into the control tree.
//
// As a game state it spreads the work over frames: 1 after construction, 2 builds the list, 3
// creates ten elements per update, 4 finished. CreateWindowAtOnce does the same in one call.
//
// A build that yields no window (no node of the window type, or a first element that is no
// menu window) is logged with the scene and the type, returns no window and takes what it
// created out of the level again. A type that makes no control is logged; its element is left
// out and the controls below it go under its parent's control.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameState.h"

class CVeskIniFile;
class CVeskMenuControl;
class CVeskMenuControlType;
class CVeskMenuLevel;
class CVeskMenuWindow;
class CVeskSgTextWindow;

// One element of the builder's list.
class CVeskMenuControlTreeNode : public CVeskObjectVirtual {
public:
    CVeskMenuControlTreeNode(SgNode* pkSceneNode, const CVeskRCPtr<CVeskIniFile>& spIni, CVeskMenuControlType* pkType,
                             const VeskString& kName, CVeskMenuControlTreeNode* pkParent);
    ~CVeskMenuControlTreeNode() override;

    SgPointer<SgNode> m_spSceneNode;
    CVeskRCPtr<CVeskIniFile> m_spIni;
    CVeskMenuControlType* m_pkType;
    VeskString m_kName;
    // Not owned: the level owns the control.
    CVeskMenuControl* m_pkCreated = nullptr;
    // The element of the nearest control node above; null for the window's element.
    CVeskMenuControlTreeNode* m_pkParent;
};

class CVeskMenuStateCreateWindow : public CVeskGameState {
public:
    static constexpr int STATE_START = 1;
    static constexpr int STATE_BUILD_TREE = 2;
    static constexpr int STATE_CREATE_ELEMENTS = 3;
    static constexpr int STATE_FINISHED = 4;
    static constexpr int ELEMENTS_PER_UPDATE = 10;

    CVeskMenuStateCreateWindow(CVeskMenuLevel* pkLevel, CVeskMenuControlType* pkWindowType);
    ~CVeskMenuStateCreateWindow() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void CreateTree(const CVeskGameFrameInfo& kInfo);
    void CreateElement(CVeskMenuControlTreeNode* pkElement, const CVeskGameFrameInfo& kInfo);

    // The whole window in one call, without frames and progress lines; null when the build failed.
    // The window node is looked for from the root (null: the level's scene root), so a window
    // whose scene is its own and not the level's builds the same way.
    static CVeskMenuWindow* CreateWindowAtOnce(CVeskMenuControlType* pkWindowType, const CVeskGameFrameInfo& kInfo,
                                               CVeskMenuLevel* pkLevel, SgNode* pkRoot = nullptr);

    void SetProgressWindow(CVeskSgTextWindow* pkWindow);
    CVeskMenuWindow* GetWindow() const { return m_pkWindow; }
    int GetElementCount() const { return m_iElementCount; }
    int GetCreatedCount() const { return m_iCreatedCount; }
    CVeskMenuControlTreeNode* GetElement(int i) const {
        return i >= 0 && i < m_kElements.GetCount() ? m_kElements[i] : nullptr;
    }
    int GetNonControlCount() const { return m_kNonControls.GetCount(); }

protected:
    // A line for the progress window, when there is one.
    virtual void Progress(const char* pcLine);

private:
    // The window node: the root when typed so, else the first typed so depth-first.
    SgNode* FindWindowNode(SgNode* pkRoot) const;
    void CollectChildren(SgNode* pkNode, CVeskMenuControlTreeNode* pkParent, const CVeskGameFrameInfo& kInfo);
    void Step(const CVeskGameFrameInfo& kInfo);
    void Finish();
    void TakeOutWhatWasCreated();
    void DeleteElements();

    CVeskRCPtr<CVeskMenuLevel> m_spLevel;
    // Where the window node is looked for; empty: the level's scene root.
    SgPointer<SgNode> m_spRoot;
    CVeskArray<CVeskMenuControlTreeNode*> m_kElements;
    CVeskRCPtr<CVeskSgTextWindow> m_spProgressWindow;
    CVeskMenuControlType* m_pkWindowType;
    CVeskMenuWindow* m_pkWindow = nullptr;
    int32_t m_iElementCount = 0;
    int32_t m_iCreatedCount = 0;
    bool m_bFinishedStep = false;
    // The objects made while walking, for a failed build to take out again.
    CVeskArray<CVeskObjectRef> m_kNonControls;
};
