#pragma once
// The car and colour choice of one player.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselSimple.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinSelectCar : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinSelectCar";
    static constexpr const char* kSceneFile = "ScrSelectCar.vrf";
    enum Field { LBL_SELECT_CAR_TITLE, CRS_SELECTION_CAR, CRS_SELECTION_COLOR, LBL_LOCKED, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblSelectCarTitle", "CrsSelectionCar", "CrsSelectionColor", "LblLocked"};

    explicit CWinSelectCar(CAppStateMenu* pkOwner);
    ~CWinSelectCar() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetSelectCarTitleLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_SELECT_CAR_TITLE]); }
    CVeskMenuControlCarouselSimple* GetSelectionCarCarousel() const { return FieldControl<CVeskMenuControlCarouselSimple>(m_akFields[CRS_SELECTION_CAR]); }
    CVeskMenuControlCarouselSimple* GetSelectionColorCarousel() const { return FieldControl<CVeskMenuControlCarouselSimple>(m_akFields[CRS_SELECTION_COLOR]); }
    CVeskMenuControlLabel* GetLockedLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_LOCKED]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
