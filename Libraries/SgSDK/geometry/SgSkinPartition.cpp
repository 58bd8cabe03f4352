/*
 * Loads, saves, compares and frees the pieces of a skin partition, with every piece array and
 * piece buffer taken from and returned to VeskMem. LoadBinary frees the old pieces, checks the
 * piece count against the bytes left, installs an array of empty pieces and fills them in file
 * order. It stops at the first read fault or at a piece whose entries or palette reach outside it,
 * so later pieces stay empty but still count. SaveBinary writes the same layout, with zeros for
 * any absent array, so the counts it writes match the data that follows. The destructor purges the
 * partition from the renderer lists before freeing the pieces.
 */
#include "Libraries/SgSDK/geometry/SgSkinPartition.h"

#include <cstring>
#include <new>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "Libraries/vesksupport2/VeskMem.h"

SG_IMPLEMENT_RTTI(SgSkinPartition, SgObject);

namespace {

// Smallest piece record: five counts and the palette flag.
constexpr size_t MIN_PIECE_BYTES = 5 * 2 + 1;

// Raw memory: no constructor runs, so callers must construct Partition elements themselves. A zero
// count gives null, which keeps empty arrays null throughout.
template <class T>
T* NewPartitionArray(size_t uiCount) {
    if (uiCount == 0) return nullptr;
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount));
}

// An array of 16-bit entries of the record, checked against the rest of the file first.
unsigned short* ReadU16s(SgStream& kStream, size_t uiCount) {
    // A zero count, or one the rest of the stream cannot hold, returns null without reading
    // anything.
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, sizeof(unsigned short))) return nullptr;
    unsigned short* pusArray = NewPartitionArray<unsigned short>(uiCount);
    // A failed allocation marks the stream damaged instead of skipping the bytes, so the load
    // stops at its next fault check.
    if (!pusArray) {
        kStream.MarkDamaged();
        return nullptr;
    }
    kStream.ReadU16Array(pusArray, uiCount);
    return pusArray;
}

template <class T>
bool ArraysEqual(const T* pkA, const T* pkB, size_t uiCount) {
    // A null array equals only another null array, whatever the count.
    if (!pkA || !pkB) return pkA == pkB;
    // memcmp compares bytes, so float weights compare bitwise: 0.0f and -0.0f differ, while
    // identical NaN bits are equal.
    return uiCount == 0 || std::memcmp(pkA, pkB, sizeof(T) * uiCount) == 0;
}

// An empty list passes.
bool AllBelow(const unsigned short* pusEntries, size_t uiCount, unsigned int uiLimit) {
    for (size_t i = 0; i < uiCount; ++i) {
        if (pusEntries[i] >= uiLimit) return false;
    }
    return true;
}

}  // namespace

// Triangles give three entries each, so 4 triangles give 12. Strips give the sum of their lengths,
// so lengths 5 and 3 give 8. Strips without a lengths array give 0.
unsigned int SgSkinPartition::Partition::GetEntryCount() const {
    if (m_usStrips == 0) return 3u * m_usTriangles;
    unsigned int uiEntries = 0;
    if (m_pusStripLengths) {
        for (unsigned int i = 0; i < m_usStrips; ++i) uiEntries += m_pusStripLengths[i];
    }
    return uiEntries;
}

void SgSkinPartition::Partition::Free() {
    VeskMem::FreeObject(m_pusBones);
    VeskMem::FreeObject(m_pfWeights);
    VeskMem::FreeObject(m_pusVertexMap);
    VeskMem::FreeObject(m_pucBonePalette);
    VeskMem::FreeObject(m_pusTriList);
    VeskMem::FreeObject(m_pusStripLengths);
    *this = Partition();
}

SgSkinPartition::~SgSkinPartition() {
    SgRendererList::PurgeSkinPartition(this);
    FreePartitions();
}

SgObject* SgSkinPartition::CreateObject() { return new SgSkinPartition; }

void SgSkinPartition::FreePartitions() {
    // Each piece's own arrays go before the piece array that holds their pointers.
    for (unsigned int i = 0; i < m_uiPartitions; ++i) m_pkPartitions[i].Free();
    VeskMem::FreeObject(m_pkPartitions);
    m_pkPartitions = nullptr;
    m_uiPartitions = 0;
}

void SgSkinPartition::SetPartitions(unsigned int uiCount, Partition* pkPartitions) {
    // Handing back the array already held returns at once: freeing first would release the very
    // pieces being passed in.
    if (pkPartitions == m_pkPartitions) return;
    FreePartitions();
    // A null array gives a count of zero whatever uiCount says.
    m_uiPartitions = pkPartitions ? uiCount : 0;
    m_pkPartitions = pkPartitions;
}

