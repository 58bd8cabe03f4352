#pragma once
// The engine's own image files: scene files whose only top-level object is pixel data.
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgImageReader.h"

class SgVRFImageReader : public SgImageReader {
public:
    SgVRFImageReader();

    // The file's pixel data, which the reader's stream holds until the next file; pixel data
    // offered for reuse is not used.
    SgPixelData* ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) override;
    // Reads the whole file and reports its pixel data's level-0 size and format; the file has
    // mipmaps when the pixel data has more than one level.
    bool ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                    SgPixelFormat& kFormat, bool& bMipmaps) override;

private:
    SgPixelData* Load(SgBinaryStream& kFile);

    SgStream m_kStream;
};
