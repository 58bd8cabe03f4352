#pragma once
// The factory of one table's records.
#include "Libraries/vesksupport2/CVeskRC.h"

class CFixedRecord;

class CFixedRecordType : public CVeskRC {
public:
    ~CFixedRecordType() override;
    // A new record of the table's class, held by nobody yet.
    virtual CFixedRecord* CreateRecord() const = 0;
};
