#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniFileWriter.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/Libraries/vesksupport2/IniTestText.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/UnreadableIni.h"

namespace {

namespace fs = std::filesystem;

class CVeskIniFileDiskTest : public IniDiskTest {
protected:
    // Names of the files in a folder, in byte order.
    static std::string Listing(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string out;
        for (const std::string& name : names) out += name + " ";
        return out;
    }

    static std::string Packed(const std::string& text) {
        std::string out(text.size() * 2 + 100, '\0');
        CVeskLzssCodec codec;
        const int n = codec.Encode(out.data(), text.data(), static_cast<int>(text.size()));
        EXPECT_GT(n, 0);
        out.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return out;
    }
};

}  // namespace

TEST(CVeskIniFilePathTest, PlainPathsGoUnderTheFilePrefix) {
    struct Case {
        const char* path;
        const char* system;
    };
    const Case cases[] = {
        {"data\\ini\\car.ini", "file:data\\ini\\car.ini"},
        {"c:\\data\\x.ini", "file:c:\\data\\x.ini"},
        {"c:/x.ini", "file:c:/x.ini"},
        {"host0:x.ini", "host0:x.ini"},
        {"file:Pelvor.ini", "file:Pelvor.ini"},
        {"ab:\\x.ini", "ab:\\x.ini"},
    };
    for (const Case& c : cases) EXPECT_STREQ(CVeskIniFileReader::SystemPath(VeskString(c.path)).GetText(), c.system);
}

TEST_F(CVeskIniFileDiskTest, RepresentativeFileSavedWithDefaultsAndReadAgain) {
    Put(game + "/Data/Ini/Car.ini", kRepresentative);
    CVeskIniFile* car = CVeskIniFileSystem::Open("data\\ini\\car.ini");
    ASSERT_EQ(car->GetMessageCount(), 0);
    EXPECT_EQ(car->GetOrAddSection("general")->GetIntOrAdd("Menu Mode", 7), 2);
    EXPECT_FLOAT_EQ(car->GetOrAddSection("Sound")->GetFloatOrAdd("Pitch", 1.0f), 1.0f);
    EXPECT_TRUE(car->GetOrAddSection("Damage")->GetBoolOrAdd("Enabled", true));
    const std::string before = IniDump(*car);
    ASSERT_TRUE(car->Save());

    // The write lands in the user root; the game's copy stays as shipped; no temporary file stays.
    const std::string expected =
        "[General]\r\nName=Test Car\r\nMenu Mode=2\r\nSpeed=12.50\r\n\r\n"
        "[Sound]\r\nVolume=80\r\nFiles=a.wav,b.wav , c.wav\r\nPitch=1.00\r\n\r\n"
        "[General]\r\nExtra=k=v\r\n\r\n"
        "[Damage]\r\nEnabled=1\r\n\r\n";
    EXPECT_EQ(ReadWholeFile(user + "/data/ini/car.ini"), expected);
    EXPECT_EQ(Listing(user + "/data/ini"), "car.ini ");
    EXPECT_EQ(ReadWholeFile(game + "/Data/Ini/Car.ini"), kRepresentative);

    // Saved again unchanged: the same bytes. Read again from disk: the same file.
    ASSERT_TRUE(car->Save());
    EXPECT_EQ(ReadWholeFile(user + "/data/ini/car.ini"), expected);
    CVeskIniFileSystem::DestroyDefault();
    CVeskIniFile* again = CVeskIniFileSystem::Open("Data/Ini/Car.ini");
    EXPECT_EQ(IniDump(*again), before);
    EXPECT_EQ(again->GetMessageCount(), 0);
}

