#pragma once
// A time range of an animation sequence, as controllers are cut to it or given keys at its ends.
struct SgAnimRange {
    float m_fBegin = 0.0f;
    float m_fEnd = 0.0f;
    // The sequence repeats.
    bool m_bLoop = false;
};
