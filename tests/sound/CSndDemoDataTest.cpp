// The demo data set's sound: its group file and sound lists load whole, and every type has a WAV
// file of its own that the sound library can play.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "sound/CSndGroup.h"
#include "sound/CSndMemoryBlockPC.h"
#include "tests/sound/SndDataTest.h"
#include "tools/demodata/PelvorDemoSound.h"

namespace {

// Takes the engine, memory and game folder of SndDataTest unchanged.
class SndDemoDataTest : public SndDataTest {};

// Sums the entries of all sections; comparing the sum before and after a load shows whether the
// load added any key.
int EntryCount(const CVeskIniFile* pkIni) {
    int iCount = 0;
    for (int i = 0; i < pkIni->GetSectionCount(); ++i) iCount += pkIni->GetSection(i)->GetEntryCount();
    return iCount;
}

// One more than the number of commas: "A,B,C" gives 3, and an empty string still gives 1.
int ItemCount(const std::string& kList) {
    int iCount = 1;
    for (char c : kList) iCount += c == ',';
    return iCount;
}

}  // namespace

TEST_F(SndDemoDataTest, TheGroupsAndSoundListsLoadWholeWithoutAddingAKey) {
    using namespace PelvorDemoData;
    // Writes the demo sound data into the test's game folder, which is read below through the
    // data/ paths.
    ASSERT_TRUE(WriteSoundData(game));
    const std::string kFolder = std::string("data/") + kSoundFolder + "/";

    CVeskRCPtr<CVeskIniFile> spGroups;
    CVeskIniFileSystem::OpenRef(spGroups, (kFolder + kSoundGroupsFile).c_str());
    const int iGroupEntries = EntryCount(spGroups.Get());
    ASSERT_GT(iGroupEntries, 0);
    m_upEngine->LoadGroups(spGroups.Get());
    EXPECT_EQ(EntryCount(spGroups.Get()), iGroupEntries);
    ASSERT_EQ(m_upEngine->GetGroupCount(), kSoundGroupCount);
    // Groups must load in the order that DemoSoundGroups lists them.
    for (int i = 0; i < kSoundGroupCount; ++i) EXPECT_EQ(m_upEngine->GetGroup(i)->m_kName, DemoSoundGroups()[i].c_str());

    for (const std::string& rkList : DemoSoundLists()) {
        SCOPED_TRACE(rkList);
        CVeskRCPtr<CVeskIniFile> spList;
        CVeskIniFileSystem::OpenRef(spList, (kFolder + rkList).c_str());
        const int iEntries = EntryCount(spList.Get());
        ASSERT_GT(iEntries, 0);
        // Every list loads into the same engine, so the type count checked below is the total over
        // all lists.
        m_upEngine->LoadTypes(spList.Get(), kSoundFolder, 0);
        EXPECT_EQ(EntryCount(spList.Get()), iEntries) << "no key is added";
    }
    ASSERT_EQ(m_upEngine->GetTypeCount(), static_cast<int>(DemoSoundTypes().size()));

    int iSamples = 0;
    for (const DemoSoundType& rkDemo : DemoSoundTypes()) {
        SCOPED_TRACE(rkDemo.m_pcName);
        const CSndType* pkType = m_upEngine->FindType(rkDemo.m_pcName);
        ASSERT_NE(pkType, nullptr);
        // Larger than a 44-byte WAV header, so each file holds sample data.
        EXPECT_GT(pkType->GetFileSize(), 44u);
        EXPECT_EQ(pkType->GetGroups().GetCount(), ItemCount(rkDemo.m_pcGroups)) << "every group it names exists";
        const CSndMemoryEntry* pkEntry = Memory()->FindEntry(pkType->GetFileName());
        // Streamed types have no memory entry. Only the other types count toward the preloaded
        // total checked at the end.
        if (pkType->GetPlaybackType() == CSndType::PLAYBACK_STREAMED) {
            EXPECT_EQ(pkEntry, nullptr) << "streams are not preloaded";
            continue;
        }
        ++iSamples;
        ASSERT_NE(pkEntry, nullptr) << "preloaded";
        ASSERT_EQ(pkEntry->m_kChunks.GetCount(), 1);
        MilesWavInfo kInfo;
        ASSERT_TRUE(AIL_WAV_info(pkEntry->m_kChunks[0]->m_pData, &kInfo, pkEntry->m_kChunks[0]->m_uiSize));
        // Format tag 1 is PCM; each sample must also be mono at 16 bits.
        EXPECT_EQ(kInfo.usFormat, 1);
        EXPECT_EQ(kInfo.usChannels, 1);
        EXPECT_EQ(kInfo.usBits, 16);
        EXPECT_EQ(kInfo.uiRate, static_cast<uint32_t>(kWavRate));
        // Between a twentieth of a second and one second of frames; with a rate of 20000, that
        // would be 1000 to 20000 frames.
        EXPECT_GE(kInfo.uiFrames, static_cast<uint32_t>(kWavRate / 20));
        EXPECT_LE(kInfo.uiFrames, static_cast<uint32_t>(kWavRate));
    }
    EXPECT_EQ(Memory()->GetEntryCount(), iSamples);
}

// Compares two fresh writes file by file, matching them by path relative to each folder.
TEST(PelvorDemoSound, TwoRunsWriteTheSameBytes) {
    TempDir kFirst;
    TempDir kSecond;
    ASSERT_TRUE(PelvorDemoData::WriteSoundData(kFirst.Path()));
    ASSERT_TRUE(PelvorDemoData::WriteSoundData(kSecond.Path()));
    int iFiles = 0;
    for (const auto& rkEntry : std::filesystem::recursive_directory_iterator(kFirst.Path())) {
        if (!rkEntry.is_regular_file()) continue;
        ++iFiles;
        const std::string kRelative = std::filesystem::relative(rkEntry.path(), kFirst.Path()).string();
        EXPECT_EQ(ReadWholeFile(rkEntry.path().string()), ReadWholeFile(kSecond / kRelative)) << kRelative;
    }
    // One groups file, plus one file per sound list and one per sound type.
    EXPECT_EQ(iFiles, 1 + static_cast<int>(PelvorDemoData::DemoSoundLists().size() + PelvorDemoData::DemoSoundTypes().size()));
}