TEST_F(CVeskIniFileDiskTest, AFailedSaveReportsAndLeavesTheOldFileWhole) {
    Put(user + "/ini/x.ini", "[S]\r\nx=1\r\n");
    CVeskIniFile* x = CVeskIniFileSystem::Open("ini/x.ini");
    CVeskIniSection* s = x->GetOrAddSection("S");
    for (int i = 0; i < 200; ++i) s->GetIntOrAdd(VeskString::Format("Key%d", i).GetText(), i);

    // The disk takes no more than 1,000 bytes of any file (permissions would not stop the tests,
    // which may run as root; a size limit does): the new file cannot be written whole.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = x->Save();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(IniMessages(*x), "Cannot open file 'ini/x.ini'\n");
    EXPECT_EQ(ReadWholeFile(user + "/ini/x.ini"), "[S]\r\nx=1\r\n");
    EXPECT_EQ(Listing(user + "/ini"), "x.ini ");
    EXPECT_FALSE(fs::exists(game + "/ini"));

    // With writing switched off nothing is written either.
    VeskFileSetWriteAllowed(false);
    EXPECT_FALSE(x->Save());
    VeskFileSetWriteAllowed(true);
    EXPECT_EQ(ReadWholeFile(user + "/ini/x.ini"), "[S]\r\nx=1\r\n");
    EXPECT_EQ(x->GetMessageCount(), 2);

    // And once the disk takes it the save goes through.
    EXPECT_TRUE(x->Save());
    EXPECT_EQ(ReadWholeFile(user + "/ini/x.ini").substr(0, 22), "[S]\r\nx=1\r\nKey0=0\r\nKey1");
    EXPECT_EQ(Listing(user + "/ini"), "x.ini ");
}

TEST_F(CVeskIniFileDiskTest, AnArchivedFileCannotBeSavedInPlace) {
    // An archive mounted before the folders holds the file: opening it for writing finds the
    // archive entry, which takes no bytes, not even those of an empty file.
    ArchiveWriter archive;
    archive.AddFile("a.ini", "[A]\r\nx=1\r\n");
    ASSERT_TRUE(archive.Write(game + "/pack"));
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
    ASSERT_EQ(VeskFileAddImage("file:", "pack.img"), 0);
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    CVeskRCPtr<CVeskIniFile> empty(new CVeskIniFile(VeskString("a.ini")));
    EXPECT_FALSE(empty->Save());
    CVeskIniFile* a = CVeskIniFileSystem::Open("a.ini");
    EXPECT_EQ(a->GetInt("A", "x", 0), 1);
    EXPECT_FALSE(a->Save());
    EXPECT_FALSE(fs::exists(user + "/a.ini"));
}

TEST_F(CVeskIniFileDiskTest, LargeFilesAreReadAndWrittenWhole) {
    // Several times the read piece and the write buffer, with lines longer than the buffer.
    std::string text;
    const std::string longValue(70000, 'v');
    text += "[Long]\r\nvalue=" + longValue + "\r\n";
    for (int s = 0; s < 300; ++s) {
        text += "[Section" + std::to_string(s) + "]\r\n";
        for (int e = 0; e < 40; ++e) text += "Key" + std::to_string(e) + " = " + std::to_string(s * 100 + e) + "\r\n";
        text += "\r\n";
    }
    Put(game + "/big.ini", text);
    CVeskIniFile* big = CVeskIniFileSystem::Open("big.ini");
    EXPECT_EQ(big->GetSectionCount(), 301);
    EXPECT_EQ(big->GetInt("Section299", "key39", 0), 29939);
    VeskString value;
    big->GetString(value, "long", "value", "");
    EXPECT_EQ(value.GetLength(), 70000);
    const std::string before = IniDump(*big);
    ASSERT_TRUE(big->Save());
    CVeskIniFileSystem::DestroyDefault();
    EXPECT_EQ(IniDump(*CVeskIniFileSystem::Open("big.ini")), before);
    // Each entry loses its two blanks around "="; the first section gains its empty line.
    EXPECT_EQ(ReadWholeFile(user + "/big.ini").size(), text.size() - 300 * 40 * 2 + 2);
}

