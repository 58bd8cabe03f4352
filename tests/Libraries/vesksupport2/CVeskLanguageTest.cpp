/*
 * Checks that CVeskLanguage turns the [TEXT] section of an INI text into texts looked up by
 * number. Each test wraps INI text in a fake file through Strings, loads it into a fresh language
 * and checks counts, texts, shared buffers, merging across loads, Clear, and the section a load
 * adds to the file.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "tests/Libraries/vesksupport2/IniTestText.h"

namespace {

// Wraps INI text in a fake file named Langstrings.INI behind a reference-counted pointer, so a
// test loads from memory rather than from disk.
CVeskRCPtr<CVeskIniFile> Strings(const char* text) {
    return CVeskRCPtr<CVeskIniFile>(new CVeskIniFakeFile(VeskString("Langstrings.INI"), VeskString(text)));
}

}  // namespace

TEST(CVeskLanguageTest, LooksUpTextsByIdentifierFirstEntryWinning) {
    // Only [TEXT] counts, so 1=skip is not loaded; of the two entries for 10 the first stays; the
    // spaces around Yes are trimmed; 012 reads as 12.
    CVeskRCPtr<CVeskIniFile> file = Strings("[Other]\n1=skip\n[TEXT]\n10 = Yes \n5=No\n10=Ja\n012=Twelve\n-3=Minus\n");
    CVeskLanguage language;
    language.Load(file.Get());
    // "-3" does not start with a letter or digit: the parser ignores the line.
    EXPECT_EQ(language.GetCount(), 3);
    EXPECT_STREQ(language.GetText(10).GetText(), "Yes");
    EXPECT_STREQ(language.GetText(5).GetText(), "No");
    EXPECT_STREQ(language.GetText(12).GetText(), "Twelve");
    EXPECT_TRUE(language.GetText(-3).IsEmpty());
    EXPECT_TRUE(language.GetText(7).IsEmpty());
    EXPECT_TRUE(language.GetText(1).IsEmpty());
    // Every missing identifier answers with the same string.
    EXPECT_EQ(&language.GetText(7), &language.GetText(8));
}

TEST(CVeskLanguageTest, EqualTextsShareOneBuffer) {
    CVeskRCPtr<CVeskIniFile> file = Strings("[TEXT]\n1=OK\n2=Back\n3=OK\n");
    CVeskLanguage language;
    language.Load(file.Get());
    // Pointers are compared, not texts: both entries holding OK are expected to share one buffer
    // with two references, while Back has one.
    EXPECT_EQ(language.GetText(1).GetText(), language.GetText(3).GetText());
    EXPECT_EQ(language.GetText(1).GetRefCount(), 2u);
    EXPECT_EQ(language.GetText(2).GetRefCount(), 1u);
}

TEST(CVeskLanguageTest, LoadingMergesEarlierTextsWinning) {
    CVeskLanguage language;
    CVeskRCPtr<CVeskIniFile> first = Strings("[TEXT]\n5=Old\n");
    CVeskRCPtr<CVeskIniFile> second = Strings("[TEXT]\n5=New\n6=Six\nabc=NotANumber\nxyz=Dropped\n");
    language.Load(first.Get());
    language.Load(second.Get());
    // Old survives because a later Load does not replace an identifier that is already held.
    EXPECT_STREQ(language.GetText(5).GetText(), "Old");
    EXPECT_STREQ(language.GetText(6).GetText(), "Six");
    // Keys that are not numbers load as 0; the second is a duplicate of it.
    EXPECT_STREQ(language.GetText(0).GetText(), "NotANumber");
    language.Clear();
    EXPECT_EQ(language.GetCount(), 0);
    EXPECT_TRUE(language.GetText(5).IsEmpty());
}

TEST(CVeskLanguageTest, AFileWithoutTextSectionGainsAnEmptyOne) {
    CVeskRCPtr<CVeskIniFile> file = Strings("[Menu]\n1=x\n");
    CVeskLanguage language;
    language.Load(file.Get());
    language.Load(nullptr);
    EXPECT_EQ(language.GetCount(), 0);
    // Loading writes into the file: a [TEXT] header is appended after the last section.
    EXPECT_EQ(IniDump(*file), "[Menu]\n1=x\n[TEXT]\n");
}
