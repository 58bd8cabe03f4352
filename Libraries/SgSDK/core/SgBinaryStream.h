#pragma once
// Abstract byte stream of the engine: files (SgFile) and, in tests, memory buffers. The
// scene-file loader reads and writes its records through it.
#include <cstddef>

#include "Libraries/vesksupport2/VeskMem.h"

class SgBinaryStream : public CVeskHeapObject {
public:
    virtual ~SgBinaryStream() = default;
    virtual bool IsGood() const = 0;
    // Returns the bytes read; fewer than asked only at the end of the data or on failure, so
    // callers can tell a short read.
    virtual size_t Read(void* pvBuffer, size_t uiCount) = 0;
    // Returns the bytes written.
    virtual size_t Write(const void* pvBuffer, size_t uiCount) = 0;

    // Reads one line: bytes up to a line feed (consumed, not stored), the end of the stream, or
    // size - 1 stored characters; carriage returns are dropped; the text is NUL-terminated.
    // Returns the bytes consumed. A size below 2 gives an empty text and 0.
    size_t ReadLine(char* pcBuffer, size_t uiSize);
};
