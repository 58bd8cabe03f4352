/*
 * Reads the chunk batching settings and builds a batch manager. Objects named after the manager
 * are classified by their texturing and alpha properties, given the sun effect when specular,
 * renamed after their batch and filed into the batch for their base texture, while the manager's
 * bound grows to cover them. Batches stay sorted by texture address, so lookups are binary
 * searches.
 */
#include "game/track/CBatchMgr.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7TextureData.h"
#include "Libraries/SgSDK/geometry/SgTriStripsData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "shell/CVeskSgScene.h"

void CChunkBatchSettings::Read(CVeskIniFile* pkIni) {
    if (!pkIni) return;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("ChunkBatching");
    m_bUseBatching = pkSection->GetBoolOrAdd("UseBatching", true);
    m_bUseMerge = pkSection->GetBoolOrAdd("UseMerge", true);
    m_bAggressiveMerge = pkSection->GetBoolOrAdd("AggressiveMerge", false);
    m_bDebugMerge = pkSection->GetBoolOrAdd("DebugMerge", false);
    m_bRenderSmart = pkSection->GetBoolOrAdd("RenderSmart", true);
    m_bHideBatches = pkSection->GetBoolOrAdd("HideBatches", false);
    m_bRenderBatchesSeparately = pkSection->GetBoolOrAdd("RenderBatchesSeparately", true);
    m_bStripify = pkSection->GetBoolOrAdd("Stripify", true);
    VeskString* pkEntry = pkSection->GetOrAddIntEntry("CombineChunks", DEFAULT_COMBINE_CHUNKS);
    m_iCombineChunks = VeskIniEntryValue(*pkEntry).ToInt();
    // The limits 1 and 100 themselves are kept.
    if (m_iCombineChunks < 1 || m_iCombineChunks > 100) {
        m_iCombineChunks = DEFAULT_COMBINE_CHUNKS;
        VeskIniEntrySetValue(*pkEntry, VeskString::Format("%d", DEFAULT_COMBINE_CHUNKS));
    }
}

CBatchMgr::CBatchMgr(int iIndex, SgNode* pkBatchRoot, SgTextureEffect* pkSunEffect)
    : m_iIndex(iIndex), m_spSunEffect(pkSunEffect) {
    // With a null root there are no batches, and m_kBound stays default-constructed.
    if (pkBatchRoot) Build(pkBatchRoot);
}

CBatchMgr::~CBatchMgr() = default;

bool CBatchMgr::HasDeviceAlpha(const SgTexture* pkTexture) {
    // Anything not a source texture reports no alpha. Otherwise only the renderer data's pixel
    // format counts, and it must be DX7 texture data with a format.
    if (!SgDynamicCast<SgSourceTexture>(pkTexture)) return false;
    const auto* pkData = dynamic_cast<const SgDX7TextureData*>(pkTexture->GetRendererData());
    const SgPixelFormat* pkFormat = pkData ? pkData->GetPixelFormat() : nullptr;
    return pkFormat &&
           (pkFormat->GetFormat() == SgPixelFormat::FMT_RGBA || pkFormat->GetFormat() == SgPixelFormat::FMT_PALETTE_ALPHA);
}

namespace {

SgProperty* PropertyOf(const SgGeometry* pkGeometry, int iType) {
    if (!pkGeometry) return nullptr;
    // A property state, when present, is read in place of the geometry's own properties.
    if (const SgPropertyState* pkState = pkGeometry->GetPropertyState()) return pkState->GetProperty(iType);
    return pkGeometry->GetProperty(iType);
}

// Normals recomputed and each vertex colour's alpha set to its brightness (0 below the minimum),
// so that the specular map shows only on lit, bright vertices.
void PrepareForSpecular(SgGeometry* pkGeometry) {
    SgGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData) return;
    pkData->EnsureNormals(true);
    // The normals are zeroed so CalculateNormals starts from a cleared array.
    if (SgPoint3* pkNormals = pkData->GetNormals()) std::memset(static_cast<void*>(pkNormals), 0, sizeof(SgPoint3) * pkData->GetVertexCount());
    pkGeometry->CalculateNormals();
    SgColorA* pkColors = pkData->GetColors();
    if (!pkColors) return;
    const float fMinimum = CVeskGameObjectsState::Get().m_fMinVertexColorIntensity;
    for (int i = 0; i < pkData->GetVertexCount(); ++i) {
        // Standard luma weights; colour (1.0, 0.5, 0.0) gives 0.299 + 0.2935 = 0.5925, kept unless
        // the minimum is higher.
        const float fBrightness = 0.299f * pkColors[i].r + 0.587f * pkColors[i].g + 0.114f * pkColors[i].b;
        pkColors[i].a = fBrightness < fMinimum ? 0.0f : fBrightness;
    }
}

}  // namespace

