#include "Libraries/vesksupport2/CVeskLzssCodec.h"

#include <bit>
#include <climits>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

// How many of the 16 bytes at in are literals (0-247) before the first code byte (248-255).
#if defined(__SSE2__)
inline int LeadingLiterals(__m128i bytes) {
    const __m128i codes = _mm_cmpeq_epi8(_mm_max_epu8(bytes, _mm_set1_epi8(static_cast<char>(248))), bytes);
    return __builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(codes)) | 0x10000u);
}
inline int LeadingLiterals(const unsigned char* in) {
    return LeadingLiterals(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
}
#else
// Eight bytes at a time: a code byte's complement is below 8. The lowest flagged byte is exact;
// borrows only disturb the bytes above it.
inline int LeadingLiterals8(const unsigned char* in) {
    uint64_t x;
    memcpy(&x, in, sizeof x);
    if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);
    const uint64_t y = ~x;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    const uint64_t flagged = (y - kOnes * 8) & ~y & (kOnes * 0x80);
    return flagged == 0 ? 8 : __builtin_ctzll(flagged) / 8;
}
inline int LeadingLiterals(const unsigned char* in) {
    const int k = LeadingLiterals8(in);
    return k < 8 ? k : 8 + LeadingLiterals8(in + 8);
}
#endif

// The copies below move whole words but write exactly the n bytes asked for, so that nothing
// past the decoded data is ever touched: pieces overlap one another instead of running over.

template <size_t N>
inline void Move(unsigned char* to, const unsigned char* from) {
    unsigned char piece[N];
    memcpy(piece, from, N);
    memcpy(to, piece, N);
}

// N to 2N bytes as the first and the last N of them, both read before either is written.
template <size_t N>
inline void MoveEnds(unsigned char* to, const unsigned char* from, int n) {
    unsigned char first[N], last[N];
    memcpy(first, from, N);
    memcpy(last, from + n - N, N);
    memcpy(to, first, N);
    memcpy(to + n - N, last, N);
}

// n >= 1 bytes from a source that does not overlap the destination.
inline void CopyBytes(unsigned char* to, const unsigned char* from, int n) {
    if (n >= 16) {
        for (int j = 0; j + 16 < n; j += 16) Move<16>(to + j, from + j);
        Move<16>(to + n - 16, from + n - 16);
    } else if (n >= 8) {
        MoveEnds<8>(to, from, n);
    } else if (n >= 4) {
        MoveEnds<4>(to, from, n);
    } else {
        // 1 to 3 bytes: the first, the middle and the last cover them all.
        const unsigned char a = from[0], b = from[n / 2], c = from[n - 1];
        to[0] = a;
        to[n / 2] = b;
        to[n - 1] = c;
    }
}

// n >= 1 copies of b.
inline void FillBytes(unsigned char* to, unsigned char b, int n) {
    if (n >= 16) {
        memset(to, b, static_cast<size_t>(n));
    } else if (n >= 4) {
        const uint64_t pattern = 0x0101010101010101ull * b;
        if (n >= 8) {
            memcpy(to, &pattern, 8);
            memcpy(to + n - 8, &pattern, 8);
        } else {
            memcpy(to, &pattern, 4);
            memcpy(to + n - 4, &pattern, 4);
        }
    } else {
        to[0] = b;
        to[n / 2] = b;
        to[n - 1] = b;
    }
}

// out[p + j] = out[from - j] for n >= 1 bytes, where from - (n - 1) >= 0 and from < p: the source
// lies wholly before the destination. Pieces are read whole and reversed.
inline void CopyMirrored(unsigned char* out, int p, int from, int n) {
    unsigned char* to = out + p;
    if (n >= 8) {
        for (int j = 0;; j += 8) {
            if (j + 8 >= n) j = n - 8;
            uint64_t piece;
            memcpy(&piece, out + from - j - 7, 8);
            piece = __builtin_bswap64(piece);
            memcpy(to + j, &piece, 8);
            if (j == n - 8) break;
        }
    } else if (n >= 4) {
        uint32_t a, b;
        memcpy(&a, out + from - 3, 4);
        memcpy(&b, out + from - (n - 4) - 3, 4);
        a = __builtin_bswap32(a);
        b = __builtin_bswap32(b);
        memcpy(to, &a, 4);
        memcpy(to + n - 4, &b, 4);
    } else {
        for (int j = 0; j < n; ++j) to[j] = out[from - j];
    }
}