bool SgSkinPartition::BonesBelow(unsigned int uiBones) const {
    for (unsigned int i = 0; i < m_uiPartitions; ++i) {
        const Partition& kPiece = m_pkPartitions[i];
        // Pieces without a bone list pass. An empty partition is always true.
        if (kPiece.m_pusBones && !AllBelow(kPiece.m_pusBones, kPiece.m_usBones, uiBones)) return false;
    }
    return true;
}

// ---- Scene-file record

void SgSkinPartition::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    // Freed before anything is read, so a refused record leaves the partition empty rather than
    // holding the previous pieces.
    FreePartitions();
    const unsigned int uiCount = kStream.ReadU32();
    // Each piece needs at least MIN_PIECE_BYTES, so, for example, 100 pieces are refused unless
    // 1100 bytes remain.
    if (uiCount == 0 || !kStream.CheckRemaining(uiCount, MIN_PIECE_BYTES)) return;
    Partition* pkPartitions = NewPartitionArray<Partition>(uiCount);
    if (!pkPartitions) {
        kStream.MarkDamaged();
        return;
    }
    // Placement-new gives every piece null arrays and zero counts, so Free works even on pieces
    // the loop below never reaches.
    for (unsigned int i = 0; i < uiCount; ++i) new (&pkPartitions[i]) Partition();
    // Installed before filling, so a break part way still leaves every piece owned and later
    // released by FreePartitions.
    m_pkPartitions = pkPartitions;
    m_uiPartitions = uiCount;

    for (unsigned int i = 0; i < uiCount && !kStream.HasReadFault(); ++i) {
        Partition& kPiece = pkPartitions[i];
        kPiece.m_usVertices = kStream.ReadU16();
        kPiece.m_usTriangles = kStream.ReadU16();
        kPiece.m_usBones = kStream.ReadU16();
        kPiece.m_usStrips = kStream.ReadU16();
        kPiece.m_usBonesPerVertex = kStream.ReadU16();
        const size_t uiVertices = kPiece.m_usVertices;
        // Widened before multiplying: 65535 vertices × 4 bones per vertex is far beyond 16 bits.
        const size_t uiInfluences = uiVertices * kPiece.m_usBonesPerVertex;

        kPiece.m_pusBones = ReadU16s(kStream, kPiece.m_usBones);
        kPiece.m_pusVertexMap = ReadU16s(kStream, uiVertices);
        if (uiInfluences && kStream.CheckRemaining(uiInfluences, sizeof(float))) {
            kPiece.m_pfWeights = NewPartitionArray<float>(uiInfluences);
            if (kPiece.m_pfWeights) {
                kStream.ReadF32Array(kPiece.m_pfWeights, uiInfluences);
            } else {
                kStream.MarkDamaged();
            }
        }
        if (kPiece.m_usStrips > 0) {
            kPiece.m_pusStripLengths = ReadU16s(kStream, kPiece.m_usStrips);
            if (!kPiece.m_pusStripLengths) {
                // The lengths could not be read: nothing tells how many entries follow.
                kPiece.m_usStrips = 0;
                // With the strip count zeroed, GetEntryCount would fall back to three per
                // triangle. Clearing the triangles keeps it from claiming entries that were never
                // read.
                kPiece.m_usTriangles = 0;
                break;
            }
        }
        const unsigned int uiEntries = kPiece.GetEntryCount();
        kPiece.m_pusTriList = ReadU16s(kStream, uiEntries);
        // The flag byte is read even when there are no influences, as SaveBinary always writes it.
        const bool bPalette = kStream.ReadU8() != 0;
        if (bPalette && uiInfluences && kStream.CheckRemaining(uiInfluences, 1)) {
            kPiece.m_pucBonePalette = NewPartitionArray<unsigned char>(uiInfluences);
            if (kPiece.m_pucBonePalette) {
                kStream.Read(kPiece.m_pucBonePalette, uiInfluences);
            } else {
                kStream.MarkDamaged();
            }
        }
        // Checked once per piece, before the range tests, so those tests never look at arrays
        // filled by a faulted read.
        if (kStream.HasReadFault()) break;

        // Renderers index the piece's vertices with the entries and its bone list with the
        // palette: values outside them would reach past those arrays.
        bool bSound = kPiece.m_pusTriList == nullptr || AllBelow(kPiece.m_pusTriList, uiEntries, kPiece.m_usVertices);
        if (kPiece.m_pucBonePalette) {
            // With a bone count of 4, only palette values 0 to 3 pass.
            for (size_t j = 0; j < uiInfluences && bSound; ++j) bSound = kPiece.m_pucBonePalette[j] < kPiece.m_usBones;
        }
        if (!bSound) {
            // The refused piece stays in the array with its arrays, and the pieces after it stay
            // empty.
            kStream.MarkDamaged();
            break;
        }
    }
}

