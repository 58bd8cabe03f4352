#pragma once
// The effect particle fountain beside the start line, written by the demo data generator:
//   the "EffectParticleSystem" node "EffectFountain" of the track scene: green particles thrown
//   up from its pad and falling back, a green found nowhere else in the scene; each that dies
//   starts a pad of its "DESTROY" event there
//   "data/ini/FountainSplash.ini"  the event's particle system: a short pale splash where a
//                                  fountain particle died, each drop trailing a fading ribbon
// Engine objects are made, so the engine must be started.
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kFountainName = "EffectFountain";
inline constexpr const char* kFountainSplashIni = "FountainSplash.ini";
inline constexpr const char* kFountainSplashPath = "data/ini/FountainSplash.ini";

// The fountain's node at the place given.
SgPointer<SgNode> EffectFountain(const SgPoint3& kAt);
std::string FountainSplashIniText();
bool WriteFountainData(const std::string& kRoot);

}  // namespace PelvorDemoData
