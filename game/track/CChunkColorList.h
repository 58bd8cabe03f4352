#pragma once
// The scenery colour samples of one chunk: positions (relative to the chunk's start in newer
// chunk lists) with the colour of the scenery there, in the 10-byte layout of the file record.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"

struct CChunkColorSample {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t flag = 0;
};
static_assert(sizeof(CChunkColorSample) == 10, "samples are kept in the file record's layout");

class CChunkColorList : public CVeskRC {
public:
    CChunkColorList() = default;
    ~CChunkColorList() override;

    CVeskArray<CChunkColorSample> m_kSamples;
};
