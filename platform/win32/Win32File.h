#pragma once
// Files of the platform layer: descriptors with the C run time's open, read, write, seek and close,
// and the Win32 file-attribute, delete and folder functions. Every path is resolved with
// Win32ResolvePath (any letter case, '\' and '/' alike); files and folders made or removed here
// are reported to its cache. All files are binary.
#include <cstdint>

// Open flags (the C run time's meanings; the values are ours).
constexpr unsigned int WIN32_O_RDONLY = 0x0;
constexpr unsigned int WIN32_O_WRONLY = 0x1;
constexpr unsigned int WIN32_O_RDWR = 0x2;
constexpr unsigned int WIN32_O_APPEND = 0x8;
constexpr unsigned int WIN32_O_CREAT = 0x100;
constexpr unsigned int WIN32_O_TRUNC = 0x200;
// With WIN32_O_CREAT: the bytes go to a temporary file beside the target, and a successful close
// renames it over the target. A failed write, flush or close leaves the old file whole, so a crash
// or a full disk never leaves a half-written file behind.
constexpr unsigned int WIN32_O_REPLACE = 0x400;

// Opens a file; returns its descriptor or -1. A created file is readable and writable. Folders
// do not open as files.
int Win32FileOpen(const char* path, unsigned int flags);
// Bytes read (0 at the end of the file) or -1.
int Win32FileRead(int fd, void* buffer, unsigned int count);
// Bytes written or -1.
int Win32FileWrite(int fd, const void* buffer, unsigned int count);
// Removes, in the folder and its sub-folders, the temporary files that replacing writes killed
// before they finished left behind (the program calls it at start-up for the folder it writes
// to). A replacing open removes those of its own target itself.
void Win32FileRemoveStaleTemporaries(const char* folder);
// Where a seek's offset counts from; the values are the ones the archive and file-system callers
// pass through.
enum Win32SeekOrigin : int { FILE_BEGIN = 0, FILE_CURRENT = 1, FILE_END = 2 };
// The new position or -1.
int64_t Win32FileSeek(int fd, int64_t offset, int origin);
// The length of a regular file, in one call; -1 for any other kind of file (its length is then
// found by seeking to its end).
int64_t Win32FileLength(int fd);
// 0 or -1; the descriptor is gone either way. For a WIN32_O_REPLACE file, 0 means the new
// contents are in place; -1 means the target is unchanged.
int Win32FileClose(int fd);
// Closes a WIN32_O_REPLACE file without touching the target (its caller found a fault of its own);
// for any other file the same as Win32FileClose.
int Win32FileAbandon(int fd);
// Renames a file, replacing an existing target; both paths resolve in any letter case (the
// target's folder must exist; a missing target keeps the spelling asked for).
bool MoveFileExA(const char* from, const char* to, unsigned int flags);
constexpr unsigned int MOVEFILE_REPLACE_EXISTING = 0x1;

constexpr unsigned int FILE_ATTRIBUTE_READONLY = 0x01;
constexpr unsigned int FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr unsigned int FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr unsigned int INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY for a file its owner may not
// write, FILE_ATTRIBUTE_NORMAL for any other file; INVALID_FILE_ATTRIBUTES when nothing is there.
unsigned int GetFileAttributesA(const char* path);
// FILE_ATTRIBUTE_READONLY takes every write permission away; without it the owner's write
// permission is given back. Other attributes are ignored.
bool SetFileAttributesA(const char* path, unsigned int attributes);
// Removes a file (not a folder).
bool DeleteFileA(const char* path);
// Makes one folder; false when it exists or its parent does not. The security attributes of the
// Win32 signature are unused.
bool CreateDirectoryA(const char* path, void* securityAttributes);

// True when path names an existing file (not a folder).
bool Win32FileExists(const char* path);
// Makes every missing folder of path (the whole path is a folder), reusing existing folders
// whatever their letter case.
bool Win32CreateFolderPath(const char* path);
// Copies a file's bytes into a new or truncated ordinary (writable) file.
bool Win32CopyFile(const char* from, const char* to);
