// Sound types read from sound lists, their groups, finding them by name, and the program's
// types' WAV files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "sound/CSndGroup.h"
#include "sound/CSndTypePC.h"
#include "tests/sound/SndDataTest.h"
#include "tests/sound/SndTestEngine.h"

namespace CSndTypeTestFile {

namespace {

// Loads groups a and B before each test so that SndGroups entries can join them. The test sets
// m_kLastName, the name TypeOf looks up, before each call.
class SndTypeTest : public SndDataTest {
protected:
    void SetUp() override {
        SndDataTest::SetUp();
        const CVeskRCPtr<CVeskIniFile> spGroups = new CVeskIniFakeFile("groups.ini", "[SndGroups]\r\nG0=a\r\nG1=B\r\nCount=2\r\n");
        m_upEngine->LoadGroups(spGroups.Get());
    }
    // Loads a list holding one type built from the given keys, then finds it by m_kLastName; it
    // returns null when no type was loaded.
    CSndType* TypeOf(const std::string& kKeys) {
        LoadList("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\n" + kKeys);
        return m_upEngine->GetTypeCount() ? m_upEngine->FindType(m_kLastName.c_str()) : nullptr;
    }
    std::string m_kLastName;
};

// Sums the entries of every section; the test compares this count before and after LoadTypes to
// show the list is left unchanged.
int EntryCount(const CVeskIniFile* pkIni) {
    int iCount = 0;
    for (int i = 0; i < pkIni->GetSectionCount(); ++i) iCount += pkIni->GetSection(i)->GetEntryCount();
    return iCount;
}

}  // namespace

// A missing number reads -1, so the no-key case gives -1 for volume, priority and both ranges and
// 1 for the squared ranges; its reverb of -1 counts as on. Preload and unload default to on and
// playback to 0. Names are stored upper-cased and found in any case. Reverb is cut to an integer:
// 2.5 and -1.5 are on and 0.9 is off. FILTERED gives 2, streamed in any case gives 1, and an
// unknown word gives 0, the same as an absent key.
TEST_F(SndTypeTest, EveryKeyIsReadAndAMissingKeyTakesMinusOne) {
    struct Case {
        const char* pcName;
        const char* pcKeys;
        const char* pcFound;  // the name FindType is asked for
        const char* pcTypeName;
        bool bPreload, bUnload;
        float fVolume;
        bool bReverb;
        int iPriority;
        int iPlayback;
        float fMinRange, fMaxRange;
    };
    const Case akCases[] = {
        {"every key",
         "Name=Siren\r\nFileName=siren\r\nPreloadOnSndTypeCreate=0\r\nUnloadOnSndSourceDestroy=0\r\nVolume=0.5\r\n"
         "Reverb=2.5\r\nSndGroups=a\r\nPriority=7\r\nPlaybackType=FILTERED\r\nMinRange=2\r\nMaxRange=30\r\n",
         "siren", "SIREN", false, false, 0.5f, true, 7, 2, 2.0f, 30.0f},
        {"no key", "", "", "", true, true, -1.0f, true, -1, 0, -1.0f, -1.0f},
        {"streamed in lower case, a reverb below 1 truncates to none",
         "Name=Music\r\nPlaybackType=streamed\r\nReverb=0.9\r\nPreloadOnSndTypeCreate=0\r\n", "MUSIC", "MUSIC", false, true,
         -1.0f, false, -1, 1, -1.0f, -1.0f},
        {"an unknown playback word, a negative reverb", "Name=Loud\r\nPlaybackType=LOUD\r\nReverb=-1.5\r\n", "lOUD", "LOUD",
         true, true, -1.0f, true, -1, 0, -1.0f, -1.0f},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        m_kLastName = rkCase.pcFound;
        const CVeskRCPtr<CVeskIniFile> spList =
            new CVeskIniFakeFile("list.ini", (std::string("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\n") + rkCase.pcKeys).c_str());
        const int iEntries = EntryCount(spList.Get());
        m_upEngine->LoadTypes(spList.Get(), "Sound", 0);
        EXPECT_EQ(EntryCount(spList.Get()), iEntries) << "nothing is written back";
        const CSndType* pkType = m_upEngine->FindType(rkCase.pcFound);
        ASSERT_NE(pkType, nullptr);
        EXPECT_EQ(pkType->GetName(), rkCase.pcTypeName);
        EXPECT_EQ(pkType->GetPreload(), rkCase.bPreload);
        EXPECT_EQ(pkType->GetUnloadWithLastSource(), rkCase.bUnload);
        EXPECT_EQ(pkType->GetVolume(), rkCase.fVolume);
        EXPECT_EQ(pkType->GetReverb(), rkCase.bReverb);
        EXPECT_EQ(pkType->GetPriority(), rkCase.iPriority);
        EXPECT_EQ(pkType->GetPlaybackType(), rkCase.iPlayback);
        EXPECT_EQ(pkType->GetMinRange(), rkCase.fMinRange);
        EXPECT_EQ(pkType->GetMaxRange(), rkCase.fMaxRange);
        EXPECT_EQ(pkType->GetMinRangeSquared(), rkCase.fMinRange * rkCase.fMinRange);
        EXPECT_EQ(pkType->GetMaxRangeSquared(), rkCase.fMaxRange * rkCase.fMaxRange);
        EXPECT_EQ(pkType->GetVoicesPerSource(), 1);
        m_upEngine->UnloadTypes();
    }
}

// Pieces are matched to the loaded groups a and B in any case, and the loaded group is joined, so
// b joins B. ' b' with its space, zz and empty pieces match nothing and are dropped, while a name
// given twice joins twice. GetGroupNames keeps the text as written.
TEST_F(SndTypeTest, GroupListsSplitAtEveryCommaWithNothingTrimmed) {
    struct Case {
        const char* pcGroups;
        std::vector<std::string> kJoined;
    };
    const Case akCases[] = {
        {"a,b", {"a", "B"}},
        {"a, b", {"a"}},  // the second name is " b"
        {"a,a", {"a", "a"}},
        {"A,zz", {"a"}},
        {"", {}},
        {",b,", {"B"}},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcGroups);
        m_kLastName = "T";
        const CSndType* pkType = TypeOf(std::string("Name=T\r\nSndGroups=") + rkCase.pcGroups + "\r\n");
        ASSERT_NE(pkType, nullptr);
        EXPECT_EQ(pkType->GetGroupNames(), rkCase.pcGroups);
        std::vector<std::string> kJoined;
        for (int i = 0; i < pkType->GetGroups().GetCount(); ++i) kJoined.push_back(pkType->GetGroups()[i]->m_kName.GetText());
        EXPECT_EQ(kJoined, rkCase.kJoined);
        m_upEngine->UnloadTypes();
    }
}

