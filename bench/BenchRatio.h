#pragma once
// Every row of the benchmarks is a ratio against a baseline timed in the same run, so that a busy
// or slower machine moves both sides alike. Each iteration runs the baseline, then the subject;
// the iteration's time is the subject's, and the row gains one counter:
//   speed_vs_base  baseline time / subject time (higher is better: 0.5 = half the baseline's rate)
//   time_vs_base   subject time / baseline time (lower is better: 2 = twice as slow)
// Run with --benchmark_repetitions=7 and read the medians.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace PelvorBench {

enum class Ratio { Speed, Time };

template <class F>
double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void Report(benchmark::State& state, Ratio ratio, double subject, double baseline) {
    if (subject <= 0 || baseline <= 0) return;
    if (ratio == Ratio::Speed) {
        state.counters["speed_vs_base"] = baseline / subject;
    } else {
        state.counters["time_vs_base"] = subject / baseline;
    }
}

// Both sides return the seconds they measured themselves (work done in another process, or with
// set-up that must stay outside the timing).
template <class Subject, class Baseline>
void RunAgainstMeasured(benchmark::State& state, Ratio ratio, Subject&& subject, Baseline&& baseline) {
    double subjectTotal = 0, baselineTotal = 0;
    for (auto _ : state) {
        baselineTotal += baseline();
        const double s = subject();
        subjectTotal += s;
        state.SetIterationTime(s);
    }
    Report(state, ratio, subjectTotal, baselineTotal);
}

// Both sides timed whole here.
template <class Subject, class Baseline>
void RunAgainst(benchmark::State& state, Ratio ratio, Subject&& subject, Baseline&& baseline) {
    RunAgainstMeasured(
        state, ratio, [&] { return Seconds(subject); }, [&] { return Seconds(baseline); });
}

// A deterministic generator for the inputs, so every run measures the same data.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : m_uiState(seed) {}
    uint32_t Next() {
        m_uiState = m_uiState * 1664525u + 1013904223u;
        return m_uiState >> 8;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }

private:
    uint32_t m_uiState;
};

}  // namespace PelvorBench
