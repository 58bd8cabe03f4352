// The car's driving model from "CurveData.INI", the handbrake settings and window, the curve
// speed ahead over a synthetic waypoint chain, and Drive over fake car states.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/ai/AIDriverFixtures.h"
#include "tests/support/TempDir.h"

namespace {

// Checks how a TestAIDriver reads its driving model from one section of "CurveData.INI", how it
// reads and runs its handbrake settings, and how GetCurveSpeedAhead walks a waypoint chain
// depending on a FakeCar's speed. The fixture writes the data file into the game folder and reads
// back the copy the driver saves into the user folder, so each case can check both the values read
// and the text written. Speeds in the file are km/h and the driver keeps m/s; kKmh is the
// km/h-to-m/s factor (1/3.6), so 36 * kKmh is 10.
constexpr float kKmh = 0.2777778f;
constexpr float kDegree = 0.017453292f;

// Builds on IniDiskTest's game folder, where the shipped data is written, and its user folder,
// where a driver saves its own copy.
class AIDrivingModelTest : public IniDiskTest {
protected:
    // "CurveData.INI" of the game's data; a copy saved before goes, as it would be read first.
    void CurveData(const std::string& kText) {
        std::filesystem::remove(user + "/data/ini/CurveData.INI");
        Put(game + "/data/ini/CurveData.INI", kText);
        // The file system is restarted and "file:" is added again after the new text is on disk,
        // so that the next read sees this case's text. The ASSERT inside this helper only leaves
        // the helper on failure, not the calling test.
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    std::string SavedCurveData() const {
        // A user copy that was never saved gives an empty string.
        std::ifstream kIn(user + "/data/ini/CurveData.INI");
        std::stringstream kText;
        kText << kIn.rdbuf();
        return kText.str();
    }
    std::vector<float> Table(const TestAIDriver& kDriver) const {
        std::vector<float> k;
        // Copies the driver's table in index order, from 0 up to GetCurveSpeedCount() - 1.
        for (int i = 0; i < kDriver.GetCurveSpeedCount(); ++i) k.push_back(kDriver.GetCurveSpeed(i));
        return k;
    }
};

void ExpectTable(const std::vector<float>& kActual, const std::vector<float>& kExpected) {
    // The sizes are asserted first so the loop never indexes past the shorter vector; each
    // mismatching entry reports its index.
    ASSERT_EQ(kActual.size(), kExpected.size());
    for (size_t i = 0; i < kActual.size(); ++i) EXPECT_NEAR(kActual[i], kExpected[i], 1e-4f) << i;
}

}  // namespace

TEST_F(AIDrivingModelTest, TheCurveTableRepeatsMissingEntriesScalesToMetresAndClampsItsValues) {
    struct Case {
        const char* pcWhat;
        const char* pcSection;
        std::vector<float> kTable;
        float fForward, fBackward;
        int iDriveSystem;
        const char* pcSavedFactor;  // null: the file stays unsaved
    };
    // Worked first case: factor 2 doubles CurveSpeed0=36 to 72 km/h, 20 m/s; CurveSpeed1 is
    // missing and repeats entry 0; CurveSpeed2=72 becomes 144 km/h, 40 m/s. Factors 0.1 and 6 are
    // out of range and are saved back as 1, so 36 km/h gives 10 m/s. The damping speeds clamp to
    // 5..100 forward and 1..100 backward, the drive system type to 0..1, and a count of 0 still
    // keeps one entry.
    const Case akCases[] = {
        {"count 3 with keys 0 and 2", "CurveSpeedCount=3\r\nCurveSpeedFactor=2\r\nCurveSpeed0=36\r\nCurveSpeed2=72\r\n",
         {72 * kKmh, 72 * kKmh, 144 * kKmh}, 20, 3, 0, "CurveSpeedFactor=2"},
        {"factor 0.1 repaired", "CurveSpeedCount=1\r\nCurveSpeedFactor=0.1\r\nCurveSpeed0=36\r\n", {10}, 20, 3, 0,
         "CurveSpeedFactor=1.000000"},
        {"factor 6 repaired", "CurveSpeedCount=1\r\nCurveSpeedFactor=6\r\nCurveSpeed0=36\r\n", {10}, 20, 3, 0,
         "CurveSpeedFactor=1.000000"},
        {"dampings and drive system clamped high",
         "CurveSpeedFactor=1\r\nDampingMinSpeedForward=200\r\nDampingMinSpeedBackward=500\r\nDriveSystemType=7\r\n",
         {0}, 100, 100, 1, "CurveSpeedFactor=1"},
        {"dampings and drive system clamped low",
         "CurveSpeedFactor=1\r\nDampingMinSpeedForward=1\r\nDampingMinSpeedBackward=0\r\nDriveSystemType=-3\r\n",
         {0}, 5, 1, 0, "CurveSpeedFactor=1"},
        {"count 0 keeps one entry", "CurveSpeedCount=0\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\n", {10}, 20, 3, 0,
         "CurveSpeedFactor=1"},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The [Other] section comes first with its own CurveSpeed0, and the car is named
        // "car_high" against "[Car_High]": only the named section is read, and its name matches in
        // any case.
        CurveData(std::string("[Other]\r\nCurveSpeed0=1\r\n[Car_High]\r\n") + kCase.pcSection);
        TestAIDriver kDriver;
        kDriver.ReadDrivingModel("car_high");
        ExpectTable(Table(kDriver), kCase.kTable);
        EXPECT_EQ(kDriver.GetDampingMinSpeedForward(), kCase.fForward);
        EXPECT_EQ(kDriver.GetDampingMinSpeedBackward(), kCase.fBackward);
        EXPECT_EQ(kDriver.GetDriveSystemType(), kCase.iDriveSystem);
        // Every case saves the file; a valid factor keeps the text it had, while a repaired one is
        // written with six decimals.
        EXPECT_NE(SavedCurveData().find(std::string(kCase.pcSavedFactor) + "\r\n"), std::string::npos) << SavedCurveData();
    }
}

TEST_F(AIDrivingModelTest, AFreshSectionGainsEveryKeyWithItsDefaultAndNoCurveSpeedKey) {
    CurveData("[Car_High]\r\n");
    TestAIDriver kDriver;
    kDriver.ReadDrivingModel("Car_High");
    // Exact saved text: keys in this order, floats written with six decimals, and a blank line
    // closing the section.
    EXPECT_EQ(SavedCurveData(),
              "[Car_High]\r\nCurveSpeedCount=1\r\nCurveSpeedFactor=1.000000\r\nMaxCurveRadius=5000.000000\r\n"
              "MaxDeceleration=-1.000000\r\nWPLookAheadCount=8\r\nDampingMinSpeedForward=20.000000\r\n"
              "DampingMinSpeedBackward=3.000000\r\nDriveSystemType=0\r\n\r\n");
    // Without any CurveSpeed key the table still holds one entry, of speed 0.
    ExpectTable(Table(kDriver), {0});
}

TEST_F(AIDrivingModelTest, ACarWithoutASectionDrivesOnTheDefaultsAndTheFileStaysAsItIs) {
    CurveData("[Other]\r\nCurveSpeedCount=2\r\nDampingMinSpeedForward=50\r\n");
    TestAIDriver kDriver;
    // A new driver has a backward damping speed of 2.5; reading the model sets 3 even though the
    // car has no section, so these defaults come from the reading, not the constructor.
    const float fBackwardBefore = kDriver.GetDampingMinSpeedBackward();
    EXPECT_EQ(fBackwardBefore, 2.5f);
    EXPECT_EQ(kDriver.GetDampingMinSpeedForward(), 20.0f);
    kDriver.ReadDrivingModel("Car_High");
    ExpectTable(Table(kDriver), {0});
    EXPECT_EQ(kDriver.GetDampingMinSpeedForward(), 20.0f);
    EXPECT_EQ(kDriver.GetDampingMinSpeedBackward(), 3.0f);
    EXPECT_EQ(kDriver.GetMaxDeceleration(), -1.0f);
    EXPECT_EQ(kDriver.GetWPLookAheadCount(), 8);
    // With no section for the car nothing is written to the user folder, unlike a present but
    // empty section.
    EXPECT_FALSE(std::filesystem::exists(user + "/data/ini/CurveData.INI"));
}

TEST_F(AIDrivingModelTest, HandbrakeSettingsAreClampedAndTheMinimumSpeedIsKeptInMetresPerSecond) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> kEntries;
        bool bUse;
        float fDuration;
        float fMinSpeed;
    };
    // No keys gives the defaults: in use, 0.3 s, 50 km/h. A duration of 4 clamps to 1 and -1 to 0.
    // A minimum speed of 900 km/h clamps to 300 km/h, about 83.3 m/s.
    const Case akCases[] = {
        {{}, true, 0.3f, 50 * kKmh},
        {{{"Use", "0"}, {"DurationSecs", "4"}, {"MinSpeedKmph", "120"}}, false, 1.0f, 120 * kKmh},
        {{{"Use", "1"}, {"DurationSecs", "-1"}, {"MinSpeedKmph", "900"}}, true, 0.0f, 300 * kKmh},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.kEntries.size());
        // An in-memory settings file; only its "Handbrake" section is filled, with the case's text
        // values.
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile(VeskString("AI.ini"));
        CVeskIniSection* pkSection = spIni->GetOrAddSection("Handbrake");
        for (const auto& kEntry : kCase.kEntries) pkSection->AddEntry(kEntry.first, VeskString(kEntry.second));
        TestAIDriver kDriver;
        kDriver.ReadHandbrakeSettings(spIni.Get());
        EXPECT_EQ(kDriver.GetHandbrakeSettings().m_ucUse != 0, kCase.bUse);
        EXPECT_FLOAT_EQ(kDriver.GetHandbrakeSettings().m_fDurationSecs, kCase.fDuration);
        EXPECT_NEAR(kDriver.GetHandbrakeSettings().m_fMinSpeed, kCase.fMinSpeed, 1e-4f);
        // Afterwards the section holds exactly the three keys: missing ones are added and given
        // ones are not duplicated.
        EXPECT_EQ(pkSection->GetEntryCount(), 3);
    }
}

