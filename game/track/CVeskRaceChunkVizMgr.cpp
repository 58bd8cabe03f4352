/*
 * Runs race-track visibility through a chunk system that it creates and owns. Initialize builds
 * the chunks from the scene. Finalize puts the batch root back into the scene and takes the chunk
 * roots out. Each frame, Cull runs and then Prepare draws. Each object gets a
 * CVeskRaceGameObjectVizInfo that records its chunk and whether it is in that chunk's list, and
 * AddObject, DoUpdateDynamicObject and RemoveObject keep that record and the lists in step.
 * Water-type objects are also gathered so that QuerySurface can compare a downward physics ray
 * with each water mesh, and it falls back to the base manager when neither hits.
 */
#include "game/track/CVeskRaceChunkVizMgr.h"

#include <strings.h>

#include "Libraries/SgSDK/geometry/SgPick.h"
#include "Libraries/SgSDK/geometry/SgTriBasedGeom.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectPhysics.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/physics/CPhysicalMaterial.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "platform/physkit/PkBody.h"
#include "platform/physkit/PkEnvironment.h"
#include "platform/physkit/PkRayHit.h"

namespace {

// Turns an optional viz info into the chunk that a search starts from. A null pointer or an info
// of another type gives -1.
int HintChunk(const CVeskGameObjectVizInfo* pkInfo) {
    const auto* pkRace = dynamic_cast<const CVeskRaceGameObjectVizInfo*>(pkInfo);
    return pkRace ? pkRace->m_iChunk : -1;
}

// The name the race registers its water type under.
constexpr const char* kWaterTypeName = "Water";
// A ray that meets the asking object's own body starts again this far below where it met it, so
// that the body lies behind it; a few such bodies at most (a car and its wheels).
constexpr float kPastOwnBody = 0.01f;
constexpr int kMaxOwnBodies = 5;

// Matches the type's name without regard to case, so "WATER" counts too. An object without a type
// is never water.
bool IsWater(const CVeskGameObject* pkObject) {
    const CVeskGameObjectType* pkType = pkObject->GetType();
    return pkType && strcasecmp(pkType->GetName().GetText(), kWaterTypeName) == 0;
}

// The result of one probe. The kind starts as SURFACE_NONE until a probe fills it in.
struct Surface {
    SgPoint3 m_kPoint;
    SgPoint3 m_kNormal;
    unsigned char m_ucKind = CVeskGameLevelVizMgr::SURFACE_NONE;
};

// The nearest physics body straight below the point, no farther than the range, passing over the
// asker's own bodies.
bool FindGround(const CPhysicalWorldManager& kWorld, const SgPoint3& kPoint, float fRange, const CVeskGameObject* pkAsker,
                Surface& kOut) {
    const PkEnvironment* pkEnvironment = kWorld.GetEnvironment();
    if (!pkEnvironment) return false;
    // Only the start of the ray moves between retries; the end stays at the bottom of the range,
    // kTo.
    const float fLowest = kPoint.z - fRange;
    const PkVec3 kTo = GameToPhysicsUnits(SgPoint3(kPoint.x, kPoint.y, fLowest));
    float fFrom = kPoint.z;
    // Only the latest own body is passed as the body to ignore. Moving fFrom below each hit also
    // leaves the earlier own bodies above the new start.
    const PkBody* pkIgnore = nullptr;
    // Example: point z=10, range 5, so fLowest is 5. A wheel of the asker is hit at z=9, so the
    // next cast starts at 8.99. After kMaxOwnBodies own hits, or once the start reaches the
    // bottom, the loop gives up and returns false.
    for (int i = 0; i < kMaxOwnBodies && fFrom > fLowest; ++i) {
        PkRayHit kHit;
        // A miss ends the search: nothing solid lies between the start and the bottom of the
        // range.
        if (!pkEnvironment->CastRayNearest(GameToPhysicsUnits(SgPoint3(kPoint.x, kPoint.y, fFrom)), kTo, &kHit, pkIgnore))
            return false;
        const SgPoint3 kAt = PhysicsToGameUnits(kHit.point);
        // Without an asker, the first body hit is taken even if it belongs to the caller.
        if (pkAsker && CVeskGameObjectPhysics::GetGameObjectOfKitObject(kHit.body) == pkAsker) {
            pkIgnore = kHit.body;
            fFrom = kAt.z - kPastOwnBody;
            continue;
        }
        const auto* pkMaterial = dynamic_cast<const CPhysicalMaterial*>(kHit.body->GetMaterial());
        // Keeps the query's x and y and takes only the height from the hit, since the ray is
        // vertical.
        kOut.m_kPoint = SgPoint3(kPoint.x, kPoint.y, kAt.z);
        kOut.m_kNormal = SgPoint3(kHit.normal.x, kHit.normal.y, kHit.normal.z);
        // A body whose material is not a CPhysicalMaterial counts as tarmac.
        kOut.m_ucKind = pkMaterial ? CVeskRaceChunkVizMgr::SurfaceKindOfMaterial(pkMaterial->GetName())
                                   : static_cast<unsigned char>(CVeskGameLevelVizMgr::SURFACE_TARMAC);
        return true;
    }
    return false;
}

// Where the water's surface lies straight below the point, no farther than the depth. The water
// type ripples the first triangle mesh below the object's node, so that mesh is the surface.
bool FindWaterBelow(CVeskGameObject* pkWater, const SgPoint3& kPoint, float fDepth, Surface& kOut) {
    // Looks only at the node's direct children and stops at the first triangle mesh. If the
    // object's node is not an SgNode, no mesh is found.
    auto* pkNode = SgDynamicCast<SgNode>(pkWater->GetNode());
    SgTriBasedGeom* pkMesh = nullptr;
    for (unsigned int i = 0; pkNode && i < pkNode->GetArrayCount() && !pkMesh; ++i)
        pkMesh = SgDynamicCast<SgTriBasedGeom>(pkNode->GetAt(i));
    if (!pkMesh) return false;
    SgPick kPick;
    // Picks back faces too, so the ray meets the mesh whichever way it is wound.
    kPick.m_bFrontOnly = false;
    kPick.m_bReturnNormal = true;
    // The pick may return hits beyond fDepth; the loop below drops those.
    if (!pkMesh->FindIntersections(kPoint, SgPoint3(0.0f, 0.0f, -1.0f), kPick)) return false;
    const SgPick::Record* pkNearest = nullptr;
    // Keeps the closest record within fDepth. On equal distances the earlier record stays.
    for (unsigned int i = 0; i < kPick.GetResults().GetSize(); ++i) {
        const SgPick::Record* pkRecord = kPick.GetResults().GetAt(i);
        if (pkRecord && pkRecord->m_fDistance <= fDepth && (!pkNearest || pkRecord->m_fDistance < pkNearest->m_fDistance))
            pkNearest = pkRecord;
    }
    if (!pkNearest) return false;
    // kOut is written only on success, so on failure the caller's ground result is left untouched.
    kOut.m_kPoint = pkNearest->m_kIntersection;
    // A mesh wound either way faces up.
    kOut.m_kNormal = pkNearest->m_kNormal.z < 0.0f ? pkNearest->m_kNormal * -1.0f : pkNearest->m_kNormal;
    kOut.m_ucKind = CVeskGameLevelVizMgr::SURFACE_WATER;
    return true;
}

}  // namespace

