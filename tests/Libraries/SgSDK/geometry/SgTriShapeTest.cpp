// Indexed triangle lists and plain triangle lists: triangle access, active counts, welding and
// the removal of degenerate triangles.
#include <gtest/gtest.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/geometry/SgSkinData.h"
#include "Libraries/SgSDK/geometry/SgSkinInstance.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/geometry/SgTrianglesData.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

namespace {

// Every test ends with SgGeometryState::ResetForTests, so what that shared state gathers in one
// test is reset before the next one starts.
class SgTriShapeTest : public ::testing::Test {
protected:
    void TearDown() override { SgGeometryState::ResetForTests(); }
};

using Indices = std::vector<unsigned short>;

}  // namespace

// Thirty thousand triangles need 90000 indices, more than an unsigned short can count, while each
// index stays below the seven vertices.
TEST_F(SgTriShapeTest, LongListsAreIndexedBeyondSixteenBits) {
    const unsigned int uiTriangles = 30000;
    std::vector<unsigned short> kList(3 * uiTriangles);
    // Entry e is e % 7, so the last triangle, entries 89997 to 89999, is 5, 6, 0.
    for (unsigned int e = 0; e < kList.size(); ++e) kList[e] = static_cast<unsigned short>(e % 7);
    SgPointer<SgTriShapeData> spData = new SgTriShapeData(7, OwnedArray(std::vector<SgPoint3>(7)), nullptr, nullptr,
                                                          nullptr, uiTriangles, OwnedArray(kList));
    EXPECT_EQ(spData->GetTriListLength(), 90000u);
    EXPECT_EQ(Triangle(*spData, 29999), (Indices{kList[89997], kList[89998], kList[89999]}));
    // Triangle 30000 is one past the count, and the expected result is three zeros.
    EXPECT_EQ(Triangle(*spData, 30000), (Indices{0, 0, 0}));

    unsigned short usPrimitives = 0;
    // The lengths pointer starts non-null so the check below can show that GetIndexData writes
    // nullptr for a list, which has no strip lengths.
    const unsigned short* pusLengths = &usPrimitives;
    const unsigned short* pusIndices = nullptr;
    unsigned short usIndices = 0;
    spData->GetIndexData(usPrimitives, pusLengths, pusIndices, usIndices);
    // The primitive count is the triangle count, 30000, which still fits in 16 bits.
    EXPECT_EQ(usPrimitives, 30000);
    EXPECT_EQ(pusLengths, nullptr);
    EXPECT_EQ(pusIndices, spData->GetTriList());
    // The 16-bit length wraps; the whole count comes separately.
    EXPECT_EQ(usIndices, static_cast<unsigned short>(90000));
    // GetIndexCount gives the full 90000, where the 16-bit value above holds 90000 − 65536 =
    // 24464.
    EXPECT_EQ(spData->GetIndexCount(), 90000u);
}

