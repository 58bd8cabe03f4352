/*
 * Checks small scene utilities and two on-screen frame-rate displays. WriteTGA and ParseColorA are
 * compared with exact bytes and values, and SignedAngle2D with a table of vector pairs. The camera
 * plane helpers are checked as a disable-then-restore pair joined by a bit mask.
 * SgFrameRateReadout is fed samples and frame rates, and its three digit polygons are compared
 * with glyphs. CVeskSgFrameRateGraph is updated frame by frame, and its pixel rows are inspected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgMemoryStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "shell/CVeskSgFrameRateGraph.h"
#include "shell/CVeskSgSceneUtil.h"
#include "shell/SgFrameRateReadout.h"

namespace CVeskSgSceneUtilTestFile {

namespace {

constexpr float kPi = 3.14159265f;

TEST(CVeskSgSceneUtil, WriteTgaOfATwoByOneImageGivesTheExactBytes) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(2, 1, SgPixelFormat::RGB24);
    const unsigned char aucRgb[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    // RGB24 stores three bytes per pixel, so the six bytes fill both pixels in order.
    for (int i = 0; i < 6; ++i) spPixels->GetLevelPixels(0)[i] = aucRgb[i];
    SgMemoryStream kFile;
    ASSERT_TRUE(WriteTGA(kFile, *spPixels, false));
    const std::vector<unsigned char> kExpected = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20,
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44};
    // 18 header bytes plus 3 bytes for each of the 2 pixels, with each pixel's bytes written in
    // reverse of the order set above.
    ASSERT_EQ(kFile.GetSize(), 24u);
    EXPECT_EQ(std::vector<unsigned char>(kFile.GetData(), kFile.GetData() + kFile.GetSize()), kExpected);
}

TEST(CVeskSgSceneUtil, ColoursAreReadInEitherRange) {
    struct Case {
        const char* pcText;
        int iScale;
        float r, g, b, a;
    };
    // With scale 0, "255, 128, 0, 255" is read as 0–255 values (128 / 255 = 0.50196) and "1, 0.5,
    // 0, 1" as 0–1 values. A scale of 255 divides by 255, a scale of 1 keeps the numbers, and
    // missing components read as 0.
    const Case akCases[] = {
        {"255, 128, 0, 255", 0, 1.0f, 0.50196f, 0.0f, 1.0f},
        {"1, 0.5, 0, 1", 0, 1.0f, 0.5f, 0.0f, 1.0f},
        {"1, 0.5, 0, 1", 255, 1.0f / 255.0f, 0.5f / 255.0f, 0.0f, 1.0f / 255.0f},
        {"255, 128, 0, 255", 1, 255.0f, 128.0f, 0.0f, 255.0f},
        {"0.5, 0.25", 0, 0.5f, 0.25f, 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << kCase.pcText << " scale " << kCase.iScale);
        const SgColorA kColor = ParseColorA(kCase.pcText, kCase.iScale);
        EXPECT_NEAR(kColor.r, kCase.r, 1e-4f);
        EXPECT_NEAR(kColor.g, kCase.g, 1e-4f);
        EXPECT_NEAR(kColor.b, kCase.b, 1e-4f);
        EXPECT_NEAR(kColor.a, kCase.a, 1e-4f);
    }
}

TEST(CVeskSgSceneUtil, SignedAngleIsNegativeCounterClockwise) {
    struct Case {
        SgPoint2 kA, kB;
        float fAngle;
    };
    // (0, 0) has no direction, yet it gives pi / 2 against (1, 0). Vectors in the same direction
    // give 0 whatever their lengths, and opposite ones give pi.
    const Case akCases[] = {
        {SgPoint2(1, 0), SgPoint2(0, 1), -kPi / 2},
        {SgPoint2(0, 1), SgPoint2(1, 0), kPi / 2},
        {SgPoint2(0, 0), SgPoint2(1, 0), kPi / 2},
        {SgPoint2(3, 0), SgPoint2(5, 0), 0.0f},
        {SgPoint2(1, 0), SgPoint2(-2, 0), kPi},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(testing::Message() << "(" << kCase.kA.x << ", " << kCase.kA.y << ") to (" << kCase.kB.x << ", "
                                        << kCase.kB.y << ")");
        EXPECT_NEAR(SignedAngle2D(kCase.kA, kCase.kB), kCase.fAngle, 1e-5f);
    }
}

TEST(CVeskSgSceneUtil, CameraPlanesSwitchedOffAreRestored) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    const unsigned int uiPlanes = spCamera->GetCullingPlanes().GetSize();
    ASSERT_GE(uiPlanes, 3u);
    // Plane 1 is already known to be passed, so it stays off throughout.
    unsigned int auiState[4] = {1u << 1, 0, 0, 0};
    spCamera->SetPlaneState(auiState);
    spCamera->SetActivePlaneCount(uiPlanes - 1);

    uint32_t uiMask = 0;
    // Disabling sets every plane bit in the state and drops the active count to 0. The mask
    // records only the bits it changed, so plane 1, already set, is left out of the mask and out
    // of the count.
    const int iOff = DisableCameraPlanes(spCamera, uiMask);
    EXPECT_EQ(iOff, static_cast<int>(uiPlanes - 1));
    EXPECT_EQ(uiMask, ((1u << uiPlanes) - 1) & ~(1u << 1));
    EXPECT_EQ(spCamera->GetPlaneState()[0], (1u << uiPlanes) - 1);
    EXPECT_EQ(spCamera->GetActivePlaneCount(), 0u);

    // Restoring clears just the masked bits, leaving plane 1 set, and returns how many it changed,
    // which matches the earlier count.
    EXPECT_EQ(RestoreCameraPlanes(spCamera, uiMask), iOff);
    EXPECT_EQ(spCamera->GetPlaneState()[0], 1u << 1);
    EXPECT_EQ(spCamera->GetActivePlaneCount(), uiPlanes - 1);
    // Restoring the same mask again changes nothing.
    EXPECT_EQ(RestoreCameraPlanes(spCamera, uiMask), 0);
}

void ExpectGlyphs(const SgFrameRateReadout& kReadout, int iUnits, int iTens, int iHundreds) {
    // Polygon 0 shows units, polygon 1 tens and polygon 2 hundreds.
    const int aiGlyph[3] = {iUnits, iTens, iHundreds};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "polygon " << i);
        ASSERT_NE(kReadout.GetPolygon(i), nullptr);
        EXPECT_EQ(kReadout.GetPolygon(i)->GetPropertyState()->GetTexturing(), kReadout.GetGlyph(aiGlyph[i]));
    }
}

TEST(SgFrameRateReadout, StaysBlankForNineteenFramesAndShowsTheLastThreeDigits) {
    SgFrameRateReadout kReadout;
    kReadout.Build(true);
    ASSERT_TRUE(kReadout.IsBuilt());
    // The first sample only starts the clock; 19 more intervals are still short of a full ring.
    for (int i = 0; i < 20; ++i) kReadout.Sample();
    // With too few samples no rate is computed, so all three digits stay blank.
    EXPECT_EQ(kReadout.GetFramesPerSecond(), 0);
    kReadout.UpdateDigits();
    const int kBlank = SgFrameRateReadout::kBlankGlyph;
    ExpectGlyphs(kReadout, kBlank, kBlank, kBlank);

    kReadout.SetFramesPerSecond(1234);
    kReadout.UpdateDigits();
    // Only the last three digits are shown: 1234 gives 4, 3, 2.
    ExpectGlyphs(kReadout, 4, 3, 2);

    kReadout.SetFramesPerSecond(7);
    kReadout.UpdateDigits();
    // Leading zeros are blank, so 7 shows only its units digit.
    ExpectGlyphs(kReadout, 7, kBlank, kBlank);

    kReadout.SetFramesPerSecond(1005);
    kReadout.UpdateDigits();
    // 1005 keeps 005, and its two leading zeros are blank like those of 7.
    ExpectGlyphs(kReadout, 5, kBlank, kBlank);
}

TEST(CVeskSgFrameRateGraph, WritesARowEverySixthUpdateWithTheMarkerInWhite) {
    SgPointer<SgCamera> spCamera = new SgCamera;
    CVeskSgFrameRateGraph kGraph(spCamera);
    // Builds a graph with 16 rows; the last row is where each new row is written.
    kGraph.Build(0.9f, 1.0f, 0.0f, 0.1f, 5.0f, 16, 20);
    ASSERT_TRUE(kGraph.IsBuilt());
    const int iLast = kGraph.GetRows() - 1;
    ASSERT_EQ(iLast, 15);

    // Five updates do not yet write a row, so the bottom row is still all zero.
    for (int i = 0; i < 5; ++i) kGraph.Update(75);
    for (int x = 0; x < 64; ++x) EXPECT_EQ(kGraph.GetPixelWord(iLast, x), 0u) << "column " << x;
    // The sixth update writes a row of the average, 75: bar colour in columns 0 to 59, marker
    // colour over columns 19 and 20, and columns 60 to 63 left at 0.
    kGraph.Update(75);
    for (int x = 0; x < 64; ++x) {
        unsigned int uiExpected = CVeskSgFrameRateGraph::kBarColor;
        if (x == 19 || x == 20) uiExpected = CVeskSgFrameRateGraph::kMarkerColor;
        if (x >= 60) uiExpected = 0;
        EXPECT_EQ(kGraph.GetPixelWord(iLast, x), uiExpected) << "column " << x;
    }

    // The next six updates average 10: the red row moves up and the new one is red to column 9.
    for (int i = 0; i < 6; ++i) kGraph.Update(10);
    // The old row is now one row up and still full. The new row has 10 bar columns, 0 to 9, then
    // background, with the marker still at column 20.
    EXPECT_EQ(kGraph.GetPixelWord(iLast - 1, 0), CVeskSgFrameRateGraph::kBarColor);
    EXPECT_EQ(kGraph.GetPixelWord(iLast - 1, 59), CVeskSgFrameRateGraph::kBarColor);
    EXPECT_EQ(kGraph.GetPixelWord(iLast, 9), CVeskSgFrameRateGraph::kBarColor);
    EXPECT_EQ(kGraph.GetPixelWord(iLast, 10), CVeskSgFrameRateGraph::kBackColor);
    EXPECT_EQ(kGraph.GetPixelWord(iLast, 20), CVeskSgFrameRateGraph::kMarkerColor);
    EXPECT_EQ(kGraph.GetPixelWord(iLast, 59), CVeskSgFrameRateGraph::kBackColor);
}

}  // namespace

}  // namespace CVeskSgSceneUtilTestFile