// The race-mode flag from the params goes to the chunk system, which lives as long as the manager.
CVeskRaceChunkVizMgr::CVeskRaceChunkVizMgr(const CVeskRaceChunkVizMgrParams& kParams)
    : CVeskGameLevelVizMgr(MANAGER_NAME), m_spChunkSystem(new CVeskRaceChunkSystem(kParams.m_bRaceMode)) {}

CVeskRaceChunkVizMgr::~CVeskRaceChunkVizMgr() = default;

void CVeskRaceChunkVizMgr::SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin) { m_spChunkSystem->SetShadowSkin(spSkin); }

// A named INI is opened when a name was set; otherwise the application INI is used. The settings
// are read and the system is marked initialized before Build runs over the scene.
void CVeskRaceChunkVizMgr::Initialize(SgPointer<SgNode> spSceneRoot, const CVeskGameFrameInfo* pkInfo) {
    CVeskRCPtr<CVeskIniFile> spIni;
    if (m_kIniName.GetLength() > 0)
        CVeskIniFileSystem::OpenRef(spIni, m_kIniName.GetText());
    else
        spIni = CVeskGameObjectsState::GetApplicationIni();
    m_spChunkSystem->ReadChunkSystemSettings(spIni.Get());
    m_spChunkSystem->SetInitialized(true);
    m_spChunkSystem->Build(spSceneRoot, spIni, pkInfo);
}

