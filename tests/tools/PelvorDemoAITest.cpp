// The demo data's computer-driver files: complete, so that the drivers read every key from them
// and write nothing back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIAutoPilot.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "tools/demodata/PelvorDemoAI.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

// Reads the file as text; a file that does not open gives an empty string.
std::string ReadText(const std::string& kPath) {
    std::ifstream kIn(kPath);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

// The generated files are written under game. Files the drivers save go under user, which
// ExpectUnchanged inspects.
class PelvorDemoAITest : public IniDiskTest {
protected:
    // A file the drivers saved must read as generated.
    void ExpectUnchanged(const std::string& kRelative, const std::string& kGenerated) {
        const std::string kSaved = user + "/" + kRelative;
        // A file that was never saved passes. Only a saved copy whose text differs from the
        // generated text fails.
        if (std::filesystem::exists(kSaved)) {
            EXPECT_EQ(ReadText(kSaved), kGenerated) << kRelative;
        }
    }
};

}  // namespace

TEST_F(PelvorDemoAITest, TheDriversReadEveryKeyFromTheGeneratedFilesAndAddNone) {
    ASSERT_TRUE(PelvorDemoData::WriteAISettings(game));
    // Restart runs only after the generated files are on disk.
    Restart();
    // The test stops at once if adding the "file:" folder does not return 0.
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // Each generated character id, first to last inclusive, gets its own racer named Driver<id>
    // that reads its settings for DemoCar.
    for (int iId = PelvorDemoData::kDemoAICharacterFirstId; iId <= PelvorDemoData::kDemoAICharacterLastId; ++iId) {
        SCOPED_TRACE(iId);
        CAIVehicleDriverOpponent kRacer(VeskString::Format("Driver%d", iId), nullptr, iId, 1,
                                        CAIVehicleDriverOpponent::KIND_RACER);
        kRacer.ReadSettings("DemoCar");
        // The character name read back shows that this racer read its own id's file.
        EXPECT_EQ(kRacer.GetCharacterName(), VeskString::Format("Demo Driver %d", iId));
        // Drive, BreakFree, Hinder, Cutoff and BashByOpponent.
        ASSERT_NE(kRacer.GetGoalManager().GetRoot(), nullptr);
        // Five goals under the root, one for each goal named in the comment above.
        EXPECT_EQ(kRacer.GetGoalManager().GetRoot()->GetCount(), 5);
        ExpectUnchanged(PelvorDemoData::DemoAICharacterIniPath(iId), PelvorDemoData::DemoAICharacterIniText(iId));
    }
    CAppAIAutoPilot kPilot("AutoPilot1", nullptr);
    kPilot.ReadSettings("DemoCar");
    EXPECT_EQ(kPilot.GetCharacterName(), VeskString("AutoPilot"));
    // The auto pilot reads its own file; its root holds two goals.
    EXPECT_EQ(kPilot.GetGoalManager().GetRoot()->GetCount(), 2);
    ExpectUnchanged(PelvorDemoData::kDemoAutoPilotIniPath, PelvorDemoData::DemoAutoPilotIniText());
    // The phantom top speed of 20 is read from the auto pilot's file.
    EXPECT_EQ(kPilot.GetPhantomMaxSpeed(), 20.0f);
    // The expected text is the common file as generated under game, so a copy saved under user
    // must match it exactly.
    ExpectUnchanged(PelvorDemoData::kDemoAICommonIniPath, ReadText(game + "/" + PelvorDemoData::kDemoAICommonIniPath));
}

TEST_F(PelvorDemoAITest, ThePoliceReadEveryKeyFromTheirFilesByTypeAndDifficulty) {
    ASSERT_TRUE(PelvorDemoData::WriteAISettings(game));
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // Difficulties 0, 1 and 2 each have their own chase file and federal file.
    for (int iDifficulty = 0; iDifficulty < 3; ++iDifficulty) {
        SCOPED_TRACE(iDifficulty);
        // The track's police may wait at the roadside: Patrol, StandStill, Push, Bash, BreakFree.
        CAppCopVehicleDriver kCop("Cop0", nullptr, 0, iDifficulty, CAppCopVehicleDriver::POLICE_TRACK);
        kCop.ReadSettings("DemoCar");
        // Only the track police can stand still, which is why their root holds one goal more,
        // five, than the federal police's four.
        EXPECT_TRUE(kCop.CanStandStill());
        ASSERT_NE(kCop.GetGoalManager().GetRoot(), nullptr);
        EXPECT_EQ(kCop.GetGoalManager().GetRoot()->GetCount(), 5);
        ExpectUnchanged(PelvorDemoData::DemoCopChaseIniPath(iDifficulty), PelvorDemoData::DemoCopChaseIniText(iDifficulty));
        // The federal police: Push, Bash, BreakFree, Drive.
        CAppCopVehicleDriver kFederal("Cop9", nullptr, 9, iDifficulty, CAppCopVehicleDriver::POLICE_FEDERAL);
        kFederal.ReadSettings("DemoCar");
        // The federal police, with id 9, cannot stand still; their goal count is checked right
        // after.
        EXPECT_FALSE(kFederal.CanStandStill());
        ASSERT_NE(kFederal.GetGoalManager().GetRoot(), nullptr);
        EXPECT_EQ(kFederal.GetGoalManager().GetRoot()->GetCount(), 4);
        ExpectUnchanged(PelvorDemoData::DemoCopsFBIIniPath(iDifficulty), PelvorDemoData::DemoCopsFBIIniText(iDifficulty));
    }
}

TEST_F(PelvorDemoAITest, TheDemoTracksPoliceDriveGeneratedCarsWithADrivingModel) {
    ASSERT_TRUE(PelvorDemoData::WriteCurveData(game));
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    // The track INI is built in memory from the generated text. Only the curve file comes from the
    // data written to disk.
    CVeskRCPtr<CVeskIniFile> spTrack = new CVeskIniFakeFile("demotrack.ini", PelvorDemoData::DemoTrackIniText().c_str());
    CVeskIniSection* pkCopTypes = spTrack->FindSection("CopType");
    ASSERT_NE(pkCopTypes, nullptr);
    CVeskIniFile* pkCurves = Cache()->GetFile("data/ini/CurveData.INI");
    ASSERT_NE(pkCurves, nullptr);
    // For each police kind, the car named under CopType must be one of the generated demo cars and
    // must have its own section in CurveData.INI.
    for (const char* pcKind : {"Local", "Inter"}) {
        SCOPED_TRACE(pcKind);
        const VeskString kCar = pkCopTypes->GetString(pcKind, "");
        bool bGenerated = false;
        // bGenerated turns true on any matching name. A name found nowhere leaves it false, and
        // the failure message prints that name.
        for (const PelvorDemoData::DemoCar& kDemoCar : PelvorDemoData::kDemoCars) bGenerated |= kCar == VeskString(kDemoCar.m_pcName);
        EXPECT_TRUE(bGenerated) << kCar.GetText();
        EXPECT_NE(pkCurves->FindSection(kCar.GetText()), nullptr);
    }
}
