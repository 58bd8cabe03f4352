// The camera's view: axes, planes and projection for any placement, the plane masks that culling
// and geometry use, projection of points and spheres to the screen, turning and fitting the view,
// the camera list, screen polygons, cloning and equality.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace SgCameraTestFile {

namespace {

// Each test starts from reset camera and render-state globals, and the camera state is reset again
// afterwards, so every test starts from the same global camera and render state.
class SgCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgCameraState::ResetForTests();
        SgRenderStateGlobals::ResetForTests();
    }
    void TearDown() override { SgCameraState::ResetForTests(); }
};

// Default tolerance for ExpectNear and for the direction checks that follow a rotation.
constexpr float EPSILON = 1e-5f;

// Checks each component on its own, so a failure names the axis that is off.
void ExpectNear(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance = EPSILON) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance);
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance);
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance);
}

// Returns a normalized copy: Unit(0.5, 0, 1) is (0.5, 0, 1) / sqrt(1.25). Used for rotation axes
// and expected plane normals.
SgPoint3 Unit(float x, float y, float z) {
    SgPoint3 kPoint(x, y, z);
    kPoint.Unitize();
    return kPoint;
}

// A camera turned and moved away from the origin, with an off-centre frustum.
SgCamera* NewPlacedCamera() {
    // Returns a raw pointer; each caller wraps it in an SgPointer at once. The frustum is (left
    // -0.3, right 0.6, top 0.4, bottom -0.2, near 2, far 50), so it is 0.9 wide and 0.6 high at
    // distance 1 and off-centre on both axes.
    SgCamera* pkCamera = new SgCamera;
    SgMatrix3 kRotate;
    kRotate.MakeRotation(0.7f, Unit(0.3f, -0.5f, 0.8f));
    pkCamera->SetRotate(kRotate);
    pkCamera->SetTranslate(SgPoint3(4.0f, -2.0f, 7.0f));
    pkCamera->SetFrustum(SgFrustum(-0.3f, 0.6f, 0.4f, -0.2f, 2.0f, 50.0f));
    // The tests read only world values (axes, planes, projection, bound), and those come from this
    // update of the local rotate and translate.
    pkCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    return pkCamera;
}

// The world point at depth t whose frustum coordinates (fractions of the frustum at distance 1)
// are fX to the right and fY up.
SgPoint3 ViewPoint(const SgCamera& kCamera, float t, float fX, float fY) {
    // At depth t the point sits t along the view direction and t*fX, t*fY along right and up. For
    // example, t = 10 and fX = 0.2 puts it 2 units to the right of the axis, one fifth of the way
    // along the frustum's horizontal coordinate.
    return kCamera.GetWorldTranslate() +
           t * (kCamera.GetWorldDirection() + fX * kCamera.GetWorldRightVector() + fY * kCamera.GetWorldUpVector());
}

// GetViewerStrings appends allocated C strings in order. They are copied into std::string before
// SgDeleteViewerStrings frees them, so the returned lines do not depend on the freed memory.
std::vector<std::string> ViewerLines(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i));
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

}  // namespace

