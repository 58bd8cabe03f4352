/*
 * Sends each AIL_ call to the backend that MilesGetBackend picks. An installed backend wins;
 * otherwise a default is built on first need, from the factory when one is set or as a
 * MilesRecorder. The calls that take a handle drop a null one here and give the failure value, so
 * the backend only sees non-null handles. File callbacks stay in MilesState and are never passed
 * on. The provider enumeration keeps its cursor inside the opaque state pointer. AIL_WAV_info
 * reads the image itself and needs no backend.
 */
#include "platform/miles/Miles.h"

#include "platform/miles/MilesBackend.h"
#include "platform/miles/MilesRecorder.h"
#include "platform/miles/MilesState.h"
#include "platform/miles/MilesWavImage.h"

// The pointer is stored as given. The default backend is left untouched, so installing null brings
// the same default back rather than building a new one.
void MilesInstallBackend(MilesBackend* pkBackend) { MilesState::Get().m_pkInstalledBackend = pkBackend; }

// Dropping the current default makes the next MilesGetBackend build a new one from this factory.
// Handles the old default handed out then belong to a backend that is no longer used, so set the
// factory before any call that opens handles.
void MilesSetDefaultBackendFactory(MilesBackendFactory pfnFactory) {
    MilesState& rkState = MilesState::Get();
    rkState.m_pfnDefaultFactory = pfnFactory;
    rkState.m_spDefaultBackend.reset();
}

// The default is built lazily and kept. If the factory returns null, this returns null and the
// next call tries the factory again.
MilesBackend* MilesGetBackend() {
    MilesState& rkState = MilesState::Get();
    if (rkState.m_pkInstalledBackend) return rkState.m_pkInstalledBackend;
    if (!rkState.m_spDefaultBackend) {
        rkState.m_spDefaultBackend.reset(rkState.m_pfnDefaultFactory ? rkState.m_pfnDefaultFactory()
                                                                     : new MilesRecorder());
    }
    return rkState.m_spDefaultBackend.get();
}

// Whatever the backend answers is passed on unchanged.
int AIL_startup() { return MilesGetBackend()->Startup(); }

void AIL_shutdown() { MilesGetBackend()->Shutdown(); }

void AIL_set_redist_directory(const char* szDirectory) { MilesGetBackend()->SetRedistDirectory(szDirectory); }

void AIL_set_DirectSound_HWND(MilesDriver* pkDriver, HWND hWindow) {
    if (pkDriver) MilesGetBackend()->SetDirectSoundHwnd(pkDriver, hWindow);
}

// All four are replaced together. Passing nulls clears every earlier callback.
void AIL_set_file_callbacks(MilesFileOpenCallback pfnOpen, MilesFileCloseCallback pfnClose,
                            MilesFileSeekCallback pfnSeek, MilesFileReadCallback pfnRead) {
    MilesState& rkState = MilesState::Get();
    rkState.m_pfnFileOpen = pfnOpen;
    rkState.m_pfnFileClose = pfnClose;
    rkState.m_pfnFileSeek = pfnSeek;
    rkState.m_pfnFileRead = pfnRead;
}

MilesDriver* AIL_open_digital_driver(uint32_t uiRate, int32_t iBits, int32_t iChannels, uint32_t uiFlags) {
    return MilesGetBackend()->OpenDigitalDriver(uiRate, iBits, iChannels, uiFlags);
}

void AIL_close_digital_driver(MilesDriver* pkDriver) {
    if (pkDriver) MilesGetBackend()->CloseDigitalDriver(pkDriver);
}

