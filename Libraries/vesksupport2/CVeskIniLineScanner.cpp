#include "Libraries/vesksupport2/CVeskIniLineScanner.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(VESK_INI_SCANNER_AVX2)
#include <immintrin.h>
#endif

namespace {

bool g_bWidestMarks = true;

}  // namespace

void CVeskIniLineScanner::UseWidestMarks(bool widest) { g_bWidestMarks = widest; }

CVeskIniLineScanner::MarkFunction CVeskIniLineScanner::ChooseMark() {
#if defined(VESK_INI_SCANNER_AVX2)
    static const MarkFunction kWidest = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? &MarkAvx2 : &MarkBytes;
    }();
    return g_bWidestMarks ? kWidest : &MarkBytes;
#else
    return &MarkBytes;
#endif
}

void CVeskIniLineScanner::MarkTail() {
    alignas(16) char tail[kBlock] = {};
    memcpy(tail, m_pcBlock, static_cast<size_t>(m_pcLimit - m_pcBlock));
    m_pfnMark(*this, tail);
}

#if defined(VESK_INI_SCANNER_AVX2)
// A line end (NUL, LF or CR) is the one byte whose low four bits pick itself from the table: the
// table holds 0x00 at 0, 0x0A at 10 and 0x0D at 13, and elsewhere a byte whose low four bits
// differ from its place (bytes of 128 and up pick 0, which they never equal). One look-up and one
// comparison then find all three.
void CVeskIniLineScanner::MarkAvx2(CVeskIniLineScanner& scanner, const char* bytes) {
    const __m256i ends = _mm256_setr_epi8(0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 13, 15, 1,  //
                                          0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12, 13, 13, 15, 1);
    const __m256i eq = _mm256_set1_epi8('=');
    uint64_t lineEnds = 0;
    uint64_t signs = 0;
    _mm_prefetch(bytes + 1024, _MM_HINT_T0);
    for (int i = 0; i < 2; ++i) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * i));
        const __m256i e = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(ends, v), v);
        lineEnds |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(e))) << (32 * i);
        signs |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, eq)))) << (32 * i);
    }
    scanner.m_ulEnds = lineEnds;
    scanner.m_ulEquals = signs;
}
#endif

void CVeskIniLineScanner::MarkBytes(CVeskIniLineScanner& scanner, const char* bytes) {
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
    scanner.m_ulEnds = ends;
    scanner.m_ulEquals = signs;
#else
    uint64_t ends = 0;
    uint64_t signs = 0;
    for (int i = 0; i < kBlock; ++i) {
        const char c = bytes[i];
        ends |= uint64_t(c == '\r' || c == '\n' || c == '\0') << i;
        signs |= uint64_t(c == '=') << i;
    }
    scanner.m_ulEnds = ends;
    scanner.m_ulEquals = signs;
#endif
}
