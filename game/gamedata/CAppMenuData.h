#pragma once
// What the game menus show and keep between windows: the menu selections, the championships with
// their leagues and races copied out of the fixed database, the menu colour table, and the car
// models and track images the menus load and unload on demand.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "shell/CVeskSgVertexPaintState.h"

class CAppFixedDatabase;
class CFDCars;
class CFDLeague;
class CFDTrack;
class CFixedRecord;

class CAppMenuDataRace : public CVeskObjectNoCopy {
public:
    int32_t m_iTrackId = 0;
    int32_t m_iTimeOfDay = 0;
    int32_t m_iLaps = 0;
};

class CAppMenuDataLeague : public CVeskObjectNoCopy {
public:
    CAppMenuDataLeague() = default;
    ~CAppMenuDataLeague();

    // Copies the league record; the arrays are emptied first.
    void Load(const CFDLeague& kLeague);
    // Empties the car lists and destroys the races.
    void Clear();

    int32_t m_iDescriptionId = 0;
    int32_t m_iRaceType = 0;
    CVeskArray<int32_t> m_kAvailableCarIds;
    CVeskArray<int32_t> m_kOpponentCarIds;
    // Owned.
    CVeskArray<CAppMenuDataRace*> m_kRaces;
    uint8_t m_byTarget = 0;
    uint8_t m_byPolice = 0;
    uint8_t m_byTraffic = 0;
    int32_t m_iUnlockCarId = 0;
    int32_t m_iUnlockTrackId = 0;
};

class CAppMenuDataChampionship : public CVeskObjectNoCopy {
public:
    static constexpr int kLeagueCount = 4;

    // Empties the leagues and clears the loaded flag when it is loaded.
    void Unload();

    // The league selected in the championship's window (0..3).
    int32_t m_iLeague = 0;
    CAppMenuDataLeague m_akLeagues[kLeagueCount];
    int32_t m_iUnlockCarId = 0;
    int32_t m_iUnlockTrackId = 0;
    int32_t m_iUnlockThumbnailMovieId = 0;
    bool m_bLoaded = false;
};

class CAppMenuDataColorTable : public CVeskObjectNoCopy {
public:
    // Red, green, blue, 0..1.
    float m_afFromColor[3] = {};
    float m_afToColor[3] = {};
};

// One colour of a car's colour set: red, green, blue 0..1.
struct CAppMenuDataColor {
    float m_afRgb[3] = {};
};

class CAppMenuDataColorSet : public CVeskObjectNoCopy {
public:
    CVeskArray<CAppMenuDataColor> m_kColors;
};

class CAppMenuDataVehicleColor : public CVeskObjectNoCopy {
public:
    CAppMenuDataVehicleColor() = default;
    ~CAppMenuDataVehicleColor();

    // The menu assets of the car record of that Id; some cars have none.
    void Load(const CFDCars& kCar);
    // Frees everything Load made and clears the loaded flag.
    void Unload();
    // Whether the car of that Id has menu assets at all.
    static bool HasMenuAssets(int32_t iCarId);
    // Paints the model's vertex colours with the colour set; false, touching nothing, without a
    // model or for a set the car lacks.
    bool PaintModel(int32_t iColorSet);

    // Owned.
    CVeskArray<CAppMenuDataColorSet*> m_kColorSets;
    // Taken out of the model so the menus can place the reflections themselves; one reference
    // each.
    CVeskArray<SgTextureEffect*> m_kEnvironmentEffects;
    SgPointer<SgTexturingProperty> m_spSelectImage;
    SgPointer<SgTexturingProperty> m_spLockedSelectImage;
    // The car's menu scene root; null when it failed to load.
    SgPointer<SgNode> m_spModel;
    // What the model was last painted with, so that a repaint does not darken it.
    CVeskSgVertexPaintState m_kPaintState;
    bool m_bLoaded = false;

private:
    void CollectEnvironmentEffects(SgNode* pkNode);
    void LoadColorSets(const VeskString& kVehicleName);
    void ReleaseEffects();
};

class CAppMenuDataTrack : public CVeskObjectNoCopy {
public:
    // The menu image of the track record: tracks 14, 15, 16 and 18 always load theirs; any other
    // track loads its picture when the data set carries one ("ImgTrack%02d.vrf") and otherwise
    // nothing, so that a track window listing it shows its picture rather than a bare frame.
    void Load(const CFixedRecord& kTrack);
    static bool HasMenuImage(int32_t iTrackId);

