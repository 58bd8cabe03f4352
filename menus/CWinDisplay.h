#pragma once
// The display mode: resolution, colour depth and quality.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CWinDisplay : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinDisplay";
    static constexpr const char* kSceneFile = "ScrDisplay.vrf";
    enum Field { CRS_RESOLUTION, CRS_COLOUR_DEPTH, CRS_QUALITY, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsResolution", "CrsColourDepth", "CrsQuality"};

    explicit CWinDisplay(CAppStateMenu* pkOwner);
    ~CWinDisplay() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetResolutionCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_RESOLUTION]); }
    CVeskMenuControlCarouselText* GetColourDepthCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_COLOUR_DEPTH]); }
    CVeskMenuControlCarouselText* GetQualityCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_QUALITY]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
