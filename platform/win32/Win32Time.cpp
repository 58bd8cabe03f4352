/*
 * Serves the Win32 clock calls from one shared state: an installed Win32ClockSource or, when none
 * is set, a clock on CLOCK_MONOTONIC. timeGetTime counts from an epoch taken at its first read
 * after each source change. The performance counter reports the source's nanoseconds directly,
 * with no epoch.
 */
#include "platform/win32/Win32Time.h"

#include <sched.h>

#include <cerrno>
#include <ctime>

namespace {

class SystemClock final : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
    }
    void SleepMilliseconds(uint32_t milliseconds) override {
        if (milliseconds == 0) {
            sched_yield();
            return;
        }
        // Milliseconds split into seconds and nanoseconds: 1500 gives 1 s and 500000000 ns.
        timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        // A signal cuts a sleep short; the rest is slept again.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

struct ClockState {
    SystemClock system;
    // Null means the built-in system clock is used.
    Win32ClockSource* source = nullptr;
    bool haveEpoch = false;
    uint64_t epoch = 0;
};

ClockState& ClockStateRef() {
    static ClockState state;
    return state;
}

uint64_t Now() {
    ClockState& s = ClockStateRef();
    Win32ClockSource* src = s.source ? s.source : &s.system;
    return src->NowNanoseconds();
}

}  // namespace

void Win32SetClockSource(Win32ClockSource* source) {
    ClockState& s = ClockStateRef();
    s.source = source;
    // The next timeGetTime therefore restarts from 0 on the new source.
    s.haveEpoch = false;
}

Win32ClockSource* Win32GetClockSource() {
    ClockState& s = ClockStateRef();
    return s.source ? s.source : &s.system;
}

uint32_t timeGetTime() {
    ClockState& s = ClockStateRef();
    const uint64_t now = Now();
    if (!s.haveEpoch) {
        s.epoch = now;
        s.haveEpoch = true;
    }
    // Nanoseconds since the epoch become milliseconds, truncated to 32 bits: 5000000000 ns after
    // the epoch gives 5000.
    return static_cast<uint32_t>((now - s.epoch) / 1000000ull);
}

void Sleep(uint32_t milliseconds) { Win32GetClockSource()->SleepMilliseconds(milliseconds); }

bool QueryPerformanceCounter(int64_t* count) {
    if (!count) return false;
    *count = static_cast<int64_t>(Now());
    return true;
}

bool QueryPerformanceFrequency(int64_t* frequency) {
    if (!frequency) return false;
    *frequency = 1000000000ll;
    return true;
}
