/*
 * Splits a race track scene into numbered chunks and decides each frame which are drawn. Build
 * runs once: it creates chunks from the chunk list and the ChunkRoot[i] nodes, computes
 * directions, and sets up batch managers. It then runs a static pass for delimiters and landmarks,
 * reattaches roots, computes look counts, and links waypoints and bridges. Cull hides every chunk,
 * shows a window around the camera chunk (or every chunk outside race mode), commits, adjusts
 * batch geometry and reattaches effect cones. RenderBatches draws the visible managers' batches,
 * and ReloadSettings re-reads delimiter settings.
 */
#include "game/track/CVeskRaceChunkSystem.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgRenderer.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelNodeInfo.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectType.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgSceneUtil.h"
#include "shell/CVeskSgTextureCache.h"

namespace {

// Wraps negative values too: 10 n is added before the remainder is taken.
int Wrap(int iValue, int iCount) { return (iValue + 10 * iCount) % iCount; }

// Values outside 1 to 100 fall back to the default: 0 or 150 gives the default, 40 stays 40.
int ClampCount(int iValue, int iDefault) { return (iValue < 1 || iValue > 100) ? iDefault : iValue; }

// Read once per run; nothing depends on the value.
void ReadIgnoreUnknownChunks() {
    CVeskGameObjectsState& kState = CVeskGameObjectsState::Get();
    // The flag lives in the shared state, so every later system skips the INI access too.
    if (kState.m_bIgnoreUnknownChunksRead) return;
    kState.m_bIgnoreUnknownChunksRead = true;
    if (CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni())
        kState.m_bIgnoreUnknownChunks = pkIni->GetOrAddSection("ChunkSystem")->GetBoolOrAdd("IgoreUnknownChunks", true);
}

// The walk of chunk creation: the chunk list and the table of chunk roots.
struct ChunkRootSearch {
    // Set each time a chunk list object is met, to the object named ChunkDefList searched from
    // that object's parent (or from the object itself without a parent); a later find overwrites
    // it.
    SgVeskChunkListStreamable* m_pkList = nullptr;
    // Slot k holds the node named ChunkRoot[k]. Slots that have been grown but not yet filled are
    // null, and a repeated number keeps the last node visited.
    CVeskArray<SgNode*> m_kRoots;
    // The number of null slots; 0 after the walk means every number from 0 to the highest was
    // found.
    int m_iMissing = 0;
    // Set by any root number above MAX_CHUNK_ROOT; that node is not stored.
    bool m_bTooLarge = false;

    void Visit(SgAVObject* pkObject) {
        if (SgDynamicCast<SgVeskChunkListStreamable>(pkObject)) {
            SgAVObject* pkSearchRoot = pkObject->GetParent() ? static_cast<SgAVObject*>(pkObject->GetParent()) : pkObject;
            m_pkList = SgDynamicCast<SgVeskChunkListStreamable>(pkSearchRoot->GetObjectByName("ChunkDefList"));
        }
        SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
        if (!pkNode) return;
        const int iNumber = CVeskRaceChunk::ParseRootName(pkNode->GetName());
        if (iNumber > CVeskRaceChunkSystem::MAX_CHUNK_ROOT) {
            m_bTooLarge = true;
        } else if (iNumber >= 0) {
            // Meeting ChunkRoot[2] first grows the table to 3 slots (missing 3) and fills one
            // (missing 2). A later ChunkRoot[0] brings missing to 1, so slot 1 still blocks chunk
            // creation.
            while (m_kRoots.GetCount() <= iNumber) {
                m_kRoots.Add(nullptr);
                ++m_iMissing;
            }
            if (!m_kRoots[iNumber]) --m_iMissing;
            m_kRoots[iNumber] = pkNode;
        }
        // The walk also descends into chunk roots, so roots nested inside other roots are found.
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) Visit(pkNode->GetAt(i));
    }
};

}  // namespace

CVeskRaceChunkSystem::CVeskRaceChunkSystem(bool bRaceMode) : m_bRaceMode(bRaceMode) {}

CVeskRaceChunkSystem::~CVeskRaceChunkSystem() {
    // Cones may outlive the system in their owners' hands: they let go of the managers first.
    for (int i = 0; i < m_kCones.GetCount(); ++i) m_kCones[i]->DetachFromBatches();
    m_kCones.Clear(true);
    // The chunks are owned as raw pointers and are deleted here, after the cones no longer
    // reference their managers.
    for (int i = 0; i < m_kChunks.GetCount(); ++i) delete m_kChunks[i];
    m_kChunks.Clear(true);
}

void CVeskRaceChunkSystem::SetDefaultCounts(int iLookAhead, int iLookBack, int iMinimum) {
    m_iDefaultLookAhead = iLookAhead;
    m_iDefaultLookBack = iLookBack;
    m_iMinimumCount = iMinimum;
}

void CVeskRaceChunkSystem::ReadChunkSystemSettings(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("ChunkSystem");
    m_iDefaultLookAhead = ClampCount(pkSection->GetIntOrAdd("LookAheadNrChunks", DEFAULT_LOOK_COUNT), DEFAULT_LOOK_COUNT);
    m_iDefaultLookBack = ClampCount(pkSection->GetIntOrAdd("LookBackNrChunks", DEFAULT_LOOK_COUNT), DEFAULT_LOOK_COUNT);
    m_iMinimumCount = ClampCount(pkSection->GetIntOrAdd("MinimumNrChunks", DEFAULT_MINIMUM_COUNT), DEFAULT_MINIMUM_COUNT);
    m_bDebugLeaveDelimiters = pkSection->GetBoolOrAdd("DebugLeaveDelimitersInScene", false);
    // The file is saved on every call, whether or not anything changed.
    pkIni->Save();
}

// ---- Building

