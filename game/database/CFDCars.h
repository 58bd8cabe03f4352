#pragma once
// A car.
// Its columns follow "Id" in this order.
#include "game/database/CFixedPropInt.h"
#include "game/database/CFixedPropString.h"
#include "game/database/CFixedRecord.h"

class CFDCars : public CFixedRecord {
public:
    CFDCars();
    ~CFDCars() override;

    // Id of the car's name in the language texts.
    CFixedPropInt* GetTextIdName() const { return m_pkTextIdName; }
    // Names the vehicle's files.
    CFixedPropString* GetVehicleName() const { return m_pkVehicleName; }
    // 1: locked in a new game.
    CFixedPropInt* GetLocked() const { return m_pkLocked; }

private:
    // Held by the property array.
    CFixedPropInt* m_pkTextIdName = nullptr;
    CFixedPropString* m_pkVehicleName = nullptr;
    CFixedPropInt* m_pkLocked = nullptr;
};

// The record the game creates; it adds nothing.
class CCars : public CFDCars {
public:
    ~CCars() override;
};
