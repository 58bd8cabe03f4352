/*
 * Keeps a key array's count in a header of HEADER_SIZE bytes in front of the first record.
 * Allocate writes the count, and Free and GetCount step back from a first-record pointer to reach
 * it.
 */
#include "Libraries/SgSDK/animation/SgAnimKey.h"

#include <cstdint>
#include <cstring>

#include "Libraries/vesksupport2/VeskMem.h"

namespace {

void* BlockOf(const SgAnimKey* pkKeys) {
    return const_cast<char*>(reinterpret_cast<const char*>(pkKeys)) - SgKeyArrayBlock::HEADER_SIZE;
}

}  // namespace

void* SgKeyArrayBlock::Allocate(unsigned int uiCount, size_t uiStride) {
    // The bound keeps HEADER_SIZE + uiCount * uiStride within size_t. A zero stride is refused as
    // well, which keeps the division defined.
    if (uiStride == 0 || uiCount > (SIZE_MAX - HEADER_SIZE) / uiStride) return nullptr;
    void* pvBlock = VeskMem::AllocObject(HEADER_SIZE + uiCount * uiStride);
    if (!pvBlock) return nullptr;
    // The count is copied bytewise into raw memory, since no object is constructed in the header.
    memcpy(pvBlock, &uiCount, sizeof uiCount);
    return pvBlock;
}

void SgKeyArrayBlock::Free(SgAnimKey* pkKeys) {
    if (pkKeys) VeskMem::FreeObject(BlockOf(pkKeys));
}

unsigned int SgKeyArrayBlock::GetCount(const SgAnimKey* pkKeys) {
    unsigned int uiCount = 0;
    if (pkKeys) memcpy(&uiCount, BlockOf(pkKeys), sizeof uiCount);
    return uiCount;
}
