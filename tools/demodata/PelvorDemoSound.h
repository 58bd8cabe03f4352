#pragma once
// The demo data set's sound: the group file and the sound lists of folder "Sound", and one short
// WAV file of this code's own making (PCM 16-bit mono, 22,050 Hz: tones, sweeps and noise bursts
// of a few hundred milliseconds) for every type the lists name.
//   "data/Sound/SoundGroups.ini"   [SndGroups]: the eight groups' names, then "Count"; their
//                                  volumes ([SndGroupVolumes]) and pitches ([SndGroupPitch]), 1.0
//   "data/Sound/SoundMenu.ini"     the menus' one-shot sounds and the cheat sound
//   "data/Sound/SoundEffects.ini"  the race's countdown, start, outro and effect sounds
//   "data/Sound/SoundMusic.ini"    the menu track and the race's radio, streamed
//   "data/Sound/<stem>.wav"        one per type
//   "data/Sound/SoundEffectsMute.ini"  the effects list at volume 0, which a demo run loads instead
//   "data/Sound/VehicleSettings.ini"   the cars' sound parts and their files: impacts, dust and
//                                  water, skids, horn, engine fire and turbo (each "<part>Settings.ini")
// Every file holds every key its readers ask for, so loading adds none. Runs write identical bytes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace PelvorDemoData {

inline constexpr const char* kSoundFolder = "Sound";
inline constexpr const char* kSoundGroupsFile = "SoundGroups.ini";
inline constexpr int kSoundGroupCount = 8;
inline constexpr int kWavRate = 22050;
inline constexpr const char* kMuteEffectsFile = "SoundEffectsMute.ini";
// The cars' sound file ([audio] of "<car>_0.ini") and the files it names.
inline constexpr const char* kCarAudibleIni = "VehicleSettings.ini";
inline constexpr const char* kCarDamageSettingsFile = "DamageSettings.ini";
inline constexpr const char* kCarParticlesSettingsFile = "ParticlesSettings.ini";
inline constexpr const char* kCarSkidSettingsFile = "SkidSettings.ini";
inline constexpr const char* kCarHornSettingsFile = "HornSettings.ini";
inline constexpr const char* kCarFireSettingsFile = "EngineOnFireSettings.ini";
inline constexpr const char* kCarTurboSettingsFile = "TurboSettings.ini";
// The cars' sound types: the impacts below and above the one threshold, then the rest.
inline constexpr const char* kCarImpactSounds[2] = {"ImpactSoft", "ImpactHard"};
inline constexpr const char* kCarSlideSound = "Slide";
inline constexpr const char* kCarDustSound = "Dust";
inline constexpr const char* kCarWaterSound = "Water";
inline constexpr const char* kCarSkidSound = "Skid";
inline constexpr const char* kCarHornSound = "Horn";
inline constexpr const char* kCarFireSound = "EngineFire";
inline constexpr const char* kCarTurboSounds[2] = {"TurboIgnite", "TurboStream"};

struct DemoSoundType {
    const char* m_pcList;  // the list file's name in folder "Sound"
    const char* m_pcName;
    const char* m_pcStem;
    const char* m_pcGroups;
    const char* m_pcPlayback;
    int m_iPriority;
};

// The group names in the order of the group file.
const std::vector<std::string>& DemoSoundGroups();
// The sound list files, and every type of them in list order.
const std::vector<std::string>& DemoSoundLists();
const std::vector<DemoSoundType>& DemoSoundTypes();
// A 16-bit mono PCM WAV file of the samples at that rate.
std::string MonoPcm16Wav(uint32_t uiRate, const std::vector<int16_t>& kSamples);
// The WAV file of a type's stem; empty for a stem no type has.
std::string DemoWavBytes(const std::string& kStem);

bool WriteSoundData(const std::string& kRoot);
// The effects list at volume 0 and the cars' sound files, each file name with its text.
std::string MuteEffectsIniText();
std::vector<std::pair<std::string, std::string>> CarSoundFiles();
bool WriteCarSoundData(const std::string& kRoot);

}  // namespace PelvorDemoData