void CVeskRaceChunkSystem::Build(SgPointer<SgNode> spSceneRoot, CVeskRCPtr<CVeskIniFile> spTrackIni,
                                 const CVeskGameFrameInfo* pkInfo) {
    m_spSceneRoot = spSceneRoot;
    m_kIniName = spTrackIni.Get() ? spTrackIni->GetPath() : VeskString();
    CVeskGameLevel* pkLevel = pkInfo ? pkInfo->m_pkLevel : nullptr;
    // Batch settings are read before the early return, so the batch root is reset even without a
    // scene, and before CreateBatchManagers, which needs the combine count and the root.
    ReadBatchSettings();
    if (!m_spSceneRoot) return;
    // The order matters. Directions and batch managers need the chunks. The static pass needs
    // chunk starts to place delimiters. Look counts need the delimiters that the pass and the
    // track INI create.
    CreateChunks();
    ComputeDirections();
    CreateBatchManagers();
    StaticPass(m_spSceneRoot, pkLevel);
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        SgNode* pkRoot = m_kChunks[i] ? m_kChunks[i]->m_spRoot.Get() : nullptr;
        // New empty roots and any root without a parent are hung under the scene root, so the
        // updates below reach them.
        if (pkRoot && !pkRoot->GetParent() && pkRoot != m_spSceneRoot) m_spSceneRoot->AttachChild(pkRoot);
    }
    m_spSceneRoot->Update(0.0f, true);
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    // This runs after the static pass so that node delimiters exist and get pushed before the
    // track INI overrides them.
    ReadDelimiterSettings(spTrackIni);
    ComputeLookCounts();
    if (CVeskWaypointSystem* pkWaypoints = pkLevel ? pkLevel->GetWaypointSystem() : nullptr) {
        pkWaypoints->BuildFromScene(pkInfo, spTrackIni, m_spSceneRoot, true);
        for (int i = 0; i < pkWaypoints->GetWaypointCount(); ++i) {
            CVeskGameObjectWaypoint* pkWaypoint = pkWaypoints->GetWaypoint(i);
            // Waypoints without an index or whose chunk number is outside the chunk table are not
            // listed in any chunk.
            if (pkWaypoint->m_iIndex != -1 && IsValidChunk(pkWaypoint->m_iChunk))
                m_kChunks[pkWaypoint->m_iChunk]->m_kWaypoints.Add(pkWaypoint);
        }
    }
    // The scene root is checked itself, then every child subtree, so every bridge node in the
    // scene is collected.
    if (CVeskChunkBridge* pkBridge = CVeskChunkBridge::CreateFromNode(m_spSceneRoot)) m_kBridges.Add(CVeskRCPtr<CVeskChunkBridge>(pkBridge));
    for (unsigned int i = 0; i < m_spSceneRoot->GetArrayCount(); ++i) {
        if (SgNode* pkChild = SgDynamicCast<SgNode>(m_spSceneRoot->GetAt(i))) CollectChunkBridges(pkChild, m_kBridges);
    }
}

void CVeskRaceChunkSystem::CreateChunks() {
    ChunkRootSearch kSearch;
    kSearch.Visit(m_spSceneRoot);
    SgVeskChunkListStreamable* pkList = kSearch.m_pkList;
    // A missing list, a number that is too large, a gap in the numbering or a count that differs
    // from the list leaves the system with no chunks, and every later per-chunk loop then runs
    // zero times.
    if (!pkList || kSearch.m_bTooLarge || kSearch.m_iMissing > 0 ||
        pkList->GetDefinitions().GetCount() != kSearch.m_kRoots.GetCount())
        return;
    // Held: detaching the list below may drop its last reference.
    const SgPointer<SgVeskChunkListStreamable> spList = pkList;
    // The version decides later whether colour samples are stored relative to their chunk start.
    m_iChunkListVersion = pkList->GetVersion();
    CVeskArray<CVeskChunkDef>& kDefinitions = pkList->GetDefinitions();
    for (int i = 0; i < kDefinitions.GetCount(); ++i) {
        CVeskRaceChunk* pkChunk = new CVeskRaceChunk(i, kDefinitions[i].m_kStart, kSearch.m_kRoots[i]);
        pkChunk->m_spColors = kDefinitions[i].m_spColors;
        m_kChunks.Add(pkChunk);
    }
    // The chunk list leaves the scene once its definitions have been copied into chunks.
    DetachFromParent(pkList);
}

void CVeskRaceChunkSystem::ComputeDirections() {
    const int iCount = m_kChunks.GetCount();
    for (int i = 0; i < iCount; ++i) {
        const SgPoint3& kPrevious = m_kChunks[Wrap(i - 1, iCount)]->m_kStart;
        const SgPoint3& kNext = m_kChunks[Wrap(i + 1, iCount)]->m_kStart;
        const SgPoint3& kStart = m_kChunks[i]->m_kStart;
        // The sum telescopes to next minus previous. With previous (0,0), current (10,0) and next
        // (20,10) it gives (20,10), which flattens and unitises to (0.894, 0.447).
        SgPoint3 kDirection = (kNext - kStart) + (kStart - kPrevious);
        kDirection.z = 0.0f;
        kDirection.Unitize();
        m_kChunks[i]->m_kDirection = kDirection;
    }
}

void CVeskRaceChunkSystem::StaticPass(SgNode* pkNode, CVeskGameLevel* pkLevel) {
    // Held: a delimiter node leaves the scene while it is looked at.
    const SgPointer<SgNode> spNode = pkNode;
    CVeskGameObjectType* pkType = nullptr;
    // A node that already is a game object uses its object's type. Any other node uses the level
    // type named by its [General] Type value.
    if (CVeskGameObject* pkObject = CVeskGameObject::FromNode(pkNode)) pkType = pkObject->GetType();
    if (!pkType && pkLevel) {
        const VeskString kTypeName = GetNodeIniValue(pkNode, "General", "Type", "");
        if (kTypeName.GetLength() > 0) pkType = pkLevel->FindObjectType(kTypeName);
    }
    // Any node with a type ends the walk down its branch, and only delimiter types become
    // delimiters. The name comparison uses flag 0.
    if (pkType) {
        if (StrCmpFlag(pkType->GetName().GetText(), CVeskRaceChunkDelimiterType::TYPE_NAME, 0) == 0)
            CreateDelimiterFromNode(pkNode);
        return;
    }
    // Landmark nodes are not descended into either.
    if (GetNodeIniValue(pkNode, "General", "IsLandmark", "0").ToBool()) {
        AddLandmark(pkNode);
        return;
    }
    // A pure geometry group not named as a chunk root, or a geometry child met directly, triggers
    // the one-time read of the ignore setting.
    if (IsPureGeometryGroup(pkNode) && CVeskRaceChunk::ParseRootName(pkNode->GetName()) < 0) ReadIgnoreUnknownChunks();
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (SgNode* pkChildNode = SgDynamicCast<SgNode>(pkChild))
            StaticPass(pkChildNode, pkLevel);
        else if (SgDynamicCast<SgGeometry>(pkChild))
            ReadIgnoreUnknownChunks();
    }
}

