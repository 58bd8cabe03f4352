#pragma once
// The in-race pause popup: resume, restart or leave the race, and the music and effects volumes,
// which take effect and are stored in the options at every change. Restart and exit ask first;
// only a yes closes the window. Its result: 1 resume, 2 restart, 3 exit.
#include <cstdint>

#include "menu/controls/CVeskMenuControlButton.h"
#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menu/controls/CVeskMenuControlLabel.h"
#include "menus/CAppStateWindow.h"

class CWinPause : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinPause";
    static constexpr const char* kSceneFile = "PupEndRace.vrf";
    enum Field { LBL_EXIT, BTN_RESUME, BTN_EXIT, BTN_RESTART, CRS_MUSIC, CRS_SOUND, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"LblExit", "BtnResume", "BtnExit", "BtnRestart", "CrsMusic", "CrsSound"};

    static constexpr int32_t kResultResume = 1;
    static constexpr int32_t kResultRestart = 2;
    static constexpr int32_t kResultExit = 3;
    static constexpr int32_t kAcceptTextId = 1001;
    // "LblExit" in a league run and otherwise.
    static constexpr int32_t kExitLeagueTextId = 3104;
    static constexpr int32_t kExitTextId = 3103;
    // The questions of restart and of exit (in a league run and otherwise).
    static constexpr int32_t kRestartQuestionTextId = 3108;
    static constexpr int32_t kExitLeagueQuestionTextId = 3113;
    static constexpr int32_t kExitQuestionTextId = 3110;
    static constexpr int kAnswerYes = 2;
    // Carousel item i stands for volume i / 10.
    static constexpr int kVolumeSteps = 10;

    explicit CWinPause(CAppStateMenu* pkOwner);
    ~CWinPause() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    void OnPopupResult(int iAnswer) override;

    // The item of a volume and back.
    static int32_t VolumeItem(float fVolume);
    static float ItemVolume(int32_t iItem);

    int32_t GetPauseResult() const { return m_iResult; }

    // Each null when missing or of another kind.
    CVeskMenuControlLabel* GetExitLabel() const { return FieldControl<CVeskMenuControlLabel>(m_akFields[LBL_EXIT]); }
    CVeskMenuControlButton* GetButton(Field eField) const { return FieldControl<CVeskMenuControlButton>(m_akFields[eField]); }
    CVeskMenuControlCarouselText* GetMusicCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_MUSIC]); }
    CVeskMenuControlCarouselText* GetSoundCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_SOUND]); }

private:
    void OnResumePressed(CVeskMenuNode*);
    void OnRestartPressed(CVeskMenuNode*);
    void OnExitPressed(CVeskMenuNode*);
    void OnMusicChanged(CVeskMenuNode*);
    void OnSoundChanged(CVeskMenuNode*);
    // The stored volumes to the music and the "SFX" group.
    static void ApplyVolumes();
    static bool IsLeagueRun();

    CVeskMenuControlField m_akFields[FIELD_COUNT];
    int32_t m_iResult = 0;
    bool m_bShowingStored = false;
};
