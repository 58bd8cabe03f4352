/*
 * Builds and updates the shadow-volume kind. Construction loads the caster's node, turns each
 * triangle shape into a convex hull, merges the hulls into one caster shape and makes a silhouette
 * of it. Each Update finds the sun, places the mesh under the caster node and builds shadow
 * polygons from the silhouette loops in the shared volume state. It then clips nearby shadow-skin
 * triangles into the mesh against each polygon's side planes plus a cap. Last, it sets texture
 * coordinates and offset and eases the alpha towards a target set by the caster's height above the
 * mesh.
 */
#include "game/shadows/CVeskSgDynamicShadowVolume.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/objects/CVeskGameObject.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/track/CShadowSkin.h"
#include "platform/physkit/PkConvexHull.h"
#include "shell/CShadowSkinTriangles.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgPolygon.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgShadowVolumeState.h"
#include "shell/MergeShapes.h"

namespace {

// A raw, unfilled VeskMem block of uiCount elements; every caller writes each element before the
// block goes into a shape.
template <class T>
T* AllocVolumeArray(unsigned int uiCount) {
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

// The hulls of the caster's triangle shapes, kept ordered by bound radius.
struct CasterGeometry {
    std::vector<SgPointer<SgTriShape>> kHulls;
};

// Walk callback: pvUserData must be a CasterGeometry, and a node that is not a triangle shape, or
// whose hull fails, adds nothing.
void CollectCasterGeometry(SgAVObject* pkObject, void* pvUserData, CVeskSgPathStack*) {
    SgTriBasedGeom* pkGeometry = SgDynamicCast<SgTriBasedGeom>(pkObject);
    if (!pkGeometry || !pkGeometry->GetModelData()) return;
    SgGeometryData* pkData = pkGeometry->GetModelData();
    SgPoint3* pkVertices = pkData->GetVertices();
    if (!pkVertices) return;
    // World positions without the scale: the shadow shape is placed by its own parent later.
    const SgMatrix3& kRotate = pkGeometry->GetWorldRotate();
    const SgPoint3& kTranslate = pkGeometry->GetWorldTranslate();
    // The loaded model's own vertex array is overwritten with rotated and moved positions, so the
    // hull below is built in world space.
    for (unsigned short i = 0; i < pkData->GetVertexCount(); ++i) pkVertices[i] = kRotate * pkVertices[i] + kTranslate;
    SgTriShape* pkShape = SgDynamicCast<SgTriShape>(pkGeometry);
    if (!pkShape) return;
    SgPointer<SgTriShape> spHull = CVeskSgDynamicShadowVolume::MakeConvexHullShape(pkShape);
    if (!spHull) return;
    std::vector<SgPointer<SgTriShape>>& kHulls = static_cast<CasterGeometry*>(pvUserData)->kHulls;
    const float fRadius = spHull->GetModelData()->GetBound().m_fRadius;
    // upper_bound keeps the list in ascending radius and puts a new hull after any of equal
    // radius: radii 1, 3 plus a new 3 give 1, 3, new 3.
    const auto kAt = std::upper_bound(kHulls.begin(), kHulls.end(), fRadius, [](float f, const SgPointer<SgTriShape>& sp) {
        return f < sp->GetModelData()->GetBound().m_fRadius;
    });
    kHulls.insert(kAt, spHull);
}

SgPoint3 NormalizedVolume(SgPoint3 kVector) {
    kVector.Unitize();
    return kVector;
}

}  // namespace

CVeskSgDynamicShadowVolume::CVeskSgDynamicShadowVolume(const VeskString& kSceneFile, const VeskString& kNodeName,
                                                       float fMinHeight, float fMaxHeight, SgTexture* pkTexture,
                                                       CVeskGameObject* pkCaster)
    : m_fMinHeight(fMinHeight), m_fMaxHeight(fMaxHeight), m_kMesh(MESH_CAPACITY, pkTexture, true), m_spTexture(pkTexture) {
    SetCaster(pkCaster);

    CasterGeometry kGeometry;
    SgPointer<SgNode> spNode;
    // A failed load and a node without usable shapes both leave the hull list empty.
    if (LoadNamedNode(CVeskSgApplication::DataPath("vrf", kSceneFile.GetText()).GetText(), nullptr, kNodeName.GetText(), spNode)) {
        CVeskSgPathStack kStack;
        WalkSceneTree(spNode, CollectCasterGeometry, &kGeometry, &kStack);
    }
    std::vector<SgTriBasedGeom*> kShapes;
    for (const SgPointer<SgTriShape>& spHull : kGeometry.kHulls) kShapes.push_back(spHull);
    // The assignment in the condition runs only when there are shapes; an empty list goes straight
    // to the box.
    if (kShapes.empty() || !(m_spCasterShape = MergeShapes(kShapes, -2))) {
        // A file without usable shapes gets the same stand-in as a missing one.
        kGeometry.kHulls.assign(1, MakeBoxShape(SgPoint3(m_fWidth * 0.5f, m_fLength * 0.5f, 1.0f), SgPoint3(0.0f, 0.0f, 10.0f)));
        if (kGeometry.kHulls.front()) m_spCasterShape = MergeShapes({kGeometry.kHulls.front()}, -2);
    }
    // Only memory running out leaves no shape; the shadow then stays empty.
    if (!m_spCasterShape) return;
    m_spCasterShape->SetName("caster");
    // The silhouette is made once from the merged shape; BuildShadowPolygons asks it for loops on
    // every update.
    m_pkSilhouette = std::make_unique<CVeskSgSilhouette>(m_spCasterShape);

    CVeskSgShadowMesh::AttachUnlitProperties(m_spCasterShape);
    // Culled, so the caster shape itself is never drawn; it only feeds the silhouette.
    m_spCasterShape->SetAppCulled(true);
    m_spCasterShape->UpdateProperties();
    m_spCasterShape->Update(SgAVObject::NO_CONTROLLER_TIME);
}

CVeskSgDynamicShadowVolume::~CVeskSgDynamicShadowVolume() {
    // The shape hangs beside the mesh, which leaves the scene by itself.
    if (SgNode* pkParent = m_spCasterShape ? m_spCasterShape->GetParent() : nullptr) pkParent->DetachChild(m_spCasterShape);
}

void CVeskSgDynamicShadowVolume::SetEnabled(bool bOn) { m_kMesh.Switch(bOn, m_fAlpha); }

void CVeskSgDynamicShadowVolume::Hide() { m_kMesh.Switch(false, m_fAlpha); }

// Null for a missing shape or vertex array, a failed hull, or a result whose triangle or vertex
// count does not fit 16 bits.
SgPointer<SgTriShape> CVeskSgDynamicShadowVolume::MakeConvexHullShape(SgTriShape* pkShape) {
    const SgGeometryData* pkData = pkShape ? pkShape->GetModelData() : nullptr;
    if (!pkData || !pkData->GetVertices()) return nullptr;
    std::vector<PkVec3> kPoints;
    for (unsigned short i = 0; i < pkData->GetVertexCount(); ++i) {
        const SgPoint3& p = pkData->GetVertices()[i];
        kPoints.emplace_back(p.x, p.y, p.z);
    }
    PkConvexHull kHull;
    if (!kHull.Compute(kPoints.data(), kPoints.size())) return nullptr;
    const std::vector<uint32_t>& kTriangles = kHull.GetTriangles();
    if (kTriangles.empty() || kTriangles.size() / 3 > 0xFFFF) return nullptr;
    // The vertex count is the largest index used plus one: indices up to 7 copy hull points 0..7.
    const uint32_t uiVertices = *std::max_element(kTriangles.begin(), kTriangles.end()) + 1;
    if (uiVertices > kHull.GetPoints().size() || uiVertices > 0xFFFF) return nullptr;
    SgPoint3* pkVertex = AllocVolumeArray<SgPoint3>(uiVertices);
    unsigned short* pusList = AllocVolumeArray<unsigned short>(static_cast<unsigned int>(kTriangles.size()));
    // Both blocks are freed whichever allocation failed, so neither leaks.
    if (!pkVertex || !pusList) {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pusList);
        return nullptr;
    }
    for (uint32_t i = 0; i < uiVertices; ++i) {
        const PkVec3& p = kHull.GetPoints()[i];
        pkVertex[i] = SgPoint3(p.x, p.y, p.z);
    }
    // Every index is below uiVertices, itself at most 0xFFFF, so the narrowing keeps each value.
    for (size_t i = 0; i < kTriangles.size(); ++i) pusList[i] = static_cast<unsigned short>(kTriangles[i]);
    return new SgTriShape(static_cast<unsigned short>(uiVertices), pkVertex, nullptr, nullptr, nullptr,
                          static_cast<unsigned short>(kTriangles.size() / 3), pusList);
}

