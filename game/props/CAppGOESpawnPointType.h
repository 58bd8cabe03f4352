#pragma once
// Makes bonus pick-ups ("SpawnPoint") from spawn nodes, for the bonus kinds the race allows. Models,
// sounds and tuning come from "bonus.ini", its properties per play mode.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/props/CAppGOESpawnPoint.h"
#include "game/world/CRaceGameObjectEntityType.h"
#include "shell/CVeskSgGeometryCache.h"
#include "sound/CSndSource.h"

class CVeskSgApplication;

class CAppGOESpawnPointType : public CRaceGameObjectEntityType {
public:
    explicit CAppGOESpawnPointType(uint32_t uiAllowedKinds);
    ~CAppGOESpawnPointType() override;

    CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription) override;
    CVeskGameObject* NewInstance(const VeskString& kName) override;
    // The sounds and the cache are let go; the spawn points keep their own references.
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;

    void SetGeometryCache(CVeskSgGeometryCache* pkCache) { m_spCache = pkCache; }
    // Made on first use.
    CVeskSgGeometryCache* GetGeometryCache();
    void LoadBonusSounds(CVeskSgApplication* pkApplication);
    CSndSource* GetBonusSound(int iSlot) const { return m_aspSounds[iSlot].Get(); }
    bool AreSoundsLoaded() const { return m_bSoundsLoaded; }
    uint32_t GetAllowedKinds() const { return m_uiAllowedKinds; }

private:
    CVeskRCPtr<CVeskSgGeometryCache> m_spCache;
    uint32_t m_uiAllowedKinds;
    CVeskRCPtr<CSndSource> m_aspSounds[CAppGOESpawnPoint::kSoundSlots];
    bool m_bSoundsLoaded = false;
};
