/*
 * Builds the text of the engine-sound INI from a fixed table of layers and writes it into the
 * sound folder below the data folder. The text starts with a general section: one gear over
 * kEngineSoundMinSpeed to kEngineSoundMaxSpeed, and the number of layers. Each layer then gets a
 * section that names its sound type for both PCM and VAG, and a "_Gear0" section with its four
 * curves. Only each curve's X list is counted for the point count.
 */
#include "tools/demodata/PelvorDemoEngineSound.h"

#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoSound.h"

namespace PelvorDemoData {

namespace {

// A curve as two comma-separated lists, X and Y, copied into the INI as written.
struct DemoCurve {
    const char* m_pcX;
    const char* m_pcY;
};

struct DemoLayer {
    const char* m_pcType;
    // VolumeUp, VolumeDown, PitchUp, PitchDown: percent of the gear's range to percent.
    DemoCurve m_akCurves[4];
};

// Same order as m_akCurves; the INI key names are built from these.
constexpr const char* kCurveNames[4] = {"VolumeUp", "VolumeDown", "PitchUp", "PitchDown"};

// Letting go of the throttle makes the engine quieter and a little lower than when accelerating.
constexpr DemoLayer kLayers[] = {
    {kEngineIdleType, {{"0,40,100", "90,60,20"}, {"0,50,100", "80,40,10"}, {"0,100", "0,120"}, {"0,100", "-10,100"}}},
    {kEngineHighType, {{"0,40,100", "0,30,100"}, {"0,50,100", "0,20,60"}, {"0,100", "-30,60"}, {"0,100", "-40,40"}}},
};

// Commas plus one: "0,40,100" gives 3, and an empty string still gives 1.
int ItemCount(const char* pcList) {
    int iCount = 1;
    for (const char* p = pcList; *p; ++p) iCount += *p == ',';
    return iCount;
}

}  // namespace

std::string EngineSoundIniText() {
    // Follows the table's length, so a new row in kLayers adds a layer and raises NrLayers with
    // it.
    const int iLayers = static_cast<int>(sizeof kLayers / sizeof kLayers[0]);
    std::string kText = "[general]\r\nNrGears=1\r\nMinRPMRanges=" + std::to_string(kEngineSoundMinSpeed) +
                        "\r\nMaxRPMRanges=" + std::to_string(kEngineSoundMaxSpeed) + "\r\nNrLayers=" + std::to_string(iLayers) + "\r\n";
    for (int i = 0; i < iLayers; ++i) {
        const DemoLayer& rkLayer = kLayers[i];
        // Layers are named Layer0, Layer1 and so on, in table order.
        const std::string kLayer = "Layer" + std::to_string(i);
        kText += "\r\n[" + kLayer + "]\r\nSoundNamePCM=" + rkLayer.m_pcType + "\r\nSoundNameVAG=" + rkLayer.m_pcType + "\r\nEnabled=1\r\n";
        kText += "\r\n[" + kLayer + "_Gear0]\r\n";
        for (int c = 0; c < 4; ++c) {
            const DemoCurve& rkCurve = rkLayer.m_akCurves[c];
            const std::string kName = kCurveNames[c];
            // For VolumeUp with X "0,40,100" this writes NrVolumeUpCtrlPoints=3, then both lists
            // unchanged.
            kText += "Nr" + kName + "CtrlPoints=" + std::to_string(ItemCount(rkCurve.m_pcX)) + "\r\nX" + kName + "CtrlPoints=" +
                     rkCurve.m_pcX + "\r\nY" + kName + "CtrlPoints=" + rkCurve.m_pcY + "\r\n";
        }
    }
    return kText;
}

bool WriteEngineSoundData(const std::string& kRoot) {
    return WriteFile(kRoot, std::string("data/") + kSoundFolder + "/" + kEngineSoundFile, EngineSoundIniText());
}

}  // namespace PelvorDemoData
