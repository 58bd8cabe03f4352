#pragma once
// The music and effects volumes.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CWinSound : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSound";
    static constexpr const char* kSceneFile = "ScrSound.vrf";
    enum Field { CRS_MUSIC, CRS_SOUND, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsMusic", "CrsSound"};

    explicit CWinSound(CAppStateMenu* pkOwner);
    ~CWinSound() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetMusicCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_MUSIC]); }
    CVeskMenuControlCarouselText* GetSoundCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SOUND]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
