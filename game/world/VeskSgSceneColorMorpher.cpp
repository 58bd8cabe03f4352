/*
 * Records and rewrites vertex colours to tint a scene. The first ApplySceneColorMorph with the
 * morph in use walks the scene once. It stores each geometry data's original colours and each
 * chunk colour list. Every apply then writes MorphColor of the stored originals into the geometry,
 * and of the current bytes into the chunk samples. Turning the morph off restores the geometry
 * from the record and frees it.
 */
#include "game/world/VeskSgSceneColorMorpher.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "game/track/CChunkColorList.h"
#include "game/track/SgVeskChunkListStreamable.h"
#include "shell/CVeskSgNodeIni.h"

namespace {

constexpr float kBrightenStep = 1.1f;
// Maps a 0–255 sample into about 0–1: 255 × this ≈ 1.0.
constexpr float kMorphByteToUnit = 0.003921569f;
// MorphByte snaps values within these margins to exactly 0 or 255.
constexpr float kByteLow = 0.001f;
constexpr float kByteHigh = 0.999f;

uint8_t MorphByte(float fValue) {
    if (fValue <= kByteLow) return 0;
    if (fValue >= kByteHigh) return 255;
    // Truncates, so 0.5 gives 127, not 128.
    return static_cast<uint8_t>(fValue * 255.0f);
}

}  // namespace

VeskSgSceneColorMorpherData::CGeomElement::CGeomElement(SgGeometryData* pkData) : m_spData(pkData) {
    const SgColorA* pkColors = pkData->GetColors();
    if (!pkColors) return;
    // This copy is the unmorphed record every later morph starts from; data without colours gets
    // an empty record that applies skip.
    for (unsigned short i = 0; i < pkData->GetVertexCount(); ++i) m_kUnmorphed.Add(pkColors[i]);
}

VeskSgSceneColorMorpherData::CGeomElement::~CGeomElement() = default;

VeskSgSceneColorMorpherData::VeskSgSceneColorMorpherData(SgAVObject* pkRoot) : m_spRoot(pkRoot) {}

VeskSgSceneColorMorpherData::~VeskSgSceneColorMorpherData() = default;

void VeskSgSceneColorMorpherData::CollectMorphTargets(SgObject* pkObject) {
    // The check runs on every node visited, so an excluded node's whole subtree is skipped.
    if (GetNodeIniValue(pkObject, "General", "ExcludeFromColorMorph", "0").ToBool()) return;
    auto* pkNode = SgDynamicCast<SgNode>(pkObject);
    if (!pkNode) return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild) continue;
        // Only nodes are tested for exclusion; geometry and chunk-list children of a kept node are
        // always taken.
        if (SgDynamicCast<SgNode>(pkChild)) {
            CollectMorphTargets(pkChild);
        } else if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkChild)) {
            SgGeometryData* pkData = pkGeometry->GetModelData();
            if (pkData && !m_kElements.contains(pkData)) m_kElements[pkData] = new CGeomElement(pkData);
        } else if (auto* pkChunks = SgDynamicCast<SgVeskChunkListStreamable>(pkChild)) {
            CVeskArray<CVeskChunkDef>& kDefinitions = pkChunks->GetDefinitions();
            for (int j = 0; j < kDefinitions.GetCount(); ++j) {
                if (kDefinitions[j].m_spColors.Get()) m_kChunkLists.Add(kDefinitions[j].m_spColors);
            }
        }
    }
}

void InitSceneColorMorpher(VeskSgSceneColorMorpher& kMorpher) {
    // Sets default settings and forgets the data pointer without deleting it, so an existing
    // record is not freed here.
    kMorpher.m_kSettings = VeskSgSceneColorMorphSettings();
    kMorpher.m_pkData = nullptr;
}

void ReadMorphSettings(VeskSgSceneColorMorphSettings& kSettings, CVeskIniSection* pkSection) {
    if (!pkSection) return;
    const VeskString kColor = pkSection->GetStringOrAdd("MorphColorRGB", "255, 255, 255");
    // Each item is divided by 255, e.g. "255, 128, 0" gives (1, ≈0.502, 0).
    kSettings.m_kColor.r = VeskListItemFloat(kColor.GetText(), ',', 0) / 255.0f;
    kSettings.m_kColor.g = VeskListItemFloat(kColor.GetText(), ',', 1) / 255.0f;
    kSettings.m_kColor.b = VeskListItemFloat(kColor.GetText(), ',', 2) / 255.0f;
    kSettings.m_kColor.a = 1.0f;
    // Unlike these keys, a missing colour falls back to white rather than to the current colour.
    kSettings.m_bUsed = pkSection->GetBoolOrAdd("Use", kSettings.m_bUsed);
    kSettings.m_bOverLightingAllowed = pkSection->GetBoolOrAdd("MorphOverLightingAllowed", kSettings.m_bOverLightingAllowed);
    kSettings.m_fCurrentValue = pkSection->GetFloatOrAdd("CurrentValue", kSettings.m_fCurrentValue);
}

void ReadMorphSettingsFromFile(VeskSgSceneColorMorphSettings& kSettings, CVeskIniFile* pkIni, bool bSave) {
    if (!pkIni) return;
    ReadMorphSettings(kSettings, pkIni->GetOrAddSection("MorphColor"));
    // Without bSave, keys added for missing values exist only in memory.
    if (bSave) pkIni->Save();
}

