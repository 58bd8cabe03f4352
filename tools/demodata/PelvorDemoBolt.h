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
// How far above the far pole's top the planetoid starts.
inline constexpr float kPlanetoidStartDistance = 200.0f;

// The poles stand on the ground at the two points.
SgPointer<SgNode> DemoBoltPoles(const SgPoint3& kNearPole, const SgPoint3& kFarPole);

}  // namespace PelvorDemoData
