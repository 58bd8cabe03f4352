/*
 * Writes the demo data set's files under a root folder. WriteAll runs a fixed list of writers,
 * each of which builds INI text, a TGA image or a scene and hands it to WriteFile. This file's own
 * writers make the application INI, two bitmap fonts from one built-in glyph table, a checker and
 * a menu image, a turning cube scene, and the cars' physics, graphics, damage and police models.
 * They also make the input presets, the computers' curve data, the preload list and the particle
 * INIs. Several texts come from shared builders: UpgradeText, CarFileText and GraphicsIniText
 * serve both the demo cars and the police car, which patches keys in their output. The font's INI
 * and image derive their cells from the same index arithmetic, so they must change together.
 */
#include "tools/demodata/PelvorDemoData.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/vehicles/CVehicleType.h"
#include "tools/demodata/DataFileWriter.h"
#include "tools/demodata/PelvorDemoAI.h"
#include "tools/demodata/PelvorDemoEngineSound.h"
#include "tools/demodata/PelvorDemoDebris.h"
#include "tools/demodata/PelvorDemoFountain.h"
#include "tools/demodata/PelvorDemoMarkers.h"
#include "tools/demodata/PelvorDemoMenuCars.h"
#include "tools/demodata/PelvorDemoMedia.h"
#include "tools/demodata/PelvorDemoDatabase.h"
#include "tools/demodata/PelvorDemoOverlay.h"
#include "tools/demodata/PelvorDemoScenery.h"
#include "tools/demodata/PelvorDemoSound.h"
#include "tools/demodata/PelvorDemoTraffic.h"
#include "tools/demodata/PelvorDemoTrafficTrack.h"
#include "tools/demodata/PelvorDemoTrack.h"
#include "tools/demodata/PelvorDemoTracks.h"
#include "tools/demodata/PelvorDemoVideo.h"
#include "tools/demodata/TgaImageBytes.h"
#include "tools/menudata/PelvorMenuData.h"
#include "tools/menudata/PelvorRaceTexts.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace PelvorDemoData {

// Returns WriteDataFile's result. Every writer below reports success through this.
bool WriteFile(const std::string& kRoot, const std::string& kRelative, const std::string& kBytes) {
    return WriteDataFile(kRoot, kRelative, kBytes);
}

namespace {

// ---- The font: 5 x 7 glyphs, rows top first, bit 4 the leftmost pixel.

struct GlyphBits {
    // m_cCode is the character, matched by exact value.
    char m_cCode;
    // m_aucRows holds one byte per row, top first. The low five bits are the columns, with 0x10
    // the leftmost.
    uint8_t m_aucRows[7];
};

// A glyph's index in this table is its cell in both font textures, counted left to right and top
// to bottom. Reordering it moves glyphs in the image and in the INI together, and adding a glyph
// can add a row of cells. DrawDemoText skips any character that is missing here.
constexpr GlyphBits kGlyphs[] = {
    {' ', {0, 0, 0, 0, 0, 0, 0}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'.', {0, 0, 0, 0, 0, 0x0C, 0x0C}},                {':', {0, 0x0C, 0x0C, 0, 0x0C, 0x0C, 0}},
    {'-', {0, 0, 0, 0x1F, 0, 0, 0}},                   {'/', {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0, 0x04}},    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0, 0x04}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}}, {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'=', {0, 0, 0x1F, 0, 0x1F, 0, 0}},                {'+', {0, 0x04, 0x04, 0x1F, 0x04, 0x04, 0}},
    {',', {0, 0, 0, 0, 0x0C, 0x04, 0x08}},             {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
};
// There are 49 glyphs: a space, 10 digits, 26 capitals and 12 signs. At kCellsPerRow 16 they fill
// 4 rows of cells.
constexpr int kGlyphCount = static_cast<int>(sizeof kGlyphs / sizeof kGlyphs[0]);
// Cells of 8 x 8 texels, 16 to a row. A glyph's rectangle is the cell's left 6 x 8 texels with its
// pixels at 1..5 x 1..7: the font reader's half-texel offset then samples half a blank texel on
// each side (the next cell's first row is blank too), which spaces the letters.
constexpr int kCell = 8;
constexpr int kCellsPerRow = 16;
// The textures are 8 × 16 = 128 texels wide, whatever the layout.
constexpr int kFontWidth = kCell * kCellsPerRow;

// In the 32-bit font image, ink is every channel at full and the background is every channel at
// zero, so the space between strokes is transparent.
constexpr uint32_t kGlyphPixel = 0xFFFFFFFFu;
constexpr uint32_t kClearPixel = 0x00000000u;

}  // namespace

// Each font bit becomes an iScale × iScale block. Character c starts at iLeft + 6·iScale·c whether
// it was drawn or skipped, so an unknown character leaves a gap. For example, at scale 2 the
// fourth character starts 36 texels right of iLeft and covers 10 × 14 texels. The height is taken
// from the pixel count, so a width of 0 draws nothing, and any texel outside the image is skipped.
void DrawDemoText(std::vector<uint32_t>& kPixels, int iWidth, int iLeft, int iTop, const std::string& kText, int iScale,
                  uint32_t uiInk) {
    const int iHeight = iWidth > 0 ? static_cast<int>(kPixels.size()) / iWidth : 0;
    for (size_t c = 0; c < kText.size(); ++c) {
        const GlyphBits* pkGlyph = nullptr;
        // The search does not stop at a match, so if a code were listed twice, its last entry
        // would be drawn.
        for (const GlyphBits& kGlyph : kGlyphs) {
            if (kGlyph.m_cCode == kText[c]) pkGlyph = &kGlyph;
        }
        if (!pkGlyph) continue;
        const int iGlyphLeft = iLeft + static_cast<int>(c) * 6 * iScale;
        for (int y = 0; y < 7 * iScale; ++y) {
            for (int x = 0; x < 5 * iScale; ++x) {
                const int iX = iGlyphLeft + x;
                const int iY = iTop + y;
                if (iX < 0 || iX >= iWidth || iY < 0 || iY >= iHeight) continue;
                // y / iScale and x / iScale map a texel back to its font row and column. Shifting
                // 0x10 right by the column tests bit 4 first, the leftmost pixel.
                if (pkGlyph->m_aucRows[y / iScale] & (0x10 >> (x / iScale))) {
                    kPixels[static_cast<size_t>(iY * iWidth + iX)] = uiInk;
                }
            }
        }
    }
}

