#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "sound/CSndEngineSoundModel.h"
#include "sound/CSndGroup.h"
#include "sound/CSndType.h"
#include "tests/sound/RecordingSndEngine.h"

namespace {

using Log = std::vector<std::string>;

CVeskRCPtr<CVeskIniFile> Ini(const char* pcText) { return new CVeskIniFakeFile("test.ini", pcText); }

// A running program engine with the types "Horn" and "Engine".
CSndEnginePC* RunningEngineWithTypes() {
    CSndEnginePC* pkEngine = CSndEnginePC::GetInstance();
    pkEngine->Initialize(2, 0x800000, false);
    const CVeskRCPtr<CVeskIniFile> spTypes =
        Ini("[SndTypeGeneral]\r\nNrSndTypes=2\r\n[SndType0]\r\nName=Horn\r\nFileName=horn\r\n"
            "[SndType1]\r\nName=Engine\r\nFileName=engine\r\n");
    pkEngine->LoadTypes(spTypes.Get(), "sfx", 0);
    return pkEngine;
}

void ExpectInert(CSndSource* pkSource) {
    EXPECT_TRUE(pkSource->Play(true));
    pkSource->SetVolume(0.25f);
    pkSource->SetPitch(2.0f);
    pkSource->SetPosition(SgPoint3(1, 2, 3));
    pkSource->SetVelocity(SgPoint3(4, 5, 6));
    EXPECT_FALSE(pkSource->IsPlaying());
    EXPECT_EQ(pkSource->GetVolume(), 1.0f);
    EXPECT_EQ(pkSource->GetPitch(), 1.0f);
    EXPECT_EQ(pkSource->GetPosition().x, 0.0f);
    pkSource->Stop();
}

}  // namespace

TEST(CSndEngine, AnEngineThatDoesNotRunOrAnUnknownTypeGivesADummyThatIgnoresEverything) {
    CSndEnginePC* pkEngine = GetSndEngine();
    ASSERT_NE(pkEngine, nullptr);
    EXPECT_FALSE(pkEngine->IsOn());
    EXPECT_EQ(pkEngine->GetDigitalDriver(), nullptr);
    {
        SCOPED_TRACE("before Initialize");
        CVeskRCPtr<CSndSource> spSource = pkEngine->CreateSource("Horn", true);
        ExpectInert(spSource.Get());
    }
    RunningEngineWithTypes();
    ASSERT_TRUE(pkEngine->IsOn());
    {
        SCOPED_TRACE("unknown type");
        CVeskRCPtr<CSndSource> spSource = pkEngine->CreateSource("Siren", true);
        ExpectInert(spSource.Get());
    }
    CSndEnginePC* pkOff = GetSndEngine();
    pkOff->Initialize(2, 0x800000, true);
    EXPECT_FALSE(pkOff->IsEnabled());
    EXPECT_FALSE(pkOff->IsOn());
    {
        SCOPED_TRACE("sound switched off");
        CVeskRCPtr<CSndSource> spSource = pkOff->CreateSource("Horn", false);
        ExpectInert(spSource.Get());
        EXPECT_TRUE(pkOff->PlayOneShot("Horn"));
        EXPECT_EQ(pkOff->GetOneShotCount(), 0);
    }
}

TEST(CSndEngine, AKnownTypeOfARunningEngineKeepsItsStateWithoutOutput) {
    CSndEnginePC* pkEngine = RunningEngineWithTypes();
    CVeskRCPtr<CSndSource> spSource = pkEngine->CreateSource("horn", true, 1);
    ASSERT_NE(spSource->GetType(), nullptr);
    EXPECT_EQ(spSource->GetType()->GetName(), "HORN");
    EXPECT_TRUE(spSource->Is3D());
    EXPECT_EQ(spSource->GetListener().GetIndex(), 1);
    spSource->SetVolume(0.5f);
    spSource->SetPitch(1.5f);
    spSource->SetPosition(SgPoint3(1, 2, 3));
    spSource->SetVelocity(SgPoint3(0, 0, -1));
    EXPECT_EQ(spSource->GetVolume(), 0.5f);
    EXPECT_EQ(spSource->GetPitch(), 1.5f);
    EXPECT_EQ(spSource->GetPosition().z, 3.0f);
    EXPECT_EQ(spSource->GetVelocity().z, -1.0f);
}