TEST(CAIVehicleDriverHandbrakeWindow, AWindowOfNoLengthEndsInTheSecondFrameAndALongerOneCountsDown) {
    TestAIDriver kDriver;
    // The window a driver starts with has no length.
    kDriver.UpdateHandbrakeWindow(2.0f);
    EXPECT_TRUE(kDriver.GetHandbrakeWindow().m_bActive);
    // Only 0.02 s later the window is already over, leaving a fraction of 0.
    kDriver.UpdateHandbrakeWindow(2.02f);
    EXPECT_FALSE(kDriver.GetHandbrakeWindow().m_bActive);
    EXPECT_EQ(kDriver.GetHandbrakeWindow().m_fFraction, 0.0f);

    // The default 0.3 s of the settings.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile(VeskString("AI.ini"));
    kDriver.ReadHandbrakeSettings(spIni.Get());
    // Starting takes no time: the first update after it, at 1.0, becomes the window's start. That
    // is why the clock may jump back from 2.02 here, and why the fraction at 1.0 is 1.
    kDriver.StartHandbrakeWindow();
    kDriver.UpdateHandbrakeWindow(1.0f);
    EXPECT_TRUE(kDriver.GetHandbrakeWindow().m_bActive);
    EXPECT_EQ(kDriver.GetHandbrakeWindow().m_fFraction, 1.0f);
    kDriver.UpdateHandbrakeWindow(1.15f);
    EXPECT_TRUE(kDriver.GetHandbrakeWindow().m_bActive);
    // The fraction is the share of the window still left: at 1.15, 0.15 s of 0.3 s have passed,
    // leaving 0.5.
    EXPECT_NEAR(kDriver.GetHandbrakeWindow().m_fFraction, 0.5f, 1e-5f);
    kDriver.UpdateHandbrakeWindow(1.31f);
    // At 1.31 more than 0.3 s have passed since 1.0, so the window has closed.
    EXPECT_FALSE(kDriver.GetHandbrakeWindow().m_bActive);
}

