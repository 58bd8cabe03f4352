/*
 * Builds and writes the demo's sky, prop, corona and smoke assets. Scenes are trees of named nodes
 * from DemoNode, which carry their engine settings as string extra data, and their geometry comes
 * from PrelitBox, which colours every vertex and attaches the property from MakePrelit. Each Build
 * function updates its root before returning. The Write functions pass that root to a scene file
 * writer, or pass 0xRRGGBBAA pixel rows to the TGA encoder, and write the result under the given
 * root.
 */
#include "tools/demodata/PelvorDemoScenery.h"

#include <cmath>
#include <utility>

#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/TgaImageBytes.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

// Each scene file holds one top-level object, the root built by the caller.
bool WriteScene(const std::string& kRoot, const char* pcPath, SgNode* pkRoot) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkRoot);
    return WriteFile(kRoot, pcPath, kWriter.Write());
}

SgColorA ColorOf(uint32_t uiColor) {
    // Splits 0xRRGGBBAA into four channels from 0 to 1; for example, 0xFF8000FF gives red 1, green
    // about 0.502, blue 0 and alpha 1.
    return SgColorA(static_cast<float>((uiColor >> 24) & 0xFFu) / 255.0f, static_cast<float>((uiColor >> 16) & 0xFFu) / 255.0f,
                    static_cast<float>((uiColor >> 8) & 0xFFu) / 255.0f, static_cast<float>(uiColor & 0xFFu) / 255.0f);
}

}  // namespace

SgPointer<SgNode> DemoNode(const char* pcName, const char* pcText) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcText) spNode->AddExtraData(new SgStringExtraData(pcText));
    return spNode;
}

// A prelit box standing on its centre: the top and four sides, counter-clockwise seen from outside
// (from inside with bInside, for a sky around the camera).
void MakePrelit(SgTriShape* pkShape, const char* pcTexture) {
    // A texture is attached only when a path is given; PrelitBox passes none, so its boxes show
    // only their vertex colours.
    if (pcTexture) {
        SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
        SgTexture::LoadOptions kOptions;
        spTexturing->SetBaseTexture(SgSourceTexture::CreateFromFile(pcTexture, kOptions));
        pkShape->AttachProperty(spTexturing);
    }
    SgPointer<SgVertexColorProperty> spPrelit = new SgVertexColorProperty;
    // The vertex colours are set as the emissive source, so the shape is drawn in its own colours
    // rather than by scene lights.
    spPrelit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    spPrelit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkShape->AttachProperty(spPrelit);
}

SgPointer<SgTriShape> PrelitBox(const SgPoint3& kCentre, float h, float fTop, const SgColorA& kTopColor,
                                const SgColorA& kSideColor, bool bInside) {
    // Five faces (the top and four sides, with no bottom) of four vertices each give 20 vertices,
    // and two triangles per face give 10 triangles and 30 indices.
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(20);
    SgColorA* pkColor = DemoAlloc<SgColorA>(20);
    unsigned short* pusList = DemoAlloc<unsigned short>(30);
    // h is half the base's width, and fTop is the full height above kCentre's z. The cone, with h
    // 1 and fTop 2.5, is 2 by 2 wide and 2.5 tall.
    const SgPoint3 akBottom[4] = {kCentre + SgPoint3(-h, -h, 0), kCentre + SgPoint3(h, -h, 0), kCentre + SgPoint3(h, h, 0),
                                  kCentre + SgPoint3(-h, h, 0)};
    const SgPoint3 kUp(0.0f, 0.0f, fTop);
    // Face 0 is the lid; faces 1 to 4 each rise from one base edge, going round the base in order.
    const SgPoint3 akFaces[5][4] = {
        {akBottom[0] + kUp, akBottom[1] + kUp, akBottom[2] + kUp, akBottom[3] + kUp},
        {akBottom[0], akBottom[1], akBottom[1] + kUp, akBottom[0] + kUp},
        {akBottom[1], akBottom[2], akBottom[2] + kUp, akBottom[1] + kUp},
        {akBottom[2], akBottom[3], akBottom[3] + kUp, akBottom[2] + kUp},
        {akBottom[3], akBottom[0], akBottom[0] + kUp, akBottom[3] + kUp},
    };
    for (int f = 0; f < 5; ++f) {
        for (int c = 0; c < 4; ++c) {
            pkVertex[f * 4 + c] = akFaces[f][c];
            pkColor[f * 4 + c] = f == 0 ? kTopColor : kSideColor;
        }
        const unsigned short ausOutside[6] = {0, 1, 2, 0, 2, 3};
        // The same two triangles with their winding reversed, so the faces are seen from inside
        // the box.
        const unsigned short ausInside[6] = {0, 2, 1, 0, 3, 2};
        const unsigned short* pusTriangles = bInside ? ausInside : ausOutside;
        // Shifts the face's local indices to its own four vertices; face 2 uses vertices 8 to 11.
        for (int k = 0; k < 6; ++k) pusList[f * 6 + k] = static_cast<unsigned short>(f * 4 + pusTriangles[k]);
    }
    SgPointer<SgTriShape> spBox = new SgTriShape(20, pkVertex, nullptr, pkColor, nullptr, 10, pusList);
    MakePrelit(spBox);
    return spBox;
}

