/*
 * Runs one camera controller's properties. The properties array holds the references, the update
 * and render order lists hold plain pointers sorted by key, and a type-name index points into the
 * array for moving properties. Properties are added first, then Initialize builds the index.
 * Activate and Update call the controller's hook and then each property in update order, while
 * Deactivate calls the properties first and the controller last.
 */
#include "game/cameras/CVeskCameraController.h"

#include <strings.h>

#include <algorithm>

#include "game/cameras/properties/CVeskCameraPropertyDynamic.h"

namespace {

int CompareOrderKey(const CVeskCameraPropertyOrder& kEntry, const int32_t& iKey) {
    // Compares an entry's key with the searched key three ways, for the sorted order lists.
    return kEntry.m_iKey < iKey ? -1 : (kEntry.m_iKey > iKey ? 1 : 0);
}

int CompareTypeName(const CVeskCameraDynamicPropertyEntry& kEntry, const VeskString& kName) {
    // Letter case is ignored, so type names that differ only in case share one index entry.
    return strcasecmp(kEntry.m_kTypeName.GetText(), kName.GetText());
}

}  // namespace

CVeskCameraController::CVeskCameraController(const VeskString& kName)
    : m_kName(kName),
      m_kUpdateOrder(CompareOrderKey),
      m_kRenderOrder(CompareOrderKey),
      m_kDynamicIndex(CompareTypeName, 0, true) {}

CVeskCameraController::~CVeskCameraController() {
    m_kDynamicIndex.Clear(true);
    m_kProperties.Clear(true);
    m_kUpdateOrder.Clear(true);
    m_kRenderOrder.Clear(true);
}

bool CVeskCameraController::IsFinished() const { return m_bFinished; }
void CVeskCameraController::OnPropertyAdded(CVeskCameraProperty*) {}
void CVeskCameraController::OnInitialized() {}
void CVeskCameraController::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CVeskCameraController::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CVeskCameraController::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CVeskCameraController::OnRender(const CVeskGameFrameInfo&, int, CVeskSgCamera*) {}
void CVeskCameraController::SetFinished(bool bFinished) { m_bFinished = bFinished; }

void CVeskCameraController::InsertOrdered(OrderList& kList, CVeskCameraProperty* pkProperty, int iKey) {
    CVeskCameraPropertyOrder kEntry;
    kEntry.m_pkProperty = pkProperty;
    // Example: with keys 0, 1 and 2, a key of 1 becomes 3 and goes last. With keys 0 and 10, a key
    // of 1 becomes 2 and goes between them.
    kEntry.m_iKey = std::max(iKey, kList.GetCount());
    bool bFound = false;
    // Whether the key already exists is ignored, so equal keys sit side by side.
    const int iIndex = kList.Search(kEntry.m_iKey, &bFound);
    kList.InsertAt(iIndex, 1, kEntry);
}

void CVeskCameraController::AddProperty(CVeskCameraProperty* pkProperty, int iUpdateOrder, int iRenderOrder) {
    if (!pkProperty) return;
    InsertOrdered(m_kUpdateOrder, pkProperty, iUpdateOrder);
    InsertOrdered(m_kRenderOrder, pkProperty, iRenderOrder);
    // The order lists stay valid only while this array holds each property they point to.
    m_kProperties.Add(CVeskRCPtr<CVeskCameraProperty>(pkProperty));
    OnPropertyAdded(pkProperty);
}

void CVeskCameraController::Initialize() {
    for (int i = 0; i < m_kProperties.GetCount(); ++i) {
        CVeskCameraProperty* pkProperty = m_kProperties[i].Get();
        // Only moving properties are indexed. The entry stores the array position, which stays
        // right because the array is only appended to or written in place here.
        if (!dynamic_cast<CVeskCameraPropertyDynamic*>(pkProperty)) continue;
        CVeskCameraDynamicPropertyEntry kEntry;
        kEntry.m_iIndex = i;
        kEntry.m_kTypeName = pkProperty->GetTypeName();
        bool bFound = false;
        const int iIndex = m_kDynamicIndex.Search(kEntry.m_kTypeName, &bFound);
        // A second property of the same type name is not indexed, and calling Initialize again
        // adds only new names.
        if (!bFound) m_kDynamicIndex.InsertAt(iIndex, 1, kEntry);
    }
    OnInitialized();
    m_bInitialized = true;
}