TEST_F(SgCameraTest, ANewCameraLooksAlongXWithTheDefaultFrustum) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    EXPECT_EQ(spCamera->GetWorldDirection(), SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spCamera->GetWorldUpVector(), SgPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(spCamera->GetWorldRightVector(), SgPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(spCamera->GetFrustum(), SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 2.0f));
    EXPECT_EQ(spCamera->GetViewport(), SgRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(spCamera->GetLODAdjust(), 1.0f);

    // With the default frustum the camera sits at the origin looking along +x. The near plane is x
    // - 1 = 0 and the far plane -x + 2 = 0, so points with 1 < x < 2 have positive distance to
    // both.
    const SgPlane& kNear = spCamera->GetPlane(SgCamera::NEAR_PLANE);
    const SgPlane& kFar = spCamera->GetPlane(SgCamera::FAR_PLANE);
    EXPECT_EQ(kNear.m_kNormal, SgPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(kNear.m_fConstant, 1.0f);
    EXPECT_EQ(kFar.m_kNormal, SgPoint3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(kFar.m_fConstant, -2.0f);
    // The side planes pass through the camera. The left edge at distance 1 is (1, 0, -0.5), and
    // (0.5, 0, 1)·(1, 0, -0.5) = 0. The normal points toward +z, into the volume, and the other
    // three work the same way.
    ExpectNear(spCamera->GetPlane(SgCamera::LEFT_PLANE).m_kNormal, Unit(0.5f, 0.0f, 1.0f));
    ExpectNear(spCamera->GetPlane(SgCamera::RIGHT_PLANE).m_kNormal, Unit(0.5f, 0.0f, -1.0f));
    ExpectNear(spCamera->GetPlane(SgCamera::TOP_PLANE).m_kNormal, Unit(0.5f, -1.0f, 0.0f));
    ExpectNear(spCamera->GetPlane(SgCamera::BOTTOM_PLANE).m_kNormal, Unit(0.5f, 1.0f, 0.0f));
    // The loop relies on the four side planes coming after near and far in plane order. Since they
    // pass through the camera at the origin, each constant is 0.
    for (unsigned int i = SgCamera::LEFT_PLANE; i < SgCamera::MAX_PLANES; ++i) {
        EXPECT_EQ(spCamera->GetPlane(i).m_fConstant, 0.0f) << i;
    }

    // Culling sees the six planes in plane order; nothing is passed yet.
    EXPECT_EQ(spCamera->GetPlaneCount(), 6u);
    // The culling list holds the addresses of the camera's own planes, in plane index order,
    // rather than copies.
    ASSERT_EQ(spCamera->GetCullingPlanes().GetSize(), 6u);
    for (unsigned int i = 0; i < 6; ++i) EXPECT_EQ(spCamera->GetCullingPlanes().GetAt(i), &spCamera->GetPlane(i));
    // All four words of plane state start at zero, meaning no plane is marked as passed yet.
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(spCamera->GetPlaneState()[i], 0u);
    EXPECT_EQ(spCamera->GetActivePlaneCount(), 6u);

    // A camera is never drawn and adds nothing to its parent's bound.
    EXPECT_FALSE(spCamera->GetExtraFlagBit(SgAVObject::VISUAL_BIT));
    EXPECT_FALSE(spCamera->ContributesBound());
    EXPECT_EQ(spCamera->GetWorldBound().m_kCenter, SgPoint3());
}

TEST_F(SgCameraTest, PlanesAndProjectionFollowThePlacementAndTheFrustum) {
    const SgPointer<SgCamera> spCamera = NewPlacedCamera();
    const SgCamera& kCamera = *spCamera;
    const SgFrustum& kFrustum = kCamera.GetFrustum();

    // The axes are the world rotation's columns and form a right-handed frame.
    SgPoint3 kColumn;
    // Column 0 of the world rotation is the view direction.
    kCamera.GetWorldRotate().GetCol(0, kColumn);
    EXPECT_EQ(kCamera.GetWorldDirection(), kColumn);
    // direction × up = right; for the default camera, x × y = z.
    ExpectNear(kCamera.GetWorldDirection().Cross(kCamera.GetWorldUpVector()), kCamera.GetWorldRightVector());

    // Each plane holds the edge of the visible volume it bounds...
    for (float t : {3.0f, 20.0f}) {
        for (float s : {0.0f, 0.5f, 1.0f}) {
            const float fAcross = kFrustum.m_fLeft + s * (kFrustum.m_fRight - kFrustum.m_fLeft);
            const float fUp = kFrustum.m_fBottom + s * (kFrustum.m_fTop - kFrustum.m_fBottom);
            EXPECT_NEAR(kCamera.GetPlane(SgCamera::LEFT_PLANE).Distance(ViewPoint(kCamera, t, kFrustum.m_fLeft, fUp)),
                        0.0f, 1e-4f);
            EXPECT_NEAR(kCamera.GetPlane(SgCamera::RIGHT_PLANE).Distance(ViewPoint(kCamera, t, kFrustum.m_fRight, fUp)),
                        0.0f, 1e-4f);
            EXPECT_NEAR(kCamera.GetPlane(SgCamera::TOP_PLANE).Distance(ViewPoint(kCamera, t, fAcross, kFrustum.m_fTop)),
                        0.0f, 1e-4f);
            EXPECT_NEAR(
                kCamera.GetPlane(SgCamera::BOTTOM_PLANE).Distance(ViewPoint(kCamera, t, fAcross, kFrustum.m_fBottom)),
                0.0f, 1e-4f);
        }
    }
    // The near plane sits at depth 2 and the far plane at depth 50. The far check gets a looser
    // tolerance because its coordinates are larger.
    EXPECT_NEAR(kCamera.GetPlane(SgCamera::NEAR_PLANE).Distance(ViewPoint(kCamera, kFrustum.m_fNear, 0.1f, 0.1f)), 0.0f,
                1e-4f);
    EXPECT_NEAR(kCamera.GetPlane(SgCamera::FAR_PLANE).Distance(ViewPoint(kCamera, kFrustum.m_fFar, 0.1f, 0.1f)), 0.0f,
                1e-3f);

    // ... and its normal points inside: a point within the frustum is on the positive side of all,
    // and the projection maps it into the unit cube.
    const SgPoint3 kInside = ViewPoint(kCamera, 10.0f, 0.2f, 0.1f);
    for (unsigned int i = 0; i < SgCamera::MAX_PLANES; ++i) EXPECT_GT(kCamera.GetPlane(i).Distance(kInside), 0.0f) << i;
    // Projection row 3 gives w, the depth along the view direction, so the later divisions are
    // perspective divides.
    const float w = kCamera.GetProjectionRow(3).Apply(kInside);
    EXPECT_NEAR(w, 10.0f, 1e-4f);
    // x runs from -1 at the left edge to 1 at the right edge: 0.2 is 5/9 of the way from -0.3.
    EXPECT_NEAR(kCamera.GetProjectionRow(0).Apply(kInside) / w, -1.0f + 2.0f * 5.0f / 9.0f, 1e-5f);
    // Vertically, 0.1 is (0.1 + 0.2) / 0.6 = 0.5 of the way from bottom to top, so y is 0.
    EXPECT_NEAR(kCamera.GetProjectionRow(1).Apply(kInside) / w, -1.0f + 2.0f * 0.5f, 1e-5f);
    // Depth from row 2 over row 3 is 0 at the near plane and 1 at the far plane.
    for (float t : {kFrustum.m_fNear, kFrustum.m_fFar}) {
        const SgPoint3 kPoint = ViewPoint(kCamera, t, 0.0f, 0.0f);
        EXPECT_NEAR(kCamera.GetProjectionRow(2).Apply(kPoint) / kCamera.GetProjectionRow(3).Apply(kPoint),
                    t == kFrustum.m_fNear ? 0.0f : 1.0f, 1e-4f);
    }
    // The scales are 2 over the frustum's width and height: 2 / (0.6 + 0.3) and 2 / (0.4 + 0.2).
    EXPECT_FLOAT_EQ(kCamera.GetHorizontalScale(), 2.0f / 0.9f);
    EXPECT_FLOAT_EQ(kCamera.GetVerticalScale(), 2.0f / 0.6f);

    // The bound follows the camera's position.
    EXPECT_EQ(kCamera.GetWorldBound().m_kCenter, kCamera.GetWorldTranslate());
}

// A bit of the mask is set whenever the sphere is not wholly on the inner side of that plane,
// whether it crosses the plane or lies outside it. Bit i belongs to plane i.
TEST_F(SgCameraTest, BoundPlaneMaskOnEachSideOfEachPlane) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    // Halfway between the default near (x = 1) and far (x = 2) planes.
    const SgPoint3 kMiddle(1.5f, 0.0f, 0.0f);
    const float r = 0.05f;
    for (unsigned int i = 0; i < SgCamera::MAX_PLANES; ++i) {
        SCOPED_TRACE(i);
        const SgPlane& kPlane = spCamera->GetPlane(i);
        // The point of the plane nearest the middle of the frustum, well inside the other planes.
        const SgPoint3 kOnPlane = kMiddle - kPlane.Distance(kMiddle) * kPlane.m_kNormal;
        const struct {
            float fOffset;
            int iExpected;
        } akCases[] = {
            {3.0f * r, 0},        // wholly inside
            {0.5f * r, 1 << i},   // crossing, centre inside
            {0.0f, 1 << i},       // centre on the plane
            {-0.5f * r, 1 << i},  // crossing, centre outside
            {-3.0f * r, 1 << i},  // wholly outside
        };
        for (const auto& kCase : akCases) {
            // The offset moves the centre along the inward normal, so with r = 0.05 an offset of
            // 0.15 leaves the whole sphere inside.
            const SgBound kBound(kOnPlane + kCase.fOffset * kPlane.m_kNormal, r);
            EXPECT_EQ(spCamera->GetBoundPlaneMask(kBound), kCase.iExpected) << kCase.fOffset;
        }
    }
    // Touching the near or far plane from inside passes it; touching from outside does not, and
    // neither does a point on the plane.
    EXPECT_EQ(spCamera->GetBoundPlaneMask(SgBound(SgPoint3(1.25f, 0.0f, 0.0f), 0.25f)), 0);
    EXPECT_EQ(spCamera->GetBoundPlaneMask(SgBound(SgPoint3(1.75f, 0.0f, 0.0f), 0.25f)), 0);
    EXPECT_EQ(spCamera->GetBoundPlaneMask(SgBound(SgPoint3(0.75f, 0.0f, 0.0f), 0.25f)), 0x01);
    EXPECT_EQ(spCamera->GetBoundPlaneMask(SgBound(SgPoint3(1.0f, 0.0f, 0.0f), 0.0f)), 0x01);
    // A sphere round the whole frustum is inside none of the planes.
    EXPECT_EQ(spCamera->GetBoundPlaneMask(SgBound(kMiddle, 10.0f)), 0x3F);
}

// The cases give class 1 for any mask with the near or far bit (even with side bits, as in 0x3F),
// class 2 for masks with only side bits, and 0 for an empty mask.
TEST_F(SgCameraTest, PlaneMasksAreClassifiedByNearAndFar) {
    const struct {
        int iMask;
        int iClass;
    } akCases[] = {{0, 0}, {0x01, 1}, {0x02, 1}, {0x04, 2}, {0x03, 1}, {0x3C, 2}, {0x3F, 1}, {0x20, 2}};
    for (const auto& kCase : akCases) EXPECT_EQ(SgCamera::ClassifyPlaneMask(kCase.iMask), kCase.iClass) << kCase.iMask;
}

TEST_F(SgCameraTest, ObjectPlaneMasksStartFromTheCullingState) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    // The renderer records the mask that SetObjectCullPlaneMask hands it.
    spCamera->SetRenderer(spRenderer);
    // Crosses only the left plane.
    const SgPointer<SgCamera> spObject = new SgCamera;
    // At depth 1.5 the left edge is at z = -0.75, so the centre lies on the left plane and radius
    // 0.1 keeps the bound clear of every other plane.
    SgBound kBound(SgPoint3(1.5f, 0.0f, -0.75f), 0.1f);
    spObject->SetWorldBound(kBound);
    // The cases below depend on the bound crossing only the left plane (bit 0x04).
    ASSERT_EQ(spCamera->GetBoundPlaneMask(kBound), 0x04);

    // The object mask is the object's own bound mask (0x04) once near and far (0x03) are both
    // passed. Otherwise it is the planes the state has not passed (0x3F for state 0, 0x02 for
    // 0x3D). The renderer gets the object mask when OWN_CLIP_PLANES_BIT is set, and the state's
    // unpassed planes when it is not (0x3C for 0x03, 0x00 for 0x3F).
    const struct {
        unsigned int uiState;
        bool bOwnPlanes;
        int iObjectMask;
        unsigned int uiRendererMask;
    } akCases[] = {
        // Nothing passed: every plane, near and far among them, is handed on as it is.
        {0x00, false, 0x3F, 0x3F},
        {0x00, true, 0x3F, 0x3F},
        // Near and far passed: the object's own planes.
        {0x03, false, 0x04, 0x3C},
        {0x03, true, 0x04, 0x04},
        // Everything passed.
        {0x3F, false, 0x04, 0x00},
        {0x3F, true, 0x04, 0x04},
        // Only the far plane left.
        {0x3D, true, 0x02, 0x02},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.uiState);
        // Only the first of the four state words is set; the others stay zero.
        const unsigned int auiState[4] = {kCase.uiState, 0, 0, 0};
        spCamera->SetPlaneState(auiState);
        spObject->SetExtraFlagBit(kCase.bOwnPlanes, SgAVObject::OWN_CLIP_PLANES_BIT);
        EXPECT_EQ(spCamera->GetObjectPlaneMask(spObject), kCase.iObjectMask);
        spRenderer->ClearLog();
        spCamera->SetObjectCullPlaneMask(spObject);
        char acLine[64];
        // The mask is the fourth argument, in two hex digits; the first three are zero in every
        // case here.
        snprintf(acLine, sizeof(acLine), "SetCullPlaneMask(0, 0, 0, 0x%02X)", kCase.uiRendererMask);
        EXPECT_EQ(spRenderer->Log(), std::vector<std::string>{acLine});
    }
    // Touching a plane from inside counts as inside when the object's own planes are rebuilt.
    const unsigned int auiPassed[4] = {0x03, 0, 0, 0};
    spCamera->SetPlaneState(auiPassed);
    // OWN_CLIP_PLANES_BIT is still set from the last case. This sphere touches the near plane from
    // inside, as in the plane-mask test, so the rebuilt mask is empty.
    spObject->SetWorldBound(SgBound(SgPoint3(1.25f, 0.0f, 0.0f), 0.25f));
    spRenderer->ClearLog();
    spCamera->SetObjectCullPlaneMask(spObject);
    EXPECT_EQ(spRenderer->Log(), std::vector<std::string>{"SetCullPlaneMask(0, 0, 0, 0x00)"});
}

