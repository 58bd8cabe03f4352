/*
 * Builds a menu window's controls from scene nodes. CreateTree clears every counter and list, then
 * fills m_kElements with the window element at index 0. After that, CreateElement runs once per
 * element in list order, either through Step over frames or all at once in CreateWindowAtOnce.
 * Finish then checks element 0 and either keeps the window or calls TakeOutWhatWasCreated to
 * remove every control and object the build added. The builder owns only the list elements: the
 * controls and objects belong to the level.
 */
#include "menu/CVeskMenuStateCreateWindow.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgTextWindow.h"

namespace {

VeskString NodeValue(const CVeskIniFile* pkIni, const char* pcKey, const char* pcDefault) {
    VeskString kValue;
    // Reads from the "General" section. A node with no ini gets the default, so Type reads "None"
    // and Name reads "".
    if (pkIni) pkIni->GetString(kValue, "General", pcKey, pcDefault);
    else kValue = VeskString(pcDefault);
    return kValue;
}

bool IsWindowNode(SgNode* pkNode, const VeskString& kTypeName) {
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkNode);
    // Exact, case-sensitive text match of the node's Type entry against the type name.
    return strcmp(NodeValue(spIni.Get(), "Type", "None").GetText(), kTypeName.GetText()) == 0;
}

SgNode* FindTypedDescendant(SgNode* pkNode, const VeskString& kTypeName) {
    // Depth-first. A node's whole subtree is searched before its next sibling, and children that
    // are not SgNode are skipped.
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgNode* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        if (IsWindowNode(pkChild, kTypeName)) return pkChild;
        if (SgNode* pkFound = FindTypedDescendant(pkChild, kTypeName)) return pkFound;
    }
    return nullptr;
}

const char* SceneName(CVeskMenuLevel* pkLevel) {
    CVeskSgScene* pkScene = pkLevel ? pkLevel->GetScene() : nullptr;
    // An empty name for the log lines when there is no level or no scene.
    return pkScene ? pkScene->GetFileName().GetText() : "";
}

}  // namespace

CVeskMenuControlTreeNode::CVeskMenuControlTreeNode(SgNode* pkSceneNode, const CVeskRCPtr<CVeskIniFile>& spIni,
                                                   CVeskMenuControlType* pkType, const VeskString& kName,
                                                   CVeskMenuControlTreeNode* pkParent)
    : m_spSceneNode(pkSceneNode), m_spIni(spIni), m_pkType(pkType), m_kName(kName), m_pkParent(pkParent) {}

CVeskMenuControlTreeNode::~CVeskMenuControlTreeNode() = default;

CVeskMenuStateCreateWindow::CVeskMenuStateCreateWindow(CVeskMenuLevel* pkLevel, CVeskMenuControlType* pkWindowType)
    : CVeskGameState(STATE_START, nullptr), m_spLevel(pkLevel), m_pkWindowType(pkWindowType) {}

CVeskMenuStateCreateWindow::~CVeskMenuStateCreateWindow() {
    // The elements are owned and deleted here. The non-control objects are only dropped from the
    // list and stay in the level.
    DeleteElements();
    m_kNonControls.Clear(true);
}

void CVeskMenuStateCreateWindow::SetProgressWindow(CVeskSgTextWindow* pkWindow) { m_spProgressWindow = pkWindow; }

void CVeskMenuStateCreateWindow::Progress(const char* pcLine) {
    if (m_spProgressWindow.IsValid()) m_spProgressWindow->AddLine(pcLine);
}

void CVeskMenuStateCreateWindow::DeleteElements() {
    for (int i = 0; i < m_kElements.GetCount(); ++i) delete m_kElements[i];
    m_kElements.Clear(true);
}

void CVeskMenuStateCreateWindow::Update(const CVeskGameFrameInfo& kInfo) {
    switch (GetNumber()) {
        case STATE_BUILD_TREE:
            CreateTree(kInfo);
            // The tree is built in a single update. The next state creates elements.
            SetParent(STATE_CREATE_ELEMENTS, nullptr);
            break;
        case STATE_CREATE_ELEMENTS:
            // In the last batch, the step after the final element calls Finish, and later steps
            // return at once, so the extra loop passes do nothing. The progress number counts
            // down: with 25 elements it shows 25 after the first creation and 1 after the last.
            for (int i = 0; i < ELEMENTS_PER_UPDATE; ++i) {
                Step(kInfo);
                Progress(VeskString::Format("Processing element %d", m_iElementCount - m_iCreatedCount + 1).GetText());
            }
            break;
        case STATE_FINISHED: SetFinished(true); break;
        // STATE_START and any unknown state number both lead to building the tree.
        default: SetParent(STATE_BUILD_TREE, nullptr); break;
    }
}

