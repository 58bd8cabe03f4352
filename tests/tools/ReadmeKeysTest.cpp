// README.md's key table against the keys the game binds. Each row names actions by their names in
// the code and lists keys by their names on the keyboard; the row holds when the keys its actions
// answer to are exactly those listed. The race's actions are read from the controller preset a new
// game gives player 1, in the demo data; the others from the input manager after the menu window,
// skip, text menu and cheat handlers have bound their keys, each key pressed alone in turn. Every
// action with a key must have a row.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/app/CAppSkipActionHandler.h"
#include "game/database/CAppFixedDatabase.h"
#include "game/database/CFixedTable.h"
#include "game/database/CPreset.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CAppGameDataOptions.h"
#include "input/CVeskInputManager.h"
#include "menus/cheats/CAppMenuActionHandlerCheat.h"
#include "menus/textmenu/CSimpleMenuActionHandler.h"
#include "menus/windows/CWinMain.h"
#include "shell/CVeskSgApplication.h"
#include "tests/menus/MenuStateFixture.h"

namespace ReadmeKeysTestFile {

using Keys = std::set<std::string>;

// One row of the table: its actions and the keys as the keyboard's name table writes them.
struct Row {
    int iLine = 0;
    std::vector<std::string> kActions;
    Keys kKeys;
    // Key names the table gives that the keyboard does not know.
    std::vector<std::string> kUnknown;
};

constexpr const char* kHeader = "| where | action | keys | what it does |";

// Actions bound to a key that no part of the game acts on, so the table leaves them out.
const std::set<std::string> kUnlisted = {"MenuStart"};

std::string Trim(const std::string& kText) {
    const size_t uiStart = kText.find_first_not_of(' ');
    if (uiStart == std::string::npos) return "";
    return kText.substr(uiStart, kText.find_last_not_of(' ') - uiStart + 1);
}

std::vector<std::string> SplitCells(const std::string& kLine) {
    std::vector<std::string> kCells;
    std::stringstream kStream(kLine.substr(1));
    std::string kCell;
    while (std::getline(kStream, kCell, '|')) kCells.push_back(Trim(kCell));
    return kCells;
}

// The keyboard table's name of a key as the README names it: "Up" is "KEYB_UP" (the table ignores
// case), with the few names a reader knows better than the table's.
std::string KeyboardName(const std::string& kReadmeName) {
    static const std::map<std::string, std::string> kPlainNames = {
        {"Backspace", "BACK"}, {"Left Shift", "LSHIFT"}, {"Keypad Enter", "ENTER"}};
    const auto it = kPlainNames.find(kReadmeName);
    return "KEYB_" + (it == kPlainNames.end() ? kReadmeName : it->second);
}

// The rows of README.md's key table; none when the file or the table is missing.
std::vector<Row> ReadKeyTable(const CVeskIntPairList& kKeyboard) {
    std::ifstream kFile(std::string(PELVOR_SOURCE_DIR) + "/README.md");
    std::vector<Row> kRows;
    std::string kLine;
    int iLine = 0;
    bool bInTable = false;
    while (std::getline(kFile, kLine)) {
        ++iLine;
        if (!bInTable) {
            bInTable = kLine == kHeader;
            continue;
        }
        if (kLine.rfind("|---", 0) == 0) continue;
        if (kLine.empty() || kLine[0] != '|') break;
        const std::vector<std::string> kCells = SplitCells(kLine);
        Row kRow;
        kRow.iLine = iLine;
        if (kCells.size() >= 3) {
            std::stringstream kActions(kCells[1]);
            std::string kPart;
            while (std::getline(kActions, kPart, '`')) {
                if (std::getline(kActions, kPart, '`')) kRow.kActions.push_back(kPart);
            }
            std::stringstream kKeys(kCells[2]);
            while (std::getline(kKeys, kPart, ',')) {
                const std::string kName = KeyboardName(Trim(kPart));
                const int iIndex = kKeyboard.FindName(kName.c_str());
                if (iIndex < 0) kRow.kUnknown.push_back(Trim(kPart));
                else kRow.kKeys.insert(kKeyboard.GetAt(iIndex)->GetName().GetText());
            }
        }
        kRows.push_back(kRow);
    }
    return kRows;
}

std::string Join(const Keys& kKeys) {
    std::string kText;
    for (const std::string& kKey : kKeys) kText += (kText.empty() ? "" : ", ") + kKey;
    return kText;
}

class ReadmeKeys : public MenuStateTest::MenuStateTest {
protected:
    void TearDown() override {
        window.Release();
        MenuStateTest::TearDown();
    }

