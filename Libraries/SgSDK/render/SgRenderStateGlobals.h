#pragma once
// Process-wide state of the render-state classes and the renderer base, kept in one place so that
// tests can reset it: the default properties that fill every new property state, the counter that
// numbers materials, and the list of live renderers.
class SgProperty;
class SgRenderer;

struct SgRenderStateGlobals {
    static constexpr int PROPERTY_TYPES = 13;

    // One default property per type, each holding one reference; null until made.
    SgProperty* m_apkDefaultProperties[PROPERTY_TYPES] = {};
    // The index the next material takes.
    int m_iNextMaterialIndex = 1;
    // Live renderers in creation order, linked through the renderers themselves so that entering
    // one can never fail.
    SgRenderer* m_pkFirstRenderer = nullptr;
    SgRenderer* m_pkLastRenderer = nullptr;
    unsigned int m_uiRendererCount = 0;

    static SgRenderStateGlobals& Get();
    // Back to the state of a fresh run: the default properties are released (made again on next
    // use), materials are numbered from 1 again and the renderer list is forgotten (renderers
    // still alive are not destroyed; leaving a list they are no longer in is harmless).
    static void ResetForTests();
};
