#pragma once
// Covers the whole screen with one colour whose opacity ramps up (direction 1, fade to the
// colour) or down (direction 2, fade from the colour) over a given time. The menu states start,
// query and stop it around window changes.
//
// It draws one screen polygon through a camera of its own on the application's renderer, in the
// second render pass only, on top of the scene. Both are built by the first start and reused; a
// finished fade to a colour keeps the screen covered until Stop or the next start.
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskGameObjectScreenFade : public CVeskObject {
public:
    static constexpr int kFadeTo = 1;
    static constexpr int kFadeFrom = 2;
    // Shorter fades are refused.
    static constexpr float kMinDuration = 0.001f;
    // The render pass that draws the fade.
    static constexpr int kRenderPass = 1;

    CVeskGameObjectScreenFade() = default;
    virtual ~CVeskGameObjectScreenFade();

    // Advances an active fade; the first update after a start only starts the clock.
    virtual void Update(float fFrameTime);
    // Draws the colour in pass 1 while active.
    virtual void Render(int iPass);

    // Ignored while a fade is active or for a duration below kMinDuration.
    void Start(int iDirection, const SgColorA& kColor, float fDuration);
    // The colour is no longer drawn.
    void Stop() { m_bActive = false; }
    // Also true after a start before any update.
    bool IsFading() const { return m_bActive && m_fElapsed < m_fDuration; }

    bool IsActive() const { return m_bActive; }
    int GetDirection() const { return m_iDirection; }
    // The colour of the polygon's first corner, with the opacity of the last update; black and
    // clear before the first start.
    SgColorA GetColor() const;
    SgScreenPolygon* GetPolygon() const { return m_spPolygon; }
    SgCamera* GetCamera() const { return m_spCamera; }

private:
    void Build(const SgColorA& kColor);

    bool m_bActive = false;
    SgPointer<SgCamera> m_spCamera;
    SgPointer<SgScreenPolygon> m_spPolygon;
    // -1 from a start until the first update.
    float m_fElapsed = -1.0f;
    float m_fDuration = 0.0f;
    int m_iDirection = 0;
};