TEST_F(SgTriShapeTest, ActiveCountsOfEachListKind) {
    // Plain triangles: the active vertices are whole triangles, and the count is clamped.
    SgPointer<SgTrianglesData> spTriangles =
        new SgTrianglesData(12, OwnedArray(std::vector<SgPoint3>(12)), nullptr, nullptr, nullptr, 4);
    // Twelve vertices with no index list give four triangles, vertices 3t to 3t + 2 for triangle
    // t.
    EXPECT_EQ(spTriangles->GetActiveTriangleCount(), 4);
    // Ten active vertices cover only 10 / 3 = 3 whole triangles, so the reported vertex count
    // drops to 3 × 3 = 9.
    spTriangles->SetActiveVertexCount(10);
    EXPECT_EQ(spTriangles->GetActiveTriangleCount(), 3);
    EXPECT_EQ(spTriangles->GetActiveVertexCount(), 9);
    // Nine are asked for but four exist, so the count is clamped to 4.
    spTriangles->SetActiveTriangleCount(9);
    EXPECT_EQ(spTriangles->GetActiveTriangleCount(), 4);
    // Triangle 2 is vertices 3 × 2 to 3 × 2 + 2.
    EXPECT_EQ(Triangle(*spTriangles, 2), (Indices{6, 7, 8}));

    // Plain tri-shape data ignores the setters.
    SgPointer<SgTriShapeData> spShape = new SgTriShapeData(3, OwnedArray(std::vector<SgPoint3>(3)), nullptr, nullptr,
                                                           nullptr, 1, OwnedIndices({0, 1, 2}));
    // Both zeros are ignored, so the single triangle and its three vertices stay active.
    spShape->SetActiveTriangleCount(0);
    spShape->SetActiveVertexCount(0);
    EXPECT_EQ(spShape->GetActiveTriangleCount(), 1);
    EXPECT_EQ(spShape->GetActiveVertexCount(), 3);

    // Dynamic data starts with nothing active and keeps what it is told, but never reports more
    // than the arrays hold.
    SgPointer<SgTriShapeDynamicData> spDynamic = new SgTriShapeDynamicData(
        4, OwnedArray(std::vector<SgPoint3>(4)), nullptr, nullptr, nullptr, 2, OwnedIndices({0, 1, 2, 0, 2, 3}));
    // Unlike the plain data, dynamic data reports zero active until it is told otherwise.
    EXPECT_EQ(spDynamic->GetActiveVertexCount(), 0);
    EXPECT_EQ(spDynamic->GetActiveTriangleCount(), 0);
    spDynamic->SetActiveVertexCount(3);
    spDynamic->SetActiveTriangleCount(1);
    EXPECT_EQ(spDynamic->GetActiveVertexCount(), 3);
    EXPECT_EQ(spDynamic->GetActiveTriangleCount(), 1);
    unsigned short usPrimitives = 0;
    const unsigned short* pusLengths = nullptr;
    const unsigned short* pusIndices = nullptr;
    unsigned short usIndices = 0;
    // Index data follows the active counts: one triangle gives one primitive and three indices,
    // not the two and six stored.
    spDynamic->GetIndexData(usPrimitives, pusLengths, pusIndices, usIndices);
    EXPECT_EQ(usPrimitives, 1);
    EXPECT_EQ(usIndices, 3);
    EXPECT_EQ(spDynamic->GetIndexCount(), 3u);

    // Counts beyond the arrays are stored as given, as the stored getters show, but the reported
    // counts are clamped to the 4 vertices and 2 triangles held, and the index data follows the
    // clamped values.
    spDynamic->SetActiveVertexCount(500);
    spDynamic->SetActiveTriangleCount(70);
    EXPECT_EQ(spDynamic->GetStoredActiveVertexCount(), 500);
    EXPECT_EQ(spDynamic->GetStoredActiveTriangleCount(), 70);
    EXPECT_EQ(spDynamic->GetActiveVertexCount(), 4);
    EXPECT_EQ(spDynamic->GetActiveTriangleCount(), 2);
    spDynamic->GetIndexData(usPrimitives, pusLengths, pusIndices, usIndices);
    EXPECT_EQ(usPrimitives, 2);
    EXPECT_EQ(usIndices, 6);
    EXPECT_EQ(spDynamic->GetIndexCount(), 6u);
}

namespace {

// Four corners of a quad, each a pair of copies; texture coordinates in two sets.
struct WeldCase {
    // Label passed to SCOPED_TRACE so that a failure names its case.
    const char* pcName;
    // When false, no colour array is passed, so positions and the two texture sets are the only
    // compared channels.
    bool bWithColors;
    // Copy 5 of corner 1 differs from corner 1 in one colour component.
    bool bColorDiffers;
};

}  // namespace

