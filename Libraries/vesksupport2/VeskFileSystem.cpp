/*
 * Keeps one static state holding the prefix table, 32 handle slots, the write switch and the last
 * error. Adding a folder or an archive appends a location to a prefix, creating the prefix on
 * first use. An open splits the path, finds its prefix, claims the lowest free slot and tries the
 * prefix's locations in order: archive entries by the path below the prefix, plain folders through
 * VeskDataOpen. Later calls check their handle with UsableHandle and dispatch on the record's
 * kind. Shutdown frees everything and returns the state to its defaults.
 */
#include "Libraries/vesksupport2/VeskFileSystem.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskFilePath.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "Libraries/vesksupport2/CVeskResourceFile.h"
#include "Libraries/vesksupport2/CVeskResourceImage.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Path.h"

namespace {

constexpr int kMaxHandles = 32;
constexpr size_t kFilePathSize = 2048;

enum HandleKind { HANDLE_PLAIN, HANDLE_IMAGE };

struct HandleRecord {
    HandleKind eKind = HANDLE_PLAIN;
    int iDescriptor = -1;  // the archive's entry handle or the platform's descriptor; -1 free
    CVeskResourceImage* pkImage = nullptr;
};

struct FileSystem {
    VeskFilePrefix* pkPrefixes = nullptr;
    int iPrefixCount = 0;
    HandleRecord akHandles[kMaxHandles];
    bool bWriteAllowed = true;
    int iErrorCode = 0;
    char acErrorText[256] = {};
};

FileSystem& FileSystemState() {
    static FileSystem fs;
    return fs;
}

void SetError(int code, const char* text) {
    FileSystem& fs = FileSystemState();
    // A repeated code keeps the first message, so two different archive messages under -7 in a row
    // leave the earlier text.
    if (fs.iErrorCode == code) return;
    fs.iErrorCode = code;
    snprintf(fs.acErrorText, sizeof fs.acErrorText, "%s", text ? text : "");
}

void ClearError() {
    FileSystem& fs = FileSystemState();
    fs.iErrorCode = 0;
    fs.acErrorText[0] = '\0';
}

char* CopyString(const char* s) {
    const size_t n = strlen(s) + 1;
    // The block is sized strlen+1 and FreeString passes that size back, so a stored string must
    // not be shortened or lengthened in place.
    char* copy = static_cast<char*>(VeskMem::Alloc(n));
    if (copy) memcpy(copy, s, n);
    return copy;
}

void FreeString(char* s) {
    if (s) VeskMem::Free(s, strlen(s) + 1);
}

char FoldPathChar(char c) {
    if (c == '\\') return '/';
    // Example: "Data\X.INI" and "data/x.ini" fold to the same characters; letters outside A-Z are
    // left as they are.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Location paths are the same in any letter case and with either separator.
bool SameLocation(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (FoldPathChar(*a) != FoldPathChar(*b)) return false;
    }
    return *a == *b;
}

// Grows a header-family block (the first growth allocates it).
void* Grow(void* block, size_t size) { return block ? VeskMem::Realloc(block, size) : VeskMem::AllocObject(size); }

VeskFilePrefix* FindPrefix(const char* name) {
    FileSystem& fs = FileSystemState();
    for (int i = 0; i < fs.iPrefixCount; ++i) {
        if (strcmp(fs.pkPrefixes[i].pcName, name) == 0) return &fs.pkPrefixes[i];
    }
    return nullptr;
}

bool HoldsLocation(const VeskFilePrefix& prefix, const char* path) {
    for (int i = 0; i < prefix.iCount; ++i) {
        if (SameLocation(prefix.pkLocations[i].pcPath, path)) return true;
    }
    return false;
}

VeskFilePrefix* NewPrefix(const char* name) {
    FileSystem& fs = FileSystemState();
    auto* grown = static_cast<VeskFilePrefix*>(
        Grow(fs.pkPrefixes, sizeof(VeskFilePrefix) * static_cast<size_t>(fs.iPrefixCount + 1)));
    if (!grown) return nullptr;
    fs.pkPrefixes = grown;
    VeskFilePrefix& p = fs.pkPrefixes[fs.iPrefixCount];
    p = VeskFilePrefix{CopyString(name), nullptr, 0, 0};
    // When the name cannot be copied, the table stays grown but the count does not change, so the
    // prefix is not added.
    if (!p.pcName) return nullptr;
    ++fs.iPrefixCount;
    ClearError();
    return &p;
}

bool AppendLocation(VeskFilePrefix& prefix, const char* path, CVeskResourceImage* image) {
    if (prefix.iCount == prefix.iCapacity) {
        // Capacity grows by about an eighth plus six: 0 becomes 6, 6 becomes 12, 12 becomes 19.
        const int capacity = (prefix.iCount + 1) / 8 + prefix.iCount + 6;
        auto* grown = static_cast<VeskFileLocation*>(
            Grow(prefix.pkLocations, sizeof(VeskFileLocation) * static_cast<size_t>(capacity)));
        if (!grown) return false;
        prefix.pkLocations = grown;
        prefix.iCapacity = capacity;
    }
    char* copy = CopyString(path);
    if (!copy) return false;
    prefix.pkLocations[prefix.iCount++] = VeskFileLocation{copy, image};
    return true;
}

HandleRecord* UsableHandle(int handle) {
    // A slot whose descriptor is -1 is free, so a closed handle fails here with -6 until an open
    // takes the slot again.
    if (handle < 0 || handle >= kMaxHandles || FileSystemState().akHandles[handle].iDescriptor == -1) {
        SetError(-6, "Invalid handle");
        return nullptr;
    }
    return &FileSystemState().akHandles[handle];
}

// A failing archive operation: its message becomes the last error.
int ImageFailure(const HandleRecord& h) {
    SetError(-7, h.pkImage->GetLastMessage());
    return -1;
}

bool Compose(char* out, const char* a, const VeskFilePathParts& parts) {
    // No separator is put between the location and the folder part, so a folder location is joined
    // by its text alone: "save/" with "data/x.ini" gives "save/data/x.ini".
    const int n = snprintf(out, kFilePathSize, "%s%s%s%s", a, parts.acDir, parts.acName, parts.acExt);
    return n >= 0 && static_cast<size_t>(n) < kFilePathSize;
}

// A regular file's length is asked for in one call (readers ask it for every file they open);
// other kinds are measured by seeking to their end and back.
int PlainSize(int fd) {
    int64_t end = Win32FileLength(fd);
    if (end < 0) {
        const int64_t here = Win32FileSeek(fd, 0, FILE_CURRENT);
        end = Win32FileSeek(fd, 0, FILE_END);
        if (here >= 0) Win32FileSeek(fd, here, FILE_BEGIN);
    }
    // A length beyond INT_MAX is reported as -1, like a failed measurement.
    return (end < 0 || end > INT_MAX) ? -1 : static_cast<int>(end);
}

}  // namespace