SgNode* CVeskMenuStateCreateWindow::FindWindowNode(SgNode* pkRoot) const {
    if (!pkRoot || !m_pkWindowType) return nullptr;
    const VeskString& kTypeName = m_pkWindowType->GetName();
    // The root itself is checked first, so a root typed as the window wins over any descendant.
    return IsWindowNode(pkRoot, kTypeName) ? pkRoot : FindTypedDescendant(pkRoot, kTypeName);
}

void CVeskMenuStateCreateWindow::CreateTree(const CVeskGameFrameInfo& kInfo) {
    Progress("CreateTree ()");
    // Every field is reset, so CreateTree can start a new build on the same builder.
    DeleteElements();
    m_kNonControls.Clear(true);
    m_iElementCount = 0;
    m_iCreatedCount = 0;
    m_bFinishedStep = false;
    m_pkWindow = nullptr;
    CVeskSgScene* pkScene = m_spLevel.IsValid() ? m_spLevel->GetScene() : nullptr;
    // An explicit root takes precedence over the level's scene root.
    SgNode* pkRoot = m_spRoot ? m_spRoot.Get() : pkScene ? pkScene->GetRoot() : nullptr;
    SgNode* pkWindowNode = FindWindowNode(pkRoot);
    // Without a window node the list stays empty. The first Step then goes straight to Finish,
    // which logs and rolls back.
    if (pkWindowNode) {
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkWindowNode);
        m_kElements.Add(new CVeskMenuControlTreeNode(pkWindowNode, spIni, m_pkWindowType,
                                                     NodeValue(spIni.Get(), "Name", ""), nullptr));
        CollectChildren(pkWindowNode, m_kElements[0], kInfo);
    }
    // Fixed here for progress lines. Step checks the live count instead.
    m_iElementCount = m_kElements.GetCount();
}

void CVeskMenuStateCreateWindow::CollectChildren(SgNode* pkNode, CVeskMenuControlTreeNode* pkParent,
                                                 const CVeskGameFrameInfo& kInfo) {
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgNode* pkChild = SgDynamicCast<SgNode>(pkNode->GetAt(i));
        if (!pkChild) continue;
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
        CVeskGameObjectType* pkType = m_spLevel->FindObjectType(NodeValue(spIni.Get(), "Type", "None"));
        // Nodes of control types become elements. Other known types become level objects right
        // away, while the walk goes on.
        auto* pkControlType = dynamic_cast<CVeskMenuControlType*>(pkType);
        if (pkControlType) {
            auto* pkElement = new CVeskMenuControlTreeNode(pkChild, spIni, pkControlType,
                                                           NodeValue(spIni.Get(), "Name", ""), pkParent);
            m_kElements.Add(pkElement);
            CollectChildren(pkChild, pkElement, kInfo);
            continue;
        }
        if (pkType) {
            CVeskGameObjectDescription kDescription;
            kDescription.m_spNode = pkChild;
            kDescription.m_pkIni = spIni.Get();
            kDescription.m_pkLevel = m_spLevel.Get();
            kDescription.m_pkApplication = kInfo.m_pkApplication;
            // A null result records nothing, so there is nothing to take out later.
            if (CVeskGameObject* pkObject = pkType->CreateFromDescription(kDescription)) {
                m_spLevel->AddObject(pkObject);
                m_kNonControls.Add(CVeskObjectRef(pkObject));
            }
        }
        // The ini is dropped before descending, so deep recursion does not hold every ancestor's
        // parsed file.
        spIni.Release();
        // Children of a non-control node hang under pkParent, the nearest control element above.
        CollectChildren(pkChild, pkParent, kInfo);
    }
}

void CVeskMenuStateCreateWindow::CreateElement(CVeskMenuControlTreeNode* pkElement, const CVeskGameFrameInfo&) {
    // An element whose type made no control hands its place to the nearest created one above.
    CVeskMenuControlTreeNode* pkParent = pkElement->m_pkParent;
    while (pkParent && !pkParent->m_pkCreated) pkParent = pkParent->m_pkParent;
    pkElement->m_pkCreated = pkElement->m_pkType->CreateMenuNodeFromSceneNode(
        pkElement->m_spSceneNode, pkElement->m_spIni.Get(), pkParent ? pkParent->m_pkCreated : nullptr,
        pkElement->m_kName, m_spLevel.Get());
    // m_pkCreated stays null, which is what later elements test when they look for their parent.
    if (!pkElement->m_pkCreated) {
        VeskErrorLog(VeskString::Format("Window builder: type %s made no control for %s in %s",
                                        pkElement->m_pkType->GetName().GetText(), pkElement->m_kName.GetText(),
                                        SceneName(m_spLevel.Get()))
                         .GetText());
    }
}