TEST_F(CVeskIniFileDiskTest, AFileLongerThanAnIniTextMayBeIsRefusedWithALine) {
    // The logs land in a folder of the test's own.
    TempDir logs(true);
    VeskLogResetForTests();
    Put(game + "/small.ini", "[A]\r\nx=1\r\n");
    // Just past the most, and past the largest block the heap has (which ended the program).
    for (const uintmax_t uiBytes : {uintmax_t(CVeskIniFileReader::MOST_TEXT_BYTES) + 1, uintmax_t(1) << 30}) {
        SCOPED_TRACE(uiBytes);
        remove("Error.log");
        VeskLogResetForTests();
        Put(game + "/huge.ini", "[A]\r\nx=1\r\n");
        // Holes: the file claims its length without taking the disk.
        fs::resize_file(game + "/huge.ini", uiBytes);
        EXPECT_EQ(Cache()->LoadFile(VeskString("huge.ini"), false), nullptr);
        EXPECT_EQ(ReadWholeFile("Error.log"), "INI file 'huge.ini': its text of " + std::to_string(uiBytes) +
                                                  " bytes is longer than the 125829120 an INI file may hold; not read\n");
    }
    EXPECT_EQ(CVeskIniFileSystem::Open("small.ini")->GetInt("A", "x", 0), 1) << "the next file reads as ever";
    VeskLogResetForTests();
}

TEST_F(CVeskIniFileDiskTest, PackedArchiveEntriesAreUnpackedAndDamagedOnesRefused) {
    std::string text = "[Physics]\r\n";
    for (int i = 0; i < 50; ++i) text += "Gravity" + std::to_string(i) + "=9.81\r\n";
    const std::string stored = Packed(text);
    ASSERT_LT(stored.size(), text.size());
    ArchiveWriter archive;
    archive.AddPackedFile("ini/physics.ini", stored, static_cast<uint32_t>(text.size()));
    archive.AddPackedFile("ini/damaged.ini", stored.substr(0, stored.size() - 1) + "\xFB", static_cast<uint32_t>(text.size()));
    // A declared size that 4 packed bytes could never yield (at most one run of 1,024) is refused
    // before room is made for it.
    archive.AddPackedFile("ini/huge.ini", std::string("\xFD" "a" "\x00\x04", 4), 0x7FFFFFFFu);
    archive.AddPackedFile("ini/most.ini", std::string("\xFD" "a" "\x00\x04", 4), 1024u);
    archive.AddFile("ini/plain.ini", "[A]\r\nx=1\r\n");
    ASSERT_TRUE(archive.Write(game + "/pack"));
    ASSERT_EQ(VeskFileAddImage("file:", "pack.img"), 0);

    CVeskIniFile* physics = CVeskIniFileSystem::Open("INI/Physics.ini");
    EXPECT_EQ(physics->GetMessageCount(), 0);
    EXPECT_EQ(physics->FindSection("physics")->GetEntryCount(), 50);
    EXPECT_FLOAT_EQ(physics->GetFloat("physics", "gravity49", 0.0f), 9.81f);
    EXPECT_EQ(CVeskIniFileSystem::Open("ini/plain.ini")->GetInt("A", "x", 0), 1);
    EXPECT_EQ(Cache()->LoadFile(VeskString("ini/damaged.ini"), false), nullptr);
    EXPECT_EQ(Cache()->LoadFile(VeskString("ini/huge.ini"), false), nullptr);
    EXPECT_NE(Cache()->LoadFile(VeskString("ini/most.ini"), false), nullptr);
}

namespace {

const char kKeptLine[] =
    "INI file 'data/ini/car.ini' could not be read; it is kept as it is, and the settings of this run are not saved "
    "into it";

// Lines of the text that hold the part.
int LinesHolding(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        count += text.substr(at, end - at).find(part) != std::string::npos;
    }
    return count;
}

}  // namespace

