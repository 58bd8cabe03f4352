// Scene files of the switch, level-of-detail, flip-book, billboard and sort-adjust nodes: round
// trips in the current and older versions, the billboard's flag word of older files, records
// whose index, range count or link does not fit, cloning and the debugging lines.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgBillboardNode.h"
#include "Libraries/SgSDK/core/SgFltAnimationNode.h"
#include "Libraries/SgSDK/core/SgLODNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgSortAdjustNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgSwitchNode.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAlphaAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "tests/Libraries/SgSDK/core/SgSceneTestObjects.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgNodeKindsStreamTestFile {

namespace {

// The newest and oldest versions and the versions in between; the round-trip test writes and reads
// each node kind in every one of them.
const unsigned int VERSIONS[] = {
    SgStream::NEWEST_VERSION,   SgMakeVersion(4, 2, 0, 3),  SgMakeVersion(4, 2, 0, 2), SgMakeVersion(4, 1, 0, 12),
    SgMakeVersion(4, 1, 0, 11), SgMakeVersion(4, 1, 0, 0), SgMakeVersion(4, 0, 0, 2), SgStream::OLDEST_VERSION,
};

// Child i is named "shape<i>" with a unit bound centred at (0, i, 0), so every child differs in
// name and bound.
void AddShapes(SgNode* pkNode, int iCount) {
    for (int i = 0; i < iCount; ++i) {
        const std::string kName = "shape" + std::to_string(i);
        pkNode->AttachChild(new TestShape(kName.c_str(), SgBound(SgPoint3(0.0f, static_cast<float>(i), 0.0f), 1.0f)));
    }
}

SgNode* NewSwitch() {
    SgSwitchNode* pkSwitch = new SgSwitchNode;
    pkSwitch->SetName("switch");
    AddShapes(pkSwitch, 3);
    // Index 1 of three children; the debugging lines below expect it back.
    pkSwitch->SetIndex(1);
    return pkSwitch;
}

SgNode* NewLOD() {
    SgLODNode* pkLOD = new SgLODNode;
    pkLOD->SetName("detail");
    AddShapes(pkLOD, 3);
    pkLOD->SetCenter(SgPoint3(1.0f, 2.0f, 3.0f));
    // Three ranges that join end to end; range 1 runs from 10 to 50.5.
    pkLOD->SetRangeCount(3);
    pkLOD->SetRange(0, 0.0f, 10.0f);
    pkLOD->SetRange(1, 10.0f, 50.5f);
    pkLOD->SetRange(2, 50.5f, 200.0f);
    // Set to false here, while the switch reports true in its debugging lines, so both values pass
    // through the round trip.
    pkLOD->SetUpdateOnlyActive(false);
    return pkLOD;
}

SgNode* NewFlipBook() {
    SgFltAnimationNode* pkBook = new SgFltAnimationNode;
    AddShapes(pkBook, 2);
    pkBook->SetPeriod(2.5f);
    pkBook->SetBounce(true);
    pkBook->SetIndex(1);
    return pkBook;
}

SgNode* NewBillboard() {
    SgBillboardNode* pkBillboard = new SgBillboardNode;
    AddShapes(pkBillboard, 1);
    // Three fits in the two-bit field of older files.
    pkBillboard->SetMode(SgBillboardNode::ALWAYS_FACE_CENTER);
    pkBillboard->SetTranslate(SgPoint3(0.0f, 4.0f, 0.0f));
    return pkBillboard;
}

SgNode* NewSortAdjust() {
    SgSortAdjustNode* pkAdjust = new SgSortAdjustNode;
    AddShapes(pkAdjust, 2);
    pkAdjust->SetSortingMode(SgSortAdjustNode::ACCUMULATE_OWN);
    // ACCUMULATE_OWN with an accumulator, so the record carries a link to a second object.
    pkAdjust->SetAccumulator(new SgAlphaAccumulator);
    return pkAdjust;
}

// One node of each kind under a root, plus a sort-adjust node in ACCUMULATE_OFF mode with no
// children or accumulator.
SgNode* NewAllKinds() {
    SgNode* pkRoot = new SgNode;
    pkRoot->SetName("root");
    for (SgNode* pkKind : {NewSwitch(), NewLOD(), NewFlipBook(), NewBillboard(), NewSortAdjust()}) {
        pkRoot->AttachChild(pkKind);
    }
    SgSortAdjustNode* pkOff = new SgSortAdjustNode;
    pkOff->SetSortingMode(SgSortAdjustNode::ACCUMULATE_OFF);
    pkRoot->AttachChild(pkOff);
    return pkRoot;
}

std::string Write(SgObject* pkObject, unsigned int uiVersion) {
    SgSceneFileWriter kWriter(uiVersion);
    kWriter.AddTopLevelObject(pkObject);
    return kWriter.Write();
}

// A file of the given records, the first one the top-level object.
std::string File(const std::vector<std::string>& kRecords, unsigned int uiVersion = SgStream::NEWEST_VERSION) {
    // Layout: header line, version word, record count, the records, then 1 and 0, which make
    // record 0 the single top-level object.
    std::string kFile = SgSceneFileWriter::DefaultHeaderLine(uiVersion) + SgBytesU32(uiVersion) +
                        SgBytesU32(static_cast<uint32_t>(kRecords.size()));
    for (const std::string& kRecord : kRecords) kFile += kRecord;
    return kFile + SgBytesU32(1) + SgBytesU32(0);
}

// The class name and the record.
std::string Record(SgObject& kObject, unsigned int uiVersion = SgStream::NEWEST_VERSION) {
    return SgRecordBytes(kObject, uiVersion);
}

// Overwrites bytes in place; the length of the string does not change.
void Patch(std::string& kBytes, size_t uiAt, const std::string& kValue) { kBytes.replace(uiAt, kValue.size(), kValue); }

// Copies the viewer strings, turning nulls into empty strings, then frees them with
// SgDeleteViewerStrings.
std::vector<std::string> Lines(const SgObject& kObject) {
    SgTArray<char*> kStrings(8, 8);
    kObject.GetViewerStrings(kStrings);
    std::vector<std::string> kLines;
    for (unsigned int i = 0; i < kStrings.GetSize(); ++i) kLines.emplace_back(kStrings.GetAt(i) ? kStrings.GetAt(i) : "");
    SgDeleteViewerStrings(kStrings);
    return kLines;
}

// The lines from the class's title on.
std::vector<std::string> LinesFrom(const SgObject& kObject, const char* pcTitle) {
    const std::vector<std::string> kLines = Lines(kObject);
    const std::string kTitle = std::string("--- ") + pcTitle + " ---";
    for (size_t i = 0; i < kLines.size(); ++i) {
        if (kLines[i] == kTitle) return std::vector<std::string>(kLines.begin() + static_cast<long>(i) + 1, kLines.end());
    }
    return {};
}

class SgNodeKindsStreamTest : public ::testing::Test {
protected:
    // Scene and camera state are reset around every test so no test sees another's leftovers;
    // TestShape's loader lets the child records load.
    void SetUp() override {
        SgSceneState::ResetForTests();
        SgCameraState::ResetForTests();
        TestShape::RegisterLoader();
    }
    void TearDown() override {
        SgCameraState::ResetForTests();
        SgSceneState::ResetForTests();
    }
};

}  // namespace