TEST_F(SgCameraTest, WorldPointsProjectIntoTheViewport) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    float x = -1.0f;
    float y = -1.0f;
    // A point on the axis lands in the viewport's centre.
    ASSERT_TRUE(spCamera->WorldPtToScreenPt(SgPoint3(1.5f, 0.0f, 0.0f), x, y));
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.5f);
    // Right is +z, up is +y; at depth 2 the frustum's edges are at 1.
    ASSERT_TRUE(spCamera->WorldPtToScreenPt(SgPoint3(2.0f, 0.5f, 0.5f), x, y));
    EXPECT_EQ(x, 0.75f);
    EXPECT_EQ(y, 0.75f);
    // The exact lower-left corner is accepted and maps to (0, 0).
    ASSERT_TRUE(spCamera->WorldPtToScreenPt(SgPoint3(2.0f, -1.0f, -1.0f), x, y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // Depth is not limited by the far plane.
    EXPECT_TRUE(spCamera->WorldPtToScreenPt(SgPoint3(50.0f, 0.0f, 0.0f), x, y));

    // The viewport is now left 0.5, right 1, top 0.5, bottom 0. The next point is a quarter of the
    // way across the frustum, so x = 0.5 + 0.25 * 0.5 = 0.625. It is three quarters of the way up,
    // so y = 0 + 0.75 * 0.5 = 0.375.
    spCamera->SetViewport(SgRect<float>(0.5f, 1.0f, 0.5f, 0.0f));
    ASSERT_TRUE(spCamera->WorldPtToScreenPt(SgPoint3(2.0f, 0.5f, -0.5f), x, y));
    EXPECT_EQ(x, 0.625f);
    EXPECT_EQ(y, 0.375f);

    // Rejected points: behind the camera, at it, a millionth in front of it, and 0.01 past the
    // right or bottom edge, which is at 1 for depth 2.
    for (const SgPoint3& kOutside :
         {SgPoint3(-1.0f, 0.0f, 0.0f), SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.000001f, 0.0f, 0.0f),
          SgPoint3(2.0f, 0.0f, 1.01f), SgPoint3(2.0f, -1.01f, 0.0f)}) {
        EXPECT_FALSE(spCamera->WorldPtToScreenPt(kOutside, x, y)) << RecordingRenderer::Text(kOutside);
    }

    // A placed camera maps its own view points the same way.
    const SgPointer<SgCamera> spPlaced = NewPlacedCamera();
    const SgFrustum& kFrustum = spPlaced->GetFrustum();
    // The right-bottom corner at depth 7 maps to screen (1, 0), even with the off-centre frustum.
    ASSERT_TRUE(spPlaced->WorldPtToScreenPt(ViewPoint(*spPlaced, 7.0f, kFrustum.m_fRight, kFrustum.m_fBottom), x, y));
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_NEAR(y, 0.0f, 1e-5f);
}