TEST_F(SndTypeTest, FindTypeGivesTheTypeWhoseFileSortsFirstAndTellsShortNamesApart) {
    // Whichever section comes first, the type whose file name sorts first is found.
    for (const char* pcOrder : {"[SndType0]\r\nName=Crash\r\nFileName=Zeta\r\n[SndType1]\r\nName=CRASH\r\nFileName=alpha\r\n",
                                "[SndType0]\r\nName=crash\r\nFileName=alpha\r\n[SndType1]\r\nName=Crash\r\nFileName=Zeta\r\n"}) {
        SCOPED_TRACE(pcOrder);
        LoadList(std::string("[SndTypeGeneral]\r\nNrSndTypes=2\r\n") + pcOrder);
        ASSERT_NE(m_upEngine->FindType("Crash"), nullptr);
        // alpha is found rather than Zeta, although 'Z' comes before 'a' in byte order, so the
        // ordering does not go by raw byte value. FileName becomes file:data/Sound/<name>.wav.
        EXPECT_EQ(m_upEngine->FindType("Crash")->GetFileName(), "file:data/Sound/alpha.wav");
        m_upEngine->UnloadTypes();
    }
    // Names shorter than four characters all hash to 0: each is still found as itself.
    LoadList("[SndTypeGeneral]\r\nNrSndTypes=3\r\n[SndType0]\r\nName=Hit\r\nFileName=a\r\n"
             "[SndType1]\r\nName=RUN\r\nFileName=b\r\n[SndType2]\r\nName=\r\nFileName=c\r\n");
    ASSERT_NE(m_upEngine->FindType("HIT"), nullptr);
    ASSERT_NE(m_upEngine->FindType("run"), nullptr);
    EXPECT_EQ(m_upEngine->FindType("HIT")->GetName(), "HIT");
    EXPECT_EQ(m_upEngine->FindType("run")->GetName(), "RUN");
    // HI and HIT both hash to 0, yet HI is not found. The empty name is a type of its own and is
    // found with its file c.
    EXPECT_EQ(m_upEngine->FindType("HI"), nullptr);
    EXPECT_EQ(m_upEngine->FindType("")->GetFileName(), "file:data/Sound/c.wav");
}