void CVeskCameraController::Activate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    // Finished is cleared first, so Update is not skipped after Activate unless a hook sets it
    // again.
    SetFinished(false);
    OnActivate(kInfo, pkCamera);
    for (int i = 0; i < m_kUpdateOrder.GetCount(); ++i) m_kUpdateOrder[i].m_pkProperty->OnActivate(kInfo, pkCamera);
}

void CVeskCameraController::Deactivate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    for (int i = 0; i < m_kUpdateOrder.GetCount(); ++i) m_kUpdateOrder[i].m_pkProperty->OnDeactivate(kInfo, pkCamera);
    OnDeactivate(kInfo, pkCamera);
    SetFinished(true);
}

void CVeskCameraController::Update(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) {
    // This reads the field, not the virtual IsFinished, so an override does not stop updates here.
    if (m_bFinished) return;
    OnUpdate(kInfo, pkCamera);
    for (int i = 0; i < m_kUpdateOrder.GetCount(); ++i) m_kUpdateOrder[i].m_pkProperty->OnUpdate(kInfo, pkCamera);
}

void CVeskCameraController::Render(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) {
    for (int i = 0; i < m_kRenderOrder.GetCount(); ++i)
        m_kRenderOrder[i].m_pkProperty->OnRender(kInfo, iPass, pkCamera);
}

CVeskCameraProperty* CVeskCameraController::FindProperty(const char* pcName) const {
    if (!pcName) return nullptr;
    for (int i = 0; i < m_kProperties.GetCount(); ++i) {
        // The search is linear in order of addition, and the first match wins.
        if (strcasecmp(m_kProperties[i]->GetName().GetText(), pcName) == 0) return m_kProperties[i].Get();
    }
    return nullptr;
}

CVeskCameraProperty* CVeskCameraController::FindDynamicProperty(const char* pcTypeName) const {
    if (!pcTypeName) return nullptr;
    bool bFound = false;
    const int iIndex = m_kDynamicIndex.Search(VeskString(pcTypeName), &bFound);
    if (!bFound) return nullptr;
    const int iProperty = m_kDynamicIndex[iIndex].m_iIndex;
    // A bad index gives null rather than a read outside the array.
    return iProperty >= 0 && iProperty < m_kProperties.GetCount() ? m_kProperties[iProperty].Get() : nullptr;
}

bool CVeskCameraController::ReplaceDynamicProperty(CVeskCameraProperty* pkProperty) {
    if (!pkProperty) return false;
    bool bFound = false;
    const int iIndex = m_kDynamicIndex.Search(pkProperty->GetTypeName(), &bFound);
    if (!bFound) return false;
    const int iProperty = m_kDynamicIndex[iIndex].m_iIndex;
    if (iProperty < 0 || iProperty >= m_kProperties.GetCount()) return false;
    CVeskCameraProperty* pkOld = m_kProperties[iProperty].Get();
    // Every entry pointing to the old property is repointed. Keys stay, so the new property takes
    // the same places in both orders.
    for (OrderList* pkList : {&m_kRenderOrder, &m_kUpdateOrder}) {
        for (int i = 0; i < pkList->GetCount(); ++i) {
            if ((*pkList)[i].m_pkProperty == pkOld) (*pkList)[i].m_pkProperty = pkProperty;
        }
    }
    // The new one gains its reference before the old one is let go.
    m_kProperties[iProperty] = pkProperty;
    // The index entry keeps its position and type name, which are still right since the new
    // property has the same type name.
    pkProperty->Reset();
    return true;
}