TEST_F(SgCameraTest, SpheresProjectToClampedScreenBoxes) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 11.0f));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    // Screen x and y run over -1..1. Expected x is the centre's offset over depth, plus or minus
    // radius over depth, divided by the half-width 0.5. Depth is (distance - 1) / 10 here, clamped
    // to 0..1. So (4, 1, 0.5) with radius 0 gives x = 0.5/4/0.5 = 0.25, y = 1/4/0.5 = 0.5 and
    // depth 3/10 = 0.3. The first case gives depths 0.25/10 and 0.75/10.
    const struct {
        SgBound kBound;
        SgPoint3 kMin;
        SgPoint3 kMax;
    } akCases[] = {
        // On the axis: a third of the half-width to each side at depth 1.5.
        {SgBound(SgPoint3(1.5f, 0.0f, 0.0f), 0.25f), SgPoint3(-1.0f / 3, -1.0f / 3, 0.025f),
         SgPoint3(1.0f / 3, 1.0f / 3, 0.075f)},
        // Off to the right and up.
        {SgBound(SgPoint3(4.0f, 1.0f, 0.5f), 0.0f), SgPoint3(0.25f, 0.5f, 0.3f), SgPoint3(0.25f, 0.5f, 0.3f)},
        // Cut by the right edge: the box stops at 1.
        {SgBound(SgPoint3(2.0f, 0.0f, 1.0f), 0.2f),
         SgPoint3(2.0f * (1.0f - 0.4f / std::sqrt(5.0f)) / (2.0f + 0.2f / std::sqrt(5.0f)), -0.2f, 0.08f),
         SgPoint3(1.0f, 0.2f, 0.12f)},
        // Wholly off to the left: both ends at -1.
        {SgBound(SgPoint3(2.0f, 0.0f, -5.0f), 0.2f), SgPoint3(-1.0f, -0.2f, 0.08f), SgPoint3(-1.0f, 0.2f, 0.12f)},
        // Beyond the far plane: depth 1 at both ends; crossing the near plane: depth from 0.
        {SgBound(SgPoint3(20.0f, 0.0f, 0.0f), 1.0f), SgPoint3(-0.1f, -0.1f, 1.0f), SgPoint3(0.1f, 0.1f, 1.0f)},
        {SgBound(SgPoint3(1.5f, 0.0f, 0.0f), 1.0f), SgPoint3(-1.0f, -1.0f, 0.0f), SgPoint3(1.0f, 1.0f, 0.15f)},
        // Behind the camera: the whole screen, depth clamped to 0.
        {SgBound(SgPoint3(-3.0f, 0.0f, 0.0f), 1.0f), SgPoint3(-1.0f, -1.0f, 0.0f), SgPoint3(1.0f, 1.0f, 0.0f)},
    };
    // In the far case, ±1/20/0.5 = ±0.1, and both depths clamp to 1. In the near-crossing case,
    // depths 0.5 and 2.5 become 0 and 0.15, and x and y clamp to ±1.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(RecordingRenderer::Text(kCase.kBound));
        SgPoint3 kMin;
        SgPoint3 kMax;
        spCamera->ProjectBound(kCase.kBound, kMin, kMax);
        ExpectNear(kMin, kCase.kMin);
        ExpectNear(kMax, kCase.kMax);
    }
}

