#pragma once
// How vertex colours take part in lighting: which material colours they replace (the source) and
// which lighting terms apply. Flags are streamed but not interpreted.
#include "Libraries/SgSDK/render/SgProperty.h"

class SgVertexColorProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    enum SourceVertexMode : unsigned int {
        SOURCE_IGNORE = 0,
        SOURCE_EMISSIVE = 1,
        SOURCE_AMB_DIFF = 2,
        SOURCE_NUM_MODES = 3,
    };
    enum LightingMode : unsigned int {
        LIGHTING_E = 0,
        LIGHTING_E_A_D = 1,
        LIGHTING_NUM_MODES = 2,
    };

    SgVertexColorProperty() = default;

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, then the source and the lighting mode (u32 each), kept as read.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Source and lighting mode; the flags do not take part.
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return VERTEX_COLOR; }

    unsigned int GetSourceMode() const { return m_eSource; }
    void SetSourceMode(unsigned int eSource) { m_eSource = eSource; }
    unsigned int GetLightingMode() const { return m_eLighting; }
    void SetLightingMode(unsigned int eLighting) { m_eLighting = eLighting; }

private:
    unsigned int m_eSource = SOURCE_IGNORE;
    unsigned int m_eLighting = LIGHTING_E_A_D;
};
