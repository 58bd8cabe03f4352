/*
 * Tests trigger objects reacting to a physics body entering their phantom volume. The generic
 * trigger sends its CustomValue as an event to named targets, respawn triggers mark a car's
 * respawn, and surface triggers set a car's water or dust flag. The environmental sound trigger
 * sets a car's reverb type. The fixture registers the four types, Target makes logging objects
 * typed Target, and Events filters their event lines from the shared log. BodyOf gives the car's
 * physical object, which is what OnPhantomEnter receives. Targets bind in CallOnLevelCreated, so
 * tests call it after all objects exist.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/physics/CPhysicalObject.h"
#include "game/props/CAppTriggerInformant.h"
#include "game/props/CEnvironmentalSoundTrigger.h"
#include "game/props/CVGOTriggerVehicleRespawn.h"
#include "game/props/CVGOTriggerVehicleSurface.h"
#include "game/props/CVeskGameObjectTrigger.h"
#include "game/props/CVeskGameObjectTriggerType.h"
#include "tests/game/props/RaceObjectFixtures.h"

namespace {

class TriggerTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectTriggerType) &&
                    m_spLevel->RegisterObjectType(new CVGOTriggerVehicleRespawnType) &&
                    m_spLevel->RegisterObjectType(new CVGOTriggerVehicleSurfaceType) &&
                    m_spLevel->RegisterObjectType(new CEnvironmentalSoundTriggerType));
    }
    CVeskGameObject* Target(const char* pcName) { return Create("Target", MakeNode(pcName, "[General]\r\nType=Target\r\n")); }
    // The events the targets logged.
    TestLog Events() const {
        TestLog kEvents;
        // Keeps only the event lines, dropping create and other log lines.
        std::copy_if(m_kLog.begin(), m_kLog.end(), std::back_inserter(kEvents),
                     [](const std::string& kLine) { return kLine.find(":event ") != std::string::npos; });
        return kEvents;
    }
    static CPhysicalObject* BodyOf(CVehicle* pkCar) { return pkCar->GetPhysics()->GetPhysicalObject(); }
};

// "door" is listed twice, "Lamp" differs in case from the target made below, and "nowhere" names a
// carried object.
constexpr const char* kGate =
    "[General]\r\nType=Trigger\r\n[Physics]\r\nfeed=box\r\n[Trigger]\r\nCustomValue=Open\r\n"
    "[TriggerTargets]\r\nfirst=door\r\nsecond=door\r\nthird=Lamp\r\nfourth=nowhere\r\n";

}  // namespace

TEST_F(TriggerTest, EachNameBindsTheFirstObjectOfExactlyThatNameOnce) {
    CVeskGameObject* pkDoor = Target("door");
    // Lower case, so the "Lamp" entry must not bind it.
    Target("lamp");
    // A carried object is never a target.
    CVeskGameObject* pkCarried = Target("nowhere");
    // Being carried by the door excludes this object from binding.
    pkCarried->SetUpdateParent(pkDoor);
    auto* pkGate = Create<CVeskGameObjectTrigger>("Trigger", Cube("gate", kGate, SgPoint3(0, 0, 20), 3.0f));
    ASSERT_NE(pkGate, nullptr);
    EXPECT_STREQ(pkGate->GetCustomValue().GetText(), "Open");
    // The trigger volume is never drawn.
    EXPECT_EQ(pkGate->GetVizMode(), CVeskGameObject::VIZ_NONE);
    m_spLevel->CallOnLevelCreated();
    // Only the door binds: "Lamp" misses by case, and "nowhere" is carried.
    ASSERT_EQ(pkGate->GetTargets().GetCount(), 1);
    EXPECT_EQ(pkGate->GetTargets()[0].Get(), pkDoor);
    // The duplicate "door" appears once, and the order of first appearance is kept.
    ASSERT_EQ(pkGate->GetTargetNames().GetCount(), 3);
    EXPECT_STREQ(pkGate->GetTargetNames()[0].GetText(), "door");
    EXPECT_STREQ(pkGate->GetTargetNames()[1].GetText(), "Lamp");
    EXPECT_STREQ(pkGate->GetTargetNames()[2].GetText(), "nowhere");
}

TEST_F(TriggerTest, OnlyThePlayersCarFiresAPropsTriggerAndItsBodyIsTheEventValue) {
    CVeskGameObject* pkDoor = Target("door");
    auto* pkGate = Create<CVeskGameObjectTrigger>(
        "Trigger", Cube("gate", "[General]\r\nType=Trigger\r\n[Physics]\r\nfeed=box\r\n[Trigger]\r\nCustomValue=Open\r\n"
                                "[TriggerTargets]\r\nx=door\r\ny=player\r\n",
                        SgPoint3(0, 0, 20), 3.0f));
    // The AI car is made over the gate, and the player's car 50 units to the side.
    CVehicle* pkAI = Car("ai", SgPoint3(0, 0, 40), false);
    CVehicle* pkPlayer = Car("player", SgPoint3(50, 0, 40), true);
    m_spLevel->CallOnLevelCreated();
    // Without an informant nothing fires.
    pkGate->OnPhantomEnter(BodyOf(pkPlayer), nullptr);
    EXPECT_TRUE(Events().empty());
    pkGate->SetInformant(new CAppTriggerInformant);
    // With an informant, the AI car alone over the gate still fires nothing.
    Frames(60);
    EXPECT_TRUE(Events().empty());
    // Only now is the player's car over the gate.
    Place(pkPlayer, SgPoint3(0, 0, 40));
    Frames(60);
    // The player's car itself is a target by its node's name, but is never told of its own entry.
    EXPECT_EQ(Events(), (TestLog{"door:event Open"}));
    // The event value is the entering body's pointer.
    EXPECT_EQ(static_cast<TestGameObject*>(pkDoor)->m_iLastEventValue, reinterpret_cast<intptr_t>(BodyOf(pkPlayer)));
    (void)pkAI;
}

TEST_F(TriggerTest, ARespawnTriggerPassesItsWaypointOrLetsTheCarChoose) {
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 40), true);
    auto* pkPlain = Create<CVGOTriggerVehicleRespawn>(
        "TriggerVehicleRespawn", Cube("plain", "[General]\r\nType=TriggerVehicleRespawn\r\n", SgPoint3(0, 0, 0)));
    auto* pkBack = Create<CVGOTriggerVehicleRespawn>(
        "TriggerVehicleRespawn",
        Cube("back", "[General]\r\nType=TriggerVehicleRespawn\r\n[Optional]\r\nRespawnAtWayPoint=17\r\nDirection=backward\r\n",
             SgPoint3(0, 0, 0)));
    ASSERT_TRUE(pkPlain && pkBack);
    EXPECT_FALSE(pkCar->IsRespawnPending());
    // This trigger names waypoint 17 and the backward direction.
    pkBack->OnPhantomEnter(BodyOf(pkCar), nullptr);
    // The car respawns at its next update.
    EXPECT_TRUE(pkCar->IsRespawnPending());
    // The car respawns at its next update.
    EXPECT_EQ(pkCar->GetRespawnWaypoint(), 17);
    EXPECT_FALSE(pkCar->GetRespawnForward());
    // With no waypoint, -1 and forward are stored, leaving the choice to the car.
    pkPlain->OnPhantomEnter(BodyOf(pkCar), nullptr);
    EXPECT_EQ(pkCar->GetRespawnWaypoint(), -1);
    EXPECT_TRUE(pkCar->GetRespawnForward());
    // Leaving changes nothing, and other objects are ignored.
    pkBack->OnPhantomLeave(BodyOf(pkCar), nullptr);
    // A body that is no car's is ignored, so the earlier values stay.
    pkBack->OnPhantomEnter(pkPlain->GetPhysics().GetPhysicalObject(), nullptr);
    EXPECT_EQ(pkCar->GetRespawnWaypoint(), -1);
}

TEST_F(TriggerTest, ASurfaceTriggerSetsTheWaterOrDustFlagWhileTheCarIsInside) {
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 40), false);
    struct Case {
        const char* pcType;
        bool bWater;
        bool bDust;
    };
    // Matching ignores case ("DUST"), an unknown type sets neither flag, and no [Surface] section
    // at all means dust.
    for (const Case& kCase : {Case{"water", true, false}, Case{"DUST", false, true}, Case{"Mud", false, false},
                              Case{nullptr, false, true}}) {
        std::string kIni = "[General]\r\nType=TriggerVehicleSurface\r\n";
        if (kCase.pcType) kIni += std::string("[Surface]\r\nType=") + kCase.pcType + "\r\n";
        auto* pkPool = Create<CVGOTriggerVehicleSurface>("TriggerVehicleSurface", Cube("pool", kIni.c_str(), SgPoint3(0, 0, 0)));
        ASSERT_NE(pkPool, nullptr);
        pkPool->OnPhantomEnter(BodyOf(pkCar), nullptr);
        EXPECT_EQ(pkCar->IsInWater(), kCase.bWater) << (kCase.pcType ? kCase.pcType : "none");
        EXPECT_EQ(pkCar->IsOnDust(), kCase.bDust) << (kCase.pcType ? kCase.pcType : "none");
        // Leaving clears whichever flag entry set.
        pkPool->OnPhantomLeave(BodyOf(pkCar), nullptr);
        EXPECT_FALSE(pkCar->IsInWater() || pkCar->IsOnDust());
    }
}

TEST_F(TriggerTest, AnEnvironmentalSoundTriggerIsAnUndrawnPhantomThatSetsTheReverbType) {
    CVehicle* pkCar = Car("car", SgPoint3(0, 0, 40), false);
    // Graphics are asked to stay, yet the object is checked to hold no node.
    SgPointer<SgNode> spHall = Cube("hall", "[General]\r\nType=EnvironmentalSoundTrigger\r\n[Physics]\r\nRemoveGraphics=0\r\n"
                                            "[Properties]\r\nReverbType=5\r\n", SgPoint3(0, 0, 0));
    auto* pkHall = Create<CEnvironmentalSoundTrigger>("EnvironmentalSoundTrigger", spHall);
    ASSERT_NE(pkHall, nullptr);
    EXPECT_EQ(pkHall->GetNode(), nullptr);
    EXPECT_NE(pkHall->GetListener(), nullptr);
    EXPECT_EQ(pkHall->m_iReverbType, 5);
    pkHall->OnPhantomEnter(BodyOf(pkCar), nullptr);
    // Leaving does not undo the reverb type the entry set.
    pkHall->OnPhantomLeave(BodyOf(pkCar), nullptr);
    EXPECT_EQ(pkCar->m_iReverbType, 5);
}
