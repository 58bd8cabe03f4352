/*
 * Property logic shared by every value type. SetOwner and the destructor keep the owner's property
 * list in step. Firing the changed list then moves the current value into the previous copy, and a
 * property without an owner counts as immediate. The traits turn INI text into values: points in
 * hundredths, colors in 0..255 per channel, fonts and nodes by name, and control links through the
 * fields of the owner's window.
 */
#include "menu/CVeskMenuProperty.h"

#include "menu/CVeskMenuWindow.h"
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "shell/CVeskSgApplication.h"

// A property that goes before its control leaves no dangling entry in the control's list.
CVeskMenuPropertyBase::~CVeskMenuPropertyBase() {
    if (m_pkOwner) m_pkOwner->GetProperties().Remove(this);
}

void CVeskMenuPropertyBase::FireChanged() {
    FireMenuEvents(m_kChanged, m_pkOwner);
    // This runs after the events, so handlers can still read the old value with Get(0).
    TakeCurrentAsPrevious();
}

bool CVeskMenuPropertyBase::InImmediateMode() const { return !m_pkOwner || m_pkOwner->IsImmediateMode(); }

CVeskMenuAnimationManager* CVeskMenuPropertyBase::GetOwnerManager() const {
    return m_pkOwner ? m_pkOwner->GetAnimationManager() : nullptr;
}

CVeskMenuAnimation* CVeskMenuPropertyBase::FindOwnerTransition() const {
    CVeskMenuAnimationManager* pkManager = GetOwnerManager();
    // Null without a manager, or when the owner's transition name matches no animation.
    return pkManager ? pkManager->FindAnimation(m_pkOwner->GetTransitionName().GetText()) : nullptr;
}

void CVeskMenuPropertyBase::FireChanging() { FireMenuEvents(m_kChanging, m_pkOwner); }

void CVeskMenuPropertyBase::SetOwner(CVeskMenuControl* pkControl) {
    // Setting the same owner again returns here, so the property is neither removed from the list
    // nor added to it again.
    if (pkControl == m_pkOwner) return;
    if (m_pkOwner) m_pkOwner->GetProperties().Remove(this);
    m_pkOwner = pkControl;
    if (m_pkOwner) m_pkOwner->GetProperties().Add(this);
}

SgPoint2 CVeskMenuPropertyTraits<SgPoint2>::Parse(CVeskMenuPropertyBase*, const VeskString& kText) {
    // The "=" makes the text read as an entry value for the list helpers; items 50 and 25 give
    // (0.5, 0.25), and a missing item gives 0.
    const VeskString kEntry = "=" + kText;
    const int iItems = VeskIniEntryListCount(kEntry);
    auto Item = [&](int i) { return i < iItems ? static_cast<float>(VeskIniEntryListInt(kEntry, i)) * 0.01f : 0.0f; };
    return SgPoint2(Item(0), Item(1));
}

SgColorA CVeskMenuPropertyTraits<SgColorA>::Parse(CVeskMenuPropertyBase*, const VeskString& kText) {
    const VeskString kEntry = "=" + kText;
    const int iItems = VeskIniEntryListCount(kEntry);
    // Each channel is divided by 255: 255 gives 1.0 and 128 about 0.502; with only three items,
    // alpha is 0.
    auto Item = [&](int i) { return i < iItems ? static_cast<float>(VeskIniEntryListInt(kEntry, i)) * 0.003921569f : 0.0f; };
    return SgColorA(Item(0), Item(1), Item(2), Item(3));
}

CVeskRCPtr<CVeskSgFont> CVeskMenuPropertyTraits<CVeskRCPtr<CVeskSgFont>>::Parse(CVeskMenuPropertyBase*,
                                                                                  const VeskString& kText) {
    CVeskSgApplication* pkApp = CVeskSgApplication::GetVeskApplication();
    return CVeskRCPtr<CVeskSgFont>(pkApp ? pkApp->GetFontMgr().FindFont(kText.GetText()) : nullptr);
}

SgPointer<SgNode> CVeskMenuPropertyTraits<SgPointer<SgNode>>::Parse(CVeskMenuPropertyBase* pkProperty,
                                                                    const VeskString& kText) {
    CVeskMenuControl* pkOwner = pkProperty ? pkProperty->GetOwner() : nullptr;
    SgAVObject* pkScene = pkOwner ? pkOwner->GetSceneNode() : nullptr;
    return SgPointer<SgNode>(pkScene ? SgDynamicCast<SgNode>(pkScene->GetObjectByName(kText.GetText())) : nullptr);
}

CVeskMenuPropertyBool::~CVeskMenuPropertyBool() = default;

void CVeskMenuPropertyBool::FireChanged() {
    // Chooses by the current value, before the general list runs and before the previous copy is
    // updated.
    FireMenuEvents(Get(1) ? m_kChangedToTrue : m_kChangedToFalse, GetOwner());
    CVeskMenuPropertyBase::FireChanged();
}

void CVeskMenuPropertyBool::FireChanging() {
    // Called from the value reference's start before ShiftValue, so the current copy still holds
    // the old value: true fires the changing-from-true list.
    FireMenuEvents(Get(1) ? m_kChangingFromTrue : m_kChangingFromFalse, GetOwner());
    CVeskMenuPropertyBase::FireChanging();
}

CVeskMenuControlField* CVeskMenuPropertyTraits<CVeskMenuControlField*>::Parse(CVeskMenuPropertyBase* pkProperty,
                                                                             const VeskString& kText) {
    CVeskMenuControl* pkOwner = pkProperty ? pkProperty->GetOwner() : nullptr;
    CVeskMenuControl* pkWindow = pkOwner ? pkOwner->GetWindow() : nullptr;
    // Without a menu window above the owner there is no field to link.
    if (!pkWindow || !pkWindow->IsKindOf(&CVeskMenuWindow::ms_RTTI)) return nullptr;
    return static_cast<CVeskMenuWindow*>(pkWindow)->FindField(kText.GetText());
}

CVeskMenuControl* CVeskMenuPropertyControl::GetLinkedControl(int iCopy) const {
    // Copy 0 gives the control linked before the last change, and copy 2 gives the one asked for.
    CVeskMenuControlField* pkField = Get(iCopy);
    return pkField ? pkField->GetControl() : nullptr;
}

CVeskMenuControlLabel* CVeskMenuPropertyControl::GetLinkedLabel(int iCopy) const {
    CVeskMenuControl* pkControl = GetLinkedControl(iCopy);
    return pkControl && pkControl->IsKindOf(&CVeskMenuControlLabel::ms_RTTI) ? static_cast<CVeskMenuControlLabel*>(pkControl)
                                                                               : nullptr;
}
