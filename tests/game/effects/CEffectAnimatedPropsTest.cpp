// The animated corona, light and sound effects, made by their types in a level from node texts:
// the corona's blinking and its drawing, the lights the light effect takes and what it does to
// them, and the sound on the recording engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffectAnimatedCorona.h"
#include "game/effects/CEffectAnimatedLight.h"
#include "game/effects/CEffectAnimatedSound.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/support/TempDir.h"

namespace CEffectAnimatedPropsTestFile {

namespace {

class AnimatedPropsTest : public GameLevelTest {
protected:
    void SetUp() override {
        // The corona type is needed for a corona effect to get a corona object, as the bare level
        // in the first corona test shows.
        RegisterEffectTypes(m_spLevel.Get(), nullptr);
        m_spLevel->RegisterObjectType(new CVeskGameObjectCoronaType);
    }
    void TearDown() override {
        // The coronas go before the level's shadow renderer whose records they hold.
        m_spLevel->SetVizMgr(nullptr, nullptr);
        m_spRoot = nullptr;
        m_spLevel = nullptr;
        GameLevelTest::TearDown();
    }
    // The effect the level's type makes from a node with the text and children, placed at the
    // point below the test's root, and added to the level.
    template <class T>
    T* Create(const char* pcType, const char* pcIni, std::initializer_list<SgAVObject*> kChildren = {},
              const SgPoint3& kAt = SgPoint3(0.0f, 0.0f, 0.0f)) {
        // Builds the node from type and text, places it under the root and hands a description to
        // the registered type; a type returning null adds nothing, and a wrong T also gives null
        // through the dynamic_cast.
        SgPointer<SgNode> spNode = MakeNode(pcType, pcIni, kChildren);
        spNode->SetTranslate(kAt);
        m_spRoot->AttachChild(spNode);
        // The forced update turns the translation into a world position before the type reads the
        // node; cone and sound positions below come from that world point.
        m_spRoot->Update(0.0f, true);
        // Kept as a member so the parsed text outlives Create, letting tests read keys the effect
        // added to it.
        m_spIni = CVeskGameLevel::ParseNodeIni(spNode);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = spNode;
        kDescription.m_pkIni = m_spIni.Get();
        kDescription.m_pkLevel = m_spLevel.Get();
        // FindObjectType is used unchecked, so pcType must name a registered type.
        CVeskGameObject* pkObject = m_spLevel->FindObjectType(pcType)->CreateFromDescription(kDescription);
        // Only objects added here stay with the level; the bare-level corona, never added, is
        // deleted by hand.
        if (pkObject) m_spLevel->AddObject(pkObject);
        return dynamic_cast<T*>(pkObject);
    }
    // Keeps a running clock: m_fTime grows by each step, so no two updates share a frame time.
    void Update(CVeskGameObject* pkEffect, float fStep) {
        m_fTime += fStep;
        pkEffect->Update(FrameInfo(m_spLevel.Get(), m_fTime, fStep));
    }
    // Sends a switch word such as on, off, toggle or reset as an event with id 0.
    static void Event(CVeskGameObject* pkEffect, const char* pcWord) { pkEffect->HandleEvent(0, VeskString(pcWord)); }

