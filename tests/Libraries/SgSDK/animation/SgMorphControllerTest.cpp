// Vertex morphing: weighted targets blended into a geometry's vertices just before it is drawn,
// and the morph records of scene files.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgGeomMorpherController.h"
#include "Libraries/SgSDK/animation/SgMorphData.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"
#include "tests/Libraries/SgSDK/animation/SgRenderStateControllerSupport.h"
#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

// A quiet NaN, used to build a target whose vertices would spoil any sum they entered.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Points = std::vector<SgPoint3>;

// The base square B, the offset O that raises it by 2 and pushes it out along x.
const Points kBase = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// Added at weight 1 to kBase, vertex 0 (0, 0, 0) becomes (-1, 0, 2) and vertex 1 (1, 0, 0) becomes
// (2, 0, 2).
const Points kOffset = {{-1, 0, 2}, {1, 0, 2}, {1, 0, 2}, {-1, 0, 2}};

// One morph target: its vertices and its weight keys as (time, value) pairs.
struct TargetSpec {
    Points kVertices;
    FloatKeyList kKeys;  // empty: no keys
};

// Builds morph data from the specs; the caller owns the result, either through an SgPointer or by
// handing it to SetMorphData.
SgMorphData* MakeMorphData(bool bRelative, const std::vector<TargetSpec>& kTargets) {
    SgMorphData* pkData = new SgMorphData;
    pkData->SetRelative(bRelative);
    // Every target gets as many vertices as the first spec has; no specs means zero targets of
    // zero vertices.
    const unsigned int uiVertices = kTargets.empty() ? 0 : static_cast<unsigned int>(kTargets[0].kVertices.size());
    // SetTargets allocates the target arrays that the loop fills; a failure is reported, but the
    // data is still returned.
    EXPECT_TRUE(pkData->SetTargets(static_cast<unsigned int>(kTargets.size()), uiVertices));
    for (unsigned int i = 0; i < kTargets.size(); ++i) {
        for (unsigned int v = 0; v < uiVertices; ++v) pkData->GetTarget(i)->m_pkVertices[v] = kTargets[i].kVertices[v];
        if (!kTargets[i].kKeys.empty()) {
            // Keys made here are always linear; the Bezier keys of the file test are set directly
            // instead.
            pkData->ReplaceTargetKeys(i, MakeFloatKeys(kTargets[i].kKeys),
                                      static_cast<unsigned int>(kTargets[i].kKeys.size()), SG_KEY_LINEAR);
        }
    }
    return pkData;
}

// B and O, O weighted from 0 at 0 s to 1 at 1 s.
std::vector<TargetSpec> BaseAndOffset() { return {{kBase, {}}, {kOffset, {{0, 0.0f}, {1, 1.0f}}}}; }

// A square of four vertices with normals, morphed by a controller over [0, 1] s.
struct MorphRig {
    // Vertices start at (9, 9, 9) so that any blend shows, and normals start at (0, 0, 1); the
    // controller's key range is 0 to 1 s.
    explicit MorphRig(SgMorphData* pkData, unsigned short usVertices = 4) {
        std::vector<SgPoint3> kVertices(usVertices, SgPoint3(9, 9, 9));
        std::vector<SgPoint3> kNormals(usVertices, SgPoint3(0, 0, 1));
        std::vector<unsigned short> kIndices;
        // Builds a fan of triangles from vertex 0: 4 vertices give (0, 1, 2) and (0, 2, 3), and 3
        // vertices give (0, 1, 2).
        for (unsigned short k = 1; k + 1 < usVertices; ++k) {
            kIndices.insert(kIndices.end(), {0, k, static_cast<unsigned short>(k + 1)});
        }
        m_spShape = new SgTriShape(new SgTriShapeData(usVertices, OwnedArray(kVertices), OwnedArray(kNormals), nullptr,
                                                      nullptr, static_cast<unsigned short>(kIndices.size() / 3),
                                                      OwnedArray(kIndices)));
        m_spController = new SgGeomMorpherController;
        m_spController->SetMorphData(pkData);
        m_spController->SetLoKeyTime(0.0f);
        m_spController->SetHiKeyTime(1.0f);
        m_spController->SetTarget(m_spShape);
    }
    // Copies the model vertices out, so later blends do not change the copy.
    Points Vertices() const {
        const SgGeometryData* pkData = m_spShape->GetModelData();
        return Points(pkData->GetVertices(), pkData->GetVertices() + pkData->GetVertexCount());
    }
    // Update only schedules the blend; ApplyDeferredUpdate writes it into the vertices, as drawing
    // would.
    void Blend(float fTime) {
        m_spController->Update(fTime);
        m_spController->ApplyDeferredUpdate();
    }

