#pragma once
// The music and effects volumes. A change is heard at once; only the accept stores the volumes in
// the saved game's options, and backing out gives both groups the stored volumes again.
#include <cstdint>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinSound : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSound";
    static constexpr const char* kSceneFile = "ScrSound.vrf";
    enum Field { CRS_MUSIC, CRS_SOUND, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsMusic", "CrsSound"};
    static constexpr int32_t kAcceptTextId = 1001;
    static constexpr int32_t kBackTextId = 1002;
    // The volume carousels' last item: item i stands for i / 10.
    static constexpr int32_t kLastVolumeItem = 10;
    // The background window's "FrmBackground".
    static constexpr int kFrameBackground = 0;

    explicit CWinSound(CAppStateMenu* pkOwner);
    ~CWinSound() override;

    // The carousel's current item, 0 without a carousel; and setting it, nothing without one.
    static int32_t CarouselItem(const CVeskMenuControlCarouselText* pkCarousel);
    static void SetCarouselItem(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem);
    // The carousel of the window plays the focus sound when it gains or loses the focus and the
    // selection sound when its item changes; nothing without a carousel.
    static void AddCarouselSounds(CAppStateWindow& kWindow, CVeskMenuControlCarouselText* pkCarousel);
    // The item a volume shows as, ⌊10 v + 0.5⌋; a volume outside 0..1 (or no number at all, as a
    // damaged save may hold) shows the nearest end item.
    static int32_t VolumeItem(float fVolume);
    // The volume an item stands for; items beyond the ends stand for the end volumes.
    static float ItemVolume(int32_t iItem);
    // The music through the music player (group "MUSIC"), the effects on the group "SFX", each
    // clamped to 0..1; nothing without an application.
    static void ApplyVolumes(float fMusic, float fEffects);
    // The frame and hints of every option window: the background and the white border shown, the
    // other frames hidden; accept and back hints.
    static void ShowOptionNavigation(CAppStateWindow& kWindow);

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetMusicCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_MUSIC]); }
    CVeskMenuControlCarouselText* GetSoundCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SOUND]); }

private:
    void OnMusicChanged(CVeskMenuNode*);
    void OnSoundChanged(CVeskMenuNode*);
    void OnItemChanged(CVeskMenuNode*);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    // While the window fills its carousels from the options, their changes are no choice.
    bool m_bFilling = false;
};
