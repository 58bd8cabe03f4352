/*
 * Prepends "file:" to a path that has no colon, or whose colon only follows a drive letter and
 * precedes a separator, so "c:\data\x.vrf" becomes "file:c:\data\x.vrf" while "save:x" or "c:x"
 * keeps its own prefix.
 */
#include "Libraries/vesksupport2/VeskFileDefaultPrefix.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool NeedsPrefix(const char* path) {
    if (!strchr(path, ':')) return true;
    return IsLetter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

}  // namespace

bool VeskFileWithDefaultPrefix(const char* path, char* out, size_t outSize) {
    if (!out || outSize == 0) return false;
    if (!path) path = "";
    const int n = snprintf(out, outSize, "%s%s", NeedsPrefix(path) ? "file:" : "", path);
    if (n < 0 || static_cast<size_t>(n) >= outSize) {
        out[0] = '\0';
        return false;
    }
    return true;
}
