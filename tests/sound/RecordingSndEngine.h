#pragma once
// A sound engine for tests: put in place of the program's own for its life, it writes every call
// the game makes into m_kLog, with its arguments, and then does what the program's engine does.
// Engine lines: "Initialize <quality> <budget> enabled|disabled", "LoadGroups <file>",
// "LoadTypes <file> <folder> <mode>", "UnloadTypes", "SetGroupVolume <group> <v>",
// "SetGroupPitch <group> <p>", "SetMasterVolume <v>", "create <type> 2D|3D[ listener <n>]",
// "PlayOneShot <type>", "AddListener -> <n>", "SetListener <n> rotation <9 values> position x y z
// velocity x y z", "StopAll", "Update", "DestroySndEngine". Queries (IsEnabled, IsStarted,
// GetGroupVolume, ...) are not written: callers ask them every frame.
//
// It starts over the sound library's recording backend of tests. While it runs (from construction
// unless made off) it knows every sound type and hands out recording sources, which write
// "<type> play loop|once", "<type> stop", "<type> volume <v>", "<type> pitch <p>",
// "<type> position x y z" and "<type> velocity x y z". A recording source played once goes on
// playing until the test ends it (End), not at the next Update. An engine that is not started
// (made off, or stopped) hands out what the program's engine hands out then: null. When it goes,
// a running engine shuts the sound library down, unwritten, so that the next engine of the test
// can start.
#include <cstdio>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "sound/CSndEnginePC.h"
#include "sound/CSndSource.h"
#include "sound/CSndState.h"

class RecordingSndEngine;

class RecordingSndSource : public CSndSource {
public:
    RecordingSndSource(RecordingSndEngine* pkEngine, std::string kType, bool b3D, CSndListenerId kListener);

    bool Play(bool bLoop) override {
        Log(bLoop ? "play loop" : "play once");
        return CSndSource::Play(bLoop);
    }
    void Stop() override {
        Log("stop");
        CSndSource::Stop();
    }
    void SetVolume(float fVolume) override {
        Log("volume " + Number(fVolume));
        CSndSource::SetVolume(fVolume);
    }
    void SetPitch(float fPitch) override {
        Log("pitch " + Number(fPitch));
        CSndSource::SetPitch(fPitch);
    }
    void SetPosition(const SgPoint3& p) override {
        Log("position " + Point(p));
        CSndSource::SetPosition(p);
    }
    void SetVelocity(const SgPoint3& v) override {
        Log("velocity " + Point(v));
        CSndSource::SetVelocity(v);
    }

    bool PlayPlatform(bool) override {
        m_bPlaying = true;
        return true;
    }
    void StopPlatform() override { m_bPlaying = false; }
    bool IsPlaying() const override { return m_bPlaying; }

    // The sound has run out (a sound played once ends only so).
    void End() { m_bPlaying = false; }
    const std::string& GetTypeName() const { return m_kType; }
    // Order of creation among the engine's recording sources.
    int GetSerial() const { return m_iSerial; }

    static std::string Number(float f) {
        char acText[32];
        std::snprintf(acText, sizeof acText, "%g", static_cast<double>(f));
        return acText;
    }
    static std::string Point(const SgPoint3& p) { return Number(p.x) + " " + Number(p.y) + " " + Number(p.z); }

private:
    void Log(const std::string& kWhat);

    std::string m_kType;
    int m_iSerial;
    bool m_bPlaying = false;
};

class RecordingSndEngine : public CSndEnginePC {
public:
    static constexpr bool kOff = false;

    // Running: as after Initialize (2, 8 MB, not disabled), which is not written to the log.
    explicit RecordingSndEngine(bool bRunning = true) {
        if (bRunning) CSndEnginePC::Initialize(2, 0x800000, false);
        CSndState::Get().m_pkEngine = this;
    }
    ~RecordingSndEngine() override {
        ++m_iQuiet;
        if (IsEnabled()) CSndEnginePC::StopAll();
    }

