/*
 * Tests CSimpleMenuBase through TestMenu, which is shown as the child state of a plain parent
 * under a test application whose user ini is written and read back. LoggedAction records each
 * chosen action's name in g_kChosen, which the fixture clears before and after every test. The
 * cases cover what showing reads and adds to the section, and what accepting an action applies and
 * writes to disk. They also check which items Accept refuses and what the menu lets go when
 * replaced. The last two tests use the static helpers that make items and read values with no
 * application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "game/app/CGame.h"
#include "menus/textmenu/CSimpleMenuActionHandler.h"
#include "menus/textmenu/CSimpleMenuBase.h"
#include "tests/shell/VeskAppTestSupport.h"

namespace {

// Global so LoggedAction, which holds no reference to the test, can record choices.
std::vector<std::string> g_kChosen;

class LoggedAction : public CSimpleMenuDefItem {
public:
    explicit LoggedAction(const char* pcName) : CSimpleMenuDefItem(pcName) {}
    void OnChosen() override { g_kChosen.push_back(GetName().GetText()); }
};

// A test menu in section "Test Menu": "Run Game", a number item, a list, a toggle, "Back".
class TestMenu : public CSimpleMenuBase {
public:
    TestMenu() : CSimpleMenuBase("AppStateTestMenu", 0) {}

    // Initialized before the constructor body runs. The values 0, 1 and 3 make the stored name
    // "VersusCop" read back as 3 rather than as its position.
    CVeskRCPtr<CVeskIntPairList> m_spModes = MakeModes();
    // Stays -1 until ApplyValues runs.
    int m_iAppliedLaps = -1;

protected:
    void GetSectionName(VeskString& kOut) const override { kOut = "Test Menu"; }
    void GetTitle(VeskString& kOut) const override { kOut = "[ Test Menu ]"; }
    void BuildItems() override {
        GetMenuDef()->AddItem(new LoggedAction("Run Game"));
        // By the maker rule checked below, a count of 5 starting at 1 gives options "1" to "5".
        CreateNumberItem("Set Lap Count", 5, 1);
        CreateListItem(*m_spModes);
        CreateOnOffItem("Music");
        GetMenuDef()->AddItem(new LoggedAction("Back"));
    }
    // Runs once a choice is accepted. The result is 1 only when "Run Game" was the chosen item, so
    // accepting "Back" gives 0.
    void ApplyValues() override {
        m_iAppliedLaps = GetItemInt(GetMenuDef()->FindItem("Set Lap Count"));
        SetResult(GetMenuDef()->FindItem("Run Game")->IsChosen() ? 1 : 0);
    }

private:
    static CVeskRCPtr<CVeskIntPairList> MakeModes() {
        CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Play Mode");
        spList->Add("Race", 0);
        spList->Add("TimeTrial", 1);
        spList->Add("VersusCop", 3);
        return spList;
    }
};

class SimpleMenuTest : public CVeskSgApplicationTest {
protected:
    void SetUp() override {
        CVeskSgApplicationTest::SetUp();
        g_kChosen.clear();
    }
    void TearDown() override {
        g_kChosen.clear();
        // The parent, and with it the menu, is released while the application still exists.
        parent.Release();
        CVeskSgApplicationTest::TearDown();
    }
    void WriteUserIni(const std::string& kText) { ASSERT_TRUE(WriteWholeFile(user / "Pelvor.ini", kText)); }
    std::string UserIni() { return ReadWholeFile(user / "Pelvor.ini"); }
    CSimpleMenuDefItem* Item(const char* pcName) { return menu->GetMenuDef()->FindItem(pcName); }
    // The game with the menu started as the child of a plain parent.
    void StartMenu() {
        new CGame;
        parent = new CAppState("Parent", 0);
        parent->Start();
        menu = new TestMenu;
        // menu is a plain pointer kept alive by the parent's child slot, which is why the
        // replacement test takes its own reference before clearing it.
        parent->SetChildState(menu);
    }
    CVeskRCPtr<CAppState> parent;
    TestMenu* menu = nullptr;
};

TEST_F(SimpleMenuTest, ShowingAddsMissingKeysAndReadsStoredValues) {
    // Lines end in \r\n, as the written file is expected to.
    WriteUserIni("[Test Menu]\r\nSet Lap Count=4\r\nPlay Mode=VersusCop\r\n");
    StartMenu();
    EXPECT_STREQ(menu->GetMenuDef()->GetTitle().GetText(), "[ Test Menu ]");
    EXPECT_STREQ(Item("Set Lap Count")->GetValue().GetText(), "4");
    EXPECT_STREQ(Item("Play Mode")->GetValue().GetText(), "VersusCop");
    // The stored name maps through the list's pairs to 3.
    EXPECT_EQ(CSimpleMenuBase::GetItemPairValue(Item("Play Mode"), *menu->m_spModes), 3);
    // A missing key takes the item's first option and is added, as are the menu's font and bitmap.
    EXPECT_STREQ(Item("Music")->GetValue().GetText(), "Off");
    const CVeskIniSection* pkSection = GetApplication()->GetApplicationIni()->FindSection("Test Menu");
    ASSERT_NE(pkSection, nullptr);
    EXPECT_STREQ(pkSection->GetString("Music", "?").GetText(), "Off");
    EXPECT_STREQ(pkSection->GetString("Font", "?").GetText(), "ArialSmall");
    EXPECT_STREQ(pkSection->GetString("Bitmap", "?").GetText(), "Menu.tga");
    // Action items have no value to keep.
    EXPECT_EQ(pkSection->FindEntry("Run Game"), nullptr);
    // Shown, the menu reads its keys through its shown state's handler.
    ASSERT_NE(menu->GetChildState(), nullptr);
    EXPECT_NE(dynamic_cast<CSimpleMenuActionHandler*>(menu->GetChildState()->GetActionHandler()), nullptr);
    EXPECT_EQ(UserIni().find("Music"), std::string::npos) << "nothing is written before a choice";
}

TEST_F(SimpleMenuTest, AnAcceptedChoiceIsAppliedAndWrittenToDisk) {
    WriteUserIni("[Test Menu]\r\nSet Lap Count=4\r\n");
    StartMenu();
    Item("Set Lap Count")->SetValue("2");
    Item("Music")->SetValue("On");
    // Accepting an action item of the menu returns true and finishes the menu.
    ASSERT_TRUE(menu->Accept(Item("Back")));
    EXPECT_EQ(g_kChosen, std::vector<std::string>{"Back"});
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(menu->GetResult(), 0);
    EXPECT_EQ(menu->m_iAppliedLaps, 2);
    const std::string kIni = UserIni();
    // "Play Mode" was not in the file, so it is written with its first option, "Race".
    for (const char* pcLine : {"[Test Menu]\r\n", "Set Lap Count=2\r\n", "Play Mode=Race\r\n", "Music=On\r\n"})
        EXPECT_NE(kIni.find(pcLine), std::string::npos) << pcLine << " in\n" << kIni;
    // The new lap count replaces the stored one rather than adding a second line.
    EXPECT_EQ(kIni.find("Set Lap Count=4"), std::string::npos);
    // A finished menu takes no second choice.
    EXPECT_FALSE(menu->Accept(Item("Run Game")));
    EXPECT_EQ(g_kChosen.size(), 1u);
}

TEST_F(SimpleMenuTest, UpdatesChooseNothingAndTheParentsReplacementLetsTheItemsGo) {
    WriteUserIni("[Test Menu]\r\nSet Lap Count=3\r\n");
    StartMenu();
    // Updates alone choose nothing and do not finish the menu.
    for (int i = 0; i < 3; ++i) parent->Update();
    EXPECT_TRUE(g_kChosen.empty());
    EXPECT_FALSE(menu->IsFinished());
    // Replaced by its parent, the menu lets its items and its shown state go.
    CVeskRCPtr<TestMenu> spMenu = menu;
    parent->SetChildState(nullptr);
    EXPECT_EQ(spMenu->GetMenuDef(), nullptr);
    EXPECT_EQ(spMenu->GetChildState(), nullptr);
}

TEST_F(SimpleMenuTest, OnlyTheMenusOwnActionItemsCanBeAccepted) {
    StartMenu();
    CVeskRCPtr<CSimpleMenuDefItem> spStranger = new CSimpleMenuDefItem("Run Game");
    // Refused are a toggle item, an item with an action's name that is not in this menu, and null.
    EXPECT_FALSE(menu->Accept(Item("Music")));
    EXPECT_FALSE(menu->Accept(spStranger.Get()));
    EXPECT_FALSE(menu->Accept(nullptr));
    EXPECT_FALSE(menu->IsFinished());
    EXPECT_TRUE(g_kChosen.empty());
}

TEST(SimpleMenuItems, MakersGiveTheirOptionsAndFirstValues) {
    struct Maker : CSimpleMenuBase {
        Maker() : CSimpleMenuBase("Maker", 0) {}
        void GetSectionName(VeskString& kOut) const override { kOut = "Maker"; }
        void GetTitle(VeskString& kOut) const override { kOut = ""; }
    };
    // Without an application the menu is built, but has no section to read or write.
    CVeskRCPtr<Maker> spMenu = new Maker;
    spMenu->Start();
    CVeskArray<VeskString> kTexts;
    kTexts.Add(VeskString("Alpha"));
    kTexts.Add(VeskString("Beta"));
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("TimeOfDay");
    spList->Add("Morning", 0);
    spList->Add("Night", 3);
    const struct {
        CSimpleMenuDefItem* pkItem;
        std::vector<std::string> kOptions;
        const char* pcValue;
    } akCases[] = {
        {spMenu->CreateNumberItem("Set Racer Count", 4, 1), {"1", "2", "3", "4"}, "1"},
        {spMenu->CreateNumberItem("Laps", 3, 0), {"0", "1", "2"}, "0"},
        {spMenu->CreateYesNoItem("Player1IsCop"), {"Yes", "No"}, "No"},
        {spMenu->CreateOnOffItem("Traffic"), {"On", "Off"}, "Off"},
        {spMenu->CreateListItem(*spList), {"Morning", "Night"}, "Morning"},
        {spMenu->CreateTextListItem("Player1 car", kTexts), {"Alpha", "Beta"}, "Alpha"},
        {spMenu->CreateActionItem("Run Game"), {}, ""},
    };
    // Each maker call above also adds its item to the menu, seven in all.
    ASSERT_EQ(spMenu->GetMenuDef()->GetItemCount(), 7);
    for (const auto& rkCase : akCases) {
        ASSERT_NE(rkCase.pkItem, nullptr);
        std::vector<std::string> kOptions;
        for (int i = 0; i < rkCase.pkItem->GetOptionCount(); ++i) kOptions.push_back(rkCase.pkItem->GetOption(i).GetText());
        EXPECT_EQ(kOptions, rkCase.kOptions) << rkCase.pkItem->GetName().GetText();
        EXPECT_STREQ(rkCase.pkItem->GetValue().GetText(), rkCase.pcValue);
        // Every made item is labelled with its own name.
        EXPECT_STREQ(rkCase.pkItem->GetLabel().GetText(), rkCase.pkItem->GetName().GetText());
    }
    CSimpleMenuDefItem* pkTime = spMenu->GetMenuDef()->FindItem("TimeOfDay");
    EXPECT_EQ(pkTime->GetOptionData("Night"), 3);
    // GetItemPairValue matches "NIGHT" to "Night" regardless of case, while GetValueIndex finds no
    // exact option and gives -1.
    pkTime->SetValue("NIGHT");
    EXPECT_EQ(CSimpleMenuBase::GetItemPairValue(pkTime, *spList), 3);
    EXPECT_EQ(pkTime->GetValueIndex(), -1);
    // A name that is in neither the options nor the list reads as -1.
    pkTime->SetValue("Dusk");
    EXPECT_EQ(CSimpleMenuBase::GetItemPairValue(pkTime, *spList), -1);
    spMenu->Stop();
}

TEST(SimpleMenuItems, ValuesReadAsNumbersAndSwitches) {
    CVeskRCPtr<CSimpleMenuDefItem> spItem = new CSimpleMenuDefItem("Value");
    const struct {
        const char* pcValue;
        int iInt;
        bool bYesOrOn;
    } akCases[] = {
        {"12", 12, false},           {"-3", -3, false},
        {"", 0, false},              {"many", 0, false},
        {"99999999999", 2147483647, false}, {"-99999999999", -2147483647 - 1, false},
        {"yes", 0, true},            {"ON", 0, true},
        {"Off", 0, false},           {"No", 0, false},
    };
    // Numbers saturate at the int32 limits, and empty or non-numeric text reads as 0. "yes" and
    // "on" count as switched in any case, and GetItemText returns the value unchanged.
    for (const auto& rkCase : akCases) {
        spItem->SetValue(rkCase.pcValue);
        EXPECT_EQ(CSimpleMenuBase::GetItemInt(spItem.Get()), rkCase.iInt) << rkCase.pcValue;
        EXPECT_EQ(CSimpleMenuBase::IsYesOrOn(spItem.Get()), rkCase.bYesOrOn) << rkCase.pcValue;
        EXPECT_STREQ(CSimpleMenuBase::GetItemText(spItem.Get()).GetText(), rkCase.pcValue);
    }
    EXPECT_STREQ(CSimpleMenuBase::YesNoText(true), "Yes");
    EXPECT_STREQ(CSimpleMenuBase::OnOffText(false), "Off");
}

}  // namespace
