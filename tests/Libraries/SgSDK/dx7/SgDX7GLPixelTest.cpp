// The renderer drawing through the OpenGL device offscreen: what it sends must land on the
// expected pixels, not only in the call log.
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "platform/d3d7/GLDevice.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/d3d7/IDirectDrawSurface7.h"
#include "tests/Libraries/SgSDK/dx7/DX7BackBufferPixel.h"
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"
#include "tests/Libraries/SgSDK/dx7/DX7GLPixelFixture.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

namespace {

// Fixture whose renderer draws through the OpenGL device, so tests can read the rendered pixels
// back with Pixel and ReadBackBuffer.
class DX7GLPixelTest : public DX7GLPixelFixture {
public:
    // Compares pixels through PixelNear, written as 0xRRGGBB the way the expectations below use
    // them, so a half-darkened red such as 0x800000 can pass despite rounding.
    static bool Near(uint32_t uiActual, uint32_t uiExpected) { return PixelNear(uiActual, uiExpected); }

    // Draws one frame of a square of side 5 at depth 5 facing the camera (the middle half of the
    // screen; texture coordinates from its top-left corner) under a white light shining along +z,
    // with the properties given plus a material of that diffuse colour drawn from both sides.
    void DrawLitSquare(SgPropertyState* pkProperties, const SgColor& kDiffuse) {
        // Triangles 0-1-2 and 0-2-3 split the square along its bottom-left to top-right diagonal.
        // The normals point along -z, back against a light shining along +z, so the white light
        // gives the full diffuse colour, as the tests expect. The v coordinate is 0 at the top
        // edge and 1 at the bottom, which puts texel row 0 on the upper half.
        SgPointer<SgTriShapeData> spData = new SgTriShapeData(
            4, OwnedArray<SgPoint3>({{-2.5f, -2.5f, 5}, {2.5f, -2.5f, 5}, {2.5f, 2.5f, 5}, {-2.5f, 2.5f, 5}}),
            OwnedArray<SgPoint3>({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}), nullptr,
            OwnedArray<SgPoint2>({{0, 1}, {1, 1}, {1, 0}, {0, 0}}), 2, OwnedIndices({0, 1, 2, 0, 2, 3}));
        auto* pkMaterial = new SgMaterialProperty;
        pkMaterial->SetDiffuseColor(kDiffuse);
        // Zero ambient keeps ambient out of the result, so the expected pixels follow from the
        // diffuse colour and the light alone.
        pkMaterial->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
        pkProperties->SetProperty(pkMaterial);
        auto* pkBoth = new SgStencilProperty;
        // Drawing both sides keeps the square visible whichever winding the device takes for front
        // faces.
        pkBoth->SetDrawMode(SgStencilProperty::DRAW_BOTH);
        pkProperties->SetProperty(pkBoth);
        SgPointer<SgDirectionalLight> spLight = new SgDirectionalLight;
        SgMatrix3 kAim;
        kAim.SetCols(SgPoint3(0, 0, 1), SgPoint3(0, 1, 0), SgPoint3(-1, 0, 0));
        spLight->SetRotate(kAim);
        // Updates the world data so the light state reads the rotation just set when the shape is
        // drawn.
        spLight->UpdateWorldData();
        SgPointer<SgDynamicEffectState> spEffects = new SgDynamicEffectState;
        spEffects->AddEffect(spLight);
        m_spRenderer->SetCurrentPropertyState(pkProperties);
        m_spRenderer->SetCurrentEffectState(spEffects);
        ASSERT_TRUE(m_spRenderer->ClearBuffer(nullptr, 5));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        SgBound kBound;
        // An identity transform and an empty bound: the vertices are drawn at their own
        // coordinates.
        m_spRenderer->RenderTriShape(spData, nullptr, SgTransform(), kBound);
        m_spRenderer->EndFrame();
        // Drops the light after the frame so it does not stay current for later draws; the
        // property state, by contrast, stays set on the renderer.
        m_spRenderer->SetCurrentEffectState(nullptr);
    }

};

}  // namespace