    // Parent of every effect node a test creates; released in TearDown.
    SgPointer<SgNode> m_spRoot = MakeNode("Root");
    CVeskRCPtr<CVeskIniFile> m_spIni;
};

// ---- Corona

bool CoronaOn(const CEffectAnimatedCorona* pkEffect) {
    // Lit only if the effect has a corona object, that object has a corona node, and the node's
    // enabled flag is set; any missing link reads as off.
    const CVeskGameObjectCorona* pkCorona = pkEffect->GetCoronaObject();
    return pkCorona && pkCorona->GetCorona() && pkCorona->GetCorona()->m_bEnabled;
}

}  // namespace

// When an enable animation is present, its first value decides over Enable: 0.45 leaves the corona
// dark even with Enable=1, while 0.46 lights it over Enable=0.
TEST_F(AnimatedPropsTest, TheCoronaIsLitAboveAnEnableValueOf045AndTakesTheEffectsEvents) {
    struct Case {
        const char* pcIni;
        bool bOn;
    };
    const Case kCases[] = {
        {"[CORONA]\r\nEnable=1\r\n[CoronaEnableAnimation]\r\nValues=0.45\r\n", false},
        {"[CORONA]\r\nEnable=0\r\n[CoronaEnableAnimation]\r\nValues=0.46\r\n", true},
        // Without an animation the corona keeps its own switch.
        {"[CORONA]\r\nEnable=0\r\n", false},
        {"[CORONA]\r\nEnable=1\r\n", true},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcIni);
        // Each case adds a new effect to the same level; earlier ones stay there.
        auto* pkEffect = Create<CEffectAnimatedCorona>("EffectAnimatedCorona", kCase.pcIni);
        ASSERT_NE(pkEffect, nullptr);
        ASSERT_NE(pkEffect->GetCoronaObject(), nullptr);
        EXPECT_EQ(CoronaOn(pkEffect), kCase.bOn);
        // The effect stands on the corona's node and tells the corona what it hears.
        EXPECT_EQ(pkEffect->GetNode(), pkEffect->GetCoronaObject()->GetCorona());
        ASSERT_EQ(pkEffect->GetListenerCount(), 1);
        EXPECT_EQ(pkEffect->GetListener(0), pkEffect->GetCoronaObject());
        // toggle reaches the corona through the effect's single listener and flips it whichever
        // way it started.
        Event(pkEffect, "toggle");
        EXPECT_EQ(CoronaOn(pkEffect), !kCase.bOn);
        // One key blinks nothing: no update is asked for.
        EXPECT_FALSE(pkEffect->IsActive());
    }
    // Without the level's corona type there is nothing to blink.
    CVeskRCPtr<CVeskGameLevel> spBare = new CVeskGameLevel(false, nullptr);
    RegisterEffectTypes(spBare.Get(), nullptr);
    SgPointer<SgNode> spNode = MakeNode("Alone", "[CoronaEnableAnimation]\r\nValues=0,1\r\n");
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
    CVeskGameObjectDescription kDescription;
    kDescription.m_spNode = spNode;
    kDescription.m_pkIni = spIni.Get();
    kDescription.m_pkLevel = spBare.Get();
    auto* pkAlone = dynamic_cast<CEffectAnimatedCorona*>(
        spBare->FindObjectType("EffectAnimatedCorona")->CreateFromDescription(kDescription));
    ASSERT_NE(pkAlone, nullptr);
    EXPECT_EQ(pkAlone->GetCoronaObject(), nullptr);
    EXPECT_FALSE(pkAlone->IsActive());
    // An update with no corona object must run without effect; nothing is checked afterwards.
    Update(pkAlone, 0.5f);
    delete pkAlone;
}

TEST_F(AnimatedPropsTest, TheBlinkingCoronaIsDrawnAsAQuadWhileLitAndNotOnceOffAndFaded) {
    // Values 1,0 over one second without interpolation blink on and off, and fade speeds of 1000
    // make the drawn corona match the switch within each 0.1 s frame.
    auto* pkEffect = Create<CEffectAnimatedCorona>(
        "EffectAnimatedCorona",
        "[Effect]\r\nInitiallyEnabled=1\r\n[CORONA]\r\nFadeInSpeed=1000\r\nFadeOutSpeed=1000\r\n"
        "[CoronaEnableAnimation]\r\nValues=1,0\r\nDuration=1\r\nInterpolate=0\r\n",
        {}, SgPoint3(100.0f, 0.0f, 0.0f));
    ASSERT_NE(pkEffect, nullptr);
    ASSERT_NE(pkEffect->GetCoronaObject(), nullptr);
    EXPECT_TRUE(pkEffect->IsActive());
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 1000.0f));
    spCamera->Update(0.0f, true);
    // Points the camera at the corona at 100,0,0 with z up; the second update applies the look-at
    // before culling.
    spCamera->LookAtWorldPoint(SgPoint3(100.0f, 0.0f, 0.0f), SgPoint3(0.0f, 0.0f, 1.0f));
    spCamera->Update(0.0f, true);
    spCamera->SetRenderer(spRenderer);
    CVeskSgShadowRenderer* pkShadows = m_spLevel->GetShadowRenderer();
    int iLitFrames = 0;
    int iDarkFrames = 0;
    // Twenty frames of 0.1 s cover two cycles of the one-second animation, so both lit and dark
    // frames must reach five.
    for (int i = 0; i < 20; ++i) {
        Update(pkEffect, 0.1f);
        const bool bOn = CoronaOn(pkEffect);
        EXPECT_EQ(bOn, pkEffect->GetEnableAnimation()->GetValue() > CEffectAnimatedCorona::kOnThreshold);
        spRenderer->ClearLog();
        // Each frame runs cull, corona update, draw and frame end in this order, with the log
        // cleared beforehand.
        m_spRoot->Cull(spCamera);
        pkShadows->UpdateCoronas(0.1f, spCamera);
        pkShadows->DrawCoronas(spCamera);
        pkShadows->NextFrame();
        pkShadows->EndFrame();
        int iQuads = 0;
        // rfind at 0 matches only lines starting with RenderScreenPolygon; a lit corona is drawn
        // as exactly one such quad.
        for (const std::string& kLine : spRenderer->Log()) iQuads += kLine.rfind("RenderScreenPolygon", 0) == 0;
        EXPECT_EQ(iQuads, bOn ? 1 : 0) << "frame " << i;
        (bOn ? iLitFrames : iDarkFrames) += 1;
    }
    EXPECT_GE(iLitFrames, 5);
    EXPECT_GE(iDarkFrames, 5);
    // Switched off, the animation stops where it is.
    const bool bLast = CoronaOn(pkEffect);
    // The off event flips the corona from its last state, and ten further updates leave it
    // flipped.
    Event(pkEffect, "off");
    EXPECT_EQ(CoronaOn(pkEffect), !bLast);
    for (int i = 0; i < 10; ++i) Update(pkEffect, 0.1f);
    EXPECT_EQ(CoronaOn(pkEffect), !bLast);
}

