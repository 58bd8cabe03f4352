#pragma once
// The race track's visibility manager: per camera it shows the chunks around the camera (more
// ahead than behind, by where the camera looks), hides the rest with the objects placed in them,
// shows landmarks and bridged chunk groups, lets dynamic lights reach the visible chunks' batches,
// and draws the track's batches and then the scene through the camera. It keeps every object of
// the level assigned to the chunk it stands in.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/track/CShadowSkin.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceGameObjectVizInfo.h"

struct CVeskRaceChunkVizMgrParams {
    // Per-chunk visibility; without it every chunk is always shown.
    bool m_bRaceMode = true;
};

class CVeskRaceChunkVizMgr : public CVeskGameLevelVizMgr {
public:
    static constexpr const char* MANAGER_NAME = "CRaceChunkVizMgr";

    explicit CVeskRaceChunkVizMgr(const CVeskRaceChunkVizMgrParams& kParams);
    ~CVeskRaceChunkVizMgr() override;

    // The track INI's path; empty: the application INI.
    void SetIniName(const VeskString& kName) { m_kIniName = kName; }
    const VeskString& GetIniName() const { return m_kIniName; }
    CVeskRaceChunkSystem* GetChunkSystem() const { return m_spChunkSystem.Get(); }
    // Hands the track's shadow skin to the chunk system; called once right after Finish.
    void SetShadowSkin(CVeskRCPtr<CShadowSkin> spSkin);

    // Section "ChunkSystem" of the INI (saved back with its defaults), then the chunk system is
    // built from the scene.
    void Initialize(SgPointer<SgNode> spSceneRoot, const CVeskGameFrameInfo* pkInfo) override;
    // The batch root goes back into the scene, the scene is updated, and the chunk roots leave it.
    void Finalize() override;
    void ReservedHook1(CVeskRCPtr<CVeskRC> spObject) override;
    void ReservedHook2(CVeskRCPtr<CVeskRC> spObject) override;
    // An "Invisible" node is culled by the application.
    void ApplyNodeInfo(SgPointer<SgAVObject> spNode, const CVeskGameLevelNodeInfo& kInfo) override;
    void Cull(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo* pkCameraInfo, const CVeskGameFrameInfo* pkFrame) override;
    // The batch pass when it is on (else zero batch statistics), then the scene through the camera.
    void Prepare(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame) override;
    void Render(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame) override;
    // The chunk holding the node's bound centre, searched from the object's chunk; the object
    // changes lists only when the chunk changed.
    void DoUpdateDynamicObject(CVeskGameObject* pkObject) override;
    // Before Finish a static node's [Viz] "ChunkNumber" places it; else the nearest chunk start.
    void AddObject(CVeskGameObject* pkObject) override;
    void RemoveObject(CVeskGameObject* pkObject) override;
    CVeskGameObjectVizInfo* CreateVizInfo() override;
    // The receiver lists around the point and the road nodes under it, searched from the hint's
    // chunk (the point moved by the offset).
    void GetShadowReceivers(const SgPoint3& kPoint, const SgPoint3& kOffset, float fRadius, int iCapacity,
                            CShadowSkinTriangles** ppkLists, int* piCount, const CVeskGameObjectVizInfo* pkHint) override;
    void GetRoadNodesNear(const SgPoint3& kPoint, const SgPoint3& kOffset, float fMargin, int iCapacity, SgNode** ppkNodes,
                          int* piCount, const CVeskGameObjectVizInfo* pkHint) override;
    // Returned without a reference of the caller's: the chunk system's list holds it.
    CEffectCone* CreateEffectCone(CVeskRC* pkOwner) override;
    void UpdateEffectCone(CEffectCone* pkCone) override;
    void RemoveEffectCone(CEffectCone* pkCone) override;
    void ReloadSettings() override;
    // The ceiling of the chunk whose start is nearest to the camera; 0 without chunks.
    float GetCameraCeiling(const SgAVObject* pkCamera) override;
    int SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag, SgPoint3* pkSamplePosition,
                         const CVeskGameObjectVizInfo* pkHint) override;
    // The nearest ground straight below the point within the probe range: a physics body of the
    // asking object's level other than the object's own, its kind by its material's name
    // ("Water", "Grass", "Dust"; any other tarmac), or the surface of one of the level's water
    // objects where it lies over that ground. Without an asking object only the water answers.
    bool QuerySurface(const SgPoint3& kPoint, SgPoint3* pkHit, unsigned char* pucKind, SgPoint3* pkNormal,
                      CVeskGameObject* pkObject) override;
    // The kind of ground a physics material of the name stands for.
    static unsigned char SurfaceKindOfMaterial(const VeskString& kName);

    int GetWaterCount() const { return m_kWaters.GetCount(); }

private:
    CVeskRCPtr<CVeskRaceChunkSystem> m_spChunkSystem;
    VeskString m_kIniName;
    // The objects of the level's water type the manager holds, for the surface query.
    CVeskArray<CVeskGameObject*> m_kWaters;
};