TEST_F(SndTypeTest, TheProgramsTypeNamesTheWavFileOfItsFolderAndTakesItsSize) {
    std::filesystem::create_directories(game + "/data/Sound");
    // 1234 bytes of 'h': the size is taken from the file on disk, whatever its contents.
    ASSERT_TRUE(WriteWholeFile(SoundFile("Horn"), std::string(1234, 'h')));
    m_kLastName = "Horn";
    const CSndType* pkHorn = TypeOf("Name=Horn\r\nFileName=Horn\r\nPreloadOnSndTypeCreate=0\r\n");
    ASSERT_NE(dynamic_cast<const CSndTypePC*>(pkHorn), nullptr);
    EXPECT_EQ(pkHorn->GetFileName(), "file:data/Sound/Horn.wav");
    EXPECT_EQ(pkHorn->GetFileSize(), 1234u);
    m_kLastName = "Gone";
    // gone.wav is never written, so the size reads 0, and the type still loads although it keeps
    // the default preload.
    const CSndType* pkGone = TypeOf("Name=Gone\r\nFileName=gone\r\n");
    ASSERT_NE(pkGone, nullptr);
    EXPECT_EQ(pkGone->GetFileSize(), 0u);
}

// Groups and types load only after Initialize succeeds with sound enabled. Being uninitialised,
// disabled or hitting a failed AIL_startup each leaves both counts at 0.
TEST(SndTypeEngineStates, GroupsAndTypesLoadOnlyWhileTheEngineIsEnabledAndStarted) {
    struct Case {
        const char* pcName;
        bool bInitialize;
        bool bDisabled;
        const char* pcFailingCall;
        int iLoaded;
    };
    const Case akCases[] = {
        {"not initialised", false, false, nullptr, 0},
        {"sound off", true, true, nullptr, 0},
        {"start-up failed", true, false, "AIL_startup", 0},
        {"started", true, false, nullptr, 1},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        MilesRecorder kMiles;
        MilesInstallBackend(&kMiles);
        // Making AIL_startup fail turns a full Initialize into the start-up failed state.
        if (rkCase.pcFailingCall) kMiles.FailCall(rkCase.pcFailingCall);
        {
            SndTestEngine kEngine;
            if (rkCase.bInitialize) kEngine.Initialize(2, 8388608, rkCase.bDisabled);
            const CVeskRCPtr<CVeskIniFile> spGroups = new CVeskIniFakeFile("g.ini", "[SndGroups]\r\nG0=a\r\nCount=1\r\n");
            const CVeskRCPtr<CVeskIniFile> spList =
                new CVeskIniFakeFile("l.ini", "[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=X\r\n");
            kEngine.LoadGroups(spGroups.Get());
            kEngine.LoadTypes(spList.Get(), "Sound", 0);
            EXPECT_EQ(kEngine.GetGroupCount(), rkCase.iLoaded);
            EXPECT_EQ(kEngine.GetTypeCount(), rkCase.iLoaded);
            kEngine.UnloadTypes();
            kEngine.StopAll();
        }
        // The recorder is uninstalled only after the inner block has destroyed the engine, so the
        // engine never outlives the recorder it used.
        MilesInstallBackend(nullptr);
    }
}

}  // namespace CSndTypeTestFile
