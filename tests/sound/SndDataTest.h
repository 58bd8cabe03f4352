#pragma once
// Fixture of the sound tests that read sound lists and WAV files: data folders of the test's own
// (IniDiskTest), the recording sound library, and an engine of the program's kind started with the
// game's budget. Files go to "data/Sound" of the game folder; large ones are sparse.
#include <filesystem>
#include <memory>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndMemoryEntry.h"
#include "sound/CSndMemoryMgr.h"
#include "sound/CSndSourcePC.h"
#include "sound/CSndType.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"

// A source whose playing the test sets and that holds its memory entry as a playing source will:
// the sound memory's eviction releases it, and it lets go of the entry when it goes.
class MemoryTestSource : public CSndSourcePC {
public:
    MemoryTestSource(CSndEngine* pkEngine, CSndType* pkType) : CSndSourcePC(pkEngine, pkType, false, CSndListenerId(0)) {}
    ~MemoryTestSource() override {
        if (GetEngine() && GetType()) Memory()->Release(this, GetType(), m_pkEntry, GetType()->GetUnloadWithLastSource());
    }

    // The entry of the type's file with this source among its users; false when it cannot be had.
    bool Acquire() {
        bool bOk = false;
        m_pkEntry = Memory()->AcquireEntry(this, GetType(), bOk);
        return bOk;
    }
    bool IsPlaying() const override { return m_bPlaying; }
    void ReleaseData() override {
        ++m_iReleases;
        m_bPlaying = false;
        CSndSourcePC::ReleaseData();
        Memory()->Release(this, GetType(), m_pkEntry, true);
        m_pkEntry = nullptr;
    }

    CSndMemoryMgr* Memory() const { return GetEngine()->GetMemoryMgr(); }

    bool m_bPlaying = false;
    int m_iReleases = 0;
    CSndMemoryEntry* m_pkEntry = nullptr;
};

class SndDataTest : public IniDiskTest {
protected:
    static constexpr int kBudget = 8388608;

    void SetUp() override {
        IniDiskTest::SetUp();
        MilesInstallBackend(&m_kMiles);
        m_upEngine = std::make_unique<CSndEnginePC>();
        ASSERT_TRUE(m_upEngine->Initialize(2, kBudget, false));
    }
    void TearDown() override {
        m_upEngine->UnloadTypes();
        m_upEngine->StopAll();
        m_upEngine.reset();
        MilesInstallBackend(nullptr);
        IniDiskTest::TearDown();
    }

    // A fresh engine, as after the program's shutdown and start-up.
    void Restart() {
        m_upEngine->UnloadTypes();
        m_upEngine->StopAll();
        m_upEngine = std::make_unique<CSndEnginePC>();
        ASSERT_TRUE(m_upEngine->Initialize(2, kBudget, false));
    }
    std::string SoundFile(const std::string& kStem) const { return game + "/data/Sound/" + kStem + ".wav"; }
    // A file of that many bytes (sparse: nothing is written).
    void PutSized(const std::string& kStem, uint64_t ulBytes) {
        std::filesystem::create_directories(game + "/data/Sound");
        WriteWholeFile(SoundFile(kStem), "");
        std::filesystem::resize_file(SoundFile(kStem), ulBytes);
    }
    // Loads one sound list of the text from folder "Sound".
    void LoadList(const std::string& kText) {
        const CVeskRCPtr<CVeskIniFile> spList = new CVeskIniFakeFile("list.ini", kText.c_str());
        m_upEngine->LoadTypes(spList.Get(), "Sound", 0);
    }
    // A type of one file, not preloaded unless asked.
    CSndType* Type(const std::string& kName, const std::string& kStem, int iPriority, const char* pcPlayback = "NORMAL",
                   bool bPreload = false, bool bUnload = true) {
        LoadList("[SndTypeGeneral]\r\nNrSndTypes=1\r\n[SndType0]\r\nName=" + kName + "\r\nFileName=" + kStem +
                 "\r\nPriority=" + std::to_string(iPriority) + "\r\nPlaybackType=" + pcPlayback +
                 "\r\nPreloadOnSndTypeCreate=" + (bPreload ? "1" : "0") + "\r\nUnloadOnSndSourceDestroy=" +
                 (bUnload ? "1" : "0") + "\r\n");
        return m_upEngine->FindType(kName.c_str());
    }
    CSndMemoryMgr* Memory() const { return m_upEngine->GetMemoryMgr(); }

    MilesRecorder m_kMiles;
    std::unique_ptr<CSndEnginePC> m_upEngine;
};
