/*
 * Sets up and feeds the font fixtures: font file text built from its sections, a fresh game folder
 * for each test with the default INI file system dropped and a TGA-reading image converter
 * installed, and files written into that folder. SetUp must run before any write, since WriteData
 * resolves paths through roots, which TearDown destroys after putting the plain converter back.
 */
#include "tests/shell/FontTestSupport.h"

#include <filesystem>

#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/TgaImageBytes.h"

std::string FontFileText(const std::string& kName, const std::string& kTexCoords, const std::string& kGeneralExtra,
                         const std::string& kTexture) {
    return "[GENERAL]\r\nTEXTURE=" + kTexture + "\r\nNAME=" + kName + "\r\n" + kGeneralExtra + "\r\n[TEXCOORDS]\r\n" +
           kTexCoords;
}

void FontTest::SetUp() {
    ShellTest::SetUp();
    // Roots come first, so the variables naming the new game and user folders are set before the
    // data roots and the INI file system are reset.
    roots = std::make_unique<SceneDataRoots>();
    VeskDataRootsReset();
    CVeskIniFileSystem::DestroyDefault();
    // The engine application installs the converter that reads TGA files; these tests make no
    // engine application.
    SgImageConverter::SetImageConverter(new SgDevImageConverter);
    app = new CVeskSgApplication(3, "Pelvor", "Pelvor.ini", 640, 480);
}

void FontTest::TearDown() {
    ShellTest::TearDown();
    app = nullptr;
    SgImageConverter::SetImageConverter(new SgImageConverter);
    roots.reset();
    VeskDataRootsReset();
}

void FontTest::WriteData(const std::string& kRelative, const std::string& kBytes) const {
    const std::filesystem::path kPath = std::filesystem::path(roots->Game()) / kRelative;
    std::filesystem::create_directories(kPath.parent_path());
    ASSERT_TRUE(WriteWholeFile(kPath.string(), kBytes));
}

void FontTest::WriteSquareFont(const std::string& kName) const {
    std::string kLines;
    int iCell = 0;
    const std::string kCodes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    for (char c : kCodes) {
        // Cells run eight to a row of 8 texels: '9' is the 36th code, so cell 35 gives left (35 %
        // 8) * 8 = 24 and top (35 / 8) * 8 = 32, and the line "G35=57,24,32,32,40".
        const int iLeft = (iCell % 8) * 8;
        const int iTop = (iCell / 8) * 8;
        kLines += "G" + std::to_string(iCell) + "=" + std::to_string(static_cast<unsigned char>(c)) + "," +
                  std::to_string(iLeft) + "," + std::to_string(iTop) + "," + std::to_string(iLeft + 8) + "," +
                  std::to_string(iTop + 8) + "\r\n";
        ++iCell;
    }
    WriteFont(kName + ".ini", FontFileText(kName, kLines + "COUNT=" + std::to_string(iCell) + "\r\n"));
}

std::string FontTest::Tga(int iWidth, int iHeight, int iBits, const std::vector<unsigned int>& kPixels) {
    return TgaImageBytes(iWidth, iHeight, iBits, std::vector<uint32_t>(kPixels.begin(), kPixels.end()));
}
