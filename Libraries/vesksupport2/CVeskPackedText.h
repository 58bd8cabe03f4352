#pragma once
// A text kept packed with the framework's LZ coder when that saves room, raw otherwise. The INI
// cache keeps the raw texts of its files this way.
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskPackedText : public CVeskHeapObject {
public:
    // Builds the block from length bytes (callers pass the text's length plus its NUL). Texts of
    // 32 bytes or less, and texts that do not pack smaller, are kept raw.
    CVeskPackedText(const char* text, int length);
    ~CVeskPackedText();
    CVeskPackedText(const CVeskPackedText&) = delete;
    CVeskPackedText& operator=(const CVeskPackedText&) = delete;

    // Writes the unpacked bytes (GetUnpackedLength of them) into out; false when out is too small
    // or the kept bytes do not unpack to the recorded length.
    bool Unpack(char* out, int outSize) const;
    // The text (unpacked length - 1 characters); empty when the kept bytes do not unpack.
    VeskString GetText() const;

    bool IsPacked() const { return m_iStoredLength != m_iUnpackedLength; }
    const unsigned char* GetStoredBytes() const { return m_pucStored; }
    int GetStoredLength() const { return m_iStoredLength; }
    int GetUnpackedLength() const { return m_iUnpackedLength; }

private:
    unsigned char* m_pucStored = nullptr;
    int m_iStoredLength = 0;
    int m_iUnpackedLength = 0;
    bool m_bOwns = true;
};
