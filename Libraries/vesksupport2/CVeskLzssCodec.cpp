#include "Libraries/vesksupport2/CVeskLzssCodec.h"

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
    // Every count and distance of the stream is checked against what remains, so that a damaged
    // stream is refused instead of reading or writing outside the two buffers.
    auto has = [&](int n) { return length - q >= n; };
    auto room = [&](int n) { return destinationSize - p >= n; };
    while (q < length) {
        const unsigned char c = in[q++];
        if (c < 248) {
            if (!room(1)) return -1;
            out[p++] = c;
            continue;
        }
        int count = 0;
        int distance = 0;
        unsigned char b = 0;
        switch (c) {
            case 255:
                if (!has(1) || !room(1)) return -1;
                out[p++] = in[q++];
                continue;
            case 254:
            case 253:
            case 250:
                if (!has(c == 254 ? 2 : c == 253 ? 3 : 1)) return -1;
                b = in[q++];
                if (c == 250) {
                    count = 3;
                } else if (c == 254) {
                    count = in[q++];
                } else {
                    count = in[q] | (in[q + 1] << 8);
                    q += 2;
                }
                if (!room(count)) return -1;
                for (int j = 0; j < count; ++j) out[p++] = b;
                continue;
            case 251:
            case 249:
                if (!has(2)) return -1;
                distance = in[q];
                count = in[q + 1];
                q += 2;
                break;
            default:  // 252 and 248: 16-bit distances
                if (!has(3)) return -1;
                distance = in[q] | (in[q + 1] << 8);
                count = in[q + 2];
                q += 3;
                break;
        }
        if (count == 0) continue;
        if (!room(count) || distance < 1) return -1;
        if (c == 251 || c == 252) {
            if (distance > p) return -1;
            for (int j = 0; j < count; ++j, ++p) out[p] = out[p - distance];
        } else {
            if (distance + count - 1 > p) return -1;
            const int from = p - distance;
            for (int j = 0; j < count; ++j) out[p + j] = out[from - j];
            p += count;
        }
    }
    return p;
}
