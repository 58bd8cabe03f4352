/*
 * Checks the section getters on files parsed from text through CVeskIniFakeFile. Plain getters
 * match section and key names without regard to case and return the default for a missing section
 * or key without changing the file. The OrAdd getters append a missing key with its default once,
 * in call order. Later calls with any case of that key get the stored value. IniDump and
 * CVeskIniStringWriter show the whole file text, so each test can check that nothing else was
 * added or reordered.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringWriter.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "tests/Libraries/vesksupport2/IniTestText.h"

namespace CVeskIniSectionTestFile {

namespace {

CVeskRCPtr<CVeskIniFile> Parsed(const char* text) {
    return CVeskRCPtr<CVeskIniFile>(new CVeskIniFakeFile(VeskString("settings.ini"), VeskString(text)));
}

}  // namespace

TEST(CVeskIniSectionTest, PlainGettersReadValuesAndLeaveTheFileAlone) {
    CVeskRCPtr<CVeskIniFile> file = Parsed(
        "[Car]\nspeedmax=2\nspeed=1\nMass = 1250.5\nName = Police\nLights=yes\nSiren=TRUE\nCount=12abc\nWord=abc\n");
    // The text is taken before any read so that the check further down can show that reads of
    // missing keys and sections added nothing.
    const std::string before = IniDump(*file);
    // Whole names only: "speedmax=2" comes first but does not match "Speed", so the result is 1
    // and not 2.
    EXPECT_EQ(file->GetInt("CAR", "Speed", 9), 1);
    EXPECT_FLOAT_EQ(file->GetFloat("car", "mass", 0.0f), 1250.5f);
    EXPECT_TRUE(file->GetBool("car", "siren", false));
    // ParseBool gives 2 for "yes": not true.
    EXPECT_FALSE(file->GetBool("car", "lights", true));
    // "12abc" gives its leading digits, 12. "abc" gives 0 and not the default 7, because the key
    // is present.
    EXPECT_EQ(file->GetInt("car", "count", 0), 12);
    EXPECT_EQ(file->GetInt("car", "word", 7), 0);
    VeskString name;
    file->GetString(name, "car", "name", "none");
    EXPECT_STREQ(name.GetText(), "Police");

    // Missing key, missing section: the default, and nothing is added.
    EXPECT_EQ(file->GetInt("car", "gears", 5), 5);
    EXPECT_FLOAT_EQ(file->GetFloat("Truck", "mass", 3.5f), 3.5f);
    EXPECT_TRUE(file->GetBool("Truck", "x", true));
    file->GetString(name, "Truck", "name", "none");
    EXPECT_STREQ(name.GetText(), "none");
    EXPECT_EQ(IniDump(*file), before);

    const CVeskIniSection* car = file->FindSection("car");
    EXPECT_STREQ(car->GetString("nAmE", VeskString("x")).GetText(), "Police");
    EXPECT_STREQ(car->GetString("other", VeskString("x")).GetText(), "x");
    // The free functions take a null section and fall back to the default for every type.
    EXPECT_EQ(VeskIniSectionGetInt(nullptr, "speed", 4), 4);
    EXPECT_FLOAT_EQ(VeskIniSectionGetFloat(nullptr, "speed", 4.5f), 4.5f);
    EXPECT_TRUE(VeskIniSectionGetBool(nullptr, "speed", true));
    EXPECT_STREQ(VeskIniSectionGetString(nullptr, "speed", "d").GetText(), "d");
    EXPECT_STREQ(VeskIniSectionGetString(car, "speedmax", "d").GetText(), "2");
}

TEST(CVeskIniSectionTest, WriteBackGettersAppendTheirDefaultsOnce) {
    CVeskRCPtr<CVeskIniFile> file = Parsed("[Car]\nLights=yes\n");
    CVeskIniSection* car = file->GetOrAddSection("car");
    // "Gears" is missing, so 5 is returned and "Gears=5" is appended.
    EXPECT_EQ(car->GetIntOrAdd("Gears", 5), 5);
    // "GEARS" finds the entry just added, so the stored 5 wins over the new default 6 and nothing
    // more is appended.
    EXPECT_EQ(car->GetIntOrAdd("GEARS", 6), 5);
    EXPECT_FLOAT_EQ(car->GetFloatOrAdd("Grip", 1.0f), 1.0f);
    // Read back from the two decimals written.
    EXPECT_FLOAT_EQ(car->GetFloatOrAdd("Drag", 0.333f), 0.33f);
    // Bool defaults are written as 1 and 0, as the dump below shows ("Horn=1", "Abs=0").
    EXPECT_TRUE(car->GetBoolOrAdd("Horn", true));
    EXPECT_FALSE(car->GetBoolOrAdd("Abs", false));
    // "Lights=yes" already exists and reads as not true, so the default true is neither returned
    // nor written.
    EXPECT_FALSE(car->GetBoolOrAdd("Lights", true));
    EXPECT_STREQ(car->GetStringOrAdd("Model", "cop.vrf").GetText(), "cop.vrf");
    EXPECT_STREQ(car->GetStringOrAdd("Skin", VeskString("blue")).GetText(), "blue");
    EXPECT_STREQ(car->GetStringOrAdd("Skin", VeskString("red")).GetText(), "blue");
    // The third argument sets the decimals written, so 2.5 becomes "2.500". The entry comes back
    // with its whole "key=value" text.
    EXPECT_STREQ(car->GetOrAddFloatEntry("Ratio", 2.5f, 3)->GetText(), "Ratio=2.500");
    EXPECT_STREQ(car->GetOrAddIntEntry("Neg", -3)->GetText(), "Neg=-3");
    // "Neg" already holds an int entry, so the bool call returns that same entry and writes
    // nothing.
    EXPECT_STREQ(car->GetOrAddBoolEntry("Neg", true)->GetText(), "Neg=-3");
    EXPECT_STREQ(car->GetOrAddStringEntry("Empty", "")->GetText(), "Empty=");
    // Appended keys follow the parsed ones in call order. Float defaults without a precision
    // argument are written with two decimals ("Grip=1.00").
    EXPECT_EQ(IniDump(*file),
              "[Car]\nLights=yes\nGears=5\nGrip=1.00\nDrag=0.33\nHorn=1\nAbs=0\nModel=cop.vrf\nSkin=blue\n"
              "Ratio=2.500\nNeg=-3\nEmpty=\n");
}

TEST(CVeskIniSectionTest, OnlyTheFirstSectionOfANameIsConsulted) {
    CVeskRCPtr<CVeskIniFile> file = Parsed("[A]\nx=1\n[a]\ny=2\n");
    // "a" reaches the first section, [A], which has no "y", so the default 9 comes back even
    // though [a] holds y=2.
    EXPECT_EQ(file->GetInt("a", "y", 9), 9);
    // GetOrAddSection also returns [A], so "y=9" lands there and [a] is left as it was.
    EXPECT_EQ(file->GetOrAddSection("A")->GetIntOrAdd("y", 9), 9);
    EXPECT_EQ(IniDump(*file), "[A]\nx=1\ny=9\n[a]\ny=2\n");
}

TEST(CVeskIniSectionTest, DefaultsAddedByTheGettersAreSavedWithTheFile) {
    CVeskRCPtr<CVeskIniFile> file = Parsed("[Physics]\r\nGravity = 9.81\r\n");
    // Gravity already exists, so 10 is not written. The writer still prints the parsed value as
    // "Gravity=9.81", without the spaces.
    file->GetOrAddSection("Physics")->GetFloatOrAdd("Gravity", 10.0f);
    file->GetOrAddSection("Physics")->GetIntOrAdd("Steps", 4);
    file->GetOrAddSection("Camera")->GetBoolOrAdd("Shake", true);
    CVeskIniStringWriter writer;
    ASSERT_TRUE(file->Write(writer));
    // The expected text keeps CRLF line ends like the input, puts a blank line after each section,
    // and puts the new [Camera] section last.
    EXPECT_STREQ(writer.GetText().GetText(),
                 "[Physics]\r\nGravity=9.81\r\nSteps=4\r\n\r\n[Camera]\r\nShake=1\r\n\r\n");
}

}  // namespace CVeskIniSectionTestFile
