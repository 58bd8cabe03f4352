/*
 * Implements the level's lifecycle. Construction creates the optional physics world, the waypoint
 * system and the shadow renderer. Types live in an array sorted by name, and materials are read
 * after the types initialise. Objects sit in a handle array and in linked update, render,
 * visibility and pending-removal lists that start at the level's heads. Update steps physics,
 * walks the update list, then removes pending objects and may compact the array. Render pass 0
 * clears the per-frame visibility, draws, then commits visibility changes and expires corona
 * records.
 */
#include "game/objects/CVeskGameLevel.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/physics/CPhysicalGeometry.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/physics/SgVeskPhysicsStreamable.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgNodeIni.h"

namespace {


// The shadow renderer draws its coronas and shadow maps with the application's renderer.
SgRenderer* LevelRenderer() {
    // Null when there is no application, in which case the shadow renderer receives a null
    // renderer.
    CVeskSgApplication* pkApplication = GetVeskApplication();
    return pkApplication ? pkApplication->GetRenderer() : nullptr;
}

}  // namespace

// Comparator for the sorted type array: it orders a stored type against a searched name by
// StrCmpFlag on their texts.
int CVeskGameLevel::CompareType(CVeskGameObjectType* const& pkType, const VeskString& kName) {
    return StrCmpFlag(pkType->GetName().GetText(), kName.GetText(), 0);
}

// Without physics the level has no world: SetUpMaterials and StepPhysics then do nothing, and
// BuildPhysicsRoot only detaches the node.
CVeskGameLevel::CVeskGameLevel(bool bWithPhysics, CVeskGameLevelVizMgr* pkVizMgr) : m_kTypes(&CompareType, 0, true) {
    if (bWithPhysics) {
        CPhysicalGlobalOptions* pkOptions = CPhysicalGlobalOptions::GetOrCreate();
        m_pkPhysicsWorld = new CPhysicalWorldManager;
        // The fixed step comes from the configured rate; for example, a rate of 60 gives 1/60,
        // about 0.0167 s.
        m_pkPhysicsWorld->Init(1.0f / pkOptions->m_fPhysicsFrameRate);
        // Gravity pulls along -Z at 9.81, so Z is up in the physics world.
        m_pkPhysicsWorld->SetGravity(0.0f, 0.0f, -9.81f);
    }
    m_spWaypointSystem = new CVeskWaypointSystem;
    m_pkShadowRenderer = new CVeskSgShadowRenderer(LevelRenderer(), pkVizMgr);
    m_spVizMgr = pkVizMgr;
}

CVeskGameLevel::~CVeskGameLevel() {
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        if (m_kObjects[i].IsNull()) continue;
        // The slot is emptied before the removal, so the array no longer names the object while it
        // is destroyed; RemoveObjectNow destroys it whatever handles remain.
        CVeskObjectRef kHandle(m_kObjects[i]);
        m_kObjects[i] = static_cast<CVeskObjectWithRefProp*>(nullptr);
        RemoveObjectNow(kHandle);
    }
    m_kObjects.Clear(true);
    // Registered types belong to the level and are deleted here, only after every object has been
    // removed.
    for (int i = 0; i < m_kTypes.GetCount(); ++i) delete m_kTypes[i];
    m_kTypes.Clear(true);
    if (m_pkPhysicsWorld) {
        if (m_bDebug) m_pkPhysicsWorld->WriteReport();
        m_pkPhysicsWorld->Shutdown();
        delete m_pkPhysicsWorld;
        m_pkPhysicsWorld = nullptr;
    }
    m_spMaterialHandler = nullptr;
    m_spScene = nullptr;
    m_spWaypointSystem = nullptr;
    delete m_pkShadowRenderer;
    m_pkShadowRenderer = nullptr;
    m_spVizMgr = nullptr;
    // The frame info is created lazily by Update, so it may still be null here.
    delete m_pkFrameInfo;
}

// Empty hooks for subclasses, called by SuspendLevel and ResumeLevel.
void CVeskGameLevel::Suspend() {}
void CVeskGameLevel::Resume(void*) {}

// ---- Types