// Start with *ppkState null. Each success stores index + 1 back. For example, the first call asks
// for index 0 and leaves the state at 1; if the backend then refuses index 1, the call gives 0 and
// leaves all three outputs as they were.
int AIL_enumerate_3D_providers(MilesProviderEnum** ppkState, MilesProvider** ppkProvider, const char** pszName) {
    if (!ppkState || !ppkProvider || !pszName) return 0;
    // The state is never dereferenced: it carries the index of the next provider.
    const size_t uiIndex = reinterpret_cast<uintptr_t>(*ppkState);
    MilesProvider* pkProvider = nullptr;
    const char* szName = nullptr;
    // A backend that answers true but gives no provider also ends the walk, so a 1 never comes
    // with a null provider.
    if (!MilesGetBackend()->Enumerate3DProvider(uiIndex, &pkProvider, &szName) || !pkProvider) return 0;
    *ppkState = reinterpret_cast<MilesProviderEnum*>(uintptr_t(uiIndex + 1));
    *ppkProvider = pkProvider;
    *pszName = szName ? szName : "";
    return 1;
}

int AIL_open_3D_provider(MilesProvider* pkProvider) {
    // Under this call's inverted convention non-zero means failure, so a null provider gives 1.
    return pkProvider ? MilesGetBackend()->Open3DProvider(pkProvider) : 1;
}

void AIL_close_3D_provider(MilesProvider* pkProvider) {
    if (pkProvider) MilesGetBackend()->Close3DProvider(pkProvider);
}

int AIL_3D_room_type(MilesProvider* pkProvider) {
    // MILES_NO_ROOM is what a provider without rooms reports, so a null provider looks like one.
    return pkProvider ? MilesGetBackend()->RoomType(pkProvider) : MILES_NO_ROOM;
}

void AIL_set_3D_room_type(MilesProvider* pkProvider, int iRoomType) {
    if (pkProvider) MilesGetBackend()->SetRoomType(pkProvider, iRoomType);
}

void AIL_set_3D_speaker_type(MilesProvider* pkProvider, int iSpeakerType) {
    if (pkProvider) MilesGetBackend()->SetSpeakerType(pkProvider, iSpeakerType);
}

int AIL_set_3D_provider_preference(MilesProvider* pkProvider, const char* szName, const void* pValue) {
    // A null name is refused here because the backend compares names as strings.
    if (!pkProvider || !szName) return 0;
    return MilesGetBackend()->SetProviderPreference(pkProvider, szName, pValue);
}

Miles3DObject* AIL_open_3D_listener(MilesProvider* pkProvider) {
    return pkProvider ? MilesGetBackend()->Open3DListener(pkProvider) : nullptr;
}

void AIL_close_3D_listener(Miles3DObject* pkListener) {
    if (pkListener) MilesGetBackend()->Close3DListener(pkListener);
}

// A null driver never reaches the backend. With a real driver, the backend decides whether any
// handles are left.
MilesSample* AIL_allocate_sample_handle(MilesDriver* pkDriver) {
    return pkDriver ? MilesGetBackend()->AllocateSample(pkDriver) : nullptr;
}

void AIL_release_sample_handle(MilesSample* pkSample) {
    if (pkSample) MilesGetBackend()->ReleaseSample(pkSample);
}

void AIL_init_sample(MilesSample* pkSample) {
    if (pkSample) MilesGetBackend()->InitSample(pkSample);
}

// The file type is passed through unchanged; whether it is used is up to the backend.
int AIL_set_sample_file(MilesSample* pkSample, const void* pImage, int32_t iFileType, uint32_t uiImageBytes) {
    return pkSample ? MilesGetBackend()->SetSampleFile(pkSample, pImage, iFileType, uiImageBytes) : 0;
}

void AIL_set_sample_loop_count(MilesSample* pkSample, int32_t iLoopCount) {
    if (pkSample) MilesGetBackend()->SetSampleLoopCount(pkSample, iLoopCount);
}

void AIL_set_sample_volume(MilesSample* pkSample, int32_t iVolume) {
    if (pkSample) MilesGetBackend()->SetSampleVolume(pkSample, iVolume);
}

void AIL_set_sample_pan(MilesSample* pkSample, int32_t iPan) {
    if (pkSample) MilesGetBackend()->SetSamplePan(pkSample, iPan);
}

void AIL_set_sample_playback_rate(MilesSample* pkSample, int32_t iRate) {
    if (pkSample) MilesGetBackend()->SetSamplePlaybackRate(pkSample, iRate);
}

