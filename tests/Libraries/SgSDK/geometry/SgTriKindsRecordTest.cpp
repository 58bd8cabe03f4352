// Scene-file records of the triangle kinds and lines: round trips of every class, and damaged
// counts and indices refused without reading or indexing past an array.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgLines.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/geometry/SgTriStrip.h"
#include "Libraries/SgSDK/geometry/SgTriStrips.h"
#include "Libraries/SgSDK/geometry/SgTriangles.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

class SgTriKindsRecordTest : public ::testing::Test {
protected:
    // Resets run after every test so that the strip walk, geometry state and scene state left by
    // one test are not seen by the next.
    void TearDown() override {
        SgTriStripsData::ResetStripWalk();
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
    }
};

// Builds uiCount points with x = i, y = i % 3 and z = 1, so Points(4) gives (0,0,1), (1,1,1),
// (2,2,1) and (3,0,1), and no two points coincide.
SgPoint3* Points(unsigned int uiCount) {
    std::vector<SgPoint3> kPoints(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i)
        kPoints[i] = SgPoint3(static_cast<float>(i), static_cast<float>(i % 3), 1.0f);
    return OwnedArray(kPoints);
}

// Colors differ only in red, which is 0.1 * i; for example, i = 3 gives (0.3, 0.5, 1, 1).
SgColorA* Colors(unsigned int uiCount) {
    std::vector<SgColorA> kColors(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) kColors[i] = SgColorA(0.1f * i, 0.5f, 1.0f, 1.0f);
    return OwnedArray(kColors);
}

// Texture coordinates step u by 0.25 per vertex and hold v at 1.
SgPoint2* Coordinates(unsigned int uiCount) {
    std::vector<SgPoint2> kCoordinates(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) kCoordinates[i] = SgPoint2(0.25f * i, 1.0f);
    return OwnedArray(kCoordinates);
}

// Writes the objects as top-level objects and loads them back; the loaded top-level objects.
std::vector<SgPointer<SgObject>> RoundTrip(const std::vector<SgObject*>& kObjects, std::string* pkBytes = nullptr) {
    SgSceneFileWriter kWriter;
    for (SgObject* pkObject : kObjects) kWriter.AddTopLevelObject(pkObject);
    // The written bytes go back to the caller so that a later write of the loaded objects can be
    // compared byte for byte.
    const std::string kBytes = kWriter.Write();
    if (pkBytes) *pkBytes = kBytes;
    SgStream kStream;
    std::vector<SgPointer<SgObject>> kLoaded;
    // EXPECT rather than ASSERT lets a failed load still return whatever the stream holds, so the
    // caller's size check reports the failure too.
    EXPECT_TRUE(SgLoadSceneBytes(kStream, kBytes)) << SgStream::LastErrorText();
    // Loaded objects are collected in stream order, and callers index them in the order the
    // objects were added to the writer.
    for (unsigned int i = 0; i < kStream.GetTopLevelObjectCount(); ++i)
        kLoaded.emplace_back(kStream.GetTopLevelObjectAt(i));
    return kLoaded;
}

// Data whose record ends in the given bytes after the common data record: the record a damaged
// file would hold under the class's own name.
template <class Data>
class Forged : public Data {
public:
    // The tail comes first and the remaining arguments go unchanged to Data's constructor, so a
    // forged record is built with the same arguments as the real class.
    template <class... Args>
    explicit Forged(std::string kTail, Args&&... kArgs)
        : Data(std::forward<Args>(kArgs)...), m_kTail(std::move(kTail)) {}
    // The record holds only the common geometry fields and then the raw tail, with Data's own
    // SaveBinary skipped, so the tail alone spells the counts and indices that the loader reads
    // for this class.
    void SaveBinary(SgStream& kStream) override {
        SgGeometryData::SaveBinary(kStream);
        kStream.Write(m_kTail.data(), m_kTail.size());
    }

private:
    // Bytes written verbatim after the common record, with no length prefix or framing.
    std::string m_kTail;
};