TEST_F(SgCameraTest, LookingAtAPointTurnsTheCameraInPlace) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetTranslate(SgPoint3(1.0f, 2.0f, 3.0f));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    // The new direction is (0, 0, -1). The right vector is direction × up = (0, 0, -1) × (0, 1, 0)
    // = (1, 0, 0).
    ASSERT_TRUE(spCamera->LookAtWorldPoint(SgPoint3(1.0f, 2.0f, -7.0f), SgPoint3(0.0f, 1.0f, 0.0f)));
    ExpectNear(spCamera->GetWorldDirection(), SgPoint3(0.0f, 0.0f, -1.0f));
    ExpectNear(spCamera->GetWorldUpVector(), SgPoint3(0.0f, 1.0f, 0.0f));
    ExpectNear(spCamera->GetWorldRightVector(), SgPoint3(1.0f, 0.0f, 0.0f));
    // Only the orientation changes: position and bound centre stay put.
    EXPECT_EQ(spCamera->GetWorldTranslate(), SgPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spCamera->GetWorldBound().m_kCenter, SgPoint3(1.0f, 2.0f, 3.0f));
    // The planes were rebuilt for the new view.
    ExpectNear(spCamera->GetPlane(SgCamera::NEAR_PLANE).m_kNormal, SgPoint3(0.0f, 0.0f, -1.0f));

    // Under a turned and moved parent the camera still ends up looking at the world point.
    const SgPointer<SgNode> spParent = new SgNode;
    SgMatrix3 kRotate;
    kRotate.MakeRotation(1.1f, Unit(1.0f, 2.0f, -0.5f));
    spParent->SetRotate(kRotate);
    spParent->SetTranslate(SgPoint3(-3.0f, 0.5f, 2.0f));
    const SgPointer<SgCamera> spChild = new SgCamera;
    spChild->SetTranslate(SgPoint3(2.0f, 0.0f, 1.0f));
    spParent->AttachChild(spChild);
    spParent->Update(SgAVObject::NO_CONTROLLER_TIME);
    const SgPoint3 kPosition = spChild->GetWorldTranslate();
    const SgPoint3 kTarget(10.0f, -4.0f, 6.0f);
    // The turn is solved in world space even though the child's rotation is local to a rotated
    // parent.
    ASSERT_TRUE(spChild->LookAtWorldPoint(kTarget, SgPoint3(0.0f, 1.0f, 0.0f)));
    ExpectNear(spChild->GetWorldDirection(),
               Unit(kTarget.x - kPosition.x, kTarget.y - kPosition.y, kTarget.z - kPosition.z));
    // The right vector comes out perpendicular to the world up passed in, so it has no y.
    EXPECT_NEAR(spChild->GetWorldRightVector().y, 0.0f, EPSILON);
    ExpectNear(spChild->GetWorldTranslate(), kPosition);
    float x = 0.0f;
    float y = 0.0f;
    // The target then projects to the centre of the viewport.
    ASSERT_TRUE(spChild->WorldPtToScreenPt(kTarget, x, y));
    EXPECT_NEAR(x, 0.5f, EPSILON);
    EXPECT_NEAR(y, 0.5f, EPSILON);
}

