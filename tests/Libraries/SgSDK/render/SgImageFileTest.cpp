// Image files read by name through the full converter: the reader chosen by the extension, the
// walk over the readers and the diagnostic messages.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgDevImageConverter.h"
#include "tests/Libraries/SgSDK/core/SgFileTestSupport.h"
#include "tests/Libraries/SgSDK/render/RenderTestHooks.h"
#include "tests/Libraries/SgSDK/support/ImageBuilders.h"

using namespace ImageBuilders;

namespace {

// Turns builder bytes into the string that Put writes to a file.
std::string Str(const Bytes& kBytes) { return std::string(kBytes.begin(), kBytes.end()); }

// A 2x1 BMP. The second pixel's bytes are 6, 5, 4, and OfferedPixelDataIsPassedToTheReader reads 6
// as the third channel of pixel (1,0).
Bytes SmallBmp() {
    BmpLayout kLayout;
    kLayout.iWidth = 2;
    kLayout.iHeight = 1;
    kLayout.kPixels = PadRows({{3, 2, 1, 6, 5, 4}});
    return BuildBmp(kLayout);
}

// A reader that takes ".bmp" files and refuses or fakes them, to see the walk over the readers.
class ProbeReader : public SgImageReader {
public:
    // Each call goes up the caller's counter, so a test can see how often the converter reached
    // this reader. bAnswer decides whether it fails or succeeds.
    explicit ProbeReader(bool bAnswer, int& riCalls) : SgImageReader(s_apcExtensions), m_bAnswer(bAnswer), m_riCalls(riCalls) {}
    SgPixelData* ReadFile(SgBinaryStream&, SgPixelData*) override {
        ++m_riCalls;
        // A 7x7 result cannot be mistaken for the 2x1 file, so it shows which reader produced the
        // data.
        return m_bAnswer ? new SgPixelData(7, 7, SgPixelFormat::RGB24, 1) : nullptr;
    }
    bool ReadHeader(SgBinaryStream&, unsigned int& uiWidth, unsigned int& uiHeight, SgPixelFormat& kFormat,
                    bool& bMipmaps) override {
        ++m_riCalls;
        uiWidth = uiHeight = 7;
        kFormat = SgPixelFormat::RGB24;
        bMipmaps = false;
        return m_bAnswer;
    }

private:
    // Null-terminated list given to the base class, so this reader claims only ".bmp".
    static inline const char* const s_apcExtensions[] = {".bmp", nullptr};
    bool m_bAnswer;
    int& m_riCalls;
};

class SgImageFileTest : public SgFileTestRoots {
protected:
    SgPointer<SgDevImageConverter> m_spConverter = new SgDevImageConverter;
    RenderHookRecorder m_kHooks;
};

}  // namespace

TEST_F(SgImageFileTest, EachFormatIsReadByItsExtension) {
    TgaLayout kTga;
    kTga.kPixels = {3, 2, 1};
    SgiLayout kSgi;
    kSgi.kPayload = {1, 2, 3};
    DdsLayout kDds;
    kDds.kData = Bytes(8, 0);
    // The stored names differ from the names looked up in case and separators, for example
    // wood.BMP read as maps\wood.bmp, so every case below passes only if lookups ignore these
    // differences.
    Put(game + "/maps/wood.BMP", Str(SmallBmp()));
    Put(game + "/maps/sky.tga", Str(BuildTga(kTga)));
    Put(game + "/maps/sky.targa", Str(BuildTga(kTga)));
    Put(game + "/maps/stone.rgb", Str(BuildSgi(kSgi)));
    Put(game + "/maps/grass.dds", Str(BuildDds(kDds)));
    const struct {
        const char* pcName;
        unsigned int uiCode;
    } akCases[] = {{"maps\\wood.bmp", SgPixelFormat::FMT_RGB}, {"maps/Sky.TGA", SgPixelFormat::FMT_RGB},
                   {"maps/sky.Targa", SgPixelFormat::FMT_RGB}, {"MAPS/stone.RGB", SgPixelFormat::FMT_RGB},
                   {"maps/grass.dds", SgPixelFormat::FMT_DXT1}};
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        EXPECT_TRUE(m_spConverter->IsImageFile(kCase.pcName));
        SgPointer<SgPixelData> spData = m_spConverter->ReadImageFile(kCase.pcName, nullptr);
        ASSERT_NE(spData, nullptr);
        EXPECT_EQ(spData->GetPixelFormat().GetFormat(), kCase.uiCode);
        unsigned int uiWidth = 0, uiHeight = 0;
        SgPixelFormat kFormat;
        // Starts true so the check below proves the info call cleared it.
        bool bMipmaps = true;
        ASSERT_TRUE(m_spConverter->ReadImageFileInfo(kCase.pcName, uiWidth, uiHeight, kFormat, bMipmaps));
        EXPECT_EQ(uiWidth, spData->GetWidth());
        EXPECT_EQ(kFormat, spData->GetPixelFormat());
        EXPECT_FALSE(bMipmaps);
    }
    // None of the successful reads or header reads produced a message.
    EXPECT_TRUE(m_kHooks.m_kMessages.empty());
}