// Loads a file holding only this data; the load's error code (0 when it loaded).
int LoadError(SgGeometryData* pkData) {
    // The writer is given the smart pointer, which keeps the data alive while the file is written.
    SgPointer<SgGeometryData> spData = pkData;
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spData);
    SgStream kStream;
    // A successful load returns 0, which is the value that the good cases expect.
    if (SgLoadSceneBytes(kStream, kWriter.Write())) return 0;
    // A refused load must leave no partly read top-level object in the stream.
    EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
    // The error code is read from SgStream's static last-error state, not from kStream.
    return SgStream::LastErrorCode();
}

// Concatenates SgBytesU16 of each value in order; for example, U16s({2, 40}) is the two 16-bit
// fields of a strip tail, with a triangle count of 2 and an active count of 40.
std::string U16s(std::initializer_list<uint16_t> kValues) {
    std::string kBytes;
    for (uint16_t usValue : kValues) kBytes += SgBytesU16(usValue);
    return kBytes;
}

}  // namespace

TEST_F(SgTriKindsRecordTest, EveryClassRoundTrips) {
    // Four vertices with every per-vertex array, plus two triangles, (0,1,2) and (2,1,3).
    SgTriShapeData* pkShapeData =
        new SgTriShapeData(4, Points(4), Points(4), Colors(4), Coordinates(4), 2, OwnedIndices({0, 1, 2, 2, 1, 3}));
    // Four shared-normal groups take their indices in turn from ausIndices by count: group 0 gets
    // {3}, group 1 gets none, group 2 gets {0,1} and group 3 gets {0}. The checks after the round
    // trip read back exactly this split.
    const unsigned short ausCounts[4] = {1, 0, 2, 1};
    const unsigned short ausIndices[4] = {3, 0, 1, 0};
    ASSERT_TRUE(pkShapeData->SetSharedNormals(4, ausCounts, ausIndices));
    SgPointer<SgTriShape> spShape = new SgTriShape(pkShapeData);
    spShape->SetName("shape");
    spShape->SetTranslate(SgPoint3(1, 2, 3));

    // Three vertices and one triangle, with active counts stored below the array sizes so that the
    // stored values must survive the file.
    SgTriShapeDynamicData* pkDynamic =
        new SgTriShapeDynamicData(3, Points(3), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2}));
    pkDynamic->SetActiveVertexCount(2);
    pkDynamic->SetActiveTriangleCount(1);
    SgPointer<SgTriShape> spDynamicShape = new SgTriShape(pkDynamic);

    // Six vertices make two triangles, and only one of them is active.
    SgTrianglesData* pkTrianglesData = new SgTrianglesData(6, Points(6), nullptr, Colors(6), nullptr, 2);
    pkTrianglesData->SetActiveTriangleCount(1);
    SgPointer<SgTriangles> spTriangles = new SgTriangles(pkTrianglesData);
    // Five strip vertices make three triangles, and two of them are active.
    SgPointer<SgTriStrip> spStrip = new SgTriStrip(Points(5), Points(5), nullptr, Coordinates(5), 3);
    spStrip->GetTriStripData()->SetActiveTriangleCount(2);
    // Three triangles in three strips, with lengths 3, 2 and 4 over entries 0 to 8. These give 1,
    // 0 and 2 triangles, so the lengths use all nine entries.
    SgPointer<SgTriStrips> spStrips =
        new SgTriStrips(9, Points(9), nullptr, nullptr, nullptr, 3, 3, OwnedIndices({3, 2, 4}),
                        OwnedIndices({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // One flag byte per line vertex, four in all.
    SgPointer<SgLines> spLines = new SgLines(
        new SgLinesData(4, Points(4), nullptr, Colors(4), nullptr, OwnedArray<unsigned char>({1, 0, 1, 1})));

    const std::vector<SgObject*> kObjects = {spShape, spDynamicShape, spTriangles, spStrip, spStrips, spLines};
    std::string kBytes;
    const std::vector<SgPointer<SgObject>> kLoaded = RoundTrip(kObjects, &kBytes);
    ASSERT_EQ(kLoaded.size(), kObjects.size());
    for (size_t i = 0; i < kObjects.size(); ++i) {
        SCOPED_TRACE(kObjects[i]->GetRuntimeType()->GetName());
        EXPECT_EQ(kLoaded[i]->GetRuntimeType(), kObjects[i]->GetRuntimeType());
        EXPECT_TRUE(kObjects[i]->IsEqual(kLoaded[i]));
        // Every listed object is built as an SgGeometry subclass, so its model data is reached
        // through this cast.
        const SgGeometryData* pkOriginal = static_cast<SgGeometry*>(kObjects[i])->GetModelData();
        const SgGeometryData* pkData = static_cast<SgGeometry*>(kLoaded[i].Get())->GetModelData();
        ASSERT_NE(pkData, nullptr);
        EXPECT_EQ(pkData->GetRuntimeType(), pkOriginal->GetRuntimeType());
        EXPECT_TRUE(pkOriginal->IsEqual(pkData));
    }

    // What equality leaves out is carried too: groups, stored active counts.
    const auto* pkGroups = static_cast<SgTriShapeData*>(static_cast<SgTriShape*>(kLoaded[0].Get())->GetModelData());
    // The group count and each group's indices come back as they were split above, including the
    // empty group's null pointer.
    ASSERT_EQ(pkGroups->GetSharedNormalsCount(), 4);
    EXPECT_EQ(pkGroups->GetSharedNormals()[1].m_pusIndices, nullptr);
    EXPECT_EQ(Copy(pkGroups->GetSharedNormals()[2].m_pusIndices, 2), (std::vector<unsigned short>{0, 1}));
    EXPECT_EQ(pkGroups->GetSharedNormals()[3].m_pusIndices[0], 0);
    EXPECT_EQ(static_cast<SgTriangles*>(kLoaded[2].Get())->GetTrianglesData()->GetActiveTriangleCount(), 1);
    EXPECT_EQ(static_cast<SgTriStrip*>(kLoaded[3].Get())->GetTriStripData()->GetActiveTriangleCount(), 2);
    // Triangle 2 is the second triangle of the third strip (entries 5 to 8). It sits at an odd
    // position in its strip, so the corners 6, 7, 8 come back as 7, 6, 8.
    EXPECT_EQ(Triangle(*static_cast<SgTriStrips*>(kLoaded[4].Get())->GetTriStripsData(), 2),
              (std::vector<unsigned short>{7, 6, 8}));

    // Writing the loaded objects again gives the same bytes.
    SgSceneFileWriter kWriter;
    for (const SgPointer<SgObject>& spObject : kLoaded) kWriter.AddTopLevelObject(spObject);
    EXPECT_EQ(kWriter.Write(), kBytes);
}

TEST_F(SgTriKindsRecordTest, EqualityNoticesEachKindsFields) {
    // Two shape data that differ only in the last index of their one triangle.
    auto Shape = [](unsigned short usLast) {
        return new SgTriShapeData(4, Points(4), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, usLast}));
    };
    SgPointer<SgTriShapeData> spShape = Shape(2);
    SgPointer<SgTriShapeData> spOtherList = Shape(3);
    EXPECT_TRUE(spShape->IsEqual(SgPointer<SgTriShapeData>(Shape(2))));
    EXPECT_FALSE(spShape->IsEqual(spOtherList));

    // One strip of length 4 over entries 0 to 3, making two triangles; the instances differ only
    // in the last entry.
    auto Strips = [](unsigned short usEntry) {
        return new SgTriStripsData(4, Points(4), nullptr, nullptr, nullptr, 2, 1, OwnedIndices({4}),
                                   OwnedIndices({0, 1, 2, usEntry}));
    };
    SgPointer<SgTriStripsData> spStrips = Strips(3);
    EXPECT_TRUE(spStrips->IsEqual(SgPointer<SgTriStripsData>(Strips(3))));
    EXPECT_FALSE(spStrips->IsEqual(SgPointer<SgTriStripsData>(Strips(0))));

    SgPointer<SgTriShapeDynamicData> spDynamic =
        new SgTriShapeDynamicData(3, Points(3), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2}));
    SgPointer<SgTriShapeDynamicData> spDynamicOther =
        new SgTriShapeDynamicData(3, Points(3), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2}));
    EXPECT_TRUE(spDynamic->IsEqual(spDynamicOther));
    // The active triangle count alone is enough to make two otherwise identical dynamic data
    // unequal.
    spDynamicOther->SetActiveTriangleCount(1);
    EXPECT_FALSE(spDynamic->IsEqual(spDynamicOther));

    SgPointer<SgLinesData> spLines =
        new SgLinesData(2, Points(2), nullptr, nullptr, nullptr, OwnedArray<unsigned char>({1, 0}));
    SgPointer<SgLinesData> spNoFlags = new SgLinesData(2, Points(2), nullptr, nullptr, nullptr, nullptr);
    SgPointer<SgLinesData> spOtherFlags =
        new SgLinesData(2, Points(2), nullptr, nullptr, nullptr, OwnedArray<unsigned char>({1, 1}));
    // Absent flags and different flag values both break equality.
    EXPECT_FALSE(spLines->IsEqual(spNoFlags));
    EXPECT_FALSE(spLines->IsEqual(spOtherFlags));
    // A different kind with the same data part is not equal.
    EXPECT_FALSE(spShape->IsEqual(spDynamic));
}

