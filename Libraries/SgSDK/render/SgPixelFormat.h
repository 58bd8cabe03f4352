#pragma once
// Layout of one pixel: a format code, the channel masks, the bit count and two packed words that
// summarise them. Formats are compared by the two packed words alone, so two formats with equal
// masks but different codes (a colour and a bump layout) are different formats.

class SgPixelFormat {
public:
    enum Format : unsigned int {
        FMT_RGB = 0,
        FMT_RGBA = 1,
        FMT_PALETTE = 2,        // 8-bit indices
        FMT_PALETTE_ALPHA = 3,  // 8-bit indices into a palette with alpha
        FMT_DXT1 = 4,
        FMT_DXT3 = 5,
        FMT_DXT5 = 6,
        FMT_RAW24 = 7,          // 24 bits without masks
        FMT_BUMP = 8,           // du, dv
        FMT_BUMP_LUMA = 9,      // du, dv, luminance
    };

    // Palettised 8-bit format.
    constexpr SgPixelFormat() = default;
    // Palettised 8-bit format, whose palette has alpha when the flag is set.
    constexpr explicit SgPixelFormat(bool bAlpha)
        : m_uiFormat(bAlpha ? FMT_PALETTE_ALPHA : FMT_PALETTE),
          m_uiDescription(bAlpha ? 0x23u : 0x22u) {}
    // Colour format: FMT_RGBA when the alpha mask is non-zero, else FMT_RGB.
    constexpr SgPixelFormat(unsigned int uiRed, unsigned int uiGreen, unsigned int uiBlue,
                            unsigned int uiAlpha, unsigned int uiBitsPerPixel)
        : SgPixelFormat(uiAlpha ? FMT_RGBA : FMT_RGB, uiRed, uiGreen, uiBlue, uiAlpha,
                        uiBitsPerPixel) {}
    // Bump format: du and dv take the red and green places, luminance the alpha place;
    // FMT_BUMP_LUMA when the luminance mask is non-zero, else FMT_BUMP.
    constexpr SgPixelFormat(unsigned int uiDu, unsigned int uiDv, unsigned int uiLuma,
                            unsigned int uiBitsPerPixel)
        : SgPixelFormat(uiLuma ? FMT_BUMP_LUMA : FMT_BUMP, uiDu, uiDv, 0, uiLuma, uiBitsPerPixel) {}
    // Every word as given, for scene-file records (the packed words are not recomputed).
    static constexpr SgPixelFormat FromWords(const unsigned int auiWords[8]) {
        SgPixelFormat kFormat;
        kFormat.m_uiFormat = auiWords[0];
        kFormat.m_uiRedMask = auiWords[1];
        kFormat.m_uiGreenMask = auiWords[2];
        kFormat.m_uiBlueMask = auiWords[3];
        kFormat.m_uiAlphaMask = auiWords[4];
        kFormat.m_uiBitsPerPixel = auiWords[5];
        kFormat.m_uiDescription = auiWords[6];
        kFormat.m_uiShift = auiWords[7];
        return kFormat;
    }

    // Codes 0-3, 8 and 9 copy the start-up format of that code; 4-6 give the compressed format of
    // that code; 7 the 24-bit raw format. Other codes leave the format unchanged.
    void SetFromCode(unsigned int uiCode);

    // Same format: equal description and shift words.
    bool operator==(const SgPixelFormat& kOther) const {
        return m_uiDescription == kOther.m_uiDescription && m_uiShift == kOther.m_uiShift;
    }
    bool operator!=(const SgPixelFormat& kOther) const { return !(*this == kOther); }

    unsigned int GetFormat() const { return m_uiFormat; }
    unsigned int GetRedMask() const { return m_uiRedMask; }
    unsigned int GetGreenMask() const { return m_uiGreenMask; }
    unsigned int GetBlueMask() const { return m_uiBlueMask; }
    unsigned int GetAlphaMask() const { return m_uiAlphaMask; }
    unsigned int GetBitsPerPixel() const { return m_uiBitsPerPixel; }
    unsigned int GetDescription() const { return m_uiDescription; }
    unsigned int GetShiftWord() const { return m_uiShift; }

