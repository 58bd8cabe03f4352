#include "game/gamedata/AppDataType.h"

namespace AppDataType {

CVeskRCPtr<CVeskIntPairList> CPlayModePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Play Mode");
    spList->Add("Race", PLAYMODE_RACE);
    spList->Add("TimeTrial", PLAYMODE_TIMETRIAL);
    spList->Add("Duel", PLAYMODE_DUEL);
    spList->Add("VersusCop", PLAYMODE_VERSUSCOP);
    return spList;
}

}  // namespace AppDataType
