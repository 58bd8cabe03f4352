// Particle systems in steady state: 16 chains of 600 particles at most stepped at 0.05 s, beside the
// same arithmetic (life, colour blend, size, gravity, friction, travel) over one flat array of plain
// records holding as many particles.
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgPoint3.h"
#include "bench/BenchRatio.h"
#include "game/effects/particles/CParticle.h"
#include "game/effects/particles/CParticleSystem.h"
#include "game/effects/particles/CParticleSystemType.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

using namespace PelvorBench;

constexpr int kSystems = 16;
constexpr int kMaximum = 600;
constexpr float kStep = 0.05f;

struct PlainParticle {
    SgPoint3 m_kPosition;
    SgPoint3 m_kVelocity;
    float m_afColor[4];
    float m_fLifetime;
    float m_fDeathTime;
    float m_fSize;
};

struct Systems {
    CParticleSystemType m_kType;
    std::vector<std::unique_ptr<CParticleSystem>> m_kSystems;
    float m_fTime = 0.0f;

    Systems() {
        for (int i = 0; i < kSystems; ++i) {
            auto spSystem = std::make_unique<CParticleSystem>("bench", &m_kType);
            CParticleSystemSettings& s = spSystem->GetSettings();
            s.m_iMaximumNumber = kMaximum;
            s.m_kStartColors.Add(SgColorA(1, 1, 1, 1));
            s.m_kEndColors.Add(SgColorA(0.5f, 0.5f, 0.5f, 0));
            spSystem->OnAddedToLevel();
            m_kSystems.push_back(std::move(spSystem));
        }
        // Long enough for births and deaths to balance.
        for (int i = 0; i < 200; ++i) Step();
    }
    ~Systems() {
        for (auto& spSystem : m_kSystems) spSystem->SetDirector(nullptr);
    }
    void Step() {
        m_fTime += kStep;
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = kStep;
        for (auto& spSystem : m_kSystems) spSystem->Simulate(kInfo);
    }
    int Live() const {
        int iLive = 0;
        for (const auto& spSystem : m_kSystems) iLive += spSystem->GetParticleCount();
        return iLive;
    }
};

void BM_ParticleStep(benchmark::State& state) {
    Systems kSystems;
    std::vector<PlainParticle> kPlain(static_cast<size_t>(kSystems.Live()));
    Lcg random(138);
    for (PlainParticle& p : kPlain) {
        p = PlainParticle{SgPoint3(), SgPoint3(0, 0, 30), {1, 1, 1, 1}, 1.0f + static_cast<float>(random.Below(1000)) * 0.001f, -1.0f, 5.0f};
    }
    float fPlainTime = 0.0f;
    int64_t iParticles = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            iParticles += kSystems.Live();
            kSystems.Step();
        },
        [&] {
            fPlainTime += kStep;
            for (PlainParticle& p : kPlain) {
                if (p.m_fDeathTime < 0.0f) p.m_fDeathTime = fPlainTime + p.m_fLifetime;
                float lf = (p.m_fDeathTime - fPlainTime) / p.m_fLifetime;
                if (lf < 0.0f) {
                    // Reborn in place, as the systems do with their dead.
                    p.m_fDeathTime = fPlainTime + p.m_fLifetime;
                    p.m_kPosition = SgPoint3();
                    p.m_kVelocity = SgPoint3(0, 0, 30);
                    lf = 1.0f;
                }
                for (int c = 0; c < 4; ++c) p.m_afColor[c] = (1.0f - lf) * 0.5f + lf * 1.0f;
                p.m_fSize = (1.0f - lf) * 15.0f + lf * 5.0f;
                p.m_kVelocity.z -= kStep * 9.81f;
                p.m_kVelocity = p.m_kVelocity * 1.0f;
                p.m_kPosition += p.m_kVelocity * kStep;
            }
            benchmark::DoNotOptimize(kPlain.data());
        });
    state.counters["particles_per_s"] = benchmark::Counter(static_cast<double>(iParticles), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ParticleStep)->UseManualTime();
