#pragma once
// The markers floating above the other race cars: a numbered position sign (an arrow over the
// fugitive) and optionally a bar of the car's damage or its remaining health. Each render of the
// camera updates and draws one marker per car; the geometries come from marker scenes kept in a
// pool, and are looked up again only every few tenths of a second.
#include <vector>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/cameras/CMarker.h"
#include "game/cameras/CMarkerGeomPool.h"
#include "game/cameras/properties/CVeskCameraPropertyStatic.h"

class CVeskGameLevel;
class CVeskGameObject;
class SgCamera;

class CAppCameraPropertyMarkers : public CVeskCameraPropertyStatic {
public:
    enum Display { DISPLAY_POSITION = 0, DISPLAY_DAMAGE = 1, DISPLAY_HEALTH = 2 };
    static constexpr const char* ARROW_FILE = "marker_arrow_status.vrf";
    static constexpr int kMaxPosition = 10;
    // The fugitive's role gets the arrow.
    static constexpr int kRoleFugitive = 4;

    // No marker is drawn for the own car. The first construction of a run reads the colours.
    explicit CAppCameraPropertyMarkers(CVeskGameObject* pkOwnCar);
    ~CAppCameraPropertyMarkers() override;

    // The position sign on; or the damage bar on and the health bar off; or the other way round.
    void EnableDisplay(int iWhich);
    // Loads the numbered marker scenes and the arrow ahead of the race.
    void PreloadGeometries();
    bool IsPreloaded() const { return m_bPreloaded; }
    void SetPreloaded(bool bPreloaded) { m_bPreloaded = bPreloaded; }

    void OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) override;

    // 3 and flipped for small views (a mirror, a split screen's half), else 1.
    static void GetViewSize(const SgCamera* pkCamera, float& rfSize, bool& rbFlipped);
    // The largest share of the race any car has done, 0 to 1 and more.
    static float GetRaceShare(CVeskGameLevel* pkLevel);
    // The factor of the base interval between refreshes: 3 at the start of the race, 1 at its end.
    static float GetRefreshFactor(float fRaceShare);

    bool ShowsPosition() const { return m_bShowPosition; }
    bool ShowsDamage() const { return m_bShowDamage; }
    bool ShowsHealth() const { return m_bShowHealth; }
    CVeskGameObject* GetOwnCar() const { return m_pkOwnCar; }
    CMarkerGeomPool* GetPool() const { return m_spPool.Get(); }
    int GetMarkerCount() const { return static_cast<int>(m_kMarkers.size()); }
    CMarker* GetMarkerAt(int iIndex) const { return m_kMarkers[static_cast<size_t>(iIndex)].Get(); }
    // The marker over the car's node; null when it has none.
    CMarker* FindMarker(const SgAVObject* pkCarNode) const;
    // Whether the last frame refreshed the geometries.
    bool IsRefreshFrame() const { return m_bRefresh; }

private:
    CMarkerGeomPool* Pool();

    CVeskRCPtr<CMarkerGeomPool> m_spPool;
    std::vector<CVeskRCPtr<CMarker>> m_kMarkers;
    bool m_bPreloaded = false;
    float m_fRefreshInterval = 0.1f;
    float m_fRefreshTime = 0.0f;
    int m_iLastFrame = -1;
    bool m_bRefresh = false;
    CVeskGameObject* m_pkOwnCar;
    bool m_bShowPosition = false;
    bool m_bShowDamage = false;
    bool m_bShowHealth = false;
};
