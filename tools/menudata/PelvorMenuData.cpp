/*
 * Writes the menu data set below a root folder: a scene file for each window, loading-screen,
 * gallery and cursor description, the role-select and gallery ini files, two generated role
 * pictures and the menu font file. Each writer keeps going after a file fails and returns false if
 * any of its files failed. WriteAll runs every writer the same way, so one failure never stops the
 * other files from being written. The font text works out glyph rectangles from the deffont
 * character order and then adds the header's kerning table.
 */
#include "tools/menudata/PelvorMenuData.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tools/demodata/DataFileWriter.h"
#include "tools/demodata/TgaImageBytes.h"
#include "tools/menudata/PelvorMenuControls.h"
#include "tools/menudata/PelvorMenuFiles.h"
#include "tools/menudata/PelvorMenuGallery.h"
#include "tools/menudata/PelvorMenuTexts.h"
#include "tools/menudata/PelvorMenuWindows.h"

namespace PelvorMenuData {

// All files of the kit go through here to WriteDataFile, with the root and the path below it.
bool WriteMenuFile(const std::string& kRoot, const std::string& kRelative, const std::string& kBytes) {
    return WriteDataFile(kRoot, kRelative, kBytes);
}

namespace {

// The glyph cells of "deffont" (its texture "deffont", 128 x 32): the characters in this order,
// in cells of 8 x 8 texels, 16 to a row, each glyph the cell's left 6 x 8 texels. The font tests
// compare both fonts' glyphs, so the two layouts cannot drift apart.
constexpr const char* kDefFontCharacters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.:-/!?()=+,%";
// There are 49 characters at 16 cells of 8 texels to a row, so they fill rows 0 to 3, and the last
// glyph ends at texel row 32, the texture's full height.
constexpr int kFontCell = 8;
constexpr int kFontCellsPerRow = 16;
constexpr int kFontTextureWidth = 128;
constexpr int kFontTextureHeight = 32;

bool WriteScene(const std::string& kRoot, const MenuSceneDesc& kDesc) {
    const std::string kBytes = MenuSceneBytes(kDesc);
    // An empty byte string means the scene could not be built, for instance when a node names a
    // parent not yet placed. The scene then counts as failed and no file is written.
    return !kBytes.empty() && WriteMenuFile(kRoot, kMenuFolder + kDesc.m_kFile, kBytes);
}

// A role picture: a disc of the colour on a dark ground.
std::vector<uint32_t> RolePixels(uint32_t uiColor) {
    std::vector<uint32_t> kPixels;
    const int n = kRolePictureSize;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // dx and dy are twice the offset of the pixel's centre from the picture's centre,
            // which keeps them whole numbers. With n = 16 the bound is 192, so the corner pixel
            // (dx = dy = -15, sum 450) gets the ground and the centre pixel (dx = dy = 1, sum 2)
            // gets the colour.
            const int dx = 2 * x + 1 - n;
            const int dy = 2 * y + 1 - n;
            kPixels.push_back(dx * dx + dy * dy <= n * n * 3 / 4 ? uiColor : 0x202020FFu);
        }
    }
    return kPixels;
}

}  // namespace

bool WriteMenuScenes(const std::string& kRoot) {
    bool bAll = true;
    // The write is called on the left of && so an earlier failure never short-circuits a later
    // write; every loop in this file uses the same order.
    for (const MenuSceneDesc& kDesc : WindowSceneDescs()) bAll = WriteScene(kRoot, kDesc) && bAll;
    for (const MenuSceneDesc& kDesc : {LoadScreenSceneDesc(), GallerySceneDesc(), CursorSceneDesc()}) {
        bAll = WriteScene(kRoot, kDesc) && bAll;
    }
    return bAll;
}

bool WriteMenuIniFiles(const std::string& kRoot) {
    const std::string kRoles =
        std::string("[Role vrfs]\r\n") + Line("count", 2) + Line("0", kRolePictures[0]) + Line("1", kRolePictures[1]);
    // The role file's result is kept in bRoles so the gallery file is still written if the role
    // file fails.
    const bool bRoles = WriteMenuFile(kRoot, std::string(kMenuFolder) + kSelectRoleIniFile, kRoles);
    return WriteMenuFile(kRoot, std::string(kMenuFolder) + kGalleryIniFile,
                         ExternalNodeFileText(GallerySceneDesc(), kGalleryIniFile)) &&
           bRoles;
}