TEST_F(SgTriShapeTest, WeldingMergesVerticesEqualInEveryComparedChannel) {
    const WeldCase akCases[] = {
        {"positions only", false, false},
        {"equal colours", true, false},
        {"one colour component differs", true, true},
    };
    for (const WeldCase& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        // Vertex 6 is a copy nobody uses; 7 is unique and unused.
        const SgPoint3 P0(0, 0, 0), P1(1, 0, 0), P2(1, 1, 0), P3(0, 1, 0);
        // Vertices 4 to 6 repeat the positions of 0 to 2; vertex 7 sits apart at (9, 9, 9).
        SgPoint3* pkVertex = OwnedArray({P0, P1, P2, P3, P0, P1, P2, SgPoint3(9, 9, 9)});
        // Normals differ between copies and are not compared.
        SgPoint3* pkNormal = OwnedArray({SgPoint3(0, 0, 1), SgPoint3(0, 0, 1), SgPoint3(0, 0, 1), SgPoint3(0, 0, 1),
                                         SgPoint3(1, 0, 0), SgPoint3(1, 0, 0), SgPoint3(1, 0, 0), SgPoint3(1, 0, 0)});
        const SgColorA kRed(1, 0, 0, 1);
        const SgColorA kAlmostRed(1, 0, 0, 0.5f);
        // The differing colour changes only alpha, 1 to 0.5, which is enough to keep copy 5 apart
        // from corner 1.
        SgColorA* pkColor =
            kCase.bWithColors
                ? OwnedArray({kRed, kRed, kRed, kRed, kRed, kCase.bColorDiffers ? kAlmostRed : kRed, kRed, kRed})
                : nullptr;
        const SgPoint2 T0(0, 0), T1(1, 0), T2(1, 1), T3(0, 1);
        // The first texture set gives each copy its original's coordinates, so this set does not
        // keep copies apart.
        SgPoint2* pkTexture = OwnedArray({T0, T1, T2, T3, T0, T1, T2, T3});
        // Triangles (3, 0, 1) and (4, 5, 2): copies 4 and 5 stand in for 0 and 1.
        SgPointer<SgTriShape> spShape =
            new SgTriShape(8, pkVertex, pkNormal, pkColor, pkTexture, 2, OwnedIndices({3, 0, 1, 4, 5, 2}));
        SgTriShapeData* pkData = spShape->GetTriShapeData();
        // In the second set vertex v gets (v, 0); copies 4 and 5 then take the values of 0 and 1
        // so they still match, while copy 6 keeps (6, 0), unlike vertex 2, but no triangle uses
        // it.
        SgPoint2 akSecondSet[8];
        for (int v = 0; v < 8; ++v) akSecondSet[v] = SgPoint2(static_cast<float>(v), 0.0f);
        akSecondSet[4] = akSecondSet[0];
        akSecondSet[5] = akSecondSet[1];
        ASSERT_TRUE(pkData->AppendTextureSet(akSecondSet));

        unsigned short* pusNewToOld = nullptr;
        // Passing an address asks for the new-to-old table, which the test frees at the end.
        ASSERT_TRUE(spShape->WeldVertices(&pusNewToOld));
        ASSERT_NE(pusNewToOld, nullptr);

        // The survivors are old 3, 0, 1 and 2, plus copy 5 when its colour keeps it apart; the
        // unused 6 and 7 are dropped.
        const unsigned short usExpected = kCase.bColorDiffers ? 5 : 4;
        ASSERT_EQ(pkData->GetVertexCount(), usExpected);
        // New numbers follow first use in the list: 3, 0, 1, then 2 (and the differing copy 5).
        const Indices kList = Copy(pkData->GetTriList(), pkData->GetTriListLength());
        if (kCase.bColorDiffers) {
            // Trace: 3 becomes 0, 0 becomes 1, 1 becomes 2, 4 joins 1, 5 stays separate as 3, and
            // 2 becomes 4. Entry 1 is compared with itself because either copy of corner 0 may be
            // the one recorded; the colour check shows that new 3 is copy 5.
            EXPECT_EQ(kList, (Indices{0, 1, 2, 1, 3, 4}));
            EXPECT_EQ(Copy(pusNewToOld, 5), (Indices{3, pusNewToOld[1], 1, pusNewToOld[3], 2}));
            EXPECT_EQ(pkData->GetColors()[3], kAlmostRed);
        } else {
            // Here 4 and 5 join new 1 and 2, and old 2 becomes new 3.
            EXPECT_EQ(kList, (Indices{0, 1, 2, 1, 2, 3}));
            EXPECT_EQ(pusNewToOld[0], 3);
            EXPECT_EQ(pusNewToOld[3], 2);
        }
        // Each new vertex carries its old vertex's channels, both texture sets included.
        EXPECT_EQ(pkData->GetTextureSets(), 2);
        // Normals come from whichever old vertex the table names, so a vertex taken from copy 4 or
        // 5 keeps (1, 0, 0).
        for (unsigned short v = 0; v < usExpected; ++v) {
            const unsigned short usOld = pusNewToOld[v];
            const SgPoint3 akOldPositions[] = {P0, P1, P2, P3, P0, P1, P2};
            EXPECT_EQ(pkData->GetVertices()[v], akOldPositions[usOld]);
            EXPECT_EQ(pkData->GetTextureSet(1)[v], akSecondSet[usOld]);
            EXPECT_EQ(pkData->GetNormals()[v], (usOld >= 4 ? SgPoint3(1, 0, 0) : SgPoint3(0, 0, 1)));
        }
        // New vertex 0 came from old 3, so its first-set coordinate is T3.
        EXPECT_EQ(pkData->GetTextureSet(0)[0], T3);
        // The bound is expected to be centred on the unit square left after the weld.
        EXPECT_EQ(pkData->GetBound().m_kCenter, SgPoint3(0.5f, 0.5f, 0.0f));
        // The caller frees the returned table.
        VeskMem::FreeObject(pusNewToOld);
    }
}

