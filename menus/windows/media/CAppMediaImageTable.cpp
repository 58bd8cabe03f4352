/*
 * Loads media images from a data folder as texturing properties, puts them onto menu forms and
 * keeps a per-item table that fills lazily. Build resets the table and loads the centre item at
 * once. Each later LoadOneMore call visits offsets +1, -1, +2, -2 from the centre, wrapped modulo
 * the count, until m_iLimit steps are used; LoadUntilTried takes those steps early for an item
 * needed now. m_kTried marks visited entries, so each item is read at most once per Build even
 * when its load fails. Release returns the table to the idle state.
 */
#include "menus/windows/media/CAppMediaImageTable.h"

#include <string>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPathParts.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "menu/controls/CVeskMenuControl.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgObjectIterator.h"

namespace {
constexpr int kTexturingProperty = 8;
constexpr unsigned int kApplyMode = 2;

// Maps any index, negative ones included, into 0 to iCount - 1: item -1 with count 5 gives 4, and
// item 7 gives 2. A count of zero must never reach it.
int32_t Wrap(int64_t iItem, int32_t iCount) { return static_cast<int32_t>(((iItem % iCount) + iCount) % iCount); }
}  // namespace

VeskString CAppMediaImageTable::ImageFileName(const char* pcVRFName) {
    const SgPathParts kParts(pcVRFName ? pcVRFName : "");
    // Only drive, directory and file name are kept, so the extension of the record's name is
    // replaced by ".vrf".
    const std::string kName = std::string(kParts.GetDrive()) + kParts.GetDirectory() + kParts.GetFileName() + ".vrf";
    return VeskString(kName.c_str());
}

SgPointer<SgTexturingProperty> CAppMediaImageTable::LoadImage(const char* pcKind, const char* pcVRFName) {
    const VeskString kPath = CVeskSgApplication::DataPath(pcKind, ImageFileName(pcVRFName).GetText());
    SgPointer<SgSourceTexture> spTexture =
        SgSourceTexture::CreateFromFile(kPath.GetText(), SgTexture::GetDefaultLoadOptions());
    // Without a renderer nothing has read the file yet: its pixels are read here, so that a
    // missing or damaged file shows now rather than as a blank form later.
    if (spTexture && spTexture->GetWidth() == 0) spTexture->LoadPixelDataFromFile();
    // A null texture, or one still zero wide after the read, counts as failed: the full path is
    // logged and null is returned.
    if (!spTexture || spTexture->GetWidth() == 0) {
        VeskDebugLog(VeskString::Format("Media image \"%s\" could not be loaded", kPath.GetText()).GetText());
        return nullptr;
    }
    SgPointer<SgTexturingProperty> spImage = new SgTexturingProperty;
    spImage->SetBaseTexture(spTexture);
    spImage->SetApplyMode(kApplyMode);
    spImage->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    return spImage;
}

void CAppMediaImageTable::ShowOnForm(CVeskMenuControl* pkForm, SgTexturingProperty* pkImage) {
    SgAVObject* pkNode = pkForm ? pkForm->GetSceneNode() : nullptr;
    if (!pkNode) return;
    // Texturing properties are removed from the whole subtree first, so the new image is the only
    // one; a null image leaves the form with none.
    CVeskSgObjectIteratorRemoveProperty::RemoveFromTree(pkNode, kTexturingProperty, 0);
    if (pkImage) pkNode->AttachProperty(pkImage);
    // The node, its properties and its effects are all updated after the property change.
    pkNode->Update(-1.0f, true);
    pkNode->UpdateProperties();
    pkNode->UpdateEffects();
}

void CAppMediaImageTable::Build(const char* pcKind, const std::vector<VeskString>& kVRFNames, int32_t iShortfall,
                                int32_t iCentre) {
    // The previous table is released first, so no image or counter from an earlier Build carries
    // over.
    Release();
    m_kKind = VeskString(pcKind ? pcKind : "");
    m_kVRFNames = kVRFNames;
    m_kImages.assign(kVRFNames.size(), nullptr);
    m_kTried.assign(kVRFNames.size(), false);
    const int32_t iCount = GetCount();
    // Positions are taken modulo the count: an empty list has none, and nothing loads.
    if (iCount == 0) return;
    // With 5 names and a shortfall of 1 the limit is 4 steps, which together with the centre
    // loaded at once covers all 5 items.
    m_iLimit = iCount - iShortfall;
    m_iCentre = Wrap(iCentre, iCount);
    m_iCounter = 0;
    LoadItem(m_iCentre);
}

void CAppMediaImageTable::Release() {
    m_kImages.clear();
    m_kTried.clear();
    m_kVRFNames.clear();
    m_iLimit = 0;
    m_iCentre = kIdle;
    m_iCounter = kIdle;
}

void CAppMediaImageTable::LoadOneMore() {
    if (m_iCentre == kIdle || m_iCounter == kIdle || m_iCounter >= m_iLimit) return;
    // Counter values 0, 1, 2 and 3 give offsets +1, -1, +2 and -2.
    const int32_t iStep = m_iCounter / 2 + 1;
    const int32_t iOffset = m_iCounter % 2 == 0 ? iStep : -iStep;
    const int32_t iItem = Wrap(static_cast<int64_t>(m_iCentre) + iOffset, GetCount());
    // An item already tried, such as the centre when the offsets wrap around a short list, is
    // skipped but still uses up a step.
    if (!IsTried(iItem)) LoadItem(iItem);
    ++m_iCounter;
}

void CAppMediaImageTable::LoadUntilTried(int32_t iItem) {
    // The loop stops as soon as the item is tried; an item past the limit stays untried because
    // LoadOneMore then does nothing.
    for (int32_t i = 0; i < GetCount() && !IsTried(iItem); ++i) LoadOneMore();
}

SgTexturingProperty* CAppMediaImageTable::GetImage(int32_t iItem) const {
    return iItem >= 0 && iItem < GetCount() ? m_kImages[static_cast<size_t>(iItem)].Get() : nullptr;
}

bool CAppMediaImageTable::IsTried(int32_t iItem) const {
    // Items outside the table count as tried, so LoadUntilTried stops at once for them.
    return iItem < 0 || iItem >= GetCount() || m_kTried[static_cast<size_t>(iItem)];
}

void CAppMediaImageTable::LoadItem(int32_t iItem) {
    // Marked before loading, so a failed load is never attempted again for this table.
    m_kTried[static_cast<size_t>(iItem)] = true;
    m_kImages[static_cast<size_t>(iItem)] = LoadImage(m_kKind.GetText(), m_kVRFNames[static_cast<size_t>(iItem)].GetText());
}
