/*
 * Checks the play mode name list and the play mode held by the data manager from Get(): the list
 * is named "Play Mode" and maps each of the four names to its index 0 to 3, and a set mode reads
 * back.
 */
#include <gtest/gtest.h>

#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"

TEST(AppDataType, ThePlayModeListNamesTheFourModes) {
    const CVeskRCPtr<CVeskIntPairList> spModes = AppDataType::CPlayModePairList();
    EXPECT_STREQ(spModes->GetName().GetText(), "Play Mode");
    ASSERT_EQ(spModes->GetCount(), 4);
    const char* apcNames[] = {"Race", "TimeTrial", "Duel", "VersusCop"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(spModes->FindValueByName(apcNames[i]), i);
    // A lower-case name still finds VersusCop, so the lookup by name ignores case.
    EXPECT_EQ(spModes->FindValueByName("versuscop"), 3);
}

TEST(CAppDataManager, ThePlayModeStartsAtRace) {
    EXPECT_EQ(CAppDataManager::Get().GetPlayMode(), AppDataType::PLAYMODE_RACE);
    CAppDataManager::Get().SetPlayMode(AppDataType::PLAYMODE_DUEL);
    EXPECT_EQ(CAppDataManager::Get().GetPlayMode(), AppDataType::PLAYMODE_DUEL);
}
