#pragma once
// The batches of one group of consecutive chunks: the merged track geometry named "BatchMgr%d"
// (with the manager's index) below the track's batch root, sorted into one batch per base
// texture in ascending order of the texture's identity. Geometry whose base texture carries an
// alpha channel that is not used for transparency gets the sun specular effect, masked by the
// brightness of its vertex colours.
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgTextureEffect.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/track/CBatch.h"

class CVeskIniFile;

// Section "ChunkBatching" of the batch root's INI text.
struct CChunkBatchSettings {
    static constexpr int DEFAULT_COMBINE_CHUNKS = 4;

    bool m_bUseBatching = true;
    // Read and written back only.
    bool m_bUseMerge = true;
    bool m_bAggressiveMerge = false;
    bool m_bDebugMerge = false;
    bool m_bRenderSmart = true;
    bool m_bHideBatches = false;
    // The batch root is culled from the scene and drawn by the batch pass.
    bool m_bRenderBatchesSeparately = true;
    bool m_bStripify = true;
    int m_iCombineChunks = DEFAULT_COMBINE_CHUNKS;

    // Missing keys are added with their defaults; a "CombineChunks" outside 1..100 is replaced
    // by 4, in the text too.
    void Read(CVeskIniFile* pkIni);
};

class CBatchMgr : public CVeskRC {
public:
    static constexpr const char* NAME_FORMAT = "BatchMgr%d";

    // With a batch root the manager builds at once.
    CBatchMgr(int iIndex, SgNode* pkBatchRoot, SgTextureEffect* pkSunEffect);
    ~CBatchMgr() override;

    // Takes every object of the root's subtree named after this manager; returns how many.
    int Build(SgNode* pkBatchRoot);
    // Made and inserted in key order when missing.
    CBatch* FindOrAddBatch(SgTexture* pkKey);

    int GetIndex() const { return m_iIndex; }
    int GetBatchCount() const { return m_kBatches.GetCount(); }
    CBatch* GetBatch(int iIndex) const { return m_kBatches[iIndex].Get(); }
    const SgBound& GetBound() const { return m_kBound; }
    SgTextureEffect* GetSunEffect() const { return m_spSunEffect; }
    // Sets or clears the application-culled flag of every geometry of every batch.
    void SetGeometryCulled(bool bCulled) const;

    // The texture is a source texture whose device format (its first renderer's) keeps alpha:
    // RGBA, or palettised with alpha.
    static bool HasDeviceAlpha(const SgTexture* pkTexture);

private:
    CVeskArray<CVeskRCPtr<CBatch>> m_kBatches;
    int m_iIndex;
    SgBound m_kBound;
    SgPointer<SgTextureEffect> m_spSunEffect;
};
