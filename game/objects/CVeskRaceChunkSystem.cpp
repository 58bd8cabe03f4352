/*
 * Builds and queries the ring of track chunks. Build finds the numbered chunk roots and the chunk
 * definition list in the scene and makes one chunk per definition. It then derives each chunk's
 * horizontal direction and walks the scene once, turning delimiter-typed nodes into chunk
 * delimiters and landmark nodes into landmarks. After that it applies the track INI, computes look
 * counts and adds waypoints and bridges. Delimiters need the chunk starts, and look counts need
 * the delimiters, so the steps must run in this order. FindChunk and SampleTrackColor work on the
 * built chunks, and ReloadSettings repeats only the settings and count steps.
 */
#include "game/objects/CVeskRaceChunkSystem.h"

#include <cfloat>
#include <cstdint>

#include "Libraries/SgSDK/core/SgColorA.h"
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
#include "game/objects/CVeskGameObjectWaypoint.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/objects/CVeskRaceChunkDelimiterType.h"
#include "game/objects/CVeskWaypointSystem.h"
#include "game/objects/SgVeskChunkListStreamable.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

// Wraps negative values too: 10 n is added before the remainder is taken.
int Wrap(int iValue, int iCount) { return (iValue + 10 * iCount) % iCount; }

// Counts outside 1..100 fall back to the default: 0 or 150 give iDefault, while 1 and 100 stand.
int ClampCount(int iValue, int iDefault) { return (iValue < 1 || iValue > 100) ? iDefault : iValue; }

// Does nothing for a null object or for one that already has no parent.
void DetachFromItsParent(SgAVObject* pkObject) {
    if (pkObject && pkObject->GetParent()) pkObject->GetParent()->DetachChild(pkObject);
}

// Read once per run; nothing depends on the value.
void ReadIgnoreUnknownChunks() {
    CVeskGameObjectsState& kState = CVeskGameObjectsState::Get();
    if (kState.m_bIgnoreUnknownChunksRead) return;
    kState.m_bIgnoreUnknownChunksRead = true;
    // Without an application INI the flag keeps its value but is still marked read, so the lookup
    // is never tried again; a missing key is written as true.
    if (CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni())
        kState.m_bIgnoreUnknownChunks = pkIni->GetOrAddSection("ChunkSystem")->GetBoolOrAdd("IgoreUnknownChunks", true);
}

// The walk of chunk creation: the chunk list and the table of chunk roots.
struct ChunkRootSearch {
    SgVeskChunkListStreamable* m_pkList = nullptr;
    // Slot n holds the node whose name parses to root number n; slots not yet found stay null.
    CVeskArray<SgNode*> m_kRoots;
    // Counts the null slots in m_kRoots; anything above zero at the end means the root numbers
    // have a gap.
    int m_iMissing = 0;
    bool m_bTooLarge = false;

    void Visit(SgAVObject* pkObject) {
        if (SgDynamicCast<SgVeskChunkListStreamable>(pkObject)) {
            // Each chunk list object met resets m_pkList to the object named ChunkDefList under
            // its parent, or under itself when it has no parent.
            SgAVObject* pkSearchRoot = pkObject->GetParent() ? static_cast<SgAVObject*>(pkObject->GetParent()) : pkObject;
            m_pkList = SgDynamicCast<SgVeskChunkListStreamable>(pkSearchRoot->GetObjectByName("ChunkDefList"));
        }
        SgNode* pkNode = SgDynamicCast<SgNode>(pkObject);
        if (!pkNode) return;
        // A negative result means the name is not a chunk root name.
        const int iNumber = CVeskRaceChunk::ParseRootName(pkNode->GetName());
        if (iNumber > CVeskRaceChunkSystem::MAX_CHUNK_ROOT) {
            m_bTooLarge = true;
        } else if (iNumber >= 0) {
            // Growing an empty table to number 3 adds slots 0 to 3 and counts four missing;
            // filling slot 3 then brings the count back to three.
            while (m_kRoots.GetCount() <= iNumber) {
                m_kRoots.Add(nullptr);
                ++m_iMissing;
            }
            // A second node with the same number replaces the first without changing the missing
            // count.
            if (!m_kRoots[iNumber]) --m_iMissing;
            m_kRoots[iNumber] = pkNode;
        }
        // Every node is searched, chunk roots included, so roots nested inside other roots are
        // found too.
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) Visit(pkNode->GetAt(i));
    }
};

}  // namespace

