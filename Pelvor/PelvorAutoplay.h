#pragma once
// Autoplay: with PELVOR_AUTOPLAY=1 the program plays one race by itself on the game's own path
// (boot, the text test menus, each chosen with Return, loading, line-up, countdown, the race, its
// results). A scripted player
// presses the keys a person would through a scripted DirectInput source, and the race's outcome
// goes into "AutoplayReport.ini" in the user folder, with screenshots of the line-up, the
// countdown, the middle of the first lap and the moment after the finish, and with what drove each
// car: the driver's class, the frames it raced with a rear wheel on grass, and for a computer
// driver its kind, character, goals, hits and respawns;
// with [Traffic], what the traffic generator counted and how its pool held; with [Police], how long
// a police car held player 1 as its target and the chase's outcome; in a VersusCop race, with
// [Chase] and a [ChaseCop<n>] per police driver, how the police pressed the fugitive and whether
// they caught it; with [Effects], the level's effect types and objects and how often the track's
// gate relay and its corona switched. A chase ends at its outcome: a wrecked fugitive counts as the race's end.
// PELVOR_AUTOPLAY_WRECK_FRAME=n wrecks player 1's car in the race's n-th frame through its damage,
// so that a run shows the game ending a chase at a wreck, which the scripted driving never makes.
// PELVOR_AUTOPLAY_STRAIGHT=1 holds the throttle without steering until the player's car has been
// put back on the road once (it leaves the ring, falls off the ground and is respawned), then
// drives as usual; the report gives, for every car, the times it was put back and when it first
// fell below the ground and was first put back, where.
// With the game's menus ([Boot] "Menu Mode" 0) the scripted player walks them as well, from the
// boot through a single race and its post-race windows back to the main menu and out
// (PelvorAutoplayMenus.cpp); the race's report counts frames from the frame it starts loading in,
// so that runs whose menus went differently compare their races (which start alike).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/app/CGame.h"

class CAppPlayerVehicle;
class CAppStateGameRun;
class CRaceGameLevel;
class DInputScriptedSource;

class PelvorAutoplay {
public:
    // Whether PELVOR_AUTOPLAY asks for it ("1").
    static bool Requested();
    // Puts the scripted source in place of SDL's devices, the autoplay game's factory in place of
    // the game's, and seeds the shared random generator.
    static void Install();
    static void Uninstall();
    // The program's exit code after the run: 1 when the race did not finish (a chase finishes at
    // its outcome).
    static int ExitCode(int iRunExitCode);

    // What autoplay saw of one race car, frame by frame: the computer driver's state is kept from
    // its last racing frame, since the finish hands every car to an autopilot.
    struct CarRecord {
        // Identity only; never followed.
        const CAppPlayerVehicle* m_pkCar = nullptr;
        std::string m_kDriver;
        // The driver after the finish, and how far the car moved forward under an autopilot.
        std::string m_kDriverAfterFinish;
        float m_fAutopilotAdvance = 0.0f;
        float m_fAutopilotThrottle = 0.0f;
        // km/h.
        float m_fTopSpeed = 0.0f;
        // The farthest the car strayed from the waypoint line while it raced (metres, flat).
        float m_fMostOffLine = 0.0f;
        // The frames it raced with a rear wheel on grass.
        int m_iRearOnGrassFrames = 0;
        SgPoint3 m_kLastPosition{0.0f, 0.0f, 0.0f};
        // The frame the car was first seen finished; 0 while it races.
        int m_iFinishFrame = 0;
        bool m_bPositionKnown = false;
        // Computer drivers only (kind -1 otherwise).
        int m_iKind = -1;
        std::string m_kCharacter;
        std::string m_kGoals;
        std::vector<std::string> m_kGoalsUsed;
        std::string m_kFinalGoal;
        int m_iHits = 0;
        int m_iRespawns = 0;
        // Seen by the car's moves: the times it was put back (a jump of more than
        // kPutBackDistance in one frame), the frame it first fell below the ground, the frame of
        // the first put-back after it, and the waypoint nearest to where that put it, with the
        // horizontal distance to it (game units) and whether it carries the respawn flag.
        int m_iPutBacks = 0;
        int m_iFellFrame = 0;
        int m_iPutBackFrame = 0;
        int m_iPutBackWaypoint = -1;
        float m_fPutBackOffset = -1.0f;
        bool m_bPutBackOnRespawnPlace = false;
    };

    // What autoplay saw of the traffic generator, frame by frame.
    struct TrafficRecord {
        bool m_bPresent = false;
        // Active and pooled cars together, as first seen, and whether every racing frame kept it.
        int m_iPoolSize = -1;
        bool m_bPoolSizeKept = true;
        int m_iMostActive = 0;
        // The longest way (game units) one spawned car drove while it stayed out, and the cars out
        // in the last frame with how far each drove so far.
        float m_fLongestDrive = 0.0f;
        struct Driving {
            const void* m_pkCar = nullptr;  // identity only
            SgPoint3 m_kLast{0.0f, 0.0f, 0.0f};
            float m_fDriven = 0.0f;
        };
        std::vector<Driving> m_kDriving;
        // Each spawn a camera saw at least once while it was out: the car and its spawn count.
        std::vector<std::pair<const void*, int>> m_kSeen;
    };

