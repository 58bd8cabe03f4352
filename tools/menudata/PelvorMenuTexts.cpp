#include "tools/menudata/PelvorMenuTexts.h"

#include <map>
#include <utility>

#include "tools/menudata/PelvorCarTexts.h"
#include "tools/menudata/PelvorMediaTexts.h"
#include "tools/menudata/PelvorChampionshipTexts.h"
#include "tools/menudata/PelvorMenuFiles.h"
#include "tools/menudata/PelvorRaceTexts.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace PelvorMenuData {

namespace {

// Short texts of our own for the titles, buttons, navigation hints and the loading line. Texts that
// the windows format take the matching arguments.
std::vector<MenuText> WordedTexts() {
    return {
        {1001, "ACCEPT"},
        {1002, "CANCEL"},
        {1004, "BACK"},
        {1005, "YES"},
        {1006, "NO"},
        {1035, "CONTINUE"},
        {1036, "SELECT"},
        {1037, "LOCKED"},
        // What the finish says of the race, by what happened to the player: a wrecked car, the
        // race's or the chase's end, a countdown run out, the time trial's target, the winner of
        // two. A text the window shows for more than one outcome says what is true of them all.
        {1009, "CHASE WON"},
        {1040, "CHASE LOST"},
        {3014, "RACE OVER"},
        {3019, "TARGET MET"},
        {3020, "TARGET MISSED"},
        {3035, "P1 WINS"},
        {3036, "P2 WINS"},
        {3037, "NO WINNER"},
        {3045, "WRECKED"},
        {3069, "TOO LATE"},
        // The finishing places the finish window names after a race that was not won.
        {3081, "1ST"},
        {3082, "2ND"},
        {3083, "3RD"},
        {3084, "4TH"},
        // After a chase that ended before the player's countdown ran out.
        {30017, "IN TIME"},
        // The racers' names in the results.
        {3012, "YOU"},
        {3038, "RIVAL 1"},
        {3039, "RIVAL 2"},
        {3040, "RIVAL 3"},
        {3041, "RIVAL 4"},
        {3043, "PLAYER 1"},
        {3044, "PLAYER 2"},
        // The name of the racers that have none of their own, and of a race type out of range.
        {999, "RACER"},
        // The championships' names in the results' and the loading screen's headers.
        {990018, "BRONZE CUP"},
        {990014, "SILVER CUP"},
        {990015, "GOLD CUP"},
        {990016, "MASTER CUP"},
        // After a league's last race: the league judged, then the championship's completion message.
        {3024, "LEAGUE COMPLETED"},
        {3030, "LEAGUE NOT COMPLETED"},
        {3071, "BRONZE CUP WON"},
        {3072, "SILVER CUP WON"},
        {3073, "GOLD CUP WON"},
        {3076, "MASTER CUP WON"},
        // The unlock pages: a car, a track (its name below), a movie, the reverse directions and the
        // final bonus.
        {3052, "NEW CAR OPEN"},
        {3053, "NEW TRACK OPEN"},
        {3070, "NEW MOVIE OPEN"},
        {3028, "REVERSE OPEN"},
        {3034, "ALL UNLOCKED"},
        // The name entry's titles after a new highscore: one player, the first and the second of two.
        {3054, "ENTER YOUR NAME"},
        {3055, "PLAYER 1 NAME"},
        {3056, "PLAYER 2 NAME"},
        {2022, "QUIT THE GAME?"},
        // The progress window's reset questions: with no saved game (or a card problem) and with one.
        {2216, "RESET ALL PROGRESS? A NEW FILE IS MADE."},
        {2210, "RESET ALL PROGRESS? THE SAVE IS LOST."},
        // The display window's questions: a mode that cannot be used, and keeping a new one.
        {3412, "MODE NOT AVAILABLE."},
        {3413, "KEEP THIS MODE?"},
        {2023, "LOADING"},
        {2034, "CAST"},
        {2035, "SERIES"},
        {2036, "MOVIES"},
        {2218, "%d%%"},
        {2429, "CONTROLLER 1"},
        {2430, "CONTROLLER 2"},
        {2503, "BRONZE CUP"},
        {2504, "SILVER CUP"},
        {2505, "GOLD CUP"},
        {2506, "MASTER CUP"},
        // The league window's line for its focused league.
        {2635, "FIRST LEAGUE"},
        {2636, "SECOND LEAGUE"},
        {2637, "THIRD LEAGUE"},
        {2638, "FINAL LEAGUE"},
        {2509, "%s"},
        {2701, "CHOOSE YOUR CAR"},
        {2706, "PLAYER 1: CHOOSE YOUR CAR"},
        {2707, "PLAYER 2: CHOOSE YOUR CAR"},
        {2802, "DEMO TRACK"},
        // The names of the other tracks the track window offers.
        {2828, "HARBOUR RUN"},
        {2830, "CANYON LOOP"},
        {2832, "CITY LIGHTS"},
        {2847, "COAST ROAD"},
        // The names of the tracks only the league races run on (tracks 3 to 13, 17, 19 and 20).
        {2806, "RIVER BEND"},
        {2808, "OLD TOWN"},
        {2810, "FOREST PASS"},
        {2812, "DOCKSIDE"},
        {2814, "MOUNTAINS"},
        {2816, "DESERT"},
        {2818, "LAKE SHORE"},
        {2820, "FACTORY"},
        {2822, "AIRPORT"},
        {2824, "VALLEY RUN"},
        {2826, "BRIDGES"},
        {2834, "SUNSET"},
        {2838, "MARKET"},
        {2840, "HILLTOP"},
        // The pause window's title and questions, and the media view's accept hint.
        {3103, "PAUSED"},
        {3104, "LEAGUE PAUSED"},
        {3108, "RESTART THE RACE?"},
        {3110, "QUIT THE RACE?"},
        {3111, "INFO"},
        {3113, "QUIT THE LEAGUE RACE?"},
        // The results table's column heads: total and best lap, in a time trial best lap and target.
        {3006, "TOTAL"},
        {3007, "BEST LAP"},
        {3068, "BEST LAP"},
        {3067, "TARGET"},
        {2305, "TARGET"},
        {3046, "%s - LEAGUE %d"},
        {3047, "RACE %d OF %d"},
        {3074, "TRACK: %s"},
        {3200, "RACE AGAIN?"},
        {100001, "CONTINUE WITHOUT SAVING?"},
        {100002, "CREATE THE SAVE FILE #NAME_OF_GAME# (#SIZE_OF_SAVEGAME# KB)?"},
        {100003, "PROGRESS IS SAVED AUTOMATICALLY."},
        {100004, "NO MEMORY CARD IN SLOT #NUMBER_OF_SLOT#."},
        {100005, "NOT ENOUGH ROOM FOR #NAME_OF_GAME#. CONTINUE?"},
    };
}

// The names the controller window gives the keys it does not show by their character, and the
// pads' buttons.
std::vector<MenuText> KeyNameTexts() {
    std::vector<MenuText> kTexts = {{33001, "ESC"},        {33048, "BACKSPACE"},  {33050, "LEFT ALT"},
                                    {33052, "LEFT CTRL"},  {33053, "LEFT SHIFT"}, {33054, "RETURN"},
                                    {33056, "RIGHT SHIFT"}, {33090, "RIGHT CTRL"}, {33093, "RIGHT ALT"},
                                    {33095, "UP"},         {33097, "LEFT"},       {33098, "RIGHT"},
                                    {33100, "DOWN"}};
    for (int32_t i = 33107; i <= 33145; ++i) kTexts.push_back(MenuText{i, "BUTTON " + std::to_string(i - 33106)});
    return kTexts;
}

// The memory-card window's own messages, a word or two each.
std::vector<MenuText> MemoryCardTexts() {
    return {
        {201, "NO CARD"},  {202, "CARD FULL"}, {301, "CARD"},    {309, "NOT SAVED"}, {311, "SAVING"},
        {312, "REPLACE?"}, {313, "SAVED"},     {401, "NEW GAME"}, {403, "NO CARD"},  {406, "DAMAGED"},
        {407, "LOADING"},  {408, "LOADED"},    {803, "FORMAT"},  {806, "READY"},     {807, "FAILED"},
    };
}

// The words of the three other languages: the English text, then Dutch, French and German; null
// keeps the English words. Each is short enough for every label that shows it.
struct Translation {
    const char* m_pcEnglish;
    const char* m_apcWords[3];
};

const std::vector<Translation>& Translations() {
    static const std::vector<Translation> kWords = {
        // Navigation and questions' answers.
        {"ACCEPT", {"AKKOORD", "ACCEPTER", "ANNEHMEN"}},
        {"CANCEL", {"ANNULEER", "ANNULER", "ABBRUCH"}},
        {"BACK", {"TERUG", "RETOUR", "ZURUECK"}},
        {"YES", {"JA", "OUI", "JA"}},
        {"NO", {"NEE", "NON", "NEIN"}},
        {"CONTINUE", {"VERDER", "CONTINUER", "WEITER"}},
        {"SELECT", {"KIES", "CHOISIR", "WAEHLEN"}},
        {"LOCKED", {"DICHT", "BLOQUE", nullptr}},
        {"LOADING", {"LADEN", "CHARGEMENT", "LADEN"}},
        // The main menu's carousels and captions.
        {"SINGLE RACE", {"LOSSE RACE", "COURSE", "RENNEN"}},
        {"CHAMPIONSHIP", {"KAMPIOEN", "CHAMPIONNAT", "MEISTER"}},
        {"TIME TRIAL", {"TIJDRIT", "CHRONO", "ZEITFAHREN"}},
        {"COP CHASE", {"POLITIE", "POURSUITE", "VERFOLGUNG"}},
        {"DUEL", {"DUEL", "DUEL", "DUELL"}},
        {"CONTROLLER 1", {"BESTURING 1", "MANETTE 1", "STEUERUNG 1"}},
        {"CONTROLLER 2", {"BESTURING 2", "MANETTE 2", "STEUERUNG 2"}},
        {"PROGRESS", {"VOORTGANG", "PROGRES", "FORTSCHRITT"}},
        {"SOUND", {"GELUID", "SON", "TON"}},
        {"DISPLAY", {"BEELD", "ECRAN", "ANZEIGE"}},
        {"HIGHSCORES", {"TOPSCORES", "RECORDS", "BESTENLISTE"}},
        {"CAST", {"ROLLEN", "ROLES", "ROLLEN"}},
        {"SERIES", {"SERIE", "SERIE", "SERIE"}},
        {"MOVIES", {"FILMS", "FILMS", "FILME"}},
        {"EXIT", {"STOPPEN", "QUITTER", "BEENDEN"}},
        {"RESET", {"WISSEN", "EFFACER", "LOESCHEN"}},
        {"RESUME", {"HERVATTEN", "REPRENDRE", "WEITER"}},
        {"RESTART", {"OPNIEUW", "RECOMMENCER", "NEUSTART"}},
        {"QUIT RACE", {"RACE STOPPEN", "ABANDONNER", "AUFGEBEN"}},
        {"DAY", {"DAG", "JOUR", "TAG"}},
        {"DUSK", {"SCHEMER", "CREPUSCULE", "DAEMMERUNG"}},
        {"NIGHT", {"NACHT", "NUIT", "NACHT"}},
        {"DAWN", {"DAGERAAD", "AUBE", "MORGEN"}},
        {"FORWARD", {"VOORUIT", "AVANT", "VORWAERTS"}},
        {"REVERSE", {"ACHTERUIT", "ARRIERE", "RUECKWAERTS"}},
        {"COP", {"AGENT", "FLIC", "POLIZEI"}},
        {"FUGITIVE", {"VLUCHTER", "FUGITIF", "FLUECHTIGER"}},
        {"OFF", {"UIT", "NON", "AUS"}},
        {"ON", {"AAN", "OUI", "AN"}},
        {"HIGH", {"HOOG", "HAUTE", "HOCH"}},
        {"LOW", {"LAAG", "BASSE", "NIEDRIG"}},
        {"KEYBOARD", {"TOETSENBORD", "CLAVIER", "TASTATUR"}},
        {"WHEEL", {"STUUR", "VOLANT", "LENKRAD"}},
        {"BEST TIMES", {"BESTE TIJDEN", "MEILLEURS", "BESTZEITEN"}},
        {"POINTS", {"PUNTEN", "POINTS", "PUNKTE"}},
        // Difficulties, and the places the finish window names.
        {"EASY", {"SIMPEL", "FACILE", "LEICHT"}},
        {"MEDIUM", {"NORMAAL", "MOYEN", "MITTEL"}},
        {"HARD", {"ZWAAR", "DUR", "SCHWER"}},
        {"EXPERT", {"EXPERT", "EXPERT", "EXPERTE"}},
        {"1ST", {"1E", "1ER", "1."}},
        {"2ND", {"2E", "2E", "2."}},
        {"3RD", {"3E", "3E", "3."}},
        {"4TH", {"4E", "4E", "4."}},
        // The race's outcome.
        {"CHASE WON", {"GEWONNEN", "GAGNE", "GEWONNEN"}},
        {"CHASE LOST", {"VERLOREN", "PERDU", "VERLOREN"}},
        {"RACE OVER", {"AFGELOPEN", "TERMINE", "BEENDET"}},
        {"TARGET MET", {"DOEL GEHAALD", "BUT ATTEINT", "ZIEL ERREICHT"}},
        {"TARGET MISSED", {"DOEL GEMIST", "BUT MANQUE", "ZIEL VERFEHLT"}},
        {"P1 WINS", {"P1 WINT", "P1 GAGNE", "P1 SIEGT"}},
        {"P2 WINS", {"P2 WINT", "P2 GAGNE", "P2 SIEGT"}},
        {"NO WINNER", {"ONBESLIST", "MATCH NUL", "REMIS"}},
        {"WRECKED", {"WRAK", "DETRUIT", "ZERSTOERT"}},
        {"TOO LATE", {"TE LAAT", "TROP TARD", "ZU SPAET"}},
        {"IN TIME", {"OP TIJD", "A TEMPS", "RECHTZEITIG"}},
        // The loading screen's chase lines.
        {"TIME LIMIT:", {"TIJDLIMIET:", "TEMPS MAX:", "ZEITLIMIT:"}},
        // The results.
        {"YOU", {"JIJ", "VOUS", "DU"}},
        {"TOTAL", {"TOTAAL", "TOTAL", "GESAMT"}},
        {"BEST LAP", {"TOPRONDE", "RECORD", "BESTZEIT"}},
        {"TARGET", {"DOEL", "OBJECTIF", "ZIEL"}},
        {"RACE %d OF %d", {"RACE %d VAN %d", "COURSE %d SUR %d", "RENNEN %d VON %d"}},
        // The head-up display.
        {"TIME LEFT", {"RESTTIJD", "RESTE", "RESTZEIT"}},
        {"GOAL", {"DOEL", "BUT", "ZIEL"}},
        {"BEST", {"BESTE", "MIEUX", "BESTE"}},
        // The pause window.
        {"PAUSED", {"PAUZE", "PAUSE", "PAUSE"}},
        {"INFO", {"INFO", "INFO", "INFO"}},
        // The memory-card window's own messages.
        {"NO CARD", {"GEEN KAART", "PAS DE CARTE", "KEINE KARTE"}},
        {"NEW GAME", {"NIEUW SPEL", "NOUVEAU JEU", "NEUES SPIEL"}},
        {"SAVING", {"OPSLAAN", "SAUVEGARDE", "SPEICHERN"}},
        {"SAVED", {"OPGESLAGEN", "SAUVE", "GESPEICHERT"}},
        {"LOADED", {"GELADEN", "CHARGE", "GELADEN"}},
        {"READY", {"KLAAR", "PRET", "BEREIT"}},
        {"FAILED", {"MISLUKT", "ECHEC", "FEHLER"}},
    };
    return kWords;
}

const char* FileName(MenuTextFile eFile) {
    return eFile == MenuTextFile::LANGSTRINGS ? "Langstrings.INI" : "MCStrings.INI";
}

}  // namespace