SgPointer<SgNode> BuildDemoSkyScene(const DemoSkyColors& kColors) {
    SgPointer<SgNode> spRoot = DemoNode("DemoSky");
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName("SkyCamera");
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 3000.0f));
    spRoot->AttachChild(spCamera);
    SgPointer<SgNode> spDome = DemoNode("SkyDome", "[General]\r\nType=None\r\n");
    // Centred 200 below the origin, 1000 half-wide and 1400 tall, the dome spans z from -200 to
    // 1200 around the camera.
    spDome->AttachChild(
        PrelitBox(SgPoint3(0.0f, 0.0f, -200.0f), 1000.0f, 1400.0f, ColorOf(kColors.m_uiTop), ColorOf(kColors.m_uiSide), true));
    // Inside the dome, everything below the horizon: the lid of a box seen from above, a hair
    // under the horizon (the box's sides face outwards, unseen).
    spDome->AttachChild(
        PrelitBox(SgPoint3(0.0f, 0.0f, -200.0f), 990.0f, 198.0f, ColorOf(kColors.m_uiGround), ColorOf(kColors.m_uiGround), false));
    // The ground lid is 990 half-wide, so it stays inside the dome's walls; its top lies at -200 +
    // 198 = -2.
    spRoot->AttachChild(spDome);
    // The glow's engine text names corona.tga as its texture.
    SgPointer<SgNode> spGlow = DemoNode("SunGlow", "[General]\r\nType=Corona\r\n[CORONA]\r\nTexture=corona.tga\r\n");
    spGlow->SetTranslate(SgPoint3(800.0f, 400.0f, 600.0f));
    spRoot->AttachChild(spGlow);
    spRoot->Update(0.0f);
    return spRoot;
}

SgPointer<SgNode> BuildDemoPropScene() {
    SgPointer<SgNode> spRoot = DemoNode("DemoProps");
    SgPointer<SgNode> spCone = DemoNode(kConeName);
    spCone->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 1.0f, 2.5f, SgColorA(1.0f, 0.55f, 0.1f, 1.0f),
                                  SgColorA(0.95f, 0.4f, 0.05f, 1.0f), false));
    spRoot->AttachChild(spCone);
    // The arrows: a flat green board for the normal road side, a red one for the flipped side.
    for (const auto& [pcName, kColor] : {std::pair{kArrowAheadName, SgColorA(0.1f, 0.8f, 0.2f, 1.0f)},
                                         std::pair{kArrowBackName, SgColorA(0.85f, 0.15f, 0.1f, 1.0f)}}) {
        SgPointer<SgNode> spArrow = DemoNode(pcName);
        spArrow->AttachChild(PrelitBox(SgPoint3(0.0f, 0.0f, 0.0f), 1.5f, 0.3f, kColor, kColor, false));
        spRoot->AttachChild(spArrow);
    }
    spRoot->Update(0.0f);
    return spRoot;
}

