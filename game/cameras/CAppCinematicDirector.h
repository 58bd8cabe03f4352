#pragma once
// The camera director of one human player in a race: its set-up builds the player's camera
// properties and one controller per race phase ("Intro", "Line up", "Countdown", "Race",
// "Finish", "Bumber cam", "TotalLoss"), and the sound listener rides with the player's car.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CAppCameraPropertyBumperCam.h"
#include "game/cameras/CAppCameraPropertyCrashCam.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"
#include "game/cameras/CAppCameraPropertyMarkers.h"
#include "game/cameras/CAppCameraPropertyOverlay.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/cameras/properties/CVeskCameraPropertyStaticSkyBox.h"
#include "game/cameras/properties/CVeskCameraPropertyStaticSunCorona.h"
#include "game/cameras/properties/CVeskCameraPropertyStaticVisibilityManager.h"
#include "shell/CVeskSgTextureCache.h"

class CVehicle;
class CVeskGameClock;

// The properties one player's phases share, and what their set-up reads from.
struct CAppCinematicCameraSet {
    CVeskRCPtr<CVeskCameraPropertyStaticSkyBox> m_spSkyBox;
    CVeskRCPtr<CVeskCameraPropertyStaticSunCorona> m_spSunCorona;
    CVeskRCPtr<CVeskCameraPropertyStaticVisibilityManager> m_spVisibility;
    CVeskRCPtr<CAppCameraPropertyFollowVehicle> m_spFollow;
    CVeskRCPtr<CAppCameraPropertyOverlay> m_spOverlay;
    CVeskRCPtr<CAppCameraPropertyBumperCam> m_spBumper;
    CVeskRCPtr<CAppCameraPropertyCrashCam> m_spCrash;
    CVeskRCPtr<CAppCameraPropertyMarkers> m_spMarkers;
    // Owned by the director, in the director's level.
    CVeskGameObjectSkyBox* m_pkSkyBoxObject = nullptr;
    CVeskRCPtr<CVeskIniFile> m_spSettings;
    CVeskObjectRef m_kVehicle;
    // The car's section in the camera settings file.
    VeskString m_kVehicleName;
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
};

class CAppCinematicDirector : public CVeskGameObjectCinematicDirector {
public:
    // The background of the rear-view mirror when the track names no sky or fog colour.
    static constexpr float DEFAULT_BACKGROUND[3] = {0.8f, 0.8f, 0.9f};

    CAppCinematicDirector(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CAppCinematicDirector() override;

    // Once, after the director joined the race level: the player's car (whose update the
    // director follows), the split-screen layout, the player's camera, the race's game clock and
    // texture cache, and whether the race has exactly one human player. Starts in "Race".
    void Setup(CVehicle* pkVehicle, int iSplitScreenLayout, CVeskSgCamera* pkCamera, CVeskGameClock* pkClock,
               CVeskSgTextureCache* pkTextureCache, bool bSinglePlayer);

    // At the car, in metres in the game's axes, with the car's physics velocity; turned as the
    // camera looks.
    void UpdateListener(const CVeskGameFrameInfo& kInfo) override;

    // The track's sky colour of the run's time of day ("SkyColorRGB" of its sky-box section, else
    // "FogColorRGB" of its fog section), else the default background; nothing is written.
    static SgPoint3 ReadTrackBackground(CVeskIniFile* pkTrackIni, int iTimeOfDay);

    CVehicle* GetVehicle() const;
    CVeskGameObject* GetFollowedObject() const override;
    int GetSplitScreenLayout() const { return m_iSplitScreenLayout; }
    CVeskGameClock* GetGameClock() const { return m_pkGameClock; }
    const CAppCinematicCameraSet* GetCameraSet() const { return m_pkCameraSet; }

private:
    void BuildSharedProperties(CVehicle* pkVehicle, bool bSinglePlayer);
    void BuildControllers(CVehicle* pkVehicle);
    void FreeCameraSet();

    CAppCinematicCameraSet* m_pkCameraSet = nullptr;
    CVeskObjectRef m_kVehicle;
    int m_iSplitScreenLayout = 0;
    // The race controller's, which outlives its directors.
    CVeskGameClock* m_pkGameClock = nullptr;
};
