#pragma once
// Incremental decoder of the LZ code stream (CVeskLzssCodec.h): packed bytes come in through
// ReadRaw as they are needed, unpacked bytes go out through Read, so that a packed archive entry
// is read like any other file without unpacking it whole.
//
// The last window-size bytes decoded stay in the output buffer while more input may come,
// because back references of later codes read them. The stream is outside input: each code goes
// through the codec's one checked decoding loop (CVeskLzssCodec::DecodeCodes), and a code it
// refuses, or one cut off by the end of the stream, marks the stream damaged. Read then delivers
// the bytes decoded before the damage and nothing more.
//
// This class lives with the engine's file layer rather than in the support library because its
// buffers come from the engine's shared buffer caches (SgMemCache, held through SgPointer).
#include "Libraries/SgSDK/core/SgMemCache.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskObject.h"

class CVeskLZSSState : public CVeskObjectNoCopy {
public:
    static constexpr int kDefaultWindowSize = 1024;
    // Room of the buffers beyond the window.
    static constexpr int kSlack = 16384;
    // Decoded bytes kept before the window when the output buffer is compacted.
    static constexpr int kHistorySlack = 64;

    explicit CVeskLZSSState(int iWindowSize = kDefaultWindowSize);
    virtual ~CVeskLZSSState();

    // Supplies up to iCount packed bytes; fewer only at the end of the stream.
    virtual int ReadRaw(void* pvBuffer, int iCount) = 0;

    // Delivers up to iCount unpacked bytes; fewer only at the end of the data, or when the stream
    // turned out damaged, or when the buffers could not be had.
    int Read(void* pvBuffer, int iCount);

    bool IsDamaged() const { return m_bDamaged; }
    // False when the buffers could not be allocated (Read then delivers nothing).
    bool HasBuffers() const { return m_pucInput && m_pucOutput; }

protected:
    // Decodes codes while the output has room for one more (capacity less a window) and the input
    // holds a whole code; true when input was consumed.
    bool Decode();

private:
    bool InputExhausted() const { return m_bEndOfInput && m_iInputRead >= m_iInputFill; }

    int m_iWindowSize;
    unsigned char* m_pucInput = nullptr;
    int m_iInputCapacity;
    int m_iInputFill = 0;
    int m_iInputRead = 0;
    bool m_bEndOfInput = false;
    unsigned char* m_pucOutput = nullptr;
    int m_iOutputCapacity;
    int m_iOutputFill = 0;
    int m_iOutputRead = 0;
    SgPointer<SgMemCache> m_spInputCache;
    SgPointer<SgMemCache> m_spOutputCache;
    bool m_bDamaged = false;
};
