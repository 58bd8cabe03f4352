/*
 * Checks how a preset loads its key bindings from a named section of an ini file under data/Common
 * of the test's game folder, read through the ini file cache. The fixture sets the preset's name
 * and file name before each test. Tests then write the section text, call LoadBindings, and read
 * back the input bindings, output bindings, device kind and cached section. LoadBindings must come
 * after both names are set. A fresh section gains default entries in the cache only, while the
 * file on disk and the user folder stay unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/database/CPreset.h"
#include "game/gamedata/AppDataType.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"
#include "tests/support/TempDir.h"

namespace {

// A bindings file "Keys.ini" under data/Common of the test's game folder, and a preset reading
// its section "Keys".
class CPresetTest : public IniDiskTest {
protected:
    // The base setup runs first so the game folder exists before the preset is named; both names
    // must be set before any LoadBindings call.
    void SetUp() override {
        IniDiskTest::SetUp();
        m_spPreset->GetPresetName()->SetValue("Keys");
        m_spPreset->GetPresetIniFileName()->SetValue("Keys.ini");
    }
    // Replaces the whole file with a single section "Keys"; kSection must bring its own CRLF-ended
    // lines.
    void WriteKeys(const std::string& kSection) { Put(m_kFile, "[Keys]\r\n" + kSection); }
    // Reads the section back from the cache, not from disk, because that is where defaults added
    // by LoadBindings appear; pkFile is used unchecked, so the file must already be cached.
    CVeskIniSection* CachedSection() const {
        CVeskIniFile* pkFile = Cache()->GetFile("data/Common/Keys.ini");
        return pkFile->FindSection("Keys");
    }
    // Copies a key list into a vector that gtest can compare and print; a null binding gives an
    // empty vector, so a missing action also compares equal to an empty list, which is why the
    // Brake check asserts non-null first.
    static std::vector<int32_t> Keys(const CPresetBinding* pkBinding) {
        std::vector<int32_t> kKeys;
        if (pkBinding) {
            for (int i = 0; i < pkBinding->m_kKeys.GetCount(); ++i) kKeys.push_back(pkBinding->m_kKeys[i]);
        }
        return kKeys;
    }

    // game is the base fixture's game folder path; CachedSection looks the same file up by its
    // relative name.
    const std::string m_kFile = game + "/data/Common/Keys.ini";
    // Made once per fixture; tests that loop over Restart build their own preset each round
    // instead.
    CVeskRCPtr<CPreset> m_spPreset = new CPreset;
};

}  // namespace

// Ten input bindings appear whatever the section holds: listed actions get their keys and the rest
// get empty lists.
TEST_F(CPresetTest, ReadsEveryActionsKeysInOrder) {
    // Spaces around names and empty items are skipped, so " KEYB_D ,,KEYB_RIGHT" gives two keys;
    // lower case names still match; "Skid=" names an output with no key.
    WriteKeys("SteerLeft=KEYB_LSHIFT,KEYB_A\r\nSteerRight= KEYB_D ,,KEYB_RIGHT\r\nThrottle=keyb_up\r\n"
              "Collide=KEYB_C,KEYB_X\r\nSkid=\r\n");
    m_spPreset->LoadBindings();

    // Inputs are numbered from 100 in table order, each digital with value 0 and factor 1, since
    // no analog flag is set.
    ASSERT_EQ(m_spPreset->GetBindingCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const CPresetBinding* pkBinding = m_spPreset->GetInputBindings()[i];
        EXPECT_EQ(pkBinding->m_iAction, 100 + i);
        EXPECT_EQ(pkBinding->m_iBindingType, AppDataType::BINDING_DIGITAL);
        EXPECT_EQ(pkBinding->m_iValue, 0);
        EXPECT_EQ(pkBinding->m_fFactor, 1.0f);
    }
    // The action name comes from the table, so HandBrake has its name without any line in the
    // file.
    EXPECT_STREQ(m_spPreset->FindBinding(AppDataType::INPUT_HANDBRAKE)->m_kActionName.GetText(), "HandBrake");
    // Keys keep the order in which they were written.
    EXPECT_EQ(Keys(m_spPreset->FindBinding(AppDataType::INPUT_STEERLEFT)), (std::vector<int32_t>{41, 29}));
    EXPECT_EQ(Keys(m_spPreset->FindBinding(AppDataType::INPUT_STEERRIGHT)), (std::vector<int32_t>{31, 97}));
    EXPECT_EQ(Keys(m_spPreset->FindBinding(AppDataType::INPUT_THROTTLE)), (std::vector<int32_t>{94}));
    // An action without keys still has its entry.
    ASSERT_NE(m_spPreset->FindBinding(AppDataType::INPUT_BRAKE), nullptr);
    EXPECT_TRUE(Keys(m_spPreset->FindBinding(AppDataType::INPUT_BRAKE)).empty());
    // A number outside the action table finds nothing.
    EXPECT_EQ(m_spPreset->FindBinding(99), nullptr);

    // Output actions take only their first key, and only when they have one.
    ASSERT_EQ(m_spPreset->GetOutputBindings().GetCount(), 1);
    // Skid, written empty, and the unwritten outputs make no binding; Collide's second key is
    // dropped.
    const CPresetBinding* pkCollide = m_spPreset->GetOutputBindings()[0];
    EXPECT_EQ(pkCollide->m_iAction, AppDataType::OUTPUT_COLLIDE);
    EXPECT_STREQ(pkCollide->m_kActionName.GetText(), "Collide");
    EXPECT_EQ(Keys(pkCollide), (std::vector<int32_t>{45}));
}

// The file lacks the section, so LoadBindings writes defaults into the cached copy in this order:
// device and analog settings, then each input action, then each output action, all with empty
// keys.
TEST_F(CPresetTest, AFreshSectionGainsItsDefaultsInTheCacheOnly) {
    const std::string kText = "[Other]\r\nA=1\r\n";
    Put(m_kFile, kText);
    m_spPreset->LoadBindings();

    CVeskIniSection* pkSection = CachedSection();
    ASSERT_NE(pkSection, nullptr);
    const char* const apcExpected[] = {"DeviceId=Keyboard", "AnalogSteering=0", "AnalogThrottle=0", "IsAnalogBrake=0",
                                       "AnalogSensitivity=0.50", "PressureSensitiveFactor=1.00",
                                       "SteerLeft=", "SteerRight=", "Throttle=", "Brake=", "Turbo=", "NextCamera=",
                                       "Respawn=", "Pause=", "Horn=", "HandBrake=", "Collide=", "Boost=", "InAir=",
                                       "Skid=", "Spring="};
    ASSERT_EQ(pkSection->GetEntryCount(), static_cast<int>(std::size(apcExpected)));
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) EXPECT_STREQ(pkSection->GetEntry(i)->GetText(), apcExpected[i]);
    EXPECT_EQ(m_spPreset->GetBindingCount(), 10);
    EXPECT_EQ(m_spPreset->GetOutputBindings().GetCount(), 0);
    EXPECT_EQ(m_spPreset->GetDeviceKind(), CPreset::DEVICE_KEYBOARD);

    // The disk file keeps its text byte for byte and no user data folder is made, so the defaults
    // stay unsaved.
    EXPECT_EQ(ReadWholeFile(m_kFile), kText);
    EXPECT_FALSE(std::filesystem::exists(user + "/data"));
}

// Any one analog flag turns both input and output bindings analog; sensitivity and pressure factor
// are read whatever the flags.
TEST_F(CPresetTest, AnyAnalogFlagMakesEveryBindingAnalog) {
    const struct {
        const char* pcFlags;
        int32_t iType;
    } akCases[] = {
        {"", AppDataType::BINDING_DIGITAL},
        {"AnalogSteering=1\r\n", AppDataType::BINDING_ANALOG},
        {"AnalogThrottle=1\r\n", AppDataType::BINDING_ANALOG},
        {"IsAnalogBrake=1\r\n", AppDataType::BINDING_ANALOG},
    };
    for (const auto& kCase : akCases) {
        // Restart resets the fixture, so the file folder is registered again and a new preset is
        // made before each case is written.
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        const CVeskRCPtr<CPreset> spPreset = new CPreset;
        spPreset->GetPresetName()->SetValue("Keys");
        spPreset->GetPresetIniFileName()->SetValue("Keys.ini");
        WriteKeys(std::string(kCase.pcFlags) + "AnalogSensitivity=0.25\r\nPressureSensitiveFactor=2\r\nBoost=KEYB_B\r\n");
        spPreset->LoadBindings();
        ASSERT_EQ(spPreset->GetBindingCount(), 10) << kCase.pcFlags;
        // Index 3 stands for every input, since all inputs share the one binding type.
        EXPECT_EQ(spPreset->GetInputBindings()[3]->m_iBindingType, kCase.iType) << kCase.pcFlags;
        ASSERT_EQ(spPreset->GetOutputBindings().GetCount(), 1) << kCase.pcFlags;
        EXPECT_EQ(spPreset->GetOutputBindings()[0]->m_iBindingType, kCase.iType) << kCase.pcFlags;
        EXPECT_FLOAT_EQ(spPreset->GetAnalogSensitivity(), 0.25f);
        EXPECT_FLOAT_EQ(spPreset->GetPressureSensitiveFactor(), 2.0f);
    }
}

// Each device kind reads its keys through its own name table; names another device uses are
// unknown to it and skipped, as are unknown devices, which keep the device kind.
TEST_F(CPresetTest, TheDeviceChoosesTheKeyNames) {
    const struct {
        const char* pcDevice;
        int32_t iKind;
        std::vector<int32_t> kSteerLeft;
    } akCases[] = {
        {"mouse", 2, {2, 10}},
        {"Joystick", 3, {3, 0, 32}},
        {"Keyboard", 1, {29}},
        {"DualShock", 4, {}},
        {"LogitechWheel", 5, {}},
        {"Trackball", 1, {29}},
    };
    for (const auto& kCase : akCases) {
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
        const CVeskRCPtr<CPreset> spPreset = new CPreset;
        spPreset->GetPresetName()->SetValue("Keys");
        spPreset->GetPresetIniFileName()->SetValue("Keys.ini");
        // Every device reads the same SteerLeft line and keeps only names from its own table, in
        // written order; Trackball is unknown and keeps the preset's current kind, so it reads
        // like Keyboard.
        WriteKeys(std::string("DeviceId=") + kCase.pcDevice +
                  "\r\nSteerLeft=X_MOVE,LEFT,X_AXIS,BUTTON26,KEYB_A,NOSUCHKEY\r\nSpring=BUTTON1\r\n");
        spPreset->LoadBindings();
        EXPECT_EQ(spPreset->GetDeviceKind(), kCase.iKind) << kCase.pcDevice;
        ASSERT_EQ(spPreset->GetBindingCount(), 10) << kCase.pcDevice;
        EXPECT_EQ(Keys(spPreset->FindBinding(AppDataType::INPUT_STEERLEFT)), kCase.kSteerLeft) << kCase.pcDevice;
    }
}

// Two loads still give ten inputs and one output, not twice as many, so LoadBindings drops the
// previous lists first.
TEST_F(CPresetTest, LoadingAgainReplacesTheBindingsAndKeepsTheDevice) {
    WriteKeys("DeviceId=Mouse\r\nSteerLeft=BUTTON1\r\nSpring=BUTTON2\r\n");
    m_spPreset->LoadBindings();
    m_spPreset->LoadBindings();
    EXPECT_EQ(m_spPreset->GetBindingCount(), 10);
    EXPECT_EQ(m_spPreset->GetOutputBindings().GetCount(), 1);
    EXPECT_EQ(Keys(m_spPreset->FindBinding(AppDataType::INPUT_STEERLEFT)), (std::vector<int32_t>{4}));

    // A second section without "DeviceId" takes the device the preset has now.
    m_spPreset->GetPresetName()->SetValue("Second");
    // "Second" does not exist, so its defaults are written with the current device, Mouse, rather
    // than Keyboard.
    m_spPreset->LoadBindings();
    EXPECT_EQ(m_spPreset->GetDeviceKind(), CPreset::DEVICE_MOUSE);
    EXPECT_STREQ(Cache()->GetFile("data/Common/Keys.ini")->FindSection("Second")->GetString("DeviceId", "").GetText(),
                 "Mouse");

    // ClearBindings empties both the input and output lists.
    m_spPreset->ClearBindings();
    EXPECT_EQ(m_spPreset->GetBindingCount(), 0);
    EXPECT_EQ(m_spPreset->GetOutputBindings().GetCount(), 0);
}

// Copy construction and assignment must copy the key list, not share it: later changes to the
// source leave the copy's single key 41, and assigning again brings over both keys.
TEST(CPresetBinding, ACopyHasAKeyListOfItsOwn) {
    CPresetBinding kBinding;
    kBinding.m_iAction = 103;
    kBinding.m_kActionName = "Brake";
    kBinding.m_kKeys.Add(41);
    kBinding.m_iBindingType = AppDataType::BINDING_ANALOG;
    CPresetBinding kCopy(kBinding);
    kBinding.m_kKeys[0] = 7;
    kBinding.m_kKeys.Add(8);
    ASSERT_EQ(kCopy.m_kKeys.GetCount(), 1);
    EXPECT_EQ(kCopy.m_kKeys[0], 41);
    EXPECT_EQ(kCopy.m_iAction, 103);
    EXPECT_STREQ(kCopy.m_kActionName.GetText(), "Brake");
    EXPECT_EQ(kCopy.m_iBindingType, AppDataType::BINDING_ANALOG);
    kCopy = kBinding;
    EXPECT_EQ(kCopy.m_kKeys.GetCount(), 2);
}
