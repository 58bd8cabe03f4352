#pragma once
// The map of one cloning run, from each copied object to its clone. It holds no references.
#include "Libraries/SgSDK/core/SgTMap.h"

class SgObject;

class SgCloneMap : public SgTMap<const SgObject*, SgObject*> {
public:
    SgCloneMap() : SgTMap<const SgObject*, SgObject*>(37) {}
};
