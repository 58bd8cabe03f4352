#pragma once
// One best lap of a track's high-score table.
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CAppGameDataTrackHighscore : public CVeskObjectNoCopy {
public:
    VeskString m_kName;
    // Seconds.
    float m_fTime = 0.0f;
};
