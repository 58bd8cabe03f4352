/*
 * Declares the media view window, built from ScrMediaView.vrf, with six control fields indexed by
 * the Field enum. kFieldNames holds each field's scene name in enum order, and each getter casts
 * one field's control to the type it expects.
 */
#pragma once
// A picture of the extras collections with its information pages.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menu/CVeskMenuControlForm.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinMediaView : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinMediaView";
    static constexpr const char* kSceneFile = "ScrMediaView.vrf";
    // FIELD_COUNT sizes both kFieldNames and m_akFields, so a new field needs an enum entry before
    // FIELD_COUNT and a name at the same position in kFieldNames.
    enum Field { CRS_SELECT_ITEM, CRS_SELECT_PAGE, FRM_BACKGROUND, FRM_TRANSPARENT, LBL_MEDIA_VIEW_TITLE, LBL_INFO, FIELD_COUNT };
    // Each name sits at its enum's index. Swapping two entries would point a getter at the wrong
    // control.
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSelectItem", "CrsSelectPage", "FrmBackground", "FrmTransparent", "LblMediaViewTitle", "LblInfo"};

    explicit CWinMediaView(CAppStateMenu* pkOwner);
    ~CWinMediaView() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSelectItemCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_ITEM]); }
    CVeskMenuControlCarouselText* GetSelectPageCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_PAGE]); }
    CVeskMenuControlForm* GetBackgroundForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_BACKGROUND]); }
    CVeskMenuControlForm* GetTransparentForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_TRANSPARENT]); }
    CVeskMenuControlLabel* GetMediaViewTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_MEDIA_VIEW_TITLE]); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_INFO]); }

private:
    // There is one field per Field value, and the getters index this array by enum.
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
