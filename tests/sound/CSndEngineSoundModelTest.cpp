// The engine-sound model: its curves, the engine speed's percentage of a gear's range, the
// engine-sound file's faults, reloads, and a layer heard rising on OpenAL's loopback device.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "platform/miles/MilesALBackend.h"
#include "sound/CSndControlCurve.h"
#include "sound/CSndEngineSoundLayer.h"
#include "sound/CSndEngineSoundModel.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/sound/SndDataTest.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoSound.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has the count; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace CSndEngineSoundModelTestFile {

namespace {

using Log = std::vector<std::string>;
using Points = std::vector<std::pair<int, int>>;

// Each case builds a fresh curve from its points and reads one value. The expected values show
// interpolation between neighbouring points, extension along the first or last segment outside
// them, truncation toward zero, and a result held to int's range. For example, (0,10)-(3,0) at x 1
// is 10 - 10/3 = 6.67, kept as 6. And (0,0)-(50,80) at x 100 continues the slope 80/50 to 160.
TEST(CSndControlCurve, FollowsItsSegmentsAndExtendsAlongTheEndSegments) {
    struct Case {
        const char* pcName;
        Points kPoints;
        int iX;
        int iValue;
    };
    // Fewer than two points give 0 at any x, as the "no points" and "one point" cases show. "below
    // the first point" runs (20,40)-(60,80) back to x 0: 40 - 20 = 20.
    const Case akCases[] = {
        {"inside a rising segment", {{0, 20}, {100, 100}}, 50, 60},
        {"negative values", {{0, -20}, {100, 40}}, 50, 10},
        {"no points", {}, 50, 0},
        {"one point", {{50, 70}}, 50, 0},
        {"above the last point", {{0, 0}, {50, 80}}, 100, 160},
        {"below the first point", {{20, 40}, {60, 80}}, 0, 20},
        {"in the second of three segments", {{0, 0}, {10, 100}, {20, 0}, {30, 50}}, 15, 50},
        {"exactly on an inner point", {{0, 0}, {10, 100}, {20, 0}}, 10, 100},
        {"a falling segment truncates toward zero", {{0, 10}, {3, 0}}, 1, 6},
        {"a negative value truncates toward zero", {{0, 0}, {3, -10}}, 1, -3},
        // Two points at one x: the value of the point being extended, not a division by zero.
        {"below two points at one x", {{10, 30}, {10, 90}}, 0, 30},
        {"above two points at one x", {{0, 0}, {10, 30}, {10, 90}}, 50, 90},
        {"beyond int", {{0, 0}, {1, INT_MAX}}, 1000, INT_MAX},
        {"below int", {{0, 0}, {1, INT_MIN}}, 1000, INT_MIN},
    };
    for (const Case& rkCase : akCases) {
        // SCOPED_TRACE puts the case's name on any failure inside this iteration.
        SCOPED_TRACE(rkCase.pcName);
        CSndControlCurve kCurve;
        // ASSERT_TRUE stops the test if AddPoint refuses any point, including a second point at an
        // x already present.
        for (const auto& [iX, iY] : rkCase.kPoints) ASSERT_TRUE(kCurve.AddPoint(iX, iY));
        EXPECT_EQ(kCurve.GetValue(rkCase.iX), rkCase.iValue);
    }
}

// An engine-sound file as ordered sections of ordered keys, so that a test can take a part away.
struct EngineIni {
    using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;
    // Sections and their keys keep the order they were added in, and Text writes them in that
    // order.
    std::vector<Section> m_kSections;

