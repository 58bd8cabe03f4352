/*
 * Round-trips key channels through a scene file and checks that damaged key records are refused
 * with the right error code. WriteKeys moves a TestKeys channel into a TestKeyRecord, writes it
 * with SgSceneFileWriter and finds where the record's bytes start. LoadKeys registers the record
 * loader, reads the bytes back and moves the loaded keys out of the record. The offset constants
 * let tests read or overwrite single words of the record, which the damage tests patch with
 * ByteDamage::WithWord. The damage tests log into a temporary working folder and reset the log
 * around their work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgKeyStreamTestFile {

namespace {

// Where the fields of a TestKeyRecord lie behind the record's start: the class name, the content,
// the count, the key type and the first key record.
constexpr size_t CONTENT_AT = 4 + sizeof("TestKeyRecord") - 1;
// Content, count and type are four-byte words each. The records begin right after the type, which
// is written only when the count is not zero.
constexpr size_t COUNT_AT = CONTENT_AT + 4;
constexpr size_t TYPE_AT = COUNT_AT + 4;
constexpr size_t RECORDS_AT = TYPE_AT + 4;

// m_uiRecordAt is std::string::npos when the record's bytes are not found in the written file.
struct KeyFile {
    std::string m_kBytes;
    size_t m_uiRecordAt = 0;
};

KeyFile WriteKeys(TestKeys& kKeys) {
    SgPointer<TestKeyRecord> spRecord = new TestKeyRecord;
    // Take moves the keys out of kKeys and leaves it empty, so the caller's channel no longer
    // holds them after the write.
    spRecord->Take(kKeys);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spRecord);
    KeyFile kFile;
    kFile.m_kBytes = kWriter.Write();
    // Searches the whole file for the record's own bytes, which gives the offset that all the *_AT
    // constants are added to.
    kFile.m_uiRecordAt = kFile.m_kBytes.find(SgRecordBytes(*spRecord));
    return kFile;
}

// Loads a file written by WriteKeys; the loaded channel goes into kLoaded.
bool LoadKeys(const std::string& kBytes, TestKeys& kLoaded) {
    // The loader is registered on each call so that the stream can build a TestKeyRecord from its
    // class name.
    TestKeyRecord::RegisterLoader();
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes, "keys.vrf")) return false;
    TestKeyRecord* pkRecord = SgDynamicCast<TestKeyRecord>(kStream.GetTopLevelObjectAt(0));
    if (!pkRecord) return false;
    kLoaded.m_uiContent = pkRecord->m_uiContent;
    kLoaded.m_uiType = pkRecord->m_uiType;
    kLoaded.m_uiCount = pkRecord->m_uiCount;
    // The keys move to kLoaded, and the record's pointer and count are cleared so the record's
    // destructor does not delete them a second time.
    kLoaded.m_pkKeys = pkRecord->m_pkKeys;
    pkRecord->m_pkKeys = nullptr;
    pkRecord->m_uiCount = 0;
    return true;
}

// What the reader derives, the source gets too, so that the keys compare whatever the kind
// derives.
void FillDerived(TestKeys& kKeys) {
    if (kKeys.Functions().m_pfnFillDerivedValues)
        kKeys.Functions().m_pfnFillDerivedValues(kKeys.m_pkKeys, kKeys.m_uiCount);
}

KeyFile LinearFloatFile() {
    TestKeys kKeys(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    TestFillKeys(kKeys, {0.0f, 1.0f, 2.0f});
    return WriteKeys(kKeys);
}

// One Euler record: X linear keys at 0 and 1, Y empty, Z one TCB key.
KeyFile EulerFile() {
    TestKeys kKeys(SG_KEYS_ROT, SG_KEY_EULER);
    TestFillEuler(kKeys, 2, {{SG_KEY_LINEAR, {0.0f, 1.0f}}, {SG_KEY_LINEAR, {}}, {SG_KEY_TCB, {0.5f}}});
    return WriteKeys(kKeys);
}

}  // namespace

TEST(SgKeyStream, EveryKindReadsBackWhatItWrote) {
    struct Row {
        unsigned int uiContent, uiType;
    };
    const Row akKinds[] = {
        {SG_KEYS_FLOAT, SG_KEY_LINEAR}, {SG_KEYS_FLOAT, SG_KEY_BEZIER}, {SG_KEYS_FLOAT, SG_KEY_TCB},
        {SG_KEYS_POS, SG_KEY_LINEAR},   {SG_KEYS_POS, SG_KEY_BEZIER},   {SG_KEYS_POS, SG_KEY_TCB},
        {SG_KEYS_ROT, SG_KEY_LINEAR},   {SG_KEYS_ROT, SG_KEY_BEZIER},   {SG_KEYS_ROT, SG_KEY_TCB},
        {SG_KEYS_COLOR, SG_KEY_LINEAR},
    };
    // Many keys: the reader takes the records a run at a time, and the last run is a short one.
    std::vector<float> kManyTimes;
    for (int i = 0; i < 150; ++i) kManyTimes.push_back(0.5f * static_cast<float>(i));
    const std::vector<float> akTimes[] = {{1.5f}, {0.0f, 0.5f, 2.0f}, kManyTimes};
    for (const Row& kRow : akKinds) {
        for (const std::vector<float>& kTimes : akTimes) {
            SCOPED_TRACE(testing::Message()
                         << "content " << kRow.uiContent << " type " << kRow.uiType << " keys " << kTimes.size());
            TestKeys kSource(kRow.uiContent, kRow.uiType);
            TestFillKeys(kSource, kTimes);
            // A copy goes into the file; kSource stays to compare with.
            TestKeys kWritten(kRow.uiContent, kRow.uiType);
            // CopyKey fills a second array, so kSource keeps its own keys after WriteKeys takes
            // kWritten's.
            kWritten.m_pkKeys = kSource.Functions().m_pfnCreateKeyArray(kSource.m_uiCount);
            kWritten.m_uiCount = kSource.m_uiCount;
            for (unsigned int i = 0; i < kSource.m_uiCount; ++i)
                kSource.Functions().m_pfnCopyKey(kWritten.At(i), kSource.At(i));
            const KeyFile kFile = WriteKeys(kWritten);
            ASSERT_NE(kFile.m_uiRecordAt, std::string::npos);
            // Exactly the file records (no stride, no derived fields), then the top-level list.
            const size_t auiFileSize[] = {0, 8, 16, 20, 0, 0, 16, 40, 28, 0, 0, 20, 20, 32, 0, 0, 20};
            EXPECT_EQ(kFile.m_kBytes.size() - kFile.m_uiRecordAt - RECORDS_AT,
                      kSource.m_uiCount * auiFileSize[SgKeyKindIndex(kRow.uiContent, kRow.uiType)] + 8);

            TestKeys kLoaded(kRow.uiContent, kRow.uiType);
            ASSERT_TRUE(LoadKeys(kFile.m_kBytes, kLoaded));
            EXPECT_EQ(kLoaded.m_uiType, kRow.uiType);
            // The comparison uses the kind's IsKeyEqual and runs only after the source has derived
            // the same values the reader derives.
            FillDerived(kSource);
            EXPECT_TRUE(TestKeysEqual(kLoaded, kSource));
        }
    }
}

TEST(SgKeyStream, EulerRecordsReadBackWithEmptyAxesAndNoTime) {
    TestKeys kSource(SG_KEYS_ROT, SG_KEY_EULER);
    TestFillEuler(kSource, 5, {{SG_KEY_BEZIER, {0.0f, 1.0f, 2.0f}}, {SG_KEY_LINEAR, {}}, {SG_KEY_TCB, {0.25f}}});
    TestKeys kWritten(SG_KEYS_ROT, SG_KEY_EULER);
    kWritten.m_pkKeys = kWritten.Functions().m_pfnCreateKeyArray(2);
    kWritten.m_uiCount = 2;
    kWritten.Functions().m_pfnCopyKey(kWritten.At(0), kSource.At(0));
    // A second record with every axis empty.
    TestEuler(kWritten, 1).m_uiAxisOrder = 8;
    const KeyFile kFile = WriteKeys(kWritten);
    // Axis order, then X: count, type, three records; Y: count 0 and no type.
    EXPECT_EQ(kFile.m_kBytes.substr(kFile.m_uiRecordAt + RECORDS_AT, 12),
              SgBytesU32(5) + SgBytesU32(3) + SgBytesU32(SG_KEY_BEZIER));
    // After X's three Bezier records of 16 bytes each come Y's count of 0, with no type word, and
    // then Z's count of 1.
    EXPECT_EQ(kFile.m_kBytes.substr(kFile.m_uiRecordAt + RECORDS_AT + 12 + 3 * 16, 8), SgBytesU32(0) + SgBytesU32(1));

    TestKeys kLoaded(SG_KEYS_ROT, SG_KEY_EULER);
    ASSERT_TRUE(LoadKeys(kFile.m_kBytes, kLoaded));
    ASSERT_EQ(kLoaded.m_uiCount, 2u);
    EXPECT_TRUE(kLoaded.Functions().m_pfnIsKeyEqual(kLoaded.At(0), kSource.At(0)));
    EXPECT_EQ(TestEuler(kLoaded, 1).m_uiAxisOrder, 8u);
    for (unsigned int uiAxis = 0; uiAxis < 3; ++uiAxis) EXPECT_EQ(TestEuler(kLoaded, 1).m_apkKeys[uiAxis], nullptr);
    // The Euler record's time is not stored in the file, so the loaded time is the zero that a new
    // record starts with.
    EXPECT_EQ(kLoaded.At(0)->m_fTime, 0.0f);
    EXPECT_EQ(TestEuler(kLoaded).m_auiNumKeys[1], 0u);
    EXPECT_EQ(TestEuler(kLoaded).m_auiKeyType[1], 0u);
}

TEST(SgKeyStream, ACountOfZeroWritesNoType) {
    TestKeys kNone(SG_KEYS_POS, SG_KEY_TCB);
    const KeyFile kFile = WriteKeys(kNone);
    const size_t uiTopLevelList = 8;
    // With no keys, the record ends right after the count word, at TYPE_AT, and only the top-level
    // list follows.
    EXPECT_EQ(kFile.m_kBytes.size() - kFile.m_uiRecordAt, TYPE_AT + uiTopLevelList);
    TestKeys kLoaded(SG_KEYS_POS, SG_KEY_TCB);
    ASSERT_TRUE(LoadKeys(kFile.m_kBytes, kLoaded));
    EXPECT_EQ(kLoaded.m_uiCount, 0u);
    // LoadBinary stops after a zero count, so no array is created.
    EXPECT_EQ(kLoaded.m_pkKeys, nullptr);
}

TEST(DamagedKeyRecords, NamedDamageIsRefused) {
    // The refusals are logged in the working folder.
    TempDir kDir(true);
    VeskLogResetForTests();
    const KeyFile kLinear = LinearFloatFile();
    const KeyFile kEuler = EulerFile();
    const size_t uiLinear = kLinear.m_uiRecordAt;
    const size_t uiEuler = kEuler.m_uiRecordAt;
    ASSERT_NE(uiLinear, std::string::npos);
    ASSERT_NE(uiEuler, std::string::npos);
    using ByteDamage::WithWord;
    struct Row {
        const char* pcName;
        std::string kBytes;
        int iError;
    };
    // Each row damages one word or cuts the file short. Bad types and axis orders give
    // ERROR_DAMAGED, while counts larger than the remaining bytes and cut files give
    // ERROR_TRUNCATED. In the Euler file the axis order sits at RECORDS_AT, X's count at +4, its
    // type at +8 and its two 8-byte linear records from +12. So +12 + 8 + 2 cuts inside the second
    // record, and +12 + 16 ends just before Y's count.
    const Row akRows[] = {
        {"key type 5", WithWord(kLinear.m_kBytes, uiLinear + TYPE_AT, 5), SgStream::ERROR_DAMAGED},
        {"float Euler, kind 4", WithWord(kLinear.m_kBytes, uiLinear + TYPE_AT, SG_KEY_EULER), SgStream::ERROR_DAMAGED},
        {"colour Bezier, no such kind",
         WithWord(WithWord(kLinear.m_kBytes, uiLinear + CONTENT_AT, SG_KEYS_COLOR), uiLinear + TYPE_AT, SG_KEY_BEZIER),
         SgStream::ERROR_DAMAGED},
        {"type none with keys", WithWord(kLinear.m_kBytes, uiLinear + TYPE_AT, SG_KEY_NONE), SgStream::ERROR_DAMAGED},
        {"axis order 9", WithWord(kEuler.m_kBytes, uiEuler + RECORDS_AT, 9), SgStream::ERROR_DAMAGED},
        {"Euler axis of type none", WithWord(kEuler.m_kBytes, uiEuler + RECORDS_AT + 8, SG_KEY_NONE),
         SgStream::ERROR_DAMAGED},
        {"Euler axis of type Euler", WithWord(kEuler.m_kBytes, uiEuler + RECORDS_AT + 8, SG_KEY_EULER),
         SgStream::ERROR_DAMAGED},
        {"count beyond the file", WithWord(kLinear.m_kBytes, uiLinear + COUNT_AT, 0x00FFFFFFu),
         SgStream::ERROR_TRUNCATED},
        {"count of -1", WithWord(kLinear.m_kBytes, uiLinear + COUNT_AT, 0xFFFFFFFFu), SgStream::ERROR_TRUNCATED},
        {"Euler axis count beyond the file", WithWord(kEuler.m_kBytes, uiEuler + RECORDS_AT + 4, 0x00FFFFFFu),
         SgStream::ERROR_TRUNCATED},
        {"cut inside a record", kLinear.m_kBytes.substr(0, uiLinear + RECORDS_AT + 8 + 6), SgStream::ERROR_TRUNCATED},
        {"cut inside an Euler axis", kEuler.m_kBytes.substr(0, uiEuler + RECORDS_AT + 12 + 8 + 2),
         SgStream::ERROR_TRUNCATED},
        {"cut after the first Euler axis", kEuler.m_kBytes.substr(0, uiEuler + RECORDS_AT + 12 + 16),
         SgStream::ERROR_TRUNCATED},
    };
    for (const Row& kRow : akRows) {
        TestKeys kLoaded(SG_KEYS_FLOAT, SG_KEY_LINEAR);
        // LoadKeys returns false before touching kLoaded, so its destructor has nothing to free.
        EXPECT_FALSE(LoadKeys(kRow.kBytes, kLoaded)) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName;
    }
    // The undamaged files load.
    TestKeys kLinearLoaded(SG_KEYS_FLOAT, SG_KEY_LINEAR);
    EXPECT_TRUE(LoadKeys(kLinear.m_kBytes, kLinearLoaded));
    TestKeys kEulerLoaded(SG_KEYS_ROT, SG_KEY_EULER);
    EXPECT_TRUE(LoadKeys(kEuler.m_kBytes, kEulerLoaded));
}

TEST(DamagedKeyRecords, TheLogLineNamesTheFileTheRecordAndTheOffset) {
    TempDir kDir(true);
    VeskLogResetForTests();
    const KeyFile kEuler = EulerFile();
    TestKeys kLoaded(SG_KEYS_ROT, SG_KEY_EULER);
    EXPECT_FALSE(LoadKeys(ByteDamage::WithWord(kEuler.m_kBytes, kEuler.m_uiRecordAt + RECORDS_AT, 9), kLoaded));
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    // The logged offset is the one just past the axis order word, RECORDS_AT + 4 bytes behind the
    // record's start. Error.log is read from the temporary folder only after the log is shut down.
    const std::string kOffset = std::to_string(kEuler.m_uiRecordAt + RECORDS_AT + 4);
    EXPECT_NE(kLog.find("'keys.vrf'"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("Euler rotation keys"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("offset " + kOffset + ": axis order above 8"), std::string::npos) << kLog;
    VeskLogResetForTests();
}

}  // namespace SgKeyStreamTestFile
