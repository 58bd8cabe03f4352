/*
 * Builds and refills the world-space shadow mesh. The constructor allocates zeroed vertex, colour
 * and texture-coordinate arrays of the capacity and an identity index list, so triangle k always
 * uses vertices 3k to 3k+2. The vertex count is the state shared by the calls. Callers clear it,
 * add triangles through ClipTriangle or AppendTriangle, optionally shift them with SideOffset and
 * ApplyOffsetAndLift, then publish with Show or retire with HideAt. PlaceUnder keeps the mesh
 * under the caster's parent, cancelling that parent's transform.
 */
#include "game/shadows/CVeskSgShadowMesh.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriShapeDynamicData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"

namespace {

// Allocates through VeskMem and value-initialises each element; a null allocation is returned as
// it is.
template <class T>
T* AllocZeroed(unsigned int uiCount) {
    T* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
    if (pkArray) std::fill(pkArray, pkArray + uiCount, T());
    return pkArray;
}

// With the tolerance of 0.0001, 0.5 gives 1, 0.00005 gives 0 (on the plane) and -0.0002 gives -1.
int ClipClass(float s) {
    if (s >= CVeskSgShadowMesh::CLIP_TOLERANCE) return 1;
    if (s <= -CVeskSgShadowMesh::CLIP_TOLERANCE) return -1;
    return 0;
}

}  // namespace

CVeskSgShadowMesh::CVeskSgShadowMesh(unsigned short usCapacity, SgTexture* pkTexture, bool bClampTexture)
    : m_usCapacity(usCapacity) {
    // Triangles are capacity / 3 truncated: a capacity of 100 gives 33 triangles and 99 indices,
    // so vertex 99 is never referenced.
    const unsigned short usTriangles = static_cast<unsigned short>(usCapacity / 3);
    unsigned short* pusList = AllocZeroed<unsigned short>(usTriangles * 3u);
    for (unsigned int i = 0; i < usTriangles * 3u; ++i) pusList[i] = static_cast<unsigned short>(i);
    // No normal array is passed; the mesh is drawn unlit.
    SgTriShapeDynamicData* pkData =
        new SgTriShapeDynamicData(usCapacity, AllocZeroed<SgPoint3>(usCapacity), nullptr, AllocZeroed<SgColorA>(usCapacity),
                                  AllocZeroed<SgPoint2>(usCapacity), usTriangles, pusList);
    m_spMesh = new SgTriShape(pkData);
    m_spMesh->SetName("shadowquad");

    if (pkTexture) {
        SgTexturingProperty* pkTexturing = new SgTexturingProperty;
        pkTexturing->SetApplyMode(2);
        pkTexturing->SetBaseTexture(pkTexture);
        pkTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
        if (bClampTexture) pkTexturing->GetBaseMap()->SetClampMode(SgTexturingProperty::CLAMP_S_CLAMP_T);
        m_spMesh->AttachProperty(pkTexturing);
    }
    AttachUnlitProperties(m_spMesh);
    SgAlphaProperty* pkAlpha = new SgAlphaProperty;
    // Standard alpha blending, so the black vertices darken what lies beneath by their alpha; the
    // sorter is turned off for this mesh.
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(false);
    pkAlpha->SetNoSorter(true);
    m_spMesh->AttachProperty(pkAlpha);
    m_spMesh->UpdateProperties();
    m_spMesh->Update(SgAVObject::NO_CONTROLLER_TIME);
}

void CVeskSgShadowMesh::AttachUnlitProperties(SgAVObject* pkObject) {
    // The depth test hides the shadow behind nearer geometry. With writes off, the shadow leaves
    // the depth buffer unchanged for whatever is drawn after it.
    SgZBufferProperty* pkZBuffer = new SgZBufferProperty;
    pkZBuffer->SetZBufferTest(true);
    pkZBuffer->SetZBufferWrite(false);
    pkZBuffer->SetTestFunction(SgZBufferProperty::TEST_LESSEQUAL);
    pkObject->AttachProperty(pkZBuffer);
    SgVertexColorProperty* pkVertexColor = new SgVertexColorProperty;
    pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    pkObject->AttachProperty(pkVertexColor);
}

CVeskSgShadowMesh::~CVeskSgShadowMesh() {
    // Detaches only when attached; the mesh itself is released with m_spMesh.
    if (SgNode* pkParent = m_spMesh->GetParent()) pkParent->DetachChild(m_spMesh);
}

