/*
 * Builds and runs the damage morph of a car model. Set-up loads a second copy of the model as an
 * untouched source, and optionally a damage model. It pairs each source geometry with same-named
 * twins in the displayed and damage models, bakes their local transforms so all vertices share the
 * model frame, and reads spherical regions from the displayed model's node INI. Each morph then
 * uses the regions' damage values to weight every vertex's move from its source place toward its
 * damage place, rewriting the displayed vertices and, where all twins carry them, the vertex
 * colours, tinted by the copied colour set. UpdateNext morphs at most one dirty target per call,
 * taking turns, with a last-morph time shared through CVehiclesState.
 */
#include "game/vehicles/graphics/CVehicleMorph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Libraries/SgSDK/geometry/SgGeometryData.h"
#include "Libraries/SgSDK/render/SgDynamicEffect.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/gamedata/AppTextureQuality.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "game/vehicles/CVehiclesState.h"
#include "game/vehicles/graphics/CVehicleAbstractSFXAdapter.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/vehicles/graphics/CVeskPropertyChanger.h"
#include "game/vehicles/graphics/CVeskVehicleLODInfo.h"
#include "shell/CVeskSgScene.h"

CVehicleMorph::CVehicleMorph() = default;

CVehicleMorph::~CVehicleMorph() = default;

namespace {

// The first geometry at or below the object.
SgGeometry* FirstGeometry(SgAVObject* pkObject) {
    if (!pkObject) return nullptr;
    // Depth-first in child order: the object itself wins, then the first child subtree holding any
    // geometry.
    if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkObject)) return pkGeometry;
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return nullptr;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        if (SgGeometry* pkFound = FirstGeometry(pkNode->GetAt(i))) return pkFound;
    return nullptr;
}

SgGeometry* FindGeometryByName(SgNode* pkRoot, const char* pcName) {
    return pkRoot && pcName ? FirstGeometry(pkRoot->GetObjectByName(pcName)) : nullptr;
}

int VertexCount(const SgGeometry* pkGeometry) {
    const SgGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // -1 stands for no geometry or no model data, so a missing twin always fails the count checks
    // in Setup and Morph.
    return pkData ? pkData->GetVertexCount() : -1;
}

// Three comma-separated numbers, missing ones 0.
SgPoint3 ParsePoint(const char* pcText) {
    float af[3] = {0, 0, 0};
    const char* pc = pcText;
    // strtof reads a number at the current position and strchr skips past the next comma: "1,2"
    // gives (1, 2, 0), and text that is not a number reads as 0.
    for (int i = 0; i < 3 && pc && *pc; ++i) {
        af[i] = std::strtof(pc, nullptr);
        pc = std::strchr(pc, ',');
        if (pc) ++pc;
    }
    return SgPoint3(af[0], af[1], af[2]);
}

}  // namespace