namespace {

// A straight chain of waypoints 100 units apart; waypoint k's curve radius towards its next is
// (2k)^2, so it reads table entry k.
class WaypointChain {
public:
    // The waypoints live in one vector sized once here, so the next and previous pointers into it
    // stay valid for the chain's life; a copy of the chain would still point into the original.
    explicit WaypointChain(int iCount) : m_kWaypoints(iCount) {
        for (int i = 0; i < iCount; ++i) {
            CVeskGameObjectWaypoint& kW = m_kWaypoints[i];
            kW.m_iIndex = i;
            kW.m_kPosition = SgPoint3(0.0f, 100.0f * static_cast<float>(i), 0.0f);
            kW.m_fTurnRadiusNext = static_cast<float>(4 * i * i);
            if (i + 1 < iCount) kW.m_pkNext = &m_kWaypoints[i + 1];
            if (i > 0) kW.m_pkPrevious = &m_kWaypoints[i - 1];
        }
    }
    // The links are cleared before the vector destroys the waypoints, so none of them still points
    // at a neighbour during destruction.
    ~WaypointChain() {
        for (CVeskGameObjectWaypoint& kW : m_kWaypoints) kW.m_pkNext = kW.m_pkPrevious = nullptr;
    }
    CVeskGameObjectWaypoint* At(int i) { return &m_kWaypoints[i]; }

private:
    std::vector<CVeskGameObjectWaypoint> m_kWaypoints;
};

}  // namespace

