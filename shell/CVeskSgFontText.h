#pragma once
// A text to draw through a camera. Layout and glyph polygons come with the font texts' own work;
// until then a text is drawn by rendering its camera, as a laid-out text is.
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CVeskSgFontText : public CVeskRC {
public:
    SgCamera* GetCamera() const { return m_spCamera; }
    void SetCamera(SgCamera* pkCamera) { m_spCamera = pkCamera; }
    bool IsShown() const { return m_bShown; }
    void SetShown(bool bShown) { m_bShown = bShown; }
    // Renders the camera when there is one and the text is shown.
    void Draw();

private:
    SgPointer<SgCamera> m_spCamera;
    bool m_bShown = true;
};
