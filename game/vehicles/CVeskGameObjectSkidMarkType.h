#pragma once
// "SkidMarkType": the pool of tyre marks the race's cars leave. For now the type is registered
// and makes nothing; the marks, their strip and render state come with the skid marks' own work.
#include "game/objects/CVeskGameObjectType.h"

class CVeskGameObjectSkidMarkType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "SkidMarkType";

    CVeskGameObjectSkidMarkType() : CVeskGameObjectType(TYPE_NAME) {}
    ~CVeskGameObjectSkidMarkType() override;
};
