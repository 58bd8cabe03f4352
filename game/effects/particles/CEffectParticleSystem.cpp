/*
 * Runs one effect's particles each frame and turns them into two world-space geometries: a strip
 * set of quads facing the camera or a set direction, and an optional triangle list of ribbons
 * behind the particles. Setup copies or reads the settings, builds both geometries at a small
 * starting capacity and hangs them under the scene root. Update advances the settings and calls
 * Simulate, which steps, removes and emits particles, fires the settings' events and sets each
 * geometry's bound. A geometry's vertex data is rewritten only when the visibility pass asks
 * IsInViewRange for it, and its arrays grow when the live particles no longer fit. The type object
 * owns a cache and a stats block that every system it creates reaches through GetType.
 */
#include "game/effects/particles/CEffectParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "game/effects/particles/CEffectParticleSystemEvent.h"
#include "game/effects/particles/CEffectParticleTrail.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectFloatAnimationProperty.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgScene.h"

namespace {

// Largest ribbon triangle count of any single BuildTrailGeometry call across every system since
// start or the last test reset; it is raised with std::max and never lowered here.
int g_iMostTrailTriangles = 0;

// Allocates raw storage through VeskMem and placement-constructs iCount elements with T(), which
// leaves scalars such as unsigned short at zero. A count of zero or less still reserves room for
// one element but constructs none.
template <class T>
T* NewParticleArray(int iCount) {
    auto* pkArray = static_cast<T*>(VeskMem::AllocObject(sizeof(T) * static_cast<size_t>(iCount > 0 ? iCount : 1)));
    for (int i = 0; i < iCount; ++i) new (pkArray + i) T();
    return pkArray;
}

// Texture coordinates of quad corners, four to a quad.
void FillQuadCorners(SgPoint2* pkTexture, int iVertices) {
    // The pattern repeats every four vertices, matching the -side-up, +side-up, -side+up, +side+up
    // order in which BuildQuads writes each quad's corners.
    static const SgPoint2 akCorner[4] = {SgPoint2(0, 0), SgPoint2(1, 0), SgPoint2(0, 1), SgPoint2(1, 1)};
    for (int i = 0; i < iVertices; ++i) pkTexture[i] = akCorner[i % 4];
}

// Strips data for n quads: every vertex at zero and white, one strip of four per quad.
SgTriStripsData* NewQuadData(int iQuads) {
    // Four vertices per quad; at MOST_QUADS (16380) this is 65520, which still fits the unsigned
    // short counts that the strips data takes.
    const int iVertices = 4 * iQuads;
    auto* pkVertex = NewParticleArray<SgPoint3>(iVertices);
    auto* pkColor = NewParticleArray<SgColorA>(iVertices);
    for (int i = 0; i < iVertices; ++i) pkColor[i] = SgColorA(1, 1, 1, 1);
    auto* pkTexture = NewParticleArray<SgPoint2>(iVertices);
    FillQuadCorners(pkTexture, iVertices);
    auto* pusLengths = NewParticleArray<unsigned short>(iQuads);
    auto* pusLists = NewParticleArray<unsigned short>(iVertices);
    // Strip i is the four consecutive vertices 4i to 4i+3, which gives two triangles.
    for (int i = 0; i < iQuads; ++i) pusLengths[i] = 4;
    for (int i = 0; i < iVertices; ++i) pusLists[i] = static_cast<unsigned short>(i);
    // The triangle count 2n and the strip count n describe the full capacity; BuildQuads later
    // narrows the strips and active triangles to the particles it writes.
    return new SgTriStripsData(static_cast<unsigned short>(iVertices), pkVertex, nullptr, pkColor, pkTexture,
                               static_cast<unsigned short>(2 * iQuads), static_cast<unsigned short>(iQuads), pusLengths,
                               pusLists);
}

// Triangle-list data for the ribbons: every vertex at zero and white, every index 0.
SgTriShapeData* NewTrailData(int iVertices, int iTriangles) {
    auto* pkVertex = NewParticleArray<SgPoint3>(iVertices);
    auto* pkColor = NewParticleArray<SgColorA>(iVertices);
    for (int i = 0; i < iVertices; ++i) pkColor[i] = SgColorA(1, 1, 1, 1);
    auto* pkTexture = NewParticleArray<SgPoint2>(iVertices);
    FillQuadCorners(pkTexture, iVertices);
    // Three indices per triangle, all zero until BuildTrailGeometry writes real lists, so any
    // triangle it has not written uses one vertex three times.
    auto* pusList = NewParticleArray<unsigned short>(3 * iTriangles);
    return new SgTriShapeData(static_cast<unsigned short>(iVertices), pkVertex, nullptr, pkColor, pkTexture,
                              static_cast<unsigned short>(iTriangles), pusList);
}

// Centre: the mean of the centres; radius: (the farthest centre from it + the largest own radius)
// x 1.5. No centre gives a zero bound at the origin. The sums are taken as the centres come; the
// farthest distance is found by its square (the root of the largest square is the largest root).
struct BoundSums {
    SgPoint3 m_kSum;
    int m_iUsed = 0;
    float m_fLargest = 0.0f;

