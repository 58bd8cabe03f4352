/*
 * Implements the base control. The constructor creates and owns four properties and binds two
 * events on "Visible", so a visibility change shows the scene node when it starts and hides it
 * when it ends. SetupFromProperties hands each ini entry to the matching property while a reading
 * flag is up; during that time "Visible" applies at once instead. Input hooks climb the parent
 * links to the window. Teardown releases the field and the animation queue before the properties
 * are detached.
 */
#include "menu/controls/CVeskMenuControl.h"

#include "menu/CVeskMenuLevel.h"
#include "menu/controls/CVeskMenuControlField.h"

#include <strings.h>

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"

constinit const SgRuntimeType CVeskMenuControl::ms_RTTI("CVeskMenuControl", &CVeskMenuNode::ms_RTTI);

// With no owner, or outside reading and immediate mode, nothing happens here and the bound events
// show or hide later. The value is never refused.
bool CVeskMenuPropertyVisible::ApplyValue(const bool& bValue) {
    CVeskMenuControl* pkOwner = GetOwner();
    if (pkOwner && (pkOwner->IsReadingProperties() || pkOwner->IsImmediateMode())) {
        if (bValue)
            pkOwner->Show();
        else
            pkOwner->Hide();
    }
    return true;
}

CVeskMenuControl::CVeskMenuControl(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuNode(kName, pkType),
      m_spEnabled(new CVeskMenuPropertyBool("Enabled", true, true)),
      m_spVisible(new CVeskMenuPropertyVisible("Visible", false, true)),
      m_spContextHelp(new CVeskMenuPropertyString("ContextHelp", "", false)),
      m_spContextHelpID(new CVeskMenuPropertyInt("ContextHelpID", -1, false)) {
    m_spEnabled->SetOwner(this);
    m_spVisible->SetOwner(this);
    m_spContextHelp->SetOwner(this);
    m_spContextHelpID->SetOwner(this);
    // Showing at the start and hiding at the end keeps the node drawn for the whole transition in
    // either direction.
    m_spVisible->GetChangingFromFalseEvents().Add(
        CVeskMenuEvent::Bind<CVeskMenuControl, &CVeskMenuControl::OnVisibleChangingFromFalse>(this));
    m_spVisible->GetChangedToFalseEvents().Add(
        CVeskMenuEvent::Bind<CVeskMenuControl, &CVeskMenuControl::OnVisibleChangedToFalse>(this));
}

// The property loop ends only because each detach takes the first entry out of m_kProperties.
CVeskMenuControl::~CVeskMenuControl() {
    ReleaseField();
    // Queued value references point into the properties: the manager goes first.
    if (GetAnimationManager()) GetAnimationManager()->ClearAnimations();
    while (m_kProperties.GetCount() > 0) m_kProperties[0]->SetOwner(nullptr);
}

void CVeskMenuControl::Update(const CVeskGameFrameInfo& kInfo) {
    if (GetAnimationManager()) GetAnimationManager()->Update(kInfo);
    CVeskMenuNode::Update(kInfo);
}

// A field already rebound to another control is left alone, and m_pkField is cleared in both
// cases.
void CVeskMenuControl::ReleaseField() {
    // The window's field would otherwise keep pointing at a control its level has dropped.
    if (m_pkField && m_pkField->GetControl() == this) m_pkField->Bind(nullptr, nullptr);
    m_pkField = nullptr;
}

void CVeskMenuControl::DetachRelations() {
    m_kParent.Release();
    ReleaseField();
    for (int i = 0; i < m_kChildren.GetCount(); ++i) m_kChildren[i].Release();
    m_kChildren.RemoveAt(0, m_kChildren.GetCount());
    CVeskMenuNode::DetachRelations();
}

// A null section parses nothing but still reaches OnPropertiesRead. Keys with no matching property
// are skipped.
void CVeskMenuControl::SetupFromProperties(CVeskIniSection* pkSection) {
    m_bReadingProperties = true;
    for (int i = 0; pkSection && i < pkSection->GetEntryCount(); ++i) {
        const VeskString& kEntry = *pkSection->GetEntry(i);
        const VeskString kKey = VeskIniEntryKey(kEntry);
        for (int j = 0; j < m_kProperties.GetCount(); ++j) {
            if (strcasecmp(m_kProperties[j]->GetName().GetText(), kKey.GetText()) == 0) {
                m_kProperties[j]->ParseValue(kEntry);
                break;
            }
        }
    }
    m_bReadingProperties = false;
    OnPropertiesRead(pkSection);
}

// For example, a visible but disabled control gives "Visible", and a transition from invisible
// then reads "Invisible_TO_Visible". While invisible, "Enabled" does not matter.
VeskString CVeskMenuControl::GetStateName(int iWhich) const {
    if (!m_spVisible->Get(iWhich)) return "Invisible";
    return m_spEnabled->Get(iWhich) ? "Enabled" : "Visible";
}

bool CVeskMenuControl::IsImmediateMode() const {
    if (m_bImmediateMode) return true;
    // A level that is not a menu level counts as not immediate.
    auto* pkLevel = dynamic_cast<CVeskMenuLevel*>(GetLevel());
    return pkLevel && pkLevel->IsImmediateMode();
}

bool CVeskMenuControl::OnKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) {
    CVeskMenuControl* pkWindow = GetWindow();
    // The window's answer is returned. The self test keeps a window that answers itself from
    // calling itself forever.
    return pkWindow && pkWindow != this && pkWindow->OnKeyEvent(iArgument, iEvent, bFlag);
}

