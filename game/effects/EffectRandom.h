#pragma once
// The one uniform draw every effect makes from the shared generator, so that a seeded game replays
// its sparks and smoke draw for draw.
#include "Libraries/vesksupport2/CVeskRandom.h"

// a + (draw % 10000) x (b - a) x 0.0001: 10000 steps from a up to just below b.
inline float EffectUniform(float fA, float fB) {
    return fA + static_cast<float>(CVeskRandom::Shared().Next() % 10000) * (fB - fA) * 0.0001f;
}
