// Damaged font and image files: the generated demo font's INI and texture, and screen bitmaps of
// every image format and odd sizes, each damaged systematically (values missing, zero, negative,
// huge or not numbers; images cut short, header fields overwritten, bytes flipped at fixed seeds).
// Every variant must load or fail cleanly, and what loads must lay out, measure and cut into tiles
// without reading out of bounds (the sanitizer build reports any that does).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "shell/CVeskSgFont.h"
#include "shell/CVeskSgFontText.h"
#include "shell/CVeskSgScreenBitmapList.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"
#include "tests/shell/FontTestSupport.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/TgaImageBytes.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

constexpr const char* kFontIni = "data/ini/deffont.ini";
constexpr const char* kFontTga = "data/bitmaps/deffont.TGA";
constexpr const char* kFontVrf = "data/bitmaps/deffont.VRF";

constexpr size_t kTgaHeaderBytes = 18;
// The offsets of a TGA's 16-bit width and height, and what a damaged one holds.
constexpr size_t kTgaSizeFields[] = {12, 14};
constexpr uint32_t kBadSizes[] = {0x0000u, 0x0001u, 0x7FFFu, 0xFFFFu};

// Every character code once, and a line long enough to wrap.
std::string AllCodes() {
    std::string kText;
    for (int i = 1; i < 256; ++i) kText += static_cast<char>(i);
    return kText;
}

// The engine's image file of w x h RGBA pixels, whole (first) and damaged: cut short, words of
// the pixel data's record (format, level count, sizes, offsets, byte total) set huge or negative,
// bytes flipped at fixed seeds.
std::vector<std::string> DamagedVrfImages(unsigned int uiWidth, unsigned int uiHeight) {
    SgPointer<SgPixelData> spPixels = new SgPixelData(uiWidth, uiHeight, SgPixelFormat::RGBA32, 1);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spPixels);
    const std::string kVrf = kWriter.Write();
    const size_t uiBody = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size();
    const size_t uiPixels = static_cast<size_t>(uiWidth) * uiHeight * 4;
    std::vector<std::string> kVariants = {kVrf};
    for (size_t uiCut : ByteDamage::SpreadOffsets(0, kVrf.size(), 30)) kVariants.push_back(kVrf.substr(0, uiCut));
    // Every other offset up to the pixels themselves.
    for (size_t uiAt = uiBody; uiAt + uiPixels < kVrf.size(); uiAt += 2)
        for (uint32_t uiWord : ByteDamage::kBadWords) kVariants.push_back(ByteDamage::WithWord(kVrf, uiAt, uiWord));
    for (uint32_t uiSeed = 1; uiSeed <= 30; ++uiSeed)
        kVariants.push_back(ByteDamage::Flipped(kVrf, uiSeed, uiBody, kVrf.size() - uiPixels, 2));
    return kVariants;
}