void CVeskRaceChunkSystem::AddLandmark(SgNode* pkNode) {
    CVeskRaceLandmark kLandmark;
    kLandmark.m_spNode = pkNode;
    CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFakeFile(GetObjectNameForMessage(pkNode), GetNodeStringData(pkNode));
    // Reading stops after LANDMARK_SECTION_GAP missing numbers in a row. Each section found resets
    // the gap, so isolated holes in the numbering are skipped.
    for (int i = 0, iGap = 0; iGap < LANDMARK_SECTION_GAP; ++i) {
        const VeskString kName = VeskString::Format("LandmarkRange%d", i);
        if (const CVeskIniSection* pkSection = spText->FindSection(kName.GetText())) {
            kLandmark.AddRanges(*pkSection);
            iGap = 0;
        } else {
            ++iGap;
        }
    }
    m_kLandmarks.Add(kLandmark);
}

// ---- Delimiters and look counts

void CVeskRaceChunkSystem::CreateDelimiterFromNode(SgAVObject* pkNode) {
    const SgPointer<SgAVObject> spNode = pkNode;
    // The delimiter goes to the chunk whose start is nearest in 3D. With no chunks the result is
    // -1, nothing is created, and the node is still detached.
    const int iChunk = FindNearestChunkStart(pkNode->GetWorldTranslate());
    if (iChunk >= 0) {
        CVeskRaceChunkDelimiter* pkDelimiter = new CVeskRaceChunkDelimiter;
        CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFakeFile(GetObjectNameForMessage(pkNode), GetNodeStringData(pkNode));
        pkDelimiter->ReadSection(spText->FindSection("ChunkDelimiter"));
        // A second delimiter node for the same chunk replaces the first one.
        delete m_kChunks[iChunk]->m_pkDelimiter;
        m_kChunks[iChunk]->m_pkDelimiter = pkDelimiter;
    }
    DetachFromParent(pkNode);
}

void CVeskRaceChunkSystem::ReadDelimiterSettings(CVeskRCPtr<CVeskIniFile> spTrackIni) {
    // The node values are pushed before the track INI is applied, so that ReloadSettings can pop
    // back to them.
    for (int i = 0; i < m_kChunks.GetCount(); ++i)
        if (m_kChunks[i]->m_pkDelimiter) m_kChunks[i]->m_pkDelimiter->PushSettings();
    if (!spTrackIni.Get()) return;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        // The section for chunk 3 is named ChunkDelimiter3. ReadSection overwrites all five
        // values, so a section replaces the node's settings rather than merging with them, and
        // missing keys become NOT_SET.
        const VeskString kName = VeskString::Format("ChunkDelimiter%d", i);
        const CVeskIniSection* pkSection = spTrackIni->FindSection(kName.GetText());
        if (!pkSection) continue;
        CVeskRaceChunk* pkChunk = m_kChunks[i];
        if (!pkChunk->m_pkDelimiter) pkChunk->m_pkDelimiter = new CVeskRaceChunkDelimiter;
        pkChunk->m_pkDelimiter->ReadSection(pkSection);
    }
}

void CVeskRaceChunkSystem::ComputeLookCounts() {
    const int iCount = m_kChunks.GetCount();
    float fCeiling = 0.0f;
    for (int i = 0; i < iCount; ++i) {
        CVeskRaceChunk* pkChunk = m_kChunks[i];
        // The ceiling carries forward in index order without wrapping. With delimiters at chunk 3
        // (ceiling 50) and chunk 7 (ceiling 0), chunks 3 to 6 get 50, and chunks 0 to 2 and from 7
        // on get 0.
        if (pkChunk->m_pkDelimiter) fCeiling = pkChunk->m_pkDelimiter->m_fCameraCeiling;
        pkChunk->m_fCameraCeiling = fCeiling;
        pkChunk->m_iLookAheadCount = m_iDefaultLookAhead;
        pkChunk->m_iLookBackCount = m_iDefaultLookBack;
    }
    PropagateLookAhead();
    PropagateLookBack();
    for (int i = 0; i < iCount; ++i) {
        CVeskRaceChunk* pkChunk = m_kChunks[i];
        // After propagation no count exceeds the number of chunks.
        if (pkChunk->m_iLookAheadCount > iCount) pkChunk->m_iLookAheadCount = iCount;
        if (pkChunk->m_iLookBackCount > iCount) pkChunk->m_iLookBackCount = iCount;
    }
}

namespace {

// One direction of the propagation: the chunks in walking order, the delimiter's count and
// "until" for that direction, and the distance to a target chunk.
struct LookWalk {
    // Member pointers pick the look-ahead or look-back fields, so one routine serves both
    // directions.
    int32_t CVeskRaceChunkDelimiter::*m_pCount;
    int32_t CVeskRaceChunkDelimiter::*m_pUntil;
    int32_t CVeskRaceChunk::*m_pResult;
    // When true, the walk runs from the last chunk to the first, and "until" distances are
    // measured downwards.
    bool m_bBackward;
};

enum { MODE_DEFAULT = 0, MODE_UNTIL = 1, MODE_FIXED = 2 };

void Propagate(CVeskArray<CVeskRaceChunk*>& kChunks, int iDefault, const LookWalk& kWalk) {
    const int iCount = kChunks.GetCount();
    auto ChunkAt = [&](int iStep) { return kWalk.m_bBackward ? iCount - 1 - iStep : iStep; };
    int iValue = iDefault;
    int iMode = MODE_DEFAULT;
    // One value and one mode carry along the walk. Each delimiter with a setting restarts them; a
    // chunk without one inherits the carried value.
    for (int iStep = 0; iStep < iCount; ++iStep) {
        const int i = ChunkAt(iStep);
        const CVeskRaceChunkDelimiter* pkD = kChunks[i]->m_pkDelimiter;
        // An explicit count stays fixed until the next delimiter that sets something.
        if (pkD && pkD->*kWalk.m_pCount >= 0) {
            iValue = pkD->*kWalk.m_pCount;
            iMode = MODE_FIXED;
        } else if (pkD && pkD->*kWalk.m_pUntil >= 0) {
            // Forward, chunk 5 with until 8 gives 3. The value counts down to 2 and 1 at chunks 6
            // and 7, and chunk 8 returns to the default. With 20 chunks, chunk 18 with until 2
            // gives -16 + 20 = 4.
            iValue = kWalk.m_bBackward ? i - pkD->*kWalk.m_pUntil : pkD->*kWalk.m_pUntil - i;
            if (iValue < 0) iValue += iCount;
            iMode = MODE_UNTIL;
            // An "until" that names the chunk itself means the default.
            if (iValue == 0) {
                iValue = iDefault;
                iMode = MODE_DEFAULT;
            }
        } else if (pkD && (pkD->*kWalk.m_pCount == CVeskRaceChunkDelimiter::DEFAULT_COUNT ||
                           pkD->*kWalk.m_pUntil == CVeskRaceChunkDelimiter::DEFAULT_COUNT)) {
            iValue = iDefault;
            iMode = MODE_DEFAULT;
        } else if (iMode == MODE_UNTIL && iValue == 0) {
            iValue = iDefault;
            iMode = MODE_DEFAULT;
        }
        kChunks[i]->*kWalk.m_pResult = iValue;
        if (iMode == MODE_UNTIL) --iValue;
    }
    // A walk that ends in default mode has nothing to carry round the ring.
    if (iMode == MODE_DEFAULT) return;
    // The setting carries over the end of the ring up to the next chunk that sets something.
    for (int iStep = 0; iStep < iCount; ++iStep) {
        const int i = ChunkAt(iStep);
        const CVeskRaceChunkDelimiter* pkD = kChunks[i]->m_pkDelimiter;
        if (pkD && (pkD->*kWalk.m_pCount != CVeskRaceChunkDelimiter::NOT_SET ||
                    pkD->*kWalk.m_pUntil != CVeskRaceChunkDelimiter::NOT_SET))
            return;
        // A countdown that reaches its target chunk stops there rather than starting again.
        if (iMode == MODE_UNTIL && iValue == 0) return;
        kChunks[i]->*kWalk.m_pResult = iValue;
        if (iMode == MODE_UNTIL) --iValue;
    }
}

}  // namespace