namespace {

// ---- The cube's checker texture: 64 x 64 in squares of 8.

constexpr int kCheckerSize = 64;
// The text menus' picture: a square, grey from the top row's level to the bottom row's.
constexpr int kMenuImageSize = 64;
// The grey runs from 48 in the top row to 144 in the bottom row, the same value for each of the
// three colour channels.
constexpr uint32_t kMenuGreyTop = 48;
constexpr uint32_t kMenuGreyBottom = 144;
constexpr int kCheckerSquare = 8;
// These use the same packing as the menu image's pixels: red in the top byte and alpha 0xFF in the
// low byte.
constexpr uint32_t kCheckerLight = 0xF0D8A0FFu;
constexpr uint32_t kCheckerDark = 0xC08040FFu;

template <class T>
T* Alloc(size_t uiCount) {
    // This is raw memory from VeskMem with no constructors run. The point and index types below
    // are only assigned into it before SgTriShape receives the arrays.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

// A cube of half size h around the origin: four vertices and two triangles per face, counter-
// clockwise seen from outside, with face normals and the whole texture on every face.
SgPointer<SgTriShape> MakeCube(float h) {
    struct Face {
        SgPoint3 m_kNormal;
        SgPoint3 m_kU;
        SgPoint3 m_kV;
    };
    // For each face, U × V equals the normal, so the corners (-1,-1), (1,-1), (1,1), (-1,1) run
    // counter-clockwise seen from outside. For example, on the +x face (0,1,0) × (0,0,1) =
    // (1,0,0).
    const Face akFaces[6] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
    };
    SgPoint3* pkVertex = Alloc<SgPoint3>(24);
    SgPoint3* pkNormal = Alloc<SgPoint3>(24);
    SgPoint2* pkTexture = Alloc<SgPoint2>(24);
    unsigned short* pusList = Alloc<unsigned short>(36);
    const float afU[4] = {-1, 1, 1, -1};
    const float afV[4] = {-1, -1, 1, 1};
    for (int f = 0; f < 6; ++f) {
        const Face& kFace = akFaces[f];
        for (int c = 0; c < 4; ++c) {
            const int i = f * 4 + c;
            // For example, face 0, corner 0 at h = 1 gives (1,0,0) + (0,-1,0) + (0,0,-1) = (1, -1,
            // -1).
            pkVertex[i] = kFace.m_kNormal * h + kFace.m_kU * (afU[c] * h) + kFace.m_kV * (afV[c] * h);
            pkNormal[i] = kFace.m_kNormal;
            // v is flipped, so the corner at the face's low V gets texture row 1 and the image
            // stands upright on the side faces.
            pkTexture[i] = SgPoint2(afU[c] > 0 ? 1.0f : 0.0f, afV[c] > 0 ? 0.0f : 1.0f);
        }
        const unsigned short usBase = static_cast<unsigned short>(f * 4);
        // Each face's four vertices make two triangles, 0-1-2 and 0-2-3, kept in the corners'
        // winding. Six faces give 36 indices and 12 triangles.
        const unsigned short ausTriangles[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k) pusList[f * 6 + k] = static_cast<unsigned short>(usBase + ausTriangles[k]);
    }
    SgPointer<SgTriShape> spCube = new SgTriShape(24, pkVertex, pkNormal, nullptr, pkTexture, 12, pusList);
    spCube->SetName("CubeShape");
    return spCube;
}

// The keys that turn the cube about the world's z axis, round and round: one for every quarter
// turn, the last one a whole turn on.
SgPointer<SgKeyframeController> CubeTurnKeys() {
    constexpr unsigned int kQuarters = 4;
    constexpr float kQuarterTurn = 1.5707963f;
    SgLinRotKey* pkKeys = SgMakeKeyArray<SgLinRotKey>(kQuarters + 1);
    // Five keys for four quarters: key i sits at i quarter turns, at its angle divided by
    // kCubeTurnPerSecond. The last key equals the first orientation a whole turn on, so LOOP wraps
    // without a jump. If the key array cannot be made, no keys are passed.
    for (unsigned int i = 0; pkKeys && i <= kQuarters; ++i) {
        const float fAngle = kQuarterTurn * static_cast<float>(i);
        pkKeys[i].m_fTime = fAngle / kCubeTurnPerSecond;
        // Negative: the same way round as SgMatrix3::MakeZRotation of the positive angle.
        pkKeys[i].m_kQuat.FromAngleAxis(-fAngle, SgPoint3(0.0f, 0.0f, 1.0f));
    }
    SgPointer<SgKeyframeData> spData = new SgKeyframeData;
    spData->ReplaceRotKeys(pkKeys, pkKeys ? kQuarters + 1 : 0, SG_KEY_LINEAR);
    SgPointer<SgKeyframeController> spKeys = new SgKeyframeController;
    spKeys->SetKeyframeData(spData);
    spKeys->ComputeKeyRange();
    // LOOP repeats the key range, so the cube keeps turning instead of stopping after one turn.
    spKeys->SetCycleType(SgTimeController::LOOP);
    return spKeys;
}

// A rotation whose first column is the direction.
SgMatrix3 FacingAlong(SgPoint3 kDirection) {
    kDirection.Unitize();
    SgPoint3 kSide = kDirection.UnitCross(SgPoint3(0.0f, 0.0f, 1.0f));
    const SgPoint3 kUp = kSide.UnitCross(kDirection);
    SgMatrix3 kRotation;
    kRotation.SetCols(kDirection, kUp, kSide);
    return kRotation;
}

}  // namespace

// The menus select by the exact text they show, so these entries must equal the language tables'
// texts. The Text lambda looks only in LANGSTRINGS tables and returns the first text with the id,
// or an empty text when no table has it.
std::string ApplicationIniText() {
    // The text test menus pick their items by the texts they show: the race by its track's name,
    // the cars by theirs.
    const std::vector<PelvorMenuData::MenuTextTable> kTables = PelvorMenuData::LanguageTextTables();
    const auto Text = [&kTables](int32_t iId) {
        for (const PelvorMenuData::MenuTextTable& kTable : kTables) {
            for (const PelvorMenuData::MenuText& kText : kTable.m_kTexts) {
                if (kTable.m_eFile == PelvorMenuData::MenuTextFile::LANGSTRINGS && kText.m_iId == iId) return kText.m_kText;
            }
        }
        return std::string();
    };
    const std::string kTrackName = Text(PelvorMenuData::kDemoTrackTextId);
    // The player's start: the start-up clips, the title, then the game's menus.
    return std::string("[Boot]\r\nMenu Mode=0\r\nGame Mode=0\r\n\r\n") +
           "[General]\r\nDisableIntro=0\r\nEnableLevelIntroduction=0\r\nLanguage=1\r\n\r\n" +
           "[Fonts]\r\n0=deffont.ini\r\n1=menufont.ini\r\n2=" + kTextMenuFontFile + "\r\n\r\n" +
           "[Fake Menu]\r\n" + kTextMenuFontLine + "Play Mode=Race\r\nSelect Race=" + kTrackName + "\r\nTimeOfDay=Morning\r\n" +
           "Set Lap Count=" + std::to_string(kDemoLapCount) + "\r\nSet Racer Count=" + std::to_string(kDemoRacerCount) +
           "\r\nPlayer1 car=" + Text(PelvorMenuData::kDemoCarTextIds[0]) +
           "\r\nOpponent1 car=" + Text(PelvorMenuData::kDemoCarTextIds[1]) + "\r\n\r\n" +
           "[Fake Menu Options]\r\n" + kTextMenuFontLine + "Traffic=Off\r\nPolice=Off\r\n\r\n" +
           "[order]\r\n" + MenuCarOrderLines() + TrackOrderLine() + "\r\n" + QuickRaceGroupLines();
}

// Pelvor.ini goes straight under the root, beside the data folder.
bool WriteApplicationIni(const std::string& kRoot) { return WriteFile(kRoot, "Pelvor.ini", ApplicationIniText()); }

