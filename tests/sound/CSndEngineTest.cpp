#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "tests/sound/RecordingSndEngine.h"

TEST(CSndEngine, WhileOffEverySourceIsASilentOneThatAcceptsEverything) {
    CSndEnginePC* pkEngine = GetSndEngine();
    ASSERT_NE(pkEngine, nullptr);
    EXPECT_FALSE(pkEngine->IsOn());
    CVeskRCPtr<CSndSource> spSource = pkEngine->CreateSource("EngineLoop", CSndEngine::SOURCE_3D);
    ASSERT_TRUE(spSource.IsValid());
    spSource->Play(true);
    spSource->SetPosition(SgPoint3(1, 2, 3));
    spSource->SetVelocity(SgPoint3(0, 0, 1));
    spSource->Stop();
    const CVeskRCPtr<CSndSource> spUnknown = pkEngine->CreateSource("", 0);
    EXPECT_TRUE(spUnknown.IsValid());
}

TEST(CSndEngine, AnInstalledEngineTakesThePlaceOfTheProgramsOwnUntilItGoes) {
    CSndEnginePC* pkOwn = GetSndEngine();
    {
        RecordingSndEngine kEngine;
        EXPECT_EQ(GetSndEngine(), &kEngine);
        CVeskRCPtr<CSndSource> spSource = GetSndEngine()->CreateSource("Horn", 0);
        spSource->Play(false);
        EXPECT_EQ(kEngine.m_kLog, (std::vector<std::string>{"create Horn 2D", "Horn play once"}));
    }
    EXPECT_EQ(GetSndEngine(), pkOwn);
}
