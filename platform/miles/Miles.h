#pragma once
// The sound library layer: the AIL_ functions the sound engine calls, with their argument meanings
// (volume 0..127, pan 0..126 with 63 the centre, rates in Hz, loop count 0 endless, velocities per
// millisecond, positions in a left-handed frame with Y up). Every call goes to the installed
// backend (MilesBackend.h): OpenAL Soft in the program, a recorder in tests.
//
// Handles are opaque pointers, one type per role. A null handle is accepted everywhere and does
// nothing; calls that answer give their failure value for it (0, null, MILES_NO_ROOM, and non-zero
// from AIL_open_3D_provider).
#include <cstdint>

#include "platform/win32/Win32Types.h"

struct MilesDriver;        // the digital output
struct MilesProvider;      // a 3D provider
struct MilesProviderEnum;  // a position in the enumeration of 3D providers
struct Miles3DObject;      // a 3D provider's listener
struct MilesSample;        // a 2D sample of the digital output
struct Miles3DSample;      // a 3D sample of a 3D provider

// Sample status: the one value callers compare against is "playing".
constexpr uint32_t MILES_STATUS_DONE = 2;
constexpr uint32_t MILES_STATUS_PLAYING = 4;

// The room type a provider without rooms reports.
constexpr int MILES_NO_ROOM = -1;

// Provider preference that sets how many 3D samples the provider hands out (a 32-bit integer).
constexpr const char* MILES_PREF_MAX_SAMPLES = "Maximum supported samples";
// The 3D sample handles a provider offers until that preference says otherwise.
constexpr int MILES_DEFAULT_3D_SAMPLES = 16;
// The most 3D sample handles the preference can ask for.
constexpr int MILES_MAX_3D_SAMPLES = 128;
// The 2D sample handles a digital driver offers.
constexpr int MILES_MAX_2D_SAMPLES = 32;

// The sample file type that lets the layer detect the image's format: the one the engine uses.
constexpr int32_t MILES_FILE_TYPE_DETECT = -1;

// What AIL_WAV_info reads from a WAV image.
struct MilesWavInfo {
    uint16_t usFormat = 0;      // 1: PCM
    uint16_t usChannels = 0;
    uint32_t uiRate = 0;        // frames per second
    uint16_t usBits = 0;        // per sample
    uint16_t usBlockAlign = 0;  // bytes per frame
    const void* pData = nullptr;
    uint32_t uiDataBytes = 0;
    uint32_t uiFrames = 0;
};

// File functions the layer opens files through. A handle is pointer-sized; origin is 0 start,
// 1 current, 2 end.
using MilesFileOpenCallback = uint32_t (*)(const char* szName, uintptr_t* puiHandle);
using MilesFileCloseCallback = void (*)(uintptr_t uiHandle);
using MilesFileSeekCallback = int32_t (*)(uintptr_t uiHandle, int32_t iOffset, uint32_t uiOrigin);
using MilesFileReadCallback = uint32_t (*)(uintptr_t uiHandle, void* pBuffer, uint32_t uiBytes);

// Non-zero on success; a second call while started succeeds again.
int AIL_startup();
// Closes whatever is open (3D provider with its listener and samples, digital driver with its
// samples). Idempotent.
void AIL_shutdown();
// Both take nothing from the call: the backends need no redistributable folder and no window.
void AIL_set_redist_directory(const char* szDirectory);
void AIL_set_DirectSound_HWND(MilesDriver* pkDriver, HWND hWindow);
// Stores the file functions (any may be null: none).
void AIL_set_file_callbacks(MilesFileOpenCallback pfnOpen, MilesFileCloseCallback pfnClose,
                            MilesFileSeekCallback pfnSeek, MilesFileReadCallback pfnRead);

// The output at the rate asked for; bits and channels are hints (the output is stereo) and flags
// must be 0. Null when no output can be opened.
MilesDriver* AIL_open_digital_driver(uint32_t uiRate, int32_t iBits, int32_t iChannels, uint32_t uiFlags);
// Releases the driver's samples, and closes the 3D provider that plays on it (with its samples and
// listener).
void AIL_close_digital_driver(MilesDriver* pkDriver);

