#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "platform/win32/Win32File.h"
#include "tests/support/TempDir.h"

namespace {

// Creates "ostype" through the roots, the user root being the given folder.
bool CreateWithUserRoot(const std::string& userRoot, const std::string& gameRoot, const char* path) {
    setenv("PELVOR_USER_DIR", userRoot.c_str(), 1);
    setenv("PELVOR_DATA", gameRoot.c_str(), 1);
    VeskDataRootsReset();
    const int fd = VeskDataOpen(path, 3);
    const bool ok = fd >= 0 && Win32FileWrite(fd, "new", 3) == 3 && Win32FileClose(fd) == 0;
    unsetenv("PELVOR_USER_DIR");
    unsetenv("PELVOR_DATA");
    VeskDataRootsReset();
    return ok;
}

}  // namespace

TEST(VeskDataRootsHiddenWriteTest, ACreateIsNotHiddenBehindARootThatRefusedIt) {
    // A folder that holds a file but takes no new ones, whoever runs the test: the kernel's own
    // settings folder.
    const std::string kernel = "/proc/sys/kernel";
    if (!Win32FileExists((kernel + "/ostype").c_str()) || access(kernel.c_str(), F_OK) != 0) {
        GTEST_SKIP() << "no /proc/sys/kernel/ostype to stand for a user root that refuses writes";
    }
    TempDir game;
    EXPECT_FALSE(CreateWithUserRoot(kernel, game.Path(), "ostype"));
    EXPECT_FALSE(std::filesystem::exists(game / "ostype"));
    // A name the refusing root does not hold lands in the next root, as before.
    EXPECT_TRUE(CreateWithUserRoot(kernel, game.Path(), "settings.ini"));
    EXPECT_EQ(ReadWholeFile(game / "settings.ini"), "new");
}

TEST(VeskDataRootsHiddenWriteTest, AReadOnlyUserFolderHoldingTheFileFailsTheWrite) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "running as root, where permissions do not stop writes; the same rule is "
                        "covered by ACreateIsNotHiddenBehindARootThatRefusedIt";
    }
    TempDir dir;
    const std::string user = dir / "user";
    const std::string game = dir / "game";
    std::filesystem::create_directories(user + "/ini");
    std::filesystem::create_directories(game);
    ASSERT_TRUE(WriteWholeFile(user + "/ini/x.ini", "old"));
    ASSERT_EQ(chmod((user + "/ini").c_str(), 0555), 0);
    EXPECT_FALSE(CreateWithUserRoot(user, game, "ini/x.ini"));
    chmod((user + "/ini").c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(user + "/ini/x.ini"), "old");
    EXPECT_FALSE(std::filesystem::exists(game + "/ini/x.ini"));
}