TEST_F(SgNodeKindsStreamTest, RoundTripsInEveryVersion) {
    const std::function<SgNode*()> BUILDERS[] = {NewSwitch, NewLOD, NewFlipBook, NewBillboard, NewSortAdjust, NewAllKinds};
    for (const auto& fnBuild : BUILDERS) {
        for (const unsigned int uiVersion : VERSIONS) {
            const SgPointer<SgNode> spOriginal = fnBuild();
            SCOPED_TRACE(std::string(spOriginal->GetRuntimeType()->GetName()) + " " +
                         SgSceneFileWriter::DefaultHeaderLine(uiVersion));
            const std::string kBytes = Write(spOriginal, uiVersion);
            SgStream kStream;
            ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
            SgObject* pkLoaded = kStream.GetTopLevelObjectAt(0);
            ASSERT_TRUE(pkLoaded);
            EXPECT_EQ(pkLoaded->GetRuntimeType(), spOriginal->GetRuntimeType());
            // IsEqual is checked both ways, and writing the loaded tree again must give the same
            // bytes.
            EXPECT_TRUE(pkLoaded->IsEqual(spOriginal));
            EXPECT_TRUE(spOriginal->IsEqual(pkLoaded));
            EXPECT_EQ(Write(pkLoaded, uiVersion), kBytes);
        }
    }
}