bool CVeskGameLevel::RegisterObjectType(CVeskGameObjectType* pkType) {
    if (!pkType) return false;
    // The level is set before the duplicate check.
    pkType->SetLevel(this);
    bool bFound = false;
    // Search yields the index that keeps the array sorted; on a hit it is the existing entry's
    // index.
    const int iIndex = m_kTypes.Search(pkType->GetName(), &bFound);
    // False on a duplicate name or when InsertAt fails.
    return !bFound && m_kTypes.InsertAt(iIndex, 1, pkType) != nullptr;
}

CVeskGameObjectType* CVeskGameLevel::FindObjectType(const VeskString& kName) const {
    bool bFound = false;
    const int iIndex = m_kTypes.Search(kName, &bFound);
    return bFound ? m_kTypes[iIndex] : nullptr;
}

CVeskRCPtr<CVeskIniFile> CVeskGameLevel::ParseNodeIni(SgAVObject* pkNode) {
    return CVeskRCPtr<CVeskIniFile>(new CVeskIniFakeFile(GetObjectNameForMessage(pkNode), GetNodeStringData(pkNode)));
}

CVeskGameObjectType* CVeskGameLevel::FindTypeForNode(SgAVObject* pkNode, CVeskRCPtr<CVeskIniFile>* pspIni) {
    CVeskRCPtr<CVeskIniFile> spIni = ParseNodeIni(pkNode);
    VeskString kTypeName;
    // A missing key leaves the name empty, and no type is then looked up.
    spIni->GetString(kTypeName, "General", "Type", "");
    // The INI is handed out even when no type matches.
    if (pspIni) *pspIni = spIni;
    return kTypeName.IsEmpty() ? nullptr : FindObjectType(kTypeName);
}

void CVeskGameLevel::InitializeTypes(const CVeskGameFrameInfo& kInfo) {
    // Types must already be registered. Materials need the physics world, so a level without
    // physics reads none.
    for (int i = 0; i < m_kTypes.GetCount(); ++i) m_kTypes[i]->Initialize(kInfo);
    SetUpMaterials(kInfo);
    m_bStarted = true;
}

// ---- Objects

CVeskGameObject* CVeskGameLevel::GetObject(int iIndex) const {
    return static_cast<CVeskGameObject*>(m_kObjects[iIndex].Get());
}

void CVeskGameLevel::AddObject(CVeskGameObject* pkObject) {
    if (!pkObject) return;
    pkObject->m_pkLevel = this;
    m_kObjects.Add(CVeskObjectRef(pkObject));
    // Linked for update only when active and without an update parent, because Update skips
    // objects that have one.
    if (pkObject->IsActive() && !pkObject->GetUpdateParent()) pkObject->LinkUpdate();
    if (pkObject->IsRenderable()) pkObject->LinkRender();
    if (pkObject->IsTrackingVisibility()) pkObject->LinkVisibility();

    SgAVObject* pkNode = pkObject->GetNode();
    SgNode* pkRoot = m_spScene.Get() ? m_spScene->GetRoot() : nullptr;
    // A parentless node is hung under the scene root and refreshed once with no controller time,
    // so its effects, properties and transforms are current before its first frame. The root
    // itself and nodes that already have a parent stay where they are.
    if (pkNode && !pkNode->GetParent() && pkRoot && pkNode != pkRoot) {
        pkRoot->AttachChild(pkNode);
        pkNode->UpdateEffects();
        pkNode->UpdateProperties();
        pkNode->Update(SgAVObject::NO_CONTROLLER_TIME);
    }

    // Bound only when a manager exists already; SetVizMgr binds the objects of a later one.
    if (m_spVizMgr.Get()) pkObject->BindToLevelVizMgr();
    // The hook runs last, after the lists and the scene attachment are in place.
    pkObject->OnAddedToLevel();
}

