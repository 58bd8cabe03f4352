/*
 * Builds scene files whose one object's own tail is hand-made, loads them through LoadOne, and
 * checks what the chunk list, waypoint list and shadow-skin records read from those bytes. The
 * chunk-list tests also write the loaded list back and compare its bytes with the tail. The
 * chunk-list and waypoint tests cover several format versions, dropped records and the bounds on
 * indices. The parameterised suite feeds damaged records of the chunk-list, waypoint and
 * shadow-skin types and expects each load to fail with a damaged or truncated error.
 */
#include <gtest/gtest.h>

#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "game/track/SgVeskWaypointsStreamable.h"
#include "shell/SgVeskShadowSkinStreamable.h"
#include "tests/game/track/TrackFixtures.h"

namespace {

// What a fresh list writes after the scene-object record: version -4 and count 0.
constexpr size_t kChunkListTail = 8;
// A fresh waypoint list's tail is one 32-bit word, so every waypoint tail built below starts with
// the record count and has no version word.
constexpr size_t kWaypointsTail = 4;

// Each chunk-list tail starts at the word a fresh list writes first. The tests put a negative
// version there, or, in the old format, the chunk count itself.
S ChunkListFile(const S& kTail) {
    SgPointer<SgVeskChunkListStreamable> spFresh = new SgVeskChunkListStreamable;
    return OneObjectFile(*spFresh, kChunkListTail, kTail);
}

// One waypoint record of 44 bytes: index, route mask, road side, chunk, a position with y 2 and z
// 3, then next, two branch links and previous. The write-back test equates this length with
// RECORD_BYTES.
S WaypointRecord(int32_t iIndex, int32_t iRoute, int32_t iSide, int32_t iChunk, float fX, int32_t iNext,
                 int32_t iBranch1 = -1, int32_t iBranch2 = -1, int32_t iPrevious = -1) {
    return I32(iIndex) + I32(iRoute) + I32(iSide) + I32(iChunk) + F3(fX, 2.0f, 3.0f) + I32(iNext) + I32(iBranch1) +
           I32(iBranch2) + I32(iPrevious);
}

S WaypointsFile(const S& kTail) {
    SgPointer<SgVeskWaypointsStreamable> spFresh = new SgVeskWaypointsStreamable;
    return OneObjectFile(*spFresh, kWaypointsTail, kTail);
}


}  // namespace

// A positive first word (5) is read as the chunk count with no version word. The list then reports
// version -1, numbers the chunks by position and gives them no colour list.
TEST(SgVeskChunkListStreamable, OldFormatHasStartsOnlyAndNoVersion) {
    S kTail = I32(5);
    for (int i = 0; i < 5; ++i) kTail += F3(10.0f * i, 1.0f, 2.0f);
    SgPointer<SgVeskChunkListStreamable> spList = LoadOne<SgVeskChunkListStreamable>(ChunkListFile(kTail));
    ASSERT_TRUE(spList);
    EXPECT_EQ(spList->GetVersion(), -1);
    ASSERT_EQ(spList->GetDefinitions().GetCount(), 5);
    EXPECT_EQ(spList->GetDefinitions()[3].m_iIndex, 3);
    EXPECT_EQ(spList->GetDefinitions()[3].m_kStart, SgPoint3(30.0f, 1.0f, 2.0f));
    EXPECT_TRUE(spList->GetDefinitions()[4].m_spColors.IsNull());
}

// Each sample here is three 16-bit coordinates and three colour bytes with no fourth byte, so the
// flag reads as 0.
TEST(SgVeskChunkListStreamable, VersionsTwoAndThreeReadSamplesWithoutFlag) {
    for (int32_t iVersion : {-2, -3}) {
        const S kTail = I32(iVersion) + I32(1) + F3(1.0f, 2.0f, 3.0f) + I32(1) + I16(-7) + I16(8) + I16(300) +
                        Bytes({255, 128, 1});
        SgPointer<SgVeskChunkListStreamable> spList = LoadOne<SgVeskChunkListStreamable>(ChunkListFile(kTail));
        ASSERT_TRUE(spList) << iVersion;
        EXPECT_EQ(spList->GetVersion(), iVersion);
        ASSERT_EQ(spList->GetDefinitions().GetCount(), 1);
        const CChunkColorList* pkColors = spList->GetDefinitions()[0].m_spColors.Get();
        ASSERT_NE(pkColors, nullptr);
        ASSERT_EQ(pkColors->m_kSamples.GetCount(), 1);
        const CChunkColorSample& kSample = pkColors->m_kSamples[0];
        EXPECT_EQ(kSample.x, -7);
        EXPECT_EQ(kSample.z, 300);
        EXPECT_EQ(kSample.r, 255);
        EXPECT_EQ(kSample.b, 1);
        EXPECT_EQ(kSample.flag, 0);
    }
}

