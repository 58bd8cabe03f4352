/*
 * Plays the game without a human and reports on it. Install resets the process-wide State that Get
 * returns, puts a scripted key source in as the input, hands SgAppFactory a maker of
 * PelvorAutoplayGame and seeds the shared generator. PelvorAutoplayGame::Update runs the game's
 * own update and counts the frame. It then presses keys for text menus, start-up videos, the
 * title, memory-card prompts and the race, and calls WalkMenus. While a race runs, the Observe
 * methods fold what they see into State, and WriteReport turns it into the INI text of
 * AutoplayReport.ini. After the run, ExitCode reads the outcome from State and Uninstall takes the
 * source out again.
 */
#include "Pelvor/PelvorAutoplay.h"
#include "Pelvor/PelvorAutoplayChase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/ai/CAIGoal.h"
#include "game/ai/CAIGoalBash.h"
#include "game/ai/CAIGoalComposite.h"
#include "game/ai/CAIGoalPush.h"
#include "game/ai/CAIVehicleDriverOpponent.h"
#include "game/ai/CAppAIAutoPilot.h"
#include "game/ai/CAppAIVehicleCollisionHandler.h"
#include "game/ai/CAppCopVehicleDriver.h"
#include "game/ai/traffic/CAICheapTrafficVehicle.h"
#include "game/ai/traffic/CAITrafficGenerator.h"
#include "game/app/CAppStateGame.h"
#include "game/database/CPreset.h"
#include "game/effects/CEffect.h"
#include "game/effects/CEffectAnimatedCorona.h"
#include "game/effects/CEffectAnimatedSound.h"
#include "game/effects/CEffectAnimationController.h"
#include "game/effects/CEffectDeformerBend.h"
#include "game/effects/CEffectGlowableTexture.h"
#include "game/effects/CEffectPhysics.h"
#include "game/effects/CEffectPlanetoid.h"
#include "game/effects/CEffectTrail.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/effects/particles/CEffectParticleSystemEvent.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/gamedata/AppDataType.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/race/CAppRaceResultsState.h"
#include "game/race/CAppStateGameRun.h"
#include "game/race/CAppSubStateGamePlay.h"
#include "game/race/CGameControllerBase.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "game/vehicles/controls/CAppHumanVehicleDriver.h"
#include "game/vehicles/controls/CVehicleDriver.h"
#include "game/vehicles/graphics/CGraphicalWheel.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "input/CVeskKeyboardDevice.h"
#include "menus/textmenu/CSimpleMenuState.h"
#include "menus/video/CAppStateVideoPlayer.h"
#include "menus/windows/CWinMemoryCard.h"
#include "menus/windows/CWinSplash.h"
#include "platform/dinput/DInputScriptedSource.h"
#include "platform/win32/Win32File.h"
#include "shell/SgAppFactory.h"
#include "shell/SgAppRunHook.h"
#include "shell/SgAppRunner.h"

