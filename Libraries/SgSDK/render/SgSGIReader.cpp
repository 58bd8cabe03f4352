/*
 * Decodes SGI image files into pixel data. ReadHeader parses and checks the fixed 512-byte header
 * and keeps the channel count, bytes per channel and storage kind in members. ReadFile depends on
 * that state, so it reads the header first, allocates the image, and passes the stream to
 * ReadVerbatim or ReadRunLength. Both of those write each channel into its own byte of every pixel
 * and flip the rows so the first stored row ends up last. ExpandGrey then spreads grey and alpha
 * over the RGB or RGBA layout.
 */
#include "Libraries/SgSDK/render/SgSGIReader.h"

namespace {
// The base reader takes this extension list; the null entry ends it.
const char* const s_apcSGIExtensions[] = {".sgi", ".rgb", ".rgba", ".int", ".inta", nullptr};
const unsigned int SGI_HEADER_BYTES = 512;
const uint16_t SGI_MAGIC = 474;
}  // namespace

SgSGIReader::SgSGIReader() : SgImageReader(s_apcSGIExtensions) {}

bool SgSGIReader::ReadHeader(SgBinaryStream& kFile, unsigned int& uiWidth, unsigned int& uiHeight,
                             SgPixelFormat& kFormat, bool& bMipmaps) {
    Input kIn(kFile);
    // Header fields are big-endian. The reads and skips add up to 2+1+1+2+2+2+2+4+4+84+4+404 = 512
    // bytes, so the stream is left at the first byte after the header.
    const uint16_t usMagic = kIn.U16BE();
    const uint8_t ucStorage = kIn.U8();
    m_uiBytesPerChannel = kIn.U8();
    kIn.U16BE();  // dimension
    m_uiWidth = kIn.U16BE();
    m_uiHeight = kIn.U16BE();
    m_uiChannels = kIn.U16BE();
    kIn.U32BE();  // minimum
    kIn.U32BE();  // maximum
    kIn.Skip(84);
    kIn.U32BE();  // colour-map kind
    kIn.Skip(404);
    // The stream state is checked once, after every read, so a short file fails here and not
    // part-way through.
    if (!kIn.IsGood() || usMagic != SGI_MAGIC) return false;
    // Storage 0 is verbatim and 1 is run-length. Only those two, with one- or two-byte channels,
    // are accepted.
    if (ucStorage > 1 || (m_uiBytesPerChannel != 1 && m_uiBytesPerChannel != 2)) return false;
    // An image without channels would leave every pixel unwritten.
    if (m_uiChannels == 0 || m_uiChannels > 4) return false;
    m_bRunLength = ucStorage == 1;
    // Two or four channels carry alpha and get four bytes per pixel; one or three get three. A
    // grey image with alpha is therefore RGBA32, and ExpandGrey fills it out.
    m_kFormat = (m_uiChannels == 2 || m_uiChannels == 4) ? SgPixelFormat::RGBA32 : SgPixelFormat::RGB24;
    return HandOutHeader(uiWidth, uiHeight, kFormat, bMipmaps);
}

SgPixelData* SgSGIReader::ReadFile(SgBinaryStream& kFile, SgPixelData* pkReuse) {
    if (!ReadHeaderForFile(kFile)) return nullptr;

    // The image has a single level.
    SgPixelData* pkData = MakePixelData(pkReuse, m_uiWidth, m_uiHeight, m_kFormat, 1, false);
    if (!pkData) return nullptr;
    Input kIn(kFile);
    if (!(m_bRunLength ? ReadRunLength(kIn, *pkData) : ReadVerbatim(kIn, *pkData))) {
        // The half-written image goes to Discard together with pkReuse, and the caller gets null.
        Discard(pkData, pkReuse);
        return nullptr;
    }
    ExpandGrey(*pkData);
    return pkData;
}

bool SgSGIReader::ReadVerbatim(Input& kIn, SgPixelData& kData) {
    const unsigned int uiStride = kData.GetBytesPerPixel();
    // Verbatim channels are planar: every row of channel 0, then every row of channel 1, and so
    // on. Each row is uiRowBytes long, and the one buffer is reused for all of them.
    const unsigned int uiRowBytes = m_uiWidth * m_uiBytesPerChannel;
    unsigned char* pucRow = static_cast<unsigned char*>(VeskMem::Alloc(uiRowBytes));
    if (!pucRow) return false;
    unsigned char* pucPixels = kData.GetLevelPixels(0);
    for (unsigned int c = 0; c < m_uiChannels && kIn.IsGood(); ++c) {
        // Rows are stored bottom first, so stored row r lands in output row height - 1 - r. With a
        // height of 4, row 0 goes to row 3. The offset c picks the channel's byte within each
        // pixel.
        for (unsigned int r = 0; r < m_uiHeight && kIn.IsGood(); ++r) {
            kIn.Bytes(pucRow, uiRowBytes);
            // Two-byte values keep their high-order (first) byte.
            unsigned char* pucOut = pucPixels + uint64_t(m_uiHeight - 1 - r) * m_uiWidth * uiStride + c;
            for (unsigned int x = 0; x < m_uiWidth; ++x) pucOut[x * uiStride] = pucRow[x * m_uiBytesPerChannel];
        }
    }
    // The buffer is freed whether or not the reads succeeded.
    VeskMem::Free(pucRow, uiRowBytes);
    return kIn.IsGood();
}

