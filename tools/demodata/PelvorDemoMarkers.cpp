/*
 * Builds the race markers and the mirror images as engine scene files, and the marker INI as text.
 * BuildMarkerScene puts together flat shapes from FlatShape and wraps the coloured ones with
 * ColouredPart. WriteScene saves one top-level object through SgSceneFileWriter and hands the
 * bytes to WriteFile. WriteImage fills square pixel data from a per-pixel function and saves it
 * the same way. Each writer keeps going after a failed file and returns whether every file was
 * written.
 */
#include "tools/demodata/PelvorDemoMarkers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

namespace {

// The marker faces the camera along -x: its shapes lie in the y-z plane, counter-clockwise seen
// from there.
SgPointer<SgTriShape> FlatShape(const SgPoint3* pkCorners, unsigned short usCorners) {
    // The arrays come from DemoAlloc and are passed straight into the SgTriShape.
    SgPoint3* pkVertex = DemoAlloc<SgPoint3>(usCorners);
    SgPoint3* pkNormal = DemoAlloc<SgPoint3>(usCorners);
    // The corners form a fan from corner 0, so n corners give n - 2 triangles: a quad gives 2, a
    // triangle gives 1. The shape needs at least three corners.
    const unsigned short usTriangles = static_cast<unsigned short>(usCorners - 2);
    unsigned short* pusList = DemoAlloc<unsigned short>(3u * usTriangles);
    for (unsigned short i = 0; i < usCorners; ++i) {
        pkVertex[i] = pkCorners[i];
        // Every normal points along -x, toward the camera.
        pkNormal[i] = SgPoint3(-1.0f, 0.0f, 0.0f);
    }
    for (unsigned short t = 0; t < usTriangles; ++t) {
        // Each triangle is listed as 0, t+2, t+1, which makes it counter-clockwise seen from -x. A
        // quad gives (0,2,1) and (0,3,2).
        pusList[3 * t] = 0;
        pusList[3 * t + 1] = static_cast<unsigned short>(t + 2);
        pusList[3 * t + 2] = static_cast<unsigned short>(t + 1);
    }
    // No colours or texture coordinates are passed.
    return new SgTriShape(usCorners, pkVertex, pkNormal, nullptr, nullptr, usTriangles, pusList);
}

// A part of the marker the game colours: its own material, lit by the emissive colour only.
SgPointer<SgNode> ColouredPart(const char* pcName, const char* pcText, SgTriShape* pkShape) {
    // pcText is the node's INI text, which gives the part its role ([MarkerPosition] or
    // [MarkerElement]).
    SgPointer<SgNode> spNode = DemoNode(pcName, pcText);
    auto* pkMaterial = new SgMaterialProperty;
    // White emittance with SOURCE_IGNORE and LIGHTING_E: vertex colours and lights play no part,
    // so the material's emissive colour alone sets what is seen.
    pkMaterial->SetEmittance(SgColor(1.0f, 1.0f, 1.0f));
    spNode->AttachProperty(pkMaterial);
    auto* pkLit = new SgVertexColorProperty;
    pkLit->SetSourceMode(SgVertexColorProperty::SOURCE_IGNORE);
    pkLit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    spNode->AttachProperty(pkLit);
    spNode->AttachChild(pkShape);
    return spNode;
}

bool WriteScene(const std::string& kRoot, const std::string& kPath, SgObject* pkTop) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkTop);
    return WriteFile(kRoot, kPath, kWriter.Write());
}

// An image of the engine's own kind: pixel data as a scene file's only object. 0xRRGGBBAA.
template <class Pixel>
bool WriteImage(const std::string& kRoot, const char* pcPath, Pixel pfnPixel) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(kMirrorImageSize, kMirrorImageSize, SgPixelFormat::RGBA32, 1);
    for (int y = 0; y < kMirrorImageSize; ++y) {
        for (int x = 0; x < kMirrorImageSize; ++x) {
            const uint32_t uiColor = pfnPixel(x, y);
            unsigned char* pucPixel = spPixels->GetPixel(static_cast<unsigned int>(x), static_cast<unsigned int>(y));
            // The 0xRRGGBBAA value is written high byte first, so the bytes come out as R, G, B,
            // A.
            pucPixel[0] = static_cast<unsigned char>(uiColor >> 24);
            pucPixel[1] = static_cast<unsigned char>(uiColor >> 16);
            pucPixel[2] = static_cast<unsigned char>(uiColor >> 8);
            pucPixel[3] = static_cast<unsigned char>(uiColor);
        }
    }
    return WriteScene(kRoot, pcPath, spPixels);
}

}  // namespace

