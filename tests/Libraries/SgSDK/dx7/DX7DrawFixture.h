#pragma once
// A renderer on the recording device in the middle of a frame, with small builders for the
// geometry, states and lights that the draw tests hand it.
#include <cstring>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

class DX7DrawTest : public DX7Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The values sent for one render state, in order.
    std::vector<uint32_t> States(D3DRENDERSTATETYPE eState) const;
    // "SetRenderState(state, value)" as the log writes it.
    static std::string State(D3DRENDERSTATETYPE eState, uint32_t uiValue);
    static uint32_t Bits(float fValue) {
        uint32_t uiBits;
        std::memcpy(&uiBits, &fValue, sizeof(uiBits));
        return uiBits;
    }
    // A square of two triangles at z = 0 with normals, no colours and the given texture sets.
    static SgTriShapeData* Square(unsigned int uiTextureSets = 0, float fOffset = 0.0f);
    static SgTransform Scaled(float fScale) { return SgTransform(SgMatrix3::IDENTITY, SgPoint3::ZERO, fScale); }
    size_t Count(const std::string& kText) const { return m_kRecorder.Find(kText).size(); }

    SgPointer<SgPropertyState> m_spProperties;
    SgPointer<SgDynamicEffectState> m_spEffects;
    SgBound m_kBound;
};
