#include "Libraries/vesksupport2/CVeskLzssCodec.h"

#include <bit>
#include <climits>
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
    if (length < 0 || destinationSize < 0) return -1;
    int used = 0;
    int p = 0;
    // No stop: every code must be decoded, and a code cut off by the end of the stream is as
    // damaged as one breaking the limits.
    const int result = DecodeCodes(static_cast<const unsigned char*>(source), length, &used,
                                   static_cast<unsigned char*>(destination), &p, destinationSize, INT_MAX, m_iWindowSize);
    return result == kDone ? p : -1;
}

namespace {

// How many of the 8 bytes at in are literals (0-247) before the first code byte (248-255): such a
// byte's complement is below 8. The lowest flagged byte is exact; borrows only disturb the bytes
// above it.
inline int LeadingLiterals(const unsigned char* in) {
    uint64_t x;
    memcpy(&x, in, sizeof x);
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    const uint64_t y = ~x;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    const uint64_t flagged = (y - kOnes * 8) & ~y & (kOnes * 0x80);
    return flagged == 0 ? 8 : __builtin_ctzll(flagged) / 8;
}

}  // namespace

int CVeskLzssCodec::DecodeCodes(const unsigned char* in, int have, int* used, unsigned char* out, int* pp, int end,
                                int stop, int window) {
    int q = *used;
    int p = *pp;
    int result = kDone;
    while (q < have && p < stop) {
        // Literal runs, eight bytes at a time: all eight are copied (the output has room for them)
        // and the ones past the first code byte are overwritten by what follows.
        while (q + 8 <= have && p + 8 <= end && p < stop) {
            const int k = LeadingLiterals(in + q);
            memcpy(out + p, in + q, 8);
            p += k;
            q += k;
            if (k < 8) break;
        }
        if (q >= have || p >= stop) break;
        const unsigned char c = in[q];
        if (c < 248) {
            if (p >= end) {
                result = kDamaged;
                break;
            }
            out[p++] = c;
            q += 1;
            continue;
        }
        const int left = have - q;
        const int room = end - p;
        if (c == 255) {
            if (left < 2) {
                result = kCutOff;
                break;
            }
            if (room < 1) {
                result = kDamaged;
                break;
            }
            out[p++] = in[q + 1];
            q += 2;
            continue;
        }
        if (c == 250 || c == 254 || c == 253) {
            const int length = c == 250 ? 2 : c == 254 ? 3 : 4;
            if (left < length) {
                result = kCutOff;
                break;
            }
            const int run = c == 250 ? 3 : c == 254 ? in[q + 2] : (in[q + 2] | (in[q + 3] << 8));
            if (run > window || run > room) {
                result = kDamaged;
                break;
            }
            memset(out + p, in[q + 1], static_cast<size_t>(run));
            p += run;
            q += length;
            continue;
        }
        // Copies: 251 and 249 with an 8-bit distance, 252 and 248 with a 16-bit one; 251 and 252
        // copy forwards, 249 and 248 read their source backwards.
        const bool shortDistance = c == 251 || c == 249;
        const bool forward = c == 251 || c == 252;
        const int length = shortDistance ? 3 : 4;
        if (left < length) {
            result = kCutOff;
            break;
        }
        const int distance = shortDistance ? in[q + 1] : (in[q + 1] | (in[q + 2] << 8));
        const int n = in[q + length - 1];
        if (forward ? distance >= window : distance + n >= window) {
            result = kDamaged;
            break;
        }
        if (n > 0) {
            const int from = p - distance;
            if (distance < 1 || n > room || (forward ? from < 0 : from - (n - 1) < 0)) {
                result = kDamaged;
                break;
            }
            unsigned char* const to = out + p;
            if (!forward) {
                for (int j = 0; j < n; ++j) to[j] = out[from - j];
            } else if (distance >= 16 && n <= end - p - 16) {
                // Sixteen bytes at a time: each piece reads only bytes already final, and the
                // piece past n is overwritten by what follows.
                for (int j = 0; j < n; j += 16) memcpy(to + j, out + from + j, 16);
            } else if (distance >= n) {
                memcpy(to, out + from, static_cast<size_t>(n));
            } else {
                // The encoder never overlaps; an overlapping copy still repeats its source byte by byte.
                for (int j = 0; j < n; ++j) to[j] = out[from + j];
            }
            p += n;
        }
        q += length;
    }
    *used = q;
    *pp = p;
    return result;
}
