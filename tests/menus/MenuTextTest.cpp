/*
 * Tests the menu text helpers: lap and play time formatting, whole-number formatting, text ids
 * chosen by race result and race type, lookups in the language and track tables, filling blanks in
 * a language text, and setting a label's text by id or by literal. Language texts come from
 * in-memory INI files loaded into the CVeskLanguage singleton, which every lookup here reads. The
 * label fixture makes a ControlLabel from a scene node whose text is "AB" and lays it out in the
 * kit's font before each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/database/CFixedTable.h"
#include "game/gamedata/CAppDataManager.h"
#include "menu/CVeskMenuLevel.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/MenuText.h"
#include "tests/menu/text/MenuTextFixture.h"

namespace {

// Wraps the INI text in a fake file named Langstrings.INI and hands it to the language singleton's
// Load.
void LoadTexts(const char* pcText) {
    const CVeskRCPtr<CVeskIniFile> spTexts = new CVeskIniFakeFile("Langstrings.INI", pcText);
    CVeskLanguage::GetInstance()->Load(spTexts.Get());
}

}  // namespace

// Worked example: 75.5 s is 1 minute, 15 seconds and 50 hundredths, so "01:15:50". 83.456 s has
// 45.6 hundredths, which is cut to 45 rather than rounded to 46. Zero, NaN, infinity and 1e9 all
// expect the dashes.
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

TEST(FormatPlayTime, HoursMinutesAndSecondsCutTowardZero) {
    const struct {
        float fSeconds;
        const char* pcText;
    } akCases[] = {
        {3725.0f, "01:02:05"},
        // Unlike a lap time, no play time yet is a time like any other.
        {0.0f, "00:00:00"},
        {59.99f, "00:00:59"},
        // Hours are not wrapped; two digits are the least, not the most.
        {359999.0f, "99:59:59"},
        {360000.0f, "100:00:00"},
        // Whole seconds above an int's range, hours within it (3600 x 2^24, exact in a float).
        {60397977600.0f, "16777216:00:00"},
        {NAN, "--:--:--"},
        {INFINITY, "--:--:--"},
        {-INFINITY, "--:--:--"},
        {1.0e13f, "--:--:--"},
    };
    for (const auto& rkCase : akCases) {
        EXPECT_EQ(std::string(FormatPlayTime(rkCase.fSeconds).GetText()), rkCase.pcText) << rkCase.fSeconds;
    }
}

TEST(FormatNumber, WritesTheWholeNumberWithItsSign) {
    EXPECT_EQ(FormatNumber(-7), "-7");
    EXPECT_EQ(FormatNumber(0), "0");
    // INT_MAX and INT_MIN check both ends of the int range. INT_MIN is the one value whose
    // magnitude has no positive int.
    EXPECT_EQ(FormatNumber(INT_MAX), "2147483647");
    EXPECT_EQ(FormatNumber(INT_MIN), "-2147483648");
}

// Each row gives a kind and the ids expected for flag 0 and flag 1. Only kinds 1 and 2 differ
// between the players. Kinds 3 to 6 share one id, 7 and 14 give 999, and 0, 15 and -1 give -1.
TEST(GetRaceResultTextID, NamesTheRacersByKindAndTheTwoPlayersApart) {
    const struct {
        int32_t iKind;
        int32_t iFlag0;
        int32_t iFlag1;
    } akRows[] = {
        {0, -1, -1},     {1, 3012, 3043}, {2, 3012, 3044}, {3, 3038, 3038}, {4, 3039, 3039}, {5, 3040, 3040},
        {6, 3041, 3041}, {7, 999, 999},   {14, 999, 999},  {15, -1, -1},    {-1, -1, -1},
    };
    for (const auto& rkRow : akRows) {
        EXPECT_EQ(GetRaceResultTextID(0, rkRow.iKind), rkRow.iFlag0) << rkRow.iKind;
        EXPECT_EQ(GetRaceResultTextID(1, rkRow.iKind), rkRow.iFlag1) << rkRow.iKind;
    }
    // Any flag but 0 names the second player's racers.
    EXPECT_EQ(GetRaceResultTextID(2, 1), 3043);
}

TEST(GetRaceTypeTextID, NamesRaceTypesOneToFour) {
    // Types 1 to 4 map to 3015 to 3018 in order. Types 0 and 5, like -1, give 999.
    const int32_t aiExpected[] = {999, 3015, 3016, 3017, 3018, 999};
    for (int32_t iType = 0; iType <= 5; ++iType) EXPECT_EQ(GetRaceTypeTextID(iType), aiExpected[iType]) << iType;
    EXPECT_EQ(GetRaceTypeTextID(-1), 999);
}

TEST(GetLanguageText, TheProgramsLanguageTableGivesTheTextOfANumber) {
    EXPECT_EQ(GetLanguageText(10), "") << "the table is made empty on first use";
    LoadTexts("[TEXT]\r\n10=Yes\r\n5=No\r\n");
    EXPECT_EQ(GetLanguageText(10), "Yes");
    EXPECT_EQ(GetLanguageText(5), "No");
    EXPECT_EQ(GetLanguageText(7), "");

    // Another language replaces the texts; a text taken before stays as it was.
    const VeskString kTaken = GetLanguageText(10);
    // Clear comes before this Load, so key 5 from the first load is gone afterwards, as the next
    // checks show.
    const CVeskRCPtr<CVeskIniFile> spGerman = new CVeskIniFakeFile("Langstrings.INI", "[TEXT]\r\n10=Ja\r\n");
    CVeskLanguage::GetInstance()->Clear();
    CVeskLanguage::GetInstance()->Load(spGerman.Get());
    EXPECT_EQ(GetLanguageText(10), "Ja");
    EXPECT_EQ(GetLanguageText(5), "");
    EXPECT_EQ(kTaken, "Yes");
}

TEST(GetTrackNameText, NamesTheTrackOfAnIdAndTheFirstTrackForAnIdTheTableLacks) {
    // 100 and 101 are the text ids that the Track.ini records below point to.
    LoadTexts("[TEXT]\r\n100=Town\r\n101=Harbour\r\n");
    CFixedTable* pkTracks = CAppDataManager::Get().GetDatabase().GetTrackTable();
    EXPECT_EQ(GetTrackNameText(1), "") << "an empty table names nothing";
    // Record 0 has Id 4 and text id 100; record 1 has Id 7 and text id 101. Id 1 gives Town rather
    // than Harbour, so lookup goes by the Id field, not by record index.
    const CVeskRCPtr<CVeskIniFile> spTable = new CVeskIniFakeFile(
        "Track.ini", "[Track]\nTrackCount=2\n[Track0]\nId=4\nTextIdName=100\n[Track1]\nId=7\nTextIdName=101\n");
    pkTracks->Load(*spTable);
    ASSERT_EQ(pkTracks->GetRecordCount(), 2);
    EXPECT_EQ(GetTrackNameText(7), "Harbour");
    EXPECT_EQ(GetTrackNameText(4), "Town");
    EXPECT_EQ(GetTrackNameText(1), "Town") << "an unknown Id stands for the first record";
    EXPECT_EQ(GetTrackNameText(-1), "Town");
}

// Only %s and %d take arguments, in order, and %% writes one percent sign. "%%s" becomes "%s"
// because %% is read first. Any other sequence, a trailing lone %, and blanks left over after the
// arguments run out are copied unchanged.
TEST(FillLanguageText, FillsTheBlanksInOrderAndWritesEverythingElseAsItStands) {
    const struct {
        const char* pcText;
        std::vector<VeskString> kArguments;
        const char* pcFilled;
    } akCases[] = {
        {"%s %d", {"Cup", "2"}, "Cup 2"},
        {"Race %d of %d", {"1", "3"}, "Race 1 of 3"},
        {"%d%%", {"50"}, "50%"},
        {"100%% %s", {"done"}, "100% done"},
        {"%%s", {"x"}, "%s"},
        {"%n", {"x"}, "%n"},
        {"%5.2f", {"x"}, "%5.2f"},
        {"%x %s", {"a"}, "%x a"},
        // Too few arguments: the blanks past the last one stay.
        {"%s and %s", {"A"}, "A and %s"},
        {"%d", {}, "%d"},
        {"Ends with %", {"x"}, "Ends with %"},
        {"%", {}, "%"},
        // An argument is written as it is, never filled again.
        {"%s then %s", {"%s", "B"}, "%s then B"},
        {"%s", {"100%%"}, "100%%"},
        // Arguments past the last blank are dropped.
        {"No blanks", {"x", "y"}, "No blanks"},
        {"", {"x"}, ""},
    };
    for (const auto& rkCase : akCases) {
        EXPECT_EQ(std::string(FillLanguageText(VeskString(rkCase.pcText), rkCase.kArguments).GetText()), rkCase.pcFilled)
            << rkCase.pcText;
    }
}

namespace {

// A label on a text box of the kit's scene, laid out in the kit's font.
class MenuTextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        spLevel = new CVeskMenuLevel;
        spLevel->RegisterControlTypes();
        // An 8 by 1 text node. The extra data gives the label its literal text "AB" before the
        // label is made from the node.
        spNode = MenuTextTest::TextNode(8.0f, 1.0f);
        spNode->AddExtraData(new SgStringExtraData("[Properties]\nText=AB\n"));
        // FindObjectType looks up ControlLabel among the types that RegisterControlTypes just
        // registered.
        auto* pkType = static_cast<CVeskMenuControlType*>(spLevel->FindObjectType(VeskString("ControlLabel")));
        ASSERT_NE(pkType, nullptr);
        pkLabel = dynamic_cast<CVeskMenuControlLabel*>(
            pkType->CreateMenuNodeFromSceneNode(spNode, nullptr, nullptr, "Lbl", spLevel.Get()));
        ASSERT_NE(pkLabel, nullptr);
        // The font is set after the label is made, and UpdateText then lays out "AB" in it; the
        // test expects 2 quads from that.
        pkLabel->GetFontProperty()->Set(MenuTextTest::KitFont());
        pkLabel->UpdateText();
    }
    // Releasing the level here means each test builds a fresh one.
    void TearDown() override { spLevel.Release(); }

    // One quad per shown character in these cases: "AB" gives 2 and "ACCEPT" gives 6.
    size_t QuadCount() const { return MenuTextTest::Quads(pkLabel->GetGenerator()).size(); }
    std::string Shown() const { return pkLabel->GetGenerator().GetShownText().GetText(); }

    CVeskRCPtr<CVeskMenuLevel> spLevel;
    SgPointer<SgNode> spNode;
    CVeskMenuControlLabel* pkLabel = nullptr;
};

}  // namespace

TEST_F(MenuTextLabelTest, ATextIdShowsItsLanguageTextAndALiteralAfterItShowsTheLiteral) {
    LoadTexts("[TEXT]\r\n1001=ACCEPT\r\n");
    ASSERT_EQ(QuadCount(), 2u);

    // SetLabelTextID returns the label it was given. It shows the language text for 1001 and
    // clears the literal.
    EXPECT_EQ(SetLabelTextID(pkLabel, 1001), pkLabel);
    EXPECT_EQ(Shown(), "ACCEPT");
    EXPECT_EQ(QuadCount(), 6u);
    EXPECT_EQ(pkLabel->GetTextIDProperty()->Get(2), 1001);
    EXPECT_EQ(pkLabel->GetTextProperty()->Get(2), "") << "the literal is cleared";

    // The literal replaces a language text: its id goes back to none.
    SetLabelText(pkLabel, VeskString("OK"));
    // -1 is the id of no language text, so the literal now wins over id 1001.
    EXPECT_EQ(pkLabel->GetTextIDProperty()->Get(2), -1);
    EXPECT_EQ(Shown(), "OK");
    EXPECT_EQ(QuadCount(), 2u);
}

TEST(MenuTextLabel, NothingHappensWithoutALabel) {
    // With a null label, SetLabelTextID returns null and SetLabelText is expected simply to
    // return.
    EXPECT_EQ(SetLabelTextID(nullptr, 1001), nullptr);
    SetLabelText(nullptr, VeskString("x"));
}
