/*
 * Caches screen bitmaps by image path without holding references. Each bitmap keeps a pointer back
 * to the list and calls Remove when it is destroyed. Release first unlinks every bitmap with
 * ClearOwner, so bitmaps that outlive the list never reach back into it; only bitmaps with no
 * references are deleted there.
 */
#include "shell/CVeskSgScreenBitmapList.h"

#include <strings.h>

#include <algorithm>

#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "shell/SgApplication.h"

CVeskSgScreenBitmapList::~CVeskSgScreenBitmapList() {
    int iDeleted = 0;
    int iReferenced = 0;
    // Counts are discarded; bitmaps still held by users survive, unlinked.
    Release(iDeleted, iReferenced);
}

CVeskSgScreenPolyBitmap* CVeskSgScreenBitmapList::GetScreenBitmap(const char* pcPath,
                                                                  const CVeskSgScreenPolyBitmap::Rect& kRect,
                                                                  float fR, float fG, float fB, float fA) {
    if (!pcPath) return nullptr;
    // Linear search ignoring case; a hit returns the existing bitmap unchanged.
    for (CVeskSgScreenPolyBitmap* pkBitmap : m_kBitmaps) {
        if (strcasecmp(pkBitmap->GetName().GetText(), pcPath) == 0) return pkBitmap;
    }
    SgImageConverter* pkConverter = SgImageConverter::GetImageConverter();
    if (!pkConverter) return nullptr;
    SgPointer<SgPixelData> spImage = pkConverter->ReadImageFile(pcPath, nullptr);
    if (!spImage || spImage->GetWidth() == 0 || spImage->GetHeight() == 0) return nullptr;
    // Tiles copy four bytes a pixel: 24-bit and palettised images are widened first.
    if (spImage->GetPixelFormat() != SgPixelFormat::RGBA32) {
        spImage = pkConverter->ConvertPixelData(*spImage, SgPixelFormat::RGBA32, nullptr, false);
        if (!spImage) return nullptr;
    }
    // Each new bitmap gets its own camera, using the current application's renderer or none.
    SgPointer<SgCamera> spCamera = new SgCamera;
    const SgApplication* pkApp = SgApplication::GetCurrent();
    spCamera->SetRenderer(pkApp ? pkApp->GetRenderer() : nullptr);
    CVeskSgScreenPolyBitmap* pkBitmap =
        new CVeskSgScreenPolyBitmap(pcPath, spImage, fR, fG, fB, fA, spCamera, kRect, this);
    m_kBitmaps.push_back(pkBitmap);
    return pkBitmap;
}

void CVeskSgScreenBitmapList::Release(int& riDeleted, int& riStillReferenced) {
    riDeleted = 0;
    riStillReferenced = 0;
    std::vector<CVeskSgScreenPolyBitmap*> kBitmaps;
    // Swapping empties the member list at once, so the loop works on a private copy.
    kBitmaps.swap(m_kBitmaps);
    for (CVeskSgScreenPolyBitmap* pkBitmap : kBitmaps) {
        // Unlinking before deletion keeps the bitmap's destructor from calling Remove on this
        // list.
        pkBitmap->ClearOwner();
        if (pkBitmap->GetRefCount() <= 0) {
            CVeskSgScreenPolyBitmap::DeleteThis(pkBitmap);
            ++riDeleted;
        } else {
            ++riStillReferenced;
        }
    }
}

void CVeskSgScreenBitmapList::Remove(CVeskSgScreenPolyBitmap* pkBitmap) {
    // Removes only the first occurrence; a pointer that is not in the list is ignored.
    const auto kIt = std::find(m_kBitmaps.begin(), m_kBitmaps.end(), pkBitmap);
    if (kIt != m_kBitmaps.end()) m_kBitmaps.erase(kIt);
}