int VeskFileAddFolder(const char* prefix, const char* folder) {
    if (!prefix) prefix = "";
    if (!folder) folder = "";
    VeskFilePrefix* p = FindPrefix(prefix);
    // A location already held, in any case or separator, is skipped; the call returns 0 even when
    // the prefix or location could not be added.
    if (p && HoldsLocation(*p, folder)) return 0;
    if (!p) p = NewPrefix(prefix);
    if (p) AppendLocation(*p, folder, nullptr);
    return 0;
}

int VeskFileAddImage(const char* prefix, const char* archivePath) {
    if (!prefix) prefix = "";
    if (!archivePath) archivePath = "";
    VeskFilePrefix* p = FindPrefix(prefix);
    if (p && HoldsLocation(*p, archivePath)) return 0;
    auto* image = new CVeskResourceImage;
    if (!image) return -1;
    // The archive is opened before any prefix is made, so a failing archive leaves the prefix
    // table as it was; a successful one is owned by its location and deleted at shutdown.
    if (image->Open(archivePath, 0) < 0) {
        SetError(-4, image->GetLastMessage());
        delete image;
        return -1;
    }
    if (!p) p = NewPrefix(prefix);
    if (!p || !AppendLocation(*p, archivePath, image)) {
        delete image;
        return -1;
    }
    return 0;
}