CVeskRaceChunkSystem::CVeskRaceChunkSystem(bool bRaceMode) : m_bRaceMode(bRaceMode) {}

CVeskRaceChunkSystem::~CVeskRaceChunkSystem() {
    // Chunks are held as raw pointers created by CreateChunks, so they are deleted here.
    for (int i = 0; i < m_kChunks.GetCount(); ++i) delete m_kChunks[i];
    m_kChunks.Clear(true);
}

// Unlike ReadChunkSystemSettings, no 1..100 range is applied to these values.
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
    // Saving writes back the keys that the GetOrAdd calls added.
    pkIni->Save();
}

// ---- Building

void CVeskRaceChunkSystem::Build(SgPointer<SgNode> spSceneRoot, CVeskRCPtr<CVeskIniFile> spTrackIni,
                                 const CVeskGameFrameInfo* pkInfo) {
    m_spSceneRoot = spSceneRoot;
    // Kept so ReloadSettings can unload and reopen the same INI; it stays empty without one.
    m_kIniName = spTrackIni.Get() ? spTrackIni->GetPath() : VeskString();
    CVeskGameLevel* pkLevel = pkInfo ? pkInfo->m_pkLevel : nullptr;
    ReadBatchSettings();
    // Without a scene root nothing else is built and the system has no chunks.
    if (!m_spSceneRoot) return;
    CreateChunks();
    ComputeDirections();
    CreateBatchManagers();
    // Needs the chunk starts from CreateChunks, because each delimiter node goes to its nearest
    // chunk start.
    StaticPass(m_spSceneRoot, pkLevel);
    // A chunk root that is not in the scene graph is attached under the scene root, so every
    // chunk's subtree receives the updates below.
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        SgNode* pkRoot = m_kChunks[i] ? m_kChunks[i]->m_spRoot.Get() : nullptr;
        if (pkRoot && !pkRoot->GetParent() && pkRoot != m_spSceneRoot) m_spSceneRoot->AttachChild(pkRoot);
    }
    // Brings transforms, properties and effects up to date after the detaching and attaching
    // above.
    m_spSceneRoot->Update(0.0f, true);
    m_spSceneRoot->UpdateProperties();
    m_spSceneRoot->UpdateEffects();
    // Runs after StaticPass so that each delimiter's node values are saved before the track INI
    // overrides them.
    ReadDelimiterSettings(spTrackIni);
    ComputeLookCounts();
    if (CVeskWaypointSystem* pkWaypoints = pkLevel ? pkLevel->GetWaypointSystem() : nullptr) {
        pkWaypoints->BuildFromScene(pkInfo, spTrackIni, m_spSceneRoot, true);
        for (int i = 0; i < pkWaypoints->GetWaypointCount(); ++i) {
            CVeskGameObjectWaypoint* pkWaypoint = pkWaypoints->GetWaypoint(i);
            // Waypoints with index -1, or with a chunk number outside the table, go into no
            // chunk's list.
            if (pkWaypoint->m_iIndex != -1 && IsValidChunk(pkWaypoint->m_iChunk))
                m_kChunks[pkWaypoint->m_iChunk]->m_kWaypoints.Add(pkWaypoint);
        }
    }
    // The scene root itself may define one bridge; its children are searched through
    // CollectChunkBridges.
    if (CVeskChunkBridge* pkBridge = CVeskChunkBridge::CreateFromNode(m_spSceneRoot)) m_kBridges.Add(CVeskRCPtr<CVeskChunkBridge>(pkBridge));
    for (unsigned int i = 0; i < m_spSceneRoot->GetArrayCount(); ++i) {
        if (SgNode* pkChild = SgDynamicCast<SgNode>(m_spSceneRoot->GetAt(i))) CollectChunkBridges(pkChild, m_kBridges);
    }
}