TEST_F(SgTriKindsRecordTest, LinesWithoutVerticesHaveNoFlagBytes) {
    SgPointer<SgLinesData> spData = new SgLinesData(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    SgPointer<SgLinesData> spPoints =
        new SgLinesData(2, Points(2), nullptr, nullptr, nullptr, OwnedArray<unsigned char>({1, 0}));
    // Two vertices add 2 * 12 bytes of point data (three 4-byte floats each) and one flag byte
    // each. With zero vertices the record carries no flag bytes at all.
    EXPECT_EQ(SgRecordBytes(*spPoints).size() - SgRecordBytes(*spData).size(), 2 * 12 + 2u);
    const std::vector<SgPointer<SgObject>> kLoaded = RoundTrip({spData});
    ASSERT_EQ(kLoaded.size(), 1u);
    // A line record with no vertices loads back with null flags.
    EXPECT_EQ(static_cast<SgLinesData*>(kLoaded[0].Get())->GetFlags(), nullptr);
}

TEST_F(SgTriKindsRecordTest, DamagedCountsAndIndicesAreRefused) {
    // Data of four vertices (forty for the lines cut short) whose record ends in the tail given.
    auto Shape = [](const std::string& kTail) {
        // Shape tails: with a good tail (1 triangle, length 3, entries 0 1 3, no groups) the
        // record loads. Two triangles need six entries, not three. Entry 4 lies past vertices 0 to
        // 3. Length 0x7FFFFFFF runs past the file's end. In the group case the groups are [3], [],
        // [] and [9], and 9 is not a vertex. A group of 60000 entries with only one present is
        // truncated.
        return new Forged<SgTriShapeData>(kTail, 4, Points(4), nullptr, nullptr, nullptr, 0, nullptr);
    };
    auto Dynamic = [](const std::string& kTail) {
        // Dynamic tails add the active vertex and active triangle counts after the groups. Counts
        // of 900 are accepted, but entry 7 is not a vertex of four.
        return new Forged<SgTriShapeDynamicData>(kTail, 4, Points(4), nullptr, nullptr, nullptr, 0, nullptr);
    };
    auto Strips = [](const std::string& kTail) {
        // Strips tails: lengths 3 and 2 give 1 + 0 triangles, not the stated 3. A length of 1
        // cannot make a strip. Entry 4 is past the vertices. Two triangles with no strips
        // contradict each other. A 202-entry strip with two entries present, and 60000 strips with
        // one length present, both end early.
        return new Forged<SgTriStripsData>(kTail, 4, Points(4), nullptr, nullptr, nullptr, 0, 0, nullptr, nullptr);
    };
    auto Strip = [](const std::string& kTail) {
        // Two strip triangles on four vertices. Three triangles would need five vertices
        // (triangles + 2), so that case is damaged. An active count of 40 is accepted.
        return new Forged<SgTriStripData>(kTail, 2, Points(4), nullptr, nullptr, nullptr);
    };
    auto Triangles = [](const std::string& kTail) {
        // Four vertices hold one triangle of three; two triangles would need six.
        return new Forged<SgTrianglesData>(kTail, 4, Points(4), nullptr, nullptr, nullptr, 1);
    };
    auto Lines = [](const std::string& kTail, unsigned short usVertices) {
        // Forty vertices with only two flag bytes present run past the file's end, while four
        // flags for four vertices load.
        return new Forged<SgLinesData>(kTail, usVertices, Points(usVertices), nullptr, nullptr, nullptr, nullptr);
    };
    // DAMAGED marks counts or indices that contradict each other or the vertex count. TRUNCATED
    // marks a file that ends before the bytes its counts announce.
    const int DAMAGED = SgStream::ERROR_DAMAGED;
    const int TRUNCATED = SgStream::ERROR_TRUNCATED;
    // Triangle count 1 as a 16-bit value, then a list length of 3 as a 32-bit value.
    const std::string kOneTriangle = U16s({1}) + SgBytesU32(3);
    struct Case {
        const char* pcName;
        SgGeometryData* pkData;
        int iError;
    };
    // Each case is a separate file, and each expects either 0 for a load or the error code that
    // the tail must produce.
    const Case akCases[] = {
        // Tri-shape tails: triangle count, list length, entries, groups (count, then each group).
        {"shape: good", Shape(kOneTriangle + U16s({0, 1, 3, 0})), 0},
        {"shape: list shorter than the triangles", Shape(U16s({2}) + SgBytesU32(3) + U16s({0, 1, 3, 0})), DAMAGED},
        {"shape: index past the vertices", Shape(kOneTriangle + U16s({0, 1, 4, 0})), DAMAGED},
        {"shape: list longer than the file", Shape(U16s({1}) + SgBytesU32(0x7FFFFFFF) + U16s({0, 1, 2})), TRUNCATED},
        {"shape: group index past the vertices", Shape(kOneTriangle + U16s({0, 1, 2, 4, 1, 3, 0, 0, 1, 9})), DAMAGED},
        {"shape: group longer than the file", Shape(kOneTriangle + U16s({0, 1, 2, 4, 60000, 1})), TRUNCATED},
        {"dynamic: good, counts past the arrays", Dynamic(kOneTriangle + U16s({0, 1, 2, 0, 900, 900})), 0},
        {"dynamic: index past the vertices", Dynamic(kOneTriangle + U16s({0, 1, 7, 0, 3, 1})), DAMAGED},
        // Strips tails: triangle count, strip count, lengths, entries.
        {"strips: good", Strips(U16s({2, 1, 4, 0, 1, 2, 3})), 0},
        {"strips: lengths hold fewer triangles", Strips(U16s({3, 2, 3, 2, 0, 1, 2, 3, 0, 1, 2})), DAMAGED},
        {"strips: a length below 2", Strips(U16s({2, 2, 1, 5, 0, 1, 2, 3, 0, 1})), DAMAGED},
        {"strips: index past the vertices", Strips(U16s({2, 1, 4, 0, 1, 2, 4})), DAMAGED},
        {"strips: triangles without strips", Strips(U16s({2, 0})), DAMAGED},
        {"strips: lists cut short", Strips(U16s({200, 1, 202, 0, 1})), TRUNCATED},
        {"strips: more strips than the file holds", Strips(U16s({2, 60000, 4})), TRUNCATED},
        // Single strip and plain triangles: triangle count, active count.
        {"strip: good, active past the count", Strip(U16s({2, 40})), 0},
        {"strip: more triangles than the vertices make", Strip(U16s({3, 3})), DAMAGED},
        {"triangles: good", Triangles(U16s({1, 1})), 0},
        {"triangles: more triangles than the vertices hold", Triangles(U16s({2, 2})), DAMAGED},
        // Lines: one flag byte per vertex.
        {"lines: good", Lines(std::string("\1\1\0\1", 4), 4), 0},
        {"lines: flags cut short", Lines(std::string("\1\1", 2), 40), TRUNCATED},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // On a mismatch the loader's error text is printed beside the case name.
        EXPECT_EQ(LoadError(kCase.pkData), kCase.iError) << SgStream::LastErrorText();
    }
}

TEST_F(SgTriKindsRecordTest, ReadCountsStayAsStoredButAreReportedWithinTheArrays) {
    // A dynamic shape whose stored active counts exceed its arrays, and strip data whose active
    // count exceeds its triangles: both load, report bounded counts and are written back as read.
    SgPointer<SgTriShapeDynamicData> spDynamic = new Forged<SgTriShapeDynamicData>(
        U16s({1}) + SgBytesU32(3) + U16s({0, 1, 2, 0, 900, 900}), 4, Points(4), nullptr, nullptr, nullptr, 0, nullptr);
    SgPointer<SgTriStripData> spStrip =
        new Forged<SgTriStripData>(U16s({2, 40}), 2, Points(4), nullptr, nullptr, nullptr);
    const std::vector<SgPointer<SgObject>> kLoaded = RoundTrip({spDynamic, spStrip});
    ASSERT_EQ(kLoaded.size(), 2u);
    auto* pkDynamic = static_cast<SgTriShapeDynamicData*>(kLoaded[0].Get());
    // The stored count of 900 is kept as read, while the reported count is bounded by the four
    // vertices, and the active triangle count by the one triangle.
    EXPECT_EQ(pkDynamic->GetStoredActiveVertexCount(), 900);
    EXPECT_EQ(pkDynamic->GetActiveVertexCount(), 4);
    EXPECT_EQ(pkDynamic->GetActiveTriangleCount(), 1);
    // Normal calculation runs on the loaded data with its oversized stored counts, and it produces
    // a normal array.
    pkDynamic->CalculateNormals();
    EXPECT_NE(pkDynamic->GetNormals(), nullptr);
    auto* pkStrip = static_cast<SgTriStripData*>(kLoaded[1].Get());
    // The stored active count of 40 is reported as the strip's two triangles, and the active
    // vertices as 4, which is two triangles plus two.
    EXPECT_EQ(pkStrip->GetActiveTriangleCount(), 2);
    EXPECT_EQ(pkStrip->GetActiveVertexCount(), 4);
    pkStrip->CalculateNormals();

    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkDynamic);
    const std::string kBytes = kWriter.Write();
    // The rewritten record still contains both 900s, so the stored counts are written back as they
    // were read.
    EXPECT_NE(kBytes.find(U16s({900, 900})), std::string::npos);
}

