/*
 * Keeps the data roots in one static table, read from the environment on first use or on
 * VeskDataRootsReset, and maps relative data paths onto it. Reads walk the roots in order. Writes
 * go through FirstHolder and OpenForCreate so that a change lands in root 0, copying a later
 * root's file there first when needed. Every joined path must fit kRootPathSize bytes with its
 * terminator; a path that does not fit counts as absent in that root.
 */
#include "Libraries/vesksupport2/VeskDataRoots.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Path.h"

namespace {

constexpr int kMaxRoots = 2;
constexpr size_t kRootPathSize = 4096;

// bRead tells Current whether the environment has been read; a zeroed state reads as not read yet.
struct Roots {
    char acPath[kMaxRoots][kRootPathSize] = {};
    int iCount = 0;
    bool bRead = false;
};

Roots& RootsState() {
    static Roots roots;
    return roots;
}

void Add(Roots& r, const char* path, const char* tail) {
    // An empty or missing variable adds no root, and a joined path that was cut short or repeats
    // an earlier root is dropped, so the count stays within the two slots Reset fills.
    if (!path || !*path) return;
    char joined[kRootPathSize];
    const int n = snprintf(joined, sizeof joined, "%s%s", path, tail);
    if (n < 0 || static_cast<size_t>(n) >= sizeof joined) return;
    for (int i = 0; i < r.iCount; ++i) {
        if (strcmp(r.acPath[i], joined) == 0) return;
    }
    memcpy(r.acPath[r.iCount++], joined, static_cast<size_t>(n) + 1);
}

Roots& Current() {
    Roots& r = RootsState();
    if (!r.bRead) VeskDataRootsReset();
    return r;
}

bool IsAbsolute(const char* path) { return path[0] == '/'; }

bool Join(const char* root, const char* path, char* out) {
    const int n = snprintf(out, kRootPathSize, "%s/%s", root, path);
    return n >= 0 && static_cast<size_t>(n) < kRootPathSize;
}

unsigned int FlagsFor(int openType) {
    switch (openType) {
        case 1: return WIN32_O_WRONLY;
        case 2: return WIN32_O_RDWR;
        case 3: return WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC | WIN32_O_REPLACE;
        case 4: return WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_APPEND;
        default: return WIN32_O_RDONLY;
    }
}

// Makes the folders of a relative path inside the user root.
void MakeFoldersInFirstRoot(const char* path) {
    // Example: "save/slot1.dat" cuts at the last separator and makes "<root 0>/save"; a name
    // without a separator makes only root 0 itself.
    const char* cut = nullptr;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') cut = p;
    }
    char folder[kRootPathSize];
    const int n = snprintf(folder, sizeof folder, "%s/%.*s", Current().acPath[0],
                           cut ? static_cast<int>(cut - path) : 0, path);
    if (n >= 0 && static_cast<size_t>(n) < sizeof folder) Win32CreateFolderPath(folder);
}

// Index of the first root holding the file, or -1.
int FirstHolder(const char* path) {
    const Roots& r = Current();
    char full[kRootPathSize];
    for (int i = 0; i < r.iCount; ++i) {
        if (Join(r.acPath[i], path, full) && Win32FileExists(full)) return i;
    }
    return -1;
}

int OpenForCreate(const char* path, unsigned int flags) {
    const Roots& r = Current();
    char full[kRootPathSize];
    for (int i = 0; i < r.iCount; ++i) {
        // Folders are made in root 0 only, before its open, so a create into a new subfolder can
        // succeed there.
        if (i == 0) MakeFoldersInFirstRoot(path);
        if (!Join(r.acPath[i], path, full)) continue;
        const int fd = Win32FileOpen(full, flags);
        if (fd >= 0) return fd;
        // This root's copy would hide whatever a later root took: the write has failed.
        if (Win32FileExists(full)) return -1;
    }
    return -1;
}

}  // namespace

