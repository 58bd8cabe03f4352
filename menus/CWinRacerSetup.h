#pragma once
// The race options of a quick race: laps, difficulty and the switches.
//
// For now it binds its controls; what it does comes with the window itself.
#include "menu/CVeskMenuControlCarouselText.h"
#include "menus/CAppStateWindow.h"

class CWinRacerSetup : public CAppStateWindow {
public:
    static constexpr const char* kTypeName = "WinRacerSetup";
    static constexpr const char* kSceneFile = "ScrRacerSetup.vrf";
    enum Field { CRS_LAPS, CRS_DIFFICULTY, CRS_DAMAGE, CRS_TRAFFIC, CRS_POLICE, CRS_GHOST_CAR, CRS_CATCHUP, FIELD_COUNT };
    static constexpr const char* kFieldNames[FIELD_COUNT] = {"CrsLaps", "CrsDifficulty", "CrsDamage", "CrsTraffic", "CrsPolice", "CrsGhostCar", "CrsCatchup"};

    explicit CWinRacerSetup(CAppStateMenu* pkOwner);
    ~CWinRacerSetup() override;

    void BindFields() override;

    // Each null when missing or of another kind.
    CVeskMenuControlCarouselText* GetLapsCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_LAPS]); }
    CVeskMenuControlCarouselText* GetDifficultyCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_DIFFICULTY]); }
    CVeskMenuControlCarouselText* GetDamageCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_DAMAGE]); }
    CVeskMenuControlCarouselText* GetTrafficCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_TRAFFIC]); }
    CVeskMenuControlCarouselText* GetPoliceCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_POLICE]); }
    CVeskMenuControlCarouselText* GetGhostCarCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_GHOST_CAR]); }
    CVeskMenuControlCarouselText* GetCatchupCarousel() const { return FieldControl<CVeskMenuControlCarouselText>(m_akFields[CRS_CATCHUP]); }

private:
    CVeskMenuControlField m_akFields[FIELD_COUNT];
};
