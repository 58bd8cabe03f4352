#pragma once
// The track, time of day and direction of a quick race. The tracks offered are the application
// INI's [order] "tracks" list; a locked track or direction shows "LblLocked" in place of the
// track's picture and cannot be chosen.
#include <cstdint>
#include <vector>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinSelectTrack : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectTrack";
    static constexpr const char* kSceneFile = "ScrSelectTrack.vrf";
    enum Field { CRS_SELECT_TRACK, CRS_SELECT_TIME, CRS_SELECT_DIRECTION, FRM_SELECT_TRACK, LBL_LOCKED, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSelectTrack", "CrsSelectTime", "CrsSelectDirection", "FrmSelectTrack", "LblLocked"};
    static constexpr const char* kOrderSection = "order";
    static constexpr const char* kTracksKey = "tracks";
    // Direction items.
    static constexpr int32_t kForward = 0;
    static constexpr int32_t kReverse = 1;

    explicit CWinSelectTrack(CAppStateMenu* pkOwner);
    ~CWinSelectTrack() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;

    // The language text of a track's name: 2800 + 2 x Id, except track 18's 2847.
    static int32_t TrackNameTextID(int32_t iTrackId);
    // The track Ids the carousel offers, as read when the window last opened.
    const std::vector<int32_t>& GetTrackIds() const { return m_kTrackIds; }
    // The Id at the track carousel's item; 0 when the item is outside the list (no valid selection).
    int32_t GetSelectedTrackId() const;
    // True for no valid selection, for a locked track, and in reverse for a locked reverse direction.
    bool IsSelectionLocked() const;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSelectTrackCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_TRACK]); }
    CVeskMenuControlCarouselText* GetSelectTimeCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_TIME]); }
    CVeskMenuControlCarouselText* GetSelectDirectionCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_DIRECTION]); }
    CVeskMenuControlForm* GetSelectTrackForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_SELECT_TRACK]); }
    CVeskMenuControlLabel* GetLockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOCKED]); }

private:
    void ReadTrackIds();
    void OnTrackChanged(CVeskMenuNode*);
    void OnDirectionChanged(CVeskMenuNode*);
    void RefreshLock();
    void RefreshPicture();

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    std::vector<int32_t> m_kTrackIds;
};
