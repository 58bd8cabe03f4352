#pragma once
// Free string helpers of the framework: search and comparison without regard to case, comparison
// with a case flag, path comparison, the truth-value parser and the name hash. Case folding is
// ASCII only; white space is the C locale's.
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool VeskIsSpace(char c);
char VeskToUpper(char c);
char VeskToLower(char c);

// The first occurrence of the pattern in the text, letters compared without regard to case; null
// when there is none (or either is null).
const char* StrStrNoCase(const char* text, const char* pattern);

// Compares the first min(lengthA, lengthB) bytes, byte-exact when caseFlag is 1 and without regard
// to case otherwise; equal prefixes put the shorter range first. Returns -1, 0 or 1; null sorts
// before everything else.
int StrNCmpFlag(const char* a, int lengthA, const char* b, int lengthB, int caseFlag);
// Compares two texts, byte-exact when caseFlag is set, without regard to case otherwise. Returns
// -1, 0 or 1; null sorts first.
int StrCmpFlag(const char* a, const char* b, int caseFlag);
// Compares two paths without regard to case, with '/' equal to '\'; a path that ends first sorts
// first. Returns -1, 0 or 1.
int PathCompareNoCase(const char* a, const char* b);

// Reads a truth value: 0 and 1 are false and true as spelled ("0", "1", "false", "true" in any
// case, or a number that is 0 or 1); 2 is false and 3 true for texts that were not spelled so
// (2: empty, unknown words, words beginning with F; 3: other numbers, words beginning with T).
int ParseBool(const char* text);

// The 32-bit hash by which names are keyed (CRC-32, most significant bit first, without padding);
// names shorter than 4 bytes hash to 0, a 4-byte name to its own bytes read big-endian.
uint32_t NameHashCrc32(const char* name);

// The first byte in [p, end) equal to a or b, or end when there is none. The bytes from begin up
// to p must be readable too: a tail shorter than one step is then checked in one load that
// reaches back before p (begin <= p <= end). Nothing at or past end is read.
inline const char* VeskFindEither(const char* begin, const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const auto matches = [&](const char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
    };
    for (; end - p >= 16; p += 16) {
        if (const unsigned mask = matches(p)) return p + __builtin_ctz(mask);
    }
    if (p < end && end - begin >= 16) {
        const char* from = end - 16;
        const unsigned mask = matches(from) >> (p - from);
        return mask ? p + __builtin_ctz(mask) : end;
    }
#endif
    while (p < end && *p != a && *p != b) ++p;
    return p;
}
