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
#include <memory>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "game/track/CBatchMgr.h"
#include "game/track/CShadowSkin.h"
#include "game/track/CVeskChunkEffectCone.h"
#include "game/track/CVeskChunkBridge.h"
#include "game/track/CVeskRaceChunk.h"
#include "game/track/CVeskRaceLandmark.h"

class CVeskGameLevel;
class CVeskGameObject;
class CVeskIniFile;
class CVeskRaceGameObjectVizInfo;
class CVeskSgTextureCache;
class SgCamera;
class SgColorA;
class SgRenderer;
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
    // The averaged track direction at the camera takes this many chunks from the camera's on.
    static constexpr int TRACK_DIRECTION_CHUNKS = 5;
    // Below this detail factor (the rear-view mirror's camera) only look-range chunks whose
    // sphere of CHUNK_SPHERE_RADIUS around the start meets the view are shown.
    static constexpr float REDUCED_DETAIL_BELOW = 0.99f;
    static constexpr float CHUNK_SPHERE_RADIUS = 1000.0f;
    static constexpr const char* BATCH_ROOT_NAME = "BatchRoot";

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

    // ---- Visibility, per camera
    // Every chunk and landmark hidden, then the chunks around the camera (race mode) or all of
    // them shown, the hidden states committed to the scene, the batch geometry culled or shown to
    // match, and the effect cones' lights moved to the visible chunks' batches.
    void Cull(SgCamera* pkCamera, CVeskRaceGameObjectVizInfo* pkCameraInfo, float fTime);
    // The chunk roots leave the scene (their geometry is drawn by the batching from then on); the
    // child arrays they left are compacted.
    void DetachChunkRoots();
    // The object joins the chunk's list and the chunk must commit again.
    void AddObjectToChunk(CVeskGameObject* pkObject, int iChunk);
    // The first entry naming the object leaves the chunk's list; false when there is none.
    bool RemoveObjectFromChunk(const CVeskGameObject* pkObject, int iChunk);
    // The cone is appended to the cone list, which holds its reference.
    CVeskChunkEffectCone* AddEffectCone(CVeskRC* pkOwner);
    // The cone leaves the list and is released; false when it is not in the list.
    bool RemoveEffectCone(const CVeskGameLevelVizMgr::CEffectCone* pkCone);
    int GetEffectConeCount() const { return m_kCones.GetCount(); }
    CVeskChunkEffectCone* GetEffectCone(int iIndex) const { return m_kCones[iIndex].Get(); }
    // Keeps the skin and splits it over the chunks (a whole-track list without race mode).
    void SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin);
    CShadowSkin* GetShadowSkin() const { return m_spShadowSkin.Get(); }
    CShadowSkinTriangles* GetWholeTrackShadowList() const { return m_spWholeTrackShadowList.Get(); }

    // ---- Batching
    // Finds "BatchRoot" in the scene, keeps it (out of the scene when it was a direct child of
    // the root) and reads its settings; false without one.
    bool ReadBatchSettings();
    // The sun specular, then one manager per group of "CombineChunks" chunks in track order.
    void CreateBatchManagers();
    // The batch pass: the batches of the visible chunks drawn for the camera in a renderer frame
    // of their own, simply (per manager) or smartly (per base texture over all managers).
    void RenderBatches(SgCamera* pkCamera);
    void HideBatchGeometry();
    void ShowVisibleBatchGeometry();
    // The batch pass runs: batching on, the batch root drawn separately, batches not hidden.
    bool IsBatchPassEnabled() const;
    CChunkBatchSettings& GetBatchSettings() { return m_kBatchSettings; }
    const CBatchStatistics& GetBatchStatistics() const { return m_kBatchStatistics; }
    void ClearBatchStatistics() { m_kBatchStatistics = CBatchStatistics(); }
    SgNode* GetBatchRoot() const { return m_spBatchRoot; }
    SgTextureEffect* GetSunEffect() const { return m_spSunEffect; }
    const SgMatrix3& GetSunMatrix() const { return m_kSunMatrix; }
    // The specular effect turned with the camera's heading.
    void UpdateSunSpecular(const SgCamera* pkCamera);

    int GetCameraChunk() const { return m_iCameraChunk; }
    int GetFirstShown() const { return m_iFirstShown; }
    int GetLastShown() const { return m_iLastShown; }
    float GetFacing() const { return m_fFacing; }
    const SgPoint3& GetTrackDirection() const { return m_kTrackDirection; }
    const SgPoint3& GetCameraDirection() const { return m_kCameraDirection; }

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
    void UpdateVisibility(SgCamera* pkCamera, float fTime);
    void ShowAll(SgCamera* pkCamera, CVeskRaceGameObjectVizInfo* pkCameraInfo);
    void UpdateEffectCones();
    void SetUpSunSpecular();
    // The distinct managers of the visible chunks in track order (a manager counts again only
    // after another one came between).
    void CollectVisibleManagers(CVeskArray<CBatchMgr*>& kManagers) const;
    void RenderSimple(SgCamera* pkCamera, SgRenderer* pkRenderer);
    void RenderSmart(SgCamera* pkCamera, SgRenderer* pkRenderer);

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
    CChunkBatchSettings m_kBatchSettings;
    CBatchStatistics m_kBatchStatistics;
    CVeskArray<CVeskRCPtr<CVeskChunkEffectCone>> m_kCones;
    SgPointer<SgTextureEffect> m_spSunEffect;
    SgMatrix3 m_kSunMatrix = SgMatrix3::IDENTITY;
    std::unique_ptr<CVeskSgTextureCache> m_pkTextureCache;
    int m_iBatchFrame = 0;
};