void CVeskRaceChunkSystem::CreateChunks() {
    ChunkRootSearch kSearch;
    kSearch.Visit(m_spSceneRoot);
    SgVeskChunkListStreamable* pkList = kSearch.m_pkList;
    // Any gap in the root numbers, a number above MAX_CHUNK_ROOT, no list, or a definition count
    // that differs from the root table size leaves the system without chunks. For example, roots
    // 0, 1 and 3 leave slot 2 missing.
    if (!pkList || kSearch.m_bTooLarge || kSearch.m_iMissing > 0 ||
        pkList->GetDefinitions().GetCount() != kSearch.m_kRoots.GetCount())
        return;
    // Held: detaching the list below may drop its last reference.
    const SgPointer<SgVeskChunkListStreamable> spList = pkList;
    m_iChunkListVersion = pkList->GetVersion();
    CVeskArray<CVeskChunkDef>& kDefinitions = pkList->GetDefinitions();
    // Chunk i takes definition i's start and colours and the root numbered i.
    for (int i = 0; i < kDefinitions.GetCount(); ++i) {
        CVeskRaceChunk* pkChunk = new CVeskRaceChunk(i, kDefinitions[i].m_kStart, kSearch.m_kRoots[i]);
        pkChunk->m_spColors = kDefinitions[i].m_spColors;
        m_kChunks.Add(pkChunk);
    }
    // Once its definitions are copied into the chunks, the list leaves the scene.
    DetachFromItsParent(pkList);
}

void CVeskRaceChunkSystem::ComputeDirections() {
    const int iCount = m_kChunks.GetCount();
    for (int i = 0; i < iCount; ++i) {
        const SgPoint3& kPrevious = m_kChunks[Wrap(i - 1, iCount)]->m_kStart;
        const SgPoint3& kNext = m_kChunks[Wrap(i + 1, iCount)]->m_kStart;
        const SgPoint3& kStart = m_kChunks[i]->m_kStart;
        // The two differences add up to next minus previous. With starts (0,0,5) before and
        // (20,10,0) after, this gives (20,10,-5), which is flattened to (20,10,0) and unitized to
        // about (0.894,0.447,0). Wrap makes chunk 0 look back to the last chunk.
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
    // A node's type comes from its game object first, then from the Type value of its INI text,
    // looked up in the level.
    if (CVeskGameObject* pkObject = CVeskGameObject::FromNode(pkNode)) pkType = pkObject->GetType();
    if (!pkType && pkLevel) {
        const VeskString kTypeName = GetNodeIniValue(pkNode, "General", "Type", "");
        if (kTypeName.GetLength() > 0) pkType = pkLevel->FindObjectType(kTypeName);
    }
    // A typed node is never descended into, whether or not it is a delimiter.
    if (pkType) {
        if (StrCmpFlag(pkType->GetName().GetText(), CVeskRaceChunkDelimiterType::TYPE_NAME, 0) == 0)
            CreateDelimiterFromNode(pkNode);
        return;
    }
    // Landmark nodes are kept whole; their children are not visited.
    if (GetNodeIniValue(pkNode, "General", "IsLandmark", "0").ToBool()) {
        AddLandmark(pkNode);
        return;
    }
    // A geometry group that is not a chunk root, or a geometry directly under a node, makes the
    // ignore-unknown-chunks setting get read.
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
    // The node's string data is parsed as an INI text named after the node, so its sections can be
    // searched like a file's.
    CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFakeFile(GetObjectNameForMessage(pkNode), GetNodeStringData(pkNode));
    // With sections 0, 1 and 5 present, numbers 2 to 4 raise the gap to 3, number 5 resets it, and
    // 6 to 15 end the loop at ten. A run of up to nine missing numbers is therefore crossed.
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
    // Held because the node leaves its parent at the end, which may drop its last reference.
    const SgPointer<SgAVObject> spNode = pkNode;
    // A delimiter node goes to the chunk whose start is nearest, not to the chunk that contains
    // it.
    const int iChunk = FindNearestChunkStart(pkNode->GetWorldTranslate());
    if (iChunk >= 0) {
        CVeskRaceChunkDelimiter* pkDelimiter = new CVeskRaceChunkDelimiter;
        CVeskRCPtr<CVeskIniFile> spText = new CVeskIniFakeFile(GetObjectNameForMessage(pkNode), GetNodeStringData(pkNode));
        pkDelimiter->ReadSection(spText->FindSection("ChunkDelimiter"));
        // A second delimiter for the same chunk replaces the first.
        delete m_kChunks[iChunk]->m_pkDelimiter;
        m_kChunks[iChunk]->m_pkDelimiter = pkDelimiter;
    }
    // Detached even when there are no chunks to take it.
    DetachFromItsParent(pkNode);
}

void CVeskRaceChunkSystem::ReadDelimiterSettings(CVeskRCPtr<CVeskIniFile> spTrackIni) {
    // PushSettings saves the values read from the node, so that ReloadSettings can return to them
    // with PopSettings before the INI is applied again.
    for (int i = 0; i < m_kChunks.GetCount(); ++i)
        if (m_kChunks[i]->m_pkDelimiter) m_kChunks[i]->m_pkDelimiter->PushSettings();
    // Without a track INI only the node values hold.
    if (!spTrackIni.Get()) return;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        const VeskString kName = VeskString::Format("ChunkDelimiter%d", i);
        const CVeskIniSection* pkSection = spTrackIni->FindSection(kName.GetText());
        if (!pkSection) continue;
        CVeskRaceChunk* pkChunk = m_kChunks[i];
        // A section for a chunk that has no delimiter node creates a delimiter.
        if (!pkChunk->m_pkDelimiter) pkChunk->m_pkDelimiter = new CVeskRaceChunkDelimiter;
        pkChunk->m_pkDelimiter->ReadSection(pkSection);
    }
}

