#pragma once
// The race controller: it loads a race step by step, owns the race level with its game clock and
// caches, and runs the level each frame. The load sub-state calls, one per frame: LoadLevelStep
// until it answers false, LoadSound, LoadTrackSettings, Preload, (the level's object creation),
// CreatePlayers, CreateVisibility and FinishLoading; only then may Update and Render be called.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CVeskGameObjectCinematicDirector.h"
#include "game/objects/CVeskGameClock.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgTextureCache.h"

class CAppLevel;
class CRaceGameLevel;

class CGameControllerBase : public CVeskRC {
public:
    // The longest step the race clock hands on, seconds.
    static constexpr float kMaxClockStep = 0.05f;
    static constexpr int kIdleStep = -1;
    // The shared generator's seed at the start of every race load: its start seed, as a fresh
    // program has it.
    static constexpr uint32_t kRandomSeed = 1;

    CGameControllerBase();
    ~CGameControllerBase() override;

    virtual void AfterObjectTypes();
    // Ends the race: the directors go. The run phase releases the level afterwards.
    virtual void Shutdown();
    // The level's update with frame information from the race clock; the caller ticks the clock.
    virtual void Update();
    // Passes 0 and 1 render the level with the application's game time; other passes nothing.
    virtual void Render(int iPass);
    virtual void UpdateRaceRules();
    virtual void LoadSound();
    virtual void LoadTrackSettings();
    // Runs the preload list "PreLoad.INI" into the three caches.
    virtual void Preload();
    virtual void CreatePlayers();
    virtual void CreateVisibility();
    virtual void FinishLoading();
    // The race level with a reference for the caller; null here.
    virtual CAppLevel* CreateLevel();
    virtual void BeforeObjectTypes();
    virtual void RegisterObjectTypes();

    // One step of making the level: true while steps remain. The first step starts the race from
    // the same state whenever it is loaded: the race clock starts over at 0 and the shared
    // generator (with the table random values drawn from it) at kRandomSeed, so neither how long
    // the menus ran nor what they drew carries into the race. The last step leaves the clock
    // stopped, the physics not stepping and the race not over; a call after it starts anew.
    bool LoadLevelStep();
    int GetStepState() const { return m_iStepState; }

    // Each cache is made on first use.
    CVeskSgGeometryCache* GetPhysicsGeometryCache();
    CVeskSgGeometryCache* GetSceneCache();
    CVeskSgTextureCache* GetTextureCache();

    // Lets go of the level and its caches.
    virtual void ReleaseLevel();

    // Null while no level is loaded.
    CRaceGameLevel* GetLevel() const;
    CAppLevel* GetAppLevel() const { return m_spLevel.Get(); }
    void SetLevel(CAppLevel* pkLevel);

    // Handles to the directors, game objects of the level; a director that left it reads null.
    const CVeskArray<CVeskObjectRef>& GetDirectors() const { return m_kDirectors; }
    void AddDirector(CVeskGameObjectCinematicDirector* pkDirector);

    CVeskGameClock& GetClock() { return m_kClock; }
    // Time and step of the race clock (step 0 while the clock is stopped).
    CVeskGameFrameInfo ClockFrameInfo() const;
    // Time, step and application of the application's game time (without the game's application:
    // time 0 and the framework application).
    CVeskGameFrameInfo GameTimeFrameInfo() const;

    bool IsClockStopped() const { return m_bClockStopped; }
    void SetClockStopped(bool bStopped) { m_bClockStopped = bStopped; }
    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsRaceOver() const { return m_bRaceOver; }
    void SetRaceOver(bool bOver) { m_bRaceOver = bOver; }
    bool IsShutDown() const { return m_bShutDown; }
    // Set by a player's input (the pause key, or the player's input device lost); the race
    // sub-state clears it when it opens the pause menu.
    bool IsPauseRequested() const { return m_bPauseRequest; }
    void SetPauseRequest(bool bRequest) { m_bPauseRequest = bRequest; }

protected:
    CVeskArray<CVeskObjectRef>& Directors() { return m_kDirectors; }

private:
    int m_iStepState = kIdleStep;
    bool m_bRaceOver = false;
    bool m_bPaused = false;
    bool m_bPauseRequest = false;
    CVeskRCPtr<CAppLevel> m_spLevel;
    CVeskGameClock m_kClock;
    bool m_bClockStopped = false;
    CVeskRCPtr<CVeskSgGeometryCache> m_spPhysicsGeometryCache;
    CVeskRCPtr<CVeskSgGeometryCache> m_spSceneCache;
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
    CVeskArray<CVeskObjectRef> m_kDirectors;
    bool m_bShutDown = false;
};
