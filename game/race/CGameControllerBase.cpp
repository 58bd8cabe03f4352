/*
 * Carries the race controller's shared behaviour: a level load split into steps by LoadLevelStep,
 * caches built on first use, and a per-frame Update and Render that pass the level frame
 * information from either the race clock or the application's game time. Most load hooks are empty
 * here and left for derived controllers. The level and its three caches are reference-counted and
 * are let go together by ReleaseLevel or the destructor.
 */
#include "game/race/CGameControllerBase.h"

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/app/CApplication.h"
#include "game/objects/CVeskGameObjectAnimationPropertyData.h"
#include "game/race/CAppLevel.h"
#include "game/race/CAppPreload.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

CGameControllerBase::CGameControllerBase() : m_kClock(kMaxClockStep) {}

// The director handles are cleared before the level their objects live in is released.
CGameControllerBase::~CGameControllerBase() {
    m_kDirectors.Clear(true);
    m_spLevel.Release();
    m_spPhysicsGeometryCache.Release();
    m_spSceneCache.Release();
    m_spTextureCache.Release();
}

void CGameControllerBase::AfterObjectTypes() {}

void CGameControllerBase::Shutdown() {
    // The level is kept; only IsShutDown changes and the directors go, until ReleaseLevel drops
    // the level.
    m_bShutDown = true;
    m_kDirectors.Clear(true);
}

void CGameControllerBase::Update() {
    // Update uses the race clock, so while the clock is stopped the level gets a step of 0 and its
    // time does not advance.
    if (!m_spLevel.IsValid()) return;
    m_spLevel->Update(ClockFrameInfo());
}

// Render uses the application's game time rather than the race clock, so drawing keeps its time
// while the race clock is stopped.
void CGameControllerBase::Render(int iPass) {
    if (iPass != 0 && iPass != 1) return;
    if (!m_spLevel.IsValid()) return;
    m_spLevel->Render(GameTimeFrameInfo(), iPass);
}

void CGameControllerBase::UpdateRaceRules() {}
void CGameControllerBase::LoadSound() {}
void CGameControllerBase::LoadTrackSettings() {}

void CGameControllerBase::Preload() {
    // The caches come through their getters, so the preload creates them if needed and fills the
    // same instances the level later reaches through those getters.
    CAppPreload kPreload(GetPhysicsGeometryCache(), GetSceneCache(), GetTextureCache());
    // A failed entry was only counted; the objects that need it load it themselves later.
    kPreload.Run(CVeskSgApplication::DataPath("Ini", "PreLoad.INI").GetText());
}

void CGameControllerBase::CreatePlayers() {}
void CGameControllerBase::CreateVisibility() {}
void CGameControllerBase::FinishLoading() {}
CAppLevel* CGameControllerBase::CreateLevel() { return nullptr; }
void CGameControllerBase::BeforeObjectTypes() {}
void CGameControllerBase::RegisterObjectTypes() {}

bool CGameControllerBase::LoadLevelStep() {
    // A finished load leaves kIdleStep, so the next call starts again at step 0; a full load is
    // five calls, steps 0 to 3 answering true and the fifth answering false.
    if (m_iStepState == kIdleStep) m_iStepState = 0;
    switch (m_iStepState) {
        case 0: {
            m_kClock.Restart();
            // The generator is seeded before the table values are restarted, so those values are
            // drawn from the freshly seeded sequence.
            CVeskRandom::Shared().Seed(kRandomSeed);
            RestartTableRandom();
            CAppLevel* pkLevel = CreateLevel();
            // The smart pointer takes its own reference; releasing the one CreateLevel handed over
            // leaves the controller holding exactly one. With the base CreateLevel returning null,
            // the level stays invalid and the later steps skip their level work.
            m_spLevel = pkLevel;
            // CreateLevel handed over a reference of its own.
            if (pkLevel) pkLevel->Release();
            if (m_spLevel.IsValid()) m_spLevel->SetScene(new CVeskSgScene);
            break;
        }
        case 1: BeforeObjectTypes(); break;
        case 2: RegisterObjectTypes(); break;
        case 3: AfterObjectTypes(); break;
        default:
            if (m_spLevel.IsValid()) {
                // Types are initialized with the application's game time, not the race clock,
                // which has only just restarted.
                m_spLevel->InitializeTypes(GameTimeFrameInfo());
                m_spLevel->SetPhysicsRunning(false);
            }
            // The clock stays stopped until SetClockStopped(false), so ClockFrameInfo gives a step
            // of 0 until then.
            m_bClockStopped = true;
            m_bRaceOver = false;
            m_iStepState = kIdleStep;
            return false;
    }
    // Only a step that answered true advances the state; the finishing step has already set
    // kIdleStep.
    ++m_iStepState;
    return true;
}

