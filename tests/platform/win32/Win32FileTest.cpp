/*
 * Tests the layer that maps Windows-style paths, in any letter case and with either slash, onto
 * the case-sensitive POSIX file system. Resolution goes through cached folder listings that the
 * layer updates on its own creates and deletes, and reads again when a folder's time stamp moves;
 * the fixture resets that cache before and after each test so listings do not carry over. Around
 * it sit Win32-style open flags, attributes, find-file, copy and move, and replace writes that go
 * to a temporary and take the target's place only when the close succeeds.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/Win32File.h"
#include "platform/win32/Win32FindFile.h"
#include "platform/win32/Win32Path.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Resolve(const std::string& path, Win32PathMode mode = Win32PathMode::Existing, bool* existed = nullptr) {
    char out[4096];
    if (!Win32ResolvePath(path.c_str(), mode, out, sizeof out, existed)) return "<none>";
    return out;
}

// Reads 64 bytes at a time until a read returns 0 or less; "<unopened>" marks a failed open.
std::string ReadAll(const std::string& path) {
    const int fd = Win32FileOpen(path.c_str(), WIN32_O_RDONLY);
    if (fd < 0) return "<unopened>";
    std::string text;
    char buffer[64];
    int n;
    while ((n = Win32FileRead(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    Win32FileClose(fd);
    return text;
}

class Win32FileTest : public ::testing::Test {
protected:
    void SetUp() override { Win32PathResetCache(); }
    void TearDown() override { Win32PathResetCache(); }
    TempDir dir;
};

}  // namespace

// Mixed case, backslashes, "." and ".." and doubled slashes all resolve to the one real path.
TEST_F(Win32FileTest, AnySpellingOfAPathFindsTheSameFile) {
    fs::create_directories(dir / "Data/Tracks");
    ASSERT_TRUE(WriteWholeFile(dir / "Data/Tracks/Oval.VRF", "oval"));
    const std::string real = dir / "Data/Tracks/Oval.VRF";
    for (const std::string& spelling : {dir / "data/tracks/oval.vrf", dir / "DATA\\TRACKS\\OVAL.VRF",
                                        dir / "data\\Tracks/OVAL.vrf", dir / "Data/./TRACKS/../tracks//oval.VRF"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(Resolve(spelling), real);
        EXPECT_EQ(ReadAll(spelling), "oval");
        EXPECT_TRUE(Win32FileExists(spelling.c_str()));
    }
    // Relative paths start at the working folder.
    const std::string previous = fs::current_path().string();
    fs::current_path(dir.Path());
    EXPECT_EQ(Resolve("DATA\\tracks\\oval.vrf"), real);
    EXPECT_EQ(ReadAll(".\\data\\TRACKS\\Oval.vrf"), "oval");
    fs::current_path(previous);

    EXPECT_EQ(Resolve(dir / "data/tracks/square.vrf"), "<none>");
    EXPECT_EQ(Resolve(dir / "data/oval.vrf/x"), "<none>");  // through a file
    EXPECT_EQ(ReadAll(dir / "data/tracks/missing.vrf"), "<unopened>");
}

// Both names exist side by side on the case-sensitive disk.
TEST_F(Win32FileTest, ExactSpellingWinsAmongNamesThatDifferOnlyInCase) {
    ASSERT_TRUE(WriteWholeFile(dir / "a.txt", "lower"));
    ASSERT_TRUE(WriteWholeFile(dir / "A.TXT", "upper"));
    EXPECT_EQ(ReadAll(dir / "a.txt"), "lower");
    EXPECT_EQ(ReadAll(dir / "A.TXT"), "upper");
    // Neither name matches exactly, so the first in byte order wins: "A.TXT" before "a.txt", since
    // 'A' is 0x41 and 'a' 0x61.
    EXPECT_EQ(ReadAll(dir / "A.txt"), "upper");  // neither exact: the first in byte order
}

TEST_F(Win32FileTest, CreatingKeepsTheRealSpellingOfFoldersAndOfAnExistingFile) {
    fs::create_directories(dir / "Data/INI");
    ASSERT_TRUE(WriteWholeFile(dir / "Data/INI/Game.ini", "old"));
    bool existed = true;
    // ForCreate keeps the real spelling of existing folders and the asked spelling of a new last
    // name, and reports whether the file existed.
    EXPECT_EQ(Resolve(dir / "data/ini/New.ini", Win32PathMode::ForCreate, &existed), dir / "Data/INI/New.ini");
    EXPECT_FALSE(existed);
    EXPECT_EQ(Resolve(dir / "data/ini/GAME.INI", Win32PathMode::ForCreate, &existed), dir / "Data/INI/Game.ini");
    EXPECT_TRUE(existed);
    // Every folder on the way must exist; only the last name may be new.
    EXPECT_EQ(Resolve(dir / "data/none/New.ini", Win32PathMode::ForCreate), "<none>");

    // Creating through another spelling truncates the existing file instead of making a twin.
    const int fd = Win32FileOpen((dir / "DATA/ini/game.INI").c_str(), WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Win32FileWrite(fd, "new", 3), 3);
    Win32FileClose(fd);
    EXPECT_EQ(ReadWholeFile(dir / "Data/INI/Game.ini"), "new");
    // A single entry in the folder shows no second file was made under the new spelling.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Data/INI"), fs::directory_iterator()), 1);
}

TEST_F(Win32FileTest, CacheLearnsWhatTheProgramMakesAndNoticesOutsideChanges) {
    ASSERT_TRUE(WriteWholeFile(dir / "First.txt", "1"));
    // Reading through another spelling makes the layer list the folder, so the steps below test
    // that cached listing.
    ASSERT_EQ(ReadAll(dir / "first.TXT"), "1");  // the folder is listed now

    // Made by the program: known at once.
    const int fd = Win32FileOpen((dir / "NewFile.TXT").c_str(), WIN32_O_WRONLY | WIN32_O_CREAT);
    ASSERT_GE(fd, 0);
    Win32FileClose(fd);
    EXPECT_EQ(Resolve(dir / "newfile.txt"), dir / "NewFile.TXT");
    ASSERT_TRUE(CreateDirectoryA((dir / "Made").c_str(), nullptr));
    EXPECT_EQ(Resolve(dir / "MADE"), dir / "Made");

    // Made behind the program's back, in another spelling: the folder is read again.
    ASSERT_TRUE(WriteWholeFile(dir / "Outside.Dat", "outside"));
    EXPECT_EQ(ReadAll(dir / "OUTSIDE.DAT"), "outside");

    // Deleted by the program: forgotten.
    EXPECT_TRUE(DeleteFileA((dir / "outside.dat").c_str()));
    EXPECT_EQ(Resolve(dir / "outside.dat"), "<none>");

    // A cached name removed and made again in another spelling behind the program's back.
    ASSERT_EQ(unlink((dir / "First.txt").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(dir / "FIRST.TXT", "again"));
    // The stale cached name First.txt is not returned: the read finds the new FIRST.TXT.
    EXPECT_EQ(ReadAll(dir / "first.txt"), "again");
}

TEST_F(Win32FileTest, ListingsAreKeptUntilTheFolderChanges) {
    // An old folder time stamp makes the listing trusted; putting it back after each change
    // shows what the cache knows without reading the folder again.
    const std::string folder = dir / "Old";
    fs::create_directories(folder);
    ASSERT_TRUE(WriteWholeFile(folder + "/Known.txt", "k"));
    // The same old access and modification time, so the folder looks untouched after each change
    // once age() runs.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    auto age = [&] { ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), old, 0), 0); };
    age();
    ASSERT_EQ(Resolve(dir / "old/KNOWN.TXT"), folder + "/Known.txt");

    const int fd = Win32FileOpen((folder + "/Made.TXT").c_str(), WIN32_O_WRONLY | WIN32_O_CREAT);
    ASSERT_GE(fd, 0);
    Win32FileClose(fd);
    age();
    // Found without a new listing: the layer added its own create to the cache.
    EXPECT_EQ(Resolve(dir / "old/made.txt"), folder + "/Made.TXT");
    ASSERT_TRUE(CreateDirectoryA((folder + "/MadeFolder").c_str(), nullptr));
    age();
    EXPECT_EQ(Resolve(dir / "old/MADEFOLDER"), folder + "/MadeFolder");

    ASSERT_TRUE(DeleteFileA((folder + "/made.txt").c_str()));
    age();
    // The program's own delete dropped the name from the cached listing.
    EXPECT_EQ(Resolve(dir / "old/made.txt"), "<none>");

    // Made outside the program with the time stamp put back: unseen in another spelling...
    ASSERT_TRUE(WriteWholeFile(folder + "/Outside.Dat", "o"));
    age();
    // The cached listing lacks the new file, and the unchanged time stamp keeps the folder from
    // being read again.
    EXPECT_EQ(Resolve(dir / "old/OUTSIDE.DAT"), "<none>");
    EXPECT_EQ(Resolve(folder + "/Outside.Dat"), folder + "/Outside.Dat");  // spelled exactly it is found
    // ...until the folder's time stamp moves.
    ASSERT_TRUE(WriteWholeFile(folder + "/Other.Dat", "o"));
    const timespec later[2] = {{1000000100, 0}, {1000000100, 0}};
    // A time stamp 100 s later makes the layer list the folder again and see Other.Dat.
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), later, 0), 0);
    EXPECT_EQ(Resolve(dir / "old/other.dat"), folder + "/Other.Dat");
}

TEST_F(Win32FileTest, OpenFlagsReadWriteAndSeek) {
    const std::string path = dir / "File.bin";
    ASSERT_TRUE(WriteWholeFile(path, "0123456789"));

    int fd = Win32FileOpen((dir / "FILE.BIN").c_str(), WIN32_O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(Win32FileWrite(fd, "x", 1), -1);  // read-only
    char buffer[16] = {};
    EXPECT_EQ(Win32FileSeek(fd, 3, FILE_BEGIN), 3);
    // The position moves from 3 to 7 after reading "3456".
    EXPECT_EQ(Win32FileRead(fd, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    // The length leaves the position where it was.
    EXPECT_EQ(Win32FileLength(fd), 10);
    // From position 7, back 2 gives 5; from the end, back 1 gives 9, leaving one byte to read.
    EXPECT_EQ(Win32FileSeek(fd, -2, FILE_CURRENT), 5);
    EXPECT_EQ(Win32FileSeek(fd, -1, FILE_END), 9);
    EXPECT_EQ(Win32FileRead(fd, buffer, 16), 1);
    EXPECT_EQ(Win32FileRead(fd, buffer, 16), 0);  // at the end
    // 7 is not one of FILE_BEGIN, FILE_CURRENT or FILE_END, so the seek fails with -1.
    EXPECT_EQ(Win32FileSeek(fd, 0, 7), -1);
    EXPECT_EQ(Win32FileClose(fd), 0);

    fd = Win32FileOpen(path.c_str(), WIN32_O_RDWR);
    ASSERT_GE(fd, 0);
    // Without truncation, writing at the start overwrites only the first two bytes.
    EXPECT_EQ(Win32FileWrite(fd, "ab", 2), 2);
    Win32FileClose(fd);
    EXPECT_EQ(ReadWholeFile(path), "ab23456789");

    fd = Win32FileOpen(path.c_str(), WIN32_O_WRONLY | WIN32_O_APPEND);
    ASSERT_GE(fd, 0);
    Win32FileSeek(fd, 0, FILE_BEGIN);
    EXPECT_EQ(Win32FileWrite(fd, "Z", 1), 1);  // appends whatever the position
    Win32FileClose(fd);
    EXPECT_EQ(ReadWholeFile(path), "ab23456789Z");
    // Only regular files have a length; a pipe's is found otherwise.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    EXPECT_EQ(Win32FileLength(ends[0]), -1);
    close(ends[0]);
    close(ends[1]);

    // Truncation on open empties the file before anything is written.
    fd = Win32FileOpen(path.c_str(), WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC);
    ASSERT_GE(fd, 0);
    Win32FileClose(fd);
    EXPECT_EQ(ReadWholeFile(path), "");

    // Without create, a missing file does not open; a folder never opens as a file.
    EXPECT_EQ(Win32FileOpen((dir / "missing").c_str(), WIN32_O_WRONLY), -1);
    fs::create_directories(dir / "Folder");
    EXPECT_EQ(Win32FileOpen((dir / "folder").c_str(), WIN32_O_RDONLY), -1);
    EXPECT_EQ(Win32FileOpen((dir / "folder").c_str(), WIN32_O_WRONLY | WIN32_O_CREAT), -1);
}

TEST_F(Win32FileTest, AttributesDeleteAndFolders) {
    fs::create_directories(dir / "Saves");
    ASSERT_TRUE(WriteWholeFile(dir / "Saves/Slot.dat", "x"));
    // A folder reports FILE_ATTRIBUTE_DIRECTORY, a plain writable file FILE_ATTRIBUTE_NORMAL, a
    // missing path INVALID_FILE_ATTRIBUTES.
    EXPECT_EQ(GetFileAttributesA((dir / "SAVES").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA((dir / "saves/slot.DAT").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA((dir / "saves/none").c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_TRUE(SetFileAttributesA((dir / "SAVES/SLOT.DAT").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA((dir / "Saves/Slot.dat").c_str()), FILE_ATTRIBUTE_READONLY);
    struct stat st {};
    ASSERT_EQ(stat((dir / "Saves/Slot.dat").c_str(), &st), 0);
    // Read-only clears every write bit, for owner, group and others (0222).
    EXPECT_EQ(st.st_mode & 0222, 0u);
    EXPECT_TRUE(SetFileAttributesA((dir / "saves/slot.dat").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA((dir / "Saves/Slot.dat").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(SetFileAttributesA((dir / "saves/none").c_str(), FILE_ATTRIBUTE_NORMAL));

    EXPECT_FALSE(DeleteFileA((dir / "saves").c_str()));  // not a folder
    EXPECT_FALSE(DeleteFileA((dir / "saves/none").c_str()));
    EXPECT_TRUE(DeleteFileA((dir / "SAVES/SLOT.DAT").c_str()));
    EXPECT_FALSE(fs::exists(dir / "Saves/Slot.dat"));

    EXPECT_FALSE(CreateDirectoryA((dir / "saves").c_str(), nullptr));  // exists already
    EXPECT_FALSE(CreateDirectoryA((dir / "a/b").c_str(), nullptr));    // no parent
    // Folders already there, in any spelling, are reused and only the missing ones are made.
    EXPECT_TRUE(Win32CreateFolderPath((dir / "SAVES\\Deep/Deeper").c_str()));
    EXPECT_TRUE(fs::is_directory(dir / "Saves/Deep/Deeper"));
    EXPECT_FALSE(fs::exists(dir / "SAVES"));  // the existing folder was reused
    // A path that fully exists already still succeeds.
    EXPECT_TRUE(Win32CreateFolderPath((dir / "saves/deep").c_str()));
    ASSERT_TRUE(WriteWholeFile(dir / "plain", "x"));
    // A file on the way stops the folder path.
    EXPECT_FALSE(Win32CreateFolderPath((dir / "PLAIN/below").c_str()));
}

TEST_F(Win32FileTest, FindFileListsMatchesInAnyCase) {
    fs::create_directories(dir / "Cfg/Sub");
    ASSERT_TRUE(WriteWholeFile(dir / "Cfg/Alpha.INI", "12345"));
    ASSERT_TRUE(WriteWholeFile(dir / "Cfg/beta.ini", ""));
    ASSERT_TRUE(WriteWholeFile(dir / "Cfg/gamma.txt", ""));

    // Collects names until FindNextFileA fails; a pattern with no match gives INVALID_HANDLE_VALUE
    // and an empty list.
    auto list = [&](const std::string& pattern) {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            names.push_back(data.cFileName);
        } while (FindNextFileA(h, &data));
        EXPECT_TRUE(FindClose(h));
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(list(dir / "CFG\\*.INI"), (V{"Alpha.INI", "beta.ini"}));
    // Names come back in byte order, uppercase first: "Alpha.INI" and "Sub" before "beta.ini"; the
    // folder is listed too.
    EXPECT_EQ(list(dir / "cfg/*.*"), (V{"Alpha.INI", "Sub", "beta.ini", "gamma.txt"}));
    // The ? stands for one character, and letters match in any case.
    EXPECT_EQ(list(dir / "cfg/?ETA.*"), (V{"beta.ini"}));
    EXPECT_EQ(list(dir / "cfg/GAMMA.TXT"), (V{"gamma.txt"}));
    // gamma.txt has an a but no i after it, and Sub has no a.
    EXPECT_EQ(list(dir / "cfg/*a*i*"), (V{"Alpha.INI", "beta.ini"}));
    EXPECT_EQ(list(dir / "cfg/*.bmp"), V{});
    EXPECT_EQ(list(dir / "nothere/*"), V{});

    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((dir / "cfg/alpha.ini").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The find data carries the size of "12345", 5 bytes.
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    FindClose(h);
    h = FindFirstFileA((dir / "cfg/s*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST_F(Win32FileTest, CopyMakesAWritableFile) {
    ASSERT_TRUE(WriteWholeFile(dir / "Source.ini", std::string(40000, 'q')));
    // A read-only source; the copy must still come out writable, FILE_ATTRIBUTE_NORMAL.
    ASSERT_EQ(chmod((dir / "Source.ini").c_str(), 0444), 0);
    fs::create_directories(dir / "Out");
    ASSERT_TRUE(Win32CopyFile((dir / "source.INI").c_str(), (dir / "out/Copy.ini").c_str()));
    EXPECT_EQ(ReadWholeFile(dir / "Out/Copy.ini"), std::string(40000, 'q'));
    EXPECT_EQ(GetFileAttributesA((dir / "out/copy.ini").c_str()), FILE_ATTRIBUTE_NORMAL);
    // A missing source fails and leaves no destination file behind.
    EXPECT_FALSE(Win32CopyFile((dir / "none.ini").c_str(), (dir / "out/x.ini").c_str()));
    EXPECT_FALSE(fs::exists(dir / "Out/x.ini"));
}


TEST(Win32FileReplace, NewContentsReplaceTheFileOnlyOnASuccessfulClose) {
    TempDir dir;
    ASSERT_TRUE(Win32CreateFolderPath((dir / "Data").c_str()));
    ASSERT_TRUE(WriteWholeFile(dir / "Data/Pelvor.ini", "old contents"));
    const std::string asked = dir / "DATA\\pelvor.INI";
    // WIN32_O_REPLACE sends the writes to a temporary until the close.
    const unsigned int flags = WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC | WIN32_O_REPLACE;

    // Until the close, the old file is untouched.
    int fd = Win32FileOpen(asked.c_str(), flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(Win32FileWrite(fd, "new", 3), 3);
    EXPECT_EQ(ReadWholeFile(dir / "Data/Pelvor.ini"), "old contents");
    EXPECT_EQ(Win32FileClose(fd), 0);
    EXPECT_EQ(ReadWholeFile(dir / "Data/Pelvor.ini"), "new");

    // An abandoned file leaves the target and no temporary file behind.
    fd = Win32FileOpen(asked.c_str(), flags);
    ASSERT_GE(fd, 0);
    Win32FileWrite(fd, "half", 4);
    // Abandon returns 0 and discards what was written.
    EXPECT_EQ(Win32FileAbandon(fd), 0);
    EXPECT_EQ(ReadWholeFile(dir / "Data/Pelvor.ini"), "new");

    // A write that fails part-way (the disk is full) makes the close fail and keeps the old file.
    {
        // With the limit of 8, the write stores 8 of its 16 bytes and the close returns -1.
        FileSizeLimit limit(8);
        fd = Win32FileOpen(asked.c_str(), flags);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(Win32FileWrite(fd, "0123456789abcdef", 16), 8);
        EXPECT_EQ(Win32FileClose(fd), -1);
    }
    EXPECT_EQ(ReadWholeFile(dir / "Data/Pelvor.ini"), "new");

    // A new file appears under the name asked for and is found again in any case.
    fd = Win32FileOpen((dir / "data/Fresh.ini").c_str(), flags);
    ASSERT_GE(fd, 0);
    Win32FileWrite(fd, "x", 1);
    ASSERT_EQ(Win32FileClose(fd), 0);
    EXPECT_TRUE(Win32FileExists((dir / "DATA/FRESH.INI").c_str()));

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "Data")) {
        (void)entry;
        ++files;
    }
    // The target and the new file only.
    EXPECT_EQ(files, 2);  // no temporary file left over
}

TEST(Win32FileReplace, MoveFileRenamesInAnyCase) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "A.txt", "a"));
    ASSERT_TRUE(WriteWholeFile(dir / "B.txt", "b"));
    // Without MOVEFILE_REPLACE_EXISTING an existing target blocks the move.
    EXPECT_FALSE(MoveFileExA((dir / "a.TXT").c_str(), (dir / "b.txt").c_str(), 0));
    // Source and target are found in any case; B.txt gets A's contents and A.txt goes.
    EXPECT_TRUE(MoveFileExA((dir / "a.TXT").c_str(), (dir / "b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadWholeFile(dir / "B.txt"), "a");
    EXPECT_FALSE(Win32FileExists((dir / "A.txt").c_str()));
    EXPECT_TRUE(MoveFileExA((dir / "B.TXT").c_str(), (dir / "c.txt").c_str(), 0));
    EXPECT_TRUE(Win32FileExists((dir / "C.TXT").c_str()));
}

// In the expected listings, temporaries with a tail of six letters or digits go, while the tails
// "abc" and "abc-12" stay.
TEST(Win32FileReplace, StaleTemporariesGoWhenTheirTargetIsWrittenAndAtStartUp) {
    TempDir dir;
    ASSERT_TRUE(Win32CreateFolderPath((dir / "Saves/Deep").c_str()));
    ASSERT_TRUE(WriteWholeFile(dir / "Saves/slot1.sav", "old"));
    // Left by writes that were killed: two of slot1, one of slot2, one further down.
    for (const char* name : {"Saves/slot1.sav.~pelvor-a1B2c3", "Saves/slot1.sav.~pelvor-ZZZZZZ",
                             "Saves/slot2.sav.~pelvor-q9w8e7", "Saves/Deep/x.ini.~pelvor-000000"}) {
        ASSERT_TRUE(WriteWholeFile(dir / name, "half"));
    }
    // Names that only look alike stay.
    for (const char* name : {"Saves/slot1.sav.~pelvor-abc", "Saves/slot1.sav.~pelvor-abc-12", "Saves/slot1.sav.bak"}) {
        ASSERT_TRUE(WriteWholeFile(dir / name, "keep"));
    }

    const unsigned int flags = WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC | WIN32_O_REPLACE;
    // Writing slot1.sav through replace removes its two stale temporaries but leaves slot2's, as
    // the first listing shows.
    const int fd = Win32FileOpen((dir / "Saves/slot1.sav").c_str(), flags);
    ASSERT_GE(fd, 0);
    // A second write of the same target while the first is open keeps the first's temporary.
    const int other = Win32FileOpen((dir / "Saves/slot1.sav").c_str(), flags);
    ASSERT_GE(other, 0);
    // Abandoning the second leaves the first's temporary, so the first still closes with 0.
    EXPECT_EQ(Win32FileAbandon(other), 0);
    ASSERT_EQ(Win32FileWrite(fd, "new", 3), 3);
    EXPECT_EQ(Win32FileClose(fd), 0);
    EXPECT_EQ(ReadWholeFile(dir / "Saves/slot1.sav"), "new");
    auto Listing = [&](const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / folder)) names.insert(entry.path().filename().string());
        return names;
    };
    EXPECT_EQ(Listing("Saves"), (std::set<std::string>{"Deep", "slot1.sav", "slot1.sav.~pelvor-abc",
                                                       "slot1.sav.~pelvor-abc-12", "slot1.sav.bak",
                                                       "slot2.sav.~pelvor-q9w8e7"}));

    // Sweeps the whole tree: slot2's temporary and the one in Deep go, the look-alikes stay.
    Win32FileRemoveStaleTemporaries(dir.Path().c_str());
    EXPECT_EQ(Listing("Saves"), (std::set<std::string>{"Deep", "slot1.sav", "slot1.sav.~pelvor-abc",
                                                       "slot1.sav.~pelvor-abc-12", "slot1.sav.bak"}));
    EXPECT_TRUE(Listing("Saves/Deep").empty());
}
