#pragma once
// The first step of every update of the render-state controllers (alpha, material colour, flip,
// UV): they work only when the time moved, and, when they compute their own scaled time, only
// when that moved too. A controller whose scaled time is set from outside (compute flag clear)
// keeps the one it was given.
#include "Libraries/SgSDK/core/SgTimeController.h"

// True when the controller should apply its keys at its last scaled time, which this has brought
// up to date.
inline bool SgPassTimeGate(SgTimeController& kController, float fTime) {
    if (!kController.GetActive() || fTime == kController.GetLastTime()) return false;
    if (!kController.GetComputeScaledTime()) return true;
    const float fScaled = kController.ComputeScaledTime(fTime);
    if (fScaled == kController.GetScaledTime()) return false;
    kController.SetScaledTime(fScaled);
    return true;
}
