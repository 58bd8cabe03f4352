#pragma once
// The demo track for tests that need its level without a race's players and cameras: loads a
// track through the race controller's loading steps (without players or directors; the objects
// created with "Physics" first, as the load sub-state does), updates the level every frame, and
// draws the sky and then the level through a camera that drives round the track's waypoint ring.
//
// Time advances by a fixed step per frame, so that a given frame always shows the same picture.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/race/CAppGameCtrl1PlayerRace.h"
#include "game/track/CVeskRaceChunkVizMgr.h"

class CVeskGameObjectSkyBox;
class CVeskSgApplication;
class SgRenderer;

class DemoTrackRace {
public:
    static constexpr float kFrameStep = 0.04f;
    // Units per second along the waypoint ring.
    static constexpr float kCameraSpeed = 80.0f;
    static constexpr float kCameraHeight = 4.0f;
    // The camera looks at the ring this far ahead, at the road's height.
    static constexpr float kLookAhead = 40.0f;
    // The track's sections of this time of day are read (0: the plain "TimeOfDaySettings", "Fog",
    // "MorphColor"); the sky's keys are "SkyBoxFileName", "SkyBoxHeight" and "SkyBoxRotate" there.
    // Load sets it in the run settings, with no traffic.
    static constexpr int kTimeOfDay = 0;

    DemoTrackRace() = default;
    ~DemoTrackRace();
    DemoTrackRace(const DemoTrackRace&) = delete;
    DemoTrackRace& operator=(const DemoTrackRace&) = delete;

    // The scene and INI paths are data paths; the renderer draws the camera. False, with the
    // reason, when the scene does not load (the controller then leaves the level's scene empty).
    bool Load(CVeskSgApplication* pkApplication, const char* pcScenePath, const char* pcIniPath, SgRenderer* pkRenderer,
              VeskString& kError);
    // One frame: the level's update, then the camera moves on.
    void Update();
    // The manager's three camera passes, then the level's render passes.
    void Render();

    bool IsLoaded() const { return m_spLevel.Get() != nullptr; }
    int GetFrame() const { return m_iFrame; }
    CVeskGameLevel* GetLevel() const { return m_spLevel.Get(); }
    CAppGameCtrl1PlayerRace* GetController() const { return m_spController.Get(); }
    CVeskRaceChunkVizMgr* GetVizMgr() const { return m_spVizMgr.Get(); }
    SgCamera* GetCamera() const { return m_spCamera; }
    // The camera's sky, drawn before the world; null when the track names no sky that loads.
    CVeskGameObjectSkyBox* GetSkyBox() const;
    // The point on the waypoint ring at the distance travelled (wrapping round the ring).
    SgPoint3 RingPointAt(float fDistance) const;

private:
    void PlaceCamera();
    CVeskGameFrameInfo FrameInfo(float fStep) const;

    CVeskSgApplication* m_pkApplication = nullptr;
    CVeskRCPtr<CAppGameCtrl1PlayerRace> m_spController;
    CVeskRCPtr<CVeskGameLevel> m_spLevel;
    CVeskRCPtr<CVeskRaceChunkVizMgr> m_spVizMgr;
    CVeskRCPtr<CVeskRaceGameObjectVizInfo> m_spCameraInfo;
    SgPointer<SgCamera> m_spCamera;
    CVeskObjectRef m_kSkyBox;
    // The waypoint positions in ring order and the distance from the first to each.
    CVeskArray<SgPoint3> m_kRing;
    CVeskArray<float> m_kRingDistance;
    float m_fRingLength = 0.0f;
    int m_iFrame = 0;
    float m_fTime = 0.0f;
};
