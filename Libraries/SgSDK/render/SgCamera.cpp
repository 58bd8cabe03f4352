/*
 * Keeps a camera's frame (direction, up and right taken from the columns of its world rotation),
 * its six frustum planes and a four-row projection, and draws frames through its renderer.
 * UpdateWorldData rebuilds the planes and then the projection, so a change to the frustum or
 * transform needs it before culling or projecting. Each camera is added to a shared list at
 * construction and taken off at destruction; the list and the near-plane limits live in the shared
 * camera state. A frame sets the renderer's camera data, culls the scene, draws screen polygons
 * and textures, then ends.
 */
#include "Libraries/SgSDK/render/SgCamera.h"

#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgVersion.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgCameraState.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgScreenTexture.h"

SG_IMPLEMENT_RTTI(SgCamera, SgAVObject);

namespace {

// Files from this version on carry the screen-texture list.
constexpr unsigned int VERSION_SCREEN_TEXTURES = SgMakeVersion(4, 1, 0, 4);

// Depths at or below this count as behind the camera.
constexpr float MIN_PROJECTION_DEPTH = 0.00001f;

SgPoint3 Unit(const SgPoint3& kVector) {
    SgPoint3 kUnit = kVector;
    kUnit.Unitize();
    return kUnit;
}

// Brings [min, max] inside [low, high], testing the low side first: if min is below low it is
// raised and max is held between the bounds; otherwise if max is above high both ends are pulled
// down. With range [-1, 1], (-3, -2) becomes (-1, -1) and (0.5, 3) becomes (0.5, 1).
void ClampBoxAxis(float& rfMin, float& rfMax, float fLow, float fHigh) {
    if (rfMin < fLow) {
        rfMin = fLow;
        if (rfMax < fLow) rfMax = fLow;
        if (rfMax > fHigh) rfMax = fHigh;
    } else if (rfMax > fHigh) {
        rfMax = fHigh;
        if (rfMin > fHigh) rfMin = fHigh;
    }
}

char* AxisLine(const char* pcName, const SgPoint3& kAxis) {
    return SgViewerFormat("%s = (%g,%g,%g)", pcName, kAxis.x, kAxis.y, kAxis.z);
}

void AddToCameraList(SgCamera* pkCamera) {
    SgCameraState& kState = SgCameraState::Get();
    // The list is created on first use; the second test covers a list that could not be created.
    if (!kState.m_pkCameras) kState.m_pkCameras = new SgTArray<SgCamera*>(1, 1);
    if (kState.m_pkCameras) kState.m_pkCameras->Add(pkCamera);
}

void RemoveFromCameraList(SgCamera* pkCamera) {
    SgCameraState& kState = SgCameraState::Get();
    SgTArray<SgCamera*>* pkCameras = kState.m_pkCameras;
    if (!pkCameras) return;
    // i does not advance after a removal, so the entry now at i is tested too and every copy of
    // the pointer goes.
    for (unsigned int i = 0; i < pkCameras->GetSize();) {
        if (pkCameras->GetAt(i) == pkCamera) {
            pkCameras->RemoveAtAndFill(i);
        } else {
            ++i;
        }
    }
    // The last camera gone frees the list; the next camera made creates it again.
    if (pkCameras->GetSize() == 0) {
        delete pkCameras;
        kState.m_pkCameras = nullptr;
    }
}

}  // namespace

SgCamera::SgCamera() {
    AddToCameraList(this);
    // The culling-plane list points into the camera's own plane array, so each rebuild of
    // m_akPlanes shows through it.
    for (unsigned int i = 0; i < MAX_PLANES; ++i) m_kCullingPlanes.Add(&m_akPlanes[i]);
    SetExtraFlagBit(false, VISUAL_BIT);
    // World data is computed at once so planes and projection are valid from the start, and the
    // world bound is centred on the camera's position with its radius kept.
    UpdateWorldData();
    SgBound kBound = GetWorldBound();
    kBound.m_kCenter = GetWorldTranslate();
    SetWorldBound(kBound);
}