    // What autoplay saw of the police: the most racing frames one police car held player 1's driver
    // as its target without a break, and whether one held it in the last racing frame.
    struct PoliceRecord {
        int m_iCars = 0;
        int m_iLongestHoldFrames = 0;
        bool m_bHeldAtEnd = false;
        struct Hold {
            const void* m_pkDriver = nullptr;  // identity only
            int m_iFrames = 0;
        };
        std::vector<Hold> m_kHolds;
    };

    // What autoplay saw of a VersusCop chase, player 1 the fugitive: per police driver, the racing
    // frames it spent in its Push or Bash goal with the fugitive as its target (in all and the
    // longest unbroken stretch), its least distance to the fugitive in metres and its goal in the
    // last racing frame; and, once the race is over, the outcome: "caught" when the fugitive's car
    // was wrecked, "lost" when its time ran out ("timeout") or its laps were done ("laps").
    struct ChaseRecord {
        bool m_bPresent = false;
        struct Cop {
            const void* m_pkDriver = nullptr;  // identity only
            std::string m_kName;
            std::string m_kCar;
            int m_iPoliceType = -1;
            int m_iPushBashFrames = 0;
            int m_iLongestPushBashFrames = 0;
            int m_iRunFrames = 0;
            // Negative until the cop and the fugitive were both seen.
            float m_fLeastDistance = -1.0f;
            std::string m_kFinalGoal;
        };
        std::vector<Cop> m_kCops;
        std::string m_kOutcome;
        std::string m_kReason;
        int m_iOutcomeFrame = 0;
    };

    // What autoplay saw of the level's effects: how many of the effect types the race level holds,
    // the effect objects it made while loading, and how often the track's gate relay and the
    // corona it relays to were switched while the race ran.
    struct EffectsRecord {
        bool m_bPresent = false;
        int m_iTypes = 0;
        int m_iObjects = 0;
        int m_iRelaySwitches = 0;
        int m_iCoronaSwitches = 0;
        // The states last seen; -1 before the first look.
        int m_iRelayOn = -1;
        int m_iCoronaOn = -1;
        // The blinking sign's glow changes, and the bent barrier: whether its bend has run and the
        // farthest any of its vertices moved from where it was written.
        int m_iGlowSwitches = 0;
        int m_iGlowOn = -1;
        bool m_bBarrierDeformed = false;
        float m_fBarrierLargestMove = 0.0f;
        // The animated props: the sign's animation time, how often the blinking corona's on flag
        // changed (its last state, -1 before the first look) and how often the hum started.
        float m_fSignAnimationTime = 0.0f;
        int m_iCoronaBlinks = 0;
        int m_iBlinkingCoronaOn = -1;
        int m_iSoundPlays = 0;
        // The demo planetoid's path length in units and its trail's rings in use, last seen.
        float m_fPlanetoidTravel = 0.0f;
        int m_iTrailRings = 0;
        // The physics effects after loading, and of those the ones hit and the ones removed
        // (after their fade or unseen while moving).
        int m_iPhysicsEffects = 0;
        int m_iPhysicsEffectsHit = 0;
        int m_iPhysicsEffectsRemoved = 0;
    };

    // What autoplay saw of the particle systems: how many the level holds and how many follow a
    // race car, the particles born while the race ran, and the type's pool of particle records
    // (its highest live count and the records it ever allocated).
    struct ParticlesRecord {
        bool m_bPresent = false;
        int m_iSystems = 0;
        int m_iCarSystems = 0;
        int m_iBorn = 0;
        int m_iMostLive = 0;
        int m_iRecords = 0;
        // The level's births when the race began; -1 before.
        int m_iBornAtStart = -1;
        // Quads drawn while the race ran (the type's count when it began; -1 before) and the
        // geometries the type made.
        long long m_iDrawn = 0;
        long long m_iDrawnAtStart = -1;
        int m_iGeometries = 0;
    };

    // What autoplay saw on its walk through the game's menus ([Boot] "Menu Mode" 0; the walk's
    // script and its report sections are PelvorAutoplayMenus.cpp's). A screen is the deepest
    // unfinished window, video or race of the state tree.
    struct MenusRecord {
        bool m_bChecked = false;
        bool m_bInForce = false;
        // The current screen, held until it gives way (let go before the game shuts down), its
        // name and first frame, and each screen that gave way as "<first frame>,<name>,<result
        // then>".
        CVeskRCPtr<CAppState> m_spScreen;
        std::string m_kScreen;
        int m_iScreenFrame = 0;
        int m_iActiveFrames = 0;
        std::vector<std::string> m_kScreens;
        // The script's step shown last (-1 before the first), the frames waited since (the race's
        // own frames not counted) and whether a step never came.
        int m_iStep = -1;
        int m_iWaited = 0;
        bool m_bFailed = false;
        // The last step's screen was reached.
        bool m_bWalked = false;
        // The key held since the last frame, the frame the next may be pressed, and what a step
        // keeps while it picks (-1 before it looked).
        uint8_t m_byHeldKey = 0;
        int m_iNextKeyFrame = 0;
        int m_iStepMemory = -1;
        // The memory-card window's mode while it is the screen.
        int m_iCardMode = -1;
        // The race: its racing frames, the pause key's frame, and whether the volumes after the
        // pause were taken.
        int m_iRaceFrames = 0;
        bool m_bPausePressed = false;
        bool m_bResumedVolumes = false;
        int m_iMainShowings = 0;
        bool m_bMainMenuShot = false;
        // The report's sections' lines.
        std::vector<std::string> m_kVolumes;
        std::vector<std::string> m_kResults;
        std::vector<std::string> m_kLeagueRun;
        std::vector<std::string> m_kSaveGames;
        std::vector<std::string> m_kMainMenuBoxes;
    };

