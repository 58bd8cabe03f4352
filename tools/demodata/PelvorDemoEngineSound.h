#pragma once
// The demo cars' engine sound: "data/Sound/DefCarSound.ini", the engine-sound file a car's
// audible part reads when its INI names none. One gear over the demo car's engine speeds and two
// layers: a low hum that is loudest near idle and a high tone that takes over as the engine speed
// rises, both higher while the car accelerates. Their sound types are in the race's sound list
// (PelvorDemoSound.h), as looping WAV files of whole periods.
#include <string>

namespace PelvorDemoData {

inline constexpr const char* kEngineSoundFile = "DefCarSound.ini";
// The layers' sound types, and the WAV stems of their files.
inline constexpr const char* kEngineIdleType = "EngineIdle";
inline constexpr const char* kEngineIdleStem = "engine_idle";
inline constexpr const char* kEngineHighType = "EngineHigh";
inline constexpr const char* kEngineHighStem = "engine_high";
// The speed range of the one gear: the demo car's engine speeds.
inline constexpr int kEngineSoundMinSpeed = 1500;
inline constexpr int kEngineSoundMaxSpeed = 6000;

std::string EngineSoundIniText();
bool WriteEngineSoundData(const std::string& kRoot);

}  // namespace PelvorDemoData