void AIL_start_sample(MilesSample* pkSample) {
    if (pkSample) MilesGetBackend()->StartSample(pkSample);
}

void AIL_stop_sample(MilesSample* pkSample) {
    if (pkSample) MilesGetBackend()->StopSample(pkSample);
}

// 0 is neither MILES_STATUS_DONE nor MILES_STATUS_PLAYING. A caller that compares against PLAYING
// reads a null sample as not playing.
uint32_t AIL_sample_status(MilesSample* pkSample) {
    return pkSample ? MilesGetBackend()->SampleStatus(pkSample) : 0;
}

Miles3DSample* AIL_allocate_3D_sample_handle(MilesProvider* pkProvider) {
    return pkProvider ? MilesGetBackend()->Allocate3DSample(pkProvider) : nullptr;
}

void AIL_release_3D_sample_handle(Miles3DSample* pkSample) {
    if (pkSample) MilesGetBackend()->Release3DSample(pkSample);
}

int AIL_set_3D_sample_file(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes) {
    return pkSample ? MilesGetBackend()->Set3DSampleFile(pkSample, pImage, uiImageBytes) : 0;
}

void AIL_set_3D_sample_loop_count(Miles3DSample* pkSample, int32_t iLoopCount) {
    if (pkSample) MilesGetBackend()->Set3DSampleLoopCount(pkSample, iLoopCount);
}

void AIL_set_3D_sample_distances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance) {
    if (pkSample) MilesGetBackend()->Set3DSampleDistances(pkSample, fMaxDistance, fMinDistance);
}

void AIL_set_3D_sample_volume(Miles3DSample* pkSample, int32_t iVolume) {
    if (pkSample) MilesGetBackend()->Set3DSampleVolume(pkSample, iVolume);
}

void AIL_set_3D_sample_playback_rate(Miles3DSample* pkSample, int32_t iRate) {
    if (pkSample) MilesGetBackend()->Set3DSamplePlaybackRate(pkSample, iRate);
}

void AIL_start_3D_sample(Miles3DSample* pkSample) {
    if (pkSample) MilesGetBackend()->Start3DSample(pkSample);
}

void AIL_stop_3D_sample(Miles3DSample* pkSample) {
    if (pkSample) MilesGetBackend()->Stop3DSample(pkSample);
}

uint32_t AIL_3D_sample_status(Miles3DSample* pkSample) {
    return pkSample ? MilesGetBackend()->Sample3DStatus(pkSample) : 0;
}

// The two overloads of each placement call are told apart only by the handle type: a listener goes
// to the listener call, a 3D sample to the sample call.
void AIL_set_3D_position(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    if (pkListener) MilesGetBackend()->SetListenerPosition(pkListener, fX, fY, fZ);
}

void AIL_set_3D_position(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    if (pkSample) MilesGetBackend()->Set3DSamplePosition(pkSample, fX, fY, fZ);
}

void AIL_set_3D_velocity_vector(Miles3DObject* pkListener, float fX, float fY, float fZ) {
    if (pkListener) MilesGetBackend()->SetListenerVelocity(pkListener, fX, fY, fZ);
}

void AIL_set_3D_velocity_vector(Miles3DSample* pkSample, float fX, float fY, float fZ) {
    if (pkSample) MilesGetBackend()->Set3DSampleVelocity(pkSample, fX, fY, fZ);
}

void AIL_set_3D_orientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ, float fUpX,
                            float fUpY, float fUpZ) {
    if (pkListener) MilesGetBackend()->SetListenerOrientation(pkListener, fFaceX, fFaceY, fFaceZ, fUpX, fUpY, fUpZ);
}

// The image is parsed directly with no backend. Any result other than WAV_OK gives 0, and only a
// null pkInfo is refused before parsing.
int AIL_WAV_info(const void* pImage, MilesWavInfo* pkInfo, uint32_t uiImageBytes) {
    if (!pkInfo) return 0;
    return MilesWavImage::Read(pImage, uiImageBytes, *pkInfo) == MilesWavImage::WAV_OK ? 1 : 0;
}
