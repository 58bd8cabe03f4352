/*
 * Implements the system layer over one process-wide state object, built on first use in static
 * storage. The timer takes the performance count of its first call as zero and returns later
 * counts relative to it; seconds are ticks divided by the counter frequency. The file-buffer cache
 * is made on first request. ResetForTests, which SgSystemShutdown also runs, drops the caches and
 * the timer start, so later calls begin afresh.
 */
#include "Libraries/SgSDK/core/SgSystem.h"

#include <new>

#include "Libraries/SgSDK/core/SgFile.h"
#include "Libraries/SgSDK/core/SgMemCache.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Time.h"

namespace {

// Never destroyed: the caches are released by the engine's shutdown, while the allocator is still
// there, not by a destructor running after it at exit.
alignas(SgSystemState) unsigned char g_acStateStorage[sizeof(SgSystemState)];
// Null until the first Get, which builds the state in the storage above.
SgSystemState* g_pkState = nullptr;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

SgSystemState& SgSystemState::Get() {
    if (!g_pkState) g_pkState = new (g_acStateStorage) SgSystemState;
    return *g_pkState;
}

SgMemCache* SgSystemState::GetFileBufferCache() {
    SgSystemState& kState = Get();
    if (!kState.m_spFileBuffers) kState.m_spFileBuffers = new SgMemCache(SgFile::kBufferSize);
    return kState.m_spFileBuffers;
}

void SgSystemState::ResetForTests() {
    SgSystemState& kState = Get();
    kState.m_spFileBuffers = nullptr;
    kState.m_spLzssInputBuffers = nullptr;
    kState.m_spLzssOutputBuffers = nullptr;
    kState.m_bTimerStarted = false;
    kState.m_iTimerStart = 0;
}

void SgSystemShutdown() { SgSystemState::ResetForTests(); }

float SgGetElapsedSeconds() { return static_cast<float>(SgGetElapsedSecondsPrecise()); }

double SgGetElapsedSecondsPrecise() { return SgTicksToSeconds(SgGetElapsedTicks()); }

int64_t SgGetElapsedTicks() {
    SgSystemState& kState = SgSystemState::Get();
    int64_t iCount = 0;
    // The first reading both starts the timer and returns 0.
    QueryPerformanceCounter(&iCount);
    if (!kState.m_bTimerStarted) {
        kState.m_bTimerStarted = true;
        kState.m_iTimerStart = iCount;
    }
    return iCount - kState.m_iTimerStart;
}

double SgTicksToSeconds(int64_t iTicks) {
    int64_t iFrequency = 0;
    QueryPerformanceFrequency(&iFrequency);
    // A non-positive frequency would make the division meaningless, so 0 seconds is returned.
    if (iFrequency <= 0) return 0.0;
    return static_cast<double>(iTicks) / static_cast<double>(iFrequency);
}

int SgStricmp(const char* pcA, const char* pcB) {
    const auto* a = reinterpret_cast<const unsigned char*>(pcA);
    const auto* b = reinterpret_cast<const unsigned char*>(pcB);
    for (;; ++a, ++b) {
        // Bytes fold then compare unsigned: "Quit" and "quit" give 0, and a byte above 127 sorts
        // after every ASCII letter.
        const int iA = static_cast<unsigned char>(FoldCase(static_cast<char>(*a)));
        const int iB = static_cast<unsigned char>(FoldCase(static_cast<char>(*b)));
        // Stops at the first difference or the shared terminator; "ab" against "abc" gives 0 -
        // 'c', negative.
        if (iA != iB || iA == 0) return iA - iB;
    }
}

void SgMessageBox(const char* pcText, const char* pcCaption) { MessageBoxA(nullptr, pcText, pcCaption, MB_OK); }

int SgFileAccess(const char* pcPath) {
    SgFile kFile(pcPath, SgFile::READ_ONLY);
    return kFile.IsGood() ? 0 : -1;
}
