#pragma once
// Debris of the demo ring, written by the demo data generator: three light cones ("EffectPhysics"
// nodes "Cone01" to "Cone03", resting frozen until a car hits them) across the road 60 m after
// the start line, and "data/ini/EffectFade.INI", whose first section makes every cone fade
// quickly (a second's wait, two seconds' fade) and whose second one leaves all other debris with
// the defaults.
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kEffectFadeIniPath = "data/ini/EffectFade.INI";
inline constexpr int kDebrisConeCount = 3;
// Where the cones stand: the chunk (60 m after the start line) and their distances from the
// ring's centre, across the whole road.
inline constexpr float kDebrisChunk = 7.6f;
inline constexpr float kDebrisRadii[kDebrisConeCount] = {283.0f, 300.0f, 317.0f};

// The cones, placed by the ring's placement function (chunk, radius, height).
SgPointer<SgNode> DebrisCones(SgPoint3 (*pfnRingPoint)(float fChunk, float fRadius, float fZ));
std::string EffectFadeIniText();
bool WriteEffectFadeIni(const std::string& kRoot);

}  // namespace PelvorDemoData
