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

class CVeskIniLineScanner {
public:
    // length bytes of text followed by a NUL (as a VeskString holds its text); the text itself
    // may hold NULs before that.
    CVeskIniLineScanner(const char* text, size_t length)
        : m_pcLimit(text + length + 1), m_pcBlock(text), m_pfnMark(ChooseMark()) {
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

    // Tests only: false makes later scanners mark their blocks the baseline way, as processors
    // without the wider instructions do; true restores the widest way.
    static void UseWidestMarks(bool widest);

private:
    static constexpr ptrdiff_t kBlock = 64;

    void Next() {
        m_pcBlock += kBlock;
        Mark();
    }

    // Sets the bits of the block: whole blocks are read in place, the last one from a copy
    // padded with NULs (which count as line ends, but lie past the terminating NUL). The bits are
    // made out of line: a caller's loop over lines then keeps no vector registers live across
    // its own calls.
    void Mark() {
        if (m_pcLimit - m_pcBlock >= kBlock) return m_pfnMark(*this, m_pcBlock);
        MarkTail();
    }
    [[gnu::noinline]] void MarkTail();

    // Sets the bits of 64 bytes.
    using MarkFunction = void (*)(CVeskIniLineScanner&, const char*);
    // The widest way the processor runs, found once.
    static MarkFunction ChooseMark();
    static void MarkBytes(CVeskIniLineScanner& scanner, const char* bytes);
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VESK_INI_SCANNER_AVX2 1
    [[gnu::target("avx2")]] static void MarkAvx2(CVeskIniLineScanner& scanner, const char* bytes);
#endif

    const char* m_pcLimit;  // one past the terminating NUL
    const char* m_pcBlock;  // the block the bits describe
    uint64_t m_ulEnds = 0;
    uint64_t m_ulEquals = 0;
    MarkFunction m_pfnMark;
};
