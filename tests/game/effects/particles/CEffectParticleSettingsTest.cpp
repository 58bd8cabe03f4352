/*
 * Tests how particle effects read and use their settings: colour and texture jitter, a system's
 * description read from INI text with its defaults, the shared render-property cache, launch pads,
 * and event systems made from other INI files. Most tests parse INI text in memory with ParsedIni
 * and read it through ReadSettings, which gives each test a node and a cache of its own. Random
 * results are checked by copying the shared generator into a Mirror before the code under test
 * draws, then replaying the same draws. Tests that depend on draws reset the shared generator
 * first. Event tests run in a level fixture that registers the effect types, writes INI files
 * under the game's data/ini folder and reads Error.log after shutting the log down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffectJitter.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/effects/particles/CEffectParticle.h"
#include "game/effects/particles/CEffectParticleLaunchPad.h"
#include "game/effects/particles/CEffectParticleSgCache.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/effects/particles/CEffectParticleSystemEvent.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/objects/PhysicsFixtures.h"
#include "tests/support/TempDir.h"

namespace EffectParticleSettingsTestFile {

namespace {

// Builds a fresh INI object from text held in memory, so a test needs no file on disk; "test.ini"
// is only the object's name.
CVeskRCPtr<CVeskIniFile> ParsedIni(const char* pcText) {
    // Each call gets its own INI object, so sections added while settings are read do not leak
    // into other tests.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile("test.ini");
    CVeskIniStringReader kReader(pcText);
    spIni->Parse(kReader);
    return spIni;
}

// The shared generator's next draws, without taking them.
class Mirror {
public:
    // Starts from the shared generator's current state. Draws on this member then move only the
    // mirror, so a test can learn what the next shared draws will be before the code under test
    // takes them.
    Mirror() : m_kRandom(CVeskRandom::Shared()) {}
    int Next() { return m_kRandom.Next(); }
    // Maps one draw onto a..b in steps of a ten-thousandth of the span. For example, Next() =
    // 12345 gives 2345, and U(0, 5) is then 2345 * 5 * 0.0001 = 1.1725. The top value reached is a
    // + 0.9999 * (b - a). A draw is taken even when a equals b.
    float U(float a, float b) { return a + static_cast<float>(Next() % 10000) * (b - a) * 0.0001f; }
    // Comparing this state with the shared generator's state after a call shows how many draws the
    // call took.
    uint32_t State() const { return m_kRandom.GetState(); }

private:
    CVeskRandom m_kRandom;
};

// Only the time and the step are set; the other frame fields keep their defaults.
CVeskGameFrameInfo Frame(float fTime, float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fTime = fTime;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// Compares component by component with a shared tolerance, so a failure names the axis that is
// off.
void ExpectNear3(const SgPoint3& a, const SgPoint3& b, float fTolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

// Settings read from the text against a node of their own, with a cache of their own.
struct ReadSettings {
    // Reads in the constructor, so a test sees settings that are fully read. A null level is
    // passed through to Read unchanged.
    explicit ReadSettings(const char* pcText, CVeskGameLevel* pkLevel = nullptr)
        : m_spIni(ParsedIni(pcText)), m_spNode(MakeNode("system")), m_spSettings(new CEffectParticleSystemSettings(m_spCache.Get())) {
        m_spSettings->Read(m_spNode, m_spIni.Get(), pkLevel);
    }
    // Lets a test write k->m_field for the settings' fields. The node, the cache and the INI stay
    // reachable as k.m_sp....
    CEffectParticleSystemSettings* operator->() const { return m_spSettings.Get(); }

    CVeskRCPtr<CVeskIniFile> m_spIni;
    SgPointer<SgNode> m_spNode;
    // The settings' render properties are taken from this cache, so tests compare them by pointer
    // against its getters.
    CVeskRCPtr<CEffectParticleSgCache> m_spCache = new CEffectParticleSgCache;
    CVeskRCPtr<CEffectParticleSystemSettings> m_spSettings;
};

// Resets the shared generator and the event-system count before each test, so draws and counts
// start from a known point.
class EffectParticleTest : public GameLevelTest {
protected:
    void SetUp() override {
        CVeskRandom::ResetSharedForTests();
        ResetEffectParticleEventSystemCountForTests();
    }
};

}  // namespace

// ---- Jitter

TEST(EffectColorJitter, StartKeysEndAfterElevenMissesAndPairWithTheirEndColours) {
    // Each case gives the INI text, the start colours expected, and the end colours paired with
    // them by index.
    struct Case {
        const char* pcName;
        const char* pcText;
        std::vector<SgColorA> kStart;
        std::vector<SgColorA> kEnd;
    };
    const std::vector<Case> kCases = {
        // Four misses before it are below the limit.
        {"only number 3", "[C]\nStartColor3=0,1,0,1\n", {{0, 1, 0, 1}}, {{0, 1, 0, 0}}},
        // "StartColor" and 0..9 missing are eleven misses: number 10 is never read.
        {"eleven misses", "[C]\nStartColor10=0,1,0,1\n", {{1, 1, 1, 1}}, {{1, 1, 1, 0}}},
        // Above 1.001 all four are read as 0..255; the end alpha of the missing end colour.
        {"scaled, end alpha",
         "[C]\nEndColorAlpha=0.5\nStartColor=255,0,51,255\nStartColor0=0.5,0.5,0.5,1\nEndColor0=0,0,1,1\n",
         {{1, 0, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}},
         {{1, 0, 0.2f, 0.5f}, {0, 0, 1, 1}}},
        {"none", "[C]\nColorJitter=9\n", {{1, 1, 1, 1}}, {{1, 1, 1, 0}}},
    };
    // Each case is read into a new jitter, so entries from one case never carry over into the
    // next.
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        const CVeskRCPtr<CVeskIniFile> spIni = ParsedIni(kCase.pcText);
        CVeskRCPtr<CEffectColorJitter> spJitter = new CEffectColorJitter;
        // In the "scaled, end alpha" case, StartColor=255,0,51,255 has values above 1.001 and is
        // divided by 255: 51 / 255 = 0.2. It has no EndColor, so its end is the start colour with
        // EndColorAlpha 0.5 as alpha. In the other cases the missing end alpha is 0.
        spJitter->Read(spIni->FindSection("C"));
        ASSERT_EQ(spJitter->GetEntryCount(), static_cast<int>(kCase.kStart.size()));
        for (int i = 0; i < spJitter->GetEntryCount(); ++i) {
            for (int c = 0; c < 4; ++c) {
                // (&colour.r)[c] walks the four channels in member order, r first, so one loop
                // checks r, g, b and a.
                EXPECT_NEAR((&spJitter->m_kStartColors[i].r)[c], (&kCase.kStart[i].r)[c], 1e-6f) << i << " " << c;
                EXPECT_NEAR((&spJitter->m_kEndColors[i].r)[c], (&kCase.kEnd[i].r)[c], 1e-6f) << i << " " << c;
            }
        }
        // Every case is expected to come out in fixed mode, the one with ColorJitter=9 included.
        EXPECT_EQ(spJitter->m_iMode, CEffectJitter::MODE_FIXED);
    }
}

TEST(EffectTextureJitter, TilesRunColumnsOuterAndFallBackToTheWholeTexture) {
    // UVTilesX=2.9 is expected to give two columns. UVTilesX=0.5 with no UVTilesY is expected to
    // give no tiles at all.
    const CVeskRCPtr<CVeskIniFile> spIni =
        ParsedIni("[T]\nUVTilesX=2.9\nUVTilesY=1\n[Two]\nUVTilesX=1\nUVTilesY=2\n[None]\nUVTilesX=0.5\n");
    CVeskRCPtr<CEffectTextureJitter> spJitter = new CEffectTextureJitter;
    spJitter->Read(spIni->FindSection("T"));
    // Read on the same jitter later in this test replaces its entries rather than adding to them:
    // the counts go 2, 2, then 1.
    ASSERT_EQ(spJitter->GetEntryCount(), 2);
    // The expected u ranges of the two columns. Corners 0 and 2 take the left u, corners 1 and 3
    // the right u. Corners 0 and 1 take the top v and corners 2 and 3 the bottom v, which is
    // 0.05..0.95 for a single row.
    const float afU[2][2] = {{0.05f, 0.475f}, {0.525f, 0.95f}};
    for (int i = 0; i < 2; ++i) {
        const CEffectTextureRect& k = spJitter->m_kRects[i];
        EXPECT_NEAR(k.m_akUV[0].x, afU[i][0], 1e-6f);
        EXPECT_NEAR(k.m_akUV[1].x, afU[i][1], 1e-6f);
        EXPECT_NEAR(k.m_akUV[2].x, afU[i][0], 1e-6f);
        EXPECT_NEAR(k.m_akUV[3].x, afU[i][1], 1e-6f);
        EXPECT_NEAR(k.m_akUV[0].y, 0.05f, 1e-6f);
        EXPECT_NEAR(k.m_akUV[1].y, 0.05f, 1e-6f);
        EXPECT_NEAR(k.m_akUV[2].y, 0.95f, 1e-6f);
        EXPECT_NEAR(k.m_akUV[3].y, 0.95f, 1e-6f);
    }
    // Rows inside a column.
    spJitter->Read(spIni->FindSection("Two"));
    ASSERT_EQ(spJitter->GetEntryCount(), 2);
    // With one column of two rows, the index moves down the rows: the second tile's top v is
    // 0.525.
    EXPECT_NEAR(spJitter->m_kRects[0].m_akUV[0].y, 0.05f, 1e-6f);
    EXPECT_NEAR(spJitter->m_kRects[1].m_akUV[0].y, 0.525f, 1e-6f);
    spJitter->Read(spIni->FindSection("None"));
    ASSERT_EQ(spJitter->GetEntryCount(), 1);
    // The fallback rect runs in the opposite v direction from the tiles: corner 0 is at v 1 and
    // corner 3 at v 0, while a tile's corner 0 has the smaller v.
    const CEffectTextureRect kWhole = CEffectTextureJitter::WholeTexture();
    for (int c = 0; c < 4; ++c) EXPECT_EQ(spJitter->m_kRects[0].m_akUV[c], kWhole.m_akUV[c]);
    EXPECT_EQ(kWhole.m_akUV[0], SgPoint2(0, 1));
    EXPECT_EQ(kWhole.m_akUV[3], SgPoint2(1, 0));
}

namespace {

// The indices a state over n entries in the mode passes through, one step a frame, starting at
// the index and direction given.
std::vector<int> Walk(int iMode, int iCount, int iStart, bool bForward, int iSteps) {
    // A colour jitter is used here only for its entry count and mode; the colours themselves are
    // never checked.
    CVeskRCPtr<CEffectColorJitter> spJitter = new CEffectColorJitter;
    for (int i = 0; i < iCount; ++i) {
        spJitter->m_kStartColors.Add(SgColorA(0, 0, 0, 1));
        spJitter->m_kEndColors.Add(SgColorA(0, 0, 0, 0));
    }
    spJitter->SetMode(iMode);
    // Equal minimum and maximum make the period exactly 0.1. Each 0.15 frame step then outlasts
    // the period, so every update is due to move the index.
    spJitter->m_fMinPeriod = spJitter->m_fMaxPeriod = 0.1f;
    CVeskRCPtr<CEffectColorJitterState> spState = new CEffectColorJitterState(spJitter.Get());
    // Init draws its own index and direction, so SetIndex and m_bForward must come after it to set
    // the starting point.
    spState->Init();
    spState->SetIndex(iStart);
    spState->m_bForward = bForward;
    // A state that is not in use does not move, so the walk marks it as in use.
    spState->m_iInUse = 1;
    std::vector<int> kIndices;
    for (int i = 1; i <= iSteps; ++i) {
        // Frame times rise by 0.15 each step. An update at a time already seen does nothing, so
        // repeating a time would stall the walk.
        spState->Update(Frame(0.15f * static_cast<float>(i), 0.15f));
        kIndices.push_back(spState->GetIndex());
    }
    return kIndices;
}

}  // namespace

TEST(EffectJitterState, ModesStepTheirIndexSequences) {
    CVeskRandom::ResetSharedForTests();
    // The cases trace the modes. Cycling forward from 1 over 3 entries wraps: 2, 0, 1, 2. Backward
    // it goes 0, 2, 1, 0. Back and forth from 1 turns at each end: 2, 1, 0, 1, 2, 1. Starting at 0
    // going backward, it turns at once: 1, 2, 1.
    EXPECT_EQ(Walk(CEffectJitter::MODE_FIXED, 3, 1, true, 3), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(Walk(CEffectJitter::MODE_CYCLE, 3, 1, true, 4), std::vector<int>({2, 0, 1, 2}));
    EXPECT_EQ(Walk(CEffectJitter::MODE_CYCLE, 3, 1, false, 4), std::vector<int>({0, 2, 1, 0}));
    EXPECT_EQ(Walk(CEffectJitter::MODE_BACK_AND_FORTH, 3, 1, true, 6), std::vector<int>({2, 1, 0, 1, 2, 1}));
    EXPECT_EQ(Walk(CEffectJitter::MODE_BACK_AND_FORTH, 3, 0, false, 3), std::vector<int>({1, 2, 1}));
    // One entry has nowhere to go in either ordered mode.
    EXPECT_EQ(Walk(CEffectJitter::MODE_CYCLE, 1, 0, false, 3), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(Walk(CEffectJitter::MODE_BACK_AND_FORTH, 1, 0, true, 3), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(Walk(CEffectJitter::MODE_BACK_AND_FORTH, 1, 0, false, 3), std::vector<int>({0, 0, 0}));
    // Random mode: one draw per step, after the two of Init.
    Mirror kMirror;
    // The period draw is taken even though min and max are equal, so the mirror has to skip it
    // too.
    kMirror.U(0.1f, 0.1f);
    kMirror.Next();
    kMirror.Next();
    std::vector<int> kExpected;
    // Each random step is expected to take Next() % 5 with nothing excluded, so an index may
    // repeat.
    for (int i = 0; i < 4; ++i) kExpected.push_back(kMirror.Next() % 5);
    EXPECT_EQ(Walk(CEffectJitter::MODE_RANDOM, 5, 0, true, 4), kExpected);
}

TEST(EffectJitterState, InitDrawsPeriodIndexAndDirectionAndAFrameAdvancesOnce) {
    CVeskRandom::ResetSharedForTests();
    CVeskRCPtr<CEffectColorJitter> spJitter = new CEffectColorJitter;
    for (int i = 0; i < 4; ++i) {
        spJitter->m_kStartColors.Add(SgColorA(1, 1, 1, 1));
        spJitter->m_kEndColors.Add(SgColorA(1, 1, 1, 0));
    }
    spJitter->SetMode(CEffectJitter::MODE_CYCLE);
    // The mirror copies the shared state before Init, so its first three draws are the ones Init
    // takes.
    Mirror kMirror;
    // The test expects the period to be drawn over 0.1..0.2, then the index as Next() % 4, then
    // the direction from the lowest bit.
    const float fPeriod = kMirror.U(0.1f, 0.2f);
    const int iIndex = kMirror.Next() % 4;
    const bool bForward = (kMirror.Next() & 1) != 0;
    CVeskRCPtr<CEffectColorJitterState> spState = new CEffectColorJitterState(spJitter.Get());
    spState->Init();
    EXPECT_EQ(spState->m_fPeriod, fPeriod);
    // The timer starts full, at one whole period.
    EXPECT_EQ(spState->m_fTimer, fPeriod);
    EXPECT_EQ(spState->GetIndex(), iIndex);
    EXPECT_EQ(spState->m_bForward, bForward);

    // Not in use: it stands still.
    spState->Update(Frame(1.0f, 1.0f));
    EXPECT_EQ(spState->GetIndex(), iIndex);
    spState->m_iInUse = 1;
    // A step of 1.0 outlasts any period of 0.1..0.2. In cycle mode over 4 entries a move always
    // lands on a different index, so this check cannot pass by chance.
    spState->Update(Frame(2.0f, 1.0f));
    const int iAfter = spState->GetIndex();
    EXPECT_NE(iAfter, iIndex);
    // The same frame time again does nothing, however long the step.
    spState->Update(Frame(2.0f, 1.0f));
    EXPECT_EQ(spState->GetIndex(), iAfter);
    // A copy takes everything, settings included.
    CEffectColorJitterState kCopy(*spState);
    EXPECT_EQ(kCopy.GetIndex(), iAfter);
    EXPECT_EQ(kCopy.m_iInUse, 1);
    EXPECT_EQ(kCopy.GetColorJitter(), spJitter.Get());
    EXPECT_EQ(kCopy.m_fLastUpdateTime, 2.0f);
}

// ---- Settings

TEST(EffectParticleSettings, DefaultsAreKeptAsTheyStand) {
    // Empty text means no section at all, so every value below is the reader's default.
    ReadSettings k("");
    EXPECT_EQ(k->m_iMaxParticles, 50);
    EXPECT_EQ(k->m_fParticlesPerSecond, 50.0f);
    EXPECT_EQ(k->m_fGravity, -9.18f);
    EXPECT_EQ(k->m_fStartSize, 1.0f);
    EXPECT_EQ(k->m_fEndSize, 2.0f);
    EXPECT_EQ(k->m_iAnimation, CEffectParticleSystemSettings::ANIMATION_NONE);
    EXPECT_TRUE(k->m_bRenderParticles);
    EXPECT_FALSE(k->m_bAutoDelete);
    EXPECT_EQ(k->m_spTrail.Get(), nullptr);
    // Without a colour section there is still one colour entry and one texture entry. The colour
    // jitter's maximum period is 0.
    EXPECT_EQ(k->m_spColorJitter->GetEntryCount(), 1);
    EXPECT_EQ(k->m_spColorJitter->m_fMaxPeriod, 0.0f);
    EXPECT_EQ(k->m_spTextureJitter->GetEntryCount(), 1);
    EXPECT_EQ(k->m_spSkin->m_iLookMode, CEffectParticleSkinSettings::MODE_CAMERA);
    EXPECT_EQ(k->m_spSkin->m_kLookVector, SgPoint3(0, 0, -1));
    // The render properties of no section: alpha (blend 0, priority 2), depth, vertex colour.
    ASSERT_EQ(k->m_kProperties.GetCount(), 3);
    // Properties are compared by pointer: settings take the cache's shared objects rather than
    // making their own.
    EXPECT_EQ(k->m_kProperties[0].operator->(), k.m_spCache->GetAlphaProperty(0, 2));
    EXPECT_EQ(k->m_kProperties[1].operator->(), k.m_spCache->GetZBufferProperty());
    EXPECT_EQ(k->m_kProperties[2].operator->(), k.m_spCache->GetVertexColorProperty());
}

TEST(EffectParticleSettings, KeysOfEverySectionAreReadWithUnknownWordsAsDefaults) {
    // The text sets keys in every section, with a few unknown words mixed in.
    // SkinLookDirection=nonsense is expected to leave camera mode. A two-part
    // SkinLookDirectionVector fills z with 0.
    ReadSettings k(
        "[ParticleSystem]\nAutoDelete=1\nRenderParticles=0\n"
        "[ParticleSkin]\nSkinUpDirection=direction\nSkinLookDirection=nonsense\nSkinLookDirectionVector=1,2\n"
        "[ParticleLaunchSpeed]\nPadSpeedMultiplier=0.5\nMinSpeed=1\nMaxSpeed=2\nGravity=9.81\n"
        "[ParticleLifeTime]\nMinLifeTime=3\nMaxLifeTime=4\n"
        "[ParticlesPerSecond]\nValues=20\nMaxParticles=12.7\n"
        "[ParticleAnimation]\nAnimation=Circular\nAnimationRadiusVariationMin=0.5\n"
        "[ParticleColors]\nInheritColors=colors\nColorJitter=2\nStartColor0=0,1,0,1\nStartColor1=1,0,0,1\n");
    EXPECT_TRUE(k->m_bAutoDelete);
    EXPECT_FALSE(k->m_bRenderParticles);
    // RenderParticles=0 leaves trail rendering on; the two switches are read apart.
    EXPECT_TRUE(k->m_bRenderTrail);
    EXPECT_EQ(k->m_spSkin->m_iUpMode, CEffectParticleSkinSettings::MODE_DIRECTION);
    EXPECT_EQ(k->m_spSkin->m_iLookMode, CEffectParticleSkinSettings::MODE_CAMERA);
    EXPECT_EQ(k->m_spSkin->m_kLookVector, SgPoint3(1, 2, 0));
    EXPECT_EQ(k->m_fPadSpeedMultiplier, 0.5f);
    EXPECT_EQ(k->m_fGravity, 9.81f);
    EXPECT_EQ(k->m_fMaxLifeTime, 4.0f);
    // One value is a constant rate; 12.7 particles are 12.
    EXPECT_EQ(k->m_fParticlesPerSecond, 20.0f);
    EXPECT_EQ(k->GetRateAnimation(), nullptr);
    EXPECT_EQ(k->m_iMaxParticles, 12);
    // A pad made without a LaunchPad section takes the system's constant rate.
    EXPECT_EQ(k->m_kPads[0]->m_fRate, 20.0f);
    EXPECT_EQ(k->m_iAnimation, CEffectParticleSystemSettings::ANIMATION_CIRCULAR);
    EXPECT_EQ(k->m_fAnimationRadiusVariationMin, 0.5f);
    // AnimationRadiusVariationMax is not in the text, yet it is expected to equal the minimum of
    // 0.5, so every particle gets the same factor.
    EXPECT_EQ(k->m_fAnimationRadiusVariationMax, 0.5f);
    EXPECT_EQ(k->m_iInheritColors, CEffectParticleSystemSettings::INHERIT_COLORS);
    EXPECT_EQ(k->m_spColorJitter->m_iMode, CEffectJitter::MODE_CYCLE);
    EXPECT_EQ(k->m_spColorJitter->GetEntryCount(), 2);

    // Every particle's circle radius takes exactly the minimum factor.
    CVeskRandom::ResetSharedForTests();
    for (int i = 0; i < 5; ++i) {
        // Each particle is built from the settings and the first pad. Because the minimum and
        // maximum factors are equal, whatever is drawn cannot spread the radii.
        CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*k.m_spSettings, k->m_kPads[0].Get());
        EXPECT_EQ(spParticle->m_fRadiusBirth, 0.5f * 5.0f);
        EXPECT_EQ(spParticle->m_fRadiusDeath, 0.5f * 10.0f);
    }
}

TEST(EffectParticleSettings, TwoRateValuesAnimateTheRateOfTheSystemAndOfEachPad) {
    // Two LaunchPad sections give two pads. Two numbers in Values turn the rate into an animation
    // rather than a constant.
    ReadSettings k("[ParticlesPerSecond]\nValues=10,30\nDuration=2\nCycleType=2\n[LaunchPad0]\n[LaunchPad1]\n");
    ASSERT_NE(k->GetRateAnimation(), nullptr);
    ASSERT_EQ(k->m_kPads.GetCount(), 2);
    // Each pad its own copy.
    EXPECT_NE(k->m_kPads[0]->GetRateAnimation(), nullptr);
    EXPECT_NE(k->m_kPads[0]->GetRateAnimation(), k->GetRateAnimation());
    EXPECT_NE(k->m_kPads[0]->GetRateAnimation(), k->m_kPads[1]->GetRateAnimation());
    // The update at time 0 sets a starting rate. The update at 1.0 moves it along the animation,
    // and the pad's copy is expected to give the same value.
    k->Update(Frame(0.0f, 0.0f));
    const float fStart = k->m_fParticlesPerSecond;
    k->Update(Frame(1.0f, 1.0f));
    EXPECT_NE(k->m_fParticlesPerSecond, fStart);
    EXPECT_EQ(k->m_kPads[0]->m_fRate, k->m_fParticlesPerSecond);
}

TEST(EffectParticleSgCache, PropertiesComeInOrderAndAreSharedPerTextureAndMode) {
    // The whole test runs while kWork is alive.
    TempDir kWork(true);
    CVeskRCPtr<CEffectParticleSgCache> spCache = new CEffectParticleSgCache;
    const CVeskRCPtr<CVeskIniFile> spIni = ParsedIni(
        "[A]\nTexture=Spark.tga\nBlendMode=7\nSorterPriority=-1\nDoubleSided=1\n"
        "[B]\nTexture=Spark.tga\nBlendMode=1\nSorterPriority=0\n[C]\nTexture=other/Spark.tga\nBlendMode=3\n");
    // AddProperties appends to the array it is given. One array per section keeps each section's
    // properties apart.
    CVeskArray<SgPointer<SgProperty>> kA, kB, kC;
    spCache->AddProperties(spIni->FindSection("A"), kA);
    spCache->AddProperties(spIni->FindSection("B"), kB);
    spCache->AddProperties(spIni->FindSection("C"), kC);
    // A carries DoubleSided=1, which adds a stencil property. That is why A gets five properties
    // and B and C get four. The order checked below is texturing, alpha, stencil when present,
    // depth, vertex colour.
    ASSERT_EQ(kA.GetCount(), 5);
    ASSERT_EQ(kB.GetCount(), 4);
    ASSERT_EQ(kC.GetCount(), 4);
    // One texture name, one texturing property; a name with a folder is another file.
    EXPECT_EQ(kA[0].operator->(), kB[0].operator->());
    // Texture names are matched as given, so "other/Spark.tga" gets its own texturing property.
    EXPECT_NE(kA[0].operator->(), kC[0].operator->());
    auto* pkTexturing = static_cast<SgTexturingProperty*>(kA[0].operator->());
    EXPECT_EQ(pkTexturing->GetApplyMode(), 2u);
    // Blend mode 7 and priority -1 are 0 and 2.
    EXPECT_EQ(kA[1].operator->(), spCache->GetAlphaProperty(0, 2));
    auto* pkOver = static_cast<SgAlphaProperty*>(kA[1].operator->());
    EXPECT_TRUE(pkOver->GetAlphaBlending());
    EXPECT_EQ(pkOver->GetSrcBlendMode(), SgAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(pkOver->GetDestBlendMode(), SgAlphaProperty::ALPHA_INVSRCALPHA);
    EXPECT_FALSE(pkOver->GetNoSorter());
    EXPECT_EQ(pkOver->GetSorterPriority(), 2);
    EXPECT_EQ(kA[2].operator->(), spCache->GetStencilProperty());
    EXPECT_EQ(spCache->GetStencilProperty()->GetDrawMode(), static_cast<unsigned int>(SgStencilProperty::DRAW_BOTH));
    EXPECT_EQ(kA[3].operator->(), spCache->GetZBufferProperty());
    // The shared depth property does not write depth.
    EXPECT_FALSE(spCache->GetZBufferProperty()->GetZBufferWrite());
    EXPECT_EQ(kA[4].operator->(), spCache->GetVertexColorProperty());
    auto* pkAdd = static_cast<SgAlphaProperty*>(kB[1].operator->());
    EXPECT_EQ(pkAdd->GetDestBlendMode(), SgAlphaProperty::ALPHA_ONE);
    EXPECT_EQ(pkAdd->GetSorterPriority(), 0);
    // C gives no SorterPriority. Its alpha property still blends but is left out of the sorter.
    auto* pkUnsorted = static_cast<SgAlphaProperty*>(kC[1].operator->());
    EXPECT_TRUE(pkUnsorted->GetAlphaBlending());
    EXPECT_TRUE(pkUnsorted->GetNoSorter());
    // The cache also answers for a blend mode that no section used; this one does not blend.
    EXPECT_FALSE(spCache->GetAlphaProperty(2, 2)->GetAlphaBlending());
}

TEST(EffectParticleSettings, TrailSectionsAreReadAndTheMissingOnesMade) {
    // Only the trail and trail-optimization sections are given. The other trail parts come from
    // defaults, and reading adds their sections to the INI object.
    ReadSettings k("[ParticleTrail]\nInterval=0.1\nFadeSpeed=2\n[ParticleTrailOptimization]\nOptimizeMaxAngle=10\n");
    const CEffectParticleTrailSettings* pkTrail = k->m_spTrail.Get();
    ASSERT_NE(pkTrail, nullptr);
    EXPECT_EQ(pkTrail->m_fInterval, 0.1f);
    EXPECT_EQ(pkTrail->m_fFadeSpeed, 2.0f);
    EXPECT_EQ(pkTrail->m_fWidthTail, 0.25f);
    // OptimizeMaxAngle is read in degrees: 10 * pi / 180 = 0.17453292 radians. Its cosine squared
    // is kept next to it, and the minimum distance squared defaults to 0.0001.
    EXPECT_NEAR(pkTrail->m_fOptimizeMaxAngle, 0.17453292f, 1e-6f);
    EXPECT_NEAR(pkTrail->m_fOptimizeMaxAngleCosSquared, std::cos(0.17453292f) * std::cos(0.17453292f), 1e-6f);
    EXPECT_NEAR(pkTrail->m_fOptimizeMinDistSquared, 0.0001f, 1e-9f);
    EXPECT_EQ(pkTrail->m_kProperties.GetCount(), 3);
    ASSERT_NE(pkTrail->m_spTextureJitter.Get(), nullptr);
    // The trail's texture jitter has its own default maximum period of 0.2, unlike the system's
    // colour jitter, whose maximum period was 0.
    EXPECT_EQ(pkTrail->m_spTextureJitter->m_fMaxPeriod, 0.2f);
    for (const char* pcSection : {"ParticleTrailSgProperties", "ParticleTrailSkin", "ParticleTrailTextureJitter"})
        EXPECT_NE(k.m_spIni->FindSection(pcSection), nullptr) << pcSection;
}

TEST(EffectParticleSettings, ACopySharesTheCountedPartsAndCopiesTheLists) {
    // An empty ParticleTrail section is enough to make a trail object. Two rate values make a rate
    // animation, so the copy has both to share.
    ReadSettings k("[ParticleTrail]\n[ParticlesPerSecond]\nValues=1,2\n");
    CVeskRCPtr<CEffectParticleSystemSettings> spCopy = new CEffectParticleSystemSettings(*k.m_spSettings);
    EXPECT_EQ(spCopy->GetCache(), k->GetCache());
    EXPECT_EQ(spCopy->m_spColorJitter.Get(), k->m_spColorJitter.Get());
    EXPECT_EQ(spCopy->m_spTrail.Get(), k->m_spTrail.Get());
    EXPECT_EQ(spCopy->m_spSkin.Get(), k->m_spSkin.Get());
    EXPECT_EQ(spCopy->GetRateAnimation(), k->GetRateAnimation());
    ASSERT_EQ(spCopy->m_kPads.GetCount(), 1);
    // The pad list is copied, but the single pad object in it is shared by pointer.
    EXPECT_EQ(spCopy->m_kPads[0].Get(), k->m_kPads[0].Get());
    EXPECT_EQ(spCopy->m_kProperties.GetCount(), k->m_kProperties.GetCount());
    // Clearing the copy's property list must leave the original's three properties in place, which
    // shows the lists are separate arrays.
    spCopy->m_kProperties.Clear(false);
    EXPECT_EQ(k->m_kProperties.GetCount(), 3);
}

// ---- Launch pads

TEST(EffectParticleLaunchPad, NoPadSectionGivesTheWholeSphereAndTheDrawsComeInOrder) {
    // Without a LaunchPad section there is one pad on the settings' own node. Its launch ranges
    // cover the whole sphere, with the radius up to 5.
    ReadSettings k("[ParticleLaunchSpeed]\nMinSpeed=10\nMaxSpeed=20\n");
    ASSERT_EQ(k->m_kPads.GetCount(), 1);
    CEffectParticleLaunchPad* pkPad = k->m_kPads[0].Get();
    ASSERT_NE(dynamic_cast<CEffectParticleLaunchPadNode*>(pkPad), nullptr);
    EXPECT_EQ(static_cast<CEffectParticleLaunchPadNode*>(pkPad)->GetNode(), k.m_spNode.operator->());
    const CEffectParticleLaunchPadSettings* pkLaunch = pkPad->GetLaunchSettings();
    EXPECT_EQ(pkLaunch->m_fAngleFromZMin, 0.0f);
    EXPECT_NEAR(pkLaunch->m_fAngleFromZMax, 3.14159265f, 1e-6f);
    EXPECT_NEAR(pkLaunch->m_fAngleFromYMin, -3.14159265f, 1e-6f);
    EXPECT_EQ(pkLaunch->m_fRadiusMax, 5.0f);

    // The pad stands at (100, 0, 0) turned a quarter about z.
    k.m_spNode->SetTranslate(SgPoint3(100, 0, 0));
    SgMatrix3 kQuarter;
    kQuarter.MakeZRotation(1.5707963f);
    k.m_spNode->SetRotate(kQuarter);
    // The node is updated before the pad, so the pad reads the new world transform when it
    // updates.
    k.m_spNode->Update(0.0f);
    pkPad->Update(Frame(0.0f, 0.02f));
    for (int iSeed : {1, 7, 101}) {
        SCOPED_TRACE(iSeed);
        // Reseeding the shared generator, then making the mirror, lines the mirror's next four
        // draws up with the ones Launch will take.
        CVeskRandom::Shared().Seed(static_cast<uint32_t>(iSeed));
        Mirror kMirror;
        // The draws come in this order: angle from z over 0..pi, angle about z over -pi..pi,
        // radius over 0..5, speed over 10..20.
        const float fTheta = kMirror.U(0.0f, 3.14159265f);
        const float fPhi = kMirror.U(-3.14159265f, 3.14159265f);
        const float fRadius = kMirror.U(0.0f, 5.0f);
        const float fSpeed = kMirror.U(10.0f, 20.0f);
        // The unit direction from the two angles. It is turned by the node's rotation, so the
        // position is the node's place plus radius times the turned direction, and the velocity is
        // speed times that same direction.
        const SgPoint3 d(std::sin(fTheta) * std::cos(fPhi), std::sin(fTheta) * std::sin(fPhi), std::cos(fTheta));
        const SgPoint3 kTurned = kQuarter * d;
        SgPoint3 kPosition, kVelocity;
        pkPad->Launch(kPosition, kVelocity, *k.m_spSettings);
        ExpectNear3(kPosition, SgPoint3(100, 0, 0) + fRadius * kTurned);
        ExpectNear3(kVelocity, fSpeed * kTurned);
        // Four draws, no more.
        EXPECT_EQ(CVeskRandom::Shared().GetState(), kMirror.State());
    }
}

TEST(EffectParticleLaunchPad, AGeometryPadLaunchesInsideATriangleAlongItsNormal) {
    // "Surface" names the node holding a triangle in the plane z = 2, facing +z.
    SgPointer<SgNode> spSurface = MakeNode("surface", "[Effect]\r\nEffectName=Surface\r\n");
    // A single triangle with corners (0,0,2), (4,0,2) and (0,4,2).
    spSurface->AttachChild(new SgTriShape(MakeMeshData({{0, 0, 2}, {4, 0, 2}, {0, 4, 2}}, {0, 1, 2})));
    SgPointer<SgNode> spEmpty = MakeNode("empty", "[Effect]\r\nEffectName=Empty\r\n");
    spEmpty->AttachChild(new SgTriShape(MakeMeshData({}, {})));
    SgPointer<SgNode> spRoot = MakeNode("root", nullptr, {spSurface, spEmpty});
    // The root is raised by 10, so launches are expected at world z = 2 + 10 = 12.
    spRoot->SetTranslate(SgPoint3(0, 0, 10));
    spRoot->Update(0.0f);
    const CVeskRCPtr<CVeskIniFile> spIni = ParsedIni(
        "[LaunchPad0]\nLaunchPad=Surface\n[LaunchPad1]\nLaunchPad=Empty\n[LaunchPad2]\nLaunchPad=Nowhere\n"
        "[ParticleLaunchSpeed]\nMinSpeed=3\nMaxSpeed=3\n");
    // These settings get a null cache and are read against the root, so a pad whose name matches
    // no node falls back to the root.
    CVeskRCPtr<CEffectParticleSystemSettings> spSettings = new CEffectParticleSystemSettings(nullptr);
    spSettings->Read(spRoot, spIni.Get(), nullptr);
    ASSERT_EQ(spSettings->m_kPads.GetCount(), 3);
    CEffectParticleLaunchPad* pkSurface = spSettings->m_kPads[0].Get();
    ASSERT_NE(dynamic_cast<CEffectParticleLaunchPadGeometry*>(pkSurface), nullptr);
    // A surface without triangles launches from its node; a name found nowhere from the system's.
    auto* pkEmpty = dynamic_cast<CEffectParticleLaunchPadNode*>(spSettings->m_kPads[1].Get());
    ASSERT_NE(pkEmpty, nullptr);
    EXPECT_EQ(dynamic_cast<CEffectParticleLaunchPadGeometry*>(pkEmpty), nullptr);
    EXPECT_EQ(pkEmpty->GetNode(), spEmpty.operator->());
    auto* pkNowhere = dynamic_cast<CEffectParticleLaunchPadNode*>(spSettings->m_kPads[2].Get());
    ASSERT_NE(pkNowhere, nullptr);
    EXPECT_EQ(pkNowhere->GetNode(), spRoot.operator->());

    // The pad has to update once before launching so that it has the world transform.
    pkSurface->Update(Frame(0.0f, 0.02f));
    CVeskRandom::ResetSharedForTests();
    for (int i = 0; i < 20; ++i) {
        SgPoint3 kPosition, kVelocity;
        pkSurface->Launch(kPosition, kVelocity, *spSettings);
        // Points are expected strictly inside the triangle: x and y above 0 and their sum below 4,
        // at z 12. The velocity is the +z normal times the fixed speed of 3.
        EXPECT_NEAR(kPosition.z, 12.0f, 1e-4f);
        EXPECT_GT(kPosition.x, 0.0f);
        EXPECT_GT(kPosition.y, 0.0f);
        EXPECT_LT(kPosition.x + kPosition.y, 4.0f);
        ExpectNear3(kVelocity, SgPoint3(0, 0, 3));
    }
}

TEST(EffectParticleLaunchPad, PadMotionAddsToTheLaunchAndTheAccumulatorKeepsItsFraction) {
    // With radius 0 and speed 0, a launch adds nothing of its own. The position is then the node's
    // place and the velocity comes only from the pad's motion.
    ReadSettings k("[ParticleLaunchSpeed]\nPadSpeedMultiplier=0.5\nMinSpeed=0\nMaxSpeed=0\n"
                   "[LaunchPad0]\nLaunchShapeRadiusMax=0\n[ParticlesPerSecond]\nValues=10\n");
    CEffectParticleLaunchPad* pkPad = k->m_kPads[0].Get();
    k.m_spNode->Update(0.0f);
    // The accumulator gains rate times step: 10 * 0.1 = 1.
    pkPad->Update(Frame(0.0f, 0.1f));
    EXPECT_FLOAT_EQ(pkPad->m_fAccumulator, 1.0f);
    SgPoint3 kPosition, kVelocity;
    // The first update has no motion yet.
    pkPad->Launch(kPosition, kVelocity, *k.m_spSettings);
    ExpectNear3(kVelocity, SgPoint3::ZERO);
    // 2 units in 0.1 s at half weight: 10 units per second along the motion.
    k.m_spNode->SetTranslate(SgPoint3(0, 2, 0));
    k.m_spNode->Update(0.1f);
    // The accumulator is set to 3.5 by hand. The update is expected to drop the whole 3 and keep
    // 0.5, then add 0.1 * 10, giving 1.5.
    pkPad->m_fAccumulator = 3.5f;
    pkPad->Update(Frame(0.1f, 0.1f));
    EXPECT_FLOAT_EQ(pkPad->m_fAccumulator, 0.5f + 0.1f * 10.0f);
    pkPad->Launch(kPosition, kVelocity, *k.m_spSettings);
    ExpectNear3(kPosition, SgPoint3(0, 2, 0));
    // The node moved 2 units in 0.1 s, which is 20 units per second. Times the multiplier of 0.5
    // that gives 10 along +y.
    ExpectNear3(kVelocity, SgPoint3(0, 10, 0));
    // Exactly one owed is kept whole.
    pkPad->m_fAccumulator = 1.0f;
    // A zero step adds nothing, and the exact 1.0 is expected to stay.
    pkPad->Update(Frame(0.2f, 0.0f));
    EXPECT_FLOAT_EQ(pkPad->m_fAccumulator, 1.0f);
}

TEST(EffectParticleLaunchPad, ARateAnimationEndingAtZeroFinishesAndDropsARemovablePad) {
    // The rate runs from 5 down to 0 over one second. The settings' own pad and any pad added
    // later each get a copy of that animation.
    ReadSettings k("[ParticlesPerSecond]\nValues=5,0\nDuration=1\nCycleType=2\n");
    CEffectParticleLaunchPad* pkKept = k->m_kPads[0].Get();
    CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*k.m_spSettings, pkKept);
    // The point pad sits on a particle of the system. Removable lets the settings drop it once it
    // is finished.
    auto* pkPad = new CEffectParticleLaunchPadPoint(nullptr, spParticle.Get());
    pkPad->m_bRemovable = true;
    k->AddPad(pkPad);
    ASSERT_EQ(k->m_kPads.GetCount(), 2);
    ASSERT_NE(pkPad->GetRateAnimation(), nullptr);
    EXPECT_FALSE(pkPad->IsFinished());
    float fTime = 0.0f;
    // After 0.5 s the rate has not reached zero, so both pads remain.
    for (int i = 0; i < 5; ++i) k->Update(Frame(fTime += 0.1f, 0.1f));
    EXPECT_EQ(k->m_kPads.GetCount(), 2);
    // Seven more frames bring the time to 1.2 s, past the end of the animation. The finished
    // removable pad is then gone from the list.
    for (int i = 0; i < 7; ++i) k->Update(Frame(fTime += 0.1f, 0.1f));
    // The description's own pad stays, finished as it is.
    ASSERT_EQ(k->m_kPads.GetCount(), 1);
    EXPECT_EQ(k->m_kPads[0].Get(), pkKept);
    EXPECT_TRUE(pkKept->IsFinished());
}

// ---- Events

namespace {

class EffectParticleEventTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, since m_spLevel and m_kRoots come from it. Then the
        // generator, the event count and the log are reset, and the effect types are registered on
        // the level.
        GameSceneFileTest::SetUp();
        CVeskRandom::ResetSharedForTests();
        ResetEffectParticleEventSystemCountForTests();
        VeskLogResetForTests();
        RegisterEffectTypes(m_spLevel.Get(), nullptr);
        // Event files are written under the game's data/ini folder, so that folder must exist
        // before WriteIni runs.
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
        // Sparks gives a constant rate of 7 and a Burst section with radius 1. Tests ask for Burst
        // as an event's launch-pad section.
        WriteIni("Sparks.ini", "[ParticleSystem]\nAutoDelete=1\n[ParticlesPerSecond]\nValues=7\n[Burst]\nLaunchShapeRadiusMax=1\n");
        WriteIni("Smoke.ini", "[ParticleLifeTime]\nMaxLifeTime=3\n");
    }
    void TearDown() override {
        // The log is shut down before it is reset, and both happen before the level goes away in
        // the base teardown.
        VeskLogShutdown();
        VeskLogResetForTests();
        GameSceneFileTest::TearDown();
    }

    void WriteIni(const char* pcName, const char* pcText) {
        WriteWholeFile(m_kRoots.Game() + "/data/ini/" + pcName, pcText);
    }
    // The system the level's type makes from a node with the text, added to the level.
    CEffectParticleSystem* Create(const char* pcIni) {
        // The node is kept in m_kNodes, so it lives as long as the fixture.
        SgPointer<SgNode> spNode = MakeNode("fountain", pcIni);
        m_kNodes.push_back(spNode);
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        auto* pkSystem = dynamic_cast<CEffectParticleSystem*>(
            m_spLevel->FindObjectType("EffectParticleSystem")->CreateFromDescription(Description(spNode, spIni.Get())));
        // The system is added to the level only if the type made one. A null result goes back to
        // the test, whose ASSERT stops it.
        if (pkSystem) m_spLevel->AddObject(pkSystem);
        return pkSystem;
    }
    // Time keeps adding up over the test, so each call gives the level a later frame.
    void Frame(float fStep = 0.02f) {
        m_fTime += fStep;
        const CVeskGameFrameInfo kInfo = FrameInfo(m_spLevel.Get(), m_fTime, fStep);
        m_spLevel->Update(kInfo);
    }

    TempDir m_kWork{true};
    std::vector<SgPointer<SgNode>> m_kNodes;
    float m_fTime = 0.0f;
};

}  // namespace

TEST_F(EffectParticleEventTest, EventsOfOneFileShareOneSystemAndBadOnesAreDropped) {
    // Five events: Event1 names sparks.ini in lower case, Event2 names a missing file, Event3 has
    // an unknown action, and Event4 uses Smoke.
    CEffectParticleSystem* pkFountain = Create(
        "[Event0]\r\nAction=CREATE\r\nEvent=DESTROY\r\nIniFile=Sparks.ini\r\nLaunchPadSection=Burst\r\n"
        "[Event1]\r\nAction=ATTACH\r\nEvent=CREATE\r\nIniFile=sparks.ini\r\n"
        "[Event2]\r\nAction=CREATE\r\nEvent=DESTROY\r\nIniFile=Missing.ini\r\n"
        "[Event3]\r\nAction=Explode\r\nEvent=DESTROY\r\nIniFile=Smoke.ini\r\n"
        "[Event4]\r\nAction=CREATE\r\nEvent=CREATE\r\nIniFile=Smoke.ini\r\n");
    ASSERT_NE(pkFountain, nullptr);
    const CEffectParticleSystemSettings* pkSettings = pkFountain->GetSettings();
    // The missing file and the unknown action are expected to drop their events. The lower-case
    // name is expected to reach the same system as Event0, so three events share two systems.
    ASSERT_EQ(pkSettings->m_kEvents.GetCount(), 3);
    CEffectParticleSystemEvent* pkFirst = pkSettings->m_kEvents[0].Get();
    CEffectParticleSystemEvent* pkSecond = pkSettings->m_kEvents[1].Get();
    CEffectParticleSystemEvent* pkSmoke = pkSettings->m_kEvents[2].Get();
    EXPECT_EQ(pkFirst->GetAction(), CEffectParticleSystemEvent::ACTION_CREATE);
    EXPECT_EQ(pkFirst->GetEvent(), CEffectParticleSystemEvent::EVENT_DESTROY);
    EXPECT_EQ(pkSecond->GetAction(), CEffectParticleSystemEvent::ACTION_ATTACH);
    ASSERT_NE(pkFirst->GetSystem(), nullptr);
    EXPECT_EQ(pkFirst->GetSystem(), pkSecond->GetSystem());
    EXPECT_NE(pkSmoke->GetSystem(), nullptr);
    EXPECT_NE(pkSmoke->GetSystem(), pkFirst->GetSystem());
    EXPECT_EQ(EffectParticleEventSystemCount(), 2);
    CEffectParticleSystem* pkSparks = pkFirst->GetSystem();
    // Each event system's name ends in the event kind of the first event that made it: DESTROY for
    // Sparks, CREATE for Smoke.
    EXPECT_EQ(pkSparks->GetName(), VeskString("EVENT PARTICLE SYSTEM DESTROY"));
    EXPECT_EQ(pkSmoke->GetSystem()->GetName(), VeskString("EVENT PARTICLE SYSTEM CREATE"));
    EXPECT_EQ(pkSparks->GetLevel(), m_spLevel.Get());
    // The event system's description is the file's, with its pads read against its own node.
    EXPECT_TRUE(pkSparks->GetSettings()->m_bAutoDelete);
    EXPECT_EQ(pkSparks->GetSettings()->m_fParticlesPerSecond, 7.0f);
    EXPECT_EQ(pkSparks->GetSettings()->m_kPads.GetCount(), 1);
    // The event keeps settings apart from its system's, so their pads are different objects.
    EXPECT_NE(pkSparks->GetSettings()->m_kPads[0].Get(), pkFirst->GetSettings()->m_kPads[0].Get());

    VeskLogShutdown();
    // Error.log is read only after the log is shut down, as in every event test here.
    const std::string kLog = ReadWholeFile("Error.log");
    EXPECT_NE(kLog.find("'fountain'"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("Missing.ini"), std::string::npos) << kLog;
}

TEST_F(EffectParticleEventTest, CreatePutsAPointPadAtTheParticleAndAttachFollowsIt) {
    CEffectParticleSystem* pkFountain =
        Create("[Event0]\r\nAction=CREATE\r\nEvent=DESTROY\r\nIniFile=Sparks.ini\r\nLaunchPadSection=Burst\r\n"
               "[Event1]\r\nAction=ATTACH\r\nEvent=CREATE\r\nIniFile=Smoke.ini\r\n");
    ASSERT_NE(pkFountain, nullptr);
    CEffectParticleSystemSettings* pkSettings = pkFountain->GetSettings();
    ASSERT_EQ(pkSettings->m_kEvents.GetCount(), 2);
    // A particle of the fountain serves as the source that both events fire at.
    CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*pkSettings, pkSettings->m_kPads[0].Get());
    spParticle->m_kPosition = SgPoint3(1, 2, 3);
    CEffectParticleSystem* pkSparks = pkSettings->m_kEvents[0]->GetSystem();
    const int iPads = pkSparks->GetSettings()->m_kPads.GetCount();
    // CREATE adds one removable point pad to the Sparks system. It takes Sparks' rate of 7 and the
    // radius of 1 from the Burst section.
    pkSettings->m_kEvents[0]->Fire(pkFountain, spParticle.Get());
    ASSERT_EQ(pkSparks->GetSettings()->m_kPads.GetCount(), iPads + 1);
    CEffectParticleLaunchPad* pkPad = pkSparks->GetSettings()->m_kPads[iPads].Get();
    ASSERT_NE(dynamic_cast<CEffectParticleLaunchPadPoint*>(pkPad), nullptr);
    EXPECT_TRUE(pkPad->m_bRemovable);
    EXPECT_EQ(pkPad->m_fRate, 7.0f);
    EXPECT_EQ(pkPad->GetSourceParticle(), spParticle.Get());
    EXPECT_EQ(pkPad->GetTransform().m_Translate, SgPoint3(1, 2, 3));
    EXPECT_EQ(pkPad->GetLaunchSettings()->m_fRadiusMax, 1.0f);
    // The point stays where it was made.
    spParticle->m_kPosition = SgPoint3(5, 5, 5);
    EXPECT_EQ(pkPad->GetTransform().m_Translate, SgPoint3(1, 2, 3));

    CEffectParticleSystem* pkSmoke = pkSettings->m_kEvents[1]->GetSystem();
    // ATTACH adds a pad that follows the particle. It reads the particle's current place, (5,5,5),
    // rather than where the particle was.
    pkSettings->m_kEvents[1]->Fire(pkFountain, spParticle.Get());
    CEffectParticleLaunchPad* pkFollow = pkSmoke->GetSettings()->m_kPads[pkSmoke->GetSettings()->m_kPads.GetCount() - 1].Get();
    ASSERT_NE(dynamic_cast<CEffectParticleLaunchPadParticle*>(pkFollow), nullptr);
    EXPECT_EQ(pkFollow->GetTransform().m_Translate, SgPoint3(5, 5, 5));
    EXPECT_FALSE(pkFollow->IsFinished());
    // The following pad counts as finished once the particle's age passes its lifetime.
    spParticle->m_fAge = spParticle->m_fLifeTime + 1.0f;
    EXPECT_TRUE(pkFollow->IsFinished());

    // A system that is gone gets nothing.
    pkSmoke->MarkForRemoval();
    // One level frame after MarkForRemoval is enough for the event to lose its system. Firing
    // after that is expected to add nothing anywhere.
    Frame();
    EXPECT_EQ(pkSettings->m_kEvents[1]->GetSystem(), nullptr);
    pkSettings->m_kEvents[1]->Fire(pkFountain, spParticle.Get());
}

TEST_F(EffectParticleEventTest, EveryTenthEventSystemOfTheRunCarriesTheMark) {
    std::vector<CEffectParticleSystem*> kSystems;
    // Each fountain names Smoke with its own event, and each is expected to make its own system:
    // 11 in all.
    for (int i = 0; i < 11; ++i) {
        CEffectParticleSystem* pkFountain = Create("[Event0]\r\nAction=CREATE\r\nEvent=DESTROY\r\nIniFile=Smoke.ini\r\n");
        ASSERT_NE(pkFountain, nullptr);
        ASSERT_EQ(pkFountain->GetSettings()->m_kEvents.GetCount(), 1);
        kSystems.push_back(pkFountain->GetSettings()->m_kEvents[0]->GetSystem());
        ASSERT_NE(kSystems.back(), nullptr);
    }
    EXPECT_EQ(EffectParticleEventSystemCount(), 11);
    // Counting from the reset in SetUp, only the tenth system, at index 9, carries the mark.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(kSystems[i]->HasFlag(CVeskGameObject::FLAG_MARK), i == 9) << i;
}

TEST_F(EffectParticleEventTest, ALevelWithoutTheTypeAndAFileNamingItselfStartNothing) {
    // Loop.ini holds an event that names Loop.ini again.
    WriteIni("Loop.ini", "[Event0]\nAction=CREATE\nEvent=DESTROY\nIniFile=Loop.ini\n");
    CEffectParticleSystem* pkLooping = Create("[Event0]\r\nAction=CREATE\r\nEvent=CREATE\r\nIniFile=Loop.ini\r\n");
    ASSERT_NE(pkLooping, nullptr);
    // The outer event keeps its file; the file's own event that leads back to it is dropped.
    ASSERT_EQ(pkLooping->GetSettings()->m_kEvents.GetCount(), 1);
    // Reading the file for the outer event drops the inner event, so the chain ends after one
    // level.
    EXPECT_EQ(pkLooping->GetSettings()->m_kEvents[0]->GetSettings()->m_kEvents.GetCount(), 0);

    // This level has had no effect types registered, so the event below cannot make a system.
    CVeskRCPtr<CVeskGameLevel> spBare = new CVeskGameLevel(false, nullptr);
    SgPointer<SgNode> spNode = MakeNode("lonely");
    const CVeskRCPtr<CVeskIniFile> spIni = ParsedIni("[Event0]\nAction=CREATE\nEvent=DESTROY\nIniFile=Smoke.ini\n");
    CVeskRCPtr<CEffectParticleSystemSettings> spSettings = new CEffectParticleSystemSettings(nullptr);
    const int iBefore = EffectParticleEventSystemCount();
    spSettings->Read(spNode, spIni.Get(), spBare.Get());
    ASSERT_EQ(spSettings->m_kEvents.GetCount(), 1);
    // The event itself is kept, with a null system, and the system count does not change.
    EXPECT_EQ(spSettings->m_kEvents[0]->GetSystem(), nullptr);
    EXPECT_EQ(EffectParticleEventSystemCount(), iBefore);
    CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*spSettings, spSettings->m_kPads[0].Get());
    // Firing an event that has no system, with a null owner, is expected to return without effect.
    spSettings->m_kEvents[0]->Fire(nullptr, spParticle.Get());

    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    // The log is expected to name the lonely node and the file that led back to itself.
    EXPECT_NE(kLog.find("'lonely'"), std::string::npos) << kLog;
    EXPECT_NE(kLog.find("Loop.ini"), std::string::npos) << kLog;
}

// A damaged file of an event's particle system is named in its "Error.log" line by its path, with
// the section and key, whatever part of the reading finds the damage.
TEST_F(EffectParticleEventTest, LinesAboutAnEventFileNameTheFileSectionAndKey) {
    struct Case {
        // The text is written into the event's file. pcLogged is the part the log line must hold.
        const char* pcText;  // of the event's file
        const char* pcLogged;
    };
    const std::vector<Case> kCases = {
        {"[ParticlesPerSecond]\nMaxParticles=lots\n", "[ParticlesPerSecond] MaxParticles=lots"},
        {"[ParticlesPerSecond]\nValues=nan\n", "[ParticlesPerSecond] Values=nan"},
        {"[ParticleLifeTime]\nMaxLifeTime=1e30\n", "[ParticleLifeTime] MaxLifeTime=1e30"},
        {"[ParticleTrail]\nFadeSpeed=-1\n", "[ParticleTrail] FadeSpeed=-1"},
        {"[Event0]\nAction=CREATE\nEvent=CREATE\nIniFile=Nowhere.ini\n", "[Event0] IniFile=Nowhere.ini"},
        {"[Effect]\nVizType=Sometimes\n", "[Effect] unknown VizType 'Sometimes'"},
    };
    for (size_t i = 0; i < kCases.size(); ++i) {
        const Case& k = kCases[i];
        SCOPED_TRACE(k.pcLogged);
        // Each case starts with an empty log, so a line found belongs to this case.
        VeskLogResetForTests();
        // A file of its own each: the INI cache keeps what it read.
        const std::string kName = "Damaged" + std::to_string(i) + ".ini";
        WriteIni(kName.c_str(), k.pcText);
        CEffectParticleSystem* pkFountain =
            Create(("[Event0]\r\nAction=CREATE\r\nEvent=DESTROY\r\nIniFile=" + kName + "\r\n").c_str());
        ASSERT_NE(pkFountain, nullptr);
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        // The part of the line before the logged text must name the event's file by path, as "file
        // '...Damaged<i>.ini': ".
        const size_t uAt = kLog.find(k.pcLogged);
        ASSERT_NE(uAt, std::string::npos) << kLog;
        // rfind searches back from the match to the newline before it, so the check looks only at
        // the start of that same line.
        const size_t uStart = kLog.rfind('\n', uAt);
        const std::string kLine = kLog.substr(uStart == std::string::npos ? 0 : uStart, uAt - uStart);
        EXPECT_NE(kLine.find("file '"), std::string::npos) << kLog;
        EXPECT_NE(kLine.find(kName + "': "), std::string::npos) << kLog;
        // No line anywhere may fall back to "<no name".
        EXPECT_EQ(kLog.find("<no name"), std::string::npos) << kLog;
        // The fountain is removed and one frame is run, so the next case starts without this
        // case's systems in the level.
        pkFountain->MarkForRemoval();
        Frame();
    }
}

}  // namespace EffectParticleSettingsTestFile