SgCamera::~SgCamera() {
    RemoveFromCameraList(this);
    m_kCullingPlanes.RemoveAll();
    m_kScreenPolygons.RemoveAll();
    m_kScreenTextures.RemoveAll();
    m_spRenderer = nullptr;
    m_spScene = nullptr;
}

SgObject* SgCamera::CreateObject() { return new SgCamera; }

// ---- The camera list and shared settings

unsigned int SgCamera::GetCameraCount() {
    const SgTArray<SgCamera*>* pkCameras = SgCameraState::Get().m_pkCameras;
    return pkCameras ? pkCameras->GetSize() : 0;
}

SgCamera* SgCamera::GetCameraAt(unsigned int uiIndex) {
    const SgTArray<SgCamera*>* pkCameras = SgCameraState::Get().m_pkCameras;
    return pkCameras ? pkCameras->GetAt(uiIndex) : nullptr;
}

void SgCamera::SetRendererOfAllCameras(SgRenderer* pkRenderer) {
    // Held, so that a renderer only the cameras keep survives the first camera letting go of it.
    const SgPointer<SgRenderer> spRenderer = pkRenderer;
    // The count is read on each pass and each entry is checked for null.
    for (unsigned int i = 0; i < GetCameraCount(); ++i) {
        if (SgCamera* pkCamera = GetCameraAt(i)) pkCamera->SetRenderer(spRenderer);
    }
}

float SgCamera::GetMinNearPlane() { return SgCameraState::Get().m_fMinNearPlane; }
void SgCamera::SetMinNearPlane(float fDistance) { SgCameraState::Get().m_fMinNearPlane = fDistance; }
float SgCamera::GetFarNearRatio() { return SgCameraState::Get().m_fFarNearRatio; }
void SgCamera::SetFarNearRatio(float fRatio) { SgCameraState::Get().m_fFarNearRatio = fRatio; }

SgRenderer* SgCamera::GetRenderer() const { return m_spRenderer; }
void SgCamera::SetRenderer(SgRenderer* pkRenderer) { m_spRenderer = pkRenderer; }

void SgCamera::SetPlaneState(const unsigned int auiState[4]) {
    for (unsigned int i = 0; i < 4; ++i) m_auiPlaneState[i] = auiState[i];
}

// ---- World data, planes and projection

void SgCamera::UpdateWorldData() {
    SgAVObject::UpdateWorldData();
    const SgMatrix3& kRotate = GetWorldRotate();
    // Column 0 of the world rotation is the view direction, column 1 up and column 2 right;
    // LookAtWorldPoint builds its rotation in the same order.
    kRotate.GetCol(0, m_kWorldDir);
    kRotate.GetCol(1, m_kWorldUp);
    kRotate.GetCol(2, m_kWorldRight);

    const SgPoint3& D = m_kWorldDir;
    const SgPoint3& U = m_kWorldUp;
    const SgPoint3& R = m_kWorldRight;
    const SgPoint3& E = GetWorldTranslate();
    // Near and far planes use normals D and -D through the points at near and far distance along D
    // from the eye.
    m_akPlanes[NEAR_PLANE] = SgPlane(D, E + m_kFrustum.m_fNear * D);
    m_akPlanes[FAR_PLANE] = SgPlane(-D, E + m_kFrustum.m_fFar * D);
    // Each side plane passes through the eye; its normal comes from the edge direction D plus the
    // frustum value times R or U, crossed with U or R, so frustum values act as slopes per unit
    // depth.
    m_akPlanes[LEFT_PLANE] = SgPlane(Unit((D + m_kFrustum.m_fLeft * R).Cross(U)), E);
    m_akPlanes[RIGHT_PLANE] = SgPlane(Unit((D + m_kFrustum.m_fRight * R).Cross(-U)), E);
    m_akPlanes[TOP_PLANE] = SgPlane(Unit((D + m_kFrustum.m_fTop * U).Cross(R)), E);
    m_akPlanes[BOTTOM_PLANE] = SgPlane(Unit((D + m_kFrustum.m_fBottom * U).Cross(-R)), E);
    // All six planes are in use after every update.
    m_uiPlaneCount = MAX_PLANES;

    // The projection reads the axes and position just set, so it must come last.
    UpdateProjection();
}

