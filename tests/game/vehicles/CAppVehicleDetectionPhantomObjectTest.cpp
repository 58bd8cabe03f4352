// The track's detection phantoms: id and function from the play mode's section, graphics always
// removed, reports to race cars only, and on the kit a car driving a lap through them.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/physics/CPhysicalObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/CAppVehicleDetectionPhantomObjectType.h"
#include "platform/physkit/PkBody.h"
#include "tests/game/props/RaceObjectFixtures.h"

namespace {

// Race cars with a physics part from the node's text.
class TestRaceCarType : public CRaceGameObjectEntityType {
public:
    TestRaceCarType() : CRaceGameObjectEntityType("TestRaceCar") {}
    CVeskGameObject* NewInstance(const VeskString& kName) override { return new CAppPlayerVehicle(kName, this); }
};

class DetectionPhantomTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        m_pkType = new CAppVehicleDetectionPhantomObjectType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType) && m_spLevel->RegisterObjectType(new TestRaceCarType));
    }
    // A phantom box (half size 20) from a node with the text after [General] and [Physics]; the
    // parsed text the type wrote into is kept in m_spIni.
    CAppVehicleDetectionPhantomObject* Phantom(const char* pcName, const std::string& kIni, const SgPoint3& kAt,
                                               const char* pcPhysics = "") {
        const std::string kText = std::string("[General]\r\nType=VehicleDetectionPhantomObject\r\n[Physics]\r\nfeed=box\r\n") +
                                  pcPhysics + kIni;
        SgPointer<SgNode> spNode = Cube(pcName, kText.c_str(), kAt, 20.0f);
        m_spRoot->AttachChild(spNode);
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        return dynamic_cast<CAppVehicleDetectionPhantomObject*>(
            MadeByType(*m_spLevel, CAppVehicleDetectionPhantomObjectType::TYPE_NAME, spNode, &m_spIni));
    }
    CAppPlayerVehicle* RaceCar(const char* pcName, const SgPoint3& kAt) {
        return Create<CAppPlayerVehicle>(
            "TestRaceCar", Cube(pcName, "[General]\r\nType=TestRaceCar\r\n[Physics]\r\nfeed=ball\r\n", kAt, 0.5f));
    }
    static CPhysicalObject* BodyOf(CVehicle* pkCar) { return pkCar->GetPhysics()->GetPhysicalObject(); }

    CAppVehicleDetectionPhantomObjectType* m_pkType = nullptr;
    CVeskRCPtr<CVeskIniFile> m_spIni;
};

}  // namespace

