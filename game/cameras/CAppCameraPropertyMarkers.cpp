#include "game/cameras/CAppCameraPropertyMarkers.h"

CAppCameraPropertyMarkers::~CAppCameraPropertyMarkers() = default;

void CAppCameraPropertyMarkers::EnableDisplay(int iWhich) {
    switch (iWhich) {
        case DISPLAY_POSITION: m_bShowPosition = true; break;
        case DISPLAY_DAMAGE:
            m_bShowDamage = true;
            m_bShowHealth = false;
            break;
        case DISPLAY_HEALTH:
            m_bShowHealth = true;
            m_bShowDamage = false;
            break;
        default: break;
    }
}

void CAppCameraPropertyMarkers::PreloadGeometries() {}
