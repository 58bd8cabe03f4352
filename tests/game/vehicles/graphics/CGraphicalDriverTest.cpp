// The driver figure: its clips from the application INI, the turn round while reversing on the
// brake pedal and back, the pose within a clip following the steering, re-posing only after a
// real change, and the body and steering wheel taken out of the car model.
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/graphics/CGraphicalDriver.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace CGraphicalDriverTestFile {

namespace {

// Here the recorder sits on the body node, so every time the skeleton is posed can be read back.
class TimeRecorder : public SgTimeController {
public:
    void Update(float fTime) override { m_kTimes.push_back(fTime); }
    bool IsTargetTypeValid() const override { return true; }
    std::vector<float> m_kTimes;
};

// A car whose speed and gear the test sets.
class ScriptedCar : public CVehicle {
public:
    ScriptedCar() : CVehicle("car", nullptr) {}
    // The car's speed, gear and raw pedal and steering inputs are set directly, so each frame of
    // the driver sees exactly these values.
    void Drive(float fSpeed, int iGear, float fThrottle, float fBrake, float fSteering) {
        m_fSpeed = fSpeed;
        m_iCurrentGear = iGear;
        m_kRawInputs.m_fThrottle = fThrottle;
        m_kRawInputs.m_fBrake = fBrake;
        m_kRawInputs.m_fSteering = fSteering;
    }
};

// Every driver update below advances by 0.05 s.
constexpr float kFrame = 0.05f;

class GraphicalDriverTest : public GameIniDiskTest {
protected:
    void SetUp() override {
        GameIniDiskTest::SetUp();
        m_spModel->SetName("Car");
        SgPointer<SgNode> spSeat = Named("Seat");
        // The seat stands at 0, 2, 1 in the model, and the model at 100, 0, 0; later checks expect
        // the body and wheel to keep these world positions once they leave the model.
        spSeat->SetTranslate(SgPoint3(0, 2, 1));
        SgPointer<SgNode> spBody = Named("Bip01");
        m_pkPoser = new TimeRecorder;
        m_pkPoser->SetTarget(spBody);
        SgPointer<SgNode> spDriver = Named("driver");
        // The figure starts culled, so a check can show that rendering brings it back.
        spDriver->SetAppCulled(true);
        spBody->AttachChild(spDriver);
        spSeat->AttachChild(spBody);
        spSeat->AttachChild(Named("Steer"));
        m_spModel->AttachChild(spSeat);
        m_spModel->SetTranslate(SgPoint3(100, 0, 0));
        // World transforms are worked out before the driver takes the nodes out.
        m_spModel->Update(0.0f);
    }
    void TearDown() override {
        m_spDriver = nullptr;
        delete m_pkCar;
        GameIniDiskTest::TearDown();
    }
    static SgPointer<SgNode> Named(const char* pcName) {
        SgPointer<SgNode> spNode = new SgNode;
        spNode->SetName(pcName);
        return spNode;
    }
    CGraphicalDriver& Driver() {
        // The driver is made on first use, so a test can write INI files and restart before it
        // reads its clips.
        if (!m_spDriver.Get()) m_spDriver = new CGraphicalDriver(m_spModel, "Bip01", "Steer");
        return *m_spDriver.Get();
    }
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) Driver().Update(kFrame, m_pkCar);
    }

    SgPointer<SgNode> m_spModel = new SgNode;
    TimeRecorder* m_pkPoser = nullptr;
    ScriptedCar* m_pkCar = new ScriptedCar;
    CVeskRCPtr<CGraphicalDriver> m_spDriver;
};

}  // namespace