TEST_F(AIDrivingModelTest, TheCurveLookAheadCoversAThirdOfTheCountSlowlyAndTwoAndAHalfTimesItAtTopSpeed) {
    // Entry i is 100 - i m/s; without braking the result is the slowest entry the look-ahead saw.
    std::string kSection = "[Car]\r\nCurveSpeedCount=40\r\nCurveSpeedFactor=1\r\nMaxDeceleration=0\r\nWPLookAheadCount=8\r\n";
    // std::to_string of a double writes six decimals: entry i is 3.6 x (100 - i) km/h, so entry 1
    // is "356.400000" km/h, which is 99 m/s.
    for (int i = 0; i < 40; ++i) kSection += "CurveSpeed" + std::to_string(i) + "=" + std::to_string(3.6 * (100 - i)) + "\r\n";
    CurveData(kSection);
    FakeCar kCar;
    TestAIDriver kDriver;
    kDriver.SetVehicle(&kCar);
    kDriver.ReadDrivingModel("Car");
    WaypointChain kChain(40);
    struct Case {
        float fSpeed;
        int iWaypoints;
    };
    // With WPLookAheadCount 8, a standing car, one at 10 km/h and one at -20 m/s all look 3
    // waypoints ahead, so the slowest entry seen is entry 3, 97 m/s. A car at 300 km/h looks 20
    // ahead (entry 20, 80 m/s), and one at 400 km/h looks no further.
    for (const Case& kCase : {Case{0.0f, 3}, Case{10 * kKmh, 3}, Case{300 * kKmh, 20}, Case{400 * kKmh, 20},
                              Case{-20.0f, 3}}) {
        SCOPED_TRACE(kCase.fSpeed);
        kCar.Place(SgPoint3(0, 0, 0), 1.5707964f, kCase.fSpeed);
        EXPECT_NEAR(kDriver.GetCurveSpeedAhead(kChain.At(0)), 100.0f - static_cast<float>(kCase.iWaypoints), 1e-3f);
    }
    // The chain ends before the look-ahead does; its last waypoint has no successor to look at.
    kCar.Place(SgPoint3(0, 0, 0), 1.5707964f, 300 * kKmh);
    // From waypoint 35 the 20 waypoints wanted run past the last one, 39, so the walk stops there
    // and gives entry 39, 61 m/s.
    EXPECT_NEAR(kDriver.GetCurveSpeedAhead(kChain.At(35)), 100.0f - 39.0f, 1e-3f);
    // With nothing ahead the result is exactly 1000, not a table entry.
    EXPECT_EQ(kDriver.GetCurveSpeedAhead(kChain.At(39)), 1000.0f);
}