    // Adds the centre to the sum used by Mean and keeps the largest radius seen; the farthest
    // distance needs the mean, so Simulate finds it in a separate pass.
    void Add(const SgPoint3& kCentre, float fRadius) {
        m_kSum += kCentre;
        m_fLargest = std::max(m_fLargest, fRadius);
        ++m_iUsed;
    }
    SgPoint3 Mean() const { return m_iUsed == 0 ? SgPoint3::ZERO : m_kSum / static_cast<float>(m_iUsed); }
    // Worked example: centres (0,0,0) and (2,0,0) with radii 1 and 0.5 give mean (1,0,0) and
    // farthest squared distance 1, so the radius is (1 + 1) x 1.5 = 3.
    SgBound Bound(const SgPoint3& kMean, float fFarthestSquared) const {
        if (m_iUsed == 0) return SgBound(SgPoint3::ZERO, 0.0f);
        return SgBound(kMean, (std::sqrt(fFarthestSquared) + m_fLargest) * 1.5f);
    }
};

// Both custom modes return the configured vector as given, the direction mode returns the
// particle's direction, and every other mode returns the camera vector passed in.
SgPoint3 SkinVector(int iMode, const SgPoint3& kCustom, const SgPoint3& kDirection, const SgPoint3& kCamera) {
    switch (iMode) {
        case CEffectParticleSkinSettings::MODE_CUSTOM_WS:
        case CEffectParticleSkinSettings::MODE_CUSTOM_OS:
            return kCustom;
        case CEffectParticleSkinSettings::MODE_DIRECTION:
            return kDirection;
        default:
            return kCamera;
    }
}

// The colour is taken by value and only its alpha is scaled, so red, green and blue stay as they
// were.
SgColorA ScaleAlpha(SgColorA kColor, float fFactor) {
    kColor.a *= fFactor;
    return kColor;
}

}  // namespace

CEffectParticleSystem::CEffectParticleSystem(const VeskString& kName, CVeskGameObjectType* pkType)
    : CEffect(kName, pkType) {
    // Starts dynamic; Setup sets dynamic again when it binds the quads as the node.
    SetVizMode(VIZ_DYNAMIC);
}

CEffectParticleSystem::~CEffectParticleSystem() {
    // The geometries hang under the scene root for as long as the object lives.
    for (SgAVObject* pkGeometry : {static_cast<SgAVObject*>(m_spQuads), static_cast<SgAVObject*>(m_spTrail)})
        if (pkGeometry && pkGeometry->GetParent()) pkGeometry->GetParent()->DetachChild(pkGeometry);
}

int CEffectParticleSystem::GetMostTrailTriangles() { return g_iMostTrailTriangles; }

void CEffectParticleSystem::ResetMostTrailTrianglesForTests() { g_iMostTrailTriangles = 0; }

CEffectParticleSystemStats* CEffectParticleSystem::GetStats() const {
    // Null when the type is not a CEffectParticleSystemType, so every stats update below is
    // guarded.
    auto* pkType = dynamic_cast<CEffectParticleSystemType*>(GetType());
    return pkType ? pkType->GetStats() : nullptr;
}

