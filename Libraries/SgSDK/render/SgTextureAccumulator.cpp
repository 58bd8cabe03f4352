/*
 * Registers the run-time class record of SgTextureAccumulator under its parent SgAlphaAccumulator.
 */
#include "Libraries/SgSDK/render/SgTextureAccumulator.h"

SG_IMPLEMENT_RTTI(SgTextureAccumulator, SgAlphaAccumulator);
