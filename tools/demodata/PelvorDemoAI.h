#pragma once
// The computer drivers' settings files of the demo data: a character file for each player id a
// generated race gives a computer car, the autopilot's file, the police drivers' files and the
// drivers' common file, each complete so that reading them adds no key.
#include <string>

namespace PelvorDemoData {

// The player ids the demo races and the menu's fixed race hand to computer cars.
inline constexpr int kDemoAICharacterFirstId = 1;
inline constexpr int kDemoAICharacterLastId = 6;
inline constexpr const char* kDemoAICommonIniPath = "data/ini/AI.INI";
inline constexpr const char* kDemoAutoPilotIniPath = "data/ini/AIAutoPilot.ini";

// The police drivers' files: the track's police ("AICopChase_<difficulty>.ini": they may wait at
// the roadside, then patrol, push, ram and break free) and the federal police of a chase
// ("AICopsFBI_<difficulty>.ini": push, ram, break free and drive), for the three difficulties.
inline constexpr const char* kDemoDifficultyNames[3] = {"Easy", "Normal", "Hard"};
std::string DemoCopChaseIniPath(int iDifficulty);
std::string DemoCopChaseIniText(int iDifficulty);
std::string DemoCopsFBIIniPath(int iDifficulty);
std::string DemoCopsFBIIniText(int iDifficulty);

// "data/ini/AICharacter%d.ini" for the player id.
std::string DemoAICharacterIniPath(int iPlayerId);
std::string DemoAICharacterIniText(int iPlayerId);
std::string DemoAutoPilotIniText();
bool WriteAISettings(const std::string& kRoot);

}  // namespace PelvorDemoData