void CVeskRaceChunkSystem::PropagateLookAhead() {
    Propagate(m_kChunks, m_iDefaultLookAhead,
              LookWalk{&CVeskRaceChunkDelimiter::m_iLookAheadCount, &CVeskRaceChunkDelimiter::m_iLookAheadUntil,
                       &CVeskRaceChunk::m_iLookAheadCount, false});
}

void CVeskRaceChunkSystem::PropagateLookBack() {
    Propagate(m_kChunks, m_iDefaultLookBack,
              LookWalk{&CVeskRaceChunkDelimiter::m_iLookBackCount, &CVeskRaceChunkDelimiter::m_iLookBackUntil,
                       &CVeskRaceChunk::m_iLookBackCount, true});
}

void CVeskRaceChunkSystem::ReloadSettings() {
    // Popping first restores the node-only values before the track INI is read again.
    for (int i = 0; i < m_kChunks.GetCount(); ++i)
        if (m_kChunks[i]->m_pkDelimiter) m_kChunks[i]->m_pkDelimiter->PopSettings();
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    if (m_kIniName.GetLength() > 0) {
        // Unloading forces the file to be read from disk again. Without a stored name the track
        // INI is null, and only node values apply.
        CVeskIniFileSystem::GetDefault()->Unload(m_kIniName);
        CVeskIniFileSystem::OpenRef(spTrackIni, m_kIniName.GetText());
    }
    ReadDelimiterSettings(spTrackIni);
    ComputeLookCounts();
}

// ---- Searches

int CVeskRaceChunkSystem::FindNearestChunkStart(const SgPoint3& kPoint) const {
    // Gives -1 with no chunks; on equal distances the lower index wins.
    int iBest = -1;
    float fBest = FLT_MAX;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        const float fDistance = (kPoint - m_kChunks[i]->m_kStart).SqrLength();
        if (iBest < 0 || fDistance < fBest) {
            iBest = i;
            fBest = fDistance;
        }
    }
    return iBest;
}

bool CVeskRaceChunkSystem::IsValidChunk(int iChunk) const {
    return iChunk >= 0 && iChunk < m_kChunks.GetCount() && m_kChunks[iChunk] != nullptr;
}

int CVeskRaceChunkSystem::FindChunk(const SgPoint3& kPoint, int iHint) const {
    const int iCount = m_kChunks.GetCount();
    // Without a hint or chunks, the nearest start decides.
    if (iHint == -1 || iCount == 0) return FindNearestChunkStart(kPoint);
    // Inside a bridge range the track overlaps itself, so a walk from the hint could settle on the
    // wrong level; the nearest start decides instead.
    for (int i = 0; i < m_kBridges.GetCount(); ++i)
        if (m_kBridges[i]->InRange(iHint)) return FindNearestChunkStart(kPoint);
    // A hint from outside the ring is taken round it like every other chunk number.
    int k = Wrap(iHint % iCount, iCount);
    // A point before the hint chunk's start plane walks backward, otherwise forward. Going forward
    // from hint 4, when the point is past the planes of 4 and 5 but before that of 6, the walk
    // stops at 6 and returns 5.
    const int iStep = m_kChunks[k]->Side(kPoint) < 0.0f ? -1 : 1;
    for (int iTurn = 0; iTurn < iCount; ++iTurn) {
        k = Wrap(k + iStep, iCount);
        const float fSide = m_kChunks[k]->Side(kPoint);
        if (fSide < 0.0f && iStep == 1) return Wrap(k - 1, iCount);
        if (fSide >= 0.0f && iStep == -1) return k;
    }
    // A full turn round the ring without a crossing falls back to the nearest start.
    return FindNearestChunkStart(kPoint);
}