TEST_F(GraphicalDriverTest, TheClipsComeFromTheApplicationIniWhichGainsTheMissingKeys) {
    Put(game + "/Pelvor.ini", "[GlobalAnimatedDriver]\r\nTURN_BACKWARD=60, 90, 1.0\r\n");
    Restart();
    ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    const CGraphicalDriver& kDriver = Driver();
    EXPECT_FLOAT_EQ(kDriver.GetClip(CGraphicalDriver::CLIP_LOOK_FORWARD).m_fEnd, 1.0f);
    EXPECT_FLOAT_EQ(kDriver.GetClip(CGraphicalDriver::CLIP_LOOK_BACKWARD).m_fStart, 31.0f / 30.0f);
    // LOOK_BACKWARD runs 31 to 60, 29 frames or 29/30 s, played in 0.5 s: speed (29/30) / 0.5 =
    // 29/15, so the third number is the clip's duration in seconds.
    EXPECT_FLOAT_EQ(kDriver.GetClip(CGraphicalDriver::CLIP_LOOK_BACKWARD).m_fSpeed, 29.0f / 15.0f);
    EXPECT_FLOAT_EQ(kDriver.GetClip(CGraphicalDriver::CLIP_TURN_BACKWARD).m_fStart, 2.0f);
    EXPECT_FLOAT_EQ(kDriver.GetClip(CGraphicalDriver::CLIP_TURN_BACKWARD).m_fEnd, 3.0f);
    // The given TURN_BACKWARD runs 60 to 90 frames, 2 s to 3 s, in 1.0 s, so its speed is 1.
    EXPECT_FLOAT_EQ(kDriver.GetClip(CGraphicalDriver::CLIP_TURN_BACKWARD).m_fSpeed, 1.0f);
    const CVeskIniSection* pkSection = CVeskGameObjectsState::GetApplicationIni()->FindSection("GlobalAnimatedDriver");
    ASSERT_NE(pkSection, nullptr);
    // Each missing key is written back with six decimals; the key that was given keeps its own
    // text.
    EXPECT_STREQ(pkSection->GetString("LOOK_FORWARD", "").GetText(), "0, 30, 0.500000");
    EXPECT_STREQ(pkSection->GetString("LOOK_BACKWARD", "").GetText(), "31, 60, 0.500000");
    EXPECT_STREQ(pkSection->GetString("TURN_BACKWARD", "").GetText(), "60, 90, 1.0");
}

TEST_F(GraphicalDriverTest, ReversingOnTheBrakePedalTurnsTheDriverRoundAndBack) {
    const float fTurnStart = 61.0f / 30.0f;
    const float fTurnEnd = 75.0f / 30.0f;
    Frames(1);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_FORWARD);
    // Reverse: the gear assist has put the brake pedal on the throttle input.
    m_pkCar->Drive(-0.3f, 0, 1.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_TURNING);
    EXPECT_FLOAT_EQ(Driver().GetTime(), fTurnStart);
    // The turn takes 0.5 s.
    Frames(9);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_TURNING);
    // The turn's 14 frames (14/30 s) take 0.5 s, a speed of 14/15; nine frames of 0.05 s advance
    // 0.45 × 14/15 = 0.42 s of clip.
    EXPECT_NEAR(Driver().GetTime(), fTurnStart + 9 * kFrame * (14.0f / 15.0f), 1e-4f);
    // After 0.55 s the 0.5 s turn is over and the backward state takes over.
    Frames(2);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_BACKWARD);
    // Held in the middle of the backward clip while the steering is straight.
    EXPECT_NEAR(Driver().GetTime(), 31.0f / 30.0f + 0.5f * 29.0f / 30.0f, 1e-5f);
    Frames(5);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_BACKWARD);
    // Standing and pressing nothing: the previous state stays.
    m_pkCar->Drive(-0.1f, 0, 0.0f, 0.0f, 0.0f);
    Frames(3);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_BACKWARD);
    // Forward again: the turn runs back from its end.
    m_pkCar->Drive(0.5f, 2, 1.0f, 0.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_TURNING);
    // Going back the other way, the turn starts from its end, 75/30 s.
    EXPECT_FLOAT_EQ(Driver().GetTime(), fTurnEnd);
    Frames(11);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_FORWARD);
    // 0.5 s is the middle of the forward clip, 0 to 1 s, which is the pose for straight steering.
    EXPECT_NEAR(Driver().GetTime(), 0.5f, 1e-5f);
}

TEST_F(GraphicalDriverTest, ThrottleWhileReversingKeepsTheDriverLookingForward) {
    // Brake and throttle pedals both down (in reverse the throttle input holds the brake pedal).
    m_pkCar->Drive(-0.3f, 0, 1.0f, 1.0f, 0.0f);
    Frames(3);
    // With both pedals down the driver never starts to turn.
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_FORWARD);
    // Rolling back in a forward gear on the brake: the brake input is the brake pedal.
    m_pkCar->Drive(-0.3f, 2, 0.0f, 1.0f, 0.0f);
    Frames(1);
    EXPECT_EQ(Driver().GetState(), CGraphicalDriver::STATE_TURNING);
}