void CVeskGameLevel::RemoveObjectNow(CVeskObjectRef& kHandle) {
    auto* pkObject = static_cast<CVeskGameObject*>(kHandle.Get());
    if (!pkObject) return;
    const SgPointer<SgAVObject> spNode = pkObject->GetNode();
    if (spNode) DetachFromParent(spNode);
    pkObject->OnRemovedFromLevel();
    pkObject->LeaveVizMgr();
    // Clearing FLAG_ACTIVE after unlinking keeps later code from unlinking the object a second
    // time.
    if (pkObject->IsActive()) {
        pkObject->UnlinkUpdate();
        pkObject->m_uiFlags &= ~CVeskGameObject::FLAG_ACTIVE;
    }
    if (pkObject->IsMarkedForRemoval()) pkObject->UnlinkPending();
    if (pkObject->IsRenderable()) pkObject->UnlinkRender();
    if (pkObject->IsTrackingVisibility()) pkObject->UnlinkVisibility();
    // Out of every list: nothing of the level must reach it again, not even its own destructor.
    pkObject->m_uiFlags &= ~(CVeskGameObject::FLAG_MARKED_FOR_REMOVAL | CVeskGameObject::FLAG_RENDERABLE |
                             CVeskGameObject::FLAG_VISIBILITY_TRACKING);
    pkObject->m_pkLevel = nullptr;
    pkObject->DetachRelations();
    // Emptying the handle never destroys: the object goes below, whatever handles remain.
    kHandle = static_cast<CVeskObjectWithRefProp*>(nullptr);
    CVeskObjectWithRefProp::DestroyDetached(pkObject);
}

int CVeskGameLevel::RemovePendingNow() {
    int iRemoved = 0;
    // The head is read again on every turn: RemoveObjectNow takes a marked object off the pending
    // list through UnlinkPending.
    while (CVeskGameObject* pkObject = m_pkPendingHead) {
        CVeskObjectRef kHandle(pkObject);
        RemoveObjectNow(kHandle);
        // Never spin on an entry that removal could not take off the list.
        if (m_pkPendingHead == pkObject) m_pkPendingHead = pkObject->m_pkPendingNext;
        // m_iRemovedCount counts removals since the last compaction and drives the one-third
        // threshold.
        ++m_iRemovedCount;
        ++iRemoved;
    }
    return iRemoved;
}

int CVeskGameLevel::RemovePendingObjects() {
    const int iRemoved = RemovePendingNow();
    // With 30 slots and 11 removals since the last compaction, 11 > 10, so the array is compacted.
    if (m_iRemovedCount > m_kObjects.GetCount() / 3) CompactObjects();
    return iRemoved;
}

// Moves the live handles down in their order and cuts off the tail, so [A, -, B, -] becomes [A,
// B]; the removal count then starts again from 0.
void CVeskGameLevel::CompactObjects() {
    int iLive = 0;
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        if (m_kObjects[i].IsNull()) continue;
        if (i != iLive) m_kObjects[iLive] = m_kObjects[i];
        ++iLive;
    }
    m_kObjects.RemoveAt(iLive, m_kObjects.GetCount() - iLive);
    m_iRemovedCount = 0;
}

void CVeskGameLevel::CallOnLevelCreated() {
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        if (CVeskGameObject* pkObject = GetObject(i)) pkObject->OnLevelCreated();
    }
}

// Order: the type hooks first, then each object's OnLevelCreated, then the removals that these
// hooks requested.
void CVeskGameLevel::FinishObjectCreation(const CVeskGameFrameInfo& kInfo) {
    for (int i = 0; i < m_kTypes.GetCount(); ++i) m_kTypes[i]->OnObjectsCreated(kInfo);
    CallOnLevelCreated();
    // RemovePendingObjects may already have compacted; compacting again whenever anything went
    // leaves the array dense whatever the threshold says.
    if (RemovePendingObjects() > 0) CompactObjects();
    CVeskIniFileSystem::GetDefault()->PurgeUnused();
    m_bObjectsCreated = true;
}

// ---- Frame

void CVeskGameLevel::Update(const CVeskGameFrameInfo& kInfo) {
    // The counter reads 1 on the first update, which StepPhysics uses for the pre-simulation;
    // objects are stamped with it through UpdateIfDueAt.
    ++m_iFrameCounter;
    m_fLastUpdateTime = kInfo.m_fTime;
    // The copy backs GetFrameInfo with the info of the latest update.
    if (!m_pkFrameInfo) m_pkFrameInfo = new CVeskGameFrameInfo;
    if (m_pkFrameInfo) *m_pkFrameInfo = kInfo;

    // Physics steps before the object walk, so objects read this frame's simulation.
    StepPhysics(kInfo);

    for (CVeskGameObject* pkObject = m_pkUpdateHead; pkObject;) {
        // Taken before the update: the object may leave the list in it.
        CVeskGameObject* pkNext = pkObject->m_pkUpdateNext;
        // Objects with an update parent are left out of this walk.
        if (!pkObject->GetUpdateParent()) pkObject->UpdateIfDueAt(kInfo, m_iFrameCounter);
        pkObject = pkNext;
    }

    RemovePendingNow();
    // The same one-third rule as RemovePendingObjects, applied after the walk.
    if (m_iRemovedCount > m_kObjects.GetCount() / 3) CompactObjects();

    // Types update last, and only those that ask for it.
    for (int i = 0; i < m_kTypes.GetCount(); ++i) {
        if (m_kTypes[i]->NeedsUpdate()) m_kTypes[i]->Update(kInfo);
    }
}