// In version -4 each sample has a fourth byte, the flag (11 in the second sample). The second
// chunk has start (4,5,6) and no samples, and writing the list again must end with exactly this
// tail.
TEST(SgVeskChunkListStreamable, VersionFourWritesBackByteForByte) {
    const S kTail = I32(-4) + I32(2) + F3(1.0f, 2.0f, 3.0f) + I32(2) + I16(1) + I16(2) + I16(3) + Bytes({4, 5, 6, 7}) +
                    I16(-1) + I16(-2) + I16(-3) + Bytes({8, 9, 10, 11}) + F3(4.0f, 5.0f, 6.0f) + I32(0);
    SgPointer<SgVeskChunkListStreamable> spList = LoadOne<SgVeskChunkListStreamable>(ChunkListFile(kTail));
    ASSERT_TRUE(spList);
    EXPECT_EQ(spList->GetDefinitions()[0].m_spColors->m_kSamples[1].flag, 11);
    const S kRecord = SgRecordBytes(*spList);
    EXPECT_EQ(kRecord.substr(kRecord.size() - kTail.size()), kTail);
}

// Record 0 links next to 1 and previous to 3, record 3 links next to 7, and the dropped record
// (index -1) links to 9. So the array grows to 10, and positions with no record of their own (1,
// 7, 9) hold waypoints with index -1.
TEST(SgVeskWaypointsStreamable, LinksGrowTheArrayAndDroppedRecordsStillCreateTargets) {
    const S kTail = I32(3) + WaypointRecord(0, 5, 1, 2, 1.0f, 1, -1, -1, 3) + WaypointRecord(3, 1, 0, 4, 4.0f, 7) +
                    WaypointRecord(-1, 0, 0, 0, 9.0f, 9);
    SgPointer<SgVeskWaypointsStreamable> spList = LoadOne<SgVeskWaypointsStreamable>(WaypointsFile(kTail));
    ASSERT_TRUE(spList);
    CVeskArray<CVeskGameObjectWaypoint*>& kWaypoints = *spList->GetWaypoints();
    ASSERT_EQ(kWaypoints.GetCount(), 10);
    EXPECT_EQ(kWaypoints[0]->m_iRouteMask, 5);
    EXPECT_EQ(kWaypoints[0]->m_iRoadSide, 1);
    EXPECT_EQ(kWaypoints[0]->m_iChunk, 2);
    EXPECT_EQ(kWaypoints[0]->m_pkNext, kWaypoints[1]);
    EXPECT_EQ(kWaypoints[0]->m_pkPrevious, kWaypoints[3]);
    EXPECT_EQ(kWaypoints[3]->m_pkNext, kWaypoints[7]);
    EXPECT_EQ(kWaypoints[3]->m_kPosition, SgPoint3(4.0f, 2.0f, 3.0f));
    EXPECT_EQ(kWaypoints[7]->m_iIndex, -1);
    EXPECT_EQ(kWaypoints[9]->m_iIndex, -1);

    // Written again: a record per position, links by their targets' indices.
    const S kRecord = SgRecordBytes(*spList);
    // The written tail is the count word followed by ten records, which are taken from the end of
    // the record.
    const S kWritten = kRecord.substr(kRecord.size() - 4 - 10 * SgVeskWaypointsStreamable::RECORD_BYTES);
    // Record 0's next link is written as -1 because its target, waypoint 1, was created from a
    // link and carries index -1.
    EXPECT_EQ(kWritten.substr(0, 4 + SgVeskWaypointsStreamable::RECORD_BYTES),
              I32(10) + WaypointRecord(0, 5, 1, 2, 1.0f, -1, -1, -1, 3));
}

// A count of zero leaves the waypoint array pointer null rather than pointing at an empty array.
TEST(SgVeskWaypointsStreamable, NoRecordsGiveAnEmptyArray) {
    SgPointer<SgVeskWaypointsStreamable> spList = LoadOne<SgVeskWaypointsStreamable>(WaypointsFile(I32(0)));
    ASSERT_TRUE(spList);
    EXPECT_EQ(spList->GetWaypoints(), nullptr);
}

// With one record, positions 0 to 4 are allowed: index 4 gives five entries and index 5 fails.
// With two records the limit is 9, for links as for own indices, and a dropped record's links are
// checked too.
TEST(SgVeskWaypointsStreamable, IndicesReachAsFarAsTheRecordsCanNumberAndNoFurther) {
    // count records name at most five waypoints each, so positions from count * 5 on are damage;
    // a file can no longer make tens of thousands of waypoints from a few bytes.
    struct Case {
        const char* pcWhat;
        S kTail;
        int iLoaded;  // the array's count, or 0 where the load fails
    };
    const Case akCases[] = {
        {"own index at the last position", I32(1) + WaypointRecord(4, 0, 0, 0, 0, -1), 5},
        {"own index one past", I32(1) + WaypointRecord(5, 0, 0, 0, 0, -1), 0},
        {"link at the last position",
         I32(2) + WaypointRecord(0, 0, 0, 0, 0, 1) + WaypointRecord(1, 0, 0, 0, 0, -1, 9), 10},
        {"link one past", I32(2) + WaypointRecord(0, 0, 0, 0, 0, 1) + WaypointRecord(1, 0, 0, 0, 0, -1, -1, 10), 0},
        {"dropped record's link one past",
         I32(2) + WaypointRecord(0, 0, 0, 0, 0, -1) + WaypointRecord(-1, 0, 0, 0, 0, 10), 0},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        int iError = SgStream::ERROR_NONE;
        SgPointer<SgVeskWaypointsStreamable> spList =
            LoadOne<SgVeskWaypointsStreamable>(WaypointsFile(kCase.kTail), &iError);
        // A wanted count of 0 marks a case that must be refused with ERROR_DAMAGED.
        if (kCase.iLoaded == 0) {
            EXPECT_FALSE(spList);
            EXPECT_EQ(iError, SgStream::ERROR_DAMAGED);
            continue;
        }
        ASSERT_TRUE(spList);
        ASSERT_NE(spList->GetWaypoints(), nullptr);
        EXPECT_EQ(spList->GetWaypoints()->GetCount(), kCase.iLoaded);
    }
}

