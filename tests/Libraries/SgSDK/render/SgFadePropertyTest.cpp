/*
 * Tests SgFadeProperty: its default flags and switches, and how UpdateFade turns eye distance into
 * a 0 to 255 fade value. That value equals 255 up to the near distance and 0 from the far
 * distance, falling linearly in the squared distance in between. Both distances are the effective
 * radius times static near and far factors; that radius is the bound radius raised to a static
 * minimum, unless a special radius replaces it. The static settings are process-wide, so TearDown
 * resets them after each test. The tests also cover how GetFadedState builds a faded copy of a
 * property state, the record layout, round trips, cloning and equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgShadeProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

class SgFadePropertyTest : public ::testing::Test {
protected:
    // The near and far factors and the minimum radius are static, so a test that changes them must
    // not leak them into the next test.
    void TearDown() override { SgRenderStateGlobals::ResetForTests(); }

    // An object at the origin with the bound radius, and an eye on the x axis.
    void Place(float fRadius, float fDistance) {
        m_spObject->SetWorldBound(SgBound(SgPoint3(0.0f, 0.0f, 0.0f), fRadius));
        m_spEye->SetTranslate(SgPoint3(fDistance, 0.0f, 0.0f));
        // The eye's world position is what UpdateFade reads, so it is refreshed here after moving
        // it.
        m_spEye->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    // Moves the object and eye, then returns the new fade value, which UpdateFade also stores in
    // the property.
    unsigned char FadeAt(SgFadeProperty& kFade, float fRadius, float fDistance) {
        Place(fRadius, fDistance);
        return kFade.UpdateFade(m_spObject, m_spEye);
    }

    SgPointer<SgNode> m_spObject = new SgNode;
    SgPointer<SgNode> m_spEye = new SgNode;
};

}  // namespace

TEST_F(SgFadePropertyTest, DefaultsAndSwitches) {
    SgFadeProperty kFade;
    EXPECT_EQ(kFade.GetFlags(), 0x07FC);
    EXPECT_EQ(kFade.GetFadeValue(), 255);
    EXPECT_EQ(kFade.GetSpecialRadius(), -1.0f);
    EXPECT_EQ(kFade.Type(), SgProperty::FADE);
    EXPECT_EQ(SgFadeProperty::GetNearFactor(), 7.0f);
    EXPECT_EQ(SgFadeProperty::GetFarFactor(), 10.0f);
    EXPECT_EQ(SgFadeProperty::GetMinimumRadius(), 0.0f);

    kFade.SetFadeActive(true);
    // Turning fade on sets bit 0 as well as bit 1; turning it off clears only bit 1, leaving bit 0
    // set.
    EXPECT_EQ(kFade.GetFlags() & 3, 3);
    kFade.SetFadeActive(false);
    EXPECT_EQ(kFade.GetFlags() & 3, 1);  // fading goes on
    kFade.SetFadeActive(true);
    kFade.SetFading(false);
    // Clearing fading also clears the active bit, and setting fading again later does not bring it
    // back.
    EXPECT_EQ(kFade.GetFlags() & 3, 0);
    kFade.SetFading(true);
    EXPECT_EQ(kFade.GetFlags() & 3, 1);
    // None of these switches changes the stored fade value.
    EXPECT_EQ(kFade.GetFadeValue(), 255);
}

TEST_F(SgFadePropertyTest, FadeIsLinearInTheSquaredDistance) {
    SgFadeProperty kFade;
    kFade.SetFading(true);
    struct Case {
        float fRadius;
        float fDistance;
        int iExpected;
    };
    // With radius 1, near is 7 and far is 10, squared 49 and 100. The fade is (100 - d²) / 51 *
    // 255 truncated, so d² = 74.5 gives 25.5 / 51 * 255 = 127.5, which becomes 127. Radius 2
    // doubles both distances to 14 and 20.
    const Case akCases[] = {
        {1.0f, 0.0f, 255},   {1.0f, 6.9f, 255},           {1.0f, 7.0f, 255},           {1.0f, 10.0f, 0},
        {1.0f, 50.0f, 0},    {1.0f, std::sqrt(74.5f), 127}, {2.0f, 14.0f, 255},          {2.0f, 20.0f, 0},
        {1.0f, 8.5f, static_cast<int>((100.0f - 72.25f) / 51.0f * 255.0f)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::to_string(kCase.fRadius) + " at " + std::to_string(kCase.fDistance));
        EXPECT_EQ(FadeAt(kFade, kCase.fRadius, kCase.fDistance), kCase.iExpected);
        EXPECT_EQ(kFade.GetFadeValue(), kCase.iExpected);
        // Bit 2 comes from the default 0x07FC and bit 0 from SetFading, and UpdateFade leaves both
        // alone.
        EXPECT_EQ(kFade.GetFlags() & 7, 5);  // the other bits are kept
    }
}

TEST_F(SgFadePropertyTest, MinimumRadiusAndSpecialRadius) {
    SgFadeProperty kFade;
    SgFadeProperty::SetMinimumRadius(100.0f);
    // A radius of 1 is raised to the minimum of 100, so near is 700 and far is 1000.
    EXPECT_EQ(FadeAt(kFade, 1.0f, 700.0f), 255);
    EXPECT_EQ(FadeAt(kFade, 1.0f, 1000.0f), 0);
    // A bound above the minimum counts as it is.
    EXPECT_EQ(FadeAt(kFade, 200.0f, 1400.0f), 255);

    // A special radius is used as given, whatever the bound and the minimum.
    kFade.SetSpecialRadius(2.0f);
    EXPECT_EQ(FadeAt(kFade, 500.0f, 14.0f), 255);
    EXPECT_EQ(FadeAt(kFade, 500.0f, 20.0f), 0);
    // Radius 2 gives near 14 and far 20, squared 196 and 400, so d = 17 gives (400 - 289) / 204 *
    // 255, truncated.
    EXPECT_EQ(FadeAt(kFade, 0.1f, 17.0f), static_cast<int>((400.0f - 289.0f) / (400.0f - 196.0f) * 255.0f));

    SgFadeProperty::SetMinimumRadius(0.0f);
    SgFadeProperty::SetDistanceFactors(1.0f, 2.0f);
    // The special radius of 2 is still set, so the bound of 9 is ignored; factors 1 and 2 put near
    // at 2 and far at 4.
    EXPECT_EQ(FadeAt(kFade, 9.0f, 2.0f), 255);
    EXPECT_EQ(FadeAt(kFade, 9.0f, 4.0f), 0);
}

TEST_F(SgFadePropertyTest, DegenerateDistancesNeverDivideByZero) {
    SgFadeProperty kFade;
    // A zero radius: everything away from the centre is faded out, the centre itself too.
    EXPECT_EQ(FadeAt(kFade, 0.0f, 1.0f), 0);
    EXPECT_EQ(FadeAt(kFade, 0.0f, 0.0f), 0);
    // Near beyond far: fully visible up to far, then gone.
    SgFadeProperty::SetDistanceFactors(10.0f, 7.0f);
    EXPECT_EQ(FadeAt(kFade, 1.0f, 6.0f), 255);
    EXPECT_EQ(FadeAt(kFade, 1.0f, 7.0f), 0);
}

TEST_F(SgFadePropertyTest, FadedStateUsedOnlyBetweenTheEndsWithBlendingOn) {
    SgFadeProperty kFade;
    kFade.SetFading(true);
    // Fading alone, with the active bit clear, never uses the faded state, whatever the value.
    for (const int iValue : {0, 1, 128, 254, 255}) {
        kFade.SetFadeValue(static_cast<unsigned char>(iValue));
        EXPECT_FALSE(kFade.UsesFadedState()) << iValue;
    }
    kFade.SetFadeActive(true);
    for (const int iValue : {0, 255}) {
        kFade.SetFadeValue(static_cast<unsigned char>(iValue));
        EXPECT_FALSE(kFade.UsesFadedState()) << iValue;
    }
    // With fade active, only values strictly between the two ends call for the faded state.
    for (const int iValue : {1, 128, 254}) {
        kFade.SetFadeValue(static_cast<unsigned char>(iValue));
        EXPECT_TRUE(kFade.UsesFadedState()) << iValue;
    }
}

TEST_F(SgFadePropertyTest, FadedStateIsBuiltFromTheSource) {
    SgPointer<SgPropertyState> spSource = new SgPropertyState;
    SgPointer<SgShadeProperty> spShade = new SgShadeProperty;
    spSource->SetProperty(spShade);
    SgPointer<SgAlphaProperty> spAlpha = new SgAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    spAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_ONE);
    spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_ONE);
    spAlpha->SetAlphaTesting(true);
    spAlpha->SetTestMode(SgAlphaProperty::TEST_GREATER);
    spAlpha->SetTestRef(200);
    spSource->SetProperty(spAlpha);
    SgPointer<SgMaterialProperty> spMaterial = new SgMaterialProperty;
    spMaterial->SetDiffuseColor(SgColor(0.5f, 0.25f, 1.0f));
    spMaterial->SetShineness(3.0f);
    spMaterial->SetAlpha(0.8f);
    spSource->SetProperty(spMaterial);
    SgPointer<SgVertexColorProperty> spVertexColor = new SgVertexColorProperty;
    spVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_AMB_DIFF);
    spVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
    spSource->SetProperty(spVertexColor);
    SgPointer<SgFadeProperty> spFade = new SgFadeProperty;
    spFade->SetFadeActive(true);
    spFade->SetFadeValue(128);
    spSource->SetProperty(spFade);

    // The faded state is a separate object that shares the shade and fade properties. Alpha,
    // material and vertex colour are replaced by copies adjusted by the fade.
    SgPropertyState* pkFaded = spFade->GetFadedState(spSource);
    ASSERT_NE(pkFaded, nullptr);
    EXPECT_NE(pkFaded, spSource.Get());
    EXPECT_EQ(pkFaded->GetShade(), spShade.Get());
    EXPECT_EQ(pkFaded->GetFade(), spFade.Get());

    // The fade value 128 becomes this factor, which scales the alpha test reference and the
    // material alpha below.
    const float fFactor = 128.0f * 0.003921569f;
    SgAlphaProperty* pkAlpha = pkFaded->GetAlpha();
    ASSERT_NE(pkAlpha, spAlpha.Get());
    EXPECT_TRUE(pkAlpha->GetAlphaBlending());
    // The source blend mode is forced to source alpha, while the destination mode of ALPHA_ONE is
    // kept from the source.
    EXPECT_EQ(pkAlpha->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_ONE);
    EXPECT_TRUE(pkAlpha->GetAlphaTesting());
    EXPECT_EQ(pkAlpha->GetTestMode(), SgAlphaProperty::TEST_GREATER);
    EXPECT_EQ(pkAlpha->GetTestRef(), static_cast<unsigned char>(200 * fFactor));
    EXPECT_EQ(pkAlpha->GetSorterPriority(), 1);

    SgMaterialProperty* pkMaterial = pkFaded->GetMaterial();
    ASSERT_NE(pkMaterial, spMaterial.Get());
    EXPECT_EQ(pkMaterial->GetDiffuseColor(), spMaterial->GetDiffuseColor());
    EXPECT_EQ(pkMaterial->GetShineness(), 3.0f);
    EXPECT_EQ(pkMaterial->GetAlpha(), 0.8f * fFactor);

    SgVertexColorProperty* pkVertexColor = pkFaded->GetVertexColor();
    ASSERT_NE(pkVertexColor, spVertexColor.Get());
    EXPECT_EQ(pkVertexColor->GetSourceMode(), SgVertexColorProperty::SOURCE_AMB_DIFF);
    // A lighting mode of LIGHTING_E in the source becomes LIGHTING_E_A_D in the faded copy.
    EXPECT_EQ(pkVertexColor->GetLightingMode(), SgVertexColorProperty::LIGHTING_E_A_D);

    // Any other source alpha fades over what is behind; the same state object serves every call.
    spAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    spAlpha->SetAlphaTesting(false);
    const unsigned int uiRevision = pkMaterial->GetRevisionID();
    // The second call returns the same state object and refreshes its copies in place from the
    // changed source. The material copy's revision rises by six over the call.
    EXPECT_EQ(spFade->GetFadedState(spSource), pkFaded);
    EXPECT_EQ(pkAlpha->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(pkAlpha->GetAlphaTesting());
    EXPECT_EQ(pkMaterial->GetRevisionID(), uiRevision + 6);

    // The source state is left as it was.
    EXPECT_EQ(spSource->GetAlpha(), spAlpha.Get());
    EXPECT_EQ(spSource->GetMaterial(), spMaterial.Get());
}

TEST_F(SgFadePropertyTest, RecordAndRoundTrips) {
    SgFadeProperty kFade;
    kFade.SetFlags(0x0403);
    kFade.SetSpecialRadius(2.5f);
    const std::string kRecord = SgRecordBytes(kFade);
    ASSERT_GE(kRecord.size(), 6u);
    // The record ends in six bytes: the flags as a 16-bit value, then the special radius as a
    // 32-bit float.
    EXPECT_EQ(kRecord.substr(kRecord.size() - 6), SgBytesU16(0x0403) + SgBytesF32(2.5f));
    EXPECT_NE(SgStream::FindLoader("SgFadeProperty"), nullptr);

    // Both the oldest and the newest stream versions must write and load every field here, along
    // with the name and the extra data.
    for (const unsigned int uiVersion : {SgStream::OLDEST_VERSION, SgStream::NEWEST_VERSION}) {
        SCOPED_TRACE(uiVersion);
        SgPointer<SgFadeProperty> spFade = static_cast<SgFadeProperty*>(kFade.CreateClone());
        spFade->SetName("fader");
        spFade->AddExtraData(new SgStringExtraData("far"));
        SgPointer<SgFadeProperty> spDefault = new SgFadeProperty;
        SgSceneFileWriter kWriter(uiVersion);
        kWriter.AddTopLevelObject(spFade);
        kWriter.AddTopLevelObject(spDefault);
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, kWriter.Write())) << SgStream::LastErrorText();
        ASSERT_EQ(kStream.GetTopLevelObjectCount(), 2u);
        auto* pkLoaded = SgDynamicCast<SgFadeProperty>(kStream.GetTopLevelObjectAt(0));
        auto* pkLoadedDefault = SgDynamicCast<SgFadeProperty>(kStream.GetTopLevelObjectAt(1));
        ASSERT_TRUE(pkLoaded && pkLoadedDefault);
        EXPECT_EQ(pkLoaded->GetFlags(), 0x0403);
        EXPECT_EQ(pkLoaded->GetSpecialRadius(), 2.5f);
        EXPECT_STREQ(pkLoaded->GetName(), "fader");
        EXPECT_TRUE(pkLoaded->IsEqual(spFade));
        // A default property loads back with the default flags and a special radius of -1, not
        // with values from the object before it.
        EXPECT_EQ(pkLoadedDefault->GetFlags(), SgFadeProperty::DEFAULT_FLAGS);
        EXPECT_EQ(pkLoadedDefault->GetSpecialRadius(), -1.0f);
    }
}

TEST_F(SgFadePropertyTest, CloneAndEquality) {
    SgFadeProperty kFade;
    kFade.SetFadeActive(true);
    kFade.SetFadeValue(17);
    kFade.SetSpecialRadius(3.0f);
    SgPointer<SgFadeProperty> spClone = static_cast<SgFadeProperty*>(kFade.CreateClone());
    EXPECT_EQ(spClone->GetFlags(), kFade.GetFlags());
    EXPECT_EQ(spClone->GetSpecialRadius(), 3.0f);

    // Flags do not take part; the radius does.
    spClone->SetFlags(SgFadeProperty::DEFAULT_FLAGS);
    // The clone's flags now differ from the source's, yet the two still compare equal.
    EXPECT_TRUE(spClone->IsEqual(&kFade));
    spClone->SetSpecialRadius(-1.0f);
    EXPECT_FALSE(spClone->IsEqual(&kFade));
}
