/*
 * Tests for the ini file cache. CVeskIniFileSystem::Open maps every case and slash spelling of a
 * path to one cached object. Reference counts decide which files PurgeUnused, Unload and
 * DestroyDefault delete and which they detach and leave to their holders. Kept raw texts make a
 * later open parse a file as it was first read. Files are put under the fixture's game directory
 * and saves land under user; the last test checks that raw text entries give back their text
 * whether packed or not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniRawTextEntry.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/Libraries/vesksupport2/IniTestText.h"

namespace {

namespace fs = std::filesystem;

// All setup and helpers (game, user, Put, ReadWholeFile, Cache) come from IniDiskTest.
class CVeskIniFileSystemTest : public IniDiskTest {};

}  // namespace

TEST_F(CVeskIniFileSystemTest, OneObjectPerFileWhateverTheSpelling) {
    Put(game + "/Data/Ini/A.ini", "[S]\r\nx=1\r\n");
    Put(game + "/Data/Ini/B.ini", "[S]\r\nx=2\r\n");
    CVeskIniFile* a = CVeskIniFileSystem::Open("Data/Ini/A.ini");
    ASSERT_NE(a, nullptr);
    // Open returns a raw pointer without taking a reference, so the count is 0 and only the cache
    // owns the file.
    EXPECT_EQ(a->GetRefCount(), 0);
    EXPECT_EQ(a->GetInt("s", "x", 0), 1);
    EXPECT_EQ(CVeskIniFileSystem::Open("data/ini/a.INI"), a);
    // The backslash form names the same file: a second object would overwrite this one's saves.
    EXPECT_EQ(CVeskIniFileSystem::Open("Data\\Ini\\A.ini"), a);
    // Cache lookups accept mixed case and mixed separators within one path.
    EXPECT_EQ(Cache()->GetFile(VeskString("DATA\\ini/a.ini")), a);
    CVeskIniFile* b = CVeskIniFileSystem::Open("data/ini/b.ini");
    EXPECT_NE(b, a);
    EXPECT_EQ(b->GetInt("S", "x", 0), 2);
    EXPECT_EQ(Cache()->GetLoadedCount(), 2);
    bool found = false;
    // FindLoaded returns the index in the loaded list (B was loaded second, so 1) and sets found;
    // a miss gives -1 and clears it.
    EXPECT_EQ(Cache()->FindLoaded(VeskString("data\\INI\\B.INI"), &found), 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(Cache()->FindLoaded(VeskString("data/ini/c.ini"), &found), -1);
    EXPECT_FALSE(found);
    EXPECT_STREQ(Cache()->GetName().GetText(), "Default system");
}

TEST_F(CVeskIniFileSystemTest, MissingAndEmptyFiles) {
    // A missing file gives a cached empty file with the message, unless creating is declined.
    CVeskIniFile* missing = CVeskIniFileSystem::Open("ini/missing.ini");
    ASSERT_NE(missing, nullptr);
    // The message quotes the path exactly as it was passed to Open.
    EXPECT_EQ(IniMessages(*missing), "File not found 'ini/missing.ini'\n");
    EXPECT_EQ(missing->GetSectionCount(), 0);
    // The empty result is cached, so another spelling returns it without reading the disk again.
    EXPECT_EQ(CVeskIniFileSystem::Open("INI/Missing.ini"), missing);
    // Declining creation gives no object for a missing file, and nothing is added to the loaded
    // list.
    EXPECT_EQ(Cache()->LoadFile(VeskString("ini/other.ini"), false), nullptr);
    EXPECT_EQ(Cache()->GetLoadedCount(), 1);

    // Saving the empty file creates it, with the defaults it was asked for.
    missing->GetOrAddSection("Sound")->GetIntOrAdd("Volume", 80);
    EXPECT_TRUE(missing->Save());
    // The writer form ends each line with CR LF and closes each section with an empty line.
    EXPECT_EQ(ReadWholeFile(user + "/ini/missing.ini"), "[Sound]\r\nVolume=80\r\n\r\n");

    // An empty file on disk opens: no sections and no message.
    Put(game + "/ini/empty.ini", "");
    // Declining creation does not stop an existing file from loading, even an empty one.
    CVeskIniFile* empty = Cache()->LoadFile(VeskString("ini/empty.ini"), false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSectionCount(), 0);
    EXPECT_EQ(empty->GetMessageCount(), 0);
}

TEST_F(CVeskIniFileSystemTest, PurgeDeletesOnlyFilesNobodyHolds) {
    Put(game + "/a.ini", "[S]\nx=1\n");
    Put(game + "/b.ini", "[S]\nx=2\n");
    Put(game + "/c.ini", "[S]\nx=3\n");
    // a and c stay at count 0, while OpenRef gives b one reference, so the purge keeps only b.
    CVeskIniFileSystem::Open("a.ini");
    CVeskRCPtr<CVeskIniFile> b;
    CVeskIniFileSystem::OpenRef(b, "b.ini");
    EXPECT_EQ(b->GetRefCount(), 1);
    CVeskIniFileSystem::Open("c.ini");
    Cache()->PurgeUnused();
    ASSERT_EQ(Cache()->GetLoadedCount(), 1);
    EXPECT_EQ(Cache()->GetLoaded(0), b.Get());
    EXPECT_EQ(b->GetCache(), Cache());
    // Dropping the last reference deletes the file, which leaves the list itself.
    b.Release();
    EXPECT_EQ(Cache()->GetLoadedCount(), 0);
}

TEST_F(CVeskIniFileSystemTest, UnloadLetsAHeldFileGoAndTheNextOpenReadsTheDisk) {
    Put(game + "/u.ini", "[S]\nx=1\n");
    CVeskRCPtr<CVeskIniFile> held;
    CVeskIniFileSystem::OpenRef(held, "u.ini");
    // Unload matches any spelling and succeeds once; the second call finds nothing loaded.
    EXPECT_TRUE(Cache()->Unload(VeskString("U.INI")));
    EXPECT_FALSE(Cache()->Unload(VeskString("u.ini")));
    EXPECT_EQ(Cache()->GetLoadedCount(), 0);
    // A held file is detached, not deleted: its cache pointer is cleared and its content stays
    // readable.
    EXPECT_EQ(held->GetCache(), nullptr);
    EXPECT_EQ(held->GetInt("S", "x", 0), 1);

    Put(game + "/u.ini", "[S]\nx=2\n");
    // The next Open reads the changed disk into a new object, while the detached copy keeps the
    // old value.
    CVeskIniFile* again = CVeskIniFileSystem::Open("u.ini");
    EXPECT_NE(again, held.Get());
    EXPECT_EQ(again->GetInt("S", "x", 0), 2);
    EXPECT_EQ(held->GetInt("S", "x", 0), 1);

    // An unheld file is deleted by Unload.
    EXPECT_TRUE(Cache()->Unload(VeskString("u.ini")));
    EXPECT_EQ(Cache()->GetLoadedCount(), 0);
}

TEST_F(CVeskIniFileSystemTest, DestroyDefaultLetsHeldFilesGoToTheirHolders) {
    Put(game + "/a.ini", "[S]\nx=1\n");
    Put(game + "/b.ini", "[S]\nx=2\n");
    CVeskIniFileSystem::Open("a.ini");
    CVeskRCPtr<CVeskIniFile> b;
    CVeskIniFileSystem::OpenRef(b, "b.ini");
    // The held b survives the cache's destruction, detached from it.
    CVeskIniFileSystem::DestroyDefault();
    EXPECT_EQ(b->GetCache(), nullptr);
    EXPECT_EQ(b->GetInt("s", "x", 0), 2);
    // A new cache reads the file again.
    EXPECT_NE(CVeskIniFileSystem::Open("b.ini"), b.Get());
    EXPECT_EQ(Cache()->GetLoadedCount(), 1);
}

TEST_F(CVeskIniFileSystemTest, KeptTextsParseAgainAsFirstReadFromDisk) {
    // The file's own [CVeskIniFileSystem] section with Keep=1 makes the cache keep its raw text on
    // load.
    Put(game + "/ini/k.ini", "[CVeskIniFileSystem]\r\nKeep=1\r\n[S]\r\nx=1 // first\r\n");
    CVeskIniFile* k = CVeskIniFileSystem::Open("ini/k.ini");
    EXPECT_EQ(Cache()->GetKeptCount(), 1);
    // This unsaved change lives only in the object that the purge deletes.
    k->GetOrAddSection("S")->GetIntOrAdd("y", 5);
    Cache()->PurgeUnused();
    EXPECT_EQ(Cache()->GetLoadedCount(), 0);
    Put(game + "/ini/k.ini", "[S]\r\nx=2\r\n");
    // Another spelling finds the kept text: neither the disk's new content nor the in-memory
    // change shows.
    CVeskIniFile* again = CVeskIniFileSystem::Open("INI\\K.ini");
    // The inline "// first" stays part of the value.
    EXPECT_EQ(IniDump(*again), "[CVeskIniFileSystem]\nKeep=1\n[S]\nx=1 // first\n");
    EXPECT_EQ(Cache()->GetKeptCount(), 1);

    // A file without Keep is not kept; Keep must read true.
    Put(game + "/n.ini", "[CVeskIniFileSystem]\nKeep=0\n");
    // Keep=0 reads false, so the kept count does not grow.
    CVeskIniFileSystem::Open("n.ini");
    EXPECT_EQ(Cache()->GetKeptCount(), 1);
}

TEST_F(CVeskIniFileSystemTest, KeepFileTextKeepsTheWriterFormOnce) {
    Put(game + "/w.ini", "[S]\n  x = 1\n");
    CVeskIniFile* w = CVeskIniFileSystem::Open("w.ini");
    w->GetOrAddSection("S")->GetIntOrAdd("y", 2);
    // KeepFileText stores the file's current state in writer form, including the added y and the
    // tidied "x=1".
    EXPECT_TRUE(Cache()->KeepFileText(w));
    w->GetOrAddSection("S")->GetIntOrAdd("z", 3);
    // A second call returns false and leaves the first text in place, so z never appears in it.
    EXPECT_FALSE(Cache()->KeepFileText(w));
    ASSERT_NE(Cache()->FindKeptText(VeskString("W.INI")), nullptr);
    EXPECT_STREQ(Cache()->FindKeptText(VeskString("W.INI"))->GetText().GetText(), "[S]\r\nx=1\r\ny=2\r\n\r\n");
    Cache()->PurgeUnused();
    // The reopen parses the kept text rather than the disk, so y is present and z is not.
    EXPECT_EQ(IniDump(*CVeskIniFileSystem::Open("w.ini")), "[S]\nx=1\ny=2\n");
}

TEST(CVeskIniRawTextEntryTest, TextsComeBackEqualPackedOrNot) {
    VeskString large;
    // 400 sections that cycle through few distinct values give a long, repetitive text, unlike the
    // short high-byte text that follows.
    for (int i = 0; i < 400; ++i) large += VeskString::Format("[Car%d]\r\nSpeed=%d\r\nMass=1250.00\r\n\r\n", i % 7, i % 13);
    const VeskString texts[] = {VeskString(), VeskString("[S]\r\nx=1\r\n"), large,
                                VeskString("\xF8\xFF\xFE raw bytes above 247 \xFB\xFC\xFD\xFA\xF9 that do not repeat")};
    for (const VeskString& text : texts) {
        CVeskRCPtr<CVeskIniRawTextEntry> entry(new CVeskIniRawTextEntry(VeskString("p.ini"), text));
        EXPECT_EQ(entry->GetText(), text);
        // The unpacked length counts the terminating NUL, so it is the text length plus one, which
        // is 1 for the empty text.
        EXPECT_EQ(entry->GetPackedText().GetUnpackedLength(), text.GetLength() + 1);
    }
    CVeskRCPtr<CVeskIniRawTextEntry> packed(new CVeskIniRawTextEntry(VeskString("p.ini"), large));
    EXPECT_TRUE(packed->GetPackedText().IsPacked());
    // The repetitive text must pack to less than a quarter of its length.
    EXPECT_LT(packed->GetPackedText().GetStoredLength(), large.GetLength() / 4);
}
