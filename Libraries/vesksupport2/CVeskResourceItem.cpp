/*
 * Builds the archive tree's items from index records. Create picks the subclass for a record's
 * kind, and ReadRecord reads the name that every kind's record begins with; subclasses then read
 * their own fields after it. Names live in VeskMem blocks of length + 1 bytes, and are freed with
 * that same size.
 */
#include "Libraries/vesksupport2/CVeskResourceItem.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskResourceFile.h"
#include "Libraries/vesksupport2/CVeskResourceFolder.h"
#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"
#include "Libraries/vesksupport2/CVeskResourceInfoFile.h"

CVeskResourceItem::CVeskResourceItem(CVeskResourceFolder* parent, CVeskResourceImage* image)
    : m_pkParent(parent), m_pkImage(image) {}

CVeskResourceItem::~CVeskResourceItem() {
    if (m_pcName) VeskMem::Free(m_pcName, static_cast<size_t>(m_iNameLength) + 1);
}

bool CVeskResourceItem::SetName(const char* bytes, int length) {
    // The name ends at its first NUL, wherever the record puts the terminator.
    const void* nul = memchr(bytes, 0, static_cast<size_t>(length));
    if (nul) length = static_cast<int>(static_cast<const char*>(nul) - bytes);
    char* name = static_cast<char*>(VeskMem::Alloc(static_cast<size_t>(length) + 1));
    if (!name) return false;
    memcpy(name, bytes, static_cast<size_t>(length));
    name[length] = '\0';
    // The old name is freed only after the new one is allocated, so a failed allocation keeps the
    // item's previous name.
    if (m_pcName) VeskMem::Free(m_pcName, static_cast<size_t>(m_iNameLength) + 1);
    m_pcName = name;
    m_iNameLength = length;
    return true;
}

bool CVeskResourceItem::ReadRecord(CVeskResourceIndexReader& reader) {
    // Version 257 stores a fixed 32-byte name field. The other layout stores a 2-byte length, then
    // 8 bytes skipped here, then the name; a length of 5 takes 2 + 8 + 5 = 15 bytes.
    uint16_t length = 32;
    if (!reader.IsVersion257() && (!reader.ReadU16(&length) || !reader.Skip(8))) return false;
    const char* name = reader.TakeBytes(length);
    if (!name) return false;
    return SetName(name, length) || reader.Fail();
}

CVeskResourceItem* CVeskResourceItem::Create(uint32_t kind, CVeskResourceFolder* parent,
                                             CVeskResourceImage* image) {
    switch (kind) {
        case KIND_FOLDER: return new CVeskResourceFolder(parent, image);
        case KIND_FILE: return new CVeskResourceFile(parent, image);
        case KIND_INFO_FILE: return new CVeskResourceInfoFile(parent, image);
        default: return nullptr;
    }
}
