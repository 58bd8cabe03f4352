#pragma once
// The container in which game objects live: a race track, a 3D menu scene and the head-up
// display's overlay are each one level. It owns its objects and the registry of object types by
// which objects are created from scene nodes, optionally a physics world that it steps before its
// objects update, a waypoint system and a shadow renderer; a visibility manager can be attached.
//
// Driven by its owner once per frame: Update, then Render with pass 0 and pass 1. Objects marked
// for removal during a frame are removed and destroyed after the update walk, never inside it.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevelMaterialHandler.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "shell/CVeskSgScene.h"

class CPhysicalWorldManager;
class CVeskGameObject;
class CVeskGameObjectType;
class CVeskIniFile;
class CVeskSgShadowRenderer;
class SgAVObject;

class CVeskGameLevel : public CVeskRC {
public:
    // The pre-simulation of the first frame steps at most this long, and stops at steps this
    // short.
    static constexpr float PRE_SIMULATION_STEP = 0.05f;
    static constexpr float PRE_SIMULATION_MIN_STEP = 0.005f;

    CVeskGameLevel(bool bWithPhysics, CVeskGameLevelVizMgr* pkVizMgr);
    ~CVeskGameLevel() override;

    virtual void Suspend();
    virtual void Resume(void* pvArgument);
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    virtual void Render(const CVeskGameFrameInfo& kInfo, int iPass);

    // ---- Types
    // Enters the type under its name unless a type of that name (ignoring case) is registered;
    // the type's level becomes this level either way. True when entered: the level then deletes
    // the type; a refused type stays the caller's.
    bool RegisterObjectType(CVeskGameObjectType* pkType);
    CVeskGameObjectType* FindObjectType(const VeskString& kName) const;
    // The registered type the node's [General] "Type" names, or null. The node's parsed INI text
    // is handed out through pspIni when given.
    CVeskGameObjectType* FindTypeForNode(SgAVObject* pkNode, CVeskRCPtr<CVeskIniFile>* pspIni);
    // The node's INI text parsed as a file named after the node.
    static CVeskRCPtr<CVeskIniFile> ParseNodeIni(SgAVObject* pkNode);
    int GetTypeCount() const { return m_kTypes.GetCount(); }
    CVeskGameObjectType* GetType(int iIndex) const { return m_kTypes[iIndex]; }
    // Every type's Initialize, then the level's materials; the level counts as started.
    void InitializeTypes(const CVeskGameFrameInfo& kInfo);

    // ---- Objects
    void AddObject(CVeskGameObject* pkObject);
    // Removes and destroys the object the handle names; the handle is empty afterwards.
    void RemoveObjectNow(CVeskObjectRef& kHandle);
    // Removes the objects marked for removal, then compacts when more than a third of the object
    // array is empty. Returns how many went.
    int RemovePendingObjects();
    void CompactObjects();
    // The end of creating all objects at once: the types' and objects' creation hooks, removals,
    // and the INI cache's unused files.
    void FinishObjectCreation(const CVeskGameFrameInfo& kInfo);
    void CallOnLevelCreated();
    int GetObjectCount() const { return m_kObjects.GetCount(); }
    // Null for an emptied slot.
    CVeskGameObject* GetObject(int iIndex) const;
    int GetRemovedCount() const { return m_iRemovedCount; }

    // ---- Materials and physics
    void SetUpMaterials(const CVeskGameFrameInfo& kInfo);
    // Takes the scene's "PhysicsRoot" node out of the scene, so that it is never drawn.
    void BuildPhysicsRoot();
    CPhysicalWorldManager* GetPhysicsWorld() const { return m_pkPhysicsWorld; }
    CVeskGameLevelMaterialHandler* GetMaterialHandler() const { return m_spMaterialHandler.Get(); }
    void SetPhysicsRunning(bool bRunning) { m_bPhysicsRunning = bRunning; }
    bool IsPhysicsRunning() const { return m_bPhysicsRunning; }
    bool HasPhysicsStepped() const { return m_bPhysicsStepped; }
    // A debugged level writes its physics world's report when it is destroyed, while the world
    // still holds its objects, geometries and materials. Off unless the owner sets it.
    void SetDebug(bool bDebug) { m_bDebug = bDebug; }
    bool IsDebug() const { return m_bDebug; }

