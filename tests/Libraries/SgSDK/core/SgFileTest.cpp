#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "tests/Libraries/SgSDK/core/SgFileTestSupport.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/support/ArchiveWriter.h"

namespace {

namespace fs = std::filesystem;

using SgFileTest = SgFileTestRoots;

std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + (i >> 9) + seed) & 0xFF);
    return s;
}

std::string ReadSome(SgFile& f, size_t n) {
    std::string s(n, '\0');
    s.resize(f.Read(s.data(), n));
    return s;
}

// Overwrites the file's bytes in place (same file, so an open descriptor sees the change).
void Overwrite(const std::string& path, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.is_open());
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Text-like data that the codec packs with runs, copies and literals of every kind.
std::string Compressible(size_t n) {
    static const char* const words[] = {"Wheel", "Car", "Police", "ROAD", "\xF9\xFA\xFB", "chase", "lap", "  "};
    std::string s;
    unsigned x = 12345;
    while (s.size() < n) {
        x = x * 1103515245u + 12345u;
        const unsigned r = (x >> 16) & 0xFF;
        if (r < 20) {
            s.append(5 + r * 3, static_cast<char>('a' + r));
        } else if (r < 40 && s.size() > 40) {
            std::string back = s.substr(s.size() - 30, 20);  // mirrored material
            s.append(back.rbegin(), back.rend());
        } else if (r < 60) {
            s += static_cast<char>(r * 7);
        } else {
            s += words[r & 7];
            s += std::to_string(x % 1000);
        }
    }
    s.resize(n);
    return s;
}

std::string Pack(const std::string& data) {
    std::string packed(data.size() + 4, '\0');
    const int n = CVeskLzssCodec().Encode(packed.data(), data.data(), static_cast<int>(data.size()));
    EXPECT_GT(n, 0);
    packed.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return packed;
}

}  // namespace

TEST_F(SgFileTest, PlainPathsGetTheFilePrefixAndOthersKeepTheirOwn) {
    Put(game + "/c:/data/x.vrf", "drive");
    Put(game + "/data/x.vrf", "relative");
    Put(dir / "host/x.vrf", "host");
    VeskFileAddFolder("host0:", (dir.Path() + "/host/").c_str());

    const struct {
        const char* path;
        const char* contents;  // null: does not open
    } cases[] = {
        {"c:\\data\\x.vrf", "drive"},  // a drive letter is no mount prefix
        {"C:/DATA/X.VRF", "drive"},
        {"data\\x.vrf", "relative"},
        {"host0:x.vrf", "host"},
        {"file:data/x.vrf", "relative"},
        {"nohost:x.vrf", nullptr},  // its own prefix, which is not mounted
        {"c:data\\x.vrf", nullptr},  // no separator after the colon: a prefix "c:"
    };
    for (const auto& c : cases) {
        SgFile f(c.path, SgFile::READ_ONLY);
        EXPECT_EQ(f.IsGood(), c.contents != nullptr) << c.path;
        if (c.contents) {
            EXPECT_EQ(ReadSome(f, 100), c.contents) << c.path;
        }
    }
    // Too long a path is refused rather than cut.
    EXPECT_FALSE(SgFile(std::string(SgFile::kMaxPathLength - 4, 'a').c_str(), SgFile::READ_ONLY).IsGood());
    EXPECT_FALSE(SgFile("data\\x.vrf", 7).IsGood());  // no such mode
}

TEST_F(SgFileTest, ReadsFillTheBufferOnceAndReadShortAtTheEnd) {
    const std::string original = Pattern(100000, 1);
    const std::string changed = Pattern(100000, 99);
    Put(game + "/big.bin", original);
    SgFile f("big.bin", SgFile::READ_ONLY);
    ASSERT_TRUE(f.IsGood());
    EXPECT_EQ(f.GetSize(), 100000);

    EXPECT_EQ(ReadSome(f, 10), original.substr(0, 10));
    // The first read brought in exactly one buffer: what the second read finds there is the old
    // contents, and the rest comes from one fresh fill of the buffer.
    Overwrite(game + "/big.bin", changed);
    const std::string second = ReadSome(f, 70000);
    ASSERT_EQ(second.size(), 70000u);
    EXPECT_EQ(second.substr(0, 65526), original.substr(10, 65526));
    EXPECT_EQ(second.substr(65526), changed.substr(65536, 4474));

    // The end: a short read that callers can tell from a full one; the stream stays good.
    EXPECT_EQ(ReadSome(f, 40000), changed.substr(70010));
    EXPECT_TRUE(f.IsGood());
    EXPECT_EQ(ReadSome(f, 10), "");
}