void CVehicleMorph::Setup(SgNode* pkSource, SgNode* pkDamage, SgNode* pkDisplayed) {
    m_spSource = pkSource;
    m_spDamage = pkDamage;
    m_spDisplayed = pkDisplayed;
    // Running Setup again drops the earlier targets and regions and restarts the turn at the first
    // target.
    m_kTargets.clear();
    m_kRegions.clear();
    m_iNext = 0;
    // Without the global option the damage model is ignored even when given, and targets need only
    // a displayed twin.
    const bool bUseDamage = GetVehicleGlobalOptions().m_bUseDamageModel && pkDamage;
    std::vector<SgGeometry*> kMorphable;
    CollectMorphableGeometry(pkSource, kMorphable);
    for (SgGeometry* pkSourceGeometry : kMorphable) {
        SgNode* pkOwner = pkSourceGeometry->GetParent();
        // Twins are matched by the owning node's name, else the geometry's own; with neither,
        // FindGeometryByName gets null, no twin is found and the geometry is skipped.
        const char* pcName = pkOwner && pkOwner->GetName() ? pkOwner->GetName() : pkSourceGeometry->GetName();
        CMorphTarget kTarget;
        kTarget.m_kName = VeskString(pcName ? pcName : "");
        kTarget.m_spSource = pkSourceGeometry;
        if (bUseDamage) kTarget.m_spDamage = FindGeometryByName(pkDamage, pcName);
        kTarget.m_spDisplayed = FindGeometryByName(pkDisplayed, pcName);
        const int iCount = VertexCount(pkSourceGeometry);
        // Twins that differ in their vertices cannot be morphed vertex by vertex.
        if (iCount < 0 || !kTarget.m_spDisplayed || VertexCount(kTarget.m_spDisplayed) != iCount) continue;
        if (bUseDamage && (!kTarget.m_spDamage || VertexCount(kTarget.m_spDamage) != iCount)) continue;
        kTarget.m_spDisplayedNode = kTarget.m_spDisplayed->GetParent();
        kTarget.m_bColourMorph = pkSourceGeometry->GetColors() && kTarget.m_spDisplayed->GetColors() &&
                                 (!bUseDamage || kTarget.m_spDamage->GetColors());
        if (kTarget.m_bColourMorph) {
            SgAVObject* pkLook = kTarget.m_spDisplayedNode ? static_cast<SgAVObject*>(kTarget.m_spDisplayedNode.Get())
                                                           : kTarget.m_spDisplayed.Get();
            const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkLook);
            VeskString kValue;
            spIni->GetString(kValue, "CarLook", "ColorIndex", "");
            // ColorIndex is one-based: strtol reads a missing or non-numeric value as 0, which
            // turns colour morphing off, as does an empty colour set.
            const int iValue = static_cast<int>(std::strtol(kValue.GetText(), nullptr, 10));
            if (iValue == 0) {
                kTarget.m_bColourMorph = false;
                kTarget.m_iColourIndex = -1;
            } else if (m_kColours.empty()) {
                kTarget.m_bColourMorph = false;
                kTarget.m_iColourIndex = -1;
            } else {
                // Out-of-range values fall back to the first colour: ColorIndex 5 with three
                // colours gives 4, which is reset to 0.
                kTarget.m_iColourIndex = iValue - 1;
                if (kTarget.m_iColourIndex < 0 || kTarget.m_iColourIndex >= static_cast<int>(m_kColours.size()))
                    kTarget.m_iColourIndex = 0;
            }
        }
        // Baking puts the source, damage and displayed vertices in one model frame, which Morph
        // needs to blend them vertex by vertex and to test them against region centres.
        BakeLocalTransform(kTarget.m_spSource);
        if (bUseDamage) BakeLocalTransform(kTarget.m_spDamage);
        BakeLocalTransform(kTarget.m_spDisplayed);
        m_kTargets.push_back(kTarget);
    }
    ReadRegions(pkDisplayed);
    // The stable sort keeps regions from different declarers that share an index in the order they
    // were found.
    std::stable_sort(m_kRegions.begin(), m_kRegions.end(),
                     [](const CMorphRegion& a, const CMorphRegion& b) { return a.m_iIndex < b.m_iIndex; });
}

void CVehicleMorph::ReadRegions(SgAVObject* pkObject) {
    if (!pkObject) return;
    const CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkObject);
    // A declarer's children are not searched, but its siblings still are, so several declarers can
    // add regions.
    if (spIni->GetBool("general", "ismorphregiondeclarer", false)) {
        const int iCount = spIni->GetInt("morphregions", "regioncount", 0);
        for (int i = 0; i < iCount; ++i) {
            const VeskString kSection = VeskString::Format("morphregion_%d", i);
            CMorphRegion kRegion;
            // A missing sqrradius leaves 0, and such a region never contains a point in
            // RegionDamageAt; each region's damage starts at 0.
            kRegion.m_fRadiusSquared = spIni->GetFloat(kSection.GetText(), "sqrradius", 0.0f);
            VeskString kTranslate;
            spIni->GetString(kTranslate, kSection.GetText(), "translate", "0");
            kRegion.m_kCentre = ParsePoint(kTranslate.GetText());
            kRegion.m_kName = kSection;
            kRegion.m_iIndex = i;
            m_kRegions.push_back(kRegion);
        }
        return;
    }
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) ReadRegions(pkNode->GetAt(i));
}

