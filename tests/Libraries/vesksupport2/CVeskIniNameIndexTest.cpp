// Look-ups in files and sections long enough to be indexed answer exactly as a walk of the
// ordered lists does: first match, letters without regard to case, whole names only, and names
// appended after the first look-up included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniNameIndex.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

namespace {

CVeskRCPtr<CVeskIniFile> Parsed(const std::string& text) {
    return CVeskRCPtr<CVeskIniFile>(new CVeskIniFakeFile(VeskString("long.ini"), VeskString(text.c_str())));
}

// The walk the look-ups must agree with.
const CVeskIniSection* WalkSection(const CVeskIniFile& file, const char* name) {
    for (int i = 0; i < file.GetSectionCount(); ++i)
        if (StrCmpFlag(file.GetSection(i)->GetName().GetText(), name, 0) == 0) return file.GetSection(i);
    return nullptr;
}

const VeskString* WalkEntry(const CVeskIniSection& section, const char* key) {
    for (int i = 0; i < section.GetEntryCount(); ++i)
        if (VeskIniEntryKeyEquals(*section.GetEntry(i), key)) return section.GetEntry(i);
    return nullptr;
}

// Sections and keys with case variants, duplicates, prefixes of each other, a leading blank and
// an empty name, many more than a walk would need.
std::string LongText() {
    std::string text;
    for (int s = 0; s < 40; ++s) {
        text += "[Car" + std::to_string(s % 30) + "]\n";
        for (int k = 0; k < 30; ++k) {
            text += (k % 2 ? "speed" : "SPEED") + std::to_string(k % 20) + " = " + std::to_string(s * 100 + k) + "\n";
        }
        text += "speed=first" + std::to_string(s) + "\nSpeed=second\nspeedmax=m\nk=a=b\n";
    }
    text += "[ Blank]\nx=1\n[CAR5]\nspeed=shadowed\n[]\n=empty key\n";
    return text;
}

std::vector<std::string> Probes() {
    std::vector<std::string> probes = {"speed", "SPEED", "Speed", "speedm", "speedmax", "SPEEDMAX", "k", "K",
                                       "a",     "",      "Blank", " blank", "car5",     "CAR29",    "car30", "Car1 "};
    for (int i = 0; i < 22; ++i) probes.push_back("speed" + std::to_string(i));
    for (int i = 0; i < 31; ++i) probes.push_back("car" + std::to_string(i));
    return probes;
}

}  // namespace

TEST(CVeskIniNameIndexTest, LongFilesAndSectionsFindWhatTheWalkFinds) {
    CVeskRCPtr<CVeskIniFile> file = Parsed(LongText());
    ASSERT_EQ(file->GetSectionCount(), 43);
    for (const std::string& probe : Probes()) {
        EXPECT_EQ(file->FindSection(probe.c_str()), WalkSection(*file, probe.c_str())) << probe;
        for (int s = 0; s < file->GetSectionCount(); ++s) {
            const CVeskIniSection& section = *file->GetSection(s);
            EXPECT_EQ(section.FindEntry(probe.c_str()), WalkEntry(section, probe.c_str())) << s << " " << probe;
        }
    }
    // The first of duplicate names, whatever their case.
    EXPECT_EQ(file->FindSection("CAR5"), file->GetSection(5));
    EXPECT_STREQ(file->GetSection(5)->GetString("SPEED", "").GetText(), "first5");
    EXPECT_STREQ(file->GetSection(5)->GetString("speedmax", "").GetText(), "m");
    EXPECT_STREQ(file->GetSection(5)->GetString("k", "").GetText(), "a=b");
    EXPECT_EQ(file->FindSection("Blank"), nullptr);
    EXPECT_EQ(file->FindSection(nullptr), nullptr);
    EXPECT_EQ(file->GetSection(0)->FindEntry(nullptr), nullptr);
}

