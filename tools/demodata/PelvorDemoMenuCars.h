#pragma once
// The cars of the car selection window, written by the demo data generator:
//   Cars records 3 to 7        the demo car's description under names of their own, each with its
//                              body colour and four colour sets; car 5 locked in a new game.
//                              Their car files name the demo car's tuning, scene and graphics INI;
//                              cars 3 to 5 race as single-race opponents, the others in chases
//   "data/vehicle/<car>_0.ini" for cars 3 to 7: the demo car's car file with the car's colour sets
//                              (the race cars' car files carry their own, PelvorDemoData.cpp)
//   "data/vehicle/MenuRacer%02d.vrf"     Ids 2 to 7: the menu model, a small car whose body
//                              ("Color #1" under a [CarLook] "ColorIndex" 1 node) has white vertex
//                              colours for the colour sets to paint, on dark wheels
//   "data/menu/ImgCarSelect%02d.vrf" and "ImgCarSelect%02dLocked.vrf"   Ids 2 to 7: the carousel
//                              images, the car's number in white on its first body colour, and on
//                              grey with a red bar for the locked one
//   [order] of "Pelvor.ini"    "vehicles" 2,3,4,5, "CopVehicles" 6, "FugitiveVehicles" 7, "CopCar6" 7
// Engine objects are made, so the engine must be started.
#include <cstdint>
#include <string>
#include <vector>

namespace PelvorDemoData {

struct MenuCar {
    int32_t m_iId;
    const char* m_pcName;
    int32_t m_iTextId;
    bool m_bLocked;
    // The colour sets' body colours, 0..255.
    std::vector<std::vector<int>> m_kColorSets;
};

// Ids 2 to 7 in order: the demo roadster (a race car of its own, PelvorDemoData.h), then the
// records 3 to 7.
std::vector<MenuCar> MenuCars();
inline constexpr int32_t kFirstMenuCarRecordId = 3;
inline constexpr int32_t kLockedMenuCarId = 5;
inline constexpr int kMenuCarImageSize = 32;

// "[colorsets]" with its "colorset_%d" sections, one colour each.
std::string ColorSetsText(const std::vector<std::vector<int>>& kColorSets);
// The car lines of the application INI's [order] section (the tracks' line joins them there).
std::string MenuCarOrderLines();
// The application INI's [QuickRaceGroup]: one group of the demo coupe (Id 1) and every car the
// window offers for a single race ("vehicles"), so each of them races three others, one on each
// start of the demo track.
std::string QuickRaceGroupLines();
// The carousel image's pixels, 0xRRGGBBAA from the top row.
std::vector<uint32_t> MenuCarImagePixels(const MenuCar& kCar, bool bLocked);

// The car files of records 3 to 7, and the menu models and images of Ids 2 to 7.
bool WriteMenuCars(const std::string& kRoot);

}  // namespace PelvorDemoData
