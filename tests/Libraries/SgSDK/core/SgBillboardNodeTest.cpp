// The billboard's turn toward the camera in each mode, for cameras on each axis and under turned
// parents; the cached orientation of far billboards; the bound that holds the children in any
// orientation.
#include <gtest/gtest.h>

#include <cmath>

#include "Libraries/SgSDK/core/SgBillboardNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"

namespace SgBillboardNodeTestFile {

namespace {

// Returns one column of m. Column 0 is the model x axis in the parent frame, column 1 y and column
// 2 z.
SgPoint3 Column(const SgMatrix3& m, unsigned int uiCol) {
    SgPoint3 p;
    m.GetCol(uiCol, p);
    return p;
}

void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, 1e-5f) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, 1e-5f) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, 1e-5f) << pcWhat;
}

// Orthonormal columns forming a right-handed frame.
void ExpectRotation(const SgMatrix3& m) {
    const SgPoint3 c0 = Column(m, 0);
    const SgPoint3 c1 = Column(m, 1);
    const SgPoint3 c2 = Column(m, 2);
    // Column 2's length is not checked on its own. The cross product of two orthonormal columns is
    // a unit vector, so comparing c2 with it covers length and handedness.
    EXPECT_NEAR(c0.SqrLength(), 1.0f, 1e-5f);
    EXPECT_NEAR(c1.SqrLength(), 1.0f, 1e-5f);
    EXPECT_NEAR(c0.Dot(c1), 0.0f, 1e-5f);
    ExpectNear(c0.Cross(c1), c2, "x cross y");
}

SgMatrix3 Rotation(float fAngle, const SgPoint3& kAxis) {
    SgMatrix3 m;
    m.MakeRotation(fAngle, kAxis);
    return m;
}

// The mover's m_iUpdates count is how FarBillboardKeepsItsTurnWhileTheViewHardlyChanges sees
// whether the billboard's children were updated.
TestMover* AddMover(SgObjectNET* pkTarget) {
    TestMover* pkMover = new TestMover;
    pkMover->SetLoKeyTime(0.0f);
    pkMover->SetHiKeyTime(100.0f);
    pkMover->SetTarget(pkTarget);
    return pkMover;
}

class SgBillboardNodeTest : public ::testing::Test {
protected:
    // The scene, camera and time-controller state is reset before the tree is built. The tree is
    // parent, then billboard, then a child with a unit bound at its origin, with a mover on the
    // child.
    void SetUp() override {
        SgSceneState::ResetForTests();
        SgCameraState::ResetForTests();
        SgTimeController::ResetForTests();
        m_spParent->AttachChild(m_spBillboard);
        m_pkChild = new TestShape("child", SgBound(SgPoint3(), 1.0f));
        m_spBillboard->AttachChild(m_pkChild);
        m_pkMover = AddMover(m_pkChild);
    }
    void TearDown() override {
        // The fixture's camera is released before the camera state is reset.
        m_spCamera = nullptr;
        SgCameraState::ResetForTests();
        SgSceneState::ResetForTests();
    }

    // Places the camera looking at the target.
    void Aim(SgCamera* pkCamera, const SgPoint3& kAt, const SgPoint3& kTarget, const SgPoint3& kUp) {
        // The camera is updated first so that its world position is current when it turns toward
        // the target.
        pkCamera->SetTranslate(kAt);
        pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        ASSERT_TRUE(pkCamera->LookAtWorldPoint(kTarget, kUp));
    }

    // The world rotation the billboard has without any turn toward the camera: the parent's world
    // rotation times the billboard's local one. Tests expect it where a mode leaves the node
    // unturned.
    SgMatrix3 Composed() const { return m_spParent->GetWorldRotate() * m_spBillboard->GetRotate(); }

    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<SgNode> m_spParent = new SgNode;
    SgPointer<SgBillboardNode> m_spBillboard = new SgBillboardNode;
    TestShape* m_pkChild = nullptr;
    TestMover* m_pkMover = nullptr;
};

struct AxisCamera {
    SgPoint3 kOffset;
    SgPoint3 kUp;
};

