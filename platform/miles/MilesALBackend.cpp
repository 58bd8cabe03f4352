#include "platform/miles/MilesALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/miles/MilesHandlePool.h"
#include "platform/miles/MilesWavImage.h"
#include "platform/win32/Win32Debug.h"

namespace {

constexpr const char* PROVIDER_NAME = "Miles Fast 2D (OpenAL Soft)";
constexpr float VOLUME_FULL = 127.0f;
constexpr int32_t PAN_CENTRE = 63;
constexpr float PI = 3.14159265358979f;
// Distances below this would make OpenAL's inverse model divide by (almost) nothing; the data's
// default of -1 lands here too.
constexpr float MIN_RANGE = 0.001f;
// OpenAL Soft's output rates.
constexpr uint32_t MIN_OUTPUT_RATE = 8000;
constexpr uint32_t MAX_OUTPUT_RATE = 192000;
// A finite loop count above one queues the data that many times; more than this is taken as this.
constexpr int32_t MAX_QUEUED_LOOPS = 64;

void Complain(const char* szCall, const char* szWhat) {
    char szLine[256];
    snprintf(szLine, sizeof szLine, "%s: %s\n", szCall, szWhat);
    OutputDebugStringA(szLine);
}

// Values OpenAL refuses (NaN, infinity) become a harmless one.
float Finite(float fValue, float fInstead = 0.0f) { return std::isfinite(fValue) ? fValue : fInstead; }

// One OpenAL source with the buffer of its current image.
struct Voice {
    ALuint m_uiSource = 0;
    ALuint m_uiBuffer = 0;
    uint32_t m_uiBufferRate = 0;
    int32_t m_iRate = 0;
    int32_t m_iLoopCount = 1;