void CVeskRaceChunkSystem::ComputeLookCounts() {
    const int iCount = m_kChunks.GetCount();
    float fCeiling = 0.0f;
    // Camera ceilings carry forward from the last delimiter in chunk order and do not wrap. With
    // delimiters at chunk 2 (ceiling 30) and chunk 5 (ceiling 10) among eight chunks, chunks 0 and
    // 1 get 0, chunks 2 to 4 get 30 and chunks 5 to 7 get 10.
    for (int i = 0; i < iCount; ++i) {
        CVeskRaceChunk* pkChunk = m_kChunks[i];
        if (pkChunk->m_pkDelimiter) fCeiling = pkChunk->m_pkDelimiter->m_fCameraCeiling;
        pkChunk->m_fCameraCeiling = fCeiling;
        pkChunk->m_iLookAheadCount = m_iDefaultLookAhead;
        pkChunk->m_iLookBackCount = m_iDefaultLookBack;
    }
    PropagateLookAhead();
    PropagateLookBack();
    // No chunk looks further than the ring holds: a count of 50 on a 12-chunk track becomes 12.
    for (int i = 0; i < iCount; ++i) {
        CVeskRaceChunk* pkChunk = m_kChunks[i];
        if (pkChunk->m_iLookAheadCount > iCount) pkChunk->m_iLookAheadCount = iCount;
        if (pkChunk->m_iLookBackCount > iCount) pkChunk->m_iLookBackCount = iCount;
    }
}