TEST_F(SgNodeKindsStreamTest, BillboardFlagsOfOlderFiles) {
    // A 4.2.0.2 word of 0x1400: mode 1 and bit 12, which becomes bit 13.
    SgBillboardNode kSource;
    // Class name, null name, extra-data link, controller link.
    const size_t uiFlagsAt = 4 + strlen("SgBillboardNode") + 4 + 4 + 4;
    std::string kRecord = SgRecordBytes(kSource, SgMakeVersion(4, 2, 0, 2));
    Patch(kRecord, uiFlagsAt, SgBytesU16(0x1400));
    {
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, File({kRecord}, SgMakeVersion(4, 2, 0, 2))))
            << SgStream::LastErrorText();
        const SgBillboardNode* pkLoaded = SgDynamicCast<SgBillboardNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_TRUE(pkLoaded);
        // Bit 12 (0x1000) moves to bit 13 (0x2000); the 0x400 stays and reads as ROTATE_ABOUT_UP.
        EXPECT_EQ(pkLoaded->GetFlags(), 0x2400);
        EXPECT_EQ(pkLoaded->GetMode(), SgBillboardNode::ROTATE_ABOUT_UP);
    }
    // The same word in a newer file is taken as it is: mode 5.
    {
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, File({kRecord}, SgMakeVersion(4, 2, 0, 3))));
        EXPECT_EQ(SgDynamicCast<SgBillboardNode>(kStream.GetTopLevelObjectAt(0))->GetFlags(), 0x1400);
    }
    // Written for 4.2.0.2, the word goes back to the old layout and the node keeps its own.
    kSource.SetFlags(0x2400);
    // Saving translates the node's 0x2400 back to 0x1400 in the file but leaves the node's own
    // flags untouched.
    EXPECT_EQ(SgRecordBytes(kSource, SgMakeVersion(4, 2, 0, 2)).substr(uiFlagsAt, 2), SgBytesU16(0x1400));
    EXPECT_EQ(kSource.GetFlags(), 0x2400);
}

