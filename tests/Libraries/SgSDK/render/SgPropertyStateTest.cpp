/*
 * Tests SgPropertyState, which holds one reference-counted property per type slot, indexed by the
 * property's Type(). A new state fills every slot from shared default properties. SetProperty puts
 * a property into its type's slot, SetToDefaults puts the defaults back, copies share the same
 * properties, and destruction releases the slots. NotedAlpha and NotedZBuffer record tags in
 * g_kDestroyed as they are destroyed, which lets the tests check when and in what order the state
 * lets go of them. The last test covers how the defaults survive a reset of the render-state
 * globals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgDitherProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgFogProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgSpecularProperty.h"
#include "Libraries/SgSDK/render/SgStencilProperty.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/SgSDK/render/SgWireframeProperty.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"

namespace {

// SetUp clears this list before each test, so the expectations see only the destructions of that
// test.
std::vector<std::string> g_kDestroyed;

// Properties that note their destruction.
class NotedAlpha : public SgAlphaProperty {
public:
    explicit NotedAlpha(const char* pcTag) : m_kTag(pcTag) {}
    ~NotedAlpha() override { g_kDestroyed.push_back(m_kTag); }
    std::string m_kTag;
};

class NotedZBuffer : public SgZBufferProperty {
public:
    explicit NotedZBuffer(const char* pcTag) : m_kTag(pcTag) {}
    ~NotedZBuffer() override { g_kDestroyed.push_back(m_kTag); }
    std::string m_kTag;
};

class SgPropertyStateTest : public ::testing::Test {
protected:
    void SetUp() override { g_kDestroyed.clear(); }
};

// Shared defaults may be held by other live states, so the tests compare against counts read
// beforehand, never against fixed numbers.
unsigned int DefaultRefCount(int iType) { return SgPropertyState::GetDefaultProperty(iType)->GetRefCount(); }

}  // namespace

TEST_F(SgPropertyStateTest, NewStateHoldsTheThirteenDefaults) {
    unsigned int auiBefore[SgPropertyState::MAX_TYPES];
    // These counts are taken first, so each slot can be checked for exactly one extra reference
    // from the new state.
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) auiBefore[i] = DefaultRefCount(i);

    SgPointer<SgPropertyState> spState = new SgPropertyState;
    EXPECT_EQ(spState->GetRefCount(), 1u);
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        SCOPED_TRACE(i);
        SgProperty* pkSlot = spState->GetProperty(i);
        ASSERT_NE(pkSlot, nullptr);
        EXPECT_EQ(pkSlot, SgPropertyState::GetDefaultProperty(i));
        EXPECT_EQ(pkSlot->Type(), i);
        EXPECT_EQ((*spState)[i], pkSlot);
        EXPECT_EQ(pkSlot->GetRefCount(), auiBefore[i] + 1);
    }
    EXPECT_EQ(spState->GetProperty(-1), nullptr);
    // Indices outside 0 to 12 return null instead of a slot.
    EXPECT_EQ(spState->GetProperty(13), nullptr);
    EXPECT_EQ(SgPropertyState::GetDefaultProperty(13), nullptr);

    // The class names in this list follow the type numbers: the slot index equals Type(), with
    // texturing at 8 and fade at 12.
    const char* apcClasses[] = {"SgAlphaProperty",       "SgDitherProperty",           "SgFogProperty",
                                "SgMaterialProperty",    "SgRendererSpecificProperty", "SgShadeProperty",
                                "SgSpecularProperty",    "SgStencilProperty",          "SgTexturingProperty",
                                "SgVertexColorProperty", "SgWireframeProperty",        "SgZBufferProperty",
                                "SgFadeProperty"};
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) {
        EXPECT_STREQ(spState->GetProperty(i)->GetRuntimeType()->GetName(), apcClasses[i]);
    }

    // The defaults carry their kinds' default values.
    EXPECT_EQ(spState->GetAlpha()->GetFlags(), 0x00EC);
    EXPECT_EQ(spState->GetAlpha()->GetSorterPriority(), 1);
    EXPECT_FALSE(spState->GetDither()->GetDithering());
    EXPECT_FALSE(spState->GetFog()->GetFog());
    EXPECT_EQ(spState->GetFog()->GetDepth(), 1.0f);
    EXPECT_EQ(spState->GetMaterial()->GetDiffuseColor(), SgColor(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(spState->GetMaterial()->GetShineness(), 4.0f);
    EXPECT_EQ(spState->GetRendererSpecific()->GetRendererData(), nullptr);
    EXPECT_TRUE(spState->GetShade()->GetSmooth());
    EXPECT_FALSE(spState->GetSpecular()->GetSpecular());
    EXPECT_EQ(spState->GetStencil()->GetStencilPassAction(), SgStencilProperty::ACTION_INCREMENT);
    EXPECT_EQ(spState->GetTexturing()->Type(), SgProperty::TEXTURING);
    EXPECT_EQ(spState->GetVertexColor()->GetLightingMode(), SgVertexColorProperty::LIGHTING_E_A_D);
    EXPECT_FALSE(spState->GetWireframe()->GetWireframe());
    EXPECT_EQ(spState->GetZBuffer()->GetTestFunction(), SgZBufferProperty::TEST_LESSEQUAL);
    EXPECT_EQ(spState->GetFade()->GetFlags(), 0x07FC);
    EXPECT_EQ(spState->GetFade()->GetFadeValue(), 255);

    spState = nullptr;
    // Dropping the state returns every default to its earlier count, so the state held exactly one
    // reference to each.
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) EXPECT_EQ(DefaultRefCount(i), auiBefore[i]);
}

TEST_F(SgPropertyStateTest, StoredPropertiesTakeTheSlotOfTheirType) {
    SgPointer<SgPropertyState> spState = new SgPropertyState;
    SgPointer<SgAlphaProperty> spFirst = new SgAlphaProperty;
    SgPointer<SgAlphaProperty> spSecond = new SgAlphaProperty;
    SgPointer<SgFogProperty> spFog = new SgFogProperty;
    spState->SetProperty(spFirst);
    spState->SetProperty(spFog);
    spState->SetProperty(spSecond);
    EXPECT_EQ(spState->GetAlpha(), spSecond.Get());
    EXPECT_EQ(spState->GetFog(), spFog.Get());
    // The second alpha replaced the first in slot 0, so the first keeps only the test's own
    // reference.
    EXPECT_EQ(spFirst->GetRefCount(), 1u);
    EXPECT_EQ(spSecond->GetRefCount(), 2u);
    EXPECT_EQ(spState->GetDither(), SgPropertyState::GetDefaultProperty(SgProperty::DITHER));

    // Null changes nothing.
    spState->SetProperty(nullptr);
    EXPECT_EQ(spState->GetAlpha(), spSecond.Get());
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) EXPECT_NE(spState->GetProperty(i), nullptr);

    // Back to the defaults; the stored properties are let go.
    spState->SetToDefaults();
    EXPECT_EQ(spState->GetAlpha(), SgPropertyState::GetDefaultProperty(SgProperty::ALPHA));
    EXPECT_EQ(spState->GetFog(), SgPropertyState::GetDefaultProperty(SgProperty::FOG));
    // Only the test's pointers still hold these properties once the state has gone back to its
    // defaults.
    EXPECT_EQ(spSecond->GetRefCount(), 1u);
    EXPECT_EQ(spFog->GetRefCount(), 1u);
}

TEST_F(SgPropertyStateTest, StoringTheHeldPropertyAgainKeepsItAlive) {
    SgPointer<SgPropertyState> spState = new SgPropertyState;
    // The raw pointer starts with no owner, so the state's slot becomes its only holder, with a
    // count of 1.
    NotedAlpha* pkAlpha = new NotedAlpha("alpha");
    spState->SetProperty(pkAlpha);
    ASSERT_EQ(pkAlpha->GetRefCount(), 1u);
    spState->SetProperty(pkAlpha);
    EXPECT_TRUE(g_kDestroyed.empty());
    // Storing the held property again keeps it alive at a count of 1, so the state does not drop
    // its only reference before taking the new one.
    EXPECT_EQ(pkAlpha->GetRefCount(), 1u);
    EXPECT_EQ(spState->GetAlpha(), pkAlpha);

    // Replacing the last holder's property deletes it.
    spState->SetProperty(new SgAlphaProperty);
    EXPECT_EQ(g_kDestroyed, std::vector<std::string>{"alpha"});
}

TEST_F(SgPropertyStateTest, CopiesShareThePropertiesAndKeepThemAlive) {
    SgPointer<SgPropertyState> spParent = new SgPropertyState;
    spParent->SetProperty(new NotedAlpha("alpha"));
    spParent->SetProperty(new NotedZBuffer("zbuffer"));

    // The copy is a new object with its own count of 1. Its slots hold the same properties, each
    // with one more reference.
    SgPointer<SgPropertyState> spCopy = new SgPropertyState(*spParent);
    EXPECT_EQ(spCopy->GetRefCount(), 1u);
    for (int i = 0; i < SgPropertyState::MAX_TYPES; ++i) EXPECT_EQ(spCopy->GetProperty(i), spParent->GetProperty(i));
    EXPECT_EQ(spParent->GetAlpha()->GetRefCount(), 2u);

    // The copy changes without touching the original.
    SgPointer<SgFogProperty> spFog = new SgFogProperty;
    spCopy->SetProperty(spFog);
    EXPECT_EQ(spParent->GetFog(), SgPropertyState::GetDefaultProperty(SgProperty::FOG));

    // Dropping the original destroys nothing, because the copy still holds both noted properties.
    spParent = nullptr;
    EXPECT_TRUE(g_kDestroyed.empty());
    // The last state releases its slots from the last type down to the first.
    spCopy = nullptr;
    // The z-buffer slot (type 11) is released before the alpha slot (type 0).
    EXPECT_EQ(g_kDestroyed, (std::vector<std::string>{"zbuffer", "alpha"}));
    EXPECT_EQ(spFog->GetRefCount(), 1u);
}

TEST_F(SgPropertyStateTest, DefaultsAreMadeOnceAndOutliveAReset) {
    SgProperty* pkAlpha = SgPropertyState::GetDefaultProperty(SgProperty::ALPHA);
    // A second call to create the defaults keeps the defaults that already exist instead of
    // replacing them.
    SgPropertyState::CreateDefaultProperties();
    EXPECT_EQ(SgPropertyState::GetDefaultProperty(SgProperty::ALPHA), pkAlpha);

    // A state that holds the old defaults keeps them after the reset; new states get new ones.
    SgPointer<SgPropertyState> spOld = new SgPropertyState;
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    SgRenderStateGlobals::ResetForTests();
    // The live count does not move at the reset. The old defaults are kept alive by spOld, and no
    // new defaults are made until the next state needs them.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
    EXPECT_EQ(spOld->GetAlpha()->GetRefCount(), 1u);
    SgPointer<SgPropertyState> spNew = new SgPropertyState;
    EXPECT_NE(spNew->GetAlpha(), spOld->GetAlpha());
    EXPECT_EQ(spNew->GetAlpha(), SgPropertyState::GetDefaultProperty(SgProperty::ALPHA));
    // The new alpha default is held by the globals and by spNew, which gives a count of 2.
    EXPECT_EQ(spNew->GetAlpha()->GetRefCount(), 2u);
    // The reset numbers materials from 1 again; the new default material took index 1.
    EXPECT_EQ(spNew->GetMaterial()->GetIndex(), 1);
    // The old state and the old defaults go; the new state and defaults take their places.
    spOld = nullptr;
    // The old state and its thirteen old defaults were replaced one for one by the new state and
    // the new defaults, so the live count matches the earlier reading.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);
}
