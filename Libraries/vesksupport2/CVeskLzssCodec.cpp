#include "Libraries/vesksupport2/CVeskLzssCodec.h"

#include <cstring>

namespace {

constexpr int kMinCopy = 4;
constexpr int kMaxCopy = 255;

int Min(int a, int b) { return a < b ? a : b; }

}  // namespace

int CVeskLzssCodec::Encode(void* destination, const void* source, int length) {
    if (length < 1) return 0;
    const unsigned char* src = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    const int maxDistance = m_iWindowSize - 1;
    int o = 0;
    int pos = 0;
    while (pos < length) {
        const unsigned char b = src[pos];
        const int left = length - pos;

        // Forward match; a match never starts at index 0 and never overlaps the bytes it copies.
        int forward = 0;
        int forwardDistance = 0;
        for (int i = 3; i <= Min(maxDistance, pos - 1); ++i) {
            if (src[pos - i] != b) continue;
            const int limit = Min(Min(kMaxCopy, i), left);
            int k = 0;
            while (k < limit && src[pos + k] == src[pos - i + k]) ++k;
            if (k >= kMinCopy && k > forward) {
                forward = k;
                forwardDistance = i;
            }
        }

        // Mirrored match: the bytes before pos read backwards.
        int mirrored = 0;
        int mirroredDistance = 0;
        for (int i = 1; i <= Min(maxDistance, pos - 1); ++i) {
            const int j = pos - i;
            if (src[j] != b) continue;
            int k = 0;
            while (k < j && k < i && k < left && k < kMaxCopy && src[pos + k] == src[j - k]) ++k;
            if (k >= kMinCopy && i + k < m_iWindowSize && k > mirrored) {
                mirrored = k;
                mirroredDistance = i;
            }
        }

        int run = 1;
        while (run < Min(m_iWindowSize, left) && src[pos + run] == b) ++run;

        if (run >= 3 && forward < run && mirrored < run) {
            if (run == 3) {
                out[o++] = 250;
                out[o++] = b;
            } else if (run <= 255) {
                out[o++] = 254;
                out[o++] = b;
                out[o++] = static_cast<unsigned char>(run);
            } else {
                out[o++] = 253;
                out[o++] = b;
                out[o++] = static_cast<unsigned char>(run & 0xFF);
                out[o++] = static_cast<unsigned char>(run >> 8);
            }
            pos += run;
        } else if (forward == 0 || mirrored >= forward) {
            if (mirrored == 0) {
                if (b >= 248) out[o++] = 255;
                out[o++] = b;
                pos += 1;
            } else {
                if (mirroredDistance <= 255) {
                    out[o++] = 249;
                    out[o++] = static_cast<unsigned char>(mirroredDistance);
                } else {
                    out[o++] = 248;
                    out[o++] = static_cast<unsigned char>(mirroredDistance & 0xFF);
                    out[o++] = static_cast<unsigned char>(mirroredDistance >> 8);
                }
                out[o++] = static_cast<unsigned char>(mirrored);
                pos += mirrored;
            }
        } else {
            if (forwardDistance <= 255) {
                out[o++] = 251;
                out[o++] = static_cast<unsigned char>(forwardDistance);
            } else {
                out[o++] = 252;
                out[o++] = static_cast<unsigned char>(forwardDistance & 0xFF);
                out[o++] = static_cast<unsigned char>(forwardDistance >> 8);
            }
            out[o++] = static_cast<unsigned char>(forward);
            pos += forward;
        }
        if (o >= length) return -1;
    }
    return o;
}

int CVeskLzssCodec::Decode(void* destination, int destinationSize, const void* source, int length) {
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    if (length < 0 || destinationSize < 0) return -1;
    int q = 0;
    int p = 0;
    while (q < length) {
        int written = 0;
        const int used = DecodeCode(in + q, length - q, out, p, destinationSize - p, m_iWindowSize, &written);
        // A code cut off by the end of the stream is as damaged as one breaking the limits.
        if (used <= 0) return -1;
        q += used;
        p += written;
    }
    return p;
}

int CVeskLzssCodec::DecodeCode(const unsigned char* in, int have, unsigned char* out, int p, int room, int window,
                               int* written) {
    *written = 0;
    if (have < 1) return 0;
    const unsigned char c = in[0];
    if (c < 248) {
        if (room < 1) return kDamaged;
        out[p] = c;
        *written = 1;
        return 1;
    }
    if (c == 255) {
        if (have < 2) return 0;
        if (room < 1) return kDamaged;
        out[p] = in[1];
        *written = 1;
        return 2;
    }
    if (c == 250 || c == 254 || c == 253) {
        const int length = c == 250 ? 2 : c == 254 ? 3 : 4;
        if (have < length) return 0;
        const int run = c == 250 ? 3 : c == 254 ? in[2] : (in[2] | (in[3] << 8));
        if (run > window || run > room) return kDamaged;
        memset(out + p, in[1], static_cast<size_t>(run));
        *written = run;
        return length;
    }
    // Copies: 251 and 249 with an 8-bit distance, 252 and 248 with a 16-bit one; 251 and 252 copy
    // forwards, 249 and 248 read their source backwards.
    const bool shortDistance = c == 251 || c == 249;
    const bool forward = c == 251 || c == 252;
    const int length = shortDistance ? 3 : 4;
    if (have < length) return 0;
    const int distance = shortDistance ? in[1] : (in[1] | (in[2] << 8));
    const int n = in[length - 1];
    if (forward ? distance >= window : distance + n >= window) return kDamaged;
    if (n == 0) return length;
    if (distance < 1 || n > room) return kDamaged;
    const int from = p - distance;
    if (forward) {
        if (from < 0) return kDamaged;
        // The encoder never overlaps; an overlapping copy still repeats its source byte by byte.
        for (int j = 0; j < n; ++j) out[p + j] = out[from + j];
    } else {
        if (from - (n - 1) < 0) return kDamaged;
        for (int j = 0; j < n; ++j) out[p + j] = out[from - j];
    }
    *written = n;
    return length;
}