    // Fields of the packed words.
    unsigned int GetDescriptionCode() const { return m_uiDescription & 0x1f; }
    unsigned int GetDescriptionBytes() const { return (m_uiDescription >> 5) & 0x7; }
    unsigned int GetRedBits() const { return (m_uiDescription >> 8) & 0x3f; }
    unsigned int GetGreenBits() const { return (m_uiDescription >> 14) & 0x3f; }
    unsigned int GetBlueBits() const { return (m_uiDescription >> 20) & 0x3f; }
    unsigned int GetAlphaBits() const { return (m_uiDescription >> 26) & 0x3f; }
    unsigned int GetRedShift() const { return m_uiShift & 0x1f; }
    unsigned int GetGreenShift() const { return (m_uiShift >> 5) & 0x1f; }
    unsigned int GetBlueShift() const { return (m_uiShift >> 10) & 0x1f; }
    unsigned int GetAlphaShift() const { return (m_uiShift >> 15) & 0x1f; }

    bool IsCompressed() const { return m_uiFormat >= FMT_DXT1 && m_uiFormat <= FMT_DXT5; }
    bool IsPalettized() const { return m_uiFormat == FMT_PALETTE || m_uiFormat == FMT_PALETTE_ALPHA; }
    bool IsBump() const { return m_uiFormat == FMT_BUMP || m_uiFormat == FMT_BUMP_LUMA; }

    // The start-up formats the readers and the converter compare against.
    static const SgPixelFormat PAL8;
    static const SgPixelFormat PALA8;
    static const SgPixelFormat RGB24;
    static const SgPixelFormat RGBA32;
    static const SgPixelFormat BUMP16;
    static const SgPixelFormat BUMPLUMA32;
    static const SgPixelFormat RGBA16;
    static const SgPixelFormat BGRA16;

private:
    constexpr SgPixelFormat(unsigned int uiCode, unsigned int uiRed, unsigned int uiGreen,
                            unsigned int uiBlue, unsigned int uiAlpha, unsigned int uiBitsPerPixel)
        : m_uiFormat(uiCode), m_uiRedMask(uiRed), m_uiGreenMask(uiGreen), m_uiBlueMask(uiBlue),
          m_uiAlphaMask(uiAlpha), m_uiBitsPerPixel(uiBitsPerPixel), m_uiDescription(uiCode & 0x1f),
          m_uiShift(0) {
        const unsigned int uiBytes = uiBitsPerPixel == 16 ? 2 : uiBitsPerPixel == 24 ? 3 : uiBitsPerPixel == 32 ? 4 : 0;
        m_uiDescription |= uiBytes << 5;
        m_uiDescription |= BitCount(uiRed) << 8;
        m_uiDescription |= BitCount(uiGreen) << 14;
        m_uiDescription |= BitCount(uiBlue) << 20;
        m_uiDescription |= BitCount(uiAlpha) << 26;
        m_uiShift = Shift(uiRed) | (Shift(uiGreen) << 5) | (Shift(uiBlue) << 10) | (Shift(uiAlpha) << 15);
    }

    // Trailing zero bits of the mask; 0 for an empty mask.
    static constexpr unsigned int Shift(unsigned int uiMask) {
        if (!uiMask) return 0;
        unsigned int uiShift = 0;
        while (!(uiMask & 1u)) {
            uiMask >>= 1;
            ++uiShift;
        }
        return uiShift;
    }
    // Consecutive one bits from the mask's shift on.
    static constexpr unsigned int BitCount(unsigned int uiMask) {
        uiMask = uiMask ? uiMask >> Shift(uiMask) : 0;
        unsigned int uiCount = 0;
        while (uiMask & 1u) {
            uiMask >>= 1;
            ++uiCount;
        }
        return uiCount;
    }

    unsigned int m_uiFormat = FMT_PALETTE;
    unsigned int m_uiRedMask = 0;
    unsigned int m_uiGreenMask = 0;
    unsigned int m_uiBlueMask = 0;
    unsigned int m_uiAlphaMask = 0;
    unsigned int m_uiBitsPerPixel = 8;
    unsigned int m_uiDescription = 0x22;
    unsigned int m_uiShift = 0;
};
