#pragma once
// DirectDraw surface files holding DXT1, DXT3 or DXT5 block-compressed images, with or without a
// mipmap chain. Cube maps and volume textures are refused.
#include "Libraries/SgSDK/render/SgImageReader.h"

class SgDDSReader : public SgImageReader {
public:
    SgDDSReader();

    SgPixelData* ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) override;
    bool ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                    SgPixelFormat& kFormat, bool& bMipmaps) override;

private:
    // The last header read; a level count of 0 asks for the full chain.
};
