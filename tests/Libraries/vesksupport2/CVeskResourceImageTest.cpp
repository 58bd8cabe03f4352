/*
 * Tests CVeskResourceImage, which opens an archive made of a data file (.IMG) and an index file
 * (.IDX) named from one base path. It builds a folder tree from the index and hands out integer
 * entry handles for reading, seeking and closing. Failures come back as negative codes, with a
 * matching text from GetLastMessage. Archives are built in a TempDir by ArchiveWriter, and the
 * shared tests run for versions 257 and 275. ByteDamage corrupts single index fields to check that
 * broken archives are refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Libraries/vesksupport2/CVeskLzssCodec.h"
#include "Libraries/vesksupport2/CVeskResourceFile.h"
#include "Libraries/vesksupport2/CVeskResourceFolder.h"
#include "Libraries/vesksupport2/CVeskResourceImage.h"
#include "Libraries/vesksupport2/CVeskResourceInfoFile.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"

namespace {

using Field = ArchiveWriter::Field;

// Builds deterministic bytes from the position and the seed. Seeds 1, 2 and 3 give different
// contents, so reading the wrong entry shows up as a mismatch.
std::string Pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed * 7 + i / 13) & 0xFF);
    return s;
}

// Reads chunk bytes at a time until Read stops returning a positive count. The loop must end on
// ERROR_END_OF_ENTRY rather than another error, and the bytes collected so far are returned.
std::string ReadEntry(CVeskResourceImage& image, int handle, int chunk) {
    std::string out;
    std::vector<char> buffer(static_cast<size_t>(chunk));
    int n;
    while ((n = image.Read(handle, buffer.data(), chunk)) > 0) out.append(buffer.data(), static_cast<size_t>(n));
    EXPECT_EQ(n, CVeskResourceImage::ERROR_END_OF_ENTRY);
    return out;
}

// The parameter is the archive version passed to ArchiveWriter.
class VeskResourceImageTest : public ::testing::TestWithParam<uint32_t> {
protected:
    // A small tree: root files, a folder with a sub-folder, an info file.
    ArchiveWriter MakeWriter(uint32_t version) {
        ArchiveWriter w(version);
        w.AddFile("readme.txt", "ten bytes!");
        w.AddFile("data/track.vrf", Pattern(1000, 1));
        w.AddFile("data/sub/deep.bin", Pattern(77, 2));
        w.AddInfoFile("data/car.ini", "[Car]\r\n", "info bytes");
        w.AddFile("empty.dat", "");
        return w;
    }
    // The base path has no extension. Open supplies the .IMG and .IDX names from it.
    std::string Base() const { return dir / "Pack"; }
    TempDir dir;
};

}  // namespace

TEST_P(VeskResourceImageTest, EntriesAreFoundInAnySpellingAndReadWholeAndInParts) {
    ASSERT_TRUE(MakeWriter(GetParam()).Write(Base()));
    CVeskResourceImage image;
    // The extension given is ignored: ".IMG" and ".IDX" are put in its place.
    ASSERT_EQ(image.Open((Base() + ".whatever").c_str(), 0), 0) << image.GetLastMessage();
    // The version read back must be the one the writer was given.
    EXPECT_EQ(image.GetVersion(), GetParam());

    const std::string track = Pattern(1000, 1);
    // Every spelling must reach the same entry: mixed case, leading slashes, "./", backslashes,
    // and the leading "//..\\" prefix.
    for (const char* spelling : {"data/track.vrf", "Data/TRACK.vrf", "/data/track.vrf", "./data/track.vrf",
                                 "data\\TRACK.VRF", ".\\DATA\\track.vrf", "//..\\data/track.vrf"}) {
        SCOPED_TRACE(spelling);
        const int h = image.OpenEntry(spelling);
        ASSERT_GE(h, 0);
        EXPECT_EQ(image.GetEntrySize(h), 1000);
        EXPECT_EQ(ReadEntry(image, h, 4096), track);
        EXPECT_EQ(image.CloseEntry(h), 0);
    }

    // In parts, with two entries read in turn through the one data file.
    const int a = image.OpenEntry("data/track.vrf");
    const int b = image.OpenEntry("DATA/SUB/DEEP.BIN");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(a, b);
    std::string first, second;
    char buffer[7];
    // 200 rounds give 1400 bytes of room for a's 1000 bytes and 600 for b's 77, so both entries
    // finish. Later calls return negative codes and are skipped by the n > 0 checks. The
    // interleaving shows that each handle keeps its own position in the shared data file.
    for (int i = 0; i < 200; ++i) {
        int n = image.Read(a, buffer, 7);
        if (n > 0) first.append(buffer, static_cast<size_t>(n));
        n = image.Read(b, buffer, 3);
        if (n > 0) second.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(first, track);
    EXPECT_EQ(second, Pattern(77, 2));

    // Seeking back and reading the tail.
    EXPECT_EQ(image.Seek(a, -10, 2), 0);
    EXPECT_EQ(image.GetEntryPosition(a), 990);
    EXPECT_EQ(ReadEntry(image, a, 4), track.substr(990));

    const int readme = image.OpenEntry("README.TXT");
    char big[64];
    // The 64-byte buffer holds all 10 bytes in one read, and every read after that keeps reporting
    // the end.
    EXPECT_EQ(image.Read(readme, big, 64), 10);
    EXPECT_EQ(image.Read(readme, big, 64), CVeskResourceImage::ERROR_END_OF_ENTRY);
    EXPECT_EQ(image.Read(readme, big, 64), CVeskResourceImage::ERROR_END_OF_ENTRY);

    const int empty = image.OpenEntry("empty.dat");
    ASSERT_GE(empty, 0);
    EXPECT_EQ(image.GetEntrySize(empty), 0);
    // An empty entry reports the end on its very first read.
    EXPECT_EQ(image.Read(empty, big, 64), CVeskResourceImage::ERROR_END_OF_ENTRY);
}

TEST_P(VeskResourceImageTest, InfoFilesAndTheTree) {
    ASSERT_TRUE(MakeWriter(GetParam()).Write(Base()));
    CVeskResourceImage image;
    ASSERT_EQ(image.Open(Base().c_str(), 0), 0);
    const CVeskResourceFolder* root = image.GetRoot();
    ASSERT_NE(root, nullptr);
    // The root holds readme.txt, data and empty.dat in the order they were added. The deeper
    // entries all sit under data.
    ASSERT_EQ(root->GetChildCount(), 3);
    EXPECT_STREQ(root->GetChild(0)->GetName(), "readme.txt");
    EXPECT_STREQ(root->GetChild(1)->GetName(), "data");
    EXPECT_EQ(root->GetChild(1)->GetKind(), CVeskResourceItem::KIND_FOLDER);

    // With true, FindPath descends through folders and matches names regardless of case.
    CVeskResourceItem* info = root->FindPath("DATA/Car.ini", true);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetKind(), CVeskResourceItem::KIND_INFO_FILE);
    EXPECT_EQ(info->GetParent(), root->GetChild(1));
    char out[64] = {};
    // GetInfo copies at most the count given and returns how many bytes it copied: 4 of the 10
    // here, then all 10 when there is room.
    EXPECT_EQ(static_cast<CVeskResourceFile*>(info)->GetInfo(out, 4), 4);
    EXPECT_EQ(std::string(out, 4), "info");
    EXPECT_EQ(static_cast<CVeskResourceFile*>(info)->GetInfo(out, 64), 10);
    EXPECT_EQ(std::string(out, 10), "info bytes");
    auto* plain = static_cast<CVeskResourceFile*>(root->FindPath("readme.txt", true));
    // A plain file has no info bytes, so 0 comes back.
    EXPECT_EQ(plain->GetInfo(out, 64), 0);
    // Without descending, the whole string is one name, slash included, so nothing matches. A
    // single name is still matched regardless of case.
    EXPECT_EQ(root->FindPath("data/car.ini", false), nullptr);  // without descending: one name
    EXPECT_EQ(root->FindPath("DATA", false), root->GetChild(1));

    const int h = image.OpenEntry("data/car.ini");
    // An info file's entry contents are its data, not its info bytes.
    EXPECT_EQ(ReadEntry(image, h, 64), "[Car]\r\n");
}

// Names the instances Version257 and Version275.
INSTANTIATE_TEST_SUITE_P(Versions, VeskResourceImageTest, ::testing::Values(257u, 275u),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

TEST(VeskResourceImage, Version257RecordGivesOneCopyAtItsOffset) {
    TempDir dir;
    ArchiveWriter w(257);
    // DataOffsetOf must report 5000, which places x.bin at that offset in the data file.
    w.AddFile("filler.bin", std::string(5000 - 32, 'f'));
    w.AddFile("x.bin", Pattern(100, 3));
    ASSERT_EQ(w.DataOffsetOf("x.bin"), 5000u);
    ASSERT_TRUE(w.Write(dir / "old"));
    CVeskResourceImage image;
    ASSERT_EQ(image.Open((dir / "old.img").c_str(), 0), 0);
    const int h = image.OpenEntry("x.bin");
    const CVeskResourceFile* entry = image.GetEntry(h);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetStoredSize(), 100u);
    EXPECT_EQ(entry->GetUnpackedSize(), 100u);
    EXPECT_EQ(entry->GetCopyCount(), 1);
    EXPECT_EQ(entry->GetCopyOffset(0), 5000u);
    // A chunk of 33 does not divide 100, so the last read returns only the single remaining byte.
    EXPECT_EQ(ReadEntry(image, h, 33), Pattern(100, 3));
}

TEST(VeskResourceImage, EntriesAreReadFromTheirFirstCopyAndPackedOnesKeepBothSizes) {
    TempDir dir;
    std::string text;
    // Repetitive text gives the codec something to shrink.
    for (int i = 0; i < 30; ++i) text += "Speed=" + std::to_string(i % 3) + "\r\n";
    std::vector<unsigned char> packed(text.size() + 4);
    CVeskLzssCodec codec;
    const int n = codec.Encode(packed.data(), text.data(), static_cast<int>(text.size()));
    ASSERT_GT(n, 0);
    ArchiveWriter w(275);
    // A file stored twice: reading it must return the first copy only.
    w.AddFileCopies("copies.bin", {"first", "other"});
    w.AddPackedFile("packed.ini", std::string(packed.begin(), packed.begin() + n), static_cast<uint32_t>(text.size()));
    ASSERT_TRUE(w.Write(dir / "pack"));

    CVeskResourceImage image;
    ASSERT_EQ(image.Open((dir / "pack").c_str(), 0), 0);
    const int c = image.OpenEntry("copies.bin");
    EXPECT_EQ(image.GetEntry(c)->GetCopyCount(), 2);
    EXPECT_EQ(ReadEntry(image, c, 64), "first");

    const int p = image.OpenEntry("packed.ini");
    // GetEntrySize reports the stored (packed) size n, while GetUnpackedSize keeps the original
    // length. Read returns the packed bytes, and the test decodes them itself.
    EXPECT_EQ(image.GetEntrySize(p), n);
    EXPECT_EQ(image.GetEntry(p)->GetUnpackedSize(), text.size());
    const std::string stored = ReadEntry(image, p, 1000);
    std::vector<char> unpacked(text.size());
    ASSERT_EQ(codec.Decode(unpacked.data(), static_cast<int>(unpacked.size()), stored.data(), static_cast<int>(stored.size())),
              static_cast<int>(text.size()));
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);
}

TEST(VeskResourceImage, SeekKeepsThePositionInsideTheEntry) {
    TempDir dir;
    ArchiveWriter w;
    w.AddFile("ten.bin", "0123456789");
    ASSERT_TRUE(w.Write(dir / "a"));
    CVeskResourceImage image;
    ASSERT_EQ(image.Open((dir / "a").c_str(), 0), 0);
    const int h = image.OpenEntry("ten.bin");
    struct Case {
        int start, offset, origin, position;
    };
    // Each case seeks to start, then applies offset from origin (0 start, 1 current, 2 end), and
    // positions are clamped to 0..10. For example, 4 - 100 from the current position gives 0. An
    // offset of 11 from the start gives 10, and so does 2 + 2147483647 from current without
    // wrapping. Origin 9 leaves 6 unchanged while still returning 0.
    const Case cases[] = {{0, 5, 2, 10}, {4, -3, 0, 0}, {0, 4, 0, 4}, {4, 3, 1, 7}, {4, -100, 1, 0},
                          {0, -4, 2, 6}, {6, 3, 9, 6}, {0, 11, 0, 10}, {2, 2147483647, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " from origin " + std::to_string(c.origin));
        ASSERT_EQ(image.Seek(h, c.start, 0), 0);
        EXPECT_EQ(image.Seek(h, c.offset, c.origin), 0);
        EXPECT_EQ(image.GetEntryPosition(h), c.position);
        char rest[16];
        const int n = image.Read(h, rest, 16);
        // Position 10 is the end, so the read reports end-of-entry instead of returning bytes.
        if (c.position == 10) {
            EXPECT_EQ(n, CVeskResourceImage::ERROR_END_OF_ENTRY);
        } else {
            EXPECT_EQ(std::string(rest, static_cast<size_t>(n)), std::string("0123456789").substr(static_cast<size_t>(c.position)));
        }
    }
}

TEST(VeskResourceImage, LookupRules) {
    TempDir dir;
    ArchiveWriter w;
    w.AddFile("a", "file a");
    w.AddFile("A/b", "b inside folder A");  // a file named like the folder comes first
    w.AddFile("data/track.vrf", "t");
    w.AddFile("data/TRACK.VRF", "second of the name");
    ASSERT_TRUE(w.Write(dir / "a"));
    // The archive holds a file "a", a folder "A" containing b, and two files under data whose
    // names differ only in case.
    CVeskResourceImage image;
    ASSERT_EQ(image.Open((dir / "a").c_str(), 0), 0);

    struct Case {
        const char* path;
        const char* contents;  // null: ERROR_ITEM_NOT_FOUND "Item not found"
    };
    const Case cases[] = {
        {"a/b", "b inside folder A"},  // descending skips the file of that name
        {"a", "file a"},               // a last part takes the first match of any kind
        {"Data/Track.vrf", "t"},       // the first of two names that differ only in case
        {"data", nullptr},             // a folder
        {"data/", nullptr},
        {"data/track.vrf/b", nullptr},  // through a file
        {"data//track.vrf", nullptr},
        {"data/missing", nullptr},
        {"", nullptr},
    };
    // Failed lookups must all give the same code and message, whether the path names a folder,
    // passes through a file, has an empty part, or is empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int h = image.OpenEntry(c.path);
        if (!c.contents) {
            EXPECT_EQ(h, CVeskResourceImage::ERROR_ITEM_NOT_FOUND);
            EXPECT_STREQ(image.GetLastMessage(), "Item not found");
            continue;
        }
        ASSERT_GE(h, 0);
        EXPECT_EQ(ReadEntry(image, h, 64), c.contents);
        // Closing each handle keeps the loop clear of the handle limit.
        image.CloseEntry(h);
    }
}

TEST(VeskResourceImage, EveryCodeAndMessage) {
    TempDir dir;
    ArchiveWriter good;
    good.AddFile("x.bin", "xx");
    ASSERT_TRUE(good.Write(dir / "good"));

    // Opens the valid archive. Several cases call it first so that they reach checks that need an
    // open image.
    auto opened = [&](CVeskResourceImage& image) { return image.Open((dir / "good").c_str(), 0); };
    // The result of Write is ignored here; the cases below see the outcome when they open each
    // archive.
    auto writeWith = [&](const std::string& name, const std::function<void(ArchiveWriter&)>& change) {
        ArchiveWriter w;
        w.AddFile("x.bin", "xx");
        change(w);
        w.Write(dir / name);
    };
    writeWith("dataversion", [](ArchiveWriter& w) { w.SetDataVersion(256); });
    writeWith("indexversion", [](ArchiveWriter& w) { w.SetIndexVersion(300); });
    // The data file keeps the writer's default version while the index is marked 257. The case
    // below expects such a mismatched pair to be refused.
    writeWith("mixed", [](ArchiveWriter& w) { w.SetIndexVersion(257); });
    writeWith("rootkind", [](ArchiveWriter& w) { w.SetRootKind(1); });
    writeWith("noindex", [](ArchiveWriter&) {});
    // Leaves a data file whose index is missing.
    remove((dir / "noindex.IDX").c_str());

    struct Case {
        const char* what;
        std::function<int(CVeskResourceImage&)> run;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"missing data file", [&](CVeskResourceImage& i) { return i.Open((dir / "none").c_str(), 0); }, CVeskResourceImage::ERROR_OPEN_IMAGE,
         "Could not open image file."},
        {"writing mode", [&](CVeskResourceImage& i) { return i.Open((dir / "good").c_str(), 1); }, CVeskResourceImage::ERROR_OPEN_IMAGE,
         "Could not open image file."},
        {"second open", [&](CVeskResourceImage& i) { opened(i); return opened(i); }, CVeskResourceImage::ERROR_IMAGE_OPEN_ALREADY, "Another image is opened."},
        {"entry without an archive", [](CVeskResourceImage& i) { return i.OpenEntry("x.bin"); }, CVeskResourceImage::ERROR_NO_IMAGE,
         "No image file loaded."},
        {"read without an archive", [](CVeskResourceImage& i) { char b[4]; return i.Read(0, b, 4); }, CVeskResourceImage::ERROR_NO_IMAGE,
         "No image file loaded."},
        {"data version", [&](CVeskResourceImage& i) { return i.Open((dir / "dataversion").c_str(), 0); }, CVeskResourceImage::ERROR_IMAGE_VERSION,
         "Image file has incorrect version."},
        {"missing index", [&](CVeskResourceImage& i) { return i.Open((dir / "noindex").c_str(), 0); }, CVeskResourceImage::ERROR_OPEN_INDEX,
         "Could not open index file."},
        {"index version", [&](CVeskResourceImage& i) { return i.Open((dir / "indexversion").c_str(), 0); }, CVeskResourceImage::ERROR_INDEX_VERSION,
         "Index file has incorrect version."},
        {"275 data with a 257 index", [&](CVeskResourceImage& i) { return i.Open((dir / "mixed").c_str(), 0); },
         CVeskResourceImage::ERROR_INDEX_VERSION, "Index file has incorrect version."},
        {"root not a folder", [&](CVeskResourceImage& i) { return i.Open((dir / "rootkind").c_str(), 0); }, CVeskResourceImage::ERROR_INDEX_VERSION,
         "Index file should start with root folder."},
        {"item not found", [&](CVeskResourceImage& i) { opened(i); return i.OpenEntry("y.bin"); }, CVeskResourceImage::ERROR_ITEM_NOT_FOUND,
         "Item not found"},
        {"33rd entry", [&](CVeskResourceImage& i) {
             opened(i);
             // Handles are handed out in order from 0 to 31, so the 33rd request finds none free.
             for (int k = 0; k < 32; ++k) EXPECT_EQ(i.OpenEntry("x.bin"), k);
             return i.OpenEntry("x.bin");
         }, CVeskResourceImage::ERROR_NO_FREE_HANDLE, "No free handles. Maximum number of open handles is 32."},
        {"handle 32", [&](CVeskResourceImage& i) { opened(i); char b[4]; return i.Read(32, b, 4); }, CVeskResourceImage::ERROR_INVALID_HANDLE,
         "Invalid handle."},
        {"handle -1", [&](CVeskResourceImage& i) { opened(i); return i.Seek(-1, 0, 0); }, CVeskResourceImage::ERROR_INVALID_HANDLE, "Invalid handle."},
        {"free handle", [&](CVeskResourceImage& i) { opened(i); return i.GetEntrySize(0); }, CVeskResourceImage::ERROR_INVALID_HANDLE, "Invalid handle."},
        {"closed handle", [&](CVeskResourceImage& i) {
             opened(i);
             i.CloseEntry(i.OpenEntry("x.bin"));
             // Handle 0 was opened and then closed, so closing it again is refused.
             return i.CloseEntry(0);
         }, CVeskResourceImage::ERROR_INVALID_HANDLE, "Invalid handle."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image per case, so an image left open by one case cannot affect the next.
        CVeskResourceImage image;
        EXPECT_EQ(c.run(image), c.code);
        EXPECT_STREQ(image.GetLastMessage(), c.message);
    }

    // At the end of an entry the message is left as it was.
    CVeskResourceImage image;
    ASSERT_EQ(opened(image), 0);
    EXPECT_EQ(image.OpenEntry("nothing"), CVeskResourceImage::ERROR_ITEM_NOT_FOUND);
    const int h = image.OpenEntry("x.bin");
    char b[4];
    EXPECT_EQ(image.Read(h, b, 4), 2);
    EXPECT_EQ(image.Read(h, b, 4), CVeskResourceImage::ERROR_END_OF_ENTRY);
    // The end-of-entry code does not overwrite the message left by the earlier failed lookup.
    EXPECT_STREQ(image.GetLastMessage(), "Item not found");
    // Freed handles are taken again, lowest first.
    EXPECT_EQ(image.CloseEntry(h), 0);
    // The freed handle is the lowest free one, so it is handed out again.
    EXPECT_EQ(image.OpenEntry("x.bin"), h);
}

TEST(VeskResourceImage, DamagedArchivesAreRefused) {
    TempDir dir;
    struct Case {
        const char* what;
        uint32_t version;
        std::function<void(ArchiveWriter&, std::string& index, std::string& data)> damage;
        int code;
        const char* message;
    };
    const char* damaged = "Index file is damaged.";
    // Finds the index byte offset of one field of a record. Each case overwrites that field to
    // corrupt the index.
    auto at = [](ArchiveWriter& w, const std::string& path, Field f) { return w.IndexOffsetOf(path, f); };
    const Case cases[] = {
        {"child count beyond the index", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "", Field::ChildCount), 1000); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"huge child count", 257,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "", Field::ChildCount), 0xFFFFFFFF); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"name running past the end", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithValue(i, at(w, "d/x.bin", Field::NameLength), 0xFFFF, 2); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"unknown child kind", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithValue(i, at(w, "d/x.bin", Field::Kind), 3, 2); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"unknown child kind, version 257", 257,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "d", Field::Kind), 7); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"copy past the data file", 275,
         [&](ArchiveWriter& w, std::string& i, std::string& d) {
             i = ByteDamage::WithWord(i, at(w, "d/x.bin", Field::FirstCopyOffset), static_cast<uint32_t>(d.size() - 5));
         }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"offset past the data file, version 257", 257,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "d/x.bin", Field::FirstCopyOffset), 0xFFFFFF00); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"size past the data file", 257,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "d/x.bin", Field::StoredSize), 100000); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"size beyond 32-bit signed", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "d/x.bin", Field::UnpackedSize), 0x80000000u); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"huge copy count", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "d/x.bin", Field::CopyCount), 0x40000000); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"bytes but no copy", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "none.bin", Field::StoredSize), 5); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"info running past the end", 275,
         [&](ArchiveWriter& w, std::string& i, std::string&) { i = ByteDamage::WithWord(i, at(w, "info.ini", Field::InfoLength), 5000); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"index cut inside a record", 275, [](ArchiveWriter&, std::string& i, std::string&) { i.resize(i.size() - 3); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"index cut after the header", 257, [](ArchiveWriter&, std::string& i, std::string&) { i.resize(33); }, CVeskResourceImage::ERROR_INDEX_DAMAGED, damaged},
        {"index shorter than a header", 275, [](ArchiveWriter&, std::string& i, std::string&) { i.resize(3); }, CVeskResourceImage::ERROR_INDEX_VERSION,
         "Index file has incorrect version."},
        {"data shorter than a header", 275, [](ArchiveWriter&, std::string&, std::string& d) { d.resize(10); }, CVeskResourceImage::ERROR_IMAGE_VERSION,
         "Image file has incorrect version."},
        {"empty data file", 275, [](ArchiveWriter&, std::string&, std::string& d) { d.clear(); }, CVeskResourceImage::ERROR_IMAGE_VERSION,
         "Image file has incorrect version."},
    };
    // Every case builds the same archive: a file inside a folder, a file with no copies, and an
    // info file. It damages that archive's bytes and writes them directly as bad.IMG and bad.IDX.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveWriter w(c.version);
        w.AddFile("d/x.bin", "0123456789");
        w.AddFileCopies("none.bin", {});
        w.AddInfoFile("info.ini", "i", "abc");
        std::string index = w.IndexBytes();
        std::string data = w.DataBytes();
        c.damage(w, index, data);
        ASSERT_TRUE(WriteWholeFile(dir / "bad.IMG", data));
        ASSERT_TRUE(WriteWholeFile(dir / "bad.IDX", index));
        CVeskResourceImage image;
        EXPECT_EQ(image.Open((dir / "bad").c_str(), 0), c.code);
        EXPECT_STREQ(image.GetLastMessage(), c.message);
        // After a refused open no tree is kept and the image counts as not loaded, as the next
        // check confirms.
        EXPECT_EQ(image.GetRoot(), nullptr);
        EXPECT_EQ(image.OpenEntry("d/x.bin"), CVeskResourceImage::ERROR_NO_IMAGE);
    }

    // Folders nested deeper than any real archive.
    ArchiveWriter deep;
    std::string path;
    // 100 nested folders, which the image refuses as a damaged index.
    for (int i = 0; i < 100; ++i) path += "f/";
    deep.AddFile(path + "x", "x");
    ASSERT_TRUE(deep.Write(dir / "deep"));
    CVeskResourceImage image;
    EXPECT_EQ(image.Open((dir / "deep").c_str(), 0), CVeskResourceImage::ERROR_INDEX_DAMAGED);

    // A file the data file no longer holds whole after opening gives a read error, not garbage.
    ArchiveWriter shrinking;
    shrinking.AddFile("big.bin", std::string(1000, 'b'));
    ASSERT_TRUE(shrinking.Write(dir / "shrink"));
    CVeskResourceImage opened;
    ASSERT_EQ(opened.Open((dir / "shrink").c_str(), 0), 0);
    // The data file is cut to 100 bytes after Open has already accepted it.
    ASSERT_EQ(truncate((dir / "shrink.IMG").c_str(), 100), 0);
    const int h = opened.OpenEntry("big.bin");
    char buffer[2000];
    // Only the part of the file left before the cut (68 bytes here) is returned. The next read
    // reports the missing rest as a read error.
    EXPECT_EQ(opened.Read(h, buffer, 2000), 68);
    EXPECT_EQ(opened.Read(h, buffer, 2000), CVeskResourceImage::ERROR_READ_IMAGE);
    EXPECT_STREQ(opened.GetLastMessage(), "Could not read image file.");
}
