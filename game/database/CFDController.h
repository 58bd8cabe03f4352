#pragma once
// A controller.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedRecord.h"

class CFDController : public CFixedRecord {
public:
    CFDController();
    ~CFDController() override;

    CFixedPropInt* GetDeviceId() const { return m_pkDeviceId; }
    CFixedPropInt* GetDeviceIndex() const { return m_pkDeviceIndex; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkDeviceId = nullptr;
    CFixedPropInt* m_pkDeviceIndex = nullptr;
};

// The record the game creates; it adds nothing.
class CController : public CFDController {
public:
    ~CController() override;
};