void CEffectParticleSystem::Setup(SgAVObject* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel,
                                  const CEffectParticleSystemSettings* pkSettings) {
    // 1. to 2.
    m_iQuadCapacity = 10;
    if (pkSettings) {
        // Given settings are copied, so this system's pads and state are kept apart from the
        // source; the copy then gets its own clone of the rate animation, or none.
        m_spSettings = new CEffectParticleSystemSettings(*pkSettings);
        auto* pkRate = pkSettings->GetRateAnimation();
        m_spSettings->SetRateAnimation(
            pkRate ? static_cast<CVeskGameObjectFloatAnimationProperty*>(pkRate->Clone()) : nullptr);
        // The pads are read again from the text against this system's node instead of being kept
        // from the source.
        m_spSettings->ReadLaunchPads(pkNode, pkIni);
    } else {
        auto* pkType = dynamic_cast<CEffectParticleSystemType*>(GetType());
        // Without given settings, the description is read from the node's text, using the type's
        // cache when the type is a particle system type.
        m_spSettings = new CEffectParticleSystemSettings(pkType ? pkType->GetSgCache() : nullptr);
        m_spSettings->Read(pkNode, pkIni, pkLevel);
    }
    // With no level or no scene, the geometries are still built but hang under no root.
    SgNode* pkRoot = pkLevel && pkLevel->GetScene() ? pkLevel->GetScene()->GetRoot() : nullptr;
    const char* pcNodeName = pkNode && pkNode->GetName() ? pkNode->GetName() : "";
    // Attaches the render properties, names the geometry after its kind and the node, hangs it
    // under the root when there is one, then refreshes its effects, properties and world data once
    // without controller time.
    auto Hang = [&](SgAVObject* pkGeometry, const CVeskArray<SgPointer<SgProperty>>& kProperties, const char* pcKind) {
        for (int i = 0; i < kProperties.GetCount(); ++i) pkGeometry->AttachProperty(kProperties[i]);
        pkGeometry->SetName(VeskString::Format("EffectParticleSystem %s %s", pcKind, pcNodeName).GetText());
        if (pkRoot) pkRoot->AttachChild(pkGeometry);
        pkGeometry->UpdateEffects();
        pkGeometry->UpdateProperties();
        pkGeometry->Update(SgAVObject::NO_CONTROLLER_TIME);
    };
    // 3.
    m_spQuadData = NewQuadData(m_iQuadCapacity);
    m_spQuads = new SgTriStrips(m_spQuadData);
    Hang(m_spQuads, m_spSettings->m_kProperties, "PARTICLE");
    // The quads are the object's node whatever "VizType" says.
    SetNode(m_spQuads, VIZ_DYNAMIC);
    SetExtraNode(m_spQuads, true);
    // 4.
    if (const CEffectParticleTrailSettings* pkTrail = m_spSettings->m_spTrail.Get()) {
        // The ribbon arrays also start at ten vertices and ten triangles, and they grow only when
        // BuildTrailGeometry needs more.
        m_iTrailVertexCapacity = m_iTrailTriangleCapacity = 10;
        m_spTrailData = NewTrailData(m_iTrailVertexCapacity, m_iTrailTriangleCapacity);
        m_spTrail = new SgTriShape(m_spTrailData);
        Hang(m_spTrail, pkTrail->m_kProperties, "TRAIL");
        SetExtraNode(m_spTrail, true);
    }
}

bool CEffectParticleSystem::WantsUpdate() const {
    // A node placed dynamically always needs updates; otherwise only a rate animation with more
    // than one key can change from frame to frame.
    if (GetNode() && GetVizMode() == VIZ_DYNAMIC) return true;
    const CVeskGameObjectFloatAnimationProperty* pkRate = m_spSettings.Get() ? m_spSettings->GetRateAnimation() : nullptr;
    return pkRate && pkRate->GetData() && pkRate->GetData()->GetKeyCount() > 1;
}

void CEffectParticleSystem::Update(const CVeskGameFrameInfo& kInfo) {
    if (IsEffectEnabled() && m_spSettings.Get()) {
        // The settings advance first, then the particles are simulated against them.
        m_spSettings->Update(kInfo);
        Simulate(kInfo);
    }
    // The base update runs even when the effect is disabled or has no settings.
    CEffect::Update(kInfo);
    // Auto-deletion needs both an empty particle list and every pad finished; a single unfinished
    // pad returns and leaves the check to a later frame.
    if (m_spSettings.Get() && m_spSettings->m_bAutoDelete && m_kParticles.IsEmpty()) {
        for (int i = 0; i < m_spSettings->m_kPads.GetCount(); ++i)
            if (!m_spSettings->m_kPads[i]->IsFinished()) return;
        MarkForRemoval();
    }
}

