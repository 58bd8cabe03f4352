/*
 * Reads and drops the given byte count in pieces of at most 256 bytes through a stack buffer, and
 * stops early once the stream reports a read fault.
 */
#include "Libraries/SgSDK/animation/SgKeyKindFunctions.h"

void SgKeyKindFunctions::Skip(SgStream& kStream, size_t uiBytes) {
    unsigned char aucScratch[256];
    while (uiBytes && !kStream.HasReadFault()) {
        const size_t uiPiece = uiBytes < sizeof aucScratch ? uiBytes : sizeof aucScratch;
        kStream.Read(aucScratch, uiPiece);
        uiBytes -= uiPiece;
    }
}
