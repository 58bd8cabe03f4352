/*
 * Checks three system helpers through hooks the platform layer lets a test replace: elapsed time
 * is read from a fake clock installed with Win32SetClockSource, case-insensitive comparison is
 * judged only by the sign of its result, and the message box goes to a recording presenter. Each
 * test puts the hook back to null when done so later tests see the default behaviour.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Time.h"

namespace {

// The fake clock returns whatever the test sets, and tests advance it by hand. It starts at five
// seconds so that a zero first reading proves time is counted from the first call.
class FakeClock : public Win32ClockSource {
public:
    uint64_t NowNanoseconds() override { return now; }
    uint64_t now = 5000000000ull;
};

// The owner and type start as non-default values so the test can tell that the presenter overwrote
// them.
struct ShownBox {
    HWND owner = reinterpret_cast<HWND>(1);
    std::string text, caption;
    unsigned int type = 99;
};

int RecordBox(HWND owner, const char* text, const char* caption, unsigned int type, void* context) {
    auto* box = static_cast<ShownBox*>(context);
    *box = ShownBox{owner, text, caption, type};
    return IDOK;
}

}  // namespace

// The state is reset after the clock is installed, so the first call takes its start time from the
// fake clock. For example, adding 1500000000 ns gives 1.5 s, and adding 250000000 ns more gives
// 1.75 s.
TEST(SgSystem, ElapsedSecondsCountFromTheFirstCall) {
    FakeClock clock;
    Win32SetClockSource(&clock);
    SgSystemState::ResetForTests();
    EXPECT_EQ(SgGetElapsedSeconds(), 0.0f);
    clock.now += 1500000000ull;
    EXPECT_FLOAT_EQ(SgGetElapsedSeconds(), 1.5f);
    clock.now += 250000000ull;
    EXPECT_FLOAT_EQ(SgGetElapsedSeconds(), 1.75f);
    // After a reset the next call starts again.
    SgSystemState::ResetForTests();
    EXPECT_EQ(SgGetElapsedSeconds(), 0.0f);
    Win32SetClockSource(nullptr);
    SgSystemState::ResetForTests();
}

TEST(SgSystem, StricmpIgnoresTheCaseOfLetters) {
    const struct {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Track01.VRF", "track01.vrf", 0}, {"", "", 0},      {"abc", "ABD", -1}, {"b", "A", 1},
        {"ab", "abc", -1},                 {"[", "a", -1},   {"_", "A", -1},     {"\xE4", "a", 1},
    };
    for (const auto& c : cases) {
        const int r = SgStricmp(c.a, c.b);
        // (r > 0) - (r < 0) maps any result to -1, 0 or 1. "[" and "_" sit between the ASCII
        // upper- and lower-case letters, so their expected signs require both sides to be folded
        // to lower case.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST(SgSystem, MessageBoxHasNoOwnerAndAnOkButton) {
    ShownBox box;
    Win32SetMessageBoxPresenter(RecordBox, &box);
    SgMessageBox("Cannot load scene", "Vantrel Engine");
    Win32SetMessageBoxPresenter(nullptr, nullptr);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.text, "Cannot load scene");
    EXPECT_EQ(box.caption, "Vantrel Engine");
    EXPECT_EQ(box.type, MB_OK);
}
