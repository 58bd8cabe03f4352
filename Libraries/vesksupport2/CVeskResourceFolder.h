#pragma once
// A folder of an image archive: its child items in index order.
#include "Libraries/vesksupport2/CVeskResourceItem.h"

class CVeskResourceFolder : public CVeskResourceItem {
public:
    using CVeskResourceItem::CVeskResourceItem;
    ~CVeskResourceFolder() override;

    uint32_t GetKind() const override { return KIND_FOLDER; }
    bool ReadRecord(CVeskResourceIndexReader& reader) override;

    int GetChildCount() const { return m_iChildCount; }
    CVeskResourceItem* GetChild(int index) const {
        return (index >= 0 && index < m_iChildCount) ? m_ppkChildren[index] : nullptr;
    }

    // The item at a path below this folder, names compared in any letter case; the first child of
    // a name wins. With descend, each part up to a '/' or '\' names a child folder to continue in;
    // without, the whole path names a child. Null when nothing matches.
    CVeskResourceItem* FindPath(const char* path, bool descend) const;

private:
    CVeskResourceItem** m_ppkChildren = nullptr;
    int m_iChildCount = 0;
    int m_iChildCapacity = 0;
};