    void DropBuffer() {
        alSourceStop(m_uiSource);
        alSourcei(m_uiSource, AL_BUFFER, 0);
        if (m_uiBuffer) alDeleteBuffers(1, &m_uiBuffer);
        m_uiBuffer = 0;
        m_uiBufferRate = 0;
    }
    // Mono images only when bMono: a placed source would play a stereo buffer unplaced.
    bool SetImage(const char* szCall, const void* pImage, uint32_t uiImageBytes, bool bMono) {
        DropBuffer();
        MilesWavInfo kInfo;
        uint32_t uiOffset = 0;
        const MilesWavImage::Result eResult = MilesWavImage::Read(pImage, uiImageBytes, kInfo, &uiOffset);
        if (eResult != MilesWavImage::WAV_OK) {
            char szWhat[160];
            snprintf(szWhat, sizeof szWhat, "WAV image of %u bytes refused: %s (offset %u)", uiImageBytes,
                     MilesWavImage::Describe(eResult), uiOffset);
            Complain(szCall, szWhat);
            return false;
        }
        m_uiBufferRate = kInfo.uiRate;
        m_iRate = static_cast<int32_t>(std::min<uint32_t>(kInfo.uiRate, INT32_MAX));
        alSourcef(m_uiSource, AL_PITCH, 1.0f);
        // An image without frames is taken and plays nothing.
        if (kInfo.uiFrames == 0) return true;

        const void* pData = kInfo.pData;
        uint32_t uiBytes = kInfo.uiDataBytes;
        uint16_t usChannels = kInfo.usChannels;
        std::vector<uint8_t> kMono;
        if (bMono && usChannels == 2) {
            kMono.resize(uiBytes / 2);
            const uint8_t* pucFrames = static_cast<const uint8_t*>(pData);
            for (uint32_t i = 0; i < kInfo.uiFrames; ++i) {
                if (kInfo.usBits == 8) {
                    kMono[i] = static_cast<uint8_t>((pucFrames[2 * i] + pucFrames[2 * i + 1] + 1) / 2);
                } else {
                    int16_t asFrame[2];
                    memcpy(asFrame, pucFrames + 4 * i, 4);
                    const int16_t sMixed = static_cast<int16_t>((asFrame[0] + asFrame[1]) / 2);
                    memcpy(&kMono[2 * i], &sMixed, 2);
                }
            }
            pData = kMono.data();
            uiBytes = static_cast<uint32_t>(kMono.size());
            usChannels = 1;
        }
        ALenum eFormat;
        if (usChannels == 1) {
            eFormat = kInfo.usBits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
        } else {
            eFormat = kInfo.usBits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
        }
        alGenBuffers(1, &m_uiBuffer);
        alBufferData(m_uiBuffer, eFormat, pData, static_cast<ALsizei>(uiBytes), static_cast<ALsizei>(kInfo.uiRate));
        return true;
    }
    void SetLoopCount(int32_t iLoopCount) {
        m_iLoopCount = iLoopCount;
        // A playing sample changes course at once between endless and ending.
        alSourcei(m_uiSource, AL_LOOPING, iLoopCount == 0 ? AL_TRUE : AL_FALSE);
    }
    void SetVolume(int32_t iVolume) {
        alSourcef(m_uiSource, AL_GAIN, float(std::clamp(iVolume, 0, 127)) / VOLUME_FULL);
    }
    void SetRate(int32_t iRate) {
        m_iRate = std::max(iRate, 1);
        if (m_uiBufferRate) alSourcef(m_uiSource, AL_PITCH, float(m_iRate) / float(m_uiBufferRate));
    }
    void Start() {
        alSourceStop(m_uiSource);
        alSourcei(m_uiSource, AL_BUFFER, 0);
        if (!m_uiBuffer) return;
        if (m_iLoopCount == 0) {
            alSourcei(m_uiSource, AL_BUFFER, static_cast<ALint>(m_uiBuffer));
            alSourcei(m_uiSource, AL_LOOPING, AL_TRUE);
        } else {
            alSourcei(m_uiSource, AL_LOOPING, AL_FALSE);
            const int32_t iQueued = std::clamp(m_iLoopCount, 1, MAX_QUEUED_LOOPS);
            for (int32_t i = 0; i < iQueued; ++i) alSourceQueueBuffers(m_uiSource, 1, &m_uiBuffer);
        }
        alSourcePlay(m_uiSource);
    }
    void Stop() { alSourceStop(m_uiSource); }
    uint32_t Status() const {
        ALint iState = AL_STOPPED;
        alGetSourcei(m_uiSource, AL_SOURCE_STATE, &iState);
        return iState == AL_PLAYING ? MILES_STATUS_PLAYING : MILES_STATUS_DONE;
    }
    bool Create() {
        alGenSources(1, &m_uiSource);
        return alGetError() == AL_NO_ERROR && m_uiSource != 0;
    }
    void Destroy() {
        if (!m_uiSource) return;
        DropBuffer();
        alDeleteSources(1, &m_uiSource);
        *this = Voice();
    }
};

struct Driver : MilesDriver {
    bool m_bInUse = false;
    ALCdevice* m_pkDevice = nullptr;
    ALCcontext* m_pkContext = nullptr;
    bool m_bLoopback = false;
};
struct Provider : MilesProvider {
    bool m_bInUse = false;
};
struct Listener : Miles3DObject {
    bool m_bInUse = false;
};
struct Sample : MilesSample {
    bool m_bInUse = false;
    Voice m_kVoice;
};
struct Sample3D : Miles3DSample {
    bool m_bInUse = false;
    Voice m_kVoice;
};

void ResetListener() {
    const ALfloat afOrientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, afOrientation);
}

