/*
 * Tests the program's sound engine against a recording sound library that the fixture installs
 * before each test and removes after it. Most tests build a SndTestEngine, initialize it, and load
 * two groups and two types from ini text held in memory. They then steer the recorder (failed
 * calls, sample status) and check what the engine hands out and what it passes on to the library.
 * Covered are sources, group and master volumes, one-shots, listeners, the update walk, StopAll
 * and engine destruction. The last tests check that a RecordingSndEngine takes the singleton's
 * place while it lives and logs each call in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "sound/CSndEngineSoundModel.h"
#include "sound/CSndGroup.h"
#include "sound/CSndSourceDummy.h"
#include "sound/CSndType.h"
#include "sound/CSndVoice.h"
#include "tests/sound/RecordingSndEngine.h"
#include "tests/sound/SndTestEngine.h"

namespace CSndEngineTestFile {

namespace {

using Log = std::vector<std::string>;

// Each call wraps the given text in a new fake ini file named test.ini, owned by the returned
// reference-counted pointer; callers keep that pointer alive while the engine reads from it.
CVeskRCPtr<CVeskIniFile> Ini(const char* pcText) { return new CVeskIniFakeFile("test.ini", pcText); }

// The groups "Music" and "GameFx" and the types "Horn" and "Engine" (a running engine only).
void LoadGroupsAndTypes(CSndEngine* pkEngine) {
    // Count is written after the group names, the order GroupsAreNamedByTheEntriesBeforeCount
    // shows is read as two named groups.
    const CVeskRCPtr<CVeskIniFile> spGroups = Ini("[SndGroups]\r\nG0=Music\r\nG1=GameFx\r\nCount=2\r\n");
    pkEngine->LoadGroups(spGroups.Get());
    const CVeskRCPtr<CVeskIniFile> spTypes =
        Ini("[SndTypeGeneral]\r\nNrSndTypes=2\r\n[SndType0]\r\nName=Horn\r\nFileName=horn\r\nVolume=1\r\n"
            "[SndType1]\r\nName=Engine\r\nFileName=engine\r\nVolume=1\r\n");
    // The types test shows "sfx" becoming part of each type's file name, as in
    // file:data/sfx/B_crash.wav.
    pkEngine->LoadTypes(spTypes.Get(), "sfx", 0);
}

// A running program engine with the groups and types above.
CSndEnginePC* RunningEngine() {
    // The engine obtained here is the one that DestroySndEngine in TearDown later destroys.
    CSndEnginePC* pkEngine = CSndEnginePC::GetInstance();
    // EXPECT rather than ASSERT, since a helper returning a value cannot use ASSERT; a failure is
    // recorded and the engine is still returned. The last argument is the sound-off switch, and
    // 0x800000 appears in the recording log as 8388608.
    EXPECT_TRUE(pkEngine->Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(pkEngine);
    return pkEngine;
}

// Tests that start engines of their own on a recording sound library they can steer.
class SndEngineTest : public ::testing::Test {
protected:
    // Installed before any engine exists, so every library call the test's engines make lands in
    // m_kMiles.
    void SetUp() override { MilesInstallBackend(&m_kMiles); }
    // The engine is destroyed first so that any library calls made during its shutdown still reach
    // m_kMiles before the backend is removed.
    void TearDown() override {
        DestroySndEngine();
        MilesInstallBackend(nullptr);
    }

    // Shared recorder that tests steer through ClearLog, GetLog, FailCall and the sample-status
    // setters.
    MilesRecorder m_kMiles;
};

}  // namespace

// Table-driven: each row sets up one way Initialize can end and lists what the engine must then
// give for sources, group volume, one-shots, listeners and library serves.
TEST_F(SndEngineTest, EachStateOfTheEngineHandsOutWhatItCan) {
    enum Kind { NONE, DUMMY, PLATFORM };
    // pcFailingCall names a library call the recorder makes fail, bNoProvider offers only an
    // unusable provider, bFailMemory makes the engine's memory manager fail, and bDisabled is the
    // third Initialize argument; the remaining fields are the expected outcomes.
    struct Case {
        const char* pcName;
        const char* pcFailingCall;
        bool bNoProvider;
        bool bFailMemory;
        bool bDisabled;
        bool bInitialized;
        bool bStarted;
        Kind eSource;
        float fGroupVolume;
        int iServes;
        int iListener;
    };
    // Only the started row keeps a group volume of 0.5, plays a one-shot and hands out listener
    // index 1. Sound off gives dummy sources, while every failed start gives no source at all and
    // hands out index 0 again.
    const Case akCases[] = {
        {"sound off", nullptr, false, false, true, true, true, DUMMY, 1.0f, 0, 0},
        {"AIL_startup fails", "AIL_startup", false, false, false, false, false, NONE, 1.0f, 0, 0},
        {"the driver fails", "AIL_open_digital_driver", false, false, false, false, false, NONE, 1.0f, 0, 0},
        {"the memory manager fails", nullptr, false, true, false, false, false, NONE, 1.0f, 0, 0},
        {"no provider", nullptr, true, false, false, false, false, NONE, 1.0f, 0, 0},
        {"started", nullptr, false, false, false, true, true, PLATFORM, 0.5f, 1, 1},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        // A fresh recorder per row, so a failure set for one row never carries into the next.
        MilesRecorder kMiles;
        MilesInstallBackend(&kMiles);
        if (rkCase.pcFailingCall) kMiles.FailCall(rkCase.pcFailingCall);
        // With only this provider name on offer, Initialize fails, as the row's bInitialized false
        // expects.
        if (rkCase.bNoProvider) kMiles.SetProviderNames({"DirectSound3D"});
        {
            // Inner scope ends the engine's life before the loop reinstalls the fixture's recorder
            // and the local one goes away.
            SndTestEngine kEngine;
            kEngine.m_bFailMemory = rkCase.bFailMemory;
            // Cleared after construction, so the sound-off check below covers only what Initialize
            // called.
            kMiles.ClearLog();
            EXPECT_EQ(kEngine.Initialize(2, 0x800000, rkCase.bDisabled), rkCase.bInitialized);
            EXPECT_EQ(kEngine.IsEnabled(), !rkCase.bDisabled);
            EXPECT_EQ(kEngine.IsStarted(), rkCase.bStarted);
            EXPECT_EQ(kEngine.GetListenerCount(), 1) << "listener 0 exists in every state";
            if (rkCase.bDisabled) {
                EXPECT_EQ(kMiles.GetLog(), Log{}) << "sound off calls nothing of the sound library";
            }
            // Cleared again, so the inert check at the end sees only the calls made after
            // Initialize.
            kMiles.ClearLog();

            // Loading is attempted in every state; in the failed states
            // GroupsAndTypesNeedARunningEngine shows the loads are ignored.
            LoadGroupsAndTypes(&kEngine);
            kEngine.SetGroupVolume("Music", 0.5f);
            EXPECT_EQ(kEngine.GetGroupVolume("Music"), rkCase.fGroupVolume);
            // true asks for a 3D source and 0 is the listener index.
            CVeskRCPtr<CSndSource> spSource = kEngine.CreateSource("Horn", true, 0);
            switch (rkCase.eSource) {
                case NONE: EXPECT_FALSE(spSource.IsValid()); break;
                case DUMMY: EXPECT_NE(dynamic_cast<CSndSourceDummy*>(spSource.Get()), nullptr); break;
                case PLATFORM: EXPECT_NE(dynamic_cast<CountingSndSource*>(spSource.Get()), nullptr); break;
            }
            if (spSource.IsValid()) {
                // Play reports true even for a dummy source; only the platform source then says it
                // is playing.
                EXPECT_TRUE(spSource->Play(true));
                EXPECT_EQ(spSource->IsPlaying(), rkCase.eSource == PLATFORM);
            }
            EXPECT_TRUE(kEngine.PlayOneShot("Horn"));
            // PlayOneShot reports true in every row, but only the started engine keeps a one-shot.
            EXPECT_EQ(kEngine.GetOneShotCount(), rkCase.eSource == PLATFORM ? 1 : 0);
            EXPECT_EQ(kEngine.AddListener().GetIndex(), rkCase.iListener);
            // Serves are counted across a single Update: one for the started engine, none
            // otherwise.
            const size_t uiServesBefore = kMiles.GetServeCount();
            kEngine.Update();
            EXPECT_EQ(kMiles.GetServeCount() - uiServesBefore, static_cast<size_t>(rkCase.iServes));
            // A stopped or sound-off engine must leave the library log empty through loads,
            // sources, one-shots and the update.
            if (!rkCase.bStarted || rkCase.bDisabled) {
                EXPECT_EQ(kMiles.GetLog(), Log{}) << "inert";
            }
            // The source is released inside the scope so it goes while its engine still exists.
            kEngine.StopAll();
            spSource = nullptr;
        }
        // Puts the fixture's recorder back before the local kMiles goes out of scope, so the
        // installed backend never points at it afterwards.
        MilesInstallBackend(&m_kMiles);
    }
}

// Horn is a 2D type, Engine a 3D type, and Siren was never loaded.
TEST_F(SndEngineTest, AGroupChangeReappliesEverySourceAndAnUnknownGroupChangesNothing) {
    SndTestEngine kEngine;
    ASSERT_TRUE(kEngine.Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(&kEngine);
    CVeskRCPtr<CSndSource> spFlat = kEngine.CreateSource("Horn", false);
    CVeskRCPtr<CSndSource> spPlaced = kEngine.CreateSource("Engine", true);
    CVeskRCPtr<CSndSource> spUnknown = kEngine.CreateSource("Siren", true);
    // CountingSndSource counts every volume and pitch it is given and keeps the last value, which
    // is how the re-applications below are observed.
    auto* pkFlat = dynamic_cast<CountingSndSource*>(spFlat.Get());
    auto* pkPlaced = dynamic_cast<CountingSndSource*>(spPlaced.Get());
    ASSERT_NE(pkFlat, nullptr);
    ASSERT_NE(pkPlaced, nullptr);
    EXPECT_NE(dynamic_cast<CSndSourceDummy*>(spUnknown.Get()), nullptr) << "an unknown type gives a dummy";
    EXPECT_FALSE(spUnknown->Play(true)) << "a source of an unknown type cannot play";
    EXPECT_FALSE(spUnknown->IsPlaying());
    EXPECT_TRUE(spPlaced->Play(true));
    // One Play applies volume once; the counters are then zeroed so only the group changes below
    // are counted.
    EXPECT_EQ(pkPlaced->m_iVolumes, 1) << "playing applies the products once";
    pkPlaced->m_iVolumes = pkPlaced->m_iPitches = 0;

    // Neither source's type is in "Music": both are re-applied, with their unchanged product.
    kEngine.SetGroupVolume("MUSIC", 0.5f);
    // Group names match without regard to case: MUSIC and gamefx find Music and GameFx.
    kEngine.SetGroupPitch("gamefx", 1.25f);
    // Each source gets exactly one volume and one pitch, both 1.0, because neither source's type
    // belongs to a group whose value changed.
    for (CountingSndSource* pkSource : {pkFlat, pkPlaced}) {
        EXPECT_EQ(pkSource->m_iVolumes, 1);
        EXPECT_EQ(pkSource->m_fLastVolume, 1.0f);
        EXPECT_EQ(pkSource->m_iPitches, 1);
        EXPECT_EQ(pkSource->m_fLastPitch, 1.0f);
    }
    EXPECT_EQ(kEngine.GetGroupVolume("music"), 0.5f);
    EXPECT_EQ(kEngine.GetGroupPitch("GAMEFX"), 1.25f);

    // Speech is not a loaded group, so no source is re-applied and reading its volume gives the
    // default 1.0.
    kEngine.SetGroupVolume("Speech", 0.1f);
    kEngine.SetGroupPitch("Speech", 0.1f);
    EXPECT_EQ(pkFlat->m_iVolumes, 1);
    EXPECT_EQ(pkPlaced->m_iPitches, 1);
    EXPECT_EQ(kEngine.GetGroupVolume("Speech"), 1.0f);
    EXPECT_EQ(kEngine.GetGroupVolume("Music"), 0.5f);

    // The master volume is part of every product; a source's own volume of its own.
    kEngine.SetMasterVolume(0.5f);
    // Worked numbers: the master volume of 0.5 re-applies both sources, the flat one getting 1.0 ×
    // 0.5 = 0.5 as its second volume. The placed source then sets its own 0.5, giving 0.5 × 0.5 =
    // 0.25 as its third.
    spPlaced->SetVolume(0.5f);
    EXPECT_EQ(pkFlat->m_iVolumes, 2);
    EXPECT_EQ(pkFlat->m_fLastVolume, 0.5f);
    EXPECT_EQ(pkPlaced->m_iVolumes, 3);
    EXPECT_EQ(pkPlaced->m_fLastVolume, 0.25f);
    // StopAll runs before kEngine leaves scope, as in every test here that starts an engine.
    kEngine.StopAll();
}

TEST_F(SndEngineTest, AOneShotIsReleasedAtTheNextUpdateNotAtOnce) {
    SndTestEngine kEngine;
    ASSERT_TRUE(kEngine.Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(&kEngine);
    // Lowercase horn finds the Horn type.
    EXPECT_TRUE(kEngine.PlayOneShot("horn"));
    EXPECT_EQ(kEngine.GetOneShotCount(), 1);
    // A one-shot is a non-looping 2D source held by the engine.
    ASSERT_EQ(kEngine.Get2DSources().GetCount(), 1);
    EXPECT_FALSE(kEngine.Get2DSources()[0]->IsLooping());
    kEngine.Update();
    EXPECT_EQ(kEngine.GetOneShotCount(), 1) << "held while its sound plays";
    ASSERT_NE(kEngine.Get2DSources()[0]->GetVoice(0), nullptr);
    // Marks the one-shot's sample as finished in the recorder; the engine only notices this when
    // it next polls, during Update.
    m_kMiles.SetSampleStatus(kEngine.Get2DSources()[0]->GetVoice(0)->Get2DHandle(), MILES_STATUS_DONE);
    EXPECT_EQ(kEngine.GetOneShotCount(), 1) << "released at the next update, not at once";
    kEngine.Update();
    EXPECT_EQ(kEngine.GetOneShotCount(), 0);
    // Once the one-shot is released its source also leaves the 2D list.
    EXPECT_EQ(kEngine.Get2DSources().GetCount(), 0) << "the engine held the only reference";
    kEngine.StopAll();
}

TEST_F(SndEngineTest, ASourceThatStopsInItsOwnUpdateLeavesTheWalkOverTheOthersIntact) {
    SndTestEngine kEngine;
    ASSERT_TRUE(kEngine.Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(&kEngine);
    // The raw pointers reach the counters; apkSources[2] is only read before its reference is
    // dropped.
    CVeskRCPtr<CSndSource> aspSources[4];
    CountingSndSource* apkSources[4];
    for (int i = 0; i < 4; ++i) {
        aspSources[i] = kEngine.CreateSource("Engine", true);
        apkSources[i] = dynamic_cast<CountingSndSource*>(aspSources[i].Get());
        ASSERT_NE(apkSources[i], nullptr);
        apkSources[i]->Play(true);
    }
    // The first range test restarts every looping source (its previous distance starts far out);
    // the updates within range come from the second on.
    kEngine.Update();
    for (CountingSndSource* pkSource : apkSources) EXPECT_EQ(pkSource->m_iUpdates, 0);
    // The first stops itself; the second lets go of the third, which is then passed over.
    apkSources[0]->m_fnOnUpdate = [&] { aspSources[0]->Stop(); };
    // Dropping the only reference destroys the third source during the walk, so the walk must pass
    // over it.
    apkSources[1]->m_fnOnUpdate = [&] { aspSources[2] = nullptr; };
    ASSERT_EQ(kEngine.GetActive3DSources().GetCount(), 4);
    kEngine.Update();
    EXPECT_EQ(apkSources[0]->m_iUpdates, 1);
    EXPECT_EQ(apkSources[1]->m_iUpdates, 1);
    EXPECT_EQ(apkSources[3]->m_iUpdates, 1);
    // Sources 0 (stopped) and 2 (destroyed) are gone, leaving 1 and 3.
    EXPECT_EQ(kEngine.GetActive3DSources().GetCount(), 2);
    EXPECT_FALSE(aspSources[0]->IsActive());

    // A sound played once that has ended leaves the active list at the next update.
    aspSources[3]->Play(false);
    m_kMiles.Set3DSampleStatus(aspSources[3]->GetVoice(0)->Get3DHandle(), MILES_STATUS_DONE);
    kEngine.Update();
    EXPECT_EQ(apkSources[1]->m_iUpdates, 2);
    EXPECT_EQ(apkSources[3]->m_iUpdates, 1);
    EXPECT_FALSE(aspSources[3]->IsActive());
    EXPECT_EQ(kEngine.GetActive3DSources().GetCount(), 1);
    kEngine.StopAll();
}

TEST_F(SndEngineTest, ListenerZeroGoesToTheSoundLibraryAndOtherListenersReplaceTheirSources) {
    SndTestEngine kEngine;
    ASSERT_TRUE(kEngine.Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(&kEngine);
    // Listener 0 already exists after Initialize, so the first added listener gets index 1.
    EXPECT_EQ(kEngine.AddListener().GetIndex(), 1);
    CVeskRCPtr<CSndSource> spOnOne = kEngine.CreateSource("Engine", true, 1);
    CVeskRCPtr<CSndSource> spOnZero = kEngine.CreateSource("Engine", true, 0);
    CVeskRCPtr<CSndSource> spFlatOnOne = kEngine.CreateSource("Horn", false, 1);
    // Element 3 is the -1 that the stored record must keep.
    const float afRotation[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    m_kMiles.ClearLog();
    // Setting listener 1 calls nothing in the library; each 3D source on listener 1 gets one
    // placement and one velocity instead.
    kEngine.SetListener(1, afRotation, SgPoint3(1, 2, 3), SgPoint3(4, 5, 6));
    EXPECT_EQ(m_kMiles.GetLog(), Log{}) << "listener 1 is not heard directly";
    EXPECT_EQ(static_cast<CountingSndSource*>(spOnOne.Get())->m_iPlacements, 1);
    EXPECT_EQ(static_cast<CountingSndSource*>(spOnOne.Get())->m_iVelocities, 1);
    // The 3D source on listener 0 and the 2D source on listener 1 are left untouched.
    EXPECT_EQ(static_cast<CountingSndSource*>(spOnZero.Get())->m_iPlacements, 0);
    EXPECT_EQ(static_cast<CountingSndSource*>(spFlatOnOne.Get())->m_iPlacements, 0);
    // The listener record keeps rotation, position and velocity exactly as passed.
    const CSndListener* pkRecord = kEngine.GetListenerRecord(1);
    ASSERT_NE(pkRecord, nullptr);
    EXPECT_EQ(pkRecord->m_afRotation[3], -1.0f);
    EXPECT_EQ(pkRecord->m_kPosition, SgPoint3(1, 2, 3));
    EXPECT_EQ(pkRecord->m_kVelocity, SgPoint3(4, 5, 6));

    // Indexes the engine does not have are ignored.
    kEngine.SetListener(7, afRotation, SgPoint3(9, 9, 9), SgPoint3(9, 9, 9));
    kEngine.SetListener(-1, afRotation, SgPoint3(9, 9, 9), SgPoint3(9, 9, 9));
    EXPECT_EQ(m_kMiles.GetLog(), Log{});
    EXPECT_EQ(kEngine.GetListenerRecord(7), nullptr);
    EXPECT_EQ(kEngine.GetListenerRecord(0)->m_afRotation[0], 1.0f);
    kEngine.StopAll();
}

TEST_F(SndEngineTest, DestroyingTheEngineGivesAFreshOneAndCutsItsSourcesLoose) {
    // Uses the program's singleton, not a SndTestEngine, because DestroySndEngine acts on that
    // singleton.
    CSndEnginePC* pkEngine = RunningEngine();
    pkEngine->AddListener();
    CVeskRCPtr<CSndSource> spKept = pkEngine->CreateSource("Engine", true);
    spKept->Play(true);
    // StopAll lets go of the output, which is what allows the fresh engine's Initialize below to
    // succeed.
    pkEngine->StopAll();
    DestroySndEngine();
    // The source outlives its engine with a null engine pointer; Stop and SetVolume then change
    // nothing, so its volume stays 1.0.
    EXPECT_EQ(spKept->GetEngine(), nullptr);
    spKept->Stop();
    spKept->SetVolume(0.5f);
    EXPECT_EQ(spKept->GetVolume(), 1.0f);
    EXPECT_FALSE(spKept->IsPlaying());

    // After destruction, GetInstance makes a new engine in its initial state: enabled, not
    // started, empty, and provider index -1.
    CSndEnginePC* pkFresh = CSndEnginePC::GetInstance();
    ASSERT_NE(pkFresh, nullptr);
    EXPECT_EQ(pkFresh, GetSndEngine());
    EXPECT_TRUE(pkFresh->IsEnabled());
    EXPECT_FALSE(pkFresh->IsStarted());
    EXPECT_EQ(pkFresh->GetListenerCount(), 0);
    EXPECT_EQ(pkFresh->GetTypeCount(), 0);
    EXPECT_EQ(pkFresh->GetGroupCount(), 0);
    EXPECT_EQ(pkFresh->GetProviderIndex(), -1);
    EXPECT_TRUE(pkFresh->Initialize(2, 0x800000, false)) << "the first engine's StopAll let the output go";
    pkFresh->StopAll();
    // Destroying twice in a row is allowed, and TearDown destroys once more.
    DestroySndEngine();
    DestroySndEngine();
}

TEST_F(SndEngineTest, StopAllReleasesTheOneShotsAndLeavesTheEngineStopped) {
    SndTestEngine kEngine;
    ASSERT_TRUE(kEngine.Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(&kEngine);
    // The calls below go through a CSndEnginePC pointer, the way the program holds the engine.
    CSndEnginePC* pkEngine = &kEngine;
    CVeskRCPtr<CSndSource> spLoop = pkEngine->CreateSource("Engine", true);
    spLoop->Play(true);
    EXPECT_TRUE(spLoop->IsPlaying());
    pkEngine->PlayOneShot("Horn");
    pkEngine->StopAll();
    EXPECT_EQ(pkEngine->GetOneShotCount(), 0);
    EXPECT_FALSE(pkEngine->IsStarted());
    EXPECT_FALSE(spLoop->IsPlaying()) << "nothing plays once the sound library is shut down";
    // A stopped engine hands out no source and reports group volumes at their default of 1.0.
    EXPECT_FALSE(CVeskRCPtr<CSndSource>(pkEngine->CreateSource("Engine", true)).IsValid());
    EXPECT_EQ(pkEngine->GetGroupVolume("Music"), 1.0f);
    m_kMiles.ClearLog();
    // A second StopAll on a stopped engine makes no library call.
    pkEngine->StopAll();
    EXPECT_EQ(m_kMiles.GetLog(), Log{}) << "a stopped engine stops nothing";
}

TEST_F(SndEngineTest, EverySourceIsInOneListFromConstructionToDestruction) {
    SndTestEngine kEngine;
    ASSERT_TRUE(kEngine.Initialize(2, 0x800000, false));
    LoadGroupsAndTypes(&kEngine);
    CSndEnginePC* pkEngine = &kEngine;
    CVeskRCPtr<CSndSource> spFlat = pkEngine->CreateSource("Horn", false);
    // Listener 1 is asked for without AddListener; the source still records index 1.
    CVeskRCPtr<CSndSource> spPlaced = pkEngine->CreateSource("Engine", true, 1);
    CVeskRCPtr<CSndSource> spDummy = pkEngine->CreateSource("Unknown", true);
    ASSERT_NE(spPlaced->GetType(), nullptr);
    // Type names are stored in upper case.
    EXPECT_EQ(spPlaced->GetType()->GetName(), "ENGINE");
    EXPECT_EQ(spPlaced->GetListener().GetIndex(), 1);
    const auto& rk2D = pkEngine->Get2DSources();
    const auto& rk3D = pkEngine->Get3DSources();
    // The dummy for an unknown type goes into the 2D list even though a 3D source was asked for,
    // so the 2D list holds Horn and the dummy.
    EXPECT_EQ(rk2D.GetCount(), 2);
    EXPECT_EQ(rk3D.GetCount(), 1);
    EXPECT_GE(rk2D.Find(spFlat.Get()), 0);
    EXPECT_GE(rk2D.Find(spDummy.Get()), 0);
    EXPECT_GE(rk3D.Find(spPlaced.Get()), 0);
    spPlaced->Play(true);
    EXPECT_EQ(pkEngine->GetActive3DSources().GetCount(), 1);
    // Dropping the last reference removes a source from its list at once, and from the active list
    // too.
    spPlaced = nullptr;
    spFlat = nullptr;
    EXPECT_EQ(rk2D.GetCount(), 1);
    EXPECT_EQ(rk3D.GetCount(), 0);
    EXPECT_EQ(pkEngine->GetActive3DSources().GetCount(), 0) << "a destroyed source leaves the active list";
    spDummy = nullptr;
    EXPECT_EQ(rk2D.GetCount(), 0);
    pkEngine->StopAll();
}

TEST_F(SndEngineTest, GroupsAreNamedByTheEntriesBeforeCount) {
    struct Case {
        const char* pcName;
        const char* pcText;
        Log kGroups;
    };
    // Worked numbers: Count takes that many entries from the top of the section, Count's own entry
    // included. So Count=2 written first names groups 2 and Music, and Count=9 with two entries
    // gives Music and 9; a negative or missing count gives no groups.
    const Case akCases[] = {
        {"names then count", "[SndGroups]\r\nG0=Music\r\nG1=GameFx\r\nCount=2\r\n", {"Music", "GameFx"}},
        // The count written first is itself the name of group 0.
        {"count first", "[SndGroups]\r\nCount=2\r\nG0=Music\r\nG1=GameFx\r\n", {"2", "Music"}},
        {"no count", "[SndGroups]\r\nG0=Music\r\n", {}},
        {"no section", "[Other]\r\nA=1\r\n", {}},
        {"count beyond the entries", "[SndGroups]\r\nG0=Music\r\nCount=9\r\n", {"Music", "9"}},
        {"negative count", "[SndGroups]\r\nG0=Music\r\nCount=-3\r\n", {}},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        // Each row initializes the singleton and destroys it at the end, so groups from one row
        // never stay for the next.
        CSndEnginePC* pkEngine = GetSndEngine();
        ASSERT_TRUE(pkEngine->Initialize(2, 0x800000, false));
        const CVeskRCPtr<CVeskIniFile> spIni = Ini(rkCase.pcText);
        pkEngine->LoadGroups(spIni.Get());
        Log kGroups;
        for (int i = 0; i < pkEngine->GetGroupCount(); ++i) kGroups.push_back(pkEngine->GetGroup(i)->m_kName.GetText());
        EXPECT_EQ(kGroups, rkCase.kGroups);
        const CVeskIniSection* pkSection = spIni->FindSection("SndGroups");
        ASSERT_NE(pkSection, nullptr);
        // The no section row shows the section is created as well, so the Count entry has
        // somewhere to go.
        EXPECT_NE(pkSection->FindEntry("Count"), nullptr) << "a missing count is added to the file in memory";
        pkEngine->StopAll();
        DestroySndEngine();
    }
}

TEST_F(SndEngineTest, GroupsAndTypesNeedARunningEngine) {
    CSndEnginePC* pkEngine = GetSndEngine();
    // Without Initialize the loads and the master volume are ignored: no groups, no types, master
    // still 1.0.
    LoadGroupsAndTypes(pkEngine);
    pkEngine->SetMasterVolume(0.5f);
    EXPECT_EQ(pkEngine->GetGroupCount(), 0);
    EXPECT_EQ(pkEngine->GetTypeCount(), 0);
    EXPECT_EQ(pkEngine->GetMasterVolume(), 1.0f);
}

TEST_F(SndEngineTest, TypesEnterInTheOrderOfTheirFileNamesAndAccumulateUntilUnloaded) {
    CSndEnginePC* pkEngine = GetSndEngine();
    ASSERT_TRUE(pkEngine->Initialize(2, 0x800000, false));
    // Two types named "Crash": the one whose file name sorts first (without regard to case) is found.
    const CVeskRCPtr<CVeskIniFile> spFirst =
        Ini("[SndTypeGeneral]\r\nNrSndTypes=3\r\n[SndType0]\r\nName=Crash\r\nFileName=zz_crash\r\n"
            "[SndType1]\r\nName=crash\r\nFileName=B_crash\r\n[SndType2]\r\nName=Horn\r\nFileName=a_horn\r\n");
    // Names are stored in upper case and file names become file:data/sfx/<FileName>.wav. Of the
    // two Crash types, B_crash sorts before zz_crash without regard to case, so it is the one
    // found.
    pkEngine->LoadTypes(spFirst.Get(), "sfx", 1);
    ASSERT_EQ(pkEngine->GetTypeCount(), 3);
    ASSERT_NE(pkEngine->FindType("CRASH"), nullptr);
    EXPECT_EQ(pkEngine->FindType("CRASH")->GetFileName(), "file:data/sfx/B_crash.wav");
    EXPECT_EQ(pkEngine->FindType("horn")->GetName(), "HORN");
    EXPECT_EQ(pkEngine->FindType("Siren"), nullptr);

    const CVeskRCPtr<CVeskIniFile> spSecond = Ini("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=Siren\r\nFileName=siren\r\n");
    // A second load adds to the types already there: 3 + 1 = 4.
    pkEngine->LoadTypes(spSecond.Get(), "sfx", 1);
    EXPECT_EQ(pkEngine->GetTypeCount(), 4);

    // A source keeps its type after the engine lets go of the types.
    CVeskRCPtr<CSndSource> spSource = pkEngine->CreateSource("Siren", false);
    // The source holds its own reference to its type, so the type outlives UnloadTypes.
    pkEngine->UnloadTypes();
    EXPECT_EQ(pkEngine->GetTypeCount(), 0);
    EXPECT_EQ(spSource->GetType()->GetName(), "SIREN");
    EXPECT_EQ(pkEngine->FindType("Siren"), nullptr);

    // A missing count is written; a damaged one never reaches beyond the list's sections.
    const CVeskRCPtr<CVeskIniFile> spMissing = Ini("[SndType0]\r\nName=Horn\r\n");
    // With no NrSndTypes nothing loads, and 0 is written into the file in memory.
    pkEngine->LoadTypes(spMissing.Get(), "sfx", 0);
    EXPECT_EQ(pkEngine->GetTypeCount(), 0);
    EXPECT_EQ(spMissing->GetInt("SndTypeGeneral", "NrSndTypes", -1), 0);
    const CVeskRCPtr<CVeskIniFile> spHuge = Ini("[SndTypeGeneral]\r\nNrSndTypes=2000000000\r\n[SndType0]\r\nName=Horn\r\n");
    // The count is cut to the file's number of sections; this file has two, SndTypeGeneral
    // included, so 2 types result instead of 2000000000.
    pkEngine->LoadTypes(spHuge.Get(), "sfx", 0);
    EXPECT_EQ(pkEngine->GetTypeCount(), 2);
    pkEngine->StopAll();
}

TEST(CSndEngineSoundModel, AModelOfAMissingFileStaysUnloaded) {
    CSndEngineSoundModel kModel;
    // car_engine.ini is not expected to exist in the test's working files, so Load fails and the
    // model stays unloaded.
    EXPECT_FALSE(kModel.Load("car_engine.ini", false, 0));
    EXPECT_FALSE(kModel.IsLoaded());
}

TEST(RecordingSndEngine, TakesTheProgramEnginesPlaceUntilItGoes) {
    {
        // While it lives, the recording engine is what both GetSndEngine and GetInstance return,
        // and it reports itself started.
        RecordingSndEngine kEngine;
        EXPECT_EQ(GetSndEngine(), &kEngine);
        EXPECT_EQ(CSndEnginePC::GetInstance(), &kEngine);
        EXPECT_TRUE(kEngine.IsStarted());
    }
    EXPECT_EQ(dynamic_cast<RecordingSndEngine*>(GetSndEngine()), nullptr) << "the program's own engine is back";
    // The program's engine can initialize again, so the recording engine released the output when
    // it went.
    EXPECT_TRUE(GetSndEngine()->Initialize(2, 0x800000, false)) << "the recording engine let the output go";
}

TEST(RecordingSndEngine, WritesAScriptedSequenceInOrder) {
    RecordingSndEngine kEngine(RecordingSndEngine::kOff);
    // Calls made before Initialize are logged too; CreateSource gives null because the engine is
    // not started.
    EXPECT_EQ(GetSndEngine()->AddListener().GetIndex(), 0);
    EXPECT_EQ(GetSndEngine()->CreateSource("Horn", false), nullptr) << "not started";

    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->Initialize(2, 0x800000, false);
    const CVeskRCPtr<CVeskIniFile> spGroups = new CVeskIniFakeFile("SoundGroups.ini", "[SndGroups]\r\nG0=Music\r\nCount=1\r\n");
    const CVeskRCPtr<CVeskIniFile> spTypes = new CVeskIniFakeFile("Menu.ini", "[SndTypeGeneral]\r\nNrSndTypes=0\r\n");
    pkEngine->LoadGroups(spGroups.Get());
    pkEngine->SetGroupVolume("Music", 0.5f);
    pkEngine->SetGroupPitch("Music", 1.25f);
    pkEngine->SetMasterVolume(0.8f);
    pkEngine->LoadTypes(spTypes.Get(), "SoundLanguage", 2);
    const CSndListenerId kListener = pkEngine->AddListener();
    CVeskRCPtr<CSndSource> spSiren = pkEngine->CreateSource("Siren", true, kListener);
    spSiren->SetVolume(0.5f);
    spSiren->SetPitch(2.0f);
    spSiren->SetPosition(SgPoint3(1, 2, 3));
    spSiren->SetVelocity(SgPoint3(0, 0, -1));
    spSiren->Play(true);
    pkEngine->PlayOneShot("Confirm");
    const float afRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    pkEngine->SetListener(0, afRotation, SgPoint3(5, 6, 7), SgPoint3(0, 1, 0));
    pkEngine->Update();
    spSiren->Stop();
    pkEngine->UnloadTypes();
    pkEngine->StopAll();
    DestroySndEngine();

    // The log names ini files by their own names, shows 0x800000 as 8388608, shows the false
    // sound-off argument as enabled, and tags a 3D source with its listener.
    EXPECT_EQ(kEngine.m_kLog,
              (Log{"AddListener -> 0",
                   "create Horn 2D",
                   "Initialize 2 8388608 enabled",
                   "LoadGroups SoundGroups.ini",
                   "SetGroupVolume Music 0.5",
                   "SetGroupPitch Music 1.25",
                   "SetMasterVolume 0.8",
                   "LoadTypes Menu.ini SoundLanguage 2",
                   "AddListener -> 1",
                   "create Siren 3D listener 1",
                   "Siren volume 0.5",
                   "Siren pitch 2",
                   "Siren position 1 2 3",
                   "Siren velocity 0 0 -1",
                   "Siren play loop",
                   "PlayOneShot Confirm",
                   "SetListener 0 rotation 1 0 0 0 1 0 0 0 1 position 5 6 7 velocity 0 1 0",
                   "Update",
                   "Siren stop",
                   "UnloadTypes",
                   "StopAll",
                   "DestroySndEngine"}));
    // After StopAll the group volume reads back as the default 1.0.
    EXPECT_EQ(kEngine.GetGroupVolume("music"), 1.0f) << "stopped";
    // DestroySndEngine takes the recording engine out of the singleton's place while the kEngine
    // object still exists.
    EXPECT_NE(GetSndEngine(), &kEngine) << "destroying the engine takes the recording one out of its place";
}

TEST(RecordingSndEngine, ASoundPlayedOnceEndsWhenTheTestEndsIt) {
    RecordingSndEngine kEngine;
    EXPECT_TRUE(kEngine.PlayOneShot("Outro"));
    RecordingSndSource* pkOutro = kEngine.FindSource("Outro");
    ASSERT_NE(pkOutro, nullptr);
    EXPECT_TRUE(pkOutro->IsPlaying());
    kEngine.Update();
    kEngine.Update();
    EXPECT_TRUE(pkOutro->IsPlaying());
    EXPECT_EQ(kEngine.GetOneShotCount(), 1);
    // End is the only thing that stops the one-shot here; the two Updates before it left it
    // playing.
    pkOutro->End();
    EXPECT_FALSE(pkOutro->IsPlaying());
    kEngine.Update();
    EXPECT_EQ(kEngine.GetOneShotCount(), 0);
    EXPECT_EQ(kEngine.FindSource("Outro"), nullptr);

    CVeskRCPtr<CSndSource> spFirst = kEngine.CreateSource("Horn", false);
    CVeskRCPtr<CSndSource> spSecond = kEngine.CreateSource("Horn", true);
    // With two Horn sources, FindSource returns the one created later.
    EXPECT_EQ(kEngine.FindSource("Horn"), spSecond.Get());
    // The one-shot adds no create line to the log, and each of the three Updates is logged.
    EXPECT_EQ(kEngine.m_kLog, (Log{"PlayOneShot Outro", "Update", "Update", "Update", "create Horn 2D", "create Horn 3D"}));
}

}  // namespace CSndEngineTestFile
