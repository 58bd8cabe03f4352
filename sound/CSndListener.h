#pragma once
// One listener record of the sound engine: orientation (3 x 3 by rows), velocity per second and
// position, in the units of the sources' positions (metres). A new record stands at the origin,
// unturned and at rest.
#include "Libraries/SgSDK/core/SgPoint3.h"

struct CSndListener {
    float m_afRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    SgPoint3 m_kVelocity = SgPoint3(0, 0, 0);
    SgPoint3 m_kPosition = SgPoint3(0, 0, 0);
};
