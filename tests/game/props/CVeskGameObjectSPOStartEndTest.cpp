/*
 * Tests the start/end mover and the wait object. The mover drives a physics body toward an end
 * pose set in its [SPOStartEnd] section and back toward its start. The wait object hangs frozen
 * until its first event, then gets a single push. The fixture registers both types, and Mover
 * builds a floor cube "gate" at height 20 with the given settings. Body, Heading and X read the
 * body's pose, while the tests advance time with Frames and check GetCurrentEnd and the pose
 * around the reset time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/physics/CPhysicalObject.h"
#include "game/props/CVeskGameObjectSPOSimWait.h"
#include "game/props/CVeskGameObjectSPOStartEnd.h"
#include "platform/physkit/PkBody.h"
#include "tests/game/props/RaceObjectFixtures.h"

namespace {

class MoverTest : public RaceObjectsTest {
protected:
    void SetUp() override {
        RaceObjectsTest::SetUp();
        // The && stops at the first failed registration, so the second is not tried.
        ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectSPOStartEndType) &&
                    m_spLevel->RegisterObjectType(new CVeskGameObjectSPOSimWaitType));
    }
    CVeskGameObjectSPOStartEnd* Mover(const char* pcSettings) {
        return Create<CVeskGameObjectSPOStartEnd>(
            "SPOStartEnd", Cube("gate", (std::string("[General]\r\nType=SPOStartEnd\r\n[Physics]\r\ntype=floor\r\n"
                                                     "[SPOStartEnd]\r\n") + pcSettings).c_str(),
                                SgPoint3(0, 0, 20)));
    }
    static PkBody* Body(CVeskGameObjectWithPhysics* pkObject) {
        return pkObject->GetPhysics().GetPhysicalObject()->GetKitObject();
    }
    // Degrees the body's x axis is turned about the vertical.
    static float Heading(CVeskGameObjectWithPhysics* pkObject) {
        // The body's x axis is turned by the pose rotation; e.g. (0, 1, 0) gives atan2(1, 0) =
        // pi/2, times 57.29578 degrees per radian, 90.
        const PkVec3 kX = Body(pkObject)->GetPose().rotation * PkVec3(1, 0, 0);
        return std::atan2(kX.y, kX.x) * 57.29578f;
    }
    static float X(CVeskGameObjectWithPhysics* pkObject) {
        return pkObject->GetPhysics().GetPhysicalObject()->GetPosition().x;
    }
};

}  // namespace

TEST_F(MoverTest, ARotatingMoverTurnsOnAPlainEventAndTurnsBackAfterItsResetTime) {
    // A 90 degree turn about z that returns 5 seconds after a plain event.
    auto* pkGate = Mover("type=rotate\r\nzval=90\r\nresettime=5\r\nforce=4\r\nangulardamp=10\r\n");
    ASSERT_NE(pkGate, nullptr);
    EXPECT_EQ(pkGate->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    Frames(30);
    EXPECT_NEAR(Heading(pkGate), 0.0f, 0.5f);
    EXPECT_NEAR(Body(pkGate)->GetPose().position.z, 2.0f, 0.01f);
    // The event time, so the reset time can be measured from it.
    const float fEvent = m_fTime;
    // "Collide" is no command word, so it is a plain event: move to the end, then back after
    // resettime.
    pkGate->PostEvent(0, "Collide");
    Frames(90);
    EXPECT_EQ(pkGate->GetCurrentEnd(), CVeskGameObjectSPOStartEnd::END_END);
    EXPECT_NEAR(Heading(pkGate), 90.0f, 1.0f);
    // Turned about its own place, and held there against gravity.
    EXPECT_NEAR(Body(pkGate)->GetPose().position.z, 2.0f, 0.01f);
    while (m_fTime < fEvent + 4.9f) Frames(1);
    EXPECT_EQ(pkGate->GetCurrentEnd(), CVeskGameObjectSPOStartEnd::END_END);
    Frames(90);
    EXPECT_EQ(pkGate->GetCurrentEnd(), CVeskGameObjectSPOStartEnd::END_START);
    EXPECT_NEAR(Heading(pkGate), 0.0f, 1.0f);
}

TEST_F(MoverTest, MoveToEndAndMoveToStartAreObeyedForGood) {
    // A 10 unit move along x with a short reset time.
    auto* pkGate = Mover("xval=10\r\nresettime=1\r\nforce=4\r\n");
    // Unlike a plain event, MOVETOEND is not undone once the reset time has passed.
    pkGate->PostEvent(0, "MOVETOEND");
    Frames(150);
    EXPECT_EQ(pkGate->GetCurrentEnd(), CVeskGameObjectSPOStartEnd::END_END);
    EXPECT_NEAR(X(pkGate), 10.0f, 0.1f);
    pkGate->PostEvent(0, "MOVETOSTART");
    Frames(150);
    EXPECT_NEAR(X(pkGate), 0.0f, 0.1f);
    // Words differing in case are plain events, which come back after the reset time.
    pkGate->PostEvent(0, "movetoend");
    Frames(15);
    EXPECT_EQ(pkGate->GetCurrentEnd(), CVeskGameObjectSPOStartEnd::END_END);
    Frames(30);
    EXPECT_EQ(pkGate->GetCurrentEnd(), CVeskGameObjectSPOStartEnd::END_START);
}

TEST_F(MoverTest, ARespawningMoverIsPutBackAtItsStartAtOnce) {
    // respawn=1 changes how a return to the start is done.
    auto* pkGate = Mover("xval=10\r\nrespawn=1\r\nforce=4\r\n");
    pkGate->PostEvent(0, "MOVETOEND");
    Frames(60);
    EXPECT_GT(X(pkGate), 5.0f);
    pkGate->PostEvent(0, "MOVETOSTART");
    // One frame is enough: the body is placed at its start instead of being driven there.
    Frames(1);
    EXPECT_NEAR(X(pkGate), 0.0f, 0.1f);
}

TEST_F(MoverTest, AWaitingObjectHangsUntilItsFirstEventAndIsPushedOnlyOnce) {
    // Placed high at z 50 with no push force, so only release can make it move.
    auto* pkRock = Create<CVeskGameObjectSPOSimWait>(
        "SPOSimWait", Cube("rock", "[General]\r\nType=SPOSimWait\r\n[Physics]\r\n[SPOSimWait]\r\nforce=0\r\n", SgPoint3(0, 0, 50)));
    ASSERT_NE(pkRock, nullptr);
    Frames(30);
    EXPECT_FLOAT_EQ(pkRock->GetNode()->GetTranslate().z, 50.0f);
    // Until its event the body is frozen, not merely at rest.
    EXPECT_EQ(Body(pkRock)->GetMovementState(), PkMovementState::Frozen);
    pkRock->PostEvent(0, "Go");
    // Released by the event call itself, before any frame runs.
    EXPECT_TRUE(pkRock->IsReleased());
    Frames(10);
    const PkVec3 kFalling = Body(pkRock)->GetVelocity();
    EXPECT_LT(kFalling.z, 0.0f);
    // With force 0 and no direction, only gravity acts, so there is no sideways speed.
    EXPECT_EQ(kFalling.x, 0.0f);
    EXPECT_LT(pkRock->GetNode()->GetTranslate().z, 50.0f);
}

TEST_F(MoverTest, ThePushOfAWaitingObjectGoesAlongItsDirectionOnce) {
    // A 20 unit push along x on a body of mass 1.
    auto* pkCrate = Create<CVeskGameObjectSPOSimWait>(
        "SPOSimWait", Cube("crate", "[General]\r\nType=SPOSimWait\r\n[Physics]\r\nmass=1\r\n[SPOSimWait]\r\nforce=20\r\nxdir=1\r\n",
                           SgPoint3(0, 0, 50)));
    pkCrate->PostEvent(0, "Go");
    Frames(1);
    const float fSpeed = Body(pkCrate)->GetVelocity().x;
    EXPECT_GT(fSpeed, 0.0f);
    // A second event gives no second push.
    pkCrate->PostEvent(0, "Go");
    Frames(1);
    // Only damping slows it.
    EXPECT_NEAR(Body(pkCrate)->GetVelocity().x, fSpeed, 0.01f);
}

// The expected bounds fit force - delta/2 plus a whole number below the delta's integer part,
// floored at 0. For example, 10 - 2.25 + 0..3 gives 7.75..10.75, and 1 - 3 + 0..5 gives -2..3,
// floored to 0..3.
TEST(SPOSimWait, TheStrengthDrawsFromTheWholeForceDeltaAroundTheForce) {
    struct Case {
        float fForce;
        float fDelta;
        float fLow;
        float fHigh;
    };
    for (const Case& kCase : {Case{10, 0, 10, 10}, Case{10, 4.5f, 7.75f, 10.75f}, Case{1, 0.5f, 0.75f, 0.75f},
                              Case{1, 6, 0, 3}}) {
        // Built without a node, with the fields set directly, to sample DrawStrength alone.
        CVeskGameObjectSPOSimWait kObject("rock", nullptr);
        kObject.m_fForce = kCase.fForce;
        kObject.m_fForceDelta = kCase.fDelta;
        float fMin = 1e9f;
        float fMax = -1e9f;
        // 200 draws make reaching both ends of each small range all but certain.
        for (int i = 0; i < 200; ++i) {
            const float fStrength = kObject.DrawStrength();
            fMin = std::min(fMin, fStrength);
            fMax = std::max(fMax, fStrength);
        }
        EXPECT_FLOAT_EQ(fMin, kCase.fLow) << kCase.fForce << " " << kCase.fDelta;
        EXPECT_FLOAT_EQ(fMax, kCase.fHigh) << kCase.fForce << " " << kCase.fDelta;
    }
}