namespace {

// A font on the glyphs of kGlyphs: one cell per glyph, kCellsPerRow to a row, the glyph's pixels at
// (1, iInkTop) of its cell, its rectangle the cell's left 6 texels and top iGlyphHeight texels.
struct DemoFontLayout {
    // The one name is used three times: by the INI's TEXTURE and NAME keys, by
    // "data/ini/<name>.ini" and by "data/bitmaps/<name>.TGA".
    const char* m_pcName;  // the font's name, its file's base name and its texture's
    // m_iCellHeight is the number of texel rows per cell, which sets the texture's height.
    int m_iCellHeight;
    // m_iGlyphHeight is the rectangle's height in the INI, measured from the cell's top.
    int m_iGlyphHeight;
    // m_iInkTop is the row in the cell where the glyph's first pixel row is drawn.
    int m_iInkTop;
};

// "deffont": the rectangle hugs the 7 rows of the glyph. The text menus' font: the rectangle is 13
// rows tall with the glyph in its middle, so that a character is less than half as wide as the
// size it is drawn at: the text menus draw every line at one fixed size, and their longest lines
// (some thirty characters) fit on the screen only in characters that narrow.
constexpr DemoFontLayout kDefFontLayout{kFontName, kCell, kCell, 1};
// In a 16-row cell, the 13-row rectangle covers rows 0 to 12 and the ink covers rows 3 to 9. Both
// are centred on row 6.
constexpr DemoFontLayout kTextMenuFontLayout{kTextMenuFontName, 2 * kCell, 13, 3};

// This rounds the glyph rows up: 49 glyphs make 4 rows, so deffont is 32 texels tall and the text
// menus' font 64.
int FontTextureHeight(const DemoFontLayout& kLayout) {
    return kLayout.m_iCellHeight * ((kGlyphCount + kCellsPerRow - 1) / kCellsPerRow);
}

// Each glyph line reads "C<n>=<code>,<left>,<top>,<right>,<bottom>", with the right edge 6 past
// the left, at the same cell origin that WriteFontImageOf draws at.
std::string FontIniText(const DemoFontLayout& kLayout) {
    std::string kText = std::string("[GENERAL]\r\nTEXTURE=") + kLayout.m_pcName + "\r\nNAME=" + kLayout.m_pcName +
                        "\r\nXSpacing=0.0015\r\n";
    kText += "TexXSize=" + std::to_string(kFontWidth) + "\r\nTexYSize=" + std::to_string(FontTextureHeight(kLayout)) +
             "\r\n\r\n";
    kText += "[TEXCOORDS]\r\n";
    int iLine = 0;
    for (int g = 0; g < kGlyphCount; ++g) {
        const int iLeft = (g % kCellsPerRow) * kCell;
        const int iTop = (g / kCellsPerRow) * kLayout.m_iCellHeight;
        const unsigned char ucCode = static_cast<unsigned char>(kGlyphs[g].m_cCode);
        char acLine[64];
        // Small letters share the capitals' cells.
        for (unsigned char ucAs : {ucCode, static_cast<unsigned char>(ucCode >= 'A' && ucCode <= 'Z' ? ucCode + 32 : 0)}) {
            if (ucAs == 0) continue;
            // iLine is counted apart from g because capitals take two lines, and COUNT below
            // reports it.
            snprintf(acLine, sizeof acLine, "C%d=%d,%d,%d,%d,%d\r\n", iLine++, ucAs, iLeft, iTop, iLeft + 6,
                     iTop + kLayout.m_iGlyphHeight);
            kText += acLine;
        }
    }
    // COUNT last, where every reader of font files expects it.
    kText += "COUNT=" + std::to_string(iLine) + "\r\n\r\n";
    return kText;
}

// Each glyph is drawn at scale 1, one texel right of its cell's left edge, on a transparent image.
// For example, deffont's 'A' is drawn from (89, 1). The image is 32-bit so that the transparency
// is kept.
bool WriteFontImageOf(const std::string& kRoot, const DemoFontLayout& kLayout) {
    const int iHeight = FontTextureHeight(kLayout);
    std::vector<uint32_t> kPixels(static_cast<size_t>(kFontWidth * iHeight), kClearPixel);
    for (int g = 0; g < kGlyphCount; ++g) {
        const int iLeft = (g % kCellsPerRow) * kCell;
        const int iTop = (g / kCellsPerRow) * kLayout.m_iCellHeight;
        DrawDemoText(kPixels, kFontWidth, iLeft + 1, iTop + kLayout.m_iInkTop, std::string(1, kGlyphs[g].m_cCode), 1,
                     kGlyphPixel);
    }
    return WriteFile(kRoot, std::string("data/bitmaps/") + kLayout.m_pcName + ".TGA",
                     TgaImageBytes(kFontWidth, iHeight, 32, kPixels));
}

bool WriteFontIniOf(const std::string& kRoot, const DemoFontLayout& kLayout) {
    return WriteFile(kRoot, std::string("data/ini/") + kLayout.m_pcName + ".ini", FontIniText(kLayout));
}

}  // namespace

bool WriteFontIni(const std::string& kRoot) { return WriteFontIniOf(kRoot, kDefFontLayout); }

bool WriteFontImage(const std::string& kRoot) { return WriteFontImageOf(kRoot, kDefFontLayout); }

bool WriteTextMenuFontIni(const std::string& kRoot) { return WriteFontIniOf(kRoot, kTextMenuFontLayout); }

bool WriteTextMenuFontImage(const std::string& kRoot) { return WriteFontImageOf(kRoot, kTextMenuFontLayout); }

// A texel is light when its square column plus square row is even. For example, texel (9, 3) is in
// square (1, 0) and so is dark. The image is 24-bit, since nothing in it is transparent.
bool WriteCheckerImage(const std::string& kRoot) {
    std::vector<uint32_t> kPixels(static_cast<size_t>(kCheckerSize * kCheckerSize));
    for (int y = 0; y < kCheckerSize; ++y) {
        for (int x = 0; x < kCheckerSize; ++x) {
            const bool bLight = ((x / kCheckerSquare) + (y / kCheckerSquare)) % 2 == 0;
            kPixels[static_cast<size_t>(y * kCheckerSize + x)] = bLight ? kCheckerLight : kCheckerDark;
        }
    }
    return WriteFile(kRoot, "data/bitmaps/checker.tga", TgaImageBytes(kCheckerSize, kCheckerSize, 24, kPixels));
}

// The picture behind the text menus: a grey gradient, darker at the top. Its pixels are grey, so no
// text colour of those menus is among them.
bool WriteMenuImage(const std::string& kRoot) {
    std::vector<uint32_t> kPixels(static_cast<size_t>(kMenuImageSize * kMenuImageSize));
    for (int y = 0; y < kMenuImageSize; ++y) {
        // Integer steps: y = 0 gives 48, y = 63 gives 144, and y = 32 gives 48 + 3072 / 63 = 96.
        const uint32_t uiGrey = kMenuGreyTop + static_cast<uint32_t>(y) * (kMenuGreyBottom - kMenuGreyTop) /
                                                 static_cast<uint32_t>(kMenuImageSize - 1);
        const uint32_t uiPixel = (uiGrey << 24) | (uiGrey << 16) | (uiGrey << 8) | 0xFFu;
        for (int x = 0; x < kMenuImageSize; ++x) kPixels[static_cast<size_t>(y * kMenuImageSize + x)] = uiPixel;
    }
    return WriteFile(kRoot, "data/bitmaps/Menu.tga", TgaImageBytes(kMenuImageSize, kMenuImageSize, 24, kPixels));
}

// The texture is named by the path that WriteCheckerImage writes, so the two paths must match. The
// cube node, the camera and the lights are all children of DemoRoot, which is the one object
// written.
bool WriteDemoScene(const std::string& kRoot) {
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("DemoRoot");

    SgPointer<SgNode> spCube = new SgNode;
    spCube->SetName(kCubeNodeName);
    SgPointer<SgTriShape> spShape = MakeCube(1.0f);
    SgPointer<SgTexturingProperty> spTexturing = new SgTexturingProperty;
    SgTexture::LoadOptions kOptions;
    spTexturing->SetBaseTexture(SgSourceTexture::CreateFromFile("data/bitmaps/checker.tga", kOptions));
    spShape->AttachProperty(spTexturing);
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    spMaterial->SetAmbientColor(SgColor(1.0f, 1.0f, 1.0f));
    spMaterial->SetDiffuseColor(SgColor(1.0f, 1.0f, 1.0f));
    spShape->AttachProperty(spMaterial);
    spCube->AttachChild(spShape);
    // The keys turn the cube's node, not its shape, so the texture and the normals turn with it.
    CubeTurnKeys()->SetTarget(spCube);
    spRoot->AttachChild(spCube);

    // Light travelling down and away from the camera's right: the faces the camera sees get
    // clearly different shares of it.
    SgPointer<SgDirectionalLight> spSun = new SgDirectionalLight;
    spSun->SetName("Sun");
    // The first column of the light's rotation is taken as its direction of travel.
    spSun->SetRotate(FacingAlong(SgPoint3(-1.0f, 0.5f, -0.7f)));
    spSun->SetDiffuseColor(SgColor(1.0f, 1.0f, 1.0f));
    spSun->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
    spRoot->AttachChild(spSun);
    // Both lights affect the whole tree from DemoRoot down, the cube included. Without an affected
    // node they would light nothing.
    spSun->AttachAffectedNode(spRoot);
    SgPointer<SgAmbientLight> spAmbient = new SgAmbientLight;
    spAmbient->SetName("Ambient");
    spAmbient->SetAmbientColor(SgColor(0.15f, 0.15f, 0.15f));
    spRoot->AttachChild(spAmbient);
    spAmbient->AttachAffectedNode(spRoot);

    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetName(kCameraName);
    // The camera stands at (4, -6, 4), up and to one side, and looks at the origin with world z as
    // up.
    spCamera->SetTranslate(SgPoint3(4.0f, -6.0f, 4.0f));
    spCamera->SetFrustum(SgFrustum(-0.4f, 0.4f, 0.3f, -0.3f, 1.0f, 100.0f));
    spRoot->AttachChild(spCamera);
    // The first update makes the camera's world position current before it is turned to the
    // origin. The second carries the new rotation into world transforms before writing.
    spRoot->Update(0.0f);
    spCamera->LookAtWorldPoint(SgPoint3(0.0f, 0.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f));
    spRoot->Update(0.0f);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRoot);
    return WriteFile(kRoot, "data/vrf/demo.vrf", kWriter.Write());
}

