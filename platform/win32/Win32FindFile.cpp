/*
 * Implements the Win32 file search over a directory read done once. FindFirstFileA splits the
 * pattern at its last separator and resolves the folder in any letter case. It keeps the names
 * that Matches accepts and sorts them. Advance then stats one name at a time into the caller's
 * WIN32_FIND_DATAA. The returned handle is a heap-allocated Search that FindNextFileA advances and
 * FindClose deletes; names removed after the first call are skipped.
 */
#include "platform/win32/Win32FindFile.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Path.h"

namespace {

struct Search {
    // The folder the names were read from.
    std::string folder;  // absolute real path
    // The matching names, sorted, without their folder.
    std::vector<std::string> names;
    // Index of the next name to report; names before it have been reported or skipped.
    size_t next = 0;
};

// Folds ASCII letters only; other bytes compare exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Matches(const char* pattern, const char* name) {
    // Iterative wildcard match with backtracking to the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    // Example: "*.sav" against "a.b.sav". The '*' first takes nothing; on each mismatch the name
    // restarts one character further on, until the '*' has taken "a.b".
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool Fill(const Search& search, const std::string& name, WIN32_FIND_DATAA* data) {
    struct stat st {};
    // The root needs no extra separator, which would otherwise give "//name".
    const std::string path = search.folder == "/" ? "/" + name : search.folder + "/" + name;
    if (stat(path.c_str(), &st) != 0) return false;
    data->dwFileAttributes = S_ISDIR(st.st_mode)    ? FILE_ATTRIBUTE_DIRECTORY
                             : (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL
                                                      : FILE_ATTRIBUTE_READONLY;
    // Folders report size 0. The size is split into two 32-bit halves: 0x140000000 gives high 1
    // and low 0x40000000.
    const unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
    data->nFileSizeHigh = static_cast<unsigned int>(size >> 32);
    data->nFileSizeLow = static_cast<unsigned int>(size);
    // FindFirstFileA kept only names shorter than cFileName, so the name and its terminator always
    // fit.
    memcpy(data->cFileName, name.c_str(), name.size() + 1);
    return true;
}

// Reports the next name that still exists.
bool Advance(Search& search, WIN32_FIND_DATAA* data) {
    while (search.next < search.names.size()) {
        // next moves on before Fill, so a name that has vanished since the listing is skipped
        // rather than retried.
        if (Fill(search, search.names[search.next++], data)) return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (!pattern || !data) return INVALID_HANDLE_VALUE;
    const std::string whole = pattern;
    const size_t cut = whole.find_last_of("/\\");
    // "saves\*.sav" gives the folder "saves\" (separator kept) and the pattern "*.sav"; a pattern
    // with no separator searches ".".
    const std::string folder = cut == std::string::npos ? "." : whole.substr(0, cut + 1);
    std::string wanted = cut == std::string::npos ? whole : whole.substr(cut + 1);
    // "*.*" becomes "*" so names without a dot match too.
    if (wanted == "*.*") wanted = "*";

    auto* search = new Search;
    char real[4096];
    if (!Win32ResolvePath(folder.c_str(), Win32PathMode::Existing, real, sizeof real)) {
        delete search;
        return INVALID_HANDLE_VALUE;
    }
    search->folder = real;
    // A folder that cannot be opened leaves the list empty, so the search fails below.
    if (DIR* d = opendir(real)) {
        while (dirent* e = readdir(d)) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
            // Names too long for cFileName are left out.
            if (strlen(e->d_name) >= sizeof data->cFileName) continue;
            if (Matches(wanted.c_str(), e->d_name)) search->names.push_back(e->d_name);
        }
        closedir(d);
    }
    // Plain byte order, so "B" comes before "a".
    std::sort(search->names.begin(), search->names.end());
    if (!Advance(*search, data)) {
        delete search;
        return INVALID_HANDLE_VALUE;
    }
    // The handle is the Search itself; the caller owns it until FindClose.
    return search;
}

bool FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data) {
    // A null or invalid handle, or a null data pointer, reports no more matches.
    if (!search || search == INVALID_HANDLE_VALUE || !data) return false;
    return Advance(*static_cast<Search*>(search), data);
}

bool FindClose(HANDLE search) {
    if (!search || search == INVALID_HANDLE_VALUE) return false;
    delete static_cast<Search*>(search);
    return true;
}