// Every damaged record fails the load cleanly: no object is handed out and nothing is read or
// allocated beyond the file.
struct DamagedRecordCase {
    const char* pcName;
    S kFile;
};

class DamagedTrackRecord : public ::testing::TestWithParam<DamagedRecordCase> {};

// Loaded as SgObject so one test serves all three record types. Either error code counts, because
// a cut-short file may be reported as truncated rather than damaged.
TEST_P(DamagedTrackRecord, IsRefused) {
    int iError = SgStream::ERROR_NONE;
    SgPointer<SgObject> spObject = LoadOne<SgObject>(GetParam().kFile, &iError);
    EXPECT_FALSE(spObject);
    EXPECT_TRUE(iError == SgStream::ERROR_DAMAGED || iError == SgStream::ERROR_TRUNCATED) << iError;
}

// SamplesCutShort gives 12 bytes where two version -4 samples need 20. The waypoint index cases
// with one record exceed its limit of 4. The final case drops the 8 bytes of the two words
// OneObjectFile appends after the tail. The name lambda turns each case's name into its test name,
// so names must stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    TrackStreams, DamagedTrackRecord,
    ::testing::Values(
        DamagedRecordCase{"ChunkCountNegative", ChunkListFile(I32(-4) + I32(-1))},
        DamagedRecordCase{"ChunkCountHuge", ChunkListFile(I32(-4) + I32(0x7FFFFFFF) + F3(0, 0, 0) + I32(0))},
        DamagedRecordCase{"OldChunkCountBeyondFile", ChunkListFile(I32(3) + F3(0, 0, 0))},
        DamagedRecordCase{"SampleCountHuge", ChunkListFile(I32(-4) + I32(1) + F3(0, 0, 0) + I32(100000000))},
        DamagedRecordCase{"SamplesCutShort", ChunkListFile(I32(-4) + I32(1) + F3(0, 0, 0) + I32(2) + S(12, '\0'))},
        DamagedRecordCase{"WaypointCountNegative", WaypointsFile(I32(-2))},
        DamagedRecordCase{"WaypointCountBeyondFile", WaypointsFile(I32(2) + WaypointRecord(0, 0, 0, 0, 0, -1))},
        DamagedRecordCase{"WaypointIndexBelowMinusOne", WaypointsFile(I32(1) + WaypointRecord(-2, 0, 0, 0, 0, -1))},
        DamagedRecordCase{"WaypointIndexHuge", WaypointsFile(I32(1) + WaypointRecord(70000, 0, 0, 0, 0, -1))},
        DamagedRecordCase{"WaypointIndexPastTheRecords", WaypointsFile(I32(1) + WaypointRecord(65535, 0, 0, 0, 0, -1))},
        DamagedRecordCase{"LinkIndexPastTheRecords", WaypointsFile(I32(1) + WaypointRecord(0, 0, 0, 0, 0, 5))},
        DamagedRecordCase{"LinkIndexHuge", WaypointsFile(I32(1) + WaypointRecord(0, 0, 0, 0, 0, 0x7FFFFFFF))},
        DamagedRecordCase{"LinkIndexNegative", WaypointsFile(I32(1) + WaypointRecord(0, 0, 0, 0, 0, -1, -5))},
        DamagedRecordCase{"ShadowSkinVersion99", ShadowSkinFile(I32(99) + I32(0) + I32(0) + I32(100))},
        DamagedRecordCase{"VertexCountHuge", ShadowSkinFile(I32(100) + I32(0xFFFFFFF0) + I32(0) + I32(100))},
        DamagedRecordCase{"PartCountHuge", ShadowSkinFile(I32(100) + I32(0) + I32(0x40000000) + I32(100))},
        DamagedRecordCase{"IndexCountHuge", ShadowSkinFile(I32(100) + I32(0) + I32(1) + I32(0x80000000) + I32(0) + I32(100))},
        DamagedRecordCase{"SecondListCutShort", ShadowSkinFile(I32(100) + I32(0) + I32(1) + I32(0) + I32(3) + I32(0))},
        // The file ends right after the version word.
        DamagedRecordCase{"ShadowSkinCutAfterVersion", ShadowSkinFile(I32(100)).substr(0, ShadowSkinFile(I32(100)).size() - 8)}),
    [](const ::testing::TestParamInfo<DamagedRecordCase>& kInfo) { return std::string(kInfo.param.pcName); });