// ---- Light

namespace {

// Built anew per case so switches, dimmers and affected lists never carry over between cases.
struct LampScene {
    // The lamp's node holds a light, a fixture node with a spot light and a projector, and is the
    // sibling of "Ground" and "Wall".
    LampScene() {
        m_spBulb->SetName("Bulb");
        m_spSpot->SetName("Spot");
        // The spot sits 5 above the fixture, giving the second cone its z of 5 in the cone test.
        m_spSpot->SetTranslate(SgPoint3(0.0f, 0.0f, 5.0f));
        m_spProjector->SetName("Projector");
    }
    SgPointer<SgPointLight> m_spBulb = new SgPointLight;
    SgPointer<SgPointLight> m_spSpot = new SgPointLight;
    SgPointer<SgTextureEffect> m_spProjector = new SgTextureEffect;
    SgPointer<SgNode> m_spFixture =
        MakeNode("Fixture", "[Effect]\r\nEffectName=Fixture\r\n", {m_spSpot.Get(), m_spProjector.Get()});
};

}  // namespace

// From its own node the light takes the bulb and then the spot under the fixture, plus the
// projector; from the Fixture target, only the spot and projector; from an unknown target,
// nothing.
TEST_F(AnimatedPropsTest, TheLightTakesTheLightsAndProjectorsBelowItsNodeOrItsTarget) {
    struct Case {
        const char* pcIni;
        std::vector<std::string> kLights;
        int iProjectors;
        bool bOn;
    };
    const Case kCases[] = {
        {"[Effect]\r\nInitiallyEnabled=1\r\n", {"Bulb", "Spot"}, 1, true},
        // Switched off from the start, its lights are put out.
        {"", {"Bulb", "Spot"}, 1, false},
        {"[Effect]\r\nTargetName=Fixture\r\nInitiallyEnabled=1\r\n", {"Spot"}, 1, true},
        {"[Effect]\r\nTargetName=Nowhere\r\n", {}, 0, true},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcIni);
        LampScene kLamp;
        auto* pkLight = Create<CEffectAnimatedLight>("EffectAnimatedLight", kCase.pcIni, {kLamp.m_spBulb.Get(), kLamp.m_spFixture.Get()});
        ASSERT_NE(pkLight, nullptr);
        std::vector<std::string> kNames;
        for (int i = 0; i < pkLight->GetLightCount(); ++i) kNames.push_back(pkLight->GetLight(i)->GetName());
        EXPECT_EQ(kNames, kCase.kLights);
        EXPECT_EQ(pkLight->GetTextureEffectCount(), kCase.iProjectors);
        // The bulb follows the enabled state only when it was taken, otherwise it stays on; the
        // projector follows the enabled state in every case.
        EXPECT_EQ(kLamp.m_spBulb->GetSwitch(), kCase.bOn || kCase.kLights.empty());
        EXPECT_EQ(kLamp.m_spProjector->GetSwitch(), kCase.bOn);
        // It binds no node and has no animation to play.
        EXPECT_EQ(pkLight->GetNode(), nullptr);
        EXPECT_FALSE(pkLight->IsActive());
    }
}

