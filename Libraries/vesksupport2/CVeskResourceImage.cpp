/*
 * Opens an archive as a data file plus an index beside it. The index is parsed into a folder tree
 * and then dropped from memory. Up to kMaxHandles entries can be read at once through handles
 * holding an offset, size and position. One cached position of the shared data file saves seeks
 * for sequential reads. Each error code goes with a message kept in m_acMessage.
 */
#include "Libraries/vesksupport2/CVeskResourceImage.h"

#include <cstdio>
#include <cstring>

#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskFilePath.h"
#include "Libraries/vesksupport2/CVeskResourceFile.h"
#include "Libraries/vesksupport2/CVeskResourceFolder.h"
#include "Libraries/vesksupport2/CVeskByteReader.h"
#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"
#include "platform/win32/Win32File.h"

namespace {

constexpr int kHeaderSize = 32;
// An index this large is not an index; refusing it keeps a damaged size from exhausting memory.
constexpr int64_t kLargestIndex = int64_t(1) << 30;

// Reads 4 bytes as a little-endian unsigned value.
uint32_t LittleEndian32(const unsigned char* b) { return CVeskByteReader(b, 4).ReadU32(); }

bool KnownVersion(uint32_t v) { return v == CVeskResourceImage::kVersion257 || v == CVeskResourceImage::kVersion275; }

bool ReadFully(int fd, unsigned char* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        // Reads go in chunks of at most 1 MiB and repeat until count bytes arrive. A zero or
        // negative read ends with false.
        const int64_t chunk = count - done > (1 << 20) ? (1 << 20) : count - done;
        const int n = Win32FileRead(fd, buffer + done, static_cast<unsigned int>(chunk));
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

CVeskResourceImage::CVeskResourceImage() = default;

CVeskResourceImage::~CVeskResourceImage() {
    CloseDataFile();
    delete m_pkRoot;
}

int CVeskResourceImage::Fail(int code, const char* message) {
    // The message is kept for later display and the code is returned, so callers can write return
    // Fail(...).
    snprintf(m_acMessage, sizeof m_acMessage, "%s", message);
    return code;
}

void CVeskResourceImage::CloseDataFile() {
    if (m_iDataFile >= 0) Win32FileClose(m_iDataFile);
    m_iDataFile = -1;
    m_iDataFilePosition = -1;
    // Every handle is cleared because each one reads through the data file being closed.
    for (EntryHandle& h : m_akHandles) h = EntryHandle{};
}

int CVeskResourceImage::Open(const char* path, int mode) {
    // Only one archive per object; the tree must be gone before another Open.
    if (m_pkRoot) return Fail(ERROR_IMAGE_OPEN_ALREADY, "Another image is opened.");
    m_iMode = mode;
    VeskFilePathParts parts;
    VeskFileSplitPath(path, &parts);
    snprintf(m_acDataPath, sizeof m_acDataPath, "%s%s%s.IMG", parts.acPrefix, parts.acDir, parts.acName);
    snprintf(m_acIndexPath, sizeof m_acIndexPath, "%s%s%s.IDX", parts.acPrefix, parts.acDir, parts.acName);
    // Only mode 0 reads. Other modes fail, but only after both paths have been recorded.
    if (mode != 0) return Fail(ERROR_OPEN_IMAGE, "Could not open image file.");

    char dataReal[4096];
    if (!VeskDataFindFile(m_acDataPath, dataReal, sizeof dataReal)) return Fail(ERROR_OPEN_IMAGE, "Could not open image file.");
    CloseDataFile();
    m_iDataFile = Win32FileOpen(dataReal, WIN32_O_RDONLY);
    if (m_iDataFile < 0) return Fail(ERROR_OPEN_IMAGE, "Could not open image file.");

    unsigned char header[kHeaderSize];
    // Seeking to the end gives the size, and the file must at least hold the 32-byte header.
    const int64_t dataSize = Win32FileSeek(m_iDataFile, 0, FILE_END);
    if (dataSize < kHeaderSize || Win32FileSeek(m_iDataFile, 0, FILE_BEGIN) != 0 ||
        !ReadFully(m_iDataFile, header, kHeaderSize) || !KnownVersion(LittleEndian32(header))) {
        CloseDataFile();
        return Fail(ERROR_IMAGE_VERSION, "Image file has incorrect version.");
    }
    m_uiVersion = LittleEndian32(header);
    // The cached position reflects the header read just done, so Read seeks only when an entry
    // starts elsewhere.
    m_iDataFilePosition = kHeaderSize;

    // The index is the one beside the data file that was found, in whichever data root that is.
    char indexReal[4096 + sizeof parts.acName + 8];
    char* slash = strrchr(dataReal, '/');
    // When the found path has a '/', everything after the last one is cut. So "root/dir/GAME.IMG"
    // leads to "root/dir/GAME.IDX".
    if (slash) slash[1] = '\0';
    snprintf(indexReal, sizeof indexReal, "%s%s.IDX", dataReal, parts.acName);
    // The data size lets each file record check that its copies lie inside the data file.
    const int result = ReadIndex(indexReal, static_cast<uint64_t>(dataSize));
    if (result != 0) {
        CloseDataFile();
        return result;
    }
    return 0;
}

int CVeskResourceImage::ReadIndex(const char* indexPath, uint64_t dataSize) {
    const int fd = Win32FileOpen(indexPath, WIN32_O_RDONLY);
    if (fd < 0) return Fail(ERROR_OPEN_INDEX, "Could not open index file.");
    const int64_t size = Win32FileSeek(fd, 0, FILE_END);
    if (size < 0 || Win32FileSeek(fd, 0, FILE_BEGIN) != 0) {
        Win32FileClose(fd);
        return Fail(ERROR_OPEN_INDEX, "Could not open index file.");
    }
    // A short index is treated as a bad version, an oversized one as damage.
    if (size < kHeaderSize) {
        Win32FileClose(fd);
        return Fail(ERROR_INDEX_VERSION, "Index file has incorrect version.");
    }
    if (size > kLargestIndex) {
        Win32FileClose(fd);
        return Fail(ERROR_INDEX_DAMAGED, "Index file is damaged.");
    }
    // The whole index is read into one buffer, which is freed before returning whatever the
    // result.
    auto* bytes = static_cast<unsigned char*>(VeskMem::Alloc(static_cast<size_t>(size)));
    const bool read = bytes && ReadFully(fd, bytes, size);
    Win32FileClose(fd);
    if (!read) {
        if (bytes) VeskMem::Free(bytes, static_cast<size_t>(size));
        return Fail(ERROR_OPEN_INDEX, "Could not open index file.");
    }

    int result = 0;
    const uint32_t version = LittleEndian32(bytes);
    // The index must carry the same version as the data file already opened.
    if (!KnownVersion(version) || version != m_uiVersion) {
        result = Fail(ERROR_INDEX_VERSION, "Index file has incorrect version.");
    } else {
        CVeskResourceIndexReader reader(bytes + kHeaderSize, static_cast<size_t>(size - kHeaderSize), version,
                                        dataSize);
        uint32_t kind = 0;
        if (!reader.ReadKind(&kind)) {
            result = Fail(ERROR_INDEX_DAMAGED, "Index file is damaged.");
        } else if (kind != 0) {
            result = Fail(ERROR_INDEX_VERSION, "Index file should start with root folder.");
        } else {
            m_pkRoot = new CVeskResourceFolder(nullptr, this);
            // On a failed read the partial tree is deleted, so m_pkRoot is either complete or
            // null.
            if (!m_pkRoot || !m_pkRoot->ReadRecord(reader)) {
                delete m_pkRoot;
                m_pkRoot = nullptr;
                result = Fail(ERROR_INDEX_DAMAGED, "Index file is damaged.");
            }
        }
    }
    VeskMem::Free(bytes, static_cast<size_t>(size));
    return result;
}

// Returns 0 for an open slot while a data file is open; otherwise an error code, with the message
// set.
int CVeskResourceImage::CheckHandle(int handle) {
    if (m_iDataFile < 0) return Fail(ERROR_NO_IMAGE, "No image file loaded.");
    if (handle < 0 || handle >= kMaxHandles || !m_akHandles[handle].pkEntry) return Fail(ERROR_INVALID_HANDLE, "Invalid handle.");
    return 0;
}

int CVeskResourceImage::OpenEntry(const char* path) {
    if (m_iDataFile < 0 || !m_pkRoot) return Fail(ERROR_NO_IMAGE, "No image file loaded.");
    int handle = 0;
    while (handle < kMaxHandles && m_akHandles[handle].pkEntry) ++handle;
    if (handle == kMaxHandles) return Fail(ERROR_NO_FREE_HANDLE, "No free handles. Maximum number of open handles is 32.");
    if (!path) path = "";
    while (*path == '.' || *path == '/' || *path == '\\') ++path;
    CVeskResourceItem* item = m_pkRoot->FindPath(path, true);
    // Folders have no bytes to read, so only files can be opened.
    if (!item || item->GetKind() == CVeskResourceItem::KIND_FOLDER) return Fail(ERROR_ITEM_NOT_FOUND, "Item not found");

    auto* file = static_cast<CVeskResourceFile*>(item);
    EntryHandle& h = m_akHandles[handle];
    h.pkEntry = file;
    // The first copy is read. An offset of -1 occurs only with stored size 0, since a sized file
    // without copies fails to load, so such a handle is already at its end.
    h.iDataOffset = file->GetCopyCount() > 0 ? int64_t(file->GetCopyOffset(0)) : -1;
    h.uiSize = file->GetStoredSize();
    h.uiPosition = 0;
    return handle;
}

int CVeskResourceImage::Read(int handle, void* buffer, int count) {
    if (const int code = CheckHandle(handle)) return code;
    EntryHandle& h = m_akHandles[handle];
    // The end is reported before count or buffer is looked at, even for a zero count.
    if (h.uiPosition >= h.uiSize) return ERROR_END_OF_ENTRY;
    if (count <= 0 || !buffer) return 0;
    const uint32_t left = h.uiSize - h.uiPosition;
    // The count is clamped to what remains. With size 100, position 90 and count 50, 10 bytes are
    // read.
    const uint32_t want = static_cast<uint32_t>(count) < left ? static_cast<uint32_t>(count) : left;
    const int64_t at = h.iDataOffset + h.uiPosition;
    // Consecutive reads of one entry need no seek. Alternating between handles seeks each time.
    if (m_iDataFilePosition != at) {
        if (Win32FileSeek(m_iDataFile, at, FILE_BEGIN) != at) {
            // A position of -1 matches no offset, so the next read seeks again.
            m_iDataFilePosition = -1;
            return Fail(ERROR_READ_IMAGE, "Could not read image file.");
        }
        m_iDataFilePosition = at;
    }
    const int n = Win32FileRead(m_iDataFile, buffer, want);
    if (n <= 0) {
        // The data file shrank or failed since the archive was opened.
        m_iDataFilePosition = -1;
        return Fail(ERROR_READ_IMAGE, "Could not read image file.");
    }
    m_iDataFilePosition += n;
    // A short read advances by the bytes actually read.
    h.uiPosition += static_cast<uint32_t>(n);
    return n;
}

int CVeskResourceImage::Seek(int handle, int offset, int origin) {
    if (const int code = CheckHandle(handle)) return code;
    EntryHandle& h = m_akHandles[handle];
    int64_t position = h.uiPosition;
    // Origin 0 is from the start, 1 from the current position, 2 from the end; any other origin
    // keeps the position.
    switch (origin) {
        case 0: position = offset; break;
        case 1: position += offset; break;
        case 2: position = int64_t(h.uiSize) + offset; break;
        default: break;
    }
    if (position < 0) position = 0;
    // The result is clamped into 0..size in 64 bits. With size 100, origin 2 and offset 5, the
    // position becomes 100, and offset -10 gives 90.
    if (position > h.uiSize) position = h.uiSize;
    h.uiPosition = static_cast<uint32_t>(position);
    return 0;
}

int CVeskResourceImage::CloseEntry(int handle) {
    if (const int code = CheckHandle(handle)) return code;
    // Resetting the slot frees it for the next OpenEntry.
    m_akHandles[handle] = EntryHandle{};
    return 0;
}

int CVeskResourceImage::GetEntrySize(int handle) {
    if (const int code = CheckHandle(handle)) return code;
    // ReadRecord caps sizes at INT_MAX, so the cast stays non-negative.
    return static_cast<int>(m_akHandles[handle].uiSize);
}

int CVeskResourceImage::GetEntryPosition(int handle) {
    if (const int code = CheckHandle(handle)) return code;
    return static_cast<int>(m_akHandles[handle].uiPosition);
}

CVeskResourceFile* CVeskResourceImage::GetEntry(int handle) {
    // An invalid handle gives null and leaves the error message set.
    if (CheckHandle(handle) != 0) return nullptr;
    return m_akHandles[handle].pkEntry;
}
