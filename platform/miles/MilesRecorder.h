#pragma once
// The backend of tests: plays nothing and logs every call it receives with its arguments, as
// "AIL_set_3D_sample_distances(3d#1, 50, 5)", with " -> result" for calls that answer. Handles are
// named by role and slot number (driver#1, provider#1, listener#1, 2d#N, 3d#N). It keeps the
// layer's bookkeeping (what is open, handle limits, images refused) and answers from what a test
// sets: provider names, a room type, calls that fail, sample statuses.
#include <set>
#include <string>
#include <vector>

#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesHandlePool.h"

class MilesRecorder : public MilesBackend {
public:
    MilesRecorder();
    ~MilesRecorder() override;

    const std::vector<std::string>& GetLog() const { return m_kLog; }
    void ClearLog() { m_kLog.clear(); }

    // The providers the enumeration gives (one "Miles Fast 2D" provider until set); set before the
    // enumeration, as handles of earlier providers are dropped.
    void SetProviderNames(const std::vector<std::string>& kNames);
    // What AIL_3D_room_type answers (MILES_NO_ROOM until set).
    void SetProviderRoomType(int iRoomType) { m_iRoomType = iRoomType; }
    // From now on the named AIL_ function fails: 0 from AIL_startup, null handles, non-zero from
    // AIL_open_3D_provider, 0 from the set-file calls.
    void FailCall(const char* szFunction) { m_kFailing.insert(szFunction); }
    // The status a sample reports until it is next started, stopped, initialised or given a file.
    void SetSampleStatus(MilesSample* pkSample, uint32_t uiStatus);
    void Set3DSampleStatus(Miles3DSample* pkSample, uint32_t uiStatus);

    size_t Get3DSampleLimit() const { return m_k3DSamples.GetLimit(); }
    bool IsStarted() const { return m_bStarted; }
    bool IsDriverOpen() const { return m_kDriver.m_bInUse; }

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

    struct Driver : MilesDriver {
        bool m_bInUse = false;
    };
    struct Provider : MilesProvider {
        std::string m_kName;
        bool m_bInUse = false;
    };
    struct Listener : Miles3DObject {
        bool m_bInUse = false;
    };
    struct Sample : MilesSample {
        bool m_bInUse = false;
        uint32_t m_uiStatus = MILES_STATUS_DONE;
    };
    struct Sample3D : Miles3DSample {
        bool m_bInUse = false;
        uint32_t m_uiStatus = MILES_STATUS_DONE;
    };

private:
    bool Fails(const char* szFunction) const { return m_kFailing.count(szFunction) != 0; }
    void Log(const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
    std::string NameOf(const MilesDriver* pkDriver) const;
    std::string NameOf(const MilesProvider* pkProvider) const;
    std::string NameOf(const Miles3DObject* pkListener) const;
    std::string NameOf(const MilesSample* pkSample) const;
    std::string NameOf(const Miles3DSample* pkSample) const;
    Provider* FindOpenProvider(const MilesProvider* pkProvider) const;
    void CloseProvider(Provider& rkProvider);
    void CloseDriver();

    std::vector<std::string> m_kLog;
    std::set<std::string> m_kFailing;
    int m_iRoomType = MILES_NO_ROOM;
    bool m_bStarted = false;
    Driver m_kDriver;
    Listener m_kListener;
    std::vector<std::unique_ptr<Provider>> m_kProviders;
    MilesHandlePool<Sample> m_kSamples;
    MilesHandlePool<Sample3D> m_k3DSamples;
};