    SgPointer<SgTriShape> m_spShape;
    SgPointer<SgGeomMorpherController> m_spController;
};

// Sizes are asserted first so that the loop never indexes past the shorter list; a failed assert
// ends only this helper, not the test.
void ExpectPoints(const Points& kActual, const Points& kExpected, const std::string& kWhat) {
    ASSERT_EQ(kActual.size(), kExpected.size()) << kWhat;
    for (size_t i = 0; i < kActual.size(); ++i) {
        EXPECT_NEAR(kActual[i].x, kExpected[i].x, 1e-5f) << kWhat << ", vertex " << i;
        EXPECT_NEAR(kActual[i].y, kExpected[i].y, 1e-5f) << kWhat << ", vertex " << i;
        EXPECT_NEAR(kActual[i].z, kExpected[i].z, 1e-5f) << kWhat << ", vertex " << i;
    }
}

// Computes kA + fWeight · kB vertex by vertex, sized by kA, so kB must be at least as long.
Points Sum(const Points& kA, float fWeight, const Points& kB) {
    Points kResult;
    for (size_t i = 0; i < kA.size(); ++i) kResult.push_back(kA[i] + fWeight * kB[i]);
    return kResult;
}

// The starting point for absolute blends, which sum the weighted targets alone.
const Points kZero(4, SgPoint3(0, 0, 0));

}  // namespace

TEST(SgGeomMorpherController, TheTargetsAreBlendedByTheirWeights) {
    const Points kNaNs(4, SgPoint3(kNaN, kNaN, kNaN));
    struct Row {
        const char* pcName;
        bool bRelative;
        std::vector<TargetSpec> kTargets;
        float fTime;
        Points kExpected;
    };
    // At 0.5 s the offset weighs 0.5, so in the relative row vertex 1 is (1, 0, 0) + 0.5 · (1, 0,
    // 2) = (1.5, 0, 1). In the absolute row the keyless base adds nothing, so vertex 1 is (0.5, 0,
    // 1). In the third row the base key runs from 1 to 0, which gives 0.75 at 0.25 s.
    const Row akRows[] = {
        {"relative at weight 0.5", true, BaseAndOffset(), 0.5f, Sum(kBase, 0.5f, kOffset)},
        {"absolute at weight 0.5: a target without keys adds nothing", false, BaseAndOffset(), 0.5f,
         Sum(kZero, 0.5f, kOffset)},
        {"absolute, both weighted", false, {{kBase, {{0, 1.0f}, {1, 0.0f}}}, {kOffset, {{0, 0.0f}, {1, 1.0f}}}}, 0.25f,
         Sum(Sum(kZero, 0.75f, kBase), 0.25f, kOffset)},
        {"relative at weight 0", true, BaseAndOffset(), 0.0f, kBase},
        // A weight of exactly 0 must not even multiply: NaN x 0 would spoil the result.
        {"a NaN target at weight 0", true, {{kBase, {}}, {kNaNs, {{0, 0.0f}, {1, 0.0f}}}, {kOffset, {{0, 1.0f}}}}, 0.5f,
         Sum(kBase, 1.0f, kOffset)},
    };
    for (const Row& kRow : akRows) {
        MorphRig kRig(MakeMorphData(kRow.bRelative, kRow.kTargets));
        SgGeometryData* pkModelData = kRig.m_spShape->GetModelData();
        // Cleared here so that the final check proves this blend set CHANGED_VERTICES.
        pkModelData->ClearChangedFlags();
        kRig.m_spController->Update(kRow.fTime);
        EXPECT_TRUE(kRig.m_spController->GetUpdatePending()) << kRow.pcName;
        // After Update alone the vertices still hold (9, 9, 9): the blend waits for
        // ApplyDeferredUpdate.
        EXPECT_EQ(kRig.Vertices(), Points(4, SgPoint3(9, 9, 9))) << kRow.pcName << ": blended before drawing";
        kRig.m_spController->ApplyDeferredUpdate();
        ExpectPoints(kRig.Vertices(), kRow.kExpected, kRow.pcName);
        // Applying the update consumes the pending flag.
        EXPECT_FALSE(kRig.m_spController->GetUpdatePending()) << kRow.pcName;
        EXPECT_NE(pkModelData->GetChangedFlags() & SgGeometryData::CHANGED_VERTICES, 0) << kRow.pcName;
    }
}