// Sections too short for the index are walked without measuring each entry's key first: the same
// answers for keys that start others, keys asked with an '=' in them, empty keys and values, and
// entries added or changed after parsing.
TEST(CVeskIniNameIndexTest, ShortSectionsFindWhatTheWalkFinds) {
    const char* const lines[] = {"speedmax=m", "k=a=b", "SPEED=first", "speed=second", "=empty key", "sp=", "Speed2 = 3"};
    std::string text;
    for (int count = 1; count < CVeskIniNameIndex::kIndexFrom; ++count) {
        for (int shift = 0; shift < 7; ++shift) {
            text += "[S" + std::to_string(count) + "_" + std::to_string(shift) + "]\n";
            for (int k = 0; k < count; ++k) text += std::string(lines[(k + shift) % 7]) + "\n";
        }
    }
    CVeskRCPtr<CVeskIniFile> file = Parsed(text);
    ASSERT_EQ(file->GetSectionCount(), 7 * (CVeskIniNameIndex::kIndexFrom - 1));
    CVeskIniSection* changed = file->FindSection("s6_0");
    ASSERT_NE(changed, nullptr);
    VeskIniEntrySetValue(*changed->GetEntry(0), VeskString("x=y"));
    changed->AddEntry("late", VeskString("1"));
    const char* const probes[] = {"speed", "SPEEDMAX", "speedm", "speedmax=m", "k", "k=a", "K=A=B", "",
                                  "=empty key", "sp", "SP=", "speed2", "Speed2 ", "late", "s", "speed=first"};
    for (int s = 0; s < file->GetSectionCount(); ++s) {
        const CVeskIniSection& section = *file->GetSection(s);
        ASSERT_LT(section.GetEntryCount(), CVeskIniNameIndex::kIndexFrom);
        for (const char* probe : probes) {
            EXPECT_EQ(section.FindEntry(probe), WalkEntry(section, probe)) << s << " " << probe;
        }
    }
    VeskString value;
    file->GetString(value, "S3_1", "speed", "none");
    EXPECT_STREQ(value.GetText(), "first");
    EXPECT_STREQ(changed->GetString("speedMAX", "none").GetText(), "x=y");
    EXPECT_STREQ(changed->GetString("speed", "none").GetText(), "first");
    EXPECT_EQ(changed->GetInt("LATE", 0), 1);
}

TEST(CVeskIniNameIndexTest, NamesAddedAfterTheFirstLookUpAreFoundAndNeverShadowTheFirst) {
    CVeskRCPtr<CVeskIniFile> file = Parsed(LongText());
    CVeskIniSection* first = file->FindSection("car7");
    ASSERT_NE(first, nullptr);

    // A new section, then a second one of an existing name: only the new name is new.
    CVeskIniSection* truck = file->GetOrAddSection("Truck");
    EXPECT_EQ(file->GetSectionCount(), 44);
    EXPECT_EQ(file->FindSection("TRUCK"), truck);
    EXPECT_EQ(file->GetOrAddSection("CAR7"), first);
    EXPECT_EQ(file->GetSectionCount(), 44);

    // Keys: appended once by the write-back getters, found afterwards in any case; an existing
    // key keeps its first entry.
    EXPECT_EQ(first->GetIntOrAdd("Gears", 5), 5);
    EXPECT_EQ(first->GetIntOrAdd("GEARS", 6), 5);
    const int count = first->GetEntryCount();
    EXPECT_STREQ(first->GetStringOrAdd("SPEED", "x").GetText(), "first7");
    EXPECT_EQ(first->GetEntryCount(), count);
    first->AddEntry("speed", VeskString("late"));
    EXPECT_STREQ(first->GetString("speed", "").GetText(), "first7");
    EXPECT_EQ(first->FindEntry("gears"), WalkEntry(*first, "gears"));

    // Many more names than the index first had room for.
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Extra" + std::to_string(i);
        file->GetOrAddSection(name.c_str())->GetIntOrAdd(name.c_str(), i);
        first->GetIntOrAdd(name.c_str(), i);
    }
    for (int i = 0; i < 300; ++i) {
        const std::string name = "EXTRA" + std::to_string(i);
        EXPECT_EQ(file->GetInt(name.c_str(), name.c_str(), -1), i) << name;
        EXPECT_EQ(first->GetInt(name.c_str(), -1), i) << name;
    }
    EXPECT_EQ(file->GetSectionCount(), 344);
}

// Names are compared and hashed eight bytes at a time; every byte must fold as VeskToLower folds
// it (bytes of 128 and up, '@', '[', '`' and '{' beside the letters stay), at every place in
// names longer and shorter than eight bytes.
TEST(CVeskIniNameIndexTest, NamesFoldByteForByteAsTheWalkComparesThem) {
    for (int a = 1; a < 256; ++a) {
        for (int b = 1; b < 256; ++b) {
            for (const int place : {0, 5, 7, 8, 12, 15}) {
                std::string x(16, 'q'), y(16, 'Q');
                x[place] = static_cast<char>(a);
                y[place] = static_cast<char>(b);
                for (const int length : {place + 1, 16}) {
                    const CVeskIniName nx{x.data(), length}, ny{y.data(), length};
                    const bool walk = StrNCmpFlag(x.data(), length, y.data(), length, 0) == 0;
                    ASSERT_EQ(CVeskIniNameIndex::Equal(nx, ny), walk) << a << " " << b << " " << place;
                    if (walk) {
                        ASSERT_EQ(CVeskIniNameIndex::Hash(x.data(), length), CVeskIniNameIndex::Hash(y.data(), length));
                    }
                }
            }
        }
    }
    // Lengths differ: never equal, even where one name starts the other.
    EXPECT_FALSE(CVeskIniNameIndex::Equal({"Parameter12Max", 14}, {"parameter12max2", 15}));
    EXPECT_FALSE(CVeskIniNameIndex::Equal({"", 0}, {"a", 1}));
    EXPECT_TRUE(CVeskIniNameIndex::Equal({"", 0}, {"", 0}));
}
