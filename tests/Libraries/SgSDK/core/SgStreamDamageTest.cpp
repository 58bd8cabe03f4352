/*
 * Checks how the stream loader handles good, cut, bit-flipped and structurally broken scene files.
 * A writer-built file must load and write back to the same bytes. Hand-assembled files are built
 * from SgBytes pieces in the order the loader reads them: header, version, object count, records,
 * then the top-level list. Each failure must report an expected error code and leave no top-level
 * objects, and links that point past the objects must load as null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgVertWeightsExtraData.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/Libraries/SgSDK/support/TestController.h"
#include "tests/Libraries/SgSDK/support/TestNamedObject.h"

namespace SgStreamDamageTestFile {

namespace {

// Every hand-assembled file starts with this header text.
const std::string kHeader = "Vantrel File Format\n";

// One file with every record kind of the core: two named objects sharing an extra-data record,
// each extra-data class, and a chain of two controllers.
std::string GoodFile() {
    // The root holds one instance of each extra-data class, including a zero-size one, plus two
    // controllers. The first extra-data record is also added to the second object, so it is
    // referenced twice.
    SgPointer<TestNamedObject> spRoot = new TestNamedObject("root");
    const unsigned char aucBytes[] = {1, 2, 3, 250};
    SgExtraData* pkShared = new SgExtraData(aucBytes, sizeof aucBytes);
    spRoot->AddExtraData(pkShared);
    SgVertWeightsExtraData* pkWeights = new SgVertWeightsExtraData;
    const float afWeights[] = {0.25f, 0.5f, 1.0f};
    pkWeights->SetWeights(afWeights, 3);
    spRoot->AddExtraData(pkWeights);
    spRoot->AddExtraData(new SgExtraData(nullptr, 0));
    spRoot->AddExtraData(new SgStringExtraData("abcdefghij"));
    TestController* pkFirst = new TestController;
    pkFirst->SetLoKeyTime(0.0f);
    pkFirst->SetHiKeyTime(2.0f);
    pkFirst->SetTarget(spRoot);
    TestController* pkSecond = new TestController;
    pkSecond->SetCycleType(SgTimeController::LOOP);
    pkSecond->SetTarget(spRoot);

    SgPointer<TestNamedObject> spOther = new TestNamedObject;
    spOther->AddExtraData(pkShared);

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRoot);
    kWriter.AddTopLevelObject(spOther);
    return kWriter.Write();
}

// uiCount is written as given, whatever the number of records that follow, so cases can claim more
// objects than the file holds.
std::string File(unsigned int uiCount, const std::string& kRecords, const std::string& kTopLevel) {
    return kHeader + SgBytesU32(SgStream::NEWEST_VERSION) + SgBytesU32(uiCount) + kRecords + kTopLevel;
}

// Writes the class name, the object name, a link to the first extra data and a link to the first
// controller. The cases pass ~0u where no link is wanted.
std::string NamedRecord(const std::string& kName, uint32_t uiExtra, uint32_t uiControllers) {
    return SgBytesString("TestNamedObject") + SgBytesString(kName) + SgBytesU32(uiExtra) + SgBytesU32(uiControllers);
}

// kData may be shorter than uiSize, which lets a case state more data than the file contains.
std::string ExtraRecord(uint32_t uiNext, uint32_t uiSize, const std::string& kData = "") {
    return SgBytesString("SgExtraData") + SgBytesU32(uiNext) + SgBytesU32(uiSize) + kData;
}

// Writes the next link, a fixed 16-bit value, four floats and the target link. Only the two links
// vary between cases.
std::string ControllerRecord(uint32_t uiNext, uint32_t uiTarget) {
    return SgBytesString("TestController") + SgBytesU32(uiNext) + SgBytesU16(12) + SgBytesF32(1.0f) + SgBytesF32(0.0f) +
           SgBytesF32(0.0f) + SgBytesF32(1.0f) + SgBytesU32(uiTarget);
}

// Writes a top-level list holding a count of one and a single object id.
std::string TopLevel(uint32_t uiId) { return SgBytesU32(1) + SgBytesU32(uiId); }

class SgStreamDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestNamedObject::RegisterLoader();
        TestController::RegisterLoader();
    }
};

}  // namespace

TEST_F(SgStreamDamageTest, GoodFileLoadsAndWritesBackTheSameBytes) {
    const std::string kBytes = GoodFile();
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 2u);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(kStream.GetTopLevelObjectAt(0));
    kWriter.AddTopLevelObject(kStream.GetTopLevelObjectAt(1));
    // The objects read back write out to the original bytes.
    EXPECT_EQ(kWriter.Write(), kBytes);
}

TEST_F(SgStreamDamageTest, EveryCutOfAGoodFileIsRefused) {
    const std::string kBytes = GoodFile();
    // Every prefix shorter than the whole file is refused, from zero bytes up to one short.
    for (size_t uiLength = 0; uiLength < kBytes.size(); ++uiLength) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiLength))) << uiLength;
        // Until the header text is complete the file is no scene file; after it, it is cut short.
        const int iExpected = uiLength < strlen(SgStream::HEADER_TEXT) ? 2 : 6;
        EXPECT_EQ(SgStream::LastErrorCode(), iExpected) << uiLength;
        if (iExpected == 6) {
            EXPECT_STREQ(SgStream::LastErrorText(), "unexpected end of VRF file");
        }
        // A failed load keeps none of the objects read before the cut.
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << uiLength;
    }
}

TEST_F(SgStreamDamageTest, EveryCorruptedByteLoadsOrFailsCleanly) {
    const std::string kBytes = GoodFile();
    for (size_t uiAt = 0; uiAt < kBytes.size(); ++uiAt) {
        // Each byte is flipped three ways: every bit, the top bit only and the lowest bit only.
        for (const unsigned char ucMask : {0xFFu, 0x80u, 0x01u}) {
            std::string kDamaged = kBytes;
            kDamaged[uiAt] = static_cast<char>(kDamaged[uiAt] ^ ucMask);
            SgStream kStream;
            if (SgLoadSceneBytes(kStream, kDamaged)) {
                // A damaged file that still loads may not list more top-level objects than the
                // good file has, which is two.
                EXPECT_LE(kStream.GetTopLevelObjectCount(), 2u) << uiAt;
            } else {
                // Every refusal reports a code from 2 to 7 and leaves no top-level objects.
                EXPECT_GE(SgStream::LastErrorCode(), 2) << uiAt;
                EXPECT_LE(SgStream::LastErrorCode(), 7) << uiAt;
                EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << uiAt;
            }
        }
    }
}

TEST_F(SgStreamDamageTest, DamagedStructuresAreRefused) {
    // A 255-character class name reaches the class lookup, while the 256-character and near-4-GiB
    // lengths below are refused as damage before any name is read.
    const std::string kLongName(255, 'A');
    struct Case {
        const char* pcWhat;
        std::string kFile;
        int iCode;
    };
    // Counts and sizes that run past the end read as truncation (6). Loops, self-links and links
    // to a record of the wrong kind read as damage (7). For example, in the loop case record 0
    // links to 1 and record 1 links back to 0.
    const Case akCases[] = {
        {"class name of 255 characters is read", File(1, SgBytesString(kLongName), TopLevel(0)), 5},
        {"class name of 256 characters", File(1, SgBytesU32(256) + std::string(256, 'A'), TopLevel(0)), 7},
        {"class name length near 4 GiB", File(1, SgBytesU32(0xFFFFFFFF), TopLevel(0)), 7},
        {"object count beyond the file", File(0x40000000, NamedRecord("a", ~0u, ~0u), TopLevel(0)), 6},
        {"top-level count beyond the file", File(1, NamedRecord("a", ~0u, ~0u), SgBytesU32(0x10000000)), 6},
        {"name length beyond the file", File(1, SgBytesString("TestNamedObject") + SgBytesU32(0x7FFFFFFF), ""), 6},
        {"data size beyond the file", File(1, ExtraRecord(~0u, 0xFFFFFFF0u, "abc"), TopLevel(0)), 6},
        {"weight count beyond the file",
         File(1, SgBytesString("SgVertWeightsExtraData") + SgBytesU32(~0u) + SgBytesU32(0) + SgBytesU16(500),
              TopLevel(0)),
         6},
        {"extra data following itself", File(1, ExtraRecord(0, 0), TopLevel(0)), 7},
        {"extra-data chain closing a loop", File(2, ExtraRecord(1, 0) + ExtraRecord(0, 0), TopLevel(0)), 7},
        {"controller following itself", File(2, NamedRecord("a", ~0u, 1) + ControllerRecord(1, 0), TopLevel(0)), 7},
        {"controller chain closing a loop",
         File(3, NamedRecord("a", ~0u, 1) + ControllerRecord(2, 0) + ControllerRecord(1, 0), TopLevel(0)), 7},
        {"extra-data link to a controller", File(2, NamedRecord("a", 1, ~0u) + ControllerRecord(~0u, 0), TopLevel(0)),
         7},
        {"controller link to extra data", File(2, NamedRecord("a", ~0u, 1) + ExtraRecord(~0u, 0), TopLevel(0)), 7},
        {"controller target that is no named object",
         File(2, ExtraRecord(~0u, 0) + ControllerRecord(~0u, 0), TopLevel(1)), 7},
    };
    for (const Case& kCase : akCases) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kCase.kFile)) << kCase.pcWhat;
        EXPECT_EQ(SgStream::LastErrorCode(), kCase.iCode) << kCase.pcWhat;
        EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << kCase.pcWhat;
        // Only damage carries the fixed damaged-file text. Truncation is checked by its own text
        // in the cut test.
        if (kCase.iCode == 7) {
            EXPECT_STREQ(SgStream::LastErrorText(), "VRF file is damaged") << kCase.pcWhat;
        }
    }
}

TEST_F(SgStreamDamageTest, LinksBeyondTheObjectsGiveNullAndLoad) {
    // Object 0 links its extra data to 7 and its controllers to 0x12345678, the extra record links
    // to 2, and the second top-level id is 9. Every one of these is past the two objects.
    const std::string kFile =
        File(2, NamedRecord("a", 7, 0x12345678) + ExtraRecord(2, 0), SgBytesU32(2) + SgBytesU32(0) + SgBytesU32(9));
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kFile)) << SgStream::LastErrorText();
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 2u);
    auto* pkObject = SgDynamicCast<TestNamedObject>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkObject, nullptr);
    EXPECT_EQ(pkObject->GetExtraData(), nullptr);
    EXPECT_EQ(pkObject->GetControllers(), nullptr);
    // An out-of-range top-level id still takes a place in the list, as a null entry.
    EXPECT_EQ(kStream.GetTopLevelObjectAt(1), nullptr);
}

}  // namespace SgStreamDamageTestFile
