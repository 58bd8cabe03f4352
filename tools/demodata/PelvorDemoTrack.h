#pragma once
// The demo race track: a closed ring of chunks on flat ground, made from nothing but this code.
//
//   "data/tracks/demo/demotrack.opt.vrf"  the track scene (below)
//   "data/tracks/demo/demotrack.ini"  [ChunkSystem] (a look range that leaves most of the ring
//                                     outside), [WaypointSystem], and for each time of day (plain,
//                                     2, 3, 4: morning to night) [TimeOfDaySettings], [SkyBox],
//                                     [Fog], [Sun] with the specular map, [MorphColor], [Camera]
//                                     and [EnvMapModifiers]; [AI] and [CopType] (the two demo
//                                     cars)
//   the sky, props and corona glow of PelvorDemoScenery.h
//   "data/ini/material.ini"           the road's and the grass's surface materials
//   "data/bitmaps/road.tga"           asphalt with an opaque alpha channel (so it gets the sun
//                                     specular), "grass.tga" without alpha, "tarspec.tga" the
//                                     specular map, "demoenv.tga" the cars' reflection
//
// The scene ("DemoTrack"): "ChunkRoot[i]" nodes, each with its "Road_Node" pieces; the chunk list
// "ChunkDefList" (version -4, with colour samples); the "WaypointCollection" along the centre
// line (road side 1, both respawn flags); the physics floor "TrackFloor" (type "Physics", a flat
// square under road and grass, its graphics removed) and over it "GrassFloor", the same but for
// the road's ring, of the material "Grass"; the visible "Ground" around the ring's grass
// and the "FallRespawn" trigger below it; a chunk delimiter node at chunk 0; a landmark beside the road, shown from the first half
// of the ring; the "Sun" node with its light, the "StartLamp" corona (lit at night only, through
// "<<NightTime>>"), a placeholder for the props file's cone, the props, gate, trigger, pond and
// arrow named below; and "BatchRoot" with the merged
// road and grass of every group of kCombineChunks chunks as "BatchMgr%d" geometry, which is what
// the batching draws.
// Engine objects are made, so the engine must be started.
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "tools/demodata/PelvorDemoScenery.h"

