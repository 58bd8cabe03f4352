/*
 * Owns the database's tables and drives their loading. Load asks the owner for each table's file,
 * lets the table read it, then walks every record's properties to bind foreign keys through
 * GetRecord and FindTable. Tables are searched one by one in order of addition, so a duplicate
 * name resolves to the first table added. Key properties are recognised by the type name text they
 * report, not by their C++ type.
 */
#include "game/database/CFixedDatabase.h"

#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedDatabaseState.h"
#include "game/database/CFixedPropFK.h"
#include "game/database/CFixedPropFKList.h"

CFixedDatabase::CFixedDatabase() = default;

CFixedDatabase::~CFixedDatabase() = default;

void CFixedDatabase::AddTable(CVeskRCPtr<CFixedTable>& out, const VeskString& kName) {
    out = new CFixedTable(kName);
    // A failed append is fatal: the program aborts rather than go on with a table that Load would
    // never read.
    if (!m_kTables.Add(out)) VeskLowLevelAbort("out of memory for the database's tables", __FILE__, __LINE__);
}

void CFixedDatabase::FindTable(CVeskRCPtr<CFixedTable>& out, const VeskString& kName) const {
    for (int i = 0; i < m_kTables.GetCount(); ++i) {
        if (m_kTables[i]->GetName() == kName) {
            out = m_kTables[i].Get();
            return;
        }
    }
    // Reached when no name matches, including when no table has been added yet.
    out = nullptr;
}

void CFixedDatabase::GetRecord(CVeskRCPtr<CFixedRecord>& out, const VeskString& kTableName, int32_t iId) const {
    CVeskRCPtr<CFixedTable> spTable;
    FindTable(spTable, kTableName);
    if (spTable.IsNull()) {
        out = nullptr;
        return;
    }
    // The lookup by Id, and its fallback for an Id that no record has, belong to the table.
    spTable->GetRecordById(out, iId);
}

void CFixedDatabase::Load() {
    for (int i = 0; i < m_kTables.GetCount(); ++i) {
        CFixedTable& kTable = *m_kTables[i];
        if (CVeskIniFile* pkFile = GetTableFile(kTable)) {
            kTable.Load(*pkFile, GetMissingRecords());
        } else {
            // The table still gets its count read and its records made, from nothing.
            CVeskIniFakeFile kEmpty(kTable.GetFileName(), VeskString());
            kTable.Load(kEmpty, GetMissingRecords());
        }
    }
    // Binding waits until every table is read, because a key may point at a table that was added
    // after its own.
    ResolveForeignKeys();
}

void CFixedDatabase::ResolveForeignKeys() {
    const CFixedDatabaseState& kNames = CFixedDatabaseState::Get();
    CVeskRCPtr<CFixedRecord> spTarget;
    for (int t = 0; t < m_kTables.GetCount(); ++t) {
        const CVeskArray<CVeskRCPtr<CFixedRecord>>& kRecords = m_kTables[t]->GetRecords();
        const CFixedRecord* pkShared = m_kTables[t]->GetDefaultRecord();
        bool bSharedBound = false;
        for (int r = 0; r < kRecords.GetCount(); ++r) {
            const CFixedRecord& kRecord = *kRecords[r];
            // The default record can appear several times in the list; since each appearance is
            // the same object, binding it once is enough.
            if (&kRecord == pkShared) {
                if (bSharedBound) continue;
                bSharedBound = true;
            }
            for (int p = 0; p < kRecord.GetPropertyCount(); ++p) {
                CFixedProperty* pkProperty = kRecord.GetProperty(p);
                const VeskString& kType = pkProperty->GetTypeName();
                // Plain integers and integer lists report their own type names, so only the two
                // key kinds match here.
                if (kType == kNames.m_kFKTypeName) {
                    CFixedPropFK* pkKey = static_cast<CFixedPropFK*>(pkProperty);
                    // spTarget is overwritten by every lookup, null included, so no earlier result
                    // carries over into this key's link.
                    GetRecord(spTarget, pkKey->GetTargetTable(), pkKey->GetValue());
                    pkKey->SetRecord(spTarget.Get());
                } else if (kType == kNames.m_kFKListTypeName) {
                    CFixedPropFKList* pkKeys = static_cast<CFixedPropFKList*>(pkProperty);
                    // The list's Read sized the link array to the Id count, so every index here
                    // has a slot.
                    for (int i = 0; i < pkKeys->GetCount(); ++i) {
                        GetRecord(spTarget, pkKeys->GetTargetTable(), pkKeys->GetAt(i));
                        pkKeys->SetRecordAt(spTarget.Get(), i);
                    }
                }
            }
        }
    }
}
