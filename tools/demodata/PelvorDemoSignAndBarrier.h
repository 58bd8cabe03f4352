#pragma once
// Two effects beside the start line, on the ring's outer side in the countdown camera's view: a
// sign whose checker face blinks between its plain and its glowing texture once a second, and a
// straight barrier of a few segments that the level bends through a quarter turn when it starts.
#include "Libraries/SgSDK/core/SgNode.h"

namespace PelvorDemoData {

inline constexpr const char* kGlowSignName = "GlowSign";
inline constexpr const char* kBentBarrierName = "BentBarrier";

// Attaches the sign and the barrier to the track's root.
void AddSignAndBarrier(SgNode* pkRoot);

}  // namespace PelvorDemoData