namespace {

// Seeded into the shared generator by Install, so that every autoplay run draws the same sequence
// and two runs' reports can be compared.
constexpr uint32_t kRandomSeed = 0x5EED7u;
// Skips each start-up video after the first and ends the race line-up early; each press is held
// for one frame and let go in the next.
constexpr uint8_t kSpaceKey = 0x39;
// Frames into the first start-up video for its shot, and into each later one for its skip.
constexpr int kIntroShotFrame = 10;
// With these values, Space goes down at frame 5 of the second and each later video and up at frame
// 6, so the game sees one press per video; the first video only gets its shot at frame 10.
constexpr int kVideoSkipFrame = 5;
// Return: chooses a text menu line and is MenuSelect on the title screen.
constexpr uint8_t kReturnKey = 0x1C;
// Frames a text menu is shown before Return is let go (pressed the frame before), which chooses
// the menu's first line.
constexpr int kTextMenuFrames = 10;
// Frames in the line-up before the skip, so the line-up is seen to run, and before its shot (the
// line-up camera takes over at the director's next update).
constexpr int kLineUpFrames = 10;
// With these values, the line-up shot is taken on the fifth line-up frame and the skip press goes
// down on the tenth, so the shot always comes before the skip.
constexpr int kLineUpShotFrames = 5;
// The countdown's camera takes over at the director's next update: the shot waits for it.
constexpr int kCountdownShotFrames = 5;
// The scripted player aims at the waypoint this many ahead of its own.
constexpr int kAimAhead = 3;
// Within this angle (radians) the scripted player leaves the steering keys alone.
constexpr float kDeadBand = 0.06f;
// Frames after the race before autoplay ends the run, should the game not end it first.
constexpr int kFramesAfterFinish = 40;
// The demo track's effect that its gate trigger tells, with its corona as its listener.
constexpr const char* kGateRelayNodeName = "GateRelay";
// The node name of the effect whose first glowable texture ObserveGlowSign watches for switches
// between glowing and dark.
constexpr const char* kGlowSignNodeName = "GlowSign";
// Speeds of the car system are metres per second; the report gives them in km/h.
constexpr float kKmhPerMetrePerSecond = 3.6f;
// A car that moves farther than this in one frame (20 m; a car at its top speed moves some 4 m)
// was put back by a respawn.
constexpr float kPutBackDistance = 200.0f;
// Half a metre below the ground: the car has left it and falls.
constexpr float kBelowGround = -5.0f;
// The two respawn flags of a waypoint.
constexpr int32_t kRespawnPlaceFlags = (1 << 2) | (1 << 3);

// The factory Install hands to SgAppFactory: RunApplication then builds a PelvorAutoplayGame,
// whose root state is a PelvorAutoplayRoot.
SgApplication* CreateAutoplayApplication() { return new PelvorAutoplayGame; }

// The frame of the run counted from the frame the race started loading, so that the race's report
// compares between runs whose menus took different paths.
int RaceFrame() {
    // Worked example: if the race's phase is created while m_iFrames is still 299, the load frame
    // becomes 300. RaceFrame then reads 0 once Update has counted that frame and 1 in the next.
    const PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    return kState.m_iFrames - kState.m_iRaceLoadFrame;
}

// The game's root, which notes the frame the race starts loading in (the race itself starts from
// the same clock and generator whenever it loads).
class PelvorAutoplayRoot : public CAppStateGame {
public:
    // Runs inside CGame::Update, before PelvorAutoplayGame::Update adds one to m_iFrames, which is
    // why the frame being run is the count plus one. The base class still builds the phase; this
    // override only adds the note.
    CVeskRCPtr<CAppState> CreatePhase2(int iPhase) override {
        PelvorAutoplay::State& kState = PelvorAutoplay::Get();
        // The frame being run: the count goes up after it.
        kState.m_iRaceLoadFrame = kState.m_iFrames + 1;
        return CAppStateGame::CreatePhase2(iPhase);
    }
};

// Walks the state chain from the root through each child and returns the first CAppStateGameRun;
// null before a race is loaded or after it is gone. Step calls it every frame.
CAppStateGameRun* FindGameRun(CApplication& kApp) {
    for (CAppState* pkState = kApp.GetRootState(); pkState; pkState = pkState->GetChildState()) {
        if (auto* pkRun = dynamic_cast<CAppStateGameRun*>(pkState)) return pkRun;
    }
    return nullptr;
}

// The title screen while it waits for the start button.
CWinSplash* FindWaitingTitle(CApplication& kApp) {
    // Only a title in the Active sub-state counts, so Step presses Return only while the title
    // actually waits for it and not while it is in any other sub-state.
    for (CAppState* pkState = kApp.GetRootState(); pkState; pkState = pkState->GetChildState()) {
        auto* pkTitle = dynamic_cast<CWinSplash*>(pkState);
        if (pkTitle && pkTitle->GetSubState() == CAppStateWindowBase::Active) return pkTitle;
    }
    return nullptr;
}

// The memory-card window while it waits for a key: a question or an acknowledgement.
CWinMemoryCard* FindAskingMemoryCard(CApplication& kApp) {
    // Other waits of the card window are left alone; only a question or an acknowledgement gets
    // the Return that Step presses.
    for (CAppState* pkState = kApp.GetRootState(); pkState; pkState = pkState->GetChildState()) {
        auto* pkCard = dynamic_cast<CWinMemoryCard*>(pkState);
        if (pkCard && pkCard->GetSubState() == CAppStateWindowBase::Active &&
            (pkCard->GetWait() == CWinMemoryCard::WAIT_QUESTION || pkCard->GetWait() == CWinMemoryCard::WAIT_ACKNOWLEDGE))
            return pkCard;
    }
    return nullptr;
}

// Null when the reference holds no CVehicleDriver or when that driver's vehicle is not a
// CAppPlayerVehicle.
CAppPlayerVehicle* CarOf(CVeskObjectRef& kRef) {
    auto* pkDriver = dynamic_cast<CVehicleDriver*>(kRef.Get());
    return pkDriver ? dynamic_cast<CAppPlayerVehicle*>(pkDriver->GetVehicle()) : nullptr;
}

// The car of the first human driver, the one the scripted keys drive and the report calls player
// 1; null when the level has no human drivers.
CAppPlayerVehicle* PlayerCar(CRaceGameLevel& kLevel) {
    auto& kHumans = kLevel.GetHumanDrivers();
    return kHumans.GetCount() > 0 ? CarOf(kHumans[0]) : nullptr;
}

// Every race car once: the human ones first, then the computer racers.
std::vector<CAppPlayerVehicle*> RaceCars(CRaceGameLevel& kLevel) {
    std::vector<CAppPlayerVehicle*> kCars;
    auto kAdd = [&](CVeskArray<CVeskObjectRef>& kDrivers) {
        for (int i = 0; i < kDrivers.GetCount(); ++i) {
            CAppPlayerVehicle* pkCar = CarOf(kDrivers[i]);
            // A car reached through both lists, or through two drivers, is added only once.
            // Drivers without a player car are skipped, so the result can be shorter than the two
            // lists together.
            bool bKnown = false;
            for (CAppPlayerVehicle* pkKnown : kCars) bKnown |= pkKnown == pkCar;
            if (pkCar && !bKnown) kCars.push_back(pkCar);
        }
    };
    kAdd(kLevel.GetHumanDrivers());
    kAdd(kLevel.GetRacingDrivers());
    return kCars;
}

// The flat distance from the point to the segment between the two points.
float FlatDistanceToSegment(const SgPoint3& kPoint, const SgPoint3& kA, const SgPoint3& kB) {
    // Works in x and y only; height is ignored, which matches Steer's view of the track with z up.
    const float fDx = kB.x - kA.x;
    const float fDy = kB.y - kA.y;
    const float fLengthSq = fDx * fDx + fDy * fDy;
    // fT is the projection of the point on the segment, clamped to the ends. Example: A (0,0), B
    // (10,0), point (15,3) gives fT 1.5, clamped to 1, and a distance of hypot(5,3), about 5.83. A
    // segment of zero length gives fT 0, the distance to A.
    const float fT = fLengthSq > 0.0f ? std::clamp(((kPoint.x - kA.x) * fDx + (kPoint.y - kA.y) * fDy) / fLengthSq, 0.0f, 1.0f) : 0.0f;
    return std::hypot(kPoint.x - (kA.x + fT * fDx), kPoint.y - (kA.y + fT * fDy));
}

// How far the car is off the waypoint line around its current waypoint, in metres.
float OffLineMetres(CRaceGameLevel& kLevel, const CAppPlayerVehicle& kCar) {
    // Returns 0 when the level has no waypoints or the car's waypoint index is outside the list,
    // so such frames never raise the most-off-line figure.
    CVeskWaypointSystem* pkWaypoints = kLevel.GetWaypointSystem();
    const int iIndex = kCar.GetInfo().m_iCurrentWaypoint;
    if (!pkWaypoints || iIndex < 0 || iIndex >= pkWaypoints->GetWaypointCount()) return 0.0f;
    const CVeskGameObjectWaypoint* pkAt = pkWaypoints->GetWaypoint(iIndex);
    // The smaller of the distances to the outgoing and the incoming segment. The large start value
    // marks "no segment", which yields 0 for a waypoint with neither link; otherwise units are
    // turned into metres through UnitsPerMetre.
    float fUnits = 1e30f;
    if (pkAt->m_pkNext) fUnits = std::min(fUnits, FlatDistanceToSegment(kCar.m_kPosition, pkAt->m_kPosition, pkAt->m_pkNext->m_kPosition));
    if (pkAt->m_pkPrevious)
        fUnits = std::min(fUnits, FlatDistanceToSegment(kCar.m_kPosition, pkAt->m_pkPrevious->m_kPosition, pkAt->m_kPosition));
    return fUnits < 1e30f ? fUnits / CAIVehicleDriver::UnitsPerMetre(&kLevel) : 0.0f;
}

// Whether the level's surface query finds grass under either rear wheel of the car, as the car's
// own probes ask it (they ask only while a camera sees the car).
bool RearWheelOnGrass(CRaceGameLevel& kLevel, CAppPlayerVehicle& kCar) {
    // False when the level has no viz manager or the car has no graphical part. Only the two rear
    // wheels that have a node are asked, and the first grass hit answers.
    CVeskGameLevelVizMgr* pkViz = kLevel.GetVizMgr();
    CVeskGameObjectGraphicalVehicle* pkPart = kCar.GetGraphicalPart();
    if (!pkViz || !pkPart) return false;
    for (const CGraphicalWheel& kWheel : pkPart->GetWheels()) {
        if ((kWheel.GetPosition() != LEFT_REAR && kWheel.GetPosition() != RIGHT_REAR) || !kWheel.GetNode()) continue;
        SgPoint3 kHit;
        SgPoint3 kNormal;
        // Starts as SURFACE_NONE, so the wheel counts as on grass only when the query succeeds and
        // writes the grass kind.
        unsigned char ucKind = CVeskGameLevelVizMgr::SURFACE_NONE;
        if (pkViz->QuerySurface(kWheel.GetNode()->GetWorldTranslate(), &kHit, &ucKind, &kNormal, &kCar) &&
            ucKind == CVeskGameLevelVizMgr::SURFACE_GRASS)
            return true;
    }
    return false;
}

// The most derived of the driver classes a race uses.
const char* DriverClass(const CVehicleDriver* pkDriver) {
    // The casts are tried in this order and the first that succeeds names the driver, so a class
    // that derives from two of these is named by the earlier one. A driver of any other class is
    // named CVehicleDriver, and null is named None.
    if (!pkDriver) return "None";
    if (dynamic_cast<const CAppAIAutoPilot*>(pkDriver)) return "CAppAIAutoPilot";
    if (dynamic_cast<const CAIVehicleDriverOpponent*>(pkDriver)) return "CAIVehicleDriverOpponent";
    if (dynamic_cast<const CAppCopVehicleDriver*>(pkDriver)) return "CAppCopVehicleDriver";
    if (dynamic_cast<const CAppAIVehicleDriver*>(pkDriver)) return "CAppAIVehicleDriver";
    if (dynamic_cast<const CAppHumanVehicleDriver*>(pkDriver)) return "CAppHumanVehicleDriver";
    return "CVehicleDriver";
}

// Once round the waypoints from the first along their next links.
float RingLength(CRaceGameLevel& kLevel) {
    // Zero when there are no waypoints. The sum runs along m_pkNext from waypoint 0.
    CVeskWaypointSystem* pkWaypoints = kLevel.GetWaypointSystem();
    if (!pkWaypoints || pkWaypoints->GetWaypointCount() == 0) return 0.0f;
    const CVeskGameObjectWaypoint* pkFirst = pkWaypoints->GetWaypoint(0);
    const CVeskGameObjectWaypoint* pkWaypoint = pkFirst;
    float fLength = 0.0f;
    // The step count is capped at the number of waypoints, so an open chain stops at its last link
    // and a loop that never comes back to the first cannot run forever. Example: four waypoints on
    // a square of side 100 give 400, and the walk stops on returning to the first.
    for (int i = 0; pkWaypoint && pkWaypoint->m_pkNext && i < pkWaypoints->GetWaypointCount(); ++i) {
        fLength += (pkWaypoint->m_pkNext->m_kPosition - pkWaypoint->m_kPosition).Length();
        pkWaypoint = pkWaypoint->m_pkNext;
        if (pkWaypoint == pkFirst) break;
    }
    return fLength;
}

// Finds the car's record, or appends a fresh one for it. Because the records live in a vector, the
// reference returned is good only until the next append.
PelvorAutoplay::CarRecord& RecordOf(std::vector<PelvorAutoplay::CarRecord>& kRecords, const CAppPlayerVehicle* pkCar) {
    for (PelvorAutoplay::CarRecord& kRecord : kRecords)
        if (kRecord.m_pkCar == pkCar) return kRecord;
    kRecords.emplace_back();
    kRecords.back().m_pkCar = pkCar;
    return kRecords.back();
}

// The computer driver as it stands in this racing frame.
void RecordComputerDriver(PelvorAutoplay::CarRecord& kRecord, CAppAIVehicleDriver& kDriver,
                          const std::vector<CAppPlayerVehicle*>& kCars) {
    // Kind, character and respawn count exist only for opponents. WriteReport prints that block
    // only when m_iKind is not negative, so other computer drivers do not get it.
    if (auto* pkOpponent = dynamic_cast<CAIVehicleDriverOpponent*>(&kDriver)) {
        kRecord.m_iKind = pkOpponent->GetKind();
        kRecord.m_kCharacter = pkOpponent->GetCharacterName().GetText();
        kRecord.m_iRespawns = pkOpponent->GetRespawnCount();
    }
    // Rebuilt every racing frame, so the report shows the goal list as it stood on the last frame.
    // Each child that is a CAIGoal adds "name:weight" with two decimals, joined by commas.
    kRecord.m_kGoals.clear();
    if (CAIGoalComposite* pkRoot = kDriver.GetGoalManager().GetRoot()) {
        for (int i = 0; i < pkRoot->GetCount(); ++i) {
            auto* pkGoal = dynamic_cast<CAIGoal*>(pkRoot->GetChild(i));
            if (!pkGoal) continue;
            if (!kRecord.m_kGoals.empty()) kRecord.m_kGoals += ",";
            kRecord.m_kGoals += VeskString::Format("%s:%.2f", pkGoal->GetName(), pkGoal->GetWeight()).GetText();
        }
    }
    // The current goal becomes the final goal. m_kGoalsUsed keeps each distinct goal name once, in
    // the order it first became current.
    if (const CAIGoal* pkCurrent = kDriver.GetGoalManager().GetCurrentGoal()) {
        kRecord.m_kFinalGoal = pkCurrent->GetName();
        bool bKnown = false;
        for (const std::string& kUsed : kRecord.m_kGoalsUsed) bKnown |= kUsed == kRecord.m_kFinalGoal;
        if (!bKnown) kRecord.m_kGoalsUsed.push_back(kRecord.m_kFinalGoal);
    }
    // Recounted every frame as the handler's count against each race car, summed over all cars; it
    // is not accumulated across frames.
    kRecord.m_iHits = 0;
    if (const CAppAIVehicleCollisionHandler* pkHits = kDriver.GetCollisionHandler()) {
        for (const CAppPlayerVehicle* pkOther : kCars) kRecord.m_iHits += pkHits->GetCount(pkOther);
    }
}

// The line unattended runs log each frame: how many of the track's chunks were drawn.
void LogChunks(CRaceGameLevel& kLevel, int iFrame) {
    // Does nothing on levels whose viz manager is not a chunk manager or has no chunk system. A
    // chunk counts as shown when m_bHidden is clear.
    auto* pkVizMgr = dynamic_cast<CVeskRaceChunkVizMgr*>(kLevel.GetVizMgr());
    const CVeskRaceChunkSystem* pkSystem = pkVizMgr ? pkVizMgr->GetChunkSystem() : nullptr;
    if (!pkSystem) return;
    int iShown = 0;
    for (int i = 0; i < pkSystem->GetChunkCount(); ++i)
        if (!pkSystem->GetChunk(i)->m_bHidden) ++iShown;
    VeskDebugLog(VeskString::Format("track frame %d: chunks shown %d of %d, batch triangles %d", iFrame, iShown,
                                    pkSystem->GetChunkCount(), pkSystem->GetBatchStatistics().m_iTriangles)
                     .GetText());
}

// The file goes through VeskDataOpen in the mode the code passes.
bool WriteUserFile(const char* pcName, const std::string& kText) {
    const int iFile = VeskDataOpen(pcName, 3);
    if (iFile < 0) return false;
    const unsigned int uiSize = static_cast<unsigned int>(kText.size());
    // A short write abandons the file instead of closing it. Success means that every byte was
    // written and the close returned 0.
    if (Win32FileWrite(iFile, kText.data(), uiSize) != static_cast<int>(uiSize)) {
        Win32FileAbandon(iFile);
        return false;
    }
    return Win32FileClose(iFile) == 0;
}

}  // namespace