void SgCamera::UpdateProjection() {
    const float L = m_kFrustum.m_fLeft;
    const float Rt = m_kFrustum.m_fRight;
    const float T = m_kFrustum.m_fTop;
    const float B = m_kFrustum.m_fBottom;
    const float N = m_kFrustum.m_fNear;
    const float F = m_kFrustum.m_fFar;
    const SgPoint3& D = m_kWorldDir;
    const SgPoint3& E = GetWorldTranslate();
    // With w0 = -D . E, row 3 applied to P gives D . (P - E), the depth of P along the view
    // direction, which the other rows are divided by.
    const float w0 = -D.Dot(E);

    // Rows 0 and 1 map the slope range [L, R] and [B, T] to [-1, 1] after division by depth; for
    // example L = -0.5, R = 0.5 gives scale 2 and shift 0, so a point at x = 0.5 x depth lands at
    // +1.
    m_fHorizontalScale = 2.0f / (Rt - L);
    m_fVerticalScale = 2.0f / (T - B);
    const float fXShift = (Rt + L) / (Rt - L);
    const float fYShift = (T + B) / (T - B);
    const float fDepthScale = F / (F - N);

    m_akProjection[0].m_kAxis = m_fHorizontalScale * m_kWorldRight - fXShift * D;
    m_akProjection[0].m_fConstant = -fXShift * w0 - m_fHorizontalScale * m_kWorldRight.Dot(E);
    m_akProjection[1].m_kAxis = m_fVerticalScale * m_kWorldUp - fYShift * D;
    m_akProjection[1].m_fConstant = -fYShift * w0 - m_fVerticalScale * m_kWorldUp.Dot(E);
    m_akProjection[2].m_kAxis = fDepthScale * D;
    // Row 2 over row 3 is F(d - N) / ((F - N) d), 0 at depth N and 1 at depth F; with N = 1, F =
    // 10 and d = 10 it gives 10 x 9 / (9 x 10) = 1.
    m_akProjection[2].m_fConstant = fDepthScale * w0 - N * F / (F - N);
    m_akProjection[3].m_kAxis = D;
    m_akProjection[3].m_fConstant = w0;
}

void SgCamera::UpdateWorldBound() {
    SgBound kBound = GetWorldBound();
    // As in the constructor, only the centre follows the camera; the radius is kept.
    kBound.m_kCenter = GetWorldTranslate();
    SetWorldBound(kBound);
}

int SgCamera::GetBoundPlaneMask(const SgBound& kBound) const {
    int iMask = 0;
    for (unsigned int i = 0; i < MAX_PLANES; ++i) {
        const float fDistance = m_akPlanes[i].Distance(kBound.m_kCenter);
        // For a positive radius the test reduces to distance >= radius, so bit i is set unless the
        // sphere lies wholly on the positive side of plane i; radius 2 at distance 1 sets it.
        if (!(fDistance > -kBound.m_fRadius && fDistance >= kBound.m_fRadius)) iMask |= 1 << i;
    }
    return iMask;
}

int SgCamera::ClassifyPlaneMask(int iMask) {
    // 0 means no planes, 1 means near or far is among them, 2 means side planes only.
    if (iMask == 0) return 0;
    return (iMask & NEAR_FAR_PLANE_BITS) ? 1 : 2;
}

int SgCamera::GetObjectPlaneMask(const SgAVObject* pkObject) const {
    // Planes marked in the first plane-state word are dropped; if near or far remains, that mask
    // is returned without testing the bound, else the bound is tested against all six planes.
    const int iMask = static_cast<int>(~m_auiPlaneState[0]) & ALL_PLANE_BITS;
    if (ClassifyPlaneMask(iMask) == 1) return iMask;
    return GetBoundPlaneMask(pkObject->GetWorldBound());
}

