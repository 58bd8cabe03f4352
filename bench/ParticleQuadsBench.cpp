// Particle quads for one camera: 16 systems of 600 particles each asked by the camera's culling to
// draw, building their camera-facing quads into pooled geometry, beside writing the same six
// vertices, colours and texture coordinates per particle into one flat array.
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "bench/BenchRatio.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/effects/particles/SgParticleSystemNode.h"

namespace {

using namespace PelvorBench;

constexpr int kSystemCount = 16;
constexpr int kParticlesEach = 600;

struct QuadSystems {
    CParticleSystemType m_kType;
    std::vector<std::unique_ptr<CParticleSystem>> m_kSystems;
    SgPointer<SgCamera> m_spCamera = new SgCamera;

    QuadSystems() {
        // A fixed seed, so every run places the same particles at the same sizes and alphas.
        Lcg random(139);
        for (int i = 0; i < kSystemCount; ++i) {
            auto spSystem = std::make_unique<CParticleSystem>("bench", &m_kType);
            spSystem->GetSettings().m_iMaximumNumber = kParticlesEach;
            // Emitters sit 20 apart along x, from 0 to 300, so the camera's x of 150 faces their
            // middle.
            spSystem->SetPosition(SgPoint3(static_cast<float>(i) * 20.0f, 0, 0));
            SgPointer<SgParticleSystemNode> spNode = new SgParticleSystemNode(spSystem.get());
            spSystem->SetSceneNode(spNode);
            spSystem->OnAddedToLevel();
            for (int k = 0; k < kParticlesEach; ++k) {
                CParticle* p = spSystem->AddParticleForTests();
                // Below(200) * 0.1 - 10 spreads x and y from -10 to 9.9 about the emitter;
                // Below(300) * 0.1 lifts z from 0 to 29.9.
                p->m_kPosition = spSystem->GetPosition() + SgPoint3(static_cast<float>(random.Below(200)) * 0.1f - 10.0f,
                                                                   static_cast<float>(random.Below(200)) * 0.1f - 10.0f,
                                                                   static_cast<float>(random.Below(300)) * 0.1f);
                // Sizes run from 1 to 5.95 and alphas from 0 to 0.99.
                p->m_fSize = 1.0f + static_cast<float>(random.Below(100)) * 0.05f;
                p->m_afColor[3] = static_cast<float>(random.Below(100)) * 0.01f;
            }
            // Called after every particle is placed, so the node's bound is taken from all 600 of
            // them.
            spSystem->UpdateNodeBound();
            m_kSystems.push_back(std::move(spSystem));
        }
        // Far behind the emitters, looking along them: no near-plane test, no renderer to draw.
        m_spCamera->SetTranslate(SgPoint3(150, -2000, 10));
        // The first update gives the camera its world position before it is turned toward the
        // target; the second makes the new orientation its world one.
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
        m_spCamera->LookAtWorldPoint(SgPoint3(150, 0, 10), SgPoint3(0, 0, 1));
        m_spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
    void Draw() {
        // The view-range result is not used; only the call matters, since it is through this
        // culling call that the systems build their quads.
        for (auto& spSystem : m_kSystems) spSystem->IsInViewRange(spSystem->GetSceneNode(), m_spCamera);
    }
};

void BM_ParticleQuads(benchmark::State& state) {
    QuadSystems kSystems;
    // One draw before measuring, so the first timed round is not also the first draw.
    kSystems.Draw();
    const SgPoint3 kRight = kSystems.m_spCamera->GetWorldRightVector();
    const SgPoint3 kUp = kSystems.m_spCamera->GetWorldUpVector();
    // 16 x 600 x 6 = 57,600 slots: six vertices for each particle added in the constructor.
    const size_t uiVertices = static_cast<size_t>(kSystemCount * kParticlesEach * 6);
    std::vector<SgPoint3> kVertices(uiVertices);
    std::vector<SgColorA> kColors(uiVertices);
    std::vector<SgPoint2> kUVs(uiVertices);
    int64_t iQuads = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            // The type's drawn-quad count is read before and after, so only this round's quads are
            // added to quads_per_s.
            const int64_t iBefore = kSystems.m_kType.GetDrawnQuadCount();
            kSystems.Draw();
            iQuads += kSystems.m_kType.GetDrawnQuadCount() - iBefore;
        },
        [&] {
            size_t v = 0;
            for (auto& spSystem : kSystems.m_kSystems) {
                for (int i = 0; i < spSystem->GetParticleCount(); ++i) {
                    const CParticle& p = *spSystem->GetParticle(i);
                    // The up vector scaled by the size and the right vector scaled by size times
                    // aspect give the two half-extents from the centre.
                    const SgPoint3 R = kUp * p.m_fSize;
                    const SgPoint3 U = kRight * (p.m_fSize * p.m_fAspectRatio);
                    const SgColorA kColor(p.m_afColor[0], p.m_afColor[1], p.m_afColor[2], p.m_afColor[3]);
                    const SgPoint3& P = p.m_kPosition;
                    // Two triangles, (P-U+R, P-U-R, P+U+R) and (P+U+R, P-U-R, P+U-R), share the
                    // diagonal; slots 3 and 4 copy 2 and 1.
                    kVertices[v + 0] = P - U + R;
                    kVertices[v + 1] = P - U - R;
                    kVertices[v + 2] = P + U + R;
                    kVertices[v + 3] = kVertices[v + 2];
                    kVertices[v + 4] = kVertices[v + 1];
                    kVertices[v + 5] = P + U - R;
                    // Each corner's texture coordinate follows its place: (0,0) at -U+R and (1,1)
                    // at +U-R.
                    const SgPoint2 akUV[6] = {SgPoint2(0, 0), SgPoint2(0, 1), SgPoint2(1, 0), SgPoint2(1, 0), SgPoint2(0, 1), SgPoint2(1, 1)};
                    for (int k = 0; k < 6; ++k) {
                        kColors[v + k] = kColor;
                        kUVs[v + k] = akUV[k];
                    }
                    v += 6;
                }
            }
            benchmark::DoNotOptimize(kVertices.data());
            benchmark::DoNotOptimize(kColors.data());
            benchmark::DoNotOptimize(kUVs.data());
        });
    // kIsRate divides the quads summed over all rounds by the time measured.
    state.counters["quads_per_s"] = benchmark::Counter(static_cast<double>(iQuads), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ParticleQuads)->UseManualTime();
