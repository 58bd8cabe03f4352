#pragma once
// The display mode: resolution, colour depth and quality. Accepting sets the quality at once and
// tries the new mode on the running renderer; a mode that works is kept only when the player
// confirms it on the popup, and is taken back otherwise.
#include <cstdint>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"
#include "shell/CVeskSgRendererSettings.h"

class CWinDisplay : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinDisplay";
    static constexpr const char* kSceneFile = "ScrDisplay.vrf";
    enum Field { CRS_RESOLUTION, CRS_COLOUR_DEPTH, CRS_QUALITY, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsResolution", "CrsColourDepth", "CrsQuality"};
    // The renderer's resolution index of each resolution item.
    static constexpr int kResolutionItemCount = 5;
    static constexpr int32_t kResolutionIndexes[kResolutionItemCount] = {5, 7, 8, 10, 11};
    // What the last accept led to.
    enum Outcome : int32_t { OUTCOME_NONE = 0, OUTCOME_CHANGED = 1, OUTCOME_REFUSED = 2 };
    static constexpr int32_t kRefusedTextId = 3412;
    static constexpr int32_t kKeepTextId = 3413;

    explicit CWinDisplay(CAppStateMenu* pkOwner);
    ~CWinDisplay() override;

    // Item 0 for an index no item gives.
    static int32_t ResolutionItem(int32_t iResolutionIndex);
    // The index of the item; items beyond the ends give the end indexes.
    static int32_t ResolutionIndex(int32_t iItem);
    // Code 0 shows item 0, any other item 1; item 0 gives code 0, any other code 1.
    static int32_t ColourDepthItem(int32_t iColourDepth) { return iColourDepth == 0 ? 0 : 1; }
    static int32_t ColourDepth(int32_t iItem) { return iItem == 0 ? 0 : 1; }
    // A stored quality of 1 or 2 shows item 0, any other item 1; item 0 stores 1, any other 0.
    static int32_t QualityItem(int32_t iQuality) { return iQuality == 1 || iQuality == 2 ? 0 : 1; }
    static int32_t Quality(int32_t iItem) { return iItem == 0 ? 1 : 0; }

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;
    // With a changed mode waiting, 2 keeps it (stored, closed) and 3 takes it back (the window
    // stays open); after a refusal 3 closes. Any other answer, 0 included, does nothing.
    void OnPopupResult(int iAnswer) override;

    // Stores the quality, then tries the mode of the carousels (see the class comment).
    void Apply();

    int32_t GetOutcome() const { return m_iOutcome; }
    const CVeskSgRendererSettings& GetNewSettings() const { return m_kNewSettings; }
    const CVeskSgRendererSettings& GetPreviousSettings() const { return m_kPreviousSettings; }

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetResolutionCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_RESOLUTION]); }
    CVeskMenuControlCarouselText* GetColourDepthCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_COLOUR_DEPTH]); }
    CVeskMenuControlCarouselText* GetQualityCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_QUALITY]); }

private:
    void Refuse();
    // The carousels on a mode, and on the stored quality (which an accept applies at once).
    void ShowMode(int32_t iResolutionIndex, int32_t iColourDepth);
    // The carousels on the mode the renderer runs in.
    void ShowRunningMode();

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int32_t m_iOutcome = OUTCOME_NONE;
    CVeskSgRendererSettings m_kNewSettings;
    CVeskSgRendererSettings m_kPreviousSettings;
};