float CVehicleMorph::RegionDamageAt(const SgPoint3& kPoint) const {
    if (m_kRegions.empty()) return 0.0f;
    const bool bDamageModel = GetVehicleGlobalOptions().m_bUseDamageModel;
    float fSum = 0.0f;
    for (const CMorphRegion& kRegion : m_kRegions) {
        const float d2 = (kPoint - kRegion.m_kCentre).SqrLength();
        // Strict test: a point on the sphere's surface counts as outside, and a NaN distance is
        // skipped.
        if (!(kRegion.m_fRadiusSquared > d2)) continue;
        const float fWeight =
            bDamageModel ? 1.0f : std::clamp(2.0f * (1.0f - d2 / kRegion.m_fRadiusSquared), 0.0f, 1.0f);
        fSum += fWeight * kRegion.m_fDamage;
    }
    // Overlapping regions add up: two regions at damage 0.6 give 1.2, capped at 1.
    return std::clamp(fSum, 0.0f, 1.0f);
}

bool CVehicleMorph::UpdateNext(float fTime) {
    // Counted before the empty check, so calls with no targets count too.
    ++m_iUpdates;
    // Nothing to take turns over: no index to advance.
    if (m_kTargets.empty()) return false;
    if (m_iNext < 0 || m_iNext >= static_cast<int>(m_kTargets.size())) m_iNext = 0;
    CMorphTarget& kTarget = m_kTargets[static_cast<size_t>(m_iNext)];
    bool bMorphed = false;
    if (kTarget.m_bDirty) {
        const float fDelay = GetVehicleGlobalOptions().m_fGlobalMorphDelay;
        // One last-morph time from CVehiclesState::Get() serves every CVehicleMorph, so the delay
        // spaces morphs across instances, not per car.
        float& rfLast = CVehiclesState::Get().m_fLastMorphTime;
        const float fSince = fTime - rfLast;
        // Waits only while the last morph is at most the delay in the past: delay 0.1 and last 5.0
        // wait at 5.05 but morph at 5.2; a time before the last morph, or -1, never waits.
        const bool bWait = fDelay > 0.0f && fTime != -1.0f && fSince >= 0.0f && fSince <= fDelay;
        if (!bWait) {
            if (fDelay > 0.0f && fTime != -1.0f) rfLast = fTime;
            Morph(kTarget);
            kTarget.m_bDirty = false;
            bMorphed = true;
        }
    }
    // The turn advances whether or not anything was morphed, so a waiting target stays dirty and
    // is retried after one pass over the others.
    m_iNext = (m_iNext + 1) % static_cast<int>(m_kTargets.size());
    return bMorphed;
}

