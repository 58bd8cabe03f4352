#pragma once
// A picture of the gallery.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropIntList.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDPicture : public CFixedRecord {
public:
    CFDPicture();
    ~CFDPicture() override;

    CFixedPropInt* GetTitleID() const { return m_pkTitleID; }
    CFixedPropIntList* GetInformationList() const { return m_pkInformationList; }
    CFixedPropString* GetVRFName() const { return m_pkVRFName; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkTitleID = nullptr;
    CFixedPropIntList* m_pkInformationList = nullptr;
    CFixedPropString* m_pkVRFName = nullptr;
};

// The record the game creates; it adds nothing.
class CPicture : public CFDPicture {
public:
    ~CPicture() override;
};
