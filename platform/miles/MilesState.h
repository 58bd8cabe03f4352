#pragma once
// Process-wide state of the sound library layer: the installed backend, the default backend made
// on first use, and the file functions the engine registered.
#include <memory>

#include "platform/miles/Miles.h"

class MilesBackend;

struct MilesState {
    MilesBackend* m_pkInstalledBackend = nullptr;
    MilesBackend* (*m_pfnDefaultFactory)() = nullptr;
    std::unique_ptr<MilesBackend> m_spDefaultBackend;

    MilesFileOpenCallback m_pfnFileOpen = nullptr;
    MilesFileCloseCallback m_pfnFileClose = nullptr;
    MilesFileSeekCallback m_pfnFileSeek = nullptr;
    MilesFileReadCallback m_pfnFileRead = nullptr;

    static MilesState& Get();
    // Back to the state of a fresh run: nothing installed, and the default backend, with whatever
    // it had open, gone.
    static void ResetForTests();
};
