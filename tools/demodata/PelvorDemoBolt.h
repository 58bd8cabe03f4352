#pragma once
// The demo track's lightning: two poles beside the start line with a bolt between their tops,
// drawn in its own pink (no material), and a planetoid that chases the far pole's top with a
// trail behind it.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kBoltPolesName = "BoltPoles";
inline constexpr const char* kPlanetoidName = "Planetoid";
inline constexpr const char* kPlanetoidTrailName = "PlanetoidTrail";
inline constexpr float kBoltPoleHeight = 10.0f;
// How far beyond the far pole's top the planetoid starts. It swings through its target about as far
// again on the other side, barely slowing, so the distance bounds where it and its trail go.
inline constexpr float kPlanetoidStartDistance = 20.0f;

// The poles stand on the ground at the two points. The planetoid starts level with the far pole's
// top, beyond it as seen from kViewFrom, and swings along that line of sight: its trail, drawn over
// everything, shows there as a short stroke through the pole's top instead of a line across the
// scene, and it never dips below the ground.
SgPointer<SgNode> DemoBoltPoles(const SgPoint3& kNearPole, const SgPoint3& kFarPole, const SgPoint3& kViewFrom);

}  // namespace PelvorDemoData