    // The keys of the preset a new game gives player 1, by action name.
    void ReadPlayerPreset(std::map<std::string, Keys>& kBound, const CVeskIntPairList& kKeyboard) {
        CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetPresetTable();
        ASSERT_NE(pkTable, nullptr);
        CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Common", "Preset.ini"));
        ASSERT_NE(pkFile, nullptr);
        pkTable->Load(*pkFile);
        CAppGameDataOptions kNewGame;
        kNewGame.Reset();
        CVeskRCPtr<CFixedRecord> spRecord;
        pkTable->GetRecordById(spRecord, kNewGame.m_iPresetPlayer1);
        auto* pkPreset = dynamic_cast<CPreset*>(spRecord.Get());
        ASSERT_NE(pkPreset, nullptr);
        pkPreset->LoadBindings();
        ASSERT_EQ(pkPreset->GetDeviceKind(), CPreset::DEVICE_KEYBOARD);
        const CVeskArray<CPresetBinding*>& kBindings = pkPreset->GetInputBindings();
        for (int b = 0; b < kBindings.GetCount(); ++b) {
            const CPresetBinding* pkBinding = kBindings[b];
            Keys& kKeys = kBound[pkBinding->m_kActionName.GetText()];
            for (int i = 0; i < pkBinding->m_kKeys.GetCount(); ++i) {
                const int iIndex = kKeyboard.FindValue(pkBinding->m_kKeys[i]);
                kKeys.insert(iIndex < 0 ? "?" : kKeyboard.GetAt(iIndex)->GetName().GetText());
            }
        }
        pkPreset->ClearBindings();
    }

    // Every key of the keyboard pressed alone: the actions of the input manager it makes active.
    void ReadHandlerKeys(std::map<std::string, Keys>& kBound, const CVeskIntPairList& kKeyboard) {
        CVeskInputManager* pkManager = game->GetInputManager();
        float fTime = 0.0f;
        for (int i = 0; i < kKeyboard.GetCount(); ++i) {
            const int iKey = kKeyboard.GetAt(i)->GetValue();
            SetKey(iKey, true);
            pkManager->Update(fTime += kFrameStep);
            const CVeskArray<CVeskRCPtr<CVeskBindedAction>>& kActions = pkManager->GetActions();
            for (int a = 0; a < kActions.GetCount(); ++a) {
                if (kActions[a]->IsActive())
                    kBound[kActions[a]->GetName().GetText()].insert(kKeyboard.GetAt(i)->GetName().GetText());
            }
            SetKey(iKey, false);
            pkManager->Update(fTime += kFrameStep);
        }
    }

    CVeskRCPtr<CAppStateWindow> window;
};

TEST_F(ReadmeKeys, EveryRowListsTheKeysItsActionsAreBoundToAndEveryBoundActionHasARow) {
    const CVeskRCPtr<CVeskIntPairList> spKeyboard = CTKeyboardIDPairList();
    const std::vector<Row> kRows = ReadKeyTable(*spKeyboard);
    ASSERT_GE(kRows.size(), 10u) << "README.md has no key table under \"" << kHeader << "\"";

    std::map<std::string, Keys> kBound;
    ASSERT_NO_FATAL_FAILURE(ReadPlayerPreset(kBound, *spKeyboard));
    // The handlers as the game makes them: a menu window's, the skip states', a text menu's and
    // the cheats'.
    StartMenu(true);
    window = new CWinMain(menu.Get());
    window->Load();
    ShowControls(window.Get());
    ASSERT_NO_FATAL_FAILURE(Show(window.Get()));
    CAppSkipActionHandler kSkip;
    CSimpleMenuActionHandler kTextMenu(nullptr);
    CAppMenuActionHandlerCheat kCheats;
    ReadHandlerKeys(kBound, *spKeyboard);

    std::set<std::string> kListed;
    for (const Row& kRow : kRows) {
        SCOPED_TRACE("README.md line " + std::to_string(kRow.iLine));
        EXPECT_FALSE(kRow.kActions.empty()) << "a row names no action";
        EXPECT_TRUE(kRow.kUnknown.empty()) << "unknown key name " << kRow.kUnknown.front();
        Keys kKeys;
        for (const std::string& kAction : kRow.kActions) {
            kListed.insert(kAction);
            const auto it = kBound.find(kAction);
            EXPECT_NE(it, kBound.end()) << "no action " << kAction << " has a key";
            if (it != kBound.end()) kKeys.insert(it->second.begin(), it->second.end());
        }
        EXPECT_EQ(Join(kRow.kKeys), Join(kKeys));
    }
    for (const auto& [kAction, kKeys] : kBound) {
        if (kUnlisted.count(kAction) == 0 && !kKeys.empty()) {
            EXPECT_EQ(kListed.count(kAction), 1u) << kAction << " (" << Join(kKeys) << ") has no row in README.md";
        }
    }
}

}  // namespace ReadmeKeysTestFile
