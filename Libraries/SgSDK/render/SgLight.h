#pragma once
// Base of the lights: a dimmer and the ambient, diffuse and specular colours. A light sits where
// its world translation is and shines along the first column of its world rotation, so its
// transform alone places and aims it.
#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"

class SgLight : public SgDynamicEffect {
    SG_DECLARE_RTTI
public:
    // Lets every renderer drop what it keeps for the light.
    ~SgLight() override;

    // Record: the effect record, then the dimmer and the three colours.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    float GetDimmer() const { return m_fDimmer; }
    void SetDimmer(float fDimmer) { m_fDimmer = fDimmer; }
    const SgColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const SgColor& kColor) { m_kAmb = kColor; }
    const SgColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const SgColor& kColor) { m_kDiff = kColor; }
    const SgColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const SgColor& kColor) { m_kSpec = kColor; }
    // Free for the renderer; neither stored, cloned nor compared.
    unsigned int GetRendererWord() const { return m_uiRendererWord; }
    void SetRendererWord(unsigned int uiWord) { m_uiRendererWord = uiWord; }

protected:
    explicit SgLight(EffectType eType) : SgDynamicEffect(eType) {}
    // The effect members, the dimmer and the colours.
    void CopyMembers(SgLight* pkClone);

private:
    float m_fDimmer = 1.0f;
    SgColor m_kAmb{1.0f, 1.0f, 1.0f};
    SgColor m_kDiff{1.0f, 1.0f, 1.0f};
    SgColor m_kSpec{1.0f, 1.0f, 1.0f};
    unsigned int m_uiRendererWord = 0;
};
