/*
 * Tests scene-graph culling against a camera frustum using two line-drawing cubes: one under a
 * group node at x=10 and one directly under the root at x=-10. A recording renderer logs each call
 * while the cubes are culled from several camera positions. The fixture rebuilds the tree for
 * every test and labels data and state pointers so that log lines show readable names. TearDown
 * resets the global geometry and scene state. Tests that cull first update the scene and place the
 * camera, so transforms, bounds and states exist before Cull runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace {

// Geometry data with a vertex count of 8 and the corner array; the three other arguments to the
// base are null, and normal calculation does nothing.
class CullTestData : public SgGeometryData {
public:
    // A cube's corners round the origin with the half size.
    explicit CullTestData(float fHalf) : SgGeometryData(8, Corners(fHalf), nullptr, nullptr, nullptr) {}
    void CalculateNormals() override {}

    // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so index 5 (binary 101) gives
    // (h, -h, h).
    static SgPoint3* Corners(float fHalf) {
        auto* pkPoints = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3) * 8));
        for (int i = 0; i < 8; ++i) {
            pkPoints[i] = SgPoint3(i & 1 ? fHalf : -fHalf, i & 2 ? fHalf : -fHalf, i & 4 ? fHalf : -fHalf);
        }
        return pkPoints;
    }
};

// Draws as a line set; the recording renderer only shows the data's address.
class CullTestShape : public SgGeometry {
public:
    // The name is what Callback records and what culling shows; the translation takes effect in
    // world space only after an update.
    CullTestShape(const char* pcName, const SgPoint3& kAt, float fHalf = 1.0f) : SgGeometry(new CullTestData(fHalf)) {
        SetName(pcName);
        SetTranslate(kAt);
    }
    // Draws only when PrepareDraw hands back a renderer, passing the world transform and bound
    // along with the data pointer.
    void OnVisible(SgCamera* pkCamera) override {
        if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
            pkRenderer->RenderLines(reinterpret_cast<SgLinesData*>(GetModelData()), GetWorldTransform(),
                                    GetWorldBound());
        }
    }
};

// Appends "name:object" to a shared list each time it is asked and always gives the same fixed
// answer, so a test can check both the order of the calls and which callbacks ran.
class Callback : public SgCullingCallback {
public:
    Callback(std::vector<std::string>& kAsked, const char* pcName, bool bAnswer)
        : m_kAsked(kAsked), m_pcName(pcName), m_bAnswer(bAnswer) {}
    bool IsInViewRange(SgAVObject* pkObject, SgCamera*) override {
        m_kAsked.push_back(std::string(m_pcName) + ":" + pkObject->GetName());
        return m_bAnswer;
    }
    // A reference into the test's own vector, which must outlive the callback.
    std::vector<std::string>& m_kAsked;
    const char* m_pcName;
    bool m_bAnswer;
};

class SgCullTest : public ::testing::Test {
protected:
    // Builds root -> group -> front and root -> back. Logging draw states makes the renderer
    // report the property and effect states of each draw, which Draws keeps.
    void SetUp() override {
        m_spRenderer->SetLogDrawStates(true);
        m_spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
        m_spCamera->SetRenderer(m_spRenderer);
        m_spRoot->SetName("root");
        m_spGroup->SetName("group");
        m_spRoot->AttachChild(m_spGroup);
        m_spGroup->AttachChild(m_pkFront);
        m_spRoot->AttachChild(m_pkBack);
        m_spRenderer->Label(m_pkFront->GetModelData(), "front");
        m_spRenderer->Label(m_pkBack->GetModelData(), "back");
    }
    // Clears the global geometry and scene state so that caches, such as the shared effect state,
    // do not carry over into the next test.
    void TearDown() override {
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }

    // Only the translation changes, and the default orientation is what the tests treat as looking
    // along +x; Update makes the world transform follow the new position.
    void PlaceCamera(const SgPoint3& kAt) {
        m_spCamera->SetTranslate(kAt);
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    // Transforms and bounds come first, then the property and effect states that each geometry
    // draws with.
    void UpdateScene() {
        m_spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spRoot->UpdateProperties();
        m_spRoot->UpdateEffects();
    }
    // The draw lines of one cull of the root, as "name with state, effects".
    std::vector<std::string> Draws() {
        m_spRenderer->ClearLog();
        m_spRoot->Cull(m_spCamera);
        std::vector<std::string> kDraws;
        for (const std::string& kLine : m_spRenderer->Log()) {
            // Drops every line that is not a draw, such as SetCullPlaneMask lines.
            if (kLine.rfind("RenderLines(", 0) != 0) continue;
            // The label sits from character 12, just past "RenderLines(", up to the first comma,
            // and the tail from " with " holds the states; "RenderLines(front, ... with
            // groupState, lit" becomes "front with groupState, lit".
            kDraws.push_back(kLine.substr(12, kLine.find(',') - 12) + kLine.substr(kLine.find(" with ")));
        }
        return kDraws;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> m_spCamera = new SgCamera;
    SgPointer<SgNode> m_spRoot = new SgNode;
    SgPointer<SgNode> m_spGroup = new SgNode;
    // Raw pointers kept only for access; SetUp attaches both to the tree.
    CullTestShape* m_pkFront = new CullTestShape("front", SgPoint3(10.0f, 0.0f, 0.0f));
    CullTestShape* m_pkBack = new CullTestShape("back", SgPoint3(-10.0f, 0.0f, 0.0f));
};

}  // namespace

TEST_F(SgCullTest, SceneFromTwoCameraPositionsWithItsStates) {
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    m_spGroup->AttachProperty(spAlpha);
    SgPointer<SgPointLight> spLight = new SgPointLight;
    m_spGroup->AttachEffect(spLight);
    UpdateScene();
    // The labels are set after UpdateScene because the states only exist after it.
    m_spRenderer->Label(m_pkFront->GetPropertyState(), "groupState");
    m_spRenderer->Label(m_pkBack->GetPropertyState(), "rootState");
    m_spRenderer->Label(m_pkFront->GetEffectState(), "lit");
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetAlpha(), spAlpha.Get());
    // The back cube hangs from the root, which has no alpha property, so its state holds some
    // other alpha.
    EXPECT_NE(m_pkBack->GetPropertyState()->GetAlpha(), spAlpha.Get());
    EXPECT_EQ(m_pkBack->GetEffectState(), nullptr);
    ASSERT_NE(m_pkFront->GetEffectState(), nullptr);
    EXPECT_EQ(m_pkFront->GetEffectState()->GetLightList()->m_pkEffect, spLight.Get());

    // At the origin, looking along +x: only the front object is inside the frustum.
    PlaceCamera(SgPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Draws(), (std::vector<std::string>{"front with groupState, lit"}));

    // Further back both are in view, drawn in child order.
    PlaceCamera(SgPoint3(-30.0f, 0.0f, 0.0f));
    // The back cube has no effect state, which the log shows as null.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"front with groupState, lit", "back with rootState, null"}));
    // Every object before its draw call gets the planes its bound is not wholly inside.
    int iMasks = 0;
    // One mask line per drawn object.
    for (const std::string& kLine : m_spRenderer->Log()) iMasks += kLine.rfind("SetCullPlaneMask(", 0) == 0;
    EXPECT_EQ(iMasks, 2);

    // Application-culled subtrees are skipped.
    m_spGroup->SetAppCulled(true);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"back with rootState, null"}));
}

TEST_F(SgCullTest, PlaneStateIsRestoredAndTouchingSpheres) {
    UpdateScene();
    PlaceCamera(SgPoint3(-30.0f, 0.0f, 0.0f));
    // Recorded so the test can check that culling leaves the camera's plane bookkeeping as it
    // found it.
    const unsigned int uiActive = m_spCamera->GetActivePlaneCount();
    Draws();
    EXPECT_EQ(m_spCamera->GetActivePlaneCount(), uiActive);
    EXPECT_EQ(m_spCamera->GetPlaneState()[0], 0u);

    // A sphere touching the near plane from outside is culled; from inside it counts as inside.
    const SgPlane& kNear = m_spCamera->GetPlane(SgCamera::NEAR_PLANE);
    ASSERT_EQ(kNear.m_kNormal, SgPoint3(1.0f, 0.0f, 0.0f));
    SgPointer<CullTestShape> spProbe = new CullTestShape("probe", SgPoint3());
    m_spRenderer->Label(spProbe->GetModelData(), "probe");
    // Gives the probe a property state; the probe is never attached to the tree.
    spProbe->UpdateProperties();
    for (const float fSide : {-1.0f, 1.0f}) {
        SCOPED_TRACE(fSide);
        const float fRadius = 0.5f;
        // With the near normal along +x, a centre at the plane constant plus or minus 0.5 lies
        // exactly 0.5 behind or in front of the plane: -1 puts the sphere outside touching it, +1
        // inside touching it.
        spProbe->SetWorldBound(SgBound(SgPoint3(kNear.m_fConstant + fSide * fRadius, 0.0f, 0.0f), fRadius));
        ASSERT_EQ(kNear.Distance(spProbe->GetWorldBound().m_kCenter), fSide * fRadius);
        m_spRenderer->ClearLog();
        spProbe->Cull(m_spCamera);
        const std::vector<std::string>& kLog = m_spRenderer->Log();
        // Drawn only if the last log line is the probe's draw.
        const bool bDrawn = !kLog.empty() && kLog.back().rfind("RenderLines(probe", 0) == 0;
        EXPECT_EQ(bDrawn, fSide > 0.0f);
        if (bDrawn) {
            // The near plane was passed: the mask the draw got leaves it out.
            EXPECT_EQ(kLog[kLog.size() - 2].find("SetCullPlaneMask(0, 0, 0, 0x01)"), std::string::npos);
        }
        // The state must be back after both a culled and a drawn probe.
        EXPECT_EQ(m_spCamera->GetActivePlaneCount(), uiActive);
        EXPECT_EQ(m_spCamera->GetPlaneState()[0], 0u);
    }
}

TEST_F(SgCullTest, CullingCallbacksInListOrderFirstFalseHidesTheSubtree) {
    UpdateScene();
    PlaceCamera(SgPoint3(-30.0f, 0.0f, 0.0f));
    std::vector<std::string> kAsked;
    Callback kFirst(kAsked, "first", true);
    Callback kRefuses(kAsked, "refuses", false);
    Callback kNever(kAsked, "never", true);
    // Newest first: the list reads refuses, first... and never comes last.
    m_spGroup->AddCullingCallback(&kNever);
    m_spGroup->AddCullingCallback(&kRefuses);
    m_spGroup->AddCullingCallback(&kFirst);
    // Only the back cube draws, because the group and its front child are rejected.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"back with obj1, null"}));
    // never is not asked: the false answer from refuses stops the walk.
    EXPECT_EQ(kAsked, (std::vector<std::string>{"first:group", "refuses:group"}));
    // The plane state is reset even though the group was rejected.
    EXPECT_EQ(m_spCamera->GetPlaneState()[0], 0u);

    // With the switch on nobody is asked.
    kAsked.clear();
    SgAVObject::SetSkipCullingCallbacks(true);
    EXPECT_EQ(Draws().size(), 2u);
    EXPECT_TRUE(kAsked.empty());
    SgAVObject::SetSkipCullingCallbacks(false);

    m_spGroup->RemoveCullingCallback(&kRefuses);
    kAsked.clear();
    EXPECT_EQ(Draws().size(), 2u);
    // With refuses removed, the walk reaches never, every answer is true, and both objects draw.
    EXPECT_EQ(kAsked, (std::vector<std::string>{"first:group", "never:group"}));
}

TEST_F(SgCullTest, FullyFadedSubtreeIsNotDrawn) {
    SgPointer<SgFadeProperty> spFade = new SgFadeProperty;
    spFade->SetFading(true);
    spFade->SetSpecialRadius(2.0f);  // fades out between 14 and 20
    m_spGroup->AttachProperty(spFade);
    UpdateScene();
    EXPECT_EQ(m_spGroup->GetFadeProperty(), spFade.Get());
    EXPECT_EQ(m_pkFront->GetFadeProperty(), spFade.Get());

    // The camera is 40 from the front cube, past the fade range, so it is hidden; the back cube is
    // not under the faded group and still draws.
    PlaceCamera(SgPoint3(-30.0f, 0.0f, 0.0f));  // 40 from the front object
    EXPECT_EQ(Draws().size(), 1u);

    // The back object is behind the camera from here on.
    PlaceCamera(SgPoint3(-2.0f, 0.0f, 0.0f));  // 12
    // At 12 the front cube is nearer than 14, so it is fully opaque.
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_EQ(m_pkFront->GetFadeValue(), 255);

    // Between the distances the object draws with its own value and, with fade blending on,
    // through the faded state while it keeps its own.
    spFade->SetFadeActive(true);
    PlaceCamera(SgPoint3(-7.0f, 0.0f, 0.0f));  // 17 from both the group and the front object
    const std::vector<std::string> kDraws = Draws();
    ASSERT_EQ(kDraws.size(), 1u);
    // Works from squared distances: 20²=400, 17²=289 and 14²=196, so (400-289)/(400-196)*255 =
    // 111/204*255 ≈ 138.75, which truncates to 138.
    const unsigned char ucExpected = static_cast<unsigned char>((400.0f - 289.0f) / (400.0f - 196.0f) * 255.0f);
    EXPECT_EQ(m_pkFront->GetFadeValue(), ucExpected);
    EXPECT_EQ(spFade->GetFadeValue(), ucExpected);
    SgPropertyState* pkDrawn = m_spRenderer->GetCurrentPropertyState();
    EXPECT_NE(pkDrawn, m_pkFront->GetPropertyState());
    // GetFadedState maps the object's own state to its faded counterpart, and that is the one the
    // renderer received.
    EXPECT_EQ(pkDrawn, spFade->GetFadedState(m_pkFront->GetPropertyState()));
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetFade(), spFade.Get());

    // Fading off: no value is computed and nothing is culled for distance.
    spFade->SetFading(false);
    // The front cube is 70 away and the back cube 50, both inside the far distance of 100, so with
    // fading off both draw.
    PlaceCamera(SgPoint3(-60.0f, 0.0f, 0.0f));
    EXPECT_EQ(Draws().size(), 2u);
    // The value is left as the last computation set it.
    EXPECT_EQ(m_pkFront->GetFadeValue(), ucExpected);
}

TEST_F(SgCullTest, PropertyStatesAreSharedWhereNothingIsAdded) {
    SgPointer<SgAlphaProperty> spOlder = new SgAlphaProperty;
    SgPointer<SgAlphaProperty> spNewer = new SgAlphaProperty;
    m_spGroup->AttachProperty(spOlder);
    m_spGroup->AttachProperty(spNewer);  // the head of the list
    SgPointer<CullTestShape> spSecond = new CullTestShape("second", SgPoint3());
    m_spRoot->AttachChild(spSecond);
    m_spRoot->UpdateProperties();

    // The root has no properties: both of its leaves share one state instance.
    EXPECT_EQ(m_pkBack->GetPropertyState(), spSecond->GetPropertyState());
    // The property nearer the tail wins.
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetAlpha(), spOlder.Get());

    // An update below the root gathers the state above it.
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    m_pkFront->AttachProperty(spMaterial);
    // Starting the update at the group rather than the root still yields the group's alpha
    // together with the leaf's new material.
    m_spGroup->UpdateProperties();
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetAlpha(), spOlder.Get());
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetMaterial(), spMaterial.Get());
    // Updating from the leaf itself gives the same result.
    m_pkFront->UpdateProperties();
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetAlpha(), spOlder.Get());
    EXPECT_EQ(m_pkFront->GetPropertyState()->GetMaterial(), spMaterial.Get());
    // Builds the leaf's state directly from the path above it, which matches what the updates
    // stored.
    SgPointer<SgPropertyState> spGathered = m_pkFront->GatherPropertyState();
    EXPECT_EQ(spGathered->GetMaterial(), spMaterial.Get());
    EXPECT_EQ(spGathered->GetAlpha(), spOlder.Get());
}

TEST_F(SgCullTest, EqualEffectStatesAreSharedByGeometry) {
    SgPointer<SgPointLight> spLight = new SgPointLight;
    m_spRoot->AttachEffect(spLight);
    SgPointer<SgPointLight> spGroupLight = new SgPointLight;
    m_spGroup->AttachEffect(spGroupLight);
    SgPointer<CullTestShape> spSecond = new CullTestShape("second", SgPoint3());
    m_spRoot->AttachChild(spSecond);
    m_spRoot->UpdateEffects();

    // The back cube and second both see only the root light, so they share one effect state.
    EXPECT_EQ(m_pkBack->GetEffectState(), spSecond->GetEffectState());
    ASSERT_NE(m_pkFront->GetEffectState(), nullptr);
    const SgDynamicEffectState::ListItem* pkItem = m_pkFront->GetEffectState()->GetLightList();
    ASSERT_TRUE(pkItem && pkItem->m_pkNext);
    // Lights are listed from the top down: the root's light first, then the group's.
    EXPECT_EQ(pkItem->m_pkEffect, spLight.Get());
    EXPECT_EQ(pkItem->m_pkNext->m_pkEffect, spGroupLight.Get());
    // The sharing cache is left empty after the pass.
    EXPECT_EQ(SgGeometryState::Get().m_pkLastEffectState, nullptr);

    // An update from inside the tree gathers the effects above.
    m_pkFront->UpdateEffects();
    pkItem = m_pkFront->GetEffectState()->GetLightList();
    ASSERT_TRUE(pkItem && pkItem->m_pkNext);
    EXPECT_EQ(pkItem->m_pkNext->m_pkEffect, spGroupLight.Get());

    m_spRoot->DetachAllEffects();
    m_spGroup->DetachAllEffects();
    m_spRoot->UpdateEffects();
    // With no effects anywhere on the path, the geometry holds a null effect state rather than an
    // empty one.
    EXPECT_EQ(m_pkFront->GetEffectState(), nullptr);
}

TEST_F(SgCullTest, TheCamerasFrameCullsItsScene) {
    UpdateScene();
    m_spCamera->SetScene(m_spRoot);
    PlaceCamera(SgPoint3(0.0f, 0.0f, 0.0f));
    m_spRenderer->ClearLog();
    // Render culls the scene set on the camera, so only the front cube inside the frustum is
    // drawn.
    ASSERT_TRUE(m_spCamera->Render());
    std::vector<std::string> kDrawn;
    for (const std::string& kLine : m_spRenderer->Log()) {
        if (kLine.rfind("RenderLines(", 0) == 0) kDrawn.push_back(kLine.substr(12, kLine.find(',') - 12));
    }
    EXPECT_EQ(kDrawn, (std::vector<std::string>{"front"}));
    // Clears the camera's link to the root before the fixture's pointers are released.
    m_spCamera->SetScene(nullptr);
}
