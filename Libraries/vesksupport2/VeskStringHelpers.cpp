/*
 * Holds ASCII-only character tests and case folding, comparisons that return -1, 0 or 1, the
 * four-way ParseBool used by VeskString's ToBool pair, and a table-driven name hash. Bytes outside
 * ASCII letters are never folded. Every comparison orders a null pointer before any text and
 * treats two nulls as equal.
 */
#include "Libraries/vesksupport2/VeskStringHelpers.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

// Case-insensitive byte comparison as the C library's stricmp family does it: both sides folded
// to lower case, then compared as unsigned bytes.
int CompareFolded(unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(VeskToLower(static_cast<char>(a))) -
           static_cast<unsigned char>(VeskToLower(static_cast<char>(b)));
}

// Table for a most-significant-bit-first CRC. Entry i starts as i in the top byte and goes through
// eight shifts, each followed by an XOR with the polynomial when the top bit was set. Being
// constexpr, it is built at compile time.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

// Space plus the control characters from tab through carriage return, with no dependence on the
// locale.
bool VeskIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char VeskToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char VeskToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

const char* StrStrNoCase(const char* text, const char* pattern) {
    if (!text || !pattern) return nullptr;
    const size_t textLength = strlen(text);
    const size_t patternLength = strlen(pattern);
    if (patternLength > textLength) return nullptr;
    // An empty pattern matches at once and returns text itself; otherwise every start is tried
    // with both sides upper-cased.
    for (size_t i = 0; i + patternLength <= textLength; ++i) {
        size_t j = 0;
        while (j < patternLength && VeskToUpper(text[i + j]) == VeskToUpper(pattern[j])) ++j;
        if (j == patternLength) return text + i;
    }
    return nullptr;
}

int StrNCmpFlag(const char* a, int lengthA, const char* b, int lengthB, int caseFlag) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    if (lengthA < 0) lengthA = 0;
    if (lengthB < 0) lengthB = 0;
    const int n = lengthA < lengthB ? lengthA : lengthB;
    // Compares only the shorter length, including any NUL bytes, then orders the shorter text
    // first: ("abc", 3, "ab", 2) gives 1. Only caseFlag 1 compares exactly.
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        const int c = caseFlag == 1 ? ca - cb : CompareFolded(ca, cb);
        if (c != 0) return Sign(c);
    }
    return Sign(lengthA - lengthB);
}

int StrCmpFlag(const char* a, const char* b, int caseFlag) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    for (size_t i = 0;; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        // Unlike StrNCmpFlag, any nonzero caseFlag compares exactly here. The loop stops at the
        // first NUL the two texts share.
        const int c = caseFlag ? ca - cb : CompareFolded(ca, cb);
        if (c != 0) return Sign(c);
        if (ca == 0) return 0;
    }
}

int PathCompareNoCase(const char* a, const char* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    for (size_t i = 0;; ++i) {
        char ca = VeskToUpper(a[i]);
        char cb = VeskToUpper(b[i]);
        // Folding to upper case orders differently from CompareFolded: "a_" sorts after "ab" here
        // but before it in StrCmpFlag. A forward slash equals a backslash.
        if (ca == '/') ca = '\\';
        if (cb == '/') cb = '\\';
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        if (ca == 0) return 0;
    }
}

int ParseBool(const char* text) {
    if (!text) return 2;
    // Results: 0 false, 1 true, 2 unreadable, 3 true-like. Exact "0" and "1" skip the scan below.
    if (strcmp(text, "0") == 0) return 0;
    if (strcmp(text, "1") == 0) return 1;
    const char* p = text;
    while (VeskIsSpace(*p)) ++p;
    if ((*p >= '0' && *p <= '9') || *p == '+' || *p == '-') {
        // " 1" and "1.5" give 1, "-" gives 0, and "7" gives 3.
        const int value = atoi(p);
        return value == 0 ? 0 : (value == 1 ? 1 : 3);
    }
    // The whole rest must be "false" or "true" in any case, so "false " gives 2, while "tru" gives
    // 3 because it starts with t.
    if (*p == 'F' || *p == 'f') return StrCmpFlag(p, "false", 0) == 0 ? 0 : 2;
    if (*p == 'T' || *p == 't') return StrCmpFlag(p, "true", 0) == 0 ? 1 : 3;
    return 2;
}

uint32_t NameHashCrc32(const char* name) {
    if (!name) return 0;
    const size_t length = strlen(name);
    // Null and any name shorter than four bytes hash to 0.
    if (length < 4) return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name);
    // The first four bytes, read big-endian, form the inverted starting register. Each later byte
    // shifts in at the bottom while the byte shifted out picks the table entry. With no later
    // bytes, "abcd" gives 0x61626364.
    uint32_t r = ~((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3]);
    for (size_t i = 4; i < length; ++i) {
        const uint32_t top = r >> 24;
        r = ((r << 8) | bytes[i]) ^ kCrcTable[top];
    }
    return ~r;
}