std::vector<MenuTextTable> MenuTextTables() {
    MenuTextTable kMain{MenuTextFile::LANGSTRINGS, WordedTexts()};
    for (const MenuText& kItem : MenuItemTexts()) kMain.m_kTexts.push_back(kItem);
    for (const MenuText& kName : KeyNameTexts()) kMain.m_kTexts.push_back(kName);
    MenuTextTable kCard{MenuTextFile::MCSTRINGS, MemoryCardTexts()};
    return {kMain, kCard};
}

std::vector<MenuTextTable> LanguageTextTables() {
    std::vector<MenuTextTable> kTables = MenuTextTables();
    kTables.push_back(RaceTextTable());
    kTables.push_back(CarTextTable());
    kTables.push_back(MediaTextTable());
    kTables.push_back(ChampionshipTextTable());
    return kTables;
}

bool FindTextConflict(const std::vector<MenuTextTable>& kTables, int32_t* piId) {
    std::map<std::pair<MenuTextFile, int32_t>, std::string> kSeen;
    for (const MenuTextTable& kTable : kTables) {
        for (const MenuText& kText : kTable.m_kTexts) {
            const auto [it, bNew] = kSeen.emplace(std::pair{kTable.m_eFile, kText.m_iId}, kText.m_kText);
            if (!bNew && it->second != kText.m_kText) {
                if (piId) *piId = kText.m_iId;
                return true;
            }
        }
    }
    return false;
}