// With two children, -1 (none), 0 and 1 load while 2 and -2 are refused; with none, -1 and 0 still
// load but 1 is refused.
TEST_F(SgNodeKindsStreamTest, ChildIndexThatFitsNoSlotIsRefused) {
    struct Case {
        unsigned int uiChildren;
        int32_t iIndex;
        bool bLoads;
    };
    const Case kCases[] = {
        {2, -1, true}, {2, 0, true},   {2, 1, true},   {2, 2, false},       {2, -2, false},
        {0, -1, true}, {0, 0, true},   {0, 1, false},  {2, 0x7FFFFFFF, false},
    };
    for (const Case& kCase : kCases) {
        // All three kinds are switch nodes, so one check of the patched index covers each record
        // layout.
        for (const int iKind : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << kCase.uiChildren << " slots, index " << kCase.iIndex << " kind " << iKind);
            SgPointer<SgSwitchNode> spSource;
            // Behind the index: nothing, the detail record's centre and range, the period.
            size_t uiAfterIndex = 0;
            if (iKind == 0) {
                spSource = new SgSwitchNode;
            } else if (iKind == 1) {
                spSource = new SgLODNode;
                // A centre of three floats, a range count, and the one range of two floats that a
                // fresh detail node writes.
                uiAfterIndex = 12 + 4 + 8;
            } else {
                spSource = new SgFltAnimationNode;
                uiAfterIndex = 4;
            }
            AddShapes(spSource, static_cast<int>(kCase.uiChildren));
            // Unregistered children are written as empty slots.
            std::string kRecord = Record(*spSource);
            // The index is the 4-byte word just before those trailing bytes.
            const size_t uiIndexAt = kRecord.size() - uiAfterIndex - 4;
            // A negative index is written as its two's complement, e.g. -1 as 0xFFFFFFFF.
            Patch(kRecord, uiIndexAt, SgBytesU32(static_cast<uint32_t>(kCase.iIndex)));
            SgStream kStream;
            EXPECT_EQ(SgLoadSceneBytes(kStream, File({kRecord})), kCase.bLoads);
            if (kCase.bLoads) {
                const SgSwitchNode* pkLoaded = SgDynamicCast<SgSwitchNode>(kStream.GetTopLevelObjectAt(0));
                ASSERT_TRUE(pkLoaded);
                EXPECT_EQ(pkLoaded->GetIndex(), kCase.iIndex);
                EXPECT_EQ(pkLoaded->GetArrayCount(), kCase.uiChildren);
            } else {
                // A refused record is reported as damaged and leaves no top-level object behind.
                EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
                EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
            }
        }
    }
}

// A range count larger than the bytes left in the file is reported as truncated, whether it is 2
// or close to the 32-bit limit.
TEST_F(SgNodeKindsStreamTest, RangeCountBeyondTheFileIsRefused) {
    SgLODNode kSource;
    const std::string kRecord = Record(kSource);
    // The count sits just before the 8 bytes of the record's one range.
    const size_t uiCountAt = kRecord.size() - 4 - 8;
    for (const uint32_t uiCount : {2u, 0x10000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(uiCount);
        std::string kDamaged = kRecord;
        Patch(kDamaged, uiCountAt, SgBytesU32(uiCount));
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, File({kDamaged})));
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED);
    }
    // No ranges at all is a valid record: the node shows nothing.
    std::string kNone = kRecord.substr(0, kRecord.size() - 8);
    Patch(kNone, uiCountAt, SgBytesU32(0));
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, File({kNone}))) << SgStream::LastErrorText();
    SgLODNode* pkLoaded = SgDynamicCast<SgLODNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_EQ(pkLoaded->GetRangeCount(), 0u);
    const SgPointer<SgCamera> spCamera = new SgCamera;
    pkLoaded->Update(0.0f);
    pkLoaded->OnVisible(spCamera);
    // With no ranges, update and visibility leave the index at -1: no child is shown.
    EXPECT_EQ(pkLoaded->GetIndex(), -1);
}

TEST_F(SgNodeKindsStreamTest, AccumulatorLinkMustNameAnAccumulator) {
    SgSortAdjustNode kSource;
    kSource.SetSortingMode(SgSortAdjustNode::ACCUMULATE_OWN);
    std::string kRecord = Record(kSource);
    // The last word of the record is the accumulator link; 1 points it at the second record of the
    // file.
    Patch(kRecord, kRecord.size() - 4, SgBytesU32(1));
    SgNode kNode;
    SgAlphaAccumulator kAccumulator;
    {
        SgStream kStream;
        // A plain node in that slot is refused as damaged.
        EXPECT_FALSE(SgLoadSceneBytes(kStream, File({kRecord, Record(kNode)})));
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
    }
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, File({kRecord, Record(kAccumulator)}))) << SgStream::LastErrorText();
    const SgSortAdjustNode* pkLoaded = SgDynamicCast<SgSortAdjustNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    EXPECT_TRUE(SgDynamicCast<SgAlphaAccumulator>(pkLoaded->GetAccumulator()));
}

