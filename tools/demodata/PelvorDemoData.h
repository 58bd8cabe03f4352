#pragma once
// The demo data set the program runs on, made from nothing but this code: one writer per file,
// each given the root folder of the set. The table in PelvorDemoData.cpp lists them.
//
// The set:
//   "Pelvor.ini"                 [Boot] the text test menus, then the race; [General] no intro, no
//                                level introduction, English; [Fonts] "0" = "deffont.ini", "1" =
//                                "menufont.ini", "2" = "textmenufont.ini"; [Fake Menu] the text
//                                menus' font, the demo race with both cars, two laps, two racers;
//                                [Fake Menu Options] the font, no traffic, no police; [order]
//                                the track window's "tracks" (PelvorDemoTracks.h)
//   "data/ini/deffont.ini"       the bitmap font "deffont"
//   "data/bitmaps/deffont.TGA"   its glyphs: white 5 x 7 capitals, digits and punctuation
//   "data/ini/textmenufont.ini"  the text menus' font "textmenufont": deffont's glyphs, each in a
//   "data/bitmaps/textmenufont.TGA" rectangle nearly twice as tall as the letter, so that the
//                                letters are narrow for the size the menus draw them at
//   "data/bitmaps/checker.tga"   the cube's texture
//   "data/vrf/demo.vrf"          a root node with a lit, textured cube ("Cube") that a keyframe
//                                controller turns about the z axis, a light and a camera
//                                ("DemoCamera")
//   the demo track with its grid, phantoms, sky, props and corona glow (PelvorDemoTrack.h,
//   PelvorDemoScenery.h)
//   "data/vehicle/metaphysics.ini" the tuning index with the two cars of kDemoCars and the police
//                                car, one upgrade each
//   "data/vehicle/<car>_up0.ini" their tuning: every section, five gears, wheel radius, splines
//   "data/vehicle/<car>_0.ini"   each car's file naming its physics template, its physics scene,
//                                for high detail its graphics INI, its sound file and its damage
//                                window
//   "data/vehicle/democar.vrf"    the cars' physics scene: the car object (CVehicleType's name for
//                                it) with a [Physics] section over a box body, and four wheel
//                                nodes ([General] Type "wheel") at the corners
//   "data/vehicle/<car>_gfx.ini" its graphics INI: the model ([lod_0]), the wheel limits, two
//                                colour sets of the car's own and the tire size
//   "data/vehicle/democar_gfx.vrf" the cars' model: a body whose "Color #1" geometry the colour set
//                                paints, four "graphicalwheel" nodes ("wheel left front", ...), a
//                                "shadownode", glowing lamps named by their lights, a texture effect
//   "data/vehicle/UpdateStateSettings.ini" the detail levels' distances and switches
//   "data/ini/CurveData.INI"      the computer drivers' driving model of each car: every key,
//                                curve speeds rising with the curve's radius
//   "data/Common/Preset.ini"      the Preset table: the demo race's keyboard preset ("DemoKeys"),
//                                further keyboard presets and pads (DemoPresets)
//   "data/Common/DemoKeys.ini"    its bindings: steering, throttle, brake, turbo, hand brake,
//                                next camera, respawn, pause and horn on keys
//   "data/Common/DemoKeyLayouts.ini" the arrows and the letters layouts
//   "data/Common/DemoPads.ini"    the pads' sections, every action on a joystick button
//   the database's other tables (PelvorDemoDatabase.h)
//   the menu data kit's files and the language texts (tools/menudata/PelvorMenuData.h), its font
//   "1" in [Fonts]
//   the sound groups, sound lists, the cars' sound files and the WAV files (PelvorDemoSound.h)
//   "data/Sound/DefCarSound.ini"  the demo cars' engine sound (PelvorDemoEngineSound.h)
//   the race markers and the mirror images (PelvorDemoMarkers.h)
//   the head-up display's overlay (PelvorDemoOverlay.h)
//   the car selection window's cars, their menu models and images and [order] (PelvorDemoMenuCars.h)
//   the quick race's track pictures (PelvorDemoTracks.h)
//   the media gallery's thumbnails and pictures (PelvorDemoMedia.h)
// Engine objects are made, so the engine must be started.
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"

