#pragma once
// One typed column of a fixed-database record: its INI key, and how it reads its value from the
// record's section. Each kind reports its class name as a shared text (CFixedDatabaseState);
// binding the foreign keys finds them by that name.
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;

class CFixedProperty : public CVeskRC {
public:
    explicit CFixedProperty(const VeskString& kName) : m_kName(kName) {}
    ~CFixedProperty() override;

    virtual const VeskString& GetTypeName() const;
    // Reads the value of the property's key; a missing key is appended to the in-memory section
    // with the kind's default text, which is then read as the value.
    virtual void Read(CVeskIniSection& kSection) = 0;

    const VeskString& GetName() const { return m_kName; }

protected:
    // The text after the first '=' of the key's entry, appending the key with the default first
    // when it is missing.
    VeskString ReadValueText(CVeskIniSection& kSection, const char* pcDefault) const;

private:
    VeskString m_kName;
};