SgPointer<SgNode> BuildMarkerScene(int iNumber) {
    SgPointer<SgNode> spPivot = DemoNode("MarkerPivot");
    // Any positive number gets the square sign; zero or a negative number gets the arrow.
    if (iNumber > 0) {
        // A square sign with one notch per place below the leader, so that the numbers differ.
        const SgPoint3 akSign[4] = {{0, -8, 6}, {0, 8, 6}, {0, 8, 22}, {0, -8, 22}};
        SgPointer<SgNode> spSign = ColouredPart("Sign", "[MarkerPosition]\r\n", FlatShape(akSign, 4));
        for (int i = 1; i < iNumber; ++i) {
            // Notch i stands at y = -8 + 1.6 i. For number 3 there are notches at -6.4 and -4.8,
            // each 1 wide, above the sign's top edge (z 23 to 25) and 0.1 nearer the camera.
            // Number 1 has no notches.
            const float y = -8.0f + 1.6f * static_cast<float>(i);
            const SgPoint3 akNotch[4] = {{-0.1f, y, 23}, {-0.1f, y + 1, 23}, {-0.1f, y + 1, 25}, {-0.1f, y, 25}};
            spSign->AttachChild(FlatShape(akNotch, 4));
        }
        spPivot->AttachChild(spSign);
    } else {
        const SgPoint3 akArrow[3] = {{0, 0, 6}, {0, 10, 22}, {0, -10, 22}};
        spPivot->AttachChild(ColouredPart("Arrow", "[MarkerPosition]\r\n", FlatShape(akArrow, 3)));
    }
    // Ten segments, Index 0 to 9, each 1.6 wide and spaced 2 apart from y = -10, so segment 9
    // spans 8 to 9.6.
    for (int i = 0; i < 10; ++i) {
        const float y = -10.0f + 2.0f * static_cast<float>(i);
        const SgPoint3 akSegment[4] = {{0, y, 0}, {0, y + 1.6f, 0}, {0, y + 1.6f, 4}, {0, y, 4}};
        const std::string kText = "[MarkerElement]\r\nIndex=" + std::to_string(i) + "\r\n";
        spPivot->AttachChild(ColouredPart(("Segment" + std::to_string(i)).c_str(), kText.c_str(), FlatShape(akSegment, 4)));
    }
    // The root's name tells the numbered markers from the arrow; every part hangs under the pivot.
    SgPointer<SgNode> spRoot = DemoNode(iNumber > 0 ? "Marker" : "MarkerArrow");
    spRoot->AttachChild(spPivot);
    return spRoot;
}

std::string MarkerIniText() {
    std::string kText = "[COLOR]\r\nok_color=1,1,1\r\ndamage_color=1,0.5,0\r\n";
    // The leader gold, the places after it fading to grey.
    for (int i = 1; i <= 10; ++i) {
        // f runs from 0 to 1 over places 1 to 10. Place 1 gets 1,0.85,0.1 and place 10 gets
        // 1,0.5,0.6, each written by std::to_string with six decimals, such as "0.850000".
        const float f = static_cast<float>(i - 1) / 9.0f;
        kText += "marker_color_" + std::to_string(i) + "=1," + std::to_string(0.85f - 0.35f * f) + "," +
                 std::to_string(0.1f + 0.5f * f) + "\r\n";
    }
    // The health bar red when short, green when long.
    for (int i = 0; i < 10; ++i) {
        // health_color_0 is 1,0,0 (red) and health_color_9 is 0,1,0 (green).
        const float f = static_cast<float>(i) / 9.0f;
        kText += "health_color_" + std::to_string(i) + "=" + std::to_string(1.0f - f) + "," + std::to_string(f) + ",0\r\n";
    }
    kText += "\r\n[SCALE]\r\nMIN_DIST=10\r\nMIN_SCALE=0.05\r\nNO_SCALE=0\r\nNEAR_DIST=100\r\nNEAR_SCALE=0.08\r\n"
             "FAR_DIST=1000\r\nFAR_SCALE=0.5\r\n";
    return kText;
}

bool WriteMarkerData(const std::string& kRoot) {
    bool bAll = true;
    // Writes Marker_Nr1 to Marker_Nr10. The call comes before "&& bAll", so every file is still
    // written after an earlier one fails.
    for (int i = 1; i <= 10; ++i)
        bAll = WriteScene(kRoot, "data/vrf/Marker_Nr" + std::to_string(i) + "_Status.Vrf", BuildMarkerScene(i)) && bAll;
    bAll = WriteScene(kRoot, "data/vrf/marker_arrow_status.vrf", BuildMarkerScene(0)) && bAll;
    // The INI is written last, and its result is combined with those of the scenes.
    return WriteFile(kRoot, kMarkerIniPath, MarkerIniText()) && bAll;
}

bool WriteMirrorData(const std::string& kRoot) {
    constexpr int kLast = kMirrorImageSize - 1;
    // The shine: white, more opaque towards the top row.
    const bool bShine = WriteImage(kRoot, kMirrorShinePath, [](int, int y) {
        // Alpha is 40 + (31 - y) * 5: 195 on row 0 and 40 on row 31; the colour stays white.
        return 0xFFFFFF00u | static_cast<uint32_t>(40 + (kLast - y) * 5);
    });
    // A quarter frame: the edge on the left and at the top, 4 pixels wide, clear inside.
    const bool bBorder = WriteImage(kRoot, kMirrorBorderPath, [](int x, int y) {
        // Opaque grey in the first four columns and the first four rows, transparent black
        // everywhere else.
        return x < 4 || y < 4 ? 0x505560FFu : 0x00000000u;
    });
    return bShine && bBorder;
}

}  // namespace PelvorDemoData