int VeskFileOpen(const char* path, int openType, int locationIndex) {
    FileSystem& fs = FileSystemState();
    VeskFilePathParts parts;
    VeskFileSplitPath(path, &parts);
    VeskFilePrefix* prefix = FindPrefix(parts.acPrefix);
    if (!prefix) {
        SetError(-2, "Prefix not defined.");
        return -1;
    }
    int handle = 0;
    while (handle < kMaxHandles && fs.akHandles[handle].iDescriptor != -1) ++handle;
    if (handle == kMaxHandles) {
        SetError(-3, "Too many files are open. (>32)");
        return -1;
    }

    int first = 0;
    int last = prefix->iCount;
    if (locationIndex != -1) {
        // The two top bits are masked off, so 0x40000002 tries location 2. An index at or beyond
        // the count makes first equal last, so no location is tried and the open fails with -5.
        first = static_cast<int>(static_cast<unsigned int>(locationIndex) & 0x3FFFFFFFu);
        last = first < prefix->iCount ? first + 1 : first;
    }
    char below[kFilePathSize];
    Compose(below, "", parts);
    for (int i = first; i < last; ++i) {
        const VeskFileLocation& location = prefix->pkLocations[i];
        HandleRecord& h = fs.akHandles[handle];
        if (location.pkImage) {
            // Archive entries are opened by the path below the prefix and ignore the open type.
            const int entry = location.pkImage->OpenEntry(below);
            if (entry < 0) continue;
            h = HandleRecord{HANDLE_IMAGE, entry, location.pkImage};
        } else {
            int type = openType;
            if (!fs.bWriteAllowed) {
                // With writing off, write-only, create and append opens skip plain folders
                // entirely, and read-write opens fall back to reading.
                if (type == 1 || type == 3 || type == 4) continue;
                type = 0;
            } else if (type < 0 || type > 4) {
                // Out-of-range types become reads, so VeskDataOpen only sees 0 to 4.
                type = 0;
            }
            char full[kFilePathSize];
            if (!Compose(full, location.pcPath, parts)) continue;
            const int fd = VeskDataOpen(full, type);
            if (fd < 0) continue;
            h = HandleRecord{HANDLE_PLAIN, fd, nullptr};
        }
        ClearError();
        return handle;
    }
    SetError(-5, "File not opened");
    return -1;
}

int VeskFileRead(int handle, void* buffer, int count) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    // A negative count reads nothing rather than being passed on as a huge unsigned length.
    if (count < 0) count = 0;
    if (h->eKind == HANDLE_PLAIN) return Win32FileRead(h->iDescriptor, buffer, static_cast<unsigned int>(count));
    const int n = h->pkImage->Read(h->iDescriptor, buffer, count);
    return n < 0 ? ImageFailure(*h) : n;
}

int VeskFileWrite(int handle, const void* buffer, int count) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    // An archive entry refuses writing whether or not writing is switched on.
    if (h->eKind == HANDLE_IMAGE) {
        SetError(-7, "Unsupported");
        return -1;
    }
    if (!FileSystemState().bWriteAllowed) {
        SetError(-8, "Writing is not allowed.");
        return -1;
    }
    // The error is cleared before the write, and the platform's result is returned as it is, so a
    // failed write leaves no error.
    ClearError();
    if (count < 0) count = 0;
    return Win32FileWrite(h->iDescriptor, buffer, static_cast<unsigned int>(count));
}

int VeskFileSeek(int handle, int offset, int origin) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    if (h->eKind == HANDLE_PLAIN) {
        const int64_t position = Win32FileSeek(h->iDescriptor, offset, origin);
        return (position < 0 || position > INT_MAX) ? -1 : static_cast<int>(position);
    }
    // Archive entries give the new position too, as plain files do: the sound system's file
    // callbacks pass the result on as a position.
    if (h->pkImage->Seek(h->iDescriptor, offset, origin) < 0) return ImageFailure(*h);
    // The position is asked for separately, because the archive's Seek result is only checked for
    // failure.
    return h->pkImage->GetEntryPosition(h->iDescriptor);
}

