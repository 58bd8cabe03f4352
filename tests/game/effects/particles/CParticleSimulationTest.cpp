#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "tests/game/effects/particles/ParticleTypeTest.h"

namespace {

// Particle systems made by the type from node text, stepped by hand with the shared generator
// seeded.
class ParticleSimulationTest : public ParticleTypeTest {
protected:
    CParticleSystem* Make(const char* pcIni) { return MakeSystem("Vent", pcIni, &m_spNode); }
    void Step(CParticleSystem* pkSystem, float fStep) {
        m_fTime += fStep;
        pkSystem->Simulate(FrameInfo(m_spLevel.Get(), m_fTime, fStep));
    }
    void Update(CParticleSystem* pkSystem, float fStep) {
        m_fTime += fStep;
        pkSystem->Update(FrameInfo(m_spLevel.Get(), m_fTime, fStep));
    }
    // The node moves to the place; the level's scene passes it down.
    void MoveNode(const SgPoint3& kAt) {
        m_spNode->SetTranslate(kAt);
        m_spRoot->Update(0.0f);
    }

    SgPointer<SgNode> m_spNode;
    float m_fTime = 0.0f;
};

// One particle straight along the cone axis, never dying in the test, born at the emitter; the
// extra keys come first in their sections, where the plain getters find them before the defaults.
std::string OneStraightParticle(const char* pcSystemKeys, const char* pcParticleKeys) {
    return std::string("[ParticleSystem]\n") + pcSystemKeys + "MaximumNumber=1\nGenerationRadius=0\n[Particle]\n" + pcParticleKeys +
           "MinimumAngle=0\nMaximumAngle=0\nMinimumLifeTime=100\nMaximumLifeTime=100\nStartSize=1\nEndSize=1\n";
}

}  // namespace

TEST_F(ParticleSimulationTest, TheDefaultSystemBearsOneParticleEveryFifthOfASecondAndTenAtMost) {
    CParticleSystem* pkSystem = Make("[ParticleSystem]\n[Particle]\n");
    ASSERT_NE(pkSystem, nullptr);
    EXPECT_EQ(pkSystem->GetVertexCount(), 60);
    std::vector<int> kBirthSteps;
    int iMost = 0;
    for (int i = 1; i <= 200; ++i) {
        const int iBefore = pkSystem->GetBornCount();
        Step(pkSystem, 0.05f);
        if (pkSystem->GetBornCount() > iBefore && kBirthSteps.size() < 8) kBirthSteps.push_back(i);
        EXPECT_LE(pkSystem->GetBornCount() - iBefore, 1) << "step " << i;
        iMost = std::max(iMost, pkSystem->GetParticleCount());
    }
    // Four steps apart; the sums of 0.05 s steps may put one birth a step early or late, never
    // more, and the births keep their spacing overall.
    ASSERT_EQ(kBirthSteps.size(), 8u);
    for (size_t i = 1; i < kBirthSteps.size(); ++i) {
        EXPECT_GE(kBirthSteps[i] - kBirthSteps[i - 1], 3) << i;
        EXPECT_LE(kBirthSteps[i] - kBirthSteps[i - 1], 5) << i;
    }
    EXPECT_EQ(kBirthSteps.back() - kBirthSteps.front(), 28);
    EXPECT_LE(iMost, 10);
    EXPECT_GE(iMost, 5);
    // Lives of 1 to 2 s at a birth every 0.2 s: births keep going for the whole run.
    EXPECT_GE(pkSystem->GetBornCount(), 45);
    EXPECT_EQ(pkSystem->GetCachedVelocityCount(), CParticleSystem::VELOCITY_CACHE_SIZE);

    // Warm once the system has had its ten alive: records come back to the pool and are lent
    // again, and nothing more is allocated.
    for (int i = 0; i < 2000 && m_pkType->GetAllocatedParticleCount() < 10; ++i) Step(pkSystem, 0.05f);
    ASSERT_EQ(m_pkType->GetAllocatedParticleCount(), 10);
    for (int i = 0; i < 100; ++i) Step(pkSystem, 0.05f);
    EXPECT_EQ(m_pkType->GetAllocatedParticleCount(), 10);
    EXPECT_EQ(m_pkType->GetMostLiveParticles(), 10);
}

