/*
 * Checks the reader of the engine's own image files, which are scene files whose one top-level
 * object is pixel data. The files are made with the scene writer and served from an in-memory
 * stream. The reader must return the stored pixel data and its header facts. It must refuse a file
 * holding anything else, more than one object, or bytes cut short. The last test places files
 * under a test root and reads them by relative name through both the plain and the development
 * image converter.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "Libraries/SgSDK/render/SgVRFImageReader.h"
#include "tests/Libraries/SgSDK/core/SgFileTestSupport.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgVRFImageReaderTestFile {

using ImageBuilders::Bytes;
using ImageBuilders::MemoryStream;

namespace {

std::string ImageFile(SgObject* pkFirst, SgObject* pkSecond = nullptr) {
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkFirst);
    if (pkSecond) kWriter.AddTopLevelObject(pkSecond);
    return kWriter.Write();
}

// An 8 by 2 RGBA32 image whose bytes count up from 0 and wrap at 256, so any misplaced byte breaks
// the equality checks.
SgPixelData* Chain() {
    SgPixelData* pkData = new SgPixelData(8, 2, SgPixelFormat::RGBA32, 0);
    for (unsigned int i = 0; i < pkData->GetTotalSize(); ++i) pkData->GetPixels()[i] = static_cast<unsigned char>(i);
    return pkData;
}

MemoryStream Stream(const std::string& kBytes) { return MemoryStream(Bytes(kBytes.begin(), kBytes.end())); }

}  // namespace

TEST(SgVRFImageReader, ReadsTheSinglePixelDataOfAFile) {
    SgPointer<SgPixelData> spData = Chain();
    SgVRFImageReader kReader;
    EXPECT_TRUE(kReader.CanRead(".VRF"));
    MemoryStream kStream = Stream(ImageFile(spData));
    SgPointer<SgPixelData> spReuse = new SgPixelData(8, 2, SgPixelFormat::RGBA32, 0);
    // The reader returns a new object even when it is given reusable pixel data of the same size.
    SgPointer<SgPixelData> spRead = kReader.ReadFile(kStream, spReuse);
    ASSERT_NE(spRead, nullptr);
    EXPECT_NE(spRead.Get(), spReuse.Get());
    EXPECT_TRUE(spRead->IsEqual(spData));

    // A fresh stream is needed because ReadFile has already consumed the first one.
    MemoryStream kAgain = Stream(ImageFile(spData));
    unsigned int uiWidth = 0, uiHeight = 0;
    SgPixelFormat kFormat;
    bool bMipmaps = false;
    ASSERT_TRUE(kReader.ReadHeader(kAgain, uiWidth, uiHeight, kFormat, bMipmaps));
    EXPECT_EQ(uiWidth, 8u);
    EXPECT_EQ(uiHeight, 2u);
    EXPECT_EQ(kFormat, SgPixelFormat::RGBA32);
    EXPECT_TRUE(bMipmaps);
}

TEST(SgVRFImageReader, AnythingButOnePixelDataIsRefused) {
    SgPointer<SgPixelData> spData = Chain();
    SgPointer<SgPalette> spPalette = new SgPalette;
    SgPointer<SgExtraData> spExtra = new SgExtraData;
    const struct {
        const char* pcName;
        std::string kBytes;
    } akCases[] = {
        {"two pixel data", ImageFile(spData, Chain())},
        {"a palette", ImageFile(spPalette)},
        {"extra data", ImageFile(spExtra)},
        {"a null top-level object", ImageFile(nullptr)},
        {"not a scene file", std::string("BM not a scene file")},
        {"cut short", ImageFile(spData).substr(0, 60)},
    };
    // Each case reads the file twice, once for ReadFile and once for ReadHeader, so both paths are
    // checked on every case.
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        SgVRFImageReader kReader;
        MemoryStream kStream = Stream(kCase.kBytes);
        EXPECT_EQ(kReader.ReadFile(kStream, nullptr), nullptr);
        MemoryStream kAgain = Stream(kCase.kBytes);
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        bool bMipmaps;
        EXPECT_FALSE(kReader.ReadHeader(kAgain, uiWidth, uiHeight, kFormat, bMipmaps));
    }
}

using SgVRFImageFileTest = SgFileTestRoots;

TEST_F(SgVRFImageFileTest, BothConvertersReadImageFilesByName) {
    SgPointer<SgPixelData> spData = Chain();
    Put(game + "/images/logo.vrf", ImageFile(spData));
    Put(game + "/images/logo.bmp", "BM");
    SgPointer<SgImageConverter> spPlain = new SgImageConverter;
    SgPointer<SgImageConverter> spFull = new SgDevImageConverter;
    for (SgImageConverter* pkConverter : {spPlain.Get(), spFull.Get()}) {
        // The name with a backslash and upper case still finds logo.vrf on disk.
        SgPointer<SgPixelData> spRead = pkConverter->ReadImageFile("images\\LOGO.vrf", nullptr);
        ASSERT_NE(spRead, nullptr);
        EXPECT_TRUE(spRead->IsEqual(spData));
        unsigned int uiWidth = 0, uiHeight = 0;
        SgPixelFormat kFormat;
        bool bMipmaps = false;
        ASSERT_TRUE(pkConverter->ReadImageFileInfo("images/logo.vrf", uiWidth, uiHeight, kFormat, bMipmaps));
        EXPECT_EQ(uiWidth, 8u);
        EXPECT_TRUE(bMipmaps);
        EXPECT_EQ(pkConverter->ReadImageFile("images/missing.vrf", nullptr), nullptr);
    }
    // The plain converter reads nothing but the engine's own files.
    EXPECT_EQ(spPlain->ReadImageFile("images/logo.bmp", nullptr), nullptr);
    unsigned int uiWidth, uiHeight;
    SgPixelFormat kFormat;
    bool bMipmaps;
    EXPECT_FALSE(spPlain->ReadImageFileInfo("images/logo.bmp", uiWidth, uiHeight, kFormat, bMipmaps));
    // IsImageFile is reached through the development converter's own type.
    EXPECT_TRUE(static_cast<SgDevImageConverter*>(spFull.Get())->IsImageFile("images/logo.vrf"));
}

}  // namespace SgVRFImageReaderTestFile
