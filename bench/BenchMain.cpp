// The benchmarks start the framework and the engine as the program does. Rows measured in a fresh
// process start this program again with a child command (BenchChild.h) instead of the benchmarks.
#include <benchmark/benchmark.h>

#include "Libraries/SgSDK/core/SgEngineStartup.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskSupportStartup.h"
#include "bench/BenchChild.h"

int main(int argc, char** argv) {
    VeskSupportStartup();
    SgEngineStartup();
    // Plain paths are data files under the data roots, as for the program.
    VeskFileAddFolder("file:", "./");
    if (argc >= 2 && PelvorBench::IsChildCommand(argv[1])) return PelvorBench::RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SgEngineShutdown();
    VeskSupportShutdown();
    return 0;
}
