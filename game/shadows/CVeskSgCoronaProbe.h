#pragma once
// The occlusion test of light coronas: a small quad drawn twice at the lamp's depth, inverting the
// pixels where it passes the depth test and then restoring them. One byte of the back buffer read
// before and after the first draw tells whether anything in front of the lamp hid it. One probe
// serves every level's shadow renderer; it lives from the first renderer's construction to the
// last one's destruction.
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgScreenPolygon.h"
#include "Libraries/SgSDK/render/SgCamera.h"

class SgAlphaProperty;
class SgRenderer;
class SgVertexColorProperty;
class SgZBufferProperty;

class CVeskSgCoronaProbe {
public:
    // Half the probe's side in pixels.
    static constexpr float HALF_SIZE_PIXELS = 5.0f;

    explicit CVeskSgCoronaProbe(SgRenderer* pkRenderer);
    ~CVeskSgCoronaProbe();
    CVeskSgCoronaProbe(const CVeskSgCoronaProbe&) = delete;
    CVeskSgCoronaProbe& operator=(const CVeskSgCoronaProbe&) = delete;

    // True when the point, pushed back by the bias, is not hidden by what the view camera's scene
    // has drawn. False when the point is off screen or behind the camera, without a renderer, and
    // when the back buffer cannot be read.
    bool IsPointVisible(const SgPoint3& kPoint, float fBias, SgCamera* pkViewCamera);

    SgScreenPolygon* GetQuad() const { return m_spQuad; }
    SgCamera* GetCamera() const { return m_spCamera; }

private:
    // The first byte of the back buffer's pixel; 0 when it cannot be locked.
    unsigned char ReadBackBufferByte(unsigned int uiX, unsigned int uiY) const;

    SgPointer<SgScreenPolygon> m_spQuad;
    SgPointer<SgCamera> m_spCamera;
};

// Properties of the quads drawn over a camera's picture (probe and corona quads): depth tested
// but never written, coloured by their vertices alone.
SgZBufferProperty* CreateOverlayZBuffer();
SgVertexColorProperty* CreateEmissiveVertexColor();
// Added onto the picture by the source alpha; fully transparent texels are skipped.
SgAlphaProperty* CreateAdditiveAlpha();

// The view camera's frustum for quads drawn over its picture: the near plane raised so that the
// depth range stays usable whatever the view camera allows.
SgFrustum CoronaOverlayFrustum(const SgCamera* pkViewCamera);

// One more user of the shared probe; the first one makes it with its renderer.
CVeskSgCoronaProbe* AcquireCoronaProbe(SgRenderer* pkRenderer);
// One user fewer; the last one deletes the probe.
void ReleaseCoronaProbe();
// The shared probe, null while no shadow renderer exists.
CVeskSgCoronaProbe* GetCoronaProbe();
