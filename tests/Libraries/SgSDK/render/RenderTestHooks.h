#pragma once
// Stand-ins for the renderer list and the diagnostic hook while a test runs: palettes prepared on
// "all renderers" and diagnostic messages are recorded, and the previous hooks come back after.
#include <string>
#include <vector>

#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgRenderGlobals.h"

class RenderHookRecorder {
public:
    RenderHookRecorder() {
        SgRenderGlobals& kGlobals = SgRenderGlobals::Get();
        m_pfnOldPrepare = kGlobals.m_pfnPreparePalette;
        m_pfnOldDiagnostic = kGlobals.m_pfnDiagnostic;
        s_pkCurrent = this;
        kGlobals.m_pfnPreparePalette = [](SgPalette& kPalette) { s_pkCurrent->m_kPrepared.push_back(&kPalette); };
        kGlobals.m_pfnDiagnostic = [](const char* pcMessage) { s_pkCurrent->m_kMessages.emplace_back(pcMessage); };
    }
    ~RenderHookRecorder() {
        SgRenderGlobals& kGlobals = SgRenderGlobals::Get();
        kGlobals.m_pfnPreparePalette = m_pfnOldPrepare;
        kGlobals.m_pfnDiagnostic = m_pfnOldDiagnostic;
        s_pkCurrent = nullptr;
    }
    RenderHookRecorder(const RenderHookRecorder&) = delete;
    RenderHookRecorder& operator=(const RenderHookRecorder&) = delete;

    std::vector<const SgPalette*> m_kPrepared;
    std::vector<std::string> m_kMessages;

private:
    static inline RenderHookRecorder* s_pkCurrent = nullptr;
    void (*m_pfnOldPrepare)(SgPalette&) = nullptr;
    void (*m_pfnOldDiagnostic)(const char*) = nullptr;
};
