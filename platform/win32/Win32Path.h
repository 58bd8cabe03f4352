#pragma once
// Paths as the game's data names them: the Windows way, in any letter case, with '\' and '/'
// alike. The Linux file system is case-sensitive, so a path is resolved component by component
// against the names the disk really holds. Folder listings are cached; the file operations of this
// layer tell the cache about files and folders they create or delete, and a name the cache does not
// know makes it look again when the folder changed since it was listed.
#include <cstddef>

enum class Win32PathMode {
    Existing,   // every component must exist
    ForCreate,  // every folder on the way must exist; the last component may be new
};

// Writes the absolute real path of path into out. Relative paths start at the working folder;
// "." components are dropped and ".." goes up one folder. Where a folder holds several names that
// differ only in case, the one written exactly as asked wins, else the first in byte order. In
// ForCreate mode a missing last component keeps the spelling asked for, and *existed (when given)
// tells whether it was found. False when a component is missing or the result does not fit.
bool Win32ResolvePath(const char* path, Win32PathMode mode, char* out, size_t outSize,
                      bool* existed = nullptr);

// Tells the cache that the program created a file or folder at this real (resolved) path.
void Win32PathLearn(const char* realPath);
// Tells the cache that the program removed the file or folder at this real path.
void Win32PathForget(const char* realPath);
// Drops the listings of every folder on the way to realPath, so that the next lookups read the
// disk again (used when a cached name turned out to be gone).
void Win32PathForgetFolders(const char* realPath);
// Empties the cache.
void Win32PathResetCache();
