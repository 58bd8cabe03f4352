/*
 * Declares the PC controller window as fourteen named control fields: eleven labels, nine of them
 * named for an action's value, and three text carousels. Field indexes m_akFields, kFieldNames
 * holds each control's name at the same index, and FIELD_COUNT sizes both, so the two lists must
 * stay in step when a control is added or removed. The getters return the control bound to a
 * field, cast to its expected kind.
 */
#pragma once
// The controls of one player: device, preset, sensitivity and the keys.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menu/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinControllerPC : public CAppStateWindow {
public:
    // The type name is passed to the window base as the state's name, and the window is built from
    // kSceneFile.
    static constexpr const char* kTypeName = "WinControllerPC";
    static constexpr const char* kSceneFile = "ScrController.vrf";
    enum Field { LBL_CONTROLLS, LBL_ACCELERATE_VALUE, LBL_BREAK_VALUE, LBL_NITRO_VALUE, LBL_CAMERA_VALUE, LBL_HORN_VALUE, LBL_STEER_LEFT_VALUE, LBL_STEER_RIGHT_VALUE, LBL_RESPAWN_VALUE, LBL_MENU_VALUE, LBL_VIBRATION, CRS_TYPES, CRS_PRESETS, CRS_SENSITIVITY, FIELD_COUNT };
    // The carousels follow the eleven labels in both lists: CRS_TYPES is 11 and kFieldNames[11] is
    // CrsTypes, CRS_SENSITIVITY is 13 and names CrsSensitivity.
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblControlls", "LblAccelerateValue", "LblBreakValue", "LblNitroValue", "LblCameraValue", "LblHornValue", "LblSteerLeftValue", "LblSteerRightValue", "LblRespawnValue", "LblMenuValue", "LblVibration", "CrsTypes", "CrsPresets", "CrsSensitivity"};

    explicit CWinControllerPC(CAppStateMenu* pkOwner);
    ~CWinControllerPC() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetControllsLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CONTROLLS]); }
    CVeskMenuControlLabel* GetAccelerateValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_ACCELERATE_VALUE]); }
    CVeskMenuControlLabel* GetBreakValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_BREAK_VALUE]); }
    CVeskMenuControlLabel* GetNitroValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_NITRO_VALUE]); }
    CVeskMenuControlLabel* GetCameraValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_CAMERA_VALUE]); }
    CVeskMenuControlLabel* GetHornValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_HORN_VALUE]); }
    CVeskMenuControlLabel* GetSteerLeftValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_STEER_LEFT_VALUE]); }
    CVeskMenuControlLabel* GetSteerRightValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_STEER_RIGHT_VALUE]); }
    CVeskMenuControlLabel* GetRespawnValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_RESPAWN_VALUE]); }
    CVeskMenuControlLabel* GetMenuValueLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_MENU_VALUE]); }
    CVeskMenuControlLabel* GetVibrationLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_VIBRATION]); }
    CVeskMenuControlCarouselText* GetTypesCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_TYPES]); }
    CVeskMenuControlCarouselText* GetPresetsCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_PRESETS]); }
    CVeskMenuControlCarouselText* GetSensitivityCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SENSITIVITY]); }

private:
    // Named in the constructor from kFieldNames and registered with the window control in
    // BindFields.
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
