#pragma once
// The race's head-up display, written by the demo data generator:
//   "data/vrf/Overlay.vrf"  "DemoOverlay": the overlay's camera looking down on a flat panel, and
//                           one element node for each slot the display fills: the five animated
//                           elements ("OverlayElementAnimable": a bar each) and the 22 texts
//                           ("OverlayElementAnimableText"; the labels with their own words), each
//                           naming its slot with "OverlayEntity"
// Engine objects are made, so the engine must be started.
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kOverlaySceneName = "Overlay.vrf";
inline constexpr const char* kOverlayScenePath = "data/vrf/Overlay.vrf";
inline constexpr const char* kOverlayCameraName = "OverlayCamera";

// The slots' names: the animated ones, then the texts, each in the display's slot order.
const std::vector<std::string>& DemoOverlayAnimationSlots();
const std::vector<std::string>& DemoOverlayTextSlots();

SgPointer<SgNode> BuildDemoOverlayScene();
bool WriteOverlayScene(const std::string& kRoot);

}  // namespace PelvorDemoData