bool CVeskMenuControl::OnSecondKeyEvent(intptr_t iArgument, int iEvent, bool bFlag) {
    CVeskMenuControl* pkWindow = GetWindow();
    return pkWindow && pkWindow != this && pkWindow->OnSecondKeyEvent(iArgument, iEvent, bFlag);
}

bool CVeskMenuControl::OnActionPressed(int iAction, bool bFlag) {
    CVeskMenuControl* pkWindow = GetWindow();
    return pkWindow && pkWindow != this && pkWindow->OnActionPressed(iAction, bFlag);
}

bool CVeskMenuControl::OnActionReleased(int iAction, bool bFlag) {
    CVeskMenuControl* pkWindow = GetWindow();
    return pkWindow && pkWindow != this && pkWindow->OnActionReleased(iAction, bFlag);
}

// Climbs the parent chain until a control answers differently, such as a window returning itself.
// A parent that is not a control, or no parent, gives null.
CVeskMenuControl* CVeskMenuControl::GetWindow() {
    auto* pkParent = dynamic_cast<CVeskMenuControl*>(GetParentObject());
    return pkParent && pkParent != this ? pkParent->GetWindow() : nullptr;
}

// The flag and the notification follow even without a scene node. OnShownChanged gets true when
// shown.
void CVeskMenuControl::SetCulled(bool bCulled) {
    if (SgAVObject* pkNode = GetSceneNode()) pkNode->SetAppCulled(bCulled);
    m_bHidden = bCulled;
    OnShownChanged(!bCulled);
}

void CVeskMenuControl::Show() { SetCulled(false); }

void CVeskMenuControl::Hide() { SetCulled(true); }

void CVeskMenuControl::LinkToParent(CVeskGameObject* pkParent) {
    m_kParent = CVeskObjectRef(pkParent);
    // A parent that is not a control keeps no child link.
    if (auto* pkControl = dynamic_cast<CVeskMenuControl*>(pkParent)) pkControl->m_kChildren.Add(CVeskObjectRef(this));
}

CVeskGameObject* CVeskMenuControl::GetParentObject() const {
    return static_cast<CVeskGameObject*>(m_kParent.Get());
}

CVeskGameObject* CVeskMenuControl::GetChild(int i) const {
    // An index outside the children gives null.
    return i >= 0 && i < m_kChildren.GetCount() ? static_cast<CVeskGameObject*>(m_kChildren[i].Get()) : nullptr;
}

void CVeskMenuControl::ReadSettings(const CVeskIniFile*) {}


