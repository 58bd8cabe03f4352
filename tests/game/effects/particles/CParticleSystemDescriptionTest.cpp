/*
 * Tests how the particle system type turns a node's INI text into a chain of particle systems, and
 * how its particle record pool and shared render properties behave. The fixture helper attaches a
 * named node under the root, parses that node's INI, asks the type to create from the description,
 * walks the result through GetNext and hands the head to the level. Settings that are adjusted
 * only when a system joins the level, such as the cone axis, are therefore checked after that
 * call. Separate tests cover the shared random draw, the slab allocator's address order and its
 * free list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/effects/EffectRandom.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "tests/game/effects/particles/ParticleTypeTest.h"

namespace {

class ParticleDescriptionTest : public ParticleTypeTest {
protected:
    // The chain the type makes of a node with the text, in chain order.
    std::vector<CParticleSystem*> Chain(const char* pcIni, CVeskRCPtr<CVeskIniFile>* pspIni = nullptr) {
        SgPointer<SgNode> spNode = MakeNode("Vent", pcIni);
        m_spRoot->AttachChild(spNode);
        // Updates the root so the new node's world data is current before its INI is parsed and
        // the system is built from it.
        m_spRoot->Update(0.0f);
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        if (pspIni) *pspIni = spIni;
        std::vector<CParticleSystem*> kChain;
        // CreateFromDescription can return null, for example on a negative LayerCount or a missing
        // shared INI file, and the loop below then collects nothing.
        auto* pkFirst = static_cast<CParticleSystem*>(m_pkType->CreateFromDescription(Description(spNode, spIni.Get())));
        // Each layer is linked after the one before it, so following GetNext from the head yields
        // the systems in layer order, head first.
        for (CParticleSystem* pkAt = pkFirst; pkAt; pkAt = pkAt->GetNext()) kChain.push_back(pkAt);
        // The first system brings its successors into the level.
        if (pkFirst) m_spLevel->AddObject(pkFirst);
        return kChain;
    }
};

}  // namespace

// For the range 2 to 4, EffectUniform is expected to give 2 + (draw % 10000) * 2 * 0.0001, so a
// draw of 12345 gives 2 + 2345 * 0.0002 = 2.469. After the reset, the mirror generator seeded with
// 1 must match the shared sequence draw for draw, and the last reset puts the shared generator
// back for other tests.
TEST(EffectUniform, DrawsTenThousandStepsOverTheRange) {
    CVeskRandom::ResetSharedForTests();
    CVeskRandom kMirror(1);
    for (int i = 0; i < 5; ++i) {
        const int iDraw = kMirror.Next();
        EXPECT_FLOAT_EQ(EffectUniform(2.0f, 4.0f), 2.0f + static_cast<float>(iDraw % 10000) * 2.0f * 0.0001f);
    }
    CVeskRandom::ResetSharedForTests();
}

TEST_F(ParticleDescriptionTest, DescriptionsGiveTheirChains) {
    // Empty sections: the defaults of a new system.
    std::vector<CParticleSystem*> kPlain = Chain("[ParticleSystem]\n[Particle]\n");
    // Both sections are present but empty, and they still yield exactly one system that carries
    // the constructor defaults.
    ASSERT_EQ(kPlain.size(), 1u);
    const CParticleSystemSettings& k = kPlain[0]->GetSettings();
    EXPECT_EQ(k.m_iMaximumNumber, 10);
    EXPECT_EQ(k.m_fMinSpeed, 25.0f);
    EXPECT_EQ(k.m_fMaxSpeed, 40.0f);
    EXPECT_EQ(k.m_fMinAngle, 0.0f);
    EXPECT_EQ(k.m_fMaxAngle, 10.0f);
    EXPECT_EQ(k.m_kConeAxis, SgPoint3(0, 0, 1));
    EXPECT_EQ(k.m_fStartSize, 5.0f);
    EXPECT_EQ(k.m_fEndSize, 15.0f);
    EXPECT_EQ(k.m_fMinLife, 1.0f);
    EXPECT_EQ(k.m_fMaxLife, 2.0f);
    ASSERT_EQ(k.m_kStartColors.GetCount(), 1);
    EXPECT_EQ(k.m_kStartColors[0], SgColorA(1, 1, 1, 1));
    EXPECT_EQ(k.m_kEndColors[0], SgColorA(1, 1, 1, 1));
    EXPECT_EQ(k.m_kTexturePath, VeskString("Smoke.tga"));
    EXPECT_EQ(kPlain[0]->GetDuration(), -1.0f);
    EXPECT_EQ(k.m_fGravity, 9.81f);
    EXPECT_EQ(k.m_iBlendMode, 0);
    EXPECT_EQ(k.m_iInterpolation, 0);
    EXPECT_EQ(k.m_iEnableCount, -1);
    EXPECT_TRUE(kPlain[0]->IsEmitterEnabled());

    // Keys of the table as read.
    std::vector<CParticleSystem*> kKeyed = Chain(
        "[ParticleSystem]\nBlendMode=7\nMaxVisibleRangeMeters=50\nMaximumNumber=20000\nInterpolatePosition=9\n"
        "StartRotation=90\nDirectionXYZ=1,2\nTopLeftUV=0.5,0.25\nSizeFactor=20\nMinimumLifeTime=3\nMaximumLifeTime=3\n"
        "SpeedCompensationFactor=-2\nEnable=0\nCollideResponse=toggle\nMaxEnableCount=2\n"
        "[Particle]\nColorJitter=2\nMinimumRotationSpeed=180\nStartColorRGBA=0,1,1,1\n[ExtraColorSet3]\nEndColorRGBA=1,0,0,0.5\n");
    ASSERT_EQ(kKeyed.size(), 1u);
    const CParticleSystemSettings& kK = kKeyed[0]->GetSettings();
    // BlendMode=7 is outside the accepted range, so the default 0 stays. InterpolatePosition=9
    // below is treated the same way.
    EXPECT_EQ(kK.m_iBlendMode, 0) << "out of range keeps the current value";
    // MaxVisibleRangeMeters=50 is expected to be stored ten times larger.
    EXPECT_EQ(kK.m_fMaxVisibleRange, 500.0f);
    // MaximumNumber=20000 is capped at the type's limit.
    EXPECT_EQ(kK.m_iMaximumNumber, CParticleSystemType::MAXIMUM_NUMBER_LIMIT);
    EXPECT_EQ(kK.m_iInterpolation, 0);
    // Angles are read in degrees: StartRotation=90 becomes pi/2 radians, and
    // MinimumRotationSpeed=180 becomes pi.
    EXPECT_NEAR(kK.m_fStartRotation, 1.5707964f, 1e-6f);
    EXPECT_NEAR(kK.m_fMinSpin, 3.1415927f, 1e-5f);
    // Normalised when the system joined the level.
    EXPECT_NEAR(kK.m_kConeAxis.x, 0.4472136f, 1e-6f);
    // DirectionXYZ gave only two values, so z stays 0, and (1, 2, 0) divided by sqrt(5) gives
    // about (0.447, 0.894, 0).
    EXPECT_NEAR(kK.m_kConeAxis.y, 0.8944272f, 1e-6f);
    EXPECT_EQ(kK.m_kConeAxis.z, 0.0f);
    EXPECT_EQ(kK.m_kTopLeftUV, SgPoint2(0.5f, 0.25f));
    // SizeFactor is a percentage, so 20 is stored as a spread of 0.2.
    EXPECT_FLOAT_EQ(kK.m_fSizeSpread, 0.2f);
    // Equal minimum and maximum lifetimes of 3 give a duration of exactly 3.
    EXPECT_EQ(kKeyed[0]->GetDuration(), 3.0f);
    // The negative SpeedCompensationFactor ends up as a velocity factor of 0.
    EXPECT_EQ(kKeyed[0]->GetVelocityFactor(), 0.0f);
    EXPECT_FALSE(kKeyed[0]->IsEmitterEnabled());
    EXPECT_EQ(kK.m_kCollideResponse, VeskString("toggle"));
    EXPECT_EQ(kK.m_iEnableCount, 2);
    // The ExtraColorSet3 section adds a second colour set after the base one from [Particle], so
    // index 1 holds its end colour.
    ASSERT_EQ(kK.m_kStartColors.GetCount(), 2);
    EXPECT_EQ(kK.m_kStartColors[0], SgColorA(0, 1, 1, 1));
    EXPECT_EQ(kK.m_kEndColors[1], SgColorA(1, 0, 0, 0.5f));
    EXPECT_EQ(kK.m_iColorJitter, 2) << "two colour sets keep their jitter";

    // Layers: each reads its numbered sections and follows the one before.
    std::vector<CParticleSystem*> kLayers = Chain(
        "[ParticleSystem]\nLayerCount=2\nMaximumNumber=5\n[ParticleSystem1]\nMaximumNumber=6\n[Particle1]\nStartSize=7\n"
        "[ParticleSystem2]\nMaximumNumber=8\n[Particle2]\nStartSize=9\n[ParticleSystemEnableAnimation]\nValues=0,1\n");
    // LayerCount=2 gives three systems: the base from the unnumbered sections, then one for each
    // numbered pair of sections.
    ASSERT_EQ(kLayers.size(), 3u);
    EXPECT_EQ(kLayers[0]->GetSettings().m_iMaximumNumber, 5);
    EXPECT_EQ(kLayers[1]->GetSettings().m_iMaximumNumber, 6);
    EXPECT_EQ(kLayers[2]->GetSettings().m_iMaximumNumber, 8);
    // The base has no [Particle] keys here, so it keeps the default start size of 5.
    EXPECT_EQ(kLayers[0]->GetSettings().m_fStartSize, 5.0f);
    EXPECT_EQ(kLayers[1]->GetSettings().m_fStartSize, 7.0f);
    EXPECT_EQ(kLayers[2]->GetSettings().m_fStartSize, 9.0f);
    // Each layer is updated through the layer before it.
    EXPECT_EQ(kLayers[1]->GetUpdateParent(), kLayers[0]);
    EXPECT_EQ(kLayers[2]->GetUpdateParent(), kLayers[1]);
    // The single enable animation section is applied to every layer, and each is expected to read
    // 0 at the start.
    for (CParticleSystem* pkLayer : kLayers) {
        ASSERT_NE(pkLayer->GetEnableAnimation(), nullptr);
        EXPECT_EQ(pkLayer->GetEnableAnimation()->GetValue(), 0.0f);
    }

    // A negative layer count makes the type create nothing.
    EXPECT_TRUE(Chain("[ParticleSystem]\nLayerCount=-1\n").empty());
}

TEST_F(ParticleDescriptionTest, ASharedFileReplacesTheNodesKeysAndIsKeptOnce) {
    std::filesystem::create_directories(m_kRoots.Game() + "/data/ini");
    // The shared file is written under the game root's data/ini folder, which is where the IniFile
    // key is resolved.
    std::ofstream(m_kRoots.Game() + "/data/ini/spray.ini") << "[ParticleSystem]\nMaximumNumber=33\n";
    const char* pcNode = "[ParticleSystem]\nIniFile=spray.ini\nMaximumNumber=44\n";
    std::vector<CParticleSystem*> kFirst = Chain(pcNode);
    std::vector<CParticleSystem*> kSecond = Chain(pcNode);
    ASSERT_EQ(kFirst.size(), 1u);
    ASSERT_EQ(kSecond.size(), 1u);
    // The shared file's 33 replaces the node's own 44. The two nodes name the same file, and the
    // type keeps only one loaded copy of it.
    EXPECT_EQ(kFirst[0]->GetSettings().m_iMaximumNumber, 33);
    EXPECT_EQ(m_pkType->GetExternalIniCount(), 1);

    // A node without the key gains it, empty.
    CVeskRCPtr<CVeskIniFile> spIni;
    // The out pointer returns the node's parsed INI, so the key the type writes into it can be
    // read back.
    ASSERT_EQ(Chain("[Particle]\n", &spIni).size(), 1u);
    VeskString kKept;
    // The default "missing" would come back if the key were absent, so an empty result shows that
    // the type added the key.
    spIni->GetString(kKept, "ParticleSystem", "IniFile", "missing");
    EXPECT_EQ(kKept, VeskString(""));

    // A shared file that cannot be found yields no system at all.
    EXPECT_TRUE(Chain("[ParticleSystem]\nIniFile=nowhere.ini\n").empty());
}

TEST(CParticleSystemType, NewRecordsAreCutInAddressOrderFromSlabsAndGivenBackOnesComeFirst) {
    // Two slabs and a bit; the type frees them with the records still lent.
    constexpr int kSlab = CParticleSystemType::PARTICLE_SLAB_SIZE;
    CParticleSystemType kType;
    std::vector<CParticle*> kLent;
    for (int i = 0; i < 2 * kSlab + 3; ++i) {
        CParticle* p = kType.GetParticle();
        *p = CParticle();
        p->m_fLifetime = static_cast<float>(i);
        kLent.push_back(p);
    }
    // Records are cut one after another inside a slab. At each multiple of the slab size a new
    // slab begins, so the address check is skipped there.
    for (size_t i = 1; i < kLent.size(); ++i) {
        if (i % kSlab == 0) continue;
        ASSERT_EQ(kLent[i], kLent[i - 1] + 1) << "record " << i;
    }
    // Each record keeps the lifetime written to it, which shows that no two lent records overlap.
    for (size_t i = 0; i < kLent.size(); ++i) EXPECT_EQ(kLent[i]->m_fLifetime, static_cast<float>(i)) << "record " << i;
    EXPECT_EQ(kType.GetAllocatedParticleCount(), 2 * kSlab + 3);
    // Returned records go onto a last-in, first-out free list, so the record returned second is
    // handed out first.
    kType.ReturnParticle(kLent[5]);
    kType.ReturnParticle(kLent[kSlab + 1]);
    EXPECT_EQ(kType.GetParticle(), kLent[kSlab + 1]);
    EXPECT_EQ(kType.GetParticle(), kLent[5]);
    // Once the free list is empty, the next record is cut from the third slab, directly after the
    // last one lent.
    EXPECT_EQ(kType.GetParticle(), kLent.back() + 1) << "then the next record of the slab";
    // 2*kSlab+3 records were cut before and one more now. Two were returned and both were taken
    // back, so all 2*kSlab+4 are live.
    EXPECT_EQ(kType.GetAllocatedParticleCount(), 2 * kSlab + 4);
    EXPECT_EQ(kType.GetLiveParticleCount(), 2 * kSlab + 4);
}

TEST(CParticleSystemType, ThePoolLendsRecordsBackAndTheSharedPropertiesAreMadeOnce) {
    CParticleSystemType kType;
    CParticle* pkA = kType.GetParticle();
    CParticle* pkB = kType.GetParticle();
    EXPECT_EQ(kType.GetLiveParticleCount(), 2);
    kType.ReturnParticle(pkA);
    EXPECT_EQ(kType.GetParticle(), pkA) << "the last freed record comes back first";
    // After pkA is taken back, returning both leaves nothing live. The high-water mark stays 2 and
    // the allocated count does not shrink.
    kType.ReturnParticle(pkA);
    kType.ReturnParticle(pkB);
    EXPECT_EQ(kType.GetLiveParticleCount(), 0);
    EXPECT_EQ(kType.GetMostLiveParticles(), 2);
    EXPECT_EQ(kType.GetAllocatedParticleCount(), 2);

    // Alpha properties are shared per blend mode, and index 7 is expected to give the same object
    // as mode 0.
    EXPECT_EQ(kType.GetAlphaProperty(7), kType.GetAlphaProperty(0));
    EXPECT_NE(kType.GetAlphaProperty(1), kType.GetAlphaProperty(0));
    // Mode 1 blends additively into the destination, mode 2 turns blending off, and mode 3 skips
    // sorting where mode 0 does not.
    EXPECT_EQ(kType.GetAlphaProperty(1)->GetDestBlendMode(), SgAlphaProperty::ALPHA_ONE);
    EXPECT_FALSE(kType.GetAlphaProperty(2)->GetAlphaBlending());
    EXPECT_TRUE(kType.GetAlphaProperty(3)->GetNoSorter());
    EXPECT_FALSE(kType.GetAlphaProperty(0)->GetNoSorter());
    // The z-buffer property is made once and keeps depth writes off. The texturing property for a
    // null texture is reused in the same way.
    EXPECT_EQ(kType.GetZBufferProperty(), kType.GetZBufferProperty());
    EXPECT_FALSE(kType.GetZBufferProperty()->GetZBufferWrite());
    EXPECT_EQ(kType.GetTexturingProperty(nullptr), kType.GetTexturingProperty(nullptr));
}
