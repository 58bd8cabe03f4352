#pragma once
// The language texts of the data set and their one writer: "Langstrings.INI" (the main table) and
// "MCStrings.INI" (the memory-card table), section [TEXT] with one "id=text" line per text, under
// data/text/<language>/ for the four languages. English is written as the tables hold it; the other
// three carry a tag before every text, so that a switch of language shows on screen.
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
    const char* m_pcTag;     // written before every text
};
// In the order of the game's language numbers: 0 Dutch, 1 English, 2 French, 3 German.
inline constexpr MenuLanguage kMenuLanguages[4] = {
    {"dutch", "NL:"},
    {"english", ""},
    {"french", "FR:"},
    {"german", "DE:"},
};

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
