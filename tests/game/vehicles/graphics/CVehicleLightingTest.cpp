/*
 * Tests CVehicleLighting against a fake track whose colour is chosen by the sampled point's x.
 * Settings come from a car ini's Lighting section. They sit on top of day defaults, or on a race
 * level at night, on night defaults plus a LightingNightTime section, and they are never written
 * back. CreateLight makes a CarLight that copies the shadow renderer's sun and lights only the
 * car. Update samples the track again only after the car moves more than ten units, scales the
 * colour into range, replaces dark colours, and fades the light's colour and dimmer over fadetime
 * less one frame step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/vehicles/graphics/CVehicleLighting.h"
#include "game/world/CRaceGameLevel.h"
#include "game/world/CVeskGameObjectSunType.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

// The track's colour: the colour set for the stretch of x the point lies in (every 100 units);
// counts the samples taken.
class ColouredTrack : public TestVizMgr {
public:
    explicit ColouredTrack(TestLog& kLog) : TestVizMgr("track", kLog) {}
    int SampleTrackColor(const SgPoint3& kPoint, SgColorA* pkColor, unsigned char*, SgPoint3* pkSampled,
                         const CVeskGameObjectVizInfo*) override {
        ++m_iSamples;
        // Negative x uses the first colour. With colours for 0-99, 100-199 and 200 onward, x = 150
        // picks the second, and any x past the end picks the last.
        const size_t i = kPoint.x < 0.0f ? 0 : static_cast<size_t>(kPoint.x / 100.0f);
        const SgColor& c = m_kColours[i < m_kColours.size() ? i : m_kColours.size() - 1];
        *pkColor = SgColorA(c.r, c.g, c.b, 1.0f);
        *pkSampled = kPoint;
        // The requested point is reported back unchanged as the sampled one.
        return 0;
    }
    // One white stretch by default, so every x samples white until a test sets more colours.
    std::vector<SgColor> m_kColours{SgColor(1, 1, 1)};
    // Counts every call, so tests can see when Update samples again.
    int m_iSamples = 0;
};

class VehicleLightingTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        // The track is given to the level as its viz manager before any lighting exists, so
        // Update's samples reach it.
        m_pkTrack = new ColouredTrack(m_kLog);
        CVeskGameFrameInfo kInfo = Info();
        m_spLevel->SetVizMgr(m_pkTrack, &kInfo);
        // Car and Other are siblings under the root, and the car light must affect only Car.
        m_spCar = MakeNode("Car");
        m_spOther = MakeNode("Other");
        m_spRoot->AttachChild(m_spCar);
        m_spRoot->AttachChild(m_spOther);
    }
    void TearDown() override {
        // The lighting is released first, before the base fixture tears the scene down.
        m_spLighting = nullptr;
        GameSceneFileTest::TearDown();
    }
    // Each call replaces m_spLighting and releases the previous lighting; the ini text becomes a
    // fake file named car.ini.
    CVehicleLighting* Make(const std::string& kIni = "") {
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("car.ini", kIni.c_str());
        m_spLighting = new CVehicleLighting(m_spCar, spIni.Get(), m_spLevel.Get());
        return m_spLighting.Get();
    }
    // Frame time is absolute, and fadetime is shortened by the default step of 0.02 s.
    void Step(const SgPoint3& kAt, float fTime, float fStep = 0.02f) {
        CVeskGameFrameInfo kInfo = Info();
        kInfo.m_fTime = fTime;
        kInfo.m_fFrameStep = fStep;
        m_spLighting->Update(nullptr, kAt, kInfo);
    }

    ColouredTrack* m_pkTrack = nullptr;
    SgPointer<SgNode> m_spCar;
    SgPointer<SgNode> m_spOther;
    CVeskRCPtr<CVehicleLighting> m_spLighting;
};

// Compares r, g and b within 1e-5 and ignores alpha.
void ExpectColour(const SgColor& kActual, float r, float g, float b) {
    EXPECT_NEAR(kActual.r, r, 1e-5f);
    EXPECT_NEAR(kActual.g, g, 1e-5f);
    EXPECT_NEAR(kActual.b, b, 1e-5f);
}

TEST_F(VehicleLightingTest, SettingsComeFromTheLightingSectionWithoutWritingAndOutOfRangeAmbientIsSun) {
    // AmbientEnabled=5 is outside the known modes, so the constructor falls back to the sun mode.
    CVehicleLighting* pkLighting = Make(
        "[Lighting]\r\ndimmerfixed=0.3\r\nmaxdimmer=0.7\r\nisquadratic=0\r\nfadetime=0.2\r\nAmbientEnabled=5\r\n"
        "FixedAmbient=0.1,0.2,0.3\r\nDarkestVertexColorRGB=0.1,0.1,0.2\r\n[LightingDayTime]\r\ndimmerfixed=0.9\r\n");
    // A plain level is no race level: the day section is not looked at.
    EXPECT_FLOAT_EQ(pkLighting->m_fDimmerFixed, 0.3f);
    EXPECT_FLOAT_EQ(pkLighting->m_fMaxDimmer, 0.7f);
    EXPECT_FALSE(pkLighting->m_bQuadratic);
    EXPECT_FLOAT_EQ(pkLighting->m_fFadeTime, 0.2f);
    EXPECT_EQ(pkLighting->m_iAmbientMode, CVehicleLighting::AMBIENT_SUN);
    ExpectColour(pkLighting->m_kFixedAmbient, 0.1f, 0.2f, 0.3f);
    ExpectColour(pkLighting->m_kDarkestColour, 0.1f, 0.1f, 0.2f);
    // 0.4 is the sum of the three components of DarkestVertexColorRGB 0.1, 0.1, 0.2.
    EXPECT_NEAR(pkLighting->m_fDarkestThreshold, 0.4f, 1e-6f);
    // Untouched keys keep the day values.
    EXPECT_FLOAT_EQ(pkLighting->m_fVertexColorMultiply, 1.0f);
    EXPECT_FLOAT_EQ(pkLighting->m_fAmbientRangeToMax, 0.4f);
    // Linear: 0.3 + L x 0.4 at L = 1.
    EXPECT_NEAR(pkLighting->DimmerOf(SgColor(1, 1, 1)), 0.7f, 1e-5f);
}

TEST_F(VehicleLightingTest, ARaceLevelAtNightStartsFromTheNightDefaultsAndReadsItsNightSection) {
    // A race level whose track ini sets NightTime=1, so vehicle lighting starts from the night
    // defaults.
    CVeskRCPtr<CRaceGameLevel> spRace = new CRaceGameLevel(nullptr);
    CVeskRCPtr<CVeskIniFile> spTrack = new CVeskIniFakeFile("track.ini", "[TimeOfDay]\r\nNightTime=1\r\n");
    spRace->GetTimeOfDaySettings()->Load(spTrack->FindSection("TimeOfDay"));
    ASSERT_TRUE(spRace->GetTimeOfDaySettings()->IsNightTimeForVehicleLighting());
    struct Case {
        const char* m_pcIni;
        float m_fDimmerFixed;
    };
    // Empty ini gives the night default 0.2. Lighting sets 0.4, LightingNightTime overrides
    // Lighting with 0.1, and LightingDayTime is ignored at night.
    for (const Case& kCase : {Case{"", 0.2f}, Case{"[Lighting]\r\ndimmerfixed=0.4\r\n", 0.4f},
                              Case{"[Lighting]\r\ndimmerfixed=0.4\r\n[LightingNightTime]\r\ndimmerfixed=0.1\r\n", 0.1f},
                              Case{"[LightingDayTime]\r\ndimmerfixed=0.4\r\n", 0.2f}}) {
        SCOPED_TRACE(kCase.m_pcIni);
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("car.ini", kCase.m_pcIni);
        CVeskRCPtr<CVehicleLighting> spLighting = new CVehicleLighting(m_spCar, spIni.Get(), spRace.Get());
        EXPECT_FLOAT_EQ(spLighting->m_fDimmerFixed, kCase.m_fDimmerFixed);
        // Keys that no case sets keep the night defaults, which differ from the day ones:
        // range-to-max is 0.3 here instead of 0.4.
        EXPECT_FLOAT_EQ(spLighting->m_fMaxDimmer, 0.8f);
        EXPECT_FLOAT_EQ(spLighting->m_fVertexColorMultiply, 1.5f);
        EXPECT_FLOAT_EQ(spLighting->m_fDimmerMultiply, 1.5f);
        EXPECT_FLOAT_EQ(spLighting->m_fAmbientRangeFromMin, 0.1f);
        EXPECT_FLOAT_EQ(spLighting->m_fAmbientRangeToMax, 0.3f);
        // Nothing is written back.
        EXPECT_EQ(spIni->FindSection("Lighting") == nullptr, std::string(kCase.m_pcIni).find("[Lighting]") == std::string::npos);
    }
}

TEST_F(VehicleLightingTest, TheCarLightTakesTheSunAndLightsTheCarAlone) {
    SgPointer<SgDirectionalLight> spSun = new SgDirectionalLight;
    SgMatrix3 kTurn;
    // A turn of 0.5 rad about z, whose entry (0, 1) the car light must copy.
    kTurn.MakeZRotation(0.5f);
    spSun->SetRotate(kTurn);
    spSun->SetDimmer(0.6f);
    spSun->SetDiffuseColor(SgColor(0.9f, 0.8f, 0.7f));
    spSun->SetAmbientColor(SgColor(0.2f, 0.2f, 0.3f));
    m_spLevel->GetShadowRenderer()->SetSun(spSun, 0);

    // Modes 0, 1 and 2 differ only in ambient colour: 0 takes the sun's, 2 takes the fixed one,
    // and 1 starts black before any track sample.
    for (int iMode : {0, 1, 2}) {
        SCOPED_TRACE(iMode);
        CVehicleLighting* pkLighting =
            Make("[Lighting]\r\nAmbientEnabled=" + std::to_string(iMode) + "\r\nFixedAmbient=0.5,0.4,0.3\r\n");
        ASSERT_TRUE(pkLighting->CreateLight());
        SgDirectionalLight* pkLight = pkLighting->GetLight();
        EXPECT_STREQ(pkLight->GetName(), "CarLight");
        EXPECT_EQ(pkLight->GetParent(), m_spRoot.Get());
        EXPECT_NEAR(pkLight->GetRotate().GetEntry(0, 1), kTurn.GetEntry(0, 1), 1e-6f);
        // The renderer sets its sun's dimmer itself; the car light copies what the sun has.
        EXPECT_FLOAT_EQ(pkLight->GetDimmer(), spSun->GetDimmer());
        ExpectColour(pkLight->GetDiffuseColor(), 0.9f, 0.8f, 0.7f);
        ExpectColour(pkLight->GetSpecularColor(), 0, 0, 0);
        const SgColor kAmbient = iMode == 0 ? SgColor(0.2f, 0.2f, 0.3f) : iMode == 2 ? SgColor(0.5f, 0.4f, 0.3f) : SgColor(0, 0, 0);
        ExpectColour(pkLight->GetAmbientColor(), kAmbient.r, kAmbient.g, kAmbient.b);
        ExpectColour(pkLighting->m_kAppliedColour, kAmbient.r, kAmbient.g, kAmbient.b);
        // Exactly one affected node: the car, not its sibling.
        ASSERT_EQ(pkLight->GetAffectedNodeList().GetSize(), 1u);
        EXPECT_TRUE(pkLight->GetAffectedNodeList().Contains(m_spCar.Get()));
        EXPECT_FALSE(pkLight->GetAffectedNodeList().Contains(m_spOther.Get()));
        m_spLighting = nullptr;
        // The light leaves the scene with the car's lighting.
        EXPECT_EQ(m_spRoot->GetChildCount(), 2u);
    }
}

TEST_F(VehicleLightingTest, AStandingCarIsSampledOnceAndAgainOnlyBeyondTenUnits) {
    Make();
    // The first update always samples.
    Step(SgPoint3(0, 0, 0), 0.0f);
    EXPECT_EQ(m_pkTrack->m_iSamples, 1);
    // Points up to 10 units from the last sample, including 10 itself, reuse the old colour.
    for (float x : {0.0f, 5.0f, 10.0f}) Step(SgPoint3(x, 0, 0), 0.1f);
    EXPECT_EQ(m_pkTrack->m_iSamples, 1);
    // 10.01 is more than ten units away, so it samples and becomes the new reference; 12 is then
    // only 1.99 away.
    Step(SgPoint3(10.01f, 0, 0), 0.2f);
    EXPECT_EQ(m_pkTrack->m_iSamples, 2);
    Step(SgPoint3(12.0f, 0, 0), 0.3f);
    EXPECT_EQ(m_pkTrack->m_iSamples, 2);
}

TEST_F(VehicleLightingTest, SampledColoursAreScaledIntoRangeAndDarkOnesReplaced) {
    struct Case {
        const char* m_pcIni;
        SgColor m_kSample;
        SgColor m_kExpected;
    };
    // With the default darkest colour, grey 0.2 is replaced by 0.25 while (0.3, 0.3, 0.2) is kept.
    // A multiply of 1.5 on (0.8, 0.4, 0.2) gives (1.2, 0.6, 0.3), which is divided by 1.2 to put
    // red at 1. With a lower darkest colour, the same grey is kept.
    const std::vector<Case> kCases = {
        {"", SgColor(0.2f, 0.2f, 0.2f), SgColor(0.25f, 0.25f, 0.25f)},
        {"", SgColor(0.3f, 0.3f, 0.2f), SgColor(0.3f, 0.3f, 0.2f)},
        {"[Lighting]\r\nVertexColorMultiply=1.5\r\n", SgColor(0.8f, 0.4f, 0.2f), SgColor(1.0f, 0.5f, 0.25f)},
        // Green passes 1 after red was scaled back: all three are divided again.
        {"[Lighting]\r\nVertexColorMultiply=2\r\n", SgColor(0.6f, 0.9f, 0.3f), SgColor(0.6f / 0.9f, 1.0f, 0.3f / 0.9f)},
        {"[Lighting]\r\nDarkestVertexColorRGB=0.1,0.1,0.1\r\n", SgColor(0.2f, 0.2f, 0.2f), SgColor(0.2f, 0.2f, 0.2f)},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcIni);
        // A single colour, so every x samples it.
        m_pkTrack->m_kColours = {kCase.m_kSample};
        CVehicleLighting* pkLighting = Make(kCase.m_pcIni);
        Step(SgPoint3(0, 0, 0), 0.0f);
        // The first colour is applied at once.
        ExpectColour(pkLighting->m_kAppliedColour, kCase.m_kExpected.r, kCase.m_kExpected.g, kCase.m_kExpected.b);
        // The dimmer comes from the applied colour, not from the raw sample.
        EXPECT_NEAR(pkLighting->GetLight()->GetDimmer(), pkLighting->DimmerOf(kCase.m_kExpected), 1e-6f);
        m_spLighting = nullptr;
    }
}

TEST_F(VehicleLightingTest, ColoursFadeAndAChangeDuringAFadeStartsFromTheColourAppliedLast) {
    // Stretches: white below 100, grey 0.5 for 100-199, and grey 0.4 from 200.
    m_pkTrack->m_kColours = {SgColor(1, 1, 1), SgColor(0.5f, 0.5f, 0.5f), SgColor(0.4f, 0.4f, 0.4f)};
    CVehicleLighting* pkLighting = Make("[Lighting]\r\nfadetime=0.42\r\n");
    Step(SgPoint3(0, 0, 0), 1.0f);
    ExpectColour(pkLighting->m_kAppliedColour, 1, 1, 1);
    const float fWhiteDimmer = pkLighting->GetLight()->GetDimmer();
    // 0.9 is the dimmer that the day defaults give white.
    EXPECT_NEAR(fWhiteDimmer, 0.9f, 1e-6f);

    // Into grey: a fade of 0.42 - 0.02 s; it starts in this frame at fraction 1.
    const unsigned int uiRevision = pkLighting->GetLight()->GetRevision();
    // The fade ends at 2.0 + 0.4 = 2.4. The light is rewritten, so its revision rises, even though
    // white is still the applied colour.
    Step(SgPoint3(150, 0, 0), 2.0f);
    EXPECT_NEAR(pkLighting->m_fFadeDuration, 0.4f, 1e-6f);
    EXPECT_NEAR(pkLighting->m_fFadeEndTime, 2.4f, 1e-5f);
    ExpectColour(pkLighting->m_kAppliedColour, 1, 1, 1);
    EXPECT_GT(pkLighting->GetLight()->GetRevision(), uiRevision);
    Step(SgPoint3(150, 0, 0), 2.2f);
    // At 2.2, halfway from 2.0 to 2.4, the colour is 1 + 0.5 x (0.5 - 1) = 0.75, and the dimmer is
    // likewise the midpoint of the two dimmers.
    ExpectColour(pkLighting->m_kAppliedColour, 0.75f, 0.75f, 0.75f);
    const float fGreyDimmer = pkLighting->DimmerOf(SgColor(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(pkLighting->GetLight()->GetDimmer(), 0.5f * (fWhiteDimmer + fGreyDimmer), 1e-5f);

    // A darker stretch halfway through: the new fade starts from 0.75, not from white or grey.
    Step(SgPoint3(250, 0, 0), 2.2f);
    // x = 250 is 100 units from 150, so it samples again and restarts the fade from the colour
    // applied last.
    ExpectColour(pkLighting->m_kFadeFromColour, 0.75f, 0.75f, 0.75f);
    ExpectColour(pkLighting->m_kCurrentColour, 0.4f, 0.4f, 0.4f);
    Step(SgPoint3(250, 0, 0), 2.7f);
    // By 2.7 the new fade has ended, and -1 marks that no fade is running.
    EXPECT_FLOAT_EQ(pkLighting->m_fFadeDuration, -1.0f);
    ExpectColour(pkLighting->m_kAppliedColour, 0.4f, 0.4f, 0.4f);
    EXPECT_NEAR(pkLighting->GetLight()->GetDimmer(), pkLighting->DimmerOf(SgColor(0.4f, 0.4f, 0.4f)), 1e-6f);
}

TEST_F(VehicleLightingTest, AFadeTimeWithinAHundredthOfTheFrameStepSwitchesAtOnce) {
    m_pkTrack->m_kColours = {SgColor(1, 1, 1), SgColor(0.5f, 0.5f, 0.5f)};
    // 0.029 - 0.02 = 0.009 is below 0.01, so no fade is started.
    CVehicleLighting* pkLighting = Make("[Lighting]\r\nfadetime=0.029\r\n");
    Step(SgPoint3(0, 0, 0), 1.0f);
    Step(SgPoint3(150, 0, 0), 1.02f);
    EXPECT_FLOAT_EQ(pkLighting->m_fFadeDuration, -1.0f);
    ExpectColour(pkLighting->m_kAppliedColour, 0.5f, 0.5f, 0.5f);
}

TEST_F(VehicleLightingTest, TheAmbientColourFollowsTheTrackScaledDownAboveTheRangeStart) {
    m_pkTrack->m_kColours = {SgColor(1, 1, 1), SgColor(0.575f, 0.575f, 0.575f), SgColor(0.1f, 0.1f, 0.1f)};
    // fadetime=0 applies each sample at once, and a black darkest colour stops the greys from
    // being replaced.
    CVehicleLighting* pkLighting = Make("[Lighting]\r\nAmbientEnabled=1\r\nfadetime=0\r\n"
                                        "DarkestVertexColorRGB=0,0,0\r\n");
    Step(SgPoint3(0, 0, 0), 1.0f);
    // L = 1: the full range, factor 0.4.
    ExpectColour(pkLighting->GetLight()->GetAmbientColor(), 0.4f, 0.4f, 0.4f);
    Step(SgPoint3(150, 0, 0), 2.0f);
    // Halfway up the range: factor 1 + 0.5 x (0.4 - 1) = 0.7.
    ExpectColour(pkLighting->GetLight()->GetAmbientColor(), 0.575f * 0.7f, 0.575f * 0.7f, 0.575f * 0.7f);
    Step(SgPoint3(250, 0, 0), 3.0f);
    // Below the range start the colour is kept.
    ExpectColour(pkLighting->GetLight()->GetAmbientColor(), 0.1f, 0.1f, 0.1f);
}

TEST_F(VehicleLightingTest, CreateSunAddsItsDefaultsAndMakesALightWithASunObject) {
    // Direction (0, 3, 4) has length 5, so the light's first rotation column becomes (0, 0.6,
    // 0.8).
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("track.ini", "[Sun]\r\ndirection=0,3,4\r\ndimmer=0.5\r\n");
    CVeskIniSection* pkSection = spIni->FindSection("Sun");
    SgDirectionalLight* pkSun = CVehicleLighting::CreateSun(Info(), pkSection);
    ASSERT_NE(pkSun, nullptr);
    EXPECT_STREQ(pkSun->GetName(), "CVehicleLighting::CreateSun");
    EXPECT_EQ(pkSun->GetParent(), m_spRoot.Get());
    EXPECT_FLOAT_EQ(pkSun->GetDimmer(), 0.5f);
    // White diffuse and black ambient are the defaults for keys the section lacks.
    ExpectColour(pkSun->GetDiffuseColor(), 1, 1, 1);
    ExpectColour(pkSun->GetAmbientColor(), 0, 0, 0);
    EXPECT_NEAR(pkSun->GetRotate().GetEntry(1, 0), 0.6f, 1e-6f);
    EXPECT_NEAR(pkSun->GetRotate().GetEntry(2, 0), 0.8f, 1e-6f);
    EXPECT_NEAR(pkSun->GetRotate().GetEntry(1, 1), 1.0f, 1e-6f);
    // CreateSun writes the missing ambient, diffuse and position keys into the section.
    for (const char* pcKey : {"ambient", "diffuse", "position"}) EXPECT_NE(pkSection->FindEntry(pcKey), nullptr) << pcKey;
    // Without a "Sun" type the light is made without its sun object.
    EXPECT_EQ(m_spLevel->GetShadowRenderer()->GetSunLight(0), nullptr);
    // Once the Sun object type is registered, CreateSun also makes the sun object, and the
    // renderer's sun light 0 becomes this light.
    ASSERT_TRUE(m_spLevel->RegisterObjectType(new CVeskGameObjectSunType));
    pkSun = CVehicleLighting::CreateSun(Info(), pkSection);
    EXPECT_EQ(m_spLevel->GetShadowRenderer()->GetSunLight(0), pkSun);

    // A direction of no length stays zero.
    CVeskRCPtr<CVeskIniFile> spFlat = new CVeskIniFakeFile("flat.ini", "[Sun]\r\n");
    SgDirectionalLight* pkFlat = CVehicleLighting::CreateSun(Info(), spFlat->FindSection("Sun"));
    ASSERT_NE(pkFlat, nullptr);
    EXPECT_FLOAT_EQ(pkFlat->GetRotate().GetEntry(0, 0), 0.0f);
    // The default direction is written into the section too.
    EXPECT_STREQ(spFlat->FindSection("Sun")->GetString("direction", "?").GetText(), "0,0,0");
}

}  // namespace
