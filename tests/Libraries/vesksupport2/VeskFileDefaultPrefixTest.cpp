/*
 * Checks VeskFileWithDefaultPrefix, which puts "file:" before a path that has no prefix of its
 * own. It treats a single letter followed by ":" and a slash or backslash as a drive rather than a
 * prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/VeskFileDefaultPrefix.h"

TEST(VeskFileDefaultPrefix, PlainPathsAndDrivePathsGetTheFilePrefix) {
    const struct {
        const char* path;
        const char* opened;
    } cases[] = {
        {"c:\\data\\x.vrf", "file:c:\\data\\x.vrf"},
        {"Z:/x.vrf", "file:Z:/x.vrf"},
        {"data\\x.vrf", "file:data\\x.vrf"},
        {"SaveGame.dat", "file:SaveGame.dat"},
        {"", "file:"},
        {"host0:x.vrf", "host0:x.vrf"},
        {"file:x.vrf", "file:x.vrf"},
        {"c:x.vrf", "c:x.vrf"},      // no separator: a prefix of its own
        {"1:\\x.vrf", "1:\\x.vrf"},  // not a letter
        {"ab:\\x.vrf", "ab:\\x.vrf"},
    };
    for (const auto& c : cases) {
        char out[64];
        EXPECT_TRUE(VeskFileWithDefaultPrefix(c.path, out, sizeof out)) << c.path;
        EXPECT_STREQ(out, c.opened) << c.path;
    }
    // "file:abcd" takes 9 characters plus the terminator, exactly the 10-byte buffer. "abcde"
    // needs 11, so the call fails and leaves the buffer empty.
    char out[10];
    EXPECT_TRUE(VeskFileWithDefaultPrefix("abcd", out, sizeof out));  // 9 characters fit
    EXPECT_FALSE(VeskFileWithDefaultPrefix("abcde", out, sizeof out));
    EXPECT_STREQ(out, "");
}
