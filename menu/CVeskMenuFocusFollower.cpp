/*
 * Makes a menu node replay its window's focus moves as animations. The first Update finds the
 * window (the node's parent object, or else FindParentMenuWindow), adds an event bound to
 * OnFocusChanged to the window's focus-changed list, records the current focus as the position,
 * and makes the window its update parent. OnFocusChanged queues "<old>_TO_<new>" names. Each
 * Update plays the current name; once the manager has no played animation or it has finished, the
 * next queued name takes over, or else the position. DetachRelations removes the event before
 * letting go, because the event holds a raw pointer to this node.
 */
#include "menu/CVeskMenuFocusFollower.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "menu/CVeskMenuEvent.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/animation/CVeskMenuAnimationManager.h"

constinit const SgRuntimeType CVeskMenuFocusFollower::ms_RTTI("CVeskMenuFocusFollower", &CVeskMenuNode::ms_RTTI);

namespace {

CVeskMenuWindow* AsWindow(CVeskGameObject* pkObject) {
    auto* pkNode = dynamic_cast<CVeskMenuNode*>(pkObject);
    // Null for an object that is not a menu node, or for a node that is not a window.
    return pkNode && pkNode->IsKindOf(&CVeskMenuWindow::ms_RTTI) ? static_cast<CVeskMenuWindow*>(pkNode) : nullptr;
}

VeskString FocusName(CVeskMenuWindow* pkWindow) {
    CVeskMenuControlInteractive* pkFocus = pkWindow ? pkWindow->GetFocus() : nullptr;
    // An empty name when there is no window or no focused control.
    return pkFocus ? pkFocus->GetName() : VeskString();
}

}  // namespace

CVeskMenuFocusFollower::CVeskMenuFocusFollower(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuNode(kName, pkType) {}

CVeskMenuFocusFollower::~CVeskMenuFocusFollower() {
    // Letting go, never destroying: the window belongs to its level.
    m_kWindow = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kPending.Clear(true);
}

CVeskMenuWindow* CVeskMenuFocusFollower::GetWindow() const {
    return AsWindow(static_cast<CVeskGameObject*>(m_kWindow.Get()));
}

void CVeskMenuFocusFollower::Update(const CVeskGameFrameInfo& kInfo) {
    if (!m_bInitialised) {
        SgAVObject* pkNode = GetNode();
        CVeskMenuWindow* pkWindow = AsWindow(CVeskGameObject::FromNode(pkNode ? pkNode->GetParent() : nullptr));
        // Used when the node's direct parent is not a window.
        if (!pkWindow) pkWindow = FindParentMenuWindow(pkNode);
        if (pkWindow) {
            pkWindow->GetFocusChangedEvents().Add(
                CVeskMenuEvent::Bind<CVeskMenuFocusFollower, &CVeskMenuFocusFollower::OnFocusChanged>(this));
            m_kWindow = pkWindow;
            m_kPosition = FocusName(pkWindow);
            SetUpdateParent(pkWindow);
        }
        // Set even when no window was found, so the search is not tried again. The position then
        // stays empty and nothing joins focus changes.
        m_bInitialised = true;
    }
    // Before the first rest, or when the position is empty, the current name is empty and nothing
    // plays.
    if (!m_kCurrentAnimation.IsEmpty()) PlayNamedAnimation(m_kCurrentAnimation.GetText(), kInfo, false);
    CVeskMenuAnimationManager* pkManager = GetAnimationManager();
    CVeskMenuAnimation* pkPlayed = pkManager ? pkManager->GetPlayedAnimation() : nullptr;
    // Example: the focus moves A to B to C quickly. This queues A_TO_B and B_TO_C; each plays to
    // its end in turn, then C becomes the resting range.
    if (!pkPlayed || pkPlayed->IsFinished()) {
        if (!m_kPending.IsEmpty()) {
            m_kCurrentAnimation = m_kPending[0];
            m_kPending.RemoveAt(0);
        } else {
            // Released, the resting range starts again from its beginning next time.
            if (pkManager) pkManager->ReleasePlayedAnimation();
            m_kCurrentAnimation = m_kPosition;
        }
    }
    CVeskMenuNode::Update(kInfo);
}

void CVeskMenuFocusFollower::OnFocusChanged(CVeskMenuNode* pkSender) {
    CVeskMenuWindow* pkWindow = AsWindow(pkSender);
    if (!pkWindow) pkWindow = GetWindow();
    const VeskString kNew = FocusName(pkWindow);
    // Refocusing the control already recorded queues nothing.
    if (kNew == m_kPosition) return;
    m_kPending.Add(m_kPosition + "_TO_" + kNew);
    m_kPosition = kNew;
}

void CVeskMenuFocusFollower::DetachRelations() {
    if (CVeskMenuWindow* pkWindow = GetWindow()) {
        CVeskMenuEventList& kEvents = pkWindow->GetFocusChangedEvents();
        // Walks backwards so that RemoveAt does not shift an unvisited entry into the current
        // index.
        for (int i = kEvents.GetCount() - 1; i >= 0; --i) {
            if (kEvents[i].IsValid() && kEvents[i]->GetTarget() == this) kEvents.RemoveAt(i);
        }
    }
    // The handle is dropped only after the events are gone, so GetWindow above could still find
    // the window.
    m_kWindow = static_cast<CVeskObjectWithRefProp*>(nullptr);
    m_kPending.Clear(true);
    CVeskMenuNode::DetachRelations();
}

CVeskMenuFocusFollowerType::~CVeskMenuFocusFollowerType() = default;

// Without a node no follower is made. DescribeNode fills in the name, using "FocusFollower%d" as
// its pattern.
CVeskGameObject* CVeskMenuFocusFollowerType::CreateObject(CVeskGameObjectDescription kDescription) {
    SgNode* pkNode = kDescription.m_spNode;
    if (!pkNode) return nullptr;
    CVeskRCPtr<CVeskIniFile> spParsed;
    VeskString kName;
    CVeskIniFile* pkIni = DescribeNode(kDescription, "FocusFollower%d", spParsed, kName);
    auto* pkFollower = new CVeskMenuFocusFollower(kName, this);
    pkFollower->SetNode(pkNode);
    pkFollower->ReadAnimations(pkIni);
    return pkFollower;
}