// One State for the whole process, made on the first call. Main and the game's methods all read
// and write the same object.
PelvorAutoplay::State& PelvorAutoplay::Get() {
    static State s_kState;
    return s_kState;
}

// Only the exact text "1" asks for autoplay; "true", "yes" or "2" do not.
bool PelvorAutoplay::Requested() {
    const char* pcValue = getenv("PELVOR_AUTOPLAY");
    return pcValue && strcmp(pcValue, "1") == 0;
}

// Resets State first, so nothing from an earlier run survives. State then owns the new scripted
// source until Uninstall deletes it.
void PelvorAutoplay::Install() {
    State& kState = Get();
    kState = State();
    kState.m_pkSource = new DInputScriptedSource;
    // atoi gives 0 for text that is not a number, and Wreck does nothing while m_iWreckFrame is 0
    // or less.
    if (const char* pcWreck = getenv("PELVOR_AUTOPLAY_WRECK_FRAME")) kState.m_iWreckFrame = atoi(pcWreck);
    const char* pcStraight = getenv("PELVOR_AUTOPLAY_STRAIGHT");
    kState.m_bDriveStraight = pcStraight && strcmp(pcStraight, "1") == 0;
    // The source is handed to input before the factory is swapped, so the application built
    // afterwards reads its keys from the script from its first frame.
    DInputSetSource(kState.m_pkSource);
    SgAppFactory::Install(CreateAutoplayApplication);
    CVeskRandom::Shared().Seed(kRandomSeed);
}

// Takes the source out of input before deleting it, so input is never left pointing at a deleted
// source. The State reset then clears every record of the run.
void PelvorAutoplay::Uninstall() {
    State& kState = Get();
    DInputSetSource(nullptr);
    delete kState.m_pkSource;
    kState = State();
}

// A non-zero exit code from the run itself is passed on unchanged.
int PelvorAutoplay::ExitCode(int iRunExitCode) {
    if (iRunExitCode != 0) return iRunExitCode;
    const State& kState = Get();
    // A walk through the game's menus that stopped short fails the run.
    const MenusRecord& kMenus = kState.m_kMenus;
    // A menu walk that was under way but never completed fails the run. The last step and screen
    // are logged unless m_bFailed is already set.
    if (kMenus.m_bInForce && !kMenus.m_bWalked) {
        if (!kMenus.m_bFailed)
            VeskDebugLog(VeskString::Format("Autoplay: the game ended after menu step %d, on %s", kMenus.m_iStep + 1,
                                            kMenus.m_kScreen.empty() ? "no screen" : kMenus.m_kScreen.c_str())
                             .GetText());
        return 1;
    }
    // Otherwise the run passes when player 1 finished or a chase outcome was decided. A chase
    // ended by a wreck therefore passes without a finish.
    return kState.m_iFinishFrame > 0 || !kState.m_kChase.m_kOutcome.empty() ? 0 : 1;
}

// Gives the game a PelvorAutoplayRoot as its root, so that every race load notes its frame for
// RaceFrame.
CVeskRCPtr<CAppState> PelvorAutoplayGame::CreateRootState() { return new PelvorAutoplayRoot; }

// The menu walk's screen reference is kept in State, which outlives the application. It is
// released before the base class tears the game down.
void PelvorAutoplayGame::Terminate() {
    PelvorAutoplay::Get().m_kMenus.m_spScreen.Release();
    CGame::Terminate();
}

// The game updates first, so the states searched below are this frame's. The frame is counted
// after that update, which PelvorAutoplayRoot and RaceFrame rely on. The later helpers may all set
// keys on the same scripted source in one frame.
void PelvorAutoplayGame::Update() {
    CGame::Update();
    ++PelvorAutoplay::Get().m_iFrames;
    ChooseInTextMenu();
    WatchVideos();
    Step();
    WalkMenus();
}

void PelvorAutoplayGame::WatchVideos() {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    CAppStateVideoPlayer* pkVideo = nullptr;
    // The loop does not stop at the first match, so the deepest video player in the chain is the
    // one watched.
    for (CAppState* pkState = GetRootState(); pkState; pkState = pkState->GetChildState())
        if (auto* pkPlayer = dynamic_cast<CAppStateVideoPlayer*>(pkState)) pkVideo = pkPlayer;
    // With no source, no video, or a finished video, the file name is forgotten, so the next video
    // that starts is counted as new.
    if (!kState.m_pkSource || !pkVideo || pkVideo->IsFinished()) {
        kState.m_kVideoFile.clear();
        return;
    }
    // A change of file name counts as a new video and restarts its frame count. The same file
    // shown twice with no gap in between counts as one video.
    if (kState.m_kVideoFile != pkVideo->GetFileName().GetText()) {
        kState.m_kVideoFile = pkVideo->GetFileName().GetText();
        ++kState.m_iVideos;
        kState.m_iVideoFrames = 0;
    }
    ++kState.m_iVideoFrames;
    // Example: the first video is never skipped and gets its shot at frame 10. A second video gets
    // Space down at frame 5 and up at frame 6.
    if (kState.m_iVideos == 1) {
        if (kState.m_iVideoFrames == kIntroShotFrame) Shot("Intro1");
    } else if (kState.m_iVideoFrames == kVideoSkipFrame) {
        kState.m_pkSource->SetKey(kSpaceKey, true);
    } else if (kState.m_iVideoFrames == kVideoSkipFrame + 1) {
        kState.m_pkSource->SetKey(kSpaceKey, false);
    }
}

void PelvorAutoplayGame::ChooseInTextMenu() {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    CSimpleMenuDefState* pkMenu = nullptr;
    // Stops at the first text menu down the chain; deeper menus wait until this one is finished.
    for (CAppState* pkState = GetRootState(); pkState && !pkMenu; pkState = pkState->GetChildState())
        pkMenu = dynamic_cast<CSimpleMenuDefState*>(pkState);
    if (!kState.m_pkSource || !pkMenu || pkMenu->IsFinished()) return;
    // Return goes down on the menu's ninth frame and is let go on its tenth, and that release
    // chooses the first line. The TextMenu shot is taken once per run, on the first menu's tenth
    // frame, before the release.
    if (pkMenu->GetFrameCount() == kTextMenuFrames - 1) {
        kState.m_pkSource->SetKey(kReturnKey, true);
    } else if (pkMenu->GetFrameCount() == kTextMenuFrames) {
        if (!kState.m_bTextMenuShot) {
            kState.m_bTextMenuShot = true;
            Shot("TextMenu");
        }
        kState.m_pkSource->SetKey(kReturnKey, false);
    }
}

void PelvorAutoplayGame::ReadKeys(CAppPlayerVehicle& kCar) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    // Set before anything can fail, so a car without a preset is not looked up again every frame.
    // The keys then keep the values State started with.
    kState.m_bKeysRead = true;
    CPreset* pkPreset = nullptr;
    if (CFixedTable* pkTable = CAppDataManager::Get().GetDatabase().GetPresetTable()) {
        CVeskRCPtr<CFixedRecord> spRecord;
        // The preset is found through the car's controller index used as a record id.
        pkTable->GetRecordById(spRecord, kCar.GetInfo().m_iControllerIndex);
        // The table keeps its records.
        pkPreset = dynamic_cast<CPreset*>(spRecord.Get());
    }
    if (!pkPreset) return;
    pkPreset->LoadBindings();
    // Only the first key of each binding is used. A missing binding, or a scan code of 0 or less,
    // leaves that key as it was.
    const auto kKey = [&](int32_t iAction, uint8_t& byKey) {
        const CPresetBinding* pkBinding = pkPreset->FindBinding(iAction);
        if (!pkBinding || pkBinding->m_kKeys.GetCount() == 0) return;
        const int iScanCode = CVeskKeyboardDevice::GetScanCode(pkBinding->m_kKeys[0]);
        if (iScanCode > 0) byKey = static_cast<uint8_t>(iScanCode);
    };
    kKey(AppDataType::INPUT_THROTTLE, kState.m_byThrottleKey);
    kKey(AppDataType::INPUT_STEERLEFT, kState.m_bySteerLeftKey);
    kKey(AppDataType::INPUT_STEERRIGHT, kState.m_bySteerRightKey);
    kKey(AppDataType::INPUT_PAUSE, kState.m_byPauseKey);
    VeskDebugLog(VeskString::Format("Autoplay: keys throttle 0x%02X left 0x%02X right 0x%02X", kState.m_byThrottleKey,
                                    kState.m_bySteerLeftKey, kState.m_bySteerRightKey)
                     .GetText());
}

// Presses at most one steering key per frame, chosen from the angle between the car's heading and
// a waypoint a few places ahead. Both keys are set on every call, so a key no longer wanted goes
// up.
void PelvorAutoplayGame::Steer(CAppPlayerVehicle& kCar) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    DInputScriptedSource* pkSource = kState.m_pkSource;
    CVeskWaypointSystem* pkWaypoints = nullptr;
    if (CVeskGameLevel* pkLevel = kCar.GetLevel()) pkWaypoints = pkLevel->GetWaypointSystem();
    int iLeft = 0;
    if (pkWaypoints && pkWaypoints->GetWaypointCount() > 0) {
        const int iCount = pkWaypoints->GetWaypointCount();
        const int iCurrent = kCar.GetInfo().m_iCurrentWaypoint;
        // The index is wrapped into 0..count-1 even when it is negative. Example: -1 with 10
        // waypoints gives ((-1 % 10) + 10) % 10, which is 9.
        CVeskGameObjectWaypoint* pkAim = pkWaypoints->GetWaypoint(((iCurrent % iCount) + iCount) % iCount);
        // Follows up to three next links; where the chain ends sooner, the aim stays at the last
        // waypoint reached.
        for (int i = 0; i < kAimAhead && pkAim && pkAim->m_pkNext; ++i) pkAim = pkAim->m_pkNext;
        if (pkAim) {
            SgPoint3 kForward;
            kCar.GetRotation().GetCol(1, kForward);
            // Column 1 of the rotation is taken as the car's forward direction. The cross and dot
            // products of forward and the way to the aim, in x and y, give the signed angle
            // through atan2.
            const SgPoint3 kTo = pkAim->m_kPosition - kCar.m_kPosition;
            // Positive: the aim lies to the left of the car's heading (z up).
            const float fAngle = std::atan2(kForward.x * kTo.y - kForward.y * kTo.x, kForward.x * kTo.x + kForward.y * kTo.y);
            // Example with a dead band of 0.06: an angle of 0.10 presses left, -0.20 presses
            // right, and 0.03 presses neither.
            if (fAngle > kDeadBand) iLeft = 1;
            if (fAngle < -kDeadBand) iLeft = -1;
        }
    }
    pkSource->SetKey(kState.m_bySteerLeftKey, iLeft > 0);
    pkSource->SetKey(kState.m_bySteerRightKey, iLeft < 0);
}