void Make2D(Voice& rkVoice) {
    alSourcei(rkVoice.m_uiSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(rkVoice.m_uiSource, AL_ROLLOFF_FACTOR, 0.0f);
    alSource3f(rkVoice.m_uiSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void SetPan(Voice& rkVoice, int32_t iPan) {
    // 0 is hard left, 63 ahead, 126 hard right, along the unit arc in front of the listener.
    const float fAngle = float(std::clamp(iPan, 0, 2 * PAN_CENTRE) - PAN_CENTRE) / float(PAN_CENTRE) * (PI / 2.0f);
    alSource3f(rkVoice.m_uiSource, AL_POSITION, std::sin(fAngle), 0.0f, -std::cos(fAngle));
}

// A fresh handle's settings: full volume, centre, once.
void InitVoice2D(Voice& rkVoice) {
    rkVoice.DropBuffer();
    rkVoice.SetVolume(127);
    rkVoice.SetLoopCount(1);
    alSourcef(rkVoice.m_uiSource, AL_PITCH, 1.0f);
    SetPan(rkVoice, PAN_CENTRE);
}

void SetDistances(Voice& rkVoice, float fMax, float fMin) {
    float fReference = Finite(fMin, MIN_RANGE);
    if (!(fReference >= MIN_RANGE)) fReference = MIN_RANGE;
    float fMaximum = Finite(fMax, FLT_MAX);
    if (!(fMaximum >= fReference)) fMaximum = fReference;
    alSourcef(rkVoice.m_uiSource, AL_REFERENCE_DISTANCE, fReference);
    alSourcef(rkVoice.m_uiSource, AL_MAX_DISTANCE, fMaximum);
}

}  // namespace

struct MilesALBackend::State {
    bool m_bStarted = false;
    bool m_bUseLoopback = false;
    ALenum m_eFirstError = AL_NO_ERROR;
    Driver m_kDriver;
    Provider m_kProvider;
    Listener m_kListener;
    MilesHandlePool<Sample> m_kSamples{MILES_MAX_2D_SAMPLES};
    MilesHandlePool<Sample3D> m_k3DSamples{MILES_DEFAULT_3D_SAMPLES};

    bool Output() const { return m_kDriver.m_bInUse; }
    // Keeps the first error of OpenAL for the test entry; calls without an output make none.
    void CheckAL() {
        if (!Output()) return;
        const ALenum eError = alGetError();
        if (eError != AL_NO_ERROR && m_eFirstError == AL_NO_ERROR) m_eFirstError = eError;
    }
    Sample* FindSample(const MilesSample* pkSample) const { return Output() ? m_kSamples.Find(pkSample) : nullptr; }
    Sample3D* Find3DSample(const Miles3DSample* pkSample) const {
        return Output() ? m_k3DSamples.Find(pkSample) : nullptr;
    }
    bool ProviderOpen(const MilesProvider* pkProvider) const {
        return pkProvider == &m_kProvider && m_kProvider.m_bInUse;
    }
    bool ListenerOpen(const Miles3DObject* pkListener) const {
        return pkListener == &m_kListener && m_kListener.m_bInUse;
    }

    void CloseListener() {
        if (!m_kListener.m_bInUse) return;
        m_kListener.m_bInUse = false;
        ResetListener();
        CheckAL();
    }
    void CloseProvider() {
        if (!m_kProvider.m_bInUse) return;
        m_k3DSamples.ForEachInUse([](Sample3D& rkSample) {
            rkSample.m_kVoice.Destroy();
            rkSample.m_bInUse = false;
        });
        CloseListener();
        m_kProvider.m_bInUse = false;
        CheckAL();
    }
    void CloseDriver() {
        if (!m_kDriver.m_bInUse) return;
        CloseProvider();
        m_kSamples.ForEachInUse([](Sample& rkSample) {
            rkSample.m_kVoice.Destroy();
            rkSample.m_bInUse = false;
        });
        CheckAL();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_kDriver.m_pkContext);
        alcCloseDevice(m_kDriver.m_pkDevice);
        m_kDriver = Driver();
    }
};

MilesALBackend::MilesALBackend() : m_spState(std::make_unique<State>()) {}

MilesALBackend::~MilesALBackend() { m_spState->CloseDriver(); }

MilesBackend* MilesALBackend::CreateDefault() { return new MilesALBackend(); }

void MilesALBackend::UseLoopback(bool bLoopback) { m_spState->m_bUseLoopback = bLoopback; }

bool MilesALBackend::RenderLoopback(float* pfFrames, uint32_t uiFrames) {
    Driver& rkDriver = m_spState->m_kDriver;
    if (!rkDriver.m_bInUse || !rkDriver.m_bLoopback || !pfFrames) return false;
    auto pfnRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(rkDriver.m_pkDevice, "alcRenderSamplesSOFT"));
    if (!pfnRender) return false;
    pfnRender(rkDriver.m_pkDevice, pfFrames, static_cast<ALCsizei>(uiFrames));
    return true;
}

