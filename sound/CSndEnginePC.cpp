#include "sound/CSndEnginePC.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "sound/CSndListener.h"
#include "sound/CSndMemoryMgrPC.h"
#include "sound/CSndSourcePC.h"
#include "sound/CSndState.h"
#include "sound/CSndTypePC.h"
#include "sound/CSndVoiceMgrPC.h"

namespace {

// Every file the sound library opens goes through the framework's file system, from its first
// search location on. The open always succeeds: a file that is not there gives the file system's
// invalid handle, on which seeks and reads fail.
uint32_t FileOpen(const char* szName, uintptr_t* puiHandle) {
    const int iHandle = VeskFileOpen(szName, 0, -1);
    *puiHandle = static_cast<uintptr_t>(static_cast<intptr_t>(iHandle));
    return 1;
}

int HandleOf(uintptr_t uiHandle) { return static_cast<int>(static_cast<intptr_t>(uiHandle)); }

void FileClose(uintptr_t uiHandle) { VeskFileClose(HandleOf(uiHandle)); }

int32_t FileSeek(uintptr_t uiHandle, int32_t iOffset, uint32_t uiOrigin) {
    return VeskFileSeek(HandleOf(uiHandle), iOffset, static_cast<int>(uiOrigin));
}

uint32_t FileRead(uintptr_t uiHandle, void* pBuffer, uint32_t uiBytes) {
    const int iRead = VeskFileRead(HandleOf(uiHandle), pBuffer, static_cast<int>(uiBytes > INT_MAX ? INT_MAX : uiBytes));
    // A failed read has read nothing.
    return iRead > 0 ? static_cast<uint32_t>(iRead) : 0;
}

// The sound library's shutdown runs at exit once per process: registering it at every start-up
// would stack a hook per start-up.
void RegisterExitHook() {
    CSndState& rkState = CSndState::Get();
    if (rkState.m_iExitHooks > 0) return;
    if (std::atexit(AIL_shutdown) == 0) ++rkState.m_iExitHooks;
}

}  // namespace

CSndEnginePC::CSndEnginePC() { AIL_set_file_callbacks(FileOpen, FileClose, FileSeek, FileRead); }

CSndEnginePC::~CSndEnginePC() {
    m_kProviders.Clear(true);
    CSndState& rkState = CSndState::Get();
    if (rkState.m_pkEngine == this) rkState.m_pkEngine = nullptr;
    if (rkState.m_pkInstance == this) rkState.m_pkInstance = nullptr;
}

CSndEnginePC* CSndEnginePC::GetInstance() {
    CSndState& rkState = CSndState::Get();
    if (rkState.m_pkEngine) return rkState.m_pkEngine;
    if (!rkState.m_pkInstance) rkState.m_pkInstance = new CSndEnginePC;
    return rkState.m_pkInstance;
}

CSndEnginePC* GetSndEngine() { return CSndEnginePC::GetInstance(); }

void DestroySndEngine() {
    CSndState& rkState = CSndState::Get();
    if (CSndEnginePC* pkInstalled = rkState.m_pkEngine) {
        rkState.m_pkEngine = nullptr;
        pkInstalled->OnDestroySndEngine();
    }
    delete rkState.m_pkInstance;
    rkState.m_pkInstance = nullptr;
}

bool CSndEnginePC::Startup() {
    AIL_set_redist_directory("redist\\");
    RegisterExitHook();
    if (!AIL_startup()) return false;
    switch (GetQuality()) {
        case 0:
            m_iRate = 22050;
            m_iBits = 8;
            m_iChannels = 2;
            break;
        case 1:
            m_iRate = 22050;
            m_iBits = 16;
            m_iChannels = 2;
            break;
        case 2:
            m_iRate = 44100;
            m_iBits = 16;
            m_iChannels = 2;
            break;
        default:
            break;
    }
    // The sound library has one output at a time: a second start-up gives up the one it holds
    // instead of failing to open another. That also closes the provider and listener playing on
    // it; the provider choice opens them again.
    if (m_pkDriver) {
        AIL_close_digital_driver(m_pkDriver);
        m_pkProvider = nullptr;
        m_pkListener = nullptr;
        m_bRoomSupport = false;
    }
    m_pkDriver = AIL_open_digital_driver(static_cast<uint32_t>(m_iRate), m_iBits, m_iChannels, 0);
    if (!m_pkDriver) return false;
    if (IsEnabled() && IsStarted()) {
        SetSpeakerTypeValue(0);
        SetSpeakerType(0);
        SetRoomType(0);
    }
    return true;
}

void CSndEnginePC::Shutdown() {
    if (m_pkProvider) {
        AIL_close_3D_provider(m_pkProvider);
        m_pkProvider = nullptr;
    }
    if (m_pkListener) {
        AIL_close_3D_listener(m_pkListener);
        m_pkListener = nullptr;
    }
    if (m_pkDriver) {
        AIL_close_digital_driver(m_pkDriver);
        m_pkDriver = nullptr;
    }
    AIL_shutdown();
}

