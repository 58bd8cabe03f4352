// Particle systems in steady state: 16 systems of 600 particles at most stepped at 0.05 s, beside
// the same step done over one flat array of the same particle records, so that the row weighs the
// pooled records reached through each system's pointer array against records lying in a row, not
// the arithmetic. Both sides age their particles, bring the dead back in place with as many draws
// as a birth takes, blend each particle's colour between its colour set's start and end, size it,
// move it and its tail under gravity and friction, and keep each system's bound (the farthest
// particle from the emitter).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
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

// The same records in one flat array, a system's share after another's, stepped with the
// systems' arithmetic. Its births draw from a generator of its own.
class FlatParticles {
public:
    FlatParticles(const CParticleSystemSettings& kSettings, int iCount)
        : m_kSettings(kSettings), m_kRecords(static_cast<size_t>(iCount)) {
        for (SgPoint3& kVelocity : m_akVelocities) {
            kVelocity.x = Uniform(-3.0f, 3.0f);
            kVelocity.y = Uniform(-3.0f, 3.0f);
            kVelocity.z = Uniform(kSettings.m_fMinSpeed, kSettings.m_fMaxSpeed);
        }
        // Part way through their lives, as the systems' are in steady state.
        for (CParticle& p : m_kRecords) {
            Birth(p);
            p.m_fDeathTime = Uniform(0.0f, p.m_fLifetime);
        }
    }

    void Step() {
        m_fTime += kStep;
        const CParticleSystemSettings& s = m_kSettings;
        const float dt = kStep;
        const float fGravity = dt * s.m_fGravity;
        const float fKeep = 1.0f - (1.0f - s.m_fAirFriction) * dt;
        const SgColorA* pkStart = s.m_kStartColors.GetData();
        const SgColorA* pkEnd = s.m_kEndColors.GetData();
        const size_t uiShare = (m_kRecords.size() + kSystems - 1) / kSystems;
        for (int iSystem = 0; iSystem < kSystems; ++iSystem) {
            const size_t uiFirst = std::min(m_kRecords.size(), static_cast<size_t>(iSystem) * uiShare);
            const size_t uiEnd = std::min(m_kRecords.size(), uiFirst + uiShare);
            float fFarthest = 0.0f;
            for (size_t i = uiFirst; i < uiEnd; ++i) {
                CParticle& p = m_kRecords[i];
                if (p.m_fDeathTime == -1.0f) {
                    p.m_fLifeFraction = 1.0f;
                    p.m_fDeathTime = m_fTime + p.m_fLifetime;
                } else if (p.m_fDeathTime < m_fTime) {
                    Birth(p);
                    fFarthest = std::max(fFarthest, (p.m_kPosition - m_kEmitter).SqrLength());
                    continue;
                } else {
                    p.m_fLifeFraction = p.m_fLifetime > 0.0f ? (p.m_fDeathTime - m_fTime) / p.m_fLifetime : 0.0f;
                }
                const float lf = p.m_fLifeFraction;
                const SgColorA& kStart = pkStart[p.m_ucColorSet];
                const SgColorA& kEnd = pkEnd[p.m_ucColorSet];
                p.m_afColor[0] = (1.0f - lf) * kEnd.r + lf * kStart.r;
                p.m_afColor[1] = (1.0f - lf) * kEnd.g + lf * kStart.g;
                p.m_afColor[2] = (1.0f - lf) * kEnd.b + lf * kStart.b;
                p.m_afColor[3] = (1.0f - lf) * kEnd.a + lf * kStart.a;
                p.m_fSize = ((1.0f - lf) * s.m_fEndSize + lf * s.m_fStartSize) * p.m_fSizeFactor;
                p.m_kVelocity.z -= fGravity;
                p.m_kVelocity = p.m_kVelocity * fKeep;
                p.m_kPosition += p.m_kVelocity * dt;
                if (p.m_fSpinSpeed != 0.0f) p.m_fAngle += p.m_fSpinSpeed * s.m_fSpinMultiplier * dt;
                if ((1.0f - lf) * p.m_fLifetime > s.m_fStretchTime) {
                    p.m_kTailVelocity.z -= fGravity;
                    p.m_kTailPosition += p.m_kTailVelocity * dt;
                }
                fFarthest = std::max(fFarthest, (p.m_kPosition - m_kEmitter).SqrLength());
            }
            m_afBounds[iSystem] = 10.0f + std::sqrt(fFarthest);
        }
    }
    const CParticle* Data() const { return m_kRecords.data(); }
    const float* Bounds() const { return m_afBounds; }

private:
    float Uniform(float a, float b) { return a + static_cast<float>(m_kRandom.Next() % 10000) * (b - a) * 0.0001f; }
    // A birth's twelve draws at the emitter (the origin), with a cached velocity.
    void Birth(CParticle& p) {
        const CParticleSystemSettings& s = m_kSettings;
        const float R = s.m_fGenerationRadius;
        p.m_kPosition = m_kEmitter + SgPoint3(Uniform(-R, R), Uniform(-R, R), Uniform(-R, R));
        p.m_kVelocity = m_akVelocities[m_kRandom.Next() % CParticleSystem::VELOCITY_CACHE_SIZE];
        p.m_ucColorSet = static_cast<uint8_t>(m_kRandom.Next() % s.m_kStartColors.GetCount());
        const SgColorA& kStart = s.m_kStartColors[p.m_ucColorSet];
        p.m_afColor[0] = kStart.r;
        p.m_afColor[1] = kStart.g;
        p.m_afColor[2] = kStart.b;
        p.m_afColor[3] = kStart.a;
        p.m_fSize = s.m_fStartSize;
        p.m_kTailPosition = p.m_kPosition;
        p.m_kTailVelocity = p.m_kVelocity;
        p.m_fSizeFactor = Uniform(1.0f - s.m_fSizeSpread, 1.0f + s.m_fSizeSpread);
        p.m_fAspectRatio = Uniform(s.m_fMinAspect, s.m_fMaxAspect);
        p.m_fLifetime = Uniform(s.m_fMinLife, s.m_fMaxLife);
        p.m_fDeathTime = -1.0f;
        p.m_fLifeFraction = 1.0f;
        p.m_bAlive = true;
        p.m_fJitterPeriod = Uniform(s.m_fMinJitterTime, s.m_fMaxJitterTime);
        p.m_fJitterTimeLeft = Uniform(0.0f, p.m_fJitterPeriod);
        p.m_bJitterUp = (m_kRandom.Next() & 1) != 0;
        p.m_fAngle = s.m_fStartRotation;
        p.m_fSpinSpeed = Uniform(s.m_fMinSpin, s.m_fMaxSpin);
    }

    const CParticleSystemSettings& m_kSettings;
    std::vector<CParticle> m_kRecords;
    SgPoint3 m_akVelocities[CParticleSystem::VELOCITY_CACHE_SIZE];
    CVeskRandom m_kRandom{138};
    const SgPoint3 m_kEmitter{0, 0, 0};
    float m_fTime = 0.0f;
    float m_afBounds[kSystems] = {};
};

void BM_ParticleStep(benchmark::State& state) {
    Systems kSystems;
    FlatParticles kFlat(kSystems.m_kSystems[0]->GetSettings(), kSystems.Live());
    int64_t iParticles = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            iParticles += kSystems.Live();
            kSystems.Step();
        },
        [&] {
            kFlat.Step();
            benchmark::DoNotOptimize(kFlat.Data());
            benchmark::DoNotOptimize(kFlat.Bounds());
        });
    state.counters["particles_per_s"] = benchmark::Counter(static_cast<double>(iParticles), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ParticleStep)->UseManualTime();