    bool Initialize(int iQuality, int iBudget, bool bDisabled) override {
        Log("Initialize " + std::to_string(iQuality) + " " + std::to_string(iBudget) + (bDisabled ? " disabled" : " enabled"));
        return CSndEnginePC::Initialize(iQuality, iBudget, bDisabled);
    }
    void LoadGroups(CVeskIniFile* pkIni) override {
        Log(std::string("LoadGroups ") + (pkIni ? pkIni->GetPath().GetText() : "(none)"));
        CSndEnginePC::LoadGroups(pkIni);
    }
    void LoadTypes(CVeskIniFile* pkIni, const char* pcFolder, int iLoadMode) override {
        Log(std::string("LoadTypes ") + (pkIni ? pkIni->GetPath().GetText() : "(none)") + " " + (pcFolder ? pcFolder : "") +
            " " + std::to_string(iLoadMode));
        CSndEnginePC::LoadTypes(pkIni, pcFolder, iLoadMode);
    }
    void UnloadTypes() override {
        Log("UnloadTypes");
        CSndEnginePC::UnloadTypes();
    }
    void SetGroupVolume(const VeskString& kGroup, float fVolume) override {
        Log(std::string("SetGroupVolume ") + kGroup.GetText() + " " + RecordingSndSource::Number(fVolume));
        CSndEnginePC::SetGroupVolume(kGroup, fVolume);
    }
    void SetGroupPitch(const VeskString& kGroup, float fPitch) override {
        Log(std::string("SetGroupPitch ") + kGroup.GetText() + " " + RecordingSndSource::Number(fPitch));
        CSndEnginePC::SetGroupPitch(kGroup, fPitch);
    }
    void SetMasterVolume(float fVolume) override {
        Log("SetMasterVolume " + RecordingSndSource::Number(fVolume));
        CSndEnginePC::SetMasterVolume(fVolume);
    }
    CSndSource* CreateSource(const VeskString& kType, bool b3D, CSndListenerId kListener = CSndListenerId(0)) override {
        Log(std::string("create ") + kType.GetText() + (b3D ? " 3D" : " 2D") +
            (kListener.GetIndex() == 0 ? "" : " listener " + std::to_string(kListener.GetIndex())));
        if (!IsEnabled() || !IsStarted()) return CSndEnginePC::CreateSource(kType, b3D, kListener);
        return new RecordingSndSource(this, kType.GetText(), b3D, kListener);
    }
    bool PlayOneShot(const VeskString& kType) override {
        Log(std::string("PlayOneShot ") + kType.GetText());
        // The source made and played inside is part of this one call.
        ++m_iQuiet;
        const bool bPlays = CSndEnginePC::PlayOneShot(kType);
        --m_iQuiet;
        return bPlays;
    }
    CSndListenerId AddListener() override {
        const CSndListenerId kListener = CSndEnginePC::AddListener();
        Log("AddListener -> " + std::to_string(kListener.GetIndex()));
        return kListener;
    }
    void SetListener(CSndListenerId kListener, const float afRotation[9], const SgPoint3& kPosition,
                     const SgPoint3& kVelocity) override {
        std::string kLine = "SetListener " + std::to_string(kListener.GetIndex()) + " rotation";
        for (int i = 0; i < 9 && afRotation; ++i) kLine += " " + RecordingSndSource::Number(afRotation[i]);
        Log(kLine + " position " + RecordingSndSource::Point(kPosition) + " velocity " + RecordingSndSource::Point(kVelocity));
        CSndEnginePC::SetListener(kListener, afRotation, kPosition, kVelocity);
    }
    void StopAll() override {
        Log("StopAll");
        CSndEnginePC::StopAll();
    }
    void Update() override {
        Log("Update");
        CSndEnginePC::Update();
    }
    void OnDestroySndEngine() override { Log("DestroySndEngine"); }

    // The newest live recording source of the type (null when there is none).
    RecordingSndSource* FindSource(const char* pcType) const {
        RecordingSndSource* pkFound = nullptr;
        for (const CVeskArray<CSndSource*>* pkList : {&Get2DSources(), &Get3DSources()}) {
            for (int i = 0; i < pkList->GetCount(); ++i) {
                auto* pkSource = dynamic_cast<RecordingSndSource*>((*pkList)[i]);
                if (pkSource && pkSource->GetTypeName() == pcType && (!pkFound || pkSource->GetSerial() > pkFound->GetSerial())) {
                    pkFound = pkSource;
                }
            }
        }
        return pkFound;
    }

    void Log(const std::string& kLine) {
        if (m_iQuiet == 0) m_kLog.push_back(kLine);
    }

    std::vector<std::string> m_kLog;

private:
    friend class RecordingSndSource;
    int m_iQuiet = 0;
    int m_iNextSerial = 0;
};

inline RecordingSndSource::RecordingSndSource(RecordingSndEngine* pkEngine, std::string kType, bool b3D, CSndListenerId kListener)
    : CSndSource(pkEngine, nullptr, b3D, kListener), m_kType(std::move(kType)), m_iSerial(pkEngine->m_iNextSerial++) {}

inline void RecordingSndSource::Log(const std::string& kWhat) {
    // A source that outlived its engine writes nowhere.
    if (auto* pkEngine = static_cast<RecordingSndEngine*>(GetEngine())) pkEngine->Log(m_kType + " " + kWhat);
}
