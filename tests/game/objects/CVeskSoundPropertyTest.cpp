/*
 * Tests how CVeskSoundProperty reads a [Sound] section and drives its source in the sound engine.
 * Load wraps the given lines in a fake ini file under a [Sound] header and loads a new property
 * from it. The fixture's RecordingSndEngine logs the engine calls it receives as text, so tests
 * compare the sequence of create, play, position, velocity and stop calls. The last test installs
 * a recording Miles backend whose start-up fails, to check a sound with no working engine.
 */
#include <gtest/gtest.h>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "game/objects/CVeskSoundProperty.h"
#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

class CVeskSoundPropertyTest : public ::testing::Test {
protected:
    CVeskRCPtr<CVeskSoundProperty> Load(const char* pcSound) {
        // The ini text uses CRLF line ends, and the node name is the same for every load.
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("node", (std::string("[Sound]\r\n") + pcSound).c_str());
        CVeskRCPtr<CVeskSoundProperty> spSound = new CVeskSoundProperty;
        spSound->Load(spIni.Get());
        return spSound;
    }

    RecordingSndEngine m_kEngine;
};

}  // namespace

TEST_F(CVeskSoundPropertyTest, AnEnabledSoundGetsItsSourceAndFollowsTheObject) {
    CVeskRCPtr<CVeskSoundProperty> spSound = Load("enabled=1\r\nSoundType=Fountain\r\n");
    // When only enabled and SoundType are given, both 3D and frame-called are on.
    EXPECT_TRUE(spSound->Is3D());
    EXPECT_TRUE(spSound->IsFrameCalled());
    EXPECT_TRUE(spSound->NeedsFrameUpdate());
    // Update starts the loop because the sound is frame-called. SetPlaying(false) then stops it
    // and clears enabled, and SetPlaying(true) restarts it.
    spSound->Update();
    spSound->SetPosition(SgPoint3(1, 2, 3));
    spSound->SetVelocity(SgPoint3(0, 0, -1));
    spSound->SetPlaying(false);
    EXPECT_FALSE(spSound->IsEnabled());
    // A position set while stopped never reaches the engine, as the log shows no second position
    // entry.
    spSound->SetPosition(SgPoint3(4, 5, 6));
    spSound->SetPlaying(true);
    EXPECT_TRUE(spSound->IsEnabled());
    EXPECT_EQ(m_kEngine.m_kLog,
              (std::vector<std::string>{"create Fountain 3D", "Fountain play loop", "Fountain position 1 2 3",
                                        "Fountain velocity 0 0 -1", "Fountain stop", "Fountain play loop"}));
}

TEST_F(CVeskSoundPropertyTest, ADisabledSoundMakesNoSourceAndCannotBeSwitchedOn) {
    CVeskRCPtr<CVeskSoundProperty> spSound = Load("enabled=0\r\nSoundType=Fountain\r\n");
    EXPECT_EQ(spSound->GetSource(), nullptr);
    // With no source, SetPlaying(true) cannot enable the sound.
    spSound->SetPlaying(true);
    EXPECT_FALSE(spSound->IsEnabled());
    EXPECT_FALSE(spSound->NeedsFrameUpdate());
    spSound->Update();
    EXPECT_TRUE(m_kEngine.m_kLog.empty());
    // Without the section nothing is enabled either.
    EXPECT_EQ(Load("")->GetSource(), nullptr);
}

TEST_F(CVeskSoundPropertyTest, AFlatSoundIgnoresPositionsAndOneNotCalledPerFrameDoesNotPlayOnUpdate) {
    CVeskRCPtr<CVeskSoundProperty> spSound = Load("enabled=1\r\n3D=0\r\nFrameCalled=0\r\nSoundType=Radio\r\n");
    EXPECT_FALSE(spSound->Is3D());
    EXPECT_FALSE(spSound->NeedsFrameUpdate());
    // A 2D sound sends no position or velocity. One not called per frame plays nothing on Update,
    // so only SetPlaying(true) starts its loop.
    spSound->SetPosition(SgPoint3(1, 1, 1));
    spSound->SetVelocity(SgPoint3(1, 1, 1));
    spSound->Update();
    spSound->SetPlaying(true);
    EXPECT_EQ(m_kEngine.m_kLog, (std::vector<std::string>{"create Radio 2D", "Radio play loop"}));
}

TEST(CVeskSoundPropertyEngineOff, AnEnabledSoundWithoutSoundStaysSilent) {
    struct Case {
        const char* pcName;
        bool bDisabled;
        bool bSource;
    };
    // A failed start-up hands out no source; sound switched off hands out a silent one.
    const Case akCases[] = {{"start-up failed", false, false}, {"sound off", true, true}};
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        MilesRecorder kMiles;
        // AIL_startup fails in both cases. The third Initialize argument switches sound off, and
        // Initialize returns true exactly when it does.
        kMiles.FailCall("AIL_startup");
        MilesInstallBackend(&kMiles);
        EXPECT_EQ(GetSndEngine()->Initialize(2, 0x800000, rkCase.bDisabled), rkCase.bDisabled);
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("node", "[Sound]\r\nenabled=1\r\nSoundType=Fountain\r\n");
        CVeskRCPtr<CVeskSoundProperty> spSound = new CVeskSoundProperty;
        spSound->Load(spIni.Get());
        EXPECT_EQ(spSound->GetSource() != nullptr, rkCase.bSource);
        spSound->Update();
        spSound->SetPosition(SgPoint3(1, 2, 3));
        spSound->SetVelocity(SgPoint3(0, 0, 1));
        spSound->SetPlaying(false);
        spSound->SetPlaying(true);
        EXPECT_EQ(spSound->IsEnabled(), rkCase.bSource) << "a sound without a source cannot be switched on";
        // The engine and backend are torn down each round, so the second case starts from nothing.
        DestroySndEngine();
        MilesInstallBackend(nullptr);
    }
}