    // ---- Visibility and effects
    // Binds every object to the new manager (after unbinding them from the old one); the manager
    // is initialised with the scene's root and the argument.
    void SetVizMgr(CVeskGameLevelVizMgr* pkVizMgr, const CVeskGameFrameInfo* pkArgument);
    CVeskGameLevelVizMgr* GetVizMgr() const { return m_spVizMgr.Get(); }
    CVeskSgShadowRenderer* GetShadowRenderer() const { return m_pkShadowRenderer; }
    CVeskWaypointSystem* GetWaypointSystem() const { return m_spWaypointSystem.Get(); }
    // Drops the shadow renderer while a menu is hidden; ResumeLevel makes it again.
    void SuspendLevel();
    void ResumeLevel(void* pvArgument);

    // ---- State
    CVeskSgScene* GetScene() const { return m_spScene.Get(); }
    void SetScene(CVeskSgScene* pkScene) { m_spScene = pkScene; }
    int GetFrameCounter() const { return m_iFrameCounter; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    const CVeskGameFrameInfo* GetFrameInfo() const { return m_pkFrameInfo; }
    bool IsStarted() const { return m_bStarted; }
    bool AreObjectsCreated() const { return m_bObjectsCreated; }
    void SetObjectsCreated(bool bCreated) { m_bObjectsCreated = bCreated; }
    CVeskGameObject* GetUpdateListHead() const { return m_pkUpdateHead; }
    CVeskGameObject* GetRenderListHead() const { return m_pkRenderHead; }
    CVeskGameObject* GetVisibilityListHead() const { return m_pkVisibilityHead; }
    CVeskGameObject* GetPendingListHead() const { return m_pkPendingHead; }

private:
    friend class CVeskGameObject;

    static int CompareType(CVeskGameObjectType* const& pkType, const VeskString& kName);
    void StepPhysics(const CVeskGameFrameInfo& kInfo);
    // Removes every object of the pending-removal list; returns how many went.
    int RemovePendingNow();
    void RenderPass(const CVeskGameFrameInfo& kInfo, int iPass);
    void CommitVisibility();
    void CommitVisibilityOf(CVeskGameObject* pkObject);

    CVeskArray<CVeskObjectRef> m_kObjects;
    int32_t m_iRemovedCount = 0;
    CVeskSortedArray<CVeskGameObjectType*, VeskString> m_kTypes;
    CVeskGameObject* m_pkUpdateHead = nullptr;
    CVeskGameObject* m_pkRenderHead = nullptr;
    CVeskGameObject* m_pkVisibilityHead = nullptr;
    CVeskGameObject* m_pkPendingHead = nullptr;
    CPhysicalWorldManager* m_pkPhysicsWorld = nullptr;
    CVeskRCPtr<CVeskGameLevelMaterialHandler> m_spMaterialHandler;
    bool m_bPhysicsRunning = false;
    bool m_bPhysicsStepped = false;
    bool m_bStarted = false;
    bool m_bObjectsCreated = false;
    bool m_bDebug = false;
    int32_t m_iFrameCounter = 0;
    float m_fLastUpdateTime = -1.0f;
    CVeskGameFrameInfo* m_pkFrameInfo = nullptr;
    CVeskRCPtr<CVeskWaypointSystem> m_spWaypointSystem;
    CVeskSgShadowRenderer* m_pkShadowRenderer = nullptr;
    CVeskRCPtr<CVeskSgScene> m_spScene;
    CVeskRCPtr<CVeskGameLevelVizMgr> m_spVizMgr;
};