int CVeskRaceChunkSystem::SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag,
                                           SgPoint3* pkSamplePosition, int iHintChunk) const {
    const int iChunk = FindChunk(kPoint, iHintChunk);
    // The defaults are mid grey, flag 0 and a point 20 below the query point. They are returned
    // when no sample is found.
    SgColorA kColor(0.6f, 0.6f, 0.6f, 1.0f);
    SgPoint3 kPosition(kPoint.x, kPoint.y, kPoint.z - 20.0f);
    unsigned char ucFlag = 0;
    float fBest = FLT_MAX;
    const int iCount = m_kChunks.GetCount();
    // The found chunk and its two neighbours are searched. fBest is shared across all three, so
    // the nearest candidate wins whatever its source.
    for (int iOffset = -1; iOffset <= 1 && iChunk >= 0; ++iOffset) {
        const CVeskRaceChunk* pkChunk = m_kChunks[Wrap(iChunk + iOffset, iCount)];
        // A chunk with road nodes never falls back to its colour list, even when no road node
        // matches.
        if (pkChunk->m_kRoadNodes.GetCount() > 0) {
            for (int r = 0; r < pkChunk->m_kRoadNodes.GetCount(); ++r) {
                const CRoadNode* pkRoad = pkChunk->m_kRoadNodes[r].Get();
                if (!pkRoad->GetShape().Contains(kPoint, 20.0f)) continue;
                const SgGeometryData* pkData = pkRoad->GetGeometry() ? pkRoad->GetGeometry()->GetModelData() : nullptr;
                if (!pkData || !pkData->GetColors() || !pkData->GetVertices()) continue;
                int iChosen = -1;
                for (int v = 0; v < pkData->GetVertexCount(); ++v) {
                    const float fDistance = (pkData->GetVertices()[v] - kPoint).SqrLength();
                    if (fDistance < fBest) {
                        fBest = fDistance;
                        iChosen = v;
                    }
                }
                if (iChosen >= 0) {
                    kColor = pkData->GetColors()[iChosen];
                    // Colours from road vertices always carry flag 0.
                    ucFlag = 0;
                    kPosition = pkData->GetVertices()[iChosen];
                }
            }
            continue;
        }
        const CChunkColorList* pkColors = pkChunk->m_spColors.Get();
        if (!pkColors) continue;
        // Chunk lists of version -3 or lower store sample positions relative to the chunk start.
        const bool bRelative = m_iChunkListVersion <= -3;
        const SgPoint3 kQ = bRelative ? kPoint - pkChunk->m_kStart : kPoint;
        const float fReach = static_cast<float>(SAMPLE_REACH);
        if (!(kQ.x >= -fReach && kQ.x <= fReach && kQ.y >= -fReach && kQ.y <= fReach && kQ.z >= -fReach && kQ.z <= fReach))
            continue;
        // The casts truncate towards zero, so 12.7 becomes 12 and -12.7 becomes -12.
        const int iX = static_cast<int16_t>(kQ.x);
        const int iY = static_cast<int16_t>(kQ.y);
        const int iZ = static_cast<int16_t>(kQ.z);
        // Differences reach 62000, so the squared sum is taken in 64 bits.
        const int64_t llLimit = static_cast<int64_t>(SAMPLE_REACH) * SAMPLE_REACH;
        // The search starts at reach squared, so a sample at that squared distance or beyond is
        // never taken.
        int64_t llBest = llLimit;
        int iFound = -1;
        for (int s = 0; s < pkColors->m_kSamples.GetCount(); ++s) {
            const CChunkColorSample& kSample = pkColors->m_kSamples[s];
            const int64_t llDx = kSample.x - iX, llDy = kSample.y - iY, llDz = kSample.z - iZ;
            const int64_t llDistance = llDx * llDx + llDy * llDy + llDz * llDz;
            if (llDistance < llBest) {
                llBest = llDistance;
                iFound = s;
            }
        }
        // A sample replaces the current best, including a road vertex from an earlier chunk, only
        // when it is strictly nearer.
        if (iFound < 0 || !(static_cast<float>(llBest) < fBest)) continue;
        const CChunkColorSample& kSample = pkColors->m_kSamples[iFound];
        // Each byte-sized channel is scaled so that 255 gives 1.0.
        kColor.r = kSample.r * 0.003921569f;
        kColor.g = kSample.g * 0.003921569f;
        kColor.b = kSample.b * 0.003921569f;
        ucFlag = kSample.flag;
        kPosition = SgPoint3(kSample.x, kSample.y, kSample.z);
        if (bRelative) kPosition += pkChunk->m_kStart;
        fBest = static_cast<float>(llBest);
    }
    if (pkColor) *pkColor = kColor;
    if (pucFlag) *pucFlag = ucFlag;
    if (pkSamplePosition) *pkSamplePosition = kPosition;
    // The chunk is returned even when nothing was sampled; each output pointer is optional.
    return iChunk;
}

void CVeskRaceChunkSystem::SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin) {
    m_spShadowSkin = spSkin;
    m_spWholeTrackShadowList = nullptr;
    // The whole-track shadow list is rebuilt from the new skin, or left null when the skin is
    // null.
    if (spSkin.Get()) m_spWholeTrackShadowList = spSkin->SplitOverChunks(*this);
}

// ---- Visibility

namespace {

// x and y normalised in the plane (both 0 when too short), z = 0.
SgPoint3 FlatUnit(const SgPoint3& kVector) {
    // For example, (3,4,9) gives (0.6,0.8,0).
    const float fLength = std::sqrt(kVector.x * kVector.x + kVector.y * kVector.y);
    if (!(fLength > 1e-6f)) return SgPoint3(0.0f, 0.0f, 0.0f);
    return SgPoint3(kVector.x / fLength, kVector.y / fLength, 0.0f);
}

}  // namespace

void CVeskRaceChunkSystem::Cull(SgCamera* pkCamera, CVeskRaceGameObjectVizInfo* pkCameraInfo, float fTime) {
    // Everything is hidden first and then re-shown. A chunk that stays visible is therefore marked
    // changed every frame, and Commit re-applies it and marks its objects visible again.
    for (int i = 0; i < m_kChunks.GetCount(); ++i) m_kChunks[i]->SetHidden(true, -1.0f);
    for (int i = 0; i < m_kLandmarks.GetCount(); ++i)
        if (m_kLandmarks[i].m_spNode) m_kLandmarks[i].m_spNode->SetAppCulled(true);
    if (m_bRaceMode)
        UpdateVisibility(pkCamera, fTime);
    else
        ShowAll(pkCamera, pkCameraInfo);
    for (int i = 0; i < m_kChunks.GetCount(); ++i) m_kChunks[i]->Commit();
    // When batches render separately, the batch root is culled from the scene pass and
    // RenderBatches draws the batches. Otherwise all batch geometry is culled, and geometry of
    // shown chunks is restored unless batches are hidden.
    if (m_kBatchSettings.m_bUseBatching) {
        if (m_kBatchSettings.m_bRenderBatchesSeparately) {
            if (m_spBatchRoot) m_spBatchRoot->SetAppCulled(true);
        } else {
            HideBatchGeometry();
            if (!m_kBatchSettings.m_bHideBatches) ShowVisibleBatchGeometry();
        }
    }
    // Cones are reattached only after visibility is settled, so they reach only the managers of
    // shown chunks.
    UpdateEffectCones();
}

