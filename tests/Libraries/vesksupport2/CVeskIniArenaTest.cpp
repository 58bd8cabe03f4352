#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniArena.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"

namespace CVeskIniArenaTestFile {

namespace {

CVeskRCPtr<CVeskIniFile> Parsed(const std::string& text) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFile(VeskString("arena.ini")));
    CVeskIniStringReader reader{VeskString(text.c_str())};
    file->Parse(reader);
    return file;
}

}  // namespace

TEST(CVeskIniArenaTest, EntriesOfEverySizeFillBlockAfterBlock) {
    // Far more entries than the first blocks hold, and values longer than the largest block, so
    // that entries land at block ends, in fresh blocks and in blocks of their own.
    CVeskIniArena arena;
    std::vector<VeskString*> entries;
    std::vector<std::string> expected;
    for (int i = 0; i < 40000; ++i) {
        const size_t length = i % 10000 == 9999 ? (size_t(1) << 20) + i : static_cast<size_t>(i % 61);
        const std::string key = "k" + std::to_string(i);
        const std::string value(length, static_cast<char>('a' + i % 26));
        entries.push_back(arena.MakeEntry(key, value));
        ASSERT_NE(entries.back(), nullptr);
        expected.push_back(key + "=" + value);
    }
    const VeskString name = arena.MakeText("Name");
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i]->GetLength(), static_cast<int>(expected[i].size())) << i;
        ASSERT_EQ(std::string(entries[i]->GetText()), expected[i]) << i;
        // Shared with the arena: never written in place.
        ASSERT_EQ(entries[i]->GetRefCount(), 2u) << i;
    }
    EXPECT_EQ(name, "Name");
    for (VeskString* entry : entries) entry->~VeskString();
}

TEST(CVeskIniArenaTest, EntriesCopiedInWideStepsKeepTheirNeighboursWhole) {
    // Wide and exact entries in turn, of lengths around the 16-byte steps, many blocks' worth: the
    // steps write past an entry into room its successor takes, and at a block's end past its last.
    CVeskIniArena arena;
    std::vector<VeskString*> entries;
    std::vector<std::string> expected;
    for (int i = 0; i < 30000; ++i) {
        const size_t keyLength = 1 + static_cast<size_t>(i % 37);
        const size_t valueLength = static_cast<size_t>(i * 7 % 53);
        // Key, '=' and value in one line, readable 16 bytes past its end as the wide steps need.
        std::string line = std::string(keyLength, static_cast<char>('a' + i % 26)) + "=" +
                           std::string(valueLength, static_cast<char>('A' + i % 26));
        const std::string_view key(line.data(), keyLength);
        const std::string_view value(line.data() + keyLength + 1, valueLength);
        const std::string padded = line + std::string(16, '#');
        const std::string_view paddedKey(padded.data(), keyLength);
        const std::string_view paddedValue(padded.data() + keyLength + 1, valueLength);
        entries.push_back(i % 2 ? arena.MakeEntryWide(paddedKey, paddedValue) : arena.MakeEntry(key, value));
        ASSERT_NE(entries.back(), nullptr);
        expected.push_back(line);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        ASSERT_EQ(entries[i]->GetLength(), static_cast<int>(expected[i].size())) << i;
        ASSERT_EQ(std::string(entries[i]->GetText()), expected[i]) << i;
        ASSERT_EQ(entries[i]->GetRefCount(), 2u) << i;
    }
    for (VeskString* entry : entries) entry->~VeskString();
}

TEST(CVeskIniArenaTest, ChangedEntriesTakeTextsOfTheirOwnAndLeaveTheirNeighboursAlone) {
    CVeskRCPtr<CVeskIniFile> file = Parsed("[A]\r\na = 1\r\nb=22\r\nc = 333\r\n");
    CVeskIniSection* section = file->FindSection("A");
    ASSERT_NE(section, nullptr);
    VeskString& a = *section->FindEntry("a");
    VeskString& b = *section->FindEntry("b");
    VeskIniEntrySetValue(a, "a much longer value than the old one");
    b += "2222222222222222222222222222";
    b.SetAt(0, 'B');
    section->FindEntry("c")->MakeUpper();
    EXPECT_EQ(a, "a=a much longer value than the old one");
    EXPECT_EQ(b, "B=222222222222222222222222222222");
    EXPECT_EQ(*section->GetEntry(2), "C=333");
    EXPECT_EQ(section->GetInt("a", -1), 0);
    EXPECT_EQ(section->GetInt("C", -1), 333);
    section->AddEntry("d", VeskString("4"));
    EXPECT_EQ(section->GetInt("d", -1), 4);
    EXPECT_EQ(section->GetEntryCount(), 4);
}

TEST(CVeskIniArenaTest, CopiesOfEntriesAndNamesOutliveTheirFile) {
    // Texts of a file still shared when it goes keep their block; the end of a later file frees
    // the block once the last copy has gone. The sanitizer sees any read of freed room.
    Parsed("");  // frees what earlier tests left
    const int keptBefore = CVeskIniArena::GetKeptBlockCount();
    VeskString entry;
    VeskString name;
    VeskString value;
    {
        CVeskRCPtr<CVeskIniFile> file = Parsed("[Car]\nSpeed = 12.5\nName=Test\n");
        entry = *file->FindSection("car")->FindEntry("speed");
        name = file->GetSection(0)->GetName();
        value = VeskIniEntryValue(*file->FindSection("car")->FindEntry("Name"));
    }
    EXPECT_EQ(CVeskIniArena::GetKeptBlockCount(), keptBefore + 1);
    EXPECT_EQ(entry, "Speed=12.5");
    EXPECT_EQ(name, "Car");
    EXPECT_EQ(value, "Test");
    entry += "0";
    EXPECT_EQ(entry, "Speed=12.50");
    Parsed("[Other]\nx=1\n");
    EXPECT_EQ(CVeskIniArena::GetKeptBlockCount(), keptBefore + 1);  // the name still holds it
    EXPECT_EQ(name, "Car");
    name = VeskString();
    Parsed("[Other]\nx=1\n");
    EXPECT_EQ(CVeskIniArena::GetKeptBlockCount(), keptBefore);
}

}  // namespace CVeskIniArenaTestFile
