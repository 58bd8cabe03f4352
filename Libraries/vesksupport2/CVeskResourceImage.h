#pragma once
// An image archive: a data file ".IMG" holding the bytes of a tree of files and an index file
// ".IDX" beside it holding the tree. Opening reads the whole index and keeps the data file open;
// entries are then opened by path and read through up to 32 entry handles. Archives are only read.
//
// Every failure returns a negative code (the Error values below) and leaves a message
// (GetLastMessage).
#include <cstdint>

#include "Libraries/vesksupport2/VeskMem.h"

class CVeskResourceFile;
class CVeskResourceFolder;

class CVeskResourceImage : public CVeskHeapObject {
public:
    enum Error : int {
        ERROR_OPEN_IMAGE = -2,         // "Could not open image file."
        ERROR_IMAGE_OPEN_ALREADY = -3, // "Another image is opened."
        ERROR_NO_IMAGE = -4,           // "No image file loaded."
        ERROR_IMAGE_VERSION = -5,      // "Image file has incorrect version."
        ERROR_OPEN_INDEX = -7,         // "Could not open index file."
        // "Index file has incorrect version." or "Index file should start with root folder."
        ERROR_INDEX_VERSION = -8,
        ERROR_INDEX_DAMAGED = -9,      // "Index file is damaged."
        ERROR_ITEM_NOT_FOUND = -10,    // "Item not found"
        ERROR_END_OF_ENTRY = -11,      // reading at the end of an entry; the message stays
        ERROR_NO_FREE_HANDLE = -12,    // "No free handles. Maximum number of open handles is 32."
        ERROR_INVALID_HANDLE = -13,    // "Invalid handle."
        ERROR_READ_IMAGE = -14,        // "Could not read image file."
    };

    static constexpr int kMaxHandles = 32;
    static constexpr uint32_t kVersion257 = 257;
    static constexpr uint32_t kVersion275 = 275;

    CVeskResourceImage();
    ~CVeskResourceImage();
    CVeskResourceImage(const CVeskResourceImage&) = delete;
    CVeskResourceImage& operator=(const CVeskResourceImage&) = delete;

    // Opens the archive named by path (its extension is ignored: the two files are the path's
    // prefix, folder and name with ".IMG" and ".IDX"). Mode 0 reads; the system never writes
    // archives, so other modes fail like a data file that does not open. 0 or a negative code.
    int Open(const char* path, int mode);
    // A handle 0-31 for the file at path ('/' or '\' between folders, any letter case; leading
    // '.', '/' and '\' are skipped), or a negative code.
    int OpenEntry(const char* path);
    // Bytes read, at most count and at most what is left of the entry; ERROR_END_OF_ENTRY at its end.
    int Read(int handle, void* buffer, int count);
    // Origin 0 sets the position, 1 moves it, 2 sets it from the entry's end; any other origin
    // leaves it; the position is then kept inside 0 ... stored size. 0 or a negative code.
    int Seek(int handle, int offset, int origin);
    int CloseEntry(int handle);
    // The entry's stored size, or a negative code.
    int GetEntrySize(int handle);
    // The entry's read position, or a negative code.
    int GetEntryPosition(int handle);
    // The file behind a handle, or null (with ERROR_NO_IMAGE or ERROR_INVALID_HANDLE as the message).
    CVeskResourceFile* GetEntry(int handle);

    const char* GetLastMessage() const { return m_acMessage; }
    uint32_t GetVersion() const { return m_uiVersion; }
    CVeskResourceFolder* GetRoot() const { return m_pkRoot; }

private:
    struct EntryHandle {
        CVeskResourceFile* pkEntry = nullptr;  // null: free
        int64_t iDataOffset = -1;              // of the entry's first copy
        uint32_t uiSize = 0;
        uint32_t uiPosition = 0;
    };

    int Fail(int code, const char* message);
    // ERROR_NO_IMAGE or ERROR_INVALID_HANDLE for a handle that cannot be used, else 0.
    int CheckHandle(int handle);
    int ReadIndex(const char* indexPath, uint64_t dataSize);
    void CloseDataFile();

    CVeskResourceFolder* m_pkRoot = nullptr;
    char m_acMessage[256] = {};
    char m_acDataPath[512] = {};
    char m_acIndexPath[512] = {};
    int m_iDataFile = -1;
    int64_t m_iDataFilePosition = -1;  // where the data file's descriptor stands; -1 unknown
    int m_iMode = 0;
    uint32_t m_uiVersion = 0;
    EntryHandle m_akHandles[kMaxHandles];
};