TEST(SgGeomMorpherController, ABlendIsDueOnlyWhenTheTimeMovesOrAlwaysUpdateIsSet) {
    struct Row {
        const char* pcName;
        void (*pfnPrepare)(MorphRig&);
        bool bSecondBlend;  // an update at the same time blends again
        // Defaulted, so only the rows that block the first blend need to spell it out.
        bool bFirstBlend = true;
    };
    const Row akRows[] = {
        {"the same time", [](MorphRig&) {}, false},
        {"the same time with always-update", [](MorphRig& k) { k.m_spController->SetAlwaysUpdate(true); }, true},
        // With the scaled time given from outside, only the time is compared, and it is never kept.
        {"the scaled time given from outside",
         [](MorphRig& k) {
             // With the scaled time taken from outside, each update blends again, even at an
             // unchanged time.
             k.m_spController->SetComputeScaledTime(false);
             k.m_spController->SetScaledTime(0.5f);
         },
         true},
        {"inactive", [](MorphRig& k) { k.m_spController->SetActive(false); }, false, false},
        {"inactive with always-update",
         [](MorphRig& k) {
             // Always-update overrides inactivity, so both updates blend.
             k.m_spController->SetActive(false);
             k.m_spController->SetAlwaysUpdate(true);
         },
         true, true},
        {"no key range",
         [](MorphRig& k) {
             k.m_spController->SetAlwaysUpdate(true);
             // A low key time of FLT_MAX, above the high time of 1, leaves no range, and nothing
             // blends even with always-update.
             k.m_spController->SetLoKeyTime(FLT_MAX);
         },
         false, false},
        {"no data",
         [](MorphRig& k) {
             k.m_spController->SetAlwaysUpdate(true);
             // Without morph data nothing is blended, whether or not always-update is set.
             k.m_spController->SetMorphData(nullptr);
         },
         false, false},
    };
    for (const Row& kRow : akRows) {
        MorphRig kRig(MakeMorphData(true, BaseAndOffset()));
        kRow.pfnPrepare(kRig);
        kRig.Blend(0.5f);
        // A relative blend at 0.5 moves vertex 0 from (9, 9, 9) to (-0.5, 0, 1).
        const bool bBlended = kRig.Vertices()[0] != SgPoint3(9, 9, 9);
        EXPECT_EQ(bBlended, kRow.bFirstBlend) << kRow.pcName;
        // Vertices written by hand show whether the next update blends again.
        kRig.m_spShape->GetModelData()->GetVertices()[0] = SgPoint3(7, 7, 7);
        kRig.Blend(0.5f);
        EXPECT_EQ(kRig.Vertices()[0] != SgPoint3(7, 7, 7), kRow.bSecondBlend) << kRow.pcName;
    }
}

