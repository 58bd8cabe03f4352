#pragma once
// The images of a media window's items (thumbnails or pictures), loaded lazily: the item on screen
// at once, the others one per frame spreading outwards from it (+1, -1, +2, -2, ...), so that
// opening a collection never waits for all of its files.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskMenuControl;

class CAppMediaImageTable {
public:
    static constexpr int32_t kIdle = -1;

    // A record's "VRFName" as the image file: drive, directory and name kept, lower-cased, with the
    // extension ".vrf" ("Cast\Cast01.TGA" gives "cast\cast01.vrf").
    static VeskString ImageFileName(const char* pcVRFName);
    // The image in the data folder of the kind as a base map (apply mode 2, bilinear); null, with
    // one line in "Debug.log" naming the file, when it cannot be read.
    static SgPointer<SgTexturingProperty> LoadImage(const char* pcKind, const char* pcVRFName);
    // The form's scene node shows the image alone (none for null): the texturing properties of its
    // subtree go, the image comes, and the node is updated.
    static void ShowOnForm(CVeskMenuControl* pkForm, SgTexturingProperty* pkImage);

    // A new table of empty entries, one per name, around the centre, whose image loads at once.
    // The loading stops after count - iShortfall steps; an empty list leaves the loading idle.
    void Build(const char* pcKind, const std::vector<VeskString>& kVRFNames, int32_t iShortfall, int32_t iCentre);
    // Every image released, no entries, the loading idle.
    void Release();
    // One step of the loading: the next item outwards from the centre, when its entry is empty.
    void LoadOneMore();
    // Steps of the loading until the item has been tried, at most count of them.
    void LoadUntilTried(int32_t iItem);

    // Null while the item is not loaded, when its file failed and outside the table.
    SgTexturingProperty* GetImage(int32_t iItem) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_kImages.size()); }
    int32_t GetCentre() const { return m_iCentre; }
    int32_t GetCounter() const { return m_iCounter; }

private:
    bool IsTried(int32_t iItem) const;
    void LoadItem(int32_t iItem);

    VeskString m_kKind;
    std::vector<VeskString> m_kVRFNames;
    std::vector<SgPointer<SgTexturingProperty>> m_kImages;
    // A file that failed is not read again in the same table, so it is logged once.
    std::vector<bool> m_kTried;
    int32_t m_iLimit = 0;
    int32_t m_iCentre = kIdle;
    int32_t m_iCounter = kIdle;
};
