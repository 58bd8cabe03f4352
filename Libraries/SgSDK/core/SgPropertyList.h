#pragma once
// The render-state properties attached to a scene object, newest first, each entry holding one
// reference. The first entry lives inside the owner, so objects without properties allocate
// nothing.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTList.h"

class SgProperty;

class SgPropertyList : public SgTList<SgPointer<SgProperty>> {
public:
    unsigned int CountNonNull() const { return GetSize(); }
    // The property at the position as a new reference; the position moves on.
    SgPointer<SgProperty> GetItem(Position& pos) const { return GetNext(pos); }
};