// Called in both the race and finished sub-states; bRacing is true only in the race. The lap
// length is measured once, but it is tried again each frame while it is still 0.
void PelvorAutoplayGame::Observe(CRaceGameLevel& kLevel, bool bRacing) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    if (kState.m_fLapLength == 0.0f) kState.m_fLapLength = RingLength(kLevel);
    const std::vector<CAppPlayerVehicle*> kCars = RaceCars(kLevel);
    for (CAppPlayerVehicle* pkCar : kCars) {
        PelvorAutoplay::CarRecord& kRecord = RecordOf(kState.m_kCars, pkCar);
        CVehicleDriver* pkDriver = pkCar->GetDriver();
        const SgPoint3 kAt = pkCar->m_kPosition;
        // The finish frame is noted once, on the first observed frame where the car's info says
        // finished, in either sub-state.
        if (pkCar->GetInfo().m_bFinished && kRecord.m_iFinishFrame == 0) kRecord.m_iFinishFrame = RaceFrame();
        // A car whose driver is the autopilot is tracked in the after-finish fields only. Its
        // first such frame is logged once, because m_kDriverAfterFinish is still empty then.
        if (dynamic_cast<CAppAIAutoPilot*>(pkDriver)) {
            if (kRecord.m_kDriverAfterFinish.empty()) {
                VeskDebugLog(VeskString::Format("Autoplay: frame %d player %d driven by CAppAIAutoPilot",
                                                RaceFrame(), pkCar->GetInfo().m_iPlayerId)
                                 .GetText());
            }
            kRecord.m_kDriverAfterFinish = DriverClass(pkDriver);
            if (kRecord.m_bPositionKnown) {
                SgPoint3 kForward;
                pkCar->GetRotation().GetCol(1, kForward);
                // Adds the frame's movement as projected on the car's current forward, so driving
                // backwards subtracts. Example: a move of (3,4,0) with forward (0,1,0) adds 4.
                kRecord.m_fAutopilotAdvance += (kAt - kRecord.m_kLastPosition).Dot(kForward);
            }
            kRecord.m_fAutopilotThrottle = std::max(kRecord.m_fAutopilotThrottle, pkCar->GetControls().m_fThrottle);
        } else if (bRacing) {
            kRecord.m_kDriver = DriverClass(pkDriver);
            // The absolute value counts reversing speed too. Example: -20 m/s gives 72 km/h.
            const float fSpeed = std::fabs(pkCar->GetSpeed()) * kKmhPerMetrePerSecond;
            kRecord.m_fTopSpeed = std::max(kRecord.m_fTopSpeed, fSpeed);
            // Off-line and grass frames stop counting once the car is marked finished, so a lap
            // driven after the finish adds nothing to them.
            if (!pkCar->GetInfo().m_bFinished) {
                kRecord.m_fMostOffLine = std::max(kRecord.m_fMostOffLine, OffLineMetres(kLevel, *pkCar));
                if (RearWheelOnGrass(kLevel, *pkCar)) ++kRecord.m_iRearOnGrassFrames;
            }
            if (auto* pkComputer = dynamic_cast<CAppAIVehicleDriver*>(pkDriver))
                RecordComputerDriver(kRecord, *pkComputer, kCars);
        }
        // Needs the last position from the previous frame, which is why the position is stored
        // only after this call.
        if (bRacing) ObservePutBack(kLevel, *pkCar, kRecord);
        kRecord.m_kLastPosition = kAt;
        kRecord.m_bPositionKnown = true;
    }
}

// The first frame with z below kBelowGround is kept as the fall frame and logged.
void PelvorAutoplayGame::ObservePutBack(CRaceGameLevel& kLevel, CAppPlayerVehicle& kCar,
                                        PelvorAutoplay::CarRecord& kRecord) {
    const SgPoint3 kAt = kCar.m_kPosition;
    if (kRecord.m_iFellFrame == 0 && kAt.z < kBelowGround) {
        kRecord.m_iFellFrame = RaceFrame();
        VeskDebugLog(VeskString::Format("Autoplay: frame %d player %d below the ground at %.0f,%.0f,%.0f", RaceFrame(),
                                        kCar.GetInfo().m_iPlayerId, kAt.x, kAt.y, kAt.z)
                         .GetText());
    }
    // A jump farther than kPutBackDistance since the last observed frame counts as a put-back.
    // Nothing is checked on a car's first frame, because no last position is known yet.
    if (!kRecord.m_bPositionKnown || (kAt - kRecord.m_kLastPosition).Length() <= kPutBackDistance) return;
    ++kRecord.m_iPutBacks;
    const CVeskGameObjectWaypoint* pkNearest = nullptr;
    float fNearest = 0.0f;
    if (CVeskWaypointSystem* pkWaypoints = kLevel.GetWaypointSystem()) {
        // The waypoint nearest the new position in x and y. The waypoint index -1 and the offset
        // -1 stand for "no waypoint".
        for (int i = 0; i < pkWaypoints->GetWaypointCount(); ++i) {
            const CVeskGameObjectWaypoint* pkWaypoint = pkWaypoints->GetWaypoint(i);
            if (!pkWaypoint) continue;
            const float fDx = pkWaypoint->m_kPosition.x - kAt.x;
            const float fDy = pkWaypoint->m_kPosition.y - kAt.y;
            const float fDistance = std::sqrt(fDx * fDx + fDy * fDy);
            if (!pkNearest || fDistance < fNearest) {
                pkNearest = pkWaypoint;
                fNearest = fDistance;
            }
        }
    }
    VeskDebugLog(VeskString::Format("Autoplay: frame %d player %d put back at %.0f,%.0f,%.0f, waypoint %d %.1f away",
                                    RaceFrame(), kCar.GetInfo().m_iPlayerId, kAt.x, kAt.y, kAt.z,
                                    pkNearest ? pkNearest->m_iIndex : -1, fNearest)
                     .GetText());
    // Every put-back is counted and logged, but only the first one after a fall is kept in detail.
    // Example: a fall at frame 500 and jumps at 530 and 800 record frame 530; a jump before any
    // fall leaves the detail empty.
    if (kRecord.m_iPutBackFrame > 0 || kRecord.m_iFellFrame == 0) return;
    kRecord.m_iPutBackFrame = RaceFrame();
    kRecord.m_iPutBackWaypoint = pkNearest ? pkNearest->m_iIndex : -1;
    kRecord.m_fPutBackOffset = pkNearest ? fNearest : -1.0f;
    // True when the nearest waypoint has either of the two respawn flags in its route mask.
    kRecord.m_bPutBackOnRespawnPlace = pkNearest && (pkNearest->m_iRouteMask & kRespawnPlaceFlags) != 0;
}

// Does nothing on levels whose traffic generator is not a CAITrafficGenerator, so the report gets
// no traffic section then.
void PelvorAutoplayGame::ObserveTraffic(CRaceGameLevel& kLevel) {
    auto* pkTraffic = dynamic_cast<CAITrafficGenerator*>(kLevel.GetTrafficGenerator());
    if (!pkTraffic) return;
    PelvorAutoplay::TrafficRecord& kRecord = PelvorAutoplay::Get().m_kTraffic;
    kRecord.m_bPresent = true;
    const int iActive = pkTraffic->GetActiveCount();
    const int iAll = iActive + pkTraffic->GetPoolCount();
    // The pool size is active plus pooled cars at the first observation, while it is still
    // negative. Each later frame keeps PoolSizeKept only if the total stays equal.
    if (kRecord.m_iPoolSize < 0) kRecord.m_iPoolSize = iAll;
    kRecord.m_bPoolSizeKept &= iAll == kRecord.m_iPoolSize;
    kRecord.m_iMostActive = std::max(kRecord.m_iMostActive, iActive);
    // A car that went back to the pool starts its way afresh when it comes out again.
    std::vector<PelvorAutoplay::TrafficRecord::Driving> kDriving;
    // Each active car's driven distance is the sum of its straight steps from frame to frame; a
    // car new to the list starts at 0.
    for (int i = 0; i < iActive; ++i) {
        const CAICheapTrafficVehicle* pkCar = pkTraffic->GetActiveCar(i);
        if (!pkCar) continue;
        PelvorAutoplay::TrafficRecord::Driving kNow{pkCar, pkCar->m_kPosition, 0.0f};
        for (const PelvorAutoplay::TrafficRecord::Driving& kBefore : kRecord.m_kDriving) {
            if (kBefore.m_pkCar == pkCar) kNow.m_fDriven = kBefore.m_fDriven + (kNow.m_kLast - kBefore.m_kLast).Length();
        }
        kRecord.m_fLongestDrive = std::max(kRecord.m_fLongestDrive, kNow.m_fDriven);
        kDriving.push_back(kNow);
        // The car paired with its spawn count, so each spawn of the same car counts separately. A
        // spawn is recorded the first time the car reports itself seen.
        const std::pair<const void*, int> kSpawn(pkCar, pkCar->GetSpawnCount());
        if (pkCar->IsSeen() && std::find(kRecord.m_kSeen.begin(), kRecord.m_kSeen.end(), kSpawn) == kRecord.m_kSeen.end())
            kRecord.m_kSeen.push_back(kSpawn);
    }
    // Replaces last frame's list, so cars that went back to the pool drop out of it.
    kRecord.m_kDriving = std::move(kDriving);
}

// Tracks how long each cop has held player 1's driver as its target, in consecutive observed
// frames.
void PelvorAutoplayGame::ObservePolice(CRaceGameLevel& kLevel) {
    PelvorAutoplay::PoliceRecord& kRecord = PelvorAutoplay::Get().m_kPolice;
    auto& kHumans = kLevel.GetHumanDrivers();
    const CVehicleDriver* pkFugitive = kHumans.GetCount() > 0 ? dynamic_cast<CVehicleDriver*>(kHumans[0].Get()) : nullptr;
    auto& kPolice = kLevel.GetPoliceDrivers();
    kRecord.m_iCars = std::max(kRecord.m_iCars, kPolice.GetCount());
    // Cleared before the loop and set again by any cop that targets player 1 in this frame, so it
    // describes the last observed frame.
    kRecord.m_bHeldAtEnd = false;
    std::vector<PelvorAutoplay::PoliceRecord::Hold> kHolds;
    for (int i = 0; i < kPolice.GetCount(); ++i) {
        auto* pkCop = dynamic_cast<CAppCopVehicleDriver*>(kPolice[i].Get());
        if (!pkCop || !pkFugitive || pkCop->GetTarget() != pkFugitive) continue;
        // Starts at 1, and adds one only to a count from the previous frame's list. Example: 50
        // frames of holding, a break, then 10 more give a longest hold of 50.
        PelvorAutoplay::PoliceRecord::Hold kNow{pkCop, 1};
        for (const PelvorAutoplay::PoliceRecord::Hold& kBefore : kRecord.m_kHolds) {
            if (kBefore.m_pkDriver == pkCop) kNow.m_iFrames = kBefore.m_iFrames + 1;
        }
        kRecord.m_iLongestHoldFrames = std::max(kRecord.m_iLongestHoldFrames, kNow.m_iFrames);
        kRecord.m_bHeldAtEnd = true;
        kHolds.push_back(kNow);
    }
    kRecord.m_kHolds = std::move(kHolds);
}

