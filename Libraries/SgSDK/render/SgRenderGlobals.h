#pragma once
// The render folder's process-wide state, kept in one place so that tests can reset it.
class SgImageConverter;
class SgPalette;

struct SgRenderGlobals {
    // The global image converter (one reference held), null before the engine starts.
    SgImageConverter* m_pkImageConverter = nullptr;
    // Makes every renderer's device data for a palette. Stands in for the renderer list until it
    // exists: null means there is no renderer, so nothing is prepared.
    void (*m_pfnPreparePalette)(SgPalette& kPalette) = nullptr;
    // The engine's diagnostic messages (such as a texture file that cannot be read); they go
    // nowhere unless a listener is installed.
    void (*m_pfnDiagnostic)(const char* pcMessage) = nullptr;

    static SgRenderGlobals& Get();
    // Back to the state of a fresh run; the global converter is released.
    static void ResetForTests();
};
