// Effect particle systems in steady state, stepped at 0.05 s and their quads (or ribbons) built
// as the visibility pass builds them: 8 systems of 1,000 particles without trails, and 8 systems
// of 200 particles dragging trails of about 8 points; each beside the same arithmetic (motion,
// gravity, age, direction, colour blend, camera-facing corners, bounds, ribbon sides) over flat
// arrays of plain records holding as many particles.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniStringReader.h"
#include "bench/BenchRatio.h"
#include "game/effects/particles/CEffectParticleSystem.h"
#include "game/effects/particles/CEffectParticleTrail.h"
#include "game/objects/CVeskGameFrameInfo.h"

namespace {

using namespace PelvorBench;

// Both sides hold the same population: 8 x 1,000 = 8,000 particles, or 8 x 200 = 1,600 with
// trails.
constexpr int kSystems = 8;
// One step per call on both sides; with the trail Interval also 0.05, each step adds one trail
// point.
constexpr float kEffectStep = 0.05f;

// Eight real systems share one type, node and parsed INI. They are filled in one burst and stepped
// 20 times before timing starts.
struct EffectSystems {
    CEffectParticleSystemType m_kType;
    SgPointer<SgNode> m_spNode = new SgNode;
    std::vector<std::unique_ptr<CEffectParticleSystem>> m_kSystems;
    float m_fTime = 0.0f;