namespace PelvorDemoData {

// The track the program shows: its scene and INI are this name with ".opt.vrf" and ".ini". The
// game finds both through the track table's scene name, whose part before ".opt" is the INI's
// base name.
inline constexpr const char* kTrackName = "data/tracks/demo/demotrack";
inline constexpr const char* kTrackScenePath = "data/tracks/demo/demotrack.opt.vrf";
inline constexpr const char* kTrackIniPath = "data/tracks/demo/demotrack.ini";
inline constexpr const char* kMaterialIniPath = "data/ini/material.ini";
inline constexpr const char* kRoadTexturePath = "data/bitmaps/road.tga";
inline constexpr const char* kGrassTexturePath = "data/bitmaps/grass.tga";
inline constexpr const char* kSpecularMapPath = "data/bitmaps/tarspec.tga";
inline constexpr const char* kTrackRootName = "DemoTrack";
inline constexpr const char* kLandmarkName = "Grandstand";
inline constexpr const char* kStartLampName = "StartLamp";
// A prop beside the start line whose particle system sends up cyan smoke.
inline constexpr const char* kStartSmokeName = "StartSmoke";
// The track's objects: barrels ("Barrel0" ...), a lamp post with the glow its lantern takes, a
// gate with the trigger that opens it, a pond and a direction arrow.
inline constexpr const char* kBarrelName = "Barrel";
inline constexpr int kBarrelCount = 3;
inline constexpr const char* kLampPostName = "LampPost";
inline constexpr const char* kLampGlowName = "LampPostGlow";
inline constexpr const char* kGateName = "Gate";
inline constexpr const char* kGateTriggerName = "GateTrigger";
// An effect beside the gate that the gate's trigger tells too: it turns "open" into "toggle" and
// relays that to the corona below it, which lights up and goes out as cars pass.
inline constexpr const char* kGateRelayName = "GateRelay";
inline constexpr const char* kGateRelayCoronaName = "GateRelayCorona";
inline constexpr const char* kPondName = "Pond";
inline constexpr int kPondCells = 8;
// The pond's resting height and its waves' height either side of it: its troughs stay above the
// grass floor, so that what stands in the pond has the water above the ground under it.
inline constexpr float kPondHeight = 0.3f;
inline constexpr float kPondWaveAmplitude = 0.15f;
inline constexpr const char* kFloorName = "TrackFloor";
// The grass's physics over the floor (a cm up: the physics takes heights to a tenth of a unit).
inline constexpr const char* kGrassFloorName = "GrassFloor";
inline constexpr float kGrassFloorHeight = 0.1f;
static_assert(kPondHeight - kPondWaveAmplitude > kGrassFloorHeight, "the pond's troughs lie over the grass");
// Bits 2 and 3 of a waypoint's flag word: the two respawn choices.
inline constexpr int32_t kWaypointRespawnFlags = (1 << 2) | (1 << 3);

inline constexpr int kTrackChunks = 24;
inline constexpr int kCombineChunks = 4;
inline constexpr int kWaypointsPerChunk = 2;
inline constexpr float kTrackRadius = 300.0f;
// A metre is 10 units: the road is 6 m wide, room for the grid's two cars side by side.
inline constexpr float kRoadHalfWidth = 30.0f;
inline constexpr float kGrassWidth = 80.0f;
// The ground and its floor reach 200 m past the road on every side, so that no edge of the world
// shows from the road: a car has to leave the ring far behind to fall off.
inline constexpr float kGroundBeyondRoad = 2000.0f;
inline constexpr float kFloorHalfSize = kTrackRadius + kRoadHalfWidth + kGroundBeyondRoad;
// The ground lies under the road and the ring's grass so that their shared edges never fight.
inline constexpr float kGroundHeight = -0.05f;
inline constexpr const char* kGroundName = "Ground";
// A car that falls off the ground meets the respawn trigger 3 m below it, which reaches 150 m
// beyond the ground's edges, so that a car flying off at speed is caught too.
inline constexpr const char* kRespawnTriggerName = "FallRespawn";
inline constexpr float kRespawnCatchTop = -30.0f;
inline constexpr float kRespawnCatchBottom = -800.0f;
inline constexpr float kRespawnCatchBeyond = 1500.0f;
// Quads of road (and of each grass band) per chunk.
inline constexpr int kPiecesPerChunk = 2;
// Every triangle of the batched geometry: road and two grass bands.
inline constexpr int kTrackTriangles = kTrackChunks * kPiecesPerChunk * 2 * 3;
// The race: the grid of four "PlayerStart" markers (startorder 1 to 4, "PlayerStart1" on the inner
// lane; a quick race from the menus puts its player on the fourth) in rows of two side by side, facing along the ring, the first row kStartBehind units and
// each further row kStartRowGap more before the "StartFinish" phantom
// across the road at chunk 0; two "CheckPoint" phantoms (ids 1 and 2) across the road at
// kCheckPointChunk and kCheckPoint2Chunk (a lap counts once every checkpoint was passed in order,
// and a car back over the line right after checkpoint 1 restarts its lap, so one alone never
// completes a lap);
// a police post ("Cop" marker) on the inner grass; the line-up camera's path ("IntroCameraAnimation"
// keys of the camera's place relative to the player's car, kLineUpRadius away and kLineUpHeight up,
// from ahead of the car round its outer side to behind it in kLineUpSeconds). The phantoms'
// functions are those of the single race, of the time trial and of the police chase, whose
// fugitive counts its laps by them.
inline constexpr const char* kPlayerStartName = "PlayerStart";
inline constexpr int kStartCount = 4;
inline constexpr float kStartBehind = 30.0f;
// A car's length and a car's half length of room between the rows.
inline constexpr float kStartRowGap = 60.0f;
inline constexpr float kStartLaneOffset = 13.0f;
// The markers stand above the floor: the cars fall onto their wheels.
inline constexpr float kStartHeight = 10.0f;
inline constexpr const char* kStartFinishName = "StartFinishLine";
inline constexpr const char* kCheckPointName = "CheckPoint1";
inline constexpr float kCheckPointChunk = 12.0f;
inline constexpr const char* kCheckPoint2Name = "CheckPoint2";
inline constexpr float kCheckPoint2Chunk = 18.0f;
inline constexpr const char* kCopPostName = "CopPost";
inline constexpr const char* kLineUpPathName = "LineUpCamera";
inline constexpr float kLineUpRadius = 60.0f;
inline constexpr float kLineUpHeight = 18.0f;
inline constexpr float kLineUpSeconds = 5.0f;
inline constexpr const char* kPhantomModeSections[3] = {"singlerace", "TimeTrial", "copvsracer"};
inline constexpr const char* kEnvMapTexturePath = "data/bitmaps/demoenv.tga";
// Colours of the textures, 0xRRGGBBAA.
inline constexpr uint32_t kRoadColor = 0x5A5A5CFFu;
inline constexpr uint32_t kGrassColor = 0x3C8C32FFu;

// The centre line of the ring at chunk position f (whole numbers are chunk starts).
SgPoint3 TrackPoint(float fChunk);
// Where start position i (0 the first) stands, and its rotation: the car's +y along the ring, +x
// to the outside.
SgPoint3 StartPosition(int i);
SgMatrix3 StartRotation();

// A track's ground: one flat square of the half size under the whole track, top at z = 0, seen
// only by the physics.
SgPointer<SgNode> DemoPhysicsFloor(const char* pcName, const char* pcShapeName, float fHalfSize);
// An invisible box across the road, as wide as fHalfAcross either side, standing at kPosition with
// its x turned fAngle from the world's: it tells the race when a car passes, with its id and
// function for each play mode the demo race has.
SgPointer<SgNode> DemoDetectionPhantom(const char* pcName, const SgPoint3& kPosition, float fAngle, float fHalfAcross,
                                       int iId, const char* pcFunction);

// A track's visible ground of grass, shown from every chunk (a landmark over chunks 0 to
// iChunks - 1): the disc inside fHoleInner and the square of the half size outside fHoleOuter, at
// kGroundHeight; what lies between (the road and its own grass) is the chunks'.
SgPointer<SgNode> DemoGround(const char* pcName, int iChunks, float fHoleInner, float fHoleOuter, float fHalfSize);
// The volume under a ground of the half size and beyond its edges that puts a car falling into it
// back on the road ("TriggerVehicleRespawn": the nearest respawn waypoint, facing forwards).
SgPointer<SgNode> DemoRespawnTrigger(const char* pcName, float fHalfSize);

SgPointer<SgNode> BuildDemoTrackScene();
std::string DemoTrackIniText();
std::string DemoMaterialIniText();
// Pixels of the square textures, 0xRRGGBBAA, top row first.
std::vector<uint32_t> DemoTexturePixels(uint32_t uiColor, int iSize, bool bNoise);

// The files of the track, folders made as needed.
bool WriteTrackScene(const std::string& kRoot);
bool WriteTrackIni(const std::string& kRoot);
bool WriteMaterialIni(const std::string& kRoot);
bool WriteTrackImages(const std::string& kRoot);

}  // namespace PelvorDemoData