bool WriteRolePictures(const std::string& kRoot) {
    // Colour i goes to the picture named kRolePictures[i]; both arrays hold two entries, which
    // matches the loop bound.
    const uint32_t auiColors[2] = {0x3060E0FFu, 0xE04030FFu};
    bool bAll = true;
    for (int i = 0; i < 2; ++i) {
        const std::string kBytes = TgaImageBytes(kRolePictureSize, kRolePictureSize, 24, RolePixels(auiColors[i]));
        bAll = WriteMenuFile(kRoot, std::string(kMenuFolder) + kRolePictures[i], kBytes) && bAll;
    }
    return bAll;
}

std::string MenuFontText() {
    std::string kText =
        std::string("[GENERAL]\r\nTEXTURE=deffont\r\nNAME=") + kMenuFontName + "\r\nXSpacing=0.0015\r\n";
    kText += Line("TexXSize", kFontTextureWidth) + Line("TexYSize", kFontTextureHeight) + "\r\n[TEXCOORDS]\r\n";
    int iLine = 0;
    const std::string kCharacters = kDefFontCharacters;
    for (size_t g = 0; g < kCharacters.size(); ++g) {
        // Glyph g sits in column g % 16 and row g / 16. 'A', at index 11, gives left 88 and top 0,
        // so its line ends 65,88,0,94,8, and a second line gives the same rectangle to 'a' (97).
        const int iLeft = static_cast<int>(g % kFontCellsPerRow) * kFontCell;
        const int iTop = static_cast<int>(g / kFontCellsPerRow) * kFontCell;
        const unsigned char ucCode = static_cast<unsigned char>(kCharacters[g]);
        // Small letters share the capitals' cells, as in "deffont".
        for (const unsigned char ucAs :
             {ucCode, static_cast<unsigned char>(ucCode >= 'A' && ucCode <= 'Z' ? ucCode + 32 : 0)}) {
            // Zero marks a character with no small form; the string holds no character of code
            // zero, so no real glyph is skipped.
            if (ucAs == 0) continue;
            char acLine[64];
            // iLine rises once per written line, so the C keys run without gaps: 49 characters
            // plus 26 small letters give 75 lines.
            std::snprintf(acLine, sizeof acLine, "C%d=%d,%d,%d,%d,%d\r\n", iLine++, ucAs, iLeft, iTop, iLeft + 6,
                          iTop + kFontCell);
            kText += acLine;
        }
    }
    // COUNT is written after the loop so it equals the number of C lines.
    kText += Line("COUNT", iLine) + "\r\n[KERNING]\r\n";
    int iPair = 0;
    for (const KerningPair& kPair : kMenuFontKerning) {
        // Each pair is written as two character codes and texels, so {'L','T',2} becomes K4 with
        // 76,84,2.
        kText += Line("K" + std::to_string(iPair++), std::to_string(static_cast<int>(kPair.m_cFirst)) + "," +
                                                         std::to_string(static_cast<int>(kPair.m_cSecond)) + "," +
                                                         std::to_string(kPair.m_iTexels));
    }
    return kText;
}

bool WriteMenuFont(const std::string& kRoot) {
    // The font goes under data/ini/, not the menu folder.
    return WriteMenuFile(kRoot, std::string("data/ini/") + kMenuFontFile, MenuFontText());
}

bool WriteAll(const std::string& kRoot) {
    using Writer = bool (*)(const std::string&);
    constexpr Writer kWriters[] = {WriteMenuScenes, WriteMenuIniFiles, WriteRolePictures, WriteMenuFont,
                                   WriteLanguageFiles};
    bool bAll = true;
    // Every writer runs even after an earlier one fails.
    for (Writer pfnWrite : kWriters) bAll = pfnWrite(kRoot) && bAll;
    return bAll;
}

}  // namespace PelvorMenuData