namespace {

// True only when run settings exist and their play mode is the versus-cop chase.
bool IsChase() {
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    return pkSettings && pkSettings->m_iPlayMode == AppDataType::PLAYMODE_VERSUSCOP;
}

}  // namespace

// Outside a chase nothing is recorded, so no chase section appears and ExitCode cannot pass on an
// outcome.
void PelvorAutoplayGame::ObserveChase(CRaceGameLevel& kLevel) {
    if (!IsChase()) return;
    PelvorAutoplay::ChaseRecord& kRecord = PelvorAutoplay::Get().m_kChase;
    kRecord.m_bPresent = true;
    auto& kHumans = kLevel.GetHumanDrivers();
    const CVehicleDriver* pkFugitive = kHumans.GetCount() > 0 ? dynamic_cast<CVehicleDriver*>(kHumans[0].Get()) : nullptr;
    const CAppPlayerVehicle* pkFugitiveCar = kHumans.GetCount() > 0 ? CarOf(kHumans[0]) : nullptr;
    const float fUnitsPerMetre = CAIVehicleDriver::UnitsPerMetre(&kLevel);
    auto& kPolice = kLevel.GetPoliceDrivers();
    for (int i = 0; i < kPolice.GetCount(); ++i) {
        auto* pkCop = dynamic_cast<CAppCopVehicleDriver*>(kPolice[i].Get());
        if (!pkCop) continue;
        PelvorAutoplay::ChaseRecord::Cop* pkRecord = nullptr;
        for (PelvorAutoplay::ChaseRecord::Cop& kKnown : kRecord.m_kCops)
            if (kKnown.m_pkDriver == pkCop) pkRecord = &kKnown;
        // A cop seen for the first time gets a record with its name, police type and, when it
        // drives a player car, the car's name; these are not updated later.
        if (!pkRecord) {
            kRecord.m_kCops.emplace_back();
            pkRecord = &kRecord.m_kCops.back();
            pkRecord->m_pkDriver = pkCop;
            pkRecord->m_kName = pkCop->GetName().GetText();
            pkRecord->m_iPoliceType = pkCop->GetPoliceType();
            if (const auto* pkCar = dynamic_cast<const CAppPlayerVehicle*>(pkCop->GetVehicle()))
                pkRecord->m_kCar = pkCar->GetVehicleName().GetText();
        }
        const CAIGoal* pkGoal = pkCop->GetGoalManager().GetCurrentGoal();
        pkRecord->m_kFinalGoal = pkGoal ? pkGoal->GetName() : "None";
        // Pressing means the cop targets player 1's driver and its current goal is a push or a
        // bash.
        const bool bPressing = pkFugitive && pkCop->GetTarget() == pkFugitive &&
                               (dynamic_cast<const CAIGoalPush*>(pkGoal) || dynamic_cast<const CAIGoalBash*>(pkGoal));
        if (bPressing) {
            ++pkRecord->m_iPushBashFrames;
            // The run is counted up before max takes it. Example: 30 pressing frames, a break,
            // then 10 more give 40 frames in all and a longest run of 30.
            pkRecord->m_iLongestPushBashFrames = std::max(pkRecord->m_iLongestPushBashFrames, ++pkRecord->m_iRunFrames);
        } else {
            pkRecord->m_iRunFrames = 0;
        }
        const CVehicle* pkCar = pkCop->GetVehicle();
        // The distance is turned into metres. A negative least distance means none has been
        // measured yet, so the first measurement always replaces it.
        if (pkCar && pkFugitiveCar && fUnitsPerMetre > 0.0f) {
            const float fMetres = (pkCar->m_kPosition - pkFugitiveCar->m_kPosition).Length() / fUnitsPerMetre;
            if (pkRecord->m_fLeastDistance < 0.0f || fMetres < pkRecord->m_fLeastDistance) pkRecord->m_fLeastDistance = fMetres;
        }
    }
}

namespace {

// Only the first glowable is read. While m_iGlowOn is still negative, the first reading only sets
// it. Example: off, on, off count 2 switches.
void ObserveGlowSign(PelvorAutoplay::EffectsRecord& kRecord, const CEffectGlowableTexture* pkSign) {
    if (!pkSign || pkSign->GetGlowableCount() == 0) return;
    const int iOn = pkSign->GetGlowable(0)->IsGlowing() ? 1 : 0;
    if (kRecord.m_iGlowOn >= 0) kRecord.m_iGlowSwitches += iOn != kRecord.m_iGlowOn;
    kRecord.m_iGlowOn = iOn;
}

// Waits until the bend needs no further deform, then measures once. Once any bend has been
// measured, later bend effects are skipped.
void ObserveBentBarrier(PelvorAutoplay::EffectsRecord& kRecord, const CEffectDeformerBend& kBend) {
    if (kRecord.m_bBarrierDeformed || kBend.NeedsDeform()) return;
    kRecord.m_bBarrierDeformed = true;
    for (int g = 0; g < kBend.GetGeometryCount(); ++g) {
        const SgGeometry* pkGeometry = kBend.GetGeometry(g);
        const SgPoint3* pkNow = pkGeometry->GetVertices();
        const SgPoint3* pkWritten = kBend.GetUndeformed(g);
        // Each vertex is compared with the bend's undeformed copy, and the largest distance moved
        // is kept. Geometry without model data has no vertices to compare.
        const unsigned int uiVertices = pkGeometry->GetModelData() ? pkGeometry->GetModelData()->GetVertexCount() : 0;
        for (unsigned int v = 0; pkNow && v < uiVertices; ++v)
            kRecord.m_fBarrierLargestMove = std::max(kRecord.m_fBarrierLargestMove, (pkNow[v] - pkWritten[v]).Length());
    }
}

}  // namespace

// Walks every level object, each frame. Effects and physics effects are counted, the gate relay
// and the glow sign are found by node name, and the bend, planetoid and trail effects are read.
void PelvorAutoplayGame::ObserveEffects(CRaceGameLevel& kLevel) {
    PelvorAutoplay::EffectsRecord& kRecord = PelvorAutoplay::Get().m_kEffects;
    const CEffect* pkRelay = nullptr;
    int iObjects = 0;
    int iPhysicsEffects = 0;
    for (int i = 0; i < kLevel.GetObjectCount(); ++i) {
        CVeskGameObject* pkObject = kLevel.GetObject(i);
        auto* pkEffect = dynamic_cast<const CEffect*>(pkObject);
        const bool bPhysicsEffect = dynamic_cast<const CEffectPhysics*>(pkObject) != nullptr;
        // The tests add as 0 or 1, so an object that is both an effect and a physics effect counts
        // once.
        iObjects += pkEffect || bPhysicsEffect;
        iPhysicsEffects += bPhysicsEffect;
        const SgAVObject* pkNode = pkEffect ? pkEffect->GetNode() : nullptr;
        // When several nodes share the name, the last one in the object list is the relay.
        if (pkNode && pkNode->GetName() && std::strcmp(pkNode->GetName(), kGateRelayNodeName) == 0) pkRelay = pkEffect;
        if (pkNode && pkNode->GetName() && std::strcmp(pkNode->GetName(), kGlowSignNodeName) == 0)
            ObserveGlowSign(kRecord, dynamic_cast<const CEffectGlowableTexture*>(pkEffect));
        if (const auto* pkBend = dynamic_cast<const CEffectDeformerBend*>(pkObject)) ObserveBentBarrier(kRecord, *pkBend);
        if (const auto* pkPlanetoid = dynamic_cast<const CEffectPlanetoid*>(pkObject))
            kRecord.m_fPlanetoidTravel = pkPlanetoid->GetDistanceTravelled();
        if (const auto* pkTrail = dynamic_cast<const CEffectTrail*>(pkObject)) kRecord.m_iTrailRings = pkTrail->GetRingsInUse();
    }
    // The object count, type count and physics-effect count are taken from the first observed
    // frame only.
    if (!kRecord.m_bPresent) {
        kRecord.m_bPresent = true;
        kRecord.m_iObjects = iObjects;
        for (const char* pcName : kEffectTypeNames) kRecord.m_iTypes += kLevel.FindObjectType(pcName) != nullptr;
        kRecord.m_iPhysicsEffects = iPhysicsEffects;
    }
    // Hits and removals are the physics type's own running counters, copied again every frame.
    if (const auto* pkPhysicsType = dynamic_cast<const CEffectPhysicsType*>(kLevel.FindObjectType(CEffectPhysicsType::TYPE_NAME))) {
        kRecord.m_iPhysicsEffectsHit = pkPhysicsType->GetCounts().m_iHit;
        kRecord.m_iPhysicsEffectsRemoved = pkPhysicsType->GetCounts().m_iRemoved;
    }
    if (!pkRelay) return;
    const auto* pkCorona =
        pkRelay->GetListenerCount() > 0 ? dynamic_cast<const CVeskGameObjectCorona*>(pkRelay->GetListener(0)) : nullptr;
    const int iRelayOn = pkRelay->IsEffectEnabled() ? 1 : 0;
    const int iCoronaOn = pkCorona && pkCorona->GetCorona() && pkCorona->GetCorona()->m_bEnabled ? 1 : 0;
    // Counted like the glow sign: the first reading only sets both values, and each later change
    // of either one counts a switch. The corona is the relay's first listener.
    if (kRecord.m_iRelayOn >= 0) {
        kRecord.m_iRelaySwitches += iRelayOn != kRecord.m_iRelayOn;
        kRecord.m_iCoronaSwitches += iCoronaOn != kRecord.m_iCoronaOn;
    }
    kRecord.m_iRelayOn = iRelayOn;
    kRecord.m_iCoronaOn = iCoronaOn;
}

