/*
 * Checks CVeskSgScreenBitmapList and the tiled screen bitmaps it hands out. A TGA image is cut
 * along each side into power-of-two tiles. Each tile holds RGBA32 pixels, a polygon and a
 * material, and row 0 is at the bottom of the picture. The polygons are placed across a screen
 * rectangle given as left, right, top, bottom. The list keeps one bitmap per path, found without
 * regard to case, and its Release drops bitmaps that only it holds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/CVeskSgScreenBitmapList.h"
#include "tests/shell/FontTestSupport.h"

namespace CVeskSgScreenBitmapTestFile {

namespace {

using Rect = CVeskSgScreenPolyBitmap::Rect;

class ScreenBitmapTest : public FontTest {
protected:
    // The bitmap of an image written as "data/bitmaps/<name>", held by the test.
    CVeskRCPtr<CVeskSgScreenPolyBitmap> Get(const std::string& name, const Rect& rect, float alpha = 1.0f) {
        // The colour arguments are all 1; only alpha varies between calls.
        return list.GetScreenBitmap(("data/bitmaps/" + name).c_str(), rect, 1.0f, 1.0f, 1.0f, alpha);
    }
    static std::vector<unsigned> Sizes(const CVeskSgScreenPolyBitmap& b, bool columns) {
        std::vector<unsigned> sizes;
        if (columns) {
            for (int j = 0; j < b.GetColumns(); ++j) sizes.push_back(b.GetTile(0, j).m_uiWidth);
        } else {
            // From the top of the picture down.
            for (int i = b.GetRows() - 1; i >= 0; --i) sizes.push_back(b.GetTile(i, 0).m_uiHeight);
        }
        return sizes;
    }

    CVeskSgScreenBitmapList list;
};

TEST_F(ScreenBitmapTest, ImagesAreCutIntoPowerOfTwoTilesWithRowZeroAtTheBottom) {
    // A power-of-two side is kept whole.
    EXPECT_EQ(CVeskSgScreenPolyBitmap::CutSide(256), (std::vector<unsigned>{256}));
    WriteData("data/bitmaps/screen.tga", SolidTga(640, 480, 32, 0x102030FFu));
    WriteData("data/bitmaps/strip.tga", SolidTga(300, 20, 32, 0x102030FFu));
    CVeskRCPtr<CVeskSgScreenPolyBitmap> screen = Get("screen.tga", {});
    ASSERT_NE(screen.Get(), nullptr);
    // 640 is cut into the largest powers of two that fit, 256 + 256 + 128, and 480 gives 256 + 128
    // + 64 + 32.
    EXPECT_EQ(Sizes(*screen, true), (std::vector<unsigned>{256, 256, 128}));
    EXPECT_EQ(Sizes(*screen, false), (std::vector<unsigned>{256, 128, 64, 32}));
    // The bottom row holds the image's last 32 pixel rows; the top row starts at pixel row 0.
    EXPECT_EQ(screen->GetTile(0, 2).m_uiX, 512u);
    // The bottom row is the 32-pixel one, so its tiles start at pixel row 480 − 32 = 448, and
    // column 2 starts at 256 + 256 = 512.
    EXPECT_EQ(screen->GetTile(0, 2).m_uiY, 448u);
    EXPECT_EQ(screen->GetTile(3, 1).m_uiY, 0u);
    // 4 rows × 3 columns give 12 polygons on the bitmap's camera.
    EXPECT_EQ(screen->GetCamera()->GetScreenPolygons().GetSize(), 12u);
    EXPECT_TRUE(screen->IsShown());

    CVeskRCPtr<CVeskSgScreenPolyBitmap> strip = Get("strip.tga", {0.1f, 0.9f, 0.8f, 0.2f});
    ASSERT_NE(strip.Get(), nullptr);
    // 300 = 256 + 32 + 8 + 4 and 20 = 16 + 4, so the bottom row is 4 pixels tall.
    EXPECT_EQ(Sizes(*strip, true), (std::vector<unsigned>{256, 32, 8, 4}));
    EXPECT_EQ(Sizes(*strip, false), (std::vector<unsigned>{16, 4}));
    // Tiles cover their share of the rectangle, from its lower-left corner.
    const SgPoint3* v = strip->GetTile(0, 0).m_spPolygon->GetVertices();
    EXPECT_FLOAT_EQ(v[0].x, 0.1f);
    EXPECT_FLOAT_EQ(v[0].y, 0.2f);
    // The rectangle spans 0.8 across and 0.6 up, so the first tile's far corner lies 256 / 300 of
    // the width and 4 / 20 of the height from (0.1, 0.2).
    EXPECT_FLOAT_EQ(v[2].x, 0.1f + 256.0f / 300.0f * 0.8f);
    EXPECT_FLOAT_EQ(v[2].y, 0.2f + 4.0f / 20.0f * 0.6f);
    const SgPoint3* top = strip->GetTile(1, 3).m_spPolygon->GetVertices();
    // The top-right tile's far corner is at the rectangle's right and top edges.
    EXPECT_FLOAT_EQ(top[2].x, 0.9f);
    EXPECT_FLOAT_EQ(top[2].y, 0.8f);
}

TEST_F(ScreenBitmapTest, TwentyFourAndEightBitImagesGiveTheTilesOfTheirThirtyTwoBitForm) {
    // 6 x 3: tiles 4 + 2 wide, 2 + 1 tall; the marked pixel (4, 0) starts the top-right tile.
    std::vector<unsigned int> pixels(18, 0x0000FFFFu);
    pixels[4] = 0xFF8000FFu;
    pixels[17] = 0x00FF00FFu;
    for (int bits : {32, 24, 8}) {
        SCOPED_TRACE(bits);
        const std::string name = "marked" + std::to_string(bits) + ".tga";
        WriteData("data/bitmaps/" + name, Tga(6, 3, bits, pixels));
        CVeskRCPtr<CVeskSgScreenPolyBitmap> b = Get(name, {});
        ASSERT_NE(b.Get(), nullptr);
        ASSERT_EQ(b->GetRows(), 2);
        ASSERT_EQ(b->GetColumns(), 2);
        SgPixelData* topRight = b->GetTile(1, 1).m_spPixels;
        // Whatever the file's depth, tiles hold RGBA32 pixels, with the marked colour's bytes in
        // order from its high byte.
        ASSERT_EQ(topRight->GetPixelFormat(), SgPixelFormat::RGBA32);
        const unsigned char* p = topRight->GetPixel(0, 0);
        EXPECT_EQ(p[0], 0xFF);
        EXPECT_EQ(p[1], 0x80);
        EXPECT_EQ(p[2], 0x00);
        EXPECT_EQ(p[3], 0xFF);
        // The bottom-right tile (row 0) is pixel row 2, columns 4 and 5.
        const unsigned char* q = b->GetTile(0, 1).m_spPixels->GetPixel(1, 0);
        EXPECT_EQ(q[0], 0x00);
        EXPECT_EQ(q[1], 0xFF);
        EXPECT_EQ(q[2], 0x00);
    }
}

TEST_F(ScreenBitmapTest, OneBitmapPerPathAndTheListLetsGoOfWhatNobodyHolds) {
    WriteData("data/bitmaps/a.tga", SolidTga(4, 4, 32, 0xFFFFFFFFu));
    WriteData("data/bitmaps/b.tga", SolidTga(4, 4, 32, 0xFFFFFFFFu));
    CVeskRCPtr<CVeskSgScreenPolyBitmap> a = Get("a.tga", {0.0f, 0.5f, 0.5f, 0.0f});
    CVeskRCPtr<CVeskSgScreenPolyBitmap> again = Get("A.TGA", {0.2f, 0.3f, 0.3f, 0.2f}, 0.5f);
    // The second request gives the same object and ignores its rectangle and alpha, so the first
    // values stay.
    EXPECT_EQ(again.Get(), a.Get());
    EXPECT_FLOAT_EQ(a->GetRect().m_fRight, 0.5f);
    EXPECT_FLOAT_EQ(a->GetAlpha(), 1.0f);
    again.Release();
    // A missing file gives nullptr, and the count below shows it was not added.
    EXPECT_EQ(Get("missing.tga", {}).Get(), nullptr);

    // Nobody takes b: only the list knows it.
    ASSERT_NE(list.GetScreenBitmap("data/bitmaps/b.tga", {}, 1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    int deleted = -1;
    int referenced = -1;
    // b has no holder but the list and is deleted, while a is still held by the test and is
    // counted as referenced; both leave the list.
    list.Release(deleted, referenced);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(referenced, 1);
    EXPECT_EQ(list.GetCount(), 0);
    a.Release();  // unlinked: goes without touching the list
}

TEST_F(ScreenBitmapTest, AlphaIsClampedAndTheHeightCanFollowTheImage) {
    WriteData("data/bitmaps/wide.tga", SolidTga(32, 8, 32, 0xFFFFFFFFu));
    WriteData("data/bitmaps/wide2.tga", SolidTga(32, 8, 32, 0xFFFFFFFFu));
    // A negative top makes the height follow the image: the width 0.4 times 8 / 32 puts the top
    // 0.1 above the bottom.
    CVeskRCPtr<CVeskSgScreenPolyBitmap> over = Get("wide.tga", {0.1f, 0.5f, -1.0f, 0.2f}, 1.5f);
    ASSERT_NE(over.Get(), nullptr);
    // Alpha 1.5 is clamped to 1 and −0.2 to 0.
    EXPECT_FLOAT_EQ(over->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(over->GetRect().m_fTop, 0.2f + 0.4f * 8.0f / 32.0f);
    CVeskRCPtr<CVeskSgScreenPolyBitmap> under = Get("wide2.tga", {}, -0.2f);
    EXPECT_FLOAT_EQ(under->GetAlpha(), 0.0f);
    const CVeskSgScreenPolyBitmap::Tile& tile = under->GetTile(0, 0);
    // The alpha reaches the polygon's vertex colours and the tile's material, and SetAlpha updates
    // the material.
    EXPECT_FLOAT_EQ(tile.m_spPolygon->GetColors()[2].a, 0.0f);
    EXPECT_FLOAT_EQ(tile.m_spMaterial->GetAlpha(), 0.0f);
    under->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(tile.m_spMaterial->GetAlpha(), 0.25f);
}

TEST_F(ScreenBitmapTest, MovingABitmapKeepsItsSize) {
    WriteData("data/bitmaps/m.tga", SolidTga(16, 16, 32, 0xFFFFFFFFu));
    CVeskRCPtr<CVeskSgScreenPolyBitmap> b = Get("m.tga", {0.1f, 0.3f, 0.5f, 0.2f});
    // Moving sets the lower-left corner and keeps the 0.2 width and 0.3 height; the tile polygons
    // move along with it.
    b->SetPosition(0.6f, 0.4f);
    EXPECT_FLOAT_EQ(b->GetRect().m_fLeft, 0.6f);
    EXPECT_FLOAT_EQ(b->GetRect().m_fRight, 0.8f);
    EXPECT_FLOAT_EQ(b->GetRect().m_fBottom, 0.4f);
    EXPECT_FLOAT_EQ(b->GetRect().m_fTop, 0.7f);
    EXPECT_FLOAT_EQ(b->GetTile(0, 0).m_spPolygon->GetVertices()[2].x, 0.8f);
}

}  // namespace

}  // namespace CVeskSgScreenBitmapTestFile