    // Null when the track has none.
    SgPointer<SgTexturingProperty> m_spImage;
};

class CAppMenuData : public CVeskObjectNoCopy {
public:
    static constexpr int kSelectionValueCount = 13;
    static constexpr int kMoreSelectionValueCount = 4;
    static constexpr int kChampionshipCount = 4;
    static constexpr int kVehicleCount = 28;
    static constexpr int kTrackCount = 18;

    CAppMenuData() = default;
    ~CAppMenuData();

    // At the data manager's start: the selections' start values, the championships from the
    // database and the colour table.
    void Reset(const CAppFixedDatabase& kDatabase);
    // At shutdown: unloads the championships.
    void Unload();

    void LoadTrackImages(const CAppFixedDatabase& kDatabase);
    void UnloadTrackImages();
    void LoadCarImages(const CAppFixedDatabase& kDatabase);
    void UnloadCarImages(const CAppFixedDatabase& kDatabase);

    // Where the menus are entered from (the menu context).
    enum MenuContext : int32_t {
        MENU_CONTEXT_BOOT = 0,
        MENU_CONTEXT_MAIN = 1,
        MENU_CONTEXT_POST_RACE = 2,
        MENU_CONTEXT_PAUSE = 3,
    };
    static constexpr int kMainMenuCarouselCount = 4;
    // Cast, series, movies.
    static constexpr int kMediaCollectionCount = 3;

    // The saving flag: 1 while the progress is saved to the memory card (1 at reset).
    int32_t GetSavingFlag() const { return m_aiSelectionValues[kSavingFlagSlot]; }
    void SetSavingFlag(int32_t iFlag) { m_aiSelectionValues[kSavingFlagSlot] = iFlag; }
    // MenuContext; the boot sets it before the menus first run.
    int32_t GetMenuContext() const { return m_aiSelectionValues[kMenuContextSlot]; }
    void SetMenuContext(int32_t iContext) { m_aiSelectionValues[kMenuContextSlot] = iContext; }
    // The championship record of m_iChampionship and its selected league; null outside the four
    // championships or their four leagues.
    const CAppMenuDataLeague* GetSelectedLeague() const;

    // The menus' selection slots as the reset sets them; the first is the saving flag, the second
    // the menu context and the fourth the time stamp of the reset. Read them through the names.
    int32_t m_aiSelectionValues[kSelectionValueCount] = {};
    // The path of the video chosen in the media windows.
    VeskString m_kVideoPath;
    int32_t m_aiMoreSelectionValues[kMoreSelectionValueCount] = {};
    // The choice made in the post-race or pause menus, which the finalize phase turns into its
    // result.
    int32_t m_iPostRaceChoice = 0;

    // The rest of the menus' choices, all 0 at construction and at reset.
    // 0, 1 or 2: how far saving the progress has gone.
    int32_t m_iSaveState = 0;
    int32_t m_iMainMenuGroup = 0;
    // The current item of each main menu carousel.
    int32_t m_aiMainMenuItems[kMainMenuCarouselCount] = {};
    // The last item of each media collection.
    int32_t m_aiMediaItems[kMediaCollectionCount] = {};
    int32_t m_iThumbnailPictureId = 0;
    // 0 cast, 1 series.
    uint8_t m_byCollectionKind = 0;
    VeskString m_kMediaFileName;
    uint8_t m_byChampionshipFlag = 0;
    // Index of the selected championship (0..3).
    int32_t m_iChampionship = 0;
    // The car (Id - 1) and colour chosen in the car window: the car a championship league races.
    int32_t m_iChampionshipCar = 0;
    int32_t m_iChampionshipColor = 0;

    CAppMenuDataChampionship m_akChampionships[kChampionshipCount];
    // Element n - 1 for car Id n.
    CAppMenuDataVehicleColor m_akVehicleColors[kVehicleCount];
    // Element n - 1 for track Id n.
    CAppMenuDataTrack m_akTracks[kTrackCount];
    // Owned.
    CVeskArray<CAppMenuDataColorTable*> m_kColorTables;

private:
    static constexpr int kSavingFlagSlot = 0;
    static constexpr int kMenuContextSlot = 1;

    void LoadChampionships(const CAppFixedDatabase& kDatabase);
    void LoadColorTable();
    void ClearColorTable();
};
