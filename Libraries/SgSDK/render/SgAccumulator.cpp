#include "Libraries/SgSDK/render/SgAccumulator.h"

SG_IMPLEMENT_RTTI(SgAccumulator, SgObject);

SgAccumulator::~SgAccumulator() = default;