void CEffectParticleSystem::FireEvents(int iWord, CEffectParticle* pkParticle) {
    // Held: an event may start chains that outlive this call.
    for (int i = 0; i < m_spSettings->m_kEvents.GetCount(); ++i) {
        CVeskRCPtr<CEffectParticleSystemEvent> spEvent = m_spSettings->m_kEvents[i];
        if (spEvent->GetEvent() == iWord) spEvent->Fire(this, pkParticle);
    }
}

void CEffectParticleSystem::Simulate(const CVeskGameFrameInfo& kInfo) {
    CEffectParticleSystemSettings& kSettings = *m_spSettings;
    // The inverse step is computed once and handed to every particle's Step.
    const float fInverseDelta = CEffectParticle::InverseStep(kInfo);
    // Trail bounds are gathered only when Setup built the ribbon geometry.
    const bool bTrails = m_spTrail;
    BoundSums kParticleSums;
    BoundSums kTrailSums;
    // Live particles enter the sums of both bounds as they are stepped or made.
    auto AddToBounds = [&](const CEffectParticle& kParticle) {
        kParticleSums.Add(kParticle.m_kPosition, kParticle.m_fBoundRadius);
        if (!bTrails) return;
        if (const CEffectParticleTrail* pkTrail = kParticle.GetTrail())
            kTrailSums.Add(pkTrail->GetBoundCenter(), pkTrail->GetBoundRadius());
    };
    CEffectParticleSystemStats* pkStats = GetStats();
    // 1. The last particle takes a dead one's slot and is stepped next.
    for (int i = 0; i < m_kParticles.GetCount();) {
        CEffectParticle* pkParticle = m_kParticles[i].Get();
        pkParticle->Step(kInfo, kSettings, fInverseDelta);
        if (pkStats) ++pkStats->m_lParticlesStepped;
        if (!pkParticle->IsDead()) {
            AddToBounds(*pkParticle);
            ++i;
            continue;
        }
        // Held while its events run and its slot is taken.
        CVeskRCPtr<CEffectParticle> spParticle = pkParticle;
        // DESTROY events see the particle while it is still in the list.
        FireEvents(CEffectParticleSystemEvent::EVENT_DESTROY, spParticle.Get());
        const int iLast = m_kParticles.GetCount() - 1;
        if (i != iLast) m_kParticles[i] = m_kParticles[iLast];
        m_kParticles.RemoveAt(iLast);
    }
    // 2. One particle per pad visit; a new round while some pad owed more than two.
    const int iPads = kSettings.m_kPads.GetCount();
    if (iPads > 0) {
        // With two or more pads, the first round starts at a random pad, so when the particle
        // limit ends the pass it is not always the same pad that was served.
        const int iFirst = iPads < 2 ? 0 : CVeskRandom::Shared().Next() % iPads;
        bool bLimit = false;
        bool bAgain = true;
        // Each round visits every pad once and makes at most one particle per pad. Example with
        // one pad whose accumulator is 3.4: round 0 makes one (2.4 left), round 1 makes one (1.4
        // left), and round 2 makes one (0.4 left); no pad was over 2 in round 2, so the loop
        // stops.
        for (int iRound = 0; bAgain && !bLimit; ++iRound) {
            bAgain = false;
            const int iStart = iRound == 0 ? iFirst : 0;
            for (int k = 0; k < iPads && !bLimit; ++k) {
                const int iPad = (iStart + k) % iPads;
                // CREATE events can change the pad list while the pass runs, so the index is
                // checked against the current count.
                if (iPad >= kSettings.m_kPads.GetCount()) continue;
                // The reference count keeps the pad alive through any change an event makes to the
                // list during this visit.
                CVeskRCPtr<CEffectParticleLaunchPad> spPad = kSettings.m_kPads[iPad];
                // Checked before the subtraction: a value above 2 still leaves more than one after
                // this visit, so another round follows.
                if (spPad->m_fAccumulator > 2.0f) bAgain = true;
                if (!(spPad->m_fAccumulator > 1.0f)) continue;
                // A particle is made only while the count plus one stays below m_iMaxParticles.
                // Reaching that stops every remaining pad and round this frame and leaves their
                // accumulators as they are.
                if (!(m_kParticles.GetCount() + 1 < kSettings.m_iMaxParticles)) {
                    bLimit = true;
                    break;
                }
                spPad->m_fAccumulator -= 1.0f;
                CVeskRCPtr<CEffectParticle> spParticle = new CEffectParticle(kSettings, spPad.Get());
                m_kParticles.Add(spParticle);
                if (pkStats) ++pkStats->m_lParticlesMade;
                FireEvents(CEffectParticleSystemEvent::EVENT_CREATE, spParticle.Get());
                // An event may have started anything, but not changed the particle's place.
                AddToBounds(*spParticle);
            }
        }
    }
    // 3. Over the live particles, the new ones included: the mean and the largest radius came
    // with the sums, the farthest centre takes one more pass.
    const SgPoint3 kMean = kParticleSums.Mean();
    const int iCount = m_kParticles.GetCount();
    float fFarthest = 0.0f;
    // Squared distances are compared here, so only one square root is taken, inside Bound.
    for (int i = 0; i < iCount; ++i) fFarthest = std::max(fFarthest, (m_kParticles[i]->m_kPosition - kMean).SqrLength());
    // The bound is set and the quads updated on every simulated frame, before any build, so
    // culling uses this frame's positions.
    m_spQuadData->SetBound(kParticleSums.Bound(kMean, fFarthest));
    m_spQuads->Update(SgAVObject::NO_CONTROLLER_TIME);
    if (bTrails) {
        // Particles without a trail add nothing to the trail sums and are skipped in the trail's
        // farthest pass as well.
        const SgPoint3 kTrailMean = kTrailSums.Mean();
        float fTrailFarthest = 0.0f;
        for (int i = 0; i < iCount; ++i)
            if (const CEffectParticleTrail* pkTrail = m_kParticles[i]->GetTrail())
                fTrailFarthest = std::max(fTrailFarthest, (pkTrail->GetBoundCenter() - kTrailMean).SqrLength());
        m_spTrailData->SetBound(kTrailSums.Bound(kTrailMean, fTrailFarthest));
        m_spTrail->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
}

bool CEffectParticleSystem::IsInViewRange(SgAVObject* pkNode, SgCamera* pkCamera) {
    // Each call builds only the geometry the pass is about to draw; any other node is reported as
    // out of range.
    if (pkNode && pkNode == static_cast<SgAVObject*>(m_spTrail)) return BuildTrailGeometry(pkCamera);
    if (pkNode && pkNode == static_cast<SgAVObject*>(m_spQuads)) return BuildQuads(pkCamera);
    return false;
}

bool CEffectParticleSystem::BuildQuads(SgCamera* pkCamera) {
    // Nothing is drawn without settings, with particle rendering switched off, with no particles,
    // or with no quad data.
    if (!m_spSettings.Get() || !m_spSettings->m_bRenderParticles || m_kParticles.IsEmpty() || !m_spQuadData) return false;
    int iCount = m_kParticles.GetCount();
    // Above MOST_QUADS, only the first MOST_QUADS particles in list order are drawn, and the error
    // is logged once per system.
    if (iCount > MOST_QUADS) {
        if (!m_bToldTooManyQuads)
            VeskErrorLog(VeskString::Format("Effect particle system '%s': %d particles, only %d drawn", GetName().GetText(),
                                            iCount, MOST_QUADS)
                             .GetText());
        m_bToldTooManyQuads = true;
        iCount = MOST_QUADS;
    }
    // 1.
    if (iCount > m_iQuadCapacity) {
        m_iQuadCapacity = (iCount + 9) / 10 * 10;
        const SgBound kBound = m_spQuadData->GetBound();
        m_spQuadData = NewQuadData(m_iQuadCapacity);
        m_spQuadData->SetBound(kBound);
        m_spQuads->SetModelData(m_spQuadData);
    }
    // Without a camera, fixed world axes are used: looking down -z, with up along +y and right
    // along +x.
    const SgPoint3 kCameraDir = pkCamera ? pkCamera->GetWorldDirection() : SgPoint3(0, 0, -1);
    const SgPoint3 kCameraUp = pkCamera ? pkCamera->GetWorldUpVector() : SgPoint3(0, 1, 0);
    const SgPoint3 kCameraRight = pkCamera ? pkCamera->GetWorldRightVector() : SgPoint3(1, 0, 0);
    const CEffectParticleSkinSettings& kSkin = *m_spSettings->m_spSkin;
    // U and S stay the camera's up and right for every particle only when both modes are camera;
    // otherwise each particle gets its own axes.
    const bool bCameraFacing = kSkin.m_iUpMode == CEffectParticleSkinSettings::MODE_CAMERA &&
                               kSkin.m_iLookMode == CEffectParticleSkinSettings::MODE_CAMERA;
    SgPoint3* pkVertex = m_spQuadData->GetVertices();
    SgColorA* pkColor = m_spQuadData->GetColors();
    SgPoint2* pkTexture = m_spQuadData->GetTextures();
    // 2. to 5.
    SgPoint3 U = kCameraUp;
    SgPoint3 S = kCameraRight;
    for (int i = 0; i < iCount; ++i) {
        const CEffectParticle& kParticle = *m_kParticles[i];
        if (!bCameraFacing) {
            U = SkinVector(kSkin.m_iUpMode, kSkin.m_kUpVector, kParticle.m_kDirection, kCameraUp);
            const SgPoint3 L = SkinVector(kSkin.m_iLookMode, kSkin.m_kLookVector, kParticle.m_kDirection, kCameraDir);
            // The side axis is perpendicular to both up and look; UnitCross gives a unit vector,
            // which is then negated.
            S = -1.0f * U.UnitCross(L);
        }
        const float s = kParticle.GetAgeRatio();
        // This is half the size, interpolated from birth to death by age ratio; for example, birth
        // 2 and death 4 at ratio 0.5 give size 3 and half-width 1.5.
        const float w = ((1.0f - s) * kParticle.m_fSizeBirth + s * kParticle.m_fSizeDeath) * 0.5f;
        const SgPoint3 kSide = w * S;
        const SgPoint3 kUp = w * U;
        const SgPoint3& P = kParticle.m_kPosition;
        SgPoint3* pkQuad = pkVertex + 4 * i;
        pkQuad[0] = P - kSide - kUp;
        pkQuad[1] = P + kSide - kUp;
        pkQuad[2] = P - kSide + kUp;
        pkQuad[3] = P + kSide + kUp;
        const SgColorA kColor = kParticle.GetColorState()->GetColor(s);
        for (int c = 0; c < 4; ++c) pkColor[4 * i + c] = kColor;
        const CEffectTextureRect& kRect = kParticle.GetTextureState()->GetRect();
        // The texture corners are reassigned on every build, overriding the pattern
        // FillQuadCorners set when the data was made.
        pkTexture[4 * i + 0] = kRect.m_akUV[2];
        pkTexture[4 * i + 1] = kRect.m_akUV[3];
        pkTexture[4 * i + 2] = kRect.m_akUV[0];
        pkTexture[4 * i + 3] = kRect.m_akUV[1];
    }
    // 6. One strip of four a particle.
    m_spQuadData->ReplaceStripData(static_cast<unsigned short>(iCount), m_spQuadData->GetStripLengths(),
                                   m_spQuadData->GetStripLists());
    m_spQuadData->SetActiveTriangleCount(static_cast<unsigned short>(2 * iCount));
    m_spQuadData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS |
                                SgGeometryData::CHANGED_TEXTURES);
    // 7.
    if (CEffectParticleSystemStats* pkStats = GetStats()) {
        // The stats add up over every build and every system, and nothing here clears them.
        // Allocated counts the full quad capacity, while drawn counts only what was written.
        pkStats->m_iDrawnTriangles += 2 * iCount;
        pkStats->m_iAllocatedTriangles += 2 * m_iQuadCapacity;
    }
    return true;
}