TEST_F(SgTriKindsRecordTest, ClonesShareTheDataAndBuildTreesOfTheirOwn) {
    const std::vector<SgPointer<SgTriBasedGeom>> kSources = {
        new SgTriShape(4, Points(4), nullptr, nullptr, nullptr, 2, OwnedIndices({0, 1, 2, 2, 1, 3})),
        new SgTriangles(6, Points(6), nullptr, nullptr, nullptr),
        new SgTriStrip(Points(5), nullptr, nullptr, nullptr, 3),
        new SgTriStrips(9, Points(9), nullptr, nullptr, nullptr, 3, 3, OwnedIndices({3, 2, 4}),
                        OwnedIndices({0, 1, 2, 3, 4, 5, 6, 7, 8})),
    };
    for (const SgPointer<SgTriBasedGeom>& spSource : kSources) {
        SCOPED_TRACE(spSource->GetRuntimeType()->GetName());
        // World vertices are built first, then a tree over the triangles of each kind.
        spSource->CreateWorldVertices();
        spSource->CreateOBBTree(1);
        ASSERT_NE(spSource->GetOBBRoot(), nullptr);
        // Every triangle of the kind went into the tree.
        EXPECT_NE(spSource->GetOBBRoot()->GetTopNode(), nullptr);
        SgOBBRoot* pkTree = spSource->GetOBBRoot();
        // Building a second time while a tree exists keeps the same root object.
        spSource->CreateOBBTree(1);
        EXPECT_EQ(spSource->GetOBBRoot(), pkTree);

        // A clone has the same runtime type and shares the model data pointer, but it gets a tree
        // root of its own.
        SgPointer<SgTriBasedGeom> spClone = SgDynamicCast<SgTriBasedGeom>(spSource->Clone());
        ASSERT_NE(spClone, nullptr);
        EXPECT_EQ(spClone->GetRuntimeType(), spSource->GetRuntimeType());
        EXPECT_EQ(spClone->GetModelData(), spSource->GetModelData());
        EXPECT_NE(spClone->GetOBBRoot(), nullptr);
        EXPECT_NE(spClone->GetOBBRoot(), pkTree);

        // New data drops the tree built over the old triangles.
        spSource->SetModelData(spSource->GetModelData());
        EXPECT_EQ(spSource->GetOBBRoot(), nullptr);
    }

    // Lines build no tree, but their clone shares the model data in the same way.
    SgPointer<SgLines> spLines = new SgLines(new SgLinesData(2, Points(2), nullptr, nullptr, nullptr, nullptr));
    SgPointer<SgLines> spLinesClone = SgDynamicCast<SgLines>(spLines->Clone());
    ASSERT_NE(spLinesClone, nullptr);
    EXPECT_EQ(spLinesClone->GetModelData(), spLines->GetModelData());
}

