#pragma once
// A gallery thumbnail that opens a list of pictures.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFKList.h"
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDThumbnailPicture : public CFixedRecord {
public:
    CFDThumbnailPicture();
    ~CFDThumbnailPicture() override;

    CFixedPropInt* GetTitleID() const { return m_pkTitleID; }
    CFixedPropString* GetVRFName() const { return m_pkVRFName; }
    // Keys of the Picture table.
    CFixedPropFKList* GetPictureListIds() const { return m_pkPictureListIds; }
    CFixedPropInt* GetLocked() const { return m_pkLocked; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkTitleID = nullptr;
    CFixedPropString* m_pkVRFName = nullptr;
    CFixedPropFKList* m_pkPictureListIds = nullptr;
    CFixedPropInt* m_pkLocked = nullptr;
};

// The record the game creates; it adds nothing.
class CThumbnailPicture : public CFDThumbnailPicture {
public:
    ~CThumbnailPicture() override;
};
