// Particle quads drawn as one strip each through the renderer on the OpenGL device (offscreen, on
// whatever driver EGL finds: Mesa's software one on the build machines), as an effect particle
// system hands them: one shape of n quads whose every strip's draw is given all 4n vertices.
// Beside it the same vertices as one triangle list: one upload, one draw. The vertices change
// every frame, as particles move, so both sides fill their vertex buffer anew. The counter
// ns_per_particle is the strips' time per quad: flat as n doubles when drawing costs what it draws.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/dx7/SgDX7State.h"
#include "Libraries/SgSDK/geometry/SgTriShapeData.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "bench/BenchRatio.h"
#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/D3D7WindowSource.h"
#include "platform/d3d7/GLDriver.h"
#include "platform/d3d7/IDirectDrawSurface7.h"

namespace {

using namespace PelvorBench;

constexpr int kStripsWindowSize = 64;

// A window that does not exist, of the renderer's size.
class StripsBenchWindow : public D3D7WindowSource {
public:
    bool IsWindow(HWND hWnd) override { return hWnd != nullptr; }
    bool GetClientRect(HWND hWnd, RECT* pRect) override {
        *pRect = RECT{0, 0, kStripsWindowSize, kStripsWindowSize};
        return hWnd != nullptr;
    }
    bool GetWindowRect(HWND hWnd, RECT* pRect) override { return GetClientRect(hWnd, pRect); }
    bool ClientToScreen(HWND hWnd, POINT*) override { return hWnd != nullptr; }
};

template <class T>
T* StripsBenchArray(const std::vector<T>& kValues) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * kValues.size()));
    for (size_t i = 0; i < kValues.size(); ++i) pkArray[i] = kValues[i];
    return pkArray;
}

struct StripsScene {
    GLDriver m_kDriver;
    StripsBenchWindow m_kWindow;
    SgPointer<SgDX7Renderer> m_spRenderer;
    SgPointer<SgPropertyState> m_spProperties = new SgPropertyState;
    SgPointer<SgTriStripsData> m_spStrips;
    SgPointer<SgTriShapeData> m_spList;

    explicit StripsScene(int iQuads) {
        D3D7SetWindowSource(&m_kWindow);
        D3D7InstallDriver(&m_kDriver);
        m_spRenderer = SgDX7Renderer::Create(0, kStripsWindowSize, kStripsWindowSize, SgDX7Renderer::CREATE_ZBUFFER_16,
                                             reinterpret_cast<HWND>(0x1000), nullptr, nullptr);
        if (!m_spRenderer) return;
        m_spRenderer->SetCameraData(SgPoint3::ZERO, SgPoint3(0, 0, 1), SgPoint3(0, 1, 0), SgPoint3(1, 0, 0),
                                    SgFrustum(-1, 1, 1, -1, 1, 10), SgRect<float>(0, 1, 1, 0));
        auto* pkVertexColor = new SgVertexColorProperty;
        pkVertexColor->SetSourceMode(SgVertexColorProperty::SOURCE_EMISSIVE);
        pkVertexColor->SetLightingMode(SgVertexColorProperty::LIGHTING_E);
        m_spProperties->SetProperty(pkVertexColor);

        // Quads of about a pixel scattered over the view at depth 5, corners in strip order.
        Lcg random(167);
        const size_t uiVertices = 4 * static_cast<size_t>(iQuads);
        std::vector<SgPoint3> kVertices;
        std::vector<SgColorA> kColors;
        std::vector<SgPoint2> kUV;
        const float fSize = 0.08f;
        for (int i = 0; i < iQuads; ++i) {
            const float x = static_cast<float>(random.Below(1000)) * 0.009f - 4.5f;
            const float y = static_cast<float>(random.Below(1000)) * 0.009f - 4.5f;
            const SgColorA kColor(static_cast<float>(random.Below(256)) / 255.0f, 0.5f, 1.0f, 1.0f);
            const SgPoint3 akCorners[4] = {SgPoint3(x, y + fSize, 5), SgPoint3(x + fSize, y + fSize, 5), SgPoint3(x, y, 5),
                                           SgPoint3(x + fSize, y, 5)};
            const SgPoint2 akUV[4] = {SgPoint2(0, 0), SgPoint2(1, 0), SgPoint2(0, 1), SgPoint2(1, 1)};
            for (int k = 0; k < 4; ++k) {
                kVertices.push_back(akCorners[k]);
                kColors.push_back(kColor);
                kUV.push_back(akUV[k]);
            }
        }
        std::vector<unsigned short> kLengths(static_cast<size_t>(iQuads), 4);
        std::vector<unsigned short> kLists(uiVertices);
        std::vector<unsigned short> kTriangles;
        for (size_t i = 0; i < uiVertices; ++i) kLists[i] = static_cast<unsigned short>(i);
        for (int i = 0; i < iQuads; ++i)
            for (int k : {0, 1, 2, 2, 1, 3}) kTriangles.push_back(static_cast<unsigned short>(4 * i + k));
        m_spStrips = new SgTriStripsData(static_cast<unsigned short>(uiVertices), StripsBenchArray(kVertices), nullptr,
                                         StripsBenchArray(kColors), StripsBenchArray(kUV),
                                         static_cast<unsigned short>(2 * iQuads), static_cast<unsigned short>(iQuads),
                                         StripsBenchArray(kLengths), StripsBenchArray(kLists));
        m_spList = new SgTriShapeData(static_cast<unsigned short>(uiVertices), StripsBenchArray(kVertices), nullptr,
                                      StripsBenchArray(kColors), StripsBenchArray(kUV),
                                      static_cast<unsigned short>(2 * iQuads), StripsBenchArray(kTriangles));
    }
    ~StripsScene() {
        if (m_spRenderer) m_spRenderer->SetCurrentPropertyState(nullptr);
        m_spRenderer = nullptr;
        SgDX7State::ResetForTests();
        D3D7InstallDriver(nullptr);
        D3D7SetWindowSource(nullptr);
    }