bool CEffectParticleSystem::BuildTrailGeometry(SgCamera* pkCamera) {
    if (!m_spSettings.Get() || !m_spSettings->m_bRenderTrail || !m_spTrailData) return false;
    const CEffectParticleTrailSettings& kTrail = *m_spSettings->m_spTrail;
    // 1. Trails that would pass the vertex bound are left out.
    int iVertices = 0;
    int iTriangles = 0;
    int iTrails = 0;
    for (int i = 0; i < m_kParticles.GetCount(); ++i) {
        const CEffectParticleTrail* pkTrail = m_kParticles[i]->GetTrail();
        // A trail of fewer than two points has no segment and is skipped.
        const int n = pkTrail ? pkTrail->GetPointCount() : 0;
        if (n < 2) continue;
        // Each trail needs two vertices per point and 2n - 2 triangles; for example, three points
        // give 6 vertices and 4 triangles. The first trail that would pass MOST_TRAIL_VERTICES
        // ends the count, so it and every later trail are left out, and this is logged once per
        // system.
        if (iVertices + 2 * n > MOST_TRAIL_VERTICES) {
            if (!m_bToldTooManyTrailVertices)
                VeskErrorLog(VeskString::Format("Effect particle system '%s': trails need more than %d vertices, the rest "
                                                "not drawn",
                                                GetName().GetText(), MOST_TRAIL_VERTICES)
                                 .GetText());
            m_bToldTooManyTrailVertices = true;
            break;
        }
        iVertices += 2 * n;
        iTriangles += 2 * n - 2;
        ++iTrails;
    }
    // With no drawable trail, the geometry is not rebuilt.
    if (iTrails == 0) return false;
    // 2.
    if (iVertices > m_iTrailVertexCapacity || iTriangles > m_iTrailTriangleCapacity) {
        const SgBound kBound = m_spTrailData->GetBound();
        m_iTrailVertexCapacity = iVertices;
        m_iTrailTriangleCapacity = iTriangles;
        m_spTrailData = NewTrailData(iVertices, iTriangles);
        m_spTrailData->SetBound(kBound);
        m_spTrail->SetModelData(m_spTrailData);
    }
    const SgPoint3 kCameraDir = pkCamera ? pkCamera->GetWorldDirection() : SgPoint3(0, 0, -1);
    // Ribbons use the trail's own skin settings, and only its look mode.
    const CEffectParticleSkinSettings& kSkin = *kTrail.m_spSkin;
    SgPoint3* pkVertex = m_spTrailData->GetVertices();
    SgColorA* pkColor = m_spTrailData->GetColors();
    SgPoint2* pkTexture = m_spTrailData->GetTextures();
    unsigned short* pusList = m_spTrailData->GetTriList();
    // 3.
    int b = 0;
    int t = 0;
    // iDone stops the walk after the trails counted above, so trails past the vertex bound are
    // never written.
    for (int i = 0, iDone = 0; i < m_kParticles.GetCount() && iDone < iTrails; ++i) {
        const CEffectParticle& kParticle = *m_kParticles[i];
        const CEffectParticleTrail* pkTrail = kParticle.GetTrail();
        const int n = pkTrail ? pkTrail->GetPointCount() : 0;
        if (n < 2) continue;
        ++iDone;
        const float s = kParticle.GetAgeRatio();
        const SgPoint3 L = SkinVector(kSkin.m_iLookMode, kSkin.m_kLookVector, kParticle.m_kDirection, kCameraDir);
        const SgColorA C = kParticle.GetColorState()->GetColor(s);
        // Width, alpha factor and v step linearly over the n - 1 segments from tail to head.
        const float fSteps = static_cast<float>(n - 1);
        float fWidth = kTrail.m_fWidthTail;
        // The width starts at m_fWidthTail and reaches tail + size/2 x (head - tail) at the last
        // point; for example, tail 0, head 1, size 2 and three points give widths 0, 0.5 and 1.
        const float fWidthStep = kParticle.GetSize() * 0.5f * (kTrail.m_fWidthHead - kTrail.m_fWidthTail) / fSteps;
        float fAlpha = kTrail.m_fAlphaMultiplyTail;
        const float fAlphaStep = (kTrail.m_fAlphaMultiplyHead - kTrail.m_fAlphaMultiplyTail) / fSteps;
        const CEffectTextureRect& kRect = pkTrail->GetTextureState()->GetRect();
        const float fU0 = kRect.m_akUV[0].x;
        const float fU1 = kRect.m_akUV[1].x;
        float v = kRect.m_akUV[2].y;
        // v runs from UV[2].y of the rect at the first point to UV[0].y at the last; u is UV[0].x
        // on one edge and UV[1].x on the other.
        const float fVStep = (kRect.m_akUV[0].y - kRect.m_akUV[2].y) / fSteps;
        // This starting side is used when the first segment runs along the look direction.
        SgPoint3 S(1, 0, 0);
        for (int k = 0; k < n; ++k) {
            // The last point is the particle's current trail anchor rather than the stored point,
            // so the ribbon reaches the particle.
            const SgPoint3 D = k == n - 1 ? kParticle.m_kTrailAnchor : pkTrail->GetPoint(k).m_kPosition;
            // The last point has no next point, so it keeps the side of the segment before it.
            if (k < n - 1) {
                const SgPoint3 kNext = k == n - 2 ? kParticle.m_kTrailAnchor : pkTrail->GetPoint(k + 1).m_kPosition;
                SgPoint3 tDir = kNext - D;
                tDir.Unitize();
                // Along the look direction the side stays as it was.
                if (tDir.Dot(L) < 0.99999f) S = tDir.UnitCross(L);
            }
            // The vertex alpha is the particle colour's alpha times the stored point's alpha times
            // the stepped factor.
            const SgColorA kColor = ScaleAlpha(C, pkTrail->GetPoint(k).m_fAlpha * fAlpha);
            pkVertex[b] = D + fWidth * S;
            pkVertex[b + 1] = D - fWidth * S;
            pkColor[b] = pkColor[b + 1] = kColor;
            pkTexture[b] = SgPoint2(fU0, v);
            pkTexture[b + 1] = SgPoint2(fU1, v);
            if (k < n - 1) {
                const unsigned short usB = static_cast<unsigned short>(b);
                // Points k and k+1 own vertices b, b+1 and b+2, b+3, and the two triangles cover
                // the quad between them; t counts triangles, so their indices start at 3t.
                const unsigned short akTriangles[6] = {usB,
                                                       static_cast<unsigned short>(usB + 1),
                                                       static_cast<unsigned short>(usB + 2),
                                                       static_cast<unsigned short>(usB + 1),
                                                       static_cast<unsigned short>(usB + 3),
                                                       static_cast<unsigned short>(usB + 2)};
                std::copy(akTriangles, akTriangles + 6, pusList + 3 * t);
                t += 2;
            }
            b += 2;
            fWidth += fWidthStep;
            fAlpha += fAlphaStep;
            v += fVStep;
        }
    }
    // 4. Vertices past the ribbons stay unreferenced.
    m_spTrailData->SetTriangles(static_cast<unsigned short>(iTriangles), pusList);
    m_spTrailData->MarkAsChanged(SgGeometryData::CHANGED_VERTICES | SgGeometryData::CHANGED_COLORS |
                                 SgGeometryData::CHANGED_TEXTURES);
    // Recorded for GetLastTrailTriangles and for the run-wide maximum.
    m_iLastTrailTriangles = iTriangles;
    g_iMostTrailTriangles = std::max(g_iMostTrailTriangles, iTriangles);
    if (CEffectParticleSystemStats* pkStats = GetStats()) {
        pkStats->m_iDrawnTriangles += iTriangles;
        pkStats->m_iAllocatedTriangles += iTriangles;
    }
    return true;
}

