#pragma once
// Where the race track's visibility manager placed an object: its chunk (-1 for none) and whether
// it stands in that chunk's object list. The chunk serves as the hint of the next search, which
// costs a few dot products when the object moved less than a chunk. Cameras keep one too.
#include <cstdint>

#include "game/objects/CVeskGameObjectVizInfo.h"

class CVeskGameObject;

class CVeskRaceGameObjectVizInfo : public CVeskGameObjectVizInfo {
public:
    CVeskRaceGameObjectVizInfo() = default;
    ~CVeskRaceGameObjectVizInfo() override;

    // Out of its chunk's list (through the owner's race manager), chunk -1, so that the next
    // placement searches the whole track.
    void Reset(CVeskGameObject* pkOwner) override;

    int32_t m_iChunk = -1;
    bool m_bListed = false;
};
