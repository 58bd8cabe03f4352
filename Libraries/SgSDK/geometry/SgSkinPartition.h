#pragma once
// A split of a skin into pieces that each use a bone set of their own, as a scene file may carry
// it for renderers that blend a few bones per vertex. Deformation does not use it: it is loaded,
// linked, compared and saved with the skin data it belongs to.
#include "Libraries/SgSDK/core/SgObject.h"

class SgSkinPartition : public SgObject {
    SG_DECLARE_RTTI
public:
    // One piece. The arrays are owned; the bone palette is optional, strip lengths exist only
    // when the piece is drawn as strips.
    struct Partition {
        // Indices into the skin's bones, bone count entries.
        unsigned short* m_pusBones = nullptr;
        // Vertex count x bones per vertex.
        float* m_pfWeights = nullptr;
        // Index into the skin's vertices per vertex of the piece.
        unsigned short* m_pusVertexMap = nullptr;
        // Vertex count x bones per vertex indices into the piece's bone list; may be absent.
        unsigned char* m_pucBonePalette = nullptr;
        // Triangle entries (triangle count x 3) or the strips' entries one after another.
        unsigned short* m_pusTriList = nullptr;
        unsigned short* m_pusStripLengths = nullptr;
        unsigned short m_usVertices = 0;
        unsigned short m_usTriangles = 0;
        unsigned short m_usBones = 0;
        unsigned short m_usStrips = 0;
        unsigned short m_usBonesPerVertex = 0;

        // The number of triangle or strip entries.
        unsigned int GetEntryCount() const;
        void Free();
    };

    // Tells every renderer to forget the partition, then frees the pieces.
    ~SgSkinPartition() override;

    static SgObject* CreateObject();

    // Record: the piece count, then per piece its five counts, bone list, vertex map, weights,
    // strip lengths and entries (or triangle entries), and the optional bone palette. A piece
    // whose entries or palette point outside the piece is refused.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    // Same counts and arrays, both or neither with a palette.
    bool IsEqual(const SgObject* pkObject) const override;

    unsigned int GetPartitionCount() const { return m_uiPartitions; }
    const Partition* GetPartitions() const { return m_pkPartitions; }
    // Takes the pieces, an array of uiCount from VeskMem::AllocObject whose arrays come from
    // there too; the old ones are freed.
    void SetPartitions(unsigned int uiCount, Partition* pkPartitions);
    // True when every piece's bone list names one of uiBones bones.
    bool BonesBelow(unsigned int uiBones) const;

    SgSkinPartition() = default;

private:
    void FreePartitions();

    unsigned int m_uiPartitions = 0;
    Partition* m_pkPartitions = nullptr;
};
