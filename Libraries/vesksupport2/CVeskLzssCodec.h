#pragma once
// The framework's byte-oriented LZ coder. Its code stream packs the INI texts the INI cache keeps
// and the packed entries of image archives. Each code starts with one byte:
//
//   0-247          that byte literally
//   255 b          b literally (for bytes 248-255)
//   254 b n        n copies of b;  253 b nlo nhi  the same with a 16-bit count;  250 b  3 copies
//   251 d n        n bytes copied from d bytes back, forward;  252 dlo dhi n  with a 16-bit distance
//   249 d n        n bytes copied from d bytes back reading backwards (out[p+j] = out[p-d-j]);
//   248 dlo dhi n  the same with a 16-bit distance
//
// The encoder keeps every distance (and, for backward copies, distance plus length) below the
// 1,024-byte window, never lets a forward copy overlap its source, and limits runs to 1,024 bytes
// and copies to 4-255 bytes; incremental decoders rely on that.
#include "Libraries/vesksupport2/CVeskCodec.h"

class CVeskLzssCodec : public CVeskCodec {
public:
    static constexpr int kWindowSize = 1024;

    // The destination needs room for length + 4 bytes.
    int Encode(void* destination, const void* source, int length) override;
    int Decode(void* destination, int destinationSize, const void* source, int length) override;

private:
    int m_iWindowSize = kWindowSize;
};
