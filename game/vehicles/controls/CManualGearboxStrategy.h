#pragma once
// The driver's gear stands, except that no gear lies below reverse.
#include "game/vehicles/controls/CGearboxStrategy.h"

class CManualGearboxStrategy : public CGearboxStrategy {
public:
    using CGearboxStrategy::CGearboxStrategy;
    void Update(const CVeskGameFrameInfo& kInfo) override;
};
