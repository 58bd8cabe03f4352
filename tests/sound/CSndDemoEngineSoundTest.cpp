// The demo cars' engine sound: its file loads whole through the engine-sound model, its layers'
// types are in the sound lists, and they sound as an engine should.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "sound/CSndEngineSoundLayer.h"
#include "sound/CSndEngineSoundModel.h"
#include "sound/CSndState.h"
#include "tests/sound/SndDataTest.h"
#include "tools/demodata/PelvorDemoEngineSound.h"
#include "tools/demodata/PelvorDemoSound.h"

namespace CSndDemoEngineSoundTestFile {

namespace {

// Points the shared sound state at the fixture's engine for the test. TearDown clears it before
// the base teardown, so CSndState never refers to the engine after it is gone.
class SndDemoEngineSoundTest : public SndDataTest {
protected:
    void SetUp() override {
        SndDataTest::SetUp();
        CSndState::Get().m_pkEngine = m_upEngine.get();
    }
    void TearDown() override {
        CSndState::Get().m_pkEngine = nullptr;
        SndDataTest::TearDown();
    }
};

// The same entry sum as in the data test: the entries of all sections added up.
int EntryCount(const CVeskIniFile* pkIni) {
    int iCount = 0;
    for (int i = 0; i < pkIni->GetSectionCount(); ++i) iCount += pkIni->GetSection(i)->GetEntryCount();
    return iCount;
}

}  // namespace

TEST_F(SndDemoEngineSoundTest, TheDemoCarsEngineLoadsAndRisesWithItsSpeed) {
    using namespace PelvorDemoData;
    ASSERT_TRUE(WriteSoundData(game));
    ASSERT_TRUE(WriteEngineSoundData(game));
    const std::string kFolder = std::string("data/") + kSoundFolder + "/";
    // The types load before the model, so that its layers find ENGINEIDLE and ENGINEHIGH among
    // them.
    for (const std::string& rkList : DemoSoundLists()) {
        CVeskRCPtr<CVeskIniFile> spList;
        CVeskIniFileSystem::OpenRef(spList, (kFolder + rkList).c_str());
        m_upEngine->LoadTypes(spList.Get(), kSoundFolder, 0);
    }

    const std::string kPath = kFolder + kEngineSoundFile;
    CSndEngineSoundModel kModel;
    // On failure, the model's last error text is printed with the assertion.
    ASSERT_TRUE(kModel.Load(kPath.c_str(), false, 0)) << CSndEngineSoundModel::GetLastError().GetText();
    EXPECT_EQ(kModel.GetGearCount(), 1);
    ASSERT_EQ(kModel.GetLayerCount(), 2);
    CSndSource* pkIdle = kModel.GetLayer(0)->GetSource();
    CSndSource* pkHigh = kModel.GetLayer(1)->GetSource();
    ASSERT_NE(pkIdle, nullptr);
    ASSERT_NE(pkHigh, nullptr);
    EXPECT_STREQ(pkIdle->GetType()->GetName().GetText(), "ENGINEIDLE") << "a type of the sound lists";
    EXPECT_STREQ(pkHigh->GetType()->GetName().GetText(), "ENGINEHIGH");

    CVeskRCPtr<CVeskIniFile> spEngine;
    CVeskIniFileSystem::OpenRef(spEngine, kPath.c_str());
    // 4 + 2 * (3 + 12) is 34 entries. Finding that count after Load shows the model read the file
    // without adding keys.
    EXPECT_EQ(EntryCount(spEngine.Get()), 4 + 2 * (3 + 12)) << "every key there, none added";

    // From idle to the top of the range, in any of the car's gears (the file describes one).
    float fIdleVolume = 2.0f, fHighVolume = -1.0f, fIdlePitch = 0.0f, fHighPitch = 0.0f;
    // Steps of 900 from kEngineSoundMinSpeed, stopping at or below kEngineSoundMaxSpeed. The
    // starting volumes 2 and -1 are bounds the first step is expected to clear, and the zero
    // pitches require the first pitches to be positive.
    for (int iSpeed = kEngineSoundMinSpeed; iSpeed <= kEngineSoundMaxSpeed; iSpeed += 900) {
        SCOPED_TRACE(iSpeed);
        // Each speed is run twice, with the third argument false and then true, so the throttle
        // volumes can be compared with the coasting ones at the same speed.
        kModel.Update(3, iSpeed, false);
        const float fIdleCoasting = pkIdle->GetVolume();
        const float fHighCoasting = pkHigh->GetVolume();
        kModel.Update(3, iSpeed, true);
        EXPECT_LT(pkIdle->GetVolume(), fIdleVolume) << "the hum fades";
        EXPECT_GT(pkHigh->GetVolume(), fHighVolume) << "the high tone grows";
        EXPECT_GT(pkIdle->GetPitch(), fIdlePitch);
        EXPECT_GT(pkHigh->GetPitch(), fHighPitch);
        EXPECT_GE(pkIdle->GetVolume() + pkHigh->GetVolume(), fIdleCoasting + fHighCoasting) << "louder on the throttle";
        fIdleVolume = pkIdle->GetVolume();
        fHighVolume = pkHigh->GetVolume();
        fIdlePitch = pkIdle->GetPitch();
        fHighPitch = pkHigh->GetPitch();
    }
}

TEST(PelvorDemoEngineSound, TheLayersWavFilesLoopWithoutASeam) {
    for (const char* pcStem : {PelvorDemoData::kEngineIdleStem, PelvorDemoData::kEngineHighStem}) {
        SCOPED_TRACE(pcStem);
        const std::string kWav = PelvorDemoData::DemoWavBytes(pcStem);
        // More than the 44-byte header plus 4 bytes, so at least two 16-bit samples follow and
        // there is a step between them.
        ASSERT_GT(kWav.size(), 44u + 4u);
        std::vector<int> kSamples((kWav.size() - 44) / 2);
        for (size_t i = 0; i < kSamples.size(); ++i) {
            int16_t sSample;
            // memcpy copies the two bytes, in host order, into a signed 16-bit sample.
            std::memcpy(&sSample, &kWav[44 + 2 * i], 2);
            kSamples[i] = sSample;
        }
        int iLargestStep = 0;
        for (size_t i = 1; i < kSamples.size(); ++i) iLargestStep = std::max(iLargestStep, std::abs(kSamples[i] - kSamples[i - 1]));
        EXPECT_GT(iLargestStep, 0);
        // The jump from the last sample back to the first, made each time the loop repeats, may be
        // no larger than the largest step inside the file.
        EXPECT_LE(std::abs(kSamples.front() - kSamples.back()), iLargestStep) << "from the end back to the start";
        int iPeak = 0;
        for (int iSample : kSamples) iPeak = std::max(iPeak, std::abs(iSample));
        // Audible here means a peak above 8000, out of the 16-bit limit of 32767.
        EXPECT_GT(iPeak, 8000) << "audible";
    }
}

}  // namespace CSndDemoEngineSoundTestFile