void CVeskGameLevel::StepPhysics(const CVeskGameFrameInfo& kInfo) {
    if (!m_pkPhysicsWorld || !m_bPhysicsRunning) return;
    // The pre-simulation happens only if physics runs on the first update; started later, it never
    // happens. The configured time is cut into slices of at most 0.05 s: 0.12 s runs as 0.05, 0.05
    // and 0.02. A leftover at or below 0.005 is dropped, so 0.104 s leaves 0.004 unsimulated.
    if (m_iFrameCounter == 1) {
        float fRemaining = CPhysicalGlobalOptions::GetOrCreate()->m_fInitializeSimulationTime;
        while (fRemaining > 0.0f) {
            const float fStep = fRemaining < PRE_SIMULATION_STEP ? fRemaining : PRE_SIMULATION_STEP;
            if (fStep <= PRE_SIMULATION_MIN_STEP) break;
            m_pkPhysicsWorld->Simulate(fStep);
            fRemaining -= fStep;
        }
    }
    m_bPhysicsStepped = true;
    // A paused frame has a zero step and is still simulated with it.
    m_pkPhysicsWorld->Simulate(kInfo.m_fFrameStep);
}

void CVeskGameLevel::Render(const CVeskGameFrameInfo& kInfo, int iPass) {
    // Only passes 0 and 1 draw anything.
    if (iPass != 0 && iPass != 1) return;
    if (iPass == 0) {
        // Pass 0 clears every tracked object's flag for this frame before drawing, so only what
        // the draw marks counts as seen.
        for (CVeskGameObject* pkObject = m_pkVisibilityHead; pkObject; pkObject = pkObject->m_pkVisibilityNext)
            pkObject->m_uiFlags &= ~CVeskGameObject::FLAG_VISIBLE_THIS_FRAME;
    }
    RenderPass(kInfo, iPass);
    if (iPass == 0) {
        CommitVisibility();
        // Corona records expire once per frame, after pass 0.
        if (m_pkShadowRenderer) m_pkShadowRenderer->ExpireCoronaRecords();
    }
}

void CVeskGameLevel::RenderPass(const CVeskGameFrameInfo& kInfo, int iPass) {
    for (CVeskGameObject* pkObject = m_pkRenderHead; pkObject;) {
        // Taken before the draw: the object may leave the list in it.
        CVeskGameObject* pkNext = pkObject->m_pkRenderNext;
        // Objects with a render parent, and objects never yet updated, are skipped.
        if (!pkObject->GetRenderParent() && !pkObject->HasFlag(CVeskGameObject::FLAG_NEVER_UPDATED))
            pkObject->RenderIfDueAt(kInfo, iPass, m_iFrameCounter);
        pkObject = pkNext;
    }
}

void CVeskGameLevel::CommitVisibility() {
    for (CVeskGameObject* pkObject = m_pkVisibilityHead; pkObject;) {
        CVeskGameObject* pkNext = pkObject->m_pkVisibilityNext;
        CommitVisibilityOf(pkObject);
        pkObject = pkNext;
    }
}

void CVeskGameLevel::CommitVisibilityOf(CVeskGameObject* pkObject) {
    // Without a manager everything counts as visible.
    if (!m_spVizMgr.Get()) pkObject->m_uiFlags |= CVeskGameObject::FLAG_VISIBLE_THIS_FRAME;
    const bool bVisible = pkObject->HasFlag(CVeskGameObject::FLAG_VISIBLE_THIS_FRAME);
    // The hook fires only when this frame's flag differs from the committed one: an object visible
    // last frame and unseen now has its committed flag cleared and gets one call.
    if (bVisible == pkObject->HasFlag(CVeskGameObject::FLAG_COMMITTED_VISIBLE)) return;
    if (bVisible)
        pkObject->m_uiFlags |= CVeskGameObject::FLAG_COMMITTED_VISIBLE;
    else
        pkObject->m_uiFlags &= ~CVeskGameObject::FLAG_COMMITTED_VISIBLE;
    pkObject->OnVisibilityChanged();
}

