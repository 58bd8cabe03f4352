#pragma once
// The extras gallery: one of three collections (cast pictures, series pictures, movies) as a
// carousel of titles over the item's thumbnail. Thumbnails load lazily, one per frame outwards
// from the item on screen. Choosing pictures hands the thumbnail's Id and the collection's kind to
// the picture view; choosing a movie hands its video file to the main menu flow, unless the saved
// game keeps it locked. The flow sets the requested mode before it shows the window and reads the
// current mode once it has closed.
#include <cstdint>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"
#include "menus/windows/media/CAppMediaImageTable.h"

class CFixedPropFKList;
class CFixedRecord;
class CVeskMenuNode;

class CWinSelectMedia : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectMedia";
    static constexpr const char* kSceneFile = "ScrSelectMedia.vrf";
    enum Field { LBL_SELECT_MEDIA_TITLE, CRS_SELECT_MEDIA, FRM_SELECT_MEDIA, LBL_LOCKED, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblSelectMediaTitle", "CrsSelectMedia", "FrmSelectMedia", "LblLocked"};
    // The collections; 0 is none.
    enum Mode : int32_t { MODE_NONE = 0, MODE_CAST = 1, MODE_SERIES = 2, MODE_MOVIES = 3 };
    static constexpr int32_t kTitleTextIds[4] = {-1, 2034, 2035, 2036};
    static constexpr int32_t kAcceptTextId = 1001;
    static constexpr int32_t kBackTextId = 1004;
    static constexpr int32_t kResultAccept = 1;
    static constexpr const char* kThumbnailKind = "Thumbnail";
    static constexpr const char* kVideoKind = "Video";

    explicit CWinSelectMedia(CAppStateMenu* pkOwner);
    // Leaves the collection it still holds.
    ~CWinSelectMedia() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    // One more thumbnail, then the window state's update.
    void Update() override;
    bool OnActionReleased(int iAction) override;

    // Set by the flow before the window opens; the current mode takes it when it opens.
    void SetRequestedMode(int32_t iMode) { m_iRequestedMode = iMode; }
    int32_t GetRequestedMode() const { return m_iRequestedMode; }
    int32_t GetCurrentMode() const { return m_iCurrentMode; }
    // The movie item is locked in the saved game; items past the saved game's ten are open.
    static bool IsMovieItemLocked(int32_t iItem);
    const CAppMediaImageTable& GetThumbnails() const { return m_kThumbnails; }

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetSelectMediaTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_SELECT_MEDIA_TITLE]); }
    CVeskMenuControlCarouselText* GetSelectMediaCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SELECT_MEDIA]); }
    CVeskMenuControlForm* GetSelectMediaForm() const { return FieldControl<CVeskMenuControlForm>(m_akFields[FRM_SELECT_MEDIA]); }
    CVeskMenuControlLabel* GetLockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOCKED]); }

private:
    // The Media record's list of the mode; null for no mode or no record.
    static const CFixedPropFKList* CollectionList(int32_t iMode);
    const CFixedRecord* ItemRecord(int32_t iItem) const;
    int32_t ItemCount() const;
    int32_t CurrentItem() const;
    void BuildCollection();
    void LeaveCollection();
    void ShowItem(int32_t iItem);
    void OnItemChanged(CVeskMenuNode*);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int32_t m_iRequestedMode = MODE_NONE;
    int32_t m_iCurrentMode = MODE_NONE;
    CAppMediaImageTable m_kThumbnails;
    // Set while a collection is built and not yet left.
    bool m_bInCollection = false;
};