// A settings file that is there but could not be read may be the user's only copy of the settings:
// no save of any reader writes the defaults over it, and "Error.log" names it once however often
// it is saved, also after a purge. Its readers go on with the defaults in memory.
TEST_F(CVeskIniFileDiskTest, AFileThatCouldNotBeReadIsKeptByEverySaveAndNamedOnce) {
    TempDir logs(true);
    std::vector<UnreadableIni::Shape> shapes = UnreadableIni::Shapes(kRepresentative);
    // Past what an int holds: the length cannot be taken, and the file once read as empty.
    shapes.push_back({"the text and holes past 2 GiB", kRepresentative, uintmax_t(3) << 30});
    const std::string path = user + "/data/ini/car.ini";
    for (const UnreadableIni::Shape& shape : shapes) {
        SCOPED_TRACE(shape.pcName);
        CVeskIniFileSystem::DestroyDefault();
        remove("Error.log");
        VeskLogResetForTests();
        ASSERT_TRUE(UnreadableIni::Put(path, shape));

        CVeskIniFile* car = CVeskIniFileSystem::Open("data/ini/car.ini");
        EXPECT_FALSE(car->HoldsSetting());
        EXPECT_EQ(car->GetOrAddSection("General")->GetIntOrAdd("Menu Mode", 7), 7);
        EXPECT_FALSE(car->Save());
        EXPECT_FALSE(car->Save());
        Cache()->PurgeUnused();
        CVeskIniFile* again = CVeskIniFileSystem::Open("DATA/ini/Car.ini");
        EXPECT_EQ(again->GetOrAddSection("Sound")->GetIntOrAdd("Volume", 60), 60);
        EXPECT_FALSE(again->Save());

        EXPECT_TRUE(UnreadableIni::Kept(path, shape));
        VeskLogShutdown();
        const std::string log = ReadWholeFile("Error.log");
        EXPECT_EQ(LinesHolding(log, kKeptLine), 1) << log;
        // Besides it only the refusals of the reader, one a load.
        EXPECT_EQ(LinesHolding(log, "INI file '"), LinesHolding(log, "; not read") + 1) << log;
    }
    CVeskIniFileSystem::DestroyDefault();
    std::filesystem::remove(path);
    VeskLogResetForTests();
}

// Guard: a file that is missing, or holds only blanks and line ends, loses nothing to the
// defaults, and a file with some damaged lines keeps what could be read: all are saved as ever.
TEST_F(CVeskIniFileDiskTest, MissingEmptyAndPartlyDamagedFilesAreSavedWithTheirDefaults) {
    TempDir logs(true);
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* saved;
    };
    const Case cases[] = {
        {"missing", nullptr, "[General]\r\nMenu Mode=7\r\n\r\n"},
        {"empty", "", "[General]\r\nMenu Mode=7\r\n\r\n"},
        {"blank lines", " \r\n\t\r\n\n", "[General]\r\nMenu Mode=7\r\n\r\n"},
        {"damaged lines", "[General]\r\nName=x\r\nbroken\r\n\xFF\xFE[\r\n[Sound\r\n",
         "[General]\r\nName=x\r\nMenu Mode=7\r\n\r\n"},
    };
    const std::string path = user + "/data/ini/car.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVeskIniFileSystem::DestroyDefault();
        remove("Error.log");
        VeskLogResetForTests();
        std::filesystem::remove(path);
        if (c.text) Put(path, c.text);
        CVeskIniFile* car = CVeskIniFileSystem::Open("data/ini/car.ini");
        EXPECT_FALSE(car->IsUnreadable());
        car->GetOrAddSection("General")->GetIntOrAdd("Menu Mode", 7);
        EXPECT_TRUE(car->Save());
        EXPECT_EQ(ReadWholeFile(path), c.saved);
        EXPECT_EQ(ReadWholeFile("Error.log"), "");
    }
    CVeskIniFileSystem::DestroyDefault();
    VeskLogResetForTests();
}