// The track's animation, blinking-corona and sound effects (the demo ring has one of each).
void PelvorAutoplayGame::ObserveAnimatedProps(CRaceGameLevel& kLevel) {
    // Each kind keeps the value of the last such object in the list. Because of the else-if, an
    // object matching an earlier cast is not tested for the later ones.
    PelvorAutoplay::EffectsRecord& kRecord = PelvorAutoplay::Get().m_kEffects;
    for (int i = 0; i < kLevel.GetObjectCount(); ++i) {
        CVeskGameObject* pkObject = kLevel.GetObject(i);
        if (const auto* pkSign = dynamic_cast<const CEffectAnimationController*>(pkObject)) {
            kRecord.m_fSignAnimationTime = pkSign->GetAnimationTime();
        } else if (const auto* pkSound = dynamic_cast<const CEffectAnimatedSound*>(pkObject)) {
            kRecord.m_iSoundPlays = pkSound->GetPlayCount();
        } else if (const auto* pkBlink = dynamic_cast<const CEffectAnimatedCorona*>(pkObject)) {
            const CVeskGameObjectCorona* pkCorona = pkBlink->GetCoronaObject();
            const int iOn = pkCorona && pkCorona->GetCorona() && pkCorona->GetCorona()->m_bEnabled ? 1 : 0;
            if (kRecord.m_iBlinkingCoronaOn >= 0) kRecord.m_iCoronaBlinks += iOn != kRecord.m_iBlinkingCoronaOn;
            kRecord.m_iBlinkingCoronaOn = iOn;
        }
    }
}

// Levels without the particle system type add nothing, so no particle section is written.
void PelvorAutoplayGame::ObserveParticles(CRaceGameLevel& kLevel, bool bRacing) {
    PelvorAutoplay::ParticlesRecord& kRecord = PelvorAutoplay::Get().m_kParticles;
    const auto* pkType = dynamic_cast<const CParticleSystemType*>(kLevel.FindObjectType(CParticleSystemType::TYPE_NAME));
    if (!pkType) return;
    int iSystems = 0;
    int iCarSystems = 0;
    int iBorn = 0;
    for (int i = 0; i < kLevel.GetObjectCount(); ++i) {
        const auto* pkSystem = dynamic_cast<const CParticleSystem*>(kLevel.GetObject(i));
        if (!pkSystem) continue;
        ++iSystems;
        iCarSystems += dynamic_cast<const CAppPlayerVehicle*>(pkSystem->GetFollowedObject()) != nullptr;
        iBorn += pkSystem->GetBornCount();
    }
    kRecord.m_bPresent = true;
    kRecord.m_iSystems = std::max(kRecord.m_iSystems, iSystems);
    kRecord.m_iCarSystems = std::max(kRecord.m_iCarSystems, iCarSystems);
    // The born total at the first racing frame is the baseline. Born is the largest rise above it.
    // Example: 120 at the start and 500 later give 380.
    if (bRacing && kRecord.m_iBornAtStart < 0) kRecord.m_iBornAtStart = iBorn;
    if (kRecord.m_iBornAtStart >= 0) kRecord.m_iBorn = std::max(kRecord.m_iBorn, iBorn - kRecord.m_iBornAtStart);
    kRecord.m_iMostLive = pkType->GetMostLiveParticles();
    kRecord.m_iRecords = pkType->GetAllocatedParticleCount();
    // The drawn-quad count uses the same baseline, but it keeps the latest difference rather than
    // the largest.
    if (bRacing && kRecord.m_iDrawnAtStart < 0) kRecord.m_iDrawnAtStart = pkType->GetDrawnQuadCount();
    if (kRecord.m_iDrawnAtStart >= 0) kRecord.m_iDrawn = pkType->GetDrawnQuadCount() - kRecord.m_iDrawnAtStart;
    kRecord.m_iGeometries = pkType->GetGeometryCount();
}

// Runs once per run, from Step on the first frame after the race. It does nothing outside a chase,
// after an outcome is set, or without player 1's car.
void PelvorAutoplayGame::EndChase(CRaceGameLevel& kLevel) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    PelvorAutoplay::ChaseRecord& kRecord = kState.m_kChase;
    if (!kRecord.m_bPresent || !kRecord.m_kOutcome.empty()) return;
    const CAppPlayerVehicle* pkFugitive = PlayerCar(kLevel);
    if (!pkFugitive) return;
    kRecord.m_iOutcomeFrame = RaceFrame();
    // The fugitive's ends of the chase as the race controller's finish check reads them.
    const PelvorChaseOutcome kOutcome = DecideChaseOutcome(
        pkFugitive->IsTotalLoss(), pkFugitive->IsProgressFinished(), pkFugitive->GetRemainingTime() <= 0.0f);
    kRecord.m_kOutcome = kOutcome.m_pcOutcome;
    kRecord.m_kReason = kOutcome.m_pcReason;
}

void PelvorAutoplayGame::Wreck(CAppPlayerVehicle& kCar) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    // The racing frames are counted only while a wreck is asked for and not yet done. Example:
    // PELVOR_AUTOPLAY_WRECK_FRAME=300 wrecks player 1 on the 300th call made with a player car.
    if (kState.m_iWreckFrame <= 0 || kState.m_iWreckedAtFrame > 0 || ++kState.m_iRaceFrames < kState.m_iWreckFrame) return;
    // Through the car's own damage: a repair by -1 takes any damage to a total loss.
    kCar.RepairDamage(-1.0f);
    kState.m_iWreckedAtFrame = RaceFrame();
    VeskDebugLog(VeskString::Format("Autoplay: frame %d player %d wrecked, total loss %d", RaceFrame(),
                                    kCar.GetInfo().m_iPlayerId, kCar.IsTotalLoss() ? 1 : 0)
                     .GetText());
}

// Each moment's entry has the form "Moment=file". When the screenshot fails, the file part is
// empty, and PrintAutoplayResults skips such entries.
void PelvorAutoplayGame::Shot(const char* pcMoment) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    if (!TakeScreenshot()) {
        VeskDebugLog(VeskString::Format("Autoplay: no screenshot of the %s", pcMoment).GetText());
        kState.m_kShots.push_back(std::string(pcMoment) + "=");
        return;
    }
    // The file name is built from FileNumber in the application INI's ScreenShot section, read
    // after the shot was taken. Example: 7 gives ScreenShot0007.tga.
    const int iNumber = GetApplicationIni() ? GetApplicationIni()->GetInt("ScreenShot", "FileNumber", 0) : 0;
    kState.m_kShots.push_back(std::string(pcMoment) + "=" +
                              VeskString::Format("ScreenShot%04d.tga", iNumber).GetText());
}

namespace {

// The level's effect particle systems at their most: systems, the pads and kept events of their
// descriptions, and the run's event systems.
struct EffectParticlesSeen {
    // Kept in its own function-local static rather than in State; it is set by
    // ObserveEffectParticles and read by EffectParticlesReport.
    bool m_bPresent = false;
    int m_iSystems = 0;
    int m_iPads = 0;
    int m_iEvents = 0;
    // The type's triangle counts, as last seen.
    int m_iDrawnTriangles = 0;
    int m_iAllocatedTriangles = 0;
};

EffectParticlesSeen& SeenEffectParticles() {
    static EffectParticlesSeen s_kSeen;
    return s_kSeen;
}

// Systems without settings are skipped. Systems, pads and events keep their largest per-frame
// totals; the two triangle counts are copied from the type when the level has it.
void ObserveEffectParticles(CVeskGameLevel& kLevel) {
    EffectParticlesSeen& kSeen = SeenEffectParticles();
    int iSystems = 0, iPads = 0, iEvents = 0;
    for (int i = 0; i < kLevel.GetObjectCount(); ++i) {
        const auto* pkSystem = dynamic_cast<const CEffectParticleSystem*>(kLevel.GetObject(i));
        if (!pkSystem || !pkSystem->GetSettings()) continue;
        ++iSystems;
        iPads += pkSystem->GetSettings()->m_kPads.GetCount();
        iEvents += pkSystem->GetSettings()->m_kEvents.GetCount();
    }
    kSeen.m_bPresent = true;
    kSeen.m_iSystems = std::max(kSeen.m_iSystems, iSystems);
    kSeen.m_iPads = std::max(kSeen.m_iPads, iPads);
    kSeen.m_iEvents = std::max(kSeen.m_iEvents, iEvents);
    if (const auto* pkType = dynamic_cast<const CEffectParticleSystemType*>(kLevel.FindObjectType(CEffectParticleSystemType::TYPE_NAME))) {
        kSeen.m_iDrawnTriangles = pkType->GetStats()->m_iDrawnTriangles;
        kSeen.m_iAllocatedTriangles = pkType->GetStats()->m_iAllocatedTriangles;
    }
}

// Empty until some frame has been observed, so the report then has no EffectParticles section. The
// event-system count and the most trail triangles are read only when the report is written.
VeskString EffectParticlesReport() {
    const EffectParticlesSeen& kSeen = SeenEffectParticles();
    if (!kSeen.m_bPresent) return VeskString("");
    return VeskString::Format("\r\n[EffectParticles]\r\nSystems=%d\r\nEventSystems=%d\r\nPads=%d\r\nEvents=%d\r\n"
                              "DrawnTriangles=%d\r\nAllocatedTriangles=%d\r\nMostTrailTriangles=%d\r\n",
                              kSeen.m_iSystems, EffectParticleEventSystemCount(), kSeen.m_iPads, kSeen.m_iEvents,
                              kSeen.m_iDrawnTriangles, kSeen.m_iAllocatedTriangles,
                              CEffectParticleSystem::GetMostTrailTriangles());
}

}  // namespace

