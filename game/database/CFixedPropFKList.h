#pragma once
// A list of foreign keys: Ids of records of the target table, each with the record it binds to
// after the database's load (not held). Reading gives one null link per Id.
#include "game/database/CFixedPropIntList.h"

class CFixedRecord;

class CFixedPropFKList : public CFixedPropIntList {
public:
    explicit CFixedPropFKList(const VeskString& kName) : CFixedPropIntList(kName) {}
    ~CFixedPropFKList() override;

    const VeskString& GetTypeName() const override;
    void Read(CVeskIniSection& kSection, MissingKey eMissing = MISSING_KEY_ADDED) override;

    // A record that shares this key with others sets the same name again; the held text stays.
    void SetTargetTable(const VeskString& kTable) {
        if (m_kTargetTable != kTable) m_kTargetTable = kTable;
    }
    const VeskString& GetTargetTable() const { return m_kTargetTable; }
    // Ignored outside the list.
    void SetRecordAt(CFixedRecord* pkRecord, int iIndex);
    // The bound record at the index; null outside the list.
    CFixedRecord* GetRecordAt(int iIndex) const;

private:
    VeskString m_kTargetTable;
    CVeskArray<CFixedRecord*> m_kRecords;
};

class CFixedPropFKListType : public CFixedPropertyType {
public:
    using Property = CFixedPropFKList;
    void Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const override;
};
