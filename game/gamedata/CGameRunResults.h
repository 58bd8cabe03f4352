#pragma once
// The record of a finished run; the race set-up and the menus give its values their meaning.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"

class CGameRunResults : public CVeskRC {
public:
    CGameRunResults() = default;
    ~CGameRunResults() override = default;

    int32_t m_iValue1 = 0;
    int32_t m_iValue2 = 0;
    uint8_t m_byFlag1 = 0;
    uint8_t m_byFlag2 = 0;
};