TEST_F(DX7GLPixelTest, ALitQuadLandsOnTheMiddleOfTheScreen) {
    SgPointer<SgPropertyState> spProperties = new SgPropertyState;
    DrawLitSquare(spProperties, SgColor(1.0f, 0.0f, 0.0f));
    // Red diffuse under the white light shows full red at the centre and at (18, 18) and (45, 45),
    // near opposite corners, which pins the square to the middle half with a small margin.
    EXPECT_TRUE(Near(Pixel(32, 32), 0xFF0000)) << std::hex << Pixel(32, 32);
    EXPECT_TRUE(Near(Pixel(18, 18), 0xFF0000)) << std::hex << Pixel(18, 18);
    EXPECT_TRUE(Near(Pixel(45, 45), 0xFF0000)) << std::hex << Pixel(45, 45);
    // (13, 32), left of the square, and (32, 50), below it, must keep 0x0000FF, the colour the
    // cleared buffer shows in this fixture.
    EXPECT_TRUE(Near(Pixel(13, 32), 0x0000FF)) << std::hex << Pixel(13, 32);
    EXPECT_TRUE(Near(Pixel(32, 50), 0x0000FF)) << std::hex << Pixel(32, 50);
}

TEST_F(DX7GLPixelTest, AScreenPolygonCoversItsViewportRectangle) {
    // The lower-left quarter of the screen in viewport coordinates (y upwards), in vertex colours.
    const SgPoint3 akPoints[4] = {{0, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0.5f, 0.5f}};
    const SgColorA akColors[4] = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    // The polygon has no texture coordinates (nullptr) and one opaque green colour per corner.
    SgPointer<SgScreenPolygon> spPolygon = new SgScreenPolygon(4, akPoints, nullptr, akColors);
    auto* pkUnlit = new SgVertexColorProperty;
    // Emissive vertex colours with emissive-only lighting show the colours unlit, so pure green
    // comes out without any light in the frame.
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    spPolygon->GetPropertyState()->SetProperty(pkUnlit);
    auto* pkBoth = new SgStencilProperty;
    pkBoth->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    spPolygon->GetPropertyState()->SetProperty(pkBoth);
    m_spRenderer->SetCurrentPropertyState(spPolygon->GetPropertyState());

    ASSERT_TRUE(m_spRenderer->ClearBuffer(nullptr, 5));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->RenderScreenPolygon(spPolygon);
    m_spRenderer->EndFrame();
    // Viewport y runs upwards while Pixel's y runs downwards, so the lower-left quarter lies left
    // of x 32 and below y 32 in Pixel terms. (16, 48) and the corner pixel (2, 62) are green; (16,
    // 16) above the quarter and (48, 48) to its right stay blue.
    EXPECT_TRUE(Near(Pixel(16, 48), 0x00FF00)) << std::hex << Pixel(16, 48);
    EXPECT_TRUE(Near(Pixel(2, 62), 0x00FF00)) << std::hex << Pixel(2, 62);
    EXPECT_TRUE(Near(Pixel(16, 16), 0x0000FF)) << std::hex << Pixel(16, 16);
    EXPECT_TRUE(Near(Pixel(48, 48), 0x0000FF)) << std::hex << Pixel(48, 48);
}

TEST_F(DX7GLPixelTest, ATexturedLitAndDarkMappedFaceShowsItsTexelsDarkened) {
    // The face of a cube towards the camera. Base: red on the left, green on the right; dark map:
    // white on top, half grey below.
    SgSourceTexture* pkBase = Texture(2, 2, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00});
    // Dark map rows: the first row is white and leaves the base unchanged; the second is 0x80
    // grey, which turns a 0xFF channel into 0xFF × 0x80 / 0xFF = 0x80.
    SgSourceTexture* pkDark = Texture(2, 2, {0xFFFFFF, 0xFFFFFF, 0x808080, 0x808080});
    ASSERT_TRUE(pkBase && pkDark);
    SgPointer<SgPropertyState> spProperties = new SgPropertyState;
    auto* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetMap(SgTexturingProperty::BASE_INDEX, new SgTexturingProperty::Map(pkBase, 0));
    pkTexturing->SetMap(SgTexturingProperty::DARK_INDEX, new SgTexturingProperty::Map(pkDark, 0));
    spProperties->SetProperty(pkTexturing);
    // A white diffuse leaves the texels unchanged under the full light, so the pixels show base ×
    // dark map alone.
    DrawLitSquare(spProperties, SgColor(1.0f, 1.0f, 1.0f));
    // (24, 24) and (40, 24) lie in the upper half, left and right of the centre. They show texel
    // row 0, the dark map's white row, at full strength, while the lower pair drops to 0x80.
    EXPECT_TRUE(Near(Pixel(24, 24), 0xFF0000)) << std::hex << Pixel(24, 24);
    EXPECT_TRUE(Near(Pixel(40, 24), 0x00FF00)) << std::hex << Pixel(40, 24);
    EXPECT_TRUE(Near(Pixel(24, 40), 0x800000)) << std::hex << Pixel(24, 40);
    EXPECT_TRUE(Near(Pixel(40, 40), 0x008000)) << std::hex << Pixel(40, 40);
    // (8, 32) lies left of the square and keeps the cleared colour.
    EXPECT_TRUE(Near(Pixel(8, 32), 0x0000FF)) << std::hex << Pixel(8, 32);
}

