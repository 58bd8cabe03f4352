/*
 * Checks the PC memory card reached through CVeskMemoryCardManager. A save game is a byte buffer
 * filled and read by typed calls, and Save writes it to the user folder as a 4-byte little-endian
 * length followed by those bytes. Before each test the fixture points PELVOR_USER_DIR and
 * PELVOR_DATA at fresh temporary folders, restarts the file system and takes device 0; after it,
 * the manager is shut down. The tests cover the byte layout, the 65,535-byte cap, failed saves
 * that keep the old file, error codes for damaged (-9) and missing (-8) files, deletion and the
 * single device.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "Libraries/vesksupport2/CVeskMemoryCardManager.h"
#include "Libraries/vesksupport2/CVeskMemoryCardPC.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "platform/win32/Win32File.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using SaveGamePtr = std::unique_ptr<CVeskSaveGame>;

// Each test gets empty user and game folders with "file:" on them, and a fresh device.
class CVeskMemoryCardTest : public ::testing::Test {
protected:
    // The variables are set before Restart and GetCard, so any startup that reads them sees this
    // test's folders.
    void SetUp() override {
        fs::create_directories(game);
        fs::create_directories(user);
        setenv("PELVOR_USER_DIR", user.c_str(), 1);
        setenv("PELVOR_DATA", game.c_str(), 1);
        Restart();
        VeskFileAddFolder("file:", "./");
        card = CVeskMemoryCardManager::GetCard(0);
        ASSERT_NE(card, nullptr);
    }
    // The manager is shut down first; then the variables are cleared and the file system
    // restarted, so the next test begins without them.
    void TearDown() override {
        CVeskMemoryCardManager::Shutdown();
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        Restart();
    }
    static void Restart() {
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }
    // Both hand ownership to a unique_ptr. Load yields null when the file is missing or damaged.
    SaveGamePtr Create() { return SaveGamePtr(card->CreateSaveGame()); }
    SaveGamePtr Load(const char* name = "SaveGame.dat") { return SaveGamePtr(card->Load(name)); }
    static std::string Bytes(const CVeskSaveGame& s) {
        return std::string(reinterpret_cast<const char*>(s.GetData()), static_cast<size_t>(s.GetSize()));
    }
    // Little-endian, low byte first: Length(12) is 0x0C, 0, 0, 0.
    static std::string Length(uint32_t n) {
        return {static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16), static_cast<char>(n >> 24)};
    }

    TempDir dir;
    const std::string user = dir / "user";
    const std::string game = dir / "game";
    const std::string saveFile = user + "/SaveGame.dat";
    CVeskMemoryCard* card = nullptr;
};

}  // namespace

TEST_F(CVeskMemoryCardTest, ASaveIsItsLengthAndThenItsBytes) {
    SaveGamePtr save = Create();
    ASSERT_TRUE(save->WriteString("abc"));
    ASSERT_TRUE(save->WriteInt(5));
    // WriteString stores the count 3, the characters and a NUL, then WriteInt adds its 4 bytes: 4
    // + 4 + 4 = 12.
    EXPECT_EQ(Bytes(*save), std::string("\x03\0\0\0abc\0\x05\0\0\0", 12));
    int size = -1;
    EXPECT_TRUE(card->GetSaveSize(save.get(), size));
    EXPECT_EQ(size, 12);

    ASSERT_TRUE(card->Save(save.get(), "SaveGame.dat"));
    EXPECT_EQ(card->GetLastError(), 0);
    // The file is the 4-byte length and then the 12 bytes, 16 bytes in all.
    EXPECT_EQ(ReadWholeFile(saveFile), Length(12) + Bytes(*save));

    // An empty save game is the 4 bytes of its length and loads back empty.
    SaveGamePtr empty = Create();
    ASSERT_TRUE(card->Save(empty.get(), "empty.dat"));
    EXPECT_EQ(ReadWholeFile(user + "/empty.dat"), Length(0));
    // EMPTY.DAT finds empty.dat: names match regardless of case, as savegame.dat and SAVEGAME.DAT
    // reaching SaveGame.dat elsewhere also show.
    SaveGamePtr loaded = Load("EMPTY.DAT");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSize(), 0);
}

TEST_F(CVeskMemoryCardTest, TypedValuesComeBackInTheOrderWritten) {
    SaveGamePtr save = Create();
    ASSERT_TRUE(save->WriteByte(0x1FF));  // the low byte
    ASSERT_TRUE(save->WriteInt(-123456789));
    ASSERT_TRUE(save->WriteString("Police Chase"));
    ASSERT_TRUE(save->WriteString(""));
    // A null string is written like an empty one and reads back empty.
    ASSERT_TRUE(save->WriteString(nullptr));
    ASSERT_TRUE(save->Write("\xF8\x00\x01", 3));
    ASSERT_TRUE(card->Save(save.get(), "SaveGame.dat"));

    SaveGamePtr loaded = Load();
    ASSERT_NE(loaded, nullptr);
    // The loaded bytes match those saved, so the typed reads below walk the same layout.
    EXPECT_EQ(Bytes(*loaded), Bytes(*save));
    int byte = 0, value = 0;
    VeskString a, b, c;
    EXPECT_TRUE(loaded->ReadByte(byte));
    EXPECT_EQ(byte, 0xFF);
    EXPECT_TRUE(loaded->ReadInt(value));
    EXPECT_EQ(value, -123456789);
    EXPECT_TRUE(loaded->ReadString(a));
    EXPECT_TRUE(a == "Police Chase");
    EXPECT_TRUE(loaded->ReadString(b));
    EXPECT_TRUE(loaded->ReadString(c));
    EXPECT_TRUE(b.IsEmpty() && c.IsEmpty());
    char raw[3];
    EXPECT_TRUE(loaded->Read(raw, 3));
    EXPECT_EQ(std::string(raw, 3), std::string("\xF8\x00\x01", 3));

    // Past the end a read fails and leaves its output alone.
    value = 42;
    EXPECT_FALSE(loaded->ReadInt(value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(loaded->ReadByte(value));
    EXPECT_EQ(value, 42);
}

TEST_F(CVeskMemoryCardTest, ReadingAStringCountThatIsNotThereFails) {
    SaveGamePtr save = Create();
    save->WriteInt(1000000);  // a count far beyond the bytes held
    // 4 bytes, the NUL included, fall far short of the count before them.
    save->Write("abc", 4);
    VeskString text = "kept";
    EXPECT_FALSE(save->ReadString(text));
    // A failed ReadString leaves its output as it was.
    EXPECT_TRUE(text == "kept");

    SaveGamePtr negative = Create();
    negative->WriteInt(-5);
    // A negative count is refused the same way.
    EXPECT_FALSE(negative->ReadString(text));
    EXPECT_TRUE(text == "kept");
}

TEST_F(CVeskMemoryCardTest, SavingReplacesAReadOnlyFile) {
    ASSERT_TRUE(WriteWholeFile(saveFile, "old"));
    // Read-only is set through the Win32 layer, so Save has to get past it.
    ASSERT_TRUE(SetFileAttributesA(saveFile.c_str(), FILE_ATTRIBUTE_READONLY));
    SaveGamePtr save = Create();
    save->WriteInt(7);
    EXPECT_TRUE(card->Save(save.get(), "savegame.dat"));
    EXPECT_EQ(ReadWholeFile(saveFile), Length(4) + std::string("\x07\0\0\0", 4));
    // The replaced file no longer carries the read-only attribute.
    EXPECT_EQ(GetFileAttributesA(saveFile.c_str()), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CVeskMemoryCardTest, AFailedSaveLeavesTheOldFileWhole) {
    SaveGamePtr old = Create();
    old->WriteString("old progress");
    ASSERT_TRUE(card->Save(old.get(), "SaveGame.dat"));
    const std::string oldFile = ReadWholeFile(saveFile);

    SaveGamePtr save = Create();
    save->Write(std::string(5000, 'n').data(), 5000);
    {
        FileSizeLimit limit(1000);  // the disk fills up part-way
        // The file would need 5,000 + 4 bytes, more than the 1,000 allowed inside this block.
        EXPECT_FALSE(card->Save(save.get(), "SaveGame.dat"));
    }
    // A failed save reports -4.
    EXPECT_EQ(card->GetLastError(), -4);
    EXPECT_EQ(ReadWholeFile(saveFile), oldFile);
    // Only SaveGame.dat remains: the failed save left no other file in the folder.
    for (const auto& entry : fs::directory_iterator(user)) EXPECT_EQ(entry.path().filename(), "SaveGame.dat");

    // A name that does not open (its folder is a file) fails the same way.
    ASSERT_TRUE(WriteWholeFile(user + "/blocker", "x"));
    EXPECT_TRUE(card->IsPresent());
    // blocker is a file, so no path through it can open.
    EXPECT_FALSE(card->Save(save.get(), "blocker/SaveGame.dat"));
    EXPECT_EQ(card->GetLastError(), -4);
    // A null save game is refused.
    EXPECT_FALSE(card->Save(nullptr, "SaveGame.dat"));
}

TEST_F(CVeskMemoryCardTest, ASaveGameHoldsAtMost65535BytesWhenWrittenAndLoaded) {
    const std::string full(65535, 'f');
    SaveGamePtr save = Create();
    ASSERT_TRUE(save->Write(full.data(), 65534));
    // What does not fit fails whole: nothing of it goes in.
    EXPECT_FALSE(save->WriteInt(1));
    EXPECT_FALSE(save->WriteString("a"));
    EXPECT_EQ(save->GetSize(), 65534);
    ASSERT_TRUE(save->Write("f", 1));
    EXPECT_EQ(save->GetSize(), 65535);
    EXPECT_FALSE(save->WriteByte(1));
    EXPECT_EQ(save->GetSize(), 65535);
    // Each write that failed is remembered by HasLostWrites.
    EXPECT_TRUE(save->HasLostWrites());

    // A save game that lost writes is never saved: the old file stays.
    ASSERT_TRUE(WriteWholeFile(saveFile, "old"));
    // The save is refused with -4 and the old file is left as it was.
    EXPECT_FALSE(card->Save(save.get(), "SaveGame.dat"));
    EXPECT_EQ(card->GetLastError(), -4);
    EXPECT_EQ(ReadWholeFile(saveFile), "old");

    // The largest save game goes to disk and loads back.
    SaveGamePtr largest = Create();
    ASSERT_TRUE(largest->Write(full.data(), 65535));
    EXPECT_FALSE(largest->HasLostWrites());
    ASSERT_TRUE(card->Save(largest.get(), "SaveGame.dat"));
    SaveGamePtr loaded = Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Bytes(*loaded), full);
}

TEST_F(CVeskMemoryCardTest, DamagedFilesAreRefusedAndNothingChanges) {
    SaveGamePtr current = Create();
    current->WriteString("in memory");
    const std::string before = Bytes(*current);

    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"shorter than its length", Length(12) + "abcde"},
        {"longer than its length", Length(2) + "abcde"},
        {"no whole length", std::string("\x05\x00", 2)},
        {"empty", ""},
        {"a length no save game can hold", Length(70000) + std::string(70000, 'x')},
        {"a huge length", Length(0xFFFFFFFFu) + "abc"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteWholeFile(saveFile, c.file));
        // IsFormatted clears the -9 left by the previous case's load, so each case starts from 0.
        EXPECT_TRUE(card->IsFormatted());
        EXPECT_EQ(card->GetLastError(), 0);
        EXPECT_EQ(Load(), nullptr) << c.what;
        // Damaged, not missing: a caller must not offer to save over it.
        EXPECT_EQ(card->GetLastError(), -9) << c.what;
        // Failed loads leave the save game already in memory unchanged.
        EXPECT_EQ(Bytes(*current), before) << c.what;
    }
}

TEST_F(CVeskMemoryCardTest, AMissingFileFailsUntilTheNextHousekeepingCall) {
    // Each operation's answer on a disk, and whether it clears the code a failed load left.
    const struct {
        const char* name;
        bool (*call)(CVeskMemoryCard*);
        bool clears;
    } operations[] = {
        {"IsReady", [](CVeskMemoryCard* c) { return c->IsReady(); }, false},
        {"Exists", [](CVeskMemoryCard* c) { return c->Exists("missing.dat", 16); }, false},
        {"IsIdle", [](CVeskMemoryCard* c) { return c->IsIdle(); }, false},
        {"IsPresent", [](CVeskMemoryCard* c) { return c->IsPresent(); }, true},
        {"GetFreeSpace", [](CVeskMemoryCard* c) { return c->GetFreeSpace() == 2147483647; }, true},
        {"IsFormatted", [](CVeskMemoryCard* c) { return c->IsFormatted(); }, true},
        {"Format", [](CVeskMemoryCard* c) { return !c->Format(); }, true},
        {"IsFull", [](CVeskMemoryCard* c) { return !c->IsFull(); }, true},
        {"HasChanged", [](CVeskMemoryCard* c) { return !c->HasChanged(); }, true},
    };
    // Each operation runs right after a failed load. The lambdas return true when the call gives
    // the expected answer on disk, negated where that answer is false: free space 2147483647, and
    // false from Format, IsFull and HasChanged.
    for (const auto& o : operations) {
        EXPECT_EQ(Load("missing.dat"), nullptr);
        EXPECT_EQ(card->GetLastError(), -8);
        EXPECT_TRUE(o.call(card)) << o.name;
        // IsReady, Exists and IsIdle keep -8; the other calls reset it to 0.
        EXPECT_EQ(card->GetLastError(), o.clears ? 0 : -8) << o.name;
    }
}

TEST_F(CVeskMemoryCardTest, DeleteRemovesTheFileEvenWhenReadOnly) {
    ASSERT_TRUE(WriteWholeFile(saveFile, Length(0)));
    ASSERT_TRUE(SetFileAttributesA(saveFile.c_str(), FILE_ATTRIBUTE_READONLY));
    // The read-only file is removed, named here in other letter case.
    EXPECT_TRUE(card->Delete("SAVEGAME.DAT"));
    EXPECT_FALSE(fs::exists(saveFile));
    // With the file gone, a second Delete fails.
    EXPECT_FALSE(card->Delete("SaveGame.dat"));
}

TEST_F(CVeskMemoryCardTest, TheManagerHasOneDevice) {
    // GetCard(0) keeps returning the device the fixture took; only index 0 exists.
    EXPECT_EQ(CVeskMemoryCardManager::GetCard(0), card);
    EXPECT_EQ(CVeskMemoryCardManager::GetCard(0), card);
    EXPECT_EQ(CVeskMemoryCardManager::GetCardCount(), 1);
    EXPECT_EQ(CVeskMemoryCardManager::GetCard(1), nullptr);
    EXPECT_EQ(CVeskMemoryCardManager::GetCard(-1), nullptr);
}
