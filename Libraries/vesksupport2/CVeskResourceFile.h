#pragma once
// A file of an image archive: its stored size, its unpacked size, and the offsets of its stored
// copies in the data file. It is read from its first copy; when the two sizes differ the stored
// bytes are a packed stream (CVeskLzssCodec) of the unpacked size.
#include "Libraries/vesksupport2/CVeskResourceItem.h"

class CVeskResourceFile : public CVeskResourceItem {
public:
    using CVeskResourceItem::CVeskResourceItem;
    ~CVeskResourceFile() override;

    uint32_t GetKind() const override { return KIND_FILE; }
    // Besides the fields, checks that every copy lies inside the data file.
    bool ReadRecord(CVeskResourceIndexReader& reader) override;

    // Copies up to count info bytes into out; the number copied (a plain file has none).
    virtual int GetInfo(void* out, int count) const;
    // Appends the offset of one more stored copy.
    virtual bool AddCopy(uint32_t offset);

    uint32_t GetStoredSize() const { return m_uiStoredSize; }
    uint32_t GetUnpackedSize() const { return m_uiUnpackedSize; }
    int GetCopyCount() const { return m_iCopyCount; }
    uint32_t GetCopyOffset(int index) const { return m_puiCopies[index]; }

private:
    uint32_t m_uiStoredSize = 0;
    uint32_t m_uiUnpackedSize = 0;
    int m_iCopyCount = 0;
    int m_iCopyCapacity = 0;
    uint32_t* m_puiCopies = nullptr;
};
