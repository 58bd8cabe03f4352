/*
 * Maps the Win32-style file calls onto POSIX descriptors and paths. Every path first goes through
 * Win32ResolvePath to get a real path. Creations are then reported to its cache with
 * Win32PathLearn, and removals with Win32PathForget. A replacing open writes to a temporary file
 * beside the target and records it in the process-wide Pending map, keyed by descriptor.
 * Win32FileWrite marks that record failed on a short write. Win32FileClose then either renames the
 * temporary over the target or unlinks it, and Win32FileAbandon always unlinks it.
 * RemoveTemporaries deletes leftover marked temporaries but spares any still in Pending.
 */
#include "platform/win32/Win32File.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/Win32Path.h"

namespace {

// The size of every resolved-path buffer here, passed to Win32ResolvePath as its limit.
constexpr size_t kPathSize = 4096;

// The low two bits choose the access mode; both bits set (3) falls to the default, read-only. For
// example WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC (0x301) gives O_CLOEXEC | O_WRONLY |
// O_CREAT | O_TRUNC. WIN32_O_REPLACE has no POSIX flag and is dropped here.
int PosixFlags(unsigned int flags) {
    int f = O_CLOEXEC;
    switch (flags & 3u) {
        case WIN32_O_WRONLY: f |= O_WRONLY; break;
        case WIN32_O_RDWR: f |= O_RDWR; break;
        default: f |= O_RDONLY; break;
    }
    if (flags & WIN32_O_APPEND) f |= O_APPEND;
    if (flags & WIN32_O_CREAT) f |= O_CREAT;
    if (flags & WIN32_O_TRUNC) f |= O_TRUNC;
    return f;
}

// Resolves and opens; *resolved tells whether the path resolved (the failure was the open's).
int OpenResolved(const char* path, unsigned int flags, char* real, bool* existed, bool* resolved) {
    // ForCreate lets a missing last component resolve, so a new file can be made; without
    // WIN32_O_CREAT the whole path must exist.
    const Win32PathMode mode = (flags & WIN32_O_CREAT) ? Win32PathMode::ForCreate : Win32PathMode::Existing;
    *resolved = Win32ResolvePath(path, mode, real, kPathSize, existed);
    if (!*resolved) {
        // Set by hand so the caller sees the same errno as for a missing file; *resolved tells the
        // two cases apart.
        errno = ENOENT;
        return -1;
    }
    // Mode 0666 is reduced by the umask, so a created file is readable and writable by its owner.
    return open(real, PosixFlags(flags), 0666);
}

// Files opened with WIN32_O_REPLACE, by descriptor: where the bytes go and where they belong.
struct PendingReplace {
    // The full path mkostemp produced, with the random characters filled in.
    std::string temporary;
    std::string target;
    // Decides on close whether the target is new and must be reported to the path cache.
    bool targetExisted = false;
    // Set by Win32FileWrite when a write falls short; a failed record is unlinked on close instead
    // of renamed.
    bool failed = false;
};

// A function-local static is built on first use, so calls made during other static initialisation
// still find the map.
std::map<int, PendingReplace>& Pending() {
    static std::map<int, PendingReplace> pending;
    return pending;
}

constexpr char kTemporaryMark[] = ".~pelvor-";
constexpr size_t kTemporarySuffix = 6;  // the characters mkostemp puts for XXXXXX

// The length of the target's name when the name is one of our temporaries, else 0.
size_t TemporaryTargetLength(const char* name) {
    // Example: a 20-character name of 5 characters, then the 9-character mark, then 6 letters or
    // digits gives target = 20 - 9 - 6 = 5.
    const size_t length = strlen(name);
    const size_t mark = sizeof kTemporaryMark - 1;
    // Using <= rejects a name made of the mark and suffix alone, so a match always has a target
    // name of at least one character.
    if (length <= mark + kTemporarySuffix) return 0;
    const size_t target = length - mark - kTemporarySuffix;
    if (memcmp(name + target, kTemporaryMark, mark) != 0) return 0;
    for (size_t i = length - kTemporarySuffix; i < length; ++i) {
        if (!isalnum(static_cast<unsigned char>(name[i]))) return 0;
    }
    return target;
}

// Compares whole paths, so a match needs the string built from folder and name to equal the one
// OpenReplacing stored.
bool IsPending(const std::string& temporary) {
    for (const auto& [fd, replace] : Pending()) {
        if (replace.temporary == temporary) return true;
    }
    return false;
}

// Removes the temporaries a write killed before it finished left in the folder: those of the
// named target only, or of any target when target is null (and then in sub-folders too). Only
// regular files carrying our mark go; targets and the temporaries of writes still open stay.
void RemoveTemporaries(const std::string& folder, const char* target, int depth) {
    // An unreadable folder is skipped without an error.
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        const std::string full = folder + "/" + entry->d_name;
        struct stat st {};
        // lstat keeps symbolic links from being followed; a link is neither folder nor regular
        // file and is skipped.
        if (lstat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // Descends only for a whole-tree cleanup, and at most 32 levels deep.
            if (!target && depth < 32) RemoveTemporaries(full, nullptr, depth + 1);
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        const size_t length = TemporaryTargetLength(entry->d_name);
        if (length == 0) continue;
        // With a target, only temporaries whose name before the mark equals the target byte for
        // byte are removed.
        if (target && (strlen(target) != length || memcmp(entry->d_name, target, length) != 0)) continue;
        if (!IsPending(full)) unlink(full.c_str());
    }
    closedir(dir);
}

// Resolves the target, refuses a folder, clears the target's old temporaries, then creates and
// registers a new temporary beside it.
int OpenReplacing(const char* path) {
    char real[kPathSize];
    bool existed = false;
    if (!Win32ResolvePath(path, Win32PathMode::ForCreate, real, sizeof real, &existed)) {
        errno = ENOENT;
        return -1;
    }
    struct stat st {};
    // A folder cannot be replaced; EISDIR matches what the plain open reports for a folder.
    if (existed && stat(real, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    const char* slash = strrchr(real, '/');
    // The part of the path before the last slash. "/data/save.dat" gives "/data" and "save.dat";
    // "/x" keeps "/" as the folder; a path with no slash uses ".".
    const std::string folder = slash ? std::string(real, slash == real ? 1 : static_cast<size_t>(slash - real)) : ".";
    RemoveTemporaries(folder, slash ? slash + 1 : real, 0);
    // The temporary lives in the target's folder, so the rename on close stays within one file
    // system.
    std::string temporary = std::string(real) + kTemporaryMark + "XXXXXX";
    // mkostemp overwrites the XXXXXX in place, so temporary holds the real file name from here on.
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // mkostemp makes the file private; give it the permissions an ordinary creation would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // The record lives until Win32FileClose or Win32FileAbandon takes this descriptor.
    Pending()[fd] = PendingReplace{temporary, real, existed, false};
    return fd;
}

}  // namespace

void Win32FileRemoveStaleTemporaries(const char* folder) {
    // A null or empty folder does nothing.
    if (folder && *folder) RemoveTemporaries(folder, nullptr, 0);
}

int Win32FileOpen(const char* path, unsigned int flags) {
    // WIN32_O_REPLACE without WIN32_O_CREAT falls through to an ordinary open, where the bit is
    // ignored.
    if ((flags & WIN32_O_REPLACE) && (flags & WIN32_O_CREAT)) return OpenReplacing(path);
    char real[kPathSize];
    bool existed = false;
    bool resolved = false;
    int fd = OpenResolved(path, flags, real, &existed, &resolved);
    // Only a path that resolved but then failed to open with ENOENT can mean a stale cache entry.
    // The folders are dropped from the cache and the path is resolved once more; there is no
    // second retry.
    if (fd < 0 && errno == ENOENT && resolved) {
        // The cache named something that has gone since; read the folders again.
        Win32PathForgetFolders(real);
        fd = OpenResolved(path, flags, real, &existed, &resolved);
    }
    if (fd < 0) return -1;
    struct stat st {};
    // open succeeds on a folder for reading, so folders are turned away here. A failed fstat is
    // also reported as EISDIR.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    // Only files this call created are reported to the cache.
    if (!existed) Win32PathLearn(real);
    return fd;
}

int Win32FileRead(int fd, void* buffer, unsigned int count) {
    // The result is an int, so at most INT_MAX bytes are read per call. Only EINTR is retried; a
    // short read is returned as it is.
    if (count > INT_MAX) count = INT_MAX;
    ssize_t n;
    do {
        n = read(fd, buffer, count);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

// Loops until every byte is written, or until an error other than EINTR, or until a zero-byte
// write, which would otherwise loop forever.
int Win32FileWrite(int fd, const void* buffer, unsigned int count) {
    if (count > INT_MAX) count = INT_MAX;
    const char* p = static_cast<const char*>(buffer);
    unsigned int done = 0;
    while (done < count) {
        const ssize_t n = write(fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (n == 0) break;
        done += static_cast<unsigned int>(n);
    }
    // Example: count 100, 40 bytes written, then an error returns 40. A replacing file is still
    // marked failed, so its close discards it; only a write of nothing returns -1.
    if (done < count) {
        auto it = Pending().find(fd);
        if (it != Pending().end()) it->second.failed = true;
        if (done == 0) return -1;
    }
    return static_cast<int>(done);
}

// Any origin other than the three known ones fails with EINVAL.
int64_t Win32FileSeek(int fd, int64_t offset, int origin) {
    int whence;
    switch (origin) {
        case FILE_BEGIN: whence = SEEK_SET; break;
        case FILE_CURRENT: whence = SEEK_CUR; break;
        case FILE_END: whence = SEEK_END; break;
        default: errno = EINVAL; return -1;
    }
    return lseek(fd, static_cast<off_t>(offset), whence);
}

int64_t Win32FileLength(int fd) {
    struct stat st {};
    // Pipes and devices give -1, so the caller falls back to seeking to the end.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

int Win32FileClose(int fd) {
    auto it = Pending().find(fd);
    // A descriptor with no replace record is an ordinary file.
    if (it == Pending().end()) return close(fd) == 0 ? 0 : -1;
    // The record is removed before any step can fail, so the descriptor number, once reused, is
    // never taken for a pending replace.
    PendingReplace replace = std::move(it->second);
    Pending().erase(it);
    bool ok = !replace.failed;
    // The condition is written with ok last, so fsync and close run even after an earlier failure
    // and the descriptor is always released. fsync puts the bytes on disk before the rename makes
    // them the target.
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    // The rename happens only when every earlier step succeeded; it replaces an existing target in
    // one step.
    if (ok) ok = rename(replace.temporary.c_str(), replace.target.c_str()) == 0;
    if (!ok) {
        // On any failure the temporary goes and the target keeps its old contents.
        unlink(replace.temporary.c_str());
        return -1;
    }
    if (!replace.targetExisted) Win32PathLearn(replace.target.c_str());
    return 0;
}

int Win32FileAbandon(int fd) {
    auto it = Pending().find(fd);
    // A descriptor with no replace record is closed as usual.
    if (it == Pending().end()) return Win32FileClose(fd);
    const std::string temporary = it->second.temporary;
    Pending().erase(it);
    // The close result is ignored; the temporary is unlinked whatever happens.
    close(fd);
    unlink(temporary.c_str());
    return 0;
}

bool MoveFileExA(const char* from, const char* to, unsigned int flags) {
    char realFrom[kPathSize];
    char realTo[kPathSize];
    bool targetExisted = false;
    if (!from || !to || !Win32ResolvePath(from, Win32PathMode::Existing, realFrom, sizeof realFrom) ||
        !Win32ResolvePath(to, Win32PathMode::ForCreate, realTo, sizeof realTo, &targetExisted)) {
        return false;
    }
    // An existing target is kept unless MOVEFILE_REPLACE_EXISTING is given; other flag bits are
    // ignored.
    if (targetExisted && !(flags & MOVEFILE_REPLACE_EXISTING)) return false;
    if (rename(realFrom, realTo) != 0) return false;
    // The old name is dropped from the cache; a new target name is taken in.
    Win32PathForget(realFrom);
    if (!targetExisted) Win32PathLearn(realTo);
    return true;
}

unsigned int GetFileAttributesA(const char* path) {
    char real[kPathSize];
    struct stat st {};
    if (!Win32ResolvePath(path, Win32PathMode::Existing, real, sizeof real) || stat(real, &st) != 0) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit decides between read-only and normal.
    return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

bool SetFileAttributesA(const char* path, unsigned int attributes) {
    char real[kPathSize];
    struct stat st {};
    if (!Win32ResolvePath(path, Win32PathMode::Existing, real, sizeof real) || stat(real, &st) != 0) {
        return false;
    }
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits, which
    // chmod does not take.
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        // Read-only clears the write bits of owner, group and others; clearing it gives back only
        // the owner's.
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else {
        mode |= S_IWUSR;
    }
    return chmod(real, mode) == 0;
}

bool DeleteFileA(const char* path) {
    char real[kPathSize];
    struct stat st {};
    // lstat makes a symbolic link count as a file, so the link itself is removed even when it
    // points at a folder.
    if (!Win32ResolvePath(path, Win32PathMode::Existing, real, sizeof real) || lstat(real, &st) != 0 ||
        S_ISDIR(st.st_mode)) {
        return false;
    }
    if (unlink(real) != 0) return false;
    Win32PathForget(real);
    return true;
}

bool CreateDirectoryA(const char* path, void*) {
    char real[kPathSize];
    bool existed = false;
    // An existing name fails, as CreateDirectoryA does for a folder that is already there.
    if (!Win32ResolvePath(path, Win32PathMode::ForCreate, real, sizeof real, &existed) || existed) {
        return false;
    }
    if (mkdir(real, 0777) != 0) return false;
    Win32PathLearn(real);
    return true;
}

bool Win32FileExists(const char* path) {
    const unsigned int attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes each prefix that ends at a '/' or '\' and the whole path. For "Save/Slot1" the prefixes
// are "Save" and then "Save/Slot1". Each prefix is resolved with ForCreate, so an existing "save"
// folder is reused rather than a second "Save" being made.
bool Win32CreateFolderPath(const char* path) {
    if (!path) return false;
    const std::string whole = path;
    for (size_t end = 0; end <= whole.size(); ++end) {
        const bool boundary = end == whole.size() || whole[end] == '/' || whole[end] == '\\';
        // end 0 is skipped so a leading separator never yields an empty prefix.
        if (!boundary || end == 0) continue;
        const std::string prefix = whole.substr(0, end);
        char real[kPathSize];
        bool existed = false;
        if (!Win32ResolvePath(prefix.c_str(), Win32PathMode::ForCreate, real, sizeof real, &existed)) {
            return false;
        }
        if (existed) continue;
        // EEXIST is tolerated, since the folder may have appeared between resolving and mkdir.
        if (mkdir(real, 0777) != 0 && errno != EEXIST) return false;
        Win32PathLearn(real);
    }
    // The result is true only when the whole path ends up a folder; a file with that name makes it
    // false.
    const unsigned int attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32CopyFile(const char* from, const char* to) {
    const int in = Win32FileOpen(from, WIN32_O_RDONLY);
    if (in < 0) return false;
    // An ordinary truncating open, not a replacing one, so the destination is written in place.
    const int out = Win32FileOpen(to, WIN32_O_WRONLY | WIN32_O_CREAT | WIN32_O_TRUNC);
    if (out < 0) {
        Win32FileClose(in);
        return false;
    }
    char buffer[16384];
    bool ok = true;
    while (true) {
        const int n = Win32FileRead(in, buffer, sizeof buffer);
        // A read error fails the copy; 0 is the end of the source.
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (Win32FileWrite(out, buffer, static_cast<unsigned int>(n)) != n) {
            ok = false;
            break;
        }
    }
    Win32FileClose(in);
    if (Win32FileClose(out) != 0) ok = false;
    // A failed copy removes the destination file.
    if (!ok) DeleteFileA(to);
    return ok;
}