void SgCamera::SetObjectCullPlaneMask(const SgAVObject* pkObject) const {
    int iMask = static_cast<int>(~m_auiPlaneState[0]) & ALL_PLANE_BITS;
    // Only an object flagged with its own clip planes, under a mask without near or far, gets a
    // mask from its bound: each plane it does not lie fully on the positive side of is kept.
    if (pkObject->GetExtraFlagBit(OWN_CLIP_PLANES_BIT) && ClassifyPlaneMask(iMask) != 1) {
        iMask = 0;
        for (unsigned int i = 0; i < MAX_PLANES; ++i) {
            if (pkObject->GetWorldBound().WhichSide(m_akPlanes[i]) != SgBound::POSITIVE_SIDE) iMask |= 1 << i;
        }
    }
    if (m_spRenderer) m_spRenderer->SetCullPlaneMask(0, 0, 0, static_cast<unsigned int>(iMask));
}

float SgCamera::ProjectX(const SgPoint3& kPoint, float fDepth) const {
    return m_akProjection[0].Apply(kPoint) / fDepth;
}

float SgCamera::ProjectY(const SgPoint3& kPoint, float fDepth) const {
    return m_akProjection[1].Apply(kPoint) / fDepth;
}

bool SgCamera::WorldPtToScreenPt(const SgPoint3& kPoint, float& rfX, float& rfY) const {
    const float fDepth = m_akProjection[3].Apply(kPoint);
    // The depth must exceed the small minimum before the divisions, which rejects points at or
    // behind the eye; a NaN depth fails too because the test is negated.
    if (!(fDepth > MIN_PROJECTION_DEPTH)) return false;
    const float fX = ProjectX(kPoint, fDepth);
    if (!(fX >= -1.0f && fX <= 1.0f)) return false;
    const float fY = ProjectY(kPoint, fDepth);
    if (!(fY >= -1.0f && fY <= 1.0f)) return false;
    // The normalized -1..1 range maps linearly onto the port; port left 0, right 1 and x = 0.5
    // give 0.75, and y = +1 maps to the port's top.
    rfX = (m_kPort.m_left + m_kPort.m_right) * 0.5f + fX * (m_kPort.m_right - m_kPort.m_left) * 0.5f;
    rfY = (m_kPort.m_bottom + m_kPort.m_top) * 0.5f + fY * (m_kPort.m_top - m_kPort.m_bottom) * 0.5f;
    return true;
}

void SgCamera::ProjectBound(const SgBound& kBound, SgPoint3& rkMin, SgPoint3& rkMax) const {
    const SgPoint3& c = kBound.m_kCenter;
    const float r = kBound.m_fRadius;
    const float N = m_kFrustum.m_fNear;
    const float F = m_kFrustum.m_fFar;
    const SgPoint3 d = c - GetWorldTranslate();
    const float fDepth = d.Dot(m_kWorldDir);
    // Depth is normalized linearly from the sphere's nearest and farthest points: N = 1, F = 11,
    // depth 6 and radius 1 give 0.4 to 0.6.
    rkMin.z = (fDepth - N - r) / (F - N);
    rkMax.z = (fDepth - N + r) / (F - N);

    // S and T run across the line of sight, S perpendicular to up and T perpendicular to right;
    // the sphere's edge points along them give the x and y extents.
    const SgPoint3 S = d.UnitCross(m_kWorldUp);
    const SgPoint3 T = m_kWorldRight.UnitCross(d);
    const SgPoint3 akPoints[4] = {c - r * S, c + r * S, c - r * T, c + r * T};
    float afDepths[4];
    bool bBehind = false;
    for (unsigned int i = 0; i < 4; ++i) {
        afDepths[i] = m_akProjection[3].Apply(akPoints[i]);
        if (!(afDepths[i] > MIN_PROJECTION_DEPTH)) bBehind = true;
    }
    // If any edge point is not in front of the eye its projection cannot be used, so the box
    // covers the whole screen in x and y.
    if (bBehind) {
        rkMin.x = -1.0f;
        rkMin.y = -1.0f;
        rkMax.x = 1.0f;
        rkMax.y = 1.0f;
    } else {
        rkMin.x = ProjectX(akPoints[0], afDepths[0]);
        rkMax.x = ProjectX(akPoints[1], afDepths[1]);
        rkMin.y = ProjectY(akPoints[2], afDepths[2]);
        rkMax.y = ProjectY(akPoints[3], afDepths[3]);
    }

    ClampBoxAxis(rkMin.x, rkMax.x, -1.0f, 1.0f);
    ClampBoxAxis(rkMin.y, rkMax.y, -1.0f, 1.0f);
    ClampBoxAxis(rkMin.z, rkMax.z, 0.0f, 1.0f);
}

