#pragma once
// The race options of a quick race: laps, difficulty and the switches. Which of them the player
// sees, and what the hidden ones hold, follows the player mode and the play mode.
#include <cstdint>

#include "menu/controls/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CAppGameDataQuickRace;

class CWinRacerSetup : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinRacerSetup";
    static constexpr const char* kSceneFile = "ScrRacerSetup.vrf";
    enum Field { CRS_LAPS, CRS_DIFFICULTY, CRS_DAMAGE, CRS_TRAFFIC, CRS_POLICE, CRS_GHOST_CAR, CRS_CATCHUP, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsLaps", "CrsDifficulty", "CrsDamage", "CrsTraffic", "CrsPolice", "CrsGhostCar", "CrsCatchup"};
    // The play mode of a chase, which races its own number of laps.
    static constexpr int32_t kPlayModeVersusCop = 3;
    static constexpr int32_t kVersusCopLaps = 5;

    explicit CWinRacerSetup(CAppStateMenu* pkOwner);
    ~CWinRacerSetup() override;

    void BindFields() override;
    void RegisterEvents() override;
    void SetupNavigation() override;
    void OnOpening() override;
    void OnOpened() override;
    bool OnActionReleased(int iAction) override;

    // The carousel of a field; null for another field or when missing.
    CVeskMenuControlCarouselText* GetCarousel(int iField) const;
    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetLapsCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_LAPS]); }
    CVeskMenuControlCarouselText* GetDifficultyCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_DIFFICULTY]); }
    CVeskMenuControlCarouselText* GetDamageCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_DAMAGE]); }
    CVeskMenuControlCarouselText* GetTrafficCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_TRAFFIC]); }
    CVeskMenuControlCarouselText* GetPoliceCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_POLICE]); }
    CVeskMenuControlCarouselText* GetGhostCarCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_GHOST_CAR]); }
    CVeskMenuControlCarouselText* GetCatchupCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_CATCHUP]); }

private:
    // The stored value of a field's option.
    static int32_t StoredValue(const CAppGameDataQuickRace& kQuickRace, int iField);
    static void SetItem(CVeskMenuControlCarouselText* pkCarousel, int32_t iItem);

    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
