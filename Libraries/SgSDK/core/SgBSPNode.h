#pragma once
// A node kind known to the engine only by its class record; it adds nothing to the node.
#include "Libraries/SgSDK/core/SgNode.h"

class SgBSPNode : public SgNode {
    SG_DECLARE_RTTI
};