// Every cut from just past the header to one byte short of the end must fail as truncated.
TEST_F(SgNodeKindsStreamTest, DamagedFilesFailCleanly) {
    const SgPointer<SgNode> spTree = NewAllKinds();
    const std::string kBytes = Write(spTree, SgStream::NEWEST_VERSION);
    for (size_t uiLength = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size();
         uiLength < kBytes.size(); ++uiLength) {
        SgStream kStream;
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kBytes.substr(0, uiLength))) << uiLength;
        EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_TRUNCATED) << uiLength;
    }

    // Whatever loads from a damaged file can be updated and drawn.
    const SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    const SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetRenderer(spRenderer);
    // The camera is set up once, outside the loop, and used for every damaged tree.
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    for (size_t uiAt = 0; uiAt < kBytes.size(); ++uiAt) {
        // Each byte gets all bits flipped, then just the lowest bit, so both large and small
        // changes to every field are tried.
        for (const unsigned char ucMask : {0xFFu, 0x01u}) {
            std::string kDamaged = kBytes;
            kDamaged[uiAt] = static_cast<char>(kDamaged[uiAt] ^ ucMask);
            SgStream kStream;
            // A failed load must leave no top-level object.
            if (!SgLoadSceneBytes(kStream, kDamaged)) {
                EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u) << uiAt;
                continue;
            }
            SgAVObject* pkObject = SgDynamicCast<SgAVObject>(kStream.GetTopLevelObjectAt(0));
            if (!pkObject) continue;
            pkObject->Update(1.0f);
            bool bSelective = false;
            bool bRigid = true;
            pkObject->SetSelectiveUpdateFlags(bSelective, false, bRigid);
            pkObject->UpdateSelectedDownwardPass(2.0f);
            pkObject->SetExtraFlagBit(true, SgAVObject::NO_PLANE_TEST_BIT);
            pkObject->Cull(spCamera);
            // Cleared each time so the recorder's log does not grow across the many damaged trees.
            spRenderer->ClearLog();
        }
    }
}

// Saving drops the empty slot from the node itself: index 2 becomes 1 and the empty slot's range
// goes, so the ranges shift down.
TEST_F(SgNodeKindsStreamTest, SavingMovesTheIndexAndRangesWithTheirChildren) {
    // Slots: a, empty, c shown; the record has no empty slots.
    const SgPointer<SgLODNode> spLOD = new SgLODNode;
    spLOD->SetAt(0, new TestShape("a"));
    spLOD->SetAt(2, new TestShape("c"));
    spLOD->SetRangeCount(4);
    spLOD->SetRange(0, 0.0f, 1.0f);
    spLOD->SetRange(1, 1.0f, 2.0f);
    spLOD->SetRange(2, 2.0f, 3.0f);
    spLOD->SetRange(3, 3.0f, 4.0f);
    spLOD->SetIndex(2);
    const std::string kBytes = Write(spLOD, SgStream::NEWEST_VERSION);

    // The write changed the source node: two children remain, and the active child is still "c".
    EXPECT_EQ(spLOD->GetArrayCount(), 2u);
    EXPECT_EQ(spLOD->GetIndex(), 1);
    EXPECT_STREQ(spLOD->GetActiveChild()->GetName(), "c");
    ASSERT_EQ(spLOD->GetRangeCount(), 3u);
    EXPECT_EQ(spLOD->GetRange(1).m_fNear, 2.0f);
    EXPECT_EQ(spLOD->GetRange(2).m_fNear, 3.0f);

    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    const SgLODNode* pkLoaded = SgDynamicCast<SgLODNode>(kStream.GetTopLevelObjectAt(0));
    ASSERT_TRUE(pkLoaded);
    // The loaded node equals the already compacted source.
    EXPECT_TRUE(pkLoaded->IsEqual(spLOD));
    EXPECT_STREQ(pkLoaded->GetActiveChild()->GetName(), "c");

    // An index naming no slot is written as none.
    const SgPointer<SgSwitchNode> spSwitch = new SgSwitchNode;
    AddShapes(spSwitch, 2);
    spSwitch->SetIndex(5);
    const std::string kRecord = SgRecordBytes(*spSwitch);
    // Index 5 with two children is written as 0xFFFFFFFF in the last word.
    EXPECT_EQ(kRecord.substr(kRecord.size() - 4), SgBytesU32(0xFFFFFFFFu));
}