TEST_F(GraphicalDriverTest, FullLeftShowsTheLastFrameOfTheClipAndFullRightTheFirst) {
    struct Case {
        float fSteering;
        float fTime;
    };
    // The pose is 0.5 - 0.5 × steering within the 0 to 1 s clip: -1 gives 1, 1 gives 0 and -0.5
    // gives 0.75.
    for (const Case& k : {Case{-1.0f, 1.0f}, Case{1.0f, 0.0f}, Case{0.0f, 0.5f}, Case{-0.5f, 0.75f}}) {
        m_pkCar->Drive(1.0f, 2, 1.0f, 0.0f, k.fSteering);
        Frames(1);
        EXPECT_FLOAT_EQ(Driver().GetTime(), k.fTime) << k.fSteering;
    }
}

TEST_F(GraphicalDriverTest, TheSkeletonIsPosedAgainOnlyAfterMoreThanAFiftiethOfASecond) {
    m_pkPoser->m_kTimes.clear();
    Frames(1);
    ASSERT_EQ(m_pkPoser->m_kTimes.size(), 1u);
    EXPECT_FLOAT_EQ(m_pkPoser->m_kTimes[0], 0.5f);
    // 0.03 of steering moves the pose by 0.015 s of clip: not enough.
    m_pkCar->Drive(1.0f, 2, 1.0f, 0.0f, -0.03f);
    Frames(1);
    EXPECT_EQ(m_pkPoser->m_kTimes.size(), 1u);
    m_pkCar->Drive(1.0f, 2, 1.0f, 0.0f, -0.05f);
    Frames(1);
    // -0.05 moves the pose to 0.525, 0.025 from the last posed 0.5 and beyond 0.02, so the
    // skeleton is posed again; the comparison is with the last pose, not with the previous frame.
    ASSERT_EQ(m_pkPoser->m_kTimes.size(), 2u);
    EXPECT_FLOAT_EQ(m_pkPoser->m_kTimes[1], 0.525f);
}

TEST_F(GraphicalDriverTest, TheBodyAndSteeringWheelLeaveTheModelAndAreDrawnWhereTheyWere) {
    SgNode* pkSeat = SgDynamicCast<SgNode>(m_spModel->GetObjectByName("Seat"));
    EXPECT_FALSE(Driver().IsBound());
    Frames(1);
    // The body and wheel are taken out on the first update, not when the driver is made.
    ASSERT_TRUE(Driver().IsBound());
    EXPECT_EQ(pkSeat->GetChildCount(), 0u);
    // The body and the steering wheel are no longer in the model, so looking them up by name finds
    // nothing.
    EXPECT_EQ(m_spModel->GetObjectByName("Bip01"), nullptr);
    EXPECT_EQ(m_spModel->GetObjectByName("Steer"), nullptr);
    ASSERT_NE(Driver().GetBody(), nullptr);
    // Each of the two is now held by a holder node of the driver's.
    EXPECT_EQ(Driver().GetBody()->GetParent(), Driver().GetBodyHolder());
    EXPECT_EQ(Driver().GetSteer()->GetParent(), Driver().GetSteerHolder());
    ASSERT_NE(Driver().GetDriverObject(), nullptr);
    EXPECT_STREQ(Driver().GetDriverObject()->GetName(), "driver");
    // Binding happens once.
    Frames(2);
    // Later updates leave the body under the same holder.
    EXPECT_EQ(Driver().GetBody()->GetParent(), Driver().GetBodyHolder());

    // Rendering clears the figure's culling and places the holders where the nodes were: x 100
    // from the model, y 2 and z 1 from the seat.
    Driver().Render(kFrame, m_pkCar, nullptr, true);
    EXPECT_FALSE(Driver().GetDriverObject()->GetAppCulled());
    EXPECT_FLOAT_EQ(Driver().GetBody()->GetWorldTranslate().x, 100.0f);
    EXPECT_FLOAT_EQ(Driver().GetBody()->GetWorldTranslate().y, 2.0f);
    EXPECT_FLOAT_EQ(Driver().GetSteerHolder()->GetWorldTranslate().z, 1.0f);
}

}  // namespace CGraphicalDriverTestFile