SgPointer<SgTriShape> CVeskSgDynamicShadowVolume::MakeBoxShape(const SgPoint3& e, const SgPoint3& c) {
    // Corners 0..3 lie on the y = −1 face and 4..7 on the y = +1 face; the index list holds two
    // triangles for each of the six faces.
    static constexpr float kafSigns[8][3] = {{-1, -1, 1}, {1, -1, 1},  {1, -1, -1}, {-1, -1, -1},
                                             {1, 1, 1},   {-1, 1, 1},  {-1, 1, -1}, {1, 1, -1}};
    static constexpr unsigned short kausTriangles[36] = {1, 0, 3, 2, 1, 3, 4, 1, 2, 7, 4, 2, 5, 4, 7, 6, 5, 7,
                                                         0, 5, 6, 3, 0, 6, 5, 0, 1, 5, 1, 4, 7, 2, 6, 6, 2, 3};
    SgPoint3* pkVertex = AllocVolumeArray<SgPoint3>(8);
    SgColorA* pkColor = AllocVolumeArray<SgColorA>(8);
    unsigned short* pusList = AllocVolumeArray<unsigned short>(36);
    if (!pkVertex || !pkColor || !pusList) {
        VeskMem::FreeObject(pkVertex);
        VeskMem::FreeObject(pkColor);
        VeskMem::FreeObject(pusList);
        return nullptr;
    }
    for (int i = 0; i < 8; ++i) {
        pkVertex[i] = SgPoint3(c.x + kafSigns[i][0] * e.x, c.y + kafSigns[i][1] * e.y, c.z + kafSigns[i][2] * e.z);
        // Every corner is black with zero alpha.
        pkColor[i] = SgColorA(0.0f, 0.0f, 0.0f, 0.0f);
    }
    std::copy(kausTriangles, kausTriangles + 36, pusList);
    return new SgTriShape(8, pkVertex, nullptr, pkColor, nullptr, 12, pusList);
}