TEST_F(SgNodeKindsStreamTest, ClonesCopyTheirKindsMembers) {
    // Exact name copying keeps the clone's names equal, which IsEqual needs.
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    const SgPointer<SgNode> spTree = NewAllKinds();
    const SgPointer<SgObject> spClone = spTree->Clone();
    ASSERT_TRUE(spClone);
    const SgNode* pkClone = SgDynamicCast<SgNode>(spClone.Get());
    ASSERT_TRUE(pkClone);
    ASSERT_EQ(pkClone->GetArrayCount(), spTree->GetArrayCount());
    for (unsigned int i = 0; i < pkClone->GetArrayCount(); ++i) {
        SCOPED_TRACE(spTree->GetAt(i)->GetRuntimeType()->GetName());
        // Each child of the clone is a new object of the same type that compares equal.
        EXPECT_NE(pkClone->GetAt(i), spTree->GetAt(i));
        EXPECT_EQ(pkClone->GetAt(i)->GetRuntimeType(), spTree->GetAt(i)->GetRuntimeType());
        EXPECT_TRUE(pkClone->GetAt(i)->IsEqual(spTree->GetAt(i)));
    }
    EXPECT_TRUE(spClone->IsEqual(spTree));
    const SgSortAdjustNode* pkAdjust = SgDynamicCast<SgSortAdjustNode>(pkClone->GetAt(4));
    ASSERT_TRUE(pkAdjust && pkAdjust->GetAccumulator());
    // The accumulator is copied, not shared with the source.
    EXPECT_NE(pkAdjust->GetAccumulator(), SgDynamicCast<SgSortAdjustNode>(spTree->GetAt(4))->GetAccumulator());

    // A changed member makes them differ.
    SgDynamicCast<SgLODNode>(spTree->GetAt(1))->SetRange(2, 50.5f, 201.0f);
    // Only the far end of one range changed, from 200 to 201, yet IsEqual now fails: it compares
    // the ranges.
    EXPECT_FALSE(spClone->IsEqual(spTree));
}

TEST_F(SgNodeKindsStreamTest, DebuggingLines) {
    const SgPointer<SgNode> spTree = NewAllKinds();
    spTree->Update(0.0f);
    EXPECT_EQ(LinesFrom(*spTree->GetAt(0), "SgSwitchNode"),
              (std::vector<std::string>{"m_iIndex = 1", "m_bUpdateOnlyActive = true"}));
    const std::vector<std::string> kDetail = LinesFrom(*spTree->GetAt(1), "SgLODNode");
    ASSERT_EQ(kDetail.size(), 4u);
    EXPECT_EQ(kDetail[0], "m_kCenter = (1,2,3)");
    // The second range, 10 to 50.5, printed with its squares: 10² = 100 and 50.5² = 2550.25.
    EXPECT_EQ(kDetail[2], "N=10,WN^2=100,F=50.5,WF^2=2550.25");
    EXPECT_EQ(LinesFrom(*spTree->GetAt(2), "SgFltAnimationNode"),
              (std::vector<std::string>{"m_fPeriod = 2.5", "m_bBounce = true"}));
    EXPECT_EQ(LinesFrom(*spTree->GetAt(3), "SgBillboardNode"),
              (std::vector<std::string>{"m_eMode = ALWAYS_FACE_CENTER"}));
    // The sort-adjust node adds none of its own.
    EXPECT_FALSE(LinesFrom(*spTree->GetAt(4), "SgNode").empty());
    EXPECT_TRUE(LinesFrom(*spTree->GetAt(4), "SgSortAdjustNode").empty());
}

}  // namespace SgNodeKindsStreamTestFile