void CVeskMenuStateCreateWindow::Step(const CVeskGameFrameInfo& kInfo) {
    if (m_bFinishedStep) return;
    if (m_iCreatedCount < m_kElements.GetCount()) {
        CreateElement(m_kElements[m_iCreatedCount], kInfo);
        ++m_iCreatedCount;
        return;
    }
    // Finish comes on the step after the last element, so N elements take N+1 steps. With 10
    // elements, the second update's first step finishes.
    Finish();
}

void CVeskMenuStateCreateWindow::Finish() {
    // Set first, so any later Step returns early.
    m_bFinishedStep = true;
    SetFinished(true);
    CVeskMenuControl* pkFirst = m_kElements.GetCount() > 0 ? m_kElements[0]->m_pkCreated : nullptr;
    // Success needs element 0, the window node's element, to have produced a CVeskMenuWindow.
    if (pkFirst && pkFirst->IsKindOf(&CVeskMenuWindow::ms_RTTI)) {
        m_pkWindow = static_cast<CVeskMenuWindow*>(pkFirst);
        m_pkWindow->NotifyWindowCreated();
        return;
    }
    VeskErrorLog(VeskString::Format("Window builder: no window of type %s in %s",
                                    m_pkWindowType ? m_pkWindowType->GetName().GetText() : "",
                                    SceneName(m_spLevel.Get()))
                     .GetText());
    TakeOutWhatWasCreated();
}

void CVeskMenuStateCreateWindow::TakeOutWhatWasCreated() {
    // Without a level nothing can be removed, and the created objects stay.
    if (!m_spLevel.IsValid()) return;
    // Children before parents; the scene keeps its nodes.
    for (int i = m_kElements.GetCount() - 1; i >= 0; --i) {
        CVeskMenuControl* pkControl = m_kElements[i]->m_pkCreated;
        m_kElements[i]->m_pkCreated = nullptr;
        if (!pkControl) continue;
        CVeskObjectRef kHandle(pkControl);
        pkControl->SetNode(nullptr, CVeskGameObject::VIZ_NONE);
        m_spLevel->RemoveObjectNow(kHandle);
    }
    for (int i = m_kNonControls.GetCount() - 1; i >= 0; --i) {
        auto* pkObject = static_cast<CVeskGameObject*>(m_kNonControls[i].Get());
        if (!pkObject) continue;
        CVeskObjectRef kHandle(pkObject);
        m_kNonControls[i].Release();
        pkObject->SetNode(nullptr, CVeskGameObject::VIZ_NONE);
        m_spLevel->RemoveObjectNow(kHandle);
    }
    m_kNonControls.Clear(true);
    // Compacted once, after all removals.
    m_spLevel->CompactObjects();
}

CVeskMenuWindow* CVeskMenuStateCreateWindow::CreateWindowAtOnce(CVeskMenuControlType* pkWindowType,
                                                                const CVeskGameFrameInfo& kInfo,
                                                                CVeskMenuLevel* pkLevel, SgNode* pkRoot) {
    if (!pkLevel) return nullptr;
    // The reference-counted builder is freed when spBuilder leaves scope.
    CVeskRCPtr<CVeskMenuStateCreateWindow> spBuilder = new CVeskMenuStateCreateWindow(pkLevel, pkWindowType);
    spBuilder->m_spRoot = pkRoot;
    spBuilder->CreateTree(kInfo);
    // List order creates each parent's control before its children's.
    for (int i = 0; i < spBuilder->m_kElements.GetCount(); ++i) spBuilder->CreateElement(spBuilder->m_kElements[i], kInfo);
    spBuilder->m_iCreatedCount = spBuilder->m_kElements.GetCount();
    spBuilder->Finish();
    CVeskMenuWindow* pkWindow = spBuilder->m_pkWindow;
    // Only the list elements are freed. The window belongs to the level, so the returned pointer
    // outlives the builder.
    spBuilder->DeleteElements();
    return pkWindow;
}