int MilesALBackend::TakeALError() {
    m_spState->CheckAL();
    const int iError = m_spState->m_eFirstError;
    m_spState->m_eFirstError = AL_NO_ERROR;
    return iError;
}

int MilesALBackend::Startup() {
    m_spState->m_bStarted = true;
    return 1;
}

void MilesALBackend::Shutdown() {
    m_spState->CloseDriver();
    m_spState->m_bStarted = false;
}

void MilesALBackend::SetRedistDirectory(const char*) {}

void MilesALBackend::SetDirectSoundHwnd(MilesDriver*, HWND) {}

MilesDriver* MilesALBackend::OpenDigitalDriver(uint32_t uiRate, int32_t, int32_t, uint32_t) {
    State& rkState = *m_spState;
    // One output at a time: OpenAL's current context is the process's.
    if (!rkState.m_bStarted || rkState.m_kDriver.m_bInUse) return nullptr;
    const ALCint iRate = static_cast<ALCint>(std::clamp(uiRate, MIN_OUTPUT_RATE, MAX_OUTPUT_RATE));
    Driver& rkDriver = rkState.m_kDriver;
    std::vector<ALCint> kAttributes = {ALC_FREQUENCY, iRate};
    if (rkState.m_bUseLoopback) {
        auto pfnOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        rkDriver.m_pkDevice = pfnOpen ? pfnOpen(nullptr) : nullptr;
        rkDriver.m_bLoopback = true;
        kAttributes.insert(kAttributes.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                               ALC_FLOAT_SOFT, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    } else {
        rkDriver.m_pkDevice = alcOpenDevice(nullptr);
    }
    if (!rkDriver.m_pkDevice) {
        Complain("AIL_open_digital_driver", "no sound output could be opened");
        rkDriver = Driver();
        return nullptr;
    }
    // Plain panning, as the engine's own 2D provider did; headphone rendering would move sounds.
    if (alcIsExtensionPresent(rkDriver.m_pkDevice, "ALC_SOFT_HRTF")) {
        kAttributes.insert(kAttributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
    }
    kAttributes.push_back(0);
    rkDriver.m_pkContext = alcCreateContext(rkDriver.m_pkDevice, kAttributes.data());
    if (!rkDriver.m_pkContext || !alcMakeContextCurrent(rkDriver.m_pkContext)) {
        Complain("AIL_open_digital_driver", "the sound output refused its format");
        if (rkDriver.m_pkContext) alcDestroyContext(rkDriver.m_pkContext);
        alcCloseDevice(rkDriver.m_pkDevice);
        rkDriver = Driver();
        return nullptr;
    }
    rkDriver.m_bInUse = true;
    alGetError();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    rkState.CheckAL();
    return &rkDriver;
}

void MilesALBackend::CloseDigitalDriver(MilesDriver* pkDriver) {
    if (pkDriver == &m_spState->m_kDriver) m_spState->CloseDriver();
}

bool MilesALBackend::Enumerate3DProvider(size_t uiIndex, MilesProvider** ppkProvider, const char** pszName) {
    if (uiIndex != 0) return false;
    *ppkProvider = &m_spState->m_kProvider;
    *pszName = PROVIDER_NAME;
    return true;
}

int MilesALBackend::Open3DProvider(MilesProvider* pkProvider) {
    State& rkState = *m_spState;
    if (pkProvider != &rkState.m_kProvider || !rkState.Output()) return 1;
    rkState.m_kProvider.m_bInUse = true;
    return 0;
}

void MilesALBackend::Close3DProvider(MilesProvider* pkProvider) {
    if (pkProvider == &m_spState->m_kProvider) m_spState->CloseProvider();
}

int MilesALBackend::RoomType(MilesProvider*) { return MILES_NO_ROOM; }

void MilesALBackend::SetRoomType(MilesProvider*, int) {}

void MilesALBackend::SetSpeakerType(MilesProvider*, int) {}

int MilesALBackend::SetProviderPreference(MilesProvider* pkProvider, const char* szName, const void* pValue) {
    if (pkProvider != &m_spState->m_kProvider || !pValue || strcmp(szName, MILES_PREF_MAX_SAMPLES) != 0) return 0;
    const int32_t iValue = *static_cast<const int32_t*>(pValue);
    m_spState->m_k3DSamples.SetLimit(size_t(std::clamp(iValue, 0, MILES_MAX_3D_SAMPLES)));
    return 1;
}

Miles3DObject* MilesALBackend::Open3DListener(MilesProvider* pkProvider) {
    State& rkState = *m_spState;
    if (!rkState.ProviderOpen(pkProvider)) return nullptr;
    if (!rkState.m_kListener.m_bInUse) {
        rkState.m_kListener.m_bInUse = true;
        ResetListener();
        rkState.CheckAL();
    }
    return &rkState.m_kListener;
}

void MilesALBackend::Close3DListener(Miles3DObject* pkListener) {
    if (pkListener == &m_spState->m_kListener) m_spState->CloseListener();
}

MilesSample* MilesALBackend::AllocateSample(MilesDriver* pkDriver) {
    State& rkState = *m_spState;
    if (pkDriver != &rkState.m_kDriver || !rkState.Output()) return nullptr;
    Sample* pkSample = rkState.m_kSamples.Allocate();
    if (!pkSample) return nullptr;
    if (!pkSample->m_kVoice.Create()) {
        pkSample->m_bInUse = false;
        return nullptr;
    }
    Make2D(pkSample->m_kVoice);
    InitVoice2D(pkSample->m_kVoice);
    rkState.CheckAL();
    return pkSample;
}

void MilesALBackend::ReleaseSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.Destroy();
        pkSlot->m_bInUse = false;
        m_spState->CheckAL();
    }
}

