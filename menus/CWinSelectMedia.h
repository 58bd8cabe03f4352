#pragma once
// The choice of a picture or movie of one of the extras collections.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menu/CVeskMenuControlForm.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinSelectMedia : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectMedia";
    static constexpr const char* kSceneFile = "ScrSelectMedia.vrf";
    enum Field { LBL_SELECT_MEDIA_TITLE, CRS_SELECT_MEDIA, FRM_SELECT_MEDIA, LBL_LOCKED, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblSelectMediaTitle", "CrsSelectMedia", "FrmSelectMedia", "LblLocked"};

    explicit CWinSelectMedia(CAppStateMenu* pkOwner);
    ~CWinSelectMedia() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetSelectMediaTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_SELECT_MEDIA_TITLE]); }
    CVeskMenuControlCarouselText* GetSelectMediaCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_MEDIA]); }
    CVeskMenuControlForm* GetSelectMediaForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_SELECT_MEDIA]); }
    CVeskMenuControlLabel* GetLockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOCKED]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
