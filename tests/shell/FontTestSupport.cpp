#include "tests/shell/FontTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "tests/support/TempDir.h"

std::string FontFileText(const std::string& kName, const std::string& kTexCoords, const std::string& kGeneralExtra,
                         const std::string& kTexture) {
    return "[GENERAL]\r\nTEXTURE=" + kTexture + "\r\nNAME=" + kName + "\r\n" + kGeneralExtra + "\r\n[TEXCOORDS]\r\n" +
           kTexCoords;
}

void FontTest::SetUp() {
    ShellTest::SetUp();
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
    std::vector<unsigned int> kPalette;
    if (iBits == 8) {
        for (unsigned int uiPixel : kPixels) {
            if (std::find(kPalette.begin(), kPalette.end(), uiPixel) == kPalette.end()) kPalette.push_back(uiPixel);
        }
        // The engine reads colour maps of exactly 256 entries.
        kPalette.resize(256, 0u);
    }
    std::string kBytes(18, '\0');
    kBytes[1] = iBits == 8 ? 1 : 0;
    kBytes[2] = iBits == 8 ? 1 : 2;
    kBytes[5] = static_cast<char>(kPalette.size() & 0xFF);
    kBytes[6] = static_cast<char>(kPalette.size() >> 8);
    kBytes[7] = iBits == 8 ? 24 : 0;
    kBytes[12] = static_cast<char>(iWidth & 0xFF);
    kBytes[13] = static_cast<char>(iWidth >> 8);
    kBytes[14] = static_cast<char>(iHeight & 0xFF);
    kBytes[15] = static_cast<char>(iHeight >> 8);
    kBytes[16] = static_cast<char>(iBits);
    kBytes[17] = static_cast<char>(iBits == 32 ? 0x28 : 0x20);
    auto bgra = [](unsigned int uiRgba, std::string& kOut, int iCount) {
        const char acPixel[4] = {static_cast<char>((uiRgba >> 8) & 0xFF), static_cast<char>((uiRgba >> 16) & 0xFF),
                                 static_cast<char>((uiRgba >> 24) & 0xFF), static_cast<char>(uiRgba & 0xFF)};
        kOut.append(acPixel, static_cast<size_t>(iCount));
    };
    for (unsigned int uiColor : kPalette) bgra(uiColor, kBytes, 3);
    for (unsigned int uiPixel : kPixels) {
        if (iBits == 8) {
            kBytes += static_cast<char>(std::find(kPalette.begin(), kPalette.end(), uiPixel) - kPalette.begin());
        } else {
            bgra(uiPixel, kBytes, iBits / 8);
        }
    }
    return kBytes;
}
