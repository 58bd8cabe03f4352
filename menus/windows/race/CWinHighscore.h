#pragma once
// The highscore table of the options menu: the five best laps with the racers' names of a chosen
// track and direction, read from the saved game.
#include <cstdint>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CVeskMenuNode;

class CWinHighscore : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinHighscore";
    static constexpr const char* kSceneFile = "ScrHighscore.vrf";
    enum Field { LBL_HIGHSCORE1, LBL_HIGHSCORE2, LBL_HIGHSCORE3, LBL_HIGHSCORE4, LBL_HIGHSCORE5, LBL_HIGHSCORE1_VALUE, LBL_HIGHSCORE2_VALUE, LBL_HIGHSCORE3_VALUE, LBL_HIGHSCORE4_VALUE, LBL_HIGHSCORE5_VALUE, CRS_TYPE, CRS_TRACK, CRS_DIRECTION, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblHighscore1", "LblHighscore2", "LblHighscore3", "LblHighscore4", "LblHighscore5", "LblHighscore1Value", "LblHighscore2Value", "LblHighscore3Value", "LblHighscore4Value", "LblHighscore5Value", "CrsType", "CrsTrack", "CrsDirection"};
    static constexpr int kRowCount = 5;
    static constexpr int kTrackItemCount = 4;
    // The track key of the forward direction by track item; the reverse direction adds this.
    static constexpr int32_t kForwardTrackKeys[kTrackItemCount] = {14, 15, 16, 18};
    static constexpr int32_t kReverseKeyOffset = 20;
    static constexpr int32_t kBackTextId = 1004;
    // The type items: 0 shows the times, 1 a blank table.
    static constexpr int32_t kTypeTimes = 0;
    static constexpr int32_t kTypeBlank = 1;

    explicit CWinHighscore(CAppStateMenu* pkOwner);
    ~CWinHighscore() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnOpenedLate() override;
    bool OnActionReleased(int iAction) override;

    // The highscore key of the track and direction items; 0 (no table) for a track item without
    // a highscore page.
    static int32_t TrackKey(int32_t iTrackItem, int32_t iDirectionItem);

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetHighscore1Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE1]); }
    CVeskMenuControlLabel* GetHighscore2Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE2]); }
    CVeskMenuControlLabel* GetHighscore3Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE3]); }
    CVeskMenuControlLabel* GetHighscore4Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE4]); }
    CVeskMenuControlLabel* GetHighscore5Label() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE5]); }
    CVeskMenuControlLabel* GetHighscore1ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE1_VALUE]); }
    CVeskMenuControlLabel* GetHighscore2ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE2_VALUE]); }
    CVeskMenuControlLabel* GetHighscore3ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE3_VALUE]); }
    CVeskMenuControlLabel* GetHighscore4ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE4_VALUE]); }
    CVeskMenuControlLabel* GetHighscore5ValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HIGHSCORE5_VALUE]); }
    CVeskMenuControlCarouselText* GetTypeCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_TYPE]); }
    CVeskMenuControlCarouselText* GetTrackCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_TRACK]); }
    CVeskMenuControlCarouselText* GetDirectionCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_DIRECTION]); }
    // The name and time labels of row 1 to 5; null for any other row.
    CVeskMenuControlLabel* GetNameLabel(int iRow) const;
    CVeskMenuControlLabel* GetValueLabel(int iRow) const;

private:
    void OnCarouselChanged(CVeskMenuNode*);
    void RefreshTable();

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