TEST_F(SgFileTest, LargeReadsGoAroundTheBuffer) {
    const std::string original = Pattern(300000, 3);
    Put(game + "/big.bin", original);
    SgFile f("big.bin", SgFile::READ_ONLY);
    EXPECT_EQ(ReadSome(f, 3), original.substr(0, 3));
    EXPECT_EQ(ReadSome(f, 200000), original.substr(3, 200000));
    EXPECT_EQ(ReadSome(f, 200000), original.substr(200003));
}

TEST_F(SgFileTest, SeekingInsideTheBufferLeavesTheFileAlone) {
    const std::string original = Pattern(100000, 5);
    const std::string changed = Pattern(100000, 77);
    Put(game + "/big.bin", original);
    SgFile f("big.bin", SgFile::READ_ONLY);
    EXPECT_EQ(ReadSome(f, 10), original.substr(0, 10));
    Overwrite(game + "/big.bin", changed);

    // Inside the buffered bytes only the buffer position moves: the old bytes come back.
    f.Seek(-5, 1);
    EXPECT_EQ(ReadSome(f, 5), original.substr(5, 5));
    f.Seek(60000, 1);
    EXPECT_EQ(ReadSome(f, 10), original.substr(60010, 10));
    // Outside them the file is asked, at the reader's position.
    f.Seek(10000, 1);
    EXPECT_EQ(ReadSome(f, 10), changed.substr(70020, 10));
    f.Seek(-20, 2);
    EXPECT_EQ(ReadSome(f, 100), changed.substr(99980));
    f.Seek(7, 0);
    EXPECT_EQ(ReadSome(f, 3), changed.substr(7, 3));
    EXPECT_TRUE(f.IsGood());

    // A failed seek clears the good flag; reads then give nothing.
    f.Seek(-1000, 0);
    EXPECT_FALSE(f.IsGood());
    EXPECT_EQ(ReadSome(f, 3), "");
}

TEST_F(SgFileTest, WritesGoOutAFullBufferAtATime) {
    // Appending writes straight into the file, so its size shows what has been written so far.
    const std::string path = user + "/out.bin";
    const std::string bytes = Pattern(140000, 9);
    {
        SgFile f("out.bin", SgFile::APPEND_ONLY);
        ASSERT_TRUE(f.IsGood());
        EXPECT_EQ(f.Write(bytes.data(), 10), 10u);
        EXPECT_EQ(fs::file_size(path), 0u);
        EXPECT_TRUE(f.Close());
    }
    EXPECT_EQ(fs::file_size(path), 10u);
    {
        SgFile f("out.bin", SgFile::APPEND_ONLY);
        EXPECT_EQ(f.Write(bytes.data() + 10, 70000), 70000u);
        EXPECT_EQ(fs::file_size(path), 10u + 65536u);  // 4,464 bytes wait in the buffer
        EXPECT_EQ(f.Write(nullptr, 0), 0u);
    }
    EXPECT_EQ(fs::file_size(path), 70010u);
    {
        SgFile f("out.bin", SgFile::APPEND_ONLY);
        EXPECT_EQ(f.Write(bytes.data(), 140000), 140000u);  // 65,536 through the buffer, the rest directly
        EXPECT_EQ(fs::file_size(path), 70010u + 140000u);
        EXPECT_EQ(f.Write(bytes.data(), 5), 5u);
        EXPECT_EQ(fs::file_size(path), 210010u);
    }
    EXPECT_EQ(ReadWholeFile(path), bytes.substr(0, 70010) + bytes + bytes.substr(0, 5));
}