void CVehicleMorph::Morph(CMorphTarget& kTarget) {
    SgGeometry* pkSource = kTarget.m_spSource;
    SgGeometry* pkDisplayed = kTarget.m_spDisplayed;
    SgGeometry* pkDamage = kTarget.m_spDamage;
    const int iCount = VertexCount(pkSource);
    if (iCount <= 0 || VertexCount(pkDisplayed) != iCount) return;
    const SgPoint3* pkFrom = pkSource->GetVertices();
    SgPoint3* pkTo = pkDisplayed->GetVertices();
    // A damage geometry whose count no longer matches is dropped, and the 90 % fallback is used.
    const SgPoint3* pkGoal = pkDamage && VertexCount(pkDamage) == iCount ? pkDamage->GetVertices() : nullptr;
    const SgColorA* pkFromColour = pkSource->GetColors();
    SgColorA* pkToColour = pkDisplayed->GetColors();
    const SgColorA* pkGoalColour = pkGoal ? pkDamage->GetColors() : nullptr;
    // Damage colours are needed only when damage vertices are used; otherwise the goal colour is a
    // computed grey.
    const bool bColour = kTarget.m_bColourMorph && pkFromColour && pkToColour && (!pkGoal || pkGoalColour);
    const bool bTint = kTarget.m_iColourIndex >= 0 && kTarget.m_iColourIndex < static_cast<int>(m_kColours.size());
    for (int j = 0; j < iCount; ++j) {
        const SgPoint3& s = pkFrom[j];
        // The weight is taken at the source position, and every morph rewrites from the source, so
        // repeated morphs do not compound.
        const float w = RegionDamageAt(s);
        const SgPoint3 kGoal = pkGoal ? pkGoal[j] : s * 0.9f;
        pkTo[j] = s + (kGoal - s) * w;
        if (!bColour) continue;
        // The grey darkens with damage: w 0.5 gives c = 0.6, w 1 gives 0.2; its alpha of 0 fades
        // alpha by w too.
        const float c = std::clamp(1.0f - 0.8f * w, 0.0f, 1.0f);
        const SgColorA kGoalColour = pkGoalColour ? pkGoalColour[j] : SgColorA(c, c, c, 0.0f);
        const SgColorA& f = pkFromColour[j];
        SgColorA kOut(f.r + (kGoalColour.r - f.r) * w, f.g + (kGoalColour.g - f.g) * w,
                      f.b + (kGoalColour.b - f.b) * w, f.a + (kGoalColour.a - f.a) * w);
        // The tint scales red, green and blue only, after the blend, applied afresh to each
        // morph's output.
        if (bTint) {
            const SgColor& kTint = m_kColours[static_cast<size_t>(kTarget.m_iColourIndex)];
            kOut.r *= kTint.r;
            kOut.g *= kTint.g;
            kOut.b *= kTint.b;
        }
        pkToColour[j] = kOut;
    }
    unsigned short usChanged = SgGeometryData::CHANGED_VERTICES;
    if (bColour) usChanged |= SgGeometryData::CHANGED_COLORS;
    // Without the option, or without normals, the displayed normals stay as they were.
    if (GetVehicleGlobalOptions().m_bRecalcNormalsAfterDamage && pkDisplayed->GetNormals()) {
        pkDisplayed->CalculateNormals();
        usChanged |= SgGeometryData::CHANGED_NORMALS;
    }
    pkDisplayed->GetModelData()->MarkAsChanged(usChanged);
}

int CVehicleMorph::StripSceneLights(SgNode* pkNode) {
    if (!pkNode) return 0;
    int iLights = 0;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        // Only the node's children are tested, not the node itself, and no search goes below an
        // effect.
        if (auto* pkEffect = SgDynamicCast<SgDynamicEffect>(pkChild)) {
            if (pkEffect->IsLight()) {
                ++iLights;
                pkEffect->DetachAllAffectedNodes();
            }
        } else if (auto* pkChildNode = SgDynamicCast<SgNode>(pkChild)) {
            iLights += StripSceneLights(pkChildNode);
        }
    }
    return iLights;
}

void CVehicleMorph::BakeLocalTransform(SgGeometry* pkGeometry) {
    SgGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (!pkData) return;
    const SgTransform kLocal = pkGeometry->GetLocalTransform();
    const int iCount = pkData->GetVertexCount();
    if (SgPoint3* pkVertices = pkData->GetVertices()) {
        // Normals get only the rotation, since a translation must not move a direction.
        for (int j = 0; j < iCount; ++j) pkVertices[j] = kLocal * pkVertices[j];
        SgBound kBound;
        // The bound is recomputed because the old one was in the pre-bake frame.
        kBound.ComputeFromData(iCount, pkVertices);
        pkData->SetBound(kBound);
    }
    unsigned short usChanged = SgGeometryData::CHANGED_VERTICES;
    if (SgPoint3* pkNormals = pkData->GetNormals()) {
        for (int j = 0; j < iCount; ++j) pkNormals[j] = kLocal.m_Rotate * pkNormals[j];
        usChanged |= SgGeometryData::CHANGED_NORMALS;
    }
    pkData->MarkAsChanged(usChanged);
    // Resetting to the identity keeps the transform from applying twice; baking again leaves
    // positions unchanged.
    pkGeometry->SetLocalTransform(SgTransform());
}