    // The pointer points into m_kSections, so adding or removing a section makes it invalid; it is
    // null when no section has that name.
    Section* Find(const std::string& kName) {
        for (Section& rkSection : m_kSections)
            if (rkSection.first == kName) return &rkSection;
        return nullptr;
    }
    // Only keys already present change, every entry with that name; no key is added. The section
    // must exist, since Find's result is dereferenced unchecked.
    void Set(const std::string& kSection, const std::string& kKey, const std::string& kValue) {
        for (auto& rkEntry : Find(kSection)->second)
            if (rkEntry.first == kKey) rkEntry.second = kValue;
    }
    // Erase-remove drops every entry with that key; the other keys keep their order. The section
    // must exist.
    void RemoveKey(const std::string& kSection, const std::string& kKey) {
        auto& rkEntries = Find(kSection)->second;
        rkEntries.erase(std::remove_if(rkEntries.begin(), rkEntries.end(), [&](const auto& e) { return e.first == kKey; }),
                        rkEntries.end());
    }
    // Drops every section of that name and leaves the rest in order; a name not present changes
    // nothing.
    void RemoveSection(const std::string& kName) {
        m_kSections.erase(std::remove_if(m_kSections.begin(), m_kSections.end(), [&](const Section& s) { return s.first == kName; }),
                          m_kSections.end());
    }
    // Each section becomes a "[name]" line followed by its "key=value" lines, each ended by CR LF.
    std::string Text() const {
        std::string kText;
        for (const Section& rkSection : m_kSections) {
            kText += "[" + rkSection.first + "]\r\n";
            for (const auto& [kKey, kValue] : rkSection.second) kText += kKey + "=" + kValue + "\r\n";
        }
        return kText;
    }
};

// Joins the values with commas and no trailing comma: {0, 100} gives "0,100", and an empty list
// gives "".
std::string List(const std::vector<int>& kValues) {
    std::string kText;
    for (size_t i = 0; i < kValues.size(); ++i) kText += (i ? "," : "") + std::to_string(kValues[i]);
    return kText;
}

// Curves of one layer in one gear: VolumeUp, VolumeDown, PitchUp, PitchDown.
struct GearCurves {
    // Indexed in the order of CSndEngineGearSettings::GetCurveName, which StandardIni uses to name
    // each curve's keys.
    Points m_akCurves[4];
};

// The standard file of the tests: two gears (1000..6000 and 2000..4000) and layers "Idle" and
// "High"; each layer's curves are the same in both gears unless a test changes them. Idle's
// VolumeUp maps the percentage to itself, so its volume shows the percentage.
EngineIni StandardIni(int iLayers = 2) {
    // Names exist for at most three layers, so iLayers must be between 0 and 3.
    const char* apcNames[] = {"Idle", "High", "Top"};
    // One-point curves such as Idle's VolumeDown {0,50} give 0 wherever they are read, as the
    // curve test shows. Top's curves are flat: volume 100 and pitch 0.
    const GearCurves akLayers[] = {
        {{{{0, 0}, {100, 100}}, {{0, 50}}, {{0, -20}, {100, 40}}, {{0, 0}}}},
        {{{{0, 20}, {100, 100}}, {{0, 10}, {100, 30}}, {{0, 0}, {50, 80}}, {{0, -50}, {100, -10}}}},
        {{{{0, 100}, {1, 100}}, {{0, 100}, {1, 100}}, {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}}},
    };
    EngineIni kIni;
    // The general section comes first. NrLayers follows the argument, so StandardIni(3) also
    // writes a third layer's sections.
    kIni.m_kSections.push_back({"general", {{"NrGears", "2"}, {"MinRPMRanges", "1000,2000"}, {"MaxRPMRanges", "6000,4000"},
                                            {"NrLayers", std::to_string(iLayers)}}});
    for (int i = 0; i < iLayers; ++i) {
        // Each layer's VAG name is the sound type its source is made from; the PCM name is the
        // same with "PCM" appended.
        kIni.m_kSections.push_back({"Layer" + std::to_string(i),
                                    {{"SoundNamePCM", std::string(apcNames[i]) + "PCM"}, {"SoundNameVAG", apcNames[i]}, {"Enabled", "1"}}});
        for (int g = 0; g < 2; ++g) {
            // Gear sections are named "Layer<i>_Gear<g>", and both gears get copies of the same
            // curves.
            EngineIni::Section kGear{"Layer" + std::to_string(i) + "_Gear" + std::to_string(g), {}};
            for (int c = 0; c < 4; ++c) {
                const char* pcCurve = CSndEngineGearSettings::GetCurveName(c);
                std::vector<int> kX, kY;
                for (const auto& [iX, iY] : akLayers[i].m_akCurves[c]) kX.push_back(iX), kY.push_back(iY);
                // Three keys per curve: the count, the X list and the Y list. That makes twelve
                // per gear section, e.g. NrVolumeUpCtrlPoints=2, XVolumeUpCtrlPoints=0,100,
                // YVolumeUpCtrlPoints=0,100.
                kGear.second.push_back({std::string("Nr") + pcCurve + "CtrlPoints", std::to_string(kX.size())});
                kGear.second.push_back({std::string("X") + pcCurve + "CtrlPoints", List(kX)});
                kGear.second.push_back({std::string("Y") + pcCurve + "CtrlPoints", List(kY)});
            }
            kIni.m_kSections.push_back(kGear);
        }
    }
    return kIni;
}

// Each test writes its engine file into the game folder through IniDiskTest. It reads what the
// model did to its sources from the recording engine's log.
class SndEngineSoundModelTest : public IniDiskTest {
protected:
    static constexpr const char* kFile = "engine.ini";

    // The model is given only kFile; the file itself is placed under the game folder.
    void Write(const EngineIni& kIni) { Put(game + "/" + kFile, kIni.Text()); }
    // The log since the last call.
    Log Take() {
        // A moved-from vector is valid but unspecified, so it is cleared before the next calls
        // append to it.
        Log kLog = std::move(m_kEngine.m_kLog);
        m_kEngine.m_kLog.clear();
        return kLog;
    }
    // A 2D model of the standard file, loaded and started; the log is taken.
    void LoadStarted(CSndEngineSoundModel& rkModel, const EngineIni& kIni = StandardIni()) {
        Write(kIni);
        // The second argument asks for a 2D model and the third is the listener index. On failure,
        // the model's last error text is printed.
        ASSERT_TRUE(rkModel.Load(kFile, true, 0)) << CSndEngineSoundModel::GetLastError().GetText();
        rkModel.Start();
        // Drops the creation and start entries, so a test sees only what follows.
        Take();
    }

    // Records every call made on a source as a text line, such as "Idle volume 0.5".
    RecordingSndEngine m_kEngine;
};

}  // namespace

TEST_F(SndEngineSoundModelTest, LoadMakesOneSourcePerLayerAndStartPlaysThemSilently) {
    Write(StandardIni());
    CSndEngineSoundModel kModel;
    ASSERT_TRUE(kModel.Load(kFile, true, 0));
    EXPECT_TRUE(kModel.IsLoaded());
    // Sources are made in layer order, one per layer, from each layer's SoundNameVAG, not its PCM
    // name.
    EXPECT_EQ(Take(), (Log{"create Idle 2D", "create High 2D"})) << "sound types by \"SoundNameVAG\"";
    ASSERT_EQ(kModel.GetLayerCount(), 2);
    EXPECT_EQ(kModel.GetLayer(1)->m_kSoundNamePCM, "HighPCM");
    EXPECT_EQ(kModel.GetLayer(1)->GetGearCount(), 2);
    // Two points, as both volume curves of the High layer in the standard file have.
    EXPECT_EQ(kModel.GetLayer(1)->GetGearSettings(0)->GetVolumeCurve(false).GetPointCount(), 2);

    kModel.Start();
    // Start sets each source's volume to 0 before starting its loop, so nothing is heard until the
    // first Update.
    EXPECT_EQ(Take(), (Log{"Idle volume 0", "Idle play loop", "High volume 0", "High play loop"}));

    // Every key was there: the cached file gained none and is not saved.
    CVeskIniFile* pkCached = Cache()->GetFile(kFile);
    int iEntries = 0;
    for (int i = 0; i < pkCached->GetSectionCount(); ++i) iEntries += pkCached->GetSection(i)->GetEntryCount();
    // 4 general keys, plus for each of 2 layers 3 layer keys and 12 keys in each of 2 gear
    // sections: 4 + 2 * (3 + 24) = 58.
    EXPECT_EQ(iEntries, 4 + 2 * (3 + 2 * 12));
}