TEST_F(AIDrivingModelTest, TheCurveSpeedAheadIsTheLowestSpeedThatStillBrakesInTimeForEachCurve) {
    // Every entry is fast but entry 3: a slow curve three waypoints (300 units) ahead.
    std::string kSection = "[Car]\r\nCurveSpeedCount=40\r\nCurveSpeedFactor=1\r\nMaxDeceleration=-1.5\r\n";
    // "36" km/h is 10 m/s for entry 3 and "360" km/h is 100 m/s for every other entry, so the fast
    // entries never undercut the braking bound.
    for (int i = 0; i < 40; ++i) kSection += "CurveSpeed" + std::to_string(i) + "=" + (i == 3 ? "36" : "360") + "\r\n";
    CurveData(kSection);
    FakeCar kCar;
    TestAIDriver kDriver;
    kDriver.SetVehicle(&kCar);
    kDriver.ReadDrivingModel("Car");
    WaypointChain kChain(40);
    // The braking distance is in metres, as the speeds: 300 units are 30 m at the default ten units
    // a metre, so sqrt(10^2 + 2 x 30 x 1.5).
    ASSERT_EQ(CAIVehicleDriver::UnitsPerMetre(nullptr), 10.0f);
    const struct {
        int iFrom;
        float fExpected;
    } akCases[] = {{0, std::sqrt(190.0f)}, {1, std::sqrt(160.0f)}, {2, std::sqrt(130.0f)}};
    for (const auto& kCase : akCases) {
        EXPECT_NEAR(kDriver.GetCurveSpeedAhead(kChain.At(kCase.iFrom)), kCase.fExpected, 1e-3f) << kCase.iFrom;
    }

    // A deceleration that speeds up leaves nothing to brake with before the slow curve: 0, not the
    // root of a negative number, which a minimum would pass over.
    std::string kAccelerating = kSection;
    // Both texts are 20 characters long, so the replacement keeps the rest of the section intact.
    kAccelerating.replace(kAccelerating.find("MaxDeceleration=-1.5"), 20, "MaxDeceleration=2.00");
    CurveData(kAccelerating);
    // Reading again on the same driver replaces the model read before.
    kDriver.ReadDrivingModel("Car");
    EXPECT_EQ(kDriver.GetMaxDeceleration(), 2.0f);
    // Worked: 10^2 - 2 x 30 x 2 = -20 is below zero, so the speed allowed before the slow curve
    // becomes 0.
    EXPECT_EQ(kDriver.GetCurveSpeedAhead(kChain.At(0)), 0.0f);
}