class FontDamageTest : public FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        ASSERT_TRUE(PelvorDemoData::WriteFontIni(roots->Game()));
        ASSERT_TRUE(PelvorDemoData::WriteFontImage(roots->Game()));
        m_kIni = ReadWholeFile(roots->Game() + "/" + kFontIni);
        m_kTga = ReadWholeFile(roots->Game() + "/" + kFontTga);
        ASSERT_FALSE(m_kIni.empty());
        ASSERT_FALSE(m_kTga.empty());
    }

    // The font file read anew (a new file name each time: the INI cache keeps what it read), then
    // its texture's pixels, texts laid out in both modes with clipping and wrapping, and every
    // character's advance. Null when the font was refused.
    // Without bLayout only the texture is read.
    CVeskRCPtr<CVeskSgFont> LoadAndUse(const std::string& kIniText, bool bLayout = true) {
        const std::string kFile = "damaged" + std::to_string(m_iFiles++) + ".ini";
        WriteFont(kFile, kIniText);
        CVeskRCPtr<CVeskSgFont> spFont(LoadFont(kFile.c_str(), app));
        if (!spFont.Get()) return spFont;
        if (auto* pkTexture = SgDynamicCast<SgSourceTexture>(spFont->GetTexturingProperty()->GetBaseTexture()))
            pkTexture->LoadPixelDataFromFile();
        if (bLayout) UseFont(*spFont);
        return spFont;
    }

    static void UseFont(CVeskSgFont& kFont) {
        for (int i = 0; i < CVeskSgFont::GLYPH_COUNT; ++i) {
            float fWidth = 0.0f;
            float fHeight = 0.0f;
            kFont.GetCharAdvance(static_cast<unsigned char>(i), 1.0f, fWidth, fHeight);
        }
        const std::string kText = "PELVOR DEMO - FRAME 123\nsecond line " + AllCodes();
        for (int iMode : {CVeskSgFontText::MODE_POLYGONS, CVeskSgFontText::MODE_STRIPS}) {
            for (int iWrap : {0, 1}) {
                CVeskRCPtr<CVeskSgFontText> spText = new CVeskSgFontText(iMode);
                spText->Setup(kText.c_str(), &kFont, 0.1f, 0.9f, CVeskSgFontText::ALIGN_CENTER, 1.0f, 1.0f, 1.0f, 1.0f,
                              1.0f, 0.0f, {}, {0.05f, 0.95f, 0.95f, 0.05f}, iWrap);
                float fX = 0.0f;
                float fY = 0.0f;
                spText->MeasureLine(kText.c_str(), fX, fY);
            }
        }
    }

    // The valid font text with the line of the key replaced by "key=value", or removed when the
    // value is null.
    std::string IniWith(const std::string& kKey, const char* pcValue) const {
        std::string kText = m_kIni;
        const size_t uiAt = kText.find("\n" + kKey + "=");
        if (uiAt == std::string::npos) return kText;
        const size_t uiEnd = kText.find('\n', uiAt + 1);
        const std::string kLine = pcValue ? kKey + "=" + pcValue + "\r" : std::string();
        return kText.substr(0, uiAt + 1) + kLine + kText.substr(uiEnd == std::string::npos ? kText.size() : uiEnd);
    }

    std::string m_kIni;
    std::string m_kTga;
    int m_iFiles = 0;
};

const std::vector<const char*>& NonsenseValues() {
    static const std::vector<const char*> kValues = {"",     "0",          "-1",  "-2147483648", "2147483647",
                                                     "99999999999", "abc", "1e30",        "nan", "inf",
                                                     ",,,,", "  7  "};
    return kValues;
}

}  // namespace

TEST_F(FontDamageTest, TheGeneratedFontLoadsWithItsTexture) {
    CVeskRCPtr<CVeskSgFont> spFont = LoadAndUse(m_kIni);
    ASSERT_NE(spFont.Get(), nullptr);
    auto* pkTexture = SgDynamicCast<SgSourceTexture>(spFont->GetTexturingProperty()->GetBaseTexture());
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_NE(pkTexture->GetSourcePixelData(), nullptr);
}

TEST_F(FontDamageTest, GeneralValuesMissingZeroNegativeOrNotNumbersAreRefusedOrRead) {
    for (const char* pcKey : {"TexXSize", "TexYSize", "XSpacing", "TEXTURE", "NAME"}) {
        SCOPED_TRACE(pcKey);
        const bool bSize = std::string(pcKey).rfind("Tex", 0) == 0 && std::string(pcKey) != "TEXTURE";
        // A size is required; the spacing and the names are not checked.
        EXPECT_EQ(LoadAndUse(IniWith(pcKey, nullptr)).Get() == nullptr, std::string(pcKey) != "XSpacing");
        for (const char* pcValue : NonsenseValues()) {
            SCOPED_TRACE(pcValue);
            CVeskRCPtr<CVeskSgFont> spFont = LoadAndUse(IniWith(pcKey, pcValue));
            if (!bSize) {
                EXPECT_NE(spFont.Get(), nullptr);
            } else if (atoi(pcValue) <= 0) {
                EXPECT_EQ(spFont.Get(), nullptr);
            }
        }
    }
}

