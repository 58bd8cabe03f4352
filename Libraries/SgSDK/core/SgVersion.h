#pragma once
// Scene-file versions: 32-bit words with one byte per dotted part, 4.2.2.0 being 0x04020200, so
// that versions compare as plain numbers.

// "a.b.c.d" to a version word: each part read as a decimal number and shifted by 24, 16, 8 and 0
// bits. Only the first 15 characters are read; missing parts count as 0.
unsigned int SgParseVersion(const char* pcText);
// The version word of four parts; each part keeps its low 8 bits.
constexpr unsigned int SgMakeVersion(unsigned int a, unsigned int b, unsigned int c, unsigned int d) {
    return ((a & 0xFFu) << 24) | ((b & 0xFFu) << 16) | ((c & 0xFFu) << 8) | (d & 0xFFu);
}