TEST_F(ParticleSimulationTest, InterpolatedBirthsSpreadAlongTheEmittersLastMove) {
    CParticleSystem* pkSystem =
        Make("[ParticleSystem]\nMoving=1\nInterpolatePosition=1\nGenerationRadius=0\n[Particle]\nMinimumSpeed=0\nMaximumSpeed=0\n");
    ASSERT_NE(pkSystem, nullptr);
    Update(pkSystem, 0.05f);
    ASSERT_EQ(pkSystem->GetParticleCount(), 0);
    MoveNode(SgPoint3(8, 0, 0));
    // Four births are due after 0.8 s: fractions 0, 1/4, 2/4 and 3/4 of the way back.
    Update(pkSystem, 0.8f);
    ASSERT_EQ(pkSystem->GetParticleCount(), 4);
    const float afBack[] = {0.0f, 2.0f, 4.0f, 6.0f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(pkSystem->GetParticle(i)->m_kPosition.x, 8.0f - afBack[i], 1e-4f) << i;
    EXPECT_EQ(pkSystem->GetPreviousPosition(), SgPoint3(8, 0, 0));
}

TEST_F(ParticleSimulationTest, MotionFollowsGravityFrictionBounceAndCustomType) {
    struct Case {
        const char* m_pcWhat;
        const char* m_pcExtra;
        SgPoint3 m_kPosition;
        SgPoint3 m_kVelocity;
    };
    const Case akCases[] = {
        // 10 up; gravity takes 1, friction keeps 0.95 of the rest; then 0.1 s of travel.
        {"gravity and friction", "Gravity=10\nAirFriction=0.5\n", SgPoint3(0, 0, 0.855f), SgPoint3(0, 0, 8.55f)},
        // 10 down to z -1: the bottom (-2) is below the plane at 0, so the particle turns up at
        // 0.8 of its speed and rises by twice its depth.
        {"bounce", "Gravity=0\nGroundPlaneType=1\nDirectionXYZ=0,0,-1\n", SgPoint3(0, 0, 3), SgPoint3(0, 0, 8)},
        {"unmoved custom type", "CustomType=2\n", SgPoint3(0, 0, 0), SgPoint3(0, 0, 10)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcWhat);
        const std::string kIni = OneStraightParticle(kCase.m_pcExtra, "MinimumSpeed=10\nMaximumSpeed=10\n");
        CParticleSystem* pkSystem = Make(kIni.c_str());
        ASSERT_NE(pkSystem, nullptr);
        Step(pkSystem, 0.1f);
        // The only birth is due a particle lifetime (100 s) after the start.
        Step(pkSystem, 100.0f);
        ASSERT_EQ(pkSystem->GetParticleCount(), 1);
        EXPECT_EQ(pkSystem->GetParticle(0)->m_kPosition, SgPoint3(0, 0, 0)) << "not moved in the step it is born";
        Step(pkSystem, 0.1f);
        const CParticle& p = *pkSystem->GetParticle(0);
        EXPECT_NEAR(p.m_kPosition.z, kCase.m_kPosition.z, 1e-4f);
        EXPECT_NEAR(p.m_kVelocity.z, kCase.m_kVelocity.z, 1e-4f);
        EXPECT_NEAR(p.m_kPosition.x, 0.0f, 1e-5f);
    }
}

TEST_F(ParticleSimulationTest, DraggedParticlesFollowTheEmitterLessTheElasticity) {
    CParticleSystem* pkSystem = Make(
        "[ParticleSystem]\nMoving=1\nCustomType=1\nElasticity=1\nGravity=0\nMaximumNumber=1\nGenerationRadius=0\n"
        "[Particle]\nMinimumSpeed=0\nMaximumSpeed=0\nMinimumLifeTime=100\nMaximumLifeTime=100\n");
    ASSERT_NE(pkSystem, nullptr);
    Update(pkSystem, 0.1f);
    Update(pkSystem, 100.0f);
    ASSERT_EQ(pkSystem->GetParticleCount(), 1);
    MoveNode(SgPoint3(5, 0, 0));
    Update(pkSystem, 0.1f);
    EXPECT_NEAR(pkSystem->GetParticle(0)->m_kPosition.x, 4.0f, 1e-5f);
}

TEST_F(ParticleSimulationTest, ColourJitterWalksTheSetsByItsMode) {
    // Three sets; a jitter period of one step, so every step changes the set.
    const char* pcSets = "[ExtraColorSet0]\nStartColorRGBA=1,0,0,1\n[ExtraColorSet1]\nStartColorRGBA=0,0,1,1\n";
    for (int iMode = 1; iMode <= 3; ++iMode) {
        SCOPED_TRACE(iMode);
        CVeskRandom::ResetSharedForTests();
        const std::string kJitter = "ColorJitter=" + std::to_string(iMode) + "\nMinColorJitterTime=0.1\nMaxColorJitterTime=0.1\n";
        const std::string kIni = OneStraightParticle("", kJitter.c_str()) + pcSets;
        CParticleSystem* pkSystem = Make(kIni.c_str());
        ASSERT_NE(pkSystem, nullptr);
        ASSERT_EQ(pkSystem->GetSettings().m_kStartColors.GetCount(), 3);
        Step(pkSystem, 0.1f);
        Step(pkSystem, 100.0f);
        ASSERT_EQ(pkSystem->GetParticleCount(), 1);
        const CParticle& p = *pkSystem->GetParticle(0);
        // The expected walk from the set and direction the birth drew.
        int iSet = p.m_ucColorSet;
        bool bUp = p.m_bJitterUp;
        // Mode 1 draws each set; nothing else draws while the particle only moves.
        CVeskRandom kMirror(CVeskRandom::Shared().GetState());
        for (int i = 0; i < 8; ++i) {
            Step(pkSystem, 0.1f);
            switch (iMode) {
                case 1: iSet = kMirror.Next() % 3; break;
                case 2: iSet = bUp ? (iSet + 1) % 3 : (iSet + 2) % 3; break;
                default:
                    // Ping-pong: up to the last set, down to the first, turning at both ends.
                    if (bUp && iSet == 2) bUp = false;
                    if (!bUp && iSet == 0) bUp = true;
                    iSet += bUp ? 1 : -1;
                    break;
            }
            EXPECT_EQ(p.m_ucColorSet, iSet) << "change " << i;
        }
    }
}

TEST_F(ParticleSimulationTest, TheConesLateralAxesStandAcrossItsAxis) {
    struct Case {
        const char* m_pcAxis;
        SgPoint3 m_kLateral1;
        SgPoint3 m_kLateral2;
    };
    const Case akCases[] = {
        {"0,0,2", SgPoint3(1, 0, 0), SgPoint3(0, -1, 0)},
        {"0,1,0", SgPoint3(-1, 0, 0), SgPoint3(0, 0, -1)},
        {"0,-1,0", SgPoint3(1, 0, 0), SgPoint3(0, 0, -1)},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(kCase.m_pcAxis);
        const std::string kIni = std::string("[ParticleSystem]\nDirectionXYZ=") + kCase.m_pcAxis + "\n";
        CParticleSystem* pkSystem = Make(kIni.c_str());
        ASSERT_NE(pkSystem, nullptr);
        const CParticleSystemSettings& s = pkSystem->GetSettings();
        EXPECT_NEAR(s.m_kConeAxis.Length(), 1.0f, 1e-6f);
        EXPECT_EQ(s.m_kLateralAxis1, kCase.m_kLateral1);
        EXPECT_EQ(s.m_kLateralAxis2, kCase.m_kLateral2);
    }
}

TEST_F(ParticleSimulationTest, EnablingIsCountedAndAStoppedEmptySystemRestartsItsSuccessor) {
    CParticleSystem* pkLimited = Make("[ParticleSystem]\nMaxEnableCount=2\n");
    ASSERT_NE(pkLimited, nullptr);
    pkLimited->SetEnabled(false);
    pkLimited->SetEnabled(true);
    EXPECT_TRUE(pkLimited->IsEmitterEnabled());
    EXPECT_FALSE(pkLimited->IsMarkedForRemoval());
    pkLimited->SetEnabled(false);
    pkLimited->SetEnabled(true);
    EXPECT_FALSE(pkLimited->IsEmitterEnabled()) << "the second enabling uses up the count";
    EXPECT_TRUE(pkLimited->IsMarkedForRemoval());

    CParticleSystem* pkFirst = Make("[ParticleSystem]\nLayerCount=1\n");
    ASSERT_NE(pkFirst, nullptr);
    CParticleSystem* pkSecond = pkFirst->GetNext();
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_EQ(pkSecond->GetLevel(), m_spLevel.Get()) << "the first system brought its successor into the level";
    pkFirst->SetStopped(true);
    Step(pkFirst, 0.1f);
    EXPECT_FALSE(pkFirst->IsEmitterEnabled());
    EXPECT_FALSE(pkSecond->IsEmitterEnabled());
    EXPECT_FALSE(pkFirst->IsStopped()) << "ready to start again";
    EXPECT_FALSE(pkSecond->IsStopped()) << "restarted";
    EXPECT_FALSE(pkFirst->IsActive());
    EXPECT_TRUE(pkFirst->GetNode()->GetAppCulled());
}

TEST_F(ParticleSimulationTest, TheEnableAnimationStopsAtOrBelowItsThresholdAndRestartsAbove) {
    CParticleSystem* pkSystem =
        Make("[ParticleSystem]\n[ParticleSystemEnableAnimation]\nValues=0.45,0.46\nDuration=2\nInterpolate=0\n");
    ASSERT_NE(pkSystem, nullptr);
    // The level's visibility counts the system as seen.
    m_spLevel->Render(FrameInfo(m_spLevel.Get()), 0);
    // At 0.45 the system stops; stopped and empty, it switches itself off in the same step.
    Update(pkSystem, 0.5f);
    EXPECT_FALSE(pkSystem->IsEmitterEnabled() && !pkSystem->IsStopped());
    EXPECT_TRUE(pkSystem->IsActive()) << "the playing animation keeps it updated";
    Update(pkSystem, 0.6f);
    EXPECT_FALSE(pkSystem->IsStopped());
    EXPECT_TRUE(pkSystem->IsEmitterEnabled());
}

TEST_F(ParticleSimulationTest, EventWordsSwitchTheChainAndCollisionsUseTheResponse) {
    // The second layer reads its own (empty) response and gets each word after the first.
    struct Case {
        const char* m_pcResponse;
        const char* m_pcWord;
        bool m_bStoppedBefore;
        bool m_bRunningAfter;
        bool m_bSecondRunningAfter;
    };
    const Case akCases[] = {
        {"", "Collide", false, true, true},  // an empty response switches nothing
        {"off", "collide", false, false, true},
        {"", "off", false, false, false},
        {"", "on", false, true, true},
        {"", "on", true, true, true},
        // The first restarts the chain; the second, running again, is toggled off.
        {"", "toggle", true, true, false},
        {"toggle", "Collide", true, true, true},
    };
    for (const Case& kCase : akCases) {
        SCOPED_TRACE(std::string(kCase.m_pcResponse) + " / " + kCase.m_pcWord);
        const std::string kIni = std::string("[ParticleSystem]\nLayerCount=1\nCollideResponse=") + kCase.m_pcResponse + "\n";
        CParticleSystem* pkSystem = Make(kIni.c_str());
        ASSERT_NE(pkSystem, nullptr);
        if (kCase.m_bStoppedBefore) pkSystem->SetStopped(true);
        pkSystem->PostEvent(0, kCase.m_pcWord);
        EXPECT_EQ(pkSystem->IsEmitterEnabled() && !pkSystem->IsStopped(), kCase.m_bRunningAfter);
        EXPECT_EQ(pkSystem->GetNext()->IsEmitterEnabled() && !pkSystem->GetNext()->IsStopped(), kCase.m_bSecondRunningAfter);
    }
}

TEST_F(ParticleSimulationTest, ColourAndSizeBlendOverLifeAndTheTailFollowsAfterTheStretchTime) {
    // A life of 2 s, straight up at 10 units a second without gravity; the tail waits 0.6 s.
    const std::string kIni = OneStraightParticle("Gravity=0\nStretchTime=0.6\n",
                                                 "MinimumLifeTime=2\nMaximumLifeTime=2\nStartSize=2\nEndSize=6\n"
                                                 "MinimumSpeed=10\nMaximumSpeed=10\nStartColorRGBA=1,0.5,0.25,1\n"
                                                 "EndColorRGBA=0,0.75,0.5,0\n");
    CParticleSystem* pkSystem = Make(kIni.c_str());
    ASSERT_NE(pkSystem, nullptr);
    Step(pkSystem, 0.1f);
    Step(pkSystem, 100.0f);
    ASSERT_EQ(pkSystem->GetParticleCount(), 1);
    const CParticle& p = *pkSystem->GetParticle(0);
    // The first step after its birth starts its clock at full life.
    Step(pkSystem, 0.5f);
    EXPECT_EQ(p.m_fLifeFraction, 1.0f);
    EXPECT_EQ(p.m_fSize, 2.0f);
    EXPECT_EQ(p.m_kTailPosition.z, 0.0f) << "no older than the stretch time";
    const float afStart[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    const float afEnd[4] = {0.0f, 0.75f, 0.5f, 0.0f};
    const float afLife[] = {0.75f, 0.5f, 0.25f};
    for (float fExpected : afLife) {
        SCOPED_TRACE(fExpected);
        const float fTailBefore = p.m_kTailPosition.z;
        Step(pkSystem, 0.5f);
        const float lf = p.m_fLifeFraction;
        EXPECT_NEAR(lf, fExpected, 1e-4f);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(p.m_afColor[c], (1.0f - lf) * afEnd[c] + lf * afStart[c]) << c;
        EXPECT_EQ(p.m_fSize, (1.0f - lf) * 6.0f + lf * 2.0f);
        // Half a second old at 0.75 of its life: not yet past the stretch time; then 5 units a step.
        EXPECT_NEAR(p.m_kTailPosition.z - fTailBefore, fExpected < 0.7f ? 5.0f : 0.0f, 1e-4f);
    }
}

TEST_F(ParticleSimulationTest, ParticlesDyingWithoutBirthsLeaveAndTheRestKeepTheirOrder) {
    CParticleSystem* pkSystem = Make("[ParticleSystem]\nMaximumNumber=8\n[Particle]\n");
    ASSERT_NE(pkSystem, nullptr);
    pkSystem->SetStopped(true);
    const float afLife[] = {1, 5, 1, 5, 5, 1, 5};
    std::vector<CParticle*> kLiving;
    std::vector<CParticle*> kDying;
    for (float fLife : afLife) {
        CParticle* p = pkSystem->AddParticleForTests();
        p->m_fLifetime = fLife;
        (fLife > 1.0f ? kLiving : kDying).push_back(p);
    }
    ASSERT_EQ(m_pkType->GetLiveParticleCount(), 7);
    Step(pkSystem, 0.1f);
    Step(pkSystem, 2.0f);
    ASSERT_EQ(pkSystem->GetParticleCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pkSystem->GetParticle(i), kLiving[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(m_pkType->GetLiveParticleCount(), 4);
    // Given back in array order: the last one to leave is lent first.
    EXPECT_EQ(m_pkType->GetParticle(), kDying.back());
    EXPECT_EQ(m_pkType->GetParticle(), kDying[1]);
    EXPECT_EQ(m_pkType->GetParticle(), kDying[0]);
}

TEST_F(ParticleSimulationTest, TheBoundReachesTheFarthestParticleAfterEveryStep) {
    // Births, deaths and rebirths in place in most steps; the system stops halfway and empties.
    // Resting particles keep their birth places, so that the farthest is often one just reborn.
    for (const char* pcMotion : {"", "Gravity=0\n[Particle]\nMinimumSpeed=0\nMaximumSpeed=0\n"}) {
        SCOPED_TRACE(pcMotion);
        const std::string kIni = std::string("[ParticleSystem]\nMaximumNumber=40\nGenerationRadius=3\n") + pcMotion +
                                 "[Particle]\nMaximumAngle=40\nMinimumLifeTime=0.5\nMaximumLifeTime=1\n";
        CParticleSystem* pkSystem = Make(kIni.c_str());
        ASSERT_NE(pkSystem, nullptr);
        pkSystem->SetPosition(SgPoint3(4, -2, 1));
        bool bEmptied = false;
        for (int i = 0; i < 120; ++i) {
            if (i == 60) pkSystem->SetStopped(true);
            Step(pkSystem, 0.05f);
            float fFarthest = 0.0f;
            for (int k = 0; k < pkSystem->GetParticleCount(); ++k)
                fFarthest = std::max(fFarthest, (pkSystem->GetParticle(k)->m_kPosition - pkSystem->GetPosition()).Length());
            ASSERT_EQ(pkSystem->GetBoundingRadius(), 10.0f + fFarthest) << "step " << i;
            bEmptied = bEmptied || (i > 60 && pkSystem->GetParticleCount() == 0);
        }
        EXPECT_TRUE(bEmptied);
    }
}

TEST_F(ParticleSimulationTest, TheStepMovesParticlesAlikeWhetherItTestsForFeaturesOrNot) {
    // A ground plane no particle reaches makes the step test for every feature on every particle;
    // it must change nothing, to the last bit.
    const std::string kKeys =
        "MaximumNumber=30\nAirFriction=0.6\nSizeFactor=30\nStretchTime=0.2\nStartRotation=-1\n"
        "[Particle]\nMaximumAngle=35\nMinimumRotationSpeed=-90\nMaximumRotationSpeed=180\nMinimumLifeTime=0.3\n"
        "MaximumLifeTime=0.9\n"
        "StartColorRGBA=1,0.5,0.25,1\nEndColorRGBA=0.1,0.2,0.3,0\n[ExtraColorSet0]\nStartColorRGBA=0,1,0,1\n"
        "EndColorRGBA=0.5,0.5,0.5,0.5\n";
    std::vector<std::vector<CParticle>> akRuns;
    for (const char* pcPlane : {"", "GroundPlaneType=1\nGroundPlaneZ=-100000\n"}) {
        CVeskRandom::ResetSharedForTests();
        m_fTime = 0.0f;
        CParticleSystem* pkSystem = Make((std::string("[ParticleSystem]\n") + pcPlane + kKeys).c_str());
        ASSERT_NE(pkSystem, nullptr);
        for (int i = 0; i < 50; ++i) Step(pkSystem, 0.05f);
        std::vector<CParticle> kParticles;
        for (int i = 0; i < pkSystem->GetParticleCount(); ++i) kParticles.push_back(*pkSystem->GetParticle(i));
        akRuns.push_back(kParticles);
    }
    ASSERT_EQ(akRuns[0].size(), akRuns[1].size());
    ASSERT_GT(akRuns[0].size(), 10u);
    for (size_t i = 0; i < akRuns[0].size(); ++i) {
        const CParticle& a = akRuns[0][i];
        const CParticle& b = akRuns[1][i];
        SCOPED_TRACE(i);
        EXPECT_EQ(a.m_kPosition, b.m_kPosition);
        EXPECT_EQ(a.m_kVelocity, b.m_kVelocity);
        EXPECT_EQ(a.m_kTailPosition, b.m_kTailPosition);
        EXPECT_EQ(a.m_kTailVelocity, b.m_kTailVelocity);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m_afColor[c], b.m_afColor[c]);
        EXPECT_EQ(a.m_fSize, b.m_fSize);
        EXPECT_EQ(a.m_fAngle, b.m_fAngle);
        EXPECT_EQ(a.m_ucColorSet, b.m_ucColorSet);
    }
}
