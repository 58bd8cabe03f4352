#pragma once
// The framework's file layer. A path names a mount prefix and a path below it ("file:data/x.ini");
// the prefix stands for an ordered list of search locations, each a plain folder or an opened
// image archive, and an open tries them in the order they were added. Plain folders are looked up
// in the data roots (VeskDataRoots.h). Open files are handles 0-31.
//
// Failures return -1 (false for the real-path lookup) and leave a last error, a negative code and
// its message; a new error replaces the last one only when its code differs:
//   -2 "Prefix not defined."                      -3 "Too many files are open. (>32)"
//   -4 the archive's message (adding an archive)  -5 "File not opened"
//   -6 "Invalid handle"                           -7 the archive's message, or "Unsupported"
//   -8 "Writing is not allowed."
#include <cstddef>

class CVeskResourceImage;

// A search location: a folder path that the path below the prefix is appended to, or the path of
// an opened archive.
struct VeskFileLocation {
    char* pcPath;
    CVeskResourceImage* pkImage;  // null for a plain folder
};

struct VeskFilePrefix {
    char* pcName;  // the colon included, e.g. "file:"
    VeskFileLocation* pkLocations;
    int iCount;
    int iCapacity;
};

// Adds a plain folder to a prefix (prefix names compare case-sensitively; a location already
// there, in any letter case, is not added again). Returns 0.
int VeskFileAddFolder(const char* prefix, const char* folder);
// Opens the archive at archivePath and adds it to the prefix. 0, or -1 with error -4.
int VeskFileAddImage(const char* prefix, const char* archivePath);

// Open types: 0 read, 1 write into an existing file, 2 read and write an existing file, 3 create
// or truncate for writing, 4 append (a missing file is created). Location index -1 tries every
// location in order; any other value (its two top bits ignored) tries that location only.
int VeskFileOpen(const char* path, int openType, int locationIndex);
int VeskFileRead(int handle, void* buffer, int count);
int VeskFileWrite(int handle, const void* buffer, int count);
// Origin 0 from the start, 1 from the current position, 2 from the end; the new position.
int VeskFileSeek(int handle, int offset, int origin);
int VeskFileClose(int handle);
// Closes the handle like VeskFileClose, except that a file created for writing (open type 3) is
// thrown away instead of replacing the old file: for writers that found a fault of their own.
int VeskFileAbandon(int handle);
// The file's length; for an archive entry its stored size.
int VeskFileGetSize(int handle);
// The file's length; for an archive entry the size of its unpacked data.
int VeskFileGetSize2(int handle);
// The real disk path of the first plain-folder location that holds the file (never a path inside
// an archive); false when none holds it or the path does not fit into bufferLength characters
// with its terminator.
bool VeskFileGetRealPath(const char* path, char* out, int bufferLength);
void VeskFileSetWriteAllowed(bool allowed);

int VeskFileGetLastError();
const char* VeskFileGetLastErrorText();

// Start-up reads the data roots; shutdown closes every handle and releases the prefix table with
// its archives. Tests run both to begin from a fresh file system.
void VeskFileSystemStartup();
void VeskFileSystemShutdown();