    // One frame, waited for: reading a pixel back waits for the driver to finish drawing.
    template <class Draw>
    void Frame(SgTriBasedGeomData* pkData, Draw&& fnDraw) {
        pkData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS);
        m_spRenderer->SetCurrentPropertyState(m_spProperties);
        m_spRenderer->ClearBuffer(nullptr, SgRenderer::CLEAR_ALL);
        m_spRenderer->BeginFrame();
        fnDraw();
        m_spRenderer->EndFrame();
        IDirectDrawSurface7* pkBack = m_spRenderer->GetBackBufferSurface();
        DDSURFACEDESC2 kDesc{};
        kDesc.dwSize = sizeof(kDesc);
        if (pkBack && SUCCEEDED(pkBack->Lock(nullptr, &kDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr))) {
            benchmark::DoNotOptimize(*static_cast<const uint8_t*>(kDesc.lpSurface));
            pkBack->Unlock(nullptr);
        }
    }
};

void BM_ParticleStrips(benchmark::State& state) {
    const int iQuads = static_cast<int>(state.range(0));
    StripsScene kScene(iQuads);
    if (!kScene.m_spRenderer) {
        state.SkipWithError(SgDX7Renderer::GetLastErrorText());
        return;
    }
    const SgBound kBound;
    double fStripSeconds = 0;
    RunAgainstMeasured(
        state, Ratio::Time,
        [&] {
            const double fSeconds = Seconds([&] {
                kScene.Frame(kScene.m_spStrips, [&] {
                    kScene.m_spRenderer->RenderTriStrips(kScene.m_spStrips, nullptr, SgTransform(), kBound);
                });
            });
            fStripSeconds += fSeconds;
            return fSeconds;
        },
        [&] {
            return Seconds([&] {
                kScene.Frame(kScene.m_spList, [&] {
                    kScene.m_spRenderer->RenderTriShape(kScene.m_spList, nullptr, SgTransform(), kBound);
                });
            });
        });
    if (state.iterations() > 0)
        state.counters["ns_per_particle"] =
            fStripSeconds * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(iQuads));
}

}  // namespace

// 16,383 quads are the most one shape holds: 4 x 16,384 vertices would overflow its 16-bit count.
BENCHMARK(BM_ParticleStrips)->Arg(4096)->Arg(8192)->Arg(16383)->UseManualTime()->Unit(benchmark::kMillisecond);
