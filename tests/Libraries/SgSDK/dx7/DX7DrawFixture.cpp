/*
 * Sets up each draw test with a renderer that holds fresh property and effect states inside an
 * open frame. It also parses the recorder's log for the values sent to a render state.
 */
#include "tests/Libraries/SgSDK/dx7/DX7DrawFixture.h"

#include "tests/Libraries/SgSDK/geometry/TriKindsFixtures.h"

void DX7DrawTest::SetUp() {
    DX7Test::SetUp();
    m_spRenderer = Create();
    ASSERT_NE(m_spRenderer, nullptr);
    m_spProperties = new SgPropertyState;
    m_spEffects = new SgDynamicEffectState;
    m_spRenderer->SetCurrentPropertyState(m_spProperties);
    m_spRenderer->SetCurrentEffectState(m_spEffects);
    // Clearing the log after BeginFrame leaves only the test's own device calls in it.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_kRecorder.ClearLog();
}

void DX7DrawTest::TearDown() {
    if (m_spRenderer) {
        m_spRenderer->EndFrame();
        // The states are detached before the fixture drops its references; the base TearDown then
        // releases the renderer.
        m_spRenderer->SetCurrentPropertyState(nullptr);
        m_spRenderer->SetCurrentEffectState(nullptr);
    }
    m_spProperties = nullptr;
    m_spEffects = nullptr;
    DX7Test::TearDown();
}

std::string DX7DrawTest::State(D3DRENDERSTATETYPE eState, uint32_t uiValue) {
    return "SetRenderState(" + std::to_string(eState) + ", " + std::to_string(uiValue) + ")";
}

std::vector<uint32_t> DX7DrawTest::States(D3DRENDERSTATETYPE eState) const {
    std::vector<uint32_t> kValues;
    // The prefix ends with ", ", so state 1 does not match lines for state 10; stoul then reads
    // the digits up to the closing parenthesis.
    const std::string kPrefix = "SetRenderState(" + std::to_string(eState) + ", ";
    for (const std::string& kLine : m_kRecorder.Find(kPrefix))
        kValues.push_back(static_cast<uint32_t>(std::stoul(kLine.substr(kLine.find(kPrefix) + kPrefix.size()))));
    return kValues;
}

SgTriShapeData* DX7DrawTest::Square(unsigned int uiTextureSets, float fOffset) {
    auto* pkData = new SgTriShapeData(
        4,
        OwnedArray<SgPoint3>({{fOffset, 0.0f, 0.0f}, {fOffset + 1.0f, 0.0f, 0.0f}, {fOffset + 1.0f, 1.0f, 0.0f},
                              {fOffset, 1.0f, 0.0f}}),
        OwnedArray<SgPoint3>({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}), nullptr,
        uiTextureSets ? OwnedArray(std::vector<SgPoint2>(4, SgPoint2(0.25f, 0.75f))) : nullptr, 2,
        OwnedIndices({0, 1, 2, 0, 2, 3}));
    // The constructor supplies the first set, all (0.25, 0.75). Each extra set i is filled with
    // (i, 0.5), so asking for 0 or 1 sets appends nothing.
    for (unsigned int i = 1; i < uiTextureSets; ++i) {
        std::vector<SgPoint2> kSet(4, SgPoint2(static_cast<float>(i), 0.5f));
        pkData->AppendTextureSet(kSet.data());
    }
    return pkData;
}