// Does nothing if the chunk system has no scene root, for example when Initialize never built it.
void CVeskRaceChunkVizMgr::Finalize() {
    SgNode* pkSceneRoot = m_spChunkSystem->GetSceneRoot();
    if (!pkSceneRoot) return;
    // The batch root is attached before the update so that it is updated with the rest of the
    // scene.
    if (SgNode* pkBatchRoot = m_spChunkSystem->GetBatchRoot()) pkSceneRoot->AttachChild(pkBatchRoot);
    pkSceneRoot->Update(0.0f, true);
    pkSceneRoot->UpdateProperties();
    pkSceneRoot->UpdateEffects();
    // The chunk roots leave the scene only after the update, so their world data was refreshed
    // while they were still attached.
    m_spChunkSystem->DetachChunkRoots();
}

void CVeskRaceChunkVizMgr::ReservedHook1(CVeskRCPtr<CVeskRC>) {}

void CVeskRaceChunkVizMgr::ReservedHook2(CVeskRCPtr<CVeskRC>) {}

void CVeskRaceChunkVizMgr::ApplyNodeInfo(SgPointer<SgAVObject> spNode, const CVeskGameLevelNodeInfo& kInfo) {
    // Only ever culls; a node that is not invisible keeps whatever cull state it already had.
    if (spNode && kInfo.IsInvisible()) spNode->SetAppCulled(true);
}

void CVeskRaceChunkVizMgr::Cull(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo* pkCameraInfo,
                                const CVeskGameFrameInfo* pkFrame) {
    // A missing frame gives time 0. A camera info of another type reaches the chunk system as
    // null.
    if (!spCamera) return;
    m_spChunkSystem->Cull(spCamera, dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkCameraInfo),
                          pkFrame ? pkFrame->m_fTime : 0.0f);
}

// All drawing happens here, including spCamera->Render; Render below does nothing.
void CVeskRaceChunkVizMgr::Prepare(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo*) {
    if (!spCamera) return;
    if (m_spChunkSystem->IsBatchPassEnabled())
        m_spChunkSystem->RenderBatches(spCamera);
    else
        m_spChunkSystem->ClearBatchStatistics();
    spCamera->Render();
}

void CVeskRaceChunkVizMgr::Render(SgPointer<SgCamera>, const CVeskGameFrameInfo*) {}

// Objects without a race info or a node are skipped. FindChunk starts from the object's current
// chunk.
void CVeskRaceChunkVizMgr::DoUpdateDynamicObject(CVeskGameObject* pkObject) {
    auto* pkInfo = dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkObject->GetVizInfo());
    if (!pkInfo || !pkObject->GetNode()) return;
    const int iChunk = m_spChunkSystem->FindChunk(pkObject->GetNode()->GetWorldBound().m_kCenter, pkInfo->m_iChunk);
    // An unchanged chunk returns early, so the lists are not churned each frame.
    if (iChunk == pkInfo->m_iChunk) return;
    if (pkInfo->m_bListed) {
        m_spChunkSystem->RemoveObjectFromChunk(pkObject, pkInfo->m_iChunk);
        pkInfo->m_bListed = false;
    }
    // Example: moving from chunk 3 to 4 removes the object from list 3, adds it to list 4 and sets
    // m_bListed. A result of -1 leaves it in no list, with chunk -1.
    pkInfo->m_iChunk = iChunk;
    if (iChunk >= 0) {
        m_spChunkSystem->AddObjectToChunk(pkObject, iChunk);
        pkInfo->m_bListed = true;
    }
}