// ---- Materials and physics

void CVeskGameLevel::SetUpMaterials(const CVeskGameFrameInfo&) {
    if (!m_pkPhysicsWorld) return;
    // The handler and DefaultMaterial are created only on the first call. Later calls reread
    // material.ini, whose known names are skipped.
    if (!m_spMaterialHandler.Get()) {
        m_spMaterialHandler = new CVeskGameLevelMaterialHandler(m_pkPhysicsWorld);
        m_pkPhysicsWorld->CreateMaterial("DefaultMaterial", 1.0f, 0.4f);
    }
    m_spMaterialHandler->ReadMaterials(CVeskIniFileSystem::Open(CVeskSgApplication::DataPath("ini", "material.ini").GetText()));
}

void CVeskGameLevel::BuildPhysicsRoot() {
    SgNode* pkRoot = m_spScene.Get() ? m_spScene->GetRoot() : nullptr;
    if (!pkRoot) return;
    SgAVObject* pkPhysicsRoot = pkRoot->GetObjectByName("PhysicsRoot");
    if (!pkPhysicsRoot || pkPhysicsRoot == pkRoot) return;
    auto* pkSurfaces = SgDynamicCast<SgVeskPhysicsStreamable>(pkPhysicsRoot);
    if (m_pkPhysicsWorld && pkSurfaces) {
        for (int i = 0; i < pkSurfaces->GetEntryCount(); ++i) {
            SgVeskPhysicsStreamable::Entry* pkEntry = pkSurfaces->GetEntry(i);
            // A compact surface becomes a primitive geometry with unit vectors only under a name
            // the world lacks. The surface is moved out of its entry, so a second call finds null
            // surfaces and skips them.
            if (!pkEntry->pkSurface || m_pkPhysicsWorld->FindGeometry(pkEntry->kName)) continue;
            const SgPoint3 kUnit(1.0f, 1.0f, 1.0f);
            CPhysicalGeometry* pkGeometry = m_pkPhysicsWorld->AddPrimitiveGeometry(
                pkEntry->kName, CPhysicalGeometry::KIND_NO_SURFACE, kUnit, kUnit);
            if (pkGeometry) pkGeometry->InitFromCompactSurface(std::move(pkEntry->pkSurface));
        }
    }
    // The node is detached even without a physics world, or when it is not a physics streamable.
    DetachFromParent(pkPhysicsRoot);
}

// ---- Visibility and effects

void CVeskGameLevel::SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr, const CVeskGameFrameInfo* pkArgument) {
    // Setting the current manager again does nothing: no unbinding and no second Init.
    if (pkVizMgr == m_spVizMgr.Get()) return;
    for (int i = 0; i < m_kObjects.GetCount(); ++i) {
        if (CVeskGameObject* pkObject = GetObject(i)) pkObject->LeaveVizMgr();
    }
    m_spVizMgr = pkVizMgr;
    if (m_spVizMgr.Get()) {
        m_spVizMgr->Init(m_spScene.Get() ? m_spScene->GetRoot() : nullptr, pkArgument);
        for (int i = 0; i < m_kObjects.GetCount(); ++i) {
            if (CVeskGameObject* pkObject = GetObject(i)) pkObject->BindToLevelVizMgr();
        }
    }
    // The shadow renderer follows the new manager, null included.
    if (m_pkShadowRenderer) m_pkShadowRenderer->SetVizMgr(m_spVizMgr.Get());
}

void CVeskGameLevel::SuspendLevel() {
    // SuspendLevel deletes the renderer before Suspend; ResumeLevel recreates it with the current
    // manager before Resume.
    delete m_pkShadowRenderer;
    m_pkShadowRenderer = nullptr;
    Suspend();
}

void CVeskGameLevel::ResumeLevel(void* pvArgument) {
    if (!m_pkShadowRenderer) m_pkShadowRenderer = new CVeskSgShadowRenderer(LevelRenderer(), m_spVizMgr.Get());
    Resume(pvArgument);
}
