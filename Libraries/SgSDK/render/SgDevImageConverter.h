#pragma once
// The full image converter that the engine application installs: reads BMP, DDS, SGI, TGA and the
// engine's own image files, decodes block-compressed images, builds mipmap chains and bump maps,
// and repacks pixels between palettised, 16-, 24- and 32-bit layouts.
#include "Libraries/SgSDK/core/SgTPointerList.h"
#include "Libraries/SgSDK/render/SgBlockDecoder.h"
#include "Libraries/SgSDK/render/SgImageConverter.h"
#include "Libraries/SgSDK/render/SgImageReader.h"

class SgDevImageConverter : public SgImageConverter {
public:
    using BlockDecoder = SgBlockDecoder;

    SgDevImageConverter();
    ~SgDevImageConverter() override;

    bool ReadImageFileInfo(const char* pcFileName, unsigned int& uiWidth, unsigned int& uiHeight,
                           SgPixelFormat& kFormat, bool& bMipmaps) override;
    SgPixelData* ReadImageFile(const char* pcFileName, SgPixelData* pkReuse) override;
    bool CanConvertPixelData(const SgPixelFormat& kSrcFormat, const SgPixelFormat& kDestFormat) override;
    SgPixelData* ConvertPixelData(SgPixelData& kSource, const SgPixelFormat& kDestFormat, SgPixelData* pkReuse,
                                  bool bMipmaps) override;
    // True when the first reader that takes the extension can open the file.
    virtual bool IsImageFile(const char* pcFileName);
    // Converts one level, or every level of the destination for -1, from the source; false for a
    // pair of formats without a conversion, unequal sizes, or a source with too few levels.
    virtual bool ConvertPixelDataFormat(SgPixelData& kDest, const SgPixelData& kSource, int iLevel);

    // Readers are tried from the head; the one added last comes first.
    void AddReader(SgImageReader* pkReader);
    BlockDecoder& GetBlockDecoder() { return m_kBlockDecoder; }

    // The full mipmap chain of a one-level palettised, RGB24 or RGBA32 image, in RGB24 (from PAL8
    // or RGB24) or RGBA32 (from PALA8 or RGBA32); the offered pixel data is used when it has that
    // format and at least two levels. Null for other sources or when level 0 cannot be made.
    SgPixelData* BuildMipmaps(const SgPixelData& kSource, SgPixelData* pkReuse);
    // Bump offsets from the height in the first byte of each RGB24 or RGBA32 pixel; null for other
    // sources.
    SgPixelData* BuildBumpMap(const SgPixelData& kSource, const SgPixelFormat& kDestFormat);

private:
    bool ConvertLevel(SgPixelData& kDest, const SgPixelData& kSource, unsigned int uiLevel);

    BlockDecoder m_kBlockDecoder;
    SgTPointerList<SgImageReader*> m_kReaders;
};