TEST_F(SgImageFileTest, OfferedPixelDataIsPassedToTheReader) {
    Put(game + "/a.bmp", Str(SmallBmp()));
    SgPointer<SgPixelData> spReuse = new SgPixelData(2, 1, SgPixelFormat::RGB24, 1);
    // The offered 2x1 RGB24 buffer matches the file, so the reader fills it and the same object
    // comes back.
    EXPECT_EQ(m_spConverter->ReadImageFile("a.bmp", spReuse), spReuse.Get());
    EXPECT_EQ(spReuse->GetPixel(1, 0)[2], 6);
}

TEST_F(SgImageFileTest, FailuresAreReported) {
    Put(game + "/broken.tga", "not an image");
    // Only the final extension counts, so no reader claims this file even though its bytes are a
    // valid BMP.
    Put(game + "/notes.bmp.txt", Str(SmallBmp()));
    const struct {
        const char* pcName;
        const char* pcMessage;
    } akCases[] = {
        {"missing.bmp", "Texture file not found: 'missing.bmp'"},
        {"broken.tga", "Texture file invalid (?) : 'broken.tga'"},
        {"notes.bmp.txt", "Texture file unknown format/extension (?) : 'notes.bmp.txt'"},
        {"noextension", "Texture file unknown format/extension (?) : 'noextension'"},
    };
    for (const auto& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kHooks.m_kMessages.clear();
        EXPECT_EQ(m_spConverter->ReadImageFile(kCase.pcName, nullptr), nullptr);
        ASSERT_EQ(m_kHooks.m_kMessages.size(), 1u);
        EXPECT_EQ(m_kHooks.m_kMessages[0], kCase.pcMessage);
        unsigned int uiWidth, uiHeight;
        SgPixelFormat kFormat;
        bool bMipmaps;
        EXPECT_FALSE(m_spConverter->ReadImageFileInfo(kCase.pcName, uiWidth, uiHeight, kFormat, bMipmaps));
        // A failed header read adds no second message.
        EXPECT_EQ(m_kHooks.m_kMessages.size(), 1u);
    }
    EXPECT_FALSE(m_spConverter->IsImageFile("missing.bmp"));
    // IsImageFile checks only that the file exists and has a known extension, so a broken file
    // passes while a missing file or an unknown extension does not.
    EXPECT_TRUE(m_spConverter->IsImageFile("broken.tga"));
    EXPECT_FALSE(m_spConverter->IsImageFile("notes.bmp.txt"));
}

TEST_F(SgImageFileTest, ReadersAreTriedNewestFirstUntilOneReads) {
    Put(game + "/a.bmp", Str(SmallBmp()));
    int iRefusals = 0;
    // The refusing reader was added last and is asked first. After it returns null, the built-in
    // BMP reader reads the 2x1 file.
    m_spConverter->AddReader(new ProbeReader(false, iRefusals));
    SgPointer<SgPixelData> spData = m_spConverter->ReadImageFile("a.bmp", nullptr);
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(iRefusals, 1);
    EXPECT_EQ(spData->GetWidth(), 2u);

    int iAnswers = 0;
    // The newest reader answers at once, so the refusing probe is never reached again and its
    // count stays at one.
    m_spConverter->AddReader(new ProbeReader(true, iAnswers));
    spData = m_spConverter->ReadImageFile("a.bmp", nullptr);
    ASSERT_NE(spData, nullptr);
    EXPECT_EQ(spData->GetWidth(), 7u);
    EXPECT_EQ(iAnswers, 1);
    EXPECT_EQ(iRefusals, 1);
    unsigned int uiWidth, uiHeight;
    SgPixelFormat kFormat;
    bool bMipmaps;
    // Header reads go through the readers in the same newest-first order, so the width is the
    // probe's 7.
    ASSERT_TRUE(m_spConverter->ReadImageFileInfo("a.bmp", uiWidth, uiHeight, kFormat, bMipmaps));
    EXPECT_EQ(uiWidth, 7u);
}
