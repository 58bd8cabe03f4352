// The goal selection of a computer driver over recording goals, and the goal list read from the
// driver's settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/ai/CAIGoal.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalDrive.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/game/ai/AIDriverFixtures.h"

namespace {

// Evaluates to the value the test sets, and logs "<name> <call>".
class RecordingGoal : public CAIGoal {
public:
    // Checks how a driver chooses among goals each racing frame, and how it builds its goal list
    // from "AI.ini". Three RecordingGoals under a CAIGoalComposite root return values the test
    // sets before each frame and append their activate, deactivate and process calls to a shared
    // log. After UpdateRacing, each frame's current goal and the order of those calls are compared
    // with the case. AIGoalListTest writes a [Goals] section, has CreateGoals build the root, and
    // checks the drive goals' weights, the saved default file, and that a driver without goals
    // zeroes throttle and steering every frame.
    RecordingGoal(const char* pcName, float fWeight, std::vector<std::string>* pkLog)
        : CAIGoal(fWeight), m_kName(pcName), m_pkLog(pkLog) {}
    // Returns the set value unweighted; the weight passed to CAIGoal is applied by the selection,
    // as the third case shows.
    float Evaluate(const CVeskGameFrameInfo&) override { return m_fValue; }
    void Activate(const CVeskGameFrameInfo&) override { m_pkLog->push_back(m_kName + " activate"); }
    void Deactivate(const CVeskGameFrameInfo&) override { m_pkLog->push_back(m_kName + " deactivate"); }
    void Process(const CVeskGameFrameInfo&) override { m_pkLog->push_back(m_kName + " process"); }

    std::string m_kName;
    // Set by the test before each frame; 0 until then.
    float m_fValue = 0.0f;

private:
    // Not owned; in each case kLog is declared before the driver, so it outlives the driver.
    std::vector<std::string>* m_pkLog;
};

// One frame: the three evaluations, the name expected to be current after it, and the calls
// expected during it, in order.
struct Frame {
    float afValues[3];
    const char* pcChosen;
    std::vector<std::string> kCalls;
};

struct SelectionCase {
    const char* pcWhat;
    float afWeights[3];
    std::vector<Frame> kFrames;
};

// Each line gets "; " after it, so an empty list joins to an empty string and a failure shows both
// call orders side by side.
std::string Joined(const std::vector<std::string>& kLines) {
    std::string k;
    for (const std::string& kLine : kLines) k += kLine + "; ";
    return k;
}

}  // namespace

TEST(CAIVehicleDriverGoalSelection, PicksTheBestWeightedGoalEachFrameDeactivatingBeforeActivating) {
    // Third case worked: with weights 1, 2 and 0.5, the first frame scores A 0.9, B 1.0 and C 0.5,
    // so B wins. Then B's 0.4 x 2 = 0.8 drops below A's 0.9 and A takes over. In the first case a
    // tie at 1 goes to A, the earlier goal, and A stays while B only equals it.
    const SelectionCase akCases[] = {
        {"ties keep the earlier goal, and the current goal against an equal one",
         {1, 1, 1},
         {{{1, 1, 1}, "A", {"A activate", "A process"}},
          {{1, 1, 0.5f}, "A", {"A process"}},
          {{0.5f, 1, 1}, "B", {"A deactivate", "B activate", "B process"}},
          {{0.5f, 1, 1}, "B", {"B process"}}}},
        {"a goal scoring 0 and then 1 is activated in that frame",
         {1, 1, 1},
         {{{0.5f, 0, 0}, "A", {"A activate", "A process"}},
          {{0.5f, 0, 1}, "C", {"A deactivate", "C activate", "C process"}},
          {{0.5f, 0, 0}, "A", {"C deactivate", "A activate", "A process"}}}},
        {"the weight multiplies the evaluation",
         {1, 2, 0.5f},
         {{{0.9f, 0.5f, 1}, "B", {"B activate", "B process"}},
          {{0.9f, 0.4f, 1}, "A", {"B deactivate", "A activate", "A process"}}}},
    };
    for (const SelectionCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        std::vector<std::string> kLog;
        TestAIDriver kDriver;
        // Goals are added in the order A, B, C; that order decides ties.
        auto* pkRoot = new CAIGoalComposite;
        RecordingGoal* apkGoals[3];
        const char* const apcNames[3] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            apkGoals[i] = new RecordingGoal(apcNames[i], kCase.afWeights[i], &kLog);
            pkRoot->Add(apkGoals[i]);
        }
        kDriver.GetGoalManager().SetRoot(pkRoot);
        CVeskGameFrameInfo kInfo;
        for (size_t f = 0; f < kCase.kFrames.size(); ++f) {
            const Frame& kFrame = kCase.kFrames[f];
            for (int i = 0; i < 3; ++i) apkGoals[i]->m_fValue = kFrame.afValues[i];
            kLog.clear();
            // Each frame is 0.02 s later; UpdateRacing runs the selection and then processes the
            // chosen goal, as the expected calls show.
            kInfo.m_fTime += 0.02f;
            kDriver.UpdateRacing(kInfo);
            // All three children are RecordingGoals, so the static_cast reaches their names.
            auto* pkCurrent = static_cast<RecordingGoal*>(kDriver.GetGoalManager().GetCurrentGoal());
            ASSERT_NE(pkCurrent, nullptr);
            EXPECT_EQ(pkCurrent->m_kName, kFrame.pcChosen) << "frame " << f;
            EXPECT_EQ(Joined(kLog), Joined(kFrame.kCalls)) << "frame " << f;
            // After each frame exactly one goal reports itself active: the current one.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(apkGoals[i]->IsActive(), apkGoals[i] == pkCurrent) << "frame " << f;
        }
    }
}