int CBatchMgr::Build(SgNode* pkBatchRoot) {
    std::vector<SgPointer<SgObject>> kFound;
    const VeskString kName = VeskString::Format(NAME_FORMAT, m_iIndex);
    CollectObjectsByName(pkBatchRoot, kName.GetText(), kFound, true);
    bool bFirstBound = true;
    for (const SgPointer<SgObject>& spObject : kFound) {
        SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(spObject.Get());
        const auto* pkTexturing = static_cast<const SgTexturingProperty*>(PropertyOf(pkGeometry, SgProperty::TEXTURING));
        const auto* pkAlpha = static_cast<const SgAlphaProperty*>(PropertyOf(pkGeometry, SgProperty::ALPHA));
        SgTexture* pkBase = pkTexturing ? pkTexturing->GetBaseTexture() : nullptr;
        const bool bDeviceAlpha = HasDeviceAlpha(pkBase);
        const bool bAlphaUsed = pkAlpha && (pkAlpha->GetAlphaBlending() || pkAlpha->GetAlphaTesting());
        // Device alpha without blending or testing is specular and lit. Device alpha used for
        // transparency is neither. Without device alpha the geometry is lit only. Without
        // texturing it is always lit.
        const bool bSpecular = bDeviceAlpha && !bAlphaUsed;
        const bool bLit = !pkTexturing || !(bDeviceAlpha && bAlphaUsed);
        const bool bStrips = pkGeometry && SgDynamicCast<SgTriStripsData>(pkGeometry->GetModelData());
        // A non-geometry object still yields a CBatchGeom holding null, which CBatch::Render
        // skips.
        CBatchGeom* pkGeom = new CBatchGeom(pkGeometry, bStrips);
        if (bSpecular && pkGeometry) PrepareForSpecular(pkGeometry);
        // Objects without a base texture all share the batch keyed by null, which sorts first.
        CBatch* pkBatch = FindOrAddBatch(pkBase);
        if (pkGeometry) pkGeometry->SetName(pkBatch->GetName().GetText());
        pkBatch->AddGeom(pkGeom);
        // Set again for each geometry, so the batch keeps the lit flag of the last geometry added.
        pkBatch->m_bLit = bLit;
        if (bSpecular) {
            SgDynamicEffectState* pkState = pkBatch->GetOrCreateEffectState();
            // The effect state is created for any specular geometry, even when there is no sun
            // effect to add.
            if (m_spSunEffect) pkState->AddEffect(m_spSunEffect);
        }
        const SgAVObject* pkObject = SgDynamicCast<SgAVObject>(spObject.Get());
        if (!pkObject) continue;
        // The first bound is copied rather than merged, so the default bound never enters the
        // union.
        if (bFirstBound) {
            m_kBound = pkObject->GetWorldBound();
            bFirstBound = false;
        } else {
            m_kBound.Merge(pkObject->GetWorldBound());
        }
    }
    // Counts every object found, including those that were not geometry or not AV objects.
    return static_cast<int>(kFound.size());
}

CBatch* CBatchMgr::FindOrAddBatch(SgTexture* pkKey) {
    // The search finds the first batch whose key address is not below the new key. With keys 0x10,
    // 0x20 and 0x40, key 0x30 ends at iLow 2 and is inserted before 0x40.
    const uintptr_t uiKey = reinterpret_cast<uintptr_t>(pkKey);
    int iLow = 0;
    int iHigh = m_kBatches.GetCount();
    while (iLow < iHigh) {
        const int iMiddle = (iLow + iHigh) / 2;
        if (reinterpret_cast<uintptr_t>(m_kBatches[iMiddle]->GetKey()) < uiKey)
            iLow = iMiddle + 1;
        else
            iHigh = iMiddle;
    }
    // A key that is already present returns its batch, so a texture never gets a second batch.
    if (iLow < m_kBatches.GetCount() && m_kBatches[iLow]->GetKey() == pkKey) return m_kBatches[iLow].Get();
    CBatch* pkBatch = new CBatch(pkKey, m_iIndex);
    m_kBatches.InsertAt(iLow, 1, CVeskRCPtr<CBatch>(pkBatch));
    return pkBatch;
}

void CBatchMgr::SetGeometryCulled(bool bCulled) const {
    for (int i = 0; i < m_kBatches.GetCount(); ++i) {
        const CBatch* pkBatch = m_kBatches[i].Get();
        for (int g = 0; g < pkBatch->GetGeomCount(); ++g)
            if (SgGeometry* pkGeometry = pkBatch->GetGeom(g)->m_spGeometry) pkGeometry->SetAppCulled(bCulled);
    }
}