TEST(CSndEngine, GroupsAreNamedByTheEntriesBeforeCountAndFoundWithoutRegardToCase) {
    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->Initialize(2, 0x800000, false);
    const CVeskRCPtr<CVeskIniFile> spIni = Ini("[SndGroups]\r\nG0=Music\r\nG1=GameFx\r\nCount=2\r\n");
    pkEngine->LoadGroups(spIni.Get());
    ASSERT_EQ(pkEngine->GetGroupCount(), 2);
    EXPECT_EQ(pkEngine->GetGroup(0)->m_kName, "Music");
    EXPECT_EQ(pkEngine->GetGroup(1)->m_kName, "GameFx");

    pkEngine->SetGroupVolume("MUSIC", 0.5f);
    pkEngine->SetGroupPitch("gamefx", 1.25f);
    pkEngine->SetGroupVolume("Speech", 0.1f);
    EXPECT_EQ(pkEngine->GetGroupVolume("music"), 0.5f);
    EXPECT_EQ(pkEngine->GetGroupPitch("GAMEFX"), 1.25f);
    EXPECT_EQ(pkEngine->GetGroupVolume("GameFx"), 1.0f);
    EXPECT_EQ(pkEngine->GetGroupVolume("Speech"), 1.0f);
    EXPECT_EQ(pkEngine->GetGroupPitch("Speech"), 1.0f);
    pkEngine->SetMasterVolume(0.75f);
    EXPECT_EQ(pkEngine->GetMasterVolume(), 0.75f);
}

TEST(CSndEngine, GroupSectionsThatDoNotFitTheLayout) {
    struct Case {
        const char* pcName;
        const char* pcText;
        Log kGroups;
    };
    const Case akCases[] = {
        // The count written first is itself the name of group 0.
        {"count first", "[SndGroups]\r\nCount=2\r\nG0=Music\r\nG1=GameFx\r\n", {"2", "Music"}},
        {"no count", "[SndGroups]\r\nG0=Music\r\n", {}},
        {"no section", "[Other]\r\nA=1\r\n", {}},
        {"count beyond the entries", "[SndGroups]\r\nG0=Music\r\nCount=9\r\n", {"Music", "9"}},
        {"negative count", "[SndGroups]\r\nG0=Music\r\nCount=-3\r\n", {}},
    };
    for (const Case& rkCase : akCases) {
        SCOPED_TRACE(rkCase.pcName);
        CSndEnginePC* pkEngine = GetSndEngine();
        pkEngine->Initialize(2, 0x800000, false);
        const CVeskRCPtr<CVeskIniFile> spIni = Ini(rkCase.pcText);
        pkEngine->LoadGroups(spIni.Get());
        Log kGroups;
        for (int i = 0; i < pkEngine->GetGroupCount(); ++i) kGroups.push_back(pkEngine->GetGroup(i)->m_kName.GetText());
        EXPECT_EQ(kGroups, rkCase.kGroups);
        const CVeskIniSection* pkSection = spIni->FindSection("SndGroups");
        ASSERT_NE(pkSection, nullptr);
        EXPECT_NE(pkSection->FindEntry("Count"), nullptr) << "a missing count is added to the file in memory";
        DestroySndEngine();
    }
}

TEST(CSndEngine, GroupsAndTypesNeedARunningEngine) {
    CSndEnginePC* pkEngine = GetSndEngine();
    const CVeskRCPtr<CVeskIniFile> spGroups = Ini("[SndGroups]\r\nG0=Music\r\nCount=1\r\n");
    const CVeskRCPtr<CVeskIniFile> spTypes = Ini("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=Horn\r\n");
    pkEngine->LoadGroups(spGroups.Get());
    pkEngine->LoadTypes(spTypes.Get(), "sfx", 0);
    pkEngine->SetGroupVolume("Music", 0.5f);
    pkEngine->SetMasterVolume(0.5f);
    EXPECT_EQ(pkEngine->GetGroupCount(), 0);
    EXPECT_EQ(pkEngine->GetTypeCount(), 0);
    EXPECT_EQ(pkEngine->GetMasterVolume(), 1.0f);
}