TEST_F(FontDamageTest, GlyphAndKerningLinesWithNonsenseFieldsLoadWithinTheirTables) {
    std::vector<std::string> kLines;
    for (const char* pcValue : NonsenseValues()) {
        // The value in each field of a glyph line: the code, each corner.
        for (int iField = 0; iField < 5; ++iField) {
            std::string kLine = "Z=";
            for (int k = 0; k < 5; ++k) kLine += (k ? "," : "") + (k == iField ? std::string(pcValue) : std::to_string(65 + k));
            kLines.push_back(kLine);
        }
    }
    // Lines short of fields, and one far longer than any.
    for (const char* pcLine : {"Z=65", "Z=65,1", "Z=65,1,2", "Z=65,1,2,3", "Z=", "Z", "Z=65,1,2,3,4,5,6,7,8,9,10",
                               "Z=-1,-1,-1,-1,-2", "Z=300,0,0,2147483647,-2147483648"})
        kLines.emplace_back(pcLine);
    for (size_t i = 0; i < kLines.size(); ++i) {
        SCOPED_TRACE(kLines[i]);
        // A glyph line after the last of the file's, and the same line as a kerning line.
        const std::string kText = m_kIni + "\r\n" + kLines[i] + "\r\n" + "[KERNING]\r\n" + kLines[i] + "\r\n";
        CVeskRCPtr<CVeskSgFont> spFont = LoadAndUse(kText);
        ASSERT_NE(spFont.Get(), nullptr);
        ASSERT_NE(spFont->GetKerningTable(), nullptr);
    }
}

TEST_F(FontDamageTest, TheFontIniCutShortOrFlippedIsRefusedOrRead) {
    std::vector<std::string> kVariants;
    for (size_t uiCut : ByteDamage::SpreadOffsets(0, m_kIni.size(), 40)) kVariants.push_back(m_kIni.substr(0, uiCut));
    for (uint32_t uiSeed = 1; uiSeed <= 40; ++uiSeed)
        kVariants.push_back(ByteDamage::Flipped(m_kIni, uiSeed, 0, m_kIni.size(), 1 + static_cast<int>(uiSeed % 4)));
    for (size_t i = 0; i < kVariants.size(); ++i) {
        SCOPED_TRACE(i);
        LoadAndUse(kVariants[i]);
    }
}

TEST_F(FontDamageTest, ADamagedTextureLeavesTheFontUsable) {
    std::vector<std::string> kVariants;
    // Every cut inside the 18-byte header, then cuts spread over the pixels.
    for (size_t uiCut : ByteDamage::SpreadOffsets(0, m_kTga.size(), kTgaHeaderBytes + 24)) kVariants.push_back(m_kTga.substr(0, uiCut));
    // Every header byte (id length, colour-map type and fields, image type, origin, size, depth,
    // descriptor), and the width and height as whole fields.
    for (size_t uiAt = 0; uiAt < kTgaHeaderBytes; ++uiAt)
        for (uint32_t uiByte : ByteDamage::kBadBytes) kVariants.push_back(ByteDamage::WithValue(m_kTga, uiAt, uiByte, 1));
    for (size_t uiAt : kTgaSizeFields)
        for (uint32_t uiValue : kBadSizes) kVariants.push_back(ByteDamage::WithValue(m_kTga, uiAt, uiValue, 2));
    for (uint32_t uiSeed = 1; uiSeed <= 40; ++uiSeed)
        kVariants.push_back(ByteDamage::Flipped(m_kTga, uiSeed, 0, kTgaHeaderBytes, 1 + static_cast<int>(uiSeed % 2)));
    for (size_t i = 0; i < kVariants.size(); ++i) {
        SCOPED_TRACE(i);
        WriteData(kFontTga, kVariants[i]);
        CVeskRCPtr<CVeskSgFont> spFont = LoadAndUse(m_kIni, false);
        ASSERT_NE(spFont.Get(), nullptr);
    }
}

