#pragma once
// Material colours for lighting. Every material has an index of its own, taken from a counter at
// construction and never shared (not streamed, cloned or compared), and a revision that every
// setter raises, so that a renderer can tell when its copy of the material is out of date. Flags
// are not used.
#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/render/SgProperty.h"

class SgMaterialProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    SgMaterialProperty();
    // Tells every renderer that the material goes, before it is freed.
    ~SgMaterialProperty() override;

    static SgObject* CreateObject();
    // The colours, shininess and alpha; the clone has its own index and revision 1.
    SgObject* CreateClone() override;
    // Record: the property record, then ambient, diffuse, specular and emissive colours (3 x f32
    // each), shininess and alpha (f32).
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return MATERIAL; }

    int GetIndex() const { return m_iIndex; }
    unsigned int GetRevisionID() const { return m_uiRevID; }

    const SgColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const SgColor& kColor);
    const SgColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const SgColor& kColor);
    const SgColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const SgColor& kColor);
    const SgColor& GetEmittance() const { return m_kEmit; }
    void SetEmittance(const SgColor& kColor);
    float GetShineness() const { return m_fShine; }
    void SetShineness(float fShine);
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float fAlpha);

    // The index the next material will take.
    static int GetNextIndex();
    // Numbers materials from 1 again, for tests.
    static void ResetIndexCounter();

private:
    int m_iIndex;
    SgColor m_kAmb{0.5f, 0.5f, 0.5f};
    SgColor m_kDiff{0.5f, 0.5f, 0.5f};
    SgColor m_kSpec;
    SgColor m_kEmit;
    float m_fShine = 4.0f;
    float m_fAlpha = 1.0f;
    unsigned int m_uiRevID = 1;
};
