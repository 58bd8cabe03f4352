/*
 * Drives the sound engine for the application. Initialize starts it and copies each group's volume
 * and pitch from the groups INI, Update ticks speech, music and the engine each frame, and
 * StopAllSounds and Shutdown wind everything down before the engine is destroyed. Group numbers
 * become engine names through kGroupNames. The music and speech players get this manager as their
 * owner and set group levels through it.
 */
#include "game/app/sound/CAppSoundManager.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/app/CApplication.h"
#include "platform/miles/Miles.h"
#include "sound/CSndEnginePC.h"

namespace {

// The engine's start: best quality, 8 MB of sound memory.
constexpr int kSoundQuality = 2;
constexpr int kSoundBudget = 0x800000;

// Index i is the engine name of Group value i; the array is sized by GROUP_COUNT, so a new group
// needs an enum value and a name here in the same position.
constexpr const char* kGroupNames[CAppSoundManager::GROUP_COUNT] = {"SFX",   "MUSIC",  "WIND",   "GAMESOUND",
                                                                     "TURBO", "VOICES", "GAMEFX", "MUSIC_FADE"};

}  // namespace

CAppSoundManager::CAppSoundManager() : m_kMusic(this), m_kSpeech(this) {}

CAppSoundManager::~CAppSoundManager() { Shutdown(); }

void CAppSoundManager::Initialize(CVeskIniFile* pkGroupsIni, HWND hWindow) {
    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->Initialize(kSoundQuality, kSoundBudget, !m_bEnabled);
    AIL_set_DirectSound_HWND(pkEngine->GetDigitalDriver(), hWindow);
    if (m_bEnabled) {
        const char* pcOutput = MilesGetOutputName();
        // An empty output name is logged as "none"; nothing is logged when sound is disabled.
        VeskDebugLog(VeskString::Format("Sound: output %s", *pcOutput ? pcOutput : "none").GetText());
    }
    pkEngine->LoadGroups(pkGroupsIni);
    // With no groups INI both sections are null and every group gets volume and pitch 1.0.
    CVeskIniSection* pkVolumes = pkGroupsIni ? pkGroupsIni->GetOrAddSection("SndGroupVolumes") : nullptr;
    CVeskIniSection* pkPitches = pkGroupsIni ? pkGroupsIni->GetOrAddSection("SndGroupPitch") : nullptr;
    for (int iGroup = 0; iGroup < GROUP_COUNT; ++iGroup) {
        const char* pcName = kGroupNames[iGroup];
        const float fVolume = pkVolumes ? pkVolumes->GetFloatOrAdd(pcName, 1.0f) : 1.0f;
        const float fPitch = pkPitches ? pkPitches->GetFloatOrAdd(pcName, 1.0f) : 1.0f;
        SetGroupVolume(iGroup, fVolume);
        SetGroupPitch(iGroup, fPitch);
    }
    CApplication* pkApp = GetApplication();
    CVeskIniFile* pkAppIni = pkApp ? pkApp->GetApplicationIni() : nullptr;
    // The load mode keeps its current value (0 on a new manager) when there is no application or
    // application INI; otherwise it is read, and a missing key is added with that value.
    if (CVeskIniSection* pkGeneral = pkAppIni ? pkAppIni->GetOrAddSection("General") : nullptr)
        m_iLoadMode = pkGeneral->GetIntOrAdd("VMSHdrLoadMode", m_iLoadMode);
    // Set last, so Update and Shutdown do nothing for a manager whose Initialize never ran.
    m_bInitialized = true;
}

void CAppSoundManager::Disable() {
    // Music and speech are released before Shutdown; when never initialised only the flag is
    // cleared, so a later Initialize starts the engine in its silent form.
    if (m_bInitialized) {
        m_kMusic.Unload();
        m_kSpeech.Stop();
        Shutdown();
    }
    m_bEnabled = false;
}

void CAppSoundManager::Shutdown() {
    // The guard makes a second Shutdown, including the destructor's, do nothing.
    if (!m_bInitialized) return;
    StopAllSounds();
    CSndEnginePC* pkEngine = GetSndEngine();
    pkEngine->UnloadTypes();
    pkEngine->StopAll();
    DestroySndEngine();
    m_bInitialized = false;
}

void CAppSoundManager::Update(float fFrameTime) {
    if (!m_bInitialized || !m_bEnabled) return;
    m_kSpeech.Update();
    m_kMusic.Update(fFrameTime);
    GetSndEngine()->Update();
}

VeskString CAppSoundManager::GetGroupName(int iGroup) {
    return VeskString(iGroup >= 0 && iGroup < GROUP_COUNT ? kGroupNames[iGroup] : "");
}

void CAppSoundManager::SetGroupVolume(int iGroup, float fVolume) {
    GetSndEngine()->SetGroupVolume(GetGroupName(iGroup), fVolume);
}

float CAppSoundManager::GetGroupVolume(int iGroup) const { return GetSndEngine()->GetGroupVolume(GetGroupName(iGroup)); }

void CAppSoundManager::SetGroupPitch(int iGroup, float fPitch) {
    GetSndEngine()->SetGroupPitch(GetGroupName(iGroup), fPitch);
}

// Example: mode 2 gives 2, while modes 0, 4 and -1 all give 0.
int CAppSoundManager::GetLoadFlag() const { return m_iLoadMode >= 1 && m_iLoadMode <= 3 ? m_iLoadMode : 0; }

void CAppSoundManager::LoadSoundList(const CVeskArray<CVeskRCPtr<CVeskIniFile>>& kList, const char* pcFolder) {
    for (int i = 0; i < kList.GetCount(); ++i) LoadSoundList(kList[i].Get(), pcFolder);
}

void CAppSoundManager::LoadSoundList(CVeskIniFile* pkIni, const char* pcFolder) {
    if (pkIni) GetSndEngine()->LoadTypes(pkIni, pcFolder, GetLoadFlag());
}

void CAppSoundManager::StopEngineSources() {
    CSndEnginePC* pkEngine = GetSndEngine();
    // Both the 2D and the 3D source lists of the engine are walked; empty slots are skipped.
    for (const CVeskArray<CSndSource*>* pkList : {&pkEngine->Get2DSources(), &pkEngine->Get3DSources()}) {
        for (int i = 0; i < pkList->GetCount(); ++i) {
            if (CSndSource* pkSource = (*pkList)[i]) pkSource->Stop();
        }
    }
}

void CAppSoundManager::StopAllSounds() {
    m_kMusic.Stop();
    m_kMusic.Unload();
    m_kSpeech.Stop();
    StopEngineSources();
    // A zero-length update lets the engine act on the stop requests before the sources are stopped
    // a second time; the types are unloaded only after that. When sound is disabled or not
    // initialised these updates do nothing.
    Update(0.0f);
    StopEngineSources();
    GetSndEngine()->UnloadTypes();
    Update(0.0f);
}

CSndSource* CAppSoundManager::CreateSource(const char* pcType, int iListener) {
    // A null type becomes an empty name.
    return GetSndEngine()->CreateSource(VeskString(pcType ? pcType : ""), false, CSndListenerId(iListener));
}