// Minimises |d + s e0 + t e1|²: s and t start as the free minimum scaled by det, and the region
// they fall in decides which edge or corner clamps them. Example: e0 = (1,0,0), e1 = (0,1,0), d =
// (−0.25,−0.25,1) gives a = c = det = 1, b = 0, dd = e = −0.25, so s = t = 0.25 (region 0), the
// point (0,0,1).
void CVeskSgDynamicShadowVolume::ClosestPointOnTriangle(const SgPoint3& d, const SgPoint3& e0, const SgPoint3& e1,
                                                        float& s, float& t) {
    const float a = e0.Dot(e0);
    const float b = e0.Dot(e1);
    const float c = e1.Dot(e1);
    const float dd = e0.Dot(d);
    const float e = e1.Dot(d);
    const float det = std::fabs(a * c - b * b);
    s = b * e - c * dd;
    t = b * dd - a * e;
    if (det <= 0.0f) {
        // A degenerate triangle: its first point.
        s = 0.0f;
        t = 0.0f;
        return;
    }
    // Scaled by det, this tests whether the point lies on the near side of the edge s + t = 1.
    if (s + t <= det) {
        if (s < 0.0f) {
            if (t < 0.0f) {
                // Region 4.
                if (dd < 0.0f) {
                    t = 0.0f;
                    s = -dd >= a ? 1.0f : -dd / a;
                } else {
                    s = 0.0f;
                    t = e >= 0.0f ? 0.0f : (-e >= c ? 1.0f : -e / c);
                }
            } else {
                // Region 3.
                s = 0.0f;
                t = e >= 0.0f ? 0.0f : (-e >= c ? 1.0f : -e / c);
            }
        } else if (t < 0.0f) {
            // Region 5.
            t = 0.0f;
            s = dd >= 0.0f ? 0.0f : (-dd >= a ? 1.0f : -dd / a);
        } else {
            // Region 0: inside.
            const float fInv = 1.0f / det;
            s *= fInv;
            t *= fInv;
        }
        return;
    }
    if (s < 0.0f) {
        // Region 2.
        const float tmp0 = b + dd;
        const float tmp1 = c + e;
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a - 2.0f * b + c;
            s = numer >= denom ? 1.0f : numer / denom;
            t = 1.0f - s;
        } else {
            s = 0.0f;
            t = tmp1 <= 0.0f ? 1.0f : (e >= 0.0f ? 0.0f : -e / c);
        }
    } else if (t < 0.0f) {
        // Region 6.
        const float tmp0 = b + e;
        const float tmp1 = a + dd;
        if (tmp1 > tmp0) {
            const float numer = tmp1 - tmp0;
            const float denom = a - 2.0f * b + c;
            t = numer >= denom ? 1.0f : numer / denom;
            s = 1.0f - t;
        } else {
            t = 0.0f;
            s = tmp1 <= 0.0f ? 1.0f : (dd >= 0.0f ? 0.0f : -dd / a);
        }
    } else {
        // Region 1.
        const float numer = c + e - b - dd;
        if (numer <= 0.0f) {
            s = 0.0f;
        } else {
            const float denom = a - 2.0f * b + c;
            s = numer >= denom ? 1.0f : numer / denom;
        }
        t = 1.0f - s;
    }
}