SgNode* CVeskSgShadowMesh::PlaceUnder(SgAVObject* pkCasterNode, SgAVObject* pkExtra) {
    // A null or parentless caster node leaves the mesh where it already hangs.
    SgNode* pkParent = pkCasterNode ? pkCasterNode->GetParent() : nullptr;
    if (!pkParent) return nullptr;
    // Re-parenting happens only when the parent changes; the old parent is updated after losing
    // the mesh, and the extra object moves along with it.
    if (m_spMesh->GetParent() != pkParent) {
        if (SgNode* pkOld = m_spMesh->GetParent()) {
            pkOld->DetachChild(m_spMesh);
            pkOld->Update(SgAVObject::NO_CONTROLLER_TIME);
        }
        pkParent->AttachChild(m_spMesh);
        if (pkExtra) {
            if (SgNode* pkOld = pkExtra->GetParent()) pkOld->DetachChild(pkExtra);
            pkParent->AttachChild(pkExtra);
            pkExtra->Update(SgAVObject::NO_CONTROLLER_TIME);
        }
        m_spMesh->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spMesh->UpdateProperties();
        m_spMesh->UpdateEffects();
    }
    // The transpose inverts the parent's world rotation, and -Rᵀt undoes its translation, so
    // parent world times mesh local is the identity. A parent at (5, 0, 0) with no rotation gives
    // the mesh a translation of (-5, 0, 0).
    const SgMatrix3 kInverse = pkParent->GetWorldRotate().Transpose();
    m_spMesh->SetRotate(kInverse);
    m_spMesh->SetTranslate(kInverse * -pkParent->GetWorldTranslate());
    return pkParent;
}

bool CVeskSgShadowMesh::AppendTriangle(const SgPoint3& a0, const SgPoint3& a1, const SgPoint3& a2) {
    // The limit is capacity rounded down to whole triangles: with capacity 100 the limit is 99, so
    // 96 vertices can take one more triangle but 99 cannot.
    if (m_usVertexCount + 3u > (m_usCapacity / 3u) * 3u) return false;
    SgPoint3* pkVertices = GetVertices();
    pkVertices[m_usVertexCount] = a0;
    pkVertices[m_usVertexCount + 1] = a1;
    pkVertices[m_usVertexCount + 2] = a2;
    m_usVertexCount = static_cast<unsigned short>(m_usVertexCount + 3);
    return true;
}

void CVeskSgShadowMesh::ClipTriangle(const SgPoint3& a0, const SgPoint3& a1, const SgPoint3& a2, const SgPlane* pkPlanes,
                                     unsigned int uiPlaneCount, unsigned int uiPlane) {
    if (uiPlane >= uiPlaneCount) {
        // Every plane has been passed; a triangle that no longer fits is dropped silently.
        AppendTriangle(a0, a1, a2);
        return;
    }
    const SgPlane& kPlane = pkPlanes[uiPlane];
    const SgPoint3* apkIn[3] = {&a0, &a1, &a2};
    float afDistance[3];
    int aiClass[3];
    bool bAnyPositive = false;
    bool bAnyNegative = false;
    for (int i = 0; i < 3; ++i) {
        afDistance[i] = kPlane.Distance(*apkIn[i]);
        aiClass[i] = ClipClass(afDistance[i]);
        bAnyPositive |= aiClass[i] > 0;
        bAnyNegative |= aiClass[i] < 0;
    }
    // This also drops a triangle lying wholly within the tolerance of the plane.
    if (!bAnyNegative) return;
    if (!bAnyPositive) {
        ClipTriangle(a0, a1, a2, pkPlanes, uiPlaneCount, uiPlane + 1);
        return;
    }
    SgPoint3 akOut[4];
    int iOut = 0;
    // Walks the edges a→b. It emits b when both ends are not positive, the crossing then b when
    // entering from the positive side, only the crossing when leaving, and b when going from
    // positive onto the plane. For distances (1, -1, -1) this yields crossing, a1, a2, crossing:
    // four points, so two triangles.
    for (int i = 0; i < 3 && iOut < 4; ++i) {
        const int j = (i + 1) % 3;
        const int ca = aiClass[i];
        const int cb = aiClass[j];
        const SgPoint3& a = *apkIn[i];
        const SgPoint3& b = *apkIn[j];
        // The crossing lies at the fraction d_a / (d_a - d_b) along the edge; d_a = 2 and d_b = -1
        // give 2/3.
        const auto kCrossing = [&] { return a + (b - a) * (afDistance[i] / (afDistance[i] - afDistance[j])); };
        if (ca <= 0 && cb <= 0) {
            akOut[iOut++] = b;
        } else if (ca == 1 && cb == -1) {
            akOut[iOut++] = kCrossing();
            if (iOut < 4) akOut[iOut++] = b;
        } else if (ca == -1 && cb == 1) {
            akOut[iOut++] = kCrossing();
        } else if (ca == 1 && cb == 0) {
            akOut[iOut++] = b;
        }
    }
    // Fewer than three points is a sliver with no area and is dropped.
    if (iOut < 3) return;
    ClipTriangle(akOut[0], akOut[1], akOut[2], pkPlanes, uiPlaneCount, uiPlane + 1);
    // Each plane at most doubles the pieces, and the recursion depth is the plane count.
    if (iOut == 4) ClipTriangle(akOut[0], akOut[2], akOut[3], pkPlanes, uiPlaneCount, uiPlane + 1);
}

void CVeskSgShadowMesh::ApplyOffsetAndLift(const SgPoint3& kOffset) {
    SgPoint3* pkVertices = GetVertices();
    for (unsigned short i = 0; i < m_usVertexCount; ++i) {
        pkVertices[i].x += kOffset.x;
        pkVertices[i].y += kOffset.y;
        // Only x and y take the offset; z is raised by one unit whatever the offset's z is.
        pkVertices[i].z += 1.0f;
    }
}