bool SgCamera::LookAtWorldPoint(const SgPoint3& kTarget, const SgPoint3& kWorldUp) {
    SgPoint3 v = GetWorldTranslate() - kTarget;
    // Fails when eye and target coincide, or when up is nearly parallel to the line of sight,
    // which leaves r or u too short to be unit.
    if (v.SqrLength() < 1e-10f) return false;
    v.Unitize();
    SgPoint3 r = kWorldUp.UnitCross(v);
    if (r.SqrLength() < 0.5f) return false;
    SgPoint3 u = v.UnitCross(r);
    if (u.SqrLength() < 0.5f) return false;

    // The frame is built in world space; the parent's world rotation is undone with its transpose
    // so the local rotation composes back to it.
    if (const SgNode* pkParent = GetParent()) {
        const SgMatrix3& kParentRotate = pkParent->GetWorldRotate();
        r = kParentRotate.TransposeTimes(r);
        u = kParentRotate.TransposeTimes(u);
        v = kParentRotate.TransposeTimes(v);
    }
    SgMatrix3 kRotate;
    // Columns are direction (-v, toward the target), up and right, the order UpdateWorldData reads
    // them back in.
    kRotate.SetCols(-v, u, r);
    SetRotate(kRotate);
    UpdateWorldData();
    UpdateWorldBound();
    return true;
}

bool SgCamera::FitNearFarToBound(const SgBound& kBound) {
    const float fDepth = (kBound.m_kCenter - GetWorldTranslate()).Dot(m_kWorldDir);
    // Nothing changes when the whole sphere lies behind the eye.
    if (!(fDepth + kBound.m_fRadius > 0.0f)) return false;
    const float fFar = fDepth + kBound.m_fRadius;
    float fNear = fDepth - kBound.m_fRadius;
    // Near is raised so far / near stays within the shared ratio and near is at least the shared
    // minimum: depth 50, radius 10 and ratio 1000 give far 60 and near max(40, 0.06) = 40.
    const float fRatioNear = fFar / GetFarNearRatio();
    if (fRatioNear > fNear) fNear = fRatioNear;
    if (GetMinNearPlane() > fNear) fNear = GetMinNearPlane();
    m_kFrustum.m_fNear = fNear;
    m_kFrustum.m_fFar = fFar;
    InvalidateScreenPolygons();
    UpdateWorldData();
    UpdateWorldBound();
    return true;
}

// Only the stored axes and the projection change; the rotation and planes stay, and the next
// UpdateWorldData reads the axes from the rotation again, undoing the mirror.
void SgCamera::MirrorAxes(unsigned int uiFlags) {
    if (uiFlags & MIRROR_RIGHT) m_kWorldRight = -m_kWorldRight;
    if (uiFlags & MIRROR_UP) m_kWorldUp = -m_kWorldUp;
    UpdateProjection();
}

// ---- Screen polygons and textures

void SgCamera::AttachScreenPolygon(SgScreenPolygon* pkPolygon) { m_kScreenPolygons.Add(pkPolygon); }

void SgCamera::AttachScreenPolygonFirstEmpty(SgScreenPolygon* pkPolygon) {
    m_kScreenPolygons.AddFirstEmpty(pkPolygon);
}

void SgCamera::DetachScreenPolygon(SgScreenPolygon* pkPolygon) {
    if (!pkPolygon) return;
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        if (m_kScreenPolygons.GetAt(i) == pkPolygon) {
            // The slot is set to null rather than removed, so other indices keep their place; only
            // the first match is cleared.
            m_kScreenPolygons.SetAt(i, nullptr);
            return;
        }
    }
}

unsigned int SgCamera::InvalidateScreenPolygons() {
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        SgScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i);
        if (pkPolygon) pkPolygon->MarkChanged(SgScreenPolygon::CHANGED_POSITIONS);
    }
    // The count includes empty slots.
    return m_kScreenPolygons.GetSize();
}

