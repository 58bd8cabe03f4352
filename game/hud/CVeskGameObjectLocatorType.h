#pragma once
// "LocatorType": nodes of the overlay scene that only give positions; no object is made.
#include "game/objects/CVeskGameObjectDummyType.h"

class CVeskGameObjectLocatorType : public CVeskGameObjectDummyType {
public:
    static constexpr const char* TYPE_NAME = "LocatorType";

    CVeskGameObjectLocatorType() : CVeskGameObjectDummyType(TYPE_NAME) {}
    ~CVeskGameObjectLocatorType() override;
};