// Index 3 names a vertex that does not exist among the three, so the weld fails.
TEST_F(SgTriShapeTest, WeldingRefusesListsNamingMissingVertices) {
    SgPointer<SgTriShape> spShape =
        new SgTriShape(3, OwnedArray({SgPoint3(0, 0, 0), SgPoint3(0, 0, 0), SgPoint3(1, 0, 0)}), nullptr, nullptr,
                       nullptr, 1, OwnedIndices({0, 1, 3}));
    // Any non-null value will do here, so that the check below can see the failed weld write
    // nullptr.
    unsigned short* pusNewToOld = reinterpret_cast<unsigned short*>(&spShape);
    EXPECT_FALSE(spShape->WeldVertices(&pusNewToOld));
    EXPECT_EQ(pusNewToOld, nullptr);
    // A failed weld leaves the vertices and the list as they were.
    EXPECT_EQ(spShape->GetModelData()->GetVertexCount(), 3);
    EXPECT_EQ(Copy(spShape->GetTriShapeData()->GetTriList(), 3), (Indices{0, 1, 3}));

    // Without an out table, a good list welds in place.
    spShape->GetTriShapeData()->GetTriList()[2] = 2;
    // With index 2 fixed, vertices 0 and 1 share a position and merge, so the list becomes 0, 0, 1
    // over two vertices; nullptr asks for no table.
    EXPECT_TRUE(spShape->WeldVertices(nullptr));
    EXPECT_EQ(spShape->GetModelData()->GetVertexCount(), 2);
    EXPECT_EQ(Copy(spShape->GetTriShapeData()->GetTriList(), 3), (Indices{0, 0, 1}));
}

TEST_F(SgTriShapeTest, WeldingASkinnedShapeRenumbersItsWeights) {
    // Vertex 3 copies vertex 0; vertex 4 is used by no triangle.
    const SgPoint3 P0(0, 0, 0);
    SgPointer<SgTriShape> spShape =
        new SgTriShape(5, OwnedArray({P0, SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), P0, SgPoint3(5, 5, 5)}), nullptr,
                       nullptr, nullptr, 1, OwnedIndices({2, 1, 3}));
    SgPointer<SgNode> spRoot = new SgNode;
    SgPointer<SgNode> spBone0 = new SgNode;
    SgPointer<SgNode> spBone1 = new SgNode;
    SgAVObject* apkBones[2] = {spBone0, spBone1};
    SgSkinData* pkSkinData = new SgSkinData(SgTransform(), 2);
    // Bone 0 weighs old 0, 3 and 4; bone 1 weighs old 1 and 2.
    const SgSkinWeight akFirst[3] = {{0, 0.5f}, {3, 0.25f}, {4, 1.0f}};
    const SgSkinWeight akSecond[2] = {{1, 1.0f}, {2, 0.75f}};
    ASSERT_TRUE(pkSkinData->SetBoneWeights(0, akFirst, 3));
    ASSERT_TRUE(pkSkinData->SetBoneWeights(1, akSecond, 2));
    spShape->SetSkinInstance(new SgSkinInstance(pkSkinData, spRoot, apkBones));

    ASSERT_TRUE(spShape->WeldVertices(nullptr));
    // First use in the list 2, 1, 3 numbers old 2 as 0, old 1 as 1 and old 3 as 2; old 0 merges
    // into new 2.
    EXPECT_EQ(Copy(spShape->GetTriShapeData()->GetTriList(), 3), (Indices{0, 1, 2}));
    const SgSkinBoneData* pkBones = pkSkinData->GetBones();
    // One copy of the welded pair keeps its weight under the new number; the unused vertex's
    // weight is gone.
    ASSERT_EQ(pkBones[0].m_usVerts, 1);
    // Old 0 and old 3 both became new 2, so either weight, 0.5 or 0.25, may be the one kept.
    EXPECT_EQ(pkBones[0].m_pkWeights[0].m_usVert, 2);
    EXPECT_TRUE(pkBones[0].m_pkWeights[0].m_fWeight == 0.5f || pkBones[0].m_pkWeights[0].m_fWeight == 0.25f);
    // The others keep their order with their new numbers.
    ASSERT_EQ(pkBones[1].m_usVerts, 2);
    // Old 1 becomes new 1 and old 2 becomes new 0, still in their original order.
    EXPECT_EQ(pkBones[1].m_pkWeights[0].m_usVert, 1);
    EXPECT_EQ(pkBones[1].m_pkWeights[1].m_usVert, 0);
    EXPECT_EQ(pkBones[1].m_pkWeights[1].m_fWeight, 0.75f);
}