TEST(SgGeomMorpherController, NormalsAreRecomputedOnlyWithFlagBitFour) {
    for (bool bNormals : {false, true}) {
        // A single relative target: a triangle of three vertices in the xy plane.
        MorphRig kRig(MakeMorphData(true, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}}}), 3);
        SgGeometryData* pkModelData = kRig.m_spShape->GetModelData();
        // Vertex 0's normal is set off-axis, so that only a recomputation can change it.
        pkModelData->GetNormals()[0] = SgPoint3(1, 0, 0);
        // Sets or clears the NORMALS_MASK bits according to bNormals.
        kRig.m_spController->SetFlagBit(bNormals, SgMorpherController::NORMALS_MASK);
        kRig.Blend(0.5f);
        // The triangle lies in the xy plane: its normal is along z either way round.
        const SgPoint3 kNormal = pkModelData->GetNormals()[0];
        if (bNormals) {
            // fabs is used because the winding decides whether the normal points up or down.
            EXPECT_NEAR(std::fabs(kNormal.z), 1.0f, 1e-5f);
        } else {
            EXPECT_EQ(kNormal, SgPoint3(1, 0, 0));
        }
    }
}

TEST(SgGeomMorpherController, TargetsShorterThanTheGeometryBlendOnlyTheirVertices) {
    const Points kTwo = {{1, 2, 3}, {4, 5, 6}};
    // Two absolute targets of two vertices each, with weights fixed at 1 and 2 by single keys:
    // vertex 0 is 3 · (1, 2, 3) = (3, 6, 9) and vertex 1 is 3 · (4, 5, 6) = (12, 15, 18). The two
    // vertices that no target covers end at zero, not at (9, 9, 9).
    MorphRig kRig(MakeMorphData(false, {{kTwo, {{0, 1.0f}}}, {kTwo, {{0, 2.0f}}}}), 4);
    kRig.Blend(0.5f);
    ExpectPoints(kRig.Vertices(), {{3, 6, 9}, {12, 15, 18}, {0, 0, 0}, {0, 0, 0}}, "short targets");
}

TEST(SgGeomMorpherController, TheModelBoundEnclosesEveryTargetAndClonesShareTheData) {
    // The second target, B + 3·O, reaches (4, 0, 6) at vertex 1, well away from the base square.
    MorphRig kRig(MakeMorphData(true, {{kBase, {}}, {Sum(kBase, 3.0f, kOffset), {{0, 0.0f}, {1, 1.0f}}}}));
    const SgBound& kBound = kRig.m_spShape->GetModelData()->GetBound();
    for (const Points& kTarget : {kBase, Sum(kBase, 3.0f, kOffset)}) {
        for (const SgPoint3& kPoint : kTarget) {
            // Every vertex of every target, not only the current blend, must lie inside the
            // bound's sphere, allowing 1e-4 for rounding.
            EXPECT_LE((kPoint - kBound.m_kCenter).Length(), kBound.m_fRadius + 1e-4f);
        }
    }
    // The targets span z from 0 to 6, so any enclosing sphere has a radius of at least 3.
    EXPECT_GE(kBound.m_fRadius, 3.0f);

    SgPointer<SgTriShape> spClone = SgDynamicCast<SgTriShape>(kRig.m_spShape->Clone());
    ASSERT_NE(spClone, nullptr);
    auto* pkCloneController = SgDynamicCast<SgGeomMorpherController>(spClone->GetControllers());
    ASSERT_NE(pkCloneController, nullptr);
    // The clone gets its own controller, bound to the cloned shape but sharing the same morph data
    // object.
    EXPECT_NE(pkCloneController, kRig.m_spController.Get());
    EXPECT_EQ(pkCloneController->GetTarget(), spClone.Get());
    EXPECT_EQ(pkCloneController->GetMorphData(), kRig.m_spController->GetMorphData());
    EXPECT_TRUE(pkCloneController->IsEqual(kRig.m_spController));
    pkCloneController->Update(0.5f);
    EXPECT_TRUE(pkCloneController->GetUpdatePending());
    // The pending state belongs to each controller separately: the original has none.
    EXPECT_FALSE(kRig.m_spController->GetUpdatePending());
    // A relative blend at 0.5 gives B + 0.5 · (B + 3·O), which the next line writes as B + 0.5·B +
    // 1.5·O.
    pkCloneController->ApplyDeferredUpdate();
    // The clone shares the model data as well: the blend shows in both.
    ExpectPoints(kRig.Vertices(), Sum(Sum(kBase, 0.5f, kBase), 1.5f, kOffset), "blended by the clone");

    // Only geometries are taken as targets.
    SgPointer<SgNode> spNode = new SgNode;
    // A node is refused as a target: the controller ends with no target, and the shape's
    // controller list becomes empty as well.
    kRig.m_spController->SetTarget(spNode);
    EXPECT_EQ(kRig.m_spController->GetTarget(), nullptr);
    EXPECT_EQ(kRig.m_spShape->GetControllers(), nullptr);
    EXPECT_FALSE(kRig.m_spController->IsTargetTypeValid());
}