CVeskSgGeometryCache* CGameControllerBase::GetPhysicsGeometryCache() {
    // The physics and scene caches are separate instances built with the same arguments.
    if (!m_spPhysicsGeometryCache.IsValid()) m_spPhysicsGeometryCache = new CVeskSgGeometryCache(false, false);
    return m_spPhysicsGeometryCache.Get();
}

CVeskSgGeometryCache* CGameControllerBase::GetSceneCache() {
    if (!m_spSceneCache.IsValid()) m_spSceneCache = new CVeskSgGeometryCache(false, false);
    return m_spSceneCache.Get();
}

CVeskSgTextureCache* CGameControllerBase::GetTextureCache() {
    if (!m_spTextureCache.IsValid()) m_spTextureCache = new CVeskSgTextureCache;
    return m_spTextureCache.Get();
}

void CGameControllerBase::ReleaseLevel() {
    // The caches go with the level, so the next load builds fresh ones on first use.
    m_spLevel.Release();
    m_spPhysicsGeometryCache.Release();
    m_spSceneCache.Release();
    m_spTextureCache.Release();
}

CRaceGameLevel* CGameControllerBase::GetLevel() const { return m_spLevel.Get(); }

void CGameControllerBase::SetLevel(CAppLevel* pkLevel) { m_spLevel = pkLevel; }

void CGameControllerBase::AddDirector(CVeskGameObjectCinematicDirector* pkDirector) {
    // A null director is skipped rather than stored as an empty handle.
    if (pkDirector) m_kDirectors.Add(CVeskObjectRef(pkDirector));
}

CVeskGameFrameInfo CGameControllerBase::ClockFrameInfo() const {
    CVeskGameFrameInfo kInfo;
    // The time is taken from the clock even while it is stopped; only the step is zeroed, e.g. a
    // clock stopped at 12.5 s gives time 12.5 and step 0.
    kInfo.m_fTime = static_cast<float>(m_kClock.GetCurrentTime());
    kInfo.m_fFrameStep = m_bClockStopped ? 0.0f : m_kClock.GetFrameStep();
    kInfo.m_pkApplication = CVeskSgApplication::GetVeskApplication();
    kInfo.m_pkLevel = m_spLevel.Get();
    return kInfo;
}

CVeskGameFrameInfo CGameControllerBase::GameTimeFrameInfo() const {
    CVeskGameFrameInfo kInfo;
    kInfo.m_pkLevel = m_spLevel.Get();
    CApplication* pkApplication = GetApplication();
    // Without the game's application (a tool's or a view's framework application) there is no
    // game time, but the types still find their data through the application.
    if (!pkApplication) {
        kInfo.m_pkApplication = CVeskSgApplication::GetVeskApplication();
        return kInfo;
    }
    const CAppGameTime* pkTime = pkApplication->GetGameTime(false);
    kInfo.m_fTime = pkTime->m_fCurrentTime;
    kInfo.m_fFrameStep = pkTime->m_fFrameTime;
    // The application comes from the game time record here, not from the framework.
    kInfo.m_pkApplication = pkTime->m_pkApplication;
    return kInfo;
}