std::string LanguageText(const MenuLanguage& kLanguage, const std::string& kEnglish) {
    // English is 1; the others follow in the translations' order.
    const int iColumn = kLanguage.m_iNumber == 0 ? 0 : kLanguage.m_iNumber - 1;
    if (kLanguage.m_iNumber == 1 || iColumn < 0 || iColumn > 2) return kEnglish;
    for (const Translation& kWord : Translations())
        if (kEnglish == kWord.m_pcEnglish && kWord.m_apcWords[iColumn]) return kWord.m_apcWords[iColumn];
    return kEnglish;
}

std::string LanguageFileText(const std::vector<MenuTextTable>& kTables, MenuTextFile eFile,
                             const MenuLanguage& kLanguage) {
    std::map<int32_t, std::string> kById;
    for (const MenuTextTable& kTable : kTables) {
        if (kTable.m_eFile != eFile) continue;
        for (const MenuText& kText : kTable.m_kTexts) kById.emplace(kText.m_iId, kText.m_kText);
    }
    std::string kFile = "[TEXT]\r\n";
    for (const auto& [iId, kText] : kById) kFile += std::to_string(iId) + "=" + LanguageText(kLanguage, kText) + "\r\n";
    return kFile;
}

bool WriteLanguageFiles(const std::string& kRoot) {
    const std::vector<MenuTextTable> kTables = LanguageTextTables();
    if (FindTextConflict(kTables, nullptr)) return false;
    bool bAll = true;
    for (const MenuLanguage& kLanguage : kMenuLanguages) {
        for (const MenuTextFile eFile : {MenuTextFile::LANGSTRINGS, MenuTextFile::MCSTRINGS}) {
            const std::string kPath = std::string("data/text/") + kLanguage.m_pcFolder + "/" + FileName(eFile);
            bAll = WriteMenuFile(kRoot, kPath, LanguageFileText(kTables, eFile, kLanguage)) && bAll;
        }
    }
    return bAll;
}

}  // namespace PelvorMenuData
