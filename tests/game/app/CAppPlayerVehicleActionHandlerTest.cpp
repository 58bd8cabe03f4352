/*
 * Tests how a player car's action handler turns a database preset into input actions, feeds the
 * car's driver binding numbers, and asks the race controller to pause. SetUp writes a preset table
 * and a bindings file, loads the database from them and builds a one-player race controller with
 * an empty level. AddPlayer puts a car and its driver into that level, and Activated builds and
 * activates a handler for a car. RunFrame steps the input, clears the pause request, runs the
 * handler and reads the request back. Each test deactivates its handler before it ends, and the
 * last test drives the race handler, which makes one vehicle handler per listed human driver.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/CAppPlayerVehicleActionHandler.h"
#include "game/app/CAppRaceActionHandler.h"
#include "game/app/CApplicationState.h"
#include "game/cameras/CVeskCameraController.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/database/CPreset.h"
#include "game/race/CAppGameCtrl1PlayerRace.h"
#include "game/race/CAppLevel.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/world/CRaceGameLevel.h"
#include "input/CVeskJoystickDevice.h"
#include "tests/game/app/ActionHandlerTestSupport.h"

namespace CAppPlayerVehicleActionHandlerTestFile {

namespace {

// Key indices of the keyboard.
constexpr int kKeyA = 29;
// Each key index is passed to SetKey: C drives the NextCamera binding and P drives Pause.
constexpr int kKeyC = 45;
constexpr int kKeyP = 24;
constexpr int kKeyLeft = 96;

// These match the Id entries of kPresetTable, and AddPlayer stores them in the car's
// m_iControllerIndex.
constexpr int kPresetKeys = 1;
constexpr int kPresetStick = 2;
constexpr int kPresetNoHorn = 3;

// Three presets in one bindings file: a keyboard, a joystick with analog steering, and a keyboard
// without a Horn key.
const char* const kPresetTable =
    "[Preset]\r\nPresetCount=3\r\n"
    "[Preset0]\r\nId=1\r\nPresetName=Keys\r\nPresetIniFileName=Bindings.ini\r\n"
    "[Preset1]\r\nId=2\r\nPresetName=Stick\r\nPresetIniFileName=Bindings.ini\r\n"
    "[Preset2]\r\nId=3\r\nPresetName=NoHorn\r\nPresetIniFileName=Bindings.ini\r\n";
// Section names match each preset's PresetName. A comma list gives one combination per key, so
// SteerLeft in Keys has two. The Stick values 0.75 and 0.80 come back as the driver's steering
// sensitivity and throttle full scale. Keyboard sections give 0.5 and 1.0 instead.
const char* const kBindings =
    "[Keys]\r\nDeviceId=Keyboard\r\nSteerLeft=KEYB_LEFT,KEYB_A\r\nSteerRight=KEYB_RIGHT,KEYB_D\r\n"
    "Throttle=KEYB_UP\r\nBrake=KEYB_DOWN\r\nTurbo=KEYB_LSHIFT\r\nNextCamera=KEYB_C\r\nRespawn=KEYB_R\r\n"
    "Pause=KEYB_P\r\nHorn=KEYB_H\r\nHandBrake=KEYB_SPACE\r\n"
    "[Stick]\r\nDeviceId=Joystick\r\nAnalogSteering=1\r\nAnalogSensitivity=0.75\r\nPressureSensitiveFactor=0.80\r\n"
    "SteerLeft=LEFT\r\nSteerRight=RIGHT\r\nThrottle=BUTTON1\r\nBrake=BUTTON2\r\nTurbo=BUTTON3\r\n"
    "NextCamera=BUTTON4\r\nRespawn=BUTTON5\r\nPause=BUTTON6\r\nHorn=BUTTON7\r\nHandBrake=BUTTON8\r\n"
    "[NoHorn]\r\nDeviceId=Keyboard\r\nSteerLeft=KEYB_LEFT\r\nSteerRight=KEYB_RIGHT\r\nThrottle=KEYB_UP\r\n"
    "Brake=KEYB_DOWN\r\nTurbo=KEYB_LSHIFT\r\nNextCamera=KEYB_C\r\nRespawn=KEYB_R\r\nPause=KEYB_P\r\n"
    "HandBrake=KEYB_SPACE\r\n";

// Index i here is the action's index in the handler's list, and its identifier is 100 + i for
// player 1 or 110 + i for player 2.
const char* const kActionNames[10] = {"SteerLeft", "SteerRight", "Throttle", "Brake", "Turbo",
                                      "NextCamera", "Respawn",    "Pause",    "Horn",  "HandBrake"};

// A director following a car, with a "Race" and a "Bumber cam" controller, both selectable.
class FollowingDirector : public CVeskGameObjectCinematicDirector {
public:
    // Both phases are marked selectable, so a camera switch can move from "Race" to "Bumber cam".
    explicit FollowingDirector(CVeskGameObject* pkCar)
        : CVeskGameObjectCinematicDirector(VeskString("Director"), nullptr), m_kCar(pkCar) {
        for (const char* pcPhase : {"Race", "Bumber cam"}) {
            auto* pkController = new CVeskCameraController(VeskString(pcPhase));
            pkController->Initialize();
            pkController->SetSelectable(true);
            AddController(pkController);
        }
    }
    // The handler's NextCamera reaches a director only when this object is the player's car.
    CVeskGameObject* GetFollowedObject() const override { return static_cast<CVeskGameObject*>(m_kCar.Get()); }
    std::string Current() const {
        const CVeskCameraController* pkCurrent = GetCurrentController();
        return pkCurrent ? pkCurrent->GetName().GetText() : "none";
    }

private:
    CVeskObjectRef m_kCar;
};

// A race controller with a level; the players' cars and drivers are objects of that level.
class VehicleHandlerTest : public ActionHandlerTest {
protected:
    // The two INI files must exist before Load reads them, and the handler later looks its preset
    // up in that database.
    void SetUp() override {
        ActionHandlerTest::SetUp();
        std::filesystem::create_directories(data / "data/Common");
        ASSERT_TRUE(WriteWholeFile(data / "data/Common/Preset.ini", kPresetTable));
        ASSERT_TRUE(WriteWholeFile(data / "data/Common/Bindings.ini", kBindings));
        game->GetDataManager().GetDatabase().Load();
        m_spController = new CAppGameCtrl1PlayerRace;
        m_spController->SetLevel(new CAppLevel(nullptr));
    }
    void TearDown() override {
        // The controller, and the level and directors it holds, are released before the base
        // fixture tears down.
        m_spController.Release();
        ActionHandlerTest::TearDown();
    }

    // A human player's car with its driver, in the level and, when asked, its human list.
    CAppPlayerVehicle* AddPlayer(int iPlayerId, int iPresetId, bool bHumanList = true) {
        CRaceGameLevel* pkLevel = m_spController->GetLevel();
        auto* pkCar = new CAppPlayerVehicle("car", nullptr);
        auto* pkDriver = new CAppHumanVehicleDriver("driver", nullptr);
        pkCar->GetInfo().m_iPlayerId = iPlayerId;
        // The preset id is stored as the controller index; the handler reads its preset from
        // there.
        pkCar->GetInfo().m_iControllerIndex = iPresetId;
        // The link runs both ways, and DriverOf depends on the car's side of it.
        pkCar->SetDriver(pkDriver);
        pkDriver->SetVehicle(pkCar);
        pkLevel->AddObject(pkCar);
        pkLevel->AddObject(pkDriver);
        // Only drivers in this list get a handler from CAppRaceActionHandler; the last test adds a
        // car left out of it.
        if (bHumanList) pkLevel->GetHumanDrivers().Add(CVeskObjectRef(pkDriver));
        return pkCar;
    }
    static CAppHumanVehicleDriver* DriverOf(CAppPlayerVehicle* pkCar) {
        return static_cast<CAppHumanVehicleDriver*>(pkCar->GetDriver());
    }
    CPreset* Preset(int iId) {
        CVeskRCPtr<CFixedRecord> spRecord;
        game->GetDataManager().GetDatabase().GetPresetTable()->GetRecordById(spRecord, iId);
        return static_cast<CPreset*>(spRecord.Get());
    }
    CVeskRCPtr<CAppPlayerVehicleActionHandler> Activated(CVeskGameObject* pkCar) {
        CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler =
            new CAppPlayerVehicleActionHandler(pkCar, m_spController.Get());
        spHandler->Activate();
        return spHandler;
    }
    // One frame of input and of the handler, from a cleared pause request; whether the handler
    // asked for the pause.
    bool RunFrame(CAppActionHandler& kHandler) {
        Frame();
        // Clearing first means the return value shows only a request made during this
        // ProcessInput.
        m_spController->SetPauseRequest(false);
        kHandler.ProcessInput();
        return m_spController->IsPauseRequested();
    }
    void CheckPlayer2OnTheJoystickPreset(int iJoysticks, int iIndexUsed);
    // Copies the first iCount ids so a whole binding array can be compared against a vector
    // literal.
    static std::vector<int> Ids(const int32_t* piIds, int iCount) { return std::vector<int>(piIds, piIds + iCount); }

    CVeskRCPtr<CGameControllerBase> m_spController;
};

TEST_F(VehicleHandlerTest, Player1OnAKeyboardPresetBindsActions100To109AnyListedKeyTriggering) {
    StartInput();
    CAppPlayerVehicle* pkCar = AddPlayer(1, kPresetKeys);
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkCar);
    EXPECT_EQ(spHandler->GetPresetId(), kPresetKeys);
    EXPECT_EQ(spHandler->GetDevice(), Keyboard());
    const auto& rkActions = spHandler->GetActions();
    ASSERT_EQ(rkActions.GetCount(), 10);
    EXPECT_EQ(Manager()->GetActionCount(), 10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(rkActions[i].IsValid()) << i;
        EXPECT_EQ(rkActions[i]->GetIdentifier(), 100 + i);
        EXPECT_STREQ(rkActions[i]->GetName().GetText(), kActionNames[i]);
        EXPECT_EQ(Manager()->FindAction(100 + i).Get(), rkActions[i].Get());
    }
    CVeskBindedAction* pkSteerLeft = rkActions[0].Get();
    EXPECT_EQ(pkSteerLeft->GetCombinationCount(), 2);
    // Keys are released before each pass, so each key alone must activate SteerLeft. Throttle
    // (index 2) must stay inactive.
    for (int iKey : {kKeyLeft, kKeyA}) {
        input.ReleaseAllKeys();
        SetKey(iKey, true);
        Frame();
        EXPECT_TRUE(pkSteerLeft->IsActive(VeskInputThreshold)) << iKey;
        EXPECT_FALSE(rkActions[2]->IsActive(VeskInputThreshold));
    }

    CAppHumanVehicleDriver* pkDriver = DriverOf(pkCar);
    EXPECT_TRUE(pkDriver->IsInputEnabled());
    EXPECT_TRUE(pkDriver->IsFeedbackEnabled());
    const CAppHumanDriverBindings& rkBindings = pkDriver->GetBindings();
    // The driver's eight input slots take the actions in this order: SteerLeft, SteerRight,
    // Throttle, Brake, Respawn, HandBrake, Turbo, Horn. Each is given as its identifier.
    EXPECT_EQ(Ids(rkBindings.m_aiInputActions, 8), (std::vector<int>{100, 101, 102, 103, 106, 109, 104, 108}));
    // For player 2 these four output numbers are 5 higher: {5, 8, 6, 7}.
    EXPECT_EQ(Ids(rkBindings.m_aiOutputActions, 4), (std::vector<int>{0, 3, 1, 2}));
    EXPECT_FALSE(rkBindings.m_bAnalogSteering || rkBindings.m_bAnalogThrottle || rkBindings.m_bAnalogBrake);
    EXPECT_FALSE(rkBindings.m_bDirectSteering);
    EXPECT_FLOAT_EQ(rkBindings.m_fSteeringSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(rkBindings.m_fThrottleFullScale, 1.0f);
    spHandler->Deactivate();
}

// Player 2 on the joystick preset with that many joysticks connected uses the joystick of that
// index.
void VehicleHandlerTest::CheckPlayer2OnTheJoystickPreset(int iJoysticks, int iIndexUsed) {
    // Joysticks must be added before StartInput so the input manager knows them when the handler
    // looks for its device.
    for (int i = 0; i < iJoysticks; ++i) input.AddJoystick(2, 8);
    StartInput();
    CAppPlayerVehicle* pkCar = AddPlayer(2, kPresetStick);
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkCar);
    // With one joystick, player 2 takes index 0. With two, player 2 takes index 1.
    EXPECT_EQ(spHandler->GetDevice(), Manager()->GetDevice(VeskInputJoystick, iIndexUsed));
    const auto& rkActions = spHandler->GetActions();
    ASSERT_EQ(rkActions.GetCount(), 10);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(rkActions[i].IsValid()) << i;
        EXPECT_EQ(rkActions[i]->GetIdentifier(), 110 + i);
    }
    // The first button of the joystick in use is the throttle; the other joystick's is not.
    input.GetJoystick(iIndexUsed).sample.buttons[0] = true;
    Frame();
    EXPECT_TRUE(rkActions[2]->IsActive(VeskInputThreshold));
    EXPECT_EQ(rkActions[2]->GetCombinationCount(), 1);
    if (iJoysticks == 2) {
        // Releasing the used stick's button and pressing only the other stick's must leave
        // Throttle inactive, so only the chosen device feeds it.
        input.GetJoystick(1).sample.buttons[0] = false;
        input.GetJoystick(0).sample.buttons[0] = true;
        Frame();
        EXPECT_FALSE(rkActions[2]->IsActive(VeskInputThreshold));
    }
    const CAppHumanDriverBindings& rkBindings = DriverOf(pkCar)->GetBindings();
    EXPECT_EQ(Ids(rkBindings.m_aiInputActions, 8), (std::vector<int>{110, 111, 112, 113, 116, 119, 114, 118}));
    EXPECT_EQ(Ids(rkBindings.m_aiOutputActions, 4), (std::vector<int>{5, 8, 6, 7}));
    EXPECT_TRUE(rkBindings.m_bAnalogSteering);
    EXPECT_FALSE(rkBindings.m_bAnalogThrottle);
    EXPECT_TRUE(rkBindings.m_bDirectSteering);
    EXPECT_FLOAT_EQ(rkBindings.m_fSteeringSensitivity, 0.75f);
    EXPECT_FLOAT_EQ(rkBindings.m_fThrottleFullScale, 0.8f);
    spHandler->Deactivate();
}

TEST_F(VehicleHandlerTest, Player2OnAJoystickPresetWithOneJoystickTakesJoystick0) {
    CheckPlayer2OnTheJoystickPreset(1, 0);
}

TEST_F(VehicleHandlerTest, Player2OnAJoystickPresetWithTwoJoysticksTakesJoystick1) {
    CheckPlayer2OnTheJoystickPreset(2, 1);
}

// The preset's Horn entry has no keys: the action is there but nothing triggers it.
TEST_F(VehicleHandlerTest, APresetWithoutAHornKeyGivesAHornNothingTriggers) {
    StartInput();
    CAppPlayerVehicle* pkCar = AddPlayer(1, kPresetNoHorn);
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkCar);
    const auto& rkActions = spHandler->GetActions();
    ASSERT_EQ(rkActions.GetCount(), 10);
    ASSERT_TRUE(rkActions[8].IsValid());
    EXPECT_EQ(rkActions[8]->GetIdentifier(), 108);
    EXPECT_EQ(rkActions[8]->GetCombinationCount(), 0);
    // Every key index from 0 to 105 is held. That includes kKeyP (24), so Pause fires, yet Horn
    // has no combination and stays inactive.
    for (int iKey = 0; iKey < 106; ++iKey) SetKey(iKey, true);
    EXPECT_TRUE(RunFrame(*spHandler));  // the pause key is among them
    EXPECT_FALSE(rkActions[8]->IsActive(VeskInputThreshold));
    // The Horn slot still carries 108, even though nothing can trigger it.
    EXPECT_EQ(DriverOf(pkCar)->GetBindings().m_aiInputActions[7], 108);
    spHandler->Deactivate();
}

// A device the input manager does not have leaves every slot empty and holds the race paused.
TEST_F(VehicleHandlerTest, WithoutThePresetsDeviceEverySlotIsEmptyAndTheRaceStaysPaused) {
    StartInput();
    // No joystick was added, so the Stick preset's device cannot be found.
    CAppPlayerVehicle* pkCar = AddPlayer(1, kPresetStick);
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkCar);
    EXPECT_EQ(spHandler->GetDevice(), nullptr);
    ASSERT_EQ(spHandler->GetActions().GetCount(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(spHandler->GetActions()[i].IsNull()) << i;
    // No action is registered in the input manager at all, not even the keyboard ones.
    EXPECT_EQ(Manager()->GetActionCount(), 0);
    // The missing device asks for the pause on every frame, not only the first.
    EXPECT_TRUE(RunFrame(*spHandler));
    EXPECT_TRUE(RunFrame(*spHandler));
    // The driver still gets its numbers; nothing answers to them.
    EXPECT_TRUE(DriverOf(pkCar)->IsInputEnabled());
    spHandler->Deactivate();
}

// A player's joystick unplugged in the race: the device is no longer acquired, and the race is
// held in its pause every frame until the joystick is back.
TEST_F(VehicleHandlerTest, AnUnpluggedJoystickPausesTheRaceUntilItIsBack) {
    input.AddJoystick(2, 8);
    StartInput();
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(AddPlayer(1, kPresetStick));
    CVeskInputDevice* pkStick = Manager()->GetDevice(VeskInputJoystick, 0);
    ASSERT_NE(pkStick, nullptr);
    ASSERT_EQ(spHandler->GetDevice(), pkStick);
    EXPECT_FALSE(RunFrame(*spHandler));
    EXPECT_TRUE(pkStick->IsAvailable());
    // Detaching the joystick makes the next frames ask for the pause and leaves the device
    // unavailable.
    input.GetJoystick(0).attached = false;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(RunFrame(*spHandler)) << i;
        EXPECT_FALSE(pkStick->IsAvailable()) << i;
    }
    input.GetJoystick(0).attached = true;
    // Once the joystick is attached again, the first frame no longer asks for the pause.
    EXPECT_FALSE(RunFrame(*spHandler));
    EXPECT_TRUE(pkStick->IsAvailable());
    spHandler->Deactivate();
}

TEST_F(VehicleHandlerTest, AKeyboardWithoutFocusPausesEveryFrameUntilTheFocusIsBack) {
    StartInput();
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(AddPlayer(1, kPresetKeys));
    EXPECT_FALSE(RunFrame(*spHandler));
    // Losing focus makes the keyboard unavailable, and each frame then asks for the pause.
    input.SetFocus(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(RunFrame(*spHandler)) << i;
        EXPECT_FALSE(Keyboard()->IsAvailable());
    }
    input.SetFocus(true);
    EXPECT_FALSE(RunFrame(*spHandler));
    EXPECT_TRUE(Keyboard()->IsAvailable());
    // The pause key asks for the pause once, when it goes down.
    SetKey(kKeyP, true);
    // The key press asks for the pause in the frame it goes down.
    EXPECT_TRUE(RunFrame(*spHandler));
    // The key is still held, so this frame asks for nothing.
    EXPECT_FALSE(RunFrame(*spHandler));
    spHandler->Deactivate();
}

TEST_F(VehicleHandlerTest, NextCameraReachesOnlyTheDirectorsOfThisCar) {
    StartInput();
    CAppPlayerVehicle* pkMine = AddPlayer(1, kPresetKeys);
    CAppPlayerVehicle* pkOther = AddPlayer(2, kPresetKeys);
    // Directors 0 and 2 follow this player's car and director 1 follows the other car.
    FollowingDirector* apDirectors[3] = {new FollowingDirector(pkMine), new FollowingDirector(pkOther),
                                          new FollowingDirector(pkMine)};
    // The controller's handles own the directors.
    const CVeskGameFrameInfo kFrame;
    for (FollowingDirector* pkDirector : apDirectors) {
        m_spController->AddDirector(pkDirector);
        pkDirector->SelectPhase("Race");
        // The update makes the selected phase current, so Current reads "Race" before the key is
        // pressed.
        pkDirector->Update(kFrame);
        ASSERT_EQ(pkDirector->Current(), "Race");
    }
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkMine);
    SetKey(kKeyC, true);
    // NextCamera does not ask for the pause.
    EXPECT_FALSE(RunFrame(*spHandler));
    for (FollowingDirector* pkDirector : apDirectors) pkDirector->Update(kFrame);
    const char* const apcExpected[3] = {"Bumber cam", "Race", "Bumber cam"};
    // Only the two directors of pkMine moved to their next phase.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(apDirectors[i]->Current(), apcExpected[i]) << i;
    // Held, the key asks nothing more.
    RunFrame(*spHandler);
    for (FollowingDirector* pkDirector : apDirectors) pkDirector->Update(kFrame);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(apDirectors[i]->Current(), apcExpected[i]) << i;
    spHandler->Deactivate();
}

TEST_F(VehicleHandlerTest, DeactivateLeavesNoActionAndThePresetsBindingsCleared) {
    StartInput();
    CAppPlayerVehicle* pkCar = AddPlayer(1, kPresetNoHorn);
    CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkCar);
    ASSERT_EQ(Preset(kPresetNoHorn)->GetBindingCount(), 10);
    ASSERT_EQ(spHandler->GetPresetId(), kPresetNoHorn);
    spHandler->Deactivate();
    EXPECT_EQ(Manager()->GetActionCount(), 0);
    EXPECT_EQ(spHandler->GetActions().GetCount(), 0);
    // Deactivate also clears the bindings the handler loaded into the shared preset record, going
    // from 10 to 0.
    EXPECT_EQ(Preset(kPresetNoHorn)->GetBindingCount(), 0);
    // The preset id reads 1 after Deactivate, not the id of the NoHorn preset used.
    EXPECT_EQ(spHandler->GetPresetId(), 1);
    EXPECT_FALSE(DriverOf(pkCar)->IsInputEnabled());
    EXPECT_FALSE(DriverOf(pkCar)->IsFeedbackEnabled());
    // Activated again it binds as before.
    spHandler->Activate();
    EXPECT_EQ(Manager()->GetActionCount(), 10);
    // Throttle again has its one key, so Activate reloads the preset bindings that Deactivate
    // cleared.
    EXPECT_EQ(spHandler->GetActions()[2]->GetCombinationCount(), 1);
    spHandler->Deactivate();
}

TEST_F(VehicleHandlerTest, OnlyACarOfPlayer1Or2IsBound) {
    StartInput();
    CRaceGameLevel* pkLevel = m_spController->GetLevel();
    auto* pkPlainCar = new CVehicle("plain", nullptr);
    pkLevel->AddObject(pkPlainCar);
    // In order: no car, a vehicle that is not a player car, player 3, and player -1. None of them
    // gets actions, a device or preset bindings.
    CVeskGameObject* apCars[] = {nullptr, pkPlainCar, AddPlayer(3, kPresetKeys), AddPlayer(-1, kPresetKeys)};
    for (CVeskGameObject* pkCar : apCars) {
        CVeskRCPtr<CAppPlayerVehicleActionHandler> spHandler = Activated(pkCar);
        EXPECT_EQ(spHandler->GetActions().GetCount(), 0);
        EXPECT_EQ(spHandler->GetPresetId(), 1);
        EXPECT_EQ(spHandler->GetDevice(), nullptr);
        // The Keys preset these players name is left without bindings.
        EXPECT_EQ(Preset(kPresetKeys)->GetBindingCount(), 0);
        if (auto* pkPlayer = dynamic_cast<CAppPlayerVehicle*>(pkCar)) {
            EXPECT_FALSE(DriverOf(pkPlayer)->IsInputEnabled());
        }
        spHandler->Deactivate();
    }
    EXPECT_EQ(Manager()->GetActionCount(), 0);
}

TEST_F(VehicleHandlerTest, TheRaceHandlerBindsEveryHumanDriverInOrderAndRunsThem) {
    input.AddJoystick(2, 8);
    StartInput();
    CAppPlayerVehicle* pkFirst = AddPlayer(1, kPresetKeys);
    // This car's player id repeats player 1, but it is not in the human list, so it gets no
    // handler.
    AddPlayer(1, kPresetKeys, false);  // a car no human list names
    CAppPlayerVehicle* pkSecond = AddPlayer(2, kPresetStick);
    CVeskRCPtr<CAppRaceActionHandler> spRace = new CAppRaceActionHandler(m_spController.Get());
    spRace->Activate();
    const auto& rkHandlers = spRace->GetVehicleHandlers();
    ASSERT_EQ(rkHandlers.GetCount(), 2);
    EXPECT_EQ(rkHandlers[0]->GetCar(), pkFirst);
    EXPECT_EQ(rkHandlers[1]->GetCar(), pkSecond);
    // Player 2 takes joystick 0 because only one joystick is connected.
    EXPECT_EQ(rkHandlers[1]->GetDevice(), Manager()->GetDevice(VeskInputJoystick, 0));
    // Two bound players with ten actions each give 20 actions.
    EXPECT_EQ(Manager()->GetActionCount(), 20);
    EXPECT_FALSE(RunFrame(*spRace));
    // Player 2's pause button reaches the controller through the race handler.
    input.GetJoystick(0).sample.buttons[5] = true;
    EXPECT_TRUE(RunFrame(*spRace));
    spRace->PostUpdate();
    spRace->Deactivate();
    // Deactivate empties the handler list itself, so the reference read earlier now shows 0.
    EXPECT_EQ(rkHandlers.GetCount(), 0);
    EXPECT_EQ(Manager()->GetActionCount(), 0);
    EXPECT_FALSE(DriverOf(pkSecond)->IsInputEnabled());
    // Going away it lets go of everything it bound.
    spRace->Activate();
    EXPECT_EQ(Manager()->GetActionCount(), 20);
    // Dropping the last reference to an active race handler removes all 20 actions. It also leaves
    // the fixture's pointer as the controller's only reference.
    spRace.Release();
    EXPECT_EQ(Manager()->GetActionCount(), 0);
    EXPECT_EQ(m_spController->GetRefCount(), 1);
}

}  // namespace

}  // namespace CAppPlayerVehicleActionHandlerTestFile