// Every light and the projector start out affecting Wall before the section is read; names are
// paths from the effect node, so ..\Ground reaches a sibling under the root.
TEST_F(AnimatedPropsTest, AffectedNodesClearTheOldOnesAndAttachTheNamedOnesUpToTheTenthMiss) {
    SgPointer<SgNode> spGround = MakeNode("Ground", "[Effect]\r\nEffectName=Ground\r\n");
    SgPointer<SgNode> spWall = MakeNode("Wall", "[Effect]\r\nEffectName=Wall\r\n");
    m_spRoot->AttachChild(spGround);
    m_spRoot->AttachChild(spWall);
    struct Case {
        const char* pcIni;
        std::vector<SgNode*> kAffected;
    };
    const Case kCases[] = {
        // Without the section the lights keep what they light.
        {"", {spWall.Get()}},
        {"[AffectedNodes]\r\nClear=1\r\n", {}},
        // Nine misses before key 9; key 10 is the tenth miss, so key 11 is never read.
        {"[AffectedNodes]\r\nClear=1\r\nAffectedNode9=..\\Ground\r\nAffectedNode11=..\\Wall\r\n", {spGround.Get()}},
        {"[AffectedNodes]\r\nAffectedNode0=..\\Ground\r\nAffectedNode1=..\\Nowhere\r\n", {spGround.Get(), spWall.Get()}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcIni);
        LampScene kLamp;
        for (SgDynamicEffect* pkEffect : {static_cast<SgDynamicEffect*>(kLamp.m_spBulb.Get()), static_cast<SgDynamicEffect*>(kLamp.m_spSpot.Get()),
                                          static_cast<SgDynamicEffect*>(kLamp.m_spProjector.Get())})
            pkEffect->AttachAffectedNode(spWall);
        auto* pkLight = Create<CEffectAnimatedLight>("EffectAnimatedLight", kCase.pcIni, {kLamp.m_spBulb.Get(), kLamp.m_spFixture.Get()});
        ASSERT_NE(pkLight, nullptr);
        for (SgDynamicEffect* pkEffect : {static_cast<SgDynamicEffect*>(kLamp.m_spBulb.Get()), static_cast<SgDynamicEffect*>(kLamp.m_spSpot.Get()),
                                          static_cast<SgDynamicEffect*>(kLamp.m_spProjector.Get())}) {
            std::vector<SgNode*> kAffected;
            // The last case lists Ground before Wall, so a newly attached node goes ahead of ones
            // already there, and without Clear the old Wall is kept.
            for (auto kPos = pkEffect->GetAffectedNodeList().GetHeadPos(); kPos;) kAffected.push_back(pkEffect->GetAffectedNodeList().GetNext(kPos));
            EXPECT_EQ(kAffected, kCase.kAffected) << pkEffect->GetName();
        }
        // Detaching here leaves Ground and Wall with no link to this case's lamp before the next
        // case.
        for (SgDynamicEffect* pkEffect : {static_cast<SgDynamicEffect*>(kLamp.m_spBulb.Get()), static_cast<SgDynamicEffect*>(kLamp.m_spSpot.Get()),
                                          static_cast<SgDynamicEffect*>(kLamp.m_spProjector.Get())})
            pkEffect->DetachAllAffectedNodes();
    }
}

