/*
 * Builds a folder's children from the index by kind, recursing through each child's ReadRecord. It
 * also resolves slash-separated paths below the folder by case-insensitive name comparison.
 */
#include "Libraries/vesksupport2/CVeskResourceFolder.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskResourceIndexReader.h"

namespace {

// A path part longer than this is compared on its first 255 characters only.
constexpr size_t kLongestPathPart = 255;

// Folds only ASCII A-Z; other bytes compare exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The name must match all partLength characters and then end. With part "DATA" and partLength 4,
// "data" matches while "database" fails on name[4].
bool SameName(const char* name, const char* part, size_t partLength) {
    for (size_t i = 0; i < partLength; ++i) {
        if (name[i] == '\0' || Fold(name[i]) != Fold(part[i])) return false;
    }
    return name[partLength] == '\0';
}

}  // namespace

CVeskResourceFolder::~CVeskResourceFolder() {
    // Children are owned; only the filled slots are deleted, not the whole capacity.
    for (int i = 0; i < m_iChildCount; ++i) delete m_ppkChildren[i];
    if (m_ppkChildren) {
        VeskMem::Free(m_ppkChildren, static_cast<size_t>(m_iChildCapacity) * sizeof(CVeskResourceItem*));
    }
}

bool CVeskResourceFolder::ReadRecord(CVeskResourceIndexReader& reader) {
    if (!CVeskResourceItem::ReadRecord(reader)) return false;
    uint32_t count = 0;
    if (!reader.ReadU32(&count)) return false;
    // A count the rest of the index cannot hold is damage, found before anything is allocated.
    if (count > reader.Remaining() / reader.SmallestChild()) return reader.Fail();
    // The array is sized exactly to count. The check above bounds count, so the product cannot
    // reach an overflowing size.
    if (count > 0) {
        m_ppkChildren = static_cast<CVeskResourceItem**>(VeskMem::Alloc(count * sizeof(CVeskResourceItem*)));
        if (!m_ppkChildren) return reader.Fail();
        m_iChildCapacity = static_cast<int>(count);
    }
    if (!reader.EnterFolder()) return false;
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        uint32_t kind = 0;
        CVeskResourceItem* child = nullptr;
        // Create yields null for a kind it does not know, which fails the whole read.
        ok = reader.ReadKind(&kind) && (child = Create(kind, this, GetImage())) != nullptr;
        if (!ok) {
            reader.Fail();
            break;
        }
        // The child is stored before its record is read, so the destructor frees it even when
        // ReadRecord fails.
        m_ppkChildren[m_iChildCount++] = child;
        ok = child->ReadRecord(reader);
    }
    // LeaveFolder runs on every path after EnterFolder succeeded, failures included, so the
    // reader's nesting stays balanced.
    reader.LeaveFolder();
    return ok;
}

CVeskResourceItem* CVeskResourceFolder::FindPath(const char* path, bool descend) const {
    if (!path) return nullptr;
    const char* separator = descend ? strpbrk(path, "/\\") : nullptr;
    if (separator) {
        size_t partLength = static_cast<size_t>(separator - path);
        if (partLength > kLongestPathPart) partLength = kLongestPathPart;
        for (int i = 0; i < m_iChildCount; ++i) {
            CVeskResourceItem* child = m_ppkChildren[i];
            if (child->GetKind() == KIND_FOLDER && SameName(child->GetName(), path, partLength)) {
                // The rest after the separator is searched in the matched folder. "a/b/c.txt" goes
                // folder "a", then folder "b", then "c.txt".
                return static_cast<CVeskResourceFolder*>(child)->FindPath(separator + 1, true);
            }
        }
        return nullptr;
    }
    // The last part is the whole remaining string, so a trailing name matches a file or a folder
    // alike.
    const size_t length = strlen(path);
    for (int i = 0; i < m_iChildCount; ++i) {
        if (SameName(m_ppkChildren[i]->GetName(), path, length)) return m_ppkChildren[i];
    }
    return nullptr;
}