TEST_F(SgCameraTest, LookingAtItselfOrAlongTheUpVectorChangesNothing) {
    const SgPointer<SgCamera> spCamera = NewPlacedCamera();
    const SgMatrix3 kRotate = spCamera->GetRotate();
    const SgPoint3 kDirection = spCamera->GetWorldDirection();
    const SgPoint3 kPosition = spCamera->GetWorldTranslate();
    // Each call is refused: a target at the camera's own position, targets straight above or below
    // (the up vector's length of 2 does not matter), and a zero up vector. The local rotation and
    // world direction are left as they were.
    EXPECT_FALSE(spCamera->LookAtWorldPoint(kPosition, SgPoint3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(kPosition + SgPoint3(0.0f, 5.0f, 0.0f), SgPoint3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(kPosition + SgPoint3(0.0f, -5.0f, 0.0f), SgPoint3(0.0f, 2.0f, 0.0f)));
    EXPECT_FALSE(spCamera->LookAtWorldPoint(kPosition + SgPoint3(1.0f, 0.0f, 0.0f), SgPoint3()));
    EXPECT_EQ(spCamera->GetRotate(), kRotate);
    EXPECT_EQ(spCamera->GetWorldDirection(), kDirection);
}

TEST_F(SgCameraTest, FittingNearAndFarToABound) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    // The polygon is attached only so its flags show whether the fit moved anything.
    const SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(0, nullptr, nullptr, nullptr);
    spCamera->AttachScreenPolygon(spPolygon);

    // Wholly behind, or just touching the camera from behind: nothing changes.
    EXPECT_FALSE(spCamera->FitNearFarToBound(SgBound(SgPoint3(-10.0f, 0.0f, 0.0f), 5.0f)));
    EXPECT_FALSE(spCamera->FitNearFarToBound(SgBound(SgPoint3(-5.0f, 3.0f, 0.0f), 5.0f)));
    EXPECT_EQ(spCamera->GetFrustum(), SgFrustum());
    EXPECT_EQ(spPolygon->GetFlags(), 0);

    // Near and far are the centre's depth along the view direction, 100, minus and plus the
    // radius. The off-axis 7 and -3 play no part. The far plane and the attached polygons are
    // updated too.
    ASSERT_TRUE(spCamera->FitNearFarToBound(SgBound(SgPoint3(100.0f, 7.0f, -3.0f), 5.0f)));
    EXPECT_EQ(spCamera->GetFrustum().m_fNear, 95.0f);
    EXPECT_EQ(spCamera->GetFrustum().m_fFar, 105.0f);
    EXPECT_EQ(spCamera->GetPlane(SgCamera::FAR_PLANE).m_fConstant, -105.0f);
    EXPECT_EQ(spPolygon->GetFlags(), SgScreenPolygon::CHANGED_POSITIONS);

    // A bound round the camera: the near distance is kept from collapsing.
    ASSERT_TRUE(spCamera->FitNearFarToBound(SgBound(SgPoint3(), 10.0f)));
    EXPECT_EQ(spCamera->GetFrustum().m_fNear, 0.1f);
    EXPECT_EQ(spCamera->GetFrustum().m_fFar, 10.0f);
    ASSERT_TRUE(spCamera->FitNearFarToBound(SgBound(SgPoint3(), 5000.0f)));
    EXPECT_EQ(spCamera->GetFrustum().m_fNear, 0.5f);
    SgCamera::SetMinNearPlane(2.0f);
    SgCamera::SetFarNearRatio(100.0f);
    ASSERT_TRUE(spCamera->FitNearFarToBound(SgBound(SgPoint3(), 10.0f)));
    EXPECT_EQ(spCamera->GetFrustum().m_fNear, 2.0f);
    ASSERT_TRUE(spCamera->FitNearFarToBound(SgBound(SgPoint3(), 500.0f)));
    EXPECT_EQ(spCamera->GetFrustum().m_fNear, 5.0f);
}

TEST_F(SgCameraTest, MirroringTheAxesFlipsTheProjectionButNotThePlanes) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const SgPlane kLeft = spCamera->GetPlane(SgCamera::LEFT_PLANE);
    const SgPoint3 kUpperRight(2.0f, 0.5f, 0.5f);
    float x = 0.0f;
    float y = 0.0f;

    // Mirroring negates the current world axes used for projection; the culling planes stay as
    // they were.
    spCamera->MirrorAxes(SgCamera::MIRROR_RIGHT);
    EXPECT_EQ(spCamera->GetWorldRightVector(), SgPoint3(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(spCamera->WorldPtToScreenPt(kUpperRight, x, y));
    // The right vector now points to -z, so the point, a quarter to the right, lands at 0.25
    // instead of 0.75.
    EXPECT_EQ(x, 0.25f);
    EXPECT_EQ(y, 0.75f);
    EXPECT_EQ(spCamera->GetPlane(SgCamera::LEFT_PLANE).m_kNormal, kLeft.m_kNormal);

    // Right is negated again and goes back to +z, while up flips to -y. Each call acts on the axes
    // as they are at that moment.
    spCamera->MirrorAxes(SgCamera::MIRROR_RIGHT | SgCamera::MIRROR_UP);
    EXPECT_EQ(spCamera->GetWorldRightVector(), SgPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(spCamera->GetWorldUpVector(), SgPoint3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(spCamera->WorldPtToScreenPt(kUpperRight, x, y));
    EXPECT_EQ(x, 0.75f);
    EXPECT_EQ(y, 0.25f);

    // The next world update undoes it.
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    EXPECT_EQ(spCamera->GetWorldUpVector(), SgPoint3(0.0f, 1.0f, 0.0f));
}

TEST_F(SgCameraTest, EveryLiveCameraIsListedAndTakesTheSharedRenderer) {
    // Every camera from earlier tests has been released, so the list starts empty.
    EXPECT_EQ(SgCamera::GetCameraCount(), 0u);
    SgPointer<SgCamera> spFirst = new SgCamera;
    SgPointer<SgCamera> spSecond = new SgCamera;
    SgPointer<SgCamera> spThird = new SgCamera;
    ASSERT_EQ(SgCamera::GetCameraCount(), 3u);
    EXPECT_EQ(SgCamera::GetCameraAt(0), spFirst.Get());
    // An index past the end returns null.
    EXPECT_EQ(SgCamera::GetCameraAt(3), nullptr);

    spSecond = nullptr;
    ASSERT_EQ(SgCamera::GetCameraCount(), 2u);
    // After a removal the test checks only membership, not the order of the two remaining cameras.
    std::vector<SgCamera*> kListed = {SgCamera::GetCameraAt(0), SgCamera::GetCameraAt(1)};
    EXPECT_NE(std::find(kListed.begin(), kListed.end(), spFirst.Get()), kListed.end());
    EXPECT_NE(std::find(kListed.begin(), kListed.end(), spThird.Get()), kListed.end());

    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgCamera::SetRendererOfAllCameras(spRenderer);
    EXPECT_EQ(spFirst->GetRenderer(), spRenderer.Get());
    EXPECT_EQ(spThird->GetRenderer(), spRenderer.Get());
    // The count of 3 is the test's own reference plus one for each live camera.
    EXPECT_EQ(spRenderer->GetRefCount(), 3u);
    SgCamera::SetRendererOfAllCameras(nullptr);
    EXPECT_EQ(spRenderer->GetRefCount(), 1u);
    EXPECT_EQ(spFirst->GetRenderer(), nullptr);

    // The camera's destruction lets go of what it held.
    spThird->SetRenderer(spRenderer);
    // Destroying the third camera releases its renderer reference, and releasing the first empties
    // the list.
    spThird = nullptr;
    EXPECT_EQ(spRenderer->GetRefCount(), 1u);
    spFirst = nullptr;
    EXPECT_EQ(SgCamera::GetCameraCount(), 0u);
}

TEST_F(SgCameraTest, ScreenPolygonsAreDetachedByAddressAndInvalidatedTogether) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const SgPointer<SgScreenPolygon> spA = new SgScreenPolygon(0, nullptr, nullptr, nullptr);
    const SgPointer<SgScreenPolygon> spB = new SgScreenPolygon(0, nullptr, nullptr, nullptr);
    spCamera->AttachScreenPolygon(spA);
    spCamera->AttachScreenPolygon(spB);
    // Attaching appends even when the polygon is already present, so A fills two slots and has
    // three references.
    spCamera->AttachScreenPolygon(spA);
    EXPECT_EQ(spA->GetRefCount(), 3u);

    // Detaching clears only the first slot holding A, to null. The array keeps its size, and A's
    // later slot remains.
    spCamera->DetachScreenPolygon(spA);
    const auto& kPolygons = spCamera->GetScreenPolygons();
    ASSERT_EQ(kPolygons.GetSize(), 3u);
    EXPECT_EQ(kPolygons.GetAt(0), nullptr);
    EXPECT_EQ(kPolygons.GetAt(1), spB.Get());
    EXPECT_EQ(kPolygons.GetAt(2), spA.Get());
    EXPECT_EQ(spA->GetRefCount(), 2u);

    const SgPointer<SgScreenPolygon> spOther = new SgScreenPolygon(0, nullptr, nullptr, nullptr);
    // Detaching a polygon that is not attached, or null, changes nothing. The effective size
    // counts only the two non-null slots.
    spCamera->DetachScreenPolygon(spOther);
    spCamera->DetachScreenPolygon(nullptr);
    EXPECT_EQ(kPolygons.GetEffectiveSize(), 2u);

    spB->SetFlags(SgScreenPolygon::CHANGED_COLORS);
    // The returned 3 equals the array size, empty slot included. CHANGED_POSITIONS is OR-ed into
    // each attached polygon's flags, so B keeps CHANGED_COLORS and an unattached polygon is
    // untouched.
    EXPECT_EQ(spCamera->InvalidateScreenPolygons(), 3u);
    EXPECT_EQ(spA->GetFlags(), SgScreenPolygon::CHANGED_POSITIONS);
    EXPECT_EQ(spB->GetFlags(), SgScreenPolygon::CHANGED_POSITIONS | SgScreenPolygon::CHANGED_COLORS);
    EXPECT_EQ(spOther->GetFlags(), 0);
}

TEST_F(SgCameraTest, AttachingIntoTheFirstEmptySlotReusesDetachedSlots) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const SgPointer<SgScreenPolygon> spA = new SgScreenPolygon(0, nullptr, nullptr, nullptr);
    const SgPointer<SgScreenPolygon> spB = new SgScreenPolygon(0, nullptr, nullptr, nullptr);
    spCamera->AttachScreenPolygon(spA);
    spCamera->AttachScreenPolygon(spB);
    spCamera->DetachScreenPolygon(spA);
    // B fills the empty slot 0, even though B is already in slot 1. With no empty slot left, A is
    // appended at slot 2. A null polygon adds nothing.
    spCamera->AttachScreenPolygonFirstEmpty(spB);
    spCamera->AttachScreenPolygonFirstEmpty(spA);
    spCamera->AttachScreenPolygonFirstEmpty(nullptr);
    const auto& kPolygons = spCamera->GetScreenPolygons();
    ASSERT_EQ(kPolygons.GetSize(), 3u);
    EXPECT_EQ(kPolygons.GetAt(0), spB.Get());
    EXPECT_EQ(kPolygons.GetAt(1), spB.Get());
    EXPECT_EQ(kPolygons.GetAt(2), spA.Get());
}

TEST_F(SgCameraTest, ClonesCopyTheViewAndCloneTheScreenPolygons) {
    const SgPointer<SgCamera> spSource = NewPlacedCamera();
    spSource->SetViewport(SgRect<float>(0.1f, 0.9f, 0.8f, 0.2f));
    spSource->SetLODAdjust(2.5f);
    const SgPoint3 kCorner(0.0f, 0.0f, 0.0f);
    const SgColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);
    const SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(1, &kCorner, nullptr, &kRed);
    // A leading empty slot checks that the clone keeps the slot layout.
    spSource->AttachScreenPolygon(nullptr);
    spSource->AttachScreenPolygon(spPolygon);
    const SgPointer<SgScreenTexture> spTexture = new SgScreenTexture;
    spSource->AttachScreenTexture(spTexture);
    const SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    spSource->SetRenderer(spRenderer);
    spSource->SetScene(new SgNode);

    // SgDynamicCast yields null if the clone is not a camera, and the ASSERT stops the test there.
    const SgPointer<SgCamera> spClone = SgDynamicCast<SgCamera>(spSource->Clone());
    ASSERT_TRUE(spClone);
    // The clone registers itself in the camera list like any new camera.
    EXPECT_EQ(SgCamera::GetCameraCount(), 2u);
    EXPECT_EQ(spClone->GetFrustum(), spSource->GetFrustum());
    EXPECT_EQ(spClone->GetViewport(), spSource->GetViewport());
    EXPECT_EQ(spClone->GetLODAdjust(), 2.5f);
    EXPECT_EQ(spClone->GetWorldTranslate(), spSource->GetWorldTranslate());
    EXPECT_EQ(spClone->GetWorldDirection(), spSource->GetWorldDirection());
    EXPECT_EQ(spClone->GetWorldUpVector(), spSource->GetWorldUpVector());
    EXPECT_EQ(spClone->GetWorldRightVector(), spSource->GetWorldRightVector());
    for (unsigned int i = 0; i < SgCamera::MAX_PLANES; ++i) {
        EXPECT_EQ(spClone->GetPlane(i).m_kNormal, spSource->GetPlane(i).m_kNormal) << i;
        EXPECT_EQ(spClone->GetPlane(i).m_fConstant, spSource->GetPlane(i).m_fConstant) << i;
    }
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(spClone->GetProjectionRow(i).m_kAxis, spSource->GetProjectionRow(i).m_kAxis) << i;
        EXPECT_EQ(spClone->GetProjectionRow(i).m_fConstant, spSource->GetProjectionRow(i).m_fConstant) << i;
    }
    // The local transform is the source's, not the position the world data was copied through.
    EXPECT_EQ(spClone->GetLocalTransform(), spSource->GetLocalTransform());
    // Scene and renderer are not carried over to the clone.
    EXPECT_EQ(spClone->GetScene(), nullptr);
    EXPECT_EQ(spClone->GetRenderer(), nullptr);

    // The empty slot stays empty. The polygon is a new object with the same colours, and the
    // texture list keeps its one entry.
    const auto& kPolygons = spClone->GetScreenPolygons();
    ASSERT_EQ(kPolygons.GetSize(), 2u);
    EXPECT_EQ(kPolygons.GetAt(0), nullptr);
    ASSERT_TRUE(kPolygons.GetAt(1));
    EXPECT_NE(kPolygons.GetAt(1), spPolygon.Get());
    EXPECT_EQ(kPolygons.GetAt(1)->GetColors()[0], kRed);
    EXPECT_EQ(spClone->GetScreenTextures().GetSize(), 1u);

    // Equality holds both ways although the clone has no scene or renderer.
    EXPECT_TRUE(spClone->IsEqual(spSource));
    EXPECT_TRUE(spSource->IsEqual(spClone));
}

