/*
 * Implements every backend call as a log line plus a model of the handle state, so tests can
 * compare the exact sequence of AIL calls and their results. It has one driver and one listener, a
 * list of named providers, and two handle pools for 2D and 3D samples. Closing a provider drops
 * the listener and all 3D samples, and closing the driver closes every provider and releases all
 * 2D samples. A call consults Fails with its AIL name and reports failure when that returns true.
 * Sample status changes only through start, stop, init, set-file and SetSampleStatus, never with
 * time.
 */
#include "platform/miles/MilesRecorder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/miles/MilesWavImage.h"

namespace {

// This is the single provider a new recorder enumerates until SetProviderNames replaces the list.
constexpr const char* DEFAULT_PROVIDER_NAME = "Miles Fast 2D (recording)";

// What a set-file call received, in a form a log line can compare.
std::string DescribeImage(const void* pImage, uint32_t uiImageBytes) {
    // A refused image is logged with the parser's reason, so a test can tell a bad header from a
    // failed call.
    MilesWavInfo kInfo;
    const MilesWavImage::Result eResult = MilesWavImage::Read(pImage, uiImageBytes, kInfo);
    if (eResult != MilesWavImage::WAV_OK) return std::string("refused: ") + MilesWavImage::Describe(eResult);
    // snprintf truncates a line longer than the 96-byte buffer instead of overflowing it.
    char szText[96];
    snprintf(szText, sizeof szText, "wav %u Hz %u-bit %u ch %u frames", kInfo.uiRate, unsigned(kInfo.usBits),
             unsigned(kInfo.usChannels), kInfo.uiFrames);
    return szText;
}

bool ImageAccepted(const void* pImage, uint32_t uiImageBytes) {
    MilesWavInfo kInfo;
    return MilesWavImage::Read(pImage, uiImageBytes, kInfo) == MilesWavImage::WAV_OK;
}

}  // namespace

// The 3D pool starts at the default limit, and the max-samples preference later moves that limit.
MilesRecorder::MilesRecorder() : m_kSamples(MILES_MAX_2D_SAMPLES), m_k3DSamples(MILES_DEFAULT_3D_SAMPLES) {
    SetProviderNames({DEFAULT_PROVIDER_NAME});
}

MilesRecorder::~MilesRecorder() = default;

void MilesRecorder::SetProviderNames(const std::vector<std::string>& kNames) {
    // Listener and 3D samples belong to a provider, so replacing the provider list releases them
    // first. Provider handles from the old list no longer match any entry, so later calls with
    // them log "provider?".
    m_kListener.m_bInUse = false;
    m_k3DSamples.ForEachInUse([](Sample3D& rkSample) { rkSample.m_bInUse = false; });
    m_kProviders.clear();
    for (const std::string& kName : kNames) {
        m_kProviders.push_back(std::make_unique<Provider>());
        m_kProviders.back()->m_kName = kName;
    }
}

// Lets a test change a sample's status, for example to mark it as finished while a start left it
// playing; handles that are not in use are ignored.
void MilesRecorder::SetSampleStatus(MilesSample* pkSample, uint32_t uiStatus) {
    if (Sample* pkSlot = m_kSamples.Find(pkSample)) pkSlot->m_uiStatus = uiStatus;
}

void MilesRecorder::Set3DSampleStatus(Miles3DSample* pkSample, uint32_t uiStatus) {
    if (Sample3D* pkSlot = m_k3DSamples.Find(pkSample)) pkSlot->m_uiStatus = uiStatus;
}

void MilesRecorder::Log(const char* szFormat, ...) {
    va_list args;
    va_start(args, szFormat);
    char szLine[512];
    vsnprintf(szLine, sizeof szLine, szFormat, args);
    va_end(args);
    // vsnprintf cuts any line past 511 characters, so the log never holds a partial buffer
    // overrun.
    m_kLog.emplace_back(szLine);
}

