#pragma once
// A stretch of sound memory: a chunk of a loaded file (with the file's bytes) or a free block of
// the budget (without data). Copying a block copies its size and pointer; the sound memory owns
// the bytes.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CSndMemoryBlockPC : public CVeskObject {
public:
    explicit CSndMemoryBlockPC(uint32_t uiSize = 0) : m_uiSize(uiSize) {}

    uint32_t m_uiSize;
    void* m_pData = nullptr;
};