void MilesALBackend::InitSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        InitVoice2D(pkSlot->m_kVoice);
        m_spState->CheckAL();
    }
}

int MilesALBackend::SetSampleFile(MilesSample* pkSample, const void* pImage, int32_t, uint32_t uiImageBytes) {
    Sample* pkSlot = m_spState->FindSample(pkSample);
    if (!pkSlot) return 0;
    const bool bTaken = pkSlot->m_kVoice.SetImage("AIL_set_sample_file", pImage, uiImageBytes, false);
    m_spState->CheckAL();
    return bTaken ? 1 : 0;
}

void MilesALBackend::SetSampleLoopCount(MilesSample* pkSample, int32_t iLoopCount) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.SetLoopCount(iLoopCount);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetSampleVolume(MilesSample* pkSample, int32_t iVolume) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.SetVolume(iVolume);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetSamplePan(MilesSample* pkSample, int32_t iPan) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        SetPan(pkSlot->m_kVoice, iPan);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetSamplePlaybackRate(MilesSample* pkSample, int32_t iRate) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.SetRate(iRate);
        m_spState->CheckAL();
    }
}

void MilesALBackend::StartSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.Start();
        m_spState->CheckAL();
    }
}

void MilesALBackend::StopSample(MilesSample* pkSample) {
    if (Sample* pkSlot = m_spState->FindSample(pkSample)) {
        pkSlot->m_kVoice.Stop();
        m_spState->CheckAL();
    }
}

uint32_t MilesALBackend::SampleStatus(MilesSample* pkSample) {
    const Sample* pkSlot = m_spState->FindSample(pkSample);
    return pkSlot ? pkSlot->m_kVoice.Status() : MILES_STATUS_DONE;
}

Miles3DSample* MilesALBackend::Allocate3DSample(MilesProvider* pkProvider) {
    State& rkState = *m_spState;
    if (!rkState.ProviderOpen(pkProvider)) return nullptr;
    Sample3D* pkSample = rkState.m_k3DSamples.Allocate();
    if (!pkSample) return nullptr;
    Voice& rkVoice = pkSample->m_kVoice;
    if (!rkVoice.Create()) {
        pkSample->m_bInUse = false;
        return nullptr;
    }
    rkVoice.SetVolume(127);
    rkVoice.SetLoopCount(1);
    SetDistances(rkVoice, FLT_MAX, 1.0f);
    rkState.CheckAL();
    return pkSample;
}

