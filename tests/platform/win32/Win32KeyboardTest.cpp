/*
 * Checks the scan-code table and the keyboard translation of the Win32 layer. The scan-code tests
 * compare the layer's two lookup directions against a key table held here, and check that the
 * layer's own entry list has no duplicates. The fixture installs a layout lookup before each test
 * and resets the keyboard state after it. Its Translate helper goes through the same two steps as
 * a keyboard device: scan code to virtual key, then virtual key plus a key-state array to a
 * character. Swapping in another lookup shows that letters and accented keys follow the installed
 * layout.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/win32/Win32Keyboard.h"
#include "platform/win32/Win32ScanCode.h"

namespace {

// The game's key table in key-index order: its scan codes, each with the key's USB HID usage
// number, which is SDL's scancode for it.
struct KeyRow {
    int scanCode;
    int hidUsage;
};
// Rows are read by position, so their order is the key index that the messages below report.
constexpr KeyRow kKeyTable[106] = {
    {0x01, 41},  {0x02, 30},  {0x03, 31},  {0x04, 32},  {0x05, 33},  {0x06, 34},  {0x07, 35},  {0x08, 36},
    {0x09, 37},  {0x0A, 38},  {0x0B, 39},  {0x0C, 45},  {0x0D, 46},  {0x0E, 42},  {0x0F, 43},  {0x10, 20},
    {0x11, 26},  {0x12, 8},   {0x13, 21},  {0x14, 23},  {0x15, 28},  {0x16, 24},  {0x17, 12},  {0x18, 18},
    {0x19, 19},  {0x1A, 47},  {0x1B, 48},  {0x1C, 40},  {0x1D, 224}, {0x1E, 4},   {0x1F, 22},  {0x20, 7},
    {0x21, 9},   {0x22, 10},  {0x23, 11},  {0x24, 13},  {0x25, 14},  {0x26, 15},  {0x27, 51},  {0x28, 52},
    {0x29, 53},  {0x2A, 225}, {0x2B, 49},  {0x2C, 29},  {0x2D, 27},  {0x2E, 6},   {0x2F, 25},  {0x30, 5},
    {0x31, 17},  {0x32, 16},  {0x33, 54},  {0x34, 55},  {0x35, 56},  {0x36, 229}, {0x37, 85},  {0x38, 226},
    {0x39, 44},  {0x3A, 57},  {0x3B, 58},  {0x3C, 59},  {0x3D, 60},  {0x3E, 61},  {0x3F, 62},  {0x40, 63},
    {0x41, 64},  {0x42, 65},  {0x43, 66},  {0x44, 67},  {0x45, 83},  {0x46, 71},  {0x47, 95},  {0x48, 96},
    {0x49, 97},  {0x4A, 86},  {0x4B, 92},  {0x4C, 93},  {0x4D, 94},  {0x4E, 87},  {0x4F, 89},  {0x50, 90},
    {0x51, 91},  {0x52, 98},  {0x53, 99},  {0x57, 68},  {0x58, 69},  {0x64, 104}, {0x65, 105}, {0x66, 106},
    {0x9C, 88},  {0x9D, 228}, {0xB5, 84},  {0xB7, 70},  {0xB8, 230}, {0xC7, 74},  {0xC8, 82},  {0xC9, 75},
    {0xCB, 80},  {0xCD, 79},  {0xCF, 77},  {0xD0, 81},  {0xD1, 78},  {0xD2, 73},  {0xD3, 76},  {0xDB, 227},
    {0xDC, 231}, {0xDD, 101},
};

// Each row must map both ways: usage to scan code and scan code back to usage.
TEST(Win32ScanCode, EveryKeyOfTheKeyTableLinksBothWays) {
    for (int index = 0; index < 106; ++index) {
        const KeyRow& row = kKeyTable[index];
        // The streamed index names the failing row when an expectation fails.
        EXPECT_EQ(Win32ScanCodeFromSdl(row.hidUsage), row.scanCode) << "key index " << index;
        EXPECT_EQ(Win32SdlFromScanCode(row.scanCode), row.hidUsage) << "key index " << index;
    }
    // Indices 0-82 are the scan codes 1-83.
    for (int index = 0; index <= 82; ++index) EXPECT_EQ(kKeyTable[index].scanCode, index + 1);
    // Usage 0 and a scan code with no row both map to 0, so 0 is the "no key" answer in either
    // direction.
    EXPECT_EQ(Win32ScanCodeFromSdl(0), 0);
    EXPECT_EQ(Win32SdlFromScanCode(0x7F), 0);
}

TEST(Win32ScanCode, TableIsOneToOne) {
    std::set<int> sdl, scan;
    int s = 0, c = 0;
    // Win32ScanCodeEntry returns false once i reaches the end, which stops the loop; each pair
    // must add a new usage and a new scan code, and every scan code must lie in 1..255.
    for (int i = 0; Win32ScanCodeEntry(i, &s, &c); ++i) {
        EXPECT_TRUE(sdl.insert(s).second) << s;
        EXPECT_TRUE(scan.insert(c).second) << c;
        EXPECT_GT(c, 0);
        EXPECT_LT(c, 256);
    }
    // Because every usage was unique, the set size equals the number of entries, and it must match
    // the reported count.
    EXPECT_EQ(static_cast<int>(sdl.size()), Win32ScanCodeCount());
    EXPECT_FALSE(Win32ScanCodeEntry(Win32ScanCodeCount(), &s, &c));
}

class Win32KeyboardTest : public ::testing::Test {
protected:
    // Every test starts on the US layout; TearDown undoes any lookup or key state that a test
    // changed.
    void SetUp() override { Win32SetKeyboardLayoutLookup(&Win32UsKeyboardLayout); }
    void TearDown() override { Win32KeyboardResetForTests(); }

    // Translates as the keyboard device does: scan code to virtual key, then to a character.
    static int Translate(int scanCode, bool shift, bool capsLock = false) {
        // Only two entries are set: the shift byte's high bit (0x80) marks shift as held, and the
        // caps byte's low bit (0x01) marks caps lock as toggled on.
        uint8_t state[256] = {};
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CAPITAL] = capsLock ? 0x01 : 0;
        const HKL layout = GetKeyboardLayout(0);
        const uint32_t virtualKey = MapVirtualKeyExA(static_cast<uint32_t>(scanCode), MAPVK_VSC_TO_VK, layout);
        uint16_t out[2] = {};
        // ToAsciiEx returns 1 when it writes exactly one character; any other result counts as no
        // character and gives 0.
        return ToAsciiEx(virtualKey, static_cast<uint32_t>(scanCode), state, out, 0, layout) == 1 ? out[0] : 0;
    }
};

// Caps lock and shift cancel each other on letters ({0x1E, true, true} gives 'a'), while caps lock
// leaves digits alone ({0x0B, false, true} gives '0').
TEST_F(Win32KeyboardTest, UsLayoutCharacters) {
    struct Case {
        int scanCode;
        bool shift;
        bool capsLock;
        int expected;
    };
    const Case cases[] = {
        {0x1E, false, false, 'a'}, {0x1E, true, false, 'A'},  {0x1E, false, true, 'A'}, {0x1E, true, true, 'a'},
        {0x02, false, false, '1'}, {0x02, true, false, '!'},  {0x0B, true, false, ')'}, {0x0B, false, true, '0'},
        {0x0C, true, false, '_'},  {0x28, true, false, '"'},  {0x35, true, false, '?'}, {0x29, true, false, '~'},
        {0x39, true, false, ' '},  {0x1C, false, false, '\r'}, {0x0E, false, false, '\b'}, {0x01, false, false, 27},
        {0x4F, true, false, '1'},  {0x9C, false, false, '\r'}, {0xB5, false, false, '/'},
        // Keys without a character.
        {0x3B, false, false, 0},   {0x2A, true, false, 0},    {0xC8, false, false, 0},  {0xD3, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.scanCode, c.shift, c.capsLock), c.expected)
            << "scan code " << c.scanCode << " shift " << c.shift << " caps " << c.capsLock;
}

// Swaps three keys and defers every other scan code to the US lookup, so all other keys keep their
// US characters.
int AzertyLayout(int scanCode) {
    if (scanCode == 0x10) return 'a';
    if (scanCode == 0x1E) return 'q';
    if (scanCode == 0x03) return 0xE9;  // é
    return Win32UsKeyboardLayout(scanCode);
}

// Shift raises the layout's character, so 'q' becomes 'Q' and 0xE9 becomes 0xC9. The virtual key
// of scan code 0x10 follows the layout's 'a' and maps back to 0x10.
TEST_F(Win32KeyboardTest, LetterKeysFollowTheLayout) {
    Win32SetKeyboardLayoutLookup(&AzertyLayout);
    EXPECT_EQ(Translate(0x10, false), 'a');
    EXPECT_EQ(Translate(0x1E, true), 'Q');
    EXPECT_EQ(Translate(0x03, true), 0xC9);
    EXPECT_EQ(MapVirtualKeyExA(0x10, MAPVK_VSC_TO_VK, GetKeyboardLayout(0)), static_cast<uint32_t>('A'));
    EXPECT_EQ(MapVirtualKeyExA('A', MAPVK_VK_TO_VSC, GetKeyboardLayout(0)), 0x10u);
}

// The state array set here is read back unchanged; a null array fails in both directions.
TEST_F(Win32KeyboardTest, KeyStateArrayHoldsWhatWasSet) {
    uint8_t state[256] = {};
    state[VK_SHIFT] = 0x80;
    ASSERT_TRUE(SetKeyboardState(state));
    uint8_t read[256] = {};
    ASSERT_TRUE(GetKeyboardState(read));
    EXPECT_EQ(read[VK_SHIFT], 0x80);
    EXPECT_FALSE(GetKeyboardState(nullptr));
    EXPECT_FALSE(SetKeyboardState(nullptr));
}

}  // namespace
