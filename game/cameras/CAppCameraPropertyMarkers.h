#pragma once
// The markers floating above the other race cars: a numbered position sign (an arrow over the
// fugitive) and optionally a bar of the car's damage or its remaining health.
//
// For now it keeps its car and its display switches; the marker geometries and their drawing come
// with the race markers.
#include "game/cameras/CVeskCameraPropertyStatic.h"

class CVeskGameObject;

class CAppCameraPropertyMarkers : public CVeskCameraPropertyStatic {
public:
    enum Display { DISPLAY_POSITION = 0, DISPLAY_DAMAGE = 1, DISPLAY_HEALTH = 2 };

    // No marker is drawn for the own car.
    explicit CAppCameraPropertyMarkers(CVeskGameObject* pkOwnCar) : m_pkOwnCar(pkOwnCar) {}
    ~CAppCameraPropertyMarkers() override;

    // The position sign on; or the damage bar on and the health bar off; or the other way round.
    void EnableDisplay(int iWhich);
    // Loads the marker scenes ahead of the race.
    void PreloadGeometries();
    bool IsPreloaded() const { return m_bPreloaded; }
    void SetPreloaded(bool bPreloaded) { m_bPreloaded = bPreloaded; }

    bool ShowsPosition() const { return m_bShowPosition; }
    bool ShowsDamage() const { return m_bShowDamage; }
    bool ShowsHealth() const { return m_bShowHealth; }
    CVeskGameObject* GetOwnCar() const { return m_pkOwnCar; }

private:
    bool m_bPreloaded = false;
    CVeskGameObject* m_pkOwnCar;
    bool m_bShowPosition = false;
    bool m_bShowDamage = false;
    bool m_bShowHealth = false;
};