TEST_F(SndEngineSoundModelTest, TheUpFlagPicksTheCurveSetThatSetsVolumeAndPitch) {
    CSndEngineSoundModel kModel;
    LoadStarted(kModel);
    // 3500 is 50 % of gear 0.
    kModel.Update(0, 3500, true);
    // With up true, each layer reads its VolumeUp and PitchUp curves at 50 %. Idle's VolumeUp
    // gives 50, so volume 0.5, and its PitchUp (0,-20)-(100,40) gives 10, so pitch 1 + 10/100 =
    // 1.1. High's give 60 and 80, so 0.6 and 1.8.
    EXPECT_EQ(Take(), (Log{"Idle volume 0.5", "Idle pitch 1.1", "High volume 0.6", "High pitch 1.8"}));
    // With up false the Down curves are read. High's VolumeDown (0,10)-(100,30) gives 20, so
    // volume 0.2, and its PitchDown (0,-50)-(100,-10) gives -30, so pitch 0.7.
    kModel.Update(0, 3500, false);
    EXPECT_EQ(Take(), (Log{"Idle volume 0", "Idle pitch 1", "High volume 0.2", "High pitch 0.7"}))
        << "one-point curves give 0: volume 0, pitch 1";

    // The factors are the source's own: the master volume still applies.
    m_kEngine.SetMasterVolume(0.5f);
    kModel.Update(0, 3500, true);
    // The effective volume is the master volume times the source's: 0.5 x 0.6 = 0.3. Pitch is not
    // scaled.
    EXPECT_FLOAT_EQ(m_kEngine.FindSource("High")->GetEffectiveVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m_kEngine.FindSource("High")->GetEffectivePitch(), 1.8f);
}

TEST_F(SndEngineSoundModelTest, EngineSpeedBecomesAPercentageOfTheGearsRange) {
    // One layer, so each Update logs Idle's volume first; gear 1 becomes the empty range
    // 3000..3000.
    EngineIni kIni = StandardIni(1);
    kIni.Set("general", "MinRPMRanges", "1000,3000");
    kIni.Set("general", "MaxRPMRanges", "6000,3000");
    CSndEngineSoundModel kModel;
    LoadStarted(kModel, kIni);
    struct Case {
        const char* pcName;
        int iGear;
        int iSpeed;
        int iPercent;
    };
    // The percentage is (speed - min) * 100 / (max - min), truncated and held to 0..100: 3549 in
    // gear 0 gives 2549 * 100 / 5000 = 50.98, so 50. In the empty range, a speed below min gives 0
    // and one at min gives 100. Gears below 0 use gear 0 and gears past the last use the last, so
    // 3500 in gear 7 lies above gear 1's 3000 and gives 100. The extremes of int give 100 and 0.
    const Case akCases[] = {
        {"middle", 0, 3500, 50},
        {"truncated", 0, 3549, 50},
        {"below the range", 0, 500, 0},
        {"above the range", 0, 7000, 100},
        {"a gear below 0 is gear 0", -3, 3500, 50},
        {"a gear past the last is the last", 7, 3500, 100},
        {"an empty range, below", 1, 2999, 0},
        {"an empty range, at it", 1, 3000, 100},
        {"a speed that would overflow", 0, INT_MAX, 100},
        {"a speed that would underflow", 0, INT_MIN, 0},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        kModel.Update(rkCase.iGear, rkCase.iSpeed, true);
        EXPECT_EQ(kModel.GetPreviousPercentage(), rkCase.iPercent);
        // Idle's VolumeUp maps the percentage to itself, so its first log line is the percentage
        // times 0.01, formatted as the recording source formats numbers.
        EXPECT_EQ(Take().front(), "Idle volume " + RecordingSndSource::Number(static_cast<float>(rkCase.iPercent) * 0.01f));
    }
}

