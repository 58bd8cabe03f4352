#pragma once
// Silicon Graphics image files: one to four channels of one or two bytes, stored verbatim or
// run-length encoded, bottom row first.
#include "Libraries/SgSDK/render/SgImageReader.h"

class SgSGIReader : public SgImageReader {
public:
    SgSGIReader();

    SgPixelData* ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) override;
    bool ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                    SgPixelFormat& kFormat, bool& bMipmaps) override;

private:
    bool ReadVerbatim(Input& kIn, SgPixelData& kData);
    bool ReadRunLength(Input& kIn, SgPixelData& kData);
    // Spreads one channel (grey) or two (grey, alpha) over the pixel's bytes.
    void ExpandGrey(SgPixelData& kData) const;

    // The last header read.
    unsigned int m_uiChannels = 0;
    unsigned int m_uiBytesPerChannel = 1;
    bool m_bRunLength = false;
};