SgColorA MorphColor(const VeskSgSceneColorMorphSettings& kSettings, const SgColorA& kInput) {
    const float fValue = kSettings.m_fCurrentValue;
    // Plain scaling, e.g. value 0.5 on (0.8, 0.6, 0.4) gives (0.4, 0.3, 0.2).
    if (!kSettings.m_bOverLightingAllowed)
        return SgColorA(kInput.r * fValue, kInput.g * fValue, kInput.b * fValue, kInput.a);

    // The limit is at least 1, so channels may grow up to 1 even when the value is below 1.
    const float fLimit = fValue > 1.0f ? fValue : 1.0f;
    const float fSum = (kInput.r + kInput.g + kInput.b) * fValue;
    // Example: input (0.5, 0.5, 0.5), colour (1, 0.5, 0.5), value 1 give a sum of 1.5 and a start
    // of (0.5, 0.25, 0.25). Four steps bring the sum to 1.4641; a fifth would reach 1.61 and fails
    // the sum test, so the result is (0.732, 0.366, 0.366).
    float r = kInput.r * (kSettings.m_kColor.r * fValue);
    float g = kInput.g * (kSettings.m_kColor.g * fValue);
    float b = kInput.b * (kSettings.m_kColor.b * fValue);
    // Brighten the tinted colour in 10 % steps back towards the input's brightness.
    for (;;) {
        const float nr = r * kBrightenStep;
        const float ng = g * kBrightenStep;
        const float nb = b * kBrightenStep;
        if (nr >= fLimit || ng >= fLimit || nb >= fLimit) break;
        const float fNewSum = nr + ng + nb;
        // Written as "not greater" so that a colour that is not a number ends the loop too.
        if (!(fLimit * fSum > fNewSum)) break;
        // All-zero channels, e.g. from a black tint, never reach the limits and would otherwise
        // loop forever.
        if (nr == r && ng == g && nb == b) break;
        r = nr;
        g = ng;
        b = nb;
    }
    // Each channel is capped at 1.
    return SgColorA(r > 1.0f ? 1.0f : r, g > 1.0f ? 1.0f : g, b > 1.0f ? 1.0f : b, kInput.a);
}

void ApplySceneColorMorph(VeskSgSceneColorMorpher& kMorpher, SgAVObject* pkRoot) {
    if (!kMorpher.m_kSettings.m_bUsed) {
        // Nothing was recorded, so there is nothing to restore.
        if (!kMorpher.m_pkData) return;
        for (auto& [pkKey, spElement] : kMorpher.m_pkData->m_kElements) {
            SgGeometryData* pkData = spElement->m_spData;
            SgColorA* pkColors = pkData->GetColors();
            if (!pkColors) continue;
            // The loop stops at the smaller of the recorded count and the data's current vertex
            // count.
            for (int j = 0; j < spElement->m_kUnmorphed.GetCount() && j < pkData->GetVertexCount(); ++j)
                pkColors[j] = spElement->m_kUnmorphed[j];
            pkData->MarkAsChanged(SgGeometryData::CHANGED_COLORS);
        }
        // After this, the next apply with the morph used collects again from the root it is given.
        DestroySceneColorMorph(kMorpher);
        return;
    }
    // The record is built once; later calls ignore pkRoot while it exists.
    if (!kMorpher.m_pkData) {
        if (!pkRoot) return;
        kMorpher.m_pkData = new VeskSgSceneColorMorpherData(pkRoot);
        kMorpher.m_pkData->CollectMorphTargets(pkRoot);
    }
    const VeskSgSceneColorMorphSettings& kSettings = kMorpher.m_kSettings;
    for (auto& [pkKey, spElement] : kMorpher.m_pkData->m_kElements) {
        SgGeometryData* pkData = spElement->m_spData;
        SgColorA* pkColors = pkData->GetColors();
        if (!pkColors) continue;
        for (int j = 0; j < spElement->m_kUnmorphed.GetCount() && j < pkData->GetVertexCount(); ++j)
            pkColors[j] = MorphColor(kSettings, spElement->m_kUnmorphed[j]);
        pkData->MarkAsChanged(SgGeometryData::CHANGED_COLORS);
    }
    CVeskArray<CVeskRCPtr<CChunkColorList>>& kLists = kMorpher.m_pkData->m_kChunkLists;
    for (int i = 0; i < kLists.GetCount(); ++i) {
        CVeskArray<CChunkColorSample>& kSamples = kLists[i]->m_kSamples;
        for (int j = 0; j < kSamples.GetCount(); ++j) {
            CChunkColorSample& kSample = kSamples[j];
            const SgColorA kMorphed = MorphColor(
                kSettings, SgColorA(kSample.r * kMorphByteToUnit, kSample.g * kMorphByteToUnit, kSample.b * kMorphByteToUnit, 1.0f));
            kSample.r = MorphByte(kMorphed.r);
            kSample.g = MorphByte(kMorphed.g);
            kSample.b = MorphByte(kMorphed.b);
        }
    }
}

void DestroySceneColorMorph(VeskSgSceneColorMorpher& kMorpher) {
    delete kMorpher.m_pkData;
    kMorpher.m_pkData = nullptr;
}