void SgCamera::AttachScreenTexture(SgScreenTexture* pkTexture) { m_kScreenTextures.Add(pkTexture); }

// ---- Frames

bool SgCamera::Render() { return RenderThroughRenderer(this); }

// Requires a scene: m_spScene is used here without a check.
void SgCamera::CullScene() { m_spScene->Cull(this); }

// The renderer gets this camera's frame and port, while the screen polygons and textures come from
// pkSource, which may be another camera or null for none.
bool SgCamera::RenderThroughRenderer(SgCamera* pkSource) {
    // Held for the whole frame: a draw may drop the camera's own reference.
    const SgPointer<SgRenderer> spRenderer = m_spRenderer;
    if (!spRenderer) return false;

    spRenderer->SetCameraData(GetWorldTranslate(), m_kWorldDir, m_kWorldUp, m_kWorldRight, m_kFrustum, m_kPort);
    spRenderer->BeginFrame();

    const SgPointer<SgAVObject> spScene = m_spScene;
    if (spScene && spScene->ContributesBound()) {
        const SgPointer<SgAccumulator> spAccumulator = spRenderer->GetAccumulator();
        // An accumulator that refuses to start is detached for the cull only and put back
        // afterwards, so the cull runs without accumulation that frame.
        if (spAccumulator && !spAccumulator->StartAccumulating(this)) spRenderer->SetAccumulator(nullptr);
        CullScene();
        // Read again because the renderer holds none after a refusal.
        if (SgAccumulator* pkAccumulator = spRenderer->GetAccumulator()) pkAccumulator->FinishAccumulating();
        spRenderer->SetAccumulator(spAccumulator);
    }

    if (pkSource) {
        for (unsigned int i = 0; i < pkSource->m_kScreenPolygons.GetSize(); ++i) {
            const SgPointer<SgScreenPolygon> spPolygon = pkSource->m_kScreenPolygons.GetAt(i);
            if (!spPolygon) continue;
            // Each polygon brings its own property state, and effects are cleared before each
            // draw.
            spRenderer->SetCurrentPropertyState(spPolygon->GetPropertyState());
            spRenderer->SetCurrentEffectState(nullptr);
            spRenderer->RenderScreenPolygon(spPolygon);
        }
        for (unsigned int i = 0; i < pkSource->m_kScreenTextures.GetSize(); ++i) {
            const SgPointer<SgScreenTexture> spTexture = pkSource->m_kScreenTextures.GetAt(i);
            if (spTexture) spRenderer->RenderScreenTexture(spTexture);
        }
    }

    const bool bResult = spRenderer->EndFrame();
    // States are cleared after the frame so the renderer does not hold the last frame's ones.
    spRenderer->SetCurrentPropertyState(nullptr);
    spRenderer->SetCurrentEffectState(nullptr);
    return bResult;
}

void SgCamera::ClearViewport(unsigned int uiFlags) {
    if (m_spRenderer) m_spRenderer->ClearBuffer(&m_kPort, uiFlags);
}

void SgCamera::DisplayFrame() {
    if (m_spRenderer) m_spRenderer->DisplayFrame();
}

// ---- Cloning

SgObject* SgCamera::CreateClone() {
    SgCamera* pkClone = new SgCamera;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    return pkClone;
}