namespace {

// The index lists one entry more than there are demo cars: cars 0 to kDemoCarCount − 1, then the
// police car at kDemoCarCount. Each car then gets a section naming its one upgrade file.
std::string MetaPhysicsText() {
    std::string kIndex = "[VEHICLES]\r\ncount=" + std::to_string(kDemoCarCount + 1) + "\r\n";
    for (int i = 0; i < kDemoCarCount; ++i) kIndex += std::to_string(i) + "=" + kDemoCars[i].m_pcName + "\r\n";
    kIndex += std::to_string(kDemoCarCount) + "=" + kDemoPoliceCar.m_pcName + "\r\n";
    for (const DemoCar& kCar : kDemoCars) {
        kIndex += std::string("[") + kCar.m_pcName + "]\r\nnumupgrades=1\r\nupgrade0=" + kCar.m_pcUpgradeFile + "\r\n";
    }
    kIndex += std::string("[") + kDemoPoliceCar.m_pcName + "]\r\nnumupgrades=1\r\nupgrade0=" +
              kDemoPoliceCar.m_pcUpgradeFile + "\r\n";
    return kIndex;
}

std::string UpgradeText() {
    char acGeneral[160];
    // Mass is written with one decimal, as the other float keys of this builder are.
    std::snprintf(acGeneral, sizeof acGeneral, "[GENERAL]\r\nMass=%.1f\r\n", kDemoCarMass);
    char acRadius[64];
    std::snprintf(acRadius, sizeof acRadius, "WheelRadius=%.1f\r\n", kDemoCarWheelRadius);
    std::string kUpgrade = std::string(acGeneral) +
        "CenterMassX=0\r\nCenterMassY=1.5\r\nCenterMassZ=-1.0\r\nMaxSteerLo=200\r\nMaxSteerHi=150\r\n"
        "MaxTurboBoostFactor=1.5\r\nMaxSteerAngleLo=0.6\r\nMaxSteerAngleHi=0.3\r\nMinSteerAngleLo=0.2\r\n"
        "MinSteerAngleHi=0.1\r\nBodyExtraG=-1.5\r\nFrontBrake=50.5\r\nRearBrake=1.5\r\nHandBrake=2.5\r\n"
        "DownforceA=0\r\nDownforceB=0\r\nDfOffset=2.0\r\nMinWheelD=0\r\nMaxWheelD=0\r\nGraphWheelOff=0\r\n"
        "StableWheelPos=0\r\nInertiaX=0\r\nInertiaY=0\r\nInertiaZ=0\r\nSteeringParamA=1\r\n"
        "SteeringParamB=0.5\r\nSteeringParamC=0.25\r\nSteeringParamD=0\r\n"
        "[ENGINEDATA]\r\nEngineHP=250\r\nMaxRPM=6000\r\nMinRPM=1500\r\nMaxSpeed=220\r\nMaxRevSpeed=-40\r\n"
        "AxleTorqueRatio=0\r\nAxleRatio=3.8\r\nLowSpeedRatio=0.5\r\nHighSpeedRatio=0.5\r\n"
        "StartChangeRatio=0.3\r\nStopChangeRatio=0.7\r\n"
        "[GEARBOXDATA]\r\nGearCount=5\r\nGear0=-2.8\r\nGear1=0.0\r\nGear2=2.8\r\nGear3=1.6\r\nGear4=1.0\r\n"
        "[WHEELDATA]\r\nFwheelParA=0.01\r\nFwheelParB=0.18\r\nFwheelParC=0.8\r\nFwheelParD=0.5\r\n"
        "FwheelFactor=5.0\r\nRwheelParA=0.01\r\nRwheelParB=0.18\r\nRwheelParC=0.8\r\nRwheelParD=0.5\r\n"
        "RwheelFactor=7.0\r\n" + acRadius +
        "FWheelFricFactor=4.0\r\nRWheelFricFactor=6.5\r\nFWheelFricOffset=0\r\nRWheelFricOffset=0\r\n"
        "[SUSPENSION]\r\nFwheelSpringConst=80000\r\nFwheelDampening=8000\r\nFwheelStabilizer=75000\r\n"
        "RwheelSpringConst=80000\r\nRwheelDampening=8000\r\nRwheelStabilizer=75000\r\n"
        "[CLIPPING]\r\nRotClipSpeedX=0\r\nRotClipSpeedY=0\r\nRotClipSpeedZ=0\r\nRotClipAccelX=0\r\n"
        "RotClipAccelY=0\r\nRotClipAccelZ=0\r\nTransClipSpeedX=0\r\nTransClipSpeedY=0\r\nTransClipSpeedZ=0\r\n"
        "TransClipAccelX=0\r\nTransClipAccelY=0\r\nTransClipAccelZ=0\r\nTorquePitchFactor=0\r\n"
        "TorqueRollFactor=0\r\nTorqueYawFactor=0\r\n";
    // Front and rear friction share one curve. Each spline writes ten points with x at 0.0, 0.1 …
    // 0.9, so each array here must hold at least ten values.
    const float* const kCurves[3] = {kDemoCarWheelFriction, kDemoCarWheelFriction, kDemoCarEnginePower};
    constexpr const char* kSplines[3] = {"SPLINE_FRONTWHEELFRICTION", "SPLINE_REARWHEELFRICTION", "SPLINE_ENGINEPOWER"};
    for (int s = 0; s < 3; ++s) {
        kUpgrade += std::string("[") + kSplines[s] + "]\r\nnumpoints=10\r\n";
        for (int i = 0; i < 10; ++i) {
            char acPoint[48];
            std::snprintf(acPoint, sizeof acPoint, "%d=%.1f,%.2f\r\n", i, 0.1 * i, static_cast<double>(kCurves[s][i]));
            kUpgrade += acPoint;
        }
    }
    return kUpgrade;
}

}  // namespace

// The physics template's name is the car's name, which is how it ties to its own section in
// metaphysics.ini. Both impulse limits are printed with %f, like the fixed damage keys around
// them.
std::string CarFileText(const DemoCar& kCar) {
    char acDamage[320];
    std::snprintf(acDamage, sizeof acDamage,
                  "[DamageRegistration]\r\nMaxDamage=10.000000\r\nMaxAIDamage=10.000000\r\nAttackDamage=0.000000\r\n"
                  "MinImpulse=%f\r\nMaxImpulse=%f\r\nMinTimeBetweenCollisions=0.250000\r\n"
                  "DamageMultiplier=0.100000\r\nUseDamageSection=0\r\n",
                  static_cast<double>(kDemoCarMinImpulse), static_cast<double>(kDemoCarMaxImpulse));
    return std::string("[physics]\r\nphysicstemplatename=") + kCar.m_pcName + "\r\nphysicsvrffilename=" +
           kDemoCarPhysicsScene + "\r\nPhysicsAltVrfFilename0=None\r\n[high]\r\ngraphicsinifilename=" + kCar.m_pcGraphicsIni + "\r\n" +
           "[audio]\r\naudibleinifilename=" + kCarAudibleIni + "\r\n" + acDamage;
}

// WriteFile is called before the && with bAll, so a failure leaves bAll false but every later file
// is still written.
bool WriteVehiclePhysics(const std::string& kRoot) {
    bool bAll = WriteFile(kRoot, "data/vehicle/metaphysics.ini", MetaPhysicsText());
    const std::string kUpgrade = UpgradeText();
    for (const DemoCar& kCar : kDemoCars) {
        bAll = WriteFile(kRoot, std::string("data/vehicle/") + kCar.m_pcUpgradeFile, kUpgrade) && bAll;
        // The colour sets of the graphics INI once more, for the menus.
        bAll = WriteFile(kRoot, std::string("data/vehicle/") + kCar.m_pcName + "_0.ini",
                         CarFileText(kCar) + ColorSetsText(DemoColorSets(kCar))) &&
               bAll;
    }
    return bAll;
}

// The distances rise from Min to Max. The switches name one of them for each kind of update.
bool WriteUpdateStateSettings(const std::string& kRoot) {
    return WriteFile(kRoot, std::string("data/vehicle/") + kUpdateStateSettingsFile,
                     "[distances]\r\nMin=0.00\r\nLow=125.00\r\nMedium=300.00\r\nHigh=450.00\r\nMax=600.00\r\n"
                     "[switches]\r\nLighting=medium\r\nSkidMarkNew=medium\r\nSkidMarkExisting=medium\r\n"
                     "Shadow=low\r\nEffects=low\r\nDriver=low\r\nUpdateLights=medium\r\nUpdateWheels=low\r\n"
                     "UpdateDriver=low\r\n");
}