// Start with a null state; each call hands out the next provider and its name and gives 1, or 0
// after the last. Names live as long as the layer's backend.
int AIL_enumerate_3D_providers(MilesProviderEnum** ppkState, MilesProvider** ppkProvider, const char** pszName);
// 0 on success (note the inverted convention), non-zero when the provider cannot be opened.
int AIL_open_3D_provider(MilesProvider* pkProvider);
// Releases the provider's samples and its listener, so closing the listener afterwards is harmless.
void AIL_close_3D_provider(MilesProvider* pkProvider);
// MILES_NO_ROOM: no provider offers rooms.
int AIL_3D_room_type(MilesProvider* pkProvider);
void AIL_set_3D_room_type(MilesProvider* pkProvider, int iRoomType);
void AIL_set_3D_speaker_type(MilesProvider* pkProvider, int iSpeakerType);
// MILES_PREF_MAX_SAMPLES with a pointer to a 32-bit integer sets the 3D handle limit and gives 1;
// other names are ignored and give 0.
int AIL_set_3D_provider_preference(MilesProvider* pkProvider, const char* szName, const void* pValue);
Miles3DObject* AIL_open_3D_listener(MilesProvider* pkProvider);
void AIL_close_3D_listener(Miles3DObject* pkListener);

// 2D samples. A new handle is null when the driver has none left.
MilesSample* AIL_allocate_sample_handle(MilesDriver* pkDriver);
void AIL_release_sample_handle(MilesSample* pkSample);
// Stops the sample and sets it back to a fresh handle's settings (centre, full volume, once).
void AIL_init_sample(MilesSample* pkSample);
// Takes a WAV image in memory (the caller keeps it) of uiImageBytes bytes. Non-zero when it was
// taken; a refused image leaves the sample without data, and starting it plays nothing.
int AIL_set_sample_file(MilesSample* pkSample, const void* pImage, int32_t iFileType, uint32_t uiImageBytes);
void AIL_set_sample_loop_count(MilesSample* pkSample, int32_t iLoopCount);
void AIL_set_sample_volume(MilesSample* pkSample, int32_t iVolume);
void AIL_set_sample_pan(MilesSample* pkSample, int32_t iPan);
void AIL_set_sample_playback_rate(MilesSample* pkSample, int32_t iRate);
// Plays from the first sample.
void AIL_start_sample(MilesSample* pkSample);
void AIL_stop_sample(MilesSample* pkSample);
uint32_t AIL_sample_status(MilesSample* pkSample);

// 3D samples; stereo images are mixed down to mono.
Miles3DSample* AIL_allocate_3D_sample_handle(MilesProvider* pkProvider);
void AIL_release_3D_sample_handle(Miles3DSample* pkSample);
int AIL_set_3D_sample_file(Miles3DSample* pkSample, const void* pImage, uint32_t uiImageBytes);
void AIL_set_3D_sample_loop_count(Miles3DSample* pkSample, int32_t iLoopCount);
// Full volume inside the minimum distance, falling off inversely out to the maximum.
void AIL_set_3D_sample_distances(Miles3DSample* pkSample, float fMaxDistance, float fMinDistance);
void AIL_set_3D_sample_volume(Miles3DSample* pkSample, int32_t iVolume);
void AIL_set_3D_sample_playback_rate(Miles3DSample* pkSample, int32_t iRate);
void AIL_start_3D_sample(Miles3DSample* pkSample);
void AIL_stop_3D_sample(Miles3DSample* pkSample);
uint32_t AIL_3D_sample_status(Miles3DSample* pkSample);

// Placement of the listener or of a 3D sample; velocities per millisecond.
void AIL_set_3D_position(Miles3DObject* pkListener, float fX, float fY, float fZ);
void AIL_set_3D_position(Miles3DSample* pkSample, float fX, float fY, float fZ);
void AIL_set_3D_velocity_vector(Miles3DObject* pkListener, float fX, float fY, float fZ);
void AIL_set_3D_velocity_vector(Miles3DSample* pkSample, float fX, float fY, float fZ);
// The listener's facing and up directions.
void AIL_set_3D_orientation(Miles3DObject* pkListener, float fFaceX, float fFaceY, float fFaceZ, float fUpX,
                            float fUpY, float fUpZ);

// Reads the format of a WAV image of uiImageBytes bytes; non-zero when it is one the layer plays
// (PCM, 8-bit unsigned or 16-bit signed, mono or stereo). Needs no backend.
int AIL_WAV_info(const void* pImage, MilesWavInfo* pkInfo, uint32_t uiImageBytes);
