#pragma once
// A race track.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDTrack : public CFixedRecord {
public:
    CFDTrack();
    ~CFDTrack() override;

    // Id of the track's name in the language texts.
    CFixedPropInt* GetTextIdName() const { return m_pkTextIdName; }
    // The track's folder under the tracks data folder.
    CFixedPropString* GetVRFFolder() const { return m_pkVRFFolder; }
    // The track's scene file name.
    CFixedPropString* GetVRFName() const { return m_pkVRFName; }
    // The track's settings INI, in the tracks data folder.
    CFixedPropString* GetIniFilename() const { return m_pkIniFilename; }
    // 1: locked at the start of a new game.
    CFixedPropInt* GetLocked() const { return m_pkLocked; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkTextIdName = nullptr;
    CFixedPropString* m_pkVRFFolder = nullptr;
    CFixedPropString* m_pkVRFName = nullptr;
    CFixedPropString* m_pkIniFilename = nullptr;
    CFixedPropInt* m_pkLocked = nullptr;
};
