/*
 * Tests SgPathParts, which splits a path string into drive, directory, file name and extension,
 * lower-casing every part, and rebuilds it through GetFullPath into a caller-supplied buffer. The
 * setters replace single parts before a rebuild. An extra subdirectory, empty after construction,
 * is placed between the directory and the file name. Parts and rebuilt paths are cut to fixed
 * buffer sizes.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgPathParts.h"

// The cases cover mixed separators, since both '/' and '\' end the directory. They also cover dots
// inside the directory that must not start an extension, a trailing dot kept as the extension ".",
// a leading dot taken whole as the extension with an empty name, a drive alone, and empty input.
TEST(SgPathParts, SplitsWindowsPathsIntoLowerCasedParts) {
    const struct {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
        const char* rebuilt;
    } cases[] = {
        {"C:\\Data\\Cars\\Car.VRF", "c:", "\\data\\cars\\", "car", ".vrf", "c:\\data\\cars\\car.vrf"},
        {"d:Tex/Sub\\Wood.Old.BMP", "d:", "tex/sub\\", "wood.old", ".bmp", "d:tex/sub\\wood.old.bmp"},
        {"Data/Levels.v2\\Track", "", "data/levels.v2\\", "track", "", "data/levels.v2\\track"},
        {"/abs/name.", "", "/abs/", "name", ".", "/abs/name."},
        {".hidden", "", "", "", ".hidden", ".hidden"},
        {"e:", "e:", "", "", "", "e:"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SgPathParts parts(c.path);
        EXPECT_STREQ(parts.GetDrive(), c.drive) << c.path;
        EXPECT_STREQ(parts.GetDirectory(), c.directory) << c.path;
        EXPECT_STREQ(parts.GetFileName(), c.name) << c.path;
        EXPECT_STREQ(parts.GetExtension(), c.extension) << c.path;
        EXPECT_STREQ(parts.GetSubDirectory(), "") << c.path;
        // kMaxPath + 1 leaves room for the terminator. GetFullPath returns the buffer it was
        // handed, so its result can be used directly.
        char out[SgPathParts::kMaxPath + 1];
        EXPECT_EQ(parts.GetFullPath(out, sizeof out), out);
        EXPECT_STREQ(out, c.rebuilt) << c.path;
    }
}

TEST(SgPathParts, RebuildsWithReplacedPartsAndTheExtraSubDirectory) {
    char out[SgPathParts::kMaxPath + 1];
    SgPathParts parts("C:\\Data\\Textures\\Road.TGA");
    parts.SetSubDirectory("Low");
    parts.SetExtension("DDS");  // the dot is added
    EXPECT_STREQ(parts.GetFullPath(out, sizeof out), "c:\\data\\textures\\low\\road.dds");
    EXPECT_STREQ(parts.GetFullPath(out, sizeof out), "c:\\data\\textures\\low\\road.dds");  // the directory stays

    parts.SetDirectory("Data/Tex");  // a separator goes between them, and after them
    // The drive is given as a bare letter: "X" comes back as "x:", lower-cased and with the colon
    // added.
    parts.SetDrive("X");
    EXPECT_STREQ(parts.GetFullPath(out, sizeof out), "x:data/tex\\low\\road.dds");
    parts.SetDirectory("");
    // A null drive is accepted and rebuilds like an empty one. With no drive and no directory, the
    // path starts at the subdirectory.
    parts.SetDrive(nullptr);
    EXPECT_STREQ(parts.GetFullPath(out, sizeof out), "low\\road.dds");

    // Parts and results are cut to their buffers.
    parts.SetFileName(std::string(400, 'N').c_str());
    // A part keeps at most kPartSize - 1 characters, leaving one byte for the terminator, and is
    // still lower-cased.
    EXPECT_EQ(std::string(parts.GetFileName()), std::string(SgPathParts::kPartSize - 1, 'n'));
    char small[10];
    // A 10-byte buffer holds 9 characters: "low\" is 4 and five of the long name's n's make up the
    // rest.
    EXPECT_STREQ(parts.GetFullPath(small, sizeof small), "low\\nnnnn");
    SgPathParts longPath(("a:\\" + std::string(300, 'd') + "\\" + std::string(300, 'f') + ".ext").c_str());
    EXPECT_EQ(std::string(longPath.GetDirectory()).size(), SgPathParts::kPartSize - 1);
    // The 300-character directory is cut to the part size, and the rebuilt path is cut to exactly
    // kMaxPath characters.
    EXPECT_EQ(std::string(longPath.GetFullPath(out, sizeof out)).size(), SgPathParts::kMaxPath);
}
