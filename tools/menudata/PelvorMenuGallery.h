#pragma once
// A gallery window of our own holding one control of every kind the menu level registers, for the
// framework's tests and to look at: focus links between its controls, an edit grid whose character
// and cell nodes each carry a "Text" node, a five-segment progress bar, a rotator, a focus follower,
// a state control, one control whose sections come from an external node file ("MenuIni"), and
// standard "Animations" ranges on every control. The cursor scene for the mouse level comes with it.
#include <string>

#include "tools/menudata/PelvorMenuScene.h"

namespace PelvorMenuData {

inline constexpr const char* kGalleryFile = "MenuGallery.vrf";
inline constexpr const char* kGalleryIniFile = "MenuGallery.ini";
inline constexpr const char* kCursorFile = "MenuCursor.vrf";
inline constexpr const char* kGalleryGridName = "GrdGallery";
inline constexpr const char* kGalleryIniControl = "BtnGalleryIni";
// The buttons "BtnGallery" and kGalleryIniControl carry key tracks that slide them along x by this
// much per frame (PelvorMenuScene.h).
inline constexpr float kGalleryTrackSlide = 0.1f;

MenuSceneDesc GallerySceneDesc();
// Root typed "Mouse" with the nodes "CursorNode", "XAxis" and "YAxis".
MenuSceneDesc CursorSceneDesc();
// The external node file of the scene's nodes that name kFile under "ini": for each node its
// sections <name>_Properties and <name>_Animations.
std::string ExternalNodeFileText(const MenuSceneDesc& kDesc, const std::string& kFile);

}  // namespace PelvorMenuData