int VeskFileClose(int handle) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    int result;
    if (h->eKind == HANDLE_PLAIN) {
        result = Win32FileClose(h->iDescriptor);
    } else {
        result = h->pkImage->CloseEntry(h->iDescriptor);
        if (result < 0) SetError(-7, h->pkImage->GetLastMessage());
    }
    *h = HandleRecord{};
    return result;
}

int VeskFileAbandon(int handle) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    // Archive entries have nothing to throw away and are simply closed.
    if (h->eKind == HANDLE_IMAGE) return VeskFileClose(handle);
    const int result = Win32FileAbandon(h->iDescriptor);
    *h = HandleRecord{};
    return result;
}

int VeskFileGetSize(int handle) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    if (h->eKind == HANDLE_PLAIN) return PlainSize(h->iDescriptor);
    const int size = h->pkImage->GetEntrySize(h->iDescriptor);
    return size < 0 ? ImageFailure(*h) : size;
}

int VeskFileGetSize2(int handle) {
    HandleRecord* h = UsableHandle(handle);
    if (!h) return -1;
    if (h->eKind == HANDLE_PLAIN) return PlainSize(h->iDescriptor);
    // The unpacked size comes from the entry's record; a missing entry counts as an archive
    // failure.
    const CVeskResourceFile* entry = h->pkImage->GetEntry(h->iDescriptor);
    return entry ? static_cast<int>(entry->GetUnpackedSize()) : ImageFailure(*h);
}

bool VeskFileGetRealPath(const char* path, char* out, int bufferLength) {
    VeskFilePathParts parts;
    VeskFileSplitPath(path, &parts);
    const VeskFilePrefix* prefix = FindPrefix(parts.acPrefix);
    if (!prefix) {
        SetError(-2, "Prefix not defined.");
        return false;
    }
    for (int i = 0; i < prefix->iCount; ++i) {
        const VeskFileLocation& location = prefix->pkLocations[i];
        if (location.pkImage) continue;
        char full[kFilePathSize];
        if (!Compose(full, location.pcPath, parts)) continue;
        // Each composed path is searched through the data roots by VeskDataFindFile; a result that
        // does not fit out fails this location, but the next location is still tried.
        if (out && bufferLength > 0 && VeskDataFindFile(full, out, static_cast<size_t>(bufferLength))) {
            ClearError();
            return true;
        }
    }
    // A miss clears the last error instead of setting one; only an unknown prefix leaves -2.
    ClearError();
    return false;
}

void VeskFileSetWriteAllowed(bool allowed) { FileSystemState().bWriteAllowed = allowed; }

int VeskFileGetLastError() { return FileSystemState().iErrorCode; }
const char* VeskFileGetLastErrorText() { return FileSystemState().acErrorText; }

void VeskFileSystemStartup() {
    Win32PathResetCache();
    VeskDataRootsReset();
}

void VeskFileSystemShutdown() {
    FileSystem& fs = FileSystemState();
    for (HandleRecord& h : fs.akHandles) {
        // Archive entries are not closed one by one; their images are deleted with the locations
        // below.
        if (h.iDescriptor != -1 && h.eKind == HANDLE_PLAIN) Win32FileClose(h.iDescriptor);
        h = HandleRecord{};
    }
    for (int i = 0; i < fs.iPrefixCount; ++i) {
        VeskFilePrefix& p = fs.pkPrefixes[i];
        for (int j = 0; j < p.iCount; ++j) {
            FreeString(p.pkLocations[j].pcPath);
            delete p.pkLocations[j].pkImage;
        }
        if (p.pkLocations) VeskMem::FreeObject(p.pkLocations);
        FreeString(p.pcName);
    }
    if (fs.pkPrefixes) VeskMem::FreeObject(fs.pkPrefixes);
    // Resetting the state also switches writing back on and clears the last error.
    fs = FileSystem{};
}
