/*
 * Splits a path into lower-cased parts kept in fixed buffers, and joins them again. The
 * constructor scans once for the last separator and the last dot after it. The setters replace one
 * part, and GetFullPath rebuilds the text, adding separators and the dot only where the parts lack
 * them.
 */
#include "Libraries/SgSDK/core/SgPathParts.h"

#include <cstring>

namespace {

// Only ASCII letters change; other bytes pass through unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Copies n characters (cut to the buffer), lower-cased.
void CopyPart(char* pcOut, size_t uiOutSize, const char* pcFrom, size_t n) {
    // One byte is always left for the terminator; every caller passes a non-empty array.
    if (n > uiOutSize - 1) n = uiOutSize - 1;
    for (size_t i = 0; i < n; ++i) pcOut[i] = Lower(pcFrom[i]);
    pcOut[n] = '\0';
}

void SetPart(char* pcOut, size_t uiOutSize, const char* pcText) {
    if (!pcText) pcText = "";
    CopyPart(pcOut, uiOutSize, pcText, strlen(pcText));
}

// Appends text to out (holding uiLength characters) within its size; the new length.
size_t Append(char* pcOut, size_t uiOutSize, size_t uiLength, const char* pcText) {
    while (*pcText && uiLength + 1 < uiOutSize) pcOut[uiLength++] = Lower(*pcText++);
    pcOut[uiLength] = '\0';
    return uiLength;
}

}  // namespace

SgPathParts::SgPathParts(const char* pcPath) {
    if (!pcPath) pcPath = "";
    const char* p = pcPath;
    // A second character ':' marks a drive: c:\a.txt gives drive c: and the rest is scanned from
    // the backslash.
    if (p[0] && p[1] == ':') {
        CopyPart(m_acDrive, sizeof m_acDrive, p, 2);
        p += 2;
    }
    const char* pcLastSeparator = nullptr;
    const char* pcLastDot = nullptr;
    for (const char* q = p; *q; ++q) {
        if (IsSeparator(*q)) {
            pcLastSeparator = q;
            // A dot before the last separator belongs to a folder name, so it is forgotten: a.b\c
            // has no extension.
            pcLastDot = nullptr;
        } else if (*q == '.') {
            pcLastDot = q;
        }
    }
    // Example: \Data\Tex.Stone.DDS gives directory \data\, file name tex.stone and extension .dds,
    // since only the last dot counts.
    const char* pcName = pcLastSeparator ? pcLastSeparator + 1 : p;
    CopyPart(m_acDirectory, sizeof m_acDirectory, p, static_cast<size_t>(pcName - p));
    const char* pcEnd = pcName + strlen(pcName);
    const char* pcExtension = pcLastDot ? pcLastDot : pcEnd;
    CopyPart(m_acFileName, sizeof m_acFileName, pcName, static_cast<size_t>(pcExtension - pcName));
    CopyPart(m_acExtension, sizeof m_acExtension, pcExtension, static_cast<size_t>(pcEnd - pcExtension));
}

void SgPathParts::SetDrive(const char* pcDrive) { SetPart(m_acDrive, sizeof m_acDrive, pcDrive); }
void SgPathParts::SetDirectory(const char* pcDirectory) { SetPart(m_acDirectory, sizeof m_acDirectory, pcDirectory); }
void SgPathParts::SetFileName(const char* pcFileName) { SetPart(m_acFileName, sizeof m_acFileName, pcFileName); }
void SgPathParts::SetExtension(const char* pcExtension) { SetPart(m_acExtension, sizeof m_acExtension, pcExtension); }
void SgPathParts::SetSubDirectory(const char* pcSubDirectory) {
    SetPart(m_acSubDirectory, sizeof m_acSubDirectory, pcSubDirectory);
}

char* SgPathParts::GetFullPath(char* pcOut, size_t uiOutSize) const {
    if (!pcOut || uiOutSize == 0) return pcOut;
    // The directory with the sub-directory appended, as one part.
    char acDirectory[2 * kPartSize + 1];
    size_t n = Append(acDirectory, sizeof acDirectory, 0, m_acDirectory);
    if (m_acSubDirectory[0]) {
        // A separator goes between directory and sub-directory only when the directory is
        // non-empty and lacks one.
        if (n > 0 && !IsSeparator(acDirectory[n - 1])) n = Append(acDirectory, sizeof acDirectory, n, "\\");
        n = Append(acDirectory, sizeof acDirectory, n, m_acSubDirectory);
    }

    size_t uiLength = 0;
    pcOut[0] = '\0';
    if (m_acDrive[0]) {
        // Only the letter is kept from the drive part; the colon is written anew.
        const char acDrive[3] = {m_acDrive[0], ':', '\0'};
        uiLength = Append(pcOut, uiOutSize, uiLength, acDrive);
    }
    if (n > 0) {
        uiLength = Append(pcOut, uiOutSize, uiLength, acDirectory);
        // With directory data\, sub-directory hi, file tex and extension dds, the result is
        // data\hi\tex.dds.
        if (!IsSeparator(acDirectory[n - 1])) uiLength = Append(pcOut, uiOutSize, uiLength, "\\");
    }
    uiLength = Append(pcOut, uiOutSize, uiLength, m_acFileName);
    if (m_acExtension[0]) {
        if (m_acExtension[0] != '.') uiLength = Append(pcOut, uiOutSize, uiLength, ".");
        Append(pcOut, uiOutSize, uiLength, m_acExtension);
    }
    return pcOut;
}
