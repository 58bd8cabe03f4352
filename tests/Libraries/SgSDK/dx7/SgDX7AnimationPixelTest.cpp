// Animation seen on the OpenGL device offscreen: a flip-book shows the texture of its time, and
// scrolled texture coordinates and morphed vertices reach the pixels.
#include "Libraries/SgSDK/animation/SgFlipController.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgGeomMorpherController.h"
#include "Libraries/SgSDK/animation/SgUVController.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "platform/d3d7/GLDriver.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"
#include "tests/Libraries/SgSDK/dx7/DX7GLPixelFixture.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

namespace {

// Each test gets the same property state: a texturing property the tests fill, a material with
// black ambient and white diffuse, and two-sided drawing. Each test also gets a square shape, to
// which the tests attach a flip, UV or morph controller before calling Draw.
class DX7AnimationPixelTest : public DX7GLPixelFixture {
public:
    void SetUp() override {
        DX7GLPixelFixture::SetUp();
        // Nothing is built when the base setup failed fatally, since the renderer the tests use
        // may be missing.
        if (HasFatalFailure()) return;
        m_spProperties = new SgPropertyState;
        m_spTexturing = new SgTexturingProperty;
        m_spProperties->SetProperty(m_spTexturing);
        auto* pkMaterial = new SgMaterialProperty;
        pkMaterial->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetDiffuseColor(SgColor(1.0f, 1.0f, 1.0f));
        m_spProperties->SetProperty(pkMaterial);
        auto* pkBoth = new SgStencilProperty;
        // Both faces are drawn, so the square shows whichever way its triangles wind on screen.
        pkBoth->SetDrawMode(SgStencilProperty::DRAW_BOTH);
        m_spProperties->SetProperty(pkBoth);
        // A square of side 5 at depth 5 (the middle half of the screen), texture coordinates from
        // its top-left corner.
        m_spShape = new SgTriShape(new SgTriShapeData(
            4, OwnedArray<SgPoint3>({{-2.5f, -2.5f, 5}, {2.5f, -2.5f, 5}, {2.5f, 2.5f, 5}, {-2.5f, 2.5f, 5}}),
            OwnedArray<SgPoint3>({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}), nullptr,
            OwnedArray<SgPoint2>({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), 2, OwnedIndices({0, 1, 2, 0, 2, 3})));
    }
    // One frame of the square under a white light shining along +z, as the geometry draws it:
    // its controllers' deferred work first.
    void Draw() {
        // Each controller attached to the shape gets its deferred update applied, so the data
        // handed to RenderTriShape already holds what the last Update computed.
        for (SgTimeController* pkController = m_spShape->GetControllers(); pkController;
             pkController = pkController->GetNext()) {
            pkController->ApplyDeferredUpdate();
        }
        SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
        SgMatrix3 kAim;
        // The columns map x to +z, y to y and z to -x, which is a proper rotation because its
        // determinant is 1.
        kAim.SetCols(SgPoint3(0, 0, 1), SgPoint3(0, 1, 0), SgPoint3(-1, 0, 0));
        spLight->SetRotate(kAim);
        // The rotation reaches the world data only through this call.
        spLight->UpdateWorldData();
        SgPointer<SgDynamicEffectState> spEffects = new SgDynamicEffectState;
        spEffects->AddEffect(spLight);
        m_spRenderer->SetCurrentPropertyState(m_spProperties);
        m_spRenderer->SetCurrentEffectState(spEffects);
        ASSERT_TRUE(m_spRenderer->ClearBuffer(nullptr, 5));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        SgBound kBound;
        m_spRenderer->RenderTriShape(SgDynamicCast<SgTriShapeData>(m_spShape->GetModelData()), nullptr, SgTransform(),
                                     kBound);
        m_spRenderer->EndFrame();
        // The effect state is cleared after the frame, so the renderer keeps no reference to the
        // light made in this call.
        m_spRenderer->SetCurrentEffectState(nullptr);
    }

    SgPointer<SgPropertyState> m_spProperties;
    SgPointer<SgTexturingProperty> m_spTexturing;
    SgPointer<SgTriShape> m_spShape;
};

}  // namespace

// With a start time of 0 and 0.5 s per texture, time 0.25 falls in the first slot (red) and time
// 0.75 in the second (green). Pixel (8,32) lies left of the square and is expected as 0x0000FF,
// the colour of uncovered pixels.
TEST_F(DX7AnimationPixelTest, AFlipBookShowsTheTextureOfItsTime) {
    SgSourceTexture* pkRed = Texture(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
    SgSourceTexture* pkGreen = Texture(2, 2, {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00});
    ASSERT_TRUE(pkRed && pkGreen);
    m_spTexturing->SetMap(SgTexturingProperty::BASE_INDEX, new SgTexturingProperty::Map(pkRed, 0));
    SgPointer<SgFlipController> spFlip = new SgFlipController;
    spFlip->SetFlipStartTime(0.0f);
    spFlip->SetTimePerTexture(0.5f);
    spFlip->AttachTexture(pkRed);
    spFlip->AttachTexture(pkGreen);
    spFlip->SetTarget(m_spTexturing);

    // Red is already the base map, so this first check holds only if the flip picks texture 0 at
    // this time.
    spFlip->Update(0.25f);
    Draw();
    EXPECT_TRUE(PixelNear(Pixel(32, 32), 0xFF0000)) << std::hex << Pixel(32, 32);
    spFlip->Update(0.75f);
    Draw();
    EXPECT_TRUE(PixelNear(Pixel(32, 32), 0x00FF00)) << std::hex << Pixel(32, 32);
    EXPECT_TRUE(PixelNear(Pixel(8, 32), 0x0000FF)) << std::hex << Pixel(8, 32);
}

// The checker's top row is white then black. The U offset runs linearly from 0 at 0 s to 0.5 at 1
// s, and a 2-texel-wide texture shifted by half its width swaps its two columns.
TEST_F(DX7AnimationPixelTest, ScrolledCoordinatesMoveTheCheckerBetweenTwoTimes) {
    SgSourceTexture* pkChecker = Texture(2, 2, {0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF});
    ASSERT_NE(pkChecker, nullptr);
    m_spTexturing->SetMap(SgTexturingProperty::BASE_INDEX, new SgTexturingProperty::Map(pkChecker, 0));
    SgPointer<SgUVData> spUV = new SgUVData;
    SgLinFloatKey* pkKeys = SgMakeKeyArray<SgLinFloatKey>(2);
    pkKeys[0].m_fTime = 0.0f;
    pkKeys[0].m_fValue = 0.0f;
    pkKeys[1].m_fTime = 1.0f;
    pkKeys[1].m_fValue = 0.5f;
    spUV->ReplaceKeys(SgUVData::U_OFFSET, pkKeys, 2, SG_KEY_LINEAR);
    SgPointer<SgUVController> spController = new SgUVController;
    spController->SetUVData(spUV);
    spController->ComputeKeyRange();
    spController->SetTarget(m_spShape);

    spController->Update(0.0f);
    Draw();
    // Pixels (24,24) and (40,24) sit in the square's upper-left and upper-right quarters. With
    // coordinates starting at the top-left corner and no offset, they show the white and black
    // texels.
    const uint32_t uiLeftBefore = Pixel(24, 24);
    const uint32_t uiRightBefore = Pixel(40, 24);
    EXPECT_TRUE(PixelNear(uiLeftBefore, 0xFFFFFF)) << std::hex << uiLeftBefore;
    EXPECT_TRUE(PixelNear(uiRightBefore, 0x000000)) << std::hex << uiRightBefore;
    // Half a texture further the columns change places.
    spController->Update(1.0f);
    Draw();
    EXPECT_TRUE(PixelNear(Pixel(24, 24), 0x000000)) << std::hex << Pixel(24, 24);
    EXPECT_TRUE(PixelNear(Pixel(40, 24), 0xFFFFFF)) << std::hex << Pixel(40, 24);
}

// The weights run linearly: target 0 goes from 1 to 0 and target 1 from 0 to 1. At 0 s only the
// side-1 square is drawn, so (32,32) is white and (20,32) is uncovered. At 1 s the side-5 square
// reaches (20,32) but not (8,32).
TEST_F(DX7AnimationPixelTest, AMorphedSquareCoversDifferentPixelsAtTwoTimes) {
    // From a square of side 1 in the middle (weight 1 at 0 s) to one of side 5 (weight 1 at 1 s),
    // white (the texturing property has no maps).
    SgPointer<SgMorphData> spData = new SgMorphData;
    // Two targets of four vertices each. The loop below writes straight into both targets' vertex
    // arrays, so the test stops here if they were not made.
    ASSERT_TRUE(spData->SetTargets(2, 4));
    const float afHalfSides[2] = {0.5f, 2.5f};
    for (unsigned int i = 0; i < 2; ++i) {
        const float h = afHalfSides[i];
        SgPoint3* pkVertices = spData->GetTarget(i)->m_pkVertices;
        pkVertices[0] = SgPoint3(-h, -h, 5);
        pkVertices[1] = SgPoint3(h, -h, 5);
        pkVertices[2] = SgPoint3(h, h, 5);
        pkVertices[3] = SgPoint3(-h, h, 5);
        SgLinFloatKey* pkKeys = SgMakeKeyArray<SgLinFloatKey>(2);
        pkKeys[0].m_fTime = 0.0f;
        pkKeys[0].m_fValue = i == 0 ? 1.0f : 0.0f;
        pkKeys[1].m_fTime = 1.0f;
        pkKeys[1].m_fValue = i == 0 ? 0.0f : 1.0f;
        spData->ReplaceTargetKeys(i, pkKeys, 2, SG_KEY_LINEAR);
    }
    SgPointer<SgGeomMorpherController> spMorpher = new SgGeomMorpherController;
    spMorpher->SetMorphData(spData);
    spMorpher->SetLoKeyTime(0.0f);
    // The controller's key range is set to 0 to 1, matching the times of the weight keys.
    spMorpher->SetHiKeyTime(1.0f);
    spMorpher->SetTarget(m_spShape);

    spMorpher->Update(0.0f);
    Draw();
    EXPECT_TRUE(PixelNear(Pixel(32, 32), 0xFFFFFF)) << std::hex << Pixel(32, 32);
    EXPECT_TRUE(PixelNear(Pixel(20, 32), 0x0000FF)) << std::hex << Pixel(20, 32);
    spMorpher->Update(1.0f);
    Draw();
    EXPECT_TRUE(PixelNear(Pixel(32, 32), 0xFFFFFF)) << std::hex << Pixel(32, 32);
    EXPECT_TRUE(PixelNear(Pixel(20, 32), 0xFFFFFF)) << std::hex << Pixel(20, 32);
    EXPECT_TRUE(PixelNear(Pixel(8, 32), 0x0000FF)) << std::hex << Pixel(8, 32);
}