namespace PelvorDemoData {

// Names the program and the tests look for.
inline constexpr const char* kCubeNodeName = "Cube";
// Radians the cube's keys turn it per second, the same way round as SgMatrix3::MakeZRotation; the
// keys loop after one whole turn.
inline constexpr float kCubeTurnPerSecond = 1.0f;
inline constexpr const char* kCameraName = "DemoCamera";
inline constexpr const char* kFontFile = "deffont.ini";
inline constexpr const char* kFontName = "deffont";
// The text test menus' font, named in their sections of the application INI.
inline constexpr const char* kTextMenuFontFile = "textmenufont.ini";
inline constexpr const char* kTextMenuFontName = "textmenufont";
inline constexpr const char* kTextMenuFontLine = "Font=textmenufont\r\n";
// Draws the text in the font's 5 x 7 glyphs into 0xRRGGBBAA pixels iWidth wide (top row first):
// the first glyph's top left at (iLeft, iTop), each glyph pixel iScale x iScale, glyphs 6 x iScale
// apart. Characters the font lacks leave their place blank; what falls outside the image is cut.
void DrawDemoText(std::vector<uint32_t>& kPixels, int iWidth, int iLeft, int iTop, const std::string& kText, int iScale,
                  uint32_t uiInk);
inline constexpr const char* kDemoCarName = "DemoCar";
inline constexpr float kDemoCarMass = 1400.0f;
inline constexpr float kDemoCarWheelRadius = 5.0f;
inline constexpr const char* kDemoCarPhysicsScene = "democar.vrf";
inline constexpr const char* kDemoCarGraphicsIni = "DemoCar_gfx.ini";
inline constexpr const char* kDemoCarGraphicsScene = "democar_gfx.vrf";
// The damage model beside it: the body dented, the goal each vertex of the body moves towards as
// the morph regions round it take damage.
inline constexpr const char* kDemoCarDamageScene = "democar_dmg.vrf";
// How far the dented body's faces lie inside the whole body's: the nose, the tail, each flank
// and the roof, in units.
inline constexpr float kDemoCarDentNose = 5.0f;
inline constexpr float kDemoCarDentTail = 4.0f;
inline constexpr float kDemoCarDentFlank = 2.0f;
inline constexpr float kDemoCarDentRoof = 1.0f;
// The first two colour sets' body colours, 0..255.
inline constexpr int kDemoCarColors[2][3] = {{220, 30, 30}, {30, 60, 220}};
// The colour sets of every car: the car window has a swatch for each of four, and a race may hand
// a car any of the four.
inline constexpr int kDemoColorSetCount = 4;
// The race's cars: one description, two names. They share the physics scene and the model; each
// has its own tuning, car file, graphics INI and driving model, and colour sets whose body colours
// nothing else in the scene has, so that screenshots tell the cars apart.
struct DemoCar {
    const char* m_pcName;
    const char* m_pcUpgradeFile;  // in data/vehicle/
    const char* m_pcGraphicsIni;  // in data/vehicle/
    int m_aiColors[kDemoColorSetCount][3];
};
inline constexpr int kDemoCarCount = 2;
inline constexpr DemoCar kDemoCars[kDemoCarCount] = {
    {kDemoCarName, "democar_up0.ini", kDemoCarGraphicsIni, {{220, 30, 30}, {30, 60, 220}, {20, 170, 160}, {240, 120, 200}}},
    {"DemoRoadster", "demoroadster_up0.ini", "DemoRoadster_gfx.ini", {{235, 200, 25}, {200, 40, 220}, {130, 230, 40}, {100, 50, 25}}},
};
static_assert(kDemoCars[0].m_aiColors[0][0] == kDemoCarColors[0][0] && kDemoCars[0].m_aiColors[1][2] == kDemoCarColors[1][2],
              "the first car keeps the demo car's colour sets");
// The chase's police car: the Cars record the text test menus give a VersusCop race's police
// (kDemoPoliceCarId), outside kDemoCars so that the races and the traffic never drive it. It
// shares the physics scene and the model, has its own tuning, car file, graphics INI and driving
// model, colour sets of white, black, green and purple, and a model of its own with a siren.
inline constexpr int kDemoPoliceCarId = 20;
inline constexpr DemoCar kDemoPoliceCar = {"DemoPolice", "demopolice_up0.ini", "DemoPolice_gfx.ini",
                                           {{240, 240, 240}, {25, 25, 30}, {0, 110, 60}, {110, 30, 140}}};
// The police car's model: the cars' model with a siren (a "Sirene" node of that name) on the roof.
inline constexpr const char* kDemoPoliceCarGraphicsScene = "demopolice_gfx.vrf";
inline constexpr const char* kDemoPoliceSirenName = "Siren";
// The police car's engine against the demo cars' 250: enough over them to close a gap at their
// top speed.
inline constexpr int kDemoPoliceCarEngineHP = 320;
// The cars' damage window ([DamageRegistration] of "<car>_0.ini"): impulses below the minimum do
// nothing, impulses above the maximum count as the maximum.
inline constexpr float kDemoCarMinImpulse = 2000.0f;
inline constexpr float kDemoCarMaxImpulse = 40000.0f;
// The detail levels' file in data/vehicle/, written with every key.
inline constexpr const char* kUpdateStateSettingsFile = "UpdateStateSettings.ini";
// Half the body's width, length and height; the wheels sit at (+-x, +-y, 0) of the body.
inline constexpr float kDemoCarHalfSize[3] = {9.0f, 20.0f, 3.0f};
inline constexpr float kDemoCarWheelX = 8.0f;
inline constexpr float kDemoCarWheelY = 15.0f;
inline constexpr float kDemoCarTireWidth = 2.5f;
// The tyres' grip over the slip angle, the angle between where a wheel points and where it goes:
// point i lies at i x 0.2 radians (the upgrade file's x is half the angle). Most of the grip
// while the tyre rolls the way it points, the most while the car slides into a corner at up to
// about a third of a right angle, less as the slide grows; front and rear alike.
inline constexpr float kDemoCarWheelFriction[10] = {0.8f, 0.9f, 1.0f, 1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f};
// Engine power over the rev fraction (point i at i x 0.1): its peak at two thirds of the revs.
inline constexpr float kDemoCarEnginePower[10] = {0.3f, 0.45f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.95f, 0.85f, 0.7f};
// The demo car's curve speeds: entry i (curves of radius (2i)^2 units and more) first + i x step
// km/h. At ten units a metre, about 1 g of sideways pull in a bend of the entry's radius: what the
// demo car's tyres hold on the road (the demo ring's 30 m bends read entry 8, 62 km/h).
inline constexpr const char* kCurveDataPath = "data/ini/CurveData.INI";
inline constexpr int kDemoCurveSpeedCount = 24;
inline constexpr float kDemoCurveSpeedFirstKmh = 6.0f;
inline constexpr float kDemoCurveSpeedStepKmh = 7.0f;
// The waypoints the computer drivers look ahead: a third of them at a crawl, two and a half times
// them at 300 km/h. The drivers' default, and the computer racers' own: the demo ring's waypoints
// lie 7.5 degrees of bend apart, and at racing pace the path must take in more of a bend than a
// straight run's 18 degrees, or the bend reads as a straight and is driven at the straight-line
// speed.
inline constexpr int kDemoWPLookAheadCount = 8;
inline constexpr int kDemoRacerWPLookAheadCount = 16;
inline constexpr const char* kDemoPresetName = "DemoKeys";
inline constexpr const char* kDemoPresetFile = "DemoKeys.ini";
// The two further keyboard layouts and the pads' sections.
inline constexpr const char* kDemoArrowsPresetName = "DemoArrows";
inline constexpr const char* kDemoLettersPresetName = "DemoLetters";
inline constexpr const char* kDemoKeysLayoutsFile = "DemoKeyLayouts.ini";
inline constexpr const char* kDemoPadsFile = "DemoPads.ini";

// The bytes as the file at the path below the root, its folders made as needed.
bool WriteFile(const std::string& kRoot, const std::string& kRelative, const std::string& kBytes);

// The application INI: the text test menus, then the race of two cars on the demo track.
std::string ApplicationIniText();
bool WriteApplicationIni(const std::string& kRoot);
bool WriteFontIni(const std::string& kRoot);
bool WriteFontImage(const std::string& kRoot);
bool WriteTextMenuFontIni(const std::string& kRoot);
bool WriteTextMenuFontImage(const std::string& kRoot);
bool WriteCheckerImage(const std::string& kRoot);
bool WriteDemoScene(const std::string& kRoot);
// The tuning index, and every car's upgrade file and car file.
bool WriteVehiclePhysics(const std::string& kRoot);
bool WriteVehicleScene(const std::string& kRoot);
bool WriteVehicleGraphicsIni(const std::string& kRoot);
// The cars' model and its damage model.
bool WriteVehicleGraphicsScene(const std::string& kRoot);
// "<car>_0.ini": the physics template and scene, the graphics INI of high detail, the sound file
// and the damage window, every key the vehicle types read.
std::string CarFileText(const DemoCar& kCar);
// The car's colour sets as lists of body colours, 0..255.
std::vector<std::vector<int>> DemoColorSets(const DemoCar& kCar);
// "<car>_gfx.ini": the cars' model, wheel limits and tyres, with the colour sets given (0..255).
std::string GraphicsIniText(const std::vector<std::vector<int>>& kColorSets);
// A box of the half sizes around the centre, one colour on every vertex, no normals, unlit, with a
// material of its own that keeps that colour where the box is drawn lit.
SgPointer<SgTriShape> MakeColoredBox(const char* pcName, const SgPoint3& kHalf, const SgPoint3& kCentre, const SgColorA& kColor);
// "CurveData.INI" with a section per car, the police car's too.
bool WriteCurveData(const std::string& kRoot);
// The police car's upgrade file, car file, graphics INI and model (the tuning index and the
// driving model name it with the other cars).
bool WritePoliceCar(const std::string& kRoot);
bool WriteUpdateStateSettings(const std::string& kRoot);
// A record of the Preset table: its Id, virtual device, section and bindings file.
struct DemoPreset {
    int32_t m_iId;
    int32_t m_iVirtualDeviceId;
    const char* m_pcSection;
    const char* m_pcFile;
};
// The Preset table's records, in table order: the keyboard presets 1 to 6 (1 and 4 the demo race's
// layout, 2 and 5 the arrows, 3 and 6 the letters) and the pads 7, 10 and 19, each on buttons of
// its own.
std::vector<DemoPreset> DemoPresets();
// The Preset table with its records, and their bindings files.
bool WritePresets(const std::string& kRoot);

// "data/ini/PreLoad.INI": the race's preload list, one batch per destination (INI texts, physics
// scenes, other scenes, textures), each entry a file of the set.
inline constexpr const char* kPreloadListPath = "data/ini/PreLoad.INI";
std::string PreloadListText();
bool WritePreloadList(const std::string& kRoot);
// "skid_smoke.ini", "water_splash.ini", "collision_particles.ini" and "scratch_particles.ini" in
// "data/vehicle": the particle systems every demo car carries.
bool WriteVehicleParticles(const std::string& kRoot);

// Every file of the set, folders made as needed; false when one of them cannot be written.
bool WriteAll(const std::string& kRoot);

}  // namespace PelvorDemoData
