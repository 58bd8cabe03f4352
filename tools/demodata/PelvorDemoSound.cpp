/*
 * Builds the demo's sound data: WAV bytes synthesised from the kSounds table, plus the INI text
 * for the groups, the sound lists, the muted effects list and the cars' sound settings.
 * WriteSoundData writes the group file, then each list file with the DemoSoundTypes whose m_pcList
 * matches it, then one WAV per type, found by stem through DemoWavBytes. WriteCarSoundData writes
 * the muted effects list and every pair from CarSoundFiles. Both writers try every file even after
 * one fails, and return true only if all writes succeed.
 */
#include "tools/demodata/PelvorDemoSound.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "tools/demodata/PelvorDemoAnimatedProps.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoEngineSound.h"
#include "tools/demodata/PelvorDemoTraffic.h"

namespace PelvorDemoData {

namespace {

// A LOOP is a tone with overtones, of whole periods (its Hz divides the rate) and without fades, so
// that it repeats without a seam.
enum Shape { TONE, SWEEP, NOISE, LOOP };

// How each stem sounds.
struct DemoSound {
    const char* m_pcStem;
    Shape m_eShape;
    float m_fFrom;  // Hz; a noise burst's seed
    float m_fTo;    // Hz at the end of a sweep
    int m_iMilliseconds;
};

// Every stem that DemoSoundTypes names must have an entry here, or DemoWavBytes returns empty and
// WriteSoundData reports failure. Each LOOP frequency divides 22050 exactly: 210 Hz gives 105
// samples per cycle, 63 gives 350, 126 gives 175 and 98 gives 225.
constexpr DemoSound kSounds[] = {
    {"menu_confirm", TONE, 880.0f, 880.0f, 150},
    {"menu_start", TONE, 660.0f, 660.0f, 250},
    {"menu_cancel", SWEEP, 660.0f, 330.0f, 200},
    {"menu_denied", TONE, 220.0f, 220.0f, 250},
    {"menu_selection", TONE, 1320.0f, 1320.0f, 80},
    {"menu_focus", TONE, 990.0f, 990.0f, 60},
    {"menu_cheater", SWEEP, 300.0f, 1200.0f, 400},
    {"race_countdown_short", TONE, 440.0f, 440.0f, 200},
    {"race_countdown_long", TONE, 880.0f, 880.0f, 600},
    {"race_start", SWEEP, 400.0f, 1600.0f, 300},
    {"race_outro", SWEEP, 800.0f, 200.0f, 500},
    {"race_crash", NOISE, 1.0f, 0.0f, 400},
    {"race_wind", NOISE, 2.0f, 0.0f, 500},
    {"car_impact_soft", NOISE, 3.0f, 0.0f, 150},
    {"car_impact_hard", NOISE, 4.0f, 0.0f, 300},
    {"car_slide", NOISE, 5.0f, 0.0f, 400},
    {"car_dust", NOISE, 6.0f, 0.0f, 500},
    {"car_water", NOISE, 7.0f, 0.0f, 500},
    {"car_skid", SWEEP, 900.0f, 700.0f, 400},
    {"car_horn", TONE, 392.0f, 392.0f, 400},
    {"car_fire", NOISE, 8.0f, 0.0f, 600},
    {"car_turbo_ignite", SWEEP, 200.0f, 900.0f, 250},
    {"car_turbo_stream", TONE, 1800.0f, 1800.0f, 500},
    {kSignHumStem, LOOP, 210.0f, 210.0f, 500},
    {"music_menu", SWEEP, 220.0f, 440.0f, 800},
    {"music_radio", SWEEP, 330.0f, 165.0f, 800},
    {kEngineIdleStem, LOOP, 63.0f, 63.0f, 500},
    {kEngineHighStem, LOOP, 126.0f, 126.0f, 500},
    {kDemoTrafficSoundStem, LOOP, 98.0f, 98.0f, 500},
};

// Low byte first, as the little-endian RIFF format requires.
void PutU16(std::string& rkOut, uint32_t uiValue) {
    rkOut += static_cast<char>(uiValue & 0xFF);
    rkOut += static_cast<char>((uiValue >> 8) & 0xFF);
}

// The low 16 bits go first, so the four bytes are little-endian as well.
void PutU32(std::string& rkOut, uint32_t uiValue) {
    PutU16(rkOut, uiValue & 0xFFFF);
    PutU16(rkOut, uiValue >> 16);
}

}  // namespace

std::string MonoPcm16Wav(uint32_t uiRate, const std::vector<int16_t>& kSamples) {
    std::string kData;
    kData.reserve(kSamples.size() * 2);
    // Casting to uint16_t keeps the two's complement bits, so -1 is written as 0xFF 0xFF.
    for (int16_t sSample : kSamples) PutU16(kData, static_cast<uint16_t>(sSample));
    std::string kWav = "RIFF";
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the fmt chunk (8 + 16)
    // and the data chunk header (8), which makes 36, plus the samples.
    PutU32(kWav, static_cast<uint32_t>(36 + kData.size()));
    kWav += "WAVEfmt ";
    // Size of the fmt chunk body that follows: format, channels, rate, byte rate, block align and
    // bits, 16 bytes in all.
    PutU32(kWav, 16);
    PutU16(kWav, 1);  // PCM
    PutU16(kWav, 1);  // mono
    PutU32(kWav, uiRate);
    // Byte rate: 2 bytes per mono 16-bit frame, so 22050 Hz gives 44100.
    PutU32(kWav, uiRate * 2);
    PutU16(kWav, 2);
    PutU16(kWav, 16);
    kWav += "data";
    PutU32(kWav, static_cast<uint32_t>(kData.size()));
    return kWav + kData;
}

namespace {

std::string WavBytes(const DemoSound& rkSound) {
    // For a LOOP this is the number of samples in one cycle, by integer division (22050 / 63 =
    // 350). Other shapes use 1, so the rounding below changes nothing for them.
    const int iPeriod = rkSound.m_eShape == LOOP ? static_cast<int>(kWavRate / rkSound.m_fFrom) : 1;
    // Multiplying before dividing keeps the milliseconds exact, and the length is then cut down to
    // whole periods. Engine idle: 22050 * 500 / 1000 = 11025, and 11025 / 350 * 350 = 10850.
    // menu_confirm: 3307 frames.
    const int iFrames = kWavRate * rkSound.m_iMilliseconds / 1000 / iPeriod * iPeriod;
    const int iFade = rkSound.m_eShape == LOOP ? 0 : kWavRate / 100;  // 10 ms in and out, so that the sound does not click
    std::vector<int16_t> kSamples;
    kSamples.reserve(static_cast<size_t>(iFrames));
    double dPhase = 0.0;
    // The seed only matters for NOISE, and each noise stem has its own m_fFrom, so each burst gets
    // its own fixed sequence.
    uint32_t uiNoise = 0x9E3779B9u * static_cast<uint32_t>(rkSound.m_fFrom);
    const double dPi = 3.14159265358979323846;
    for (int i = 0; i < iFrames; ++i) {
        // Progress from 0 towards 1 through the sound. Only the sweep uses it.
        const double dT = static_cast<double>(i) / iFrames;
        double dValue;
        if (rkSound.m_eShape == LOOP) {
            // The angle is taken from i % iPeriod, so every cycle holds the same samples and the
            // last sample leads straight into the first when the sound repeats.
            const double dAngle = 2.0 * dPi * (i % iPeriod) / iPeriod;
            // The overtone weights add up to 1, so the sum stays within ±1.
            dValue = 0.6 * std::sin(dAngle) + 0.3 * std::sin(2.0 * dAngle) + 0.1 * std::sin(3.0 * dAngle);
        } else if (rkSound.m_eShape == NOISE) {
            // A linear congruential step, so the noise is the same on every run.
            uiNoise = uiNoise * 1664525u + 1013904223u;
            // The top 16 bits are mapped to [-1, 1).
            dValue = static_cast<double>(uiNoise >> 16) / 32768.0 - 1.0;
        } else {
            const double dHz = rkSound.m_fFrom + (rkSound.m_fTo - rkSound.m_fFrom) * dT;
            // Phase is accumulated sample by sample rather than computed as sin(2πft), so the
            // sweep's changing frequency never makes the waveform jump.
            dPhase += 2.0 * dPi * dHz / kWavRate;
            dValue = std::sin(dPhase);
        }
        // Half scale keeps the peaks near ±16384.
        double dGain = 0.5;
        // With a 10 ms fade (220 frames), the gain ramps up from 0 at i = 0 and down to 0 at the
        // last frame. For a LOOP iFade is 0, so neither test is true and there is no division by
        // zero.
        if (i < iFade) dGain *= static_cast<double>(i) / iFade;
        if (iFrames - 1 - i < iFade) dGain *= static_cast<double>(iFrames - 1 - i) / iFade;
        // |dValue * dGain| is at most 0.5, so the rounded value always fits in int16_t.
        kSamples.push_back(static_cast<int16_t>(std::lround(dValue * dGain * 32767.0)));
    }
    return MonoPcm16Wav(kWavRate, kSamples);
}

std::string GroupsIniText() {
    const std::vector<std::string>& rkGroups = DemoSoundGroups();
    // The names come before "Count": group i is the i-th entry of the section.
    std::string kText = "[SndGroups]\r\n";
    for (size_t i = 0; i < rkGroups.size(); ++i) kText += "Group" + std::to_string(i) + "=" + rkGroups[i] + "\r\n";
    // Count comes from the vector's size, so adding a group to DemoSoundGroups renumbers nothing.
    kText += "Count=" + std::to_string(rkGroups.size()) + "\r\n";
    // Both sections give every group the value 1.0.
    for (const char* pcSection : {"SndGroupVolumes", "SndGroupPitch"}) {
        kText += std::string("\r\n[") + pcSection + "]\r\n";
        for (const std::string& rkGroup : rkGroups) kText += rkGroup + "=1.000000\r\n";
    }
    return kText;
}

std::string ListIniText(const std::vector<const DemoSoundType*>& kTypes, const char* pcVolume) {
    // Sections are numbered by position within this list only, so each list file starts again at
    // SndType0.
    std::string kText = "[SndTypeGeneral]\r\nNrSndTypes=" + std::to_string(kTypes.size()) + "\r\n";
    for (size_t i = 0; i < kTypes.size(); ++i) {
        const DemoSoundType& rkType = *kTypes[i];
        // Streamed types (the music) are not preloaded when their type is created. All other types
        // are.
        const bool bStreamed = std::string(rkType.m_pcPlayback) == "STREAMED";
        char acText[768];
        std::snprintf(acText, sizeof acText,
                      "\r\n[SndType%zu]\r\nName=%s\r\nFileName=%s\r\nPreloadOnSndTypeCreate=%d\r\n"
                      "UnloadOnSndSourceDestroy=0\r\nVolume=%s\r\nReverb=0.000000\r\nSndGroups=%s\r\n"
                      "Priority=%d\r\nPlaybackType=%s\r\nMinRange=10.000000\r\nMaxRange=200.000000\r\n",
                      i, rkType.m_pcName, rkType.m_pcStem, bStreamed ? 0 : 1, pcVolume, rkType.m_pcGroups, rkType.m_iPriority,
                      rkType.m_pcPlayback);
        kText += acText;
    }
    return kText;
}

}  // namespace

// Group<i> in the group file follows this order, so reordering the groups changes their indices.
const std::vector<std::string>& DemoSoundGroups() {
    static const std::vector<std::string> kGroups = {"SFX",   "MUSIC",  "WIND",   "GAMESOUND",
                                                     "TURBO", "VOICES", "GAMEFX", "MUSIC_FADE"};
    return kGroups;
}

const std::vector<std::string>& DemoSoundLists() {
    static const std::vector<std::string> kLists = {"SoundMenu.ini", "SoundEffects.ini", "SoundMusic.ini"};
    return kLists;
}

// m_pcGroups holds comma-separated group names. A name may occur in two lists ("Start"), because
// each list is a separate file.
const std::vector<DemoSoundType>& DemoSoundTypes() {
    static const std::vector<DemoSoundType> kTypes = {
        {"SoundMenu.ini", "Confirm", "menu_confirm", "SFX", "NORMAL", 3},
        {"SoundMenu.ini", "Cancel", "menu_cancel", "SFX", "NORMAL", 3},
        {"SoundMenu.ini", "Denied", "menu_denied", "SFX", "NORMAL", 3},
        {"SoundMenu.ini", "Selection", "menu_selection", "SFX", "NORMAL", 3},
        {"SoundMenu.ini", "Focus", "menu_focus", "SFX", "NORMAL", 3},
        {"SoundMenu.ini", "CHEATER", "menu_cheater", "SFX", "NORMAL", 3},
        {"SoundMenu.ini", "Start", "menu_start", "SFX", "NORMAL", 3},
        {"SoundEffects.ini", "CountDownShort", "race_countdown_short", "GAMEFX", "NORMAL", 5},
        {"SoundEffects.ini", "CountDownLong", "race_countdown_long", "GAMEFX", "NORMAL", 5},
        {"SoundEffects.ini", "Start", "race_start", "GAMEFX", "NORMAL", 5},
        {"SoundEffects.ini", "OUTRO", "race_outro", "GAMEFX,VOICES", "NORMAL", 5},
        {"SoundEffects.ini", "Crash", "race_crash", "GAMESOUND", "NORMAL", 4},
        {"SoundEffects.ini", "Wind", "race_wind", "WIND", "NORMAL", 2},
        {"SoundEffects.ini", kEngineIdleType, kEngineIdleStem, "GAMESOUND", "NORMAL", 4},
        {"SoundEffects.ini", kEngineHighType, kEngineHighStem, "GAMESOUND", "NORMAL", 4},
        {"SoundEffects.ini", kCarImpactSounds[0], "car_impact_soft", "GAMESOUND", "NORMAL", 4},
        {"SoundEffects.ini", kCarImpactSounds[1], "car_impact_hard", "GAMESOUND", "NORMAL", 4},
        {"SoundEffects.ini", kCarSlideSound, "car_slide", "GAMESOUND", "NORMAL", 3},
        {"SoundEffects.ini", kCarDustSound, "car_dust", "GAMESOUND", "NORMAL", 2},
        {"SoundEffects.ini", kCarWaterSound, "car_water", "GAMESOUND", "NORMAL", 2},
        {"SoundEffects.ini", kCarSkidSound, "car_skid", "GAMESOUND", "NORMAL", 3},
        {"SoundEffects.ini", kCarHornSound, "car_horn", "GAMESOUND", "NORMAL", 3},
        {"SoundEffects.ini", kCarFireSound, "car_fire", "GAMESOUND", "NORMAL", 3},
        {"SoundEffects.ini", kCarTurboSounds[0], "car_turbo_ignite", "TURBO", "NORMAL", 3},
        {"SoundEffects.ini", kCarTurboSounds[1], "car_turbo_stream", "TURBO", "NORMAL", 3},
        {"SoundEffects.ini", kDemoTrafficSound, kDemoTrafficSoundStem, "GAMESOUND", "NORMAL", 2},
        {"SoundEffects.ini", kSignHumSound, kSignHumStem, "GAMESOUND", "NORMAL", 2},
        {"SoundMusic.ini", "menutrack", "music_menu", "MUSIC,MUSIC_FADE", "STREAMED", 1},
        {"SoundMusic.ini", "RADIO", "music_radio", "MUSIC,MUSIC_FADE", "STREAMED", 1},
    };
    return kTypes;
}

// A linear search that returns the first entry whose stem matches.
std::string DemoWavBytes(const std::string& kStem) {
    for (const DemoSound& rkSound : kSounds) {
        if (kStem == rkSound.m_pcStem) return WavBytes(rkSound);
    }
    return std::string();
}

bool WriteSoundData(const std::string& kRoot) {
    const std::string kFolder = std::string("data/") + kSoundFolder + "/";
    bool bAll = WriteFile(kRoot, kFolder + kSoundGroupsFile, GroupsIniText());
    for (const std::string& rkList : DemoSoundLists()) {
        std::vector<const DemoSoundType*> kTypes;
        for (const DemoSoundType& rkType : DemoSoundTypes()) {
            if (rkList == rkType.m_pcList) kTypes.push_back(&rkType);
        }
        // The write comes before && bAll, so a failure earlier still lets this file be written.
        bAll = WriteFile(kRoot, kFolder + rkList, ListIniText(kTypes, "1.000000")) && bAll;
    }
    for (const DemoSoundType& rkType : DemoSoundTypes()) {
        const std::string kBytes = DemoWavBytes(rkType.m_pcStem);
        // An empty result, from a stem missing in kSounds, skips the write and marks the run as
        // failed.
        bAll = !kBytes.empty() && WriteFile(kRoot, kFolder + rkType.m_pcStem + ".wav", kBytes) && bAll;
    }
    return bAll;
}

// Uses the same types in the same order as SoundEffects.ini and differs only in volume, so the
// section numbers match the regular list.
std::string MuteEffectsIniText() {
    std::vector<const DemoSoundType*> kTypes;
    for (const DemoSoundType& rkType : DemoSoundTypes()) {
        if (std::string(rkType.m_pcList) == "SoundEffects.ini") kTypes.push_back(&rkType);
    }
    return ListIniText(kTypes, "0.000000");
}

std::vector<std::pair<std::string, std::string>> CarSoundFiles() {
    // The impact thresholds are the section's first entries in file order: its count comes after
    // them.
    char acDamage[512];
    // One impact threshold at 5000. [Default] maps impact 0 to the soft sound and impact 1 to the
    // hard one, and names the slide sound.
    std::snprintf(acDamage, sizeof acDamage,
                  "[General]\r\nSlideMaximumTreshold=0.2\r\nMinimalTimeTreshold=0.5\r\n"
                  "[DiscreteImpactTresholds]\r\n0=5000\r\nCOUNT=1\r\n"
                  "[Default]\r\nCOUNT=2\r\n0=%s\r\n1=%s\r\nSlide=%s\r\n[Materials]\r\nCOUNT=0\r\n",
                  kCarImpactSounds[0], kCarImpactSounds[1], kCarSlideSound);
    // The settings file turns on each sound part and names the file that configures it.
    const std::string kSettings = std::string("[General]\r\n") +
        "DamageSoundEnabled=1\r\nDamageSettings=" + kCarDamageSettingsFile + "\r\n" +
        "ParticleSoundEnabled=1\r\nParticlesSettings=" + kCarParticlesSettingsFile + "\r\n" +
        "UseNewCarEngineModel=1\r\nEngineSoundEnabled=1\r\nEngineSettings=DefCarSound.ini\r\n" +
        "SkidSoundEnabled=1\r\nSkidSettings=" + kCarSkidSettingsFile + "\r\n" +
        "HornSoundEnabled=1\r\nHornSettings=" + kCarHornSettingsFile + "\r\n" +
        "EngineOnFireSoundEnabled=1\r\nEngineOnFireSettings=" + kCarFireSettingsFile + "\r\n" +
        "TurboSoundEnabled=1\r\nTurboSettings=" + kCarTurboSettingsFile + "\r\n";
    // The first pair is the settings file that names the files in the other pairs.
    return {
        {kCarAudibleIni, kSettings},
        {kCarDamageSettingsFile, acDamage},
        {kCarParticlesSettingsFile,
         std::string("[General]\r\nDust=") + kCarDustSound + "\r\nWater=" + kCarWaterSound + "\r\n"},
        {kCarSkidSettingsFile, std::string("[General]\r\nSkidTreshold=0.2\r\n[SkidSettings]\r\nSkidMinVolume=20\r\n") +
                                   "SkidMaxVolume=100\r\nSkidMinPitch=80\r\nSkidMaxPitch=120\r\n[SkidSounds]\r\nSkidding=" +
                                   kCarSkidSound + "\r\n"},
        {kCarHornSettingsFile, std::string("[HornSound]\r\nHorn=") + kCarHornSound + "\r\n"},
        {kCarFireSettingsFile, std::string("[EngineOnFireSteps]\r\nCOUNT=1\r\n0=Burning\r\n[Burning]\r\nSound=") +
                                   kCarFireSound + "\r\nVolume=100.0\r\nMinimalDamage=0.8\r\n"},
        {kCarTurboSettingsFile, std::string("[Sounds]\r\nIgniting=") + kCarTurboSounds[0] + "\r\nStreaming=" +
                                    kCarTurboSounds[1] + "\r\n"},
    };
}

bool WriteCarSoundData(const std::string& kRoot) {
    const std::string kFolder = std::string("data/") + kSoundFolder + "/";
    bool bAll = WriteFile(kRoot, kFolder + kMuteEffectsFile, MuteEffectsIniText());
    // Every file is attempted, and bAll stays true only if all of them are written.
    for (const auto& [kName, kText] : CarSoundFiles()) bAll = WriteFile(kRoot, kFolder + kName, kText) && bAll;
    return bAll;
}

}  // namespace PelvorDemoData
