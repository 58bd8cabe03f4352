#pragma once
// The chunks of a race track, numbered 0 to n-1 in driving order and closed into a ring, with
// everything attached to them: scene subtrees, road nodes, placed objects, look counts, camera
// ceilings, waypoints, colour samples, and the track-wide landmarks and chunk bridges. Built once
// from the track scene by the race visibility manager; it answers which chunk holds a point.
//
// A chunk covers the space between its own start plane (through its start, perpendicular to its
// horizontal direction) and the next chunk's. The world is z-up: directions along the track lie
// in the x-y plane.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CShadowSkin.h"
#include "game/objects/CVeskChunkBridge.h"
#include "game/objects/CVeskRaceChunk.h"
#include "game/objects/CVeskRaceLandmark.h"

class CVeskGameLevel;
class CVeskIniFile;
class SgColorA;
struct CVeskGameFrameInfo;

class CVeskRaceChunkSystem : public CVeskRC {
public:
    // Chunk root numbers above this give no chunks at all (the track's own failure path) rather
    // than a table of that size.
    static constexpr int MAX_CHUNK_ROOT = 65535;
    static constexpr int DEFAULT_LOOK_COUNT = 50;
    static constexpr int DEFAULT_MINIMUM_COUNT = 5;
    // "LandmarkRange%d" sections are tried until this many numbers in a row have none.
    static constexpr int LANDMARK_SECTION_GAP = 10;
    // Colour samples count within this distance per component and its square overall.
    static constexpr int SAMPLE_REACH = 31000;

    explicit CVeskRaceChunkSystem(bool bRaceMode);
    ~CVeskRaceChunkSystem() override;

    // The twelve build steps: chunks, directions, delimiters and landmarks, the track INI's
    // settings, look counts, waypoints and bridges. The level of the information supplies the
    // object types and the waypoint system.
    void Build(SgPointer<SgNode> spSceneRoot, CVeskRCPtr<CVeskIniFile> spTrackIni, const CVeskGameFrameInfo* pkInfo);
    // Section "ChunkSystem" of the manager's INI (keys added when missing, counts outside 1..100
    // take their defaults); the file is saved.
    void ReadChunkSystemSettings(CVeskIniFile* pkIni);

    // The chunk holding the point, walking from the hint (-1: nearest start); -1 only without
    // chunks.
    int FindChunk(const SgPoint3& kPoint, int iHint) const;
    // The chunk whose start is nearest (the lowest number of equal distances); -1 without chunks.
    int FindNearestChunkStart(const SgPoint3& kPoint) const;
    bool IsValidChunk(int iChunk) const;

    // Delimiter nodes become their nearest chunk's delimiter and leave the scene.
    void CreateDelimiterFromNode(SgAVObject* pkNode);
    // Sections "ChunkDelimiter%d" of the track INI over the node values (which are saved first).
    void ReadDelimiterSettings(CVeskRCPtr<CVeskIniFile> spTrackIni);
    void ComputeLookCounts();
    // Back to the node values, the track INI read again, the counts computed again.
    void ReloadSettings();

    // The scenery colour under the point from the road nodes' vertex colours or the chunks'
    // colour samples around its chunk; returns its chunk.
    int SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag, SgPoint3* pkSamplePosition,
                         int iHintChunk) const;

    // Keeps the skin and splits it over the chunks (a whole-track list without race mode).
    void SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin);
    CShadowSkin* GetShadowSkin() const { return m_spShadowSkin.Get(); }
    CShadowSkinTriangles* GetWholeTrackShadowList() const { return m_spWholeTrackShadowList.Get(); }

    int GetChunkCount() const { return m_kChunks.GetCount(); }
    CVeskRaceChunk* GetChunk(int iIndex) const { return m_kChunks[iIndex]; }
    int GetLandmarkCount() const { return m_kLandmarks.GetCount(); }
    const CVeskRaceLandmark& GetLandmark(int iIndex) const { return m_kLandmarks[iIndex]; }
    int GetBridgeCount() const { return m_kBridges.GetCount(); }
    CVeskChunkBridge* GetBridge(int iIndex) const { return m_kBridges[iIndex].Get(); }
    int GetChunkListVersion() const { return m_iChunkListVersion; }
    bool IsRaceMode() const { return m_bRaceMode; }
    SgNode* GetSceneRoot() const { return m_spSceneRoot; }
    const VeskString& GetIniName() const { return m_kIniName; }
    void SetDefaultCounts(int iLookAhead, int iLookBack, int iMinimum);
    int GetDefaultLookAhead() const { return m_iDefaultLookAhead; }
    int GetDefaultLookBack() const { return m_iDefaultLookBack; }
    int GetMinimumCount() const { return m_iMinimumCount; }
    bool IsDebugLeaveDelimiters() const { return m_bDebugLeaveDelimiters; }
    void SetInitialized(bool bInitialized) { m_bInitialized = bInitialized; }
    bool IsInitialized() const { return m_bInitialized; }

private:
    void CreateChunks();
    void ComputeDirections();
    void StaticPass(SgNode* pkNode, CVeskGameLevel* pkLevel);
    void AddLandmark(SgNode* pkNode);
    void PropagateLookAhead();
    void PropagateLookBack();
    // Batching comes with the batching work; nothing is batched yet.
    void ReadBatchSettings() {}
    void CreateBatchManagers() {}

    CVeskArray<CVeskRaceChunk*> m_kChunks;
    CVeskArray<CVeskRaceLandmark> m_kLandmarks;
    SgPointer<SgNode> m_spSceneRoot;
    CVeskRCPtr<CShadowSkin> m_spShadowSkin;
    int32_t m_iChunkListVersion = -1;
    SgPointer<SgNode> m_spBatchRoot;
    CVeskArray<CVeskRCPtr<CVeskChunkBridge>> m_kBridges;
    SgPoint3 m_kCameraDirection;
    SgPoint3 m_kTrackDirection;
    float m_fFacing = 0.0f;
    int32_t m_iCameraChunk = -1;
    int32_t m_iFirstShown = 0;
    int32_t m_iLastShown = 0;
    int32_t m_iDefaultLookAhead = DEFAULT_LOOK_COUNT;
    int32_t m_iDefaultLookBack = DEFAULT_LOOK_COUNT;
    int32_t m_iMinimumCount = DEFAULT_MINIMUM_COUNT;
    bool m_bDebugLeaveDelimiters = false;
    bool m_bInitialized = false;
    bool m_bRaceMode;
    CVeskRCPtr<CShadowSkinTriangles> m_spWholeTrackShadowList;
    VeskString m_kIniName;
};