TEST_F(SgFileTest, AFileWrittenAnewReplacesTheOldOneWhenItCloses) {
    Put(user + "/save.bin", "old contents");
    const std::string bytes = Pattern(100000, 11);
    SgFile f("save.bin", SgFile::WRITE_ONLY);
    ASSERT_TRUE(f.IsGood());
    EXPECT_EQ(f.Write(bytes.data(), bytes.size()), bytes.size());
    // A seek in a written file counts from where the writer stands.
    f.Seek(-5, 1);
    EXPECT_EQ(f.Write("XY", 2), 2u);
    f.Seek(0, 2);
    EXPECT_EQ(f.Write("end", 3), 3u);
    EXPECT_EQ(ReadWholeFile(user + "/save.bin"), "old contents");
    EXPECT_EQ(f.Read(nullptr, 0), 0u);
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.IsGood());
    EXPECT_FALSE(f.Close());  // closed already
    std::string expected = bytes;
    expected.replace(99995, 2, "XY");
    EXPECT_EQ(ReadWholeFile(user + "/save.bin"), expected + "end");
}

TEST_F(SgFileTest, FailedWritesAreReportedAndLeaveTheOldFileWhole) {
    const std::string bytes = Pattern(70000, 13);
    // A write of a full buffer that fails: the write reports nothing taken.
    Put(user + "/save.bin", "old contents");
    {
        FileSizeLimit limit(1000);
        SgFile f("save.bin", SgFile::WRITE_ONLY);
        ASSERT_TRUE(f.IsGood());
        EXPECT_EQ(f.Write(bytes.data(), bytes.size()), 0u);
        EXPECT_FALSE(f.IsGood());
        EXPECT_EQ(f.Write(bytes.data(), 10), 0u);
        EXPECT_FALSE(f.Close());
    }
    EXPECT_EQ(ReadWholeFile(user + "/save.bin"), "old contents");

    // Bytes that wait in the buffer until the close: the close reports the failure.
    {
        FileSizeLimit limit(5);
        SgFile f("save.bin", SgFile::WRITE_ONLY);
        EXPECT_EQ(f.Write(bytes.data(), 10), 10u);
        EXPECT_TRUE(f.IsGood());
        EXPECT_FALSE(f.Close());
    }
    // A file closed by its destructor after a failed write is not put in place either.
    {
        FileSizeLimit limit(5);
        SgFile f("save.bin", SgFile::WRITE_ONLY);
        f.Write(bytes.data(), 10);
    }
    // A failed seek spoils what is written after it: that file is thrown away too.
    {
        SgFile f("save.bin", SgFile::WRITE_ONLY);
        EXPECT_EQ(f.Write(bytes.data(), 10), 10u);
        f.Seek(-100, 0);
        EXPECT_FALSE(f.IsGood());
        EXPECT_FALSE(f.Close());
    }
    EXPECT_EQ(ReadWholeFile(user + "/save.bin"), "old contents");
    for (const auto& entry : fs::directory_iterator(user)) EXPECT_EQ(entry.path().filename(), "save.bin");
}

TEST_F(SgFileTest, PackedArchiveEntriesReadAsTheirUnpackedBytes) {
    // 37 literals and a run of 63: 40 stored bytes, 100 unpacked.
    const std::string literals = "0123456789abcdefghijklmnopqrstuvwxyz!";
    const std::string stored = literals + std::string("\xFE" "x" "\x3F", 3);
    ASSERT_EQ(stored.size(), 40u);
    const std::string big = Compressible(150000);
    const std::string bigPacked = Pack(big);
    ASSERT_LT(bigPacked.size(), big.size());
    ArchiveWriter w;
    w.AddPackedFile("small.bin", stored, 100);
    w.AddPackedFile("Models/big.vrf", bigPacked, static_cast<uint32_t>(big.size()));
    ASSERT_TRUE(w.Write(game + "/pack"));
    ASSERT_EQ(VeskFileAddImage("file:", "./pack.img"), 0);

    {
        SgFile f("small.bin", SgFile::READ_ONLY);
        ASSERT_TRUE(f.IsGood());
        EXPECT_EQ(f.GetSize(), 100);
        EXPECT_EQ(ReadSome(f, 1000), literals + std::string(63, 'x'));
        EXPECT_TRUE(f.IsGood());
    }
    // Read in pieces of many sizes, across the decoder's buffer moves.
    for (size_t piece : {size_t(1), size_t(777), size_t(20000), size_t(200000)}) {
        SgFile f("models\\BIG.vrf", SgFile::READ_ONLY);
        ASSERT_EQ(f.GetSize(), static_cast<int>(big.size()));
        std::string got;
        std::string part;
        while (!(part = ReadSome(f, piece)).empty()) got += part;
        EXPECT_TRUE(got == big) << "piece " << piece << ": " << got.size() << " bytes";
        EXPECT_TRUE(f.IsGood());
    }
    EXPECT_EQ(SgSystemState::Get().m_spLzssInputBuffers->GetCount(), 1);
    EXPECT_EQ(SgSystemState::Get().m_spLzssOutputBuffers->GetCount(), 1);
}