void SgCamera::CopyMembers(SgCamera* pkClone) {
    SgAVObject::CopyMembers(pkClone);

    // The scene object offers no way to set a world transform but its own update; a clone has no
    // parent yet, so updating it with this camera's position as its local one sets the world
    // translation, and its local transform and world velocity are put back afterwards.
    const SgTransform kLocal = pkClone->GetLocalTransform();
    const SgPoint3 kWorldVelocity = pkClone->GetWorldVelocity();
    SgTransform kPosition;
    kPosition.m_Translate = GetWorldTranslate();
    pkClone->SetLocalTransform(kPosition);
    pkClone->SgAVObject::UpdateWorldData();
    pkClone->SetLocalTransform(kLocal);
    pkClone->SetWorldVelocity(kWorldVelocity);

    // Derived data is copied rather than rebuilt, so the clone matches even when axes were
    // mirrored.
    for (unsigned int i = 0; i < 4; ++i) pkClone->m_akProjection[i] = m_akProjection[i];
    pkClone->m_fHorizontalScale = m_fHorizontalScale;
    pkClone->m_fVerticalScale = m_fVerticalScale;
    pkClone->m_kWorldDir = m_kWorldDir;
    pkClone->m_kWorldUp = m_kWorldUp;
    pkClone->m_kWorldRight = m_kWorldRight;
    pkClone->m_kFrustum = m_kFrustum;
    pkClone->m_kPort = m_kPort;
    pkClone->m_fLODAdjust = m_fLODAdjust;
    for (unsigned int i = 0; i < MAX_PLANES; ++i) pkClone->m_akPlanes[i] = m_akPlanes[i];

    // Screen polygons and textures are cloned, not shared; a null slot, or a clone of another
    // type, stays null at the same index.
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        SgScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i);
        pkClone->m_kScreenPolygons.SetAtGrow(
            i, pkPolygon ? SgDynamicCast<SgScreenPolygon>(pkPolygon->CreateClone()) : nullptr);
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) {
        SgScreenTexture* pkTexture = m_kScreenTextures.GetAt(i);
        pkClone->m_kScreenTextures.SetAtGrow(
            i, pkTexture ? SgDynamicCast<SgScreenTexture>(pkTexture->CreateClone()) : nullptr);
    }
}

// ---- Scene-file record

void SgCamera::LoadBinary(SgStream& kStream) {
    SgAVObject::LoadBinary(kStream);
    m_kFrustum.m_fLeft = kStream.ReadF32();
    m_kFrustum.m_fRight = kStream.ReadF32();
    m_kFrustum.m_fTop = kStream.ReadF32();
    m_kFrustum.m_fBottom = kStream.ReadF32();
    m_kFrustum.m_fNear = kStream.ReadF32();
    m_kFrustum.m_fFar = kStream.ReadF32();
    m_kPort.m_left = kStream.ReadF32();
    m_kPort.m_right = kStream.ReadF32();
    m_kPort.m_top = kStream.ReadF32();
    m_kPort.m_bottom = kStream.ReadF32();
    m_fLODAdjust = kStream.ReadF32();
    // Scene link id, then the polygon ids with their count, and from the screen-texture version on
    // the texture ids; LinkObject takes them in the same order.
    kStream.ReadLinkID();
    kStream.ReadMultipleLinkIDs();
    if (kStream.GetFileVersion() >= VERSION_SCREEN_TEXTURES) kStream.ReadMultipleLinkIDs();
}

void SgCamera::LinkObject(SgStream& kStream) {
    SgAVObject::LinkObject(kStream);
    m_spScene = kStream.GetObjectFromLinkID<SgAVObject>();
    // The count is that of the list read next, and each id is taken in turn.
    for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i) {
        m_kScreenPolygons.Add(kStream.GetObjectFromLinkID<SgScreenPolygon>());
    }
    if (kStream.GetFileVersion() < VERSION_SCREEN_TEXTURES) return;
    for (unsigned int i = kStream.GetNumberOfLinkIDs(); i > 0; --i) {
        m_kScreenTextures.Add(kStream.GetObjectFromLinkID<SgScreenTexture>());
    }
}

bool SgCamera::RegisterStreamables(SgStream& kStream) {
    if (!SgAVObject::RegisterStreamables(kStream)) return false;
    // Registering the scene and each attached polygon and texture lets SaveBinary refer to them by
    // link id.
    if (m_spScene) m_spScene->RegisterStreamables(kStream);
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        if (SgScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i)) pkPolygon->RegisterStreamables(kStream);
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) {
        if (SgScreenTexture* pkTexture = m_kScreenTextures.GetAt(i)) pkTexture->RegisterStreamables(kStream);
    }
    return true;
}