std::string MilesRecorder::NameOf(const MilesDriver* pkDriver) const {
    return pkDriver == &m_kDriver ? "driver#1" : "driver?";
}

std::string MilesRecorder::NameOf(const MilesProvider* pkProvider) const {
    for (size_t i = 0; i < m_kProviders.size(); ++i) {
        if (m_kProviders[i].get() == pkProvider) return "provider#" + std::to_string(i + 1);
    }
    return "provider?";
}

std::string MilesRecorder::NameOf(const Miles3DObject* pkListener) const {
    return pkListener == &m_kListener ? "listener#1" : "listener?";
}

// FindSlot also finds released slots, so a released second handle still logs as "2d#2". For a
// handle of no slot, NumberOf gets null, returns 0, and the name is "2d?".
std::string MilesRecorder::NameOf(const MilesSample* pkSample) const {
    const size_t uiNumber = m_kSamples.NumberOf(m_kSamples.FindSlot(pkSample));
    return uiNumber ? "2d#" + std::to_string(uiNumber) : "2d?";
}

std::string MilesRecorder::NameOf(const Miles3DSample* pkSample) const {
    const size_t uiNumber = m_k3DSamples.NumberOf(m_k3DSamples.FindSlot(pkSample));
    return uiNumber ? "3d#" + std::to_string(uiNumber) : "3d?";
}

// A provider that is in the list but closed gives null, exactly as an unknown handle does.
MilesRecorder::Provider* MilesRecorder::FindOpenProvider(const MilesProvider* pkProvider) const {
    for (const std::unique_ptr<Provider>& spProvider : m_kProviders) {
        if (spProvider.get() == pkProvider) return spProvider->m_bInUse ? spProvider.get() : nullptr;
    }
    return nullptr;
}

// Only one provider can be open, so every listener and 3D sample belongs to it and goes with it.
void MilesRecorder::CloseProvider(Provider& rkProvider) {
    rkProvider.m_bInUse = false;
    m_kListener.m_bInUse = false;
    m_k3DSamples.ForEachInUse([](Sample3D& rkSample) { rkSample.m_bInUse = false; });
}

// Providers close before the 2D samples and the driver flag, which mirrors the order in which they
// were opened.
void MilesRecorder::CloseDriver() {
    for (std::unique_ptr<Provider>& spProvider : m_kProviders) {
        if (spProvider->m_bInUse) CloseProvider(*spProvider);
    }
    m_kSamples.ForEachInUse([](Sample& rkSample) { rkSample.m_bInUse = false; });
    m_kDriver.m_bInUse = false;
}

int MilesRecorder::Startup() {
    const int iResult = Fails("AIL_startup") ? 0 : 1;
    // m_bStarted gates OpenDigitalDriver, so a driver opens only after a successful startup.
    if (iResult) m_bStarted = true;
    Log("AIL_startup() -> %d", iResult);
    return iResult;
}

void MilesRecorder::Shutdown() {
    Log("AIL_shutdown()");
    // Shutdown closes the driver model even when none is open, and CloseDriver then only clears
    // flags that are already clear.
    CloseDriver();
    m_bStarted = false;
}

void MilesRecorder::SetRedistDirectory(const char* szDirectory) {
    Log("AIL_set_redist_directory(\"%s\")", szDirectory ? szDirectory : "");
}

void MilesRecorder::SetDirectSoundHwnd(MilesDriver* pkDriver, HWND hWindow) {
    Log("AIL_set_DirectSound_HWND(%s, %s)", NameOf(pkDriver).c_str(), hWindow ? "window" : "null");
}