// The physics scene's root carries the name that CVehicleType looks up. Vertex i takes +x from bit
// 0, +y from bit 1 and +z from bit 2. For example, vertex 6 is (-fX, fY, fZ).
bool WriteVehicleScene(const std::string& kRoot) {
    SgPointer<SgNode> spCar = new SgNode;
    spCar->SetName(CVehicleType::kPhysicsObjectName);
    spCar->AddExtraData(new SgStringExtraData("[Physics]\r\nmass=1400\r\nfeed=hull\r\n"));
    // The body: a box the physics part takes the hull of.
    const float fX = kDemoCarHalfSize[0], fY = kDemoCarHalfSize[1], fZ = kDemoCarHalfSize[2];
    SgPoint3* pkVertex = Alloc<SgPoint3>(8);
    for (int i = 0; i < 8; ++i) pkVertex[i] = SgPoint3((i & 1) ? fX : -fX, (i & 2) ? fY : -fY, (i & 4) ? fZ : -fZ);
    // Twelve triangles, two for each face of the box, index the eight corners. MakeColoredBox uses
    // the same list.
    constexpr unsigned short kBoxTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    unsigned short* pusList = Alloc<unsigned short>(36);
    for (int i = 0; i < 36; ++i) pusList[i] = kBoxTriangles[i];
    SgPointer<SgTriShape> spBody = new SgTriShape(8, pkVertex, nullptr, nullptr, nullptr, 12, pusList);
    spBody->SetName("Body");
    spCar->AttachChild(spBody);
    const char* const kWheelNames[4] = {"WheelLeftFront", "WheelRightFront", "WheelLeftRear", "WheelRightRear"};
    for (int i = 0; i < 4; ++i) {
        SgPointer<SgNode> spWheel = new SgNode;
        spWheel->SetName(kWheelNames[i]);
        spWheel->AddExtraData(new SgStringExtraData("[General]\r\nType=wheel\r\n"));
        // Odd wheel indices are on the right (+x), and the first two are at the front (+y). For
        // example, wheel 2, WheelLeftRear, sits at (-kDemoCarWheelX, -kDemoCarWheelY, 0). The
        // graphical model uses the same layout.
        spWheel->SetTranslate(SgPoint3((i & 1) ? kDemoCarWheelX : -kDemoCarWheelX, i < 2 ? kDemoCarWheelY : -kDemoCarWheelY, 0.0f));
        spCar->AttachChild(spWheel);
    }
    spCar->Update(0.0f);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spCar);
    return WriteFile(kRoot, std::string("data/vehicle/") + kDemoCarPhysicsScene, kWriter.Write());
}

namespace {

// Every key the computer drivers read, so that reading adds none.
std::string CurveDataSection(const char* pcCar, int iLookAheadCount) {
    std::string kText = std::string("[") + pcCar + "]\r\n";
    char acLine[128];
    std::snprintf(acLine, sizeof acLine, "CurveSpeedCount=%d\r\nCurveSpeedFactor=1.000000\r\n", kDemoCurveSpeedCount);
    kText += acLine;
    for (int i = 0; i < kDemoCurveSpeedCount; ++i) {
        std::snprintf(acLine, sizeof acLine, "CurveSpeed%d=%.1f\r\n", i,
                      static_cast<double>(kDemoCurveSpeedFirstKmh + kDemoCurveSpeedStepKmh * static_cast<float>(i)));
        kText += acLine;
    }
    std::snprintf(acLine, sizeof acLine, "MaxCurveRadius=5000.000000\r\nMaxDeceleration=-3.000000\r\nWPLookAheadCount=%d\r\n",
                  iLookAheadCount);
    kText += acLine;
    kText += "DampingMinSpeedForward=20.000000\r\nDampingMinSpeedBackward=3.000000\r\nDriveSystemType=0\r\n";
    return kText;
}

}  // namespace

// Every car's section, then the police car's, goes into one file at kCurveDataPath, the same name
// the preload list loads as CurveData.INI.
bool WriteCurveData(const std::string& kRoot) {
    std::string kText;
    // The computer racers of the demo races drive the second car (the generated Pelvor.ini's
    // opponent), which looks far enough ahead for the demo ring; the first, the player's (and
    // the autopilot's after the finish), and the police keep the drivers' default.
    for (int i = 0; i < kDemoCarCount; ++i)
        kText += CurveDataSection(kDemoCars[i].m_pcName, i == 1 ? kDemoRacerWPLookAheadCount : kDemoWPLookAheadCount);
    kText += CurveDataSection(kDemoPoliceCar.m_pcName, kDemoWPLookAheadCount);
    return WriteFile(kRoot, kCurveDataPath, kText);
}


std::vector<std::vector<int>> DemoColorSets(const DemoCar& kCar) {
    std::vector<std::vector<int>> kSets;
    // Each of the car's colour entries becomes one set of its first three values.
    for (const auto& aiColor : kCar.m_aiColors) kSets.push_back({aiColor[0], aiColor[1], aiColor[2]});
    return kSets;
}

std::string GraphicsIniText(const std::vector<std::vector<int>>& kColorSets) {
    char acTires[96];
    std::snprintf(acTires, sizeof acTires, "[TireSettings]\r\nWidth=%.2f\r\nRadius=%.2f\r\n", kDemoCarTireWidth,
                  kDemoCarWheelRadius);
    // Both node names are kDemoCarName, which is the root name of DemoCarModel and of
    // DemoCarDamageModel. The colour sets come after the wheel keys, and the tyre settings come
    // last.
    std::string kText = std::string("[lod_0]\r\nlodfilename=") + kDemoCarGraphicsScene + "\r\nlodnodename=" + kDemoCarName +
                        "\r\ndamagefilename=" + kDemoCarDamageScene + "\r\ndamagenodename=" + kDemoCarName +
                        "\r\n[Wheels]\r\nFrontOffset=0\r\nBackOffset=0\r\nFrontUpDeviation=2\r\nFrontDownDeviation=2\r\n"
                        "BackUpDeviation=2\r\nBackDownDeviation=2\r\nScale=1\r\nWheelSizeFactor=1\r\n";
    return kText + ColorSetsText(kColorSets) + acTires;
}

namespace {

// The call is qualified because this overload, declared in the unnamed namespace, hides the outer
// one from unqualified lookup. The vector argument brings in no lookup in PelvorDemoData.
std::string GraphicsIniText(const DemoCar& kCar) { return PelvorDemoData::GraphicsIniText(DemoColorSets(kCar)); }

}  // namespace

// Every demo car writes its own graphics INI under its own file name. All are built from the same
// model names and differ only in colour sets.
bool WriteVehicleGraphicsIni(const std::string& kRoot) {
    bool bAll = true;
    for (const DemoCar& kCar : kDemoCars) {
        bAll = WriteFile(kRoot, std::string("data/vehicle/") + kCar.m_pcGraphicsIni, GraphicsIniText(kCar)) && bAll;
    }
    return bAll;
}

