#pragma once
// Process-wide state of cameras and accumulators, kept in one place so that tests can reset it:
// the list of live cameras and the settings that the application's camera code and the sorting
// accumulators share.
class SgCamera;
template <class T>
class SgTArray;

struct SgCameraState {
    // Every live camera; made when the first camera is constructed and freed when the last one
    // leaves, so that nothing outlives the cameras.
    SgTArray<SgCamera*>* m_pkCameras = nullptr;
    // The nearest near distance and the largest far-to-near ratio that fitting a frustum to a
    // bound may give.
    float m_fMinNearPlane = 0.1f;
    float m_fFarNearRatio = 10000.0f;
    // How finely the sorting accumulators split the screen: 0 not at all, 1-2 by depth, 3-4 also
    // left and right, 5 and more also up and down.
    int m_iRegionLevel = 8;
    // The depth split lies this fraction of the way from the near to the far distance.
    float m_fDepthSplitDivisor = 3.0f;

    static SgCameraState& Get();
    // Back to the state of a fresh run. Cameras still alive are forgotten, not destroyed; their
    // destruction then leaves a list they are no longer in, which is harmless.
    static void ResetForTests();
};
