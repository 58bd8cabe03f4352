/*
 * Tests a motion controller attached to a single box held at height 5. One test asks for a new
 * position and checks that the box gets there without sinking or turning. The other asks for a
 * quarter turn about a world point and checks that the point stays fixed on the body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physkit/PkMotionController.h"
#include "tests/platform/physkit/PkTestScene.h"

namespace {

struct MovedBox : OneBoxScene {
    PkMotionController* controller = nullptr;

    MovedBox() : OneBoxScene(PkPose(PkVec3(0, 0, 5))) {
        // AddActuator takes the unique_ptr and returns a base pointer, which is cast back so the
        // tests can call the controller's own methods.
        controller = static_cast<PkMotionController*>(
            box->AddActuator(std::make_unique<PkMotionController>(PkMotionSettings())));
    }
};

}  // namespace

TEST(PkMotionController, CarriesTheBodyToATargetPositionAgainstGravity) {
    MovedBox scene;
    scene.controller->SetTargetPosition(*scene.box, PkVec3(2, 0, 5));
    scene.env.SimulateUntil(1.0);
    EXPECT_GT(scene.box->GetPose().position.x, 0.3f);
    EXPECT_NEAR(scene.box->GetPose().position.z, 5.0f, 0.05f);  // not falling
    scene.env.SimulateUntil(12.0);
    ExpectNear(scene.box->GetPose().position, PkVec3(2, 0, 5), 0.01f);
    ExpectNear(scene.box->GetPose().rotation.Column(0), PkVec3(1, 0, 0), 1e-4f);
}

TEST(PkMotionController, TurnsTheBodyAboutAPointThatStaysInPlace) {
    MovedBox scene;
    const PkVec3 pivot(0.5f, 0.5f, 5.0f);  // an edge of the box
    // Kept in body-local coordinates so that after the turn it can be mapped back to world space
    // and compared with the original pivot.
    const PkVec3 pivotOnBody = scene.box->GetPose().ToLocal(pivot);
    const PkMat3 quarter = PkMat3::FromAxisAngle(PkVec3(0, 0, 1), 1.5707963f);
    scene.controller->SetTargetOrientation(*scene.box, quarter, pivot);
    scene.env.SimulateUntil(12.0);

    const PkPose pose = scene.box->GetPose();
    ExpectNear(pose.rotation.Column(0), PkVec3(0, 1, 0), 0.01f);
    ExpectNear(pose.rotation.Column(2), PkVec3(0, 0, 1), 0.01f);
    ExpectNear(pose.ToWorld(pivotOnBody), pivot, 0.02f);
    // Quarter turn about the edge: the centre swings from (0, 0) to (1, 0).
    ExpectNear(pose.position, PkVec3(1, 0, 5), 0.02f);
}
