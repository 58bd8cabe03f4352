#pragma once
// The pictures of a gallery thumbnail one by one, optionally under pages of information text.
// The thumbnail is the menu data's chosen one; series pictures open with their information shown,
// cast pictures without. MenuSelect switches the information on and off; the item carousel browses
// the pictures while it is off, the page carousel the pages while it is on. Pictures load lazily,
// one per frame outwards from the first.
#include <cstdint>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"
#include "menus/windows/media/CAppMediaImageTable.h"

class CFDPicture;
class CFDThumbnailPicture;
class CVeskMenuNode;

class CWinMediaView : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinMediaView";
    static constexpr const char* kSceneFile = "ScrMediaView.vrf";
    enum Field { CRS_SELECT_ITEM, CRS_SELECT_PAGE, FRM_BACKGROUND, FRM_TRANSPARENT, LBL_MEDIA_VIEW_TITLE, LBL_INFO, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsSelectItem", "CrsSelectPage", "FrmBackground", "FrmTransparent", "LblMediaViewTitle", "LblInfo"};
    static constexpr int32_t kAcceptTextId = 3111;
    static constexpr int32_t kBackTextId = 1004;
    static constexpr const char* kPicturesKind = "Pictures";
    // With English texts these thumbnails show a page count of their own, whatever their lists hold.
    static constexpr int32_t kEnglishTwoPageThumbnailId = 7;
    static constexpr int32_t kEnglishOnePageThumbnailId = 8;

    explicit CWinMediaView(CAppStateMenu* pkOwner);
    ~CWinMediaView() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    // One more picture, then the window state's update.
    void Update() override;
    bool OnActionReleased(int iAction) override;

    bool IsInformationShown() const { return m_byInformation != 0; }
    // The Id of the ThumbnailPicture record shown; 0 when the table is empty.
    int32_t GetThumbnailId() const { return m_iThumbnailId; }
    int32_t GetPictureCount() const { return m_kPictures.GetCount(); }
    // The information pages of the current picture.
    int32_t GetPageCount() const;
    const CAppMediaImageTable& GetPictures() const { return m_kPictures; }

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetSelectItemCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_ITEM]); }
    CVeskMenuControlCarouselText* GetSelectPageCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_PAGE]); }
    CVeskMenuControlForm* GetBackgroundForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_BACKGROUND]); }
    CVeskMenuControlForm* GetTransparentForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_TRANSPARENT]); }
    CVeskMenuControlLabel* GetMediaViewTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_MEDIA_VIEW_TITLE]); }
    CVeskMenuControlLabel* GetInfoLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_INFO]); }

private:
    // The chosen record, its first record for an Id the table lacks; null for an empty table.
    static const CFDThumbnailPicture* FindThumbnail(int32_t iId);
    const CFDPicture* PictureRecord(int32_t iItem) const;
    int32_t CurrentPicture() const;
    void BuildPictureList();
    void ShowPicture(int32_t iItem);
    void ShowPage(int32_t iPage);
    void SetInformationDisplay();
    void OnItemChanged(CVeskMenuNode*);
    void OnPageChanged(CVeskMenuNode*);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    uint8_t m_byInformation = 0;
    int32_t m_iThumbnailId = 0;
    CAppMediaImageTable m_kPictures;
};