TEST_F(DX7GLPixelTest, ScreenTextureTexelsLandOnExactPixels) {
    // A 4 x 4 texture of distinct texels drawn 1:1 at (10, 20): each texel covers one pixel.
    SgSourceTexture* pkTexture = Texture(4, 4, {0x102030, 0x405060, 0x708090, 0xA0B0C0,  //
                                                0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,  //
                                                0x808000, 0x008080, 0x800080, 0x404040,  //
                                                0xC0C0C0, 0x201000, 0x002010, 0x100020});
    ASSERT_NE(pkTexture, nullptr);
    auto* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetMap(SgTexturingProperty::BASE_INDEX, new SgTexturingProperty::Map(pkTexture, 0));
    SgPointer<SgScreenTexture> spScreen = new SgScreenTexture(pkTexturing);
    // The first two arguments are the top (20) and the left (10): the texels are expected at x
    // 10..13 and y 20..23. The 4 × 4 size matches the texture, so one texel maps to one pixel.
    ASSERT_TRUE(spScreen->AddScreenRect(20, 10, 4, 4, 0, 0));

    ASSERT_TRUE(m_spRenderer->ClearBuffer(nullptr, 5));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->RenderScreenTexture(spScreen);
    m_spRenderer->EndFrame();
    const uint32_t auiExpected[4][4] = {{0x102030, 0x405060, 0x708090, 0xA0B0C0},
                                        {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                                        {0x808000, 0x008080, 0x800080, 0x404040},
                                        {0xC0C0C0, 0x201000, 0x002010, 0x100020}};
    // Texture row y lands on pixel row 20 + y, so the texture's first row is the topmost one on
    // screen.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_TRUE(Near(Pixel(10 + x, 20 + y), auiExpected[y][x])) << x << "," << y << ": " << std::hex
                                                                        << Pixel(10 + x, 20 + y);
    }
    // One pixel past each edge, left of column 10, right of column 13 and below row 23. Each keeps
    // the cleared colour, so no texel spills over.
    EXPECT_TRUE(Near(Pixel(9, 20), 0x0000FF)) << std::hex << Pixel(9, 20);
    EXPECT_TRUE(Near(Pixel(14, 23), 0x0000FF)) << std::hex << Pixel(14, 23);
    EXPECT_TRUE(Near(Pixel(10, 24), 0x0000FF)) << std::hex << Pixel(10, 24);
}

