#pragma once
// Fixtures for the font, text, bitmap and text-window tests: a fresh game data folder with an
// application over it (no windows, no renderer), font files written as text, and small images.
#include <memory>
#include <string>
#include <vector>

#include "shell/CVeskSgApplication.h"
#include "tests/shell/SceneTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

// Glyph lines "code, left, top, right, bottom" of a font file, joined for its TEXCOORDS section.
// The texture is 64 x 64 texels unless the general lines say otherwise.
std::string FontFileText(const std::string& kName, const std::string& kTexCoords,
                         const std::string& kGeneralExtra = "XSpacing=0.0015\r\nTexXSize=64\r\nTexYSize=64\r\n",
                         const std::string& kTexture = "fonttex");

class FontTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the text into the game folder under the relative path, making its folders.
    void WriteData(const std::string& kRelative, const std::string& kBytes) const;
    // "data/ini/<file>" holding the font file text.
    void WriteFont(const std::string& kFile, const std::string& kText) const { WriteData("data/ini/" + kFile, kText); }
    // A font file "<name>.ini" with NAME <name> whose glyphs 'A' to 'Z', '0' to '9' and ' ' are
    // squares of 8 texels (so a glyph is 0.75 x its height wide).
    void WriteSquareFont(const std::string& kName) const;
    // A TGA of the size, top row first, every pixel the RGBA colour (0xRRGGBBAA).
    static std::string SolidTga(int iWidth, int iHeight, int iBits, unsigned int uiRgba) {
        return Tga(iWidth, iHeight, iBits, std::vector<unsigned int>(static_cast<size_t>(iWidth * iHeight), uiRgba));
    }
    // A TGA of the pixels (0xRRGGBBAA, top row first) at 32, 24 or 8 bits (TgaImageBytes).
    static std::string Tga(int iWidth, int iHeight, int iBits, const std::vector<unsigned int>& kPixels);

    std::unique_ptr<SceneDataRoots> roots;
    CVeskSgApplication* app = nullptr;
};
