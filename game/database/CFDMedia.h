#pragma once
// The gallery's lists of thumbnails.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropFKList.h"
#include "game/database/CFixedRecord.h"

class CFDMedia : public CFixedRecord {
public:
    CFDMedia();
    ~CFDMedia() override;

    // Keys of the ThumbnailMovie table.
    CFixedPropFKList* GetMovieIds() const { return m_pkMovieIds; }
    // Keys of the ThumbnailPicture table.
    CFixedPropFKList* GetCastIds() const { return m_pkCastIds; }
    // Keys of the ThumbnailPicture table.
    CFixedPropFKList* GetSeriesIds() const { return m_pkSeriesIds; }
    // Keys of the ThumbnailPicture table.
    CFixedPropFKList* GetExtraIds() const { return m_pkExtraIds; }

private:
    // Held by the property array.
    CFixedPropFKList* m_pkMovieIds = nullptr;
    CFixedPropFKList* m_pkCastIds = nullptr;
    CFixedPropFKList* m_pkSeriesIds = nullptr;
    CFixedPropFKList* m_pkExtraIds = nullptr;
};

// The record the game creates; it adds nothing.
class CMedia : public CFDMedia {
public:
    ~CMedia() override;
};
