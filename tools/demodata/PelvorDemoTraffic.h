#pragma once
// The demo traffic car, written by the demo data generator:
//   "data/vehicle/DemoVan_0.ini"      [low], [medium], [high] "graphicsinifilename" naming the
//                                     demo car's graphics INI; [physics] "physicscheapfilename"
//   "data/vehicle/demovan_box.vrf"    a "TrafficBox" node: a box shape with the physics
//                                     description and [traffic] "front" and "rear"
// Engine objects are made, so the engine must be started.
#include <string>

namespace PelvorDemoData {

inline constexpr const char* kDemoTrafficName = "DemoVan";
inline constexpr const char* kDemoTrafficScene = "demovan_box.vrf";
inline constexpr float kDemoTrafficHalfSize[3] = {9.0f, 22.0f, 7.0f};
inline constexpr float kDemoTrafficFront = 20.0f;
inline constexpr float kDemoTrafficRear = -20.0f;
inline constexpr float kDemoTrafficMass = 1200.0f;
// Named by the box: a material without friction (the demo's material file has it).
inline constexpr const char* kDemoTrafficMaterial = "Traffic";
// The engine sound type the traffic track's [TrafficTypes] line names; in the race's effects list.
inline constexpr const char* kDemoTrafficSound = "TrafficEngine";
inline constexpr const char* kDemoTrafficSoundStem = "traffic_engine";

std::string TrafficIniText();
bool WriteTrafficCar(const std::string& kRoot);

}  // namespace PelvorDemoData
