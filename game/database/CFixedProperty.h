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

    // What a key that the section lacks leaves behind.
    enum MissingKey {
        // The key is appended to the in-memory section with the kind's default text, which is then
        // read as the value.
        MISSING_KEY_ADDED,
        // The value is what the default text reads as; the section is left as it is, so that a
        // file of records that hold few keys costs no more than its text.
        MISSING_KEY_DEFAULT,
    };

    virtual const VeskString& GetTypeName() const;
    // Reads the value of the property's key (its first entry, letters in any case).
    virtual void Read(CVeskIniSection& kSection, MissingKey eMissing = MISSING_KEY_ADDED) = 0;

    const VeskString& GetName() const { return m_kName; }

protected:
    // The text after the first '=' of the key's entry, read where the entry holds it. A missing
    // key is appended with the default text first, or gives null (MISSING_KEY_DEFAULT).
    const char* FindValueText(CVeskIniSection& kSection, const char* pcDefault, MissingKey eMissing) const;

private:
    VeskString m_kName;
};