int CSndEnginePC::Enumerate3DProviders() {
    // A second enumeration lists the providers afresh rather than after the first one's.
    ProviderNames().Clear(false);
    m_kProviders.Clear(false);
    MilesProviderEnum* pkState = nullptr;
    MilesProvider* pkProvider = nullptr;
    const char* szName = nullptr;
    int iFound = -1;
    while (AIL_enumerate_3D_providers(&pkState, &pkProvider, &szName)) {
        if (szName && std::strstr(szName, PROVIDER_NAME)) iFound = m_kProviders.GetCount();
        ProviderNames().Add(VeskString(szName ? szName : ""));
        m_kProviders.Add(pkProvider);
    }
    if (iFound != -1) Open3DProvider(iFound);
    return iFound;
}

bool CSndEnginePC::Open3DProvider(int iIndex) {
    if (m_pkProvider) {
        AIL_close_3D_listener(m_pkListener);
        AIL_close_3D_provider(m_pkProvider);
        m_pkListener = nullptr;
        m_pkProvider = nullptr;
    }
    if (iIndex < 0 || iIndex >= m_kProviders.GetCount()) return false;
    m_pkProvider = m_kProviders[iIndex];
    if (AIL_open_3D_provider(m_pkProvider) != 0) {
        m_pkProvider = nullptr;
        return false;
    }
    m_bRoomSupport = AIL_3D_room_type(m_pkProvider) != MILES_NO_ROOM;
    const int32_t iSamples = MAX_3D_SAMPLES;
    AIL_set_3D_provider_preference(m_pkProvider, MILES_PREF_MAX_SAMPLES, &iSamples);
    m_pkListener = AIL_open_3D_listener(m_pkProvider);
    return true;
}

void CSndEnginePC::UpdateListener(CSndListenerId kListener) {
    if (kListener.GetIndex() != 0) {
        const CVeskArray<CSndSource*>& rk3D = Get3DSources();
        for (int i = 0; i < rk3D.GetCount(); ++i) {
            CSndSource* pkSource = rk3D[i];
            if (pkSource->GetListener().GetIndex() == 0) continue;
            pkSource->SetPosition3D(pkSource->GetPosition());
            pkSource->SetVelocity3D(pkSource->GetVelocity());
        }
        return;
    }
    const CSndListener* pkRecord = GetListenerRecord(kListener);
    if (!pkRecord) return;
    // The system's Y and Z are exchanged on the way; velocities go per millisecond.
    const SgPoint3& rkP = pkRecord->m_kPosition;
    const SgPoint3& rkV = pkRecord->m_kVelocity;
    const float* m = pkRecord->m_afRotation;
    AIL_set_3D_position(m_pkListener, rkP.x, rkP.z, rkP.y);
    AIL_set_3D_velocity_vector(m_pkListener, rkV.x * 0.001f, rkV.z * 0.001f, rkV.y * 0.001f);
    // Facing along the second column, up along the third.
    AIL_set_3D_orientation(m_pkListener, m[1], m[7], m[4], m[2], m[8], m[5]);
}

int CSndEnginePC::MilesRoomType(int iRoomType) {
    static constexpr int kaiRooms[] = {0, 2, 12, 7, 9, 12, 14, 15, 16, 8, 17, 19, 20, 22};
    constexpr int iCount = static_cast<int>(sizeof kaiRooms / sizeof kaiRooms[0]);
    return iRoomType >= 0 && iRoomType < iCount ? kaiRooms[iRoomType] : iRoomType;
}

int CSndEnginePC::MilesSpeakerType(int iSpeakerType) {
    static constexpr int kaiSpeakers[] = {0, 3, 1, 2};
    return iSpeakerType >= 0 && iSpeakerType < 4 ? kaiSpeakers[iSpeakerType] : iSpeakerType;
}

void CSndEnginePC::SetRoomType(int iRoomType) {
    SetRoomTypeValue(iRoomType);
    if (m_bRoomSupport) AIL_set_3D_room_type(m_pkProvider, MilesRoomType(iRoomType));
}

void CSndEnginePC::SetSpeakerType(int iSpeakerType) {
    if (m_pkProvider) AIL_set_3D_speaker_type(m_pkProvider, MilesSpeakerType(iSpeakerType));
}

CSndSource* CSndEnginePC::NewSource(CSndType* pkType, bool b3D, CSndListenerId kListener) {
    return new CSndSourcePC(this, pkType, b3D, kListener);
}

CSndType* CSndEnginePC::CreateType() { return new CSndTypePC(this); }

CSndMemoryMgr* CSndEnginePC::CreateMemoryMgr() { return new CSndMemoryMgrPC(this); }

CSndVoiceMgrPC* CSndEnginePC::CreateVoiceMgr() { return new CSndVoiceMgrPC(this); }

void CSndEnginePC::PlatformUpdate() { MilesServe(); }