TEST_F(FontDamageTest, ADamagedVrfTextureLeavesTheFontUsable) {
    const std::vector<std::string> kVariants = DamagedVrfImages(8, 8);
    for (size_t i = 0; i < kVariants.size(); ++i) {
        SCOPED_TRACE(i);
        WriteData(kFontVrf, kVariants[i]);
        CVeskRCPtr<CVeskSgFont> spFont = LoadAndUse(m_kIni, false);
        ASSERT_NE(spFont.Get(), nullptr);
        auto* pkTexture = SgDynamicCast<SgSourceTexture>(spFont->GetTexturingProperty()->GetBaseTexture());
        ASSERT_NE(pkTexture, nullptr);
        if (i == 0) {
            EXPECT_NE(pkTexture->GetSourcePixelData(), nullptr);
        }
    }
}

namespace {

using Rect = CVeskSgScreenPolyBitmap::Rect;

class ScreenBitmapDamageTest : public FontTest {
protected:
    // The bitmap of the bytes written under a new name (the list keeps one per path), laid into a
    // rectangle, moved, coloured and faded; null when the image was refused.
    CVeskRCPtr<CVeskSgScreenPolyBitmap> Show(const std::string& kBytes, const std::string& kExtension) {
        const std::string kPath = "data/bitmaps/image" + std::to_string(m_iFiles++) + "." + kExtension;
        WriteData(kPath, kBytes);
        CVeskRCPtr<CVeskSgScreenPolyBitmap> spBitmap = m_kList.GetScreenBitmap(kPath.c_str(), Rect{0.1f, 0.9f, 0.9f, 0.1f}, 1, 1, 1, 1);
        if (!spBitmap.Get()) return spBitmap;
        int iTiles = 0;
        for (int iRow = 0; iRow < spBitmap->GetRows(); ++iRow)
            for (int iColumn = 0; iColumn < spBitmap->GetColumns(); ++iColumn) {
                const CVeskSgScreenPolyBitmap::Tile& kTile = spBitmap->GetTile(iRow, iColumn);
                EXPECT_NE(kTile.m_spPixels, nullptr);
                ++iTiles;
            }
        EXPECT_GT(iTiles, 0);
        spBitmap->SetRect(Rect{0.0f, 1.0f, -1.0f, 0.0f});
        spBitmap->SetPosition(0.3f, 0.2f);
        spBitmap->SetColor(0.5f, 0.5f, 0.5f);
        spBitmap->SetAlpha(0.5f);
        return spBitmap;
    }

    CVeskSgScreenBitmapList m_kList;
    int m_iFiles = 0;
};

std::string AsString(const ImageBuilders::Bytes& kBytes) { return std::string(kBytes.begin(), kBytes.end()); }

}  // namespace

