#pragma once
// Windows bitmaps: uncompressed 4-, 8-, 24- and 32-bit images, bottom-up or top-down.
#include "Libraries/SgSDK/render/SgImageReader.h"

class SgBMPReader : public SgImageReader {
public:
    SgBMPReader();

    SgPixelData* ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) override;
    bool ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                    SgPixelFormat& kFormat, bool& bMipmaps) override;

private:
    // The last header read.
    unsigned int m_uiBitsPerPixel = 0;
    unsigned int m_uiPixelOffset = 0;
    unsigned int m_uiColorsUsed = 0;
    bool m_bTopDown = false;
};
