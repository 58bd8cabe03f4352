#include "Libraries/SgSDK/core/SgTStringMap.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskMem.h"

namespace {

// The folding of the given mode, as an unsigned byte; the exact mode does not fold.
unsigned char Fold(char c, SgStringMapMode eMode) {
    unsigned char uc = static_cast<unsigned char>(c);
    if (eMode == SG_STRINGMAP_EXACT) return uc;
    if (uc >= 'A' && uc <= 'Z') uc = static_cast<unsigned char>(uc + 32);
    if (eMode == SG_STRINGMAP_PATH && uc == '/') uc = '\\';
    return uc;
}

}  // namespace

unsigned int SgStringMapHash(const char* pcKey, SgStringMapMode eMode) {
    unsigned int h = 0;
    if (!pcKey) return h;
    for (; *pcKey; ++pcKey) {
        // The exact mode adds bytes as signed values, the others as unsigned ones.
        const unsigned int c = eMode == SG_STRINGMAP_EXACT
                                   ? static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(*pcKey)))
                                   : Fold(*pcKey, eMode);
        h = h * 33 + c;
    }
    return h;
}

bool SgStringMapKeysEqual(const char* pcKey1, const char* pcKey2, SgStringMapMode eMode) {
    if (!pcKey1) pcKey1 = "";
    if (!pcKey2) pcKey2 = "";
    for (;; ++pcKey1, ++pcKey2) {
        if (Fold(*pcKey1, eMode) != Fold(*pcKey2, eMode)) return false;
        if (!*pcKey1) return true;
    }
}

char* SgStringMapCopyKey(const char* pcKey) {
    if (!pcKey) pcKey = "";
    const size_t uiBytes = strlen(pcKey) + 1;
    char* pcCopy = static_cast<char*>(VeskMem::AllocObject(uiBytes));
    if (pcCopy) memcpy(pcCopy, pcKey, uiBytes);
    return pcCopy;
}

void SgStringMapFreeKey(const char* pcKey) { VeskMem::FreeObject(const_cast<char*>(pcKey)); }
