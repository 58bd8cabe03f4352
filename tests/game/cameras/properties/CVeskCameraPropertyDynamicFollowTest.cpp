// The moving camera properties: the bases built from a forward direction and from a view
// direction, the camera riding inside its target and following it from outside, and a target
// that has left the level.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowInside.h"
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowOutside.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"
#include "tests/game/objects/GameObjectTestKinds.h"

namespace CVeskCameraPropertyDynamicFollowTestFile {

namespace {

// Shared tolerance for the float comparisons below; it allows for rounding in the rotation
// products and the normalisations.
constexpr float kTolerance = 1e-4f;

// Compares the three components separately. pcWhat is added to each failure message, so a failing
// table row or check can be identified.
void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, const char* pcWhat, float fTolerance = kTolerance) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << pcWhat;
}

// Copies one column of the matrix out as a point. The basis tests read a frame's axes from its
// columns.
SgPoint3 Col(const SgMatrix3& kMatrix, unsigned int uiColumn) {
    SgPoint3 kColumn;
    kMatrix.GetCol(uiColumn, kColumn);
    return kColumn;
}

// Each test gets a fresh level and a fresh camera. The targets it adds are held by the level.
class DynamicFollowTest : public ::testing::Test {
protected:
    // Releases the camera first and then drops the level reference, so both are let go before the
    // next test builds its own.
    void TearDown() override {
        m_spCamera.Release();
        m_spLevel = nullptr;
    }

    // A target of the level at the pose.
    CVeskGameObject* AddTarget(const SgMatrix3& kRotate, const SgPoint3& kTranslate) {
        // The world transform is updated right after the pose is set, so the properties read the
        // new pose and not the identity.
        SgPointer<SgNode> spNode = MakeNode("Car_1");
        spNode->SetRotate(kRotate);
        spNode->SetTranslate(kTranslate);
        spNode->Update(SgAVObject::NO_CONTROLLER_TIME);
        // The level takes the object through AddObject. The test keeps only the raw pointer and
        // passes it to SetTarget.
        auto* pkObject = new CVeskGameObject(VeskString("Car_1"), nullptr);
        pkObject->SetNode(spNode);
        m_spLevel->AddObject(pkObject);
        return pkObject;
    }
    SgCamera* Camera() const { return m_spCamera->GetCamera(); }

    CVeskRCPtr<CVeskGameLevel> m_spLevel = new CVeskGameLevel(false, nullptr);
    CVeskRCPtr<CVeskSgCamera> m_spCamera = new CVeskSgCamera(new SgCamera, false);
};

}  // namespace

// The expected columns are right, forward and up. Right is forward crossed with the reference up:
// for forward (1,0,0) and up (0,0,1) that gives (0,-1,0). A zero forward yields all-zero columns.
TEST(FollowOutsideBasis, TheHeadingBasisKeepsTheForwardAndLevelsTheRightAxis) {
    struct Row {
        const char* pcName;
        SgPoint3 kForward;
        SgPoint3 akColumns[3];
    };
    const Row akRows[] = {
        {"forward", SgPoint3(0, 1, 0), {SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1)}},
        {"right", SgPoint3(1, 0, 0), {SgPoint3(0, -1, 0), SgPoint3(1, 0, 0), SgPoint3(0, 0, 1)}},
        // Straight up: the reference up is (-1, 0, 0).
        {"up", SgPoint3(0, 0, 1), {SgPoint3(0, -1, 0), SgPoint3(0, 0, 1), SgPoint3(-1, 0, 0)}},
        {"down", SgPoint3(0, 0, -1), {SgPoint3(0, -1, 0), SgPoint3(0, 0, -1), SgPoint3(1, 0, 0)}},
        {"zero", SgPoint3(0, 0, 0), {SgPoint3(0, 0, 0), SgPoint3(0, 0, 0), SgPoint3(0, 0, 0)}},
    };
    // Checks every row column by column, and the row name marks which case failed.
    for (const Row& kRow : akRows) {
        const SgMatrix3 kBasis = CVeskCameraPropertyDynamicFollowOutside::BasisFromForward(kRow.kForward);
        for (unsigned int i = 0; i < 3; ++i) ExpectPoint(Col(kBasis, i), kRow.akColumns[i], kRow.pcName);
    }
    // Any slanted forward gives a right-handed rotation with a level first axis.
    const SgPoint3 kSlanted = SgPoint3(0.3f, -0.5f, 0.4f) / SgPoint3(0.3f, -0.5f, 0.4f).Length();
    // For a unit forward that is neither level nor vertical, the basis is checked by its
    // properties rather than by fixed numbers.
    const SgMatrix3 kBasis = CVeskCameraPropertyDynamicFollowOutside::BasisFromForward(kSlanted);
    EXPECT_NEAR(Col(kBasis, 0).z, 0.0f, kTolerance);
    // If column 0 crossed with column 1 equals column 2, the frame is right-handed.
    ExpectPoint(Col(kBasis, 0).Cross(Col(kBasis, 1)), Col(kBasis, 2), "handedness");
    EXPECT_NEAR(Col(kBasis, 2).Length(), 1.0f, kTolerance);
}

