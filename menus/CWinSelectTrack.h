#pragma once
// The track, time of day and direction of a quick race.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menu/CVeskMenuControlForm.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinSelectTrack : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectTrack";
    static constexpr const char* kSceneFile = "ScrSelectTrack.vrf";
    enum Field { CRS_SELECT_TRACK, CRS_SELECT_TIME, CRS_SELECT_DIRECTION, FRM_SELECT_TRACK, LBL_LOCKED, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSelectTrack", "CrsSelectTime", "CrsSelectDirection", "FrmSelectTrack", "LblLocked"};

    explicit CWinSelectTrack(CAppStateMenu* pkOwner);
    ~CWinSelectTrack() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSelectTrackCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_TRACK]); }
    CVeskMenuControlCarouselText* GetSelectTimeCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_TIME]); }
    CVeskMenuControlCarouselText* GetSelectDirectionCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_DIRECTION]); }
    CVeskMenuControlForm* GetSelectTrackForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_SELECT_TRACK]); }
    CVeskMenuControlLabel* GetLockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOCKED]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
