// The values the menus keep are read by their names: no code of the game, the menus or the program
// picks a quick-race value, a menu selection slot or a league racer value by its number, so that a
// value's meaning lives in one place (its class in game/gamedata).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NumberedStore {
    const char* pcWhat;
    // The member names (or their numbered prefix) of the store.
    std::vector<std::string> kNames;
    // The files that hold the store and name its values.
    std::vector<std::string> kOwners;
};

// Whether the text names the member: the name not continued by a letter or an underscore (a digit
// continues a numbered name).
bool Names(const std::string& kText, const std::string& kName) {
    for (size_t uiAt = kText.find(kName); uiAt != std::string::npos; uiAt = kText.find(kName, uiAt + 1)) {
        const size_t uiEnd = uiAt + kName.size();
        const char cNext = uiEnd < kText.size() ? kText[uiEnd] : ' ';
        if (!std::isalpha(static_cast<unsigned char>(cNext)) && cNext != '_') return true;
    }
    return false;
}

std::string ReadSource(const std::filesystem::path& kPath) {
    std::ifstream kIn(kPath, std::ios::binary);
    std::stringstream kText;
    kText << kIn.rdbuf();
    return kText.str();
}

}  // namespace

TEST(MenuValueNames, NoCodeReadsAMenuValueByItsNumber) {
    const NumberedStore akStores[] = {
        {"a quick-race value", {"m_iQuickRace", "m_byQuickRaceFlag"}, {}},
        {"a menu selection slot", {"m_aiSelectionValues", "m_aiMoreSelectionValues"},
         {"game/gamedata/CAppMenuData.h", "game/gamedata/CAppMenuData.cpp"}},
        {"a league racer value", {"m_aiValues"}, {"game/gamedata/CAppLeagueRacerData.h"}},
    };
    const std::filesystem::path kRoot(PELVOR_SOURCE_DIR);
    int iFiles = 0;
    for (const char* pcFolder : {"game", "menus", "Pelvor"}) {
        ASSERT_TRUE(std::filesystem::is_directory(kRoot / pcFolder)) << pcFolder;
        for (const auto& kEntry : std::filesystem::recursive_directory_iterator(kRoot / pcFolder)) {
            const std::string kExtension = kEntry.path().extension().string();
            if (!kEntry.is_regular_file() || (kExtension != ".cpp" && kExtension != ".h")) continue;
            ++iFiles;
            const std::string kRelative = std::filesystem::relative(kEntry.path(), kRoot).generic_string();
            const std::string kText = ReadSource(kEntry.path());
            for (const NumberedStore& kStore : akStores) {
                bool bOwner = false;
                for (const std::string& kOwner : kStore.kOwners) bOwner = bOwner || kOwner == kRelative;
                for (const std::string& kName : kStore.kNames) {
                    EXPECT_TRUE(bOwner || !Names(kText, kName)) << kRelative << " reads " << kStore.pcWhat << " by its number";
                }
            }
        }
    }
    EXPECT_GT(iFiles, 100) << "the source tree was not found";
}