namespace {

// Pops the texture quality on every way out.
class TextureQualityPush {
public:
    explicit TextureQualityPush(int iLevel) { PushTextureQuality(iLevel); }
    ~TextureQualityPush() { PopTextureQuality(); }
    TextureQualityPush(const TextureQualityPush&) = delete;
    TextureQualityPush& operator=(const TextureQualityPush&) = delete;
};

}  // namespace

void CVehicleMorph::CopyColourSet(const CVeskGameObjectGraphicalVehicle* pkVehicle) {
    // Cleared first, so an out-of-range set index leaves no colours and Setup turns colour
    // morphing off.
    m_kColours.clear();
    const int iSet = pkVehicle->GetColorSetIndex();
    if (iSet < 0 || iSet >= pkVehicle->GetColorSetCount()) return;
    for (const SgPoint3& kColour : pkVehicle->GetColorSet(iSet)) m_kColours.emplace_back(kColour.x, kColour.y, kColour.z);
}

bool CVehicleMorph::SetupPlain(CVeskGameObjectGraphicalVehicle* pkVehicle) {
    if (!pkVehicle) return false;
    CVeskVehicleLODInfo& kInfo = *pkVehicle->GetLODInfo();
    // The colour set is copied before Setup, which reads it to pick colour indices.
    CopyColourSet(pkVehicle);
    SgPointer<SgNode> spSource;
    // The model file is loaded again as the source, so the displayed model can be rewritten while
    // the source keeps the undamaged vertices.
    if (!LoadNamedNode(kInfo.m_kModelFile.GetText(), nullptr, kInfo.m_kModelNodeName.GetText(), spSource)) return false;
    Setup(spSource, nullptr, kInfo.m_spModelNode);
    CVeskGameObjectGraphicalVehicle::PrepareDamageModelNode(spSource, false, 0);
    return true;
}

bool CVehicleMorph::SetupWithDamageModel(CVeskGameObjectGraphicalVehicle* pkVehicle) {
    if (!pkVehicle) return false;
    CVeskVehicleLODInfo& kInfo = *pkVehicle->GetLODInfo();
    CopyColourSet(pkVehicle);
    // Quality 2 stays pushed until return, covering both loads and the early return.
    const TextureQualityPush kQuality(2);
    SgPointer<SgNode> spSource;
    SgPointer<SgNode> spDamage;
    if (!LoadNamedNode(kInfo.m_kModelFile.GetText(), nullptr, kInfo.m_kModelNodeName.GetText(), spSource) ||
        !LoadNamedNode(kInfo.m_kDamageFile.GetText(), nullptr, kInfo.m_kDamageNodeName.GetText(), spDamage))
        return false;
    // Done before Setup, so the damage model's lights no longer light its nodes.
    StripSceneLights(spDamage);
    Setup(spSource, spDamage, kInfo.m_spModelNode);
    CVeskRCPtr<CVeskPropertyChanger> spChanger = new CVeskPropertyChanger;
    spChanger->Build(kInfo.m_spModelNode, spDamage);
    kInfo.m_spTextureChanger = spChanger;
    // The LOD info holds the changer and the damage node after return.
    kInfo.m_spDamageNode = spDamage;
    CVeskGameObjectGraphicalVehicle::PrepareDamageModelNode(spSource, false, 0);
    CVeskGameObjectGraphicalVehicle::PrepareDamageModelNode(spDamage, true, 0);
    return true;
}
