#pragma once
// Process-wide state of the render-state classes and the renderer base, kept in one place so that
// tests can reset it: the default properties that fill every new property state, the counter that
// numbers materials, the list of live renderers, the list of live blit sources, the global image
// converter and the listener of the engine's diagnostic messages.
#include "Libraries/SgSDK/render/SgLiveList.h"

class SgBltSource;
class SgImageConverter;
class SgProperty;
class SgPropertyState;
class SgRenderer;

struct SgRenderStateGlobals {
    static constexpr int PROPERTY_TYPES = 13;

    // One default property per type, each holding one reference; null until made.
    SgProperty* m_apkDefaultProperties[PROPERTY_TYPES] = {};
    // The index the next material takes.
    int m_iNextMaterialIndex = 1;
    // Distance fading, shared by every fade property: the fade runs from radius x near factor to
    // radius x far factor, small objects counting with the minimum radius.
    float m_fFadeNearFactor = 7.0f;
    float m_fFadeFarFactor = 10.0f;
    float m_fFadeMinimumRadius = 0.0f;
    // The one state that faded objects are drawn with, holding one reference; made on first need.
    SgPropertyState* m_pkFadedState = nullptr;
    // Live renderers in creation order, linked through the renderers themselves so that entering
    // one can never fail.
    SgRenderer* m_pkFirstRenderer = nullptr;
    SgRenderer* m_pkLastRenderer = nullptr;
    unsigned int m_uiRendererCount = 0;
    // Every live blit source, oldest first, linked through the blit sources themselves.
    SgLiveList<SgBltSource> m_kLiveBltSources;
    // The global image converter (one reference held), null before the engine starts.
    SgImageConverter* m_pkImageConverter = nullptr;
    // The engine's diagnostic messages (such as a texture file that cannot be read); they go
    // nowhere unless a listener is installed.
    void (*m_pfnDiagnostic)(const char* pcMessage) = nullptr;

    static SgRenderStateGlobals& Get();
    // Back to the state of a fresh run: the default properties are released (made again on next
    // use), materials are numbered from 1 again and the renderer list is forgotten (renderers
    // still alive are not destroyed; leaving a list they are no longer in is harmless). The live
    // blit sources, the image converter and the diagnostic listener stay: the engine's start-up
    // and shut-down own them.
    static void ResetForTests();
};
