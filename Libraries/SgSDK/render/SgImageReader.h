#pragma once
// Reader of one image file format, chosen by the file name's extension. ReadHeader reads only the
// header and keeps its values for the ReadFile that follows (every ReadFile starts with it).
// Readers take any byte stream: the converter hands them an open engine file, tests memory.
//
// Everything a file says is checked before it is used; a damaged or unsupported file is refused
// (false, null) and nothing is read or written outside the buffers.
#include <cstddef>
#include <cstdint>

#include "Libraries/SgSDK/core/SgBinaryStream.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"

class SgImageReader : public CVeskHeapObject {
public:
    virtual ~SgImageReader();

    SgImageReader(const SgImageReader&) = delete;
    SgImageReader& operator=(const SgImageReader&) = delete;

    // The extension, with its leading dot, is one of the reader's; letter case is ignored.
    virtual bool CanRead(const char* pcExtension) const;
    // The whole image. Pixel data offered for reuse is written over and returned when it has the
    // header's level-0 size and format; otherwise new pixel data is made. Null on refusal.
    virtual SgPixelData* ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) = 0;
    // Level-0 size, format, and whether the file holds more than one level.
    virtual bool ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                            SgPixelFormat& kFormat, bool& bMipmaps) = 0;

protected:
    // A null-terminated list of extensions with their dots, such as ".bmp".
    explicit SgImageReader(const char* const* ppcExtensions) : m_ppcExtensions(ppcExtensions) {}

    // Reads fixed-width fields; after the first short read every further read gives zeros and
    // IsGood stays false, so a header can be read whole and checked once.
    class Input {
    public:
        explicit Input(SgBinaryStream& kStream) : m_kStream(kStream) {}
        bool IsGood() const { return m_bGood; }
        bool Bytes(void* pvBuffer, size_t uiCount);
        bool Skip(uint64_t uiCount);
        uint8_t U8();
        uint16_t U16LE();
        uint32_t U32LE();
        uint16_t U16BE();
        uint32_t U32BE();

    private:
        SgBinaryStream& m_kStream;
        bool m_bGood = true;
    };

    // The offered pixel data when it matches (level count too when asked), else new pixel data;
    // null when the size is not acceptable for outside data.
    static SgPixelData* MakePixelData(SgPixelData* pkReuse, unsigned int uiWidth, unsigned int uiHeight,
                                      const SgPixelFormat& kFormat, unsigned int uiLevels, bool bMatchLevels);
    // Drops pixel data made by MakePixelData after a refusal; offered pixel data stays its owner's.
    static void Discard(SgPixelData* pkData, SgPixelData* pkReuse);

    // The end of every ReadHeader: the kept values, once their size is acceptable for outside data.
    bool HandOutHeader(unsigned int& uiWidth, unsigned int& uiHeight, SgPixelFormat& kFormat, bool& bMipmaps) const;
    // The start of every ReadFile, which works from the values ReadHeader kept.
    bool ReadHeaderForFile(SgBinaryStream& kFile);

    // What the last header said.
    unsigned int m_uiWidth = 0;
    unsigned int m_uiHeight = 0;
    SgPixelFormat m_kFormat;
    unsigned int m_uiLevels = 1;
    bool m_bMipmaps = false;

private:
    const char* const* m_ppcExtensions;
};
