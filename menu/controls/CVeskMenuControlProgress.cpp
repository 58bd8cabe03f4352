/*
 * Keeps a progress bar and its segments in step. A segment's "ProgressControl" link moves it into
 * a bar's list through AddItem and RemoveItem. The bar's "Progress" walks that list and selects
 * each segment whose "Index" is below the value. Whichever side goes first clears the other's
 * pointer, so neither keeps pointing at a destroyed object.
 */
#include "menu/controls/CVeskMenuControlProgress.h"

#include "menu/controls/CVeskMenuControlField.h"

constinit const SgRuntimeType CVeskMenuControlProgress::ms_RTTI("CVeskMenuControlProgress", &CVeskMenuControl::ms_RTTI);
constinit const SgRuntimeType CVeskMenuControlProgressItem::ms_RTTI("CVeskMenuControlProgressItem",
                                                                    &CVeskMenuControl::ms_RTTI);

CVeskMenuPropertyProgress::~CVeskMenuPropertyProgress() = default;
CVeskMenuPropertyProgressControl::~CVeskMenuPropertyProgressControl() = default;
CVeskMenuControlProgressType::~CVeskMenuControlProgressType() = default;
CVeskMenuControlProgressItemType::~CVeskMenuControlProgressItemType() = default;

namespace {
// Null for a null control and for any control that is not a bar or a kind of bar, so callers can
// pass a link or a field's control straight in.
CVeskMenuControlProgress* AsBar(CVeskMenuControl* pkControl) {
    return pkControl && pkControl->IsKindOf(&CVeskMenuControlProgress::ms_RTTI) ? static_cast<CVeskMenuControlProgress*>(pkControl)
                                                                                 : nullptr;
}
}  // namespace

bool CVeskMenuPropertyProgress::ApplyValue(const int32_t& iValue) {
    CVeskMenuControlProgress* pkBar = AsBar(GetOwner());
    // A Set below may reach back into the list, so it is walked by index.
    for (int i = 0; pkBar && i < pkBar->GetItemCount(); ++i) {
        CVeskMenuControlProgressItem* pkItem = pkBar->GetItem(i);
        // With progress 3, indices 0, 1 and 2 are lit and index 3 and above stay unselected;
        // progress 0 or below lights no segment with a non-negative index.
        const bool bLit = pkItem->GetIndexProperty()->Get(2) < iValue;
        // Set is called only on a change, so a segment that is already right is left alone.
        if (bLit != pkItem->GetSelectedProperty()->Get(2)) pkItem->GetSelectedProperty()->Set(bLit);
    }
    return true;
}

bool CVeskMenuPropertyProgressControl::ApplyValue(CVeskMenuControlField* const& pkField) {
    CVeskMenuControl* pkOwner = GetOwner();
    if (!pkOwner || !pkOwner->IsKindOf(&CVeskMenuControlProgressItem::ms_RTTI)) return true;
    auto* pkItem = static_cast<CVeskMenuControlProgressItem*>(pkOwner);
    // The old bar is left before the new one is joined, so a null field, or a field whose control
    // is not a bar, simply detaches the segment.
    if (CVeskMenuControlProgress* pkOld = AsBar(GetLinkedControl(2))) pkOld->RemoveItem(pkItem);
    // The field has its control once that is created: a segment read before its bar stays out.
    if (CVeskMenuControlProgress* pkNew = AsBar(pkField ? pkField->GetControl() : nullptr)) pkNew->AddItem(pkItem);
    return true;
}

CVeskMenuControlProgress::CVeskMenuControlProgress(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType), m_spProgress(new CVeskMenuPropertyProgress("Progress", 0, true)) {
    m_spProgress->SetOwner(this);
}

CVeskMenuControlProgress::~CVeskMenuControlProgress() {
    for (int i = 0; i < m_kItems.GetCount(); ++i) m_kItems[i]->m_pkBar = nullptr;
    m_kItems.Clear(true);
}

void CVeskMenuControlProgress::AddItem(CVeskMenuControlProgressItem* pkItem) {
    if (!pkItem) return;
    // A segment is in one list at most: it first leaves its current bar, even when that bar is
    // this one, so adding it again moves it to the end.
    if (pkItem->m_pkBar) pkItem->m_pkBar->RemoveItem(pkItem);
    // m_pkBar is set only when the array accepted the item.
    if (m_kItems.Add(pkItem)) pkItem->m_pkBar = this;
}

void CVeskMenuControlProgress::RemoveItem(CVeskMenuControlProgressItem* pkItem) {
    // A segment held by another bar is ignored, so a stale call cannot take it out of the bar it
    // has moved to.
    if (!pkItem || pkItem->m_pkBar != this) return;
    m_kItems.Remove(pkItem);
    pkItem->m_pkBar = nullptr;
}

CVeskMenuControlProgressItem::CVeskMenuControlProgressItem(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType),
      m_spIndex(new CVeskMenuPropertyInt("Index", 0, false)),
      m_spSelected(new CVeskMenuPropertyBool("Selected", false, true)),
      m_spProgressControl(new CVeskMenuPropertyProgressControl("ProgressControl", nullptr, false)) {
    m_spIndex->SetOwner(this);
    m_spSelected->SetOwner(this);
    m_spProgressControl->SetOwner(this);
}

CVeskMenuControlProgressItem::~CVeskMenuControlProgressItem() {
    if (m_pkBar) m_pkBar->RemoveItem(this);
}

void CVeskMenuControlProgressItem::DetachRelations() {
    if (m_pkBar) m_pkBar->RemoveItem(this);
    CVeskMenuControl::DetachRelations();
}

VeskString CVeskMenuControlProgressItem::GetStateName(int iWhich) const {
    // "Selected" outranks the base names only while the segment is enabled; a disabled segment
    // falls back to them even when it is selected.
    if (GetEnabledProperty()->Get(iWhich) && m_spSelected->Get(iWhich)) return "Selected";
    return CVeskMenuControl::GetStateName(iWhich);
}
