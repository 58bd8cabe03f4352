#pragma once
// The race controller of a race on one screen or split between two players: it loads the track
// with its time of day, sky, fog and catch-up settings, sets up visibility, fading, music and
// volumes, and each frame ranks the cars and decides when the race is over.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/race/CAppRaceParticipant.h"
#include "game/race/CGameControllerBase.h"
#include "game/track/CShadowSkin.h"

class CVeskIniFile;
class SgAVObject;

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

    CAppGameCtrl1PlayerRace();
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
    void UpdateCatchUp();
    void UpdateGhost();
    void CreateDirectors();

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
    // The cars of the racers list, in list order; none until the race vehicles answer for
    // themselves.
    virtual void CollectParticipants(CVeskArray<CAppRaceParticipant*>& kParticipants);

private:
    CVeskRCPtr<CShadowSkin> m_spShadowSkin;
    CVeskArray<CVeskObjectRef> m_kPlayerVehicles;
    int m_iLastGhostLap = -1;
    CVeskObjectRef m_kGhostPlayerVehicle;
    CVeskObjectRef m_kGhostRecorder;
    bool m_bCatchUpEnabled = false;
    int m_iCatchUpDistance = 10;
    float m_fCatchUpMinimumRatio = 0.01f;
    VeskString m_kTrackIniPath;
    VeskString m_kTrackScenePath;
    CVeskRCPtr<CVeskIniFile> m_spTrackIni;
};