// Six cameras sit 10 units out along each axis. The two on the y axis use another up vector, since
// y would lie along their line of sight.
const AxisCamera AXIS_CAMERAS[] = {
    {{10.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},  {{-10.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {{0.0f, 0.0f, 10.0f}, {0.0f, 1.0f, 0.0f}},  {{0.0f, 0.0f, -10.0f}, {0.0f, 1.0f, 0.0f}},
    {{0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},  {{0.0f, -10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
};

}  // namespace

TEST_F(SgBillboardNodeTest, NewBillboardTurnsAboutUp) {
    EXPECT_EQ(m_spBillboard->GetMode(), SgBillboardNode::ROTATE_ABOUT_UP);
    // Under MODE_MASK, ROTATE_ABOUT_UP reads 0x0400 and RIGID_FACE_CENTER 0x1000.
    EXPECT_EQ(m_spBillboard->GetFlags() & SgBillboardNode::MODE_MASK, 0x0400);
    m_spBillboard->SetMode(SgBillboardNode::RIGID_FACE_CENTER);
    EXPECT_EQ(m_spBillboard->GetFlags() & SgBillboardNode::MODE_MASK, 0x1000);
}

// The parent turns about y, so the model y axis stays the world's up and every mode can face
// every camera that is not straight above or below.
TEST_F(SgBillboardNodeTest, EveryModeFacesACameraOnEachAxis) {
    // The pivot is placed off the origin and the billboard given its own turn, so a result that
    // ignored either would fail.
    const SgPoint3 kPivot(3.0f, -2.0f, 5.0f);
    m_spParent->SetRotate(Rotation(0.5f, SgPoint3(0.0f, 1.0f, 0.0f)));
    m_spBillboard->SetTranslate(kPivot);
    m_spBillboard->SetRotate(Rotation(-1.1f, SgPoint3(0.0f, 1.0f, 0.0f)));
    m_spParent->Update(0.0f);
    const SgPoint3 kWorldPivot = m_spBillboard->GetWorldTranslate();

    const SgBillboardNode::FaceMode MODES[] = {
        SgBillboardNode::ALWAYS_FACE_CAMERA, SgBillboardNode::ROTATE_ABOUT_UP,
        SgBillboardNode::RIGID_FACE_CAMERA,  SgBillboardNode::ALWAYS_FACE_CENTER,
        SgBillboardNode::RIGID_FACE_CENTER,
    };
    for (const SgBillboardNode::FaceMode eMode : MODES) {
        for (const AxisCamera& kCamera : AXIS_CAMERAS) {
            SCOPED_TRACE(testing::Message() << "mode " << eMode << " camera at " << kCamera.kOffset.x << ","
                                            << kCamera.kOffset.y << "," << kCamera.kOffset.z);
            m_spBillboard->SetMode(eMode);
            // Each camera sits at the world pivot plus its offset and looks back at the pivot.
            Aim(m_spCamera, kWorldPivot + kCamera.kOffset, kWorldPivot, kCamera.kUp);
            m_spBillboard->OnVisible(m_spCamera);
            const SgMatrix3& kWorld = m_spBillboard->GetWorldRotate();
            ExpectRotation(kWorld);
            const bool bVertical = kCamera.kOffset.y != 0.0f;
            if (eMode == SgBillboardNode::ROTATE_ABOUT_UP && bVertical) {
                // Straight above or below: no bearing to turn to.
                EXPECT_EQ(kWorld, Composed());
                continue;
            }
            // The offsets are 10 long, so dividing by 10 gives the unit vector from the pivot to
            // the camera, which model z must match.
            ExpectNear(Column(kWorld, 2), kCamera.kOffset / 10.0f, "model z toward the camera");
            // Only horizontal cameras are checked for ALWAYS_FACE_CAMERA. With a camera above or
            // below, z points along y and y cannot stay up.
            if (eMode == SgBillboardNode::ROTATE_ABOUT_UP || (eMode == SgBillboardNode::ALWAYS_FACE_CAMERA && !bVertical)) {
                ExpectNear(Column(kWorld, 1), SgPoint3(0.0f, 1.0f, 0.0f), "model y stays up");
            }
            if (eMode == SgBillboardNode::RIGID_FACE_CAMERA || eMode == SgBillboardNode::RIGID_FACE_CENTER) {
                ExpectNear(Column(kWorld, 0), m_spCamera->GetWorldRightVector(), "x to the right");
                ExpectNear(Column(kWorld, 1), m_spCamera->GetWorldUpVector(), "y up");
            }
            // The children follow the new rotation at once.
            EXPECT_EQ(m_pkChild->GetWorldRotate(), kWorld);
        }
    }
}

// Under any parent the rigid mode gives exactly the camera's frame.
TEST_F(SgBillboardNodeTest, RigidModeTakesTheCameraFrameUnderATurnedParent) {
    m_spBillboard->SetMode(SgBillboardNode::RIGID_FACE_CAMERA);
    for (const float fAngle : {0.0f, 0.7f, 2.5f}) {
        SCOPED_TRACE(fAngle);
        // The axis (0, 0.6, 0.8) has unit length, and the billboard's own turn about x doubles the
        // angle, so parent and billboard turn differently.
        m_spParent->SetRotate(Rotation(fAngle, SgPoint3(0.0f, 0.6f, 0.8f)));
        m_spBillboard->SetRotate(Rotation(fAngle * 2.0f, SgPoint3(1.0f, 0.0f, 0.0f)));
        m_spParent->Update(0.0f);
        Aim(m_spCamera, SgPoint3(4.0f, 7.0f, -9.0f), SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f));
        m_spBillboard->OnVisible(m_spCamera);
        const SgMatrix3& kWorld = m_spBillboard->GetWorldRotate();
        ExpectNear(Column(kWorld, 0), m_spCamera->GetWorldRightVector(), "right");
        ExpectNear(Column(kWorld, 1), m_spCamera->GetWorldUpVector(), "up");
        // Model z points opposite to the camera's view direction, toward the camera.
        ExpectNear(Column(kWorld, 2), -m_spCamera->GetWorldDirection(), "facing");
    }
}

TEST_F(SgBillboardNodeTest, CentreModesNearTheNodeAndBehindTheCamera) {
    m_spParent->SetRotate(Rotation(0.4f, SgPoint3(0.0f, 0.0f, 1.0f)));
    m_spBillboard->SetRotate(Rotation(0.3f, SgPoint3(1.0f, 0.0f, 0.0f)));
    m_spBillboard->SetTranslate(SgPoint3(1.0f, 1.0f, 1.0f));
    m_spParent->Update(0.0f);
    const SgPoint3 kPivot = m_spBillboard->GetWorldTranslate();
    for (const SgBillboardNode::FaceMode eMode : {SgBillboardNode::ALWAYS_FACE_CENTER, SgBillboardNode::RIGID_FACE_CENTER}) {
        SCOPED_TRACE(eMode);
        m_spBillboard->SetMode(eMode);
        // 0.03 from the node is inside the 0.0316 at which the centre modes give up. The camera
        // looks along +x, away from the node.
        m_spCamera->SetTranslate(kPivot + SgPoint3(0.03f, 0.0f, 0.0f));
        // The camera keeps the identity rotation, so it looks along +x, away from the node.
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spBillboard->OnVisible(m_spCamera);
        // Inside that distance the node keeps the unturned rotation.
        EXPECT_EQ(m_spBillboard->GetWorldRotate(), Composed());

        // Further out, still looking away: the node faces the camera's position with a proper
        // turn, not a mirrored one.
        m_spCamera->SetTranslate(kPivot + SgPoint3(0.04f, 0.0f, 0.0f));
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spBillboard->OnVisible(m_spCamera);
        // The camera is at +x from the node, so model z must point along +x.
        ExpectNear(Column(m_spBillboard->GetWorldRotate(), 2), SgPoint3(1.0f, 0.0f, 0.0f), "facing the camera");
        ExpectRotation(m_spBillboard->GetWorldRotate());
    }
}

TEST_F(SgBillboardNodeTest, FarBillboardKeepsItsTurnWhileTheViewHardlyChanges) {
    m_spBillboard->SetMode(SgBillboardNode::RIGID_FACE_CAMERA);
    m_spBillboard->SetTranslate(SgPoint3(1000.0f, 0.0f, 0.0f));
    // One update at time 1 brings the mover's count to 1, the baseline for the counts below.
    m_spParent->Update(1.0f);
    ASSERT_EQ(m_pkMover->m_iUpdates, 1);

    // Looking along +x at the billboard.
    m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spBillboard->OnVisible(m_spCamera);
    // The first OnVisible at 1000 units computes the turn and updates the child once more.
    EXPECT_EQ(m_pkMover->m_iUpdates, 2);
    const SgMatrix3 kFirst = m_spBillboard->GetWorldRotate();
    ExpectNear(Column(kFirst, 2), SgPoint3(-1.0f, 0.0f, 0.0f), "facing");

    // Turned by 2 degrees the view value changes by 0.0006: the turn and the children stay.
    m_spCamera->SetRotate(Rotation(0.035f, SgPoint3(0.0f, 1.0f, 0.0f)));
    // 0.035 radians is about 2 degrees.
    m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spBillboard->OnVisible(m_spCamera);
    EXPECT_EQ(m_spBillboard->GetWorldRotate(), kFirst);
    EXPECT_EQ(m_pkMover->m_iUpdates, 2);

    // Another camera with the same view recomputes once.
    const SgPointer<SgCamera> spOther = new SgCamera;
    // The second camera has the same rotation but its own position at the origin, so the billboard
    // computes its turn once for it and not again on the next call.
    spOther->SetRotate(m_spCamera->GetRotate());
    spOther->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spBillboard->OnVisible(spOther);
    EXPECT_EQ(m_pkMover->m_iUpdates, 3);
    ExpectNear(Column(m_spBillboard->GetWorldRotate(), 2), -spOther->GetWorldDirection(), "facing the other");
    m_spBillboard->OnVisible(spOther);
    EXPECT_EQ(m_pkMover->m_iUpdates, 3);

    // 10 degrees away is beyond the tolerance.
    spOther->SetRotate(Rotation(0.175f, SgPoint3(0.0f, 1.0f, 0.0f)));
    // 0.175 radians is about 10 degrees.
    spOther->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spBillboard->OnVisible(spOther);
    EXPECT_EQ(m_pkMover->m_iUpdates, 4);

    // Within 750 units every draw recomputes.
    m_spBillboard->SetTranslate(SgPoint3(700.0f, 0.0f, 0.0f));
    // At 700 units, under the 750 threshold, each OnVisible updates the child, so two calls add
    // two updates.
    m_spParent->Update(1.0f);
    const int iUpdates = m_pkMover->m_iUpdates;
    m_spBillboard->OnVisible(spOther);
    m_spBillboard->OnVisible(spOther);
    EXPECT_EQ(m_pkMover->m_iUpdates, iUpdates + 2);
}

TEST_F(SgBillboardNodeTest, BoundHoldsTheChildrenInAnyTurn) {
    m_spBillboard->SetTranslate(SgPoint3(5.0f, 0.0f, 0.0f));
    m_pkChild->m_kModelBound = SgBound(SgPoint3(0.0f, 3.0f, 0.0f), 1.0f);
    m_spParent->Update(0.0f);
    EXPECT_EQ(m_spBillboard->GetWorldBound().m_kCenter, SgPoint3(5.0f, 0.0f, 0.0f));
    // The child's bound sits 3 from the pivot with radius 1. A radius of 3 + 1 = 4 about the pivot
    // holds it in any orientation.
    EXPECT_EQ(m_spBillboard->GetWorldBound().m_fRadius, 4.0f);
    // Centred already, the upward pass keeps it.
    m_spBillboard->UpdateUpwardPass();
    // The parent's only child is the billboard, so its bound also has radius 4.
    EXPECT_EQ(m_spBillboard->GetWorldBound().m_fRadius, 4.0f);
    EXPECT_EQ(m_spParent->GetWorldBound().m_fRadius, 4.0f);

    // Without children the bound is left alone.
    const SgPointer<SgBillboardNode> spEmpty = new SgBillboardNode;
    // The billboard has no children, so moving it to x = 9 and updating keeps the bound that was
    // set by hand.
    spEmpty->SetWorldBound(SgBound(SgPoint3(1.0f, 2.0f, 3.0f), 2.0f));
    spEmpty->SetTranslate(SgPoint3(9.0f, 0.0f, 0.0f));
    spEmpty->Update(0.0f);
    EXPECT_EQ(spEmpty->GetWorldBound().m_kCenter, SgPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spEmpty->GetWorldBound().m_fRadius, 2.0f);
}

}  // namespace SgBillboardNodeTestFile
