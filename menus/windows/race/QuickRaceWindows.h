#pragma once
// What the quick race's set-up windows (track, role and race options) share: the same frames and
// hints, the same sounds on their carousels, the same way back, and a picture shown on a form.
#include <cstdint>
#include <initializer_list>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuLevel;
class SgAVObject;
class SgTexturingProperty;

namespace QuickRaceWindows {

inline constexpr int32_t kResultAccept = 1;
inline constexpr int32_t kAcceptTextId = 1001;
inline constexpr int32_t kBackTextId = 1004;

// FrmBackground and FrmWhiteBorder shown, the other frames hidden; the accept and back hints.
void SetupNavigation(CAppStateWindow& kWindow);
// A change of each carousel's "Focussed" plays the focus sound, of its current item the selection
// sound; missing carousels are passed over.
void AddCarouselSounds(CAppStateWindow& kWindow, std::initializer_list<CVeskMenuControlCarouselText*> kCarousels);
// MenuBack: result 2, the cancel sound, and the window closes.
void Back(CAppStateWindow& kWindow);
// The carousel's current item (target value); 0 without a carousel.
int32_t CurrentItem(const CVeskMenuControlCarouselText* pkCarousel);
// The node's subtree loses its texturing properties and the node takes the picture (none: it keeps
// none), then is updated with no controller time, its properties and its effects.
void ShowPicture(SgAVObject* pkNode, SgTexturingProperty* pkPicture);

// The level's immediate mode on for the scope's life, then back as it was.
class ImmediateScope {
public:
    explicit ImmediateScope(CVeskMenuLevel* pkLevel);
    ~ImmediateScope();
    ImmediateScope(const ImmediateScope&) = delete;
    ImmediateScope& operator=(const ImmediateScope&) = delete;

private:
    CVeskMenuLevel* m_pkLevel;
    bool m_bWasImmediate = false;
};

}  // namespace QuickRaceWindows