TEST(SgMorphFile, RecordsReadBackEqual) {
    MorphRig kRig(MakeMorphData(true, BaseAndOffset()));
    // A non-default flag, to see it survive the file.
    kRig.m_spController->SetAlwaysUpdate(true);
    // Curved keys on a target of absolute data.
    TestKeys kBezier(SG_KEYS_FLOAT, SG_KEY_BEZIER);
    TestFillKeys(kBezier, {0.0f, 0.5f, 2.0f});
    SgPointer<SgMorphData> spAbsolute = MakeMorphData(false, {{kBase, {}}, {kOffset, {}}});
    // The count is read before Release, whose keys go to ReplaceTargetKeys.
    const unsigned int uiCount = kBezier.m_uiCount;
    spAbsolute->ReplaceTargetKeys(1, kBezier.Release(), uiCount, SG_KEY_BEZIER);
    SgPointer<SgGeomMorpherController> spLoose = new SgGeomMorpherController;
    // Five top-level objects: the rigged shape and its controller, absolute data with curved keys,
    // a controller with no data or target, and empty morph data.
    const std::vector<SgPointer<SgObject>> kObjects = {kRig.m_spShape.Get(), kRig.m_spController.Get(),
                                                       spAbsolute.Get(), spLoose.Get(), new SgMorphData};
    SgSceneFileWriter kWriter;
    for (const SgPointer<SgObject>& spObject : kObjects) kWriter.AddTopLevelObject(spObject);
    SgStream kStream;
    ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write(), "morph.vrf")) << SgStream::LastErrorText();
    // Objects come back in the order they were added, so index i pairs with kObjects[i].
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), kObjects.size());
    for (unsigned int i = 0; i < kObjects.size(); ++i) {
        EXPECT_TRUE(kObjects[i]->IsEqual(kStream.GetTopLevelObjectAt(i))) << i;
    }
    auto* pkLoaded = SgDynamicCast<SgGeomMorpherController>(kStream.GetTopLevelObjectAt(1));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->GetAlwaysUpdate());
    // The target link resolves to the loaded shape, which is top-level object 0.
    EXPECT_EQ(pkLoaded->GetTarget(), kStream.GetTopLevelObjectAt(0));
    pkLoaded->Update(0.5f);
    pkLoaded->ApplyDeferredUpdate();
    auto* pkShape = SgDynamicCast<SgTriShape>(kStream.GetTopLevelObjectAt(0));
    ASSERT_NE(pkShape, nullptr);
    ExpectPoints(Points(pkShape->GetModelData()->GetVertices(), pkShape->GetModelData()->GetVertices() + 4),
                 Sum(kBase, 0.5f, kOffset), "the loaded square");

    // Equality notices the flag, the keys and the vertices.
    SgPointer<SgMorphData> spReference = MakeMorphData(true, BaseAndOffset());
    std::vector<TargetSpec> kOtherKeys = BaseAndOffset();
    // The second weight key becomes 0.5 instead of 1.
    kOtherKeys[1].kKeys[1].second = 0.5f;
    std::vector<TargetSpec> kOtherVertex = BaseAndOffset();
    // Vertex 3 of the offset target moves from y 0 to y 0.5.
    kOtherVertex[1].kVertices[3].y = 0.5f;
    for (SgMorphData* pkOther :
         {MakeMorphData(false, BaseAndOffset()), MakeMorphData(true, kOtherKeys), MakeMorphData(true, kOtherVertex)}) {
        // Wrapped in an SgPointer so that each variant is released after its comparison.
        SgPointer<SgMorphData> spOther = pkOther;
        EXPECT_FALSE(spReference->IsEqual(spOther));
    }
}

