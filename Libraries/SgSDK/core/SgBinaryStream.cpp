/*
 * Reads a text line one byte at a time through the stream's own Read and drops carriage returns
 * wherever they fall.
 */
#include "Libraries/SgSDK/core/SgBinaryStream.h"

size_t SgBinaryStream::ReadLine(char* pcBuffer, size_t uiSize) {
    if (uiSize < 2) {
        if (pcBuffer && uiSize == 1) pcBuffer[0] = '\0';
        return 0;
    }
    size_t uiConsumed = 0;
    size_t uiStored = 0;
    while (uiStored < uiSize - 1) {
        char c;
        // A short read ends the line early, and the bytes already stored are kept.
        if (Read(&c, 1) != 1) break;
        ++uiConsumed;
        if (c == '\n') break;
        if (c == '\r') continue;
        pcBuffer[uiStored++] = c;
    }
    pcBuffer[uiStored] = '\0';
    return uiConsumed;
}
