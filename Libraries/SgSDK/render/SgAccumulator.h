#pragma once
// Collects geometry during a camera's culling pass and draws it at the end of the pass in an order
// of its own. For now only the class record, so that renderers can hold one; the accumulating
// operations come with the sorting accumulators.
#include "Libraries/SgSDK/core/SgObject.h"

class SgAccumulator : public SgObject {
    SG_DECLARE_RTTI
public:
    ~SgAccumulator() override;

protected:
    SgAccumulator() = default;
};
