#pragma once
// The demo ring's animated props beside the start line, on the outer grass of chunk 0.3 to 0.7:
// a corona that blinks by its enable animation ("EffectAnimatedCorona", keys 0 and 1 over a
// second), a sign whose board an "EffectAnimationController" turns round by its keyframes, and a
// hum at the sign from an "EffectAnimatedSound" of the generated sound type kSignHumSound.
// Engine objects are made, so the engine must be started.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kAnimatedPropsName = "AnimatedProps";
inline constexpr const char* kBlinkingCoronaName = "BlinkingCorona";
inline constexpr const char* kTurningSignName = "TurningSign";
inline constexpr const char* kSignBoardName = "TurningSignBoard";
inline constexpr const char* kSignHumName = "SignHum";
// The sound type of "SoundEffects.ini" that the sign hums with, and its WAV file's stem.
inline constexpr const char* kSignHumSound = "SignHum";
inline constexpr const char* kSignHumStem = "prop_sign_hum";

// The props under one node.
SgPointer<SgNode> AnimatedProps();

}  // namespace PelvorDemoData
