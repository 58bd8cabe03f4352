#pragma once
// The fixture of the particle tests that let the type make systems from node text: a level with a
// scene root and the particle system type registered, the shared generator seeded afresh.
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "tests/game/objects/GameSceneFileTest.h"

class ParticleTypeTest : public GameSceneFileTest {
protected:
    void SetUp() override {
        GameSceneFileTest::SetUp();
        CVeskRandom::ResetSharedForTests();
        m_pkType = new CParticleSystemType;
        ASSERT_TRUE(m_spLevel->RegisterObjectType(m_pkType));
    }
    void TearDown() override {
        CVeskRandom::ResetSharedForTests();
        GameSceneFileTest::TearDown();
    }
    // The first system of the chain the type makes of a new node with the text under the root; it
    // brings its successors into the level. The node stays under the root.
    CParticleSystem* MakeSystem(const char* pcName, const char* pcIni, SgPointer<SgNode>* pspNode = nullptr) {
        SgPointer<SgNode> spNode = MakeNode(pcName, pcIni);
        m_spRoot->AttachChild(spNode);
        m_spRoot->Update(0.0f);
        if (pspNode) *pspNode = spNode;
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(spNode);
        auto* pkSystem = static_cast<CParticleSystem*>(m_pkType->CreateFromDescription(Description(spNode, spIni.Get())));
        if (pkSystem) m_spLevel->AddObject(pkSystem);
        return pkSystem;
    }

    CParticleSystemType* m_pkType = nullptr;
};
