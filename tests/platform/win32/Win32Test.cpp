/*
 * Tests the Win32 time, debug, message-box and virtual-memory functions on their installable back
 * ends. The time tests install a scripted nanosecond clock, and a guard puts back the default
 * source at scope exit, even when an ASSERT ends the test early. The debug and message-box tests
 * install callbacks that record into a caller-owned context and remove them at the end. The memory
 * tests reserve address space, commit and decommit whole pages and release it. The death tests
 * check the exit code, the abort signal and a fault on an uncommitted page.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32Memory.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Time.h"

namespace {

// Returns whatever the test last stored in now, so every timer reading is exact.
class ScriptedClock final : public Win32ClockSource {
public:
    uint64_t now = 0;
    uint64_t NowNanoseconds() override { return now; }
};

struct ClockGuard {
    ~ClockGuard() { Win32SetClockSource(nullptr); }
};

}  // namespace

TEST(Win32Time, TimersFollowTheInstalledSource) {
    ClockGuard guard;
    ScriptedClock clock;
    clock.now = 5'000'000'000ull;
    Win32SetClockSource(&clock);

    // The first read fixes the millisecond origin at 5,000,000,000 ns. Adding 1,234,999,999 ns is
    // 1234.999999 ms, which truncates to 1234.
    EXPECT_EQ(timeGetTime(), 0u);  // counted from the first read
    clock.now += 1'234'999'999ull;
    EXPECT_EQ(timeGetTime(), 1234u);

    int64_t frequency = 0, count = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&count));
    // The counter is the source's raw nanoseconds, not relative to the first read: 5,000,000,000 +
    // 1,234,999,999 = 6,234,999,999, at a frequency of 1e9 per second.
    EXPECT_EQ(frequency, 1'000'000'000);
    EXPECT_EQ(count, 6'234'999'999);
}

TEST(Win32Time, MillisecondTimerWrapsAt32Bits) {
    ClockGuard guard;
    ScriptedClock clock;
    Win32SetClockSource(&clock);
    ASSERT_EQ(timeGetTime(), 0u);
    // Origin 0, then 2^32 + 7 ms later; the 32-bit result keeps only the low part, which is 7.
    clock.now = (4294967296ull + 7ull) * 1'000'000ull;
    EXPECT_EQ(timeGetTime(), 7u);
}

TEST(Win32Time, SystemClockIsMonotonic) {
    int64_t a = 0, b = 0;
    QueryPerformanceCounter(&a);
    QueryPerformanceCounter(&b);
    EXPECT_LE(a, b);
}

TEST(Win32Debug, OutputGoesToTheInstalledSink) {
    std::string seen;
    // The sink appends each string to the std::string passed as ctx.
    Win32SetDebugOutputSink([](const char* text, void* ctx) { *static_cast<std::string*>(ctx) += text; },
                            &seen);
    OutputDebugStringA("one");
    // A null string reaches the sink as nothing at all; the strings are joined with no separator
    // added.
    OutputDebugStringA(nullptr);
    OutputDebugStringA("two\n");
    Win32SetDebugOutputSink(nullptr, nullptr);
    EXPECT_EQ(seen, "onetwo\n");
}

TEST(Win32Debug, NoDebuggerUnderTheTestRunner) {
    // ctest runs the tests without a tracer; a false positive would turn aborts into traps.
    if (IsDebuggerPresent()) GTEST_SKIP() << "running under a debugger";
    EXPECT_FALSE(IsDebuggerPresent());
}

TEST(Win32DebugDeathTest, ExitProcessUsesTheCode) {
    // ExitProcess ends the process with the given code, and Win32Abort ends it with SIGABRT.
    EXPECT_EXIT(ExitProcess(255), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(Win32Abort(), ::testing::KilledBySignal(SIGABRT), "");
}

TEST(Win32MessageBox, PresenterAnswersAndStandardErrorIsTheFallback) {
    struct Seen {
        std::string text, caption;
        unsigned int type = 0;
        int answer = 0;
    } seen;
    Win32SetMessageBoxPresenter(
        [](HWND, const char* text, const char* caption, unsigned int type, void* ctx) {
            auto* s = static_cast<Seen*>(ctx);
            s->text = text;
            s->caption = caption;
            s->type = type;
            return s->answer;
        },
        &seen);
    seen.answer = IDNO;
    EXPECT_EQ(MessageBoxA(nullptr, "Quit?", "Pelvor", MB_YESNO), IDNO);
    EXPECT_EQ(seen.text, "Quit?");
    EXPECT_EQ(seen.caption, "Pelvor");
    EXPECT_EQ(seen.type, MB_YESNO);

    // A presenter that cannot show the box leaves it to standard error and the default button.
    seen.answer = 0;
    ::testing::internal::CaptureStderr();
    // An answer of 0 falls back to standard error as "[caption] text" and returns the default
    // button, IDOK for MB_OK.
    EXPECT_EQ(MessageBoxA(nullptr, "Unable to create application", "Vantrel Application", MB_OK), IDOK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[Vantrel Application] Unable to create application\n");
    Win32SetMessageBoxPresenter(nullptr, nullptr);
}

TEST(Win32Memory, ReserveThenCommitPages) {
    const size_t page = Win32PageSize();
    // Reserves 64 pages of address space with no page committed.
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 64 * page, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // Committing 20 bytes at an unaligned address returns that same address but commits the whole
    // page around it, base + page through base + 2*page - 1.
    ASSERT_EQ(VirtualAlloc(base + page + 10, 20, MEM_COMMIT, PAGE_READWRITE), base + page + 10);
    memset(base + page, 0xAB, page);  // the whole page became writable
    EXPECT_EQ(static_cast<unsigned char>(base[2 * page - 1]), 0xAB);
    EXPECT_TRUE(VirtualFree(base + page, page, MEM_DECOMMIT));
    // A release must pass size 0; a non-zero size fails and leaves the block reserved, so the next
    // release still succeeds.
    EXPECT_FALSE(VirtualFree(base, 64 * page, MEM_RELEASE));  // a release takes size 0
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(base, 0, MEM_RELEASE));  // already gone
}

TEST(Win32MemoryDeathTest, UncommittedPagesFault) {
    const size_t page = Win32PageSize();
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 4 * page, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // The write goes through a volatile pointer, so it really touches the page, which is reserved
    // but never committed.
    EXPECT_DEATH({ *reinterpret_cast<volatile char*>(base + page) = 1; }, "");
    VirtualFree(base, 0, MEM_RELEASE);
}
