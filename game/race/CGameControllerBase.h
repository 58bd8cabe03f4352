#pragma once
// The race controller: it loads a race step by step, owns the race level with its game clock and
// caches, creates the players and the camera directors, and runs the race each frame.
//
// Until the race controller exists it keeps the flags the race's states set and read, its
// directors and, when given one, its level; its loading steps finish at once.
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"

class CRaceGameLevel;

class CGameControllerBase : public CVeskRC {
public:
    CGameControllerBase() = default;
    ~CGameControllerBase() override;

    // Ends the race: the players and the directors go.
    virtual void Shutdown();
    // Lets go of the level and its caches.
    virtual void ReleaseLevel();

    // Null while no level is loaded.
    CRaceGameLevel* GetLevel() const { return m_spLevel.Get(); }
    void SetLevel(CRaceGameLevel* pkLevel);

    const CVeskArray<CVeskRCPtr<CVeskGameObjectCinematicDirector>>& GetDirectors() const { return m_kDirectors; }
    void AddDirector(CVeskGameObjectCinematicDirector* pkDirector);

    bool IsClockStopped() const { return m_bClockStopped; }
    void SetClockStopped(bool bStopped) { m_bClockStopped = bStopped; }
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsShutDown() const { return m_bShutDown; }
    // Set by a player's input (the pause key, or the player's input device lost); the race
    // sub-state clears it when it opens the pause menu.
    bool IsPauseRequested() const { return m_bPauseRequest; }
    void SetPauseRequest(bool bRequest) { m_bPauseRequest = bRequest; }

private:
    CVeskRCPtr<CRaceGameLevel> m_spLevel;
    CVeskArray<CVeskRCPtr<CVeskGameObjectCinematicDirector>> m_kDirectors;
    bool m_bClockStopped = true;
    bool m_bPaused = false;
    bool m_bShutDown = false;
    bool m_bPauseRequest = false;
};
