#pragma once
// A gallery thumbnail that plays a movie.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDThumbnailMovie : public CFixedRecord {
public:
    CFDThumbnailMovie();
    ~CFDThumbnailMovie() override;

    CFixedPropInt* GetTitleID() const { return m_pkTitleID; }
    CFixedPropString* GetVRFName() const { return m_pkVRFName; }
    CFixedPropString* GetMovieName() const { return m_pkMovieName; }
    CFixedPropInt* GetLocked() const { return m_pkLocked; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkTitleID = nullptr;
    CFixedPropString* m_pkVRFName = nullptr;
    CFixedPropString* m_pkMovieName = nullptr;
    CFixedPropInt* m_pkLocked = nullptr;
};

// The record the game creates; it adds nothing.
class CThumbnailMovie : public CFDThumbnailMovie {
public:
    ~CThumbnailMovie() override;
};
