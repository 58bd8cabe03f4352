#pragma once
// What a test of the image classes watches: a renderer in the renderer list that notes every
// palette it is asked to prepare, and the engine's diagnostic messages; the previous listener
// comes back afterwards.
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

class RenderHookRecorder {
public:
    RenderHookRecorder() : m_spRenderer(new PaletteRenderer(m_kPrepared)) {
        SgRenderStateGlobals& kGlobals = SgRenderStateGlobals::Get();
        m_pfnOldDiagnostic = kGlobals.m_pfnDiagnostic;
        s_pkCurrent = this;
        kGlobals.m_pfnDiagnostic = [](const char* pcMessage) { s_pkCurrent->m_kMessages.emplace_back(pcMessage); };
    }
    ~RenderHookRecorder() {
        SgRenderStateGlobals::Get().m_pfnDiagnostic = m_pfnOldDiagnostic;
        s_pkCurrent = nullptr;
    }
    RenderHookRecorder(const RenderHookRecorder&) = delete;
    RenderHookRecorder& operator=(const RenderHookRecorder&) = delete;

    RecordingRenderer& GetRenderer() { return *m_spRenderer; }

    std::vector<const SgPalette*> m_kPrepared;
    std::vector<std::string> m_kMessages;

private:
    class PaletteRenderer : public RecordingRenderer {
    public:
        explicit PaletteRenderer(std::vector<const SgPalette*>& rkPrepared) : m_rkPrepared(rkPrepared) {}
        void PreparePalette(SgPalette* pkPalette) override {
            m_rkPrepared.push_back(pkPalette);
            RecordingRenderer::PreparePalette(pkPalette);
        }

    private:
        std::vector<const SgPalette*>& m_rkPrepared;
    };

    static inline RenderHookRecorder* s_pkCurrent = nullptr;
    SgPointer<RecordingRenderer> m_spRenderer;
    void (*m_pfnOldDiagnostic)(const char*) = nullptr;
};