// Particle quads as an effect system hands them: one shape, one strip of four per quad, each
// strip's draw given all the shape's vertices. Each vertex must reach the device once a frame (as
// the same quads drawn as one triangle list), and the picture must be that list's.
TEST_F(DX7GLPixelTest, QuadStripsOfOneShapeStreamEachVertexOnceAndDrawAsTheirTriangleList) {
    // 6 × 6 = 36 quads of 4 vertices give 144 vertices and 72 triangles, well within unsigned
    // short indices.
    constexpr int kSide = 6;
    constexpr int kQuads = kSide * kSide;
    std::vector<SgPoint3> kVertices;
    std::vector<SgColorA> kColors;
    // Every strip is 4 long, and kStrips lists the vertices in order, so strip q uses vertices 4q
    // to 4q + 3.
    std::vector<unsigned short> kLengths(kQuads, 4);
    std::vector<unsigned short> kStrips;
    std::vector<unsigned short> kList;
    // Quads at depth 5 over the whole view, with a gap between them.
    const float fStep = 10.0f / kSide;
    for (int iQuad = 0; iQuad < kQuads; ++iQuad) {
        const float fLeft = -5.0f + fStep * static_cast<float>(iQuad % kSide);
        const float fTop = 5.0f - fStep * static_cast<float>(iQuad / kSide);
        // Each cell is 10 / 6 ≈ 1.67 wide and a quad fills 0.8 of it, about 1.33, leaving a gap of
        // about 0.33 between neighbours.
        const float fSize = 0.8f * fStep;
        // Red grows with the column and green with the row, both in sixths, and blue stays at 0.5,
        // so quad 0 is (0, 0, 0.5).
        const SgColorA kColor(static_cast<float>(iQuad % kSide) / kSide, static_cast<float>(iQuad / kSide) / kSide, 0.5f,
                              1.0f);
        // Corners go top-left, top-right, bottom-left, bottom-right, so a strip over them draws
        // triangles 0-1-2 and 1-2-3.
        for (const SgPoint3& kCorner : {SgPoint3(fLeft, fTop, 5), SgPoint3(fLeft + fSize, fTop, 5),
                                        SgPoint3(fLeft, fTop - fSize, 5), SgPoint3(fLeft + fSize, fTop - fSize, 5)}) {
            kStrips.push_back(static_cast<unsigned short>(kVertices.size()));
            kVertices.push_back(kCorner);
            kColors.push_back(kColor);
        }
        // The list gives the same two triangles as 0-1-2 and 2-1-3, the second written with the
        // winding a strip gives its second triangle.
        for (int iCorner : {0, 1, 2, 2, 1, 3}) kList.push_back(static_cast<unsigned short>(4 * iQuad + iCorner));
    }
    const auto usVertices = static_cast<unsigned short>(kVertices.size());
    // 72 triangles in 36 strips; the list below shares the same vertices and colours, and neither
    // has normals or texture coordinates.
    SgPointer<SgTriStripsData> spStrips =
        new SgTriStripsData(usVertices, OwnedArray(kVertices), nullptr, OwnedArray(kColors), nullptr, 2 * kQuads, kQuads,
                            OwnedArray(kLengths), OwnedArray(kStrips));
    SgPointer<SgTriShapeData> spList = new SgTriShapeData(usVertices, OwnedArray(kVertices), nullptr,
                                                          OwnedArray(kColors), nullptr, 2 * kQuads, OwnedArray(kList));
    SgPointer<SgPropertyState> spProperties = new SgPropertyState;
    auto* pkUnlit = new SgVertexColorProperty;
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    spProperties->SetProperty(pkUnlit);
    auto* pkBoth = new SgStencilProperty;
    pkBoth->SetDrawMode(SgStencilProperty::DRAW_BOTH);
    spProperties->SetProperty(pkBoth);
    m_spRenderer->SetCurrentPropertyState(spProperties);
    // The GL device keeps a running count of uploaded vertex bytes, which lets the test compare
    // what the two frames stream.
    auto* pkDevice = dynamic_cast<GLDevice*>(m_spRenderer->GetD3DDevice());
    ASSERT_NE(pkDevice, nullptr);

    // Returns the bytes the frame streamed and its picture.
    auto fnFrame = [&](auto&& fnDraw, std::vector<uint32_t>& kPicture) {
        // The frame's bytes are the difference from this reading, so uploads from earlier frames
        // do not count.
        const size_t uiBefore = pkDevice->GetUploadedVertexBytes();
        EXPECT_TRUE(m_spRenderer->ClearBuffer(nullptr, 5));
        EXPECT_TRUE(m_spRenderer->BeginFrame());
        fnDraw();
        m_spRenderer->EndFrame();
        EXPECT_TRUE(ReadBackBuffer(m_spRenderer, kSize, kSize, kPicture));
        return pkDevice->GetUploadedVertexBytes() - uiBefore;
    };
    const SgBound kBound;
    std::vector<uint32_t> kListPicture;
    std::vector<uint32_t> kStripsPicture;
    // The list frame is drawn first and gives the reference bytes and picture.
    const size_t uiListBytes =
        fnFrame([&] { m_spRenderer->RenderTriShape(spList, nullptr, SgTransform(), kBound); }, kListPicture);
    const size_t uiStripsBytes =
        fnFrame([&] { m_spRenderer->RenderTriStrips(spStrips, nullptr, SgTransform(), kBound); }, kStripsPicture);
    // A non-zero count keeps the equality below from passing with nothing uploaded. Equality then
    // means the 36 strip draws together sent every vertex once, not all 144 for each strip.
    EXPECT_GT(uiListBytes, 0u);
    EXPECT_EQ(uiStripsBytes, uiListBytes);
    EXPECT_EQ(kStripsPicture, kListPicture);
    // Row 4, column 4 of the picture falls inside quad 0 at the top-left, whose colour (0, 0, 0.5)
    // reads as about 0x000080.
    EXPECT_TRUE(Near(kListPicture[4 * kSize + 4], 0x000080)) << std::hex << kListPicture[4 * kSize + 4];
}