CVeskSgShadowPolygon* CVeskSgDynamicShadowVolume::MakeShadowPolygon(CVeskSgPolygon* pkPolygon) {
    const unsigned int k = pkPolygon ? pkPolygon->GetVertexCount() : 0;
    // Every side and the cap must fit the clip plane list.
    if (k < 3 || k + 1 > MAX_PLANES) return nullptr;
    CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    // The record and the plane run both come from the shared state's pools, which
    // BuildShadowPolygons resets.
    CVeskSgShadowPolygon* pkRecord = kState.TakeShadowPolygon();
    SgPlane* pkPlanes = pkRecord ? kState.TakeSidePlanes(k) : nullptr;
    if (!pkPlanes) return nullptr;
    const SgPoint3* pkVertices = pkPolygon->GetVertices();
    // Each plane passes through one edge and the sun position; the modulo closes the last edge
    // back to vertex 0.
    for (unsigned int i = 0; i < k; ++i) pkPlanes[i] = SgPlane(pkVertices[i], pkVertices[(i + 1) % k], m_kSunPosition);
    pkRecord->m_pkPolygon = pkPolygon;
    pkRecord->m_pkSidePlanes = pkPlanes;
    return pkRecord;
}

// Splits what is left of the new polygon by each side plane of the first polygon in turn. Each
// positive piece becomes a shadow polygon of its own, and the negative rest goes on to the next
// plane. The part that stays negative for every plane is dropped.
void CVeskSgDynamicShadowVolume::CutAgainstVolume(CVeskSgShadowPolygon* pkNew, const CVeskSgShadowPolygon* pkFirst) {
    CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    CVeskSgPolygon* pkRest = pkNew->m_pkPolygon;
    const unsigned int uiSides = pkFirst->m_pkPolygon->GetVertexCount();
    // Stops early once a split leaves no negative rest.
    for (unsigned int i = 0; i < uiSides && pkRest; ++i) {
        CVeskSgPolygon* pkPositive = nullptr;
        CVeskSgPolygon* pkNegative = nullptr;
        pkRest->Split(pkFirst->m_pkSidePlanes[i], &pkPositive, &pkNegative);
        if (CVeskSgShadowPolygon* pkPiece = MakeShadowPolygon(pkPositive)) kState.AddCurrent(pkPiece);
        pkRest = pkNegative;
    }
    // The new record is never added to the current list itself; only its pieces are.
    pkNew->m_pkPolygon = nullptr;
}

// Loops arrive as runs of point pointers, each ended by a null; a null where a run should start
// ends the walk. For example, [p0, p1, p2, p0, null] gives one triangle, since the repeated p0
// closes the loop.
void CVeskSgDynamicShadowVolume::BuildShadowPolygons() {
    CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    kState.ResetPools();
    if (!m_pkSilhouette) return;
    const std::vector<const SgPoint3*>& kLoops = m_pkSilhouette->FindLoops(m_kSunPosition);
    std::vector<SgPoint3> kPoints;
    size_t i = 0;
    while (i < kLoops.size() && kLoops[i]) {
        kPoints.clear();
        for (; i < kLoops.size() && kLoops[i]; ++i) kPoints.push_back(*kLoops[i]);
        ++i;
        // The loop's closing repeat is not a vertex of its own.
        if (kPoints.size() < 4 || kPoints.size() - 1 > 0xFFFF) continue;
        CVeskSgPolygon* pkPolygon = kState.TakePolygon();
        // A polygon the pool cannot give or set ends the whole build, keeping the polygons made so
        // far.
        if (!pkPolygon || !pkPolygon->Set(kPoints.data(), static_cast<unsigned short>(kPoints.size() - 1))) return;
        CVeskSgShadowPolygon* pkRecord = MakeShadowPolygon(pkPolygon);
        if (!pkRecord) continue;
        // The first accepted polygon stays whole; each later one is cut only against that first
        // polygon.
        if (kState.GetCurrentCount() == 0) {
            kState.AddCurrent(pkRecord);
        } else {
            CutAgainstVolume(pkRecord, kState.GetCurrent(0));
        }
    }
}

