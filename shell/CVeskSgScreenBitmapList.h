#pragma once
// The application's screen bitmaps by image path. The list holds no reference: a bitmap lives as
// long as its users hold it and leaves the list when it goes; one that nobody took is deleted when
// the list is released.
#include <vector>

#include "shell/CVeskSgScreenPolyBitmap.h"

class CVeskSgScreenBitmapList {
public:
    CVeskSgScreenBitmapList() = default;
    ~CVeskSgScreenBitmapList();
    CVeskSgScreenBitmapList(const CVeskSgScreenBitmapList&) = delete;
    CVeskSgScreenBitmapList& operator=(const CVeskSgScreenBitmapList&) = delete;

    // The bitmap of that path (ignoring case), for the caller to hold by reference; a second
    // request ignores its rectangle and colour. Otherwise the image is read, converted to 32-bit RGBA and
    // made into a new bitmap drawn with the application's renderer; null when it cannot be read.
    CVeskSgScreenPolyBitmap* GetScreenBitmap(const char* pcPath, const CVeskSgScreenPolyBitmap::Rect& kRect, float fR,
                                             float fG, float fB, float fA);
    // Unlinks every bitmap and empties the list; bitmaps nobody holds are deleted.
    void Release(int& riDeleted, int& riStillReferenced);
    // Called by a bitmap that goes.
    void Remove(CVeskSgScreenPolyBitmap* pkBitmap);
    int GetCount() const { return static_cast<int>(m_kBitmaps.size()); }

private:
    std::vector<CVeskSgScreenPolyBitmap*> m_kBitmaps;
};