namespace {

class AIGoalListTest : public IniDiskTest {
protected:
    // The settings file as the game's data holds it.
    // The settings file as the game's data holds it; the copy a driver saved before goes, as it
    // would be read first.
    void Settings(const std::string& kText) {
        std::filesystem::remove(user + "/AI.ini");
        Put(game + "/AI.ini", kText);
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    // The settings file as the driver saved it.
    std::string Saved() const {
        std::ifstream kIn(user + "/AI.ini");
        std::stringstream kText;
        kText << kIn.rdbuf();
        return kText.str();
    }
    // The goals' weights in order; -1 for a goal that is no drive goal.
    static std::vector<float> Weights(CAIGoalComposite* pkRoot) {
        std::vector<float> k;
        for (int i = 0; i < pkRoot->GetCount(); ++i) {
            // dynamic_cast gives null for any child that is not a CAIGoalDrive, which is recorded
            // as -1.
            auto* pkGoal = dynamic_cast<CAIGoalDrive*>(pkRoot->GetChild(i));
            k.push_back(pkGoal ? pkGoal->GetWeight() : -1.0f);
        }
        return k;
    }
};

}  // namespace

TEST_F(AIGoalListTest, LinesNameGoalsInOrderAnyCaseSkippingUnknownNamesAndAMissingWeightReadsZero) {
    struct Case {
        const char* pcWhat;
        const char* pcGoals;
        std::vector<float> kWeights;
    };
    const Case akCases[] = {
        {"Count 3 with an unknown line 1", "Count=3\r\n0=Drive, 2.5\r\n1=Fly, 4.0\r\n2=dRiVe, 0.5\r\n", {2.5f, 0.5f}},
        {"a line without weight", "Count=1\r\n0=Drive\r\n", {0.0f}},
        {"lines past Count unread", "Count=1\r\n0=Drive, 1.5\r\n1=Drive, 3.0\r\n", {1.5f}},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        Settings(std::string("[Goals]\r\n") + kCase.pcGoals);
        TestAIDriver kDriver;
        kDriver.CreateGoals();
        CAIGoalComposite* pkRoot = kDriver.GetGoalManager().GetRoot();
        ASSERT_NE(pkRoot, nullptr);
        EXPECT_EQ(Weights(pkRoot), kCase.kWeights);
    }
}

TEST_F(AIGoalListTest, AMissingSectionGainsTheSingleDriveGoalAndTheFileIsSaved) {
    TestAIDriver kDriver;
    kDriver.CreateGoals();
    ASSERT_EQ(kDriver.GetGoalManager().GetRoot()->GetCount(), 1);
    EXPECT_EQ(Weights(kDriver.GetGoalManager().GetRoot()), std::vector<float>{1.0f});
    // The saved file starts with the goals section, its weight written as "1.0", and
    // kGoalDriveDefaults follows right after the blank line.
    EXPECT_EQ(Saved(), std::string("[Goals]\r\nCount=1\r\n0=Drive, 1.0\r\n\r\n") + kGoalDriveDefaults);
}

TEST_F(AIGoalListTest, ADriverWithoutGoalsResetsItsControlsEveryRacingFrame) {
    // Count=0 gives no goals, and a list of only unknown names gives none either.
    for (const char* pcGoals : {"Count=0\r\n", "Count=2\r\n0=Fly, 1\r\n1=Swim, 1\r\n"}) {
        SCOPED_TRACE(pcGoals);
        Settings(std::string("[Goals]\r\n") + pcGoals);
        FakeCar kCar;
        TestAIDriver kDriver;
        // Attach links the car and returns the strategy whose throttle and steering the frame
        // sets.
        RecordingStrategy* pkStrategy = kDriver.Attach(&kCar);
        kDriver.CreateGoals();
        EXPECT_EQ(kDriver.GetGoalManager().GetRoot()->GetCount(), 0);
        CVeskGameFrameInfo kInfo;
        for (int i = 0; i < 2; ++i) {
            // The controls are set again before each frame, so the second frame must clear them
            // too, not just the first.
            pkStrategy->SetThrottle(1.0f);
            pkStrategy->SetSteering(0.5f);
            kDriver.UpdateRacing(kInfo);
            EXPECT_EQ(pkStrategy->GetThrottle(), 0.0f);
            EXPECT_EQ(pkStrategy->GetSteering(), 0.0f);
            // With an empty root no goal ever becomes current.
            EXPECT_EQ(kDriver.GetGoalManager().GetCurrentGoal(), nullptr);
        }
    }
}
