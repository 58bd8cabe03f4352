/*
 * Tests the particle system's director controls, its chain of linked systems, and how the particle
 * system type builds a system bound to a scene node. A chain fixture adds three recording systems
 * to a level and links them a -> b -> c. A call on a member is expected to reach that member and
 * each of its successors, and each operation finishes across the whole chain before the next
 * starts. Other tests run frames through the game level to see when the director is asked and
 * released, and when a followed object is dropped. The type fixture registers a fresh type with
 * the level before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/effects/particles/SgParticleSystemNode.h"
#include "tests/game/effects/particles/RecordingParticleSystem.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/objects/GameSceneFileTest.h"

namespace {

using Log = std::vector<std::string>;

// Three recording systems chained a -> b -> c and held by a level, as a car's layered smoke is.
class ParticleChainTest : public GameLevelTest {
protected:
    void SetUp() override {
        for (const char* pcName : {"a", "b", "c"}) {
            // The systems are handed to the level, and the fixture never deletes them itself.
            auto* pkSystem = new RecordingParticleSystem(pcName, &m_kChainLog);
            m_spLevel->AddObject(pkSystem);
            m_apkChain.push_back(pkSystem);
        }
        // SetNext reports whether the link was accepted, and both links must hold for the chain
        // tests to mean anything.
        ASSERT_TRUE(m_apkChain[0]->SetNext(m_apkChain[1]));
        ASSERT_TRUE(m_apkChain[1]->SetNext(m_apkChain[2]));
    }

    // This log is shared by the three recording systems, so it keeps calls in the order they
    // happened across the chain.
    Log m_kChainLog;
    std::vector<CParticleSystem*> m_apkChain;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(CParticleSystem, DirectorControlsKeepTheirRanges) {
    // Each row names a setter and the getter that reads it back, with an input and the value
    // expected after clamping.
    struct Row {
        const char* pcKnob;
        void (CParticleSystem::*pSet)(float);
        float (CParticleSystem::*pGet)() const;
        float fIn;
        float fOut;
    };
    // Emission amount is clamped to 0..1 and spin factor to at least 0, and both turn NaN into 0.
    // Velocity factor turns negatives into 0 but keeps 12.5, and strength passes 1.375 through
    // unchanged.
    const Row akRows[] = {
        {"emission amount", &CParticleSystem::SetClamped01, &CParticleSystem::GetEmissionAmount, -0.5f, 0.0f},
        {"emission amount", &CParticleSystem::SetClamped01, &CParticleSystem::GetEmissionAmount, 1.5f, 1.0f},
        {"emission amount", &CParticleSystem::SetClamped01, &CParticleSystem::GetEmissionAmount, 0.25f, 0.25f},
        {"emission amount", &CParticleSystem::SetClamped01, &CParticleSystem::GetEmissionAmount, kNaN, 0.0f},
        {"spin factor", &CParticleSystem::SetNonNegative, &CParticleSystem::GetSpinFactor, -0.5f, 0.0f},
        {"spin factor", &CParticleSystem::SetNonNegative, &CParticleSystem::GetSpinFactor, 1.5f, 1.5f},
        {"spin factor", &CParticleSystem::SetNonNegative, &CParticleSystem::GetSpinFactor, kNaN, 0.0f},
        {"velocity factor", &CParticleSystem::SetVelocityFactor, &CParticleSystem::GetVelocityFactor, -3.0f, 0.0f},
        {"velocity factor", &CParticleSystem::SetVelocityFactor, &CParticleSystem::GetVelocityFactor, 12.5f, 12.5f},
        {"strength", &CParticleSystem::SetStrength, &CParticleSystem::GetStrength, 1.375f, 1.375f},
    };
    for (const Row& kRow : akRows) {
        // A fresh system for each row keeps one row's value from leaking into the next.
        CParticleSystem kSystem("smoke", nullptr);
        (kSystem.*kRow.pSet)(kRow.fIn);
        EXPECT_EQ((kSystem.*kRow.pGet)(), kRow.fOut) << kRow.pcKnob << " set to " << kRow.fIn;
    }
}

TEST(CParticleSystem, ANewSystemEmitsAtFullStrength) {
    CParticleSystem kSystem("smoke", nullptr);
    EXPECT_TRUE(kSystem.IsEmitterEnabled());
    EXPECT_FALSE(kSystem.IsStopped());
    EXPECT_EQ(kSystem.GetEmissionAmount(), 1.0f);
    EXPECT_EQ(kSystem.GetSpinFactor(), 1.0f);
    EXPECT_EQ(kSystem.GetVelocityFactor(), 10.0f);
    EXPECT_EQ(kSystem.GetStrength(), 1.0f);
    EXPECT_EQ(kSystem.GetColor(), SgPoint3(1, 1, 1));
    EXPECT_EQ(kSystem.GetDirector(), nullptr);
    EXPECT_EQ(kSystem.GetFollowedObject(), nullptr);
}

TEST_F(ParticleChainTest, ColourStopAndDirectorReachEveryMember) {
    bool bDestroyed = false;
    Log kCalls;
    // Colour, stop and director are set only on the head, and the loop checks that each of them
    // also reaches b and c.
    m_apkChain[0]->SetColor(SgPoint3(0.5f, 0.25f, 0.125f));
    m_apkChain[0]->SetStopped(true);
    // CountingDirector sets bDestroyed when it is deleted, which shows when the last reference
    // goes.
    m_apkChain[0]->SetDirector(new CountingDirector(&kCalls, &bDestroyed));
    for (CParticleSystem* pkSystem : m_apkChain) {
        EXPECT_EQ(pkSystem->GetColor(), SgPoint3(0.5f, 0.25f, 0.125f)) << pkSystem->GetName().GetText();
        EXPECT_TRUE(pkSystem->IsStopped()) << pkSystem->GetName().GetText();
        EXPECT_EQ(pkSystem->GetDirector(), m_apkChain[0]->GetDirector()) << pkSystem->GetName().GetText();
    }
    // A member further down reaches only its own successors.
    m_apkChain[1]->SetColor(SgPoint3(0, 0, 0));
    EXPECT_EQ(m_apkChain[0]->GetColor(), SgPoint3(0.5f, 0.25f, 0.125f));
    EXPECT_EQ(m_apkChain[2]->GetColor(), SgPoint3(0, 0, 0));
    // Each member holds its own reference: letting go on all of them frees the director.
    m_apkChain[0]->SetDirector(nullptr);
    EXPECT_TRUE(bDestroyed);
}

TEST_F(ParticleChainTest, SwitchRestartAndPlacementReachTheChainInOrder) {
    // SetStopped writes no log entry. Each of the four logged calls runs through a, b and c before
    // the next call begins.
    m_apkChain[0]->SetStopped(true);
    m_apkChain[0]->SetEnabled(false);
    m_apkChain[0]->Restart();
    m_apkChain[0]->SetEnabled(true);
    m_apkChain[0]->SetSourceTranslation(SgPoint3(8, 0, -2));
    const Log kExpected = {"a enable 0", "b enable 0", "c enable 0", "a restart", "b restart", "c restart",
                           "a enable 1", "b enable 1", "c enable 1", "a place 8,0,-2", "b place 8,0,-2",
                           "c place 8,0,-2"};
    EXPECT_EQ(m_kChainLog, kExpected);
    for (CParticleSystem* pkSystem : m_apkChain) {
        EXPECT_TRUE(pkSystem->IsEmitterEnabled());
        // A restart lets a stopped system emit again.
        EXPECT_FALSE(pkSystem->IsStopped());
        EXPECT_EQ(pkSystem->GetSourceTranslation(), SgPoint3(8, 0, -2));
    }
}

TEST_F(ParticleChainTest, ALinkBackIntoTheChainIsRefused) {
    // Linking c back to a would close a loop, and linking b to itself is a loop of one. Both are
    // refused and the existing links stay as they were.
    EXPECT_FALSE(m_apkChain[2]->SetNext(m_apkChain[0]));
    EXPECT_FALSE(m_apkChain[1]->SetNext(m_apkChain[1]));
    EXPECT_EQ(m_apkChain[2]->GetNext(), nullptr);
    EXPECT_EQ(m_apkChain[1]->GetNext(), m_apkChain[2]);
    // The chain operations still end.
    m_apkChain[0]->Restart();
    EXPECT_EQ(m_kChainLog.size(), 3u);
}

TEST_F(ParticleChainTest, PlacementMovesTheNodeEachMemberHangsOn) {
    SgPointer<SgNode> spNode = MakeNode("wheel smoke");
    // The node hangs on the middle member, and placing the head still moves it because placement
    // runs down the chain.
    m_apkChain[1]->SetNode(spNode, CVeskGameObject::VIZ_NONE);
    m_apkChain[0]->SetSourceTranslation(SgPoint3(1, 2, 3));
    EXPECT_EQ(spNode->GetTranslate(), SgPoint3(1, 2, 3));
}

TEST_F(GameLevelTest, TheDirectorIsAskedOncePerFrameWhileTheSystemEmits) {
    bool bDestroyed = false;
    Log kCalls;
    auto* pkSystem = new CParticleSystem("smoke", nullptr);
    // A finite life: the system steps whether it is seen or not.
    pkSystem->GetSettings().m_fMinSystemLife = pkSystem->GetSettings().m_fMaxSystemLife = 100.0f;
    pkSystem->Restart();
    m_spLevel->AddObject(pkSystem);
    // The handle is kept so the system can be removed from the level later.
    CVeskObjectRef kHandle(pkSystem);
    pkSystem->SetDirector(new CountingDirector(&kCalls, &bDestroyed));

    Frame();
    Frame();
    EXPECT_EQ(kCalls.size(), 2u);
    // Asked again within the same frame, the level does not update the system twice.
    pkSystem->UpdateIfDue(FrameInfo(m_spLevel.Get(), m_fTime));
    EXPECT_EQ(kCalls.size(), 2u);

    // While the system is disabled it is not stepped, so two frames add no calls.
    pkSystem->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(kCalls.size(), 2u);

    pkSystem->SetEnabled(true);
    Frame();
    // The director records the system's name each time it is asked.
    EXPECT_EQ(kCalls, Log({"smoke", "smoke", "smoke"}));

    // The director goes with its system.
    EXPECT_FALSE(bDestroyed);
    // Removing the system at once deletes the director it holds.
    m_spLevel->RemoveObjectNow(kHandle);
    EXPECT_TRUE(bDestroyed);
}

TEST_F(GameLevelTest, ADirectorMayLetGoOfTheChainWhileItRuns) {
    bool bDestroyed = false;
    Log kCalls;
    auto* pkSystem = new CParticleSystem("sparks", nullptr);
    pkSystem->GetSettings().m_fMinSystemLife = pkSystem->GetSettings().m_fMaxSystemLife = 100.0f;
    pkSystem->Restart();
    m_spLevel->AddObject(pkSystem);
    auto* pkDirector = new CountingDirector(&kCalls, &bDestroyed);
    // This director lets go of the system during its first call, so the second frame finds no
    // director to ask.
    pkDirector->m_bLetGoInDirect = true;
    pkSystem->SetDirector(pkDirector);
    Frame();
    Frame();
    EXPECT_EQ(kCalls.size(), 1u);
    EXPECT_TRUE(bDestroyed);
    EXPECT_EQ(pkSystem->GetDirector(), nullptr);
}

TEST_F(GameLevelTest, TheFollowedObjectIsKeptUntilItGoes) {
    auto* pkSystem = new CParticleSystem("exhaust", nullptr);
    m_spLevel->AddObject(pkSystem);
    // Tracking and a dynamic viz mode are switched on first, so the test can see AttachTo turn
    // them off.
    pkSystem->SetVisibilityTracking(true);
    pkSystem->SetNode(MakeNode("exhaust pipe"), CVeskGameObject::VIZ_DYNAMIC);
    {
        // The car lives only in this block, and its destruction at the closing brace must clear
        // the followed object.
        TestGameObject kCar("car", nullptr, &m_kLog);
        pkSystem->AttachTo(&kCar);
        EXPECT_EQ(pkSystem->GetFollowedObject(), &kCar);
        // Seen when its carrier is: no visibility of its own.
        EXPECT_FALSE(pkSystem->IsTrackingVisibility());
        EXPECT_EQ(pkSystem->GetVizMode(), CVeskGameObject::VIZ_NONE);
    }
    EXPECT_EQ(pkSystem->GetFollowedObject(), nullptr);
}

namespace {

class ParticleSystemTypeTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        // The base setup builds the level and root first. The type is then registered with that
        // level, which must accept it.
        GameSceneFileTest::SetUp();
        m_pkType = new CParticleSystemType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
    // A node at the place under the root, with its INI text, and what the type makes of it.
    CParticleSystem* Create(const char* pcName, const char* pcIni, const SgPoint3& kAt) {
        SgPointer<SgNode> spNode = MakeNode(pcName, pcIni);
        // The node's translation becomes the system's position and the centre of its bound.
        spNode->SetTranslate(kAt);
        m_spRoot->AttachChild(spNode);
        // Updates the root so world transforms are current before the INI is parsed.
        m_spRoot->Update(0.0f);
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        CVeskGameObject* pkObject = m_pkType->CreateFromDescription(Description(spNode, spIni.Get()));
        if (!pkObject) return nullptr;
        m_spLevel->AddObject(pkObject);
        // The type is expected to make only particle systems, and the check fails the test
        // otherwise.
        auto* pkSystem = dynamic_cast<CParticleSystem*>(pkObject);
        EXPECT_NE(pkSystem, nullptr);
        return pkSystem;
    }

    CParticleSystemType* m_pkType = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTypeTest, ANodeMakesASystemBoundToItWithTheRaceDefault) {
    EXPECT_EQ(m_pkType->GetName(), VeskString("ParticleSystem"));
    EXPECT_EQ(m_pkType->GetDefaultMinCameraLODAdjust(), -1.0f);
    EXPECT_EQ(m_pkType->GetDefaultMaxVisibleRange(), -1.0f);
    // The default is set before any node is created, so both creations see 0.6 as the default.
    m_pkType->SetDefaultMinCameraLODAdjust(0.6f);

    CParticleSystem* pkSmoke = Create("Chimney", "[General]\nType=ParticleSystem\n", SgPoint3(10, 20, 30));
    ASSERT_NE(pkSmoke, nullptr);
    // Names are the node name plus a counter that the type keeps across creations: Chimney_0, then
    // Dust_1.
    EXPECT_EQ(pkSmoke->GetName(), VeskString("Chimney_0"));
    EXPECT_EQ(pkSmoke->GetType(), m_pkType);
    EXPECT_EQ(CVeskGameObject::FromNode(pkSmoke->GetNode()), pkSmoke);
    // The system's own node, named after the emitter's, carries its bound.
    EXPECT_EQ(pkSmoke->GetNode(), pkSmoke->GetSceneNode());
    EXPECT_EQ(pkSmoke->GetNode()->GetName(), std::string("Chimney"));
    EXPECT_STREQ(pkSmoke->GetNode()->GetRuntimeType()->GetName(), "SgParticleSystemNode");
    EXPECT_EQ(pkSmoke->GetSceneNode()->GetSystem(), pkSmoke);
    EXPECT_EQ(pkSmoke->GetNode()->GetParent(), m_spRoot.Get());
    // The bound's centre is the node's world position, (10, 20, 30), which comes from the
    // translation set in Create.
    EXPECT_EQ(pkSmoke->GetNode()->GetWorldBound().m_kCenter, SgPoint3(10, 20, 30));
    EXPECT_EQ(pkSmoke->GetVizMode(), CVeskGameObject::VIZ_DYNAMIC);
    EXPECT_TRUE(pkSmoke->IsTrackingVisibility());
    EXPECT_EQ(pkSmoke->GetExtraNodeCount(), 1);
    EXPECT_EQ(pkSmoke->GetPosition(), SgPoint3(10, 20, 30));
    EXPECT_EQ(pkSmoke->GetMinCameraLODAdjust(), 0.6f);

    // The node's own key wins over the default.
    CParticleSystem* pkDust =
        Create("Dust", "[General]\nType=ParticleSystem\n[ParticleSystem]\nMinCameraLODAdjust=0.25\n", SgPoint3());
    ASSERT_NE(pkDust, nullptr);
    EXPECT_EQ(pkDust->GetName(), VeskString("Dust_1"));
    EXPECT_EQ(pkDust->GetMinCameraLODAdjust(), 0.25f);

    // A description without a node yields no system.
    CVeskGameObjectDescription kNoNode = Description(nullptr, nullptr);
    EXPECT_EQ(m_pkType->CreateFromDescription(kNoNode), nullptr);
}

TEST(CParticleSystemType, ReadSettingsTakesTheColourMorphSwitchAndWritesNothing) {
    CParticleSystemType kType;
    // Colour morph is on by default.
    EXPECT_TRUE(kType.GetUseColorMorphByDefault());
    CVeskRCPtr<CVeskIniFile> spEmpty = new CVeskIniFakeFile("race.ini", "");
    // An empty file has no key, so the default stays, and reading adds no sections to the file.
    kType.ReadSettings(spEmpty.Get());
    EXPECT_TRUE(kType.GetUseColorMorphByDefault());
    EXPECT_EQ(spEmpty->GetSectionCount(), 0);
    CVeskRCPtr<CVeskIniFile> spOff = new CVeskIniFakeFile("race.ini", "[ParticleSystem]\nUseColorMorphByDefault=0\n");
    kType.ReadSettings(spOff.Get());
    EXPECT_FALSE(kType.GetUseColorMorphByDefault());
    // A null file is accepted and leaves the value that was read before.
    kType.ReadSettings(nullptr);
    EXPECT_FALSE(kType.GetUseColorMorphByDefault());
}
