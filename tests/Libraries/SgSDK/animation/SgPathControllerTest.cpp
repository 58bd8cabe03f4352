/*
 * Tests the path controller, which places and turns a target node along a position key curve at a
 * percentage taken from a float key curve. Helpers build linear or Bezier path data and linear
 * percentage data, and attach a controller to a node. PointOf and FineArc give reference points
 * and arc lengths, computed through the same key function tables the curve uses. PathRig replaces
 * the percentage curve before each update and steps its own time, so every placement is evaluated.
 * The later tests write scenes with the scene-file writer and load them through SgStream to check
 * records, clones, byte layout and damaged links.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPathController.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/Libraries/SgSDK/animation/SgKeyTestSupport.h"
#include "tests/support/ByteDamage.h"
#include "tests/support/TempDir.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace SgPathControllerTestFile {

namespace {

// Used only for the banking test's tan(pi/8) threshold.
constexpr float kPi = std::numbers::pi_v<float>;

// One Bezier key as plain values; BezierPath copies each field into an SgBezPosKey of the same
// index.
struct BezKey {
    float fTime;
    SgPoint3 kPoint;
    SgPoint3 kIn;
    SgPoint3 kOut;
};

// Builds linear position data whose keys keep the given order and times. The key array is handed
// to ReplaceKeys and is not freed here. The raw SgPosData is either wrapped in an SgPointer by the
// caller or passed straight to SetPathData.
SgPosData* LinearPath(const std::vector<std::pair<float, SgPoint3>>& kKeys) {
    const unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    SgLinPosKey* pkKeys = SgMakeKeyArray<SgLinPosKey>(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_kPoint = kKeys[i].second;
    }
    SgPosData* pkData = new SgPosData;
    pkData->ReplaceKeys(pkKeys, uiCount, SG_KEY_LINEAR);
    return pkData;
}

// Like LinearPath, but for Bezier keys. The key kind's derived values are filled from the set
// points and tangents before the keys are handed to ReplaceKeys, so later interpolation reads
// complete keys.
SgPosData* BezierPath(const std::vector<BezKey>& kKeys) {
    const unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    SgBezPosKey* pkKeys = SgMakeKeyArray<SgBezPosKey>(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) {
        pkKeys[i].m_fTime = kKeys[i].fTime;
        pkKeys[i].m_kPoint = kKeys[i].kPoint;
        pkKeys[i].m_kInTan = kKeys[i].kIn;
        pkKeys[i].m_kOutTan = kKeys[i].kOut;
    }
    SgKeyFunctionTables::Find(SG_KEYS_POS, SG_KEY_BEZIER)->m_pfnFillDerivedValues(pkKeys, uiCount);
    SgPosData* pkData = new SgPosData;
    pkData->ReplaceKeys(pkKeys, uiCount, SG_KEY_BEZIER);
    return pkData;
}

// Linear float keys mapping a time to a percentage. A single key gives that value at every time.
SgFloatData* Percentages(const std::vector<std::pair<float, float>>& kKeys) {
    const unsigned int uiCount = static_cast<unsigned int>(kKeys.size());
    SgLinFloatKey* pkKeys = SgMakeKeyArray<SgLinFloatKey>(uiCount);
    for (unsigned int i = 0; i < uiCount; ++i) {
        pkKeys[i].m_fTime = kKeys[i].first;
        pkKeys[i].m_fValue = kKeys[i].second;
    }
    SgFloatData* pkData = new SgFloatData;
    pkData->ReplaceKeys(pkKeys, uiCount, SG_KEY_LINEAR);
    return pkData;
}

// A bend in the XY plane: from the origin along +X, turning left to end along +Y.
SgPosData* Bend() {
    // One segment between times 0 and 1: from (0,0,0) with both tangents (3,0,0) to (3,3,0) with
    // both tangents (0,3,0).
    return BezierPath({{0.0f, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}}, {1.0f, {3, 3, 0}, {0, 3, 0}, {0, 3, 0}}});
}

// A node moved by a path controller; Place puts it at a percentage through a one-key percentage
// curve, updating with the scaled time kept by hand so that every update evaluates.
struct PathRig {
    // Scaled time is not computed and is fixed at 0, so the percentage curve is always read at
    // time 0. With Place's one-key curve, that read yields exactly fPercent, whatever time Update
    // is given.
    explicit PathRig(SgPosData* pkPath) {
        m_spNode = new SgNode;
        m_spController = new SgPathController;
        m_spController->SetPathData(pkPath);
        m_spController->SetComputeScaledTime(false);
        m_spController->SetScaledTime(0.0f);
        m_spController->SetTarget(m_spNode);
    }
    // The time grows by one per call because a later test shows that an Update with an unchanged
    // time writes nothing. Without the step, a second Place would leave the node where the first
    // one put it.
    void Place(float fPercent) {
        m_spController->SetPercentData(Percentages({{0.0f, fPercent}}));
        m_fTime += 1.0f;
        m_spController->Update(m_fTime);
    }
    SgPointer<SgNode> m_spNode;
    SgPointer<SgPathController> m_spController;
    // The first Place updates at time 1.
    float m_fTime = 0.0f;
};

// Checks each coordinate separately and labels any failure with kWhat, so a failing table row
// names itself.
void ExpectPoint(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance, const std::string& kWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << kWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << kWhat;
}

// Compares all nine entries, reporting the row and column of any entry out of tolerance.
void ExpectMatrix(const SgMatrix3& kActual, const SgMatrix3& kExpected, float fTolerance, const std::string& kWhat) {
    for (unsigned int r = 0; r < 3; ++r) {
        for (unsigned int c = 0; c < 3; ++c) {
            EXPECT_NEAR(kActual.GetEntry(r, c), kExpected.GetEntry(r, c), fTolerance)
                << kWhat << " at row " << r << ", column " << c;
        }
    }
}

// The tests read a rotation's columns as the frame's axes: column 0 is the tangent in the follow
// and curve-frame tests.
SgPoint3 Col(const SgMatrix3& kMatrix, unsigned int uiCol) {
    SgPoint3 kCol;
    kMatrix.GetCol(uiCol, kCol);
    return kCol;
}

// The curve's own point, through its kind's interpolation.
SgPoint3 PointOf(const SgPosData& kData, unsigned int uiSegment, float fT) {
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = kData.GetKeys(uiCount, uiType);
    SgPoint3 kPoint;
    SgKeyFunctionTables::Find(SG_KEYS_POS, uiType)->m_pfnInterpolate(fT, SgKeyAt(pkKeys, uiSegment),
                                                                     SgKeyAt(pkKeys, uiSegment + 1), &kPoint);
    return kPoint;
}

// The length of the curve from its start to segment i at t, by a fine sum of chords.
double FineArc(const SgPosData& kData, unsigned int uiSegment, float fT) {
    // Chords per segment. Chords cut corners slightly, which the tests' 1e-3 tolerances absorb.
    constexpr int kSteps = 4000;
    double dLength = 0.0;
    // Whole segments before uiSegment are summed up to t = 1, then uiSegment up to fT. For
    // example, FineArc(data, 1, 0.5f) is all of segment 0 plus segment 1 up to its parameter 0.5.
    for (unsigned int i = 0; i <= uiSegment; ++i) {
        const float fEnd = i == uiSegment ? fT : 1.0f;
        SgPoint3 kLast = PointOf(kData, i, 0.0f);
        for (int j = 1; j <= kSteps; ++j) {
            // Steps are even in the parameter, not in arc length, so the sum measures the curve's
            // true length however the parameter is spread.
            const SgPoint3 kNext = PointOf(kData, i, fEnd * static_cast<float>(j) / kSteps);
            dLength += (kNext - kLast).Length();
            kLast = kNext;
        }
    }
    return dLength;
}

// A file holding the node and everything it reaches.
std::string WriteScene(SgObject* pkTop) {
    // Writes the object and everything it reaches to a byte string, which LoadTop reads back.
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(pkTop);
    return kWriter.Write();
}

// Returns null when loading fails; tests then read SgStream::LastErrorCode or LastErrorText.
// Otherwise it returns the first top-level object.
SgPointer<SgObject> LoadTop(const std::string& kBytes) {
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes, "path.vrf")) return nullptr;
    return kStream.GetTopLevelObjectAt(0);
}

// Null-safe. It finds the controller by its RTTI on the object and casts it, so an object without
// a path controller gives null.
SgPathController* PathOf(SgAVObject* pkObject) {
    return pkObject ? SgDynamicCast<SgPathController>(pkObject->GetControllerByType(&SgPathController::ms_RTTI))
                    : nullptr;
}

}  // namespace

// Defaults before any data: lengths marked dirty, total length -1, no arc-length table, open
// curve, bank direction 1. The target type only becomes valid once an SgNode is the target.
TEST(SgPathController, ANewControllerIsAnOpenCurveWhoseLengthsNeedComputing) {
    SgPointer<SgPathController> spController = new SgPathController;
    EXPECT_TRUE(spController->GetLengthDirty());
    EXPECT_TRUE(spController->GetOpenCurve());
    EXPECT_FALSE(spController->GetCurveFrame());
    EXPECT_FALSE(spController->GetConstantVelocity());
    EXPECT_FALSE(spController->GetFollow());
    EXPECT_FALSE(spController->GetFlip());
    EXPECT_TRUE(spController->GetActive());
    EXPECT_TRUE(spController->ChangesTransform());
    EXPECT_EQ(spController->GetBankDirection(), 1);
    EXPECT_EQ(spController->GetTotalLength(), -1.0f);
    EXPECT_EQ(spController->GetArcLengths(), nullptr);
    EXPECT_FALSE(spController->IsTargetTypeValid());
    SgPointer<SgNode> spNode = new SgNode;
    spController->SetTarget(spNode);
    EXPECT_TRUE(spController->IsTargetTypeValid());
    // The scene-file loader knows both classes.
    EXPECT_NE(SgStream::FindLoader("SgPathController"), nullptr);
    EXPECT_NE(SgStream::FindLoader("SgLookAtController"), nullptr);
}

// Each row is a fresh rig on a straight 10-unit path along X. Constant velocity maps the
// percentage to arc length and clamps below 0 and above 1. Without it, the percentage is read
// against the key times, and a negative value has 1 added once.
TEST(SgPathController, PercentagesPlaceTheTargetOnThePath) {
    const SgPoint3 kStart(0, 0, 0);
    const SgPoint3 kEnd(10, 0, 0);
    struct Row {
        const char* pcName;
        std::vector<std::pair<float, SgPoint3>> kKeys;
        bool bConstant;
        float fPercent;
        SgPoint3 kExpected;
    };
    // Worked rows: without constant velocity, keys at 0.2 and 0.9 put 0.55 half way, at x = 5. 0.9
    // between keys 0.8 and 1.0 lies half way from 8 to 10, at 9. -0.25 + 1 = 0.75 gives 7.5, while
    // -1.5 + 1 = -0.5 still clamps to the start. With constant velocity, 0.7 of the 10 units is 7,
    // whatever the middle key's time.
    const Row akRows[] = {
        {"constant velocity, half way", {{0.0f, kStart}, {1.0f, kEnd}}, true, 0.5f, {5, 0, 0}},
        {"constant velocity ignores uneven key times", {{0.2f, kStart}, {0.9f, kEnd}}, true, 0.5f, {5, 0, 0}},
        {"constant velocity over three keys", {{0.0f, kStart}, {0.1f, {2, 0, 0}}, {1.0f, kEnd}}, true, 0.7f, {7, 0, 0}},
        {"constant velocity, below 0 clamps", {{0.0f, kStart}, {1.0f, kEnd}}, true, -0.25f, kStart},
        {"constant velocity, above 1 clamps", {{0.0f, kStart}, {1.0f, kEnd}}, true, 1.5f, kEnd},
        {"the key times place the percentage", {{0.0f, kStart}, {0.8f, {8, 0, 0}}, {1.0f, kEnd}}, false, 0.9f,
         {9, 0, 0}},
        {"uneven key times", {{0.2f, kStart}, {0.9f, kEnd}}, false, 0.55f, {5, 0, 0}},
        {"-0.25 is taken as 0.75", {{0.0f, kStart}, {1.0f, kEnd}}, false, -0.25f, {7.5f, 0, 0}},
        {"-1.5 is raised once only and clamps", {{0.0f, kStart}, {1.0f, kEnd}}, false, -1.5f, kStart},
        {"before the first key", {{0.2f, kStart}, {0.9f, kEnd}}, false, 0.1f, kStart},
        {"after the last key", {{0.2f, kStart}, {0.9f, kEnd}}, false, 0.95f, kEnd},
        {"a key at the percentage", {{0.0f, kStart}, {0.5f, {2, 0, 0}}, {1.0f, kEnd}}, false, 0.5f, {2, 0, 0}},
        // Two keys at one percentage give the first of the pair instead of a division by zero.
        {"two keys at one percentage", {{0.0f, kStart}, {0.5f, {5, 0, 0}}, {0.5f, {7, 0, 0}}, {1.0f, kEnd}}, false,
         0.5f, {5, 0, 0}},
        {"one key holds", {{0.5f, {1, 2, 3}}}, true, 0.5f, {1, 2, 3}},
        {"one key holds without constant velocity", {{0.5f, {1, 2, 3}}}, false, 0.7f, {1, 2, 3}},
    };
    // A new rig per row keeps the percentage data, time and node state of one row out of the next.
    for (const Row& kRow : akRows) {
        PathRig kRig(LinearPath(kRow.kKeys));
        kRig.m_spController->SetConstantVelocity(kRow.bConstant);
        kRig.Place(kRow.fPercent);
        ExpectPoint(kRig.m_spNode->GetTranslate(), kRow.kExpected, 1e-4f, kRow.pcName);
        // Without follow the rotation stays.
        EXPECT_EQ(kRig.m_spNode->GetRotate(), SgMatrix3::IDENTITY) << kRow.pcName;
    }
}

TEST(SgPathController, TheSearchWrapsFromTheLastSegmentBackToTheFirst) {
    // Keys at times 0, 0.25, 0.5 and 1 carry x = 0, 1, 2 and 4, so each segment has its own rate.
    PathRig kRig(LinearPath({{0.0f, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {0.5f, {2, 0, 0}}, {1.0f, {4, 0, 0}}}));
    // 0.75 lies half way through the last segment (x = 3). 0.1 is 0.4 of the first (x = 0.4). 0.6
    // is 0.2 of the last (2 + 0.4 = 2.4). 0.3 is 0.2 of the second (1.2). After 0.75 and after
    // 0.6, the segment found last time lies after the new one.
    for (const auto& [fPercent, fX] : {std::pair{0.75f, 3.0f}, {0.1f, 0.4f}, {0.6f, 2.4f}, {0.3f, 1.2f}}) {
        kRig.Place(fPercent);
        EXPECT_NEAR(kRig.m_spNode->GetTranslate().x, fX, 1e-5f) << fPercent;
    }
}

TEST(SgPathController, ConstantVelocityOnACurveSpacesEqualPercentagesAtEqualArcLengths) {
    // The first key's out tangent (4,0,0) and the middle key at time 0.3 make parameter and arc
    // length differ, so the key times alone would not space points evenly.
    SgPointer<SgPosData> spPath = BezierPath({{0.0f, {0, 0, 0}, {0, 0, 0}, {4, 0, 0}},
                                              {0.3f, {2, 1, 0}, {0, 3, 1}, {0, 3, 1}},
                                              {1.0f, {1, 3, 1}, {-2, 0, 0}, {0, 0, 0}}});
    SgPointer<SgPathController> spController = new SgPathController;
    spController->SetPathData(spPath);
    spController->SetConstantVelocity(true);
    // With three keys, segment 1 at t = 1 is the end, so dTotal is the whole curve's length.
    const double dTotal = FineArc(*spPath, 1, 1.0f);
    for (const float fPercent : {0.25f, 0.5f, 0.75f}) {
        unsigned int uiSegment = 0;
        float fT = 0.0f;
        // GetPercentLocation measures the lengths on demand: afterwards the dirty flag is clear.
        // The returned segment and parameter are checked against the chord sum.
        ASSERT_TRUE(spController->GetPercentLocation(fPercent, uiSegment, fT));
        EXPECT_FALSE(spController->GetLengthDirty());
        EXPECT_NEAR(FineArc(*spPath, uiSegment, fT), fPercent * dTotal, 1e-3) << fPercent;
    }
    EXPECT_NEAR(spController->GetTotalLength(), dTotal, 1e-3);
    ASSERT_NE(spController->GetArcLengths(), nullptr);
    // The table is cumulative: entry 0 is the start (0) and entry 1 is the whole length of segment
    // 0.
    EXPECT_EQ(spController->GetArcLengths()[0], 0.0f);
    EXPECT_NEAR(spController->GetArcLengths()[1], FineArc(*spPath, 0, 1.0f), 1e-3);

    // Without constant velocity the same percentages follow the key times instead.
    spController->SetConstantVelocity(false);
    unsigned int uiSegment = 0;
    float fT = 0.0f;
    spController->GetPercentLocation(0.5f, uiSegment, fT);
    // The key-time location of 0.5 misses half the arc by more than 0.1, so the constant-velocity
    // check above is not met by chance.
    EXPECT_GT(std::fabs(FineArc(*spPath, uiSegment, fT) - 0.5 * dTotal), 0.1);
}

TEST(SgPathController, WithoutPathKeysThereIsNoTableAndNothingMoves) {
    SgPointer<SgPathController> spController = new SgPathController;
    spController->SetConstantVelocity(true);
    // An SgPosData with no keys: measuring gives a total of 0 and no table, and no location can be
    // found.
    spController->SetPathData(new SgPosData);
    spController->ComputeArcLengths();
    EXPECT_EQ(spController->GetTotalLength(), 0.0f);
    EXPECT_EQ(spController->GetArcLengths(), nullptr);
    unsigned int uiSegment = 0;
    float fT = 0.0f;
    EXPECT_FALSE(spController->GetPercentLocation(0.5f, uiSegment, fT));

    struct Row {
        const char* pcName;
        bool bPath;
        bool bPercent;
        bool bActive;
        bool bTarget;
    };
    // In each row one input is missing: path keys, percentage keys or activity. The node's preset
    // (7,7,7) must survive the update.
    const Row akRows[] = {
        {"no path keys", false, true, true, true},
        {"no percentage keys", true, false, true, true},
        {"inactive", true, true, false, true},
    };
    for (const Row& kRow : akRows) {
        PathRig kRig(kRow.bPath ? LinearPath({{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}}) : new SgPosData);
        kRig.m_spController->SetActive(kRow.bActive);
        kRig.m_spNode->SetTranslate(SgPoint3(7, 7, 7));
        if (kRow.bPercent) {
            kRig.Place(0.5f);
        } else {
            // Empty percentage data is set by hand, because Place always supplies one key.
            kRig.m_spController->SetPercentData(new SgFloatData);
            kRig.m_spController->Update(3.0f);
        }
        EXPECT_EQ(kRig.m_spNode->GetTranslate(), SgPoint3(7, 7, 7)) << kRow.pcName;
    }
}

TEST(SgPathController, TheScaledTimeDrivesThePercentageAndAnUnchangedTimeWritesNothing) {
    PathRig kRig(LinearPath({{0.0f, {0, 0, 0}}, {1.0f, {8, 0, 0}}}));
    SgPathController& kController = *kRig.m_spController;
    kController.SetComputeScaledTime(true);
    // Percentage keys run from 0 at time 0 to 1 at time 4, and the key range is set to the same 0
    // to 4, so times map to percentages one to one.
    kController.SetPercentData(Percentages({{0.0f, 0.0f}, {4.0f, 1.0f}}));
    kController.SetLoKeyTime(0.0f);
    kController.SetHiKeyTime(4.0f);
    // Time 1 gives 0.25 of the 8-unit path: x = 2.
    kController.Update(1.0f);
    ExpectPoint(kRig.m_spNode->GetTranslate(), SgPoint3(2, 0, 0), 1e-5f, "time 1");
    kRig.m_spNode->SetTranslate(SgPoint3(9, 9, 9));
    // The same time again: the node's overwritten (9,9,9) stays, so an unchanged time skips the
    // write.
    kController.Update(1.0f);
    EXPECT_EQ(kRig.m_spNode->GetTranslate(), SgPoint3(9, 9, 9)) << "the same time";
    // Time 3 gives 0.75: x = 6.
    kController.Update(3.0f);
    ExpectPoint(kRig.m_spNode->GetTranslate(), SgPoint3(6, 0, 0), 1e-5f, "time 3");
    // Clamped beyond the range: the scaled time does not move, so nothing is written.
    kController.Update(5.0f);
    // Time 5 is clamped to the high key time 4, so the percentage is 1 and x = 8.
    ExpectPoint(kRig.m_spNode->GetTranslate(), SgPoint3(8, 0, 0), 1e-5f, "time 5");
    kRig.m_spNode->SetTranslate(SgPoint3(9, 9, 9));
    // Time 6 also clamps to 4, the scaled time of the last update.
    kController.Update(6.0f);
    EXPECT_EQ(kRig.m_spNode->GetTranslate(), SgPoint3(9, 9, 9)) << "the same scaled time";
}

TEST(SgPathController, FollowTurnsTheTargetAlongThePath) {
    // InterpolateD1 of linear keys is the negated segment direction, so the tangent of a path from
    // the origin along +X is -X.
    struct Row {
        const char* pcName;
        unsigned short usAxis;
        bool bFlip;
        SgMatrix3 kExpected;
    };
    const Row akRows[] = {
        {"follow: the first column points from the second key to the first", 0, false,
         SgMatrix3(-1, 0, 0, 0, -1, 0, 0, 0, 1)},
        {"flip negates the first two columns", 0, true, SgMatrix3(1, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"axis 1 puts Y along the path", 1, false, SgMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1)},
        {"axis 2 puts Z along the path", 2, false, SgMatrix3(0, 0, -1, 0, -1, 0, -1, 0, 0)},
        {"axis 1 after flip", 1, true, SgMatrix3(0, 1, 0, -1, 0, 0, 0, 0, 1)},
    };
    for (const Row& kRow : akRows) {
        // Every row uses the same 10-unit path along X; Place(0.3) puts the node at x = 3, and
        // follow changes only the rotation.
        PathRig kRig(LinearPath({{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}}));
        kRig.m_spController->SetFollow(true);
        kRig.m_spController->SetFollowAxis(kRow.usAxis);
        kRig.m_spController->SetFlip(kRow.bFlip);
        kRig.Place(0.3f);
        ExpectMatrix(kRig.m_spNode->GetRotate(), kRow.kExpected, 1e-6f, kRow.pcName);
        ExpectPoint(kRig.m_spNode->GetTranslate(), SgPoint3(3, 0, 0), 1e-5f, kRow.pcName);
    }

    // A path that stands still has no direction: the rotation stays as it was.
    PathRig kStill(LinearPath({{0.0f, {1, 1, 1}}, {1.0f, {1, 1, 1}}}));
    kStill.m_spController->SetFollow(true);
    const SgMatrix3 kTurned(0, 1, 0, -1, 0, 0, 0, 0, 1);
    // A non-identity rotation shows that the controller leaves the rotation as it was rather than
    // resetting it.
    kStill.m_spNode->SetRotate(kTurned);
    kStill.Place(0.5f);
    EXPECT_EQ(kStill.m_spNode->GetRotate(), kTurned);
    EXPECT_EQ(kStill.m_spNode->GetTranslate(), SgPoint3(1, 1, 1));
}

TEST(SgPathController, TheCurveFrameHasTheTangentTheNegatedNormalAndTheNegatedBinormal) {
    SgPointer<SgPosData> spBend = Bend();
    SgPointer<SgPathController> spController = new SgPathController;
    spController->SetPathData(spBend);
    spController->SetCurveFrame(true);
    // Only the one segment of Bend is checked, at three parameters inside it.
    for (const float fT : {0.2f, 0.5f, 0.8f}) {
        SgMatrix3 kRotation;
        ASSERT_TRUE(spController->ComputeOrientation(0, fT, kRotation));
        // The tangent and the normal by differences of the curve's points.
        constexpr float h = 0.001f;
        // A central difference of points approximates the tangent direction; only its direction
        // matters after Unitize.
        SgPoint3 kTangent = PointOf(*spBend, 0, fT + h) - PointOf(*spBend, 0, fT - h);
        kTangent.Unitize();
        // A second difference approximates the second derivative. Removing its part along the
        // tangent leaves the principal normal's direction.
        const SgPoint3 kSecond = PointOf(*spBend, 0, fT + h) + PointOf(*spBend, 0, fT - h) - 2.0f * PointOf(*spBend, 0, fT);
        SgPoint3 kNormal = kSecond - kSecond.Dot(kTangent) * kTangent;
        kNormal.Unitize();
        const std::string kWhat = "t = " + std::to_string(fT);
        ExpectPoint(Col(kRotation, 0), kTangent, 1e-3f, kWhat + ", tangent");
        // The looser tolerance allows for rounding in a float second difference with h = 0.001.
        ExpectPoint(Col(kRotation, 1), -kNormal, 1e-2f, kWhat + ", normal");
        // The bend turns left, so the binormal is +Z.
        ExpectPoint(Col(kRotation, 2), SgPoint3(0, 0, -1), 1e-5f, kWhat + ", binormal");
    }
    // Without the curve frame the second column is Z x T: for this bend the same side as -N, the
    // third is Z.
    spController->SetCurveFrame(false);
    SgMatrix3 kRotation;
    ASSERT_TRUE(spController->ComputeOrientation(0, 0.5f, kRotation));
    const SgPoint3 kT = Col(kRotation, 0);
    // With Z = (0,0,1) and a tangent T = (x, y, 0) in the plane of the bend, Z × T = (-y, x, 0).
    ExpectPoint(Col(kRotation, 1), SgPoint3(-kT.y, kT.x, 0), 1e-5f, "Z x T");
    ExpectPoint(Col(kRotation, 2), SgPoint3(0, 0, 1), 1e-5f, "T x U");
}

TEST(SgPathController, SmoothingMakesTheNormalContinuousAcrossAKey) {
    // The first segment bends in the XY plane, the second in the XZ plane; the tangent at the
    // middle key is continuous, the curve's own normal jumps there.
    SgPointer<SgPosData> spPath = BezierPath({{0.0f, {0, 0, 0}, {0, 3, 0}, {0, 3, 0}},
                                              {0.5f, {3, 3, 0}, {3, 0, 0}, {3, 0, 0}},
                                              {1.0f, {6, 3, 3}, {0, 0, 3}, {0, 0, 3}}});
    struct Row {
        const char* pcName;
        float fSmoothing;
        bool bOpen;
        bool bContinuous;
    };
    // Rows: without smoothing the normal jumps by more than 0.5 at the key. Smoothing 0.2 on an
    // open curve, or 0.45 on a closed one, joins the two sides.
    const Row akRows[] = {
        {"no smoothing", 0.0f, true, false},
        {"smoothing 0.2", 0.2f, true, true},
        {"smoothing 0.45 on a closed curve", 0.45f, false, true},
    };
    for (const Row& kRow : akRows) {
        SgPointer<SgPathController> spController = new SgPathController;
        spController->SetPathData(spPath);
        spController->SetCurveFrame(true);
        spController->SetSmoothing(kRow.fSmoothing);
        spController->SetOpenCurve(kRow.bOpen);
        SgMatrix3 kBefore;
        SgMatrix3 kAfter;
        // The end of segment 0 and the start of segment 1 are the same point of the curve, so
        // their second columns should meet when smoothed.
        ASSERT_TRUE(spController->ComputeOrientation(0, 1.0f, kBefore));
        ASSERT_TRUE(spController->ComputeOrientation(1, 0.0f, kAfter));
        const float fJump = (Col(kBefore, 1) - Col(kAfter, 1)).Length();
        if (kRow.bContinuous) {
            EXPECT_LT(fJump, 1e-5f) << kRow.pcName;
        } else {
            EXPECT_GT(fJump, 0.5f) << kRow.pcName;
        }
        // Every frame stays a rotation.
        EXPECT_NEAR(Col(kBefore, 1).Length(), 1.0f, 1e-5f) << kRow.pcName;
        EXPECT_NEAR(Col(kBefore, 0).Dot(Col(kBefore, 1)), 0.0f, 1e-5f) << kRow.pcName;
    }

    // On an open curve the ends have no neighbour; on a closed one the last segment's end blends
    // with the first segment's start.
    SgPointer<SgPathController> spOpen = new SgPathController;
    spOpen->SetPathData(spPath);
    spOpen->SetCurveFrame(true);
    SgMatrix3 kUnsmoothed;
    // Reference: the last segment's end without smoothing.
    ASSERT_TRUE(spOpen->ComputeOrientation(1, 1.0f, kUnsmoothed));
    spOpen->SetSmoothing(0.2f);
    SgMatrix3 kOpenEnd;
    ASSERT_TRUE(spOpen->ComputeOrientation(1, 1.0f, kOpenEnd));
    // On an open curve, smoothing leaves the last end's frame unchanged to 1e-6.
    ExpectMatrix(kOpenEnd, kUnsmoothed, 1e-6f, "the open end");
    spOpen->SetOpenCurve(false);
    SgMatrix3 kClosedEnd;
    SgMatrix3 kClosedStart;
    ASSERT_TRUE(spOpen->ComputeOrientation(1, 1.0f, kClosedEnd));
    ASSERT_TRUE(spOpen->ComputeOrientation(0, 0.0f, kClosedStart));
    // Closing the curve changes the same end's frame, which now matches the frame at the first
    // segment's start.
    EXPECT_GT((Col(kClosedEnd, 1) - Col(kUnsmoothed, 1)).Length(), 1e-3f);
    ExpectPoint(Col(kClosedEnd, 1), Col(kClosedStart, 1), 1e-5f, "the closed ends");
}

TEST(SgPathController, BankingTurnsAboutTheTangentByTheScaledMaximumAngle) {
    constexpr float fMaxAngle = 0.6f;
    // The curvature along a segment, by the path kind's derivatives.
    const auto Curvature = [](const SgPosData& kData, float fT) {
        unsigned int uiCount = 0;
        unsigned int uiType = 0;
        const SgAnimKey* pkKeys = kData.GetKeys(uiCount, uiType);
        const SgKeyFunctions& kFunctions = *SgKeyFunctionTables::Find(SG_KEYS_POS, uiType);
        SgPoint3 kD1;
        SgPoint3 kD2;
        kFunctions.m_pfnInterpolateD1(fT, pkKeys, SgKeyAt(pkKeys, 1), kD1);
        kFunctions.m_pfnInterpolateD2(fT, pkKeys, SgKeyAt(pkKeys, 1), kD2);
        return kD1.Cross(kD2).Length() / kD1.SqrLength();
    };
    // The bend's curvature falls from its start towards its middle; the point where it is
    // maximum x tan(pi/8) gives half the angle.
    SgPointer<SgPosData> spBend = Bend();
    SgPointer<SgPathController> spProbe = new SgPathController;
    spProbe->SetPathData(spBend);
    // GetMaxCurvature of the probe gives the bend's maximum, against which the bisection target is
    // set.
    const float fMaxCurvature = spProbe->GetMaxCurvature();
    ASSERT_GT(fMaxCurvature, 0.0f);
    const float fHalfCurvature = fMaxCurvature * std::tan(kPi / 8.0f);
    // These two checks make sure the target lies between t = 0 and t = 0.5, so the bisection below
    // brackets it.
    ASSERT_GT(Curvature(*spBend, 0.0f), fHalfCurvature);
    ASSERT_LT(Curvature(*spBend, 0.5f), fHalfCurvature);
    float fLo = 0.0f;
    float fHi = 0.5f;
    // Forty halvings of a 0.5-wide interval go far below float resolution. While the curvature is
    // still above the target, the midpoint becomes the new low end; otherwise it becomes the high
    // end.
    for (int i = 0; i < 40; ++i) {
        const float fMid = 0.5f * (fLo + fHi);
        (Curvature(*spBend, fMid) > fHalfCurvature ? fLo : fHi) = fMid;
    }
    const float fHalfT = 0.5f * (fLo + fHi);

    struct Row {
        const char* pcName;
        SgPosData* pkPath;
        float fT;
        int iDirection;
        float fAngle;
    };
    // A straight 5-unit path along +Y.
    SgPointer<SgPosData> spLine = LinearPath({{0.0f, {0, 0, 0}}, {1.0f, {0, 5, 0}}});
    const Row akRows[] = {
        // A straight path's curvature and maximum are both 0: at the maximum, the full angle.
        {"at the maximum curvature", spLine, 0.5f, 1, fMaxAngle},
        {"at the maximum, the other direction", spLine, 0.5f, -1, -fMaxAngle},
        {"at max x tan(pi/8), half", spBend, fHalfT, 1, 0.5f * fMaxAngle},
        {"at max x tan(pi/8), the other direction", spBend, fHalfT, -1, -0.5f * fMaxAngle},
    };
    // Each row reads an unbanked frame first, then enables banking on the same controller, so the
    // two frames differ only by the bank.
    for (const Row& kRow : akRows) {
        SgPointer<SgPathController> spController = new SgPathController;
        spController->SetPathData(kRow.pkPath);
        SgMatrix3 kFlat;
        ASSERT_TRUE(spController->ComputeOrientation(0, kRow.fT, kFlat)) << kRow.pcName;
        spController->SetBank(true);
        spController->SetMaxBankAngle(fMaxAngle);
        spController->SetBankDirection(kRow.iDirection);
        SgMatrix3 kBanked;
        ASSERT_TRUE(spController->ComputeOrientation(0, kRow.fT, kBanked)) << kRow.pcName;
        SgMatrix3 kTurn;
        // The expected banked frame is the flat frame turned by the row's angle about the flat
        // tangent. With direction -1 the angle's sign flips.
        kTurn.MakeRotation(kRow.fAngle, Col(kFlat, 0));
        ExpectMatrix(kBanked, kTurn * kFlat, 1e-4f, kRow.pcName);
        // The tangent itself does not move.
        ExpectPoint(Col(kBanked, 0), Col(kFlat, 0), 1e-6f, kRow.pcName);
    }
}

TEST(SgPathController, RangeKeysGoOnThePathKeysAndThePercentageKeys) {
    SgPointer<SgPathController> spController = new SgPathController;
    // Path keys lie at 0.2 and 0.6, and percentage keys at 1 and 2. Both sit inside the range 0 to
    // 3 added below.
    spController->SetPathData(LinearPath({{0.2f, {0, 0, 0}}, {0.6f, {4, 0, 0}}}));
    spController->SetPercentData(Percentages({{1.0f, 0.0f}, {2.0f, 1.0f}}));
    spController->SetConstantVelocity(true);
    // Measured before the range keys are added, so the dirty flag checked afterwards shows that
    // AddRangeKeys marks the table stale.
    spController->ComputeArcLengths();
    spController->AddRangeKeys(SgAnimRange{0.0f, 3.0f, false});
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkPath = spController->GetPathData()->GetKeys(uiCount, uiType);
    // A key is added at each end of the range, and the linear kind is kept.
    EXPECT_EQ(TestKeyTimes(pkPath, uiCount), (std::vector<float>{0.0f, 0.2f, 0.6f, 3.0f}));
    EXPECT_EQ(uiType, unsigned(SG_KEY_LINEAR));
    const SgAnimKey* pkPct = spController->GetPercentData()->GetKeys(uiCount, uiType);
    EXPECT_EQ(TestKeyTimes(pkPct, uiCount), (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    // The table is measured again for the new keys.
    EXPECT_TRUE(spController->GetLengthDirty());
    unsigned int uiSegment = 0;
    float fT = 0.0f;
    ASSERT_TRUE(spController->GetPercentLocation(0.5f, uiSegment, fT));
    // The total still equals the 4 units between the original points, so the added end keys add no
    // length.
    EXPECT_FLOAT_EQ(spController->GetTotalLength(), 4.0f);
}

TEST(SgPathControllerFile, RecordsSurviveTheSceneFile) {
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Root");
    SgPointer<SgNode> spChild = new SgNode;
    spChild->SetName("Mover");
    // The controller's target is a named child, so the loaded tree can be searched by name.
    spRoot->AttachChild(spChild);
    struct Row {
        const char* pcName;
        bool bConstant;
    };
    // The same settings are written once with constant velocity and once without; only measuring
    // differs.
    for (const Row& kRow : {Row{"constant velocity", true}, Row{"key times", false}}) {
        SgPointer<SgPathController> spController = new SgPathController;
        spController->SetPathData(Bend());
        spController->SetPercentData(Percentages({{0.0f, 0.0f}, {2.0f, 1.0f}}));
        spController->SetLoKeyTime(0.0f);
        spController->SetHiKeyTime(2.0f);
        spController->SetConstantVelocity(kRow.bConstant);
        spController->SetFollow(true);
        spController->SetFlip(true);
        spController->SetBank(true);
        spController->SetCurveFrame(true);
        spController->SetOpenCurve(false);
        spController->SetBankDirection(-1);
        spController->SetMaxBankAngle(0.4f);
        spController->SetSmoothing(0.1f);
        spController->SetFollowAxis(2);
        // What loading does: a constant-velocity path is measured, another needs measuring.
        if (kRow.bConstant) spController->ComputeArcLengths();
        spController->SetTarget(spChild);

        // The whole tree is written from the root and read back; the first top-level object must
        // be the root node.
        SgPointer<SgNode> spLoaded = SgDynamicCast<SgNode>(LoadTop(WriteScene(spRoot)).Get());
        ASSERT_NE(spLoaded, nullptr) << kRow.pcName << SgStream::LastErrorText();
        SgPathController* pkLoaded = PathOf(spLoaded->GetObjectByName("Mover"));
        ASSERT_NE(pkLoaded, nullptr) << kRow.pcName;
        EXPECT_TRUE(pkLoaded->IsEqual(spController)) << kRow.pcName;
        EXPECT_EQ(pkLoaded->GetBankDirection(), -1) << kRow.pcName;
        EXPECT_EQ(pkLoaded->GetFollowAxis(), 2) << kRow.pcName;
        // A constant-velocity controller arrives with its table; the other arrives marked dirty,
        // with no table.
        EXPECT_EQ(pkLoaded->GetLengthDirty(), !kRow.bConstant) << kRow.pcName;
        EXPECT_EQ(pkLoaded->GetArcLengths() != nullptr, kRow.bConstant) << kRow.pcName;
        EXPECT_EQ(pkLoaded->GetMaxCurvature(), spController->GetMaxCurvature()) << kRow.pcName;
        EXPECT_GT(pkLoaded->GetMaxCurvature(), 0.0f) << kRow.pcName;

        // Loaded and original animate alike.
        spRoot->Update(1.0f);
        spLoaded->Update(1.0f);
        ExpectPoint(spLoaded->GetAt(0)->GetTranslate(), spChild->GetTranslate(), 1e-6f, kRow.pcName);
        ExpectMatrix(spLoaded->GetAt(0)->GetRotate(), spChild->GetRotate(), 1e-6f, kRow.pcName);

        // A clone shares the data and copies the table.
        const SgObject::NameCopyMode eMode = SgObject::GetNameCopyMode();
        SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
        SgPointer<SgNode> spCloneRoot = SgDynamicCast<SgNode>(spLoaded->Clone());
        SgObject::SetNameCopyMode(eMode);
        ASSERT_NE(spCloneRoot, nullptr) << kRow.pcName;
        EXPECT_TRUE(spCloneRoot->IsEqual(spLoaded)) << kRow.pcName;
        SgPathController* pkClone = PathOf(spCloneRoot->GetAt(0));
        ASSERT_NE(pkClone, nullptr) << kRow.pcName;
        EXPECT_NE(pkClone, pkLoaded) << kRow.pcName;
        // The clone's controller targets the cloned child, not the loaded one.
        EXPECT_EQ(pkClone->GetTarget(), spCloneRoot->GetAt(0)) << kRow.pcName;
        EXPECT_TRUE(pkClone->IsEqual(pkLoaded)) << kRow.pcName;
        // The key data objects are shared by pointer between clone and loaded controller.
        EXPECT_EQ(pkClone->GetPathData(), pkLoaded->GetPathData()) << kRow.pcName;
        EXPECT_EQ(pkClone->GetPercentData(), pkLoaded->GetPercentData()) << kRow.pcName;
        if (kRow.bConstant) {
            // The arc-length table is a separate array in the clone.
            EXPECT_NE(pkClone->GetArcLengths(), pkLoaded->GetArcLengths()) << kRow.pcName;
        }

        // The comparison looks at what the file carries.
        pkClone->SetSmoothing(0.2f);
        EXPECT_FALSE(pkClone->IsEqual(pkLoaded)) << kRow.pcName;
        // Removed so that the next row's controller is the only path controller on the child.
        spChild->RemoveController(spController);
    }
}

TEST(SgPathControllerFile, TheRecordFollowsTheTimeControllersRecord) {
    SgPathController kController;
    kController.SetBankDirection(-1);
    kController.SetMaxBankAngle(0.5f);
    kController.SetSmoothing(0.25f);
    kController.SetFollowAxis(1);
    // The record ends with these fields, in this order: bank direction, maximum bank angle,
    // smoothing, follow axis, then the two data links.
    const std::string kBytes = SgRecordBytes(kController);
    // -1 is written as 32 bits of all ones, the axis as 16 bits. With no path or percentage data
    // set, each link is also written as all ones.
    const std::string kExpectedTail = SgBytesU32(0xFFFFFFFFu) + SgBytesF32(0.5f) + SgBytesF32(0.25f) + SgBytesU16(1) +
                                      SgBytesU32(0xFFFFFFFFu) + SgBytesU32(0xFFFFFFFFu);
    ASSERT_GE(kBytes.size(), kExpectedTail.size());
    EXPECT_EQ(kBytes.substr(kBytes.size() - kExpectedTail.size()), kExpectedTail);
}

TEST(DamagedPathController, NamedDamageIsRefused) {
    TempDir kDir(true);
    // Resets the log state before and after this test's refused loads.
    VeskLogResetForTests();
    SgPointer<SgNode> spNode = new SgNode;
    SgPointer<SgPathController> spController = new SgPathController;
    spController->SetPathData(LinearPath({{0.0f, {0, 0, 0}}, {1.0f, {1, 0, 0}}}));
    spController->SetPercentData(Percentages({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    spController->SetTarget(spNode);
    const std::string kFile = WriteScene(spNode);
    const size_t uiController = kFile.find(SgBytesString("SgPathController"));
    ASSERT_NE(uiController, std::string::npos);
    // Behind the class name: next link, flags, frequency, phase, key range, target; then the
    // bank direction, angle, smoothing, follow axis and the two data links.
    const size_t uiPathLink = uiController + 4 + 16 + 4 + 2 + 4 * 4 + 4 + 4 + 4 + 4 + 2;
    const size_t uiPercentLink = uiPathLink + 4;
    // In this file the node is object 0, the controller 1, the path data 2 and the percentage data
    // 3. These asserts confirm the offsets before any damage.
    ASSERT_EQ(kFile.substr(uiPathLink, 4), SgBytesU32(2));
    ASSERT_EQ(kFile.substr(uiPercentLink, 4), SgBytesU32(3));
    using ByteDamage::WithWord;
    struct Row {
        const char* pcName;
        std::string kBytes;
        int iError;
    };
    // Each row links data to an object of the wrong kind, or ends the file early; each must be
    // refused with the given error code.
    const Row akRows[] = {
        // Link 0 is the node, 1 the controller.
        {"a path link to the node", WithWord(kFile, uiPathLink, 0), SgStream::ERROR_DAMAGED},
        {"a path link to the percentage data", WithWord(kFile, uiPathLink, 3), SgStream::ERROR_DAMAGED},
        {"a percentage link to the path data", WithWord(kFile, uiPercentLink, 2), SgStream::ERROR_DAMAGED},
        {"a percentage link to the controller itself", WithWord(kFile, uiPercentLink, 1), SgStream::ERROR_DAMAGED},
        {"cut inside the bank settings", kFile.substr(0, uiPathLink - 6), SgStream::ERROR_TRUNCATED},
    };
    for (const Row& kRow : akRows) {
        EXPECT_EQ(LoadTop(kRow.kBytes), nullptr) << kRow.pcName;
        EXPECT_EQ(SgStream::LastErrorCode(), kRow.iError) << kRow.pcName;
    }
    // Links beyond the file's objects are no data: the controller loads and moves nothing.
    SgPointer<SgNode> spLoaded = SgDynamicCast<SgNode>(LoadTop(WithWord(kFile, uiPathLink, 77)).Get());
    ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
    SgPathController* pkLoaded = PathOf(spLoaded);
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetPathData(), nullptr);
    spLoaded->Update(0.5f);
    EXPECT_EQ(spLoaded->GetTranslate(), SgPoint3(0, 0, 0));
    // The undamaged file still loads, so each refusal above comes from its damage alone.
    EXPECT_NE(LoadTop(kFile), nullptr) << SgStream::LastErrorText();
    VeskLogResetForTests();
}

TEST(SgPathControllerFile, AGeneratedSceneGoesRoundAClosedPathAtConstantSpeed) {
    // A closed loop of four Bezier keys, the last back at the first, with tangents of unequal
    // lengths so that equal steps of the curve's parameter cover unequal arcs.
    SgPointer<SgNode> spRoot = new SgNode;
    spRoot->SetName("Track");
    SgPointer<SgNode> spCar = new SgNode;
    spCar->SetName("Car");
    spRoot->AttachChild(spCar);
    const auto MakeController = [](bool bConstant) {
        SgPathController* pkController = new SgPathController;
        // The four tangent lengths, 2, 25, 8 and 20, differ widely, so each quarter of the
        // parameter covers a different arc.
        pkController->SetPathData(BezierPath({{0.0f, {10, 0, 0}, {0, 2, 0}, {0, 2, 0}},
                                              {0.25f, {0, 10, 0}, {-25, 0, 0}, {-25, 0, 0}},
                                              {0.5f, {-10, 0, 0}, {0, -8, 0}, {0, -8, 0}},
                                              {0.75f, {0, -10, 0}, {20, 0, 0}, {20, 0, 0}},
                                              {1.0f, {10, 0, 0}, {0, 2, 0}, {0, 2, 0}}}));
        // Times 0 to 4 sweep the whole percentage range, and the closed curve returns to its first
        // key at 1.
        pkController->SetPercentData(Percentages({{0.0f, 0.0f}, {4.0f, 1.0f}}));
        pkController->SetLoKeyTime(0.0f);
        pkController->SetHiKeyTime(4.0f);
        pkController->SetOpenCurve(false);
        pkController->SetConstantVelocity(bConstant);
        pkController->SetFollow(true);
        return pkController;
    };
    // The controller is reached afterwards only through the node it targets, both before and after
    // writing.
    MakeController(true)->SetTarget(spCar);
    SgPointer<SgNode> spLoaded = SgDynamicCast<SgNode>(LoadTop(WriteScene(spRoot)).Get());
    ASSERT_NE(spLoaded, nullptr) << SgStream::LastErrorText();
    SgAVObject* pkCar = spLoaded->GetObjectByName("Car");
    ASSERT_NE(pkCar, nullptr);

    // The arc covered in each of 16 equal time steps, measured by fine steps between them.
    const auto ArcsPerStep = [](SgNode& kRoot, SgAVObject& kCar) {
        constexpr int kSteps = 16;
        constexpr int kFine = 40;
        std::vector<double> kArcs;
        kRoot.Update(0.0f);
        SgPoint3 kLast = kCar.GetWorldTranslate();
        for (int i = 0; i < kSteps; ++i) {
            double dArc = 0.0;
            for (int j = 1; j <= kFine; ++j) {
                kRoot.Update(4.0f * static_cast<float>(i * kFine + j) / (kSteps * kFine));
                dArc += (kCar.GetWorldTranslate() - kLast).Length();
                kLast = kCar.GetWorldTranslate();
            }
            kArcs.push_back(dArc);
        }
        return kArcs;
    };
    const std::vector<double> kArcs = ArcsPerStep(*spLoaded, *pkCar);
    // After the last update at time 4, the percentage is 1 and the car is back at the first key,
    // (10,0,0).
    ExpectPoint(pkCar->GetWorldTranslate(), SgPoint3(10, 0, 0), 1e-3f, "back at the start");
    double dTotal = 0.0;
    for (const double dArc : kArcs) dTotal += dArc;
    // Each step must be within 0.2% of the whole lap's length from the mean step, which only
    // constant velocity achieves here.
    for (size_t i = 0; i < kArcs.size(); ++i) EXPECT_NEAR(kArcs[i], dTotal / kArcs.size(), 2e-3 * dTotal) << i;

    // The same loop by its key times covers visibly unequal arcs.
    SgPointer<SgNode> spUneven = new SgNode;
    SgPointer<SgNode> spUnevenCar = new SgNode;
    spUneven->AttachChild(spUnevenCar);
    MakeController(false)->SetTarget(spUnevenCar);
    const std::vector<double> kUneven = ArcsPerStep(*spUneven, *spUnevenCar);
    double dSmallest = kUneven[0];
    double dLargest = kUneven[0];
    for (const double dArc : kUneven) {
        dSmallest = std::min(dSmallest, dArc);
        dLargest = std::max(dLargest, dArc);
    }
    // The longest step must exceed one and a half times the shortest, showing that the
    // constant-velocity result above is not a property of the loop itself.
    EXPECT_GT(dLargest, 1.5 * dSmallest);
}

}  // namespace SgPathControllerTestFile