CEffectParticleSystemType::CEffectParticleSystemType()
    : CVeskGameObjectType(TYPE_NAME), m_spSgCache(new CEffectParticleSgCache), m_spStats(new CEffectParticleSystemStats) {
    SetNeedsUpdate(true);
}

CEffectParticleSystemType::~CEffectParticleSystemType() = default;

CVeskGameObject* CEffectParticleSystemType::CreateObject(CVeskGameObjectDescription kDescription) {
    // The seed advances before the instance is created and set up, so the system's random draws
    // come after that step.
    CEffect::AdvanceRandomSeedIfAsked(kDescription.m_pkIni);
    auto* pkSystem = dynamic_cast<CEffectParticleSystem*>(
        NewInstance(VeskString::Format("EffectParticleSystem%d", GetCreatedCount())));
    if (!pkSystem) return nullptr;
    // Null settings make Setup read the description from the node's text.
    pkSystem->Setup(kDescription.m_spNode, kDescription.m_pkIni, kDescription.m_pkLevel, nullptr);
    pkSystem->Load(kDescription.m_spNode, kDescription.m_pkIni);
    // The system is active only when WantsUpdate reports that frames can change it.
    pkSystem->SetActive(pkSystem->WantsUpdate());
    return pkSystem;
}

void CEffectParticleSystemType::DescribeSettings(CVeskIniFile* pkIni) {
    // Only the common effect keys are described, with EffectName and TargetName passed in.
    CEffect::DescribeEffectKeys(pkIni, {"EffectName", "TargetName"});
}

CVeskGameObject* CEffectParticleSystemType::NewInstance(const VeskString& kName) {
    return new CEffectParticleSystem(kName, this);
}