TEST_F(SgFileTest, DamagedPackedEntriesDeliverTheSoundBytesAndStop) {
    const struct {
        const char* name;
        std::string stored;
        uint32_t unpacked;
        std::string sound;
    } cases[] = {
        // A copy reaching back before the first byte.
        {"before.bin", std::string("ab\xFB\x0A\x04", 5), 100, "ab"},
        // A run longer than the window, which would pass the end of the output buffer.
        {"run.bin", std::string("abc\xFD" "z\xFF\xFF", 7), 70000, "abc"},
        // A code cut off by the end of the stream.
        {"cut.bin", std::string("abcd\xFC\x01", 6), 100, "abcd"},
        // A stream that ends before its unpacked size.
        {"early.bin", std::string("abcdef"), 100, "abcdef"},
    };
    ArchiveWriter w;
    for (const auto& c : cases) w.AddPackedFile(c.name, c.stored, c.unpacked);
    ASSERT_TRUE(w.Write(game + "/pack"));
    ASSERT_EQ(VeskFileAddImage("file:", "./pack.img"), 0);
    for (const auto& c : cases) {
        SgFile f(c.name, SgFile::READ_ONLY);
        ASSERT_TRUE(f.IsGood()) << c.name;
        EXPECT_EQ(ReadSome(f, 2), c.sound.substr(0, 2)) << c.name;
        EXPECT_TRUE(f.IsGood()) << c.name;
        EXPECT_EQ(ReadSome(f, c.unpacked), c.sound.substr(2)) << c.name;
        EXPECT_FALSE(f.IsGood()) << c.name;
        EXPECT_EQ(ReadSome(f, 10), "") << c.name;
    }
}

TEST_F(SgFileTest, EveryStreamGetsTheSameAnswerWholeAndThroughAnArchiveEntry) {
    // A window of 'a's first, so that copies may reach back to the window's limit.
    const std::string window = std::string("\xFD" "a" "\x00\x04", 4);
    const std::string as(1024, 'a');
    const struct {
        const char* name;
        std::string stored;
        bool accepted;
        std::string unpacked;  // when accepted
    } cases[] = {
        {"copy.bin", std::string("xabcd\xFB\x04\x04", 8), true, "xabcdabcd"},
        {"mirror.bin", std::string("abcdefghXYZ\xF9\x04\x04" "dcbaQ", 19), true, "abcdefghXYZhgfedcbaQ"},
        {"three.bin", std::string("\xFA" "axyz12345", 10), true, "aaaxyz12345"},
        {"run300.bin", std::string("\xFD" "b" "\x2C\x01", 4), true, std::string(300, 'b')},
        {"run1024.bin", window, true, as},
        {"run1025.bin", std::string("\xFD" "a" "\x01\x04", 4), false, ""},
        {"far1023.bin", window + std::string("\xFC\xFF\x03\x04", 4), true, as + "aaaa"},
        {"far1024.bin", window + std::string("\xFC\x00\x04\x04", 4), false, ""},
        {"mirror1023.bin", window + std::string("\xF8\xFB\x03\x04", 4), true, as + "aaaa"},
        {"mirror1024.bin", window + std::string("\xF8\xFC\x03\x04", 4), false, ""},
        {"cut.bin", std::string("abcd\xFC\x01", 6), false, ""},
    };
    ArchiveWriter w;
    for (const auto& c : cases) w.AddPackedFile(c.name, c.stored, c.accepted ? static_cast<uint32_t>(c.unpacked.size()) : 2000u);
    ASSERT_TRUE(w.Write(game + "/pack"));
    ASSERT_EQ(VeskFileAddImage("file:", "./pack.img"), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string whole(c.accepted ? c.unpacked.size() : 2000u, '\0');
        CVeskLzssCodec codec;
        const int n = codec.Decode(whole.data(), static_cast<int>(whole.size()), c.stored.data(),
                                   static_cast<int>(c.stored.size()));
        SgFile f(c.name, SgFile::READ_ONLY);
        ASSERT_TRUE(f.IsGood());
        const std::string read = ReadSome(f, 4000);
        if (c.accepted) {
            EXPECT_EQ(whole.substr(0, n >= 0 ? static_cast<size_t>(n) : 0), c.unpacked);
            EXPECT_EQ(read, c.unpacked);
            EXPECT_TRUE(f.IsGood());
        } else {
            EXPECT_EQ(n, -1);
            EXPECT_FALSE(f.IsGood());
        }
    }
}

