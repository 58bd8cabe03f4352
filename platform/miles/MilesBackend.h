#pragma once
// What carries out the AIL_ functions: OpenAL Soft in the program (MilesALBackend), a recorder in
// tests (MilesRecorder). The layer hands every call on to the installed backend after turning
// null handles away; the enumeration state reaches the backend as the provider's index.
//
// A backend's handles derive from the bases below and live as long as the backend does: a handle
// the caller still holds after its release (a listener after its provider closed) is a slot that
// is merely not in use, so the backend recognises it and ignores the call.
#include <cstddef>
#include <cstdint>

#include "platform/miles/Miles.h"

struct MilesDriver {
    virtual ~MilesDriver() = default;
};
struct MilesProvider {
    virtual ~MilesProvider() = default;
};
struct Miles3DObject {
    virtual ~Miles3DObject() = default;
};
struct MilesSample {
    virtual ~MilesSample() = default;
};
struct Miles3DSample {
    virtual ~Miles3DSample() = default;
};

class MilesBackend {
public:
    virtual ~MilesBackend() = default;

    virtual int Startup() = 0;
    virtual void Shutdown() = 0;
    virtual void SetRedistDirectory(const char* szDirectory) = 0;
    virtual void SetDirectSoundHwnd(MilesDriver* pkDriver, HWND hWindow) = 0;

    virtual MilesDriver* OpenDigitalDriver(uint32_t uiRate, int32_t iBits, int32_t iChannels, uint32_t uiFlags) = 0;
    virtual void CloseDigitalDriver(MilesDriver* pkDriver) = 0;

    // The provider at that index of the enumeration and its name; false past the last.
    virtual bool Enumerate3DProvider(size_t uiIndex, MilesProvider** ppkProvider, const char** pszName) = 0;
    virtual int Open3DProvider(MilesProvider* pkProvider) = 0;
    virtual void Close3DProvider(MilesProvider* pkProvider) = 0;
    virtual int RoomType(MilesProvider* pkProvider) = 0;
    virtual void SetRoomType(MilesProvider* pkProvider, int iRoomType) = 0;
    virtual void SetSpeakerType(MilesProvider* pkProvider, int iSpeakerType) = 0;
    virtual int SetProviderPreference(MilesProvider* pkProvider, const char* szName, const void* pValue) = 0;
    virtual Miles3DObject* Open3DListener(MilesProvider* pkProvider) = 0;
    virtual void Close3DListener(Miles3DObject* pkListener) = 0;

    virtual MilesSample* AllocateSample(MilesDriver* pkDriver) = 0;
    virtual void ReleaseSample(MilesSample* pkSample) = 0;
    virtual void InitSample(MilesSample* pkSample) = 0;
    virtual int SetSampleFile(MilesSample* pkSample, const void* pImage, int32_t iFileType, uint32_t uiImageBytes) = 0;
    virtual void SetSampleLoopCount(MilesSample* pkSample, int32_t iLoopCount) = 0;
    virtual void SetSampleVolume(MilesSample* pkSample, int32_t iVolume) = 0;
    virtual void SetSamplePan(MilesSample* pkSample, int32_t iPan) = 0;
    virtual void SetSamplePlaybackRate(MilesSample* pkSample, int32_t iRate) = 0;
    virtual void StartSample(MilesSample* pkSample) = 0;
    virtual void StopSample(MilesSample* pkSample) = 0;
    virtual uint32_t SampleStatus(MilesSample* pkSample) = 0;

    virtual Miles3DSample* Allocate3DSample(MilesProvider* pkProvider) = 0;
    virtual void Release3DSample(Miles3DSample* pkSample) = 0;
    virtual int Set3DSampleFile(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes) = 0;
    virtual void Set3DSampleLoopCount(Miles3DSample* pkSample, int32_t iLoopCount) = 0;
    virtual void Set3DSampleDistances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance) = 0;
    virtual void Set3DSampleVolume(Miles3DSample* pkSample, int32_t iVolume) = 0;
    virtual void Set3DSamplePlaybackRate(Miles3DSample* pkSample, int32_t iRate) = 0;
    virtual void Start3DSample(Miles3DSample* pkSample) = 0;
    virtual void Stop3DSample(Miles3DSample* pkSample) = 0;
    virtual uint32_t Sample3DStatus(Miles3DSample* pkSample) = 0;

    virtual void SetListenerPosition(Miles3DObject* pkListener, float fX, float fY, float fZ) = 0;
    virtual void Set3DSamplePosition(Miles3DSample* pkSample, float fX, float fY, float fZ) = 0;
    virtual void SetListenerVelocity(Miles3DObject* pkListener, float fX, float fY, float fZ) = 0;
    virtual void Set3DSampleVelocity(Miles3DSample* pkSample, float fX, float fY, float fZ) = 0;
    virtual void SetListenerOrientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ,
                                        float fUpX, float fUpY, float fUpZ) = 0;
};

// Installs the backend every call uses (null returns to the default); the caller keeps ownership
// and uninstalls it before destroying it.
void MilesInstallBackend(MilesBackend* pkBackend);
// The installed backend, else the process's default backend (made on first use by the default
// factory).
MilesBackend* MilesGetBackend();
// Chooses how the default backend is made (null: the recorder). The program sets the OpenAL
// backend's factory at start-up.
using MilesBackendFactory = MilesBackend* (*)();
void MilesSetDefaultBackendFactory(MilesBackendFactory pfnFactory);
