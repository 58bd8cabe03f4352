#pragma once
// A camera director: the game object that owns one camera and a camera controller per named
// phase ("Intro", "Race", "Finish" ...). One controller is current at a time; each frame it moves
// the camera and draws through its properties, and the director places the 3D sound listener.
// Phases are selected by name and switch at the director's next update, so a phase chosen during
// a frame never runs half a frame.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/cameras/CVeskCameraController.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgCamera.h"
#include "sound/CSndListenerId.h"

class CVeskGameObjectSkyBox;

class CVeskGameObjectCinematicDirector : public CVeskGameObject {
public:
    enum PhaseState : int32_t { PHASE_FINISHED = 0, PHASE_RUNNING = 1, PHASE_NO_CONTROLLER = 2 };
    static constexpr const char* INI_FILE_NAME = "CinematicDirector.ini";

    CVeskGameObjectCinematicDirector(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectCinematicDirector() override;

    // Switches to the requested controller, updates the current one, places the listener. The
    // director's update children are not updated here.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // The current controller's properties in render order; the render children are not drawn.
    void Render(const CVeskGameFrameInfo& kInfo, int iPass) override;

    // A sky-box object of the level's "SkyBox" type, owned, updated and drawn through the
    // director, added to its level; null without a level or such a type.
    virtual CVeskGameObjectSkyBox* CreateSkyBoxObject();
    // Listener at the camera, in metres, its speed from the last placement; nothing for a frame
    // without elapsed time.
    virtual void UpdateListener(const CVeskGameFrameInfo& kInfo);
    virtual VeskString GetIniFileName() const;
    // The object the director's cameras follow (a player's car); null for a director of no object.
    virtual CVeskGameObject* GetFollowedObject() const { return nullptr; }

    // Inserted by name (any letter case); a name already present keeps the controller there and
    // the newcomer, held by nobody else, is destroyed. The first controller becomes requested.
    void AddController(CVeskCameraController* pkController);
    // An unknown name requests the current phase again.
    void SelectPhase(const char* pcPhase);
    // The next selectable controller after the current one, wrapping round; the current one when
    // no other is selectable. Without a current controller the first selectable one, or nothing.
    void SelectNextController();
    // Null while no controller is current.
    CVeskCameraController* GetCurrentController() const;
    int32_t GetPhaseState() const;
    void SetCamera(CVeskSgCamera* pkCamera) { m_spCamera = pkCamera; }
    CVeskSgCamera* GetCamera() const { return m_spCamera.Get(); }
    void SetListener(CSndListenerId kListener) { m_kListener = kListener; }
    CSndListenerId GetListener() const { return m_kListener; }

    int GetControllerCount() const { return m_kControllers.GetCount(); }
    CVeskCameraController* GetController(int iIndex) const { return m_kControllers[iIndex].Get(); }
    int GetCurrentIndex() const { return m_iCurrent; }
    int GetRequestedIndex() const { return m_iRequested; }

protected:
    // 1 / the level scene's unit scale: sound positions and speeds are in metres.
    float GetMetresPerGameUnit() const;
    // The listener's rotation as the sound engine takes it, by rows, from its three columns.
    static void ListenerRotation(const SgPoint3& kRight, const SgPoint3& kDirection, const SgPoint3& kUp,
                                 float afRotation[9]);

private:
    CVeskCameraController* ControllerAt(int iIndex) const;

    CVeskSortedArray<CVeskRCPtr<CVeskCameraController>, VeskString> m_kControllers;
    int m_iCurrent = -1;
    int m_iRequested = -1;
    CSndListenerId m_kListener{0};
    CVeskRCPtr<CVeskSgCamera> m_spCamera;
    SgPoint3 m_kLastListenerPosition{0.0f, 0.0f, 0.0f};
};
