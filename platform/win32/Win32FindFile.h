#pragma once
// The Win32 file search: the names of a folder that match a pattern. Only the last component of
// the pattern may hold the wildcards '*' (any run of characters) and '?' (one character); names
// match in any letter case, and "*.*" matches every name. The folder's own "." and ".." entries are
// never reported. Names come in byte order.

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<long long>(-1));

struct WIN32_FIND_DATAA {
    unsigned int dwFileAttributes;  // as GetFileAttributesA gives them
    unsigned int nFileSizeHigh;
    unsigned int nFileSizeLow;
    char cFileName[260];
};

// The first match, or INVALID_HANDLE_VALUE when nothing matches or the folder does not exist.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
// The next match; false when there are no more.
bool FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
bool FindClose(HANDLE search);