void CVeskRaceChunkSystem::UpdateVisibility(SgCamera* pkCamera, float fTime) {
    const int iCount = m_kChunks.GetCount();
    // Race mode ignores hints and takes the nearest chunk start.
    const int iCamera = FindChunk(pkCamera->GetWorldTranslate(), -1);
    m_iCameraChunk = iCamera;
    m_kCameraDirection = pkCamera->GetWorldDirection();
    if (iCamera < 0) return;

    SgPoint3 kTrack(0.0f, 0.0f, 0.0f);
    // The track direction averages up to TRACK_DIRECTION_CHUNKS chunk directions, starting at the
    // camera chunk and going forward.
    const int iAveraged = iCount < TRACK_DIRECTION_CHUNKS ? iCount : TRACK_DIRECTION_CHUNKS;
    for (int k = 0; k < iAveraged; ++k) kTrack += m_kChunks[Wrap(iCamera + k, iCount)]->m_kDirection;
    kTrack.Unitize();
    m_kTrackDirection = kTrack;
    const SgPoint3 kTrackFlat = FlatUnit(kTrack);
    const SgPoint3 kCameraFlat = FlatUnit(m_kCameraDirection);
    float fCos = kTrackFlat.Dot(kCameraFlat);
    // The clamp keeps rounding from pushing the cosine past plus or minus 1.
    fCos = fCos > 1.0f ? 1.0f : (fCos < -1.0f ? -1.0f : fCos);
    m_fFacing = fCos;

    const CVeskRaceChunk* pkCameraChunk = m_kChunks[iCamera];
    int iAhead = pkCameraChunk->m_iLookAheadCount;
    int iBack = pkCameraChunk->m_iLookBackCount;
    const float fMinimum = static_cast<float>(m_iMinimumCount);
    // Facing along the track shrinks look-back towards the minimum: back 10, minimum 2 and cosine
    // 0.5 give 6. Facing backwards shrinks look-ahead the same way: ahead 10, minimum 2 and cosine
    // -0.5 give 6. Results are truncated to ints.
    if (fCos > 0.0f) iBack = static_cast<int>((1.0f - fCos) * static_cast<float>(iBack) + fCos * fMinimum);
    if (fCos < 0.0f)
        iAhead = static_cast<int>((1.0f - (fCos + 1.0f)) * fMinimum + (fCos + 1.0f) * static_cast<float>(iAhead));
    // The window may run past either end of the ring. With the camera in chunk 1 and back 3, it
    // starts at -2, which Wrap maps to chunk n-2.
    m_iFirstShown = iCamera - iBack;
    m_iLastShown = iCamera + iAhead;

    // At reduced detail, a chunk in the window stays hidden when the sphere round its start lies
    // outside the camera planes.
    const bool bReducedDetail = pkCamera->GetLODAdjust() < REDUCED_DETAIL_BELOW;
    for (int i = m_iFirstShown; i <= m_iLastShown; ++i) {
        CVeskRaceChunk* pkChunk = m_kChunks[Wrap(i, iCount)];
        if (bReducedDetail)
            pkChunk->SetHidden(IsSphereOutsideCameraPlanes(pkCamera, SgBound(pkChunk->m_kStart, CHUNK_SPHERE_RADIUS)), fTime);
        else
            pkChunk->SetHidden(false, fTime);
    }
    for (int i = 0; i < m_kLandmarks.GetCount(); ++i) {
        if (m_kLandmarks[i].m_spNode && m_kLandmarks[i].InRange(iCamera)) m_kLandmarks[i].m_spNode->SetAppCulled(false);
    }
    for (int b = 0; b < m_kBridges.GetCount(); ++b) {
        const CVeskChunkBridge* pkBridge = m_kBridges[b].Get();
        // When the camera is in any range of a bridge, every range of that bridge is shown, and
        // chunks outside the look window may appear.
        if (!pkBridge->InRange(iCamera)) continue;
        for (int r = 0; r < pkBridge->m_kRanges.GetCount(); ++r) {
            // Numbers outside the track name no chunk and are passed over.
            for (int k = pkBridge->m_kRanges[r].m_iFrom; k <= pkBridge->m_kRanges[r].m_iTo && k < iCount; ++k)
                if (k >= 0) m_kChunks[k]->SetHidden(false, fTime);
        }
    }
}

void CVeskRaceChunkSystem::ShowAll(SgCamera* pkCamera, CVeskRaceGameObjectVizInfo* pkCameraInfo) {
    // The viewer info's chunk serves as the hint and gets the result back, so the next call starts
    // its walk there.
    const int iChunk = FindChunk(pkCamera->GetWorldTranslate(), pkCameraInfo ? pkCameraInfo->m_iChunk : -1);
    m_iCameraChunk = iChunk;
    if (pkCameraInfo) pkCameraInfo->m_iChunk = iChunk;
    m_kCameraDirection = pkCamera->GetWorldDirection();
    m_kTrackDirection = SgPoint3(0.0f, 0.0f, 0.0f);
    m_fFacing = 0.0f;
    m_iFirstShown = 0;
    m_iLastShown = m_kChunks.GetCount() - 1;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) m_kChunks[i]->SetHidden(false, -1.0f);
    for (int i = 0; i < m_kLandmarks.GetCount(); ++i)
        if (m_kLandmarks[i].m_spNode) m_kLandmarks[i].m_spNode->SetAppCulled(false);
}

void CVeskRaceChunkSystem::UpdateEffectCones() {
    for (int c = 0; c < m_kCones.GetCount(); ++c) {
        CVeskChunkEffectCone* pkCone = m_kCones[c].Get();
        pkCone->DetachFromBatches();
        for (int i = 0; i < m_kChunks.GetCount(); ++i) {
            const CVeskRaceChunk* pkChunk = m_kChunks[i];
            // Chunks that share a manager offer it several times; AttachToBatches ignores the
            // repeats.
            if (!pkChunk->m_bHidden && pkChunk->m_spBatchMgr.Get()) pkCone->AttachToBatches(pkChunk->m_spBatchMgr.Get());
        }
    }
}

void CVeskRaceChunkSystem::DetachChunkRoots() {
    SgNode* pkLastParent = nullptr;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        SgNode* pkRoot = m_kChunks[i]->m_spRoot;
        if (SgNode* pkParent = pkRoot->GetParent()) {
            pkLastParent = pkParent;
            pkParent->DetachChild(pkRoot);
        }
    }
    if (!pkLastParent) return;
    // Only the last parent met and the scene root are compacted.
    pkLastParent->CompactChildren();
    if (pkLastParent != m_spSceneRoot && m_spSceneRoot) m_spSceneRoot->CompactChildren();
}

void CVeskRaceChunkSystem::AddObjectToChunk(CVeskGameObject* pkObject, int iChunk) {
    if (!IsValidChunk(iChunk)) return;
    m_kChunks[iChunk]->m_kObjects.Add(CVeskObjectRef(pkObject));
    // Marking the chunk changed makes the next Commit apply its hidden state to the new object.
    m_kChunks[iChunk]->m_bChanged = true;
}

bool CVeskRaceChunkSystem::RemoveObjectFromChunk(const CVeskGameObject* pkObject, int iChunk) {
    // Only the first entry for the object is removed, and the chunk is not marked changed.
    if (!IsValidChunk(iChunk)) return false;
    CVeskArray<CVeskObjectRef>& kObjects = m_kChunks[iChunk]->m_kObjects;
    for (int i = 0; i < kObjects.GetCount(); ++i) {
        if (kObjects[i].Get() == pkObject) {
            kObjects.RemoveAt(i);
            return true;
        }
    }
    return false;
}