// Damaged numbers of "CurveData.INI": text that is no number (NaN and the infinities included)
// gives the key's default with an "Error.log" line naming the file, a speed that is none repeats
// the one before it, a factor that is none is repaired as one out of range is, and a look-ahead
// beyond what a frame can walk is capped.
TEST_F(AIDrivingModelTest, DamagedNumbersGiveTheDefaultsWithAnErrorLineAndHugeCountsAreBounded) {
    struct Case {
        const char* pcWhat;
        const char* pcSection;
        std::vector<float> kTable;
        int iLookAhead;
        std::vector<const char*> kLogged;
    };
    // Second case: 36 km/h is 10 m/s; "nan" and "1e39", which lies beyond a float's range, each
    // repeat the 10 before them, and 72 km/h gives 20. In the third case the count is bounded to
    // 65535 entries, all repeating CurveSpeed0, and the look-ahead to 1000 waypoints.
    const Case akCases[] = {
        {"words and NaN",
         "CurveSpeedCount=many\r\nCurveSpeedFactor=nan\r\nCurveSpeed0=fast\r\nMaxDeceleration=nan\r\n"
         "DampingMinSpeedForward=nan\r\nDampingMinSpeedBackward=-inf\r\nDriveSystemType=x\r\nWPLookAheadCount=eight\r\n",
         {0}, 8,
         {"CurveData.INI: [Car] CurveSpeedCount=many is not a whole number", "[Car] CurveSpeedFactor=nan is not a number; repaired",
          "[Car] CurveSpeed0=fast is not a number; the speed before it repeats", "[Car] MaxDeceleration=nan",
          "[Car] DampingMinSpeedForward=nan", "[Car] DampingMinSpeedBackward=-inf", "[Car] DriveSystemType=x",
          "[Car] WPLookAheadCount=eight"}},
        {"speeds that are no numbers repeat the one before",
         "CurveSpeedCount=4\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\nCurveSpeed1=nan\r\nCurveSpeed2=1e39\r\nCurveSpeed3=72\r\n",
         {10, 10, 10, 20}, 8, {"[Car] CurveSpeed1=nan", "[Car] CurveSpeed2=1e39"}},
        {"huge counts", "CurveSpeedCount=2000000000\r\nCurveSpeedFactor=1\r\nCurveSpeed0=36\r\nWPLookAheadCount=2000000000\r\n",
         std::vector<float>(65535, 10.0f), 1000, {"[Car] WPLookAheadCount=2000000000 looks further than 1000 waypoints"}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        CurveData(std::string("[Car]\r\n") + kCase.pcSection);
        TempDir kWork(true);
        // The log is reset before reading and shut down before "Error.log" is read back. It is
        // reset again afterwards, so the next case reads its model on a reset log.
        VeskLogResetForTests();
        FakeCar kCar;
        TestAIDriver kDriver;
        kDriver.SetVehicle(&kCar);
        kDriver.ReadDrivingModel("Car");
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        ExpectTable(Table(kDriver), kCase.kTable);
        EXPECT_EQ(kDriver.GetWPLookAheadCount(), kCase.iLookAhead);
        // None of these cases leaves a usable value for these four keys, so each holds its default
        // of -1, 20, 3 or 0.
        EXPECT_EQ(kDriver.GetMaxDeceleration(), -1.0f);
        EXPECT_EQ(kDriver.GetDampingMinSpeedForward(), 20.0f);
        EXPECT_EQ(kDriver.GetDampingMinSpeedBackward(), 3.0f);
        EXPECT_EQ(kDriver.GetDriveSystemType(), 0);
        for (const char* pcLine : kCase.kLogged) EXPECT_NE(kLog.find(pcLine), std::string::npos) << pcLine << "\n" << kLog;
        // A factor that is no number is repaired in the file like one out of range.
        if (std::string(kCase.pcSection).find("CurveSpeedFactor=nan") != std::string::npos) {
            EXPECT_NE(SavedCurveData().find("CurveSpeedFactor=1.000000\r\n"), std::string::npos) << SavedCurveData();
        }
        WaypointChain kChain(40);
        kCar.Place(SgPoint3(0, 0, 0), 1.5707964f, 300 * kKmh);
        // Even with a 65535-entry table or an all-default one, the look-ahead at 300 km/h returns
        // a finite speed.
        EXPECT_TRUE(std::isfinite(kDriver.GetCurveSpeedAhead(kChain.At(0))));
        kDriver.SetVehicle(nullptr);
    }
}