TEST_F(SgTriShapeTest, DegenerateTrianglesAreRemovedInOrder) {
    // The float just at the survival limit: the squared sine at A of (A, B, C) is exactly 1e-7.
    const float fThin = 0x1.4b96cp-12f;
    // The next float toward zero, so its triangle falls just under the limit.
    const float fThinner = std::nextafter(fThin, 0.0f);
    SgPoint3* pkVertex = OwnedArray({
        SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0),  // 0-2 a good triangle
        SgPoint3(1e-4f, 0, 0),                                    // 3: |B - A|^2 = 1e-8 from 0
        SgPoint3(1, fThin, 0), SgPoint3(1, fThinner, 0),          // 4, 5: thin triangles over 0-1
        SgPoint3(0, 0, 0),                                        // 6: same place as 0
    });
    struct Case {
        const char* pcName;
        unsigned short a, b, c;
        bool bKept;
    };
    // The cases cover each way a triangle is dropped and both sides of the squared-sine limit:
    // exactly equal is kept, just below is dropped.
    const Case akCases[] = {
        {"good", 0, 1, 2, true},
        {"repeated index", 0, 0, 1, false},
        {"edge ratio below 1e-7", 0, 3, 2, false},
        {"squared sine exactly 1e-7", 0, 1, 4, true},
        {"squared sine just below", 0, 1, 5, false},
        {"zero-length edge between distinct indices", 0, 6, 1, false},
        {"good, later", 2, 1, 0, true},
    };
    // The list and the expected survivors are built from the same cases, so the survivors must
    // keep the order given.
    std::vector<unsigned short> kList;
    Indices kExpected;
    for (const Case& kCase : akCases) {
        kList.insert(kList.end(), {kCase.a, kCase.b, kCase.c});
        if (kCase.bKept) kExpected.insert(kExpected.end(), {kCase.a, kCase.b, kCase.c});
    }
    SgPointer<SgTriShape> spShape =
        new SgTriShape(7, pkVertex, nullptr, nullptr, nullptr, std::size(akCases), OwnedArray(kList));
    // The call returns false here even though four triangles go; the test below shows it returns
    // true once none are left.
    EXPECT_FALSE(spShape->RemoveDegenerateTriangles());
    SgTriShapeData* pkData = spShape->GetTriShapeData();
    EXPECT_EQ(pkData->GetTriangleCount(), 3);
    EXPECT_EQ(pkData->GetTriListLength(), 9u);
    EXPECT_EQ(Copy(pkData->GetTriList(), 9), kExpected);
    // Removal leaves the vertex arrays alone, so all seven vertices remain, used or not.
    EXPECT_EQ(pkData->GetVertexCount(), 7);

    // A second pass finds nothing to remove and changes nothing.
    const unsigned short* pusBefore = pkData->GetTriList();
    EXPECT_FALSE(spShape->RemoveDegenerateTriangles());
    // Pointer equality shows that a pass which removes nothing keeps the same list.
    EXPECT_EQ(pkData->GetTriList(), pusBefore);
}