CVeskChunkEffectCone* CVeskRaceChunkSystem::AddEffectCone(CVeskRC* pkOwner) {
    CVeskChunkEffectCone* pkCone = new CVeskChunkEffectCone(pkOwner);
    // The system keeps one reference; the caller gets a raw pointer.
    m_kCones.Add(CVeskRCPtr<CVeskChunkEffectCone>(pkCone));
    return pkCone;
}

bool CVeskRaceChunkSystem::RemoveEffectCone(const CVeskGameLevelVizMgr::CEffectCone* pkCone) {
    for (int i = 0; i < m_kCones.GetCount(); ++i) {
        if (m_kCones[i].Get() == pkCone) {
            m_kCones.RemoveAt(i);
            return true;
        }
    }
    return false;
}

// ---- Batching

bool CVeskRaceChunkSystem::ReadBatchSettings() {
    // The batch root is searched by name through the whole scene, but it is detached only when it
    // is a direct child of the scene root. The return value tells whether it was found.
    SgNode* pkRoot = m_spSceneRoot ? FindNodeByName(m_spSceneRoot, BATCH_ROOT_NAME) : nullptr;
    m_spBatchRoot = pkRoot;
    if (!pkRoot) return false;
    if (pkRoot->GetParent() == m_spSceneRoot) m_spSceneRoot->DetachChild(pkRoot);
    CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFakeFile("batchRoot", GetNodeStringData(pkRoot));
    m_kBatchSettings.Read(spText.Get());
    return true;
}

void CVeskRaceChunkSystem::SetUpSunSpecular() {
    CVeskRCPtr<CVeskIniFile> spIni;
    if (m_kIniName.GetLength() > 0) CVeskIniFileSystem::OpenRef(spIni, m_kIniName.GetText());
    CVeskIniSection* pkSun = spIni.Get() ? spIni->GetOrAddSection("Sun") : nullptr;
    float fMinimum = pkSun ? pkSun->GetFloatOrAdd("MinVertexColorIntensity", 0.5f) : 0.5f;
    // Clamped to 0 to 1: 1.3 gives 1, -0.2 gives 0, and NaN gives 0 because the comparison with 0
    // fails.
    fMinimum = fMinimum > 1.0f ? 1.0f : (fMinimum >= 0.0f ? fMinimum : 0.0f);
    CVeskGameObjectsState::Get().m_fMinVertexColorIntensity = fMinimum;
    const VeskString kMapPath = pkSun ? pkSun->GetStringOrAdd("SpecularMapPath", "data/bitmaps/TarSpec.vrf")
                                      : VeskString("data/bitmaps/TarSpec.vrf");
    const SgPoint3 kDirection = ParsePoint3(pkSun ? pkSun->GetStringOrAdd("direction", "1,0,0").GetText() : "1,0,0");
    if (!m_pkTextureCache) m_pkTextureCache = std::make_unique<CVeskSgTextureCache>();
    SgSourceTexture* pkMap = m_pkTextureCache->GetTexture(kMapPath.GetText());

    SgPoint3 kUp(0.0f, 0.0f, 1.0f);
    // The up axis changes only when the sun points exactly up, where the cross product below would
    // vanish. For (0,0,1) the axis chosen is (0,1,0), giving up = (-1,0,0).
    if (kDirection == kUp) {
        const float fX = std::fabs(kDirection.x), fY = std::fabs(kDirection.y), fZ = std::fabs(kDirection.z);
        SgPoint3 kAxis;
        if (fX < fY)
            kAxis = fZ < fX ? SgPoint3(0.0f, 0.0f, 1.0f) : SgPoint3(1.0f, 0.0f, 0.0f);
        else
            kAxis = fZ < fY ? SgPoint3(0.0f, 0.0f, 1.0f) : SgPoint3(0.0f, 1.0f, 0.0f);
        kUp = kDirection.Cross(kAxis);
        kUp.Unitize();
    }
    SgPoint3 kD = kDirection;
    if (!(kD.Length() > 1e-6f)) kD = SgPoint3(0.0f, 0.0f, 0.0f);
    else kD.Unitize();
    SgPoint3 kR = kD.Cross(kUp);
    if (!(kR.Length() > 1e-6f)) kR = SgPoint3(0.0f, 0.0f, 0.0f);
    else kR.Unitize();
    // The columns are right, the negated sun direction and up. UpdateSunSpecular later reads
    // column 0 as the sun's right.
    m_kSunMatrix.SetCols(kR, -kD, kUp);

    m_spSunEffect = new SgTextureEffect;
    m_spSunEffect->SetTextureCoordGen(SgTextureEffect::SPHERE_MAP);
    m_spSunEffect->SetTextureType(SgTextureEffect::ENVIRONMENT_MAP);
    m_spSunEffect->SetTextureClamp(SgTexturingProperty::CLAMP_S_CLAMP_T);
    m_spSunEffect->SetIntensity(1.0f);
    m_spSunEffect->SetTextureFilter(SgTexturingProperty::FILTER_BILERP);
    m_spSunEffect->SetEffectTexture(pkMap);
    m_spSunEffect->SetModelProjectionMatrix(m_kSunMatrix);
    m_spSunEffect->SetEnvironmentMode(1);
    m_spSunEffect->Update(SgAVObject::NO_CONTROLLER_TIME);
}

void CVeskRaceChunkSystem::UpdateSunSpecular(const SgCamera* pkCamera) {
    if (!m_spSunEffect || !pkCamera) return;
    SgPoint3 kView;
    // Column 0 of the camera rotation is the heading. A heading that is nearly vertical falls back
    // to +x.
    pkCamera->GetWorldRotate().GetCol(0, kView);
    float fX = kView.x, fY = kView.y;
    if (std::fabs(fX) <= 0.0001f && std::fabs(fY) <= 0.0001f) {
        fX = 1.0f;
        fY = 0.0f;
    }
    const SgPoint3 kHeading = FlatUnit(SgPoint3(fX, fY, 0.0f));
    SgPoint3 kR;
    m_kSunMatrix.GetCol(0, kR);
    // fL runs from 0 to 2 as the heading turns from opposite the sun's right to along it. The turn
    // is then 0, a quarter, or a half turn (heading perpendicular to it or along it).
    float fL = 1.0f + kHeading.x * kR.x + kHeading.y * kR.y;
    fL = fL > 2.0f ? 2.0f : (fL >= 0.0f ? fL : 0.0f);
    const float fAngle = -fL * 3.14159265f / 2.0f;
    const float fC = std::cos(fAngle), fS = std::sin(fAngle);
    const SgMatrix3 kTurn(fC, fS, 0.0f, -fS, fC, 0.0f, 0.0f, 0.0f, 1.0f);
    m_spSunEffect->SetModelProjectionMatrix(m_kSunMatrix * kTurn);
    m_spSunEffect->Update(SgAVObject::NO_CONTROLLER_TIME);
}

