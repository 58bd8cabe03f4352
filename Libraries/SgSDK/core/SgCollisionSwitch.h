#pragma once
// A node kind known to the engine only by its class record, and the operation that switches one
// bit of the extra flag word for an object or a whole subtree.
#include "Libraries/SgSDK/core/SgNode.h"

class SgCollisionSwitch : public SgNode {
    SG_DECLARE_RTTI
public:
    // Sets (bSet) or clears bit uiBit of the object's extra flag word; with bRecursive the same for
    // every object below a node. A null object does nothing.
    static void SetFlagBitRecursive(SgAVObject* pkObject, unsigned int uiBit, bool bSet, bool bRecursive);
};
