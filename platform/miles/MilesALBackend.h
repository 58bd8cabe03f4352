#pragma once
// The backend of the program, over OpenAL Soft. The digital driver is an OpenAL device with one
// context at the rate asked for, always stereo; 2D samples are sources fixed beside the listener
// (pan moves them along a unit arc), 3D samples are placed sources with inverse distance clamped
// between the sample's minimum and maximum distance. The frame the engine hands over is
// left-handed with Y up and OpenAL's is right-handed, so the third component of every position,
// velocity and direction is negated on the way.
//
// Tests open OpenAL Soft's loopback device in place of the default one and render on demand, so
// they never reach a sound card.
#include <memory>

#include "platform/miles/MilesBackend.h"

class MilesALBackend : public MilesBackend {
public:
    MilesALBackend();
    // Closes whatever is still open.
    ~MilesALBackend() override;

    // The factory the program installs (MilesSetDefaultBackendFactory).
    static MilesBackend* CreateDefault();

    // Test entries. While set, the driver opens the loopback device (stereo float frames at the
    // driver's rate) instead of the default device; set it before AIL_open_digital_driver.
    void UseLoopback(bool bLoopback);
    // Renders interleaved stereo float frames of the open loopback driver; false without one.
    bool RenderLoopback(float* pfFrames, uint32_t uiFrames);
    // The first OpenAL error the calls raised since the last take; 0 when there was none.
    int TakeALError();

    int Startup() override;
    void Shutdown() override;
    void SetRedistDirectory(const char* szDirectory) override;
    void SetDirectSoundHwnd(MilesDriver* pkDriver, HWND hWindow) override;
    MilesDriver* OpenDigitalDriver(uint32_t uiRate, int32_t iBits, int32_t iChannels, uint32_t uiFlags) override;
    void CloseDigitalDriver(MilesDriver* pkDriver) override;
    bool Enumerate3DProvider(size_t uiIndex, MilesProvider** ppkProvider, const char** pszName) override;
    int Open3DProvider(MilesProvider* pkProvider) override;
    void Close3DProvider(MilesProvider* pkProvider) override;
    int RoomType(MilesProvider* pkProvider) override;
    void SetRoomType(MilesProvider* pkProvider, int iRoomType) override;
    void SetSpeakerType(MilesProvider* pkProvider, int iSpeakerType) override;
    int SetProviderPreference(MilesProvider* pkProvider, const char* szName, const void* pValue) override;
    Miles3DObject* Open3DListener(MilesProvider* pkProvider) override;
    void Close3DListener(Miles3DObject* pkListener) override;
    MilesSample* AllocateSample(MilesDriver* pkDriver) override;
    void ReleaseSample(MilesSample* pkSample) override;
    void InitSample(MilesSample* pkSample) override;
    int SetSampleFile(MilesSample* pkSample, const void* pImage, int32_t iFileType, uint32_t uiImageBytes) override;
    void SetSampleLoopCount(MilesSample* pkSample, int32_t iLoopCount) override;
    void SetSampleVolume(MilesSample* pkSample, int32_t iVolume) override;
    void SetSamplePan(MilesSample* pkSample, int32_t iPan) override;
    void SetSamplePlaybackRate(MilesSample* pkSample, int32_t iRate) override;
    void StartSample(MilesSample* pkSample) override;
    void StopSample(MilesSample* pkSample) override;
    uint32_t SampleStatus(MilesSample* pkSample) override;
    Miles3DSample* Allocate3DSample(MilesProvider* pkProvider) override;
    void Release3DSample(Miles3DSample* pkSample) override;
    int Set3DSampleFile(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes) override;
    void Set3DSampleLoopCount(Miles3DSample* pkSample, int32_t iLoopCount) override;
    void Set3DSampleDistances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance) override;
    void Set3DSampleVolume(Miles3DSample* pkSample, int32_t iVolume) override;
    void Set3DSamplePlaybackRate(Miles3DSample* pkSample, int32_t iRate) override;
    void Start3DSample(Miles3DSample* pkSample) override;
    void Stop3DSample(Miles3DSample* pkSample) override;
    uint32_t Sample3DStatus(Miles3DSample* pkSample) override;
    void SetListenerPosition(Miles3DObject* pkListener, float fX, float fY, float fZ) override;
    void Set3DSamplePosition(Miles3DSample* pkSample, float fX, float fY, float fZ) override;
    void SetListenerVelocity(Miles3DObject* pkListener, float fX, float fY, float fZ) override;
    void Set3DSampleVelocity(Miles3DSample* pkSample, float fX, float fY, float fZ) override;
    void SetListenerOrientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ, float fUpX,
                                float fUpY, float fUpZ) override;

private:
    struct State;
    std::unique_ptr<State> m_spState;
};