TEST_F(SndEngineSoundModelTest, AFaultyFileFailsWithItsTextAndKeepsWhatWasReadBeforeIt) {
    struct Case {
        const char* pcName;
        std::function<void(EngineIni&)> fnDamage;
        const char* pcError;
        int iLayersWithSource;
    };
    // Each case damages one part of the standard file; the last number is how many layers got a
    // source before the fault. Lists are counted as split: "1000,2000," is three items, and
    // NrGears 0 fails on the mismatch. Words, NaN and values beyond int are refused as not whole
    // numbers. A count of two billion parses and fails only against what the file holds.
    const Case akCases[] = {
        {"no sections", [](EngineIni& r) { r.m_kSections.clear(); }, "Ini file engine.ini could not be found (or the file is empty)!", 0},
        {"no general", [](EngineIni& r) { r.RemoveSection("general"); }, "Could not find section general in file engine.ini", 0},
        {"no NrGears", [](EngineIni& r) { r.RemoveKey("general", "NrGears"); }, "Could not find setting NrGears in section general", 0},
        {"no MinRPMRanges", [](EngineIni& r) { r.RemoveKey("general", "MinRPMRanges"); }, "Could not find setting MinRPMRanges in section general", 0},
        {"no MaxRPMRanges", [](EngineIni& r) { r.RemoveKey("general", "MaxRPMRanges"); }, "Could not find setting MaxRPMRanges in section general", 0},
        {"no NrLayers", [](EngineIni& r) { r.RemoveKey("general", "NrLayers"); }, "Could not find setting NrLayers in section general", 0},
        {"min ranges short", [](EngineIni& r) { r.Set("general", "MinRPMRanges", "1000"); },
         "Number of minrpmrange settings (1) differ from nrGears (2)", 0},
        {"min ranges with a trailing comma", [](EngineIni& r) { r.Set("general", "MinRPMRanges", "1000,2000,"); },
         "Number of minrpmrange settings (3) differ from nrGears (2)", 0},
        {"max ranges long", [](EngineIni& r) { r.Set("general", "MaxRPMRanges", "6000,4000,5000"); },
         "Number of maxrpmrange settings (3) differ from nrGears (2)", 0},
        {"no gears at all", [](EngineIni& r) { r.Set("general", "NrGears", "0"); },
         "Number of minrpmrange settings (2) differ from nrGears (0)", 0},
        {"no second layer", [](EngineIni& r) { r.RemoveSection("Layer1"); }, "Could not find section Layer1 in file engine.ini", 1},
        {"no SoundNamePCM", [](EngineIni& r) { r.RemoveKey("Layer0", "SoundNamePCM"); }, "Could not find setting SoundNamePCM in section Layer0", 0},
        {"no SoundNameVAG", [](EngineIni& r) { r.RemoveKey("Layer1", "SoundNameVAG"); }, "Could not find setting SoundNameVAG in section Layer1", 1},
        {"no Enabled", [](EngineIni& r) { r.RemoveKey("Layer0", "Enabled"); }, "Could not find setting Enabled in section Layer0", 0},
        {"no second gear", [](EngineIni& r) { r.RemoveSection("Layer1_Gear1"); }, "Could not find section Layer1_Gear1 in file engine.ini", 1},
        {"no point count", [](EngineIni& r) { r.RemoveKey("Layer0_Gear1", "NrPitchDownCtrlPoints"); },
         "Could not find setting NrPitchDownCtrlPoints in section Layer0_Gear1", 0},
        {"no X points", [](EngineIni& r) { r.RemoveKey("Layer1_Gear0", "XVolumeUpCtrlPoints"); },
         "Could not find setting XVolumeUpCtrlPoints in section Layer1_Gear0", 1},
        {"no Y points", [](EngineIni& r) { r.RemoveKey("Layer1_Gear0", "YPitchUpCtrlPoints"); },
         "Could not find setting YPitchUpCtrlPoints in section Layer1_Gear0", 1},
        {"X points unlike their count", [](EngineIni& r) { r.Set("Layer0_Gear0", "XVolumeDownCtrlPoints", "0,50,100"); },
         "Number of XCtrl points (3) differ from needed ctrl points (1)", 0},
        {"Y points unlike their count", [](EngineIni& r) { r.Set("Layer1_Gear1", "YPitchUpCtrlPoints", "0,40,"); },
         "Number of YCtrl points (3) differ from needed ctrl points (2)", 1},
        // Numbers that are none, and counts far beyond what the file holds: a failure with its
        // text, before anything the count asks for is made.
        {"a gear count that is NaN", [](EngineIni& r) { r.Set("general", "NrGears", "nan"); },
         "Setting NrGears in section general is not a whole number (nan)", 0},
        {"a gear count beyond int", [](EngineIni& r) { r.Set("general", "NrGears", "99999999999"); },
         "Setting NrGears in section general is not a whole number (99999999999)", 0},
        {"a gear count of two billion", [](EngineIni& r) { r.Set("general", "NrGears", "2000000000"); },
         "Number of minrpmrange settings (2) differ from nrGears (2000000000)", 0},
        {"a speed that is a word", [](EngineIni& r) { r.Set("general", "MaxRPMRanges", "6000,fast"); },
         "Setting MaxRPMRanges in section general holds \"fast\", which is not a whole number", 0},
        {"a layer count that is a word", [](EngineIni& r) { r.Set("general", "NrLayers", "two"); },
         "Setting NrLayers in section general is not a whole number (two)", 0},
        {"a layer count of two billion", [](EngineIni& r) { r.Set("general", "NrLayers", "2000000000"); },
         "Could not find section Layer2 in file engine.ini", 2},
        {"a point count of two billion", [](EngineIni& r) { r.Set("Layer1_Gear0", "NrVolumeUpCtrlPoints", "2000000000"); },
         "Number of XCtrl points (2) differ from needed ctrl points (2000000000)", 1},
        {"a NaN point", [](EngineIni& r) { r.Set("Layer1_Gear0", "YVolumeUpCtrlPoints", "20,nan"); },
         "Setting YVolumeUpCtrlPoints in section Layer1_Gear0 holds \"nan\", which is not a whole number", 1},
        {"an empty point", [](EngineIni& r) { r.Set("Layer0_Gear1", "XPitchUpCtrlPoints", ",100"); },
         "Setting XPitchUpCtrlPoints in section Layer0_Gear1 holds \"\", which is not a whole number", 0},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        // Each case starts from a fresh disk and INI state, so the cache holds no copy of an
        // earlier case's file. The "file:" folder is then added again and must return 0.
        IniDiskTest::Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        EngineIni kIni = StandardIni();
        rkCase.fnDamage(kIni);
        Write(kIni);
        // Drops whatever the previous case left in the log.
        Take();
        {
            // The model lives only in this block, so it is destroyed before the next case restarts
            // the disk state.
            CSndEngineSoundModel kModel;
            EXPECT_FALSE(kModel.Load(kFile, true, 0));
            EXPECT_FALSE(kModel.IsLoaded());
            // GetLastError is static: it holds the text of the last failed load of any model.
            EXPECT_STREQ(CSndEngineSoundModel::GetLastError().GetText(), rkCase.pcError);
            int iSources = 0;
            // A layer gets its source only after its own section and all its gear sections are
            // read: a fault in Layer1_Gear1 leaves Layer0 with a source and Layer1 without. Layers
            // are read one at a time, so NrLayers of two billion stops at the absent Layer2 with
            // two sources.
            for (int i = 0; i < kModel.GetLayerCount(); ++i) iSources += kModel.GetLayer(i)->GetSource() != nullptr;
            EXPECT_EQ(iSources, rkCase.iLayersWithSource);
            // No more layers than the file describes before its fault.
            EXPECT_LE(kModel.GetLayerCount(), 3);
            // A model that never loaded does nothing.
            Take();
            // Start, Update and SetEnabled must log nothing after a failed first load.
            kModel.Start();
            kModel.Update(0, 3500, true);
            kModel.SetEnabled(false);
            EXPECT_EQ(Take(), Log{});
        }
    }

    CSndEngineSoundModel kMissing;
    // An absent file fails with the same text as an empty one, here for a 3D load.
    EXPECT_FALSE(kMissing.Load("nofile.ini", false, 0));
    EXPECT_STREQ(CSndEngineSoundModel::GetLastError().GetText(), "Ini file nofile.ini could not be found (or the file is empty)!");
}