    EffectSystems(int iParticles, bool bTrails) {
        // There is no steady emission (Values=0), room for two more particles than wanted, equal
        // minimum and maximum lifetimes, and launch speeds between 1 and 2. Trails, unoptimized,
        // are added only when asked for.
        const std::string kText =
            "[Effect]\nInitiallyEnabled=1\n[ParticlesPerSecond]\nValues=0\nMaxParticles=" + std::to_string(iParticles + 2) +
            "\n[ParticleLifeTime]\nMinLifeTime=1000\nMaxLifeTime=1000\n[ParticleLaunchSpeed]\nMinSpeed=1\nMaxSpeed=2\n" +
            (bTrails ? "[ParticleTrail]\nInterval=0.05\nFadeSpeed=2.5\n[ParticleTrailOptimization]\nOptimize=0\n" : "");
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFile("bench.ini");
        CVeskIniStringReader kReader(kText.c_str());
        spIni->Parse(kReader);
        m_spNode->Update(0.0f);
        for (int i = 0; i < kSystems; ++i) {
            auto spSystem = std::make_unique<CEffectParticleSystem>("bench", &m_kType);
            spSystem->Setup(m_spNode, spIni.Get(), nullptr, nullptr);
            spSystem->Load(m_spNode, spIni.Get());
            spSystem->GetSettings()->Update(Info());
            // The first pad's accumulator is set to the wanted count plus 0.5 (1,000.5) just
            // before the first Simulate, with no steady emission to add more.
            spSystem->GetSettings()->m_kPads[0]->m_fAccumulator = static_cast<float>(iParticles) + 0.5f;
            spSystem->Simulate(Info());
            m_kSystems.push_back(std::move(spSystem));
        }
        // Long enough for the trails to fill.
        for (int i = 0; i < 20; ++i) Step();
    }
    CVeskGameFrameInfo Info() const {
        CVeskGameFrameInfo kInfo;
        kInfo.m_fTime = m_fTime;
        kInfo.m_fFrameStep = kEffectStep;
        return kInfo;
    }
    // Time advances before Info is read, so each Simulate sees the new time and a 0.05 step. Quads
    // and trail geometry are rebuilt on every step.
    void Step() {
        m_fTime += kEffectStep;
        for (auto& spSystem : m_kSystems) {
            spSystem->Simulate(Info());
            spSystem->BuildQuads(nullptr);
            spSystem->BuildTrailGeometry(nullptr);
        }
    }
    // Counted before each timed Step, it sizes the plain arrays and feeds particles_per_s.
    int Live() const {
        int iLive = 0;
        for (const auto& spSystem : m_kSystems) iLive += spSystem->GetParticleCount();
        return iLive;
    }
};

struct PlainEffectParticle {
    SgPoint3 m_kPosition;
    SgPoint3 m_kVelocity;
    SgPoint3 m_kDirection;
    float m_fAge;
    float m_fLife;
    float m_fSize;
};

// Motion, age, direction and one camera-facing quad per particle into flat vertex arrays, then
// the bound of every system's share (mean centre, farthest centre, largest size): what Simulate
// and the quads must do for each particle.
void PlainStep(std::vector<PlainEffectParticle>& kPlain, std::vector<SgPoint3>& kVertices, std::vector<SgColorA>& kColors,
               std::vector<SgPoint2>& kUV) {
    const SgPoint3 S(1, 0, 0);
    const SgPoint3 U(0, 1, 0);
    const SgColorA kStart(1, 1, 1, 1);
    const SgColorA kEnd(1, 1, 1, 0);
    const float fInverseStep = 1.0f / kEffectStep;
    for (size_t i = 0; i < kPlain.size(); ++i) {
        PlainEffectParticle& p = kPlain[i];
        const SgPoint3 kOld = p.m_kPosition;
        p.m_fAge += kEffectStep;
        p.m_kVelocity.z += kEffectStep * 9.18f;
        p.m_kPosition += kEffectStep * p.m_kVelocity;
        // Direction comes from this step's motion; a particle that did not move keeps its old
        // direction and avoids a divide by zero.
        const SgPoint3 kMotion = (p.m_kPosition - kOld) * fInverseStep;
        const float fLength = kMotion.Length();
        if (fLength > 0.0f) p.m_kDirection = kMotion / fLength;
        const float s = p.m_fAge / p.m_fLife;
        // s is age over life, and w is half the size blended from size to twice the size. For size
        // 1, w is 0.5 at s = 0 and 0.75 at s = 0.5.
        const float w = ((1 - s) * p.m_fSize + s * 2 * p.m_fSize) * 0.5f;
        // Corners go (-S,-U), (+S,-U), (-S,+U), (+S,+U), matched by the UV pairs below.
        kVertices[4 * i] = p.m_kPosition - w * S - w * U;
        kVertices[4 * i + 1] = p.m_kPosition + w * S - w * U;
        kVertices[4 * i + 2] = p.m_kPosition - w * S + w * U;
        kVertices[4 * i + 3] = p.m_kPosition + w * S + w * U;
        // Colour runs linearly from opaque white to transparent white, so alpha equals 1 - s.
        const SgColorA c((1 - s) * kStart.r + s * kEnd.r, (1 - s) * kStart.g + s * kEnd.g, (1 - s) * kStart.b + s * kEnd.b,
                         (1 - s) * kStart.a + s * kEnd.a);
        for (int k = 0; k < 4; ++k) kColors[4 * i + k] = c;
        kUV[4 * i] = SgPoint2(0, 0);
        kUV[4 * i + 1] = SgPoint2(1, 0);
        kUV[4 * i + 2] = SgPoint2(0, 1);
        kUV[4 * i + 3] = SgPoint2(1, 1);
    }
    // Shares round up. 8,000 particles give 1,000 each, while 1,601 would give 201 each with the
    // last holding 194. So there are never more than eight shares, none is empty, and an empty
    // list runs no share at all.
    const size_t uiShare = (kPlain.size() + kSystems - 1) / kSystems;
    for (size_t uiFirst = 0; uiFirst < kPlain.size(); uiFirst += uiShare) {
        const size_t uiEnd = std::min(kPlain.size(), uiFirst + uiShare);
        SgPoint3 kSum;
        float fLargest = 0.0f;
        for (size_t i = uiFirst; i < uiEnd; ++i) {
            kSum += kPlain[i].m_kPosition;
            fLargest = std::max(fLargest, kPlain[i].m_fSize);
        }
        const SgPoint3 kMean = kSum / static_cast<float>(uiEnd - uiFirst);
        float fFarthest = 0.0f;
        for (size_t i = uiFirst; i < uiEnd; ++i) fFarthest = std::max(fFarthest, (kPlain[i].m_kPosition - kMean).SqrLength());
        // The bound's radius, the farthest centre plus the largest size scaled by 1.5, is kept
        // alive only through DoNotOptimize.
        benchmark::DoNotOptimize((std::sqrt(fFarthest) + fLargest) * 1.5f);
    }
}

// Seed 141 makes every run alike. Particles start at the origin and rise at 1.000 to 1.999 along
// z, with size 1 and life 1000, so s stays tiny.
std::vector<PlainEffectParticle> PlainParticles(int iCount) {
    std::vector<PlainEffectParticle> kPlain(static_cast<size_t>(iCount));
    Lcg random(141);
    for (PlainEffectParticle& p : kPlain)
        p = PlainEffectParticle{SgPoint3(), SgPoint3(0, 0, 1.0f + static_cast<float>(random.Below(1000)) * 0.001f),
                                SgPoint3(0, 0, 1), 0.0f, 1000.0f, 1.0f};
    return kPlain;
}

// Ratio::Time gives time_vs_base, the real systems' seconds over the plain loop's, here with 1,000
// particles per system and no trails.
void BM_EffectParticleSimulate(benchmark::State& state) {
    EffectSystems kSystems(1000, false);
    // The plain arrays are sized from the live count so both sides hold as many particles, with
    // four vertices each.
    std::vector<PlainEffectParticle> kPlain = PlainParticles(kSystems.Live());
    std::vector<SgPoint3> kVertices(kPlain.size() * 4);
    std::vector<SgColorA> kColors(kPlain.size() * 4);
    std::vector<SgPoint2> kUV(kPlain.size() * 4);
    int64_t iParticles = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            iParticles += kSystems.Live();
            kSystems.Step();
        },
        [&] {
            PlainStep(kPlain, kVertices, kColors, kUV);
            benchmark::DoNotOptimize(kVertices.data());
        });
    // Particles are counted before each step and divided by the manual time, which is the real
    // systems' side alone.
    state.counters["particles_per_s"] = benchmark::Counter(static_cast<double>(iParticles), benchmark::Counter::kIsRate);
}

