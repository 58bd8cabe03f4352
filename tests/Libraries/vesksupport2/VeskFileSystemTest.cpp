/*
 * Checks how the file system finds prefixed names through folders and archives added per prefix,
 * each folder being searched in every data root with the user root before the game root. The
 * fixture points both roots at empty temporary folders through the environment and restarts the
 * file system, so no prefix or handle carries over between tests. A read searches a prefix's
 * locations in the order they were added, unless one location index is given. Writes land in the
 * user root, making folders there, and the last error code and text follow the rules tested at the
 * end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a user root and a game root of its own, both empty, and a fresh file system.
class VeskFileSystemTest : public ::testing::Test {
protected:
    // Makes only the game folder; the user root is left for the file system to create when it
    // first writes.
    void SetUp() override {
        fs::create_directories(game);
        setenv("PELVOR_USER_DIR", user.c_str(), 1);
        setenv("PELVOR_DATA", game.c_str(), 1);
        Restart();
    }
    // The variables are unset before the restart, so later tests see no temporary folders.
    void TearDown() override {
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        Restart();
    }
    static void Restart() {
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }
    // Writes straight to disk, making the parent folders, without going through the file system.
    static void Put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    // The whole file through the file system; "<code>" when it does not open.
    static std::string Read(const std::string& path, int location = -1) {
        // Type 0 opens for reading; location -1 searches every location of the prefix.
        const int h = VeskFileOpen(path.c_str(), 0, location);
        if (h < 0) return "<" + std::to_string(VeskFileGetLastError()) + ">";
        std::string out;
        char buffer[100];
        int n;
        while ((n = VeskFileRead(h, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
        VeskFileClose(h);
        return out;
    }
    // Type 3 is the type these tests use to write a whole new file.
    static bool Write(const std::string& path, const std::string& bytes, int type = 3) {
        const int h = VeskFileOpen(path.c_str(), type, -1);
        if (h < 0) return false;
        const bool ok = VeskFileWrite(h, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
        // Closes even when the write came up short; both the write and the close must succeed.
        return VeskFileClose(h) == 0 && ok;
    }

    // dir is declared first so it already exists when user and game are built from its path.
    TempDir dir;
    const std::string user = dir / "user";
    const std::string game = dir / "game";
};

}  // namespace

TEST_F(VeskFileSystemTest, RootsComeFromTheEnvironmentInOrder) {
    struct Case {
        const char* userDir;
        const char* xdg;
        const char* home;
        const char* data;
        std::string first, second;
    };
    // Each case gives PELVOR_USER_DIR, XDG_DATA_HOME, HOME and PELVOR_DATA, with null meaning
    // unset. The user root is PELVOR_USER_DIR, else XDG_DATA_HOME plus "/pelvor", else HOME plus
    // "/.local/share/pelvor", an empty value counting as unset. The game root is PELVOR_DATA or
    // ".". No user root, or one equal to the game root, leaves a single root.
    const Case cases[] = {
        {"/u", "/x", "/h", "/g", "/u", "/g"},
        {nullptr, "/x", "/h", "/g", "/x/pelvor", "/g"},
        {nullptr, "", "/h", nullptr, "/h/.local/share/pelvor", "."},
        {"", nullptr, "/h", "", "/h/.local/share/pelvor", "."},
        {nullptr, nullptr, nullptr, "/g", "/g", ""},
        {"/same", nullptr, nullptr, "/same", "/same", ""},
    };
    // HOME is saved so it can be restored after the cases change it.
    const char* savedHome = getenv("HOME");
    const std::string home = savedHome ? savedHome : "";
    auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " then " + c.second);
        set("PELVOR_USER_DIR", c.userDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        set("PELVOR_DATA", c.data);
        // Rereads the roots from the variables just set.
        VeskDataRootsReset();
        const int expected = c.second.empty() ? 1 : 2;
        ASSERT_EQ(VeskDataRootCount(), expected);
        EXPECT_EQ(VeskDataRootGet(0), c.first);
        if (expected == 2) {
            EXPECT_EQ(VeskDataRootGet(1), c.second);
        }
        // Asking for the index past the last root gives null.
        EXPECT_EQ(VeskDataRootGet(expected), nullptr);
    }
    unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", home.c_str(), 1);
}

TEST_F(VeskFileSystemTest, LocationsAreSearchedInOrderThroughEveryRoot) {
    // Copies are spread so that each read below shows which location and root won; names and
    // folders differ in case on purpose.
    Put(game + "/both.ini", "game folder");
    Put(game + "/folderonly.ini", "game folder only");
    Put(user + "/both.ini", "user folder");
    Put(game + "/data/user.ini", "game copy");
    Put(user + "/Data/USER.INI", "user copy");
    ArchiveWriter w;
    w.AddFile("both.ini", "archive");
    w.AddFile("archiveonly.ini", "archive only");
    ASSERT_TRUE(w.Write(game + "/pelvor.img", game + "/pelvor.idx"));  // found in capitals too

    // Under "file:" the folder is added before the archive and under "arc:" after it, so each
    // prefix searches in its own order.
    ASSERT_EQ(VeskFileAddFolder("file:", ".\\"), 0);
    ASSERT_EQ(VeskFileAddImage("file:", ".\\Pelvor.img"), 0);
    ASSERT_EQ(VeskFileAddImage("arc:", ".\\Pelvor.img"), 0);
    ASSERT_EQ(VeskFileAddFolder("arc:", ".\\"), 0);

    struct Case {
        const char* path;
        std::string contents;
    };
    const Case cases[] = {
        {"file:both.ini", "user folder"},  // the folder before the archive, the user root first
        {"file:FOLDERONLY.INI", "game folder only"},
        {"file:archiveonly.ini", "archive only"},
        {"file:.\\ArchiveOnly.INI", "archive only"},
        {"file:data\\user.ini", "user copy"},
        {"file:DATA/User.ini", "user copy"},
        {"arc:both.ini", "archive"},  // the archive first under this prefix
        {"arc:folderonly.ini", "game folder only"},
        {"file:none.ini", "<-5>"},
        {"File:both.ini", "<-2>"},  // prefixes are case-sensitive
        {"both.ini", "<-2>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Read(c.path), c.contents);
    }

    // One location only: the index, with its top two bits ignored.
    EXPECT_EQ(Read("file:both.ini", 1), "archive");
    // 0x40000001 keeps index 1, the archive. 0x80000000 gives index 0, the folder, where the user
    // root's copy wins.
    EXPECT_EQ(Read("file:both.ini", 0x40000001), "archive");
    EXPECT_EQ(Read("file:both.ini", static_cast<int>(0x80000000u)), "user folder");
    // Location 0 is the folder, which lacks archiveonly.ini, and there is no location 2, so both
    // fail with -5.
    EXPECT_EQ(Read("file:archiveonly.ini", 0), "<-5>");
    EXPECT_EQ(Read("file:both.ini", 2), "<-5>");
}

TEST_F(VeskFileSystemTest, AFolderOrArchiveIsAddedOncePerPrefix) {
    Put(game + "/a/x.ini", "x");
    ArchiveWriter w;
    w.AddFile("x.ini", "archived");
    ASSERT_TRUE(w.Write(game + "/pack"));
    // "a/" and "A\\" name the same folder, and "pack.img" and "PACK.IMG" the same archive, so
    // "file:" ends with two locations.
    ASSERT_EQ(VeskFileAddFolder("file:", "a/"), 0);
    ASSERT_EQ(VeskFileAddFolder("file:", "A\\"), 0);
    ASSERT_EQ(VeskFileAddImage("file:", "pack.img"), 0);
    ASSERT_EQ(VeskFileAddImage("file:", "PACK.IMG"), 0);
    // The same folder under another prefix is a separate location.
    ASSERT_EQ(VeskFileAddFolder("other:", "a/"), 0);
    EXPECT_EQ(Read("file:x.ini", 0), "x");
    EXPECT_EQ(Read("file:x.ini", 1), "archived");
    EXPECT_EQ(Read("file:x.ini", 2), "<-5>");
    EXPECT_EQ(Read("other:x.ini", 0), "x");
}

TEST_F(VeskFileSystemTest, LongNamesAreCutBeforeTheSearch) {
    const std::string name63(63, 'n');
    Put(game + "/" + name63 + ".ini", "folder");
    ArchiveWriter w;
    w.AddFile("sub/" + name63 + ".ini", "archive");
    ASSERT_TRUE(w.Write(game + "/pack"));
    VeskFileAddFolder("file:", "");
    VeskFileAddImage("arc:", "pack");
    // Names of 70 characters are cut to 63 before the lookup, so this upper-case name finds the
    // 63-character file, and the archive path below does the same.
    EXPECT_EQ(Read("file:" + std::string(70, 'N') + ".INI"), "folder");
    EXPECT_EQ(Read("arc:SUB/" + std::string(70, 'n') + ".ini"), "archive");
}

TEST_F(VeskFileSystemTest, HandlesReadSeekAndGiveBothSizes) {
    std::string bytes(1234, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    Put(game + "/plain.bin", bytes);
    ArchiveWriter w;
    w.AddFile("entry.bin", bytes.substr(0, 100));
    w.AddPackedFile("packed.bin", std::string(40, 'p'), 100);
    ASSERT_TRUE(w.Write(game + "/pack"));
    VeskFileAddFolder("file:", "./");
    VeskFileAddImage("file:", "./pack.img");

    const int plain = VeskFileOpen("file:plain.bin", 0, -1);
    ASSERT_GE(plain, 0);
    char buffer[16];
    EXPECT_EQ(VeskFileSeek(plain, 10, 0), 10);
    EXPECT_EQ(VeskFileGetSize(plain), 1234);  // the position is kept
    EXPECT_EQ(VeskFileGetSize2(plain), 1234);
    EXPECT_EQ(VeskFileRead(plain, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), bytes.substr(10, 4));
    // Whence 0 counts from the start, 1 from the current position and 2 from the end: 1234 less 4
    // is 1230, plus 2 is 1232, leaving 2 bytes to read.
    EXPECT_EQ(VeskFileSeek(plain, -4, 2), 1230);
    EXPECT_EQ(VeskFileSeek(plain, 2, 1), 1232);
    EXPECT_EQ(VeskFileRead(plain, buffer, 16), 2);
    EXPECT_EQ(VeskFileRead(plain, buffer, 16), 0);

    const int entry = VeskFileOpen("file:ENTRY.BIN", 0, -1);
    ASSERT_GE(entry, 0);
    EXPECT_NE(entry, plain);
    EXPECT_EQ(VeskFileGetSize(entry), 100);
    EXPECT_EQ(VeskFileGetSize2(entry), 100);
    EXPECT_EQ(VeskFileSeek(entry, 90, 0), 90);  // archive entries give the new position as well
    // A seek past an archive entry's end stops at its size, 100.
    EXPECT_EQ(VeskFileSeek(entry, 50, 1), 100);
    EXPECT_EQ(VeskFileSeek(entry, -6, 2), 94);
    EXPECT_EQ(VeskFileRead(entry, buffer, 16), 6);
    EXPECT_EQ(std::string(buffer, 6), bytes.substr(94, 6));

    const int packed = VeskFileOpen("file:packed.bin", 0, -1);
    // For a packed entry, GetSize gives the 40 stored bytes and GetSize2 gives the 100 passed to
    // AddPackedFile.
    EXPECT_EQ(VeskFileGetSize(packed), 40);
    EXPECT_EQ(VeskFileGetSize2(packed), 100);

    EXPECT_EQ(VeskFileClose(plain), 0);
    EXPECT_EQ(VeskFileClose(entry), 0);
    EXPECT_EQ(VeskFileClose(plain), -1);  // freed
    // Using a freed handle fails with -6.
    EXPECT_EQ(VeskFileGetLastError(), -6);
    // The lowest free handle is taken again.
    EXPECT_EQ(VeskFileOpen("file:plain.bin", 0, -1), plain < entry ? plain : entry);
}

TEST_F(VeskFileSystemTest, WritesGoToTheUserRootAndLeaveTheGameRootAlone) {
    // The game files are in mixed case; the writes below use other cases.
    Put(game + "/Data/INI/Game.ini", "shipped");
    Put(game + "/Data/INI/Edit.ini", "0123456789");
    VeskFileAddFolder("file:", ".\\");

    // The user root and the folders on the way are made.
    ASSERT_TRUE(Write("file:data\\ini\\game.ini", "written back"));
    // The backslashes become slashes, and the path keeps the case it was written in, under the
    // user root.
    EXPECT_EQ(ReadWholeFile(user + "/data/ini/game.ini"), "written back");
    EXPECT_EQ(ReadWholeFile(game + "/Data/INI/Game.ini"), "shipped");
    // Reading now finds the user root's copy before the shipped one.
    EXPECT_EQ(Read("file:DATA/INI/GAME.INI"), "written back");

    // A second file in the same folder reuses the folders the first one made.
    ASSERT_TRUE(Write("file:Data/Ini/New.ini", "new"));
    // The existing "data/ini" folders match "Data/Ini" without regard to case, so the new file
    // goes into them and keeps its own name's case.
    EXPECT_EQ(ReadWholeFile(user + "/data/ini/New.ini"), "new");

    // Changing a file in place works on a copy in the user root.
    const int h = VeskFileOpen("file:data/ini/edit.ini", 2, -1);
    ASSERT_GE(h, 0);
    // Type 2 copies the shipped file into the user root first, so the 2 bytes written at offset 4
    // change only the copy.
    EXPECT_EQ(VeskFileSeek(h, 4, 0), 4);
    EXPECT_EQ(VeskFileWrite(h, "ab", 2), 2);
    VeskFileClose(h);
    EXPECT_EQ(ReadWholeFile(user + "/data/ini/edit.ini"), "0123ab6789");
    EXPECT_EQ(ReadWholeFile(game + "/Data/INI/Edit.ini"), "0123456789");

    // Appending creates a missing file; writing into a missing file fails.
    ASSERT_TRUE(Write("file:log/run.txt", "a", 4));
    // Type 4 appends, so the second write follows the first.
    ASSERT_TRUE(Write("file:log/run.txt", "b", 4));
    EXPECT_EQ(ReadWholeFile(user + "/log/run.txt"), "ab");
    // Type 1 needs an existing file: it fails with -5 and creates nothing.
    EXPECT_FALSE(Write("file:none.txt", "x", 1));
    EXPECT_EQ(VeskFileGetLastError(), -5);
    EXPECT_FALSE(fs::exists(user + "/none.txt"));
}

TEST_F(VeskFileSystemTest, WritesFallToTheGameRootWhenTheUserRootCannotBeMade) {
    // A regular file where the user root's parent would be makes the user root impossible to
    // create.
    Put(dir / "blocker", "a file where the user root's parent should be");
    setenv("PELVOR_USER_DIR", (dir / "blocker/user").c_str(), 1);
    Restart();
    VeskFileAddFolder("file:", "./");
    fs::create_directories(game + "/ini");
    // With no user root, the write goes into the game root's existing "ini" folder.
    ASSERT_TRUE(Write("file:ini/x.ini", "x"));
    EXPECT_EQ(ReadWholeFile(game + "/ini/x.ini"), "x");
    // Folders are made in the user root only.
    EXPECT_FALSE(Write("file:new/x.ini", "x"));
}

TEST_F(VeskFileSystemTest, WritesSucceedWhileTheGameFolderIsReadOnly) {
    // Root ignores the permission bits set below, so the test would show nothing there.
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, where permissions do not stop writes; the user root taking "
                        "writes first is covered by WritesGoToTheUserRootAndLeaveTheGameRootAlone";
    }
    Put(game + "/ini/x.ini", "shipped");
    // The game file, its folder and the game root are all made read-only.
    ASSERT_EQ(chmod((game + "/ini/x.ini").c_str(), 0444), 0);
    ASSERT_EQ(chmod((game + "/ini").c_str(), 0555), 0);
    ASSERT_EQ(chmod(game.c_str(), 0555), 0);
    VeskFileAddFolder("file:", "./");
    ASSERT_TRUE(Write("file:ini/x.ini", "mine"));
    ASSERT_TRUE(Write("file:ini/y.ini", "new"));
    // Type 1 opens the user copy made by the first write.
    const int h = VeskFileOpen("file:ini/x.ini", 1, -1);
    EXPECT_GE(h, 0);
    VeskFileClose(h);
    EXPECT_EQ(Read("file:ini/x.ini"), "mine");
    EXPECT_EQ(ReadWholeFile(game + "/ini/x.ini"), "shipped");
    EXPECT_FALSE(fs::exists(game + "/ini/y.ini"));
}

TEST_F(VeskFileSystemTest, SwitchingWritingOffSkipsFoldersForWritingOpens) {
    Put(game + "/x.ini", "x");
    ArchiveWriter w;
    w.AddFile("arch.ini", "a");
    ASSERT_TRUE(w.Write(game + "/pack"));
    VeskFileAddFolder("file:", "./");
    VeskFileAddImage("file:", "./pack.img");
    // The switch is turned back on at the end of the test.
    VeskFileSetWriteAllowed(false);

    // Types 1, 3 and 4 write, so with writing off every folder is skipped and the open fails with
    // -5.
    for (int type : {1, 3, 4}) {
        EXPECT_EQ(VeskFileOpen("file:x.ini", type, -1), -1) << type;
        EXPECT_EQ(VeskFileGetLastError(), -5);
    }
    EXPECT_FALSE(fs::exists(user + "/x.ini"));
    EXPECT_EQ(Read("file:x.ini"), "x");
    // Read-and-write opens read-only; the write is refused.
    int h = VeskFileOpen("file:x.ini", 2, -1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(VeskFileWrite(h, "y", 1), -1);
    EXPECT_EQ(VeskFileGetLastError(), -8);
    EXPECT_STREQ(VeskFileGetLastErrorText(), "Writing is not allowed.");
    VeskFileClose(h);
    // An archive that holds the file still opens it for writing; the write is unsupported.
    h = VeskFileOpen("file:arch.ini", 3, -1);
    ASSERT_GE(h, 0);
    // Archive locations are not skipped, so the open succeeds and the write fails with -7 instead.
    EXPECT_EQ(VeskFileWrite(h, "y", 1), -1);
    EXPECT_EQ(VeskFileGetLastError(), -7);
    EXPECT_STREQ(VeskFileGetLastErrorText(), "Unsupported");
    VeskFileClose(h);

    VeskFileSetWriteAllowed(true);
    EXPECT_TRUE(Write("file:x.ini", "y"));
}

TEST_F(VeskFileSystemTest, RealPathsComeFromPlainFoldersOnly) {
    Put(game + "/Video/Intro.AVI", "v");
    ArchiveWriter w;
    w.AddFile("video/archived.avi", "a");
    ASSERT_TRUE(w.Write(game + "/pack"));
    // The archive comes first, yet the real path comes from the folder, the only location giving a
    // path on disk.
    VeskFileAddImage("file:", "pack.img");
    VeskFileAddFolder("file:", "./");

    char out[512];
    EXPECT_TRUE(VeskFileGetRealPath("file:video\\intro.avi", out, sizeof out));
    EXPECT_EQ(std::string(out), game + "/Video/Intro.AVI");
    // Success leaves the last error at 0, and so does a name found only in the archive, which
    // returns false without an error.
    EXPECT_EQ(VeskFileGetLastError(), 0);
    EXPECT_FALSE(VeskFileGetRealPath("file:video/archived.avi", out, sizeof out));
    EXPECT_EQ(VeskFileGetLastError(), 0);
    // A 10-byte buffer cannot hold the path, so the call fails.
    EXPECT_FALSE(VeskFileGetRealPath("file:video/intro.avi", out, 10));  // does not fit
    EXPECT_FALSE(VeskFileGetRealPath("movie:intro.avi", out, sizeof out));
    EXPECT_EQ(VeskFileGetLastError(), -2);
    EXPECT_STREQ(VeskFileGetLastErrorText(), "Prefix not defined.");
}

TEST_F(VeskFileSystemTest, EveryLastErrorCodeAndText) {
    Put(game + "/x.ini", "x");
    ArchiveWriter w;
    w.AddFile("a.ini", "a");
    ASSERT_TRUE(w.Write(game + "/pack"));
    // The constructor argument and SetDataVersion(1) give an archive that AddImage rejects as
    // having another version.
    ArchiveWriter old(275);
    old.SetDataVersion(1);
    ASSERT_TRUE(old.Write(game + "/old"));

    struct Case {
        const char* what;
        std::function<int()> run;
        int code;
        const char* text;
    };
    // Adds the folder and the "pack" archive under "file:", so location 1 is the archive.
    auto mount = [] {
        VeskFileAddFolder("file:", "./");
        VeskFileAddImage("file:", "pack");
    };
    const Case cases[] = {
        {"unknown prefix", [] { return VeskFileOpen("none:x.ini", 0, -1); }, -2, "Prefix not defined."},
        {"33rd open", [&] {
             mount();
             // The 32 opens take handles 0 to 31 in order, and the 33rd fails with -3.
             for (int i = 0; i < 32; ++i) EXPECT_EQ(VeskFileOpen(i % 2 ? "file:x.ini" : "file:a.ini", 0, -1), i);
             return VeskFileOpen("file:x.ini", 0, -1);
         }, -3, "Too many files are open. (>32)"},
        {"missing archive", [] { return VeskFileAddImage("file:", "none.img"); }, -4, "Could not open image file."},
        {"archive of another version", [] { return VeskFileAddImage("file:", "old.img"); }, -4,
         "Image file has incorrect version."},
        {"file nowhere", [&] { mount(); return VeskFileOpen("file:none.ini", 0, -1); }, -5, "File not opened"},
        {"read with handle 32", [] { char b[1]; return VeskFileRead(32, b, 1); }, -6, "Invalid handle"},
        {"write with handle -1", [] { return VeskFileWrite(-1, "b", 1); }, -6, "Invalid handle"},
        {"seek with a free handle", [] { return VeskFileSeek(0, 0, 0); }, -6, "Invalid handle"},
        {"size with a free handle", [] { return VeskFileGetSize(5); }, -6, "Invalid handle"},
        {"second size with a free handle", [] { return VeskFileGetSize2(31); }, -6, "Invalid handle"},
        {"close with a free handle", [] { return VeskFileClose(0); }, -6, "Invalid handle"},
        {"write to an archive entry", [&] {
             mount();
             // Location 1 is the archive entry, which opens for writing but refuses the write.
             return VeskFileWrite(VeskFileOpen("file:a.ini", 3, 1), "b", 1);
         }, -7, "Unsupported"},
        {"archive read past the end", [&] {
             mount();
             VeskFileOpen("file:missing.ini", 0, 1);  // leaves "Item not found" in the archive
             const int h = VeskFileOpen("file:a.ini", 0, 1);
             char b[4];
             EXPECT_EQ(VeskFileRead(h, b, 4), 1);
             // Reading past the 1-byte entry fails, and the text reported is the archive's, left
             // by the failed lookup above.
             return VeskFileRead(h, b, 4);
         }, -7, "Item not found"},
        {"writing switched off", [&] {
             mount();
             const int h = VeskFileOpen("file:x.ini", 0, -1);
             VeskFileSetWriteAllowed(false);
             return VeskFileWrite(h, "b", 1);
         }, -8, "Writing is not allowed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh file system with writing on, and every call must return
        // -1.
        Restart();
        VeskFileSetWriteAllowed(true);
        EXPECT_EQ(c.run(), -1);
        EXPECT_EQ(VeskFileGetLastError(), c.code);
        EXPECT_STREQ(VeskFileGetLastErrorText(), c.text);
    }
    // Leaves writing on for the tests that follow.
    VeskFileSetWriteAllowed(true);
}

TEST_F(VeskFileSystemTest, AnErrorReplacesTheLastOneOnlyWithAnotherCode) {
    ArchiveWriter old(275);
    old.SetDataVersion(1);
    ASSERT_TRUE(old.Write(game + "/old"));
    Put(game + "/x.ini", "x");
    VeskFileAddFolder("file:", "./");
    EXPECT_EQ(VeskFileGetLastError(), 0);

    EXPECT_EQ(VeskFileAddImage("file:", "none.img"), -1);
    // Both calls fail with -4; since the code is the same, the first call's text is kept.
    EXPECT_EQ(VeskFileAddImage("file:", "old.img"), -1);
    EXPECT_EQ(VeskFileGetLastError(), -4);
    EXPECT_STREQ(VeskFileGetLastErrorText(), "Could not open image file.");  // the first of the same code
    // A failed image under a new prefix does not create that prefix, so opening through it gives
    // -2.
    EXPECT_EQ(VeskFileAddImage("new:", "old.img"), -1);
    EXPECT_EQ(VeskFileOpen("new:x.ini", 0, -1), -1);  // a failed archive makes no prefix
    EXPECT_EQ(VeskFileGetLastError(), -2);

    const int h = VeskFileOpen("file:x.ini", 0, -1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(VeskFileGetLastError(), 0);  // a successful open clears it
    EXPECT_STREQ(VeskFileGetLastErrorText(), "");
    EXPECT_EQ(VeskFileAddImage("file:", "old.img"), -1);
    // The error was cleared by the open, so this -4 sets its text again.
    EXPECT_STREQ(VeskFileGetLastErrorText(), "Image file has incorrect version.");
    // Reading does not clear it, a plain write does.
    char b[4];
    EXPECT_EQ(VeskFileRead(h, b, 4), 1);
    EXPECT_EQ(VeskFileGetLastError(), -4);
    VeskFileClose(h);
    // An open for writing, then a failed AddImage, then a plain write: the write puts the last
    // error back to 0.
    const int w = VeskFileOpen("file:y.ini", 3, -1);
    VeskFileAddImage("file:", "none.img");
    EXPECT_EQ(VeskFileWrite(w, "y", 1), 1);
    EXPECT_EQ(VeskFileGetLastError(), 0);
    VeskFileClose(w);
}

TEST_F(VeskFileSystemTest, DataHelpersForSaveFiles) {
    Put(game + "/SaveGame.dat", "shipped");
    Put(user + "/SaveGame.dat", "mine");
    // The user copy is made read-only so that ClearReadOnly has something to change.
    ASSERT_EQ(chmod((user + "/SaveGame.dat").c_str(), 0444), 0);
    char real[512];
    // The lookup ignores case and takes the user root before the game root.
    ASSERT_TRUE(VeskDataFindFile("savegame.DAT", real, sizeof real));
    EXPECT_EQ(std::string(real), user + "/SaveGame.dat");
    EXPECT_TRUE(VeskDataClearReadOnly("savegame.dat"));
    struct stat st {};
    ASSERT_EQ(stat((user + "/SaveGame.dat").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    // Deleting removes the user copy, so the next lookup finds the game root's file.
    EXPECT_TRUE(VeskDataDelete("SAVEGAME.DAT"));
    EXPECT_FALSE(fs::exists(user + "/SaveGame.dat"));
    ASSERT_TRUE(VeskDataFindFile("savegame.dat", real, sizeof real));
    EXPECT_EQ(std::string(real), game + "/SaveGame.dat");
    EXPECT_FALSE(VeskDataFindFile("none.dat", real, sizeof real));
    // A file found in no root cannot be deleted.
    EXPECT_FALSE(VeskDataDelete("none.dat"));
    // Absolute paths bypass the roots.
    EXPECT_TRUE(VeskDataFindFile((game + "/savegame.dat").c_str(), real, sizeof real));
}