// The direction (0,5,0) has length 5, so column 0 coming out as (0,1,0) shows that the direction
// is normalised.
TEST(FollowOutsideBasis, TheCameraBasisLooksAlongItsFirstAxisWithTheSecondUp) {
    SgMatrix3 kBasis = CVeskCameraPropertyDynamicFollowOutside::CameraBasisFromDirection(SgPoint3(0, 5, 0));
    ExpectPoint(Col(kBasis, 0), SgPoint3(0, 1, 0), "direction");
    ExpectPoint(Col(kBasis, 1), SgPoint3(0, 0, 1), "up");
    ExpectPoint(Col(kBasis, 2), SgPoint3(1, 0, 0), "right");
    // Looking straight down leaves no right or up to find: zero columns, no NaN.
    kBasis = CVeskCameraPropertyDynamicFollowOutside::CameraBasisFromDirection(SgPoint3(0, 0, -2));
    ExpectPoint(Col(kBasis, 0), SgPoint3(0, 0, -1), "down direction");
    ExpectPoint(Col(kBasis, 1), SgPoint3(0, 0, 0), "down up");
    ExpectPoint(Col(kBasis, 2), SgPoint3(0, 0, 0), "down right");
}

// The target is turned 0.7 about z and then pitched 0.2 about x. Camera column i must equal target
// column (i+1)%3: camera 0 takes the target's forward, camera 1 its up, and camera 2 its column 0.
TEST_F(DynamicFollowTest, FromInsideTheCameraTakesTheTargetsColumnsOneTwoZeroAndTheOffsetInItsFrame) {
    SgMatrix3 kYaw;
    kYaw.MakeZRotation(0.7f);
    SgMatrix3 kPitch;
    kPitch.MakeXRotation(0.2f);
    const SgMatrix3 kRotate = kYaw * kPitch;
    CVeskGameObject* pkTarget = AddTarget(kRotate, SgPoint3(10, 20, 5));
    CVeskRCPtr<CVeskCameraPropertyDynamicFollowInside> spInside = new CVeskCameraPropertyDynamicFollowInside;
    spInside->SetTarget(pkTarget);
    spInside->SetOffset(SgPoint3(1, 4, 2));
    // OnUpdate is called directly, without activation, and must move the camera on its own.
    spInside->OnUpdate(FrameInfo(m_spLevel.Get()), m_spCamera.Get());
    for (unsigned int i = 0; i < 3; ++i)
        ExpectPoint(Col(Camera()->GetRotate(), i), Col(kRotate, (i + 1) % 3), "column");
    // The offset is given in the target's frame, so the expected place is the target's position
    // plus the target rotation times (1,4,2).
    ExpectPoint(Camera()->GetTranslate(), SgPoint3(10, 20, 5) + kRotate * SgPoint3(1, 4, 2), "place");
    // The camera's world transform is brought up to date at once.
    ExpectPoint(Camera()->GetWorldTranslate(), Camera()->GetTranslate(), "world place");
    ExpectPoint(Camera()->GetWorldDirection(), Col(kRotate, 1), "view");
}