// Triangle 0, 1, 2 is three collinear points and 0, 0, 1 repeats an index, so both go.
TEST_F(SgTriShapeTest, RemovingEveryTriangleEmptiesTheList) {
    SgPointer<SgTriShape> spShape =
        new SgTriShape(3, OwnedArray({SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(2, 0, 0)}), nullptr, nullptr,
                       nullptr, 2, OwnedIndices({0, 1, 2, 0, 0, 1}));
    EXPECT_TRUE(spShape->RemoveDegenerateTriangles());
    EXPECT_EQ(spShape->GetTriShapeData()->GetTriangleCount(), 0);
    EXPECT_EQ(spShape->GetTriShapeData()->GetTriListLength(), 0u);
    // An empty list is held as a null pointer, not as a zero-length array.
    EXPECT_EQ(spShape->GetTriShapeData()->GetTriList(), nullptr);
    // A shape with no triangle left reports so again.
    EXPECT_TRUE(spShape->RemoveDegenerateTriangles());
}

// Three coloured, textured vertices with no triangles; two more texture sets are appended, so the
// remap must carry three.
TEST_F(SgTriShapeTest, RemapKeepsTheMappedVerticesAndEveryTextureSet) {
    SgPointer<SgTriShape> spShape =
        new SgTriShape(3, OwnedArray({SgPoint3(1, 0, 0), SgPoint3(2, 0, 0), SgPoint3(3, 0, 0)}), nullptr,
                       OwnedArray({SgColorA(1, 0, 0, 1), SgColorA(0, 1, 0, 1), SgColorA(0, 0, 1, 1)}),
                       OwnedArray({SgPoint2(0.1f, 0), SgPoint2(0.2f, 0), SgPoint2(0.3f, 0)}), 0, nullptr);
    SgGeometryData* pkData = spShape->GetModelData();
    const SgPoint2 akSecond[3] = {{5, 1}, {5, 2}, {5, 3}};
    const SgPoint2 akThird[3] = {{7, 1}, {7, 2}, {7, 3}};
    ASSERT_TRUE(pkData->AppendTextureSet(akSecond));
    ASSERT_TRUE(pkData->AppendTextureSet(akThird));
    // Clearing the flags first lets the check below show that the remap set CHANGED_VERTICES.
    pkData->ClearChangedFlags();

    // Vertex 1 is dropped, 2 becomes 0, 0 becomes 1; an entry past the new count is ignored.
    const int aiOldToNew[3] = {1, -1, 0};
    // Trace: old 0 goes to new 1, old 1 is dropped and old 2 goes to new 0, so the vertices become
    // (3, 0, 0), (1, 0, 0).
    ASSERT_TRUE(spShape->RemapVertexArrays(2, aiOldToNew));
    EXPECT_EQ(pkData->GetVertexCount(), 2);
    EXPECT_EQ(Copy(pkData->GetVertices(), 2), (std::vector<SgPoint3>{SgPoint3(3, 0, 0), SgPoint3(1, 0, 0)}));
    // The normals were absent and stay absent.
    EXPECT_EQ(pkData->GetNormals(), nullptr);
    EXPECT_EQ(pkData->GetColors()[0], SgColorA(0, 0, 1, 1));
    EXPECT_EQ(pkData->GetTextureSets(), 3);
    // Each set is reordered the same way: set 0 at new 1 is old 0's (0.1, 0), and set 1 at new 0
    // is old 2's (5, 3).
    EXPECT_EQ(pkData->GetTextureSet(0)[1], SgPoint2(0.1f, 0));
    EXPECT_EQ(pkData->GetTextureSet(1)[0], SgPoint2(5, 3));
    EXPECT_EQ(pkData->GetTextureSet(2)[1], SgPoint2(7, 1));
    EXPECT_NE(pkData->GetChangedFlags() & SgGeometryData::CHANGED_VERTICES, 0);

    // With count 1, target 5 lies past it and is ignored, while old 1, now (1, 0, 0), goes to 0.
    const int aiTooFar[2] = {5, 0};
    ASSERT_TRUE(spShape->RemapVertexArrays(1, aiTooFar));
    EXPECT_EQ(pkData->GetVertices()[0], SgPoint3(1, 0, 0));
}
