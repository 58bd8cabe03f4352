/*
 * Builds the name-to-number lists through which the game data's enumerations, input actions and
 * device keys are read and written by name. Each function makes a new list on every call and fills
 * it with Add in a fixed order. The keyboard and mouse lists take each name's position in a table
 * as its number, so the order of those tables is the numbering. The language list is the only one
 * kept as a class, and the data manager holds one instance of it.
 */
#include "game/gamedata/AppDataType.h"

#include <iterator>

#include "Libraries/vesksupport2/VeskString.h"

namespace AppDataType {

// The list has no name, and its numbers match CAppDataManager::Language. GetLanguageName looks a
// number up here, so a change on one side needs the same change on the other.
CLanguagePairList::CLanguagePairList() : CVeskIntPairList(VeskString("")) {
    Add("dutch", 0);
    Add("english", 1);
    Add("french", 2);
    Add("german", 3);
}

// Each value comes from the PlayMode enum, so renumbering the enum renumbers the names with it.
CVeskRCPtr<CVeskIntPairList> CPlayModePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Play Mode");
    spList->Add("Race", PLAYMODE_RACE);
    spList->Add("TimeTrial", PLAYMODE_TIMETRIAL);
    spList->Add("Duel", PLAYMODE_DUEL);
    spList->Add("VersusCop", PLAYMODE_VERSUSCOP);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> CPlayerModePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Player mode");
    spList->Add("Single player", 0);
    spList->Add("Two player", 1);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> CPlayerRolePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Player Role");
    // Each value is the name's position in this array, so inserting a name renumbers every role
    // after it.
    static const char* const kapcNames[] = {"Racer", "TimeTrial", "Duel", "Cop", "Fugitive", "Checkpoint", "Endurance"};
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kapcNames)); ++i) spList->Add(kapcNames[i], i);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> CCopTypePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("Cop Type");
    // Numbering starts at 1, so no name has the value 0.
    spList->Add("State", 1);
    spList->Add("FBI", 2);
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

// The values come from the InputAction enum and run from 100 to 109, not from 0.
CVeskRCPtr<CVeskIntPairList> CInputActionPairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("InputAction");
    spList->Add("SteerLeft", INPUT_STEERLEFT);
    spList->Add("SteerRight", INPUT_STEERRIGHT);
    spList->Add("Throttle", INPUT_THROTTLE);
    spList->Add("Brake", INPUT_BRAKE);
    spList->Add("Turbo", INPUT_TURBO);
    spList->Add("NextCamera", INPUT_NEXTCAMERA);
    spList->Add("Respawn", INPUT_RESPAWN);
    spList->Add("Pause", INPUT_PAUSE);
    spList->Add("Horn", INPUT_HORN);
    spList->Add("HandBrake", INPUT_HANDBRAKE);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> COutputActionPairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("OutputAction");
    spList->Add("Collide", OUTPUT_COLLIDE);
    spList->Add("Boost", OUTPUT_BOOST);
    spList->Add("InAir", OUTPUT_INAIR);
    spList->Add("Skid", OUTPUT_SKID);
    spList->Add("Spring", OUTPUT_SPRING);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> CBindingTypePairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("BindingType");
    spList->Add("Analog", BINDING_ANALOG);
    spList->Add("AnalogSimulated", BINDING_ANALOGSIMULATED);
    spList->Add("Digital", BINDING_DIGITAL);
    return spList;
}

}  // namespace AppDataType