// One code of 248-255 at in[q], with left bytes of input from q and room bytes of output from
// p: decodes it and advances q and p, or returns why not. With kScratch the output past the
// decoded bytes may be written over, as far as the room goes.
template <bool kScratch>
inline int DecodeCode(const unsigned char* in, int& q, int left, unsigned char* out, int& p, int room, int window) {
    const unsigned char c = in[q];
    switch (c) {
        case 255:
            if (left < 2) return CVeskLzssCodec::kCutOff;
            if (room < 1) return CVeskLzssCodec::kDamaged;
            out[p++] = in[q + 1];
            q += 2;
            return CVeskLzssCodec::kDone;
        case 250:
        case 254:
        case 253: {
            const int length = c == 250 ? 2 : c == 254 ? 3 : 4;
            if (left < length) return CVeskLzssCodec::kCutOff;
            const int run = c == 250 ? 3 : c == 254 ? in[q + 2] : (in[q + 2] | (in[q + 3] << 8));
            if (run > window || run > room) return CVeskLzssCodec::kDamaged;
            if (run > 0) FillBytes(out + p, in[q + 1], run);
            p += run;
            q += length;
            return CVeskLzssCodec::kDone;
        }
        default: {
            // Copies: 251 and 249 with an 8-bit distance, 252 and 248 with a 16-bit one; 251 and 252
            // copy forwards, 249 and 248 read their source backwards.
            const bool shortDistance = c == 251 || c == 249;
            const bool forward = c == 251 || c == 252;
            const int length = shortDistance ? 3 : 4;
            if (left < length) return CVeskLzssCodec::kCutOff;
            const int distance = shortDistance ? in[q + 1] : (in[q + 1] | (in[q + 2] << 8));
            const int n = in[q + length - 1];
            if (forward ? distance >= window : distance + n >= window) return CVeskLzssCodec::kDamaged;
            if (n > 0) {
                const int from = p - distance;
                if (distance < 1 || n > room || (forward ? from < 0 : from - (n - 1) < 0)) {
                    return CVeskLzssCodec::kDamaged;
                }
                if (!forward) {
                    CopyMirrored(out, p, from, n);
                } else if (kScratch && distance >= n && room - n >= 15) {
                    // Whole pieces; every byte they need lies before p, and the last one's spare
                    // bytes land in the room past the copy.
                    for (int j = 0; j < n; j += 16) Move<16>(out + p + j, out + from + j);
                } else if (distance >= n) {
                    CopyBytes(out + p, out + from, n);
                } else {
                    // The encoder never overlaps; an overlapping copy still repeats its source byte
                    // by byte.
                    for (int j = 0; j < n; ++j) out[p + j] = out[from + j];
                }
                p += n;
            }
            q += length;
            return CVeskLzssCodec::kDone;
        }
    }
}

#if defined(__SSE2__)
// The fast core's spare bytes may land past the last byte decoded; the whole-buffer decoder keeps
// the destination's own bytes there by copying each stretch of the destination aside before the
// fast core may write into it, and putting back the spare bytes past the end at the end. Two
// stretches are kept, each in its own half of the copy.
class SavedAhead {
public:
    static constexpr int kStretch = 4096;
    SavedAhead(unsigned char* out, int from, int end) : m_pOut(out), m_iStart(from), m_iEnd(end), m_iSaved(from) {
        Save();
        Save();
    }
    // How far the fast core may write, at output position p, when it asks for upTo: never so far
    // that the bytes from p on would drop out of the copy.
    int Reach(int p, int upTo) {
        while (m_iSaved < upTo && m_iSaved < m_iEnd && m_iSaved - p < kStretch) Save();
        return m_iSaved;
    }
    // The fast core has written below written. Its room never passes the saved copy's end, though
    // it may stop short of it, so its spare bytes end there at the latest: past it, the ring still
    // holds the stretch before the last, and putting that back would write over the destination.
    void Wrote(int written) {
        written = Min(written, m_iSaved);
        m_iWritten = written > m_iWritten ? written : m_iWritten;
    }
    // Puts back the destination's bytes from p to the end of what the fast core wrote.
    void Restore(int p) {
        for (int x = p; x < m_iWritten && x < m_iEnd; ++x) m_pOut[x] = m_aSaved[(x - m_iStart) % (2 * kStretch)];
    }

private:
    // Copies the next stretch aside, over the one before the last.
    void Save() {
        const int n = Min(m_iEnd - m_iSaved, kStretch);
        if (n <= 0) return;
        memcpy(m_aSaved + (m_iSaved - m_iStart) % (2 * kStretch), m_pOut + m_iSaved, static_cast<size_t>(n));
        m_iSaved += n;
    }

    unsigned char* m_pOut;
    int m_iStart;
    int m_iEnd;
    int m_iSaved;
    int m_iWritten = 0;
    unsigned char m_aSaved[2 * kStretch];
};

#define VESK_LZSS_WIDE 0
namespace BaselineCore {
#include "Libraries/vesksupport2/CVeskLzssFastCodes.inc"
}  // namespace BaselineCore
#undef VESK_LZSS_WIDE

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VESK_LZSS_WIDE_CORES 1
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt")
#define VESK_LZSS_WIDE 1
namespace Avx2Core {
#include "Libraries/vesksupport2/CVeskLzssFastCodes.inc"
}  // namespace Avx2Core
#undef VESK_LZSS_WIDE
#pragma GCC pop_options

