#pragma once
// The pages of "ScrUnlock.vrf" that present what a finished championship or league unlocks: the
// car page shows the car's menu model under "NulUnlockedCar", the track page the track's menu image
// on "FrmUnlockedTrack", the text pages a message alone. Each page also clears the saved game's
// lock bytes of what it presents. The unlock windows keep one and bind its fields with theirs.
#include <cstdint>

#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menu/controls/CVeskMenuControlLabel.h"

class CAppStateWindow;
class SgNode;

class CAppUnlockPresenter {
public:
    enum Field { FRM_BACKGROUND, FRM_UNLOCKED_TRACK, FRM_UNLOCKED_CAR, LBL_INFO, LBL_NAME, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"FrmBackground", "FrmUnlockedTrack", "FrmUnlockedCar", "LblInfo",
                                                             "LblName"};
    static constexpr const char* kCarNodeName = "NulUnlockedCar";
    static constexpr float kCarScale = 7.5f;
    static constexpr int32_t kCarTextId = 3052;
    static constexpr int32_t kTrackTextId = 3053;
    // A track Id's reverse direction has its own lock byte this far on.
    static constexpr int32_t kReverseTrackOffset = 20;

    explicit CAppUnlockPresenter(CAppStateWindow& kWindow);

    // Registers the fields with the window; done in the window's BindFields.
    void BindFields();

    CVeskMenuControlForm* GetForm(Field eField) const;
    CVeskMenuControlLabel* GetLabel(Field eField) const;
    // The scene node that carries the car; null when the scene lacks it.
    SgNode* GetCarNode() const;

    // Shows or hides the form when the scene has it.
    void ShowForm(Field eField, bool bVisible) const;
    // The car's page: its menu model, painted in its first colours, under the car node; the car
    // unlocked.
    void ShowCarPage(int32_t iCarId) const;
    // The track's page: its name and menu image; the track and its reverse direction unlocked.
    void ShowTrackPage(int32_t iTrackId) const;
    // A page of the message alone: both pictures hidden, the name empty.
    void ShowTextPage(int32_t iTextId) const;

private:
    void AttachCarModel(int32_t iCarId) const;
    void AttachTrackImage(int32_t iTrackId) const;

    CAppStateWindow& m_kWindow;
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