void VeskDataRootsReset() {
    Roots& r = RootsState();
    r = Roots{};
    r.bRead = true;
    // Only the first of the three per-user variables that is set and non-empty gives a root; when
    // none is, root 0 is the data folder and the table holds one root.
    if (const char* user = getenv("PELVOR_USER_DIR"); user && *user) {
        Add(r, user, "");
    } else if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg) {
        Add(r, xdg, "/pelvor");
    } else if (const char* home = getenv("HOME"); home && *home) {
        Add(r, home, "/.local/share/pelvor");
    }
    const char* data = getenv("PELVOR_DATA");
    Add(r, (data && *data) ? data : ".", "");
}

int VeskDataRootCount() { return Current().iCount; }

const char* VeskDataRootGet(int index) {
    const Roots& r = Current();
    return (index >= 0 && index < r.iCount) ? r.acPath[index] : nullptr;
}

int VeskDataOpen(const char* path, int openType) {
    if (!path) return -1;
    const unsigned int flags = FlagsFor(openType);
    if (IsAbsolute(path)) return Win32FileOpen(path, flags);
    const Roots& r = Current();
    char full[kRootPathSize];

    // Creating or truncating does not look for an existing holder first; the roots are tried in
    // order from root 0.
    if (openType == 3) return OpenForCreate(path, flags);
    if (openType == 1 || openType == 2 || openType == 4) {
        const int holder = FirstHolder(path);
        // A missing file fails for types 1 and 2; only append falls back to creating it.
        if (holder < 0) return openType == 4 ? OpenForCreate(path, flags) : -1;
        if (holder > 0) {
            // Changing a file that only a later root holds: the change goes to a copy in the
            // user root, which from then on shadows the game root's file.
            char from[kRootPathSize];
            MakeFoldersInFirstRoot(path);
            if (Join(r.acPath[holder], path, from) && Join(r.acPath[0], path, full) &&
                Win32CopyFile(from, full)) {
                const int fd = Win32FileOpen(full, flags);
                if (fd >= 0) return fd;
            }
        }
        // When the file already sits in root 0, or the copy or its open failed, the holder's own
        // file is opened in place.
        return Join(r.acPath[holder], path, full) ? Win32FileOpen(full, flags) : -1;
    }

    // Reads and any other type take the first root whose open succeeds.
    for (int i = 0; i < r.iCount; ++i) {
        if (!Join(r.acPath[i], path, full)) continue;
        const int fd = Win32FileOpen(full, flags);
        if (fd >= 0) return fd;
    }
    return -1;
}

bool VeskDataFindFile(const char* path, char* out, size_t outSize) {
    if (!path || !out || outSize == 0) return false;
    const Roots& r = Current();
    // An absolute path makes one pass that resolves the path itself.
    const int count = IsAbsolute(path) ? 1 : r.iCount;
    char full[kRootPathSize];
    for (int i = 0; i < count; ++i) {
        const char* candidate = path;
        if (!IsAbsolute(path)) {
            if (!Join(r.acPath[i], path, full)) continue;
            candidate = full;
        }
        char real[kRootPathSize];
        if (!Win32ResolvePath(candidate, Win32PathMode::Existing, real, sizeof real)) continue;
        if (!Win32FileExists(real)) continue;
        const size_t length = strlen(real);
        // A result too long for out ends the search with false instead of trying later roots.
        if (length + 1 > outSize) return false;
        memcpy(out, real, length + 1);
        return true;
    }
    return false;
}

bool VeskDataClearReadOnly(const char* path) {
    char real[kRootPathSize];
    // SetFileAttributesA's nonzero BOOL on success becomes true here.
    return VeskDataFindFile(path, real, sizeof real) && SetFileAttributesA(real, FILE_ATTRIBUTE_NORMAL);
}

bool VeskDataDelete(const char* path) {
    char real[kRootPathSize];
    if (!VeskDataFindFile(path, real, sizeof real)) return false;
    // The attribute is cleared first so that a read-only file can be deleted; its own result is
    // not checked.
    SetFileAttributesA(real, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileA(real);
}
