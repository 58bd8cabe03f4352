#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniSectionSet.h"

// The first entry of the key takes the value and keeps its own spelling of the key; a later
// duplicate stays as it was; a missing key is appended; the key index still finds every entry.
TEST(VeskIniSectionSet, RewritesTheFirstEntryOfTheKeyOrAppendsOne) {
    CVeskRCPtr<CVeskIniFile> file(new CVeskIniFakeFile(VeskString("f"), VeskString("[A]\nMass=1\nk=a=b\nmass=2\n")));
    CVeskIniSection* section = file->FindSection("A");
    ASSERT_NE(section, nullptr);

    EXPECT_EQ(VeskIniSectionSetString(section, "MASS", VeskString("7.5")), section->GetEntry(0));
    EXPECT_EQ(VeskIniSectionSetString(section, "K", VeskString("")), section->GetEntry(1));
    VeskString* added = VeskIniSectionSetString(section, "New", VeskString("x=y"));
    ASSERT_EQ(section->GetEntryCount(), 4);
    EXPECT_EQ(added, section->GetEntry(3));
    const char* expected[] = {"Mass=7.5", "k=", "mass=2", "New=x=y"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(section->GetEntry(i)->GetText(), expected[i]) << i;
    EXPECT_EQ(section->FindEntry("new"), added);
    EXPECT_STREQ(section->GetString("new", "").GetText(), "x=y");

    EXPECT_EQ(VeskIniSectionSetString(nullptr, "Mass", VeskString("1")), nullptr);
}
