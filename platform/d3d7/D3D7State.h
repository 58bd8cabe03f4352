#pragma once
// Process-wide state of the Direct3D layer: the installed driver and window source, and the
// default driver made on first use.
#include <memory>

class D3D7Driver;
class D3D7WindowSource;

struct D3D7State {
    D3D7Driver* m_pkInstalledDriver = nullptr;
    D3D7Driver* (*m_pfnDefaultFactory)() = nullptr;
    std::unique_ptr<D3D7Driver> m_spDefaultDriver;
    D3D7WindowSource* m_pkWindowSource = nullptr;
    // Told when the OpenGL driver gives up the window for offscreen drawing; null: the debug
    // channel.
    void (*m_pfnWindowFallbackReporter)(const char* pcLine) = nullptr;

    static D3D7State& Get();
    // Back to the state of a fresh run: nothing installed, no default driver made yet.
    static void ResetForTests();
};
