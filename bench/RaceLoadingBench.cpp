// The race's loading time in the program as it ships: the time from the race's first loading
// step to its first race frame, which the program writes to "Debug.log". Each iteration starts
// the program on the generated demo data, headless, straight into the race (menu mode 1, no
// intro), and ends it a few hundred frames later. No baseline: the row states the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tests/Pelvor/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// The seconds of the program's "Race loading took <s> s" line; negative when there is none.
double LoadingSeconds(const std::string& kLog) {
    const std::string kMark = "Race loading took ";
    const size_t uiAt = kLog.rfind(kMark);
    if (uiAt == std::string::npos) return -1.0;
    return std::strtod(kLog.c_str() + uiAt + kMark.size(), nullptr);
}

void BM_RaceLoading(benchmark::State& state) {
    const std::string kUserIni = "[Boot]\r\nMenu Mode=1\r\nGame Mode=0\r\n[General]\r\nDisableIntro=1\r\n";
    double dTotal = 0;
    for (auto _ : state) {
        TempDir kDir;
        // The real clock: a fixed step would make the program's counters count frames.
        const int iStatus = ProgramRun::Run(kDir, "200", "", kUserIni, {{"PELVOR_AUTOPLAY", "1"}});
        const double dSeconds = LoadingSeconds(ReadWholeFile(kDir / "work/Debug.log"));
        if (iStatus == -1 || dSeconds < 0) {
            state.SkipWithError("the program did not run or wrote no loading time");
            return;
        }
        state.SetIterationTime(dSeconds);
        dTotal += dSeconds;
    }
    state.counters["seconds"] = dTotal / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceLoading)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
