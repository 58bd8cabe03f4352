#pragma once
// The race markers and the rear-view mirror's images, written by the demo data generator:
//   "data/vrf/Marker_Nr%d_Status.Vrf"  1 to 10: a "MarkerPivot" with a square sign
//                                      ([MarkerPosition]) and a bar of ten segments below it
//                                      ([MarkerElement] "Index" 0 to 9), each with a material of
//                                      its own lit by its emissive colour
//   "data/vrf/marker_arrow_status.vrf" the fugitive's arrow: a downward triangle as the sign and
//                                      the same bar
//   "data/ini/marker.ini"              the signs' and bars' colours and the size by distance
//   "data/bitmaps/ImgMirrorShine.vrf"  the mirror's shine: white, brightest at the top
//   "data/bitmaps/ImgMirrorBorder.Vrf" a quarter of the mirror's frame: an opaque grey edge on the
//                                      left and the top, clear inside
// The race's preload list (PelvorDemoData.h) puts the two images into the race's texture cache.
// Engine objects are made, so the engine must be started.
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"

namespace PelvorDemoData {

inline constexpr const char* kMarkerIniPath = "data/ini/marker.ini";
inline constexpr const char* kMirrorShinePath = "data/bitmaps/ImgMirrorShine.vrf";
inline constexpr const char* kMirrorBorderPath = "data/bitmaps/ImgMirrorBorder.Vrf";
inline constexpr int kMirrorImageSize = 32;

// The numbered marker (1 to 10), or the arrow for 0.
SgPointer<SgNode> BuildMarkerScene(int iNumber);
std::string MarkerIniText();

// The ten numbered markers, the arrow and "marker.ini".
bool WriteMarkerData(const std::string& kRoot);
// The two mirror images.
bool WriteMirrorData(const std::string& kRoot);

}  // namespace PelvorDemoData
