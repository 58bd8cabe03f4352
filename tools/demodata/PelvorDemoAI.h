#pragma once
// The computer drivers' settings files of the demo data: a character file for each player id a
// generated race gives a computer car, the autopilot's file and the drivers' common file, each
// complete so that reading them adds no key.
#include <string>

namespace PelvorDemoData {

// The player ids the demo races and the menu's fixed race hand to computer cars.
inline constexpr int kDemoAICharacterFirstId = 1;
inline constexpr int kDemoAICharacterLastId = 6;
inline constexpr const char* kDemoAICommonIniPath = "AI.INI";
inline constexpr const char* kDemoAutoPilotIniPath = "data/ini/AIAutoPilot.ini";

// "data/ini/AICharacter%d.ini" for the player id.
std::string DemoAICharacterIniPath(int iPlayerId);
std::string DemoAICharacterIniText(int iPlayerId);
std::string DemoAutoPilotIniText();
bool WriteAISettings(const std::string& kRoot);

}  // namespace PelvorDemoData