MilesDriver* MilesRecorder::OpenDigitalDriver(uint32_t uiRate, int32_t iBits, int32_t iChannels, uint32_t uiFlags) {
    // Only one driver can be open: a second open returns null until the first is closed. Fails is
    // consulted only when the other checks pass, so an injected failure is not used up by a call
    // that was already refused.
    const bool bOpens = m_bStarted && !m_kDriver.m_bInUse && !Fails("AIL_open_digital_driver");
    if (bOpens) m_kDriver.m_bInUse = true;
    Log("AIL_open_digital_driver(%u, %d, %d, %u) -> %s", uiRate, iBits, iChannels, uiFlags,
        bOpens ? "driver#1" : "0");
    return bOpens ? &m_kDriver : nullptr;
}

void MilesRecorder::CloseDigitalDriver(MilesDriver* pkDriver) {
    Log("AIL_close_digital_driver(%s)", NameOf(pkDriver).c_str());
    // The call is logged whatever the handle is, but state changes only for the open driver.
    if (pkDriver == &m_kDriver && m_kDriver.m_bInUse) CloseDriver();
}

bool MilesRecorder::Enumerate3DProvider(size_t uiIndex, MilesProvider** ppkProvider, const char** pszName) {
    // Past the end, Fails is not consulted; the out pointers are written only on success.
    if (uiIndex >= m_kProviders.size() || Fails("AIL_enumerate_3D_providers")) {
        Log("AIL_enumerate_3D_providers(%zu) -> 0", uiIndex);
        return false;
    }
    *ppkProvider = m_kProviders[uiIndex].get();
    *pszName = m_kProviders[uiIndex]->m_kName.c_str();
    // Provider numbers in the log are 1-based: index 0 logs as provider#1.
    Log("AIL_enumerate_3D_providers(%zu) -> provider#%zu \"%s\"", uiIndex, uiIndex + 1, *pszName);
    return true;
}

int MilesRecorder::Open3DProvider(MilesProvider* pkProvider) {
    Provider* pkSlot = nullptr;
    for (const std::unique_ptr<Provider>& spProvider : m_kProviders) {
        // The match is made whether the provider is open or not, so an open provider can be opened
        // again.
        if (spProvider.get() == pkProvider) pkSlot = spProvider.get();
    }
    // One provider is open at a time, on the open output.
    const bool bOpens = pkSlot && m_kDriver.m_bInUse && !Fails("AIL_open_3D_provider");
    if (bOpens) {
        for (std::unique_ptr<Provider>& spProvider : m_kProviders) {
            // Opening another provider closes the one that was open, with its listener and
            // samples. Reopening the open provider skips itself, so its handles survive.
            if (spProvider->m_bInUse && spProvider.get() != pkSlot) CloseProvider(*spProvider);
        }
        pkSlot->m_bInUse = true;
    }
    Log("AIL_open_3D_provider(%s) -> %d", NameOf(pkProvider).c_str(), bOpens ? 0 : 1);
    // Unlike most calls here, 0 means success and 1 means failure.
    return bOpens ? 0 : 1;
}

void MilesRecorder::Close3DProvider(MilesProvider* pkProvider) {
    Log("AIL_close_3D_provider(%s)", NameOf(pkProvider).c_str());
    if (Provider* pkSlot = FindOpenProvider(pkProvider)) CloseProvider(*pkSlot);
}

int MilesRecorder::RoomType(MilesProvider* pkProvider) {
    // SetRoomType only logs, so an open provider answers the stored m_iRoomType and any other
    // handle answers MILES_NO_ROOM.
    const int iResult = FindOpenProvider(pkProvider) ? m_iRoomType : MILES_NO_ROOM;
    Log("AIL_3D_room_type(%s) -> %d", NameOf(pkProvider).c_str(), iResult);
    return iResult;
}

void MilesRecorder::SetRoomType(MilesProvider* pkProvider, int iRoomType) {
    Log("AIL_set_3D_room_type(%s, %d)", NameOf(pkProvider).c_str(), iRoomType);
}

void MilesRecorder::SetSpeakerType(MilesProvider* pkProvider, int iSpeakerType) {
    Log("AIL_set_3D_speaker_type(%s, %d)", NameOf(pkProvider).c_str(), iSpeakerType);
}