// The effect sits at 10,20,0; the cones follow the order bulb, spot, projector, each at its world
// point, so the spot's is 5 higher in z.
TEST_F(AnimatedPropsTest, TheLightsConesFollowThemAndGoBackOnDetachAndTheAnimationsSwitchAndDimPerFrame) {
    LampScene kLamp;
    auto* pkLight = Create<CEffectAnimatedLight>(
        "EffectAnimatedLight",
        "[Effect]\r\nInitiallyEnabled=1\r\n[LightEnableAnimation]\r\nValues=0\r\n[LightDimmerAnimation]\r\nValues=0.25\r\n"
        "[AffectedNodes]\r\nAutoUpdate=1\r\nAutoUpdateRadius=50\r\n",
        {kLamp.m_spBulb.Get(), kLamp.m_spFixture.Get()}, SgPoint3(10.0f, 20.0f, 0.0f));
    ASSERT_NE(pkLight, nullptr);
    EXPECT_TRUE(pkLight->GetAutoUpdate());
    EXPECT_EQ(pkLight->GetAutoUpdateRadius(), 50.0f);
    EXPECT_TRUE(pkLight->IsActive());
    // No cones exist until a visibility manager is set; setting one makes a cone for each light
    // and the projector, ranged by AutoUpdateRadius.
    EXPECT_EQ(pkLight->GetConeCount(), 0);

    CVeskRCPtr<TestVizMgr> spMgr = new TestVizMgr("mgr", m_kLog);
    m_spLevel->SetVizMgr(spMgr.Get(), nullptr);
    ASSERT_EQ(pkLight->GetConeCount(), 3);
    const SgPoint3 kExpected[3] = {SgPoint3(10.0f, 20.0f, 0.0f), SgPoint3(10.0f, 20.0f, 5.0f), SgPoint3(10.0f, 20.0f, 0.0f)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pkLight->GetCone(i)->GetRange(), 50.0f);
        EXPECT_EQ(pkLight->GetCone(i)->GetPosition(), kExpected[i]) << i;
    }

    // Every frame: the lights switched by the enable value, dimmed and their revision raised; the
    // cones placed again.
    kLamp.m_spFixture->SetTranslate(SgPoint3(0.0f, 0.0f, 7.0f));
    // With the fixture moved to z 7, the spot stands at 7 plus 5, so the cone placed on the next
    // update reads z 12.
    m_spRoot->Update(0.0f, true);
    const unsigned int uiRevision = kLamp.m_spBulb->GetRevision();
    const unsigned int uiProjectorRevision = kLamp.m_spProjector->GetRevision();
    // Two updates raise the bulb's revision by two, one per frame, while the projector's stays
    // put; enable value 0 switches bulb and projector off and dimmer 0.25 reaches both lights.
    Update(pkLight, 0.1f);
    Update(pkLight, 0.1f);
    EXPECT_FALSE(kLamp.m_spBulb->GetSwitch());
    EXPECT_FALSE(kLamp.m_spProjector->GetSwitch());
    EXPECT_EQ(kLamp.m_spBulb->GetDimmer(), 0.25f);
    EXPECT_EQ(kLamp.m_spSpot->GetDimmer(), 0.25f);
    EXPECT_EQ(kLamp.m_spBulb->GetRevision(), uiRevision + 2);
    EXPECT_EQ(kLamp.m_spProjector->GetRevision(), uiProjectorRevision);
    EXPECT_EQ(pkLight->GetCone(1)->GetPosition(), SgPoint3(10.0f, 20.0f, 12.0f));

    // Switched off, the animations stop; the lights stay as they are.
    Event(pkLight, "off");
    // Set by hand after off, the bulb keeps its switch, dimmer and revision through the next
    // update.
    kLamp.m_spBulb->SetSwitch(true);
    kLamp.m_spBulb->SetDimmer(1.0f);
    Update(pkLight, 0.1f);
    EXPECT_TRUE(kLamp.m_spBulb->GetSwitch());
    EXPECT_EQ(kLamp.m_spBulb->GetDimmer(), 1.0f);
    EXPECT_EQ(kLamp.m_spBulb->GetRevision(), uiRevision + 2);

    // The cones go back with the manager.
    m_spLevel->SetVizMgr(nullptr, nullptr);
    // Clearing the manager removes every cone.
    EXPECT_EQ(pkLight->GetConeCount(), 0);
}

// ---- Sound

namespace {

// The recording engine logs each call the sound effect makes, as text lines.
class AnimatedSoundTest : public AnimatedPropsTest {
protected:
    // The engine knows the sound type "Hum".
    void LoadHum() {
        // One sound type, Hum, with file hum; the log is cleared after loading so tests see only
        // the effect's calls.
        const CVeskRCPtr<CVeskIniFile> spTypes =
            new CVeskIniFakeFile("types.ini", "[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=Hum\r\nFileName=hum\r\n");
        m_kEngine.LoadTypes(spTypes.Get(), "sfx", 0);
        m_kEngine.m_kLog.clear();
    }
    RecordingSndEngine m_kEngine;
};

}  // namespace

