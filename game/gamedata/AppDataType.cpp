#include "game/gamedata/AppDataType.h"

namespace AppDataType {

CLanguagePairList::CLanguagePairList() : CVeskIntPairList(VeskString("")) {
    Add("dutch", 0);
    Add("english", 1);
    Add("french", 2);
    Add("german", 3);
}

CVeskRCPtr<CVeskIntPairList> CPlayModePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Play Mode");
    spList->Add("Race", PLAYMODE_RACE);
    spList->Add("TimeTrial", PLAYMODE_TIMETRIAL);
    spList->Add("Duel", PLAYMODE_DUEL);
    spList->Add("VersusCop", PLAYMODE_VERSUSCOP);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> CTimeOfDayPairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("TimeOfDay");
    spList->Add("Morning", 0);
    spList->Add("Noon", 1);
    spList->Add("Evening", 2);
    spList->Add("Night", 3);
    return spList;
}

}  // namespace AppDataType