void CVeskRaceChunkVizMgr::AddObject(CVeskGameObject* pkObject) {
    if (!pkObject || !pkObject->GetNode()) return;
    // The Find check keeps a water object from being registered twice.
    if (IsWater(pkObject) && m_kWaters.Find(pkObject) < 0) m_kWaters.Add(pkObject);
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> spInfo = new CVeskRaceGameObjectVizInfo;
    const int iCount = m_spChunkSystem->GetChunkCount();
    int iChunk = -1;
    const int iMode = pkObject->GetVizMode();
    // Only static objects placed before Finalize may take their chunk from the node's INI.
    if (!IsFinalized() && (iMode == CVeskGameObject::VIZ_STATIC || iMode == CVeskGameObject::VIZ_STATIC_FIXED) &&
        SgDynamicCast<SgNode>(pkObject->GetNode())) {
        const CVeskGameLevelNodeInfo kNodeInfo(pkObject->GetNode(), pkObject->GetLevel());
        if (const CVeskIniFile* pkIni = kNodeInfo.GetIni()) iChunk = pkIni->GetInt("Viz", "ChunkNumber", -1);
        // An out-of-range number, for example 12 when there are 10 chunks, is discarded, and the
        // nearest chunk start decides instead.
        if (iChunk < 0 || iChunk >= iCount) iChunk = -1;
    }
    if (iChunk < 0) iChunk = m_spChunkSystem->FindNearestChunkStart(pkObject->GetNode()->GetWorldBound().m_kCenter);
    // If no chunk is found, the object keeps chunk -1 and stays unlisted.
    if (iChunk >= 0) {
        m_spChunkSystem->AddObjectToChunk(pkObject, iChunk);
        spInfo->m_bListed = true;
    }
    spInfo->m_iChunk = iChunk;
    pkObject->SetVizInfo(spInfo.Get());
}

void CVeskRaceChunkVizMgr::RemoveObject(CVeskGameObject* pkObject) {
    if (!pkObject) return;
    m_kWaters.Remove(pkObject);
    auto* pkInfo = dynamic_cast<CVeskRaceGameObjectVizInfo*>(pkObject->GetVizInfo());
    // Unlists the object only when it was listed in a real chunk, then drops its viz info.
    if (pkInfo && pkInfo->m_bListed && pkInfo->m_iChunk >= 0) {
        m_spChunkSystem->RemoveObjectFromChunk(pkObject, pkInfo->m_iChunk);
        pkInfo->m_bListed = false;
    }
    pkObject->SetVizInfo(nullptr);
}

// Gives the race info type that the dynamic casts in Cull, DoUpdateDynamicObject and RemoveObject
// expect.
CVeskGameObjectVizInfo* CVeskRaceChunkVizMgr::CreateVizInfo() { return new CVeskRaceGameObjectVizInfo; }

// The radius and the capacity are not used: the four lists always fit the room callers give.
void CVeskRaceChunkVizMgr::GetShadowReceivers(const SgPoint3& kPoint, const SgPoint3& kOffset, float, int,
                                              CShadowSkinTriangles** ppkLists, int* piCount,
                                              const CVeskGameObjectVizInfo* pkHint) {
    // A null list array gives a count of 0 without a search. The count is written only when
    // piCount is given.
    const int iCount = ppkLists ? CShadowSkin::GetReceivers(*m_spChunkSystem, kPoint, kOffset, ppkLists, HintChunk(pkHint)) : 0;
    if (piCount) *piCount = iCount;
}

void CVeskRaceChunkVizMgr::GetRoadNodesNear(const SgPoint3& kPoint, const SgPoint3& kOffset, float fMargin, int iCapacity,
                                            SgNode** ppkNodes, int* piCount, const CVeskGameObjectVizInfo* pkHint) {
    // Same pattern as above; the capacity is passed through to bound how many nodes are written.
    const int iCount =
        ppkNodes ? CShadowSkin::GetRoadNodesNear(*m_spChunkSystem, kPoint, kOffset, fMargin, iCapacity, ppkNodes, HintChunk(pkHint)) : 0;
    if (piCount) *piCount = iCount;
}