TEST_F(SgFileTest, AStreamYieldingMoreThanItsEntrySaysStopsAtTheRecordedSize) {
    ArchiveWriter w;
    w.AddPackedFile("long.bin", std::string("\xFD" "q" "\x00\x02", 4), 100);
    ASSERT_TRUE(w.Write(game + "/pack"));
    ASSERT_EQ(VeskFileAddImage("file:", "./pack.img"), 0);
    SgFile f("long.bin", SgFile::READ_ONLY);
    EXPECT_EQ(ReadSome(f, 1000), std::string(100, 'q'));
    EXPECT_EQ(ReadSome(f, 1000), "");
}

TEST_F(SgFileTest, FileAccessFindsFilesInFoldersAndMountedArchives) {
    Put(game + "/Data/plain.txt", "plain");
    ArchiveWriter w;
    w.AddFile("Data/only/inside.txt", "inside");
    ASSERT_TRUE(w.Write(dir / "archive"));
    ASSERT_EQ(VeskFileAddImage("file:", (dir.Path() + "/archive.img").c_str()), 0);

    EXPECT_EQ(SgFileAccess("data\\only\\INSIDE.TXT"), 0);
    EXPECT_EQ(SgFileAccess("data/plain.txt"), 0);
    EXPECT_EQ(SgFileAccess("data/missing.txt"), -1);
    EXPECT_EQ(SgFileAccess("nowhere:inside.txt"), -1);
    // Nothing stays open.
    EXPECT_EQ(SgSystemState::GetFileBufferCache()->GetCount(), 1);
}

TEST_F(SgFileTest, SceneFilesLoadInPiecesFromPlainFilesAndPackedEntries) {
    // Larger than the loader's window, so that it reads the file in several pieces.
    SgNode* pkRoot = new SgNode;
    pkRoot->SetName("root");
    for (int i = 0; i < 400; ++i) {
        SgNode* pkChild = new SgNode;
        pkChild->SetName((std::to_string(i) + std::string(1000, static_cast<char>('a' + i % 26))).c_str());
        pkRoot->AttachChild(pkChild);
    }
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkRoot);
    const std::string kBytes = kWriter.Write();
    ASSERT_GT(kBytes.size(), SgStream::STREAM_WINDOW_SIZE + 100000);
    Put(game + "/plain.vrf", kBytes);
    ArchiveWriter w;
    w.AddPackedFile("packed.vrf", Pack(kBytes), static_cast<uint32_t>(kBytes.size()));
    // A packed stream that ends before the size its entry records.
    const std::string kHalf = kBytes.substr(0, kBytes.size() / 2);
    w.AddPackedFile("short.vrf", Pack(kHalf), static_cast<uint32_t>(kBytes.size()));
    ASSERT_TRUE(w.Write(game + "/pack"));
    ASSERT_EQ(VeskFileAddImage("file:", "./pack.img"), 0);

    for (const char* pcName : {"plain.vrf", "packed.vrf"}) {
        SCOPED_TRACE(pcName);
        SgStream kStream;
        ASSERT_TRUE(kStream.Load(pcName)) << SgStream::LastErrorText();
        const SgNode* pkLoaded = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        ASSERT_EQ(pkLoaded->GetChildCount(), 400u);
        EXPECT_EQ(std::string(pkLoaded->GetAt(399)->GetName()), "399" + std::string(1000, static_cast<char>('a' + 399 % 26)));
    }
    SgStream kShort;
    EXPECT_FALSE(kShort.Load("short.vrf"));
    EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED);
    EXPECT_EQ(kShort.GetTopLevelObjectCount(), 0u);
}
