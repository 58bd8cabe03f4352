#pragma once
// The race's head-up display, written by the demo data generator:
//   "data/vrf/Overlay.vrf"  "DemoOverlay": the overlay's camera looking down on a flat panel, and
//                           one element node for each slot the display fills: the five animated
//                           elements ("OverlayElementAnimable": a bar each) and the 22 texts
//                           ("OverlayElementAnimableText"; the labels with their own words), each
//                           naming its slot with "OverlayEntity"; the wrong-way sign is a
//                           picture instead of a bar, high in the middle
//   "data/bitmaps/wrongway.tga"  that picture: "WRONG WAY" in white on red inside a white edge
//   "data/vrf/OverlayTop.vrf", "data/vrf/OverlayBottom.vrf"  the same panel drawn into the upper
//                           and the lower half of the screen, for the two players of a split screen
//   "data/ini/CinematicDirector.ini"  the "Indicators <role>" sections: which of the display's
//                           groups each player role shows; "Overlay Two player": the two halves'
//                           panels for every play mode (the director writes every other setting
//                           with its defaults)
// Engine objects are made, so the engine must be started.
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kOverlaySceneName = "Overlay.vrf";
inline constexpr const char* kOverlayScenePath = "data/vrf/Overlay.vrf";
// The two players' displays of a split screen: the same panel in the upper and the lower half.
inline constexpr const char* kOverlayTopSceneName = "OverlayTop.vrf";
inline constexpr const char* kOverlayTopScenePath = "data/vrf/OverlayTop.vrf";
inline constexpr const char* kOverlayBottomSceneName = "OverlayBottom.vrf";
inline constexpr const char* kOverlayBottomScenePath = "data/vrf/OverlayBottom.vrf";
inline constexpr const char* kOverlayCameraName = "OverlayCamera";
inline constexpr const char* kDirectorIniPath = "data/ini/CinematicDirector.ini";
inline constexpr const char* kWrongWayTexturePath = "data/bitmaps/wrongway.tga";
inline constexpr const char* kWrongWayText = "WRONG WAY";
inline constexpr int kWrongWayImageWidth = 128;
inline constexpr int kWrongWayImageHeight = 32;
// The sign's picture, 0xRRGGBBAA, top row first.
std::vector<uint32_t> DemoWrongWayPixels();

// The slots' names: the animated ones, then the texts, each in the display's slot order.
const std::vector<std::string>& DemoOverlayAnimationSlots();
const std::vector<std::string>& DemoOverlayTextSlots();

// Where the panel is shown: the whole screen, or the upper or lower half of a split screen.
enum class OverlayPart { Whole, Top, Bottom };
SgPointer<SgNode> BuildDemoOverlayScene(OverlayPart ePart = OverlayPart::Whole);
std::string DemoDirectorIniText();
// The overlay scene and the director's indicator sections.
bool WriteOverlayScene(const std::string& kRoot);

}  // namespace PelvorDemoData
