#pragma once
// Builds a menu window. The menu framework builds windows over several frames; the race's screens
// need theirs at once.
#include "game/objects/CVeskGameFrameInfo.h"

class CVeskMenuLevel;
class CVeskMenuWindow;
class CVeskMenuWindowType;

class CVeskMenuStateCreateWindow {
public:
    // The window made by the type, added to the level and created; null without type or level.
    static CVeskMenuWindow* CreateWindowAtOnce(CVeskMenuWindowType* pkType, const CVeskGameFrameInfo& kInfo,
                                               CVeskMenuLevel* pkLevel);
};