void CVeskSgDynamicShadowVolume::ClipReceivers(const SgPoint3& T, float fCapDistance, CShadowSkinTriangles** ppkLists,
                                               int iLists) {
    const SgPoint3 kDir = -m_kVolumeDir;
    // The cap faces the sun and lies fCapDistance from T towards it.
    const SgPlane kCap(kDir, T + kDir * fCapDistance);
    CVeskSgShadowVolumeState& kState = CVeskSgShadowVolumeState::Get();
    for (int l = 0; l < iLists; ++l) {
        const CShadowSkin* pkSkin = ppkLists[l] ? dynamic_cast<const CShadowSkin*>(ppkLists[l]->GetSkin()) : nullptr;
        if (!pkSkin) continue;
        const CVeskArray<uint32_t>& kIndices = ppkLists[l]->GetIndices();
        const uint32_t uiPoints = static_cast<uint32_t>(pkSkin->m_kPoints.GetCount());
        for (int n = 0; n < kIndices.GetCount(); ++n) {
            // Stops all clipping once three more vertices would pass capacity: 4094 + 3 > 4096.
            if (m_kMesh.GetVertexCount() + 3u > m_kMesh.GetCapacity()) return;
            const uint32_t uiFirst = kIndices[n];
            // Each index names the first of three consecutive skin points; an index whose triangle
            // would run past the end is skipped, and the size test keeps uiPoints − 3 from
            // wrapping.
            if (uiPoints < 3 || uiFirst > uiPoints - 3) continue;
            const SgPoint3& a0 = pkSkin->m_kPoints[uiFirst];
            const SgPoint3& a1 = pkSkin->m_kPoints[uiFirst + 1];
            const SgPoint3& a2 = pkSkin->m_kPoints[uiFirst + 2];
            float s = 0.0f;
            float t = 0.0f;
            ClosestPointOnTriangle(a0 - T, a1 - a0, a2 - a0, s, t);
            const SgPoint3 q = (a0 - T) + (a1 - a0) * s + (a2 - a0) * t;
            // The component along the volume direction is removed, leaving the squared distance
            // from the axis through T. For example, q = (30, 40, −100) with direction (0, 0, −1)
            // gives 30² + 40² = 2500, which is not above the range and is kept.
            const SgPoint3 kOffAxis = q - m_kVolumeDir * q.Dot(m_kVolumeDir);
            if (kOffAxis.SqrLength() > m_fReceiverRange) continue;
            for (unsigned int p = 0; p < kState.GetCurrentCount(); ++p) {
                const CVeskSgShadowPolygon* pkShadow = kState.GetCurrent(p);
                const unsigned int uiSides = pkShadow->m_pkPolygon->GetVertexCount();
                // The sides are copied so that the cap sits right after them; each receiver
                // triangle is clipped once per shadow polygon.
                std::copy(pkShadow->m_pkSidePlanes, pkShadow->m_pkSidePlanes + uiSides, m_akPlanes);
                m_akPlanes[uiSides] = kCap;
                m_uiPlaneCount = uiSides + 1;
                m_kMesh.ClipTriangle(a0, a1, a2, m_akPlanes, m_uiPlaneCount);
            }
        }
    }
}

void CVeskSgDynamicShadowVolume::ApplyTextureAndOffset(const SgPoint3& T) {
    // a is the horizontal direction from the sun to T, and b is a turned a quarter about z.
    const SgPoint3 a = NormalizedVolume(SgPoint3(T.x - m_kSunPosition.x, T.y - m_kSunPosition.y, 0.0f));
    const SgPoint3 b = NormalizedVolume(SgPoint3(a.y, -a.x, 0.0f));
    const SgPoint3* pkVertices = m_kMesh.GetVertices();
    if (m_spTexture) {
        SgPoint2* pkTextures = m_kMesh.GetTextures();
        for (unsigned short i = 0; i < m_kMesh.GetVertexCount(); ++i) {
            const SgPoint3& p = pkVertices[i];
            // u spans 2 × width across b and v spans 2 × length along a, centred on T. With width
            // 50, a vertex 50 along b from T gets u = 50 / 100 + 0.5 = 1.0.
            pkTextures[i].x = (b.Dot(p) - b.Dot(T)) / (2.0f * m_fWidth) + 0.5f;
            pkTextures[i].y = 1.0f - ((a.Dot(p) - a.Dot(T)) / (2.0f * m_fLength) + 0.5f);
        }
    }
    CVeskGameObject* pkCaster = GetCaster();
    // Only Update calls this, after checking the caster and renderer for null.
    m_kMesh.ApplyOffsetAndLift(CVeskSgShadowMesh::SideOffset(m_pkRenderer->GetVizMgr(), pkCaster->GetVizInfo(), T));
}