void BM_EffectParticleTrails(benchmark::State& state) {
    EffectSystems kSystems(200, true);
    constexpr int kPoints = 8;
    std::vector<PlainEffectParticle> kPlain = PlainParticles(kSystems.Live());
    std::vector<SgPoint3> kVertices(kPlain.size() * 4);
    std::vector<SgColorA> kColors(kPlain.size() * 4);
    std::vector<SgPoint2> kUV(kPlain.size() * 4);
    // Each trail: 8 points fading, a new one every step, and two ribbon vertices per point.
    std::vector<SgPoint3> kPoints3(kPlain.size() * kPoints);
    std::vector<float> kAlpha(kPlain.size() * kPoints, 1.0f);
    std::vector<SgPoint3> kRibbon(kPlain.size() * kPoints * 2);
    std::vector<SgColorA> kRibbonColors(kPlain.size() * kPoints * 2);
    // Seven segments join eight points, with two triangles of six indices per segment.
    std::vector<unsigned short> kTriangles(kPlain.size() * (kPoints - 1) * 6);
    int iHead = 0;
    int64_t iParticles = 0;
    RunAgainst(
        state, Ratio::Time,
        [&] {
            iParticles += kSystems.Live();
            kSystems.Step();
        },
        [&] {
            PlainStep(kPlain, kVertices, kColors, kUV);
            // The head moves one slot per step, so the ring holds the last eight positions, the
            // newest at iHead.
            iHead = (iHead + 1) % kPoints;
            const SgPoint3 L(0, 0, -1);
            for (size_t i = 0; i < kPlain.size(); ++i) {
                SgPoint3* pkPoints = &kPoints3[i * kPoints];
                float* pfAlpha = &kAlpha[i * kPoints];
                // Every point fades 0.05 x 2.5 = 0.125 a step, as FadeSpeed=2.5 in the INI does,
                // so the oldest kept point, seven steps old, has alpha 0.125.
                for (int k = 0; k < kPoints; ++k) pfAlpha[k] -= kEffectStep * 2.5f;
                pkPoints[iHead] = kPlain[i].m_kPosition;
                pfAlpha[iHead] = 1.0f;
                // k runs from the oldest point, in slot iHead + 1, to the newest. Each side vector
                // is the segment to the next point crossed with the downward L, and widths grow
                // from 0.25 to 0.95.
                for (int k = 0; k < kPoints; ++k) {
                    const SgPoint3& D = pkPoints[(iHead + 1 + k) % kPoints];
                    const SgPoint3& N = pkPoints[(iHead + 2 + k) % kPoints];
                    const SgPoint3 S = (N - D).UnitCross(L);
                    const float w = 0.25f + 0.1f * static_cast<float>(k);
                    // Two ribbon vertices per point: for particle 3, point 2, b = (3 x 8 + 2) x 2
                    // = 52.
                    const size_t b = (i * kPoints + static_cast<size_t>(k)) * 2;
                    kRibbon[b] = D + w * S;
                    kRibbon[b + 1] = D - w * S;
                    kRibbonColors[b] = kRibbonColors[b + 1] = SgColorA(1, 1, 1, pfAlpha[k]);
                    if (k < kPoints - 1) {
                        unsigned short* t = &kTriangles[(i * (kPoints - 1) + static_cast<size_t>(k)) * 6];
                        const auto ub = static_cast<unsigned short>(b);
                        t[0] = ub, t[1] = ub + 1, t[2] = ub + 2, t[3] = ub + 1, t[4] = ub + 3, t[5] = ub + 2;
                    }
                }
            }
            benchmark::DoNotOptimize(kRibbon.data());
            benchmark::DoNotOptimize(kTriangles.data());
        });
    state.counters["particles_per_s"] = benchmark::Counter(static_cast<double>(iParticles), benchmark::Counter::kIsRate);
}

}  // namespace

// Manual time lets RunAgainstMeasured set each iteration's time to the subject's own seconds.
BENCHMARK(BM_EffectParticleSimulate)->UseManualTime();
BENCHMARK(BM_EffectParticleTrails)->UseManualTime();

