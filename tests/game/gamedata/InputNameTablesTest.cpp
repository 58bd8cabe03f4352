/*
 * Tests the name-to-value pair lists for input devices, keyboard keys, mouse, joystick, and the
 * app's input actions, output actions and binding types. A shared helper checks each list's name,
 * its exact row count and a few anchor name/value pairs. The keyboard test ties each anchor's
 * value to the scan code the keyboard device reads for it and requires every row's value to equal
 * its position. The last test shows that each factory call builds a separate list.
 */
#include <gtest/gtest.h>

#include "game/gamedata/AppDataType.h"
#include "input/CVeskKeyboardDevice.h"

namespace {

struct Anchor {
    const char* pcName;
    int32_t iValue;
};

// The count must match exactly, so adding or dropping a row fails even when every anchor still
// resolves.
void ExpectAnchors(const CVeskIntPairList& kList, const char* pcListName, int iCount,
                   std::initializer_list<Anchor> kAnchors) {
    EXPECT_STREQ(kList.GetName().GetText(), pcListName);
    EXPECT_EQ(kList.GetCount(), iCount) << pcListName;
    for (const Anchor& kAnchor : kAnchors) {
        // Pairs such as "mouse", "JOYSTICK" and "keyb_apps" next to "KEYB_APPS" (both 105) require
        // the name lookup to ignore case.
        EXPECT_EQ(kList.FindValueByName(kAnchor.pcName), kAnchor.iValue) << pcListName << " " << kAnchor.pcName;
    }
}

}  // namespace

TEST(InputNameTables, EveryTableHasItsNameRowsAndAnchors) {
    ExpectAnchors(*CTDeviceIDPairList(), "TDeviceID", 5,
                  {{"Keyboard", 1}, {"mouse", 2}, {"JOYSTICK", 3}, {"DualShock", 4}, {"LogitechWheel", 5}});
    ExpectAnchors(*CTKeyboardIDPairList(), "TKeyboardID", 106,
                  {{"KEYB_ESC", 0}, {"KEYB_BACK", 13}, {"KEYB_RETURN", 27}, {"KEYB_A", 29}, {"KEYB_LSHIFT", 41},
                   {"KEYB_SPACE", 56}, {"KEYB_F11", 83}, {"KEYB_ENTER", 88}, {"KEYB_UP", 94}, {"KEYB_APPS", 105},
                   {"keyb_apps", 105}});
    ExpectAnchors(*CTMouseIDPairList(), "TMouseID", 14,
                  {{"X_POS", 0}, {"Y_MOVE", 3}, {"BUTTON4", 7}, {"WHEEL_DO", 9}, {"UP", 13}});
    ExpectAnchors(*CTJoystickIDPairList(), "TJoystickID", 33,
                  {{"X_AXIS", 0}, {"DOWN", 6}, {"BUTTON1", 7}, {"BUTTON10", 16}, {"BUTTON26", 32}});
    // Input action values start at 100: SteerLeft is 100 and HandBrake, the tenth row, is 109.
    ExpectAnchors(*AppDataType::CInputActionPairList(), "InputAction", 10,
                  {{"SteerLeft", 100}, {"Throttle", 102}, {"NextCamera", 105}, {"HandBrake", 109}});
    ExpectAnchors(*AppDataType::COutputActionPairList(), "OutputAction", 5,
                  {{"Collide", 0}, {"InAir", 2}, {"Spring", 4}});
    ExpectAnchors(*AppDataType::CBindingTypePairList(), "BindingType", 3,
                  {{"Analog", 0}, {"AnalogSimulated", 1}, {"Digital", 2}});
}

// The keyboard table's positions are the device's key indices: each anchor names the key the
// device reads at that index.
TEST(InputNameTables, KeyboardNamesMatchTheKeyboardDevicesScanCodes) {
    const struct {
        const char* pcName;
        int iScanCode;
    } akKeys[] = {{"KEYB_ESC", 0x01},    {"KEYB_BACK", 0x0E}, {"KEYB_RETURN", 0x1C}, {"KEYB_A", 0x1E},
                  {"KEYB_LSHIFT", 0x2A}, {"KEYB_SPACE", 0x39}, {"KEYB_F11", 0x57},   {"KEYB_ENTER", 0x9C},
                  {"KEYB_UP", 0xC8},     {"KEYB_APPS", 0xDD}};
    const CVeskRCPtr<CVeskIntPairList> spKeys = CTKeyboardIDPairList();
    for (const auto& kKey : akKeys) {
        // For example, KEYB_ENTER resolves to index 88, which the device maps to scan code 0x9C.
        EXPECT_EQ(CVeskKeyboardDevice::GetScanCode(spKeys->FindValueByName(kKey.pcName)), kKey.iScanCode) << kKey.pcName;
    }
    // Values equal to positions let a list index serve directly as the device key index.
    for (int i = 0; i < spKeys->GetCount(); ++i) EXPECT_EQ(spKeys->GetAt(i)->GetValue(), i);
}

TEST(InputNameTables, EachCallGivesAListOfItsOwn) {
    const CVeskRCPtr<CVeskIntPairList> spFirst = CTKeyboardIDPairList();
    const CVeskRCPtr<CVeskIntPairList> spSecond = CTKeyboardIDPairList();
    EXPECT_NE(spFirst.Get(), spSecond.Get());
    spFirst->Add("EXTRA", 500);
    // A missing name yields -1, so the row added to the first list shows up in neither the second
    // nor the shared table.
    EXPECT_EQ(spSecond->FindValueByName("EXTRA"), -1);
}