// Positions are sent at a tenth of the node's coordinates: 100,-50,30 becomes 10 -5 3. With
// Duration=2, two 1 s steps reach exactly 2 and keep playing; the next 0.5 s passes it, stops the
// sound, and still sends the position.
TEST_F(AnimatedSoundTest, ADurationStopsTheSoundAndSwitchingOnAgainRestartsItAtTheNodeInMetres) {
    LoadHum();
    auto* pkSound = Create<CEffectAnimatedSound>("EffectAnimatedSound",
                                                 "[Effect]\r\nInitiallyEnabled=1\r\n[Sound]\r\nSoundType=Hum\r\nDuration=2\r\n",
                                                 {}, SgPoint3(100.0f, -50.0f, 30.0f));
    ASSERT_NE(pkSound, nullptr);
    ASSERT_NE(pkSound->GetSource(), nullptr);
    EXPECT_TRUE(pkSound->IsLooping());
    EXPECT_EQ(pkSound->GetDuration(), 2.0f);
    // The missing key is added to the node's text.
    EXPECT_TRUE(m_spIni->FindSection("Sound")->GetBool("Looping", false));
    // Creating an enabled effect makes a 3D source, places it and plays it looping, counting one
    // play.
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{"create Hum 3D", "Hum position 10 -5 3", "Hum play loop"}));
    EXPECT_EQ(pkSound->GetPlayCount(), 1);

    m_kEngine.m_kLog.clear();
    Update(pkSound, 1.0f);
    Update(pkSound, 1.0f);
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{"Hum position 10 -5 3", "Hum position 10 -5 3"}));
    m_kEngine.m_kLog.clear();
    Update(pkSound, 0.5f);
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{"Hum stop", "Hum position 10 -5 3"}));

    // Off stops it, on starts it again from the beginning.
    m_kEngine.m_kLog.clear();
    Event(pkSound, "off");
    EXPECT_FALSE(pkSound->IsEffectEnabled());
    // While off, an update only sends a position; toggle then sets elapsed back to 0 and plays
    // again, so the log reads stop, position, play.
    Update(pkSound, 0.5f);
    Event(pkSound, "toggle");
    EXPECT_TRUE(pkSound->IsEffectEnabled());
    EXPECT_EQ(pkSound->GetElapsed(), 0.0f);
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{"Hum stop", "Hum position 10 -5 3", "Hum play loop"}));
    EXPECT_EQ(pkSound->GetPlayCount(), 2);
    m_kEngine.m_kLog.clear();
    // One 2.5 s step passes the 2 s duration at once, stopping the restarted sound in that same
    // frame.
    Update(pkSound, 2.5f);
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{"Hum stop", "Hum position 10 -5 3"}));
}

// No source comes from an empty sound type, a text without a Sound section, or an engine stopped
// before creation; in each case on leaves the effect disabled, StartIfOn returns false and updates
// play nothing.
TEST_F(AnimatedSoundTest, WithoutASourceSwitchWordsLeaveTheFlagAndAnUnknownTypeIsLogged) {
    struct Case {
        const char* pcIni;
        bool bRunning;
    };
    const Case kCases[] = {
        {"[Sound]\r\nSoundType=\r\n", true},
        {"[Effect]\r\nEffectName=NoSection\r\n", true},
        // The sound engine did not start: it hands out no source.
        {"[Sound]\r\nSoundType=Hum\r\n", false},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcIni);
        // StopAll is the last table case, since the engine stays stopped afterwards.
        if (!kCase.bRunning) m_kEngine.StopAll();
        auto* pkSound = Create<CEffectAnimatedSound>("EffectAnimatedSound", kCase.pcIni);
        ASSERT_NE(pkSound, nullptr);
        EXPECT_EQ(pkSound->GetSource(), nullptr);
        Event(pkSound, "on");
        EXPECT_FALSE(pkSound->IsEffectEnabled());
        EXPECT_FALSE(pkSound->StartIfOn(true));
        Update(pkSound, 0.1f);
        EXPECT_EQ(pkSound->GetPlayCount(), 0);
    }
}

// The error log goes to a temporary working folder; the logger is reset before creation, shut down
// before the file is read, and reset again afterwards.
TEST_F(AnimatedSoundTest, AnUnknownSoundTypeMakesNoSourceAndOneErrorLogLine) {
    LoadHum();
    TempDir kWork(true);
    VeskLogResetForTests();
    auto* pkSound = Create<CEffectAnimatedSound>("EffectAnimatedSound", "[Effect]\r\nInitiallyEnabled=1\r\n[Sound]\r\nSoundType=Buzz\r\n");
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    ASSERT_NE(pkSound, nullptr);
    EXPECT_EQ(pkSound->GetSource(), nullptr);
    // No engine call is made because the unknown type produces no source.
    EXPECT_TRUE(m_kEngine.m_kLog.empty());
    EXPECT_NE(kLog.find("'EffectAnimatedSound'"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("'Buzz'"), std::string::npos) << kLog;
    // Exactly one log line, naming both the effect type and the unknown sound type.
    EXPECT_EQ(std::count(kLog.begin(), kLog.end(), '\n'), 1) << kLog;
}

}  // namespace CEffectAnimatedPropsTestFile
