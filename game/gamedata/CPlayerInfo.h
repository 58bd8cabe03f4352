#pragma once
// One car of a race as the run settings describe it: who drives it (1 and 2 are the human
// players), which car, its slot and its start values.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CPlayerInfo : public CVeskRC {
public:
    CPlayerInfo() = default;
    // The nine fields, with a reference count of its own.
    explicit CPlayerInfo(const CPlayerInfo& kOther);
    ~CPlayerInfo() override;

    bool IsHuman() const { return m_iPlayerId == 1 || m_iPlayerId == 2; }
    // "VehicleName" of the car's Cars record; an Id that no record has names the first car. Empty
    // when the Cars table has no records.
    VeskString GetVehicleName() const;

    int32_t m_iPlayerId = 0;
    int32_t m_iCarId = 1;
    int32_t m_iPlayerSlot = 0;
    int32_t m_iPlayerOption = 0;
    // The race set-up takes its whole-number part.
    float m_fTurboAmount = 1.0f;
    int32_t m_iPlayerValue = 0;
    int32_t m_iPlayerSetting = 1;
    // 3 a police car, 4 a fugitive, anything else a racer.
    int32_t m_iRole = 0;
    int32_t m_iPlayerFlag = 1;
};