TEST_F(SgCameraTest, EqualityComparesTheViewAndTheScreenLists) {
    const SgPointer<SgCamera> spA = new SgCamera;
    const SgPointer<SgCamera> spB = new SgCamera;
    // Two default cameras are equal. Null and a non-camera node are not.
    EXPECT_TRUE(spA->IsEqual(spB));
    EXPECT_FALSE(spA->IsEqual(nullptr));
    EXPECT_FALSE(spA->IsEqual(SgPointer<SgNode>(new SgNode)));

    // Frustum, viewport and LOD adjust each break equality on their own; each is put back before
    // the next check.
    spB->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 3.0f));
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetFrustum(SgFrustum());
    spB->SetViewport(SgRect<float>(0.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetViewport(spA->GetViewport());
    spB->SetLODAdjust(0.5f);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->SetLODAdjust(1.0f);

    // Empty slots match empty slots only; polygons compare by content.
    const SgPoint3 kCorner(0.5f, 0.5f, 0.0f);
    // A's list is one empty slot against B's empty list, so the list lengths differ.
    spA->AttachScreenPolygon(nullptr);
    EXPECT_FALSE(spA->IsEqual(spB));
    spB->AttachScreenPolygon(nullptr);
    EXPECT_TRUE(spA->IsEqual(spB));
    // A becomes [empty, polygon] and B [empty, empty]. C is built as [empty, polygon] with its own
    // polygon of equal content and matches A. One extra screen texture then breaks the match.
    spA->AttachScreenPolygon(new SgScreenPolygon(1, &kCorner, nullptr, nullptr));
    spB->AttachScreenPolygon(nullptr);
    EXPECT_FALSE(spA->IsEqual(spB));
    const SgPointer<SgCamera> spC = new SgCamera;
    spC->AttachScreenPolygon(nullptr);
    spC->AttachScreenPolygon(new SgScreenPolygon(1, &kCorner, nullptr, nullptr));
    EXPECT_TRUE(spA->IsEqual(spC));
    spC->AttachScreenTexture(new SgScreenTexture);
    EXPECT_FALSE(spA->IsEqual(spC));
}

TEST_F(SgCameraTest, ViewerStringsShowTheView) {
    const SgPointer<SgCamera> spCamera = new SgCamera;
    const std::vector<std::string> kLines = ViewerLines(*spCamera);
    // The camera's section follows the base class section, and its five lines close the output in
    // this order. Numbers print without trailing zeros, such as N=1 and L=-0.5.
    const auto itTitle = std::find(kLines.begin(), kLines.end(), "--- SgCamera ---");
    ASSERT_NE(itTitle, kLines.end());
    EXPECT_NE(std::find(kLines.begin(), itTitle, "--- SgAVObject ---"), itTitle);
    EXPECT_EQ(
        std::vector<std::string>(itTitle + 1, kLines.end()),
        (std::vector<std::string>{"m_kFrustum = (N=1,F=2,L=-0.5,R=0.5,T=0.5,B=-0.5)", "m_kPort = (L=0,R=1,T=1,B=0)",
                                  "m_kWorldDir = (1,0,0)", "m_kWorldUp = (0,1,0)", "m_kWorldRight = (0,0,1)"}));
}

}  // namespace SgCameraTestFile
