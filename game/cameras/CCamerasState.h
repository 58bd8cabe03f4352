#pragma once
// Process-wide state of the cameras: the rear-view mirror setting and the race markers' settings,
// each read once per run.
#include "Libraries/SgSDK/core/SgColorA.h"

// The "COLOR" section of "marker.ini".
struct CMarkerColors {
    static constexpr int kPositions = 10;
    static constexpr int kHealthSteps = 10;

    // Every colour white, the default of each key.
    CMarkerColors() {
        for (SgColorA& kColor : m_akPosition) kColor = SgColorA(1.0f, 1.0f, 1.0f, 1.0f);
        for (SgColorA& kColor : m_akHealth) kColor = SgColorA(1.0f, 1.0f, 1.0f, 1.0f);
    }

    SgColorA m_kOk{1.0f, 1.0f, 1.0f, 1.0f};
    SgColorA m_kDamage{1.0f, 1.0f, 1.0f, 1.0f};
    // Index 0 is position 1.
    SgColorA m_akPosition[kPositions];
    SgColorA m_akHealth[kHealthSteps];
};

// The "SCALE" section of "marker.ini": the marker's size against its distance to the camera.
struct CMarkerScale {
    float m_fMinDist = 10.0f;
    float m_fMinScale = 0.05f;
    float m_fNoScale = 0.0f;
    float m_fNearDist = 100.0f;
    float m_fNearScale = 0.08f;
    float m_fFarDist = 1000.0f;
    float m_fFarScale = 0.5f;
};

struct CCamerasState {
    // [Optimize] "RearViewMirrorAllowed" of the application INI: -1 until read, else 0 or 1.
    int m_iRearViewMirrorAllowed = -1;

    bool m_bMarkerColorsRead = false;
    CMarkerColors m_kMarkerColors;
    bool m_bMarkerScaleRead = false;
    CMarkerScale m_kMarkerScale;

    static CCamerasState& Get();
    static void ResetForTests();
};
