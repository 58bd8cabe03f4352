#pragma once
// The race controller of a race on one screen or split between two players: it loads the track
// with its time of day, sky, fog and catch-up settings, sets up visibility, fading, music and
// volumes, and each frame ranks the cars and decides when the race is over.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/race/CGameControllerBase.h"
#include "game/track/CShadowSkin.h"
#include "game/vehicles/CAppRaceParticipant.h"

struct CAppCopStartRecord;
class CAppGOStartPositionType;
class CAppGhostVehicle;
class CVehicleMotionRecorder;
class CAppPlayerVehicle;
class CPlayerInfo;
class CVehicleDriver;
class CVeskGameObjectType;
class CVeskIniFile;
class SgAVObject;
struct CAppStartRecord;

// The track's section names of one time of day.
struct CAppTrackSections {
    const char* pcMorph;
    const char* pcFog;
    const char* pcSun;
    const char* pcTimeOfDay;
};

class CAppGameCtrl1PlayerRace : public CGameControllerBase {
public:
    static constexpr int kNightTimeOfDay = 3;
    static constexpr int kPlayModeCopVsRacer = 3;

    // Installs the race results' reference time (TrackReferenceTime) unless one is installed.
    CAppGameCtrl1PlayerRace();
    // The track's best lap time from the fixed database: the fastest of its "TrackBestLapTime"
    // records, in seconds; 0 when it has none.
    static float TrackReferenceTime(int32_t iTrackId);
    ~CAppGameCtrl1PlayerRace() override;

    // Stops the music and lets it go.
    void Shutdown() override;
    // Positions, catch-up, the finish check and the ghost, in that order.
    void UpdateRaceRules() override;
    void LoadSound() override;
    void LoadTrackSettings() override;
    void Preload() override;
    void CreatePlayers() override;
    void CreateVisibility() override;
    void FinishLoading() override;
    CAppLevel* CreateLevel() override;
    void RegisterObjectTypes() override;

    void UpdatePositions();
    void CheckFinished();
    // Catch-up factors for the cars behind the leader, by how far they trail.
    void UpdateCatchUp();
    // Records the time trial's laps and replays the best on the ghost.
    void UpdateGhost();
    // One director per player vehicle, in the screen slot of its player.
    void CreateDirectors();

    // ---- The race set-up, in the order CreatePlayers runs it
    void CreateHumanPlayers(CAppGOStartPositionType* pkStarts);
    void CreateComputerPlayers(CAppGOStartPositionType* pkStarts);
    void CreatePolice();
    // A car of the "PlayerVehicle" type at the start, added to the level; null, logged by the
    // vehicle type, when the car cannot be built.
    virtual CAppPlayerVehicle* CreateVehicle(const VeskString& kName, int iColorIndex, int iSecondIndex,
                                             const CAppStartRecord& kStart, int iListener);
    virtual CAppPlayerVehicle* CreatePoliceVehicle(const VeskString& kName, const CAppCopStartRecord& kStart);
    void AttachHumanController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver);
    void AttachComputerController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver);
    void AttachPoliceController(CAppPlayerVehicle* pkVehicle, CVehicleDriver* pkDriver);
    void SetUpHumanVehicle(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kInfo);
    void SetUpComputerVehicle(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kInfo);
    CVehicleDriver* CreateOpponentDriver(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kInfo);
    CVehicleDriver* CreateFugitiveDriver(CAppPlayerVehicle* pkVehicle, const CPlayerInfo& kInfo);
    CVehicleDriver* CreatePoliceDriver(CAppPlayerVehicle* pkVehicle, int iNumber);
    CVehicleDriver* CreateComputerPoliceDriver(CAppPlayerVehicle* pkVehicle, int iPlayerId);
    // The time trial's ghost of the player's car and the recorder of the player's laps.
    void CreateGhost(CAppPlayerVehicle* pkVehicle);

    // The human players' cars in creation order (null for a car that has gone).
    int GetPlayerVehicleCount() const { return m_kPlayerVehicles.GetCount(); }
    CAppPlayerVehicle* GetPlayerVehicle(int iIndex) const;
    CAppGhostVehicle* GetGhost() const;
    CVehicleMotionRecorder* GetGhostRecorder() const;
    int GetLastGhostLap() const { return m_iLastGhostLap; }

    // Time of day 1, 2 and 3 take the sections ending in 2, 3 and 4; any other the plain ones.
    static CAppTrackSections ChooseTrackSections(int iTimeOfDay);
    // Every texture filter above bilinear, and trilinear ones of texture effects, become
    // bilinear; returns how many were changed.
    static int DowngradeTextureFilters(SgAVObject* pkObject);

    // The fade sections of the level's objects that "FadeProperties.ini" has, by the object's type
    // name ("DedicatedObject" refined by its kind); none is made. How many were found: what such a
    // section would set is not decided, so nothing of it is applied.
    int LookUpObjectFadeSections(CVeskIniFile* pkFadeProperties);

    // The track's files come from the run settings; a view that shows a track of its own names
    // its INI and scene data paths here.
    void SetTrackFiles(const char* pcIniPath, const char* pcScenePath);
    VeskString GetTrackIniPath() const;
    VeskString GetTrackScenePath() const;
    // The run settings hold their track's INI for the race; the controller holds a named one.
    void GetTrackIniFile(CVeskRCPtr<CVeskIniFile>& out);

    CShadowSkin* GetShadowSkin() const { return m_spShadowSkin.Get(); }
    bool IsCatchUpEnabled() const { return m_bCatchUpEnabled; }
    int GetCatchUpDistance() const { return m_iCatchUpDistance; }
    float GetCatchUpMinimumRatio() const { return m_fCatchUpMinimumRatio; }

protected:
    // The cars of the racers list, in list order.
    virtual void CollectParticipants(CVeskArray<CAppRaceParticipant*>& kParticipants);
    // Every type the race level gets goes through here, in registration order.
    virtual void RegisterLevelType(CVeskGameObjectType* pkType);

private:
    CVeskRCPtr<CShadowSkin> m_spShadowSkin;
    CVeskArray<CVeskObjectRef> m_kPlayerVehicles;
    int m_iLastGhostLap = -1;
    CVeskObjectRef m_kGhostPlayerVehicle;
    CVeskObjectRef m_kGhostRecorder;
    CVeskObjectRef m_kGhost;
    bool m_bCatchUpEnabled = false;
    int m_iCatchUpDistance = 10;
    float m_fCatchUpMinimumRatio = 0.01f;
    VeskString m_kTrackIniPath;
    VeskString m_kTrackScenePath;
    CVeskRCPtr<CVeskIniFile> m_spTrackIni;
};