void CVeskRaceChunkSystem::CreateBatchManagers() {
    // The sun effect must exist before the managers are created, because each manager receives it.
    SetUpSunSpecular();
    const int iCombine = m_kBatchSettings.m_iCombineChunks;
    CVeskRCPtr<CBatchMgr> spCurrent;
    int iNextIndex = 0;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        // Every group of m_iCombineChunks consecutive chunks shares one manager. With 3, chunks 0
        // to 2 use manager 0 and chunks 3 to 5 use manager 1.
        if (i == 0 || i % iCombine == 0) spCurrent = new CBatchMgr(iNextIndex++, m_spBatchRoot, m_spSunEffect);
        m_kChunks[i]->m_spBatchMgr = spCurrent;
    }
}

bool CVeskRaceChunkSystem::IsBatchPassEnabled() const {
    return m_kBatchSettings.m_bUseBatching && m_kBatchSettings.m_bRenderBatchesSeparately && !m_kBatchSettings.m_bHideBatches;
}

void CVeskRaceChunkSystem::HideBatchGeometry() {
    for (int i = 0; i < m_kChunks.GetCount(); ++i)
        if (const CBatchMgr* pkManager = m_kChunks[i]->m_spBatchMgr.Get()) pkManager->SetGeometryCulled(true);
}

void CVeskRaceChunkSystem::ShowVisibleBatchGeometry() {
    if (m_spBatchRoot) m_spBatchRoot->SetAppCulled(false);
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        const CBatchMgr* pkManager = m_kChunks[i]->m_spBatchMgr.Get();
        if (pkManager && !m_kChunks[i]->m_bHidden) pkManager->SetGeometryCulled(false);
    }
}

void CVeskRaceChunkSystem::CollectVisibleManagers(CVeskArray<CBatchMgr*>& kManagers) const {
    const CBatchMgr* pkPrevious = nullptr;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        const CVeskRaceChunk* pkChunk = m_kChunks[i];
        if (pkChunk->m_bHidden) continue;
        CBatchMgr* pkManager = pkChunk->m_spBatchMgr.Get();
        // Managers cover consecutive chunks, as CreateBatchManagers assigns them, so comparing
        // with the last listed manager lists each one once even across hidden chunks.
        if (pkManager && pkManager != pkPrevious) kManagers.Add(pkManager);
        pkPrevious = pkManager;
    }
}

void CVeskRaceChunkSystem::RenderBatches(SgCamera* pkCamera) {
    // The frame counter stamps each batch with the pass it was drawn in, and the statistics start
    // at zero each pass.
    ++m_iBatchFrame;
    CBatchStatistics kStatistics;
    m_kBatchStatistics = kStatistics;
    UpdateSunSpecular(pkCamera);
    const SgPointer<SgRenderer> spRenderer = pkCamera ? pkCamera->GetRenderer() : nullptr;
    if (!spRenderer) return;
    spRenderer->BeginFrame();
    spRenderer->SetCameraData(pkCamera->GetWorldTranslate(), pkCamera->GetWorldDirection(), pkCamera->GetWorldUpVector(),
                              pkCamera->GetWorldRightVector(), pkCamera->GetFrustum(), pkCamera->GetViewport());
    // Drawn at once, not sorted: the accumulator sits the pass out.
    const SgPointer<SgAccumulator> spAccumulator = spRenderer->GetAccumulator();
    spRenderer->SetAccumulator(nullptr);
    if (m_kBatchSettings.m_bRenderSmart)
        RenderSmart(pkCamera, spRenderer);
    else
        RenderSimple(pkCamera, spRenderer);
    spRenderer->SetAccumulator(spAccumulator);
    spRenderer->EndFrame();
}

void CVeskRaceChunkSystem::RenderSimple(SgCamera* pkCamera, SgRenderer* pkRenderer) {
    CVeskArray<CBatchMgr*> kManagers;
    CollectVisibleManagers(kManagers);
    for (int m = 0; m < kManagers.GetCount(); ++m) {
        for (int b = 0; b < kManagers[m]->GetBatchCount(); ++b) {
            bool bStateSet = false;
            kManagers[m]->GetBatch(b)->Render(pkCamera, pkRenderer, bStateSet, m_iBatchFrame, m_kBatchStatistics);
            // Each batch that set render state is flushed on its own.
            if (bStateSet) pkRenderer->FlushBatch();
        }
    }
}

void CVeskRaceChunkSystem::RenderSmart(SgCamera* pkCamera, SgRenderer* pkRenderer) {
    CVeskArray<CBatchMgr*> kManagers;
    CollectVisibleManagers(kManagers);
    // One chain per base texture, in the managers' key order.
    struct Chain {
        uintptr_t m_uiKey;
        CBatch* m_pkHead;
        CBatch* m_pkTail;
    };
    std::vector<Chain> kChains;
    for (int m = 0; m < kManagers.GetCount(); ++m) {
        for (int b = 0; b < kManagers[m]->GetBatchCount(); ++b) {
            CBatch* pkBatch = kManagers[m]->GetBatch(b);
            // Chains are ordered by the key's pointer value, with a linear search for the
            // insertion point, and batches with the same key are drawn back to back.
            const uintptr_t uiKey = reinterpret_cast<uintptr_t>(pkBatch->GetKey());
            auto it = kChains.begin();
            while (it != kChains.end() && it->m_uiKey < uiKey) ++it;
            // The link is cleared before the batch is appended, so a link left from another pass
            // cannot extend the chain.
            pkBatch->m_pkNextInChain = nullptr;
            if (it != kChains.end() && it->m_uiKey == uiKey) {
                it->m_pkTail->m_pkNextInChain = pkBatch;
                it->m_pkTail = pkBatch;
            } else {
                kChains.insert(it, Chain{uiKey, pkBatch, pkBatch});
            }
        }
    }
    for (const Chain& kChain : kChains) {
        bool bStateSet = false;
        for (CBatch* pkBatch = kChain.m_pkHead; pkBatch;) {
            CBatch* pkNext = pkBatch->m_pkNextInChain;
            pkBatch->m_iSmartFrame = m_iBatchFrame;
            pkBatch->Render(pkCamera, pkRenderer, bStateSet, m_iBatchFrame, m_kBatchStatistics);
            pkBatch->m_pkNextInChain = nullptr;
            pkBatch = pkNext;
        }
        // Batches of one key share the state the first one set, and the chain is flushed once.
        if (bStateSet) pkRenderer->FlushBatch();
    }
}