// A damaged file is a player's or a modder's doing and the car goes on without its engine sound:
// every failed load, first or again, leaves one "Error.log" line naming the file and, where there
// is one, the section and key.
TEST_F(SndEngineSoundModelTest, EachFailedLoadWritesOneErrorLogLineNamingTheFile) {
    struct Case {
        const char* pcName;
        std::function<void(EngineIni&)> fnDamage;
        bool bReload;
        const char* pcLine;  // null: the load succeeds and writes nothing
    };
    const Case akCases[] = {
        {"a good file", [](EngineIni&) {}, false, nullptr},
        {"a good file again", [](EngineIni&) {}, true, nullptr},
        {"two billion gears", [](EngineIni& r) { r.Set("general", "NrGears", "2000000000"); }, false,
         "CSndEngineSoundModel: engine.ini: Number of minrpmrange settings (2) differ from nrGears (2000000000)"},
        {"minus one gear", [](EngineIni& r) { r.Set("general", "NrGears", "-1"); }, false,
         "CSndEngineSoundModel: engine.ini: Number of minrpmrange settings (2) differ from nrGears (-1)"},
        {"a layer count that is a word", [](EngineIni& r) { r.Set("general", "NrLayers", "two"); }, false,
         "CSndEngineSoundModel: engine.ini: Setting NrLayers in section general is not a whole number (two)"},
        {"a point that is a word", [](EngineIni& r) { r.Set("Layer1_Gear0", "YVolumeUpCtrlPoints", "20,loud"); }, false,
         "CSndEngineSoundModel: engine.ini: Setting YVolumeUpCtrlPoints in section Layer1_Gear0 holds \"loud\", which is not "
         "a whole number"},
        {"a missing key", [](EngineIni& r) { r.RemoveKey("Layer0", "Enabled"); }, false,
         "CSndEngineSoundModel: engine.ini: Could not find setting Enabled in section Layer0"},
        {"two billion gears on a reload", [](EngineIni& r) { r.Set("general", "NrGears", "2000000000"); }, true,
         "CSndEngineSoundModel: engine.ini: Number of minrpmrange settings (2) differ from nrGears (2000000000)"},
        {"a speed that is a word on a reload", [](EngineIni& r) { r.Set("general", "MinRPMRanges", "1000,idle"); }, true,
         "CSndEngineSoundModel: engine.ini: Setting MinRPMRanges in section general holds \"idle\", which is not a whole "
         "number"},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        TempDir kWork(true);
        // The log is reset before the model exists, so Error.log holds only what this case's loads
        // write.
        VeskLogResetForTests();
        CSndEngineSoundModel kModel;
        // For a reload, a good first load comes before the damaged one.
        if (rkCase.bReload) {
            Write(StandardIni());
            ASSERT_TRUE(kModel.Load(kFile, true, 0));
        }
        EngineIni kIni = StandardIni();
        rkCase.fnDamage(kIni);
        Write(kIni);
        const bool bLoaded = kModel.Load(kFile, true, 0);
        // The log is shut down before Error.log is read, then reset so the next case starts from a
        // fresh log.
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        EXPECT_EQ(bLoaded, rkCase.pcLine == nullptr);
        // A failed first load leaves the model unloaded; a failed reload keeps it loaded with what
        // it had.
        EXPECT_EQ(kModel.IsLoaded(), rkCase.pcLine == nullptr || rkCase.bReload) << "a failed reload stays loaded";
        // Exactly one line ended by a newline, prefixed with the class name and the file name; a
        // good load leaves Error.log empty.
        EXPECT_EQ(kLog, rkCase.pcLine ? std::string(rkCase.pcLine) + "\n" : std::string());
    }
}

