/*
 * Checks that abandoning a handle opened with type 3, the type that writes a new file, throws the
 * new bytes away and keeps the old file whole. A handle opened another way is just closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "tests/support/TempDir.h"

TEST(VeskFileAbandonTest, AnAbandonedNewFileLeavesTheOldOneWhole) {
    TempDir dir;
    // The file system is global, so it is restarted before and after this test to drop the prefix
    // added here.
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
    ASSERT_EQ(VeskFileAddFolder("abandon:", (dir.Path() + "/").c_str()), 0);
    ASSERT_TRUE(WriteWholeFile(dir / "x.ini", "old"));

    const int h = VeskFileOpen("abandon:x.ini", 3, -1);
    ASSERT_GE(h, 0);
    EXPECT_EQ(VeskFileWrite(h, "new", 3), 3);
    EXPECT_EQ(VeskFileAbandon(h), 0);
    EXPECT_EQ(ReadWholeFile(dir / "x.ini"), "old");
    int files = 0;
    // Counting regular files shows that nothing is left beside x.ini.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    // The handle is free again; a second abandon finds nothing.
    EXPECT_EQ(VeskFileAbandon(h), -1);
    EXPECT_EQ(VeskFileGetLastError(), -6);

    // A file opened otherwise is simply closed.
    const int r = VeskFileOpen("abandon:x.ini", 2, -1);
    ASSERT_GE(r, 0);
    // Type 2 writes into the existing file in place, so the "O" over the first byte stays after
    // the abandon.
    EXPECT_EQ(VeskFileWrite(r, "O", 1), 1);
    EXPECT_EQ(VeskFileAbandon(r), 0);
    EXPECT_EQ(ReadWholeFile(dir / "x.ini"), "Old");
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
}