    struct State {
        DInputScriptedSource* m_pkSource = nullptr;
        int m_iFrames = 0;
        int m_iLineUpFrames = 0;
        int m_iCountdownFrames = 0;
        bool m_bTextMenuShot = false;
        // The file of the start-up video playing (empty between videos), how many were seen and
        // the frames since the current one started.
        std::string m_kVideoFile;
        int m_iVideos = 0;
        int m_iVideoFrames = 0;
        bool m_bStartPressed = false;
        bool m_bStartReleased = false;
        // Return is held for the memory-card window's answer, let go the frame after.
        bool m_bCardAnswerHeld = false;
        bool m_bLineUpShot = false;
        bool m_bSkipPressed = false;
        bool m_bSkipReleased = false;
        bool m_bCountdownShot = false;
        bool m_bMidLapShot = false;
        bool m_bFinishShot = false;
        bool m_bRaceEnded = false;
        bool m_bQuitPosted = false;
        int m_iFinishFrame = 0;
        int m_iFramesAfterFinish = 0;
        uint8_t m_byThrottleKey = 0xC8;
        uint8_t m_bySteerLeftKey = 0xCB;
        uint8_t m_bySteerRightKey = 0xCD;
        bool m_bKeysRead = false;
        std::vector<std::string> m_kShots;
        std::vector<CarRecord> m_kCars;
        // The waypoint ring's length in game units.
        float m_fLapLength = 0.0f;
        TrafficRecord m_kTraffic;
        PoliceRecord m_kPolice;
        ChaseRecord m_kChase;
        EffectsRecord m_kEffects;
        ParticlesRecord m_kParticles;
        std::string m_kLastReport;
        // PELVOR_AUTOPLAY_WRECK_FRAME (0: never), the race frames seen, and the frame of the wreck.
        int m_iWreckFrame = 0;
        int m_iRaceFrames = 0;
        int m_iWreckedAtFrame = 0;
        // PELVOR_AUTOPLAY_STRAIGHT.
        bool m_bDriveStraight = false;
        // The preset's pause key, and the race's report sections as last written.
        uint8_t m_byPauseKey = 0x01;
        // The frame the race started loading: the race's sections count their frames from it.
        int m_iRaceLoadFrame = 0;
        std::string m_kRaceReport;
        MenusRecord m_kMenus;
    };
    static State& Get();
};

// The game with the scripted player and the report after each frame.
class PelvorAutoplayGame : public CGame {
public:
    void Update() override;
    CVeskRCPtr<CAppState> CreateRootState() override;
    // The screen the menu walk holds goes before the game and its states.
    void Terminate() override;

private:
    // Return pressed and let go in each text menu, and the first one's screenshot.
    void ChooseInTextMenu();
    // Lets the first start-up video play to its end, with a shot 10 frames in; skips each later one.
    void WatchVideos();
    void Step();
    void Steer(CAppPlayerVehicle& kCar);
    void Observe(CRaceGameLevel& kLevel, bool bRacing);
    void ObservePutBack(CRaceGameLevel& kLevel, CAppPlayerVehicle& kCar, PelvorAutoplay::CarRecord& kRecord);
    void ObserveTraffic(CRaceGameLevel& kLevel);
    void ObservePolice(CRaceGameLevel& kLevel);
    void ObserveEffects(CRaceGameLevel& kLevel);
    void ObserveAnimatedProps(CRaceGameLevel& kLevel);
    void ObserveParticles(CRaceGameLevel& kLevel, bool bRacing);
    // Only in a VersusCop race.
    void ObserveChase(CRaceGameLevel& kLevel);
    void EndChase(CRaceGameLevel& kLevel);
    void Wreck(CAppPlayerVehicle& kCar);
    void ReadKeys(CAppPlayerVehicle& kCar);
    void Shot(const char* pcMoment);
    void WriteReport(CAppStateGameRun& kRun, bool bFinal);
    // The race's sections, the menus' and the shots, written when they changed.
    void WriteReportFile();
    // The walk through the game's menus, once a frame after the race's own step
    // (PelvorAutoplayMenus.cpp).
    void WalkMenus();
    void TakeMainMenuShot(CAppState& kScreen);
    static std::string MenusReport();
};
