/*
 * Splits a path into prefix, folder, name and extension in one pass, copying each part into its
 * fixed buffer with CopyCut. Example: "file:data/sub/x.tar.gz" gives "file:", "data/sub/", "x.tar"
 * and ".gz".
 */
#include "Libraries/vesksupport2/VeskFilePath.h"

#include <cstring>

namespace {

template <size_t N>
void CopyCut(char (&to)[N], const char* from, size_t length) {
    // A part longer than the buffer is cut to N-1 bytes so that the terminator always fits.
    if (length > N - 1) length = N - 1;
    memcpy(to, from, length);
    to[length] = '\0';
}

}  // namespace

void VeskFileSplitPath(const char* path, VeskFilePathParts* parts) {
    if (!path) path = "";
    const char* colon = strchr(path, ':');
    const char* rest = path;
    if (colon) {
        CopyCut(parts->acPrefix, path, static_cast<size_t>(colon - path) + 1);
        rest = colon + 1;
    } else {
        parts->acPrefix[0] = '\0';
    }

    const char* lastSeparator = nullptr;
    const char* lastDot = nullptr;
    for (const char* p = rest; *p; ++p) {
        if (*p == '/' || *p == '\\') lastSeparator = p;
        if (*p == '.') lastDot = p;
    }
    const char* file = lastSeparator ? lastSeparator + 1 : rest;
    CopyCut(parts->acDir, rest, static_cast<size_t>(file - rest));

    // A dot before the last separator, as in "a.b/c", belongs to the folder, so the name keeps
    // everything and the extension is empty.
    if (lastDot && lastDot >= file) {
        CopyCut(parts->acName, file, static_cast<size_t>(lastDot - file));
        CopyCut(parts->acExt, lastDot, strlen(lastDot));
    } else {
        CopyCut(parts->acName, file, strlen(file));
        parts->acExt[0] = '\0';
    }
}
