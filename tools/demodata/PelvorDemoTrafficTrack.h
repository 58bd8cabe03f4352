#pragma once
// The traffic track: a second generated ring, large enough that the traffic generator finds spawn
// places more than 2500 units from a car on it, with a road wide enough to pass a traffic car.
// The race keeps the small demo track; this one serves traffic.
//
//   "data/tracks/traffic/traffictrack.opt.vrf"  the scene (below)
//   "data/tracks/traffic/traffictrack.ini"      the demo track's sections, and [Traffic] and
//                                               [TrafficTypes] (the demo traffic car, count 1
//                                               padded to "MaxDensity" 3; its fifth item the
//                                               traffic engine sound type)
//
// The scene ("TrafficTrack"): "ChunkRoot[i]" nodes with their "Road_Node" road, the chunk list
// "ChunkDefList", the "WaypointCollection" along the centre line (road side 1, open to racers and
// traffic, traffic may spawn there), the physics floor, a chunk delimiter at chunk 0, the grid of
// "PlayerStart" markers, the start and finish line and two checkpoints, and a police post.
// The ring's size is a parameter, so that tests which lap it may make a small one.
// Engine objects are made, so the engine must be started.
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kTrafficTrackScenePath = "data/tracks/traffic/traffictrack.opt.vrf";
inline constexpr const char* kTrafficTrackIniPath = "data/tracks/traffic/traffictrack.ini";
inline constexpr const char* kTrafficTrackRootName = "TrafficTrack";
// Waypoint flags of the track's ring.
inline constexpr int kWaypointAllowRacers = 0x1;
inline constexpr int kWaypointAllowTraffic = 0x2;
inline constexpr int kWaypointSpawnTraffic = 0x8;
// [Traffic] of the track INI.
inline constexpr int kTrafficMaxDensity = 3;
inline constexpr int kTrafficRemoveDistance = 12;
// The cars' cruising speeds are drawn between these (metres per second).
inline constexpr int kTrafficMinSpeed = 8;
inline constexpr int kTrafficMaxSpeed = 12;

struct TrafficRing {
    int m_iChunks = 24;
    // Chunks 9 to 11 ahead of any point lie more than 2500 units away.
    float m_fRadius = 1600.0f;
    int m_iWaypointsPerChunk = 4;
    // 16 m of road: a racer passes a traffic car on the centre line.
    float m_fRoadHalfWidth = 80.0f;
};

// The centre line at chunk position f.
SgPoint3 TrafficRingPoint(const TrafficRing& kRing, float fChunk);
SgPointer<SgNode> BuildTrafficTrackScene(const TrafficRing& kRing);
std::string TrafficTrackIniText();
bool WriteTrafficTrack(const std::string& kRoot);

}  // namespace PelvorDemoData
