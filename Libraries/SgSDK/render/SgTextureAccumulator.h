#pragma once
// A run-time class record only, for type tests; no such object is ever made.
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"

class SgTextureAccumulator : public SgAlphaAccumulator {
    SG_DECLARE_RTTI
public:
    SgTextureAccumulator() = delete;
};
