#pragma once
// Clocks of the platform layer: the multimedia timer and the performance counter, and sleeping.
// All go through one injectable source so that tests and replays can run on a clock of their own.
#include <cstdint>

// Source of monotonic time in nanoseconds. The default reads the system's monotonic clock.
class Win32ClockSource {
public:
    virtual ~Win32ClockSource() = default;
    virtual uint64_t NowNanoseconds() = 0;
    // Lets the time pass (none: gives up the rest of the time slice). The system clock sleeps; a
    // source of its own does nothing unless it says otherwise, so that no real time passes against
    // it and a caller waiting for it reads it again at once, as if it had not slept.
    virtual void SleepMilliseconds(uint32_t milliseconds) { (void)milliseconds; }
};

// Installs a clock source (null restores the system clock). The caller keeps ownership.
void Win32SetClockSource(Win32ClockSource* source);
Win32ClockSource* Win32GetClockSource();

// Milliseconds since the platform layer first read the clock; wraps at 2^32 as the original does.
uint32_t timeGetTime();

// Sleeps through the installed clock source; the system clock may wake a little late.
void Sleep(uint32_t milliseconds);

// Counter ticks and ticks per second; both always succeed here.
bool QueryPerformanceCounter(int64_t* count);
bool QueryPerformanceFrequency(int64_t* frequency);
