#pragma once
// A read-only store of typed records: named tables, each read from one INI file, whose foreign
// keys are bound to the records of other tables once every table is read. The owner adds the
// tables with their record factories and file names, calls Load once, and only then reads
// records. The database never saves its files.
//
// Table names compare exactly (case-sensitive); the sections and keys of the files do not.
// A lookup that finds no table, or a table without records, gives null; foreign keys into such
// tables stay unbound.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/database/CFixedTable.h"

class CVeskIniFile;

class CFixedDatabase : public CVeskObjectNoCopy {
public:
    CFixedDatabase();
    virtual ~CFixedDatabase();

    // The INI file the table is read from, not held for the caller; null reads as an empty file.
    virtual CVeskIniFile* GetTableFile(CFixedTable& kTable) = 0;
    // What the records a table file does not hold leave behind (CFixedTable::MissingRecords). Their
    // sections are written into the in-memory files unless the owner knows nothing reads them back.
    virtual CFixedTable::MissingRecords GetMissingRecords() const { return CFixedTable::MISSING_WRITTEN_TO_FILE; }

    // A new table of that name, appended and held by out too.
    void AddTable(CVeskRCPtr<CFixedTable>& out, const VeskString& kName);
    // The first table whose name equals the name exactly, or null.
    void FindTable(CVeskRCPtr<CFixedTable>& out, const VeskString& kName) const;
    // The table's record with the Id (its first record when no record has it), or null.
    void GetRecord(CVeskRCPtr<CFixedRecord>& out, const VeskString& kTableName, int32_t iId) const;

    // Reads every table in order of addition, then binds the foreign keys.
    void Load();
    // Binds every key of every record; the shared record of a table's missing records once.
    void ResolveForeignKeys();

    int GetTableCount() const { return m_kTables.GetCount(); }
    CFixedTable* GetTable(int iIndex) const { return m_kTables[iIndex].Get(); }

private:
    CVeskArray<CVeskRCPtr<CFixedTable>> m_kTables;
};