TEST(CSndEngine, TypesEnterInTheOrderOfTheirFileNamesAndAccumulateUntilUnloaded) {
    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->Initialize(2, 0x800000, false);
    // Two types named "Crash": the one whose file name sorts first (without regard to case) is found.
    const CVeskRCPtr<CVeskIniFile> spFirst =
        Ini("[SndTypeGeneral]\r\nNrSndTypes=3\r\n[SndType0]\r\nName=Crash\r\nFileName=zz_crash\r\n"
            "[SndType1]\r\nName=crash\r\nFileName=B_crash\r\n[SndType2]\r\nName=Horn\r\nFileName=a_horn\r\n");
    pkEngine->LoadTypes(spFirst.Get(), "sfx", 1);
    ASSERT_EQ(pkEngine->GetTypeCount(), 3);
    ASSERT_NE(pkEngine->FindType("CRASH"), nullptr);
    EXPECT_EQ(pkEngine->FindType("CRASH")->GetFileName(), "B_crash");
    EXPECT_EQ(pkEngine->FindType("horn")->GetName(), "HORN");
    EXPECT_EQ(pkEngine->FindType("Siren"), nullptr);

    const CVeskRCPtr<CVeskIniFile> spSecond = Ini("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=Siren\r\nFileName=siren\r\n");
    pkEngine->LoadTypes(spSecond.Get(), "sfx", 1);
    EXPECT_EQ(pkEngine->GetTypeCount(), 4);
    EXPECT_NE(pkEngine->FindType("siren"), nullptr);

    // A source keeps its type after the engine lets go of the types.
    CVeskRCPtr<CSndSource> spSource = pkEngine->CreateSource("Siren", false);
    pkEngine->UnloadTypes();
    EXPECT_EQ(pkEngine->GetTypeCount(), 0);
    EXPECT_EQ(spSource->GetType()->GetName(), "SIREN");
    EXPECT_EQ(pkEngine->FindType("Siren"), nullptr);
}

TEST(CSndEngine, ATypeListsCountIsWrittenWhenMissingAndNeverReachesBeyondItsSections) {
    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->Initialize(2, 0x800000, false);
    const CVeskRCPtr<CVeskIniFile> spMissing = Ini("[SndType0]\r\nName=Horn\r\n");
    pkEngine->LoadTypes(spMissing.Get(), "sfx", 0);
    EXPECT_EQ(pkEngine->GetTypeCount(), 0);
    EXPECT_EQ(spMissing->GetInt("SndTypeGeneral", "NrSndTypes", -1), 0);

    const CVeskRCPtr<CVeskIniFile> spHuge = Ini("[SndTypeGeneral]\r\nNrSndTypes=2000000000\r\n[SndType0]\r\nName=Horn\r\n");
    pkEngine->LoadTypes(spHuge.Get(), "sfx", 0);
    EXPECT_EQ(pkEngine->GetTypeCount(), 2);
    EXPECT_NE(pkEngine->FindType("Horn"), nullptr);
}