// A quarter turn about z puts the car's forward column along the x axis. The ASSERT makes sure of
// that, so the expected place below holds.
TEST_F(DynamicFollowTest, FromOutsideTheCameraSitsInTheHeadingFrameAndLooksAtTheWorldOffset) {
    SgMatrix3 kTurn;
    kTurn.MakeZRotation(1.5707964f);
    const SgPoint3 kForward = Col(kTurn, 1);
    ASSERT_NEAR(std::fabs(kForward.x), 1.0f, kTolerance);
    CVeskGameObject* pkTarget = AddTarget(kTurn, SgPoint3(100, 0, 0));
    CVeskRCPtr<CVeskCameraPropertyDynamicFollowOutside> spOutside =
        new CVeskCameraPropertyDynamicFollowOutside(VeskString("Outside"));
    spOutside->SetTarget(pkTarget);
    spOutside->SetRelativePosition(SgPoint3(0, -50, 20));
    spOutside->SetRelativeTarget(SgPoint3(0, 10, 0));
    spOutside->OnUpdate(FrameInfo(m_spLevel.Get()), m_spCamera.Get());
    // Behind the car along its heading; the look point is offset in world axes.
    const SgPoint3 kPlace = SgPoint3(100, 0, 20) - kForward * 50.0f;
    ExpectPoint(Camera()->GetTranslate(), kPlace, "place");
    ExpectPoint(Camera()->GetWorldTranslate(), kPlace, "world place");
    // The relative target is added in world axes, giving the look point (100,10,0). The expected
    // view is the unit vector from the camera's place to that point.
    const SgPoint3 kLook = (SgPoint3(100, 10, 0) - kPlace) / (SgPoint3(100, 10, 0) - kPlace).Length();
    ExpectPoint(Camera()->GetWorldDirection(), kLook, "view");
}

// The relative position and the relative target are equal, so there is no direction to look along.
// The camera then falls back to the car's forward (0,1,0) with z as up.
TEST_F(DynamicFollowTest, ALookPointOnTheCameraLooksAlongTheCarsForwardAxis) {
    CVeskGameObject* pkTarget = AddTarget(SgMatrix3::IDENTITY, SgPoint3(0, 0, 0));
    CVeskRCPtr<CVeskCameraPropertyDynamicFollowOutside> spOutside =
        new CVeskCameraPropertyDynamicFollowOutside(VeskString("Outside"));
    spOutside->SetTarget(pkTarget);
    spOutside->SetRelativePosition(SgPoint3(0, -40, 12));
    spOutside->SetRelativeTarget(SgPoint3(0, -40, 12));
    spOutside->OnUpdate(FrameInfo(m_spLevel.Get()), m_spCamera.Get());
    ExpectPoint(Camera()->GetTranslate(), SgPoint3(0, -40, 12), "place");
    ExpectPoint(Camera()->GetWorldDirection(), SgPoint3(0, 1, 0), "view");
    ExpectPoint(Camera()->GetWorldUpVector(), SgPoint3(0, 0, 1), "up");
}

// Runs the same check for the inside and the outside property, each with its own new target.
TEST_F(DynamicFollowTest, ATargetRemovedFromTheLevelLeavesTheCameraWhereItWas) {
    CVeskRCPtr<CVeskCameraPropertyDynamicFollow> aspProperties[2] = {new CVeskCameraPropertyDynamicFollowInside,
                                                                     new CVeskCameraPropertyDynamicFollowOutside};
    for (CVeskRCPtr<CVeskCameraPropertyDynamicFollow>& spProperty : aspProperties) {
        CVeskGameObject* pkTarget = AddTarget(SgMatrix3::IDENTITY, SgPoint3(5, 6, 7));
        spProperty->SetTarget(pkTarget);
        spProperty->OnUpdate(FrameInfo(m_spLevel.Get()), m_spCamera.Get());
        const SgPoint3 kPlace = Camera()->GetTranslate();
        const SgMatrix3 kRotate = Camera()->GetRotate();

        // RemoveObjectNow takes a reference handle, built here from the object viewed as a
        // CVeskObjectWithRefProp.
        CVeskObjectRef kHandle(static_cast<CVeskObjectWithRefProp*>(pkTarget));
        m_spLevel->RemoveObjectNow(kHandle);
        // Removing the object from the level clears the property's target.
        EXPECT_EQ(spProperty->GetTarget(), nullptr);
        Camera()->SetTranslate(SgPoint3(-1, -2, -3));
        spProperty->OnUpdate(FrameInfo(m_spLevel.Get()), m_spCamera.Get());
        ExpectPoint(Camera()->GetTranslate(), SgPoint3(-1, -2, -3), "after removal");
        EXPECT_TRUE(Camera()->GetRotate() == kRotate);
        // Makes sure the position set by hand differs from the followed one; otherwise the check
        // after removal would pass even if the camera had moved.
        EXPECT_NE(kPlace, SgPoint3(-1, -2, -3));
    }
}

}  // namespace CVeskCameraPropertyDynamicFollowTestFile