void SgSkinPartition::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.WriteU32(m_uiPartitions);
    for (unsigned int i = 0; i < m_uiPartitions; ++i) {
        const Partition& kPiece = m_pkPartitions[i];
        // An array that is missing is written as zeros so that the counts stay true to the record.
        auto WriteU16s = [&kStream](const unsigned short* pusArray, size_t uiCount) {
            for (size_t j = 0; j < uiCount; ++j) kStream.WriteU16(pusArray ? pusArray[j] : 0);
        };
        // Widened before multiplying, as in LoadBinary.
        const size_t uiInfluences = static_cast<size_t>(kPiece.m_usVertices) * kPiece.m_usBonesPerVertex;
        kStream.WriteU16(kPiece.m_usVertices);
        kStream.WriteU16(kPiece.m_usTriangles);
        kStream.WriteU16(kPiece.m_usBones);
        kStream.WriteU16(kPiece.m_pusStripLengths ? kPiece.m_usStrips : 0);
        kStream.WriteU16(kPiece.m_usBonesPerVertex);
        WriteU16s(kPiece.m_pusBones, kPiece.m_usBones);
        WriteU16s(kPiece.m_pusVertexMap, kPiece.m_usVertices);
        for (size_t j = 0; j < uiInfluences; ++j) kStream.WriteF32(kPiece.m_pfWeights ? kPiece.m_pfWeights[j] : 0.0f);
        if (kPiece.m_pusStripLengths) WriteU16s(kPiece.m_pusStripLengths, kPiece.m_usStrips);
        // A plain copy used only to count entries the way the load will. It shares the pointers,
        // and Partition has no destructor, so nothing is freed when it goes.
        Partition kEntries = kPiece;
        if (!kPiece.m_pusStripLengths) kEntries.m_usStrips = 0;
        WriteU16s(kPiece.m_pusTriList, kEntries.GetEntryCount());
        kStream.WriteU8(kPiece.m_pucBonePalette ? 1 : 0);
        // With zero influences the flag can be 1 and no bytes follow, matching the load, which
        // then reads none.
        if (kPiece.m_pucBonePalette) kStream.Write(kPiece.m_pucBonePalette, uiInfluences);
    }
}

bool SgSkinPartition::IsEqual(const SgObject* pkObject) const {
    // SgObject::IsEqual runs first. The cast is still checked, so another class is unequal.
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgSkinPartition* pkOther = SgDynamicCast<SgSkinPartition>(pkObject);
    if (!pkOther || m_uiPartitions != pkOther->m_uiPartitions) return false;
    for (unsigned int i = 0; i < m_uiPartitions; ++i) {
        const Partition& a = m_pkPartitions[i];
        const Partition& b = pkOther->m_pkPartitions[i];
        if (a.m_usVertices != b.m_usVertices || a.m_usTriangles != b.m_usTriangles || a.m_usBones != b.m_usBones ||
            a.m_usStrips != b.m_usStrips || a.m_usBonesPerVertex != b.m_usBonesPerVertex) {
            return false;
        }
        const size_t uiInfluences = static_cast<size_t>(a.m_usVertices) * a.m_usBonesPerVertex;
        // Strip lengths are compared before the entries. By then both pieces have lengths or
        // neither does, so a's entry count also holds for b.
        if (!ArraysEqual(a.m_pusBones, b.m_pusBones, a.m_usBones) ||
            !ArraysEqual(a.m_pusVertexMap, b.m_pusVertexMap, a.m_usVertices) ||
            !ArraysEqual(a.m_pfWeights, b.m_pfWeights, uiInfluences) ||
            !ArraysEqual(a.m_pusStripLengths, b.m_pusStripLengths, a.m_usStrips) ||
            !ArraysEqual(a.m_pusTriList, b.m_pusTriList, a.GetEntryCount()) ||
            !ArraysEqual(a.m_pucBonePalette, b.m_pucBonePalette, uiInfluences)) {
            return false;
        }
    }
    return true;
}
