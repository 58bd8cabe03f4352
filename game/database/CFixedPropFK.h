#pragma once
// A foreign key: the Id of a record of the target table, and after the database's load the
// record it binds to (not held: the record lives as long as its table). The link stays null when
// the target table is missing or has no records.
#include "game/database/CFixedPropInt.h"

class CFixedRecord;

class CFixedPropFK : public CFixedPropInt {
public:
    explicit CFixedPropFK(const VeskString& kName) : CFixedPropInt(kName) {}
    ~CFixedPropFK() override;

    const VeskString& GetTypeName() const override;

    // A record that shares this key with others sets the same name again; the held text stays.
    void SetTargetTable(const VeskString& kTable) {
        if (m_kTargetTable != kTable) m_kTargetTable = kTable;
    }
    const VeskString& GetTargetTable() const { return m_kTargetTable; }
    void SetRecord(CFixedRecord* pkRecord) { m_pkRecord = pkRecord; }
    CFixedRecord* GetRecord() const { return m_pkRecord; }

private:
    VeskString m_kTargetTable;
    CFixedRecord* m_pkRecord = nullptr;
};

class CFixedPropFKType : public CFixedPropertyType {
public:
    using Property = CFixedPropFK;
    void Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const override;
};