SgPointer<SgTriShape> MakeColoredBox(const char* pcName, const SgPoint3& kHalf, const SgPoint3& kCentre, const SgColorA& kColor) {
    SgPoint3* pkVertex = Alloc<SgPoint3>(8);
    SgColorA* pkColor = Alloc<SgColorA>(8);
    for (int i = 0; i < 8; ++i) {
        // The box spans kCentre ± kHalf, with corners indexed by bits as in WriteVehicleScene.
        pkVertex[i] = kCentre + SgPoint3((i & 1) ? kHalf.x : -kHalf.x, (i & 2) ? kHalf.y : -kHalf.y, (i & 4) ? kHalf.z : -kHalf.z);
        pkColor[i] = kColor;
    }
    constexpr unsigned short kBoxTriangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    unsigned short* pusList = Alloc<unsigned short>(36);
    for (int i = 0; i < 36; ++i) pusList[i] = kBoxTriangles[i];
    SgPointer<SgTriShape> spBox = new SgTriShape(8, pkVertex, nullptr, pkColor, nullptr, 12, pusList);
    spBox->SetName(pcName);
    // The vertex colours as they stand, lit or not: the car shows its paint on any track.
    auto* pkUnlit = new SgVertexColorProperty;
    pkUnlit->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkUnlit->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    spBox->AttachProperty(pkUnlit);
    // A material of the box's own that adds no light to the vertex colours: where the box is
    // drawn lit (the time trial's ghost is), it keeps its paint and takes its alpha from here.
    auto* pkMaterial = new SgMaterialProperty;
    pkMaterial->SetAmbientColor(SgColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(SgColor(0.0f, 0.0f, 0.0f));
    spBox->AttachProperty(pkMaterial);
    return spBox;
}

namespace {

// A null pcIni adds no extra data, so the node carries only its name and translation.
SgPointer<SgNode> MakeNamedNode(const char* pcName, const char* pcIni, const SgPoint3& kAt) {
    SgPointer<SgNode> spNode = new SgNode;
    spNode->SetName(pcName);
    if (pcIni) spNode->AddExtraData(new SgStringExtraData(pcIni));
    spNode->SetTranslate(kAt);
    return spNode;
}

// The body's box, morphable; dented, each face lies inside the whole body's by its dent. White
// vertices in both: the colour set paints the body, and a dent changes its shape, not its paint.
SgPointer<SgTriShape> DemoCarBodyBox(bool bDented) {
    // A dent pulls in the front, the back, the flanks and the roof, but never the bottom. For
    // example, with a half length of 2, a nose dent of 0.5 and no tail dent, the box spans y from
    // -2 to 1.5: half 1.75, centre -0.25.
    const float fFront = kDemoCarHalfSize[1] - (bDented ? kDemoCarDentNose : 0.0f);
    const float fBack = kDemoCarHalfSize[1] - (bDented ? kDemoCarDentTail : 0.0f);
    const float fHalfX = kDemoCarHalfSize[0] - (bDented ? kDemoCarDentFlank : 0.0f);
    const float fTop = kDemoCarHalfSize[2] - (bDented ? kDemoCarDentRoof : 0.0f);
    const float fBottom = kDemoCarHalfSize[2];
    // Both boxes are named "Color #1", so the damage body is found under the same name as the
    // model's.
    SgPointer<SgTriShape> spBox =
        MakeColoredBox("Color #1", SgPoint3(fHalfX, (fFront + fBack) * 0.5f, (fTop + fBottom) * 0.5f),
                       SgPoint3(0, (fFront - fBack) * 0.5f, (fTop - fBottom) * 0.5f), SgColorA(1, 1, 1, 1));
    spBox->AddExtraData(new SgStringExtraData("[General]\r\nMorphable=1\r\n"));
    return spBox;
}

// The regions the body's damage is spread over: the nose, the tail and the two flanks, each
// reaching the corners of its side of the body.
std::string DemoCarMorphRegions() {
    // The nose centre (0, fY) is fX² + fZ² from the nose's far corner (fX, fY, fZ), squared. A
    // factor of 1.5 covers that corner. The flanks do the same with fY² + fZ² and a factor of 1.2.
    // The regions' z is 0, the body's middle.
    const float fX = kDemoCarHalfSize[0], fY = kDemoCarHalfSize[1], fZ = kDemoCarHalfSize[2];
    const struct {
        float m_fX, m_fY, m_fRadiusSquared;
    } akRegions[4] = {{0, fY, 1.5f * (fX * fX + fZ * fZ)},
                      {0, -fY, 1.5f * (fX * fX + fZ * fZ)},
                      {-fX, 0, 1.2f * (fY * fY + fZ * fZ)},
                      {fX, 0, 1.2f * (fY * fY + fZ * fZ)}};
    std::string kText = "[general]\r\nismorphregiondeclarer=1\r\n[morphregions]\r\nregioncount=4\r\n";
    for (int i = 0; i < 4; ++i) {
        char acRegion[128];
        std::snprintf(acRegion, sizeof acRegion, "[morphregion_%d]\r\nsqrradius=%.1f\r\ntranslate=%.1f,%.1f,0\r\n", i,
                      static_cast<double>(akRegions[i].m_fRadiusSquared), static_cast<double>(akRegions[i].m_fX),
                      static_cast<double>(akRegions[i].m_fY));
        kText += acRegion;
    }
    return kText;
}

// The cars' model, its transforms not yet updated.
SgPointer<SgNode> DemoCarModel() {
    // The body node's ColorIndex=1 ties it to the "Color #1" box under it. The shadow node sits at
    // the body's underside.
    SgPointer<SgNode> spCar = MakeNamedNode(kDemoCarName, nullptr, SgPoint3(0, 0, 0));
    SgPointer<SgNode> spBody = MakeNamedNode("Body", "[CarLook]\r\nColorIndex=1\r\n", SgPoint3(0, 0, 0));
    spBody->AttachChild(DemoCarBodyBox(false));
    spBody->AttachChild(MakeNamedNode("shadownode", nullptr, SgPoint3(0, 0, -kDemoCarHalfSize[2])));
    spCar->AttachChild(spBody);
    spCar->AttachChild(MakeNamedNode("MorphRegions", DemoCarMorphRegions().c_str(), SgPoint3(0, 0, 0)));
    // The graphical wheels are named with spaces and use the same index layout as the physics
    // wheels, so wheel i stands at the same place in both scenes.
    const char* const kWheels[4] = {"wheel left front", "wheel right front", "wheel left rear", "wheel right rear"};
    for (int i = 0; i < 4; ++i) {
        SgPointer<SgNode> spWheel = MakeNamedNode(
            kWheels[i], "[General]\r\nType=graphicalwheel\r\n",
            SgPoint3((i & 1) ? kDemoCarWheelX : -kDemoCarWheelX, i < 2 ? kDemoCarWheelY : -kDemoCarWheelY, 0.0f));
        spWheel->AttachChild(MakeColoredBox("Tyre", SgPoint3(kDemoCarTireWidth * 0.5f, kDemoCarWheelRadius, kDemoCarWheelRadius),
                                            SgPoint3(0, 0, 0), SgColorA(0.1f, 0.1f, 0.1f, 1)));
        spCar->AttachChild(spWheel);
    }
    // Lamps named by the lights they show, at the front and the back.
    struct Lamp {
        const char* m_pcName;
        float m_fY;
        SgColorA m_kColor;
    };
    // The headlight sits at the front face, +y. The brake light and the rear light share the back
    // face.
    const Lamp akLamps[3] = {{"headlight", kDemoCarHalfSize[1], SgColorA(1, 1, 0.8f, 1)},
                             {"brakelight", -kDemoCarHalfSize[1], SgColorA(0.8f, 0, 0, 1)},
                             {"rearlight", -kDemoCarHalfSize[1], SgColorA(0.5f, 0, 0, 1)}};
    for (const Lamp& kLamp : akLamps) {
        SgPointer<SgNode> spLamp = MakeNamedNode(kLamp.m_pcName, "[general]\r\nglowable=true\r\n", SgPoint3(0, kLamp.m_fY, 0));
        spLamp->AttachChild(MakeColoredBox("Lens", SgPoint3(1, 0.5f, 0.5f), SgPoint3(0, 0, 0), kLamp.m_kColor));
        spCar->AttachChild(spLamp);
    }
    // The reflection the track's environment maps retexture; it lights nothing until one does.
    SgPointer<SgTextureEffect> spChrome = new SgTextureEffect;
    spChrome->SetName("Chrome");
    spCar->AttachChild(spChrome);
    return spCar;
}

bool WriteCarModel(const std::string& kRoot, const char* pcScene, const SgPointer<SgNode>& spCar) {
    // The models are built without updating, so the transforms are updated here, once, before each
    // is written.
    spCar->Update(0.0f);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spCar);
    return WriteFile(kRoot, std::string("data/vehicle/") + pcScene, kWriter.Write());
}

// The damage model holds only what the morph moves: the body, under the names of the model's.
SgPointer<SgNode> DemoCarDamageModel() {
    SgPointer<SgNode> spCar = MakeNamedNode(kDemoCarName, nullptr, SgPoint3(0, 0, 0));
    SgPointer<SgNode> spBody = MakeNamedNode("Body", "[CarLook]\r\nColorIndex=1\r\n", SgPoint3(0, 0, 0));
    spBody->AttachChild(DemoCarBodyBox(true));
    spCar->AttachChild(spBody);
    return spCar;
}

}  // namespace

bool WriteVehicleGraphicsScene(const std::string& kRoot) {
    // The damage model is written first. The model is written even if that fails, and both results
    // decide the return.
    const bool bDamage = WriteCarModel(kRoot, kDemoCarDamageScene, DemoCarDamageModel());
    return WriteCarModel(kRoot, kDemoCarGraphicsScene, DemoCarModel()) && bDamage;
}

