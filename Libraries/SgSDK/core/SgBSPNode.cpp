/*
 * Registers SgBSPNode's class record, with SgNode as its parent class.
 */
#include "Libraries/SgSDK/core/SgBSPNode.h"

SG_IMPLEMENT_RTTI(SgBSPNode, SgNode);
