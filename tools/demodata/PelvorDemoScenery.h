#pragma once
// The scenery the demo track refers to, written by the demo data generator:
//   "data/vrf/demosky.vrf"     the sky scene: "DemoSky" with a camera at the origin inside a prelit
//                              box of sky colours, and the sun's glow ("SunGlow", a corona node)
//   "data/vrf/demosky_dusk.vrf", "data/vrf/demosky_night.vrf"  the same sky in the evening's and
//                              the night's colours
//   "data/vrf/demoprops.vrf"   the props the track's placeholders load: "DemoProps" with the "Cone"
//                              and the arrows "ArrowAhead" and "ArrowBack"
//   "data/bitmaps/corona.tga"  the glow of the coronas: warm white, its alpha falling from the
//                              centre to nothing at the edge
//   "data/bitmaps/Smoke.tga"   the particles' puff: white, opaque within half its radius, its alpha
//                              falling to nothing at the rim
// Engine objects are made, so the engine must be started.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/VeskMem.h"

namespace PelvorDemoData {

inline constexpr const char* kSkySceneName = "demosky.vrf";
inline constexpr const char* kSkyScenePath = "data/vrf/demosky.vrf";
inline constexpr const char* kDuskSkySceneName = "demosky_dusk.vrf";
inline constexpr const char* kDuskSkyScenePath = "data/vrf/demosky_dusk.vrf";
inline constexpr const char* kNightSkySceneName = "demosky_night.vrf";
inline constexpr const char* kNightSkyScenePath = "data/vrf/demosky_night.vrf";
inline constexpr const char* kPropsSceneName = "demoprops.vrf";
inline constexpr const char* kPropsScenePath = "data/vrf/demoprops.vrf";
inline constexpr const char* kCoronaTexturePath = "data/bitmaps/corona.tga";
inline constexpr const char* kConeName = "Cone";
// The direction arrow's two models: for tracks driven on the normal side, and for flipped ones.
inline constexpr const char* kArrowAheadName = "ArrowAhead";
inline constexpr const char* kArrowBackName = "ArrowBack";
inline constexpr int kCoronaTextureSize = 64;
inline constexpr const char* kSmokeTexturePath = "data/bitmaps/Smoke.tga";
inline constexpr int kSmokeTextureSize = 32;
// The sky's colours, 0xRRGGBBAA: its top, and its sides, which fill the picture above the horizon.
inline constexpr uint32_t kSkyTopColor = 0x598CE5FFu;
inline constexpr uint32_t kSkySideColor = 0xA6C7F2FFu;
// Below the horizon the sky shows far grass in the haze, where the track's ground ends or the far
// plane cuts it: never the void.
inline constexpr uint32_t kSkyGroundColor = 0x5C9E6CFFu;
// A sky's top, sides and the ground below its horizon, 0xRRGGBBAA.
struct DemoSkyColors {
    uint32_t m_uiTop;
    uint32_t m_uiSide;
    uint32_t m_uiGround;
};
inline constexpr DemoSkyColors kDaySky = {kSkyTopColor, kSkySideColor, kSkyGroundColor};
// The evening: deep blue overhead, orange towards the horizon; the night: near black overhead,
// dark blue at the horizon over dark grass.
inline constexpr DemoSkyColors kDuskSky = {0x3A4A8CFFu, 0xE0905AFFu, 0x4A6A48FFu};
inline constexpr DemoSkyColors kNightSky = {0x05081AFFu, 0x141E3CFFu, 0x0C1A12FFu};

// Engine arrays for geometry data, which frees them with the framework allocator.
template <class T>
T* DemoAlloc(size_t uiCount) {
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}
// A named node, with the INI text when one is given.
SgPointer<SgNode> DemoNode(const char* pcName, const char* pcText = nullptr);

// Gives the shape its look of prelit vertex colours: the base texture first when one is given,
// then the vertex colours as its emissive colour, unlit.
void MakePrelit(SgTriShape* pkShape, const char* pcTexture = nullptr);
// A prelit box standing on its centre: the top and four sides, counter-clockwise seen from outside
// (from inside with bInside, for a sky around the camera).
SgPointer<SgTriShape> PrelitBox(const SgPoint3& kCentre, float h, float fTop, const SgColorA& kTopColor,
                                const SgColorA& kSideColor, bool bInside);
SgPointer<SgNode> BuildDemoSkyScene(const DemoSkyColors& kColors = kDaySky);
SgPointer<SgNode> BuildDemoPropScene();
// 0xRRGGBBAA, top row first.
std::vector<uint32_t> DemoCoronaPixels(int iSize);

bool WriteDemoSkyScene(const std::string& kRoot);
bool WriteDemoPropScene(const std::string& kRoot);
bool WriteCoronaImage(const std::string& kRoot);
std::vector<uint32_t> DemoSmokePixels(int iSize);
bool WriteSmokeImage(const std::string& kRoot);

}  // namespace PelvorDemoData