void SgCamera::SaveBinary(SgStream& kStream) {
    SgAVObject::SaveBinary(kStream);
    kStream.WriteF32(m_kFrustum.m_fLeft);
    kStream.WriteF32(m_kFrustum.m_fRight);
    kStream.WriteF32(m_kFrustum.m_fTop);
    kStream.WriteF32(m_kFrustum.m_fBottom);
    kStream.WriteF32(m_kFrustum.m_fNear);
    kStream.WriteF32(m_kFrustum.m_fFar);
    kStream.WriteF32(m_kPort.m_left);
    kStream.WriteF32(m_kPort.m_right);
    kStream.WriteF32(m_kPort.m_top);
    kStream.WriteF32(m_kPort.m_bottom);
    kStream.WriteF32(m_fLODAdjust);
    kStream.SaveLinkID(m_spScene);
    // The count written first is what the loader's multiple-link read takes back.
    kStream.WriteU32(m_kScreenPolygons.GetSize());
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) kStream.SaveLinkID(m_kScreenPolygons.GetAt(i));
    // Older file versions end after the polygons, matching LoadBinary.
    if (kStream.GetFileVersion() < VERSION_SCREEN_TEXTURES) return;
    kStream.WriteU32(m_kScreenTextures.GetSize());
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) kStream.SaveLinkID(m_kScreenTextures.GetAt(i));
}

bool SgCamera::IsEqual(const SgObject* pkObject) const {
    if (!SgAVObject::IsEqual(pkObject)) return false;
    const SgCamera* pkOther = SgDynamicCast<SgCamera>(pkObject);
    if (!pkOther) return false;
    // Axes, planes, projection, renderer and scene are not compared; only frustum, port, LOD
    // adjust and the attachments are.
    if (!(m_kFrustum == pkOther->m_kFrustum) || !(m_kPort == pkOther->m_kPort) ||
        m_fLODAdjust != pkOther->m_fLODAdjust) {
        return false;
    }
    if (m_kScreenPolygons.GetSize() != pkOther->m_kScreenPolygons.GetSize() ||
        m_kScreenTextures.GetSize() != pkOther->m_kScreenTextures.GetSize()) {
        return false;
    }
    for (unsigned int i = 0; i < m_kScreenPolygons.GetSize(); ++i) {
        const SgScreenPolygon* pkPolygon = m_kScreenPolygons.GetAt(i);
        const SgScreenPolygon* pkOtherPolygon = pkOther->m_kScreenPolygons.GetAt(i);
        // A null slot matches only a null slot at the same index.
        if (!pkPolygon || !pkOtherPolygon) {
            if (pkPolygon != pkOtherPolygon) return false;
        } else if (!pkPolygon->IsEqual(pkOtherPolygon)) {
            return false;
        }
    }
    for (unsigned int i = 0; i < m_kScreenTextures.GetSize(); ++i) {
        const SgScreenTexture* pkTexture = m_kScreenTextures.GetAt(i);
        const SgScreenTexture* pkOtherTexture = pkOther->m_kScreenTextures.GetAt(i);
        if (!pkTexture || !pkOtherTexture) {
            if (pkTexture != pkOtherTexture) return false;
        } else if (!pkTexture->IsEqual(pkOtherTexture)) {
            return false;
        }
    }
    return true;
}

void SgCamera::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgAVObject::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerFormat("%s = (N=%g,F=%g,L=%g,R=%g,T=%g,B=%g)", "m_kFrustum", m_kFrustum.m_fNear,
                                m_kFrustum.m_fFar, m_kFrustum.m_fLeft, m_kFrustum.m_fRight, m_kFrustum.m_fTop,
                                m_kFrustum.m_fBottom));
    kStrings.Add(SgViewerFormat("%s = (L=%g,R=%g,T=%g,B=%g)", "m_kPort", m_kPort.m_left, m_kPort.m_right, m_kPort.m_top,
                                m_kPort.m_bottom));
    // The axes as last set, including any mirroring.
    kStrings.Add(AxisLine("m_kWorldDir", m_kWorldDir));
    kStrings.Add(AxisLine("m_kWorldUp", m_kWorldUp));
    kStrings.Add(AxisLine("m_kWorldRight", m_kWorldRight));
}
