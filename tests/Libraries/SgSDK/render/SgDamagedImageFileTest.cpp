// Damaged and truncated image files: every reader refuses them cleanly (null, nothing read or
// written outside the buffers; the sanitizer build checks the second part).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgBMPReader.h"
#include "Libraries/SgSDK/render/SgDDSReader.h"
#include "Libraries/SgSDK/render/SgSGIReader.h"
#include "Libraries/SgSDK/render/SgTGAReader.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

namespace SgDamagedImageFileTestFile {

using namespace ImageBuilders;

namespace {

enum class Kind { BMP, DDS, SGI, TGA };

// Read calls through the result without a check, so every Kind passed in must be one of the four.
std::unique_ptr<SgImageReader> MakeReader(Kind eKind) {
    switch (eKind) {
    case Kind::BMP: return std::make_unique<SgBMPReader>();
    case Kind::DDS: return std::make_unique<SgDDSReader>();
    case Kind::SGI: return std::make_unique<SgSGIReader>();
    case Kind::TGA: return std::make_unique<SgTGAReader>();
    }
    return nullptr;
}

// A new reader for each call, so no state carries from one damaged file to the next.
SgPixelData* Read(Kind eKind, const Bytes& kFile) {
    auto pkReader = MakeReader(eKind);
    MemoryStream kStream(kFile);
    return pkReader->ReadFile(kStream, nullptr);
}

struct Sample {
    const char* pcName;
    Kind eKind;
    Bytes kFile;
};

// Every sample is a well-formed file. Each format's layout is changed step by step, so later
// samples keep earlier fields: the 4-bit BMP keeps the three-colour table, and the two-byte SGI
// keeps width 3 and run-length storage.
std::vector<Sample> Samples() {
    std::vector<Sample> kSamples;
    {
        BmpLayout k;
        k.iWidth = 3;
        k.iHeight = 2;
        // Rows of three pixels at three bytes each, 9 bytes before PadRows.
        k.kPixels = PadRows({Bytes(9, 1), Bytes(9, 2)});
        kSamples.push_back({"BMP 24-bit", Kind::BMP, BuildBmp(k)});
        k.usBits = 8;
        k.uiColorsUsed = 3;
        k.kColors = {0x102030, 0x405060, 0x708090};
        k.kPixels = PadRows({{0, 1, 2}, {2, 1, 0}});
        kSamples.push_back({"BMP 8-bit", Kind::BMP, BuildBmp(k)});
        k.usBits = 4;
        // At 4 bits, three pixels fit in two bytes a row.
        k.kPixels = PadRows({{0x01, 0x20}, {0x21, 0x00}});
        kSamples.push_back({"BMP 4-bit", Kind::BMP, BuildBmp(k)});
        k.usBits = 32;
        // A negative height gives the top-down row order that the sample name gives.
        k.iHeight = -2;
        k.uiColorsUsed = 0;
        k.kColors.clear();
        // 3 x 2 pixels at four bytes each is 24 bytes; the colour table is cleared above because
        // this depth takes none.
        k.kPixels = Bytes(24, 7);
        kSamples.push_back({"BMP 32-bit top-down", Kind::BMP, BuildBmp(k)});
    }
    {
        DdsLayout k;
        k.uiWidth = 8;
        k.uiHeight = 4;
        k.uiCaps1 = 0x401008;
        k.uiMipmapCount = 4;
        k.kFourCC = "DXT5";
        // Block sizes of the DXT5 chain: 8 x 4 needs two 16-byte blocks (32 bytes), and 4 x 2, 2 x
        // 1 and 1 x 1 need one block each, 80 bytes over four levels.
        k.kData = Bytes(32 + 16 + 16 + 16, 0x5a);
        kSamples.push_back({"DDS DXT5 chain", Kind::DDS, BuildDds(k)});
    }
    {
        SgiLayout k;
        k.usWidth = 3;
        k.usHeight = 2;
        k.usChannels = 2;
        // 3 x 2 pixels, two channels, one byte each: 12 bytes.
        k.kPayload = Bytes(12, 9);
        kSamples.push_back({"SGI verbatim", Kind::SGI, BuildSgi(k)});
        k.ucStorage = 1;
        k.kPayload = SgiRunLengthPayload({{{0x83, 1, 2, 3, 0}, {0x03, 4, 0}}, {{0x02, 5, 0x01, 6, 0}, {0x81, 7, 0}}});
        kSamples.push_back({"SGI run-length", Kind::SGI, BuildSgi(k)});
        k.ucBytesPerChannel = 2;
        k.usChannels = 1;
        k.usHeight = 1;
        // Only the unit size, channel count and height change; the width of 3 and run-length
        // storage carry over from the sample above.
        k.kPayload = SgiRunLengthPayload({{{0, 0x82, 1, 0, 2, 0, 0, 0x01, 3, 0, 0, 0}}});
        kSamples.push_back({"SGI run-length two-byte", Kind::SGI, BuildSgi(k)});
    }
    {
        TgaLayout k;
        k.usWidth = 3;
        k.usHeight = 2;
        // A one-byte image id, which the reader has to skip before the pixels.
        k.kId = {'x'};
        // Six pixels at three bytes each.
        k.kPixels = Bytes(18, 3);
        kSamples.push_back({"TGA true colour", Kind::TGA, BuildTga(k)});
        k.ucImageType = 10;
        k.ucDepth = 32;
        // 0x82 repeats the next 4-byte pixel three times and 0x02 is followed by three raw pixels
        // (12 bytes), six pixels for the 3 x 2 image, exactly 18 bytes.
        k.kPixels = {0x82, 1, 2, 3, 4, 0x02, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        kSamples.push_back({"TGA run-length", Kind::TGA, BuildTga(k)});
        k.ucImageType = 9;
        k.ucDepth = 8;
        k.ucColorMapType = 1;
        k.usColorMapLength = 256;
        k.ucColorMapBits = 16;
        k.kColorMap = Bytes(512, 0x42);
        // A colour map of 256 entries at 16 bits is 512 bytes; 0x85 repeats index 7 six times,
        // covering 3 x 2.
        k.kPixels = {0x85, 7};
        kSamples.push_back({"TGA run-length colour-mapped", Kind::TGA, BuildTga(k)});
    }
    return kSamples;
}

}  // namespace

// A baseline: each sample reads, so the refusals below come from the damage alone.
TEST(DamagedImageFile, SamplesAreSound) {
    for (const Sample& kSample : Samples()) {
        SgPointer<SgPixelData> spData = Read(kSample.eKind, kSample.kFile);
        EXPECT_NE(spData, nullptr) << kSample.pcName;
    }
}

TEST(DamagedImageFile, EveryTruncationIsRefused) {
    for (const Sample& kSample : Samples()) {
        SCOPED_TRACE(kSample.pcName);
        // Every proper prefix, from the empty file to one byte short, must give null.
        for (size_t uiSize = 0; uiSize < kSample.kFile.size(); ++uiSize) {
            const Bytes kPrefix(kSample.kFile.begin(), kSample.kFile.begin() + static_cast<long>(uiSize));
            EXPECT_EQ(Read(kSample.eKind, kPrefix), nullptr) << uiSize;
        }
    }
}

TEST(DamagedImageFile, AnyChangedByteIsReadSafely) {
    // Whatever one damaged byte makes of a file, reading stays inside the buffers and any image
    // that comes out has an acceptable size.
    for (const Sample& kSample : Samples()) {
        SCOPED_TRACE(kSample.pcName);
        for (size_t uiPos = 0; uiPos < kSample.kFile.size(); ++uiPos) {
            // 0x00, 0xff and 0x80, plus the old value plus one, which wraps 0xff to 0 and always
            // differs from the old value.
            for (uint8_t ucValue : {uint8_t(0x00), uint8_t(0xff), uint8_t(0x80), uint8_t(kSample.kFile[uiPos] + 1)}) {
                Bytes kDamaged = kSample.kFile;
                kDamaged[uiPos] = ucValue;
                SgPointer<SgPixelData> spData = Read(kSample.eKind, kDamaged);
                // A damaged byte may still leave a readable image; then only its size is checked.
                if (spData) {
                    EXPECT_TRUE(SgPixelData::IsAcceptableSize(spData->GetWidth(), spData->GetHeight(),
                                                              spData->GetPixelFormat(), spData->GetNumMipmapLevels()));
                }
            }
        }
    }
}

TEST(DamagedImageFile, NamedDamageIsRefused) {
    struct Case {
        const char* pcName;
        Kind eKind;
        std::function<Bytes()> fnFile;
    };
    // Each builder wraps one damage around a sound base file and builds the file only when the
    // case runs; the base here is a 2 x 2 24-bit BMP.
    auto Bmp = [](std::function<void(BmpLayout&)> fnDamage) {
        return [fnDamage] {
            BmpLayout k;
            k.iWidth = 2;
            k.iHeight = 2;
            k.kPixels = PadRows({Bytes(6, 1), Bytes(6, 2)});
            fnDamage(k);
            return BuildBmp(k);
        };
    };
    auto Sgi = [](std::function<void(SgiLayout&)> fnDamage) {
        return [fnDamage] {
            SgiLayout k;
            k.ucStorage = 1;
            k.usWidth = 2;
            k.usHeight = 1;
            k.usChannels = 1;
            // Base row: 0x82 gives two literal values, 1 and 2, and 0 ends the row.
            k.kPayload = SgiRunLengthPayload({{{0x82, 1, 2, 0}}});
            fnDamage(k);
            return BuildSgi(k);
        };
    };
    auto Tga = [](std::function<void(TgaLayout&)> fnDamage) {
        return [fnDamage] {
            TgaLayout k;
            k.ucImageType = 10;
            k.usWidth = 2;
            k.usHeight = 2;
            // Base type-10 image: 0x83 repeats the three-byte pixel four times, covering 2 x 2.
            k.kPixels = {0x83, 1, 2, 3};
            fnDamage(k);
            return BuildTga(k);
        };
    };
    // Run-length data for one 2 x 1 row whose tables are written by hand.
    auto SgiTables = [](uint32_t uiStart, uint32_t uiLength, Bytes kData) {
        // One big-endian start entry and one length entry, then the run bytes. In these files the
        // run bytes begin at 520, so 519 falls before them and 524 just past their four bytes.
        Bytes kPayload;
        PutU32BE(kPayload, uiStart);
        PutU32BE(kPayload, uiLength);
        PutBytes(kPayload, kData);
        return kPayload;
    };
    // Each case builds one file that the full read must refuse.
    const Case akCases[] = {
        {"BMP negative width", Kind::BMP, Bmp([](BmpLayout& k) { k.iWidth = -2; })},
        {"BMP zero width", Kind::BMP, Bmp([](BmpLayout& k) { k.iWidth = 0; })},
        {"BMP zero height", Kind::BMP, Bmp([](BmpLayout& k) { k.iHeight = 0; })},
        {"BMP most negative height", Kind::BMP, Bmp([](BmpLayout& k) { k.iHeight = INT32_MIN; })},
        {"BMP width beyond the limit", Kind::BMP, Bmp([](BmpLayout& k) { k.iWidth = 20000; })},
        {"BMP area beyond the limit", Kind::BMP, Bmp([](BmpLayout& k) { k.iWidth = k.iHeight = 16384; k.usBits = 32; })},
        {"BMP colour count of four billion", Kind::BMP, Bmp([](BmpLayout& k) { k.uiColorsUsed = 0xffffffffu; })},
        {"BMP 8-bit colour count of four billion", Kind::BMP,
         Bmp([](BmpLayout& k) { k.usBits = 8; k.uiColorsUsed = 0xffffffffu; })},
        {"BMP pixel offset past the end", Kind::BMP, Bmp([](BmpLayout& k) { k.iPixelOffset = 0xffffffffu; })},
        {"BMP bad magic", Kind::BMP, Bmp([](BmpLayout& k) { k.usMagic = 0x4D43; })},
        {"SGI start before the run data", Kind::SGI, Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(519, 4, {0x82, 1, 2, 0}); })},
        {"SGI start past the run data", Kind::SGI, Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(524, 4, {0x82, 1, 2, 0}); })},
        {"SGI start far away", Kind::SGI, Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(0xfffffff0u, 4, {0x82, 1, 2, 0}); })},
        {"SGI literals past the run data", Kind::SGI, Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(520, 2, {0x82, 1}); })},
        {"SGI repeat without its value", Kind::SGI, Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(520, 1, {0x02}); })},
        {"SGI row without data", Kind::SGI, Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(520, 0, {}); })},
        {"SGI run data of four billion bytes", Kind::SGI,
         Sgi([&](SgiLayout& k) { k.kPayload = SgiTables(520, 0xffffffffu, {0x82, 1, 2, 0}); })},
        {"SGI two-byte unit cut in half", Kind::SGI,
         Sgi([&](SgiLayout& k) { k.ucBytesPerChannel = 2; k.kPayload = SgiTables(520, 3, {0x00, 0x82, 0x01}); })},
        {"SGI no channels", Kind::SGI, Sgi([](SgiLayout& k) { k.usChannels = 0; })},
        {"SGI five channels", Kind::SGI, Sgi([](SgiLayout& k) { k.usChannels = 5; })},
        {"SGI zero width", Kind::SGI, Sgi([](SgiLayout& k) { k.usWidth = 0; })},
        {"SGI storage 2", Kind::SGI, Sgi([](SgiLayout& k) { k.ucStorage = 2; })},
        {"SGI three bytes a channel", Kind::SGI, Sgi([](SgiLayout& k) { k.ucBytesPerChannel = 3; })},
        {"SGI bad magic", Kind::SGI, Sgi([](SgiLayout& k) { k.usMagic = 475; })},
        {"SGI side beyond the limit", Kind::SGI, Sgi([](SgiLayout& k) { k.usWidth = 65535; })},
        {"TGA raw packet past the end", Kind::TGA, Tga([](TgaLayout& k) { k.kPixels = {0x7f, 1, 2, 3}; })},
        {"TGA repeat packet without its pixel", Kind::TGA, Tga([](TgaLayout& k) { k.kPixels = {0x83, 1}; })},
        {"TGA run shorter than the image", Kind::TGA, Tga([](TgaLayout& k) { k.kPixels = {0x82, 1, 2, 3}; })},
        {"TGA image id past the end", Kind::TGA, Tga([](TgaLayout& k) { k.kId = Bytes(255, 0); k.kPixels.clear(); })},
        {"TGA colour map cut short", Kind::TGA, Tga([](TgaLayout& k) {
             k.ucImageType = 1;
             k.ucDepth = 8;
             k.ucColorMapType = 1;
             k.usColorMapLength = 256;
             k.ucColorMapBits = 24;
             // 256 entries at 24 bits need 768 bytes; only 700 are given.
             k.kColorMap = Bytes(700, 1);
             k.kPixels.clear();
         })},
        {"TGA sides beyond the limit", Kind::TGA, Tga([](TgaLayout& k) { k.usWidth = k.usHeight = 65535; })},
        {"TGA raw rows cut short", Kind::TGA, Tga([](TgaLayout& k) { k.ucImageType = 2; k.kPixels = Bytes(11, 0); })},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        const Bytes kFile = kCase.fnFile();
        EXPECT_EQ(Read(kCase.eKind, kFile), nullptr);
        // A fresh reader and stream for the header read; its result is not checked.
        auto pkReader = MakeReader(kCase.eKind);
        MemoryStream kStream(kFile);
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        bool bMipmaps;
        // The header alone may be sound; reading it never goes wrong.
        pkReader->ReadHeader(kStream, uiWidth, uiHeight, kFormat, bMipmaps);
    }
}

}  // namespace SgDamagedImageFileTestFile