namespace {

// The police model: the cars' model with a siren on the roof, a red and a blue corona taking
// turns over a lens, silent (the demo sounds have no siren), dark until the driver switches it on.
SgPointer<SgNode> DemoPoliceModel() {
    SgPointer<SgNode> spCar = DemoCarModel();
    // The siren stands one unit above the roof. Its coronas carry ids 0 and 1, and the lens's
    // connectedtocorona lists those same ids.
    SgPointer<SgNode> spSiren = MakeNamedNode(kDemoPoliceSirenName,
                                              "[General]\r\nType=Sirene\r\nisSFX=true\r\nsfxname=siren\r\n"
                                              "[sirene]\r\nenabled=false\r\ncoronaontime=0.30\r\ncoronaswitchtime=0.05\r\n"
                                              "[sound]\r\nsoundtype=\r\n3d=true\r\n",
                                              SgPoint3(0, 0, kDemoCarHalfSize[2] + 1.0f));
    const struct {
        const char* m_pcName;
        float m_fX;
        int m_iId;
    } akLights[2] = {{"SirenRed", -3.0f, 0}, {"SirenBlue", 3.0f, 1}};
    for (const auto& kLight : akLights) {
        const std::string kText = std::string("[General]\r\nType=Corona\r\n[CORONA]\r\nTexture=corona.tga") +
                                  "\r\n[sirene]\r\nid=" + std::to_string(kLight.m_iId) + "\r\n";
        spSiren->AttachChild(MakeNamedNode(kLight.m_pcName, kText.c_str(), SgPoint3(kLight.m_fX, 0, 1.0f)));
    }
    SgPointer<SgNode> spLens =
        MakeNamedNode("SirenLens", "[sirene]\r\nglowable=true\r\nconnectioncount=2\r\nconnectedtocorona=0,1\r\n",
                      SgPoint3(0, 0, 0));
    spLens->AttachChild(MakeColoredBox("Lens", SgPoint3(4.0f, 1.0f, 0.5f), SgPoint3(0, 0, 0), SgColorA(0.6f, 0.6f, 0.9f, 1)));
    spSiren->AttachChild(spLens);
    spCar->AttachChild(spSiren);
    return spCar;
}

}  // namespace

bool WritePoliceCar(const std::string& kRoot) {
    // The demo cars' tuning with a stronger engine.
    std::string kUpgrade = UpgradeText();
    // This text must match UpgradeText's engine line exactly. If it does not, the function returns
    // before writing anything.
    const std::string kEngine = "EngineHP=250\r\n";
    const size_t uiEngine = kUpgrade.find(kEngine);
    if (uiEngine == std::string::npos) return false;
    kUpgrade.replace(uiEngine, kEngine.size(), "EngineHP=" + std::to_string(kDemoPoliceCarEngineHP) + "\r\n");
    const std::string kFolder = "data/vehicle/";
    const bool bUpgrade = WriteFile(kRoot, kFolder + kDemoPoliceCar.m_pcUpgradeFile, kUpgrade);
    const bool bCar = WriteFile(kRoot, kFolder + kDemoPoliceCar.m_pcName + "_0.ini", CarFileText(kDemoPoliceCar));
    std::string kGraphics = GraphicsIniText(kDemoPoliceCar);
    // Only lodfilename is swapped. The damagefilename still names the demo cars' damage scene.
    const std::string kModel = std::string("lodfilename=") + kDemoCarGraphicsScene + "\r\n";
    const size_t uiModel = kGraphics.find(kModel);
    // Unlike the engine patch above, a failure here comes after the upgrade and car files have
    // been written.
    if (uiModel == std::string::npos) return false;
    kGraphics.replace(uiModel, kModel.size(), std::string("lodfilename=") + kDemoPoliceCarGraphicsScene + "\r\n");
    const bool bModel = WriteCarModel(kRoot, kDemoPoliceCarGraphicsScene, DemoPoliceModel());
    return WriteFile(kRoot, kFolder + kDemoPoliceCar.m_pcGraphicsIni, kGraphics) && bUpgrade && bCar && bModel;
}

namespace {

// The analogue switches and factors of a preset section, written so that reading adds none.
constexpr const char* kDigitalPresetHead =
    "AnalogSteering=0\r\nAnalogThrottle=0\r\nIsAnalogBrake=0\r\nAnalogSensitivity=0.50\r\n"
    "PressureSensitiveFactor=1.00\r\n";
// Feedback is not bound: the output actions are written empty.
constexpr const char* kUnboundOutputs = "Collide=\r\nBoost=\r\nInAir=\r\nSkid=\r\nSpring=\r\n";

std::string PresetSection(const char* pcName, const char* pcDevice, const std::string& kBindings) {
    // Each section is the device, the fixed analogue keys, the bindings, then the empty output
    // keys.
    return std::string("[") + pcName + "]\r\nDeviceId=" + pcDevice + "\r\n" + kDigitalPresetHead + kBindings +
           kUnboundOutputs;
}

// The pad section whose buttons start at the number: each driving action on a button of its own.
std::string PadSection(const char* pcName, int iFirstButton) {
    // The ten actions take consecutive buttons in this order. DemoPad uses buttons 1 to 10,
    // DemoPadShifted 2 to 11 and DemoPadHigh 11 to 20.
    const char* const apcActions[] = {"Throttle", "Brake", "Turbo", "NextCamera", "Horn",
                                      "SteerLeft", "SteerRight", "Respawn", "Pause", "HandBrake"};
    std::string kBindings;
    int iButton = iFirstButton;
    for (const char* pcAction : apcActions) kBindings += std::string(pcAction) + "=BUTTON" + std::to_string(iButton++) + "\r\n";
    return PresetSection(pcName, "Joystick", kBindings);
}

}  // namespace

std::vector<DemoPreset> DemoPresets() {
    // The keyboard layouts appear twice, with the ids 1 to 3 and 4 to 6. Each section and file
    // named here is one that WritePresets writes.
    return {
        {1, 1, kDemoPresetName, kDemoPresetFile},
        {2, 1, kDemoArrowsPresetName, kDemoKeysLayoutsFile},
        {3, 1, kDemoLettersPresetName, kDemoKeysLayoutsFile},
        {4, 1, kDemoPresetName, kDemoPresetFile},
        {5, 1, kDemoArrowsPresetName, kDemoKeysLayoutsFile},
        {6, 1, kDemoLettersPresetName, kDemoKeysLayoutsFile},
        {7, 3, "DemoPad", kDemoPadsFile},
        {10, 3, "DemoPadShifted", kDemoPadsFile},
        {19, 3, "DemoPadHigh", kDemoPadsFile},
    };
}

bool WritePresets(const std::string& kRoot) {
    const std::vector<DemoPreset> kPresets = DemoPresets();
    // The sections are numbered Preset0 to Preset8 by position, while each Id comes from its
    // entry, so the two numberings differ.
    std::string kTable = "[Preset]\r\nPresetCount=" + std::to_string(kPresets.size()) + "\r\n";
    for (size_t i = 0; i < kPresets.size(); ++i) {
        const DemoPreset& kPreset = kPresets[i];
        kTable += "[Preset" + std::to_string(i) + "]\r\nId=" + std::to_string(kPreset.m_iId) +
                  "\r\nVirtualDeviceId=" + std::to_string(kPreset.m_iVirtualDeviceId) + "\r\nPresetName=" +
                  kPreset.m_pcSection + "\r\nPresetIniFileName=" + kPreset.m_pcFile + "\r\n";
    }
    // Every key is written, so reading a preset adds nothing to the cached file. The arrows and
    // W, A, S, D both drive; a keyboard gives no feedback, so the output actions stay unbound.
    const std::string kBindings = PresetSection(kDemoPresetName, "Keyboard",
        "SteerLeft=KEYB_LEFT,KEYB_A\r\nSteerRight=KEYB_RIGHT,KEYB_D\r\nThrottle=KEYB_UP,KEYB_W\r\n"
        "Brake=KEYB_DOWN,KEYB_S\r\nTurbo=KEYB_LSHIFT\r\nNextCamera=KEYB_C\r\nRespawn=KEYB_R\r\n"
        "Pause=KEYB_ESC,KEYB_P\r\nHorn=KEYB_H\r\nHandBrake=KEYB_SPACE\r\n");
    // The arrows with Return and Control beside them, and a layout of letters for the other hand.
    const std::string kLayouts =
        PresetSection(kDemoArrowsPresetName, "Keyboard",
                      "SteerLeft=KEYB_LEFT\r\nSteerRight=KEYB_RIGHT\r\nThrottle=KEYB_UP\r\nBrake=KEYB_DOWN\r\n"
                      "Turbo=KEYB_RETURN\r\nNextCamera=KEYB_1\r\nRespawn=KEYB_BACK\r\nPause=KEYB_ESC\r\n"
                      "Horn=KEYB_LCONTROL\r\nHandBrake=KEYB_RSHIFT\r\n") +
        PresetSection(kDemoLettersPresetName, "Keyboard",
                      "SteerLeft=KEYB_J\r\nSteerRight=KEYB_L\r\nThrottle=KEYB_I\r\nBrake=KEYB_K\r\n"
                      "Turbo=KEYB_N\r\nNextCamera=KEYB_V\r\nRespawn=KEYB_B\r\nPause=KEYB_P\r\nHorn=KEYB_M\r\n"
                      "HandBrake=KEYB_SPACE\r\n");
    const std::string kPads = PadSection("DemoPad", 1) + PadSection("DemoPadShifted", 2) + PadSection("DemoPadHigh", 11);
    const std::string kFolder = "data/Common/";
    const bool bTable = WriteFile(kRoot, kFolder + "Preset.ini", kTable);
    const bool bLayouts = WriteFile(kRoot, kFolder + kDemoKeysLayoutsFile, kLayouts);
    const bool bPads = WriteFile(kRoot, kFolder + kDemoPadsFile, kPads);
    // All four files are written before their results are combined.
    return WriteFile(kRoot, kFolder + kDemoPresetFile, kBindings) && bTable && bLayouts && bPads;
}

