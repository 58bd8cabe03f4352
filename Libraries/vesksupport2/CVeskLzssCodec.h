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
// and copies to 4-255 bytes; incremental decoders rely on that. Both decoders (Decode here and the
// engine's incremental CVeskLZSSState) decode through DecodeCodes, so a stream is accepted or
// refused alike by both: a code is damaged when its run exceeds the window, its distance (for
// backward copies distance plus length) reaches the window, it reaches before the first byte
// decoded, or it does not fit the output.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskCodec.h"

class CVeskLzssCodec : public CVeskCodec {
public:
    static constexpr int kWindowSize = 1024;
    // No code yields more than this per byte of it (a 4-byte run of a whole window), so a packed
    // stream of n bytes unpacks to at most n times this many.
    static constexpr int kMostBytesPerPackedByte = kWindowSize / 4;
    static bool CanYield(int64_t packedLength, int64_t unpackedLength) {
        return unpackedLength >= 0 && packedLength >= 0 && unpackedLength <= packedLength * kMostBytesPerPackedByte;
    }

    // The destination needs room for length + 4 bytes.
    int Encode(void* destination, const void* source, int length) override;
    // Writes nothing into the destination past the bytes it decodes, even where the destination
    // is larger than the unpacked data or the stream turns out damaged.
    int Decode(void* destination, int destinationSize, const void* source, int length) override;

    // Decodes the codes at in[0 .. have) to out[*p ..] while p is below stop, where out[0 .. *p)
    // holds at least the last window bytes decoded and every code must fit before end. Advances
    // *used past the codes decoded and *p past their bytes. Returns kDamaged at a code breaking the
    // limits, kCutOff at a code cut off by the end of in, kDone when in is used up or p reached stop.
    // Tail::Exact writes nothing past the decoded bytes; Tail::Scratch, for a decoder's own buffer,
    // lets whole-word copies run past them (never past end), where later codes write over them.
    static constexpr int kDamaged = -1;
    static constexpr int kCutOff = 0;
    static constexpr int kDone = 1;
    enum class Tail { Exact, Scratch };
    static int DecodeCodes(const unsigned char* in, int have, int* used, unsigned char* out, int* p, int end, int stop,
                           int window, Tail tail = Tail::Exact);

    // Decoding takes the widest instructions the processor offers (on x86-64, AVX-512 or AVX2
    // where present, else SSE2). Tests take each set it offers in turn: they are numbered from the
    // widest (0, the one in use unless another is picked) to the baseline (count - 1).
    static int InstructionSetCount();
    static void UseInstructionSet(int index);

private:
    int m_iWindowSize = kWindowSize;
};
