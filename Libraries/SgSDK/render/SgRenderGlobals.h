#pragma once
// Process-wide state of the image side of the render folder, kept in one place so that tests can
// reset it: the global image converter and the listener of the engine's diagnostic messages.
class SgImageConverter;

struct SgRenderGlobals {
    // The global image converter (one reference held), null before the engine starts.
    SgImageConverter* m_pkImageConverter = nullptr;
    // The engine's diagnostic messages (such as a texture file that cannot be read); they go
    // nowhere unless a listener is installed.
    void (*m_pfnDiagnostic)(const char* pcMessage) = nullptr;

    static SgRenderGlobals& Get();
    // Back to the state of a fresh run; the global converter is released.
    static void ResetForTests();
};
