/*
 * Tests CVeskSgCamera, a wrapper around an SgCamera. The tests cover conversion between frustum
 * extents and field-of-view angles, the split-screen layout table, viewports and frustum widening,
 * and detaching a camera from its scene node while keeping its world placement. Cameras are built
 * by CameraWithFrustum, and results are read back from the wrapped SgCamera.
 */
#include <gtest/gtest.h>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "shell/CVeskSgCamera.h"
#include "tests/shell/SceneTestSupport.h"

namespace {

SgPointer<SgCamera> CameraWithFrustum(const SgFrustum& kFrustum) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetFrustum(kFrustum);
    return spCamera;
}

}  // namespace

TEST(CVeskSgCamera, AnglesComeFromTheFrustumAndGoBack) {
    float fHorizontal = 0.0f;
    float fVertical = 0.0f;
    // Worked: a half-extent of 0.5 at unit distance gives 2 × atan(0.5) = 53.13 degrees on both
    // axes.
    CVeskSgCamera::GetFieldOfView(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f), fHorizontal, fVertical);
    EXPECT_NEAR(fHorizontal, 53.13f, 0.01f);
    EXPECT_NEAR(fVertical, 53.13f, 0.01f);

    // A near distance below what the far distance allows is raised to far / 10000.
    CVeskRCPtr<CVeskSgCamera> spCamera = new CVeskSgCamera(CameraWithFrustum(SgFrustum(-1, 1, 1, -1, 0.01f, 20000.0f)), false);
    // 90 and 60 degrees give extents of tan 45° = 1 and tan 30° = 0.57735. The near of 0.01 is
    // raised to 20000 / 10000 = 2, and the aspect ratio is width over height, 1 / 0.57735, about
    // 1.732.
    spCamera->SetFieldOfView(90.0f, 60.0f);
    const SgFrustum& kFrustum = spCamera->GetCamera()->GetFrustum();
    EXPECT_NEAR(kFrustum.m_fLeft, -1.0f, 1e-5f);
    EXPECT_NEAR(kFrustum.m_fRight, 1.0f, 1e-5f);
    EXPECT_NEAR(kFrustum.m_fTop, 0.57735f, 1e-5f);
    EXPECT_NEAR(kFrustum.m_fBottom, -0.57735f, 1e-5f);
    EXPECT_FLOAT_EQ(kFrustum.m_fNear, 2.0f);
    EXPECT_FLOAT_EQ(kFrustum.m_fFar, 20000.0f);
    EXPECT_FLOAT_EQ(spCamera->GetHorizontalFieldOfView(), 90.0f);
    EXPECT_NEAR(spCamera->GetAspectRatio(), 1.0f / 0.57735f, 1e-4f);
}

TEST(CVeskSgCamera, SplitScreenLayoutsAndBands) {
    struct Player {
        int index;
        int count;
        int layout;
    };
    // Index 4 of 3 and index 0 of 5 give layout 0, while 3 of 3 and 2 of 2 both give 6.
    const Player players[] = {{0, 1, 0}, {0, 2, 1}, {1, 2, 2}, {0, 3, 1}, {1, 3, 5}, {2, 3, 6}, {3, 3, 6},
                              {0, 4, 3}, {1, 4, 4}, {2, 4, 5}, {3, 4, 6}, {4, 3, 0}, {2, 2, 6}, {0, 5, 0}};
    for (const Player& p : players) {
        EXPECT_EQ(GetSplitScreenLayout(p.index, p.count), p.layout) << p.index << " of " << p.count;
    }

    SgRect<float> kViewport;
    // Viewport 5 spans 0 to 0.5 on both axes, a quarter of the screen; viewport 9 spans the full
    // height.
    GetSplitScreenViewport(5, kViewport);
    EXPECT_EQ(kViewport.m_left, 0.0f);
    EXPECT_EQ(kViewport.m_right, 0.5f);
    EXPECT_EQ(kViewport.m_top, 0.5f);
    EXPECT_EQ(kViewport.m_bottom, 0.0f);
    GetSplitScreenViewport(9, kViewport);
    EXPECT_EQ(kViewport.m_top, 1.0f);
    EXPECT_EQ(kViewport.m_bottom, 0.0f);

    CVeskRCPtr<CVeskSgCamera> spCamera =
        new CVeskSgCamera(CameraWithFrustum(SgFrustum(-1.0f, 1.0f, 0.75f, -0.75f, 1.0f, 100.0f)), false);
    // Layout 3 leaves the right extent at 1. Layout 1 multiplies the horizontal extents by √2 (1 →
    // 1.4142135) and divides the vertical ones by √2 (0.75 → 0.5303301), doubling the aspect from
    // 1.333 to 2.667.
    spCamera->AdjustFrustumForSplitScreen(3);
    EXPECT_EQ(spCamera->GetCamera()->GetFrustum().m_fRight, 1.0f);
    spCamera->AdjustFrustumForSplitScreen(1);
    spCamera->SetSplitScreenViewport(1);
    const SgFrustum& kFrustum = spCamera->GetCamera()->GetFrustum();
    EXPECT_NEAR(kFrustum.m_fLeft, -1.4142135f, 1e-6f);
    EXPECT_NEAR(kFrustum.m_fRight, 1.4142135f, 1e-6f);
    EXPECT_NEAR(kFrustum.m_fTop, 0.5303301f, 1e-6f);
    EXPECT_NEAR(kFrustum.m_fBottom, -0.5303301f, 1e-6f);
    EXPECT_EQ(spCamera->GetCamera()->GetViewport().m_bottom, 0.5f);
}

TEST(CVeskSgCamera, DetachKeepsThePlaceOfASceneCameraAndLeavesAParentlessOne) {
    SgPointer<SgCamera> spLoose = new SgCamera;
    spLoose->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    CVeskRCPtr<CVeskSgCamera> spLooseWrapper = new CVeskSgCamera(spLoose, false);
    // A camera with no parent has nothing to detach from, so the call returns false and the
    // translation is untouched.
    EXPECT_FALSE(spLooseWrapper->DetachKeepingPlacement());
    EXPECT_EQ(spLoose->GetTranslate(), SgPoint3(1.0f, 2.0f, 3.0f));

    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
    SgPointer<SgNode> spParent = MakeNode("Holder", nullptr, {spCamera});
    spParent->SetTranslate(SgPoint3(100.0f, 0.0f, 0.0f));
    // The parent is updated first, so the camera's world position is (100, 0, 5) when the wrapper
    // takes it.
    spParent->Update(0.0f);
    {
        // With true, the wrapper detaches the camera and bakes its world position into its local
        // translation, so moving the parent afterwards no longer moves it.
        CVeskRCPtr<CVeskSgCamera> spWrapper = new CVeskSgCamera(spCamera, true);
        EXPECT_EQ(spCamera->GetParent(), nullptr);
        EXPECT_EQ(spCamera->GetTranslate(), SgPoint3(100.0f, 0.0f, 5.0f));
        spParent->SetTranslate(SgPoint3(0.0f, 0.0f, 0.0f));
        spParent->Update(0.0f);
        spCamera->Update(0.0f);
        EXPECT_EQ(spCamera->GetWorldTranslate(), SgPoint3(100.0f, 0.0f, 5.0f));
        spCamera->SetScene(spParent);
    }
    // The wrapper takes the scene away from the camera when it goes.
    EXPECT_EQ(spCamera->GetScene(), nullptr);
}