TEST(SgMorphFile, RecordLayoutsAcrossVersions) {
    // A first target without keys still carries a key type of 0 before its vertices.
    SgPointer<SgMorphData> spData = MakeMorphData(true, BaseAndOffset());
    const std::string kRecord = SgRecordBytes(*spData);
    // 4 + 11 bytes for the class name string, then the target count, the vertices per target and
    // the relative byte, so the first target starts 24 bytes in.
    const size_t uiFirstTarget = 4 + std::strlen("SgMorphData") + 4 + 4 + 1;
    // Those 9 bytes hold 2 targets, 4 vertices each, and a relative byte of 1.
    EXPECT_EQ(kRecord.substr(uiFirstTarget - 9, 9), SgBytesU32(2) + SgBytesU32(4) + std::string(1, '\1'));
    // A key count of 0 and a key type of 0, followed by vertex 0's x.
    EXPECT_EQ(kRecord.substr(uiFirstTarget, 12), SgBytesU32(0) + SgBytesU32(0) + SgBytesF32(kBase[0].x));

    struct Row {
        const char* pcName;
        unsigned int uiVersion;
        bool bAlwaysUpdate;
        std::vector<float> kBaseTimes;  // of the target without keys
    };
    const Row akRows[] = {
        {"4.0.0.1: no always-update byte", SgMakeVersion(4, 0, 0, 1), false, {0, 1, 3}},
        {"4.0.0.2", SgMorpherController::ALWAYS_UPDATE_VERSION, true, {0, 1, 3}},
        {"4.1.0.12 gains range keys", SgMorpherController::RANGE_KEYS_VERSION, true, {0, 1, 3}},
        {"4.1.0.13", SgMakeVersion(4, 1, 0, 13), true, {}},
    };
    for (const Row& kRow : akRows) {
        SgPointer<SgGeomMorpherController> spController = new SgGeomMorpherController;
        spController->SetMorphData(MakeMorphData(true, BaseAndOffset()));
        spController->SetAlwaysUpdate(true);
        spController->SetLoKeyTime(1.0f);
        spController->SetHiKeyTime(3.0f);
        // The record after the controller's must still be read from its start.
        SgPointer<SgFloatData> spNext = MakeFloatData({{0, 1.0f}, {1, 2.0f}});
        // The writer is told which format version to produce.
        SgSceneFileWriter kWriter(kRow.uiVersion);
        kWriter.AddTopLevelObject(spController);
        kWriter.AddTopLevelObject(spNext);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write(), "old.vrf")) << kRow.pcName << SgStream::LastErrorText();
        auto* pkLoaded = SgDynamicCast<SgGeomMorpherController>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr) << kRow.pcName;
        EXPECT_EQ(pkLoaded->GetAlwaysUpdate(), kRow.bAlwaysUpdate) << kRow.pcName;
        EXPECT_TRUE(spNext->IsEqual(kStream.GetTopLevelObjectAt(1))) << kRow.pcName;
        ASSERT_NE(pkLoaded->GetMorphData(), nullptr) << kRow.pcName;
        const SgMorphData::Target* pkBase = pkLoaded->GetMorphData()->GetTarget(0);
        const SgKeyChannel& kKeys = pkBase->m_kKeys;
        EXPECT_EQ(TestKeyTimes(kKeys.m_pkKeys, kKeys.m_uiNumKeys), kRow.kBaseTimes) << kRow.pcName;
        for (float fTime : kRow.kBaseTimes) {
            // The keys added to the base target all hold a weight of 0.
            EXPECT_EQ(SgGetFloatKeyValue(fTime, kKeys.m_pkKeys, kKeys.m_uiKeyType, kKeys.m_uiNumKeys), 0.0f)
                << kRow.pcName;
        }
        // The weighted target keeps its keys and gains the range's.
        const SgKeyChannel& kWeighted = pkLoaded->GetMorphData()->GetTarget(1)->m_kKeys;
        // The weighted target's keys at 0 and 1 gain a third time in the older versions.
        EXPECT_EQ(TestKeyTimes(kWeighted.m_pkKeys, kWeighted.m_uiNumKeys).size(), kRow.kBaseTimes.empty() ? 2u : 3u)
            << kRow.pcName;
    }
}