void CVeskSgDynamicShadowVolume::Update(float fDt) {
    CVeskGameObject* pkCaster = GetCaster();
    // Without a caster with viz info, a renderer and a caster node, nothing in the mesh or alpha
    // is touched.
    if (!pkCaster || !pkCaster->GetVizInfo() || !m_pkRenderer || !m_pkCasterNode) return;

    SgTriShape* pkMesh = m_kMesh.GetShape();
    // The sun is light 0's translate plus the mesh parent's world translate; without a sun light
    // the last position, at first (50000, 0, 50000), is kept.
    if (SgLight* pkSun = m_pkRenderer->GetSunLight(0)) {
        m_kSunPosition = pkSun->GetTranslate();
        if (SgNode* pkParent = pkMesh->GetParent()) m_kSunPosition += pkParent->GetWorldTranslate();
    }
    // Turns the sun about z. At π/2 (c = 0, s = 1), (50000, 0, 50000) becomes (0, −50000, 50000).
    if (m_fLightAngle != 0.0f) {
        const float c = std::cos(m_fLightAngle);
        const float s = std::sin(m_fLightAngle);
        const SgPoint3 L = m_kSunPosition;
        m_kSunPosition = SgPoint3(c * L.x + s * L.y, -s * L.x + c * L.y, L.z);
    }

    // T, the world translate of the node the mesh is placed under, centres clipping, texturing and
    // the height test.
    SgNode* pkParent = m_kMesh.PlaceUnder(m_pkCasterNode, m_spCasterShape);
    if (!pkParent) return;
    const SgPoint3 T = pkParent->GetWorldTranslate();
    m_kMesh.Clear();

    BuildShadowPolygons();

    CShadowSkinTriangles* apkLists[RECEIVER_CAPACITY] = {};
    int iLists = 0;
    if (CVeskGameLevelVizMgr* pkVizMgr = m_pkRenderer->GetVizMgr()) {
        // The query uses the direction, origin and range stored by the last update that found
        // receivers, so the first query uses the starting values, range 100 included.
        pkVizMgr->GetShadowReceivers(m_kVolumeOrigin, m_kVolumeDir, m_fReceiverRange, RECEIVER_CAPACITY, apkLists, &iLists,
                                     pkCaster->GetVizInfo());
    }
    // A count outside 0..16 is clamped before the list is read.
    iLists = std::clamp(iLists, 0, RECEIVER_CAPACITY);
    if (iLists > 0) {
        const SgPoint3 kDir = NormalizedVolume(m_kSunPosition - T);
        m_kVolumeDir = -kDir;
        m_kVolumeOrigin = T;
        m_fReceiverRange = RECEIVER_RANGE_SQUARED;
        // The cap lies half the parent's bound radius from T.
        ClipReceivers(T, pkParent->GetWorldBound().m_fRadius * 0.5f, apkLists, iLists);
    }

    ApplyTextureAndOffset(T);

    if (m_kMesh.GetVertexCount() > 0) {
        // The target is 1 at or below the minimum height, 0 at the maximum or above, and linear
        // between. For example, min 2, max 12 and nearest distance 7 give h = 5, span 10, target
        // 0.5.
        const float h = m_kMesh.SmallestDistance(T) - m_fMinHeight;
        const float fSpan = m_fMaxHeight - m_fMinHeight;
        float fTarget = 0.0f;
        if (h <= 0.0f) {
            fTarget = 1.0f;
        } else if (h < fSpan) {
            fTarget = 1.0f - h / fSpan;
        }
        // Alpha moves fDt × 5 of the gap per update, with fDt clamped to 0..1: from 0 towards 0.5
        // with fDt 0.1, alpha becomes 0.25.
        m_fAlpha += (fTarget - m_fAlpha) * std::clamp(fDt, 0.0f, 1.0f) * ALPHA_RATE;
        if (m_fAlpha > 0.01f) {
            m_kMesh.Show(m_fAlpha);
            return;
        }
    }
    // Reached with an empty mesh or with alpha at 0.01 or below.
    m_kMesh.HideAt(T);
}
