#pragma once
// Fog: on or off (flag bit 1; bit 0 is not used), the fog function (bits 3-4), a depth and a
// colour.
#include "Libraries/SgSDK/core/SgColor.h"
#include "Libraries/SgSDK/render/SgProperty.h"

class SgFogProperty : public SgProperty {
    SG_DECLARE_RTTI
public:
    enum FogFunction : unsigned short {
        FOG_Z_LINEAR = 0,
        FOG_RANGE_SQ = 1,
        FOG_VERTEX_ALPHA = 2,
        FOG_MAX_MODES = 3,
    };

    static constexpr unsigned short FOG_BIT = 1;
    static constexpr unsigned short FOG_FUNC_MASK = 0x0003;
    static constexpr unsigned short FOG_FUNC_POS = 3;
    // The bits that take part in comparisons: fog on and the function.
    static constexpr unsigned short COMPARED_FLAGS = 0x001A;

    SgFogProperty();

    static SgObject* CreateObject();
    SgObject* CreateClone() override;
    // Record: the property record, then the depth and the colour (red, green, blue), all f32.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;
    int Type() const override { return FOG; }

    bool GetFog() const { return GetBit(FOG_BIT); }
    void SetFog(bool bOn) { SetBit(bOn, FOG_BIT); }
    FogFunction GetFogFunction() const { return static_cast<FogFunction>(GetField(FOG_FUNC_MASK, FOG_FUNC_POS)); }
    void SetFogFunction(FogFunction eFunction) { SetField(eFunction, FOG_FUNC_MASK, FOG_FUNC_POS); }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float fDepth) { m_fDepth = fDepth; }
    const SgColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const SgColor& kColor) { m_kColor = kColor; }

private:
    float m_fDepth = 1.0f;
    SgColor m_kColor;
};
