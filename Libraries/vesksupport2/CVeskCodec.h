#pragma once
// A byte codec: packs a block into a smaller one and unpacks it again. Lengths are kept by the
// caller; a packed block carries no header.
#include "Libraries/vesksupport2/VeskMem.h"

class CVeskCodec : public CVeskHeapObject {
public:
    virtual ~CVeskCodec() = default;
    // Packs length source bytes into destination; the packed length, or -1 when packing would not
    // make the data smaller (the destination's content is then undefined).
    virtual int Encode(void* destination, const void* source, int length) = 0;
    // Unpacks length packed bytes into destination, which holds destinationSize bytes; the
    // unpacked length, or -1 when the packed bytes are damaged (a code cut short, or one that would
    // write past the destination or copy from before its start).
    virtual int Decode(void* destination, int destinationSize, const void* source, int length) = 0;
};
