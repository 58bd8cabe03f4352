#pragma once
// A level's visibility manager: per camera and frame it decides which parts of the scene and
// which game objects are drawn, keeps the per-object placement records and the effect cones
// through which dynamic lights reach the scenery, and answers the spatial questions others ask
// about the track. The level, the cameras and the objects call it through the non-virtual
// wrappers, which keep the bookkeeping (pass, initialised, finalised) in one place; concrete
// managers (the race track's chunk visibility) implement the virtual operations.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CShadowSkinTriangles;
class CVeskGameLevelNodeInfo;
class CVeskGameObject;
class CVeskGameObjectVizInfo;
class SgAVObject;
class SgCamera;
class SgColorA;
class SgNode;
struct CVeskGameFrameInfo;

class CVeskGameLevelVizMgr : public CVeskRC {
public:
    // Which of the three per-camera passes runs.
    enum Pass : int32_t { PASS_CULL = 0, PASS_PREPARE = 1, PASS_RENDER = 2, PASS_NONE = 3 };

    // The region in which a dynamic effect (a light owned by an effect object) lights the scenery.
    class CEffectCone : public CVeskRC {
    public:
        static constexpr uint32_t FLAG_CHANGED = 0x100;
        static constexpr uint32_t FLAG_NEW = 0x200;

        explicit CEffectCone(CVeskRC* pkOwner);
        ~CEffectCone() override;

        // Each stores the value and sets the changed bit only when it differs from the stored one
        // (exact comparison).
        void SetPosition(const SgPoint3& kPosition);
        void SetDirection(const SgPoint3& kDirection);
        void SetRange(float fRange);

        uint32_t GetFlags() const { return m_uiFlags; }
        void SetFlags(uint32_t uiFlags) { m_uiFlags = uiFlags; }
        bool IsChanged() const { return (m_uiFlags & FLAG_CHANGED) != 0; }
        CVeskRC* GetOwner() const { return m_spOwner.Get(); }
        const SgPoint3& GetPosition() const { return m_kPosition; }
        const SgPoint3& GetDirection() const { return m_kDirection; }
        float GetRange() const { return m_fRange; }

    private:
        uint32_t m_uiFlags = 0;
        CVeskRCPtr<CVeskRC> m_spOwner;
        SgPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
        SgPoint3 m_kDirection{0.0f, 0.0f, 1.0f};
        float m_fRange = 0.0f;
    };

    // The surface kinds the surface query tells apart; the vehicles read any other kind as
    // tarmac.
    enum SurfaceKind : unsigned char {
        SURFACE_NONE = 0,
        SURFACE_WATER = 1,
        SURFACE_TARMAC = 2,
        SURFACE_GRASS = 3,
        SURFACE_DUST = 4,
    };
    // How far below a point the surface query looks: the vehicles' probes take nothing farther.
    static constexpr float SURFACE_PROBE_RANGE = 200.0f;

    explicit CVeskGameLevelVizMgr(const VeskString& kName);
    ~CVeskGameLevelVizMgr() override;

    // ---- Non-virtual wrappers: what the level, the cameras and the objects call.
    // Initialize, then the manager counts as initialised. The level calls it when it takes the
    // manager, with its scene's root.
    void Init(SgNode* pkSceneRoot, const CVeskGameFrameInfo* pkInfo);
    // Finalize, then the manager counts as finalised.
    void Finish();
    // The three passes of a camera's frame, in this order.
    void CullForCamera(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo* pkCameraInfo, const CVeskGameFrameInfo* pkFrame);
    void PrepareCamera(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame);
    // Render, then the corona update and draw and the end of the shadow renderer's frame when the
    // frame's level has a shadow renderer.
    void RenderForCamera(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame);
    // Places the object afresh, only when it has a node and is dynamic (visibility mode 1).
    void UpdateDynamicObject(CVeskGameObject* pkObject);
    // The object leaves the manager: RemoveObject when it has a node and a mode; in every case it
    // forgets the manager.
    void DetachObject(CVeskGameObject* pkObject);

    const VeskString& GetName() const { return m_kName; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsFinalized() const { return m_bFinalized; }
    int GetPass() const { return m_iPass; }

    // ---- Virtual operations.
    virtual void Initialize(SgPointer<SgNode> spSceneRoot, const CVeskGameFrameInfo* pkInfo) = 0;
    virtual void Finalize() = 0;
    // Hooks that take one counted object; nothing calls them.
    virtual void ReservedHook1(CVeskRCPtr<CVeskRC> spObject) = 0;
    virtual void ReservedHook2(CVeskRCPtr<CVeskRC> spObject) = 0;
    virtual void ApplyNodeInfo(SgPointer<SgAVObject> spNode, const CVeskGameLevelNodeInfo& kInfo) = 0;
    virtual void Cull(SgPointer<SgCamera> spCamera, CVeskGameObjectVizInfo* pkCameraInfo, const CVeskGameFrameInfo* pkFrame) = 0;
    virtual void Prepare(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame) = 0;
    virtual void Render(SgPointer<SgCamera> spCamera, const CVeskGameFrameInfo* pkFrame) = 0;
    // The virtual side of UpdateDynamicObject (the wrapper has filtered the object already).
    virtual void DoUpdateDynamicObject(CVeskGameObject* pkObject) = 0;
    virtual void AddObject(CVeskGameObject* pkObject) = 0;
    virtual void RemoveObject(CVeskGameObject* pkObject) = 0;
    virtual CVeskGameObjectVizInfo* CreateVizInfo() = 0;
    // The shadow-receiver triangle lists around a point and the road nodes under it.
    virtual void GetShadowReceivers(const SgPoint3& kPoint, const SgPoint3& kOffset, float fRadius, int iCapacity,
                                    CShadowSkinTriangles** ppkLists, int* piCount,
                                    const CVeskGameObjectVizInfo* pkHint) = 0;
    virtual void GetRoadNodesNear(const SgPoint3& kPoint, const SgPoint3& kOffset, float fMargin, int iCapacity,
                                  SgNode** ppkNodes, int* piCount, const CVeskGameObjectVizInfo* pkHint) = 0;
    virtual CEffectCone* CreateEffectCone(CVeskRC* pkOwner) = 0;
    // Called by an effect after it moved or resized its cone.
    virtual void UpdateEffectCone(CEffectCone* pkCone) = 0;
    virtual void RemoveEffectCone(CEffectCone* pkCone) = 0;
    virtual void ReloadSettings() = 0;
    virtual float GetCameraCeiling(const SgAVObject* pkCamera) = 0;
    // The scenery colour under a point; returns the chunk of the point.
    virtual int SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char* pucFlag,
                                 SgPoint3* pkSamplePosition, const CVeskGameObjectVizInfo* pkHint) = 0;
    // The surface under a point, for the vehicles' surface probes: whether something was hit,
    // where, its kind (SurfaceKind) and its normal; the object is the one that asks. The base
    // knows no surfaces and answers no hit: kind 0, the hit point the point itself.
    virtual bool QuerySurface(const SgPoint3& kPoint, SgPoint3* pkHit, unsigned char* pucKind, SgPoint3* pkNormal,
                              CVeskGameObject* pkObject);

private:
    VeskString m_kName;
    bool m_bInitialized = false;
    bool m_bFinalized = false;
    int32_t m_iPass = PASS_NONE;
};
