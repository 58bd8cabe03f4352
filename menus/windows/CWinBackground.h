#pragma once
// The background every main menu shows behind its windows: five frames that the windows switch on
// and off through CAppStateWindow::ShowBackgroundFrame.
#include "menu/controls/CVeskMenuControlField.h"
#include "menu/controls/CVeskMenuControlForm.h"
#include "menus/CAppStateWindow.h"

class CWinBackground : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinBackground";
    static constexpr const char* kSceneFile = "ScrBackground.vrf";
    // In the order of the frame index.
    static constexpr int FRAME_COUNT = 5;
    static constexpr const char* kFrameNames[FRAME_COUNT] = {"FrmBackground", "FrmWhiteBorder", "FrmScrController",
                                                             "FrmScrSelectCar", "FrmTransparent"};

    explicit CWinBackground(CAppStateMenu* pkOwner);
    ~CWinBackground() override;

    void BindFields() override;

    // The frame of the index as a form; null outside 0 to 4 or when it is missing.
    CVeskMenuControlForm* GetFrame(int iIndex) const;

private:
    CVeskMenuControlField m_akFrames[FRAME_COUNT];
};
