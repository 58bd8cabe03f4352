/*
 * Tests the particle effect system: how launch pads emit, how damaged INI values are refused or
 * capped with a line in "Error.log", how the work of a frame is bounded, how events chain systems,
 * how particles move, and the quads, ribbons and pixels they produce. The fixture builds a system
 * from a node's INI text through the level's registered "EffectParticleSystem" type and adds it to
 * the level. Tests then step every object with Frame, or step one system directly with Simulate
 * and a hand-made frame info. Emit and direct writes to pad accumulators, ages and positions put
 * the particles into exact states. SetUp resets the shared random generator, the event system
 * count and the static trail triangle high mark, so no test sees another's numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/effects/CEffectJitter.h"
#include "game/effects/RegisterEffectTypes.h"
#include "game/effects/particles/CEffectParticle.h"
#include "game/effects/particles/CEffectParticleLaunchPad.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/effects/particles/CEffectParticleSystemEvent.h"
#include "game/effects/particles/CEffectParticleSystemSettings.h"
#include "game/effects/particles/CEffectParticleTrail.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/GameSceneFileTest.h"
#include "tests/game/shadows/OffscreenGL.h"
#include "tests/support/TempDir.h"

namespace EffectParticleSimulationTestFile {

namespace {

// Frame info carrying only a time and a step, for calling Simulate or Step directly without the
// level's own FrameInfo.
CVeskGameFrameInfo StepInfo(float fTime, float fStep) {
    CVeskGameFrameInfo kInfo;
    kInfo.m_fTime = fTime;
    kInfo.m_fFrameStep = fStep;
    return kInfo;
}

// Component-wise nearness of two points, each axis within the same tolerance (1e-4 unless given).
void ExpectNear3(const SgPoint3& a, const SgPoint3& b, float fTolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, fTolerance);
    EXPECT_NEAR(a.y, b.y, fTolerance);
    EXPECT_NEAR(a.z, b.z, fTolerance);
}

// Reads particle settings for a node from INI text held in memory, with no level or system behind
// them, so tests can build particles and trails by hand. The returned reference-counted pointer
// keeps the settings alive while particles use them.
CVeskRCPtr<CEffectParticleSystemSettings> SettingsOf(const char* pcText, SgAVObject* pkNode) {
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile("test.ini");
    CVeskIniStringReader kReader(pcText);
    spIni->Parse(kReader);
    CVeskRCPtr<CEffectParticleSystemSettings> spSettings = new CEffectParticleSystemSettings(nullptr);
    spSettings->Read(pkNode, spIni.Get(), nullptr);
    return spSettings;
}

// Scene fixture for whole systems: it creates systems in a level, steps the level frame by frame,
// and reaches the stats that the system type shares among all its systems.
class EffectParticleSystemTest : public GameSceneFileTest {
protected:
    // The base SetUp runs first because m_spLevel and m_kRoots come from it. Types are registered
    // after that, so Create can find "EffectParticleSystem". The data/ini folder is made ahead of
    // WriteIni, which writes into it.
    void SetUp() override {
        GameSceneFileTest::SetUp();
        CVeskRandom::ResetSharedForTests();
        ResetEffectParticleEventSystemCountForTests();
        CEffectParticleSystem::ResetMostTrailTrianglesForTests();
        RegisterEffectTypes(m_spLevel.Get(), nullptr);
        std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
    }

    // Writes a whole file under the game root's data/ini folder. The IniFile= names in these
    // tests' events are found there.
    void WriteIni(const char* pcName, const char* pcText) { WriteWholeFile(m_kRoots.Game() + "/data/ini/" + pcName, pcText); }
    // A system made by the level's type from a node with the text (switched on), in the level.
    CEffectParticleSystem* Create(const std::string& kText, const char* pcName = "fountain") {
        // InitiallyEnabled is put before the caller's text, so a later [Effect] section in that
        // text adds to it. The root is updated after attaching so the node's transforms are
        // current before the description is read.
        SgPointer<SgNode> spNode = MakeNode(pcName, ("[Effect]\r\nInitiallyEnabled=1\r\n" + kText).c_str());
        m_spRoot->AttachChild(spNode);
        m_spRoot->Update(0.0f);
        const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        // CreateFromDescription may return null, or an object that is not a particle system, and
        // the cast then gives null. Only a real system is added to the level; the caller gets null
        // otherwise and asserts on it.
        auto* pkSystem = dynamic_cast<CEffectParticleSystem*>(
            m_spLevel->FindObjectType("EffectParticleSystem")->CreateFromDescription(Description(spNode, spIni.Get())));
        if (pkSystem) m_spLevel->AddObject(pkSystem);
        return pkSystem;
    }
    // The stats belong to the type, not to one system, so they add up over every system a test
    // made. Tests compare values taken before and after a step rather than absolute counts.
    CEffectParticleSystemStats* Stats() {
        return static_cast<CEffectParticleSystemType*>(m_spLevel->FindObjectType("EffectParticleSystem"))->GetStats();
    }
    // Advances the fixture clock before the update, so the level sees the time at the end of the
    // step.
    void Frame(float fStep = 0.02f) {
        m_fTime += fStep;
        m_spLevel->Update(FrameInfo(m_spLevel.Get(), m_fTime, fStep));
    }
    // Emits exactly n particles from the first pad at once.
    void Emit(CEffectParticleSystem* pkSystem, int n) {
        // An accumulator of n + 0.5 owes n whole rounds of one particle and leaves 0.5 over, as
        // the 3.5 case below shows with 3 made. The zero step then adds no rate emission and ages
        // nothing.
        pkSystem->GetSettings()->m_kPads[0]->m_fAccumulator = static_cast<float>(n) + 0.5f;
        pkSystem->Simulate(StepInfo(m_fTime, 0.0f));
    }
    // A camera at the height above the origin looking down, +y up on its screen.
    SgPointer<SgCamera> CameraFromAbove(float fHeight) {
        SgPointer<SgCamera> spCamera = new SgCamera;
        spCamera->SgAVObject::SetTranslate(SgPoint3(0, 0, fHeight));
        // The camera's transform is updated before LookAtWorldPoint, which works from the world
        // position set just above.
        spCamera->Update(0.0f, true);
        spCamera->LookAtWorldPoint(SgPoint3(0, 0, 0), SgPoint3(0, 1, 0));
        return spCamera;
    }

    // Running time handed to the level by Frame and to Simulate by Emit. It only ever grows.
    float m_fTime = 0.0f;
};

// Particles that stand still: no speed, no gravity, no emission by rate, a life of 100 s and a pad
// of zero radius. Each one starts exactly at its pad and stays until a test moves it or kills it.
constexpr const char* kStill = "[ParticleLaunchSpeed]\r\nMinSpeed=0\r\nMaxSpeed=0\r\nGravity=0\r\n"
                               "[ParticlesPerSecond]\r\nValues=0\r\n[ParticleLifeTime]\r\nMinLifeTime=100\r\nMaxLifeTime=100\r\n"
                               "[LaunchPad0]\r\nLaunchShapeRadiusMax=0\r\n";

}  // namespace

// ---- Emission

TEST_F(EffectParticleSystemTest, TheSystemHangsItsGeometryUnderTheSceneRootAndIsBoundToIt) {
    // VizType=Static is given on purpose, so the test can show that the system ignores it and
    // still places itself dynamically.
    CEffectParticleSystem* pkSystem = Create(std::string(kStill) + "[ParticleTrail]\r\n[Effect]\r\nVizType=Static\r\n");
    ASSERT_NE(pkSystem, nullptr);
    EXPECT_EQ(pkSystem->GetName(), VeskString("EffectParticleSystem0"));
    ASSERT_NE(pkSystem->GetParticleGeometry(), nullptr);
    ASSERT_NE(pkSystem->GetTrailGeometry(), nullptr);
    EXPECT_EQ(pkSystem->GetParticleGeometry()->GetParent(), m_spRoot.operator->());
    EXPECT_EQ(pkSystem->GetTrailGeometry()->GetParent(), m_spRoot.operator->());
    EXPECT_STREQ(pkSystem->GetParticleGeometry()->GetName(), "EffectParticleSystem PARTICLE fountain");
    EXPECT_STREQ(pkSystem->GetTrailGeometry()->GetName(), "EffectParticleSystem TRAIL fountain");
    EXPECT_EQ(pkSystem->GetNode(), pkSystem->GetParticleGeometry());
    // Placed dynamically whatever the node's VizType says, and updated every frame.
    EXPECT_EQ(pkSystem->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_TRUE(pkSystem->IsActive());
    // The two extra nodes are the particle quads and the trail ribbons, each attached under the
    // root.
    EXPECT_EQ(pkSystem->GetExtraNodeCount(), 2);
    // The quads start with room for 10 particles, before anything has been emitted.
    EXPECT_EQ(pkSystem->GetQuadCapacity(), 10);
    // Leaving the level takes the geometry out of the scene.
    SgPointer<SgTriStrips> spQuads = pkSystem->GetParticleGeometry();
    pkSystem->MarkForRemoval();
    Frame();
    EXPECT_EQ(spQuads->GetParent(), nullptr);
}

TEST_F(EffectParticleSystemTest, PadsEmitOneParticlePerVisitWithinTheLimit) {
    // MaxParticles 1 never emits.
    CEffectParticleSystem* pkNone = Create("[ParticlesPerSecond]\r\nValues=100\r\nMaxParticles=1\r\n");
    ASSERT_NE(pkNone, nullptr);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(pkNone->GetParticleCount(), 0);

    // 3.5 owed: three rounds of one particle each, 0.5 kept.
    CEffectParticleSystem* pkSystem = Create(kStill);
    CEffectParticleLaunchPad* pkPad = pkSystem->GetSettings()->m_kPads[0].Get();
    // A zero step lets only the accumulator emit: 3.5 owed makes 3 rounds of one particle each.
    pkPad->m_fAccumulator = 3.5f;
    pkSystem->Simulate(StepInfo(m_fTime, 0.0f));
    EXPECT_EQ(pkSystem->GetParticleCount(), 3);
    EXPECT_FLOAT_EQ(pkPad->m_fAccumulator, 0.5f);

    // At MaxParticles - 1 the emission stops and the pad keeps what it owed.
    CEffectParticleSystem* pkLimited = Create("[ParticleLaunchSpeed]\r\nMinSpeed=0\r\nMaxSpeed=0\r\n"
                                              "[ParticlesPerSecond]\r\nValues=0\r\nMaxParticles=3\r\n");
    CEffectParticleLaunchPad* pkLimitedPad = pkLimited->GetSettings()->m_kPads[0].Get();
    // A limit of 3 allows 2 particles. Of the 5.5 owed, 2 are paid and 3.5 stays owed because the
    // limit stopped the emission.
    pkLimitedPad->m_fAccumulator = 5.5f;
    pkLimited->Simulate(StepInfo(m_fTime, 0.0f));
    EXPECT_EQ(pkLimited->GetParticleCount(), 2);
    EXPECT_FLOAT_EQ(pkLimitedPad->m_fAccumulator, 3.5f);
}

// Damaged limits and rates: a text that is no count, NaN, negative or beyond an int is refused, a
// limit above what the quads draw is capped, each with an "Error.log" line naming the node; the
// particles made and stepped in a frame never pass the limit, however high the rate.
TEST_F(EffectParticleSystemTest, DamagedLimitsAndRatesAreRefusedOrCappedAndBoundTheWorkOfAFrame) {
    // One damaged or extreme [ParticlesPerSecond] text, with the limit and rate expected to be
    // read from it and the log text expected from it.
    struct Case {
        const char* pcName;
        const char* pcRate;  // the lines of [ParticlesPerSecond]
        int iLimit;
        float fRate;
        const char* pcLogged;  // "" for no line
    };
    // The cap on MaxParticles. The table shows 16380 is read as exactly this cap and logs nothing.
    constexpr int kMost = CEffectParticleSystem::MOST_QUADS;
    // A refused limit reads as 50 and a refused rate reads as 50. A rate refused because of one
    // bad animation key falls back as a whole, so it keeps no animation.
    const std::vector<Case> kCases = {
        {"a huge rate under a huge limit", "Values=1e9\r\nMaxParticles=100000\r\n", kMost, 1e9f, "MaxParticles=100000 is above"},
        {"a limit of a million", "Values=1e9\r\nMaxParticles=1000000\r\n", kMost, 1e9f, "MaxParticles=1000000 is above"},
        {"the largest drawn limit", "Values=1e9\r\nMaxParticles=16380\r\n", kMost, 1e9f, ""},
        {"a limit beyond an int", "Values=1e9\r\nMaxParticles=1e10\r\n", 50, 1e9f, "MaxParticles=1e10 is not a count"},
        {"a NaN limit", "Values=100\r\nMaxParticles=nan\r\n", 50, 100.0f, "MaxParticles=nan is not a count"},
        {"a negative limit", "Values=100\r\nMaxParticles=-3\r\n", 50, 100.0f, "MaxParticles=-3 is not a count"},
        {"a limit that is no number", "Values=100\r\nMaxParticles=lots\r\n", 50, 100.0f, "MaxParticles=lots is not a count"},
        {"a NaN rate", "Values=nan\r\nMaxParticles=200\r\n", 200, 50.0f, "Values=nan holds a rate"},
        {"a negative rate", "Values=-1e9\r\nMaxParticles=200\r\n", 200, 50.0f, "Values=-1e9 holds a rate"},
        {"an infinite rate", "Values=1e39\r\nMaxParticles=200\r\n", 200, 50.0f, "Values=1e39 holds a rate"},
        {"an animated rate with a NaN key", "Values=5,nan\r\nMaxParticles=200\r\n", 200, 50.0f, "Values=5,nan holds a rate"},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.pcName);
        // Each case gets a fresh TempDir and a fresh log, so the log read below holds only the
        // lines written while this case's system was created.
        TempDir kWork(true);
        VeskLogResetForTests();
        // Particles live for less than a frame: every frame the whole limit dies and is made again.
        CEffectParticleSystem* pkSystem =
            Create(std::string("[ParticleLifeTime]\r\nMinLifeTime=0.01\r\nMaxLifeTime=0.01\r\n[ParticlesPerSecond]\r\n") +
                   k.pcRate);
        // The log is shut down before its file is read and reset afterwards, so later cases and
        // later logging start clean.
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        ASSERT_NE(pkSystem, nullptr);
        const CEffectParticleSystemSettings& kSettings = *pkSystem->GetSettings();
        EXPECT_EQ(kSettings.m_iMaxParticles, k.iLimit);
        EXPECT_FLOAT_EQ(kSettings.m_fParticlesPerSecond, k.fRate);
        // In every case the rate is left constant: even "5,nan" keeps no rate animation.
        EXPECT_EQ(kSettings.GetRateAnimation(), nullptr);
        if (*k.pcLogged) {
            EXPECT_NE(kLog.find("'fountain'"), std::string::npos) << kLog;
            EXPECT_NE(kLog.find(k.pcLogged), std::string::npos) << kLog;
        } else {
            EXPECT_EQ(kLog, "");
        }
        // Each frame is measured by the change in the shared counters. Neither the particles made
        // nor the particles stepped may pass the limit less one, and no pad may owe more than the
        // limit, even at a rate of 1e9.
        for (int f = 0; f < 4; ++f) {
            const int64_t lMade = Stats()->m_lParticlesMade;
            const int64_t lStepped = Stats()->m_lParticlesStepped;
            Frame(0.05f);
            EXPECT_LE(Stats()->m_lParticlesMade - lMade, k.iLimit - 1) << f;
            EXPECT_LE(Stats()->m_lParticlesStepped - lStepped, k.iLimit - 1) << f;
            EXPECT_LE(pkSystem->GetParticleCount(), k.iLimit - 1) << f;
            for (int i = 0; i < kSettings.m_kPads.GetCount(); ++i) EXPECT_LE(kSettings.m_kPads[i]->m_fAccumulator, k.iLimit) << f;
            // A rate far above the limit fills it every frame.
            if (k.fRate > 1e6f) {
                EXPECT_EQ(pkSystem->GetParticleCount(), k.iLimit - 1) << f;
            }
        }
        // The system is removed and the removal applied, so the next case's Create starts with no
        // leftover system in the level.
        pkSystem->MarkForRemoval();
        Frame();
    }
}

// Damaged life times and trail fade speeds: a text that is no number, NaN, an infinity or below 0 is
// refused, one above the most is capped, each with an "Error.log" line naming the node, section and
// key; a good value is taken without a line. The particles made live no longer than the most.
TEST_F(EffectParticleSystemTest, DamagedLifeTimesAndFadeSpeedsAreRefusedOrCapped) {
    // One key of [ParticleLifeTime] or [ParticleTrail] with its text, the value it should read as,
    // and the log text it should cause.
    struct Case {
        const char* pcSection;
        const char* pcKey;
        const char* pcValue;
        float fExpected;
        const char* pcLogged;  // "" for no line
    };
    // The table shows 3600 is read as MOST_LIFE_TIME without a line, so the most life time equals
    // 3600.
    constexpr float kLife = CEffectParticleSystemSettings::MOST_LIFE_TIME;
    constexpr float kFade = CEffectParticleTrailSettings::MOST_FADE_SPEED;
    // Refused values keep the defaults the table shows: MinLifeTime 0.5, MaxLifeTime 1.0,
    // FadeSpeed 4. 1e39 does not fit a float, so it counts as not a number rather than being
    // capped.
    const std::vector<Case> kCases = {
        {"ParticleLifeTime", "MinLifeTime", "nan", 0.5f, "is not a number"},
        {"ParticleLifeTime", "MinLifeTime", "-1", 0.5f, "is not a number"},
        {"ParticleLifeTime", "MinLifeTime", "1e30", kLife, "is above the most"},
        {"ParticleLifeTime", "MinLifeTime", "0.25", 0.25f, ""},
        {"ParticleLifeTime", "MaxLifeTime", "nan", 1.0f, "is not a number"},
        {"ParticleLifeTime", "MaxLifeTime", "-1", 1.0f, "is not a number"},
        {"ParticleLifeTime", "MaxLifeTime", "1e30", kLife, "is above the most"},
        {"ParticleLifeTime", "MaxLifeTime", "1e39", 1.0f, "is not a number"},
        {"ParticleLifeTime", "MaxLifeTime", "long", 1.0f, "is not a number"},
        {"ParticleLifeTime", "MaxLifeTime", "3600", kLife, ""},
        {"ParticleTrail", "FadeSpeed", "nan", 4.0f, "is not a number"},
        {"ParticleTrail", "FadeSpeed", "-1", 4.0f, "is not a number"},
        {"ParticleTrail", "FadeSpeed", "1e30", kFade, "is above the most"},
        {"ParticleTrail", "FadeSpeed", "0", 0.0f, ""},
        {"ParticleTrail", "FadeSpeed", "2.5", 2.5f, ""},
    };
    for (const Case& k : kCases) {
        // Exactly the "[Section] Key=Value" text the log line must contain, and also the name
        // shown by the trace.
        const std::string kLine = std::string("[") + k.pcSection + "] " + k.pcKey + "=" + k.pcValue;
        SCOPED_TRACE(kLine);
        TempDir kWork(true);
        VeskLogResetForTests();
        // A rate of 200 makes particles during the three frames below, so their life times can be
        // checked.
        CEffectParticleSystem* pkSystem = Create(std::string("[ParticlesPerSecond]\r\nValues=200\r\n[") + k.pcSection +
                                                 "]\r\n" + k.pcKey + "=" + k.pcValue + "\r\n");
        VeskLogShutdown();
        const std::string kLog = ReadWholeFile("Error.log");
        VeskLogResetForTests();
        ASSERT_NE(pkSystem, nullptr);
        const CEffectParticleSystemSettings& kSettings = *pkSystem->GetSettings();
        // Picks the setting that the case's key fills. Any key other than the two life times is
        // read as the trail's fade speed.
        const float fRead = std::string(k.pcKey) == "MinLifeTime"   ? kSettings.m_fMinLifeTime
                            : std::string(k.pcKey) == "MaxLifeTime" ? kSettings.m_fMaxLifeTime
                                                                    : kSettings.m_spTrail->m_fFadeSpeed;
        EXPECT_FLOAT_EQ(fRead, k.fExpected);
        if (*k.pcLogged) {
            EXPECT_NE(kLog.find("node 'fountain'"), std::string::npos) << kLog;
            EXPECT_NE(kLog.find(kLine), std::string::npos) << kLog;
            EXPECT_NE(kLog.find(k.pcLogged), std::string::npos) << kLog;
        } else {
            EXPECT_EQ(kLog, "");
        }
        for (int f = 0; f < 3; ++f) Frame(0.05f);
        ASSERT_GT(pkSystem->GetParticleCount(), 0);
        for (int i = 0; i < pkSystem->GetParticleCount(); ++i) {
            const float fLife = pkSystem->GetParticle(i)->m_fLifeTime;
            // Whatever the setting read as, every live particle was given a life time between 0
            // and the most.
            EXPECT_TRUE(fLife >= 0.0f && fLife <= kLife) << fLife;
        }
        pkSystem->MarkForRemoval();
        Frame();
    }
}

// A trail that never fades nor loses points (FadeSpeed 0, Optimize 0, a point every step) of
// particles that outlive the run keeps no more points than all the system's trails can be drawn
// with, told once to "Error.log"; the ribbons then stay within the vertices the renderer draws.
TEST_F(EffectParticleSystemTest, TrailsThatNeverFadeKeepWhatTheRibbonsCanDraw) {
    TempDir kWork(true);
    VeskLogResetForTests();
    CEffectParticleSystem* pkSystem =
        Create("[ParticlesPerSecond]\r\nValues=1e6\r\nMaxParticles=1000\r\n"
               "[ParticleLifeTime]\r\nMinLifeTime=100\r\nMaxLifeTime=100\r\n"
               "[ParticleTrail]\r\nInterval=0\r\nFadeSpeed=0\r\n[ParticleTrailOptimization]\r\nOptimize=0\r\n");
    ASSERT_NE(pkSystem, nullptr);
    // The system-wide MOST_POINTS is shared among the 999 particles that a limit of 1000 allows,
    // which gives each trail's point cap. Integer division drops any remainder.
    const int iMost = CEffectParticleTrailSettings::MOST_POINTS / 999;
    EXPECT_EQ(pkSystem->GetSettings()->m_spTrail->m_iMostPoints, iMost);
    // Interval 0 drops a point every step. FadeSpeed 0 and Optimize 0 remove none. 100 frames
    // therefore push every trail to its cap.
    for (int f = 0; f < 100; ++f) Frame();
    ASSERT_EQ(pkSystem->GetParticleCount(), 999);
    int iLongest = 0;
    for (int i = 0; i < pkSystem->GetParticleCount(); ++i)
        iLongest = std::max(iLongest, pkSystem->GetParticle(i)->GetTrail()->GetPointCount());
    EXPECT_EQ(iLongest, iMost);
    // Builds the ribbons with no camera, so the triangle and vertex counts below can be read.
    ASSERT_TRUE(pkSystem->BuildTrailGeometry(nullptr));
    // Every ribbon drawn whole: 2n - 2 triangles for each trail of n points.
    EXPECT_EQ(pkSystem->GetLastTrailTriangles(), 999 * (2 * iMost - 2));
    EXPECT_LE(pkSystem->GetTrailGeometry()->GetModelData()->GetVertexCount(), CEffectParticleSystem::MOST_TRAIL_VERTICES);
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    // The per-trail cap keeps the whole within the ribbon vertices, so the system-wide "trails
    // need more than" line is never written.
    EXPECT_EQ(kLog.find("trails need more than"), std::string::npos) << kLog;
    const size_t uFirst = kLog.find("node 'fountain': [ParticleTrail] a trail passed " + std::to_string(iMost) + " points");
    ASSERT_NE(uFirst, std::string::npos) << kLog;
    // Nothing after the end of the first line mentions [ParticleTrail] again: the cap is reported
    // once, not once per trail or per frame.
    EXPECT_EQ(kLog.find("[ParticleTrail]", kLog.find('\n', uFirst)), std::string::npos) << kLog;
    pkSystem->MarkForRemoval();
    Frame();
}

// A chain: every particle a parent makes puts a point pad into a child of constant rate, and such
// pads never finish. The child keeps no more event pads than the particles it may keep alive, each
// new pad taking an earlier one's place (so the chain follows the newest particles), and says so
// once, naming its file; pads, particles and the parent particles the pads hold stay bounded.
TEST_F(EffectParticleSystemTest, AChainIntoAConstantRateKeepsItsPadsWithinItsParticleLimit) {
    TempDir kWork(true);
    VeskLogResetForTests();
    // The child is a constant-rate system of at most 40 particles. A parent particle makes one
    // event pad in it each time it is created.
    WriteIni("Splash.ini", "[Effect]\nInitiallyEnabled=1\n[ParticlesPerSecond]\nValues=20\nMaxParticles=40\n"
                           "[ParticleLifeTime]\nMinLifeTime=0.5\nMaxLifeTime=0.5\n");
    // The parent makes up to 99 particles living 0.01 s at 5000 a second. Each one fires the
    // CREATE event, so event pads arrive far faster than the child could ever use them.
    CEffectParticleSystem* pkParent =
        Create("[ParticlesPerSecond]\r\nValues=5000\r\nMaxParticles=100\r\n"
               "[ParticleLifeTime]\r\nMinLifeTime=0.01\r\nMaxLifeTime=0.01\r\n"
               "[Event0]\r\nEvent=CREATE\r\nAction=CREATE\r\nIniFile=Splash.ini\r\n");
    ASSERT_NE(pkParent, nullptr);
    ASSERT_EQ(pkParent->GetSettings()->m_kEvents.GetCount(), 1);
    CEffectParticleSystem* pkChild = pkParent->GetSettings()->m_kEvents[0]->GetSystem();
    ASSERT_NE(pkChild, nullptr);
    const CEffectParticleSystemSettings& kChild = *pkChild->GetSettings();
    ASSERT_EQ(kChild.m_iMaxParticles, 40);
    // The cap on event pads equals the child's particle limit less one: 40 gives 39.
    EXPECT_EQ(kChild.MostEventPads(), 39);
    const int64_t lMadeBefore = Stats()->m_lParticlesMade;
    for (int f = 0; f < 60; ++f) {
        Frame();
        // The child's own pad and at most 39 of the events.
        ASSERT_LE(kChild.m_kPads.GetCount(), 40) << f;
        ASSERT_LE(pkChild->GetParticleCount(), 39) << f;
        ASSERT_LE(pkParent->GetParticleCount(), 99) << f;
    }
    // The parent made a particle a pad for thousands of times.
    EXPECT_GT(Stats()->m_lParticlesMade - lMadeBefore, 5000);
    EXPECT_EQ(kChild.m_kPads.GetCount(), 40);
    EXPECT_EQ(kChild.GetEventPadCount(), 39);
    // The newest pads sit at the parent's live particles: new pads took the places of old ones.
    int iAtLive = 0;
    // Counts the child's pads whose source is a particle the parent still holds. Pads from
    // long-dead particles only would show that new pads were being dropped instead of replacing
    // old ones.
    for (int i = 0; i < kChild.m_kPads.GetCount(); ++i)
        for (int j = 0; j < pkParent->GetParticleCount(); ++j)
            if (kChild.m_kPads[i]->GetSourceParticle() == pkParent->GetParticle(j)) ++iAtLive;
    EXPECT_GT(iAtLive, 0);
    EXPECT_GT(pkChild->GetParticleCount(), 0);
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    // The "more than 39 pads" line appears exactly once in the log, however many pads were
    // refused.
    const size_t uLine = kLog.find("more than 39 pads");
    ASSERT_NE(uLine, std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("more than 39 pads", uLine + 1), std::string::npos) << kLog;
    // The text from the start of that line up to the match must name the child's file, Splash.ini,
    // not a system without a name.
    const size_t uLineStart = kLog.rfind('\n', uLine);
    const std::string kLineText = kLog.substr(uLineStart == std::string::npos ? 0 : uLineStart, uLine - uLineStart);
    EXPECT_NE(kLineText.find("Splash.ini'"), std::string::npos) << kLog;
    EXPECT_EQ(kLog.find("<no name"), std::string::npos) << kLog;
}

// Files whose two events both name the next: each link would double the files read and the
// systems started. One effect's chains read no more files than the bound, told once naming the
// event that was cut, and the work of 120 frames stays within what that many systems may do.
// Shorter fan-outs come first and each is checked as soon as it is loaded, so that a bound that
// does not hold fails at a few hundred systems rather than loading sixty thousand.
TEST_F(EffectParticleSystemTest, AFanOutOfEventFilesStaysWithinTheFilesOneEffectMayChain) {
    // Each system in the fan-out may hold 19 particles. The per-frame bounds below are multiples
    // of that.
    constexpr int kMaxParticles = 20;
    const std::string kSystem = "[Effect]\nInitiallyEnabled=1\n[ParticlesPerSecond]\nValues=200\nMaxParticles=" +
                                std::to_string(kMaxParticles) + "\n[ParticleLifeTime]\nMinLifeTime=0.05\nMaxLifeTime=0.1\n";
    // Both events of a file name the next file: one on CREATE with Action CREATE, one on DESTROY
    // with Action ATTACH. Each link therefore starts two systems for the next file.
    auto Events = [](const std::string& kNext) {
        return "[Event0]\nAction=CREATE\nEvent=CREATE\nIniFile=" + kNext + "\n[Event1]\nAction=ATTACH\nEvent=DESTROY\nIniFile=" +
               kNext + "\n";
    };
    const int iMost = CEffectParticleSystemEvent::MOST_CHAINED_FILES;
    // The particle systems currently in the level, found by type among all its objects.
    auto Systems = [&] {
        std::vector<CEffectParticleSystem*> kSystems;
        for (int i = 0; i < m_spLevel->GetObjectCount(); ++i)
            if (auto* pkSystem = dynamic_cast<CEffectParticleSystem*>(m_spLevel->GetObject(i))) kSystems.push_back(pkSystem);
        return kSystems;
    };
    TempDir kWork(true);
    int iFiles = 0;
    // Fan-outs of 7, 10 and 16 files. Each is checked as soon as it is loaded, and the last one
    // sets iFiles for the check of systems fed below.
    for (const int n : {7, 10, 16}) {
        SCOPED_TRACE(n);
        iFiles = n;
        // Files of their own each time: the INI cache keeps what it read.
        auto Name = [n](int i) { return "Fan" + std::to_string(n) + "x" + std::to_string(i) + ".ini"; };
        for (int i = 1; i <= n; ++i)
            WriteIni(Name(i).c_str(), (kSystem + (i < n ? Events(Name(i + 1)) : "")).c_str());
        // Systems left from the previous fan-out are removed and a zero-length frame applies the
        // removal. The count of event systems is then reset and checked from zero.
        for (CEffectParticleSystem* pkSystem : Systems()) pkSystem->MarkForRemoval();
        Frame(0.0f);
        ASSERT_TRUE(Systems().empty());
        ResetEffectParticleEventSystemCountForTests();
        VeskLogResetForTests();
        ASSERT_NE(Create(kSystem + Events(Name(1)), "fan"), nullptr);
        // The effect's chains started at least one system and no more than the bound. Each of
        // those systems is in the level, besides the "fan" system itself.
        ASSERT_GT(EffectParticleEventSystemCount(), 0);
        ASSERT_LE(EffectParticleEventSystemCount(), iMost);
        ASSERT_EQ(static_cast<int>(Systems().size()), 1 + EffectParticleEventSystemCount());
    }
    // A system steps at most its limit less one particles a frame, and holds no more event pads:
    // nothing grows from frame to frame.
    const int iSystems = static_cast<int>(Systems().size());
    // The most particles all systems together may step in a frame: 19 for each system. The same
    // figure bounds the live particles and the event pads held, checked every frame below.
    const int64_t lMostAFrame = static_cast<int64_t>(iSystems) * (kMaxParticles - 1);
    const int64_t lSteppedBefore = Stats()->m_lParticlesStepped;
    int64_t lStepped = lSteppedBefore;
    for (int f = 0; f < 120; ++f) {
        Frame(1.0f / 30.0f);
        ASSERT_LE(Stats()->m_lParticlesStepped - lStepped, lMostAFrame) << f;
        lStepped = Stats()->m_lParticlesStepped;
        ASSERT_EQ(static_cast<int>(Systems().size()), iSystems) << f;
        int64_t lParticles = 0;
        int64_t lEventPads = 0;
        for (const CEffectParticleSystem* pkSystem : Systems()) {
            lParticles += pkSystem->GetParticleCount();
            lEventPads += pkSystem->GetSettings()->GetEventPadCount();
        }
        ASSERT_LE(lParticles, lMostAFrame) << f;
        ASSERT_LE(lEventPads, lMostAFrame) << f;
    }
    // Over 120 frames more was stepped than one system alone could step, so systems beyond the
    // root really ran.
    EXPECT_GT(lStepped - lSteppedBefore, 120 * (kMaxParticles - 1));
    // The events fed systems down the whole chain.
    int iFed = 0;
    for (CEffectParticleSystem* pkSystem : Systems())
        if (pkSystem->GetSettings()->GetEventPadCount() > 0) ++iFed;
    // At least as many systems received event pads as there were files in the last fan-out, so
    // events reached down the chain.
    EXPECT_GE(iFed, iFiles);
    VeskLogShutdown();
    const std::string kLog = ReadWholeFile("Error.log");
    VeskLogResetForTests();
    // The bound is reported once. The line names the root node 'fan' and an event from the Fan16x
    // files, where the chain was cut.
    const std::string kTold = "more than " + std::to_string(iMost) + " files";
    const size_t uLine = kLog.find(kTold);
    ASSERT_NE(uLine, std::string::npos) << kLog;
    EXPECT_EQ(kLog.find(kTold, uLine + 1), std::string::npos) << kLog;
    const size_t uStart = kLog.rfind('\n', uLine);
    const size_t uEnd = kLog.find('\n', uLine);
    const std::string kLine = kLog.substr(uStart == std::string::npos ? 0 : uStart, uEnd - uStart);
    EXPECT_NE(kLine.find("'fan'"), std::string::npos) << kLog;
    EXPECT_NE(kLine.find("IniFile=Fan16x"), std::string::npos) << kLog;
}

TEST_F(EffectParticleSystemTest, TheFirstOfTwoPadsFollowsTheGenerator) {
    // Two named nodes 20 apart on x. The pads find them through the relative paths ..\Left and
    // ..\Right.
    SgPointer<SgNode> spLeft = MakeNode("left", "[Effect]\r\nEffectName=Left\r\n");
    spLeft->SetTranslate(SgPoint3(-10, 0, 0));
    SgPointer<SgNode> spRight = MakeNode("right", "[Effect]\r\nEffectName=Right\r\n");
    spRight->SetTranslate(SgPoint3(10, 0, 0));
    m_spRoot->AttachChild(spLeft);
    m_spRoot->AttachChild(spRight);
    // Room for one particle only: the pad visited first makes it.
    CEffectParticleSystem* pkSystem =
        Create("[ParticleLaunchSpeed]\r\nMinSpeed=0\r\nMaxSpeed=0\r\n[ParticlesPerSecond]\r\nValues=0\r\nMaxParticles=2\r\n"
               "[LaunchPad0]\r\nLaunchPad=..\\Left\r\nLaunchShapeRadiusMax=0\r\n"
               "[LaunchPad1]\r\nLaunchPad=..\\Right\r\nLaunchShapeRadiusMax=0\r\n");
    ASSERT_NE(pkSystem, nullptr);
    CEffectParticleSystemSettings* pkSettings = pkSystem->GetSettings();
    ASSERT_EQ(pkSettings->m_kPads.GetCount(), 2);
    // The settings are updated once so both pads take their nodes' places before any particle is
    // made.
    pkSettings->Update(StepInfo(0.0f, 0.0f));
    int aiFirst[2] = {0, 0};
    for (int iSeed = 1; iSeed <= 8; ++iSeed) {
        SCOPED_TRACE(iSeed);
        CVeskRandom::Shared().Seed(static_cast<uint32_t>(iSeed));
        // The pad visited first is chosen by the shared generator's first draw. A fresh generator
        // with the same seed predicts it: draw % 2 of 0 means the left pad (x -10), 1 the right
        // pad (x 10).
        const int iExpected = CVeskRandom(static_cast<uint32_t>(iSeed)).Next() % 2;
        // Both pads owe 1.5 but the limit of 2 allows one particle, so only the pad visited first
        // emits.
        pkSettings->m_kPads[0]->m_fAccumulator = pkSettings->m_kPads[1]->m_fAccumulator = 1.5f;
        pkSystem->Simulate(StepInfo(0.0f, 0.0f));
        ASSERT_EQ(pkSystem->GetParticleCount(), 1);
        EXPECT_EQ(pkSystem->GetParticle(0)->m_kPosition.x, iExpected == 0 ? -10.0f : 10.0f);
        ++aiFirst[iExpected];
        pkSettings->m_kPads[0]->m_fAccumulator = pkSettings->m_kPads[1]->m_fAccumulator = 0.0f;
        // An age far past its life kills the particle on the next simulate, so the next seed
        // starts with none.
        pkSystem->GetParticle(0)->m_fAge = 1000.0f;
        pkSystem->Simulate(StepInfo(0.0f, 0.0f));
        ASSERT_EQ(pkSystem->GetParticleCount(), 0);
    }
    // Over the eight seeds both pads came first at least once, so the order of visits is drawn,
    // not fixed.
    EXPECT_GT(aiFirst[0], 0);
    EXPECT_GT(aiFirst[1], 0);
}

TEST_F(EffectParticleSystemTest, ADeadParticleFiresDestroyAndTheLastTakesItsSlot) {
    // The sink never emits by its own rate. Its pads only show what the DESTROY event passed in.
    WriteIni("Sink.ini", "[Effect]\nInitiallyEnabled=1\n[ParticlesPerSecond]\nValues=0\n");
    CEffectParticleSystem* pkSystem =
        Create(std::string(kStill) + "[Event0]\r\nAction=CREATE\r\nEvent=DESTROY\r\nIniFile=Sink.ini\r\n");
    ASSERT_NE(pkSystem, nullptr);
    ASSERT_EQ(pkSystem->GetSettings()->m_kEvents.GetCount(), 1);
    CEffectParticleSystem* pkSink = pkSystem->GetSettings()->m_kEvents[0]->GetSystem();
    ASSERT_NE(pkSink, nullptr);
    const int iSinkPads = pkSink->GetSettings()->m_kPads.GetCount();
    Emit(pkSystem, 3);
    ASSERT_EQ(pkSystem->GetParticleCount(), 3);
    // The dying particle is held by a reference-counted pointer, so it is still alive for the
    // comparison with the sink's pad source after the system drops it.
    CVeskRCPtr<CEffectParticle> spDying = pkSystem->GetParticle(0);
    CEffectParticle* pkLast = pkSystem->GetParticle(2);
    // An age equal to the life time is enough to die in the next step.
    spDying->m_fAge = spDying->m_fLifeTime;
    const float fLastAge = pkLast->m_fAge;
    pkSystem->Simulate(StepInfo(m_fTime + 0.1f, 0.1f));
    ASSERT_EQ(pkSystem->GetParticleCount(), 2);
    // Removal swaps the last particle into the freed slot rather than shifting the others:
    // particle 2 is now particle 0.
    EXPECT_EQ(pkSystem->GetParticle(0), pkLast);
    // The moved particle was stepped in its new slot, once.
    EXPECT_FLOAT_EQ(pkLast->m_fAge, fLastAge + 0.1f);
    // The DESTROY event added one pad to the sink, after its own pads, and that pad's source is
    // the particle that died.
    ASSERT_EQ(pkSink->GetSettings()->m_kPads.GetCount(), iSinkPads + 1);
    EXPECT_EQ(pkSink->GetSettings()->m_kPads[iSinkPads]->GetSourceParticle(), spDying.Get());
}

TEST_F(EffectParticleSystemTest, TheBoundsCoverTheLiveParticlesAndTheirTrailsAfterTheFrame) {
    CEffectParticleSystem* pkSystem = Create(std::string(kStill) + "[ParticleTrail]\r\n");
    ASSERT_NE(pkSystem, nullptr);
    // No particle: a zero bound at the origin.
    pkSystem->Simulate(StepInfo(m_fTime, 0.0f));
    // With no particles the quads' bound has zero radius.
    EXPECT_EQ(pkSystem->GetParticleGeometry()->GetModelData()->GetBound().m_fRadius, 0.0f);
    Emit(pkSystem, 3);
    ASSERT_EQ(pkSystem->GetParticleCount(), 3);
    // The first dies far away and leaves the bound; a new one comes at the pad (the origin).
    const SgPoint3 akPlaces[3] = {SgPoint3(100, 0, 0), SgPoint3(10, 0, 0), SgPoint3(0, 10, 0)};
    // The particles don't move, so their base positions become their positions in the next
    // simulate.
    for (int i = 0; i < 3; ++i) pkSystem->GetParticle(i)->m_kBasePosition = akPlaces[i];
    // Particle 0 dies in the step. The last particle, at (0, 10, 0), takes its slot, and the 1.5
    // owed adds one new particle at the pad on the origin. That leaves (0, 10, 0), (10, 0, 0) and
    // (0, 0, 0), whose mean is (10/3, 10/3, 0).
    pkSystem->GetParticle(0)->m_fAge = pkSystem->GetParticle(0)->m_fLifeTime + 1.0f;
    pkSystem->GetSettings()->m_kPads[0]->m_fAccumulator = 1.5f;
    pkSystem->Simulate(StepInfo(m_fTime + 0.1f, 0.1f));
    ASSERT_EQ(pkSystem->GetParticleCount(), 3);
    // Centre: the mean; radius: (farthest centre + largest own radius) x 1.5.
    auto Expected = [&](auto&& fCentre, auto&& fRadius) {
        SgPoint3 kMean;
        float fLargest = 0.0f;
        for (int i = 0; i < 3; ++i) {
            kMean += fCentre(*pkSystem->GetParticle(i)) / 3.0f;
            fLargest = std::max(fLargest, fRadius(*pkSystem->GetParticle(i)));
        }
        float fFarthest = 0.0f;
        for (int i = 0; i < 3; ++i) fFarthest = std::max(fFarthest, (fCentre(*pkSystem->GetParticle(i)) - kMean).Length());
        return SgBound(kMean, (fFarthest + fLargest) * 1.5f);
    };
    const SgBound kParticles = Expected([](const CEffectParticle& p) { return p.m_kPosition; },
                                        [](const CEffectParticle& p) { return p.m_fBoundRadius; });
    ExpectNear3(kParticles.m_kCenter, SgPoint3(10.0f / 3.0f, 10.0f / 3.0f, 0.0f), 1e-3f);
    const SgBound& kQuads = pkSystem->GetParticleGeometry()->GetModelData()->GetBound();
    ExpectNear3(kQuads.m_kCenter, kParticles.m_kCenter);
    EXPECT_NEAR(kQuads.m_fRadius, kParticles.m_fRadius, 1e-4f);
    // The ribbons' bound follows the same rule, using each trail's own centre and radius in place
    // of the particle's.
    const SgBound kTrails = Expected([](const CEffectParticle& p) { return p.GetTrail()->GetBoundCenter(); },
                                     [](const CEffectParticle& p) { return p.GetTrail()->GetBoundRadius(); });
    const SgBound& kRibbons = pkSystem->GetTrailGeometry()->GetModelData()->GetBound();
    ExpectNear3(kRibbons.m_kCenter, kTrails.m_kCenter);
    EXPECT_NEAR(kRibbons.m_fRadius, kTrails.m_fRadius, 1e-4f);
}

TEST_F(EffectParticleSystemTest, AnAutoDeleteEventSystemGoesOnceItsPadsFinishedAndItsParticlesDied) {
    // The burst emits at an animated rate (50 then 0 over a Duration of 0.2 with CycleType 2) and
    // deletes itself when done. Its particles live 0.2 to 0.3 s.
    WriteIni("Burst.ini", "[Effect]\nInitiallyEnabled=1\n[ParticleSystem]\nAutoDelete=1\n"
                          "[ParticlesPerSecond]\nValues=50,0\nDuration=0.2\nCycleType=2\n"
                          "[ParticleLifeTime]\nMinLifeTime=0.2\nMaxLifeTime=0.3\n");
    CEffectParticleSystem* pkSystem =
        Create(std::string(kStill) + "[Event0]\r\nAction=CREATE\r\nEvent=CREATE\r\nIniFile=Burst.ini\r\n");
    ASSERT_NE(pkSystem, nullptr);
    CEffectParticleSystemEvent* pkEvent = pkSystem->GetSettings()->m_kEvents[0].Get();
    CEffectParticleSystem* pkBurst = pkEvent->GetSystem();
    ASSERT_NE(pkBurst, nullptr);
    // Its own node pad does not emit (rate animation) forever: it too finishes.
    Emit(pkSystem, 1);
    int iMost = 0;
    // For the first 0.2 s the burst stays attached to the event and makes particles.
    for (int i = 0; i < 10; ++i) {
        Frame(0.02f);
        ASSERT_EQ(pkEvent->GetSystem(), pkBurst);
        iMost = std::max(iMost, pkBurst->GetParticleCount());
    }
    EXPECT_GT(iMost, 0);
    // Stepping goes on until the event lets go of the system, giving up after 100 frames (2 s),
    // well past the burst's duration plus the longest life.
    for (int i = 0; i < 100 && pkEvent->GetSystem(); ++i) Frame(0.02f);
    EXPECT_EQ(pkEvent->GetSystem(), nullptr);
}

// ---- Particles

TEST_F(EffectParticleSystemTest, AParticleRisesByDefaultAndKeepsItsDirectionWhenItStops) {
    SgPointer<SgNode> spNode = MakeNode("n");
    CVeskRCPtr<CEffectParticleSystemSettings> spSettings =
        SettingsOf("[ParticleLaunchSpeed]\nMinSpeed=5\nMaxSpeed=5\n[LaunchPad0]\nLaunchShapeRadiusMax=0\n", spNode);
    spNode->Update(0.0f);
    spSettings->m_kPads[0]->Update(StepInfo(0.0f, 0.0f));
    // A particle built straight from the settings and the pad, with no system around it.
    CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*spSettings, spSettings->m_kPads[0].Get());
    EXPECT_NEAR(spParticle->m_kVelocity.Length(), 5.0f, 1e-4f);
    ExpectNear3(spParticle->m_kDirection, spParticle->m_kVelocity / 5.0f);
    const float fVz = spParticle->m_kVelocity.z;
    spParticle->Step(StepInfo(0.1f, 0.1f), *spSettings);
    // Default gravity raises vz by 0.918 over the 0.1 s step, that is 9.18 a second upward:
    // particles rise unless told otherwise.
    EXPECT_NEAR(spParticle->m_kVelocity.z, fVz + 0.918f, 1e-5f);
    // Stopped dead: the direction stays what it was.
    spParticle->m_kVelocity = SgPoint3::ZERO;
    // Gravity is switched off so the stopped particle stays stopped through the next step.
    spSettings->m_fGravity = 0.0f;
    const SgPoint3 kDirection = spParticle->m_kDirection;
    spParticle->Step(StepInfo(0.2f, 0.1f), *spSettings);
    EXPECT_EQ(spParticle->m_kDirection, kDirection);
    // A particle launched without speed looks up.
    spSettings->m_fMinSpeed = spSettings->m_fMaxSpeed = 0.0f;
    // With both speeds 0 the launch velocity is zero, so the direction falls back to +z.
    CVeskRCPtr<CEffectParticle> spStill = new CEffectParticle(*spSettings, spSettings->m_kPads[0].Get());
    EXPECT_EQ(spStill->m_kDirection, SgPoint3(0, 0, 1));
}

TEST_F(EffectParticleSystemTest, CirclingIsSmoothWithoutAStepIntervalAndAlongChordsWithOne) {
    SgPointer<SgNode> spNode = MakeNode("n");
    spNode->Update(0.0f);
    // A particle flying at speed 1 while circling at radius 2 at an angular speed of 1 rad/s, with
    // no gravity and a life long enough for the run.
    const char* pcCircle = "[ParticleLaunchSpeed]\nMinSpeed=1\nMaxSpeed=1\nGravity=0\n[LaunchPad0]\nLaunchShapeRadiusMax=0\n"
                           "[ParticleLifeTime]\nMinLifeTime=100\nMaxLifeTime=100\n"
                           "[ParticleAnimation]\nAnimation=CIRCULAR\nAnimationStartRadius=2\nAnimationEndRadius=2\n"
                           "AnimationStartSpeed=1\nAnimationEndSpeed=1\n";
    {
        SCOPED_TRACE("smooth");
        CVeskRCPtr<CEffectParticleSystemSettings> spSettings = SettingsOf(pcCircle, spNode);
        spSettings->m_kPads[0]->Update(StepInfo(0.0f, 0.0f));
        CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*spSettings, spSettings->m_kPads[0].Get());
        // Four steps of 0.25 s at 1 rad/s should turn the circling angle by exactly 1 rad from
        // here.
        const float fStart = spParticle->m_fAngleFrom;
        for (int i = 1; i <= 4; ++i) {
            spParticle->Step(StepInfo(0.25f * i, 0.25f), *spSettings);
            EXPECT_NEAR(spParticle->m_kCircularOffset.Length(), 2.0f, 1e-4f);
            // Across the flight direction.
            EXPECT_NEAR(spParticle->m_kCircularOffset.Dot(spParticle->m_kVelocity), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(spParticle->m_fAngleFrom, fStart + 1.0f, 1e-5f);
    }
    {
        SCOPED_TRACE("chords");
        // A delay interval of 0.5 s makes the particle jump from angle to angle, sliding along the
        // chord between them, instead of turning smoothly.
        const std::string kChords = std::string(pcCircle) + "AnimationTimeDelayIntervalMin=0.5\nAnimationTimeDelayIntervalMax=0.5\n";
        CVeskRCPtr<CEffectParticleSystemSettings> spSettings = SettingsOf(kChords.c_str(), spNode);
        spSettings->m_kPads[0]->Update(StepInfo(0.0f, 0.0f));
        CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(*spSettings, spSettings->m_kPads[0].Get());
        // The first step starts a jump of 0.5 rad over 0.5 s; half way the offset is the chord's
        // midpoint, inside the circle by cos(0.25).
        spParticle->Step(StepInfo(0.25f, 0.25f), *spSettings);
        EXPECT_NEAR(spParticle->m_kCircularOffset.Length(), 2.0f, 1e-4f);
        EXPECT_NEAR(spParticle->m_fAngleTo - spParticle->m_fAngleFrom, 0.5f, 1e-5f);
        // The offset at the start of the 0.5 rad jump. After the jump it must be a chord of 2 × 2
        // × sin(0.25) away.
        const SgPoint3 kFrom = spParticle->m_kCircularOffset;
        spParticle->Step(StepInfo(0.5f, 0.25f), *spSettings);
        // Half way along a chord over 0.5 rad at radius 2, the offset's length is 2 × cos(0.25),
        // about 1.94.
        EXPECT_NEAR(spParticle->m_kCircularOffset.Length(), 2.0f * std::cos(0.25f), 1e-4f);
        spParticle->Step(StepInfo(0.75f, 0.25f), *spSettings);
        EXPECT_NEAR(spParticle->m_kCircularOffset.Length(), 2.0f, 1e-4f);
        EXPECT_NEAR((spParticle->m_kCircularOffset - kFrom).Length(), 2.0f * 2.0f * std::sin(0.25f), 1e-4f);
    }
}

TEST_F(EffectParticleSystemTest, AnAttachPadPassesTheColourIndexOrTheWholeColourState) {
    SgPointer<SgNode> spNode = MakeNode("n");
    spNode->Update(0.0f);
    // A source of three start colours whose ColorJitter picks among them. The parent's index is
    // then forced to 2, the third colour (0, 0, 1, 1).
    CVeskRCPtr<CEffectParticleSystemSettings> spSource = SettingsOf(
        "[ParticleColors]\nColorJitter=2\nStartColor0=1,0,0,1\nStartColor1=0,1,0,1\nStartColor2=0,0,1,1\n", spNode);
    CVeskRCPtr<CEffectParticle> spParent = new CEffectParticle(*spSource, spSource->m_kPads[0].Get());
    spParent->GetColorState()->SetIndex(2);
    // A pad fed from the parent particle, as an ATTACH or CREATE event would make, with no system
    // of its own.
    CVeskRCPtr<CEffectParticleLaunchPad> spPad = new CEffectParticleLaunchPadParticle(nullptr, spParent.Get());

    CVeskRCPtr<CEffectParticleSystemSettings> spIndex = SettingsOf(
        "[ParticleColors]\nInheritColors=INDEX\nStartColor0=1,1,1,1\nStartColor1=1,1,1,1\nStartColor2=1,1,1,1\n"
        "StartColor3=1,1,1,1\n",
        spNode);
    // With INHERIT INDEX the new particle keeps the parent's index 2 but uses its own settings'
    // jitter and a colour state of its own, in use once.
    CVeskRCPtr<CEffectParticle> spByIndex = new CEffectParticle(*spIndex, spPad.Get());
    EXPECT_EQ(spByIndex->GetColorState()->GetIndex(), 2);
    EXPECT_EQ(spByIndex->GetColorState()->GetColorJitter(), spIndex->m_spColorJitter.Get());
    EXPECT_EQ(spByIndex->GetColorState()->m_iInUse, 1);

    CVeskRCPtr<CEffectParticleSystemSettings> spColors =
        SettingsOf("[ParticleColors]\nInheritColors=COLORS\nStartColor=1,1,1,1\n", spNode);
    // With INHERIT COLORS the new particle uses the source's jitter and colours, so index 2 gives
    // the source's blue even though its own settings list white.
    CVeskRCPtr<CEffectParticle> spByColors = new CEffectParticle(*spColors, spPad.Get());
    EXPECT_EQ(spByColors->GetColorState()->GetIndex(), 2);
    EXPECT_EQ(spByColors->GetColorState()->GetColorJitter(), spSource->m_spColorJitter.Get());
    EXPECT_EQ(spByColors->GetColorState()->GetColor(0.0f), SgColorA(0, 0, 1, 1));
    // A copy of the state, in use by its new particle besides the source's count.
    EXPECT_EQ(spByColors->GetColorState()->m_iInUse, 2);
    EXPECT_NE(spByColors->GetColorState(), spParent->GetColorState());

    // An index past the new list is not taken.
    CVeskRCPtr<CEffectParticleSystemSettings> spShort =
        SettingsOf("[ParticleColors]\nInheritColors=INDEX\nStartColor0=1,1,1,1\nStartColor1=1,1,1,1\n", spNode);
    CVeskRCPtr<CEffectParticle> spShortIndex = new CEffectParticle(*spShort, spPad.Get());
    // The new list has only two colours, so index 2 is out of range and is not taken.
    EXPECT_LT(spShortIndex->GetColorState()->GetIndex(), 2);
}

// ---- Quads

TEST_F(EffectParticleSystemTest, QuadsFaceTheCameraOrTheirSkinDirectionsWithTheirTilesAndColours) {
    // One way of orienting a quad, with the side and up axes that quad should get for a given
    // camera and particle direction.
    struct Case {
        const char* pcName;
        const char* pcSkin;
        // Side and up of the quad, from the camera's right and up and the particle's direction.
        std::function<void(const SgCamera&, const SgPoint3&, SgPoint3&, SgPoint3&)> fAxes;
    };
    const std::vector<Case> kCases = {
        {"camera", "", [](const SgCamera& c, const SgPoint3&, SgPoint3& S, SgPoint3& U) {
             S = c.GetWorldRightVector();
             U = c.GetWorldUpVector();
         }},
        {"custom", "[ParticleSkin]\r\nSkinUpDirection=CUSTOM_WS\r\nSkinUpDirectionVector=0,0,1\r\n"
                   "SkinLookDirection=CUSTOM_WS\r\nSkinLookDirectionVector=1,0,0\r\n",
         [](const SgCamera&, const SgPoint3&, SgPoint3& S, SgPoint3& U) {
             // Up is +z as given. The side (0, -1, 0) is the cross of the look +x with that up.
             U = SgPoint3(0, 0, 1);
             S = SgPoint3(0, -1, 0);
         }},
        {"direction", "[ParticleSkin]\r\nSkinUpDirection=DIRECTION\r\n",
         [](const SgCamera& c, const SgPoint3& d, SgPoint3& S, SgPoint3& U) {
             // The particle's direction is up, and the side is the negated cross of direction and
             // view direction.
             U = d;
             S = -1.0f * d.UnitCross(c.GetWorldDirection());
         }},
    };
    // A camera 50 above the origin looking down, so the particle at (1, 2, 3) is in view.
    SgPointer<SgCamera> spCamera = CameraFromAbove(50.0f);
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.pcName);
        CEffectParticleSystem* pkSystem = Create(std::string(kStill) + kCase.pcSkin +
                                                 "[ParticleTextureJitter]\r\nUVTilesX=2\r\n"
                                                 "[ParticleColors]\r\nStartColor=1,0,0,1\r\nEndColor=0,0,1,0\r\n");
        Emit(pkSystem, 1);
        CEffectParticle* pkParticle = pkSystem->GetParticle(0);
        // The particle is placed by hand. Size 2 makes each corner one unit along both axes from
        // the centre, so the corners are P ± S ± U with unit axes.
        pkParticle->m_kPosition = SgPoint3(1, 2, 3);
        pkParticle->m_kDirection = SgPoint3(0.6f, 0.8f, 0.0f);
        pkParticle->m_fSizeBirth = pkParticle->m_fSizeDeath = 2.0f;
        // A quarter through its life, the colour runs a quarter of the way from (1, 0, 0, 1) to
        // (0, 0, 1, 0): r 0.75, b 0.25, a 0.75.
        pkParticle->m_fAge = 0.25f * pkParticle->m_fLifeTime;
        pkParticle->GetTextureState()->SetIndex(1);
        // The view range check is what builds the quad data that is read below.
        ASSERT_TRUE(pkSystem->IsInViewRange(pkSystem->GetParticleGeometry(), spCamera));
        SgPoint3 S, U;
        kCase.fAxes(*spCamera, pkParticle->m_kDirection, S, U);
        const SgPoint3 P(1, 2, 3);
        const SgTriStripsData* pkData = pkSystem->GetParticleGeometry()->GetTriStripsData();
        // Vertex order within the strip: bottom left, bottom right, top left, top right.
        const SgPoint3 akExpected[4] = {P - S - U, P + S - U, P - S + U, P + S + U};
        for (int i = 0; i < 4; ++i) ExpectNear3(pkData->GetVertices()[i], akExpected[i]);
        // A quarter through its life: three quarters of the start colour.
        const SgColorA kColor = pkData->GetColors()[0];
        EXPECT_NEAR(kColor.r, 0.75f, 1e-5f);
        EXPECT_NEAR(kColor.b, 0.25f, 1e-5f);
        EXPECT_NEAR(kColor.a, 0.75f, 1e-5f);
        // All four corners carry one colour: the first and the last are equal.
        EXPECT_EQ(pkData->GetColors()[3], kColor);
        // The second of two tiles: u 0.525..0.95; the quad's bottom takes the tile's v1 row.
        const SgPoint2* pkUV = pkData->GetTextures();
        EXPECT_NEAR(pkUV[0].x, 0.525f, 1e-6f);
        EXPECT_NEAR(pkUV[0].y, 0.95f, 1e-6f);
        EXPECT_NEAR(pkUV[1].x, 0.95f, 1e-6f);
        EXPECT_NEAR(pkUV[1].y, 0.95f, 1e-6f);
        EXPECT_NEAR(pkUV[2].x, 0.525f, 1e-6f);
        EXPECT_NEAR(pkUV[2].y, 0.05f, 1e-6f);
        EXPECT_NEAR(pkUV[3].x, 0.95f, 1e-6f);
        // One particle gives one strip of four vertices.
        EXPECT_EQ(pkData->GetStripCount(), 1);
        EXPECT_EQ(pkData->GetStripLengths()[0], 4);
    }
}

TEST_F(EffectParticleSystemTest, AnIndexOutsideTheTilesAndColoursTakesTheFirst) {
    CEffectParticleSystem* pkSystem = Create(std::string(kStill) +
                                             "[ParticleTextureJitter]\r\nUVTilesX=2\r\n"
                                             "[ParticleColors]\r\nStartColor=1,0,0,1\r\nEndColor=0,0,1,0\r\n");
    Emit(pkSystem, 1);
    CEffectParticle* pkParticle = pkSystem->GetParticle(0);
    // At age 0 the colour is the start colour, so whatever index falls back to the first entry
    // reads as (1, 0, 0, 1).
    pkParticle->m_fAge = 0.0f;
    // -1 is below the lists, and 2 and 7 are past the two tiles and the single colour.
    for (int iIndex : {-1, 2, 7}) {
        SCOPED_TRACE(iIndex);
        pkParticle->GetTextureState()->SetIndex(iIndex);
        pkParticle->GetColorState()->SetIndex(iIndex);
        EXPECT_EQ(pkParticle->GetColorState()->GetColor(0.0f), SgColorA(1, 0, 0, 1));
        ASSERT_TRUE(pkSystem->IsInViewRange(pkSystem->GetParticleGeometry(), CameraFromAbove(50.0f)));
        // The first of two tiles: u 0.05..0.475.
        const SgPoint2* pkUV = pkSystem->GetParticleGeometry()->GetTriStripsData()->GetTextures();
        EXPECT_NEAR(pkUV[0].x, 0.05f, 1e-6f);
        EXPECT_NEAR(pkUV[1].x, 0.475f, 1e-6f);
    }
}

TEST_F(EffectParticleSystemTest, TheQuadCapacityGrowsByTensAndTheStatsCountWhatWasBuilt) {
    CEffectParticleSystem* pkSystem = Create(kStill);
    SgPointer<SgCamera> spCamera = CameraFromAbove(50.0f);
    // Nothing to draw: nothing built, nothing counted.
    EXPECT_FALSE(pkSystem->IsInViewRange(pkSystem->GetParticleGeometry(), spCamera));
    EXPECT_EQ(Stats()->m_iDrawnTriangles, 0);
    Emit(pkSystem, 10);
    ASSERT_TRUE(pkSystem->IsInViewRange(pkSystem->GetParticleGeometry(), spCamera));
    // Ten particles fit the starting room of 10, two triangles each: 20 drawn and 20 allocated.
    EXPECT_EQ(pkSystem->GetQuadCapacity(), 10);
    EXPECT_EQ(Stats()->m_iDrawnTriangles, 20);
    EXPECT_EQ(Stats()->m_iAllocatedTriangles, 20);
    SgTriStripsData* pkFirst = pkSystem->GetParticleGeometry()->GetTriStripsData();
    Emit(pkSystem, 1);
    ASSERT_EQ(pkSystem->GetParticleCount(), 11);
    ASSERT_TRUE(pkSystem->IsInViewRange(pkSystem->GetParticleGeometry(), spCamera));
    // An eleventh particle grows the room by ten, to 20, with new strip data. That is 80 vertices
    // for 20 quads, of which 11 strips are used, 22 more triangles drawn and 40 more allocated.
    EXPECT_EQ(pkSystem->GetQuadCapacity(), 20);
    SgTriStripsData* pkData = pkSystem->GetParticleGeometry()->GetTriStripsData();
    EXPECT_NE(pkData, pkFirst);
    EXPECT_EQ(pkData->GetVertexCount(), 80);
    EXPECT_EQ(pkData->GetStripCount(), 11);
    EXPECT_EQ(Stats()->m_iDrawnTriangles, 20 + 22);
    EXPECT_EQ(Stats()->m_iAllocatedTriangles, 20 + 40);
    // The bound of the last simulation is kept across the new data.
    pkSystem->GetParticle(0)->m_kPosition = SgPoint3(0, 0, 0);
    // Particles not drawn: nothing built.
    pkSystem->GetSettings()->m_bRenderParticles = false;
    // With particle drawing off the check reports nothing and the drawn count stays at 42.
    EXPECT_FALSE(pkSystem->IsInViewRange(pkSystem->GetParticleGeometry(), spCamera));
    EXPECT_EQ(Stats()->m_iDrawnTriangles, 42);
}

// ---- Trails

namespace {

// One hand-built particle that never moves and lives 100 s, under the [ParticleTrail] text given,
// so its trail can be stepped and fed points directly.
struct TrailFixture {
    explicit TrailFixture(const char* pcTrail) {
        m_spNode = MakeNode("n");
        m_spNode->Update(0.0f);
        const std::string kText = std::string("[ParticleLaunchSpeed]\nMinSpeed=0\nMaxSpeed=0\nGravity=0\n"
                                              "[ParticleLifeTime]\nMinLifeTime=100\nMaxLifeTime=100\n[ParticleTrail]\n") +
                                  pcTrail;
        m_spSettings = SettingsOf(kText.c_str(), m_spNode);
        m_spSettings->m_kPads[0]->Update(StepInfo(0.0f, 0.0f));
        m_spParticle = new CEffectParticle(*m_spSettings, m_spSettings->m_kPads[0].Get());
    }
    // The particle's trail. The fixture keeps the particle, settings and node alive while the
    // trail is used.
    CEffectParticleTrail& Trail() { return *m_spParticle->GetTrail(); }

    SgPointer<SgNode> m_spNode;
    CVeskRCPtr<CEffectParticleSystemSettings> m_spSettings;
    CVeskRCPtr<CEffectParticle> m_spParticle;
};

}  // namespace

TEST(EffectParticleTrail, PointsFadeOutAtTheirSpeedAndDropAtTheInterval) {
    {
        SCOPED_TRACE("FadeSpeed 4: gone 0.25 s after it dropped");
        // An interval of 10 s and a fade of 4 per second, stepped in sixteenths of a second.
        TrailFixture k("Interval=10\nFadeSpeed=4\n");
        std::vector<int> kCounts;
        for (int i = 1; i <= 6; ++i) {
            k.Trail().Step(*k.m_spParticle, StepInfo(0.0625f * i, 0.0625f));
            kCounts.push_back(k.Trail().GetPointCount());
        }
        // Dropped at steps 1 and 2 (the countdown starts at 0), gone 4 steps of 1/16 s later.
        EXPECT_EQ(kCounts, std::vector<int>({1, 2, 2, 2, 1, 0}));
    }
    {
        SCOPED_TRACE("Interval 0.05 at 60 frames per second");
        // An interval of 0.05 s at 60 frames a second is three frames, so about 20 points should
        // drop in one second.
        TrailFixture k("Interval=0.05\nFadeSpeed=0\n[ParticleTrailOptimization]\nOptimize=0\n");
        std::vector<int> kDrops;
        int iBefore = 0;
        for (int i = 1; i <= 60; ++i) {
            // The anchor moves one unit each step so every dropped point has its own position.
            k.m_spParticle->m_kTrailAnchor = SgPoint3(static_cast<float>(i), 0, 0);
            k.Trail().Step(*k.m_spParticle, StepInfo(i / 60.0f, 1.0f / 60.0f));
            if (k.Trail().GetPointCount() > iBefore) kDrops.push_back(i);
            iBefore = k.Trail().GetPointCount();
        }
        EXPECT_GE(kDrops.size(), 19u);
        EXPECT_LE(kDrops.size(), 22u);
        // The first drops are skipped: the countdown starting at 0 makes the early spacing uneven.
        // From the fourth on, gaps stay between 2 and 4 frames.
        for (size_t i = 3; i < kDrops.size(); ++i) {
            EXPECT_GE(kDrops[i] - kDrops[i - 1], 2) << kDrops[i];
            EXPECT_LE(kDrops[i] - kDrops[i - 1], 4) << kDrops[i];
        }
    }
}

TEST(EffectParticleTrail, AStraightMiddlePointIsDroppedAndASharpTurnKept) {
    // Empty trail text keeps the default optimisation, which removes straight middle points.
    TrailFixture k("");
    // Three points in a straight line are all kept: nothing is dropped until a fourth arrives.
    for (float x : {0.0f, 1.0f, 2.0f}) k.Trail().AddPoint(SgPoint3(x, 0, 0));
    EXPECT_EQ(k.Trail().GetPointCount(), 3);
    // The fourth point makes the second (third newest) redundant: straight on.
    k.Trail().AddPoint(SgPoint3(3, 0, 0));
    ASSERT_EQ(k.Trail().GetPointCount(), 3);
    EXPECT_EQ(k.Trail().GetPoint(1).m_kPosition, SgPoint3(2, 0, 0));
    // The next point drops (2, 0, 0), still on the straight; a turn back (more than 90 degrees)
    // at (3, 0, 0) keeps that one.
    k.Trail().AddPoint(SgPoint3(2, 0.5f, 0));
    ASSERT_EQ(k.Trail().GetPointCount(), 3);
    k.Trail().AddPoint(SgPoint3(1, 1, 0));
    ASSERT_EQ(k.Trail().GetPointCount(), 4);
    EXPECT_EQ(k.Trail().GetPoint(1).m_kPosition, SgPoint3(3, 0, 0));
    // A turn of 45 degrees is beyond the 2 degrees allowed: kept too.
    TrailFixture kBend("");
    for (const SgPoint3& p : {SgPoint3(0, 0, 0), SgPoint3(1, 0, 0), SgPoint3(2, 1, 0), SgPoint3(3, 2, 0)})
        kBend.Trail().AddPoint(p);
    EXPECT_EQ(kBend.Trail().GetPointCount(), 4);
    // Without optimising every point stays.
    TrailFixture kAll("[ParticleTrailOptimization]\nOptimize=0\n");
    for (float x : {0.0f, 1.0f, 2.0f, 3.0f}) kAll.Trail().AddPoint(SgPoint3(x, 0, 0));
    EXPECT_EQ(kAll.Trail().GetPointCount(), 4);
}

TEST_F(EffectParticleSystemTest, RibbonsRunFromTheOldestPointToTheAnchorWideningAndFadingIn) {
    // A ribbon 0.25 wide at its tail and 1 at its head, with no points optimised away, looking
    // along +z and coloured (0, 1, 1, 0.8) throughout its life.
    CEffectParticleSystem* pkSystem = Create(std::string(kStill) +
                                             "[ParticleTrail]\r\nWidthHead=1\r\nWidthTail=0.25\r\n"
                                             "[ParticleTrailOptimization]\r\nOptimize=0\r\n"
                                             "[ParticleTrailSkin]\r\nSkinLookDirection=CUSTOM_WS\r\nSkinLookDirectionVector=0,0,1\r\n"
                                             "[ParticleColors]\r\nStartColor=0,1,1,0.8\r\nEndColor=0,1,1,0.8\r\n");
    ASSERT_NE(pkSystem, nullptr);
    SgPointer<SgCamera> spCamera = CameraFromAbove(50.0f);
    Emit(pkSystem, 1);
    CEffectParticle* pkParticle = pkSystem->GetParticle(0);
    // Size 2 scales the head width in the figure below.
    pkParticle->m_fSizeBirth = pkParticle->m_fSizeDeath = 2.0f;
    CEffectParticleTrail& kTrail = *pkParticle->GetTrail();
    // One point: nothing to draw.
    kTrail.AddPoint(SgPoint3(0, 0, 0));
    EXPECT_FALSE(pkSystem->IsInViewRange(pkSystem->GetTrailGeometry(), spCamera));
    // Two points: one quad from the older point to the anchor.
    kTrail.AddPoint(SgPoint3(4, 0, 0));
    // The anchor is the ribbon's end at the particle, past the newest point.
    pkParticle->m_kTrailAnchor = SgPoint3(8, 0, 0);
    ASSERT_TRUE(pkSystem->IsInViewRange(pkSystem->GetTrailGeometry(), spCamera));
    const SgTriShapeData* pkData = pkSystem->GetTrailGeometry()->GetTriShapeData();
    EXPECT_EQ(pkData->GetTriangleCount(), 2);
    EXPECT_EQ(pkSystem->GetLastTrailTriangles(), 2);
    // Along +x with the look +z: the side is x cross z = -y.
    const SgPoint3 S(0, -1, 0);
    // The head's half width as the test derives it: the tail's 0.25 plus size 2 × 0.5 × the
    // difference 0.75, which gives 1.0.
    const float fHead = 0.25f + 2.0f * 0.5f * 0.75f;
    ExpectNear3(pkData->GetVertices()[0], SgPoint3(0, 0, 0) + 0.25f * S);
    ExpectNear3(pkData->GetVertices()[1], SgPoint3(0, 0, 0) - 0.25f * S);
    ExpectNear3(pkData->GetVertices()[2], SgPoint3(8, 0, 0) + fHead * S);
    ExpectNear3(pkData->GetVertices()[3], SgPoint3(8, 0, 0) - fHead * S);
    const unsigned short* pusList = pkData->GetTriList();
    // Two triangles per segment, sharing the edge from vertex 1 to vertex 2.
    EXPECT_EQ(std::vector<unsigned short>(pusList, pusList + 6), std::vector<unsigned short>({0, 1, 2, 1, 3, 2}));
    // Alpha: colour x point alpha x the multiplier from tail 0 to head 1.
    EXPECT_NEAR(pkData->GetColors()[0].a, 0.0f, 1e-6f);
    EXPECT_NEAR(pkData->GetColors()[3].a, 0.8f, 1e-6f);
    EXPECT_NEAR(pkData->GetColors()[3].g, 1.0f, 1e-6f);
    // Texture: u from the tile's two columns (the trail's one tile inside its default margins), v
    // from the tile's third pair to its first.
    EXPECT_NEAR(pkData->GetTextures()[0].x, 0.05f, 1e-6f);
    EXPECT_NEAR(pkData->GetTextures()[0].y, 0.95f, 1e-6f);
    EXPECT_NEAR(pkData->GetTextures()[1].x, 0.95f, 1e-6f);
    EXPECT_NEAR(pkData->GetTextures()[3].y, 0.05f, 1e-6f);

    // Three points: the middle one half way in width and alpha.
    kTrail.AddPoint(SgPoint3(8, 0, 0));
    pkParticle->m_kTrailAnchor = SgPoint3(12, 0, 0);
    const int iDrawn = Stats()->m_iDrawnTriangles;
    ASSERT_TRUE(pkSystem->IsInViewRange(pkSystem->GetTrailGeometry(), spCamera));
    pkData = pkSystem->GetTrailGeometry()->GetTriShapeData();
    EXPECT_EQ(pkData->GetTriangleCount(), 4);
    EXPECT_EQ(Stats()->m_iDrawnTriangles, iDrawn + 4);
    // The middle point is half way between tail and head: half width 0.25 + 0.375, alpha 0.4 (half
    // of 0.8), and v 0.5.
    ExpectNear3(pkData->GetVertices()[2], SgPoint3(4, 0, 0) + (0.25f + 0.375f) * S);
    EXPECT_NEAR(pkData->GetColors()[2].a, 0.4f, 1e-6f);
    EXPECT_NEAR(pkData->GetTextures()[2].y, 0.5f, 1e-6f);
    ExpectNear3(pkData->GetVertices()[4], SgPoint3(12, 0, 0) + fHead * S);
    // The static high mark of ribbon triangles records the four triangles of this build. SetUp
    // resets it for every test.
    EXPECT_EQ(CEffectParticleSystem::GetMostTrailTriangles(), 4);
    // Trails not drawn: nothing.
    pkSystem->GetSettings()->m_bRenderTrail = false;
    EXPECT_FALSE(pkSystem->IsInViewRange(pkSystem->GetTrailGeometry(), spCamera));
}

// ---- Pixels

namespace {

// Fixture that also starts an offscreen GL context, so the scene can be rendered and its pixels
// read.
class EffectParticleGLTest : public EffectParticleSystemTest {
protected:
    void SetUp() override {
        EffectParticleSystemTest::SetUp();
        // The test stops here if the context cannot start. The renderer's last error text is
        // shown.
        ASSERT_NE(m_kGL.Start(), nullptr) << SgDX7Renderer::GetLastErrorText();
    }
    void TearDown() override {
        // The level and root are released before the context stops, and the base teardown runs
        // last.
        m_spLevel = nullptr;
        m_spRoot = nullptr;
        m_kGL.Stop();
        EffectParticleSystemTest::TearDown();
    }
    // Reads a pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. It is cyan
    // when red is below 40 and green and blue are both above 215.
    bool IsCyan(uint32_t uiPixel) const {
        return ((uiPixel >> 16) & 0xFF) < 40 && ((uiPixel >> 8) & 0xFF) > 215 && (uiPixel & 0xFF) > 215;
    }
    // Counts cyan pixels over the whole square offscreen screen.
    int CyanPixels() {
        int iCyan = 0;
        for (int y = 0; y < OffscreenGL::kScreen; ++y)
            for (int x = 0; x < OffscreenGL::kScreen; ++x) iCyan += IsCyan(m_kGL.Pixel(x, y));
        return iCyan;
    }

    OffscreenGL m_kGL;
};

// Cyan at birth and at death, drawn double sided so neither face is culled.
constexpr const char* kCyan = "[ParticleColors]\r\nStartColor=0,1,1,1\r\nEndColor=0,1,1,1\r\n"
                              "[ParticleSgProperties]\r\nBlendMode=2\r\nDoubleSided=1\r\n";

}  // namespace

TEST_F(EffectParticleGLTest, TwentyCyanQuadsColourThePixelsTheyCover) {
    // Still particles with cyan colour.
    CEffectParticleSystem* pkSystem = Create(std::string(kStill) + kCyan);
    ASSERT_NE(pkSystem, nullptr);
    Emit(pkSystem, 20);
    ASSERT_EQ(pkSystem->GetParticleCount(), 20);
    // Five by four quads of size 2, 3 apart, across the middle of a view 20 wide, 20 below the
    // camera: about 6 pixels a side.
    for (int i = 0; i < 20; ++i) {
        CEffectParticle* pkParticle = pkSystem->GetParticle(i);
        // A grid of five columns and four rows, centred on the origin, with positions set through
        // the base position.
        pkParticle->m_kBasePosition = SgPoint3(-6.0f + 3.0f * static_cast<float>(i % 5), -4.5f + 3.0f * static_cast<float>(i / 5), 0);
        pkParticle->m_fSizeBirth = pkParticle->m_fSizeDeath = 2.0f;
    }
    // A zero step moves each particle to its base position without ageing it.
    pkSystem->Simulate(StepInfo(m_fTime, 0.0f));
    ASSERT_TRUE(m_kGL.RenderFromAbove(m_spRoot, 20.0f, 100.0f, true));
    const int iCyan = CyanPixels();
    // Twenty quads of a tenth of the view's width each cover about a hundredth of the screen.
    EXPECT_GT(iCyan, 20 * 25);
    EXPECT_LT(iCyan, 20 * 60);
    // A quad's centre (0, 1.5) is cyan, the gap below it is not.
    EXPECT_TRUE(IsCyan(m_kGL.Pixel(32, 27))) << std::hex << m_kGL.Pixel(32, 27);
    EXPECT_FALSE(IsCyan(m_kGL.Pixel(32, 32))) << std::hex << m_kGL.Pixel(32, 32);
    EXPECT_GT(Stats()->m_iDrawnTriangles, 0);

    // Not drawing particles leaves the screen as it was.
    pkSystem->GetSettings()->m_bRenderParticles = false;
    ASSERT_TRUE(m_kGL.RenderFromAbove(m_spRoot, 20.0f, 100.0f, true));
    EXPECT_EQ(CyanPixels(), 0);
}

TEST_F(EffectParticleGLTest, ATrailDrawsABandBehindAMovingParticle) {
    // A single particle with its own quads switched off, so only its trail can colour the screen.
    // The trail is 2 wide at both ends, drops a point every 0.05 s and fades slowly enough to last
    // the run.
    CEffectParticleSystem* pkSystem = Create(
        "[ParticleLaunchSpeed]\r\nMinSpeed=0\r\nMaxSpeed=0\r\nGravity=0\r\n[ParticlesPerSecond]\r\nValues=0\r\n"
        "[ParticleLifeTime]\r\nMinLifeTime=100\r\nMaxLifeTime=100\r\n[LaunchPad0]\r\nLaunchShapeRadiusMax=0\r\n"
        "[ParticleSystem]\r\nRenderParticles=0\r\n"
        "[ParticleTrail]\r\nInterval=0.05\r\nFadeSpeed=0.1\r\nWidthHead=2\r\nWidthTail=2\r\nAlphaMultiplyTail=1\r\n"
        "[ParticleTrailSgProperties]\r\nBlendMode=2\r\nDoubleSided=1\r\n" +
        std::string(kCyan));
    ASSERT_NE(pkSystem, nullptr);
    Emit(pkSystem, 1);
    CEffectParticle* pkParticle = pkSystem->GetParticle(0);
    pkParticle->m_kBasePosition = SgPoint3(-4, 0, 0);
    // Velocity 8 along x over 50 steps of 0.02 s (one second) carries the particle from x -4 to
    // about 4.
    pkParticle->m_kVelocity = SgPoint3(8, 0, 0);
    pkParticle->m_fSizeBirth = pkParticle->m_fSizeDeath = 1.0f;
    for (int i = 0; i < 50; ++i) {
        m_fTime += 0.02f;
        pkSystem->Simulate(StepInfo(m_fTime, 0.02f));
    }
    // At least two points are needed for the ribbon to have a segment to draw.
    ASSERT_GE(pkParticle->GetTrail()->GetPointCount(), 2);
    ASSERT_TRUE(m_kGL.RenderFromAbove(m_spRoot, 20.0f, 100.0f, true));
    // From x -4 to about 4 along y 0: the middle row is cyan, rows far above and below are not.
    EXPECT_TRUE(IsCyan(m_kGL.Pixel(32, 32))) << std::hex << m_kGL.Pixel(32, 32);
    EXPECT_TRUE(IsCyan(m_kGL.Pixel(20, 32))) << std::hex << m_kGL.Pixel(20, 32);
    EXPECT_FALSE(IsCyan(m_kGL.Pixel(32, 5)));
    EXPECT_FALSE(IsCyan(m_kGL.Pixel(32, 58)));
    // Drawing the band raised the static high mark of ribbon triangles above zero.
    EXPECT_GT(CEffectParticleSystem::GetMostTrailTriangles(), 0);
}

}  // namespace EffectParticleSimulationTestFile
