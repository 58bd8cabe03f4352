#pragma once
// Animation keys: every animated channel is a plain array of key records of one kind. A kind is
// a content (what the key holds) and a key type (how it is interpolated); its index,
// 5 x content + type, selects its entries in the key function tables. The owner of an array keeps
// only the handle (the first record), the count and the type.
//
// Every record begins with this head. The stride is the in-memory size of the record's kind,
// written when the array is made, so code that walks an array of any kind steps by the stride of
// the first record. Records are not file records: files are read and written field by field.
#include <cstddef>
#include <new>

enum SgKeyContent : unsigned int {
    SG_KEYS_FLOAT = 0,
    SG_KEYS_POS = 1,
    SG_KEYS_ROT = 2,
    SG_KEYS_COLOR = 3,
};

// The number scene files store as a key type.
enum SgKeyType : unsigned int {
    SG_KEY_NONE = 0,
    SG_KEY_LINEAR = 1,
    SG_KEY_BEZIER = 2,
    SG_KEY_TCB = 3,
    // Rotations only: three float arrays of angles.
    SG_KEY_EULER = 4,
};

inline constexpr unsigned int SG_KEY_TYPE_COUNT = 5;
inline constexpr unsigned int SG_KEY_CONTENT_COUNT = 4;
inline constexpr unsigned int SG_KEY_KIND_COUNT = SG_KEY_CONTENT_COUNT * SG_KEY_TYPE_COUNT;
// What SgKeyKindIndex gives for a type or content that names no kind.
inline constexpr unsigned int SG_KEY_NO_KIND = SG_KEY_KIND_COUNT;

inline constexpr unsigned int SgKeyKindIndex(unsigned int uiContent, unsigned int uiType) {
    return uiContent < SG_KEY_CONTENT_COUNT && uiType < SG_KEY_TYPE_COUNT ? SG_KEY_TYPE_COUNT * uiContent + uiType
                                                                          : SG_KEY_NO_KIND;
}

struct SgAnimKey {
    // In the controller's key time, seconds.
    float m_fTime = 0.0f;
    unsigned int m_uiStride = 0;
};

// Record i of an array of any kind.
inline const SgAnimKey* SgKeyAt(const SgAnimKey* pkKeys, unsigned int uiIndex) {
    return reinterpret_cast<const SgAnimKey*>(reinterpret_cast<const char*>(pkKeys) +
                                              static_cast<size_t>(uiIndex) * pkKeys->m_uiStride);
}
inline SgAnimKey* SgKeyAt(SgAnimKey* pkKeys, unsigned int uiIndex) {
    return reinterpret_cast<SgAnimKey*>(reinterpret_cast<char*>(pkKeys) +
                                        static_cast<size_t>(uiIndex) * pkKeys->m_uiStride);
}

// The block of a key array: the count in a header before the first record, padded so that records
// holding pointers (Euler rotations) stay aligned. Blocks come from the allocator table.
namespace SgKeyArrayBlock {
inline constexpr size_t HEADER_SIZE = alignof(std::max_align_t);
// Room for uiCount records of uiStride bytes with the count set; the records are not constructed.
// Null when the size overflows or the allocator refuses.
void* Allocate(unsigned int uiCount, size_t uiStride);
// The first record's address.
inline void* FirstRecord(void* pvBlock) { return static_cast<char*>(pvBlock) + HEADER_SIZE; }
// Frees the block of the array whose first record this is; null is ignored.
void Free(SgAnimKey* pkKeys);
// The count stored with the array.
unsigned int GetCount(const SgAnimKey* pkKeys);
}  // namespace SgKeyArrayBlock

// Makes an array of uiCount constructed records of type T with their stride set; null for a count
// of 0 and when no memory was had.
template <class T>
T* SgMakeKeyArray(unsigned int uiCount) {
    if (uiCount == 0) return nullptr;
    void* pvBlock = SgKeyArrayBlock::Allocate(uiCount, sizeof(T));
    if (!pvBlock) return nullptr;
    T* pkKeys = static_cast<T*>(SgKeyArrayBlock::FirstRecord(pvBlock));
    for (unsigned int i = 0; i < uiCount; ++i) {
        new (&pkKeys[i]) T;
        pkKeys[i].m_uiStride = sizeof(T);
    }
    return pkKeys;
}
