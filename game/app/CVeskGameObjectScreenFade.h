#pragma once
// Covers the whole screen with one colour whose opacity ramps up (direction 1, fade to the
// colour) or down (direction 2, fade from the colour) over a given time. The menu states start,
// query and stop it around window changes.
//
// This body keeps the timing and the opacity only; the screen polygon and the camera that draw
// the colour in the second render pass come with the full fade.
#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskGameObjectScreenFade : public CVeskObject {
public:
    static constexpr int kFadeTo = 1;
    static constexpr int kFadeFrom = 2;
    // Shorter fades are refused.
    static constexpr float kMinDuration = 0.001f;

    CVeskGameObjectScreenFade() = default;
    virtual ~CVeskGameObjectScreenFade();

    // Advances an active fade; the first update after a start only starts the clock.
    virtual void Update(float fFrameTime);
    virtual void Render(int iPass);

    // Ignored while a fade is active or for a duration below kMinDuration.
    void Start(int iDirection, const SgColorA& kColor, float fDuration);
    // The colour is no longer drawn.
    void Stop() { m_bActive = false; }
    // Also true after a start before any update.
    bool IsFading() const { return m_bActive && m_fElapsed < m_fDuration; }

    bool IsActive() const { return m_bActive; }
    int GetDirection() const { return m_iDirection; }
    // The colour with the opacity of the last update.
    const SgColorA& GetColor() const { return m_kColor; }

private:
    bool m_bActive = false;
    // -1 from a start until the first update.
    float m_fElapsed = -1.0f;
    float m_fDuration = 0.0f;
    int m_iDirection = 0;
    SgColorA m_kColor;
};