TEST(AppVehicleDetectionPhantomType, TheModeSectionIsNamedAfterTheRaceKind) {
    const char* apcNames[] = {"singlerace", "TimeTrial", "duel", "copvsracer", "", ""};
    const int aiKinds[] = {0, 1, 2, 3, 4, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(CAppVehicleDetectionPhantomObjectType::ModeSectionName(aiKinds[i]), apcNames[i]) << aiKinds[i];
    CAppVehicleDetectionPhantomObjectType kType;
    EXPECT_STREQ(kType.GetModeSection().GetText(), "TimeTrial");
}

TEST_F(DetectionPhantomTest, TheModesSectionGivesIdAndFunctionAndTheGraphicsAlwaysGo) {
    m_pkType->SetModeSection(VeskString("duel"));
    // "RemoveGraphics" 0 in the node's own text does not keep the geometry.
    CAppVehicleDetectionPhantomObject* pkCheck =
        Phantom("check", "[duel]\r\nid=2\r\nfunction=CheckPoint\r\n[TimeTrial]\r\nid=7\r\nfunction=Start\r\n",
                SgPoint3(5, 6, 7), "RemoveGraphics=0\r\n");
    ASSERT_NE(pkCheck, nullptr);
    EXPECT_EQ(pkCheck->GetId(), 2);
    EXPECT_STREQ(pkCheck->GetFunction().GetText(), "CheckPoint");
    EXPECT_EQ(pkCheck->GetPhantomPosition(), SgPoint3(5, 6, 7));
    EXPECT_EQ(pkCheck->GetNode(), nullptr);
    EXPECT_NE(pkCheck->GetListener(), nullptr);
    EXPECT_STREQ(m_spIni->FindSection("Physics")->GetString("RemoveGraphics", "").GetText(), "1");

    // No section for the mode: id 0 and "None", both written into the text.
    CAppVehicleDetectionPhantomObject* pkPlain = Phantom("plain", "[TimeTrial]\r\nid=7\r\nfunction=Start\r\n", SgPoint3(0, 0, 0));
    ASSERT_NE(pkPlain, nullptr);
    EXPECT_EQ(pkPlain->GetId(), 0);
    EXPECT_STREQ(pkPlain->GetFunction().GetText(), "None");
    CVeskIniSection* pkSection = m_spIni->FindSection("duel");
    ASSERT_NE(pkSection, nullptr);
    EXPECT_STREQ(pkSection->GetString("id", "").GetText(), "0");
    EXPECT_STREQ(pkSection->GetString("function", "").GetText(), "None");

    ASSERT_EQ(m_pkType->GetPhantoms().GetCount(), 2);
    EXPECT_EQ(m_pkType->GetPhantoms()[0].Get(), pkCheck);
    EXPECT_EQ(m_pkType->GetPhantoms()[1].Get(), pkPlain);
}

TEST_F(DetectionPhantomTest, OnlyRaceCarsGetReportsAndNeverFromAPhantomWithoutFunction) {
    CAppVehicleDetectionPhantomObject* pkLine =
        Phantom("line", "[TimeTrial]\r\nid=4\r\nfunction=checkpoint\r\n", SgPoint3(0, 0, 0));
    CAppVehicleDetectionPhantomObject* pkNone = Phantom("none", "[TimeTrial]\r\nid=5\r\nfunction=NONE\r\n", SgPoint3(0, 0, 0));
    ASSERT_NE(pkLine, nullptr);
    ASSERT_NE(pkNone, nullptr);
    CAppPlayerVehicle* pkRacer = RaceCar("racer", SgPoint3(0, 0, 100));
    CVehicle* pkTraffic = Car("traffic", SgPoint3(0, 0, 200), false);
    ASSERT_NE(pkRacer, nullptr);
    ASSERT_NE(pkTraffic, nullptr);
    pkNone->OnPhantomEnter(BodyOf(pkRacer), nullptr);
    EXPECT_FALSE(pkRacer->HasPendingPhantomReport());
    pkLine->OnPhantomEnter(BodyOf(pkTraffic), nullptr);
    pkLine->OnPhantomEnter(nullptr, nullptr);
    pkLine->OnPhantomLeave(BodyOf(pkRacer), nullptr);
    EXPECT_FALSE(pkRacer->HasPendingPhantomReport());
    pkLine->OnPhantomEnter(BodyOf(pkRacer), nullptr);
    EXPECT_TRUE(pkRacer->HasPendingPhantomReport());
}

// On the kit: a car drives through the StartFinish line, the two checkpoints and the line again;
// it stops inside the first checkpoint for a while (one report) and completes one lap with its
// time.
TEST_F(DetectionPhantomTest, ACarDrivingThroughTheLineACheckpointAndTheLineAgainCompletesALap) {
    World()->SetGravity(0.0f, 0.0f, 0.0f);
    ASSERT_NE(Phantom("line", "[TimeTrial]\r\nid=0\r\nfunction=StartFinish\r\n", SgPoint3(0, 0, 0)), nullptr);
    ASSERT_NE(Phantom("check", "[TimeTrial]\r\nid=1\r\nfunction=CheckPoint\r\n", SgPoint3(200, 0, 0)), nullptr);
    ASSERT_NE(Phantom("second", "[TimeTrial]\r\nid=2\r\nfunction=CheckPoint\r\n", SgPoint3(400, 0, 0)), nullptr);
    CAppPlayerVehicle* pkCar = RaceCar("racer", SgPoint3(-60, 0, 0));
    ASSERT_NE(pkCar, nullptr);
    CAppPlayerVehicleInfo& kInfo = pkCar->GetPlayerInfo();
    kInfo.m_iTotalLaps = 2;
    PkBody* pkBody = BodyOf(pkCar)->GetKitObject();
    ASSERT_NE(pkBody, nullptr);
    auto Drive = [&](float fSpeed) { pkBody->SetVelocity(PkVec3{fSpeed, 0.0f, 0.0f}, PkVec3{0.0f, 0.0f, 0.0f}); };
    auto Until = [&](auto&& fnDone) {
        for (int i = 0; i < 600 && !fnDone(); ++i) Frames(1);
    };

    Drive(10.0f);
    Until([&] { return kInfo.m_iLapsCompleted == 0; });
    ASSERT_EQ(kInfo.m_iLapsCompleted, 0);
    const float fLapStart = kInfo.m_fLapStartTime;
    EXPECT_GT(fLapStart, 0.0f);
    EXPECT_EQ(kInfo.GetLapTimeCount(), 0);

    Until([&] { return kInfo.m_iLastCheckPoint == 1; });
    ASSERT_EQ(kInfo.m_iLastCheckPoint, 1);
    // Standing inside the checkpoint reports nothing more; the test marks the checkpoint passed
    // again to see that no second report comes.
    Drive(0.0f);
    kInfo.m_iLastCheckPoint = 99;
    Frames(20);
    EXPECT_EQ(kInfo.m_iLastCheckPoint, 99);
    kInfo.m_iLastCheckPoint = 1;

    // Through the second checkpoint, back in front of the line and over it again.
    Drive(10.0f);
    Until([&] { return kInfo.m_iLastCheckPoint == 2; });
    ASSERT_EQ(kInfo.m_iLastCheckPoint, 2);
    Frames(15);
    Place(pkCar, SgPoint3(-60, 0, 0));
    Drive(10.0f);
    Until([&] { return kInfo.m_iLapsCompleted == 1; });
    ASSERT_EQ(kInfo.m_iLapsCompleted, 1);
    ASSERT_EQ(kInfo.GetLapTimeCount(), 1);
    EXPECT_NEAR(kInfo.GetLapTime(0), kInfo.m_fLapStartTime - fLapStart, 1e-4f);
    EXPECT_GT(kInfo.GetLapTime(0), 2.0f);
    EXPECT_EQ(kInfo.m_iBestLap, 0);
    EXPECT_FALSE(kInfo.m_bFinished);
}