bool SgSGIReader::ReadRunLength(Input& kIn, SgPixelData& kData) {
    // Both tables hold channels x height entries. For 3 channels of 10 rows that is 30 entries of
    // 120 bytes each, and the run data starts at 512 + 240 = 752.
    const unsigned int uiEntries = m_uiChannels * m_uiHeight;
    const size_t uiTableBytes = sizeof(uint32_t) * uiEntries;
    uint32_t* puiStarts = static_cast<uint32_t*>(VeskMem::Alloc(uiTableBytes));
    uint32_t* puiLengths = static_cast<uint32_t*>(VeskMem::Alloc(uiTableBytes));
    bool bGood = puiStarts && puiLengths;
    uint64_t uiDataBytes = 0;
    if (bGood) {
        for (unsigned int i = 0; i < uiEntries; ++i) puiStarts[i] = kIn.U32BE();
        for (unsigned int i = 0; i < uiEntries; ++i) {
            puiLengths[i] = kIn.U32BE();
            // The sum is kept in 64 bits, so many 32-bit lengths cannot wrap it.
            uiDataBytes += puiLengths[i];
        }
        // The sum is the size of the run block, which is read in one piece below; the cap bounds
        // that allocation.
        bGood = kIn.IsGood() && uiDataBytes <= SgPixelData::MAX_BUFFER_BYTES;
    }

    // The run data follows the two tables; the start table holds file offsets into it.
    const uint64_t uiDataStart = SGI_HEADER_BYTES + 2 * uint64_t(uiTableBytes);
    unsigned char* pucRuns = nullptr;
    if (bGood && uiDataBytes) {
        pucRuns = static_cast<unsigned char*>(VeskMem::Alloc(static_cast<size_t>(uiDataBytes)));
        // With a total of 0 nothing is allocated, and every row then fails its first bounds check
        // below.
        bGood = pucRuns && kIn.Bytes(pucRuns, static_cast<size_t>(uiDataBytes));
    }

    const unsigned int uiStride = kData.GetBytesPerPixel();
    const unsigned int uiUnit = m_uiBytesPerChannel;
    unsigned char* pucPixels = kData.GetLevelPixels(0);
    for (unsigned int i = 0; bGood && i < uiEntries; ++i) {
        // Entry i belongs to channel i / height and row i % height, the order in which the tables
        // are laid out.
        const unsigned int c = i / m_uiHeight;
        const unsigned int r = i % m_uiHeight;
        // A start that lies inside the header or the tables would make the subtraction below wrap.
        if (puiStarts[i] < uiDataStart) {
            bGood = false;
            break;
        }
        uint64_t uiPos = puiStarts[i] - uiDataStart;
        // The row is flipped bottom-first and offset by channel, as in the verbatim reader.
        unsigned char* pucOut = pucPixels + uint64_t(m_uiHeight - 1 - r) * m_uiWidth * uiStride + c;
        unsigned int x = 0;
        // Every unit is checked against the end of the run data before it is read. Values of two
        // bytes are big-endian: the count sits in the low byte, the kept value in the high one.
        while (x < m_uiWidth) {
            if (uiPos + uiUnit > uiDataBytes) {
                bGood = false;
                break;
            }
            const unsigned char ucControl = pucRuns[uiPos + uiUnit - 1];
            uiPos += uiUnit;
            unsigned int uiCount = ucControl & 0x7f;
            // A zero count ends the row; any pixels not yet reached keep what the buffer already
            // held.
            if (uiCount == 0) break;
            // With the high bit set, the next count units are copied one by one. With it clear,
            // one unit follows and is repeated count times: control 0x05 followed by the value 9
            // writes five 9s.
            if (ucControl & 0x80) {
                for (; uiCount && x < m_uiWidth; --uiCount, ++x) {
                    if (uiPos + uiUnit > uiDataBytes) {
                        bGood = false;
                        break;
                    }
                    pucOut[x * uiStride] = pucRuns[uiPos];
                    uiPos += uiUnit;
                }
            } else {
                if (uiPos + uiUnit > uiDataBytes) {
                    bGood = false;
                    break;
                }
                const unsigned char ucValue = pucRuns[uiPos];
                uiPos += uiUnit;
                // A count that runs past the row's width is cut off at the width.
                for (; uiCount && x < m_uiWidth; --uiCount, ++x) pucOut[x * uiStride] = ucValue;
            }
            if (!bGood) break;
        }
    }

    // All three buffers are freed on every path, including after a failed allocation.
    if (pucRuns) VeskMem::Free(pucRuns, static_cast<size_t>(uiDataBytes));
    if (puiStarts) VeskMem::Free(puiStarts, uiTableBytes);
    if (puiLengths) VeskMem::Free(puiLengths, uiTableBytes);
    return bGood;
}

void SgSGIReader::ExpandGrey(SgPixelData& kData) const {
    // Three- and four-channel images already fill every byte of the pixel.
    if (m_uiChannels > 2) return;
    const unsigned int uiStride = kData.GetBytesPerPixel();
    unsigned char* puc = kData.GetLevelPixels(0);
    const uint64_t uiPixels = uint64_t(m_uiWidth) * m_uiHeight;
    for (uint64_t i = 0; i < uiPixels; ++i, puc += uiStride) {
        // With two channels, alpha was written into byte 1, so it moves to byte 3 before byte 1 is
        // overwritten with grey.
        if (m_uiChannels == 2) puc[3] = puc[1];
        puc[1] = puc[0];
        puc[2] = puc[0];
    }
}