TEST_F(SndEngineSoundModelTest, AReloadReadsTheFileAgainAndAppliesEnabledAtOnce) {
    CSndEngineSoundModel kModel;
    LoadStarted(kModel);

    // The cache's copy is dropped: the new text on disk is read, curves and ranges in place.
    EngineIni kIni = StandardIni();
    // Gear 0 now spans 0..6000, Layer1 is off, and Idle's PitchUp is flat at 0 in gear 0.
    kIni.Set("general", "MinRPMRanges", "0,2000");
    kIni.Set("Layer1", "Enabled", "0");
    kIni.Set("Layer0_Gear0", "YPitchUpCtrlPoints", "0,0");
    Write(kIni);
    // The same name is loaded again; the expected values show that the new text on disk was read.
    ASSERT_TRUE(kModel.Load(kFile, true, 0));
    EXPECT_EQ(Take(), Log{"High stop"}) << "a layer now disabled stops at once; no source is made";
    // 3000 of 0..6000 is 50 %: Idle's volume is 0.5 and, with the flat PitchUp, its pitch is 1 + 0
    // = 1.
    kModel.Update(0, 3000, true);
    EXPECT_EQ(Take(), (Log{"Idle volume 0.5", "Idle pitch 1"})) << "the disabled layer is left alone";
    kModel.SetEnabled(true);
    EXPECT_EQ(Take(), Log{}) << "a disabled layer does not resume";

    kIni.Set("Layer1", "Enabled", "1");
    Write(kIni);
    // Reloading with Layer1 enabled restarts it, because it had been started before it was
    // disabled.
    ASSERT_TRUE(kModel.Load(kFile, true, 0));
    EXPECT_EQ(Take(), (Log{"High volume 0", "High play loop"})) << "enabled again, it plays silently until the next update";

    // A file with more layers than the first load, or a faulty general section, changes nothing.
    for (const auto& [kIniText, pcError] : {std::pair(StandardIni(3).Text(), "Number of layers (3) differs from the first load (2)"),
                                            std::pair(std::string("[general]\r\nNrGears=3\r\nMinRPMRanges=1,2,3\r\nMaxRPMRanges=4,5\r\n"),
                                                      "Number of maxrpmrange settings (2) differ from nrGears (3)")}) {
        SCOPED_TRACE(pcError);
        // Writes raw text rather than an EngineIni, so the second file can hold a general section
        // alone.
        Put(game + "/" + kFile, kIniText);
        EXPECT_FALSE(kModel.Load(kFile, true, 0));
        EXPECT_STREQ(CSndEngineSoundModel::GetLastError().GetText(), pcError);
        EXPECT_TRUE(kModel.IsLoaded());
        EXPECT_EQ(kModel.GetLayerCount(), 2);
        EXPECT_EQ(kModel.GetGearCount(), 2);
        EXPECT_EQ(Take(), Log{}) << "no source is made";
        // The last good load's settings still apply. Gear 0 spans 0..6000, so 3000 is 50 %, and
        // High uses the standard curves again: 0.6 and 1.8.
        kModel.Update(0, 3000, true);
        EXPECT_EQ(Take(), (Log{"Idle volume 0.5", "Idle pitch 1", "High volume 0.6", "High pitch 1.8"}));
    }

    // A reload that fails part-way leaves layers with fewer gears than the model: they are passed
    // over in those gears rather than read past their end.
    EngineIni kThreeGears = StandardIni();
    // The general section now has three gears, the third spanning 0..100. No layer has a third
    // gear section, so the load fails at Layer0_Gear2 after the new ranges are applied.
    kThreeGears.Set("general", "NrGears", "3");
    kThreeGears.Set("general", "MinRPMRanges", "1000,2000,0");
    kThreeGears.Set("general", "MaxRPMRanges", "6000,4000,100");
    Write(kThreeGears);
    EXPECT_FALSE(kModel.Load(kFile, true, 0));
    EXPECT_STREQ(CSndEngineSoundModel::GetLastError().GetText(), "Could not find section Layer0_Gear2 in file engine.ini");
    Take();
    // 50 in gear 2's range 0..100 is 50 %. Idle's third gear has no points, so its curves give 0:
    // volume 0 and pitch 1. High has no third gear and logs nothing.
    kModel.Update(2, 50, true);
    EXPECT_EQ(Take(), (Log{"Idle volume 0", "Idle pitch 1"})) << "Idle's third gear was begun, empty";
    // Gear 1 spans 2000..4000, so 3000 is 50 %. Idle's gear 1 curves are the standard ones, giving
    // pitch 1.1.
    kModel.Update(1, 3000, true);
    EXPECT_EQ(Take(), (Log{"Idle volume 0.5", "Idle pitch 1.1", "High volume 0.6", "High pitch 1.8"}));
}

// Heap bytes the process holds: the sanitizer's own count where it stands in for malloc (its
// quarantine of freed blocks is not counted, so a reload's passing buffers leave no trace).
size_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Without the sanitizer, glibc's mallinfo2 reports the bytes in allocated blocks as uordblks.
    return mallinfo2().uordblks;
#endif
}

TEST_F(SndEngineSoundModelTest, ReloadsKeepTheMemoryOfOneLoad) {
    CSndEngineSoundModel kModel;
    LoadStarted(kModel);
    // Each reload is followed by an update, alternating gears 0 and 1, and the log is dropped so
    // it does not grow across reloads.
    const auto Reload = [&](int iTimes) {
        for (int i = 0; i < iTimes; ++i) {
            ASSERT_TRUE(kModel.Load(kFile, true, 0));
            kModel.Update(i % 2, 3000, true);
            Take();
        }
    };
    // A few first, so that caches that fill once (the folder look-ups, the INI cache's entry) are full.
    Reload(5);
    // Measured after the warm-up reloads, so the later reloads are compared with a steady state.
    const size_t uAfterFew = HeapBytesInUse();
    // 300 more reloads may leave at most 4096 bytes more in use than after the first five.
    Reload(300);
    // A load's own buffers come and go; what stays between loads must not grow with their number.
    EXPECT_LE(HeapBytesInUse(), uAfterFew + 4096) << "300 more reloads kept memory";
}

