#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menus/MenuText.h"

TEST(FormatLapTime, MinutesSecondsAndHundredthsCutTowardZero) {
    const struct {
        float fSeconds;
        const char* pcText;
    } akCases[] = {
        {0.0f, "--:--:--"},
        {75.5f, "01:15:50"},
        {3599.99f, "59:59:99"},
        {83.456f, "01:23:45"},
        {0.004f, "00:00:00"},
        // Minutes are not wrapped at the hour; two digits are the least, not the most.
        {3600.0f, "60:00:00"},
        {6000.5f, "100:00:50"},
        {NAN, "--:--:--"},
        {INFINITY, "--:--:--"},
        {1.0e9f, "--:--:--"},
    };
    for (const auto& rkCase : akCases) {
        EXPECT_EQ(std::string(FormatLapTime(rkCase.fSeconds).GetText()), rkCase.pcText) << rkCase.fSeconds;
    }
}

TEST(GetText, TheProgramsLanguageTableGivesTheTextOfANumber) {
    EXPECT_EQ(GetText(10), "") << "the table is made empty on first use";
    const CVeskRCPtr<CVeskIniFile> spEnglish = new CVeskIniFakeFile("Langstrings.INI", "[TEXT]\r\n10=Yes\r\n5=No\r\n");
    CVeskLanguage::GetInstance()->Load(spEnglish.Get());
    EXPECT_EQ(GetText(10), "Yes");
    EXPECT_EQ(GetText(5), "No");
    EXPECT_EQ(GetText(7), "");

    // Another language replaces the texts; a text taken before stays as it was.
    const VeskString kTaken = GetText(10);
    const CVeskRCPtr<CVeskIniFile> spGerman = new CVeskIniFakeFile("Langstrings.INI", "[TEXT]\r\n10=Ja\r\n");
    CVeskLanguage::GetInstance()->Clear();
    CVeskLanguage::GetInstance()->Load(spGerman.Get());
    EXPECT_EQ(GetText(10), "Ja");
    EXPECT_EQ(GetText(5), "");
    EXPECT_EQ(kTaken, "Yes");
}