// Builds the whole race report as INI text with CRLF line ends. The sections are Race, one per
// car, and Traffic, Police, Chase, Effects and Particles, each only when its record holds
// something. The text is kept in State, and WriteReportFile writes it out together with the menus
// and the shots.
void PelvorAutoplayGame::WriteReport(CAppStateGameRun& kRun, bool bFinal) {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    CGameControllerBase* pkController = kRun.GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    std::string kText = "[Race]\r\n";
    kText += VeskString::Format("Finished=%d\r\nFinishFrame=%d\r\nFramesRun=%d\r\nFinal=%d\r\nLapLength=%.1f\r\n",
                                kState.m_iFinishFrame > 0 ? 1 : 0, kState.m_iFinishFrame, kState.m_iFrames,
                                bFinal ? 1 : 0, kState.m_fLapLength)
                 .GetText();
    // The lap in metres, as the speeds; the par time the results hold a human's laps against.
    const CGameRunSettings* pkSettings = CAppDataManager::Get().GetRunSettings();
    // LapLengthMetres is the waypoint ring in metres; ParTime is looked up for the run's track, or
    // for -1 when there are no run settings.
    kText += VeskString::Format("LapLengthMetres=%.1f\r\nParTime=%.3f\r\n",
                                kState.m_fLapLength / CAIVehicleDriver::UnitsPerMetre(pkLevel),
                                CAppRaceResultsState::Get().ParTime(pkSettings ? pkSettings->m_iTrackId : -1))
                 .GetText();
    std::vector<CAppPlayerVehicle*> kCars;
    if (pkLevel) kCars = RaceCars(*pkLevel);
    kText += VeskString::Format("Cars=%d\r\n", static_cast<int>(kCars.size())).GetText();
    // The cars are numbered in RaceCars order, so Car0 is player 1 whenever there is a human
    // driver.
    for (size_t i = 0; i < kCars.size(); ++i) {
        const CAppPlayerVehicleInfo& kInfo = kCars[i]->GetInfo();
        kText += VeskString::Format("\r\n[Car%d]\r\nPlayerId=%d\r\nFinished=%d\r\nPosition=%d\r\nLaps=%d\r\n",
                                    static_cast<int>(i), kInfo.m_iPlayerId, kInfo.m_bFinished ? 1 : 0,
                                    kInfo.m_iPosition, kInfo.GetLapTimeCount())
                     .GetText();
        // CountedLaps differs from Laps only for an estimated finish, where only the first
        // m_iLapTimesCounted lap times were driven.
        for (int j = 0; j < kInfo.GetLapTimeCount(); ++j) {
            kText += VeskString::Format("Lap%d=%.3f\r\n", j + 1, kInfo.GetLapTime(j)).GetText();
        }
        // An estimated finish's lap times beyond the counted ones were never driven.
        kText += VeskString::Format("BestLap=%.3f\r\nRaceTime=%.3f\r\nEstimated=%d\r\nCountedLaps=%d\r\n",
                                    kInfo.GetBestLapTime(), kInfo.m_fRaceTime, kInfo.m_bEstimated ? 1 : 0,
                                    kInfo.m_bEstimated ? kInfo.m_iLapTimesCounted : kInfo.GetLapTimeCount())
                     .GetText();
        // A car never observed gets an empty record here, so its fields print their starting
        // values.
        const PelvorAutoplay::CarRecord& kRecord = RecordOf(kState.m_kCars, kCars[i]);
        kText += VeskString::Format("Driver=%s\r\nTopSpeedKmh=%.1f\r\nMostOffLine=%.2f\r\nFinishedAtFrame=%d\r\n",
                                    kRecord.m_kDriver.c_str(), kRecord.m_fTopSpeed, kRecord.m_fMostOffLine,
                                    kRecord.m_iFinishFrame)
                     .GetText();
        kText += VeskString::Format("RearOnGrassFrames=%d\r\n", kRecord.m_iRearOnGrassFrames).GetText();
        kText += VeskString::Format("PutBacks=%d\r\nFellAtFrame=%d\r\nPutBackAtFrame=%d\r\nPutBackWaypoint=%d\r\n"
                                    "PutBackOffset=%.1f\r\nPutBackOnRespawnPlace=%d\r\n",
                                    kRecord.m_iPutBacks, kRecord.m_iFellFrame, kRecord.m_iPutBackFrame,
                                    kRecord.m_iPutBackWaypoint, kRecord.m_fPutBackOffset,
                                    kRecord.m_bPutBackOnRespawnPlace ? 1 : 0)
                     .GetText();
        // Printed only for cars whose record has a kind, which RecordComputerDriver sets only for
        // opponents.
        if (kRecord.m_iKind >= 0) {
            std::string kUsed;
            for (const std::string& kGoal : kRecord.m_kGoalsUsed) kUsed += (kUsed.empty() ? "" : ",") + kGoal;
            kText += VeskString::Format("Kind=%d\r\nCharacter=%s\r\nGoals=%s\r\nGoalsUsed=%s\r\nFinalGoal=%s\r\n"
                                        "Hits=%d\r\nRespawns=%d\r\n",
                                        kRecord.m_iKind, kRecord.m_kCharacter.c_str(), kRecord.m_kGoals.c_str(),
                                        kUsed.c_str(), kRecord.m_kFinalGoal.c_str(), kRecord.m_iHits,
                                        kRecord.m_iRespawns)
                         .GetText();
        }
        // Printed only for cars that were seen under the autopilot after their race.
        if (!kRecord.m_kDriverAfterFinish.empty()) {
            kText += VeskString::Format("DriverAfterFinish=%s\r\nAutopilotAdvance=%.1f\r\nAutopilotThrottle=%.2f\r\n",
                                        kRecord.m_kDriverAfterFinish.c_str(), kRecord.m_fAutopilotAdvance,
                                        kRecord.m_fAutopilotThrottle)
                         .GetText();
        }
    }
    const PelvorAutoplay::TrafficRecord& kTraffic = kState.m_kTraffic;
    const auto* pkTraffic = pkLevel ? dynamic_cast<const CAITrafficGenerator*>(pkLevel->GetTrafficGenerator()) : nullptr;
    // Needs both a traffic generator in the level now and a record from some racing frame. The
    // generator's counters are read at report time.
    if (pkTraffic && kTraffic.m_bPresent) {
        const CTrafficCounters& kCounters = pkTraffic->GetCounters();
        kText += VeskString::Format("\r\n[Traffic]\r\nPoolSize=%d\r\nPoolSizeKept=%d\r\nMostActive=%d\r\n"
                                    "CountedMostActive=%d\r\nSpawns=%d\r\nRemovedOutOfRange=%d\r\n"
                                    "RemovedUnseen=%d\r\nRemovedStuck=%d\r\nLongestDrive=%.1f\r\n",
                                    kTraffic.m_iPoolSize, kTraffic.m_bPoolSizeKept ? 1 : 0, kTraffic.m_iMostActive,
                                    kCounters.m_iMostActive, kCounters.m_iSpawns,
                                    kCounters.m_aiRemovals[CTrafficCounters::REMOVED_OUT_OF_RANGE],
                                    kCounters.m_aiRemovals[CTrafficCounters::REMOVED_UNSEEN],
                                    kCounters.m_aiRemovals[CTrafficCounters::REMOVED_STUCK], kTraffic.m_fLongestDrive)
                     .GetText();
        // The spawns a camera saw while they were out.
        kText += VeskString::Format("Seen=%d\r\n", static_cast<int>(kTraffic.m_kSeen.size())).GetText();
        // Each spawn's chunk offset from player 1 and its distance from player 1's car.
        for (size_t i = 0; i < kCounters.m_kSpawns.size(); ++i) {
            kText += VeskString::Format("Spawn%d=%d,%.1f\r\n", static_cast<int>(i), kCounters.m_kSpawns[i].m_iChunkOffset,
                                        kCounters.m_kSpawns[i].m_fDistance)
                         .GetText();
        }
    }
    const PelvorAutoplay::PoliceRecord& kPolice = kState.m_kPolice;
    // Written once any frame has seen a police driver in the level.
    if (kPolice.m_iCars > 0) {
        // How the police held player 1 as their target; whether it was caught is the game's to say
        // (the chase's outcome, below), not this section's.
        kText += VeskString::Format("\r\n[Police]\r\nCars=%d\r\nLongestHoldFrames=%d\r\nHeldAtEnd=%d\r\n",
                                    kPolice.m_iCars, kPolice.m_iLongestHoldFrames, kPolice.m_bHeldAtEnd ? 1 : 0)
                     .GetText();
    }
    const PelvorAutoplay::ChaseRecord& kChase = kState.m_kChase;
    if (kChase.m_bPresent) {
        kText += VeskString::Format("\r\n[Chase]\r\nPoliceDrivers=%d\r\nOutcome=%s\r\nReason=%s\r\nOutcomeFrame=%d\r\n",
                                    static_cast<int>(kChase.m_kCops.size()), kChase.m_kOutcome.c_str(),
                                    kChase.m_kReason.c_str(), kChase.m_iOutcomeFrame)
                     .GetText();
        // The wreck frame is written only in a chase report.
        if (kState.m_iWreckedAtFrame > 0)
            kText += VeskString::Format("WreckedAtFrame=%d\r\n", kState.m_iWreckedAtFrame).GetText();
        for (size_t i = 0; i < kChase.m_kCops.size(); ++i) {
            const PelvorAutoplay::ChaseRecord::Cop& kCop = kChase.m_kCops[i];
            kText += VeskString::Format("\r\n[ChaseCop%d]\r\nName=%s\r\nCar=%s\r\nPoliceType=%d\r\nPushBashFrames=%d\r\n"
                                        "LongestPushBashFrames=%d\r\nLeastDistance=%.2f\r\nFinalGoal=%s\r\n",
                                        static_cast<int>(i), kCop.m_kName.c_str(), kCop.m_kCar.c_str(), kCop.m_iPoliceType,
                                        kCop.m_iPushBashFrames, kCop.m_iLongestPushBashFrames, kCop.m_fLeastDistance,
                                        kCop.m_kFinalGoal.c_str())
                         .GetText();
        }
    }
    const PelvorAutoplay::EffectsRecord& kEffects = kState.m_kEffects;
    if (kEffects.m_bPresent) {
        kText += VeskString::Format("\r\n[Effects]\r\nTypes=%d\r\nObjects=%d\r\nGateRelaySwitches=%d\r\n"
                                    "GateCoronaSwitches=%d\r\n",
                                    kEffects.m_iTypes, kEffects.m_iObjects, kEffects.m_iRelaySwitches,
                                    kEffects.m_iCoronaSwitches)
                     .GetText();
        kText += VeskString::Format("GlowSwitches=%d\r\nBarrierDeformed=%d\r\nBarrierLargestMove=%.2f\r\n",
                                    kEffects.m_iGlowSwitches, kEffects.m_bBarrierDeformed ? 1 : 0,
                                    kEffects.m_fBarrierLargestMove)
                     .GetText();
        kText += VeskString::Format("SignAnimationTime=%.2f\r\nCoronaBlinks=%d\r\nSoundPlays=%d\r\n",
                                    static_cast<double>(kEffects.m_fSignAnimationTime), kEffects.m_iCoronaBlinks,
                                    kEffects.m_iSoundPlays)
                     .GetText();
        kText += VeskString::Format("PlanetoidTravel=%.0f\r\nTrailRings=%d\r\n", kEffects.m_fPlanetoidTravel,
                                    kEffects.m_iTrailRings)
                     .GetText();
        kText += VeskString::Format("PhysicsEffects=%d\r\nPhysicsEffectsHit=%d\r\nPhysicsEffectsRemoved=%d\r\n",
                                    kEffects.m_iPhysicsEffects, kEffects.m_iPhysicsEffectsHit, kEffects.m_iPhysicsEffectsRemoved)
                     .GetText();
    }
    const PelvorAutoplay::ParticlesRecord& kParticles = kState.m_kParticles;
    if (kParticles.m_bPresent) {
        kText += VeskString::Format("\r\n[Particles]\r\nSystems=%d\r\nCarSystems=%d\r\nBorn=%d\r\nMostLive=%d\r\n"
                                    "Records=%d\r\n",
                                    kParticles.m_iSystems, kParticles.m_iCarSystems, kParticles.m_iBorn,
                                    kParticles.m_iMostLive, kParticles.m_iRecords)
                     .GetText();
        kText += VeskString::Format("Drawn=%lld\r\nGeometries=%d\r\n", kParticles.m_iDrawn, kParticles.m_iGeometries).GetText();
    }
    // Adds the effect-particles section, or nothing when none was observed.
    kText += EffectParticlesReport().GetText();
    kState.m_kRaceReport = kText;
    WriteReportFile();
}

