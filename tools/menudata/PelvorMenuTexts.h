#pragma once
// The language texts of the data set and their one writer: "Langstrings.INI" (the main table) and
// "MCStrings.INI" (the memory-card table), section [TEXT] with one "id=text" line per text, under
// data/text/<language>/ for the four languages. The tables hold the English words; the other three
// languages write their own words where the kit has them, each no wider on screen than the label
// shows, and the English ones elsewhere (names, numbers, and words that find no short translation).
//
// The menu's table gives short texts of our own to every id the menu windows and the loading screen
// name: the titles, buttons, navigation hints, questions and messages, the loading line, the race's
// finish messages, the racers', tracks' and championships' names, the memory-card window's messages
// and the items of the generated scenes' carousels.
// Ids that take format arguments have texts with the matching format.
#include <cstdint>
#include <string>
#include <vector>

namespace PelvorMenuData {

enum class MenuTextFile {
    LANGSTRINGS,  // "Langstrings.INI"
    MCSTRINGS,    // "MCStrings.INI"
};

struct MenuText {
    int32_t m_iId;
    std::string m_kText;
};

struct MenuTextTable {
    MenuTextFile m_eFile;
    std::vector<MenuText> m_kTexts;
};

struct MenuLanguage {
    const char* m_pcFolder;  // below data/text/
    int m_iNumber;           // the game's language number
};
// In the order of the game's language numbers: 0 Dutch, 1 English, 2 French, 3 German.
inline constexpr MenuLanguage kMenuLanguages[4] = {
    {"dutch", 0},
    {"english", 1},
    {"french", 2},
    {"german", 3},
};

// The text the language gives the English text of the tables: its own words, or the English ones.
std::string LanguageText(const MenuLanguage& kLanguage, const std::string& kEnglish);

// Ids of the texts that the generated scenes' own carousel items show.
inline constexpr int32_t kFirstItemTextId = 7001;

// The menu's texts: the main table, then the memory-card table.
std::vector<MenuTextTable> MenuTextTables();
// Every table the language writer writes; the race data's texts join this list.
std::vector<MenuTextTable> LanguageTextTables();
// True when one id of one file has two different texts in the tables; the id is stored.
bool FindTextConflict(const std::vector<MenuTextTable>& kTables, int32_t* piId);
// The [TEXT] file of one file kind and language: ids ascending, each text once.
std::string LanguageFileText(const std::vector<MenuTextTable>& kTables, MenuTextFile eFile,
                             const MenuLanguage& kLanguage);
// Both files for every language; false when a text conflicts or a file cannot be written.
bool WriteLanguageFiles(const std::string& kRoot);

}  // namespace PelvorMenuData