TEST_F(ScreenBitmapDamageTest, ImagesOfEveryFormatAndOddSizesAreCutIntoTiles) {
    struct Size {
        int iWidth;
        int iHeight;
    };
    for (const Size& kSize : {Size{1, 1}, Size{1, 300}, Size{513, 2}, Size{3, 3}, Size{256, 255}}) {
        for (int iBits : {8, 24, 32}) {
            SCOPED_TRACE(std::to_string(kSize.iWidth) + "x" + std::to_string(kSize.iHeight) + "x" + std::to_string(iBits));
            std::vector<uint32_t> kPixels(static_cast<size_t>(kSize.iWidth * kSize.iHeight), 0x80402010u);
            const std::string kTga = TgaImageBytes(kSize.iWidth, kSize.iHeight, iBits, kPixels);
            ASSERT_FALSE(kTga.empty());
            CVeskRCPtr<CVeskSgScreenPolyBitmap> spBitmap = Show(kTga, "tga");
            ASSERT_NE(spBitmap.Get(), nullptr);
        }
    }
    ImageBuilders::BmpLayout kBmp;
    kBmp.iWidth = 3;
    kBmp.iHeight = 2;
    kBmp.kPixels = ImageBuilders::PadRows({ImageBuilders::Bytes(9, 1), ImageBuilders::Bytes(9, 2)});
    EXPECT_NE(Show(AsString(ImageBuilders::BuildBmp(kBmp)), "bmp").Get(), nullptr);
    ImageBuilders::SgiLayout kSgi;
    kSgi.usWidth = 2;
    kSgi.usHeight = 2;
    kSgi.kPayload = ImageBuilders::Bytes(12, 200);
    EXPECT_NE(Show(AsString(ImageBuilders::BuildSgi(kSgi)), "sgi").Get(), nullptr);
    // A compressed image either widens to 32 bits or is refused.
    ImageBuilders::DdsLayout kDds;
    kDds.kData = ImageBuilders::Bytes(8, 0x55);
    Show(AsString(ImageBuilders::BuildDds(kDds)), "dds");
    // The engine's own image files hold pixel data of any format, the palettised ones here without
    // their palette.
    for (const SgPixelFormat* pkFormat : {&SgPixelFormat::RGBA32, &SgPixelFormat::RGB24, &SgPixelFormat::PAL8,
                                          &SgPixelFormat::PALA8, &SgPixelFormat::BUMP16, &SgPixelFormat::BUMPLUMA32,
                                          &SgPixelFormat::RGBA16, &SgPixelFormat::BGRA16}) {
        SgPointer<SgPixelData> spPixels = new SgPixelData(5, 3, *pkFormat, 1);
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(spPixels);
        CVeskRCPtr<CVeskSgScreenPolyBitmap> spBitmap = Show(kWriter.Write(), "vrf");
        if (pkFormat == &SgPixelFormat::RGBA32 || pkFormat == &SgPixelFormat::RGB24) {
            EXPECT_NE(spBitmap.Get(), nullptr);
        }
    }
}

TEST_F(ScreenBitmapDamageTest, DamagedImagesAreRefusedOrCutIntoTiles) {
    const std::vector<uint32_t> kPixels(static_cast<size_t>(20 * 9), 0x10203040u);
    for (int iBits : {8, 24, 32}) {
        SCOPED_TRACE(iBits);
        const std::string kTga = TgaImageBytes(20, 9, iBits, kPixels);
        std::vector<std::string> kVariants;
        for (size_t uiCut : ByteDamage::SpreadOffsets(0, kTga.size(), 30)) kVariants.push_back(kTga.substr(0, uiCut));
        for (size_t uiAt : kTgaSizeFields)
            for (uint32_t uiValue : kBadSizes) kVariants.push_back(ByteDamage::WithValue(kTga, uiAt, uiValue, 2));
        for (uint32_t uiByte : ByteDamage::kBadBytes)
            for (size_t uiAt : {0, 1, 2, 16, 17}) kVariants.push_back(ByteDamage::WithValue(kTga, uiAt, uiByte, 1));
        for (uint32_t uiSeed = 1; uiSeed <= 30; ++uiSeed)
            kVariants.push_back(ByteDamage::Flipped(kTga, uiSeed, 0, kTgaHeaderBytes, 1 + static_cast<int>(uiSeed % 3)));
        for (size_t i = 0; i < kVariants.size(); ++i) {
            SCOPED_TRACE(i);
            Show(kVariants[i], "tga");
        }
    }
    const std::vector<std::string> kVrfVariants = DamagedVrfImages(5, 3);
    EXPECT_NE(Show(kVrfVariants[0], "vrf").Get(), nullptr);
    for (size_t i = 1; i < kVrfVariants.size(); ++i) {
        SCOPED_TRACE(i);
        Show(kVrfVariants[i], "vrf");
    }
}