int MilesRecorder::SetProviderPreference(MilesProvider* pkProvider, const char* szName, const void* pValue) {
    // Only the max-samples preference is known, and it needs a value; any other name returns 0 and
    // changes nothing. The provider need not be open.
    const bool bKnown = std::string(szName) == MILES_PREF_MAX_SAMPLES && pValue;
    if (!bKnown) {
        Log("AIL_set_3D_provider_preference(%s, \"%s\") -> 0", NameOf(pkProvider).c_str(), szName);
        return 0;
    }
    const int32_t iValue = *static_cast<const int32_t*>(pValue);
    // The value is clamped: -5 gives a limit of 0, and a value above MILES_MAX_3D_SAMPLES gives
    // that maximum. Handles in use beyond a lowered limit stay.
    m_k3DSamples.SetLimit(size_t(std::clamp(iValue, 0, MILES_MAX_3D_SAMPLES)));
    Log("AIL_set_3D_provider_preference(%s, \"%s\", %d) -> 1", NameOf(pkProvider).c_str(), szName, iValue);
    return 1;
}

Miles3DObject* MilesRecorder::Open3DListener(MilesProvider* pkProvider) {
    const bool bOpens = FindOpenProvider(pkProvider) && !Fails("AIL_open_3D_listener");
    // There is one listener, so opening while it is open returns the same handle.
    if (bOpens) m_kListener.m_bInUse = true;
    Log("AIL_open_3D_listener(%s) -> %s", NameOf(pkProvider).c_str(), bOpens ? "listener#1" : "0");
    return bOpens ? &m_kListener : nullptr;
}

void MilesRecorder::Close3DListener(Miles3DObject* pkListener) {
    Log("AIL_close_3D_listener(%s)", NameOf(pkListener).c_str());
    // A closed listener still logs as listener#1, because the check is by address and not by use.
    if (pkListener == &m_kListener) m_kListener.m_bInUse = false;
}

MilesSample* MilesRecorder::AllocateSample(MilesDriver* pkDriver) {
    Sample* pkSample = nullptr;
    if (pkDriver == &m_kDriver && m_kDriver.m_bInUse && !Fails("AIL_allocate_sample_handle")) {
        pkSample = m_kSamples.Allocate();
        // A new sample starts as done, so a status query before any start reports done.
        if (pkSample) pkSample->m_uiStatus = MILES_STATUS_DONE;
    }
    Log("AIL_allocate_sample_handle(%s) -> %s", NameOf(pkDriver).c_str(), pkSample ? NameOf(pkSample).c_str() : "0");
    return pkSample;
}

void MilesRecorder::ReleaseSample(MilesSample* pkSample) {
    Log("AIL_release_sample_handle(%s)", NameOf(pkSample).c_str());
    // Releasing a handle twice, or releasing an unknown one, only logs.
    if (Sample* pkSlot = m_kSamples.Find(pkSample)) pkSlot->m_bInUse = false;
}

void MilesRecorder::InitSample(MilesSample* pkSample) {
    Log("AIL_init_sample(%s)", NameOf(pkSample).c_str());
    if (Sample* pkSlot = m_kSamples.Find(pkSample)) pkSlot->m_uiStatus = MILES_STATUS_DONE;
}

int MilesRecorder::SetSampleFile(MilesSample* pkSample, const void* pImage, int32_t iFileType, uint32_t uiImageBytes) {
    Sample* pkSlot = m_kSamples.Find(pkSample);
    // The result is 1 only for an in-use handle whose call does not fail and whose image parses as
    // WAV.
    const int iResult = pkSlot && !Fails("AIL_set_sample_file") && ImageAccepted(pImage, uiImageBytes) ? 1 : 0;
    // Status resets to done whether the file is accepted or not, so a playing sample given a new
    // file reads as done.
    if (pkSlot) pkSlot->m_uiStatus = MILES_STATUS_DONE;
    Log("AIL_set_sample_file(%s, %s, %d) -> %d", NameOf(pkSample).c_str(), DescribeImage(pImage, uiImageBytes).c_str(),
        iFileType, iResult);
    return iResult;
}

