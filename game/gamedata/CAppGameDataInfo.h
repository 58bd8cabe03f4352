#pragma once
// Play time and completion of the saved progress.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppGameDataInfo : public CVeskObjectNoCopy {
public:
    // Seconds.
    float m_fPlayTime = 0.0f;
    // The engine clock at which the play time was last brought up to date; not saved.
    float m_fLastTime = 0.0f;
    // Percent.
    int32_t m_iCompletion = 0;
};