TEST_F(SndEngineSoundModelTest, SwitchingOffStopsEveryLayerAndOnResumesTheStartedOnes) {
    EngineIni kIni = StandardIni(3);
    // Top is disabled from the first load.
    kIni.Set("Layer2", "Enabled", "0");
    CSndEngineSoundModel kModel;
    Write(kIni);
    // Load alone plays nothing; SetEnabled(true) resumes only layers that Start has begun.
    ASSERT_TRUE(kModel.Load(kFile, true, 0));
    Take();
    kModel.SetEnabled(true);
    EXPECT_EQ(Take(), Log{}) << "nothing was started";
    // Start plays only the enabled layers, each at volume 0.
    kModel.Start();
    EXPECT_EQ(Take(), (Log{"Idle volume 0", "Idle play loop", "High volume 0", "High play loop"}));

    // Switching off stops all three sources, including the disabled Top's.
    kModel.SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"Idle stop", "High stop", "Top stop"}));
    // Switching on resumes Idle and High only, each silent until an update; Top stays off.
    kModel.SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"Idle volume 0", "Idle play loop", "High volume 0", "High play loop"}));
    // A second switch-on finds both layers playing and logs nothing.
    kModel.SetEnabled(true);
    EXPECT_EQ(Take(), Log{}) << "playing layers are left alone";

    // The disabled layer was marked started too: enabled by a reload, it plays.
    kIni.Set("Layer2", "Enabled", "1");
    Write(kIni);
    // Start marked Top as started though it was disabled, so enabling it by reload plays it at
    // once.
    ASSERT_TRUE(kModel.Load(kFile, true, 0));
    EXPECT_EQ(Take(), (Log{"Top volume 0", "Top play loop"}));
}

TEST_F(SndEngineSoundModelTest, A3DModelPlacesEveryLayerForItsListenerAndA2DModelIgnoresPlaces) {
    Write(StandardIni());
    const SgPoint3 kPlace(1, 2, 3);
    const SgPoint3 kSpeed(4, 5, 6);
    {
        CSndEngineSoundModel kFlat;
        // Before a load there are no sources to place, and nothing is logged.
        kFlat.SetPosition(kPlace);
        // In 2D the listener argument 2 is not used for the sources, and later position and
        // velocity calls are not passed on.
        EXPECT_TRUE(kFlat.Load(kFile, true, 2));
        EXPECT_TRUE(kFlat.Is2D());
        kFlat.SetPosition(kPlace);
        kFlat.SetVelocity(kSpeed);
        EXPECT_EQ(Take(), (Log{"create Idle 2D", "create High 2D"})) << "listener 0, and no placing";
    }
    Take();
    CSndEngineSoundModel kPlaced;
    kPlaced.SetPosition(kPlace);
    EXPECT_EQ(Take(), Log{}) << "not loaded";
    // In 3D with listener 2, each source is made for that listener. Position and velocity go to
    // every layer in layer order: all positions first, then all velocities, since they are
    // separate calls.
    ASSERT_TRUE(kPlaced.Load(kFile, false, 2));
    EXPECT_FALSE(kPlaced.Is2D());
    kPlaced.SetPosition(kPlace);
    kPlaced.SetVelocity(kSpeed);
    EXPECT_EQ(Take(), (Log{"create Idle 3D listener 2", "create High 3D listener 2", "Idle position 1 2 3", "High position 1 2 3",
                           "Idle velocity 4 5 6", "High velocity 4 5 6"}));
    EXPECT_EQ(m_kEngine.FindSource("High")->GetListener().GetIndex(), 2);
}

namespace {

// Sound output that failed to start: the engine hands out no sources.
class SndEngineSoundModelWithoutOutputTest : public IniDiskTest {
protected:
    // kOff makes the engine hand out no sources, so every layer's source is null.
    RecordingSndEngine m_kEngine{RecordingSndEngine::kOff};
};

}  // namespace

TEST_F(SndEngineSoundModelWithoutOutputTest, LayersWithoutASourceArePassedOver) {
    Put(game + "/engine.ini", StandardIni().Text());
    CSndEngineSoundModel kModel;
    ASSERT_TRUE(kModel.Load("engine.ini", false, 0));
    EXPECT_EQ(kModel.GetLayer(0)->GetSource(), nullptr);
    // Every call below must pass over the null sources.
    kModel.Start();
    kModel.Update(0, 3500, true);
    kModel.SetEnabled(false);
    kModel.SetEnabled(true);
    kModel.SetPosition(SgPoint3(1, 2, 3));
    kModel.SetVelocity(SgPoint3(1, 2, 3));
    ASSERT_TRUE(kModel.Load("engine.ini", false, 0));
    // Creation attempts are still logged: two from the first load, none from the reload.
    EXPECT_EQ(m_kEngine.m_kLog, (Log{"create Idle 3D", "create High 3D"}));
}

namespace {

// The program's engine over OpenAL's loopback device, in the engine's place, with one looping
// type "Engine": a 441 Hz sine of whole periods at 44,100 Hz.
class SndEngineSoundModelLoopbackTest : public SndDataTest {
protected:
    static constexpr uint32_t kRate = 44100;
    // 100 frames a period at 44,100 frames a second is 441 Hz.
    static constexpr uint32_t kPeriod = 100;