// The same with the blocks scanned and their code starts listed 64 bytes at a time.
#pragma GCC push_options
#pragma GCC target("avx2,bmi,bmi2,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi2")
#define VESK_LZSS_WIDE 2
namespace Avx512Core {
#include "Libraries/vesksupport2/CVeskLzssFastCodes.inc"
}  // namespace Avx512Core
#undef VESK_LZSS_WIDE
#pragma GCC pop_options
#endif

using FastCodesFunction = bool (*)(const unsigned char*, int&, int, unsigned char*, int&, int, int, SavedAhead*, bool);

// The cores the processor can run, widest first; the baseline one is always last.
struct FastCores {
    FastCodesFunction m_apfnCores[3];
    int m_iCount = 0;
    FastCores() {
#if defined(VESK_LZSS_WIDE_CORES)
        __builtin_cpu_init();
        const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
                          __builtin_cpu_supports("popcnt");
        if (avx2 && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
            __builtin_cpu_supports("avx512vbmi2")) {
            m_apfnCores[m_iCount++] = Avx512Core::FastCodes;
        }
        if (avx2) m_apfnCores[m_iCount++] = Avx2Core::FastCodes;
#endif
        m_apfnCores[m_iCount++] = BaselineCore::FastCodes;
    }
};

// Made on first use, as other start-up code may already decode.
const FastCores& Cores() {
    static const FastCores kCores;
    return kCores;
}

FastCodesFunction& ChosenCore() {
    static FastCodesFunction pfnChosen = Cores().m_apfnCores[0];
    return pfnChosen;
}

// Input the fast core needs in hand before it is worth starting.
constexpr int kFastInput = 256;
// How far past the output position the fast core may have written when it returns; it also
// needs this much output before the window.
constexpr int kFastSpare = 64;
#endif

template <bool kScratch>
int DecodeLoop(const unsigned char* in, int have, int* used, unsigned char* out, int* pp, int end, int stop, int window) {
    int q = *used;
    int p = *pp;
    int result = CVeskLzssCodec::kDone;
#if defined(__SSE2__)
    const FastCodesFunction fastCodes = ChosenCore();
    bool forward = false;
    std::optional<SavedAhead> saved;
    if constexpr (!kScratch) {
        if (have - q >= kFastInput && end - p >= kFastSpare) saved.emplace(out, p, end);
    }
#endif
    while (q < have && p < stop) {
#if defined(__SSE2__)
        // The fast core knows the format's own window only.
        if (have - q >= kFastInput && window == CVeskLzssCodec::kWindowSize && p >= window + kFastSpare &&
            (kScratch || saved)) {
            SavedAhead* s = nullptr;
            int limit = end;
            if constexpr (!kScratch) {
                s = &*saved;
                limit = s->Reach(p, p + kFastInput);
            }
            const bool other = fastCodes(in, q, have, out, p, limit, stop, s, forward);
            if constexpr (!kScratch) s->Wrote(p + kFastSpare);
            if (q >= have || p >= stop) break;
            if (other) {
                forward = !forward;
                continue;
            }
        }
#endif
        // A run of literals, up to 16 at a time.
        if (have - q >= 16) {
            int k = LeadingLiterals(in + q);
            if (k > end - p) k = end - p;
            if (k > 0) {
                if (kScratch && end - p >= 16) {
                    Move<16>(out + p, in + q);
                } else {
                    CopyBytes(out + p, in + q, k);
                }
                p += k;
                q += k;
                if (k == 16 || p >= stop) continue;
            }
        }
        if (in[q] < 248) {
            if (p >= end) {
                result = CVeskLzssCodec::kDamaged;
                break;
            }
            out[p++] = in[q++];
            continue;
        }
        result = DecodeCode<kScratch>(in, q, have - q, out, p, end - p, window);
        if (result != CVeskLzssCodec::kDone) break;
    }
#if defined(__SSE2__)
    if constexpr (!kScratch) {
        if (saved) saved->Restore(p);
    }
#endif
    *used = q;
    *pp = p;
    return result;
}

}  // namespace

int CVeskLzssCodec::InstructionSetCount() {
#if defined(__SSE2__)
    return Cores().m_iCount;
#else
    return 1;
#endif
}

void CVeskLzssCodec::UseInstructionSet(int index) {
#if defined(__SSE2__)
    if (index >= 0 && index < Cores().m_iCount) ChosenCore() = Cores().m_apfnCores[index];
#else
    (void)index;
#endif
}

int CVeskLzssCodec::DecodeCodes(const unsigned char* in, int have, int* used, unsigned char* out, int* p, int end,
                                int stop, int window, Tail tail) {
    return tail == Tail::Scratch ? DecodeLoop<true>(in, have, used, out, p, end, stop, window)
                                 : DecodeLoop<false>(in, have, used, out, p, end, stop, window);
}