namespace {

// Gives each of the first iCount names its index as its value: for names {"A", "B"} the list holds
// "A" 0 and "B" 1. iCount must not exceed the array's length.
CVeskRCPtr<CVeskIntPairList> MakePositionList(const char* pcName, const char* const* apcNames, int iCount) {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList(pcName);
    for (int i = 0; i < iCount; ++i) spList->Add(apcNames[i], i);
    return spList;
}

// The order is the key numbering: "KEYB_ESC" is 0, "KEYB_1" is 1 and "KEYB_APPS" is 105. Moving or
// inserting a name shifts every later number, and that changes what a written key name reads back
// as.
const char* const kKeyboardNames[] = {
    "KEYB_ESC",       "KEYB_1",        "KEYB_2",         "KEYB_3",         "KEYB_4",        "KEYB_5",
    "KEYB_6",         "KEYB_7",        "KEYB_8",         "KEYB_9",         "KEYB_0",        "KEYB_MINUS",
    "KEYB_EQUALS",    "KEYB_BACK",     "KEYB_TAB",       "KEYB_Q",         "KEYB_W",        "KEYB_E",
    "KEYB_R",         "KEYB_T",        "KEYB_Y",         "KEYB_U",         "KEYB_I",        "KEYB_O",
    "KEYB_P",         "KEYB_LBRACKET", "KEYB_RBRACKET",  "KEYB_RETURN",    "KEYB_LCONTROL", "KEYB_A",
    "KEYB_S",         "KEYB_D",        "KEYB_F",         "KEYB_G",         "KEYB_H",        "KEYB_J",
    "KEYB_K",         "KEYB_L",        "KEYB_SEMICOLON", "KEYB_APOSTROPH", "KEYB_TILDE",    "KEYB_LSHIFT",
    "KEYB_BACKSLASH", "KEYB_Z",        "KEYB_X",         "KEYB_C",         "KEYB_V",        "KEYB_B",
    "KEYB_N",         "KEYB_M",        "KEYB_COMMA",     "KEYB_PERIOD",    "KEYB_SLASH",    "KEYB_RSHIFT",
    "KEYB_MULTIPLY",  "KEYB_LALT",     "KEYB_SPACE",     "KEYB_CAPITAL",   "KEYB_F1",       "KEYB_F2",
    "KEYB_F3",        "KEYB_F4",       "KEYB_F5",        "KEYB_F6",        "KEYB_F7",       "KEYB_F8",
    "KEYB_F9",        "KEYB_F10",      "KEYB_NUMLOCK",   "KEYB_SCROLL",    "KEYB_NUMPAD7",  "KEYB_NUMPAD8",
    "KEYB_NUMPAD9",   "KEYB_SUBTRACT", "KEYB_NUMPAD4",   "KEYB_NUMPAD5",   "KEYB_NUMPAD6",  "KEYB_ADD",
    "KEYB_NUMPAD1",   "KEYB_NUMPAD2",  "KEYB_NUMPAD3",   "KEYB_NUMPAD0",   "KEYB_DECIMAL",  "KEYB_F11",
    "KEYB_F12",       "KEYB_F13",      "KEYB_F14",       "KEYB_F15",       "KEYB_ENTER",    "KEYB_RCONTROL",
    "KEYB_DIVIDE",    "KEYB_SYSRQ",    "KEYB_RALT",      "KEYB_HOME",      "KEYB_UP",       "KEYB_PRIOR",
    "KEYB_LEFT",      "KEYB_RIGHT",    "KEYB_END",       "KEYB_DOWN",      "KEYB_NEXT",     "KEYB_INSERT",
    "KEYB_DELETE",    "KEYB_LWIN",     "KEYB_RWIN",      "KEYB_APPS"};
// Stops the build when a name is added or dropped, because the keyboard list is declared as 106
// keys.
static_assert(sizeof(kKeyboardNames) / sizeof(kKeyboardNames[0]) == 106);

// Fourteen names, numbered by position from 0 to 13: "X_POS" is 0, "BUTTON1" is 4, "WHEEL_DO" is 9
// and "UP" is 13.
const char* const kMouseNames[] = {"X_POS",   "Y_POS",   "X_MOVE",   "Y_MOVE",   "BUTTON1", "BUTTON2", "BUTTON3",
                                   "BUTTON4", "WHEEL_UP", "WHEEL_DO", "LEFT",    "RIGHT",   "DOWN",    "UP"};

}  // namespace

// Device numbers start at 1, so no name has the value 0.
CVeskRCPtr<CVeskIntPairList> CTDeviceIDPairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("TDeviceID");
    spList->Add("Keyboard", 1);
    spList->Add("Mouse", 2);
    spList->Add("Joystick", 3);
    spList->Add("DualShock", 4);
    spList->Add("LogitechWheel", 5);
    return spList;
}

CVeskRCPtr<CVeskIntPairList> CTKeyboardIDPairList() {
    // std::size ties the count to the array, so the list grows with the table.
    return MakePositionList("TKeyboardID", kKeyboardNames, static_cast<int>(std::size(kKeyboardNames)));
}

CVeskRCPtr<CVeskIntPairList> CTMouseIDPairList() {
    return MakePositionList("TMouseID", kMouseNames, static_cast<int>(std::size(kMouseNames)));
}

CVeskRCPtr<CVeskIntPairList> CTJoystickIDPairList() {
    CVeskRCPtr<CVeskIntPairList> spList = new CVeskIntPairList("TJoystickID");
    spList->Add("X_AXIS", 0);
    spList->Add("Y_AXIS", 1);
    spList->Add("Z_AXIS", 2);
    spList->Add("LEFT", 3);
    spList->Add("RIGHT", 4);
    spList->Add("UP", 5);
    spList->Add("DOWN", 6);
    // The buttons follow the seven axis and direction names: i from 1 to 26 gives "BUTTON1" 7
    // through "BUTTON26" 32.
    for (int i = 1; i <= 26; ++i) spList->Add(VeskString::Format("BUTTON%d", i).GetText(), 6 + i);
    return spList;
}