void MilesALBackend::Release3DSample(Miles3DSample* pkSample) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.Destroy();
        pkSlot->m_bInUse = false;
        m_spState->CheckAL();
    }
}

int MilesALBackend::Set3DSampleFile(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes) {
    Sample3D* pkSlot = m_spState->Find3DSample(pkSample);
    if (!pkSlot) return 0;
    const bool bTaken = pkSlot->m_kVoice.SetImage("AIL_set_3D_sample_file", pImage, uiImageBytes, true);
    m_spState->CheckAL();
    return bTaken ? 1 : 0;
}

void MilesALBackend::Set3DSampleLoopCount(Miles3DSample* pkSample, int32_t iLoopCount) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.SetLoopCount(iLoopCount);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Set3DSampleDistances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        SetDistances(pkSlot->m_kVoice, fMaxDistance, fMinDistance);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Set3DSampleVolume(Miles3DSample* pkSample, int32_t iVolume) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.SetVolume(iVolume);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Set3DSamplePlaybackRate(Miles3DSample* pkSample, int32_t iRate) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.SetRate(iRate);
        m_spState->CheckAL();
    }
}

void MilesALBackend::Start3DSample(Miles3DSample* pkSample) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.Start();
        m_spState->CheckAL();
    }
}

void MilesALBackend::Stop3DSample(Miles3DSample* pkSample) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        pkSlot->m_kVoice.Stop();
        m_spState->CheckAL();
    }
}

uint32_t MilesALBackend::Sample3DStatus(Miles3DSample* pkSample) {
    const Sample3D* pkSlot = m_spState->Find3DSample(pkSample);
    return pkSlot ? pkSlot->m_kVoice.Status() : MILES_STATUS_DONE;
}

void MilesALBackend::SetListenerPosition(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    if (!m_spState->ListenerOpen(pkListener)) return;
    alListener3f(AL_POSITION, Finite(fX), Finite(fY), -Finite(fZ));
    m_spState->CheckAL();
}

void MilesALBackend::Set3DSamplePosition(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        alSource3f(pkSlot->m_kVoice.m_uiSource, AL_POSITION, Finite(fX), Finite(fY), -Finite(fZ));
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetListenerVelocity(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    if (!m_spState->ListenerOpen(pkListener)) return;
    // Per millisecond in, per second out.
    alListener3f(AL_VELOCITY, Finite(fX) * 1000.0f, Finite(fY) * 1000.0f, -Finite(fZ) * 1000.0f);
    m_spState->CheckAL();
}

void MilesALBackend::Set3DSampleVelocity(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    if (Sample3D* pkSlot = m_spState->Find3DSample(pkSample)) {
        alSource3f(pkSlot->m_kVoice.m_uiSource, AL_VELOCITY, Finite(fX) * 1000.0f, Finite(fY) * 1000.0f,
                   -Finite(fZ) * 1000.0f);
        m_spState->CheckAL();
    }
}

void MilesALBackend::SetListenerOrientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ,
                                            float fUpX, float fUpY, float fUpZ) {
    if (!m_spState->ListenerOpen(pkListener)) return;
    const ALfloat afOrientation[6] = {Finite(fFaceX), Finite(fFaceY), -Finite(fFaceZ),
                                      Finite(fUpX),   Finite(fUpY),   -Finite(fUpZ)};
    // Facing and up along one line give no frame at all: the listener keeps the one it has.
    const float fCrossX = afOrientation[1] * afOrientation[5] - afOrientation[2] * afOrientation[4];
    const float fCrossY = afOrientation[2] * afOrientation[3] - afOrientation[0] * afOrientation[5];
    const float fCrossZ = afOrientation[0] * afOrientation[4] - afOrientation[1] * afOrientation[3];
    if (fCrossX * fCrossX + fCrossY * fCrossY + fCrossZ * fCrossZ < 1e-12f) return;
    alListenerfv(AL_ORIENTATION, afOrientation);
    m_spState->CheckAL();
}
