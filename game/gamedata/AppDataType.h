#pragma once
// The game data's tables of names through which its enumerations are written in INI files.
#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"

namespace AppDataType {

// Play modes, as the data manager keeps them.
enum PlayMode { PLAYMODE_RACE = 0, PLAYMODE_TIMETRIAL = 1, PLAYMODE_DUEL = 2, PLAYMODE_VERSUSCOP = 3 };

// The text languages: "dutch" 0, "english" 1, "french" 2, "german" 3; the list has no name.
class CLanguagePairList : public CVeskIntPairList {
public:
    CLanguagePairList();
};

// A new "Play Mode" list: "Race" 0, "TimeTrial" 1, "Duel" 2, "VersusCop" 3.
CVeskRCPtr<CVeskIntPairList> CPlayModePairList();

// A new "TimeOfDay" list: "Morning" 0, "Noon" 1, "Evening" 2, "Night" 3.
CVeskRCPtr<CVeskIntPairList> CTimeOfDayPairList();

}  // namespace AppDataType