CVeskGameLevelVizMgr::CEffectCone* CVeskRaceChunkVizMgr::CreateEffectCone(CVeskRC* pkOwner) {
    return m_spChunkSystem->AddEffectCone(pkOwner);
}

void CVeskRaceChunkVizMgr::UpdateEffectCone(CEffectCone*) {}

void CVeskRaceChunkVizMgr::RemoveEffectCone(CEffectCone* pkCone) { m_spChunkSystem->RemoveEffectCone(pkCone); }

void CVeskRaceChunkVizMgr::ReloadSettings() { m_spChunkSystem->ReloadSettings(); }

float CVeskRaceChunkVizMgr::GetCameraCeiling(const SgAVObject* pkCamera) {
    // Uses the camera's world position against the chunk starts, with no hint. A null camera or no
    // chunk gives 0.
    const int iChunk = pkCamera ? m_spChunkSystem->FindNearestChunkStart(pkCamera->GetWorldTranslate()) : -1;
    return iChunk >= 0 ? m_spChunkSystem->GetChunk(iChunk)->m_fCameraCeiling : 0.0f;
}

int CVeskRaceChunkVizMgr::SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag,
                                           SgPoint3* pkSamplePosition, const CVeskGameObjectVizInfo* pkHint) {
    // Starts the search from the hint's chunk, or -1 without a race hint.
    return m_spChunkSystem->SampleTrackColor(kPoint, pkColor, pucFlag, pkSamplePosition, HintChunk(pkHint));
}

// Matches without regard to case: "DUST" gives SURFACE_DUST, and an unlisted name such as "Rock"
// gives SURFACE_TARMAC.
unsigned char CVeskRaceChunkVizMgr::SurfaceKindOfMaterial(const VeskString& kName) {
    static constexpr struct {
        const char* m_pcName;
        unsigned char m_ucKind;
    } kKinds[] = {{"Water", SURFACE_WATER}, {"Grass", SURFACE_GRASS}, {"Dust", SURFACE_DUST}};
    for (const auto& kKind : kKinds)
        if (strcasecmp(kName.GetText(), kKind.m_pcName) == 0) return kKind.m_ucKind;
    return SURFACE_TARMAC;
}

bool CVeskRaceChunkVizMgr::QuerySurface(const SgPoint3& kPoint, SgPoint3* pkHit, unsigned char* pucKind,
                                        SgPoint3* pkNormal, CVeskGameObject* pkObject) {
    // The physics world comes from the asker's level, so without an asker the ground probe is
    // skipped.
    const CVeskGameLevel* pkLevel = pkObject ? pkObject->GetLevel() : nullptr;
    const CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    Surface kSurface;
    bool bHit = pkWorld && FindGround(*pkWorld, kPoint, SURFACE_PROBE_RANGE, pkObject, kSurface);
    // Water counts where its surface lies over the ground found, or over nothing within range.
    for (int i = 0; i < m_kWaters.GetCount(); ++i) {
        // Each water hit overwrites kSurface, so the allowed depth shrinks with each hit and the
        // highest surface wins. Example: point z=10 and ground at 2 give depth 8. Water at 5 then
        // replaces the ground, and the next water must lie within 5 of the point.
        const float fDepth = bHit ? kPoint.z - kSurface.m_kPoint.z : SURFACE_PROBE_RANGE;
        bHit |= FindWaterBelow(m_kWaters[i], kPoint, fDepth, kSurface);
    }
    // The base manager answers only when neither the ground nor any water was found.
    if (!bHit) return CVeskGameLevelVizMgr::QuerySurface(kPoint, pkHit, pucKind, pkNormal, pkObject);
    if (pkHit) *pkHit = kSurface.m_kPoint;
    if (pucKind) *pucKind = kSurface.m_ucKind;
    if (pkNormal) *pkNormal = kSurface.m_kNormal;
    return true;
}