void MilesRecorder::SetSampleLoopCount(MilesSample* pkSample, int32_t iLoopCount) {
    // These setters only log; nothing they receive affects status or any later answer.
    Log("AIL_set_sample_loop_count(%s, %d)", NameOf(pkSample).c_str(), iLoopCount);
}

void MilesRecorder::SetSampleVolume(MilesSample* pkSample, int32_t iVolume) {
    Log("AIL_set_sample_volume(%s, %d)", NameOf(pkSample).c_str(), iVolume);
}

void MilesRecorder::SetSamplePan(MilesSample* pkSample, int32_t iPan) {
    Log("AIL_set_sample_pan(%s, %d)", NameOf(pkSample).c_str(), iPan);
}

void MilesRecorder::SetSamplePlaybackRate(MilesSample* pkSample, int32_t iRate) {
    Log("AIL_set_sample_playback_rate(%s, %d)", NameOf(pkSample).c_str(), iRate);
}

void MilesRecorder::StartSample(MilesSample* pkSample) {
    Log("AIL_start_sample(%s)", NameOf(pkSample).c_str());
    // Playing lasts until a stop, an init, a new file or SetSampleStatus; there is no clock that
    // ends it.
    if (Sample* pkSlot = m_kSamples.Find(pkSample)) pkSlot->m_uiStatus = MILES_STATUS_PLAYING;
}

void MilesRecorder::StopSample(MilesSample* pkSample) {
    Log("AIL_stop_sample(%s)", NameOf(pkSample).c_str());
    if (Sample* pkSlot = m_kSamples.Find(pkSample)) pkSlot->m_uiStatus = MILES_STATUS_DONE;
}

uint32_t MilesRecorder::SampleStatus(MilesSample* pkSample) {
    const Sample* pkSlot = m_kSamples.Find(pkSample);
    // A released or unknown handle reports done, so a caller polling for the end never waits on
    // it.
    const uint32_t uiStatus = pkSlot ? pkSlot->m_uiStatus : MILES_STATUS_DONE;
    Log("AIL_sample_status(%s) -> %u", NameOf(pkSample).c_str(), uiStatus);
    return uiStatus;
}

Miles3DSample* MilesRecorder::Allocate3DSample(MilesProvider* pkProvider) {
    Sample3D* pkSample = nullptr;
    // 3D handles need an open provider, and the pool limit comes from the max-samples preference.
    if (FindOpenProvider(pkProvider) && !Fails("AIL_allocate_3D_sample_handle")) {
        pkSample = m_k3DSamples.Allocate();
        if (pkSample) pkSample->m_uiStatus = MILES_STATUS_DONE;
    }
    Log("AIL_allocate_3D_sample_handle(%s) -> %s", NameOf(pkProvider).c_str(),
        pkSample ? NameOf(pkSample).c_str() : "0");
    return pkSample;
}

void MilesRecorder::Release3DSample(Miles3DSample* pkSample) {
    Log("AIL_release_3D_sample_handle(%s)", NameOf(pkSample).c_str());
    if (Sample3D* pkSlot = m_k3DSamples.Find(pkSample)) pkSlot->m_bInUse = false;
}

int MilesRecorder::Set3DSampleFile(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes) {
    Sample3D* pkSlot = m_k3DSamples.Find(pkSample);
    const int iResult = pkSlot && !Fails("AIL_set_3D_sample_file") && ImageAccepted(pImage, uiImageBytes) ? 1 : 0;
    // As for 2D samples, the status resets to done whatever the outcome.
    if (pkSlot) pkSlot->m_uiStatus = MILES_STATUS_DONE;
    Log("AIL_set_3D_sample_file(%s, %s) -> %d", NameOf(pkSample).c_str(), DescribeImage(pImage, uiImageBytes).c_str(),
        iResult);
    return iResult;
}