std::vector<uint32_t> DemoCoronaPixels(int iSize) {
    std::vector<uint32_t> kPixels(static_cast<size_t>(iSize) * static_cast<size_t>(iSize));
    const float fHalf = static_cast<float>(iSize) * 0.5f;
    for (int y = 0; y < iSize; ++y) {
        for (int x = 0; x < iSize; ++x) {
            // The pixel centre's offset from the image centre, in radii. With size 64, x = 0 gives
            // (0.5 - 32) / 32, about -0.98.
            const float dx = (static_cast<float>(x) + 0.5f - fHalf) / fHalf;
            const float dy = (static_cast<float>(y) + 0.5f - fHalf) / fHalf;
            float fGlow = 1.0f - std::sqrt(dx * dx + dy * dy);
            // Squared falloff: at half the radius the glow is 0.25, which gives alpha 63. Past the
            // rim, including the corners, alpha is 0. The RGB bytes stay fixed and only alpha
            // varies.
            fGlow = fGlow < 0.0f ? 0.0f : fGlow * fGlow;
            const uint32_t uiAlpha = static_cast<uint32_t>(fGlow * 255.0f);
            kPixels[static_cast<size_t>(y) * static_cast<size_t>(iSize) + static_cast<size_t>(x)] = 0xFFF0D000u | uiAlpha;
        }
    }
    return kPixels;
}

std::vector<uint32_t> DemoSmokePixels(int iSize) {
    std::vector<uint32_t> kPixels(static_cast<size_t>(iSize) * static_cast<size_t>(iSize));
    const float fHalf = static_cast<float>(iSize) * 0.5f;
    for (int y = 0; y < iSize; ++y) {
        for (int x = 0; x < iSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - fHalf) / fHalf;
            const float dy = (static_cast<float>(y) + 0.5f - fHalf) / fHalf;
            const float fDistance = std::sqrt(dx * dx + dy * dy);
            // Opaque out to half the radius, then down to clear at the rim.
            float fOpacity = fDistance <= 0.5f ? 1.0f : 2.0f * (1.0f - fDistance);
            // At distance 0.75, opacity is 2 × 0.25 = 0.5, which gives alpha 127. The corners,
            // beyond distance 1, are clamped to clear.
            fOpacity = fOpacity < 0.0f ? 0.0f : fOpacity;
            const uint32_t uiAlpha = static_cast<uint32_t>(fOpacity * 255.0f);
            kPixels[static_cast<size_t>(y) * static_cast<size_t>(iSize) + static_cast<size_t>(x)] = 0xFFFFFF00u | uiAlpha;
        }
    }
    return kPixels;
}

bool WriteDemoSkyScene(const std::string& kRoot) {
    // Each of the three skies is written even if an earlier one fails, and the result is true only
    // if all three succeed.
    const bool bDay = WriteScene(kRoot, kSkyScenePath, BuildDemoSkyScene(kDaySky));
    const bool bDusk = WriteScene(kRoot, kDuskSkyScenePath, BuildDemoSkyScene(kDuskSky));
    return WriteScene(kRoot, kNightSkyScenePath, BuildDemoSkyScene(kNightSky)) && bDay && bDusk;
}

bool WriteDemoPropScene(const std::string& kRoot) { return WriteScene(kRoot, kPropsScenePath, BuildDemoPropScene()); }

// A square image of kCoronaTextureSize on each side, at 32 bits per pixel.
bool WriteCoronaImage(const std::string& kRoot) {
    return WriteFile(kRoot, kCoronaTexturePath, TgaImageBytes(kCoronaTextureSize, kCoronaTextureSize, 32,
                                                                  DemoCoronaPixels(kCoronaTextureSize)));
}

bool WriteSmokeImage(const std::string& kRoot) {
    return WriteFile(kRoot, kSmokeTexturePath, TgaImageBytes(kSmokeTextureSize, kSmokeTextureSize, 32, DemoSmokePixels(kSmokeTextureSize)));
}

}  // namespace PelvorDemoData
