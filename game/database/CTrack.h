#pragma once
// The track record the game creates.
#include "game/database/CFDTrack.h"

class CTrack : public CFDTrack {
public:
    ~CTrack() override;

    // True when the name equals, ignoring case, the part of VRFName before its first ".opt"
    // (found ignoring case; the whole VRFName when it holds none).
    bool MatchesSceneName(const char* pcName) const;
};