void MilesRecorder::Set3DSampleLoopCount(Miles3DSample* pkSample, int32_t iLoopCount) {
    Log("AIL_set_3D_sample_loop_count(%s, %d)", NameOf(pkSample).c_str(), iLoopCount);
}

void MilesRecorder::Set3DSampleDistances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance) {
    // Distances are logged in the order received, maximum first.
    Log("AIL_set_3D_sample_distances(%s, %g, %g)", NameOf(pkSample).c_str(), double(fMaxDistance),
        double(fMinDistance));
}

void MilesRecorder::Set3DSampleVolume(Miles3DSample* pkSample, int32_t iVolume) {
    Log("AIL_set_3D_sample_volume(%s, %d)", NameOf(pkSample).c_str(), iVolume);
}

void MilesRecorder::Set3DSamplePlaybackRate(Miles3DSample* pkSample, int32_t iRate) {
    Log("AIL_set_3D_sample_playback_rate(%s, %d)", NameOf(pkSample).c_str(), iRate);
}

void MilesRecorder::Start3DSample(Miles3DSample* pkSample) {
    Log("AIL_start_3D_sample(%s)", NameOf(pkSample).c_str());
    if (Sample3D* pkSlot = m_k3DSamples.Find(pkSample)) pkSlot->m_uiStatus = MILES_STATUS_PLAYING;
}

void MilesRecorder::Stop3DSample(Miles3DSample* pkSample) {
    Log("AIL_stop_3D_sample(%s)", NameOf(pkSample).c_str());
    if (Sample3D* pkSlot = m_k3DSamples.Find(pkSample)) pkSlot->m_uiStatus = MILES_STATUS_DONE;
}

uint32_t MilesRecorder::Sample3DStatus(Miles3DSample* pkSample) {
    const Sample3D* pkSlot = m_k3DSamples.Find(pkSample);
    // A released 3D handle, including one dropped when its provider closed, reports done.
    const uint32_t uiStatus = pkSlot ? pkSlot->m_uiStatus : MILES_STATUS_DONE;
    Log("AIL_3D_sample_status(%s) -> %u", NameOf(pkSample).c_str(), uiStatus);
    return uiStatus;
}

void MilesRecorder::SetListenerPosition(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    // Listener and sample positions share one AIL name, and the handle name tells them apart.
    // Coordinates are logged as received, with no change of frame.
    Log("AIL_set_3D_position(%s, %g, %g, %g)", NameOf(pkListener).c_str(), double(fX), double(fY), double(fZ));
}

void MilesRecorder::Set3DSamplePosition(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    Log("AIL_set_3D_position(%s, %g, %g, %g)", NameOf(pkSample).c_str(), double(fX), double(fY), double(fZ));
}

void MilesRecorder::SetListenerVelocity(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    Log("AIL_set_3D_velocity_vector(%s, %g, %g, %g)", NameOf(pkListener).c_str(), double(fX), double(fY),
        double(fZ));
}

void MilesRecorder::Set3DSampleVelocity(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    Log("AIL_set_3D_velocity_vector(%s, %g, %g, %g)", NameOf(pkSample).c_str(), double(fX), double(fY), double(fZ));
}

void MilesRecorder::SetListenerOrientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ,
                                           float fUpX, float fUpY, float fUpZ) {
    // The face vector comes first, then the up vector, each logged as given.
    Log("AIL_set_3D_orientation(%s, %g, %g, %g, %g, %g, %g)", NameOf(pkListener).c_str(), double(fFaceX),
        double(fFaceY), double(fFaceZ), double(fUpX), double(fUpY), double(fUpZ));
}
