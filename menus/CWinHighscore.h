/*
 * Declares the highscore window as thirteen named control fields: five highscore labels, a value
 * label for each, and three text carousels. Field indexes m_akFields, kFieldNames holds each
 * control's name at the same index, and FIELD_COUNT sizes both, so the enum and the name list must
 * change together. The getters return the control bound to a field, cast to its expected kind.
 */
#pragma once
// The highscore table of the options menu.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinHighscore : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinHighscore";
    static constexpr const char* kSceneFile = "ScrHighscore.vrf";
    // An entry's label and its value label sit five apart: LBL_HIGHSCORE3 is 2 and
    // LBL_HIGHSCORE3_VALUE is 7.
    enum Field { LBL_HIGHSCORE1, LBL_HIGHSCORE2, LBL_HIGHSCORE3, LBL_HIGHSCORE4, LBL_HIGHSCORE5, LBL_HIGHSCORE1_VALUE, LBL_HIGHSCORE2_VALUE, LBL_HIGHSCORE3_VALUE, LBL_HIGHSCORE4_VALUE, LBL_HIGHSCORE5_VALUE, CRS_TYPE, CRS_TRACK, CRS_DIRECTION, FIELD_COUNT };
    // Each name sits at its Field value's index, so kFieldNames[12] is CrsDirection.
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblHighscore1", "LblHighscore2", "LblHighscore3", "LblHighscore4", "LblHighscore5", "LblHighscore1Value", "LblHighscore2Value", "LblHighscore3Value", "LblHighscore4Value", "LblHighscore5Value", "CrsType", "CrsTrack", "CrsDirection"};

    explicit CWinHighscore(CAppStateMenu* pkOwner);
    ~CWinHighscore() override;

    void BindFields() override;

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

private:
    // Named from kFieldNames in the constructor and registered in BindFields.
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
