// The chase's outcome as autoplay decides it from the fugitive's car once the race is over.
#include <gtest/gtest.h>

#include <string>

#include "Pelvor/PelvorAutoplayChase.h"

namespace PelvorAutoplayChaseTestFile {

TEST(AutoplayChaseOutcome, EachEndOfTheChaseGivesItsOutcomeAndAWreckWinsOverTheOthers) {
    const struct {
        const char* pcName;
        bool bWrecked;
        bool bLapsDone;
        bool bTimeOut;
        const char* pcOutcome;
        const char* pcReason;
    } akCases[] = {
        {"wrecked", true, false, false, "caught", "wrecked"},
        {"laps done", false, true, false, "lost", "laps"},
        {"time ran out", false, false, true, "lost", "timeout"},
        {"wrecked on the last lap's line", true, true, false, "caught", "wrecked"},
        {"wrecked as the time ran out", true, false, true, "caught", "wrecked"},
        {"laps done as the time ran out", false, true, true, "lost", "laps"},
        // The race was left some other way: no outcome, so the run does not count as a chase's end.
        {"none of them", false, false, false, "", ""},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        const PelvorChaseOutcome kOutcome = DecideChaseOutcome(kCase.bWrecked, kCase.bLapsDone, kCase.bTimeOut);
        EXPECT_EQ(std::string(kOutcome.m_pcOutcome), kCase.pcOutcome);
        EXPECT_EQ(std::string(kOutcome.m_pcReason), kCase.pcReason);
    }
}

}  // namespace PelvorAutoplayChaseTestFile