namespace {

// One direction of the propagation: the chunks in walking order, the delimiter's count and
// "until" for that direction, and the distance to a target chunk.
struct LookWalk {
    // Member pointers pick which delimiter fields to read and which chunk field to write, so one
    // Propagate serves both directions.
    int32_t CVeskRaceChunkDelimiter::*m_pCount;
    int32_t CVeskRaceChunkDelimiter::*m_pUntil;
    int32_t CVeskRaceChunk::*m_pResult;
    // Backward walks the chunks from n-1 down to 0 and measures until distances toward lower
    // numbers.
    bool m_bBackward;
};

// DEFAULT uses the default count, FIXED repeats a delimiter's count, and UNTIL counts down by one
// per chunk toward the until chunk.
enum { MODE_DEFAULT = 0, MODE_UNTIL = 1, MODE_FIXED = 2 };

// A fixed count holds until the next delimiter that sets something. An until target gives the
// distance in chunks, wrapped round the ring. Walking forward over ten chunks with chunk 3 set
// until 6, chunks 3, 4 and 5 get 3, 2 and 1, and chunk 6 falls back to the default.
void Propagate(CVeskArray<CVeskRaceChunk*>& kChunks, int iDefault, const LookWalk& kWalk) {
    const int iCount = kChunks.GetCount();
    auto ChunkAt = [&](int iStep) { return kWalk.m_bBackward ? iCount - 1 - iStep : iStep; };
    int iValue = iDefault;
    int iMode = MODE_DEFAULT;
    for (int iStep = 0; iStep < iCount; ++iStep) {
        const int i = ChunkAt(iStep);
        const CVeskRaceChunkDelimiter* pkD = kChunks[i]->m_pkDelimiter;
        if (pkD && pkD->*kWalk.m_pCount >= 0) {
            iValue = pkD->*kWalk.m_pCount;
            iMode = MODE_FIXED;
        } else if (pkD && pkD->*kWalk.m_pUntil >= 0) {
            // Walking forward from chunk 8 until 1 over ten chunks gives 1-8 = -7, plus 10 = 3. An
            // until that points at the chunk itself gives 0, and with it the default.
            iValue = kWalk.m_bBackward ? i - pkD->*kWalk.m_pUntil : pkD->*kWalk.m_pUntil - i;
            if (iValue < 0) iValue += iCount;
            iMode = MODE_UNTIL;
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
    // A walk that ends on the default has nothing to carry into the first chunks.
    if (iMode == MODE_DEFAULT) return;
    // The setting carries over the end of the ring up to the next chunk that sets something.
    for (int iStep = 0; iStep < iCount; ++iStep) {
        const int i = ChunkAt(iStep);
        const CVeskRaceChunkDelimiter* pkD = kChunks[i]->m_pkDelimiter;
        if (pkD && (pkD->*kWalk.m_pCount != CVeskRaceChunkDelimiter::NOT_SET ||
                    pkD->*kWalk.m_pUntil != CVeskRaceChunkDelimiter::NOT_SET))
            return;
        // In the example above, chunks 8 and 9 get 3 and 2. The carry gives chunk 0 the value 1,
        // then stops at chunk 1 with 0 left, so chunk 1 keeps its first-pass value.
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
    // Delimiters return to their node values first, so INI values read last time do not stay once
    // their section is gone.
    for (int i = 0; i < m_kChunks.GetCount(); ++i)
        if (m_kChunks[i]->m_pkDelimiter) m_kChunks[i]->m_pkDelimiter->PopSettings();
    CVeskRCPtr<CVeskIniFile> spTrackIni;
    if (m_kIniName.GetLength() > 0) {
        // Unloaded so that the file is read again rather than reused from the earlier load.
        CVeskIniFileSystem::GetDefault()->Unload(m_kIniName);
        CVeskIniFileSystem::OpenRef(spTrackIni, m_kIniName.GetText());
    }
    ReadDelimiterSettings(spTrackIni);
    ComputeLookCounts();
}

// ---- Searches

int CVeskRaceChunkSystem::FindNearestChunkStart(const SgPoint3& kPoint) const {
    int iBest = -1;
    float fBest = FLT_MAX;
    for (int i = 0; i < m_kChunks.GetCount(); ++i) {
        // Squared distances order the same way as distances, so no square root is taken.
        const float fDistance = (kPoint - m_kChunks[i]->m_kStart).SqrLength();
        // iBest < 0 lets the first chunk win even at a distance of FLT_MAX.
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
    // With no hint, or with an empty ring, the nearest start is used.
    if (iHint == -1 || iCount == 0) return FindNearestChunkStart(kPoint);
    // A hint inside any bridge's range also falls back to the nearest start.
    for (int i = 0; i < m_kBridges.GetCount(); ++i)
        if (m_kBridges[i]->InRange(iHint)) return FindNearestChunkStart(kPoint);
    // A hint from outside the ring is taken round it like every other chunk number.
    int k = Wrap(iHint % iCount, iCount);
    // The sign of Side at the hint chunk picks the walk: negative walks toward lower numbers,
    // otherwise toward higher ones.
    const int iStep = m_kChunks[k]->Side(kPoint) < 0.0f ? -1 : 1;
    // Walking up, the first chunk with a negative Side means the point belongs to the chunk before
    // it. Walking down, the first chunk whose Side is not negative holds the point. For example,
    // hint 4 with Side non-negative at 4 and 5 and negative at 6 returns 5.
    for (int iTurn = 0; iTurn < iCount; ++iTurn) {
        k = Wrap(k + iStep, iCount);
        const float fSide = m_kChunks[k]->Side(kPoint);
        if (fSide < 0.0f && iStep == 1) return Wrap(k - 1, iCount);
        if (fSide >= 0.0f && iStep == -1) return k;
    }
    // If no chunk changes sign within one full turn, the nearest start is used.
    return FindNearestChunkStart(kPoint);
}

int CVeskRaceChunkSystem::SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag,
                                           SgPoint3* pkSamplePosition, int iHintChunk) const {
    const int iChunk = FindChunk(kPoint, iHintChunk);
    // What the caller gets when nothing is found: mid grey, flag 0, and a position 20 below the
    // point.
    SgColorA kColor(0.6f, 0.6f, 0.6f, 1.0f);
    SgPoint3 kPosition(kPoint.x, kPoint.y, kPoint.z - 20.0f);
    unsigned char ucFlag = 0;
    float fBest = FLT_MAX;
    const int iCount = m_kChunks.GetCount();
    // The found chunk and its neighbours on both sides are searched. fBest carries over, so the
    // closest vertex or sample across all three chunks wins. With iChunk -1 nothing is searched.
    for (int iOffset = -1; iOffset <= 1 && iChunk >= 0; ++iOffset) {
        const CVeskRaceChunk* pkChunk = m_kChunks[Wrap(iChunk + iOffset, iCount)];
        // A chunk with road nodes uses only its road vertex colours, never its colour samples.
        if (pkChunk->m_kRoadNodes.GetCount() > 0) {
            for (int r = 0; r < pkChunk->m_kRoadNodes.GetCount(); ++r) {
                const CRoadNode* pkRoad = pkChunk->m_kRoadNodes[r].Get();
                // Only road nodes whose shape contains the point within a margin of 20 are looked
                // at.
                if (!pkRoad->GetShape().Contains(kPoint, 20.0f)) continue;
                const SgGeometryData* pkData = pkRoad->GetGeometry() ? pkRoad->GetGeometry()->GetModelData() : nullptr;
                if (!pkData || !pkData->GetColors() || !pkData->GetVertices()) continue;
                int iChosen = -1;
                // A vertex only counts if it is nearer than anything found in earlier roads or
                // chunks, since the search starts from fBest.
                for (int v = 0; v < pkData->GetVertexCount(); ++v) {
                    const float fDistance = (pkData->GetVertices()[v] - kPoint).SqrLength();
                    if (fDistance < fBest) {
                        fBest = fDistance;
                        iChosen = v;
                    }
                }
                if (iChosen >= 0) {
                    kColor = pkData->GetColors()[iChosen];
                    ucFlag = 0;
                    kPosition = pkData->GetVertices()[iChosen];
                }
            }
            continue;
        }
        const CChunkColorList* pkColors = pkChunk->m_spColors.Get();
        if (!pkColors) continue;
        // Lists of version -3 or lower store sample positions relative to the chunk start. The
        // point is moved into that frame, and the result is moved back below.
        const bool bRelative = m_iChunkListVersion <= -3;
        const SgPoint3 kQ = bRelative ? kPoint - pkChunk->m_kStart : kPoint;
        const float fReach = static_cast<float>(SAMPLE_REACH);
        // Points beyond SAMPLE_REACH on any axis are skipped before the int16_t conversion, which
        // keeps each coordinate within that type's range.
        if (!(kQ.x >= -fReach && kQ.x <= fReach && kQ.y >= -fReach && kQ.y <= fReach && kQ.z >= -fReach && kQ.z <= fReach))
            continue;
        // Truncated toward zero: 12.7 becomes 12 and -12.7 becomes -12.
        const int iX = static_cast<int16_t>(kQ.x);
        const int iY = static_cast<int16_t>(kQ.y);
        const int iZ = static_cast<int16_t>(kQ.z);
        // Differences reach 62000, so the squared sum is taken in 64 bits.
        const int64_t llLimit = static_cast<int64_t>(SAMPLE_REACH) * SAMPLE_REACH;
        // Starting from the square of SAMPLE_REACH means samples more than 31000 away in
        // straight-line distance are never picked.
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
        // A sample only replaces a road vertex or an earlier sample if its squared distance is
        // smaller as a float.
        if (iFound < 0 || !(static_cast<float>(llBest) < fBest)) continue;
        const CChunkColorSample& kSample = pkColors->m_kSamples[iFound];
        // The byte components map 0..255 onto 0..1 by multiplying by 1/255; alpha is not changed.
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
    return iChunk;
}

void CVeskRaceChunkSystem::SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin) {
    m_spShadowSkin = spSkin;
    // The old whole-track list is dropped first, so a null skin leaves none.
    m_spWholeTrackShadowList = nullptr;
    if (spSkin.Get()) m_spWholeTrackShadowList = spSkin->SplitOverChunks(*this);
}
