#pragma once
// An entry of an image archive's folder tree: a folder, a file, or a file with info bytes.
#include <cstdint>

#include "Libraries/vesksupport2/VeskMem.h"

class CVeskResourceFolder;
class CVeskResourceImage;
class CVeskResourceIndexReader;

class CVeskResourceItem : public CVeskHeapObject {
public:
    enum Kind : uint32_t { KIND_FOLDER = 0, KIND_FILE = 1, KIND_INFO_FILE = 2 };

    CVeskResourceItem(CVeskResourceFolder* parent, CVeskResourceImage* image);
    virtual ~CVeskResourceItem();
    CVeskResourceItem(const CVeskResourceItem&) = delete;
    CVeskResourceItem& operator=(const CVeskResourceItem&) = delete;

    virtual uint32_t GetKind() const = 0;
    // Reads the item's record from the index; false when the index is damaged.
    virtual bool ReadRecord(CVeskResourceIndexReader& reader);

    const char* GetName() const { return m_pcName ? m_pcName : ""; }
    int GetNameLength() const { return m_iNameLength; }
    CVeskResourceFolder* GetParent() const { return m_pkParent; }
    CVeskResourceImage* GetImage() const { return m_pkImage; }

    // Makes an item of a record kind; null for a kind the index format does not have.
    static CVeskResourceItem* Create(uint32_t kind, CVeskResourceFolder* parent, CVeskResourceImage* image);

private:
    bool SetName(const char* bytes, int length);

    char* m_pcName = nullptr;
    int m_iNameLength = 0;
    CVeskResourceFolder* m_pkParent;
    CVeskResourceImage* m_pkImage;
};
