#pragma once
// An image in memory: a pixel format, an optional palette and one buffer that holds a chain of
// mipmap levels back to back. Renderers re-upload a texture whose pixel data's revision differs
// from the one they recorded.
#include <cstdint>

#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/render/SgPalette.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"

class SgPixelData : public SgObject {
    SG_DECLARE_RTTI
public:
    // Largest side and buffer that images read from outside data may have; larger sizes in a
    // file or record mean it is damaged.
    enum : unsigned int { MAX_SIDE = 16384, MAX_BUFFER_BYTES = 1u << 28 };

    // What the scene-file loader creates: default format, no palette, no levels, no buffer.
    SgPixelData();
    // A chain of levels; a level count of 0 asks for the full chain when both sides are powers of
    // two, else for one level. The buffer starts zero-filled.
    SgPixelData(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat,
                unsigned int uiLevels = 1);
    // Copies format, levels and pixels; a palette is copied into a new palette of this object's
    // own, prepared on every renderer.
    explicit SgPixelData(const SgPixelData& kSource);
    ~SgPixelData() override;

    SgPixelData& operator=(const SgPixelData&) = delete;

    // Address of a pixel of a level, without bounds checks; null for the compressed formats.
    unsigned char* GetPixel(unsigned int uiX, unsigned int uiY, unsigned int uiLevel = 0);

    unsigned int GetWidth(unsigned int uiLevel = 0) const { return uiLevel < m_uiLevels ? m_puiWidth[uiLevel] : 0; }
    unsigned int GetHeight(unsigned int uiLevel = 0) const { return uiLevel < m_uiLevels ? m_puiHeight[uiLevel] : 0; }
    // Byte offset of a level in the buffer; the offset past the last level is the total size.
    unsigned int GetOffset(unsigned int uiLevel) const { return uiLevel <= m_uiLevels && m_puiOffset ? m_puiOffset[uiLevel] : 0; }
    unsigned int GetLevelSize(unsigned int uiLevel) const { return GetOffset(uiLevel + 1) - GetOffset(uiLevel); }
    unsigned int GetTotalSize() const { return GetOffset(m_uiLevels); }
    unsigned int GetNumMipmapLevels() const { return m_uiLevels; }
    unsigned int GetBytesPerPixel() const { return m_uiBytesPerPixel; }
    const SgPixelFormat& GetPixelFormat() const { return m_kFormat; }
    SgPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(SgPalette* pkPalette) { m_spPalette = pkPalette; }
    unsigned char* GetPixels() { return m_pucPixels; }
    const unsigned char* GetPixels() const { return m_pucPixels; }
    unsigned char* GetLevelPixels(unsigned int uiLevel) { return m_pucPixels + GetOffset(uiLevel); }
    const unsigned char* GetLevelPixels(unsigned int uiLevel) const { return m_pucPixels + GetOffset(uiLevel); }
    unsigned int GetRevision() const { return m_uiRevision; }
    // For code that changes the pixels in place.
    void MarkAsChanged() { ++m_uiRevision; }

    // Bytes of one level of the given size in the given format: whole 4 x 4 blocks for the
    // compressed formats, else width x height x bytes per pixel.
    static uint64_t LevelBytes(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat);
    // The level count the constructor makes for a request of 0 levels.
    static unsigned int FullChainLevels(unsigned int uiWidth, unsigned int uiHeight);
    // True when an image of that size and level count stays within MAX_SIDE and MAX_BUFFER_BYTES
    // and has pixels; readers refuse anything else.
    static bool IsAcceptableSize(unsigned int uiWidth, unsigned int uiHeight, const SgPixelFormat& kFormat,
                                 unsigned int uiLevels);

    static SgObject* CreateObject();
    // Record: the eight words of the format as stored, the palette's link id, level count, bytes
    // per pixel, width, height and offset of each level, the total size and the pixels. A record
    // whose sizes do not fit together (levels reaching past the total size, a byte count that is
    // not the format's) fails the load as damaged.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

private:
    // False for a record whose values do not fit together; a record cut short is left to the
    // stream, which has already marked the file truncated.
    bool ReadLevels(SgStream& kStream);
    void FreeStorage();
    bool AllocateArrays(unsigned int uiLevels);

    SgPixelFormat m_kFormat;
    SgPointer<SgPalette> m_spPalette;
    unsigned char* m_pucPixels = nullptr;
    unsigned int m_uiBufferSize = 0;
    unsigned int* m_puiWidth = nullptr;
    unsigned int* m_puiHeight = nullptr;
    unsigned int* m_puiOffset = nullptr;
    unsigned int m_uiLevels = 0;
    unsigned int m_uiBytesPerPixel = 0;
    unsigned int m_uiRevision = 1;
};
