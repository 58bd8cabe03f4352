#pragma once
// A light corona: the glow drawn over a lamp, a textured square in screen space centred on the
// lamp's projection and added onto the picture. The node marks the lamp's place and draws nothing
// itself: when a camera culls it as visible it claims a visibility record of its shadow renderer
// for that camera, and the renderer tests, fades and draws the record after the camera's scene.
// Size, opacity and rotation follow quadratic polynomials of the view angle and the distance.
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"

class CVeskSgCoronaVisibility;
class CVeskSgShadowRenderer;
class SgNode;

class CVeskSgCorona : public SgAVObject {
    SG_DECLARE_RTTI
public:
    enum VisibilityTest : int32_t { TEST_ALWAYS = 0, TEST_ZBUFFER = 1, TEST_RAYCAST = 2 };
    enum InfluenceSource : int { SOURCE_DISTANCE = 0, SOURCE_ANGLE = 1 };
    enum InfluenceTarget : int { TARGET_SIZE = 0, TARGET_OPACITY = 1, TARGET_ROTATION = 2 };
    static constexpr int MAX_RECORDS = 4;
    static constexpr float BOUND_RADIUS = 5.0f;

    // Loads the texture (data kind "Bitmaps") through the renderer's cache, gives the node its
    // additive alpha and texturing, and hangs it under the parent.
    CVeskSgCorona(SgNode* pkParent, const char* pcTextureName, CVeskSgShadowRenderer* pkRenderer);
    // Every held record is released as at the end of a fade-out.
    ~CVeskSgCorona() override;

    void SetTranslate(const SgPoint3& kTranslate);
    void SetVisibilityTest(int iMode) { m_iVisibilityTest = iMode; }
    // Coefficients x, y, z are the quadratic, linear and constant terms; unknown sources and
    // targets change nothing.
    void SetInfluence(int iSource, int iTarget, const SgPoint3& kCoefficients);

    void UpdatePropertiesDownward(SgPropertyState* pkParentState) override;
    void OnVisible(SgCamera* pkCamera) override;
    // A sphere of radius 5 at the node's origin.
    void UpdateWorldBound() override;

    // The record's entry is emptied (the record releases itself through this).
    void ForgetRecord(const CVeskSgCoronaVisibility* pkRecord);
    CVeskSgCoronaVisibility* GetRecord(int iIndex) const { return m_apkRecords[iIndex]; }
    CVeskSgShadowRenderer* GetShadowRenderer() const { return m_pkShadowRenderer; }
    SgSourceTexture* GetTexture() const { return m_spTexture; }

    SgPoint3 m_kDirection;
    float m_afColor[3] = {1.0f, 1.0f, 1.0f};
    // Above 0: cameras farther away do not show the corona.
    float m_fMaxViewDistance = 0.0f;
    // Each (quadratic, linear, constant).
    SgPoint3 m_kSizeByAngle;
    SgPoint3 m_kRotationByAngle;
    SgPoint3 m_kOpacityByAngle;
    SgPoint3 m_kSizeByDistance{0.0f, 0.0f, 0.09f};
    SgPoint3 m_kRotationByDistance{0.0f, 0.005f, 0.0f};
    SgPoint3 m_kOpacityByDistance{0.0f, 0.0f, 0.8f};
    float m_fMinSize = 0.0f;
    float m_fMinOpacity = 0.0f;
    float m_fFadeInRate = 1000.0f;
    float m_fFadeOutRate = 1000.0f;
    bool m_bEnabled = true;
    int32_t m_iVisibilityTest = TEST_ALWAYS;
    float m_fProbeDepthBias = 0.1f;

private:
    CVeskSgCoronaVisibility* m_apkRecords[MAX_RECORDS] = {};
    CVeskSgShadowRenderer* m_pkShadowRenderer;
    SgPointer<SgSourceTexture> m_spTexture;
    SgPointer<SgPropertyState> m_spPropertyState;
};

// The corona options of the application INI, read on the first call of the run.
struct CVeskSgCoronaOptions {
    bool m_bRayCastAllowed;
    float m_fVisibilityPercentage;
};
CVeskSgCoronaOptions ReadCoronaOptions();
