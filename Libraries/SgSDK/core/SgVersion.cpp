#include "Libraries/SgSDK/core/SgVersion.h"

unsigned int SgParseVersion(const char* pcText) {
    if (!pcText) return 0;
    unsigned int auiParts[4] = {0, 0, 0, 0};
    unsigned int uiPart = 0;
    for (int i = 0; i < 15 && pcText[i] && uiPart < 4; ++i) {
        const char c = pcText[i];
        if (c == '.') {
            ++uiPart;
        } else if (c >= '0' && c <= '9') {
            // A part is read as a decimal number up to its first other character.
            auiParts[uiPart] = auiParts[uiPart] * 10u + static_cast<unsigned int>(c - '0');
        } else {
            while (i + 1 < 15 && pcText[i + 1] && pcText[i + 1] != '.') ++i;
        }
    }
    return (auiParts[0] << 24) + (auiParts[1] << 16) + (auiParts[2] << 8) + auiParts[3];
}