TEST(CSndEngine, ListenersAreAddedOnlyOnceTheEngineRuns) {
    CSndEnginePC* pkEngine = GetSndEngine();
    EXPECT_EQ(pkEngine->AddListener().GetIndex(), 0);
    EXPECT_EQ(pkEngine->GetListenerCount(), 0);
    EXPECT_TRUE(pkEngine->Initialize(2, 0x800000, false));
    EXPECT_EQ(pkEngine->GetListenerCount(), 1);
    EXPECT_EQ(pkEngine->AddListener().GetIndex(), 1);
    EXPECT_EQ(pkEngine->AddListener().GetIndex(), 2);

    const float afRotation[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    pkEngine->SetListener(2, afRotation, SgPoint3(1, 2, 3), SgPoint3(4, 5, 6));
    pkEngine->SetListener(7, afRotation, SgPoint3(9, 9, 9), SgPoint3(9, 9, 9));
    pkEngine->SetListener(-1, afRotation, SgPoint3(9, 9, 9), SgPoint3(9, 9, 9));
    const CSndListener* pkRecord = pkEngine->GetListenerRecord(2);
    ASSERT_NE(pkRecord, nullptr);
    EXPECT_EQ(pkRecord->m_afRotation[3], -1.0f);
    EXPECT_EQ(pkRecord->m_kPosition.y, 2.0f);
    EXPECT_EQ(pkRecord->m_kVelocity.z, 6.0f);
    EXPECT_EQ(pkEngine->GetListenerRecord(0)->m_afRotation[0], 1.0f);
    EXPECT_EQ(pkEngine->GetListenerRecord(7), nullptr);

    CSndEnginePC* pkOff = nullptr;
    DestroySndEngine();
    pkOff = GetSndEngine();
    pkOff->Initialize(2, 0x800000, true);
    EXPECT_EQ(pkOff->GetListenerCount(), 1) << "listener 0 exists even with sound switched off";
    EXPECT_EQ(pkOff->AddListener().GetIndex(), 0);
}

TEST(CSndEngine, ASoundPlayedOnceEndsAtTheNextUpdateAndALoopPlaysUntilStopped) {
    CSndEnginePC* pkEngine = RunningEngineWithTypes();
    CVeskRCPtr<CSndSource> spOnce = pkEngine->CreateSource("Horn", false);
    CVeskRCPtr<CSndSource> spLoop = pkEngine->CreateSource("Engine", true);
    EXPECT_FALSE(spOnce->IsPlaying());
    EXPECT_TRUE(spOnce->Play(false));
    EXPECT_TRUE(spLoop->Play(true));
    EXPECT_TRUE(spOnce->IsPlaying());
    pkEngine->Update();
    EXPECT_FALSE(spOnce->IsPlaying());
    EXPECT_TRUE(spLoop->IsPlaying());
    pkEngine->Update();
    EXPECT_TRUE(spLoop->IsPlaying());
    spLoop->Stop();
    EXPECT_FALSE(spLoop->IsPlaying());

    // The engine holds a one-time sound until an update finds it ended, then lets it go.
    EXPECT_TRUE(pkEngine->PlayOneShot("Horn"));
    EXPECT_TRUE(pkEngine->PlayOneShot("Unknown"));
    EXPECT_EQ(pkEngine->GetOneShotCount(), 2);
    EXPECT_EQ(pkEngine->Get2DSources().GetCount(), 3);
    pkEngine->Update();
    EXPECT_EQ(pkEngine->GetOneShotCount(), 0);
    EXPECT_EQ(pkEngine->Get2DSources().GetCount(), 1);
}

TEST(CSndEngine, StopAllSilencesEverySourceAndStopsTheEngine) {
    CSndEnginePC* pkEngine = RunningEngineWithTypes();
    CVeskRCPtr<CSndSource> spLoop = pkEngine->CreateSource("Engine", true);
    spLoop->Play(true);
    pkEngine->PlayOneShot("Horn");
    pkEngine->StopAll();
    EXPECT_FALSE(spLoop->IsPlaying());
    EXPECT_EQ(pkEngine->GetOneShotCount(), 0);
    EXPECT_FALSE(pkEngine->IsOn());
    CVeskRCPtr<CSndSource> spAfter = pkEngine->CreateSource("Engine", true);
    EXPECT_FALSE(spAfter->Is3D()) << "a stopped engine hands out dummies";
}

TEST(CSndEngine, EverySourceIsInOneListFromConstructionToDestruction) {
    CSndEnginePC* pkEngine = RunningEngineWithTypes();
    CVeskRCPtr<CSndSource> spFlat = pkEngine->CreateSource("Horn", false);
    CVeskRCPtr<CSndSource> spPlaced = pkEngine->CreateSource("Engine", true);
    CVeskRCPtr<CSndSource> spDummy = pkEngine->CreateSource("Unknown", true);
    const auto& rk2D = pkEngine->Get2DSources();
    const auto& rk3D = pkEngine->Get3DSources();
    EXPECT_EQ(rk2D.GetCount(), 2);
    EXPECT_EQ(rk3D.GetCount(), 1);
    EXPECT_GE(rk2D.Find(spFlat.Get()), 0);
    EXPECT_GE(rk2D.Find(spDummy.Get()), 0);
    EXPECT_GE(rk3D.Find(spPlaced.Get()), 0);
    spPlaced = nullptr;
    spFlat = nullptr;
    EXPECT_EQ(rk2D.GetCount(), 1);
    EXPECT_EQ(rk3D.GetCount(), 0);
    spDummy = nullptr;
    EXPECT_EQ(rk2D.GetCount(), 0);
}

TEST(CSndEngine, DestroyingTheEngineGivesAFreshOneAndCutsItsSourcesLoose) {
    CSndEnginePC* pkEngine = RunningEngineWithTypes();
    pkEngine->AddListener();
    CVeskRCPtr<CSndSource> spKept = pkEngine->CreateSource("Engine", true);
    spKept->Play(true);
    DestroySndEngine();
    EXPECT_EQ(spKept->GetEngine(), nullptr);
    spKept->Stop();
    spKept->SetVolume(0.5f);
    EXPECT_EQ(spKept->GetVolume(), 1.0f);

    CSndEnginePC* pkFresh = CSndEnginePC::GetInstance();
    ASSERT_NE(pkFresh, nullptr);
    EXPECT_EQ(pkFresh, GetSndEngine());
    EXPECT_FALSE(pkFresh->IsOn());
    EXPECT_EQ(pkFresh->GetListenerCount(), 0);
    EXPECT_EQ(pkFresh->GetTypeCount(), 0);
    DestroySndEngine();
    DestroySndEngine();
}

TEST(CSndEngineSoundModel, NoModelLoadsWithoutSoundOutput) {
    CSndEngineSoundModel kModel;
    EXPECT_FALSE(kModel.Load("car_engine.ini", false, 0));
    EXPECT_FALSE(kModel.IsLoaded());
}

TEST(RecordingSndEngine, TakesTheProgramEnginesPlaceUntilItGoes) {
    {
        RecordingSndEngine kEngine;
        EXPECT_EQ(GetSndEngine(), &kEngine);
        EXPECT_EQ(CSndEnginePC::GetInstance(), &kEngine);
        EXPECT_TRUE(kEngine.IsOn());
    }
    EXPECT_EQ(dynamic_cast<RecordingSndEngine*>(GetSndEngine()), nullptr) << "the program's own engine is back";
}

TEST(RecordingSndEngine, WritesAScriptedSequenceInOrder) {
    RecordingSndEngine kEngine(RecordingSndEngine::kOff);
    EXPECT_EQ(GetSndEngine()->AddListener().GetIndex(), 0);
    CVeskRCPtr<CSndSource> spEarly = GetSndEngine()->CreateSource("Horn", false);
    EXPECT_FALSE(spEarly->IsPlaying());
    spEarly->Play(false);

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
    EXPECT_EQ(kEngine.GetGroupVolume("music"), 1.0f) << "stopped";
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
    pkOutro->End();
    EXPECT_FALSE(pkOutro->IsPlaying());
    kEngine.Update();
    EXPECT_EQ(kEngine.GetOneShotCount(), 0);
    EXPECT_EQ(kEngine.FindSource("Outro"), nullptr);

    CVeskRCPtr<CSndSource> spFirst = kEngine.CreateSource("Horn", false);
    CVeskRCPtr<CSndSource> spSecond = kEngine.CreateSource("Horn", true);
    EXPECT_EQ(kEngine.FindSource("Horn"), spSecond.Get());
    EXPECT_EQ(kEngine.m_kLog, (Log{"PlayOneShot Outro", "Update", "Update", "Update", "create Horn 2D", "create Horn 3D"}));
}
