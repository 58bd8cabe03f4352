#pragma once
// The menu data kit: the files the menu framework and the game's menus load, made from nothing but
// this code, with engine scene objects and the scene-file writer. Its writers join the demo data
// set's table (PelvorDemoData::WriteAll), so one build step writes one data set.
//
// The files:
//   "data/menu/<window scene>"    the 31 scene files of the window table (PelvorMenuWindows.h)
//   "data/menu/ScrLoadGame.vrf"   the race's loading screen, root typed "WinLoadscreen"
//   "data/menu/MenuGallery.vrf"   a window with one control of every kind (PelvorMenuGallery.h)
//   "data/menu/MenuGallery.ini"   the gallery's external node file
//   "data/menu/MenuCursor.vrf"    the mouse cursor's scene
//   "data/menu/ScrSelectRole.ini" [Role vrfs] "count" and the role pictures "0", "1"
//   "data/menu/RoleCop.tga", "data/menu/RoleFugitive.tga"  the two role pictures
//   "data/ini/menufont.ini"       our second font, on the glyphs of "deffont", with [KERNING] pairs
//   "data/text/<language>/Langstrings.INI" and "MCStrings.INI"  the language texts (PelvorMenuTexts.h)
// Engine objects are made, so the engine must be started.
#include <string>

namespace PelvorMenuData {

inline constexpr const char* kSelectRoleIniFile = "ScrSelectRole.ini";
inline constexpr const char* kRolePictures[2] = {"RoleCop.tga", "RoleFugitive.tga"};
inline constexpr int kRolePictureSize = 16;
// Pairs of the second font's [KERNING] section: previous character, character, texels.
struct KerningPair {
    char m_cFirst;
    char m_cSecond;
    int m_iTexels;
};
inline constexpr KerningPair kMenuFontKerning[] = {{'A', 'V', 1}, {'V', 'A', 1}, {'A', 'T', 1},
                                                   {'T', 'A', 1}, {'L', 'T', 2}, {'L', 'Y', 1}};

// Every window scene, the loading screen, the gallery and the cursor.
bool WriteMenuScenes(const std::string& kRoot);
// The gallery's external node file and "ScrSelectRole.ini".
bool WriteMenuIniFiles(const std::string& kRoot);
bool WriteRolePictures(const std::string& kRoot);
// The font file text and the file.
std::string MenuFontText();
bool WriteMenuFont(const std::string& kRoot);

// Every file of the kit; false when one of them cannot be written.
bool WriteAll(const std::string& kRoot);

}  // namespace PelvorMenuData