TEST(SgMorphFile, NamedDamageIsRefused) {
    TempDir kDir(true);
    VeskLogResetForTests();
    using ByteDamage::WithWord;
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgGeomMorpherController> spController = new SgGeomMorpherController;
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spController);
    kWriter.AddTopLevelObject(spNode);
    kWriter.AddTopLevelObject(MakeMorphData(true, BaseAndOffset()));
    const std::string kFile = kWriter.Write();
    // The controller is link 0, the node 1; its data link comes before the always-update byte.
    SgPointer<SgGeomMorpherController> spFresh = new SgGeomMorpherController;
    // A fresh controller's record has the same size as this one and ends with the 4-byte data link
    // and the always-update byte, so the link starts 5 bytes before the record's end.
    const size_t uiLink = kFile.find(SgBytesString("SgGeomMorpherController")) + SgRecordBytes(*spFresh).size() - 5;
    // Just past the name string: the target count, with the vertices per target at +4.
    const size_t uiCounts = kFile.find(SgBytesString("SgMorphData")) + 4 + std::strlen("SgMorphData");
    // 9 bytes cover the two counts and the relative byte; the first target's key count follows,
    // with its key type at +4.
    const size_t uiFirstKeys = uiCounts + 9;
    ASSERT_LT(uiLink, kFile.size());
    ASSERT_LT(uiCounts, kFile.size());
    struct Row {
        const char* pcName;
        std::string kBytes;
        int iError;
    };
    // uiFirstKeys + 8 + 48 skips target 0's two key words and its 4 vertices of 12 bytes each,
    // landing on target 1's key count. The cut at + 8 + 20 stops inside target 0's vertices. Key
    // type 9 is paired with a key count set to 1.
    const Row akRows[] = {
        {"a data link to a node", WithWord(kFile, uiLink, 1), SgStream::ERROR_DAMAGED},
        {"a target count beyond the file", WithWord(kFile, uiCounts, 0x00FFFFFFu), SgStream::ERROR_TRUNCATED},
        {"a target count of -1", WithWord(kFile, uiCounts, 0xFFFFFFFFu), SgStream::ERROR_TRUNCATED},
        {"vertices per target beyond the file", WithWord(kFile, uiCounts + 4, 0x00FFFFFFu), SgStream::ERROR_TRUNCATED},
        {"vertices per target of -1", WithWord(kFile, uiCounts + 4, 0xFFFFFFFFu), SgStream::ERROR_TRUNCATED},
        {"one target more than the file holds", WithWord(kFile, uiCounts, 3), SgStream::ERROR_TRUNCATED},
        {"a key count beyond the file", WithWord(kFile, uiFirstKeys + 8 + 48, 0x00FFFFFFu), SgStream::ERROR_TRUNCATED},
        {"key type 9", WithWord(WithWord(kFile, uiFirstKeys, 1), uiFirstKeys + 4, 9), SgStream::ERROR_DAMAGED},
        {"cut in the vertices", kFile.substr(0, uiFirstKeys + 8 + 20), SgStream::ERROR_TRUNCATED},
    };
    for (const Row& kRow : akRows) {
        SgStream kStream;
        // Each variant must fail to load, with the error code of its row.
        EXPECT_FALSE(SgLoadSceneBytes(kStream, kRow.kBytes, "damaged.vrf")) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName;
    }
    SgStream kStream;
    // The undamaged bytes load, so each failure above comes from its damage.
    EXPECT_TRUE(SgLoadSceneBytes(kStream, kFile, "whole.vrf")) << SgStream::LastErrorText();
    // The log is shut down and reset, so the errors logged here do not reach later tests.
    VeskLogShutdown();
    VeskLogResetForTests();
}