    // The base fixture's engine has its types unloaded, its sounds stopped and is destroyed before
    // the loopback backend is installed. A new engine is then made over the backend and registered
    // as CSndState's engine.
    void SetUp() override {
        SndDataTest::SetUp();
        m_upEngine->UnloadTypes();
        m_upEngine->StopAll();
        m_upEngine.reset();
        m_kBackend.UseLoopback(true);
        MilesInstallBackend(&m_kBackend);
        m_upEngine = std::make_unique<CSndEnginePC>();
        ASSERT_TRUE(m_upEngine->Initialize(2, kBudget, false));
        CSndState::Get().m_pkEngine = m_upEngine.get();

        // 100 whole periods, 10,000 frames, so the looped sample joins without a step.
        std::vector<int16_t> kSamples(kPeriod * 100);
        for (uint32_t f = 0; f < kPeriod * 100; ++f)
            kSamples[f] = static_cast<int16_t>(std::lround(12000.0 * std::sin(2.0 * 3.14159265358979323846 * f / kPeriod)));
        // The samples become mono 16-bit WAV bytes at 44,100 Hz.
        const std::string kBytes = PelvorDemoData::MonoPcm16Wav(kRate, kSamples);
        std::filesystem::create_directories(game + "/data/Sound");
        ASSERT_TRUE(WriteWholeFile(SoundFile("engine_tone"), kBytes));
        // Registers the single type "Engine" that the engine file's SoundNameVAG names below.
        LoadList("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=Engine\r\nFileName=engine_tone\r\nPriority=1\r\n"
                 "PlaybackType=NORMAL\r\nVolume=1\r\nUnloadOnSndSourceDestroy=1\r\n");
    }
    void TearDown() override {
        // The global engine pointer is cleared before the base fixture's teardown runs.
        CSndState::Get().m_pkEngine = nullptr;
        SndDataTest::TearDown();
    }

    // Sign changes of the left channel over that many frames rendered.
    int RenderZeroCrossings(uint32_t uiFrames, float* pfPeak) {
        // Two floats per frame, left then right, so the left channel is at the even indices.
        std::vector<float> kFrames(2 * size_t(uiFrames));
        EXPECT_TRUE(m_kBackend.RenderLoopback(kFrames.data(), uiFrames));
        int iCrossings = 0;
        *pfPeak = 0.0f;
        // The peak is the largest absolute left sample. A crossing is a change between negative
        // and not negative, so 0 counts as positive.
        for (uint32_t i = 0; i < uiFrames; ++i) {
            *pfPeak = std::max(*pfPeak, std::fabs(kFrames[2 * i]));
            if (i > 0 && (kFrames[2 * i] >= 0.0f) != (kFrames[2 * (i - 1)] >= 0.0f)) ++iCrossings;
        }
        return iCrossings;
    }

    MilesALBackend m_kBackend;
};

}  // namespace

TEST_F(SndEngineSoundModelLoopbackTest, ALayersToneRisesWithTheEngineSpeed) {
    // One gear of 1000..6000; full volume; pitch from 0.5 to 2.0 across the range.
    Put(game + "/engine.ini",
        "[general]\r\nNrGears=1\r\nMinRPMRanges=1000\r\nMaxRPMRanges=6000\r\nNrLayers=1\r\n"
        "[Layer0]\r\nSoundNamePCM=x\r\nSoundNameVAG=Engine\r\nEnabled=1\r\n"
        "[Layer0_Gear0]\r\nNrVolumeUpCtrlPoints=2\r\nXVolumeUpCtrlPoints=0,100\r\nYVolumeUpCtrlPoints=100,100\r\n"
        "NrVolumeDownCtrlPoints=1\r\nXVolumeDownCtrlPoints=0\r\nYVolumeDownCtrlPoints=0\r\n"
        "NrPitchUpCtrlPoints=2\r\nXPitchUpCtrlPoints=0,100\r\nYPitchUpCtrlPoints=-50,100\r\n"
        "NrPitchDownCtrlPoints=1\r\nXPitchDownCtrlPoints=0\r\nYPitchDownCtrlPoints=0\r\n");
    CSndEngineSoundModel kModel;
    ASSERT_TRUE(kModel.Load("engine.ini", true, 0)) << CSndEngineSoundModel::GetLastError().GetText();
    kModel.Start();
    float fPeak = 0.0f;
    int iPrevious = 0;
    // Speeds 1000 to 6000 in steps of 1000 are 0 % to 100 % in steps of 20; PitchUp from -50 to
    // 100 gives pitch 0.5 to 2.0.
    for (int iSpeed = 1000; iSpeed <= 6000; iSpeed += 1000) {
        SCOPED_TRACE(iSpeed);
        kModel.Update(0, iSpeed, true);
        // The engine's own update passes the new pitch and volume on before rendering.
        m_upEngine->Update();
        // The change of rate settles within the first frames of the window.
        RenderZeroCrossings(512, &fPeak);
        // 4410 frames are a tenth of a second at 44,100 Hz.
        const int iCrossings = RenderZeroCrossings(4410, &fPeak);
        EXPECT_GT(fPeak, 0.1f) << "heard";
        EXPECT_GT(iCrossings, iPrevious) << "higher than at the speed before";
        // 441 Hz x pitch, two crossings a period, over a tenth of a second.
        const double dPitch = 0.5 + 1.5 * (iSpeed - 1000) / 5000.0;
        // At 3000 the percentage is 40, so pitch is 0.5 + 1.5 x 0.4 = 1.1, and 2 x 44.1 x 1.1 =
        // 97.0 crossings are expected, within 3.
        EXPECT_NEAR(iCrossings, 2 * 44.1 * dPitch, 3.0);
        iPrevious = iCrossings;
    }
    kModel.SetEnabled(false);
    // Switching off stops the layer; after 512 frames to settle, the next 2205 frames must peak
    // below 0.001.
    RenderZeroCrossings(512, &fPeak);
    RenderZeroCrossings(2205, &fPeak);
    EXPECT_LT(fPeak, 0.001f) << "switched off";
}

}  // namespace CSndEngineSoundModelTestFile