// The batches are numbered from 0. Each names a destination cache and a folder, and lists files
// from 0 up, which must match the names other writers use.
std::string PreloadListText() {
    // The parameter keys the scene caches' entries; no reader asks for these keys, so the loaded
    // files serve the objects that name them later.
    return std::string("[Batch0]\r\nDestination=INIRawText\r\nDefaultFolder=Ini\r\n0=material.ini\r\n1=CurveData.INI\r\n\r\n") +
           "[Batch1]\r\nDestination=PhysicsGeomCache\r\nDefaultFolder=Vehicle\r\nDefaultParam=preload\r\n0=" +
           kDemoCarPhysicsScene + "\r\n\r\n" +
           "[Batch2]\r\nDestination=MiscVrfCache\r\nDefaultFolder=Vrf\r\nDefaultParam=preload\r\n0=" + kPropsSceneName +
           "\r\n1=" + kSkySceneName + "\r\n\r\n" +
           "[Batch3]\r\nDestination=TextureCache\r\nDefaultFolder=Bitmaps\r\n0=road.tga\r\n1=grass.tga\r\n"
           "2=corona.tga\r\n3=demoenv.tga\r\n\r\n" +
           // The mirror finds its images in the texture cache by their paths in "bitmaps", as named here.
           "[Batch4]\r\nDestination=TextureCache\r\nDefaultFolder=bitmaps\r\n0=ImgMirrorShine.vrf\r\n"
           "1=ImgMirrorBorder.Vrf\r\n\r\n";
}

bool WritePreloadList(const std::string& kRoot) { return WriteFile(kRoot, kPreloadListPath, PreloadListText()); }

// The cars' particle systems that the graphics INI names by default, one layer each: smoke at the
// skidding rear wheels, spray in water, and sparks of collisions and scratches. Each names the
// effect its adapter drives; they follow the car.
bool WriteVehicleParticles(const std::string& kRoot) {
    struct System {
        const char* m_pcFile;
        const char* m_pcText;
    };
    const System akSystems[] = {
        {"skid_smoke.ini",
         "[General]\r\nType=ParticleSystem\r\nisSFX=1\r\nsfxname=skidsmoke\r\n[ParticleSystem]\r\nMoving=1\r\nMaximumNumber=16\r\nGravity=-2\r\n[Particle]\r\nMinimumSpeed=2\r\n"
         "MaximumSpeed=6\r\nStartSize=2\r\nEndSize=8\r\nStartColorRGBA=0.85,0.85,0.85,0.7\r\nEndColorRGBA=0.9,0.9,0.9,0\r\n"},
        {"water_splash.ini",
         "[General]\r\nType=ParticleSystem\r\nisSFX=1\r\nsfxname=watersplash\r\n[ParticleSystem]\r\nMoving=1\r\nMaximumNumber=20\r\nGravity=98\r\n[Particle]\r\nMaximumAngle=30\r\n"
         "MinimumSpeed=20\r\nMaximumSpeed=35\r\nStartSize=1\r\nEndSize=3\r\nMinimumLifeTime=0.4\r\nMaximumLifeTime=0.8\r\n"
         "StartColorRGBA=0.8,0.9,1,0.8\r\nEndColorRGBA=0.8,0.9,1,0\r\n"},
        {"collision_particles.ini",
         "[General]\r\nType=ParticleSystem\r\nisSFX=1\r\nsfxname=damagesparks\r\n[ParticleSystem]\r\nMoving=1\r\nMaximumNumber=12\r\nBlendMode=1\r\nGravity=98\r\nMinimumLifeTime=0.5\r\n"
         "MaximumLifeTime=0.5\r\n[Particle]\r\nMaximumAngle=60\r\nMinimumSpeed=30\r\nMaximumSpeed=60\r\nStartSize=0.5\r\n"
         "EndSize=0.2\r\nMinimumLifeTime=0.2\r\nMaximumLifeTime=0.4\r\nStartColorRGBA=1,0.9,0.4,1\r\nEndColorRGBA=1,0.4,0,0\r\n"},
        {"scratch_particles.ini",
         "[General]\r\nType=ParticleSystem\r\nisSFX=1\r\nsfxname=scratchsparks\r\n[ParticleSystem]\r\nMoving=1\r\nMaximumNumber=8\r\nBlendMode=1\r\nGravity=98\r\nMinimumLifeTime=0.3\r\n"
         "MaximumLifeTime=0.3\r\n[Particle]\r\nMaximumAngle=45\r\nMinimumSpeed=15\r\nMaximumSpeed=30\r\nStartSize=0.3\r\n"
         "EndSize=0.1\r\nMinimumLifeTime=0.1\r\nMaximumLifeTime=0.3\r\nStartColorRGBA=1,1,0.7,1\r\nEndColorRGBA=1,0.6,0.2,0\r\n"},
    };
    // The four systems' files share one folder and are all written whatever fails.
    bool bAll = true;
    for (const System& kSystem : akSystems)
        bAll = WriteFile(kRoot, std::string("data/vehicle/") + kSystem.m_pcFile, kSystem.m_pcText) && bAll;
    return bAll;
}

// Each writer runs in the order listed. A new file is written only once its writer is added to
// this list.
bool WriteAll(const std::string& kRoot) {
    using Writer = bool (*)(const std::string&);
    // One writer per file.
    constexpr Writer kWriters[] = {
        WriteApplicationIni, WriteFontIni,    WriteFontImage,   WriteTextMenuFontIni, WriteTextMenuFontImage, WriteCheckerImage, WriteMenuImage, WriteDemoScene,
        WriteTrackScene,     WriteTrackIni,   WriteMaterialIni, WriteTrackImages,  WriteDemoSkyScene,
        WriteDemoPropScene,  WriteCoronaImage, WriteSmokeImage, WriteVehicleParticles, WriteVehiclePhysics, WriteVehicleScene, WriteVehicleGraphicsIni,
        WriteVehicleGraphicsScene,
        WritePresets,        WriteCurveData,  PelvorMenuData::WriteAll, WriteSoundData,
        WriteEngineSoundData,
        WriteMarkerData,     WriteMirrorData,
        WriteDatabaseTables, WriteUpdateStateSettings, WriteCarSoundData, WriteOverlayScene, WritePreloadList,
        WriteAISettings,
        WriteTrafficCar,
        WriteTrafficTrack,
        WritePoliceCar,
        WriteVideoData,
        WriteMenuCars,
        WriteTrackPictures,
        WriteMediaImages,
        WriteEffectFadeIni,
        WriteFountainData,
    };
    bool bAll = true;
    // The writer is called before the && with bAll, so a failed writer never skips the ones after
    // it. The result is true only when all of them succeed.
    for (Writer pfnWrite : kWriters) bAll = pfnWrite(kRoot) && bAll;
    return bAll;
}

}  // namespace PelvorDemoData
