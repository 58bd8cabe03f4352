/*
 * Tests ray picks against triangle geometry. Rays through random placed meshes are compared with a
 * brute-force test on each world-space triangle, and world and model coordinate picks are compared
 * with each other. Other tests check which attributes a record carries, how the world bound and
 * the app-cull flag gate the triangle tests, and how a node answers bound-only and first-hit
 * picks. A local shift-xor generator fixes the random meshes and rays. BruteForce, ExpectClose and
 * Placement supply reference hits, per-axis comparisons and world transforms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Libraries/SgSDK/geometry/IntersectRayTriangle.h"
#include "Libraries/SgSDK/geometry/SgPick.h"
#include "tests/Libraries/SgSDK/geometry/TestTriGeometry.h"

namespace {

// A small generator of our own, so that the meshes are the same on every standard library.
class Random {
public:
    // A zero seed would make Next return 0 for ever, since each step only xors shifted copies of
    // the state.
    explicit Random(unsigned int uiSeed) : m_uiState(uiSeed) {}
    // Three shift-xor steps on the state; left shifts drop the high bits, so the state never
    // leaves unsigned int.
    unsigned int Next() {
        m_uiState ^= m_uiState << 13;
        m_uiState ^= m_uiState >> 17;
        m_uiState ^= m_uiState << 5;
        return m_uiState;
    }
    float Uniform(float fMin, float fMax) {
        // Uses Next() % 1000000 as a step count of (fMax - fMin) / 1e6. Uniform(0, 6) with a
        // remainder of 500000 gives 3.0, and fMax itself is never drawn.
        return fMin + (fMax - fMin) * static_cast<float>(Next() % 1000000u) / 1000000.0f;
    }
    SgPoint3 Point(float fExtent) {
        // Drawn into locals so x, y and z always take draws in that order; the order in which
        // function arguments are evaluated is unspecified, so three calls inside the constructor's
        // argument list could differ between compilers.
        const float x = Uniform(-fExtent, fExtent);
        const float y = Uniform(-fExtent, fExtent);
        return SgPoint3(x, y, Uniform(-fExtent, fExtent));
    }

private:
    // Advanced by every Next, Uniform and Point call, so any extra draw shifts every mesh and ray
    // after it.
    unsigned int m_uiState;
};

struct Hit {
    // Ray parameter in units of the direction's length, not a distance.
    float fT;
    SgPoint3 kPoint;
    // Near an edge, where rounding may decide either way.
    bool bAmbiguous;
};

// Every triangle the world-space ray hits, tested on the world-space vertices.
std::map<unsigned short, Hit> BruteForce(const TestTriGeom& kGeom, const SgPoint3& kOrigin,
                                         const SgPoint3& kDirection, bool bFrontOnly) {
    std::map<unsigned short, Hit> kHits;
    // Each model vertex is carried into the world with this transform, giving an answer
    // independent of the pick's own coordinate handling.
    const SgTransform& kWorld = kGeom.GetWorldTransform();
    for (unsigned short i = 0; i < kGeom.GetTriangleCount(); ++i) {
        SgPoint3 *pkP0, *pkP1, *pkP2;
        kGeom.GetModelTriangleVertices(i, pkP0, pkP1, pkP2);
        SgPoint3 kPoint;
        float fT, fU, fV;
        // Loosen the test by testing both windings and judging closeness to the edges ourselves.
        if (IntersectRayTriangle(kOrigin, kDirection, kWorld * *pkP0, kWorld * *pkP1, kWorld * *pkP2, bFrontOnly,
                                 kPoint, fT, fU, fV)) {
            // The smallest barycentric weight; below 1e-3 the hit lies within that fraction of an
            // edge, so a pick may miss it without failing.
            const float fMargin = std::min({fU, fV, 1.0f - fU - fV});
            // Keyed by triangle index, so the later lookups and the coverage loop go by triangle.
            kHits[i] = {fT, kPoint, fMargin < 1e-3f};
        }
    }
    return kHits;
}

// Compares component by component, so a failure names the axis; pcWhat labels which point was
// checked.
void ExpectClose(const SgPoint3& kActual, const SgPoint3& kExpected, float fTolerance, const char* pcWhat) {
    EXPECT_NEAR(kActual.x, kExpected.x, fTolerance) << pcWhat;
    EXPECT_NEAR(kActual.y, kExpected.y, fTolerance) << pcWhat;
    EXPECT_NEAR(kActual.z, kExpected.z, fTolerance) << pcWhat;
}

// Rotation of fAngle about kAxis, then translation and uniform scale, packed into one transform
// for placing meshes.
SgTransform Placement(float fAngle, const SgPoint3& kAxis, const SgPoint3& kTranslate, float fScale) {
    SgMatrix3 kRotate;
    kRotate.MakeRotation(fAngle, kAxis);
    return SgTransform(kRotate, kTranslate, fScale);
}

}  // namespace

TEST(SgTriBasedGeomPickTest, TrianglePicksAgreeWithBruteForceOverRandomMeshes) {
    // A fixed seed makes every run pick the same 12 meshes and the same rays.
    Random kRandom(20240611u);
    int iCompared = 0;
    for (int iMesh = 0; iMesh < 12; ++iMesh) {
        std::vector<SgPoint3> kVertices;
        for (int i = 0; i < 24; ++i) kVertices.push_back(kRandom.Point(1.0f));
        std::vector<unsigned short> kIndices;
        for (int i = 0; i < 40; ++i) {
            // i1 is offset by 1 to 22 from i0 modulo 24, so it never equals i0.
            const unsigned short i0 = static_cast<unsigned short>(kRandom.Next() % 24);
            const unsigned short i1 = static_cast<unsigned short>((i0 + 1 + kRandom.Next() % 22) % 24);
            unsigned short i2 = static_cast<unsigned short>(kRandom.Next() % 24);
            while (i2 == i0 || i2 == i1) i2 = static_cast<unsigned short>((i2 + 1) % 24);
            kIndices.insert(kIndices.end(), {i0, i1, i2});
        }
        // (1, 2, -0.5) has squared length 1 + 4 + 0.25 = 5.25, so the axis is unit. The angle is 0
        // to 6 radians, the translation within 5 on each axis, and the scale 0.5 to 3.
        const SgTransform kWorld = Placement(kRandom.Uniform(0.0f, 6.0f), SgPoint3(1.0f, 2.0f, -0.5f) * (1.0f / std::sqrt(5.25f)),
                                             kRandom.Point(5.0f), kRandom.Uniform(0.5f, 3.0f));
        SgPointer<TestTriGeom> spGeom = MakeGeom(kVertices, kIndices, kWorld);
        // The world bound is used only to aim the rays at the mesh.
        const SgPoint3 kCentre = spGeom->GetWorldBound().m_kCenter;
        const float fRadius = spGeom->GetWorldBound().m_fRadius;

        for (int iRay = 0; iRay < 25; ++iRay) {
            // Even rays take front faces only, odd ones take both.
            const bool bFrontOnly = iRay % 2 == 0;
            // Origins lie within 3 radii of the centre on each axis; targets lie within half a
            // radius of it.
            const SgPoint3 kOrigin = kCentre + kRandom.Point(3.0f * fRadius);
            // Not unit length: distances are in units of the direction's length.
            const SgPoint3 kDirection = (kCentre + kRandom.Point(0.5f * fRadius) - kOrigin) * kRandom.Uniform(0.2f, 2.0f);
            const std::map<unsigned short, Hit> kExpected = BruteForce(*spGeom, kOrigin, kDirection, bFrontOnly);

            SgPick kWorldPick;
            kWorldPick.m_bFrontOnly = bFrontOnly;
            SgPick kModelPick;
            kModelPick.m_bFrontOnly = bFrontOnly;
            kModelPick.m_eCoordinateType = SgPick::MODEL_COORDINATES;
            const bool bHit = spGeom->FindIntersections(kOrigin, kDirection, kWorldPick);
            // The world and model picks must agree on whether anything was hit and on how many
            // records there are, so records can be paired by position.
            EXPECT_EQ(spGeom->FindIntersections(kOrigin, kDirection, kModelPick), bHit);
            const auto& kRecords = kWorldPick.GetResults();
            ASSERT_EQ(kRecords.GetSize(), kModelPick.GetResults().GetSize());
            EXPECT_EQ(bHit, kRecords.GetSize() > 0);

            std::map<unsigned short, bool> kSeen;
            for (unsigned int r = 0; r < kRecords.GetSize(); ++r) {
                const SgPick::Record* pkRecord = kRecords.GetAt(r);
                const SgPick::Record* pkModel = kModelPick.GetResults().GetAt(r);
                EXPECT_EQ(pkRecord->m_spObject.Get(), spGeom.Get());
                if (r > 0) {
                    // Strictly increasing triangle indices: records come in index order with no
                    // duplicates.
                    EXPECT_GT(pkRecord->m_usTriangle, kRecords.GetAt(r - 1)->m_usTriangle) << "index order";
                }
                kSeen[pkRecord->m_usTriangle] = true;
                for (int k = 0; k < 3; ++k) {
                    // Each record's vertex indices are those of its triangle in the index list.
                    EXPECT_EQ(pkRecord->m_usVertexIndex[k], kIndices[3 * pkRecord->m_usTriangle + k]);
                }
                // The model-space query finds the same triangles at the same ray parameter, and its
                // point carried into the world is the world point.
                EXPECT_EQ(pkModel->m_usTriangle, pkRecord->m_usTriangle);
                // Exact equality: a model pick must report the same ray parameter as the world
                // pick.
                EXPECT_EQ(pkModel->m_fDistance, pkRecord->m_fDistance);
                // The tolerance grows with the bound radius, since larger meshes carry larger
                // absolute rounding.
                ExpectClose(kWorld * pkModel->m_kIntersection, pkRecord->m_kIntersection, 1e-4f * (1.0f + fRadius),
                            "model point carried to the world");

                const auto it = kExpected.find(pkRecord->m_usTriangle);
                if (it == kExpected.end()) {
                    // Brute force missed it: only acceptable at an edge, seen from this side.
                    SgPoint3 kP, *pkP0, *pkP1, *pkP2;
                    float fT, fU, fV;
                    // Re-tests both windings of this triangle. It passes if that test misses too,
                    // or if its hit lies within 1e-3 of an edge.
                    spGeom->GetModelTriangleVertices(pkRecord->m_usTriangle, pkP0, pkP1, pkP2);
                    const bool bLoose = IntersectRayTriangle(kOrigin, kDirection, kWorld * *pkP0, kWorld * *pkP1,
                                                             kWorld * *pkP2, false, kP, fT, fU, fV);
                    EXPECT_TRUE(!bLoose || std::min({fU, fV, 1.0f - fU - fV}) < 1e-3f)
                        << "mesh " << iMesh << " ray " << iRay << " triangle " << pkRecord->m_usTriangle;
                    continue;
                }
                // Relative tolerance for parameters above 1, absolute below.
                EXPECT_NEAR(pkRecord->m_fDistance, it->second.fT, 1e-3f * std::max(1.0f, it->second.fT));
                ExpectClose(pkRecord->m_kIntersection, it->second.kPoint, 1e-3f * (1.0f + fRadius), "world point");
                ++iCompared;
            }
            // Every brute-force hit away from the edges must have been picked; edge hits may go
            // either way.
            for (const auto& [usTriangle, kHit] : kExpected) {
                if (!kHit.bAmbiguous) {
                    EXPECT_TRUE(kSeen.count(usTriangle)) << "mesh " << iMesh << " ray " << iRay << " triangle " << usTriangle;
                }
            }
        }
    }
    // The meshes and rays are dense enough that the comparison means something.
    EXPECT_GT(iCompared, 100);
}

namespace {

// One triangle with every vertex attribute, rotated a quarter turn about z and scaled by 2.
struct AttributedTriangle {
    // Per-vertex normals are +z, +x and +y; colours are opaque red, opaque green and transparent
    // blue; texture coordinates match the vertex x and y.
    AttributedTriangle() {
        SgPointer<TestTriData> spData = new TestTriData(
            {SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0)}, {0, 1, 2},
            {SgPoint3(0, 0, 1), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0)},
            {SgColorA(1, 0, 0, 1), SgColorA(0, 1, 0, 1), SgColorA(0, 0, 1, 0)},
            {SgPoint2(0, 0), SgPoint2(1, 0), SgPoint2(0, 1)});
        spGeom = new TestTriGeom(spData);
        // 1.5707964 radians is a quarter turn. Turning about z and scaling by 2 keep the model
        // plane z = 0 at world z = 0, shifted to x = 10.
        spGeom->SetLocalTransform(Placement(1.5707964f, SgPoint3(0, 0, 1), SgPoint3(10, 0, 0), 2.0f));
        // Update applies the local transform, so the world transform used by Pick holds the
        // placement.
        spGeom->Update(0.0f);
    }
    // Aimed at the model point (0.25, 0.5, 0): weights 0.25, 0.25, 0.5.
    bool Pick(SgPick& kPick) {
        const SgTransform& kWorld = spGeom->GetWorldTransform();
        const SgPoint3 kTarget = kWorld * SgPoint3(0.25f, 0.5f, 0.0f);
        // The origin is 6 above the target and the direction is 3 long along -z, so the hit is at
        // ray parameter 2.
        return spGeom->FindIntersections(kTarget + SgPoint3(0, 0, 6), SgPoint3(0, 0, -3), kPick);
    }
    SgPointer<TestTriGeom> spGeom;
};

}  // namespace

TEST(SgTriBasedGeomPickTest, RecordsCarryTheAttributesAskedFor) {
    AttributedTriangle kTriangle;
    const SgMatrix3& kR = kTriangle.spGeom->GetWorldRotate();

    SgPick kPlain;
    ASSERT_TRUE(kTriangle.Pick(kPlain));
    ASSERT_EQ(kPlain.GetResults().GetSize(), 1u);
    const SgPick::Record& kBare = *kPlain.GetLastRecord();
    // Parameter 2 from the 6 / 3 set up in Pick.
    EXPECT_FLOAT_EQ(kBare.m_fDistance, 2.0f);
    // Without the return flags, the texture and normal stay zero and the colour stays opaque
    // white.
    EXPECT_EQ(kBare.m_kTexture, SgPoint2(0, 0));
    EXPECT_EQ(kBare.m_kNormal, SgPoint3(0, 0, 0));
    EXPECT_EQ(kBare.m_kColor, SgColorA(1, 1, 1, 1));

    SgPick kFull;
    kFull.m_bReturnTexture = kFull.m_bReturnNormal = kFull.m_bReturnColor = true;
    ASSERT_TRUE(kTriangle.Pick(kFull));
    const SgPick::Record& kRecord = *kFull.GetLastRecord();
    // 0.25·(0,0) + 0.25·(1,0) + 0.5·(0,1) = (0.25, 0.5).
    EXPECT_NEAR(kRecord.m_kTexture.x, 0.25f, 1e-6f);
    EXPECT_NEAR(kRecord.m_kTexture.y, 0.5f, 1e-6f);
    // The record holds the face normal, not the interpolated one, turned by the world rotation;
    // the scale of 2 does not enter.
    ExpectClose(kRecord.m_kNormal, kR * SgPoint3(0, 0, 1), 1e-6f, "face normal, rotated into the world");
    // Each channel is the weights times the vertex colours: r 0.25·1, g 0.25·1, b 0.5·1, and a
    // 0.25 + 0.25 + 0.5·0 = 0.5.
    EXPECT_NEAR(kRecord.m_kColor.r, 0.25f, 1e-6f);
    EXPECT_NEAR(kRecord.m_kColor.g, 0.25f, 1e-6f);
    EXPECT_NEAR(kRecord.m_kColor.b, 0.5f, 1e-6f);
    EXPECT_NEAR(kRecord.m_kColor.a, 0.5f, 1e-6f);
    ExpectClose(kRecord.m_kIntersection, kTriangle.spGeom->GetWorldTransform() * SgPoint3(0.25f, 0.5f, 0.0f), 1e-5f,
                "world point");

    SgPick kSmooth;
    kSmooth.m_bReturnNormal = kSmooth.m_bReturnSmoothNormal = true;
    kSmooth.m_eCoordinateType = SgPick::MODEL_COORDINATES;
    ASSERT_TRUE(kTriangle.Pick(kSmooth));
    // 0.25·(0,0,1) + 0.25·(1,0,0) + 0.5·(0,1,0) = (0.25, 0.5, 0.25). Its squared length is 0.0625
    // + 0.25 + 0.0625 = 0.375, so the smooth normal is that vector normalised.
    const float fLength = std::sqrt(0.375f);
    ExpectClose(kSmooth.GetLastRecord()->m_kNormal, SgPoint3(0.25f, 0.5f, 0.25f) * (1.0f / fLength), 1e-6f,
                "interpolated vertex normals in model space");
    ExpectClose(kSmooth.GetLastRecord()->m_kIntersection, SgPoint3(0.25f, 0.5f, 0.0f), 1e-6f, "model point");
    // The distance is the ray parameter, so model coordinates give the same 2.
    EXPECT_FLOAT_EQ(kSmooth.GetLastRecord()->m_fDistance, 2.0f);

    // From below the triangle faces away: only a pick that takes back faces sees it.
    const SgPoint3 kBelow = kTriangle.spGeom->GetWorldTransform() * SgPoint3(0.25f, 0.5f, -1.0f);
    SgPick kFront;
    // A default pick rejects the back face, so it takes front faces only.
    EXPECT_FALSE(kTriangle.spGeom->FindIntersections(kBelow, SgPoint3(0, 0, 1), kFront));
    SgPick kBoth;
    kBoth.m_bFrontOnly = false;
    EXPECT_TRUE(kTriangle.spGeom->FindIntersections(kBelow, SgPoint3(0, 0, 1), kBoth));
}

TEST(SgTriBasedGeomPickTest, TheWorldBoundGatesTheTriangleTests) {
    SgPointer<TestTriGeom> spGeom = MakeTriangle(SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0));
    const SgPoint3 kOrigin(0.25f, 0.5f, 5.0f);
    const SgPoint3 kDown(0.0f, 0.0f, -1.0f);
    // Each case sets a bound by hand and says whether the ray should get through it to the
    // triangle.
    struct Case {
        const char* pcName;
        SgBound kBound;
        bool bReached;
    };
    // The bounds are set by hand so that the triangle would be hit whatever the bound says.
    const Case akCases[] = {
        {"origin outside, pointing away", {{0, 0, 10}, 1}, false},
        {"origin outside, passing by", {{10, 0, 0}, 1}, false},
        {"origin inside", {{0, 0, 5}, 1}, true},
        {"origin outside, through the bound", {{0, 0, 2}, 1}, true},
    };
    for (const Case& kCase : akCases) {
        // The bound set here replaces the computed one, so only it decides whether the triangle is
        // tested.
        spGeom->SetWorldBound(kCase.kBound);
        SgPick kPick;
        // The triangle lies under the origin at horizontal distance about 0.56 from the z axis. A
        // bound at (0, 0, 2) of radius 1 is crossed on the way down, while one at (0, 0, 10) lies
        // behind the ray.
        EXPECT_EQ(spGeom->FindIntersections(kOrigin, kDown, kPick), kCase.bReached) << kCase.pcName;
        EXPECT_EQ(kPick.GetResults().GetSize(), kCase.bReached ? 1u : 0u) << kCase.pcName;
    }

    // App culling counts only when the pick observes it.
    spGeom->SetWorldBound(SgBound(SgPoint3(0, 0, 5), 1));
    spGeom->SetAppCulled(true);
    SgPick kIgnoring;
    // A default pick leaves the app-cull flag unobserved, so the culled triangle is still hit.
    EXPECT_TRUE(spGeom->FindIntersections(kOrigin, kDown, kIgnoring));
    SgPick kObserving;
    kObserving.m_bObserveAppCullFlag = true;
    EXPECT_FALSE(spGeom->FindIntersections(kOrigin, kDown, kObserving));
}

TEST(SgTriBasedGeomPickTest, BoundOnlyAndFirstHitPicksThroughANode) {
    // Three objects along +x, each a pair of stacked triangles facing -x (the ray comes from -x).
    auto Wall = [](float fX) {
        return MakeGeom({SgPoint3(fX, -1, -1), SgPoint3(fX, 0, 1), SgPoint3(fX, 1, -1), SgPoint3(fX + 0.5f, -1, -1),
                         SgPoint3(fX + 0.5f, 0, 1), SgPoint3(fX + 0.5f, 1, -1)},
                        {0, 1, 2, 3, 4, 5});
    };
    SgPointer<TestTriGeom> aspWalls[3] = {Wall(0.0f), Wall(10.0f), Wall(20.0f)};
    SgPointer<SgNode> spNode = new SgNode;
    for (auto& spWall : aspWalls) spNode->AttachChild(spWall);
    // Updating the node gives the walls and the node the world bounds that the pick tests.
    spNode->Update(0.0f);
    const SgPoint3 kAlongX(1.0f, 0.0f, 0.0f);

    // Bounds only: one record per geometry whose bound the ray meets, colour zero. From x = 5
    // the first object's bound lies behind.
    SgPick kBounds;
    kBounds.m_eIntersectType = SgPick::BOUND_INTERSECT;
    // From x = 5 only the walls at 10 and 20 lie ahead, and their records come in that order.
    EXPECT_TRUE(spNode->FindIntersections(SgPoint3(5, 0, 0), kAlongX, kBounds));
    ASSERT_EQ(kBounds.GetResults().GetSize(), 2u);
    EXPECT_EQ(kBounds.GetResults().GetAt(0)->m_spObject.Get(), aspWalls[1].Get());
    EXPECT_EQ(kBounds.GetResults().GetAt(1)->m_spObject.Get(), aspWalls[2].Get());
    // A bound record carries no colour, so its colour is all zero, unlike a triangle record's
    // default white.
    EXPECT_EQ(kBounds.GetResults().GetAt(0)->m_kColor, SgColorA(0, 0, 0, 0));

    // Bounds only, first hit: the node answers for itself.
    SgPick kNodeBound;
    kNodeBound.m_eIntersectType = SgPick::BOUND_INTERSECT;
    kNodeBound.m_ePickType = SgPick::FIND_FIRST;
    // The single record names the node itself, not one of its walls.
    EXPECT_TRUE(spNode->FindIntersections(SgPoint3(-5, 0, 0), kAlongX, kNodeBound));
    ASSERT_EQ(kNodeBound.GetResults().GetSize(), 1u);
    EXPECT_EQ(kNodeBound.GetLastRecord()->m_spObject.Get(), spNode.Get());

    // Triangles, all hits: both triangles of all three objects.
    SgPick kAll;
    // Three walls with two triangles each give 6 records.
    EXPECT_TRUE(spNode->FindIntersections(SgPoint3(-5, 0, 0), kAlongX, kAll));
    EXPECT_EQ(kAll.GetResults().GetSize(), 6u);

    // First hit without sorting stops after the first record: triangle 0 of the first object.
    SgPick kFirst;
    kFirst.m_ePickType = SgPick::FIND_FIRST;
    kFirst.m_eSortType = SgPick::NO_SORT;
    // From x = -5 the first wall's triangle 0 is at x = 0, a distance of 5.
    EXPECT_TRUE(spNode->FindIntersections(SgPoint3(-5, 0, 0), kAlongX, kFirst));
    ASSERT_EQ(kFirst.GetResults().GetSize(), 1u);
    EXPECT_EQ(kFirst.GetLastRecord()->m_spObject.Get(), aspWalls[0].Get());
    EXPECT_EQ(kFirst.GetLastRecord()->m_usTriangle, 0);
    EXPECT_FLOAT_EQ(kFirst.GetLastRecord()->m_fDistance, 5.0f);

    // First hit with sorting left to the caller gathers everything.
    SgPick kFirstSorted;
    kFirstSorted.m_ePickType = SgPick::FIND_FIRST;
    // With the default sort type, FIND_FIRST still returns all 6 records.
    EXPECT_TRUE(spNode->FindIntersections(SgPoint3(-5, 0, 0), kAlongX, kFirstSorted));
    EXPECT_EQ(kFirstSorted.GetResults().GetSize(), 6u);

    // Pointing away from the node's bound: nothing, not even in the children.
    SgPick kAway;
    // Along -x from x = -5 the node's bound lies behind the ray, so no wall is tested.
    EXPECT_FALSE(spNode->FindIntersections(SgPoint3(-5, 0, 0), -kAlongX, kAway));
    EXPECT_EQ(kAway.GetResults().GetSize(), 0u);
}
