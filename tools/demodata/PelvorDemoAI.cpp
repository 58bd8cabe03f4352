#include "tools/demodata/PelvorDemoAI.h"

#include "tools/demodata/PelvorDemoData.h"

namespace PelvorDemoData {

namespace {

// Every key each goal reads, with the values it would write itself, but for how a racer rams the
// car that annoyed it. Ramming steers by the target's heading and speed with no regard for the
// bend: on the demo ring's 30 m bends the heading of a car some way behind or ahead points off the
// ring, and more than a few metres a second over the racing pace slides out of it. So a racer
// rams only a car within 10 m of it, at up to 5 m/s over that car's speed.
constexpr const char* kGoalSections =
    "[GoalDrive]\r\nMinWeight=0.350000\r\nMaxWeight=0.700000\r\nMaxDistanceToWaypoint=50.000000\r\n"
    "MinCornerSpeed=20.000000\r\nMaxCornerSpeed=100.000000\r\nUseOldCode=0\r\nDebugFlag=0\r\nUseCatchup=1\r\n"
    "CheckAllowRacerFlag=1\r\n\r\n"
    "[GoalBreakFree]\r\nAttemptTime=6.0\r\nBreakFreeSpeed=30.0\r\nUseRespawn=1\r\nRespawnChunksAhead=15\r\n"
    "RespawnChunksBehind=13\r\nRespawnTimeAhead=15.0\r\nRespawnTimeInRange=10.0\r\nRespawnTimeBehind=0.0\r\n"
    "PerhapsStuckTime=3.0\r\nMaxUpsideDownTime=5.0\r\nPerhapsStuckRange=33.0\r\n\r\n"
    "[GoalHinder]\r\nRearRange=300.000000\r\nFrontRange=30.000000\r\nSideRange=100.000000\r\nSpeedRange=20.000000\r\n"
    "MaxRelativeSpeed=20.000000\r\nMinRelativeSpeed=5.000000\r\nPositionOffset=30.000000\r\nSpeedOffset=-5.000000\r\n"
    "DebugFlag=0\r\n\r\n"
    "[GoalCutoff]\r\nVerticalRange=100.000000\r\nHorizontalRange=100.000000\r\nSideOffset=30.000000\r\n"
    "SideFrontOffset=-40.000000\r\nFrontOffset=-200.000000\r\nFrontSideOffset=10.000000\r\nDebugFlag=0\r\n\r\n"
    "[GoalBash]\r\nBashSpeed=5.000000\r\nDecrementInterval=20.000000\r\nAdvancedBashThreshold=30.000000\r\n"
    "AdvancedBashInterval=5.000000\r\nAdvancedBashRange=50.000000\r\nAdvancedDecrementInterval=5.000000\r\n\r\n"
    "[GoalBashByOpponent]\r\nMinIrritationThreshold=2\r\nMaxIrritationThreshold=3\r\nBashRange=100.000000\r\n"
    "SideRange=100.000000\r\n\r\n"
    "[Handbrake]\r\nUse=1\r\nDurationSecs=0.3\r\nMinSpeedKmph=30.0\r\n\r\n";

// What differs between the police's difficulties: how hard they ram, how much faster than their
// target they push, and how many of them may chase one racer.
struct CopDifficulty {
    const char* m_pcBashSpeed;
    const char* m_pcMinDesiredSpeed;
    int m_iMaxTargetedCount;
};
constexpr CopDifficulty kCopDifficulties[3] = {{"60.000000", "10.000000", 2},
                                               {"100.000000", "15.000000", 3},
                                               {"140.000000", "20.000000", 3}};

// The sections every police file holds: pushing, ramming, breaking free, the police's own
// settings, the phantom and the handbrake.
std::string CopSections(int iDifficulty, bool bStandStill) {
    const CopDifficulty& kLevel = kCopDifficulties[iDifficulty < 0 ? 0 : (iDifficulty > 2 ? 2 : iDifficulty)];
    return std::string("[GoalPush]\r\nFollowTime=5.000000\r\nKeepSameTarget=1\r\nMaxRange=450.000000\r\n") +
           "MaxRememberedWeight=0.500000\r\nMaxSpeedDifference=20.000000\r\nMaxSpeedFactor=1.000000\r\n" +
           "MaxTargetedCount=" + std::to_string(kLevel.m_iMaxTargetedCount) + "\r\nMinDesiredSpeed=" +
           kLevel.m_pcMinDesiredSpeed + "\r\nMinRange=20.000000\r\nPlayerOffset=2.000000\r\n" +
           "SpeedFactor=1.000000\r\nStartRange=100.000000\r\nStartRangeBack=75.000000\r\n" +
           "TakeoverDistance=10.000000\r\nMinTargetSpeed=6.000000\r\nTargetIgnoreTime=20.000000\r\n\r\n" +
           "[GoalBash]\r\nBashSpeed=" + kLevel.m_pcBashSpeed +
           "\r\nDecrementInterval=20.000000\r\nAdvancedBashThreshold=30.000000\r\n" +
           "AdvancedBashInterval=5.000000\r\nAdvancedBashRange=50.000000\r\nAdvancedDecrementInterval=5.000000\r\n" +
           "MaxPlayerSpeed=15.000000\r\nBashRange=800.000000\r\n\r\n" +
           "[GoalBreakFree]\r\nAttemptTime=6.0\r\nBreakFreeSpeed=30.0\r\nUseRespawn=1\r\nRespawnChunksAhead=15\r\n" +
           "RespawnChunksBehind=13\r\nRespawnTimeAhead=15.0\r\nRespawnTimeInRange=10.0\r\nRespawnTimeBehind=0.0\r\n" +
           "PerhapsStuckTime=3.0\r\nMaxUpsideDownTime=5.0\r\nPerhapsStuckRange=33.0\r\n\r\n" +
           "[Cops]\r\nDebugDistance=0\r\nChanceSayClose=1.000\r\nChanceSayLost=1.000\r\nChanceSayTargeted=1.000\r\n" +
           "MaxActiveCount=10\r\nMinVoiceTimeToPass=0.000\r\nStandStill=" + (bStandStill ? "1" : "0") +
           "\r\nViewingDistance=0.000000\r\n\r\n" + "[Phantom]\r\nMaxSpeed=20.0\r\nMaxOffset=100.0\r\n\r\n" +
           "[Handbrake]\r\nUse=1\r\nDurationSecs=0.3\r\nMinSpeedKmph=30.0\r\n\r\n";
}

std::string DifficultyName(int iDifficulty) {
    return kDemoDifficultyNames[iDifficulty < 0 ? 0 : (iDifficulty > 2 ? 2 : iDifficulty)];
}

std::string SettingsText(const std::string& kName, const char* pcGoals) {
    return "[General]\r\nName=" + kName + "\r\n\r\n[Goals]\r\n" + pcGoals + "\r\n" + kGoalSections;
}

}  // namespace

std::string DemoAICharacterIniPath(int iPlayerId) {
    return "data/ini/AICharacter" + std::to_string(iPlayerId) + ".ini";
}

std::string DemoAICharacterIniText(int iPlayerId) {
    return SettingsText("Demo Driver " + std::to_string(iPlayerId),
                        "Count=5\r\n0=Drive, 1.0\r\n1=BreakFree, 1.0\r\n2=Hinder, 0.6\r\n3=Cutoff, 0.4\r\n"
                        "4=BashByOpponent, 0.5\r\n");
}

std::string DemoAutoPilotIniText() {
    return SettingsText("AutoPilot", "Count=2\r\n0=Drive, 1.0\r\n1=BreakFree, 1.0\r\n");
}

std::string DemoCopChaseIniPath(int iDifficulty) { return "data/ini/AICopChase_" + DifficultyName(iDifficulty) + ".ini"; }

std::string DemoCopChaseIniText(int iDifficulty) {
    return std::string("[Goals]\r\nCount=5\r\n0=Patrol, 1.0\r\n1=StandStill, 1.0\r\n2=Push, 1.0\r\n3=Bash, 1.0\r\n") +
           "4=BreakFree, 1.0\r\n\r\n" + "[GoalPatrol]\r\nSpeedFactor=0.500000\r\nStaticWeight=0.350000\r\n\r\n" +
           "[GoalStandStill]\r\nScanDistance=50.000000\r\nStaticWeight=0.550000\r\n\r\n" +
           CopSections(iDifficulty, true);
}

std::string DemoCopsFBIIniPath(int iDifficulty) { return "data/ini/AICopsFBI_" + DifficultyName(iDifficulty) + ".ini"; }

std::string DemoCopsFBIIniText(int iDifficulty) {
    return std::string("[Goals]\r\nCount=4\r\n0=Push, 1.0\r\n1=Bash, 1.0\r\n2=BreakFree, 1.0\r\n3=Drive, 0.5\r\n\r\n") +
           "[GoalDrive]\r\nMinWeight=0.350000\r\nMaxWeight=0.700000\r\nMaxDistanceToWaypoint=50.000000\r\n" +
           "MinCornerSpeed=20.000000\r\nMaxCornerSpeed=100.000000\r\nUseOldCode=0\r\nDebugFlag=0\r\nUseCatchup=1\r\n" +
           "CheckAllowRacerFlag=1\r\n\r\n" + CopSections(iDifficulty, false);
}

bool WriteAISettings(const std::string& kRoot) {
    bool bAll = WriteFile(kRoot, kDemoAICommonIniPath, "[Phantom]\r\nMaxSpeed=20.0\r\nMaxOffset=100.0\r\n\r\n");
    bAll = WriteFile(kRoot, kDemoAutoPilotIniPath, DemoAutoPilotIniText()) && bAll;
    for (int i = kDemoAICharacterFirstId; i <= kDemoAICharacterLastId; ++i)
        bAll = WriteFile(kRoot, DemoAICharacterIniPath(i), DemoAICharacterIniText(i)) && bAll;
    for (int d = 0; d < 3; ++d) {
        bAll = WriteFile(kRoot, DemoCopChaseIniPath(d), DemoCopChaseIniText(d)) && bAll;
        bAll = WriteFile(kRoot, DemoCopsFBIIniPath(d), DemoCopsFBIIniText(d)) && bAll;
    }
    return bAll;
}

}  // namespace PelvorDemoData