// The race report, the menus report and the shot list, in that order. Step asks for a report every
// frame after the race; the file is rewritten only when the text differs from the last text.
void PelvorAutoplayGame::WriteReportFile() {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    std::string kText = kState.m_kRaceReport + MenusReport();
    kText += "\r\n[ScreenShots]\r\n";
    for (const std::string& kShot : kState.m_kShots) kText += kShot + "\r\n";
    if (kText == kState.m_kLastReport) return;
    kState.m_kLastReport = kText;
    if (!WriteUserFile("AutoplayReport.ini", kText)) VeskDebugLog("Autoplay: AutoplayReport.ini not written");
}

// Each frame, in order: the title and memory-card keys, then, once a race exists, the key reading,
// observation, line-up skip, driving, shots, end-of-race handling and the quit.
void PelvorAutoplayGame::Step() {
    PelvorAutoplay::State& kState = PelvorAutoplay::Get();
    DInputScriptedSource* pkSource = kState.m_pkSource;
    // The title waits for the start button: pressed once it shows, let go the frame after.
    if (pkSource && kState.m_bStartPressed && !kState.m_bStartReleased) {
        // The release is checked before the press, so Return goes down in the frame the title is
        // found and up in the next. The start press happens once per run.
        pkSource->SetKey(kReturnKey, false);
        kState.m_bStartReleased = true;
    }
    if (pkSource && !kState.m_bStartPressed && FindWaitingTitle(*this)) {
        pkSource->SetKey(kReturnKey, true);
        kState.m_bStartPressed = true;
    }
    // Every memory-card question and acknowledgement is answered with Return (yes, continue).
    if (pkSource && kState.m_bCardAnswerHeld) {
        // Pressing and releasing alternate, so a card window still asking gets a fresh Return
        // every other frame.
        pkSource->SetKey(kReturnKey, false);
        kState.m_bCardAnswerHeld = false;
    } else if (pkSource && FindAskingMemoryCard(*this)) {
        pkSource->SetKey(kReturnKey, true);
        kState.m_bCardAnswerHeld = true;
    }
    CAppStateGameRun* pkRun = FindGameRun(*this);
    // Nothing below runs until a race state with a controller, a level and a sub-state exists.
    if (!pkSource || !pkRun) return;
    CGameControllerBase* pkController = pkRun->GetController();
    CRaceGameLevel* pkLevel = pkController ? pkController->GetLevel() : nullptr;
    CAppState* pkSub = pkRun->GetChildState();
    if (!pkLevel || !pkSub) return;
    CAppPlayerVehicle* pkCar = PlayerCar(*pkLevel);
    // The bindings are read on the first frame that has a player car.
    if (pkCar && !kState.m_bKeysRead) ReadKeys(*pkCar);

    const int iSub = pkSub->GetNumber();
    // The pause menu takes the arrows while it is open: the driving lets go of them.
    if (iSub == CAppStateGameRun::SUB_RACE && pkSub->GetChildState() && !pkSub->GetChildState()->IsFinished()) {
        // Throttle and steering go up, and the frame ends here, so nothing is observed and no shot
        // is taken while the pause menu is open.
        for (uint8_t byKey : {kState.m_byThrottleKey, kState.m_bySteerLeftKey, kState.m_bySteerRightKey})
            pkSource->SetKey(byKey, false);
        return;
    }
    // Player 1's finish frame, which ExitCode, the AfterFinish shot and the report's Finished key
    // depend on.
    if (pkCar && pkCar->GetInfo().m_bFinished && kState.m_iFinishFrame == 0) kState.m_iFinishFrame = RaceFrame();
    // A race cut short by the run's length still leaves its state behind.
    if (iSub == CAppStateGameRun::SUB_RACE && RaceFrame() % 100 == 0) {
        // Every hundredth race frame writes a report that is not final and logs each car's state.
        // A run cut off mid-race still leaves a report at most 99 frames old.
        WriteReport(*pkRun, false);
        for (CAppPlayerVehicle* pkRacer : RaceCars(*pkLevel)) {
            const CAppPlayerVehicleInfo& kInfo = pkRacer->GetInfo();
            VeskDebugLog(VeskString::Format("Autoplay: frame %d player %d waypoint %d progress %d laps %d position %d "
                                            "speed %.1f km/h",
                                            RaceFrame(), kInfo.m_iPlayerId, kInfo.m_iCurrentWaypoint,
                                            kInfo.m_iProgress, kInfo.GetLapTimeCount(), kInfo.m_iPosition,
                                            pkRacer->GetSpeed() * kKmhPerMetrePerSecond)
                             .GetText());
        }
    }
    if (iSub == CAppStateGameRun::SUB_RACE || iSub == CAppStateGameRun::SUB_FINISHED) {
        // Observed in the race and finished sub-states. The wreck, traffic, police and chase
        // observations run only while racing.
        Observe(*pkLevel, iSub == CAppStateGameRun::SUB_RACE);
        ObserveEffects(*pkLevel);
        ObserveAnimatedProps(*pkLevel);
        ObserveParticles(*pkLevel, iSub == CAppStateGameRun::SUB_RACE);
        ObserveEffectParticles(*pkLevel);
        if (iSub == CAppStateGameRun::SUB_RACE) {
            if (pkCar) Wreck(*pkCar);
            ObserveTraffic(*pkLevel);
            ObservePolice(*pkLevel);
            ObserveChase(*pkLevel);
        }
    }
    if (iSub == CAppStateGameRun::SUB_LINE_UP && !kState.m_bSkipPressed) {
        // Counts line-up frames: the shot on the fifth, the Space press on the tenth. Returning
        // here keeps the throttle up during the line-up.
        if (++kState.m_iLineUpFrames == kLineUpShotFrames && !kState.m_bLineUpShot) {
            kState.m_bLineUpShot = true;
            Shot("LineUp");
        }
        if (kState.m_iLineUpFrames >= kLineUpFrames) {
            pkSource->SetKey(kSpaceKey, true);
            kState.m_bSkipPressed = true;
        }
        return;
    }
    // Space goes up in the first frame after the skip press, whatever the sub-state is by then.
    if (kState.m_bSkipPressed && !kState.m_bSkipReleased) {
        pkSource->SetKey(kSpaceKey, false);
        kState.m_bSkipReleased = true;
    }
    // The throttle is held through the countdown and the race; the chunk line is logged in those
    // frames too.
    if (iSub == CAppStateGameRun::SUB_COUNTDOWN || iSub == CAppStateGameRun::SUB_RACE) {
        LogChunks(*pkLevel, RaceFrame());
        pkSource->SetKey(kState.m_byThrottleKey, true);
        // In straight mode the steering keys stay up only until the first put-back; after that
        // Steer takes over.
        if (pkCar && kState.m_bDriveStraight && RecordOf(kState.m_kCars, pkCar).m_iPutBacks == 0) {
            pkSource->SetKey(kState.m_bySteerLeftKey, false);
            pkSource->SetKey(kState.m_bySteerRightKey, false);
        } else if (pkCar) {
            Steer(*pkCar);
        }
    }
    // The countdown shot is taken on its fifth frame, once per run.
    if (iSub == CAppStateGameRun::SUB_COUNTDOWN && !kState.m_bCountdownShot &&
        ++kState.m_iCountdownFrames >= kCountdownShotFrames) {
        kState.m_bCountdownShot = true;
        Shot("Countdown");
    }
    if (iSub == CAppStateGameRun::SUB_RACE && pkCar && !kState.m_bMidLapShot) {
        CVeskWaypointSystem* pkWaypoints = pkLevel->GetWaypointSystem();
        const int iHalf = pkWaypoints ? pkWaypoints->GetWaypointCount() / 2 : 0;
        // Example: with 40 waypoints, the MidLap shot is taken once the player's progress reaches
        // 20.
        if (iHalf > 0 && pkCar->GetInfo().m_iProgress >= iHalf) {
            kState.m_bMidLapShot = true;
            Shot("MidLap");
        }
    }
    // Taken in the frame after the finish was noted, once per run.
    if (kState.m_iFinishFrame > 0 && !kState.m_bFinishShot) {
        kState.m_bFinishShot = true;
        Shot("AfterFinish");
    }
    const bool bAfterRace = iSub == CAppStateGameRun::SUB_FINISHED || iSub == CAppStateGameRun::SUB_END;
    if (bAfterRace) {
        // On the first frame after the race, every scripted key goes up and the chase outcome is
        // decided.
        if (!kState.m_bRaceEnded) {
            kState.m_bRaceEnded = true;
            pkSource->ReleaseAllKeys();
            EndChase(*pkLevel);
        }
        // Written as the race ends and again whenever the results change it.
        WriteReport(*pkRun, iSub == CAppStateGameRun::SUB_END);
    }
    // The game goes back to its menus by itself; a run that stays on is ended here, unless the
    // walk through the game's menus goes on from the race.
    if (kState.m_bRaceEnded && !kState.m_bQuitPosted && !kState.m_kMenus.m_bInForce &&
        ++kState.m_iFramesAfterFinish >= kFramesAfterFinish) {
        // Forty frames after the race the final report is written and a quit is posted. A menu
        // walk that is in force keeps the run going.
        kState.m_bQuitPosted = true;
        WriteReport(*pkRun, true);
        PostQuitToMainWindow();
    }
}
