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

// A new "Player mode" list: "Single player" 0, "Two player" 1.
CVeskRCPtr<CVeskIntPairList> CPlayerModePairList();
// A new "Player Role" list: "Racer" 0, "TimeTrial" 1, "Duel" 2, "Cop" 3, "Fugitive" 4,
// "Checkpoint" 5, "Endurance" 6.
CVeskRCPtr<CVeskIntPairList> CPlayerRolePairList();
// A new "Cop Type" list: "State" 1, "FBI" 2, the kinds of a track's police posts.
CVeskRCPtr<CVeskIntPairList> CCopTypePairList();

// A new "TimeOfDay" list: "Morning" 0, "Noon" 1, "Evening" 2, "Night" 3.
CVeskRCPtr<CVeskIntPairList> CTimeOfDayPairList();

// The game's input actions, numbered as the input manager knows them.
enum InputAction {
    INPUT_STEERLEFT = 100,
    INPUT_STEERRIGHT = 101,
    INPUT_THROTTLE = 102,
    INPUT_BRAKE = 103,
    INPUT_TURBO = 104,
    INPUT_NEXTCAMERA = 105,
    INPUT_RESPAWN = 106,
    INPUT_PAUSE = 107,
    INPUT_HORN = 108,
    INPUT_HANDBRAKE = 109
};
// The feedback events sent to a device.
enum OutputAction { OUTPUT_COLLIDE = 0, OUTPUT_BOOST = 1, OUTPUT_INAIR = 2, OUTPUT_SKID = 3, OUTPUT_SPRING = 4 };
enum BindingType { BINDING_ANALOG = 0, BINDING_ANALOGSIMULATED = 1, BINDING_DIGITAL = 2 };

// A new "InputAction" list: "SteerLeft" 100 to "HandBrake" 109, in action order.
CVeskRCPtr<CVeskIntPairList> CInputActionPairList();
// A new "OutputAction" list: "Collide" 0, "Boost" 1, "InAir" 2, "Skid" 3, "Spring" 4.
CVeskRCPtr<CVeskIntPairList> COutputActionPairList();
// A new "BindingType" list: "Analog" 0, "AnalogSimulated" 1, "Digital" 2.
CVeskRCPtr<CVeskIntPairList> CBindingTypePairList();

}  // namespace AppDataType

// The input devices and the names of their keys and axes, as controller presets write them.

// A new "TDeviceID" list: "Keyboard" 1, "Mouse" 2, "Joystick" 3, "DualShock" 4, "LogitechWheel" 5.
CVeskRCPtr<CVeskIntPairList> CTDeviceIDPairList();
// A new "TKeyboardID" list of the 106 keys, each valued by its position, which is the keyboard
// device's key index.
CVeskRCPtr<CVeskIntPairList> CTKeyboardIDPairList();
// A new "TMouseID" list: the two positions, the two movements, four buttons, the wheel and the
// four directions, 0 to 13.
CVeskRCPtr<CVeskIntPairList> CTMouseIDPairList();
// A new "TJoystickID" list: three axes, four directions and "BUTTON1" to "BUTTON26", 0 to 32.
CVeskRCPtr<CVeskIntPairList> CTJoystickIDPairList();
