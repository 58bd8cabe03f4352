#pragma once
// A camera standing at a fixed point of the track that watches the car, or dollies towards it
// while keeping a distance (the replays' cameras). The relative position holds the camera's world
// position.
#include "game/cameras/properties/CVeskCameraPropertyDynamicFollowOutside.h"

class CAppCameraPropertyStaticCam : public CVeskCameraPropertyDynamicFollowOutside {
public:
    static constexpr const char* PROPERTY_NAME = "StaticCam";
    // The distance kept from the target per unit of zoom factor.
    static constexpr float ZOOM_DISTANCE_PER_FACTOR = 10.0f;

    CAppCameraPropertyStaticCam() : CVeskCameraPropertyDynamicFollowOutside(PROPERTY_NAME) {}
    ~CAppCameraPropertyStaticCam() override;

    void OnUpdate(const CVeskGameFrameInfo& kInfo, CVeskSgCamera* pkCamera) override;

    bool IsZoom() const { return m_bZoom; }
    void SetZoom(bool bZoom) { m_bZoom = bZoom; }
    float GetZoomFactor() const { return m_fZoomFactor; }
    void SetZoomFactor(float fFactor) { m_fZoomFactor = fFactor; }

private:
    bool m_bZoom = false;
    float m_fZoomFactor = 0.0f;
};
