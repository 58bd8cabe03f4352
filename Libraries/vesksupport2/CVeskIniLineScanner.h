#pragma once
// Finds the lines of an INI text in memory and, with each, its first '='. The text is looked at
// 64 bytes at a time: one pass over a block marks its line ends (CR, LF, NUL) and its '='
// signs as bits, and every line inside the block is then found from those bits alone. Lines are
// a few dozen bytes long, so this costs far less than searching each line from its start.
//
// The lines must be asked for in text order (each start at or after the previous line's end).
// Nothing past the text's terminating NUL is read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class CVeskIniLineScanner {
public:
    // length bytes of text followed by a NUL (as a VeskString holds its text); the text itself
    // may hold NULs before that.
    CVeskIniLineScanner(const char* text, size_t length) : m_pcLimit(text + length + 1), m_pcBlock(text) {
        Mark();
    }

    // The end of the line starting at line: its first CR, LF or NUL (the terminating NUL at the
    // latest). equals gets the line's first '=', or null when none comes before the end.
    const char* LineEnd(const char* line, const char*& equals) {
        while (line - m_pcBlock >= kBlock) Next();
        const uint64_t from = ~uint64_t(0) << (line - m_pcBlock);
        uint64_t ends = m_ulEnds & from;
        uint64_t signs = m_ulEquals & from;
        equals = nullptr;
        while (!ends) {
            if (signs && !equals) equals = m_pcBlock + __builtin_ctzll(signs);
            Next();
            ends = m_ulEnds;
            signs = m_ulEquals;
        }
        signs &= (ends & (0 - ends)) - 1;
        if (signs && !equals) equals = m_pcBlock + __builtin_ctzll(signs);
        return m_pcBlock + __builtin_ctzll(ends);
    }

private:
    static constexpr ptrdiff_t kBlock = 64;

    void Next() {
        m_pcBlock += kBlock;
        Mark();
    }

    // Sets the bits of the block: whole blocks are read in place, the last one from a copy
    // padded with NULs (which count as line ends, but lie past the terminating NUL). Out of line:
    // a caller's loop over lines then keeps no vector registers live across its own calls.
    [[gnu::noinline]] void Mark() {
        if (m_pcLimit - m_pcBlock >= kBlock) return MarkFrom(m_pcBlock);
        alignas(16) char tail[kBlock] = {};
        memcpy(tail, m_pcBlock, static_cast<size_t>(m_pcLimit - m_pcBlock));
        MarkFrom(tail);
    }

    void MarkFrom(const char* bytes) {
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i eq = _mm_set1_epi8('=');
        const __m128i nul = _mm_setzero_si128();
        uint64_t ends = 0;
        uint64_t signs = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
            const __m128i e =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, nul));
            ends |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(e))) << (16 * i);
            signs |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, eq)))) << (16 * i);
        }
        m_ulEnds = ends;
        m_ulEquals = signs;
#else
        uint64_t ends = 0;
        uint64_t signs = 0;
        for (int i = 0; i < kBlock; ++i) {
            const char c = bytes[i];
            ends |= uint64_t(c == '\r' || c == '\n' || c == '\0') << i;
            signs |= uint64_t(c == '=') << i;
        }
        m_ulEnds = ends;
        m_ulEquals = signs;
#endif
    }

    const char* m_pcLimit;  // one past the terminating NUL
    const char* m_pcBlock;  // the block the bits describe
    uint64_t m_ulEnds = 0;
    uint64_t m_ulEquals = 0;
};