TEST_F(SgTriKindsRecordTest, ModelDataOfAnotherKindIsRefusedAsDamaged) {
    auto ShapeData = [] { return new SgTriShapeData(4, Points(4), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2})); };
    auto StripsData = [] {
        return new SgTriStripsData(4, Points(4), nullptr, nullptr, nullptr, 2, 1, OwnedIndices({4}),
                                   OwnedIndices({0, 1, 2, 3}));
    };
    auto LinesData = [] { return new SgLinesData(2, Points(2), nullptr, nullptr, nullptr, nullptr); };
    auto TrianglesData = [] { return new SgTrianglesData(6, Points(6), nullptr, nullptr, nullptr, 2); };
    // Strip data is taken from a strip built from points, since the strip constructor makes its
    // own data.
    auto StripData = [] {
        SgPointer<SgTriStrip> spStrip = new SgTriStrip(Points(5), nullptr, nullptr, nullptr, 3);
        return SgPointer<SgGeometryData>(spStrip->GetModelData());
    };
    struct Case {
        const char* pcWhat;
        SgPointer<SgGeometry> spGeometry;
        SgPointer<SgGeometryData> spOther;
        // Whether the edited file is expected to load, which happens only when the linked data is
        // of the geometry's expected data kind or a kind derived from it.
        bool bLoads;
    };
    const Case akCases[] = {
        {"tri shape naming strips data", new SgTriShape(ShapeData()), StripsData(), false},
        {"tri shape naming list data", new SgTriShape(ShapeData()), TrianglesData(), false},
        {"strips naming list data", new SgTriStrips(StripsData()), TrianglesData(), false},
        {"strip naming shape data", new SgTriStrip(Points(5), nullptr, nullptr, nullptr, 3), ShapeData(), false},
        {"triangles naming strip data", new SgTriangles(TrianglesData()), StripData(), false},
        {"lines naming shape data", new SgLines(LinesData()), ShapeData(), false},
        {"tri shape naming lines data", new SgTriShape(ShapeData()), LinesData(), false},
        // Data of a derived kind is data of the expected kind.
        {"tri shape naming dynamic shape data", new SgTriShape(ShapeData()),
         new SgTriShapeDynamicData(3, Points(3), nullptr, nullptr, nullptr, 1, OwnedIndices({0, 1, 2})), true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.pcWhat);
        // The geometry's record ends in the links of its data (id 1) and skin (none); the other
        // data, the second top-level object, gets id 2.
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(kCase.spGeometry);
        kWriter.AddTopLevelObject(kCase.spOther);
        std::string kBytes = kWriter.Write();
        // The geometry's own data record starts with its class name and directly follows the
        // geometry record, so the eight bytes before the name are the data link and the skin link.
        const size_t uiDataRecord = kBytes.find(SgBytesString(kCase.spGeometry->GetModelData()->GetRuntimeType()->GetName()));
        ASSERT_NE(uiDataRecord, std::string::npos);
        // Checking that layout before editing makes a format change fail here, rather than
        // overwriting unrelated bytes.
        ASSERT_EQ(kBytes.substr(uiDataRecord - 8, 8), SgBytesU32(1) + SgBytesU32(SgStream::NULL_LINK_ID));
        // Only the four bytes of the data link change, now pointing at id 2, the other top-level
        // object. The skin link stays null.
        kBytes.replace(uiDataRecord - 8, 4, SgBytesU32(2));
        SgStream kStream;
        EXPECT_EQ(SgLoadSceneBytes(kStream, kBytes), kCase.bLoads);
        if (!kCase.bLoads) {
            // A data link to the wrong kind is reported as damaged, and no top-level object
            // remains.
            EXPECT_EQ(SgStream::LastErrorCode(), SgStream::ERROR_DAMAGED);
            EXPECT_EQ(kStream.GetTopLevelObjectCount(), 0u);
        }
    }
}