void CVeskSgShadowMesh::Show(float fAlpha) {
    const SgPoint3* pkVertices = GetVertices();
    SgColorA* pkColors = m_spMesh->GetColors();
    SgPoint3 kCenter;
    for (unsigned short i = 0; i < m_usVertexCount; ++i) {
        // Only the first m_usVertexCount colours are written, the ones the active counts below
        // expose.
        pkColors[i] = SgColorA(0.0f, 0.0f, 0.0f, fAlpha);
        kCenter += pkVertices[i];
    }
    // With no vertices the bound is the origin with radius 0, the active counts are zero, and the
    // mesh is still shown.
    if (m_usVertexCount) kCenter = kCenter / static_cast<float>(m_usVertexCount);
    float fRadiusSquared = 0.0f;
    for (unsigned short i = 0; i < m_usVertexCount; ++i) {
        // The radius is the largest vertex distance from the vertex average, compared squared and
        // rooted once.
        fRadiusSquared = std::max(fRadiusSquared, (pkVertices[i] - kCenter).SqrLength());
    }
    SgTriShapeData* pkData = m_spMesh->GetTriShapeData();
    pkData->SetBound(SgBound(kCenter, std::sqrt(fRadiusSquared)));
    pkData->MarkAsChanged(0xFFFF);
    pkData->SetActiveTriangleCount(static_cast<unsigned short>(m_usVertexCount / 3));
    pkData->SetActiveVertexCount(m_usVertexCount);
    m_spMesh->Update(SgAVObject::NO_CONTROLLER_TIME);
    m_spMesh->SetAppCulled(false);
}

void CVeskSgShadowMesh::HideAt(const SgPoint3& kCenter) {
    SgTriShapeData* pkData = m_spMesh->GetTriShapeData();
    pkData->SetBound(SgBound(kCenter, HIDDEN_RADIUS));
    // The vertex count and colours are left untouched; only the active counts and the cull flag
    // hide the mesh.
    pkData->SetActiveTriangleCount(0);
    pkData->SetActiveVertexCount(0);
    m_spMesh->SetAppCulled(true);
}

void CVeskSgShadowMesh::Switch(bool bOn, float& fAlpha) {
    m_spMesh->SetAppCulled(!bOn);
    // Switching on leaves the alpha unchanged.
    if (!bOn) fAlpha = 0.0f;
}

float CVeskSgShadowMesh::SmallestDistance(const SgPoint3& kPoint) const {
    const SgPoint3* pkVertices = GetVertices();
    // -1 marks "no vertex yet", so the first squared distance is always taken.
    float fSmallest = -1.0f;
    for (unsigned short i = 0; i < m_usVertexCount; ++i) {
        const float fSquared = (pkVertices[i] - kPoint).SqrLength();
        if (fSmallest < 0.0f || fSquared < fSmallest) fSmallest = fSquared;
    }
    return fSmallest < 0.0f ? 0.0f : std::sqrt(fSmallest);
}

SgPoint3 CVeskSgShadowMesh::SideOffset(const CVeskRaceChunkSystem& kChunks, const SgPoint3& kPoint, int iHintChunk) {
    const int iChunk = kChunks.FindChunk(kPoint, iHintChunk);
    if (!kChunks.IsValidChunk(iChunk)) return SgPoint3();
    const CVeskRaceChunk* pkChunk = kChunks.GetChunk(iChunk);
    const float d0 = pkChunk->m_kDirection.x;
    const float d1 = pkChunk->m_kDirection.y;
    // The offset is the chunk's xy direction turned a quarter turn, scaled by 0.2. For direction
    // (1, 0) the right side gives (0, 0.2, 0) and the left side gives (0, -0.2, 0). An invalid
    // chunk gives zero.
    if (pkChunk->IsOnRightSide(kPoint)) return SgPoint3(-0.2f * d1, 0.2f * d0, 0.0f);
    return SgPoint3(0.2f * d1, -0.2f * d0, 0.0f);
}

SgPoint3 CVeskSgShadowMesh::SideOffset(CVeskGameLevelVizMgr* pkVizMgr, const CVeskGameObjectVizInfo* pkInfo,
                                       const SgPoint3& kPoint) {
    // A manager that is not the race-chunk one yields zero. Info that is not race info gives the
    // search no hint (-1).
    const auto* pkRaceMgr = dynamic_cast<const CVeskRaceChunkVizMgr*>(pkVizMgr);
    const CVeskRaceChunkSystem* pkChunks = pkRaceMgr ? pkRaceMgr->GetChunkSystem() : nullptr;
    if (!pkChunks) return SgPoint3();
    const auto* pkRaceInfo = dynamic_cast<const CVeskRaceGameObjectVizInfo*>(pkInfo);
    return SideOffset(*pkChunks, kPoint, pkRaceInfo ? pkRaceInfo->m_iChunk : -1);
}
