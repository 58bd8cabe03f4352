/*
 * Checks how SgDynamicEffectState files effects into lists. Lights go into one light list and
 * texture effects go into per-mode lists. Each list is a singly linked chain of ListItem nodes,
 * which the local Indices helper flattens into a vector of effect indices. The Make helper fixes
 * each effect's index in advance, so a test can choose the sort order independently of creation
 * order. The tests cover ordering, duplicates, null input, removal, the single fog and environment
 * slots, copying and order-independent equality.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/render/SgAmbientLight.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgPointLight.h"

namespace {

// A dynamic effect of the texture-effect type with a chosen mode.
class TestTextureEffect : public SgDynamicEffect {
    SG_DECLARE_RTTI
public:
    // The base is built as TEXTURE_EFFECT, so the state sorts this effect by the mode returned
    // from GetTextureMode rather than into the light list.
    explicit TestTextureEffect(int iMode) : SgDynamicEffect(TEXTURE_EFFECT), m_iMode(iMode) {}
    int GetTextureMode() const override { return m_iMode; }
    int m_iMode;
};
SG_IMPLEMENT_RTTI(TestTextureEffect, SgDynamicEffect);

class SgDynamicEffectStateTest : public ::testing::Test {
protected:
    // The effect index counter lives in the global scene state, so it is reset before and after
    // each test to keep tests independent.
    void SetUp() override { SgSceneState::ResetForTests(); }
    void TearDown() override { SgSceneState::ResetForTests(); }

    // An effect with the given index.
    template <class T, class... Args>
    static SgPointer<T> Make(int iIndex, Args... args) {
        // The effect constructor takes its index from this counter, so setting it just before
        // construction pins the index; for example, Make<SgPointLight>(7) yields GetIndex() == 7.
        SgSceneState::Get().m_iNextEffectIndex = iIndex;
        return SgPointer<T>(new T(args...));
    }
};

// A null head, which is what an empty list returns, gives an empty vector; otherwise indices come
// out in chain order.
std::vector<int> Indices(const SgDynamicEffectState::ListItem* pkList) {
    std::vector<int> kIndices;
    for (; pkList; pkList = pkList->m_pkNext) kIndices.push_back(pkList->m_pkEffect->GetIndex());
    return kIndices;
}

}  // namespace

// Effects are added as 7, 3, null, 5, yet the list reads 3, 5, 7, so insertion sorts by index and
// silently skips null.
TEST_F(SgDynamicEffectStateTest, ListsAreSortedByIndexWithoutDuplicates) {
    SgPointer<SgPointLight> spSeven = Make<SgPointLight>(7);
    SgPointer<SgAmbientLight> spThree = Make<SgAmbientLight>(3);
    SgPointer<SgPointLight> spFive = Make<SgPointLight>(5);
    SgPointer<SgDynamicEffectState> spState = new SgDynamicEffectState;
    spState->AddEffect(spSeven);
    spState->AddEffect(spThree);
    spState->AddEffect(nullptr);
    spState->AddEffect(spFive);
    EXPECT_EQ(Indices(spState->GetLightList()), (std::vector<int>{3, 5, 7}));
    // Adding an effect that is already listed leaves the list unchanged rather than adding a
    // second item.
    spState->AddEffect(spFive);
    EXPECT_EQ(Indices(spState->GetLightList()), (std::vector<int>{3, 5, 7}));
    // Lights alone are no texture effects.
    EXPECT_FALSE(spState->HasTextureEffects());

    // The second removal of the same effect and the removal of null are both no-ops, so only one
    // item goes.
    spState->RemoveEffect(spFive);
    spState->RemoveEffect(spFive);
    spState->RemoveEffect(nullptr);
    EXPECT_EQ(Indices(spState->GetLightList()), (std::vector<int>{3, 7}));
    spState->RemoveEffect(spThree);
    spState->RemoveEffect(spSeven);
    // Once the last item is removed, the list head goes back to null rather than an empty
    // sentinel.
    EXPECT_EQ(spState->GetLightList(), nullptr);
}

TEST_F(SgDynamicEffectStateTest, TextureEffectsGoByMode) {
    // Indices are chosen out of mode order (fog 1, shadow 2, light 4, environment 6 and 9) so that
    // each list's sort is checked separately from the others.
    SgPointer<TestTextureEffect> spLight = Make<TestTextureEffect>(4, SgDynamicEffectState::PROJECTED_LIGHT);
    SgPointer<TestTextureEffect> spShadow = Make<TestTextureEffect>(2, SgDynamicEffectState::PROJECTED_SHADOW);
    SgPointer<TestTextureEffect> spEnvLow = Make<TestTextureEffect>(6, SgDynamicEffectState::ENVIRONMENT_MAP);
    SgPointer<TestTextureEffect> spEnvHigh = Make<TestTextureEffect>(9, SgDynamicEffectState::ENVIRONMENT_MAP);
    SgPointer<TestTextureEffect> spFog = Make<TestTextureEffect>(1, SgDynamicEffectState::FOG_MAP);

    SgPointer<SgDynamicEffectState> spState = new SgDynamicEffectState;
    spState->AddEffect(spFog);
    // A fog effect alone is enough for HasTextureEffects, and it fills the single fog-map slot.
    EXPECT_TRUE(spState->HasTextureEffects());
    EXPECT_EQ(spState->GetFogMap(), spFog.Get());
    spState->AddEffect(spLight);
    spState->AddEffect(spShadow);
    spState->AddEffect(spEnvHigh);
    spState->AddEffect(spEnvLow);
    EXPECT_EQ(Indices(spState->GetProjectedLightList()), std::vector<int>{4});
    EXPECT_EQ(Indices(spState->GetProjectedShadowList()), std::vector<int>{2});
    EXPECT_EQ(Indices(spState->GetEnvironmentMapList()), (std::vector<int>{6, 9}));
    // Both environment effects are listed, sorted 6 then 9. The single environment-map slot holds
    // spEnvLow because it was added after spEnvHigh.
    EXPECT_EQ(spState->GetEnvironmentMap(), spEnvLow.Get());
    // No effect here is a light, so texture effects never reach the light list.
    EXPECT_EQ(spState->GetLightList(), nullptr);

    // The environment map added last goes; the other stays listed, but is not the map.
    spState->RemoveEffect(spEnvLow);
    EXPECT_EQ(Indices(spState->GetEnvironmentMapList()), std::vector<int>{9});
    // The slot is cleared instead of falling back to the remaining listed environment effect.
    EXPECT_EQ(spState->GetEnvironmentMap(), nullptr);

    spState->RemoveEffect(spFog);
    spState->RemoveEffect(spLight);
    spState->RemoveEffect(spShadow);
    EXPECT_EQ(spState->GetFogMap(), nullptr);
    // spEnvHigh is still in the environment list, so the state still has texture effects even with
    // the fog, light and shadow removed.
    EXPECT_TRUE(spState->HasTextureEffects());
    spState->RemoveEffect(spEnvHigh);
    EXPECT_FALSE(spState->HasTextureEffects());
}

// Light B is added before A, so the copy's 1, 2 order shows the sort is preserved through copying.
TEST_F(SgDynamicEffectStateTest, CopiesAndEquality) {
    SgPointer<SgPointLight> spA = Make<SgPointLight>(1);
    SgPointer<SgPointLight> spB = Make<SgPointLight>(2);
    SgPointer<TestTextureEffect> spEnv = Make<TestTextureEffect>(3, SgDynamicEffectState::ENVIRONMENT_MAP);
    SgPointer<TestTextureEffect> spFog = Make<TestTextureEffect>(4, SgDynamicEffectState::FOG_MAP);

    SgPointer<SgDynamicEffectState> spState = new SgDynamicEffectState;
    spState->AddEffect(spB);
    spState->AddEffect(spA);
    spState->AddEffect(spEnv);
    spState->AddEffect(spFog);
    SgPointer<SgDynamicEffectState> spCopy = new SgDynamicEffectState(*spState);
    EXPECT_EQ(Indices(spCopy->GetLightList()), (std::vector<int>{1, 2}));
    EXPECT_EQ(spCopy->GetEnvironmentMap(), spEnv.Get());
    EXPECT_EQ(spCopy->GetFogMap(), spFog.Get());
    EXPECT_TRUE(spCopy->HasTextureEffects());
    // The copy starts with its own reference count of 1, held by spCopy alone, rather than sharing
    // the source's count.
    EXPECT_EQ(spCopy->GetRefCount(), 1u);
    EXPECT_TRUE(spCopy->IsEqual(spState));
    // Comparing against null yields false instead of failing.
    EXPECT_FALSE(spCopy->IsEqual(nullptr));

    // The copy's lists are its own.
    spCopy->RemoveEffect(spA);
    EXPECT_EQ(Indices(spState->GetLightList()), (std::vector<int>{1, 2}));
    EXPECT_FALSE(spCopy->IsEqual(spState));

    // Equal sets added in any order give equal states.
    SgPointer<SgDynamicEffectState> spOther = new SgDynamicEffectState;
    spOther->AddEffect(spFog);
    spOther->AddEffect(spEnv);
    spOther->AddEffect(spA);
    spOther->AddEffect(spB);
    // spOther adds the same four effects in reverse order and still compares equal, because the
    // lists are sorted and the slots hold the same effects.
    EXPECT_TRUE(spOther->IsEqual(spState));
    spOther->RemoveEffect(spFog);
    EXPECT_FALSE(spOther->IsEqual(spState));
}
