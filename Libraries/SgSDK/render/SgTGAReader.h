#pragma once
// Targa files: colour-mapped, true-colour and grey images, raw or run-length encoded.
#include "Libraries/SgSDK/render/SgImageReader.h"

class SgTGAReader : public SgImageReader {
public:
    SgTGAReader();
    ~SgTGAReader() override;

    SgPixelData* ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) override;
    bool ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                    SgPixelFormat& kFormat, bool& bMipmaps) override;

private:
    // Converted colour-map entries (R, G, B, A) and one row of stored pixels; both grow to the
    // largest size needed and are kept between files.
    bool GrowBuffer(unsigned char*& rpucBuffer, unsigned int& ruiSize, unsigned int uiNeeded);
    bool ReadColorMap(Input& kIn);
    // Stored pixels of one row into pixel-data bytes; false for a colour-map index outside the map.
    bool ConvertRow(const unsigned char* pucIn, unsigned char* pucOut) const;

    // The last header read.
    unsigned int m_uiImageType = 0;
    unsigned int m_uiColorMapType = 0;
    unsigned int m_uiColorMapFirst = 0;
    unsigned int m_uiColorMapLength = 0;
    unsigned int m_uiColorMapEntryBits = 0;
    unsigned int m_uiPixelDepth = 0;
    bool m_bTopDown = false;

    unsigned char* m_pucColorMap = nullptr;
    unsigned int m_uiColorMapSize = 0;
    unsigned char* m_pucRow = nullptr;
    unsigned int m_uiRowSize = 0;
};
