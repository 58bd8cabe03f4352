#pragma once
// The object type "VeskChunkDelimiter": it creates no object; the chunk system's static pass
// recognises delimiter nodes by it.
#include "game/objects/CVeskGameObjectType.h"

class CVeskRaceChunkDelimiterType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "VeskChunkDelimiter";

    CVeskRaceChunkDelimiterType();
    ~CVeskRaceChunkDelimiterType() override;
};
