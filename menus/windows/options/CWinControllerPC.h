#pragma once
// The controls of one player: the device type and preset (together the saved game's preset Id of
// that controller), the analogue sensitivity of the pads, and for each driving action the name of
// the first key or button the preset binds to it.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CVeskKeyboardDevice;
class CVeskMenuNode;

class CWinControllerPC : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinControllerPC";
    static constexpr const char* kSceneFile = "ScrController.vrf";
    enum Field { LBL_CONTROLLS, LBL_ACCELERATE_VALUE, LBL_BREAK_VALUE, LBL_NITRO_VALUE, LBL_CAMERA_VALUE, LBL_HORN_VALUE, LBL_STEER_LEFT_VALUE, LBL_STEER_RIGHT_VALUE, LBL_RESPAWN_VALUE, LBL_MENU_VALUE, LBL_VIBRATION, CRS_TYPES, CRS_PRESETS, CRS_SENSITIVITY, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblControlls", "LblAccelerateValue", "LblBreakValue", "LblNitroValue", "LblCameraValue", "LblHornValue", "LblSteerLeftValue", "LblSteerRightValue", "LblRespawnValue", "LblMenuValue", "LblVibration", "CrsTypes", "CrsPresets", "CrsSensitivity"};
    // The action rows, from LblAccelerateValue on, and the input action each shows the key of.
    static constexpr int kRowCount = 9;
    static constexpr int32_t kRowActions[kRowCount] = {102, 103, 104, 105, 108, 100, 101, 106, 107};
    static constexpr int32_t kTitleTextIds[2] = {2429, 2430};
    // The type item of the keyboard; the others are pads.
    static constexpr int32_t kTypeKeyboard = 0;
    static constexpr int32_t kTypeCount = 4;
    static constexpr int32_t kPresetCount = 3;
    // Button k of a pad is named by this text plus k, for the buttons up to the last.
    static constexpr int32_t kFirstButtonTextId = 33107;
    static constexpr int32_t kLastButton = 38;

    // The type and preset items a preset Id shows as.
    struct Items {
        int32_t m_iType = 0;
        int32_t m_iPreset = 0;
    };

    explicit CWinControllerPC(CAppStateMenu* pkOwner);
    ~CWinControllerPC() override;

    // The preset Id of the items for controller 0 or 1. Items beyond the ends count as the end items.
    static int32_t PresetId(int32_t iType, int32_t iPreset, int32_t iController);
    // The items of a preset Id; an Id no items give (the first keyboard presets among them) shows (0, 0).
    static Items PresetItems(int32_t iPresetId);
    // The name of a key code as the type shows it: for the keyboard a language text of the key
    // table, else the key's character on the keyboard's layout in upper case, else empty; for a
    // pad button k's text; empty for any other code. Without a keyboard no character is asked.
    static VeskString KeyName(int32_t iType, int32_t iKeyCode, CVeskKeyboardDevice* pkKeyboard);

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnOpenedLate() override;
    bool OnActionReleased(int iAction) override;

    // The controller whose preset the window shows: 0 or 1, set by the menu flow before it opens.
    int32_t GetControllerIndex() const { return m_iControllerIndex; }
    void SetControllerIndex(int32_t iController) { m_iControllerIndex = iController == 1 ? 1 : 0; }
    // The preset Id of the carousels.
    int32_t GetCurrentPresetId() const;
    // Shows the sensitivity for pads only, and each row the first key the current preset binds to
    // its action; rows stay empty when the preset record or its bindings cannot be had.
    void Refresh();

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
    // The label of action row 0 to 8; null for any other row.
    CVeskMenuControlLabel* GetRowLabel(int iRow) const;

private:
    void OnPresetChanged(CVeskMenuNode*);
    int32_t& StoredPresetId() const;

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int32_t m_iControllerIndex = 0;
};
