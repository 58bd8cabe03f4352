#pragma once
// The engine's small system layer: the seconds timer, a case-insensitive compare, the message
// box and the file-exists test, with the process-wide state of the engine's file layer.
#include <cstdint>

#include "Libraries/SgSDK/core/SgPointer.h"

class SgMemCache;

// Seconds since the first call, from the platform's performance counter.
float SgGetElapsedSeconds();
// The same seconds at double precision: a float stops resolving milliseconds after a few hours, so
// clocks that accumulate game time read this one.
double SgGetElapsedSecondsPrecise();
// The same time as a count of the performance counter's ticks, and a count of ticks in seconds:
// seconds taken from the difference of two counts are exact however long the program has run,
// where the difference of two readings in seconds keeps the rounding of both.
int64_t SgGetElapsedTicks();
double SgTicksToSeconds(int64_t iTicks);
// Negative, zero or positive like strcmp, ignoring the case of ASCII letters.
int SgStricmp(const char* pcA, const char* pcB);
// A message box without owner window, with an OK button.
void SgMessageBox(const char* pcText, const char* pcCaption);
// 0 when the path opens for reading through SgFile (in a plain folder or a mounted archive),
// else -1.
int SgFileAccess(const char* pcPath);

// Everything the file layer and the system functions keep for the whole run, in one place.
struct SgSystemState {
    // Buffers of open files (SgFile::kBufferSize bytes); made on first use.
    SgPointer<SgMemCache> m_spFileBuffers;
    // Input and output buffers of the archive decompressors; the first decompressor sets them, a
    // decompressor of another window size replaces them.
    SgPointer<SgMemCache> m_spLzssInputBuffers;
    SgPointer<SgMemCache> m_spLzssOutputBuffers;
    // The performance count of the timer's first call.
    bool m_bTimerStarted = false;
    int64_t m_iTimerStart = 0;

    static SgSystemState& Get();
    // The file-buffer cache, made when missing; null when it cannot be made.
    static SgMemCache* GetFileBufferCache();
    // Releases the caches (they go once their last file or decompressor has closed) and restarts
    // the timer: at program exit, and between tests.
    static void ResetForTests();
};

// Called by the engine's shutdown.
void SgSystemShutdown();
