#pragma once
// What one camera shows of one light corona: the record the corona claims from its shadow
// renderer while the camera culls it as visible. After the camera drew its scene the record runs
// its visibility test and fade, then draws the corona's quad over the picture through a camera of
// its own that copies the view camera's viewport and frustum.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"

class CVeskSgCorona;
class CVeskSgShadowRenderer;

class CVeskSgCoronaVisibility {
public:
    enum State : int32_t { STATE_FREE = 0, STATE_FADING_IN = 1, STATE_SHOWN = 2, STATE_FADING_OUT = 3 };
    // π/4: the quad's corners lie on the diagonals at rotation 0.
    static constexpr float BASE_ROTATION = 0.7853982f;

    explicit CVeskSgCoronaVisibility(CVeskSgShadowRenderer* pkRenderer);
    ~CVeskSgCoronaVisibility();
    CVeskSgCoronaVisibility(const CVeskSgCoronaVisibility&) = delete;
    CVeskSgCoronaVisibility& operator=(const CVeskSgCoronaVisibility&) = delete;

    // Taken by the corona for the camera, fading in from nothing.
    void Claim(CVeskSgCorona* pkCorona, SgCamera* pkCamera, uint32_t uiFrame);
    // Back to free at once, without a fade: the corona's entry holding it is emptied.
    void Release();
    // The visibility test and the fade, by the frame step.
    void Update(float fDt);
    // Size, opacity, rotation, colour and quad; the quad is drawn while the corona is enabled and
    // has some fade.
    void Draw();
    // The three parts of Draw that do not draw.
    void ComputeInfluence();
    void ComputeColor();
    void ComputeQuad();

    SgCamera* GetViewCamera() const { return m_spViewCamera; }
    CVeskSgCorona* GetCorona() const { return m_pkCorona; }
    SgScreenPolygon* GetQuad() const { return m_spQuad; }
    SgCamera* GetDrawCamera() const { return m_spCamera; }

    uint32_t m_uiFrameStamp = 0;
    float m_fSize = 0.01f;
    float m_fOpacity = 1.0f;
    float m_fRotation = 0.0f;
    float m_fFade = 0.0f;
    int32_t m_iState = STATE_FREE;
    bool m_bVisible = false;

private:
    CVeskSgShadowRenderer* m_pkRenderer;
    CVeskSgCorona* m_pkCorona = nullptr;
    SgPointer<SgCamera> m_spViewCamera;
    SgPointer<SgCamera> m_spCamera;
    SgPointer<SgScreenPolygon> m_spQuad;
    SgPointer<SgTexturingProperty> m_spTexturing;
};
