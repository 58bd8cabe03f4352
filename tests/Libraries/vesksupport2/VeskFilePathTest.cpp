/*
 * Checks VeskFileSplitPath, which splits a path into four parts: the prefix up to the first ":",
 * the folder up to the last slash or backslash, the name, and the extension from the last dot.
 * Each part is cut to the length its buffer holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/VeskFilePath.h"

TEST(VeskFileSplitPath, FourPartsCutToTheirLengths) {
    const std::string name70(70, 'n');
    const std::string prefix70(70, 'p');
    const std::string dir300(299, 'd');
    struct Case {
        std::string path, prefix, dir, name, ext;
    };
    // A dot inside a folder is not an extension, and a name starting with a dot is all extension.
    // The prefix and the name keep 63 characters, the extension 15 with its dot and the folder
    // 255, so the 300-character folder loses its slash and more.
    const Case cases[] = {
        {"file:data/tracks/x.vrf", "file:", "data/tracks/", "x", ".vrf"},
        {"file:a.b/c", "file:", "a.b/", "c", ""},
        {"file:dir/readme", "file:", "dir/", "readme", ""},
        {"x.ini", "", "", "x", ".ini"},
        {"file:c:\\data\\x.vrf", "file:", "c:\\data\\", "x", ".vrf"},
        {"file:.\\", "file:", ".\\", "", ""},
        {"file:a/archive.tar.gz", "file:", "a/", "archive.tar", ".gz"},
        {"file:.hidden", "file:", "", "", ".hidden"},
        {"", "", "", "", ""},
        {"file:" + name70 + ".ini", "file:", "", name70.substr(0, 63), ".ini"},
        {"file:x.abcdefghijklmnopqrst", "file:", "", "x", ".abcdefghijklmn"},
        {prefix70 + ":x", prefix70.substr(0, 63), "", "x", ""},
        {"file:" + dir300 + "/x", "file:", dir300.substr(0, 255), "x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VeskFilePathParts parts;
        VeskFileSplitPath(c.path.c_str(), &parts);
        EXPECT_EQ(parts.acPrefix, c.prefix);
        EXPECT_EQ(parts.acDir, c.dir);
        EXPECT_EQ(parts.acName, c.name);
        EXPECT_EQ(parts.acExt, c.ext);
    }
}
